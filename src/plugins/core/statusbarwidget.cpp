/*
 * Stores the place number of a status bar widget and deletes that widget together with the object.
 */
#include "statusbarwidget.h"

#include <QWidget>

namespace Core {

StatusBarWidget::StatusBarWidget(QObject *parent)
    : IContext(parent)
{
}

StatusBarWidget::~StatusBarWidget()
{
    delete m_widget.data();
}

int StatusBarWidget::position() const
{
    return m_position;
}

void StatusBarWidget::setPosition(int position)
{
    m_position = position;
}

} // namespace Core
