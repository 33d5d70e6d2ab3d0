/*
 * Satisfies the fading interface without fading: both opacity calls discard their value, and a
 * transparent window brush is set once.
 */
#include "fadingwidget.h"

namespace Utils {

FadingWidget::FadingWidget(QWidget *parent)
    : FadingPanel(parent)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, Qt::transparent);
    setPalette(pal);
}

void FadingWidget::fadeTo(qreal value)
{
    Q_UNUSED(value)
}

void FadingWidget::setOpacity(qreal value)
{
    Q_UNUSED(value)
}

} // namespace Utils
