/*
 * Holds the state of a fade and the timer-driven list that keeps it going. An Animation carries
 * the widget, both images and the start time, which are to be set before startAnimation() takes it
 * over. Transition::paint() turns elapsed time into a blend and ends the run, while StyleAnimator
 * finds animations by widget and deletes finished ones.
 */
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QStyleOption;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// One animated repaint of a widget; the base class paints nothing.
class Animation
{
public:
    Animation() = default;
    // Virtual because StyleAnimator deletes subclasses through this base.
    virtual ~Animation() = default;

    virtual void paint(QPainter *painter, const QStyleOption *option);

    QWidget *widget() const { return m_widget; }
    void setWidget(QWidget *widget) { m_widget = widget; }
    bool running() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    QTime startTime() const { return m_startTime; }
    // With no valid start time msecsTo() returns 0, and a Transition never gets past its start
    // image.
    void setStartTime(const QTime &time) { m_startTime = time; }
    QImage startImage() const { return m_primaryImage; }
    void setStartImage(const QImage &image) { m_primaryImage = image; }
    QImage endImage() const { return m_secondaryImage; }
    void setEndImage(const QImage &image) { m_secondaryImage = image; }

protected:
    void drawBlendedImage(QPainter *painter, const QRect &rect, qreal factor);

    QTime m_startTime;
    // Turns null when the widget is destroyed, which makes the next tick drop the animation.
    QPointer<QWidget> m_widget;
    QImage m_primaryImage;
    QImage m_secondaryImage;
    QImage m_tempImage;
    bool m_running = true;
};

// Cross-fades from the start image to the end image over its duration.
class Transition : public Animation
{
public:
    int duration() const { return m_duration; }
    void setDuration(int duration) { m_duration = duration; }

    void paint(QPainter *painter, const QStyleOption *option) override;

private:
    // In milliseconds; with 0 or less the first paint shows the end image and finishes.
    int m_duration = 100;
};

// Owns the running animations and repaints their widgets while any exist.
class StyleAnimator : public QObject
{
    Q_OBJECT

public:
    explicit StyleAnimator(QObject *parent = nullptr);
    ~StyleAnimator() override;

    Animation *animationFor(const QWidget *widget) const;
    void startAnimation(Animation *animation);
    void stopAnimation(const QWidget *widget);
    int animationCount() const { return m_animations.size(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_animationTimer;
    QList<Animation *> m_animations;
};

} // namespace Internal
} // namespace Core
