#include "gdboptionspage.h"

#include "gdboptionspagewidget.h"

#include <core/icore.h>

#include <QCoreApplication>

namespace Debugger::Internal {

namespace {

const char debuggerCategory[] = "O.Debugger";
const char debuggerCategoryIcon[] = ":/debugger/images/category_debug.png";

} // namespace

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
    delete m_widget;
}

void addGdbOptionPages(QList<Core::IOptionsPage *> *opts)
{
    opts->push_back(new GdbOptionsPage);
    opts->push_back(new GdbOptionsPage2);
}

} // namespace Debugger::Internal
