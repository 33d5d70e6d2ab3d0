/*
 * Draws an image that turns in steps while the widget is visible. Showing the widget starts the
 * timer and hiding it stops it; each tick advances the angle and schedules a repaint. Once
 * attached to a parent, the widget covers it and follows its size through an event filter.
 */
#include "progressindicator.h"

#include "orbassert.h"
#include "stylehelper.h"
#include "widgetresources.h"

#include <QEvent>
#include <QPainter>

namespace Utils {

ProgressIndicator::ProgressIndicator(IndicatorSize size, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &ProgressIndicator::step);
    setIndicatorSize(size);
}

void ProgressIndicator::setIndicatorSize(IndicatorSize size)
{
    Internal::ensureWidgetResources();
    m_size = size;
    QString imageFile;
    switch (size) {
    case Small:
        // A full turn takes 360 / 45 = 8 ticks of 100 ms, or 0.8 s; the larger sizes take 12 ticks
        // of 80 ms, or 0.96 s.
        m_rotationStep = 45;
        m_timer.setInterval(100);
        imageFile = QLatin1String(":/utils/images/progressindicator_small.png");
        break;
    case Medium:
        m_rotationStep = 30;
        m_timer.setInterval(80);
        imageFile = QLatin1String(":/utils/images/progressindicator_medium.png");
        break;
    case Big:
        m_rotationStep = 30;
        m_timer.setInterval(80);
        imageFile = QLatin1String(":/utils/images/progressindicator_big.png");
        break;
    }
    m_pixmap.load(StyleHelper::dpiSpecificImageFile(imageFile));
    // The size hint comes from the pixmap, so layouts are told after it is loaded.
    updateGeometry();
}

QSize ProgressIndicator::sizeHint() const
{
    // Converts image pixels to widget units: 64 pixels at a ratio of 2 give 32.
    const qreal ratio = m_pixmap.devicePixelRatio();
    return QSize(qRound(m_pixmap.width() / ratio), qRound(m_pixmap.height() / ratio));
}

void ProgressIndicator::attachToWidget(QWidget *parent)
{
    // Has to precede setParent(), after which parentWidget() is the new parent. setParent() also
    // hides the widget, so it must be shown again.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(parent);
    if (parent)
        parent->installEventFilter(this);
    resizeToParent();
    raise();
}

bool ProgressIndicator::eventFilter(QObject *object, QEvent *event)
{
    if (object == parent() && event->type() == QEvent::Resize)
        resizeToParent();
    return QWidget::eventFilter(object, event);
}

void ProgressIndicator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize hint = sizeHint();
    // Moves the origin to the centre, turns, and moves it back, so that the pixmap turns about the
    // widget's centre.
    painter.translate(width() / 2, height() / 2);
    painter.rotate(m_rotation);
    painter.translate(-width() / 2, -height() / 2);
    painter.drawPixmap((width() - hint.width()) / 2, (height() - hint.height()) / 2, m_pixmap);
}

void ProgressIndicator::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ProgressIndicator::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ProgressIndicator::step()
{
    // Wraps within 0 to 359: 315 + 45 gives 0.
    m_rotation = (m_rotation + m_rotationStep + 360) % 360;
    update();
}

void ProgressIndicator::resizeToParent()
{
    ORB_ASSERT(parentWidget(), return);
    setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
}

} // namespace Utils
