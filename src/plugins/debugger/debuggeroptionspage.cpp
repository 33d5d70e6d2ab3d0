#include "debuggeroptionspage.h"

#include <projectexplorer/projectexplorerconstants.h>

#include <QCoreApplication>
#include <QWidget>

namespace Debugger::Internal {

DebuggerOptionsPage::DebuggerOptionsPage()
{
    setId("N.ProjectExplorer.DebuggerOptions");
    setDisplayName(tr("Debuggers"));
    setCategory(ProjectExplorer::Constants::PROJECTEXPLORER_SETTINGS_CATEGORY);
    setDisplayCategory(QCoreApplication::translate("ProjectExplorer", "Build & Run"));
    setCategoryIcon(QLatin1String(":/projectexplorer/images/category_buildrun.png"));
}

QWidget *DebuggerOptionsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void DebuggerOptionsPage::apply()
{
}

void DebuggerOptionsPage::finish()
{
    delete m_widget;
}

} // namespace Debugger::Internal
