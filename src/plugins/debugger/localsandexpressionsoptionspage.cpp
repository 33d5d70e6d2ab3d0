#include "localsandexpressionsoptionspage.h"

#include <QWidget>

namespace Debugger::Internal {

LocalsAndExpressionsOptionsPage::LocalsAndExpressionsOptionsPage() = default;

QWidget *LocalsAndExpressionsOptionsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void LocalsAndExpressionsOptionsPage::apply() {}

void LocalsAndExpressionsOptionsPage::finish()
{
    delete m_widget;
}

} // namespace Debugger::Internal
