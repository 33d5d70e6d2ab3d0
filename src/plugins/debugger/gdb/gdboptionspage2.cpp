/*
 * Keeps one settings widget alive from the first widget() call until finish(); calls in between
 * get the same object, and apply() and finish() do nothing while none exists.
 */
#include "gdboptionspage2.h"

#include "gdboptionspagewidget2.h"

#include "gdboptionsfields.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace Debugger::Internal {

GdbOptionsPage2::GdbOptionsPage2()
{
    setId("M.Gdb2");
    setDisplayName(tr("GDB Extended"));
    setCategory(debuggerCategory);
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(debuggerCategoryIcon));
}

QWidget *GdbOptionsPage2::widget()
{
    if (m_widget.isNull())
        m_widget = new GdbOptionsPageWidget2;
    return m_widget;
}

void GdbOptionsPage2::apply()
{
    if (!m_widget.isNull())
        m_widget->apply(Core::ICore::settings());
}

void GdbOptionsPage2::finish()
{
    if (m_widget.isNull())
        return;
    m_widget->finish();
    // The QPointer becomes null here, so a later widget() builds anew.
    delete m_widget;
}

} // namespace Debugger::Internal
