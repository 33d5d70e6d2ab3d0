/*
 * Runs a capture thread that reads debug messages from a shared memory buffer guarded by two named
 * semaphores, and checks what it reports through signals. A typical test starts the thread with
 * startCapture(), writes with send() and waits for debugOutput on a spy. The reader's hand-overs
 * need the GUI thread, so the helpers keep its event loop turning while they wait. The channel's
 * names are the same for all tests, so a reader or object left behind by one would disturb the
 * next. main() redirects the temporary folder before anything can look it up.
 */
#include <projectexplorer/windebuginterface.h>

#include <utils/fileutils.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace ProjectExplorer::Internal;

namespace {

const int timeoutMs = 5000;

// Writes as another program would: the GUI thread keeps taking hand-overs meanwhile.
bool send(const QByteArray &message, quint32 pid, int timeout = timeoutMs)
{
    // Stays at -1 while the writer is busy; 0 and 1 are its outcomes and end the loop below.
    std::atomic<int> result{-1};
    std::thread writer([&] { result = writeDebugOutput(message, pid, timeout) ? 1 : 0; });
    // Joining at once would stop the event loop: a reader waiting for its hand-over could then not
    // free the buffer, and the write would run into its time-out.
    while (result < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    writer.join();
    return result == 1;
}

// Starts the capture and waits until a writer gets through.
bool startCapture(WinDebugInterface *capture)
{
    capture->start();
    QElapsedTimer timer;
    timer.start();
    // POSIX shared memory shows up as a file here on Linux, and the buffer's presence is taken as
    // the sign of a ready reader. A stale buffer would pass at once, which is why
    // takesOverCrashedReadersChannel() starts its capture without this helper.
    while (!QFile::exists(QLatin1String("/dev/shm") + debugChannelName("buffer"))) {
        if (timer.elapsed() > timeoutMs || capture->isFinished())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

class tst_WinDebugInterface : public QObject
{
    Q_OBJECT

public:
    explicit tst_WinDebugInterface(const QString &tempFolder) : m_temp(tempFolder) {}

private slots:
    void initTestCase();
    void joinsOneSendersMessages();
    void separatesSendersLowestFirst();
    void dropsOwnMessages();
    void cutsTextAtZeroAndLimit();
    void unendedTextStopsAtBufferEnd();
    void secondReaderGivesUp();
    void takesOverCrashedReadersChannel();
    void writerRefusesShorterBuffer();
    void stopHandsOverPending();
    void secondStopRepeatsNothing();
    void destructionDuringHandOver();
    void lockInPrivateFolder();

private:
    const QString m_temp;
};

void tst_WinDebugInterface::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<qint64>("qint64");
}

void tst_WinDebugInterface::joinsOneSendersMessages()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    QVERIFY(send("one ", 4711));
    QVERIFY(send("two", 4711));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    // Time for a wrongly separate second hand-over to show up. Both texts carry the id 4711 and
    // must come as the single signal "one two".
    QTest::qWait(150);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toLongLong(), 4711);
    QCOMPARE(spy.at(0).at(1).toString(), QString("one two"));
    QVERIFY(capture.stop());
    QVERIFY(capture.wait(timeoutMs));
    // With the thread ended there is nothing left to stop, and stop() says so by returning false.
    QVERIFY(!capture.stop());
}

void tst_WinDebugInterface::separatesSendersLowestFirst()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    // The higher id writes first, so an order by arrival would fail the checks below.
    QVERIFY(send("high", 900));
    QVERIFY(send("low", 100));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, timeoutMs);
    QCOMPARE(spy.at(0).at(0).toLongLong(), 100);
    QCOMPARE(spy.at(0).at(1).toString(), QString("low"));
    QCOMPARE(spy.at(1).at(0).toLongLong(), 900);
}

void tst_WinDebugInterface::dropsOwnMessages()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    QVERIFY(send("mine", quint32(QCoreApplication::applicationPid())));
    QVERIFY(send("theirs", 5));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    // Senders are handed over lowest id first, so a leaked "mine" could still follow the "theirs"
    // of process 5. The pause gives it the time to appear.
    QTest::qWait(150);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString("theirs"));
}

void tst_WinDebugInterface::cutsTextAtZeroAndLimit()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    // The length is given because the text holds a zero: 6 bytes, the zero and 5 more make 12.
    // Only the part before the zero may arrive.
    QVERIFY(send(QByteArray("before\0after", 12), 7));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QCOMPARE(spy.at(0).at(1).toString(), QString("before"));
    QVERIFY(send(QByteArray(5000, 'x'), 8));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, timeoutMs);
    // The buffer has 4096 bytes: 4 go to the process id and 1 to the closing zero, which leaves
    // 4091 of the 5000 characters.
    QCOMPARE(spy.at(1).at(1).toString(), QString(4091, 'x'));
}

void tst_WinDebugInterface::secondReaderGivesUp()
{
    WinDebugInterface first;
    QVERIFY(startCapture(&first));
    WinDebugInterface second;
    QSignalSpy refused(&second, &WinDebugInterface::cannotRetrieveDebugOutput);
    QSignalSpy firstRefused(&first, &WinDebugInterface::cannotRetrieveDebugOutput);
    second.start();
    QVERIFY(second.wait(timeoutMs));
    // A spy records in the emitting thread, so the count is right as soon as wait() returns,
    // without processing events.
    QCOMPARE(refused.count(), 1);
    QVERIFY(!second.stop());
    // The owner keeps serving.
    QSignalSpy spy(&first, &WinDebugInterface::debugOutput);
    QVERIFY(send("still here", 9));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QCOMPARE(firstRefused.count(), 0);
}

void tst_WinDebugInterface::takesOverCrashedReadersChannel()
{
    // What a killed reader leaves: the objects, but nobody holds the lock.
    const QByteArray buffer = debugChannelName("buffer");
    const int fd = shm_open(buffer.constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(ftruncate(fd, 4096), 0);
    close(fd);
    for (const char *role : {"data-ready", "buffer-ready"}) {
        // Both semaphores start at zero, so a writer that waits for its turn at the buffer never
        // gets one.
        sem_t *sem = sem_open(debugChannelName(role).constData(), O_CREAT, 0600, 0);
        QVERIFY(sem != SEM_FAILED);
        sem_close(sem);
    }
    // A writer now blocks: nobody serves the stale channel.
    QVERIFY(!send("lost", 3, 50));

    WinDebugInterface capture;
    QSignalSpy refused(&capture, &WinDebugInterface::cannotRetrieveDebugOutput);
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    capture.start();
    // Writers that opened the stale objects time out; a later one gets through.
    QElapsedTimer timer;
    timer.start();
    // Each try opens the channel by name again, so a later one finds the new reader's objects.
    // Tries that timed out must not have left a message, hence the single signal expected below.
    while (!send("taken over", 3, 100))
        QVERIFY(timer.elapsed() < timeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QCOMPARE(spy.at(0).at(1).toString(), QString("taken over"));
    QCOMPARE(refused.count(), 0);
}

// A writer that fills the whole buffer and leaves out the zero.
void tst_WinDebugInterface::unendedTextStopsAtBufferEnd()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    std::atomic<int> result{-1};
    std::thread writer([&] {
        // Without O_CREAT these calls open only what the reader has made and fail otherwise.
        sem_t *bufferReady = sem_open(debugChannelName("buffer-ready").constData(), 0);
        sem_t *dataReady = sem_open(debugChannelName("data-ready").constData(), 0);
        const int fd = shm_open(debugChannelName("buffer").constData(), O_RDWR, 0);
        void *mem = fd < 0 ? MAP_FAILED
                           : mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (bufferReady == SEM_FAILED || dataReady == SEM_FAILED || mem == MAP_FAILED) {
            result = 0;
            return;
        }
        // The writer's side of the protocol by hand: wait until the buffer is free, put the
        // process id into the first 4 bytes and the text after it, then post that data is ready.
        // Writing before the wait could overwrite a message not yet read.
        sem_wait(bufferReady);
        auto buffer = static_cast<char *>(mem);
        const quint32 pid = 9;
        memcpy(buffer, &pid, 4);
        // 4 + 4092 fills all 4096 bytes, so no zero ends the text and the reader has to stop by
        // the buffer's size. It yields 4092 characters, one more than the 4091 that
        // writeDebugOutput() lets through.
        memset(buffer + 4, 'y', 4092);
        sem_post(dataReady);
        munmap(mem, 4096);
        close(fd);
        sem_close(dataReady);
        sem_close(bufferReady);
        result = 1;
    });
    while (result < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    writer.join();
    QCOMPARE(result.load(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QCOMPARE(spy.at(0).at(1).toString(), QString(4092, 'y'));
}

void tst_WinDebugInterface::writerRefusesShorterBuffer()
{
    // Someone else's empty object under the name, with the hand-over posted:
    // a mapped write past its end would kill the writer.
    const QByteArray buffer = debugChannelName("buffer");
    // Removed first, so that O_CREAT makes a new object of length zero instead of opening one that
    // already has a size.
    shm_unlink(buffer.constData());
    const int fd = shm_open(buffer.constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    close(fd);
    for (const char *role : {"data-ready", "buffer-ready"}) {
        sem_unlink(debugChannelName(role).constData());
        // A count of 1 lets the writer pass its wait at once, so the refusal has to come from the
        // buffer's length and not from the time-out.
        sem_t *sem = sem_open(debugChannelName(role).constData(), O_CREAT, 0600, 1);
        QVERIFY(sem != SEM_FAILED);
        sem_close(sem);
    }
    QVERIFY(!writeDebugOutput("into nothing", 4, 50));
    // Left in place, the buffer would make startCapture() in a later test believe that a reader is
    // ready.
    shm_unlink(buffer.constData());
    for (const char *role : {"data-ready", "buffer-ready"})
        sem_unlink(debugChannelName(role).constData());
}

void tst_WinDebugInterface::stopHandsOverPending()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    QVERIFY(send("pending", 12));
    QVERIFY(capture.stop());
    // Events are processed during this wait, so a last hand-over that needs this thread can
    // complete; a plain wait() would block it.
    QTRY_VERIFY_WITH_TIMEOUT(capture.isFinished(), timeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QCOMPARE(spy.at(0).at(1).toString(), QString("pending"));
    // The channel is gone with the reader.
    QVERIFY(!send("late", 12, 50));
}

// A second stop before the thread woke must not read the old buffer as a message.
void tst_WinDebugInterface::secondStopRepeatsNothing()
{
    WinDebugInterface capture;
    QSignalSpy spy(&capture, &WinDebugInterface::debugOutput);
    QVERIFY(startCapture(&capture));
    QVERIFY(send("once", 21));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
    QVERIFY(capture.stop());
    // False once the thread has ended meanwhile; either way it must not hand
    // the last message over again.
    capture.stop();
    QTRY_VERIFY_WITH_TIMEOUT(capture.isFinished(), timeoutMs);
    // Delivers whatever the ended thread may still have queued, so that a repeated message would
    // be counted.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString("once"));
}

void tst_WinDebugInterface::destructionDuringHandOver()
{
    // The GUI thread never takes the hand-over; the destructor must still end the thread.
    auto capture = new WinDebugInterface;
    QVERIFY(startCapture(capture));
    // Called directly, not through send(), which would process events and so take the hand-over.
    // The msleep() below likewise lets no event through, unlike qWait().
    QVERIFY(writeDebugOutput("one", 21));
    QThread::msleep(150); // the time-out's hand-over now waits for this thread
    QVERIFY(capture->isRunning());
    QElapsedTimer timer;
    timer.start();
    delete capture;
    QVERIFY(timer.elapsed() < timeoutMs);
    QVERIFY(!WinDebugInterface::instance());
}

// Without a session runtime folder the lock goes to the folder of this user
// only that the single-instance code makes, never into the shared temporary
// folder, and a link at its name is not followed.
void tst_WinDebugInterface::lockInPrivateFolder()
{
    const QString folder = m_temp + "/qtsingleapplication-" + QString::number(::geteuid());
    // main() has unset the session's runtime folder and pointed TMPDIR at m_temp, which leads to
    // this fallback path.
    QCOMPARE(Utils::FileUtils::privateRuntimeFolder(), folder);
    const QString lock = folder + "/vortane-dbwin.lock";
    {
        WinDebugInterface capture;
        QVERIFY(startCapture(&capture));
        QVERIFY(QFileInfo(lock).isFile());
        QVERIFY(!QFileInfo::exists(m_temp + "/vortane-dbwin.lock"));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // No permission bit for the group or for others may be left on the folder.
        QCOMPARE(QFile::permissions(folder) & others, QFile::Permissions());
    }

    const QString target = m_temp + "/claimed";
    // The lock file outlives its reader, so it has to be removed before a link can take its name.
    // The link's target does not exist: opening the lock through the link would create it, and the
    // check below would find it.
    QVERIFY(QFile::remove(lock));
    QVERIFY(QFile::link(target, lock));
    WinDebugInterface capture;
    QSignalSpy refused(&capture, &WinDebugInterface::cannotRetrieveDebugOutput);
    capture.start();
    QVERIFY(capture.wait(timeoutMs));
    // Nothing to stop; also orders the thread's last steps before the checks.
    QVERIFY(!capture.stop());
    QCOMPARE(refused.count(), 1);
    QVERIFY(!QFileInfo::exists(target));
    // Removes the link itself, so that a later capture can make its lock again.
    QVERIFY(QFile::remove(lock));
}

int main(int argc, char **argv)
{
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    // Both variables change before the application object and the first capture thread exist, so
    // every folder lookup of the tests sees the new values. This is also why the file has its own
    // main().
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QCoreApplication app(argc, argv);
    // temp is declared first and therefore destroyed last, so the folder is still there while the
    // test object and the application go.
    tst_WinDebugInterface test(temp.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windebuginterface.moc"
