#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QTimeLine>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>

#include <functional>

// Watches the timers of the GUI thread while it lives: for each time a QTimer
// or a QTimeLine fires, what it was armed with and what a probe of the state
// under test read just before and just after. A test then names the timer a
// change came from, and its interval, instead of measuring how long it took;
// timers that are private members are reached that way too.
namespace TestLib {

class TimerFirings : public QObject
{
public:
    struct Firing
    {
        int interval = -1;       // a time line's: its duration
        bool singleShot = false; // a time line's: it runs once
        QVariant before;
        QVariant after;
    };

    explicit TimerFirings(std::function<QVariant()> probe)
        : m_probe(std::move(probe))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerFirings() override { QCoreApplication::instance()->removeEventFilter(this); }

    QList<Firing> firings() const { return m_firings; }

    // The firings during which the probe's value changed.
    QList<Firing> changes() const
    {
        QList<Firing> result;
        for (const Firing &firing : m_firings) {
            if (firing.before != firing.after)
                result << firing;
        }
        return result;
    }

    // Whether a single-shot timer of this interval fired.
    bool fired(int interval) const
    {
        for (const Firing &firing : m_firings) {
            if (firing.singleShot && firing.interval == interval)
                return true;
        }
        return false;
    }

    // Whether the state came only once a single-shot timer of this interval
    // had fired: it fired, and the probe read false until just before it.
    bool waitedFor(int interval) const
    {
        for (const Firing &firing : m_firings) {
            if (firing.before.toBool())
                return false;
            if (firing.singleShot && firing.interval == interval)
                return true;
        }
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || m_delivering)
            return false;
        Firing firing;
        if (auto timer = qobject_cast<QTimer *>(watched)) {
            // Only the timer's own event, not one of a timer started on it.
            if (static_cast<QTimerEvent *>(event)->timerId() != timer->timerId())
                return false;
            firing.interval = timer->interval();
            firing.singleShot = timer->isSingleShot();
        } else if (auto timeLine = qobject_cast<QTimeLine *>(watched)) {
            firing.interval = timeLine->duration();
            firing.singleShot = timeLine->loopCount() == 1;
        } else {
            return false;
        }
        // Delivered here, so that the probe reads the state right after it.
        firing.before = m_probe();
        m_delivering = true;
        watched->event(event);
        m_delivering = false;
        firing.after = m_probe();
        m_firings << firing;
        return true;
    }

private:
    std::function<QVariant()> m_probe;
    QList<Firing> m_firings;
    bool m_delivering = false;
};

} // namespace TestLib
