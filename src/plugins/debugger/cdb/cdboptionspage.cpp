#include "cdboptionspage.h"

#include "cdboptionspagewidget.h"
#include "cdbpathspage.h"

#include "../gdb/gdboptionsfields.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace Debugger::Internal {

CdbOptionsPage::CdbOptionsPage()
{
    setId("F.Debugger.Cda");
    setDisplayName(tr("CDB"));
    setCategory(debuggerCategory);
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    // A file name only: the image cache reads it when the dialog first paints it.
    setCategoryIcon(QLatin1String(debuggerCategoryIcon));
}

QWidget *CdbOptionsPage::widget()
{
    if (m_widget.isNull())
        m_widget = new CdbOptionsPageWidget;
    return m_widget;
}

void CdbOptionsPage::apply()
{
    if (!m_widget.isNull())
        m_widget->apply(Core::ICore::settings());
}

void CdbOptionsPage::finish()
{
    if (m_widget.isNull())
        return;
    m_widget->finish();
    delete m_widget;
}

void addCdbOptionPages(QList<Core::IOptionsPage *> *opts)
{
    opts->push_back(new CdbOptionsPage);
    opts->push_back(new CdbPathsPage);
}

} // namespace Debugger::Internal
