/*
 * Runs cross-fades between two images of a widget. startAnimation() puts an animation in the list,
 * and one shared timer then asks the widgets to repaint. Progress is measured from the clock in
 * Transition::paint(), not counted in ticks. That paint clears the running flag at the end, and a
 * later tick deletes the animation.
 */
#include "styleanimator.h"

#include <QPainter>
#include <QStyleOption>
#include <QTimerEvent>

namespace Core {
namespace Internal {

void Animation::paint(QPainter *, const QStyleOption *)
{
}

void Animation::drawBlendedImage(QPainter *painter, const QRect &rect, qreal factor)
{
    if (m_secondaryImage.isNull() || m_primaryImage.isNull())
        return;

    // The frame starts as a shared copy of the end image. scanLine() detaches it, so the end image
    // stays intact; if the test below fails, the copy is drawn unmixed.
    m_tempImage = m_secondaryImage;
    const int a = qRound(factor * 256);
    const int ia = 256 - a;
    // Images of other sizes or formats cannot be mixed pixel by pixel.
    const bool sameShape = m_primaryImage.size() == m_tempImage.size()
            && m_primaryImage.format() == m_tempImage.format();
    if (m_tempImage.depth() == 32 && sameShape) {
        const int bytesPerLine = m_tempImage.width() * 4;
        for (int y = 0; y < m_tempImage.height(); ++y) {
            uchar *mixed = m_tempImage.scanLine(y);
            const uchar *from = m_primaryImage.constScanLine(y);
            const uchar *to = m_secondaryImage.constScanLine(y);
            // At factor 0.35, a is 90 and ia is 166, so bytes 200 and 100 mix to 42200 >> 8 = 164.
            for (int i = 0; i < bytesPerLine; ++i)
                mixed[i] = uchar((from[i] * ia + to[i] * a) >> 8);
        }
    }
    painter->drawImage(rect, m_tempImage);
}

void Transition::paint(QPainter *painter, const QStyleOption *option)
{
    qreal factor = 1.0;
    if (m_duration <= 0) {
        m_running = false;
    } else {
        const QTime now = QTime::currentTime();
        // QTime has no date: past midnight the start lies ahead of now, and the fade starts over.
        if (m_startTime > now)
            m_startTime = now;
        const int elapsed = m_startTime.msecsTo(now);
        if (elapsed > m_duration)
            m_running = false;
        else
            factor = qreal(elapsed) / m_duration;
    }
    drawBlendedImage(painter, option->rect, factor);
}

StyleAnimator::StyleAnimator(QObject *parent)
    : QObject(parent)
{
}

StyleAnimator::~StyleAnimator()
{
    qDeleteAll(m_animations);
}

Animation *StyleAnimator::animationFor(const QWidget *widget) const
{
    // An animation whose widget was destroyed also reports null and would match.
    if (!widget)
        return nullptr;
    for (Animation *a : m_animations) {
        if (a->widget() == widget)
            return a;
    }
    return nullptr;
}

void StyleAnimator::startAnimation(Animation *animation)
{
    // Keeps one animation per widget; the list owns the new one from here on.
    stopAnimation(animation->widget());
    m_animations.append(animation);
    if (!m_animationTimer.isActive())
        m_animationTimer.start(35, this);
}

void StyleAnimator::stopAnimation(const QWidget *widget)
{
    for (int i = m_animations.size() - 1; i >= 0; --i) {
        if (m_animations.at(i)->widget() == widget) {
            delete m_animations.takeAt(i);
            return;
        }
    }
}

void StyleAnimator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_animationTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // Runs backwards so that removing an entry leaves the indexes still to visit unchanged.
    for (int i = m_animations.size() - 1; i >= 0; --i) {
        Animation *a = m_animations.at(i);
        QWidget *w = a->widget();
        // Requested even for a finished animation, so that the widget is painted once more after
        // its removal.
        if (w)
            w->update();
        if (!w || !w->isEnabled() || !w->isVisible() || w->window()->isMinimized()
                || !a->running()) {
            delete m_animations.takeAt(i);
        }
    }
    if (m_animations.isEmpty() && m_animationTimer.isActive())
        m_animationTimer.stop();
}

} // namespace Internal
} // namespace Core
