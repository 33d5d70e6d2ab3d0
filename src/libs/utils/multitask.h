/*
 * Calls one member function on several objects in the global thread pool and joins the calls into
 * one future. The free run() creates the task, takes its future and starts it; the task gives each
 * object its own future, watcher and pool job, then waits in a local event loop. The watchers
 * signal through that loop, while the slots run queued in the thread that created the task, where
 * progress is summed and the end is detected. Unless the list is empty, that thread must keep
 * processing events, or the joint future never finishes.
 */
#pragma once

#include "utils_global.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>

namespace QtConcurrent {

// The slots live in a non-template base because moc cannot read templates.
class ORBELIN_UTILS_EXPORT MultiTaskBase : public QObject, public QRunnable
{
    Q_OBJECT

protected slots:
    virtual void cancelSelf() = 0;
    virtual void setFinished() = 0;
    virtual void setProgressRange(int min, int max) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressText(const QString &value) = 0;
};

// Runs one member function on every object as a pool task of its own and
// shows them as one future whose progress is the sum of theirs.
template <typename Class, typename R>
class MultiTask : public MultiTaskBase
{
public:
    // The objects are not owned: each must live until its function has returned, even after a
    // cancel.
    MultiTask(void (Class::*fn)(QFutureInterface<R> &), const QList<Class *> &objects)
        : m_fn(fn), m_objects(objects)
    {
        m_maxProgress = 100 * objects.size();
        // Deleted in the thread it belongs to, after its last queued slot.
        setAutoDelete(false);
    }

    QFuture<R> future()
    {
        // Marks the future as started before the pool gets to the task, so the caller does not
        // receive one that looks idle.
        m_futureInterface.reportStarted();
        return m_futureInterface.future();
    }

    void run() override
    {
        // This thread will only wait, so its place is lent to the pool; with a limit of one thread
        // the objects' jobs could otherwise never start.
        QThreadPool::globalInstance()->releaseThread();
        m_futureInterface.setProgressRange(0, m_maxProgress);
        for (Class *object : qAsConst(m_objects)) {
            auto watcher = new QFutureWatcher<R>();
            // All watchers are entered before the loop below delivers their first signal, so
            // setFinished() cannot find every entry true while objects are still being added.
            m_watchers.append(watcher);
            m_finished.insert(watcher, false);
            connect(watcher, &QFutureWatcherBase::finished, this, &MultiTask::setFinished);
            connect(watcher, &QFutureWatcherBase::progressRangeChanged,
                    this, &MultiTask::setProgressRange);
            connect(watcher, &QFutureWatcherBase::progressValueChanged,
                    this, &MultiTask::setProgressValue);
            connect(watcher, &QFutureWatcherBase::progressTextChanged,
                    this, &MultiTask::setProgressText);
            QFutureInterface<R> objectInterface;
            objectInterface.reportStarted();
            watcher->setFuture(objectInterface.future());
            void (Class::*fn)(QFutureInterface<R> &) = m_fn;
            QThreadPool::globalInstance()->start(
                QRunnable::create([objectInterface, object, fn]() mutable {
                    (object->*fn)(objectInterface);
                    // Reported after the function returns, so a cancelled object too counts as
                    // finished only then.
                    objectInterface.reportFinished();
                }));
        }
        m_selfWatcher = new QFutureWatcher<R>();
        // Connected before setFuture(), so that a cancel made while the task was still queued is
        // also delivered.
        connect(m_selfWatcher, &QFutureWatcherBase::canceled, this, &MultiTask::cancelSelf);
        m_selfWatcher->setFuture(m_futureInterface.future());
        m_loop = new QEventLoop;
        // Without objects no setFinished() would come to quit the loop.
        if (!m_objects.isEmpty())
            m_loop->exec();
        m_futureInterface.reportFinished();
        QThreadPool::globalInstance()->reserveThread();
        qDeleteAll(m_watchers);
        delete m_selfWatcher;
        delete m_loop;
        deleteLater();
    }

protected:
    void cancelSelf() override
    {
        if (m_done)
            return;
        for (QFutureWatcher<R> *watcher : qAsConst(m_watchers))
            watcher->future().cancel();
    }

    void setFinished() override
    {
        if (m_done)
            return;
        updateProgress();
        auto watcher = static_cast<QFutureWatcher<R> *>(sender());
        if (m_finished.contains(watcher))
            m_finished[watcher] = true;
        bool allFinished = true;
        for (bool finished : qAsConst(m_finished)) {
            if (!finished) {
                allFinished = false;
                break;
            }
        }
        if (allFinished) {
            // Set before quit(), because run() then deletes the watchers; slot calls still queued
            // must return at their check of this flag.
            m_done = true;
            m_loop->quit();
        }
    }

    void setProgressRange(int, int) override { updateProgress(); }
    void setProgressValue(int) override { updateProgress(); }

    void setProgressText(const QString &) override
    {
        if (m_done)
            return;
        m_futureInterface.setProgressValueAndText(m_futureInterface.progressValue(),
                                                  progressText());
    }

private:
    QString progressText() const
    {
        QString text;
        for (QFutureWatcher<R> *watcher : qAsConst(m_watchers)) {
            const QString objectText = watcher->progressText();
            if (!objectText.isEmpty())
                text += objectText + QLatin1Char('\n');
        }
        return text.trimmed();
    }

    void updateProgress()
    {
        if (m_done)
            return;
        int progress = 0;
        for (QFutureWatcher<R> *watcher : qAsConst(m_watchers)) {
            const int min = watcher->progressMinimum();
            const int max = watcher->progressMaximum();
            // An object without a range adds nothing while it runs, and its full 100 once it has
            // finished uncancelled.
            if (min == max) {
                if (watcher->future().isFinished() && !watcher->future().isCanceled())
                    progress += 100;
            } else {
                // Scales the object's own range to 100: value 3 in a range of 2 to 6 adds 100 * 1
                // / 4 = 25.
                progress += 100 * (watcher->progressValue() - min) / (max - min);
            }
        }
        // A future takes a new text only together with a higher value, so
        // every value carries the texts as they are now.
        m_futureInterface.setProgressValueAndText(progress, progressText());
    }

    QFutureInterface<R> m_futureInterface;
    void (Class::*m_fn)(QFutureInterface<R> &);
    QList<Class *> m_objects;
    QFutureWatcher<R> *m_selfWatcher = nullptr;
    QList<QFutureWatcher<R> *> m_watchers;
    QMap<QFutureWatcher<R> *, bool> m_finished;
    QEventLoop *m_loop = nullptr;
    int m_maxProgress = 0;
    bool m_done = false; // GUI thread only: the watchers may be gone
};

template <typename Class, typename T>
QFuture<T> run(void (Class::*fn)(QFutureInterface<T> &), const QList<Class *> &objects,
               int priority = 0)
{
    auto task = new MultiTask<Class, T>(fn, objects);
    // Taken before start(), so the future is marked as started before run() can report on it.
    QFuture<T> future = task->future();
    QThreadPool::globalInstance()->start(task, priority);
    return future;
}

} // namespace QtConcurrent
