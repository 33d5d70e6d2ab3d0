#include "gdboptionspage.h"

#include "gdboptionspage2.h"
#include "gdboptionspagewidget.h"

#include "gdboptionsfields.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace Debugger::Internal {

GdbOptionsPage::GdbOptionsPage()
{
    setId("M.Gdb");
    setDisplayName(tr("GDB"));
    setCategory(debuggerCategory);
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    // A file name only: the category icon is read through the image cache
    // when the dialog first paints it.
    setCategoryIcon(QLatin1String(debuggerCategoryIcon));
}

QWidget *GdbOptionsPage::widget()
{
    if (m_widget.isNull())
        m_widget = new GdbOptionsPageWidget;
    return m_widget;
}

void GdbOptionsPage::apply()
{
    if (!m_widget.isNull())
        m_widget->apply(Core::ICore::settings());
}

void GdbOptionsPage::finish()
{
    if (m_widget.isNull())
        return;
    m_widget->finish();
    delete m_widget;
}

void addGdbOptionPages(QList<Core::IOptionsPage *> *opts)
{
    opts->push_back(new GdbOptionsPage);
    opts->push_back(new GdbOptionsPage2);
}

} // namespace Debugger::Internal
