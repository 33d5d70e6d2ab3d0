#include "localsandexpressionsoptionspage.h"

#include <core/icore.h>

#include <QCoreApplication>
#include <QWidget>

namespace Debugger::Internal {

LocalsAndExpressionsOptionsPage::LocalsAndExpressionsOptionsPage()
{
    setId("Z.Debugger.LocalsAndExpressions");
    setDisplayName(QCoreApplication::translate("Debugger", "Locals && Expressions"));
    setCategory("O.Debugger");
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(":/debugger/images/category_debug.png"));
}

QWidget *LocalsAndExpressionsOptionsPage::widget()
{
    if (m_widget.isNull())
        m_widget = new QWidget;
    return m_widget;
}

void LocalsAndExpressionsOptionsPage::apply()
{
    m_group.apply(Core::ICore::settings());
}

void LocalsAndExpressionsOptionsPage::finish()
{
    m_group.finish();
    delete m_widget;
}

} // namespace Debugger::Internal
