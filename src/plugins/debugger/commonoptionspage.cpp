#include "commonoptionspage.h"

#include <QWidget>

namespace Debugger::Internal {

CommonOptionsPage::CommonOptionsPage() = default;

QWidget *CommonOptionsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void CommonOptionsPage::apply() {}

void CommonOptionsPage::finish()
{
    delete m_widget;
}

} // namespace Debugger::Internal
