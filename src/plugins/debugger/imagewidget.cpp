#include "imagewidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace Debugger::Internal {

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ImageWidget::setImage(const QImage &image)
{
    m_image = image;
}

void ImageWidget::mousePressEvent(QMouseEvent *event)
{
    // The image is drawn at (1, 1), inside the frame.
    const QPoint pos = event->localPos().toPoint() - QPoint(1, 1);
    const int x = pos.x();
    const int y = pos.y();
    event->accept();
    if (m_image.isNull() || x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) {
        emit clicked(QString());
        return;
    }
    const QRgb color = m_image.pixel(x, y);
    emit clicked(QCoreApplication::translate(
                     "ImageViewer", "Color at %1,%2: red: %3 green: %4 blue: %5 alpha: %6")
                     .arg(x).arg(y).arg(qRed(color)).arg(qGreen(color)).arg(qBlue(color))
                     .arg(qAlpha(color)));
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawRect(0, 0, m_image.width(), m_image.height());
    painter.drawImage(1, 1, m_image);
}

} // namespace Debugger::Internal
