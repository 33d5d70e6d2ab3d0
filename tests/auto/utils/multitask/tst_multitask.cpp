#include <utils/multitask.h>

#include <QFutureWatcher>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Reports a range and a value, or nothing, and optionally waits until
// released or cancelled.
class Worker
{
public:
    void work(QFutureInterface<void> &future)
    {
        if (withRange) {
            future.setProgressRange(0, 10);
            future.setProgressValueAndText(5, text);
        }
        started.release();
        if (after) {
            after->acquire();
            after->release();
        }
        while (holdUntilCancelled && !future.isCanceled())
            QThread::msleep(1);
        if (holdUntilCancelled)
            wasCancelled = true;
    }

    bool withRange = false;
    bool holdUntilCancelled = false;
    QString text;
    QSemaphore started;
    QSemaphore *after = nullptr; // returns only once this one is available
    bool wasCancelled = false;
};

} // namespace

class tst_MultiTask : public QObject
{
    Q_OBJECT

private slots:
    void progressSumsEveryObject();
    void cancelReachesEveryObject();
};

void tst_MultiTask::progressSumsEveryObject()
{
    Worker half;
    half.withRange = true;
    half.text = QLatin1String("  half way ");
    // The others finish after the half-done one has set its text.
    Worker silent;
    silent.after = &half.started;
    Worker silentToo;
    silentToo.after = &half.started;

    QFutureWatcher<void> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(QtConcurrent::run(&Worker::work, QList<Worker *>({&half, &silent,
                                                                        &silentToo})));
    QCOMPARE(watcher.progressMaximum(), 0);
    QVERIFY(finished.wait(5000));
    QCOMPARE(watcher.progressMinimum(), 0);
    QCOMPARE(watcher.progressMaximum(), 300);
    // 50 for the half-done one, 100 for each finished one without a range.
    QCOMPARE(watcher.progressValue(), 250);
    QCOMPARE(watcher.progressText(), QString("half way"));
    QVERIFY(!watcher.isCanceled());
}

void tst_MultiTask::cancelReachesEveryObject()
{
    Worker first;
    first.holdUntilCancelled = true;
    Worker second;
    second.holdUntilCancelled = true;

    QFutureWatcher<void> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    QFuture<void> future = QtConcurrent::run(&Worker::work, QList<Worker *>({&first, &second}));
    watcher.setFuture(future);
    QVERIFY(first.started.tryAcquire(1, 5000));
    QVERIFY(second.started.tryAcquire(1, 5000));
    future.cancel();
    QVERIFY(finished.wait(5000));
    QVERIFY(first.wasCancelled);
    QVERIFY(second.wasCancelled);
    // Cancelled objects without a range count nothing.
    QCOMPARE(watcher.progressValue(), 0);
}

QTEST_GUILESS_MAIN(tst_MultiTask)

#include "tst_multitask.moc"
