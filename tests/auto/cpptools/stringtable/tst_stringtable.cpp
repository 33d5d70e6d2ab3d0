/*
 * Checks a table that gives equal strings one shared buffer and, in a collection run on the global
 * thread pool, drops strings that nobody else refers to. The tests see the table from outside: a
 * buffer's identity tells whether an entry is held, and an idle pool tells that a collection is
 * over. Looking for an entry inserts it when it is missing, so a probe changes the table and the
 * order of probes and collections matters. The later tests set scheduling, inserts and destruction
 * against that collection.
 */
#include <cpptools/stringtable.h>

#include <utils/orderedmapreduce.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using CppTools::Internal::StringTable;

// A string with a buffer of its own, never a literal's.
static QString built(const QString &text)
{
    // The constructor that takes a pointer and a length copies the characters, so two calls with
    // the same text give two buffers.
    return QString(text.constData(), text.size());
}

static bool sameBuffer(const QString &a, const QString &b)
{
    // In Qt 5 data_ptr() is a non-const member, hence the casts. Unlike data() it does not detach,
    // so the comparison leaves both buffers as they are.
    return const_cast<QString &>(a).data_ptr() == const_cast<QString &>(b).data_ptr();
}

// Whether the table still holds an entry for text: inserting a fresh copy
// then hands back the table's buffer instead of the copy's.
static bool holds(StringTable &table, const QString &text)
{
    // The copy needs a name: its buffer has to live until the comparison. If the text was missing,
    // the table holds it afterwards, so a second probe without a collection in between gives true.
    const QString fresh = built(text);
    return !sameBuffer(table.insert(fresh), fresh);
}

static int countHeld(StringTable &table, int count)
{
    // Counts by probing, so the numbers that were missing are back in the table afterwards. A
    // second count in a row would give the full count.
    int held = 0;
    for (int i = 0; i < count; ++i)
        held += holds(table, QString::number(i)) ? 1 : 0;
    return held;
}

static void fill(StringTable &table, int count)
{
    // The temporaries die with each statement, which leaves the table as the only user of the
    // numbers.
    for (int i = 0; i < count; ++i)
        table.insert(QString::number(i));
}

static bool collect(StringTable &table)
{
    table.startGC();
    // Waits for all jobs of the global pool, not just for the collection, and gives false after
    // two minutes.
    return QThreadPool::globalInstance()->waitForDone(120 * 1000);
}

static QTimer *countDown(StringTable &table)
{
    return table.findChild<QTimer *>(QLatin1String("StringTable::m_gcCountDown"));
}

// Keeps every thread of the global pool busy until released, so that a run
// started meanwhile stays queued.
class PoolBlocker
{
public:
    PoolBlocker()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        // One job per thread that the pool allows; a job started after these finds no free thread.
        m_threads = pool->maxThreadCount();
        for (int i = 0; i < m_threads; ++i) {
            Utils::Internal::passThroughPool();
            pool->start([this] {
                Utils::Internal::passThroughPool();
                std::unique_lock<std::mutex> locker(m_mutex);
                ++m_running;
                m_changed.notify_all();
                // Waiting gives up the mutex, so all the jobs can block here together. The
                // predicate also lets a job through that gets here after the release.
                m_changed.wait(locker, [this] { return m_released; });
                --m_running;
                // Notifies with the mutex still locked: the destructor cannot get past its wait,
                // and destroy the members, before this job has let go of the mutex.
                m_changed.notify_all();
            });
        }
    }
    ~PoolBlocker()
    {
        release();
        std::unique_lock<std::mutex> locker(m_mutex);
        m_changed.wait(locker, [this] { return m_running == 0; });
    }

    bool waitUntilAllRun()
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        // Gives false if the jobs do not get all the threads within a minute. After a true result,
        // a running count of zero means finished jobs, not jobs yet to start.
        return m_changed.wait_for(locker, std::chrono::minutes(1),
                                  [this] { return m_running == m_threads; });
    }

    void release()
    {
        const std::lock_guard<std::mutex> locker(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    // Guards m_running and m_released. The one condition serves the jobs, waitUntilAllRun() and
    // the destructor, so notify_one could wake the wrong waiter.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_threads = 0;
    int m_running = 0;
    bool m_released = false;
};

class tst_StringTable : public QObject
{
    Q_OBJECT

private slots:
    void equalStringsShareOneBuffer();
    void emptyStringsPassThrough_data();
    void emptyStringsPassThrough();
    void unsharableStringComesBackAsACopy();
    void collectionDropsOnlyUnreferencedStrings_data();
    void collectionDropsOnlyUnreferencedStrings();
    void countDownIsTenSingleShotSeconds();
    void schedulingFromAnotherThreadStartsTheCountDown();
    void schedulingAgainRestartsTheCountDown();
    void burstOfSchedulesCollectsOnce();
    void insertCutsARunningCollectionShort();
    void destructionWhileACollectionIsQueuedOrRunning_data();
    void destructionWhileACollectionIsQueuedOrRunning();
};

void tst_StringTable::equalStringsShareOneBuffer()
{
    StringTable table;
    const QString first = built(QLatin1String("QWidget"));
    const QString second = built(QLatin1String("QWidget"));
    // Without two separate buffers to begin with, the check for sharing below would prove nothing.
    QVERIFY(!sameBuffer(first, second));

    const QString a = table.insert(first);
    const QString b = table.insert(second);
    QCOMPARE(a, QLatin1String("QWidget"));
    QVERIFY(sameBuffer(a, b));
    // The first insert keeps the caller's buffer instead of copying it; holds() is built on this.
    QVERIFY(sameBuffer(a, first));

    const QString other = table.insert(built(QLatin1String("QObject")));
    QVERIFY(!sameBuffer(other, a));
}

void tst_StringTable::emptyStringsPassThrough_data()
{
    QTest::addColumn<QString>("string");
    // Both strings have size 0 but differ in isNull(), and the table must not turn one into the
    // other.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << QString(QLatin1String(""));
}

void tst_StringTable::emptyStringsPassThrough()
{
    QFETCH(QString, string);
    StringTable table;
    const QString result = table.insert(string);
    QVERIFY(sameBuffer(result, string));
    QCOMPARE(result.isNull(), string.isNull());
}

void tst_StringTable::unsharableStringComesBackAsACopy()
{
    StringTable table;
    QString string = built(QLatin1String("unsharable"));
    string.data_ptr()->ref.setSharable(false);

    // Has to be set up before the insert, and the test fails if the message does not come. The
    // line number is left open, so edits to the table's source do not break the match.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1String(
        "^SOFT ASSERT: \"const_cast<QString&>\\(string\\).data_ptr\\(\\)->ref.isSharable\\(\\)\" "
        "in file .*stringtable.cpp, line \\d+$")));
    const QString result = table.insert(string);
    QCOMPARE(result, QLatin1String("unsharable"));
    QVERIFY(!sameBuffer(result, string));
    // The probe brings a sharable string of the same text, which would get another buffer back if
    // the insert above had left an entry.
    QVERIFY(!holds(table, QLatin1String("unsharable")));
}

void tst_StringTable::collectionDropsOnlyUnreferencedStrings_data()
{
    // A built string gets its buffer in the test itself, so that the row
    // holds no reference to it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("literal");
    QTest::addColumn<bool>("keepCopy");
    QTest::addColumn<bool>("survives");
    QTest::newRow("dropped by all users") << QStringLiteral("dropped") << false << false << false;
    QTest::newRow("still used elsewhere") << QStringLiteral("used") << false << true << true;
    // The data of a QStringLiteral is static and not reference counted, so no count can show that
    // its users are gone.
    QTest::newRow("static literal") << QStringLiteral("literal") << true << false << true;
}

void tst_StringTable::collectionDropsOnlyUnreferencedStrings()
{
    QFETCH(QString, text);
    QFETCH(bool, literal);
    QFETCH(bool, keepCopy);
    QFETCH(bool, survives);

    StringTable table;
    QString string = literal ? text : built(text);
    QString copy = table.insert(string);
    // Lets go of the test's own reference; otherwise the string would count as used in the row
    // that expects it to be dropped.
    string = QString();
    if (!keepCopy)
        copy = QString();

    QVERIFY(collect(table));
    QCOMPARE(holds(table, text), survives);
    // Surviving must mean the same buffer. Had the entry been lost, the probe above would have put
    // its own copy in, and this comparison would fail.
    if (keepCopy)
        QVERIFY(sameBuffer(table.insert(built(text)), copy));
}

void tst_StringTable::countDownIsTenSingleShotSeconds()
{
    StringTable table;
    QTimer *timer = countDown(table);
    QVERIFY(timer);
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(!timer->isActive());
}

void tst_StringTable::schedulingFromAnotherThreadStartsTheCountDown()
{
    StringTable table;
    QTimer *timer = countDown(table);
    std::thread scheduler([&table] { table.scheduleGC(); });
    scheduler.join();
    // The macro runs the event loop between its checks, so a start that is passed on to the
    // timer's thread can take effect.
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 60000);
}

void tst_StringTable::schedulingAgainRestartsTheCountDown()
{
    StringTable table;
    QTimer *timer = countDown(table);
    table.scheduleGC();
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 60000);
    // A coarse timer may fire up to 5 % early: wait for more than that.
    QTRY_VERIFY_WITH_TIMEOUT(timer->remainingTime() < 9000, 60000);
    const int remaining = timer->remainingTime();

    table.scheduleGC();
    // The value kept is below 9000 ms, while a restarted countdown begins again near 10000 ms, so
    // a larger value can only come from a restart.
    QTRY_VERIFY_WITH_TIMEOUT(timer->remainingTime() > remaining, 60000);
    QVERIFY(timer->isActive());
}

void tst_StringTable::burstOfSchedulesCollectsOnce()
{
    StringTable table;
    QTimer *timer = countDown(table);
    // Shortens the ten seconds to 200 ms. The spy is connected before the first schedule, so it
    // misses no timeout.
    timer->setInterval(200);
    QSignalSpy timeouts(timer, &QTimer::timeout);

    table.insert(built(QLatin1String("dropped")));
    for (int i = 0; i < 5; ++i)
        table.scheduleGC();
    // No event loop has run since the schedules, so the timer cannot have fired yet. The probe's
    // copy dies at once and leaves the entry unreferenced.
    QVERIFY(holds(table, QLatin1String("dropped")));

    // The timeout comes first, then the wait for the pool: before the timeout the pool has no
    // collection to wait for.
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.count(), 1, 60000);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(120 * 1000));
    QVERIFY(!holds(table, QLatin1String("dropped")));
    QVERIFY(!timer->isActive());
    QCOMPARE(timeouts.count(), 1);
}

void tst_StringTable::insertCutsARunningCollectionShort()
{
    const int count = 100000;
    StringTable table;
    fill(table, count);

    // An insert that comes while the collection walks stops it; a
    // collection that wins the race against the inserts is tried again.
    bool interrupted = false;
    for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
        std::atomic<bool> stop{false};
        std::thread inserter([&] {
            while (!stop.load())
                table.insert(built(QLatin1String("inserter")));
        });
        const bool done = collect(table);
        stop.store(true);
        // Joined before the QVERIFY, which returns from the function when it fails: destroying a
        // thread that is still joinable ends the program.
        inserter.join();
        QVERIFY(done);
        // A number still held means the walk was cut short. The count also puts the dropped
        // numbers back, so the next attempt starts with all 100000 again.
        interrupted = countHeld(table, count) > 0;
    }
    QVERIFY(interrupted);

    // With the inserter gone nothing interrupts the walk, and none of the numbers may be left.
    QVERIFY(collect(table));
    QCOMPARE(countHeld(table, count), 0);
}

void tst_StringTable::destructionWhileACollectionIsQueuedOrRunning_data()
{
    QTest::addColumn<bool>("poolBusy");
    QTest::addColumn<int>("count");
    // The first row needs few strings, since its run cannot start; the second takes a million so
    // that the run is likely still busy when the table goes.
    QTest::newRow("queued behind a busy pool") << true << 1000;
    QTest::newRow("running over many strings") << false << 1000000;
}

void tst_StringTable::destructionWhileACollectionIsQueuedOrRunning()
{
    QFETCH(bool, poolBusy);
    QFETCH(int, count);

    auto table = std::make_unique<StringTable>();
    fill(*table, count);

    std::unique_ptr<PoolBlocker> blocker;
    if (poolBusy) {
        blocker = std::make_unique<PoolBlocker>();
        QVERIFY(blocker->waitUntilAllRun());
    }
    table->startGC();
    // A run that cannot start is taken back instead of waited for.
    table.reset();
    // Only now may the pool go on. Released before the table, the threads could pick up the queued
    // run and the row would no longer test a queued one.
    blocker.reset();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(120 * 1000));
}

QTEST_GUILESS_MAIN(tst_StringTable)

#include "tst_stringtable.moc"
