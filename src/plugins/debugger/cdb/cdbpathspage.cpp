#include "cdbpathspage.h"

#include "cdbpathspagewidget.h"

#include "../gdb/gdboptionsfields.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace Debugger::Internal {

CdbPathsPage::CdbPathsPage()
{
    setId("F.Debugger.Cdb");
    setDisplayName(tr("CDB Paths"));
    setCategory(debuggerCategory);
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(debuggerCategoryIcon));
}

QWidget *CdbPathsPage::widget()
{
    if (m_widget.isNull())
        m_widget = new CdbPathsPageWidget;
    return m_widget;
}

void CdbPathsPage::apply()
{
    if (!m_widget.isNull())
        m_widget->apply(Core::ICore::settings());
}

void CdbPathsPage::finish()
{
    if (m_widget.isNull())
        return;
    m_widget->finish();
    delete m_widget;
}

} // namespace Debugger::Internal
