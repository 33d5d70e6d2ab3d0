/*
 * Checks how instances of one id find each other, forward messages and get past instances that
 * have died or hang. The test process is itself the first instance, created in main() before any
 * test runs; the others are helper processes that an Instance starts and steers through standard
 * input and output. The peer tests mostly watch messageReceived in this process, while the
 * start-up tests compare the lines that two helpers print. All of them share one runtime folder
 * and one list of process ids, so a test has to end its helpers before the next one begins.
 */
#include "qtlocalpeer.h"
#include "qtlockedfile.h"
#include "qtsingleapplication.h"

#include <utils/fileutils.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

using SharedTools::QtLocalPeer;
using SharedTools::QtLockedFile;
using SharedTools::QtSingleApplication;
using SharedTools::Internal::InstanceList;

namespace {

// The build has to put the helper beside the test executable. The path needs an existing
// application object.
QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/singleapplication_helper");
}

// Another instance, driven through its command line and standard streams.
class Instance
{
public:
    // Returns without waiting for the helper to come up; the tests read its first line to know
    // that it has. An empty working directory means that of the test.
    explicit Instance(const QStringList &arguments,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                      const QString &workingDirectory = QString())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(workingDirectory);
        // Passes the helper's error output through to that of the test, so it cannot mix with the
        // lines that nextLine() reads.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(helperPath(), arguments);
    }

    // A failed check returns from the test function at once, past the steps that would end the
    // helper, so a helper still running is killed here.
    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // The next line it prints; empty when none comes within the time.
    QString nextLine(int timeoutMs = 30000)
    {
        // One deadline covers the whole loop, as a read may bring only part of a line and each
        // wait would otherwise start the time afresh.
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.state() != QProcess::NotRunning) {
            // The deadline can pass between the check and this call; the wait then lasts 1 ms.
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        // Once the process has ended this still returns what it left in the buffer. A printed
        // empty line cannot be told from no line.
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    void tell(const QByteArray &line) { write(line + '\n'); }

    // Closing the channel matters as much as the data: the helper's "send" reads until the input
    // ends, and "wait" quits at that point.
    void sendInput(const QByteArray &input)
    {
        write(input);
        m_process.closeWriteChannel();
    }

    // The exit code, or -1000 when it did not end normally within the time.
    int exitCode(int timeoutMs = 30000)
    {
        // waitForFinished() also returns false for a process that has already ended, so the state
        // decides whether this was a timeout. The value -1000 lies outside the 0 to 255 that a
        // process can return.
        if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
            return -1000;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
    }

    // The state is asked first, because waitForFinished() would report false for a process that is
    // already gone.
    bool endsWithin(int timeoutMs)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    }

    // QProcess reports 0 once the process has ended, so the tests read this while it is still
    // running.
    qint64 pid() const { return m_process.processId(); }

    // Waits for the end as well, so the locks of the process are released before the caller looks
    // at them. It also works on a process stopped by a signal.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    // Written at once, as this thread may not return to the event loop soon.
    void write(const QByteArray &data)
    {
        m_process.write(data);
        // The condition does the work: each wait may write only a part, as with the one-mebibyte
        // message. An error or a timeout ends the loop.
        while (m_process.bytesToWrite() > 0 && m_process.waitForBytesWritten(10000)) {
        }
    }

    QProcess m_process;
};

// Collects the warnings issued while it lives.
class WarningCollector
{
public:
    // Only one collector may live at a time: a second would save handle() as the previous handler,
    // and handle() would then call itself for other messages.
    WarningCollector() { m_previous = qInstallMessageHandler(&WarningCollector::handle); }
    ~WarningCollector() { qInstallMessageHandler(m_previous); }

    // Static because a message handler is a plain function without an object. The list outlives
    // the collector, so each test clears it before use.
    static QStringList warnings;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Warnings are kept back from the test output; other types go on to the previous handler,
        // which the test log relies on.
        if (type == QtWarningMsg)
            warnings.append(text);
        else
            m_previous(type, context, text);
    }

    static QtMessageHandler m_previous;
};

QStringList WarningCollector::warnings;
QtMessageHandler WarningCollector::m_previous = nullptr;

// A message starts with its length in bytes as four bytes, highest first: 300 becomes 00 00 01 2c.
QByteArray lengthPrefix(quint32 length)
{
    uchar bytes[4];
    qToBigEndian(length, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), 4);
}

// The 300 bytes need more than one byte of the length prefix, and as the string has 150
// characters, a length counted in characters would show.
QString nonAscii300Bytes()
{
    return QString(150, QChar(0xe4)); // two bytes each in UTF-8
}

} // namespace

// Lets the type be used as a column of test data.
Q_DECLARE_METATYPE(QVector<qint64>)

// Runs as the first instance of an id of its own; the other instances are
// processes of the helper.
class tst_SingleApplication : public QObject
{
    Q_OBJECT

public:
    tst_SingleApplication(const QString &appId, const QString &runtimeFolder)
        : m_appId(appId)
        , m_runtimeFolder(runtimeFolder)
    {
    }

private slots:
    void initTestCase();

    void appSessionId_data();
    void appSessionId();
    void instanceList_data();
    void instanceList();

    void firstInstanceListensInTheRuntimeFolder();
    void privateFolderWhenRuntimeFolderIsShared();
    void secondInstanceForwards_data();
    void secondInstanceForwards();
    void blockingSend_data();
    void blockingSend();
    void senderWireFormat_data();
    void senderWireFormat();
    void sendToProcessWithoutInstance();
    void crashedInstanceIsSkipped();
    void endedInstanceLeavesTheList_data();
    void endedInstanceLeavesTheList();
    void receiver_data();
    void receiver();

    void forwardedStart_data();
    void forwardedStart();
    void blockingForwardedStart_data();
    void blockingForwardedStart();
    void startRunsOwnInstance_data();
    void startRunsOwnInstance();
    void forwardingToStoppedInstance_data();
    void forwardingToStoppedInstance();

private:
    // The cast holds because main() creates the application object as a QtSingleApplication.
    QtSingleApplication *app() const { return static_cast<QtSingleApplication *>(qApp); }
    QString socketPath(qint64 pid) const;
    QStringList peer(const QStringList &arguments) const;
    QVector<qint64> listedInstances() const;
    QProcessEnvironment startUpEnvironment(bool hold, bool ask = false) const;
    QStringList startUpArguments(const QStringList &arguments) const;

    QString m_appId;
    QString m_runtimeFolder;
    QTemporaryDir m_tempDir;
    QString m_workDir;
};

void tst_SingleApplication::initTestCase()
{
    QVERIFY(m_tempDir.isValid());
    QVERIFY(QDir(m_tempDir.path()).mkpath(QLatin1String("work")));
    // The forwarded message is expected to name this directory. A process sees its current
    // directory with symbolic links resolved, so a link in the temporary path would otherwise
    // break the comparison.
    m_workDir = QFileInfo(m_tempDir.filePath(QLatin1String("work"))).canonicalFilePath();
    // Reports a missing helper once, instead of as a timeout in test after test.
    QVERIFY(QFileInfo::exists(helperPath()));
}

// Each instance has a socket of its own, named after the id and its process id. The shared list is
// named after the id alone, see listedInstances().
QString tst_SingleApplication::socketPath(qint64 pid) const
{
    return m_runtimeFolder + QLatin1Char('/')
            + QtLocalPeer::appSessionId(m_appId + QLatin1Char('-') + QString::number(pid));
}

QStringList tst_SingleApplication::peer(const QStringList &arguments) const
{
    return QStringList{QLatin1String("peer"), m_appId} + arguments;
}

void tst_SingleApplication::appSessionId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("checksum");

    QTest::newRow("check-value") << QString::fromLatin1("123456789") << QString::fromLatin1("906e");
    // The checksum is written in hexadecimal without leading zeros, so an empty id gives "0" and
    // not "0000".
    QTest::newRow("empty") << QString() << QString::fromLatin1("0");
}

void tst_SingleApplication::appSessionId()
{
    QFETCH(QString, id);
    QFETCH(QString, checksum);

    // The user id keeps the names of different users apart. For user 1000 and an empty id the name
    // is qtsingleapplication-0-3e8.
    QCOMPARE(QtLocalPeer::appSessionId(id),
             QLatin1String("qtsingleapplication-") + checksum + QLatin1Char('-')
                     + QString::number(::geteuid(), 16));
}

void tst_SingleApplication::instanceList_data()
{
    QTest::addColumn<QVector<qint64>>("initial");
    QTest::addColumn<QVector<qint64>>("dead");
    QTest::addColumn<qint64>("firstAlive");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<QVector<qint64>>("afterAppend");
    QTest::addColumn<QVector<qint64>>("afterLeaving");

    // Has to be the number that instanceList() appends and removes.
    const qint64 own = 7;
    QVector<qint64> full;
    // 127 entries of 8 bytes take 1016 of the 1024 bytes, which leaves one slot for the zero that
    // ends the list.
    for (qint64 pid = 101; pid <= 227; ++pid)
        full.append(pid);
    QVector<qint64> fullLessDead = full;
    fullLessDead.removeAll(105);
    fullLessDead.removeAll(200);
    QVector<qint64> overfull = full;
    // The 128th entry takes the slot of the closing zero; the list is then expected to be read as
    // its first 127 entries.
    overfull.append(228);

    QTest::newRow("empty") << QVector<qint64>() << QVector<qint64>() << qint64(-1) << true
                           << QVector<qint64>{own} << QVector<qint64>();
    // Process 10 is dead, so 20 is the first alive. Appending 7 also drops 10 and gives 20, 30, 7;
    // leaving takes 7 out again.
    QTest::newRow("dead-first-entry")
            << QVector<qint64>{10, 20, 30} << QVector<qint64>{10} << qint64(20) << true
            << QVector<qint64>{20, 30, own} << QVector<qint64>{20, 30};
    QTest::newRow("dead-entries-around-the-first-alive")
            << QVector<qint64>{10, 20, 30, 40} << QVector<qint64>{10, 30, 40} << qint64(20) << true
            << QVector<qint64>{20, own} << QVector<qint64>{20};
    QTest::newRow("all-dead") << QVector<qint64>{10, 20} << QVector<qint64>{10, 20} << qint64(-1)
                              << true << QVector<qint64>{own} << QVector<qint64>();
    // Dropping the two dead entries makes room: 127 less 2 plus the own one gives 126.
    QTest::newRow("full-with-dead-entries")
            << full << QVector<qint64>{105, 200} << qint64(101) << true
            << fullLessDead + QVector<qint64>{own} << fullLessDead;
    // With no dead entry to drop, the append is refused and the list stays as it was, also after
    // leaving, since 7 never got in.
    QTest::newRow("full-all-alive")
            << full << QVector<qint64>() << qint64(101) << false << full << full;
    QTest::newRow("missing-terminator")
            << overfull << QVector<qint64>() << qint64(101) << false << full << full;
}

// The list in a buffer with guard bytes behind its 1024 bytes.
void tst_SingleApplication::instanceList()
{
    QFETCH(QVector<qint64>, initial);
    QFETCH(QVector<qint64>, dead);
    QFETCH(qint64, firstAlive);
    QFETCH(bool, appended);
    QFETCH(QVector<qint64>, afterAppend);
    QFETCH(QVector<qint64>, afterLeaving);

    const int size = 1024;
    const QByteArray guard(64, '\xab');
    QByteArray buffer(size, '\0');
    // The entries are laid out as raw 64-bit numbers; the zeros behind them end the list.
    std::memcpy(buffer.data(), initial.constData(),
                size_t(qMin(initial.size() * int(sizeof(qint64)), size)));
    // Has to happen before the list gets its pointer, as growing the array may move its data.
    buffer.append(guard);
    const auto isAlive = [dead](qint64 pid) { return !dead.contains(pid); };

    InstanceList list(buffer.data(), size);
    // Asked before the append, which drops the dead entries that this call has to step over.
    QCOMPARE(list.firstAlive(isAlive), firstAlive);
    QCOMPARE(list.append(7, isAlive), appended);
    QCOMPARE(list.entries(), afterAppend);
    // Takes out the named process together with any dead ones.
    list.compact(7, isAlive);
    QCOMPARE(list.entries(), afterLeaving);
    // A write beyond the stated size would have changed these bytes.
    QCOMPARE(buffer.mid(size), guard);
}

// Looks at the instance that main() created. It must find no other instance running, and its
// socket and lock file must lie in the private folder.
void tst_SingleApplication::firstInstanceListensInTheRuntimeFolder()
{
    QCOMPARE(Utils::FileUtils::privateRuntimeFolder(), m_runtimeFolder);
    QVERIFY(!app()->isRunning());
    const QString socket = socketPath(QCoreApplication::applicationPid());
    QVERIFY(QFileInfo(socket).exists());
    QVERIFY(QFileInfo::exists(socket + QLatin1String("-lockfile")));
}

// A runtime folder that others may enter is not used; a folder of this user
// only in the temporary folder is.
void tst_SingleApplication::privateFolderWhenRuntimeFolderIsShared()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString shared = temp.filePath(QLatin1String("shared"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFile::permissions(shared) | QFile::ReadOther
                                                  | QFile::WriteOther | QFile::ExeOther));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String("XDG_RUNTIME_DIR"), shared);
    // Moves the fallback folder into the test's own directory, so it is removed along with it.
    environment.insert(QLatin1String("TMPDIR"), temp.path());

    Instance instance(peer({QLatin1String("wait")}), environment);
    QCOMPARE(instance.nextLine(), QLatin1String("ready"));
    const QString folder = temp.filePath(QLatin1String("qtsingleapplication-"))
            + QString::number(::geteuid());
    // The comparison is exact, so any right for the group or for others fails it. Qt reports the
    // rights of the owner and of the current user separately, and here both are the same user.
    QCOMPARE(QFile::permissions(folder),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                     | QFile::WriteUser | QFile::ExeUser);
    // Built by hand because socketPath() would point into the usual runtime folder.
    const QString lockFile = folder + QLatin1Char('/')
            + QtLocalPeer::appSessionId(m_appId + QLatin1Char('-')
                                        + QString::number(instance.pid()))
            + QLatin1String("-lockfile");
    QVERIFY(QFileInfo::exists(lockFile));
    QVERIFY(QDir(shared).isEmpty());
    instance.sendInput(QByteArray());
    QCOMPARE(instance.exitCode(), 0);
}

void tst_SingleApplication::secondInstanceForwards_data()
{
    QTest::addColumn<QString>("message");

    QTest::newRow("plain") << QString::fromLatin1(":pwd|/home/user|:arguments|f.txt");
    // A message of no bytes still has to arrive as a signal.
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ascii-300-bytes") << nonAscii300Bytes();
    // Too long to count on arriving in one read, yet below the receiver's limit of 4194304 bytes.
    QTest::newRow("one-mebibyte") << QString(1024 * 1024, QLatin1Char('x'));
}

void tst_SingleApplication::secondInstanceForwards()
{
    QFETCH(QString, message);

    QSignalSpy received(app(), &QtSingleApplication::messageReceived);
    // With -1 the sender names no process; the message has to reach this one, the first instance
    // of the id.
    Instance sender(peer({QLatin1String("send"), QLatin1String("-1"), QLatin1String("noblock")}));
    sender.sendInput(message.toUtf8());
    // The message is received in this process, so its event loop has to run first; exitCode()
    // blocks it.
    QVERIFY(received.wait(30000));
    QCOMPARE(received.first().at(0).toString(), message);
    QCOMPARE(sender.exitCode(), 0);
    // The connection comes with the signal and belongs to the receiver, here the test.
    delete received.first().at(1).value<QObject *>();
}

void tst_SingleApplication::blockingSend_data()
{
    QTest::addColumn<bool>("keep");

    QTest::newRow("kept-by-receiver") << true;
    QTest::newRow("deleted-at-once") << false;
}

// A blocking sender must stay alive until the receiver deletes the connection. With keep it has to
// be still running after 300 ms and may end only after the delete; otherwise the connection is
// deleted right away.
void tst_SingleApplication::blockingSend()
{
    QFETCH(bool, keep);

    QSignalSpy received(app(), &QtSingleApplication::messageReceived);
    Instance sender(peer({QLatin1String("send"), QLatin1String("-1"), QLatin1String("block")}));
    sender.sendInput("f.txt");
    QVERIFY(received.wait(30000));
    auto socket = received.first().at(1).value<QObject *>();
    QVERIFY(socket);
    if (keep) {
        QVERIFY(!sender.endsWithin(300));
    }
    delete socket;
    QCOMPARE(sender.exitCode(), 0);
}

// The sender takes nothing but "ack" as delivery. With another answer, or a connection closed
// without one, sendMessage() fails and the helper returns 1.
void tst_SingleApplication::senderWireFormat_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("ack") << QByteArray("ack") << 0;
    QTest::newRow("other-answer") << QByteArray("nak") << 1;
    QTest::newRow("no-answer") << QByteArray() << 1;
}

// This process plays a receiver of a made-up process id byte by byte.
void tst_SingleApplication::senderWireFormat()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);

    const qint64 pid = 1099511627776; // beyond any real process id
    // The held lock is what makes the process id count as a running instance; without it the
    // sender would not try to connect. Lock and server both have to be in place before the sender
    // starts.
    QtLockedFile lockFile(socketPath(pid) + QLatin1String("-lockfile"));
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.lock(QtLockedFile::WriteLock, false));
    QLocalServer server;
    QVERIFY(server.listen(socketPath(pid)));

    const QString message = nonAscii300Bytes();
    Instance sender(peer({QLatin1String("send"), QString::number(pid), QLatin1String("noblock")}));
    sender.sendInput(message.toUtf8());
    // The server and its connection are driven by blocking waits, so the test decides when each
    // byte is read and answered.
    QVERIFY(server.waitForNewConnection(30000));
    std::unique_ptr<QLocalSocket> connection(server.nextPendingConnection());
    QByteArray bytes;
    // Four bytes of length and 300 of text, which may arrive in pieces.
    while (bytes.size() < 304 && connection->waitForReadyRead(10000))
        bytes += connection->readAll();
    QCOMPARE(bytes.left(4), QByteArray::fromHex("0000012c"));
    QCOMPARE(QString::fromUtf8(bytes.mid(4)), message);

    connection->write(answer);
    // Returns false in the row without an answer, as nothing is to be written, so the result is
    // not checked.
    connection->waitForBytesWritten(1000);
    connection->disconnectFromServer();
    QCOMPARE(sender.exitCode(), exitCode);
}

void tst_SingleApplication::sendToProcessWithoutInstance()
{
    qint64 pid;
    {
        // Without arguments the helper returns 2 at once, which leaves a process id that was real
        // but has no instance.
        Instance gone({});
        // Read before exitCode(), after which QProcess would report 0.
        pid = gone.pid();
        QCOMPARE(gone.exitCode(), 2);
    }
    // A server that a killed instance left under the name: nobody holds the
    // id, so no connection may be tried.
    QLocalServer leftBehind;
    QVERIFY(leftBehind.listen(socketPath(pid)));
    // Created after the server listens, so only warnings from the send and the probe are
    // collected.
    WarningCollector collector;
    WarningCollector::warnings.clear();
    QVERIFY(!app()->sendMessage(QLatin1String("f.txt"), 5000, pid));
    // Looks for a waiting connection without giving it any time.
    QVERIFY(!leftBehind.waitForNewConnection(0));
    QVERIFY(!leftBehind.hasPendingConnections());
    QVERIFY(!app()->isRunning(pid));
    // Having found the id free, the probe cleared the name and leaves nothing
    // behind.
    QCOMPARE(WarningCollector::warnings, QStringList());
    QVERIFY(!QFileInfo::exists(socketPath(pid)));
    QVERIFY(!QFileInfo::exists(socketPath(pid) + QLatin1String("-lockfile")));
}

// The process ids in the shared list of this run's id, read as the
// instances keep them.
QVector<qint64> tst_SingleApplication::listedInstances() const
{
    QSharedMemory memory;
    // The key has no process id in it, so all instances of the id share one list.
    memory.setNativeKey(m_runtimeFolder + QLatin1Char('/') + QtLocalPeer::appSessionId(m_appId)
                        + QLatin1String("-memory"));
    // No process has the id -1, so a failed attach shows up plainly in the comparison.
    if (!memory.attach(QSharedMemory::ReadOnly))
        return {-1};
    // The system may round a segment up to whole pages, while the list ends after 1024 bytes.
    return InstanceList(memory.data(), qMin(memory.size(), 1024)).entries();
}

void tst_SingleApplication::endedInstanceLeavesTheList_data()
{
    QTest::addColumn<bool>("killed");

    // An instance that ends by itself takes its entry out. A killed one cannot, so its entry stays
    // until another instance starts.
    QTest::newRow("ended") << false;
    QTest::newRow("killed-stays-until-compacted") << true;
}

void tst_SingleApplication::endedInstanceLeavesTheList()
{
    QFETCH(bool, killed);

    const qint64 own = QCoreApplication::applicationPid();
    // Holds only if the tests before this one left no entry behind.
    QCOMPARE(listedInstances(), QVector<qint64>{own});
    Instance other(peer({QLatin1String("wait")}));
    QCOMPARE(other.nextLine(), QLatin1String("ready"));
    const qint64 otherPid = other.pid();
    // Entries stand in the order in which the instances started.
    QCOMPARE(listedInstances(), QVector<qint64>({own, otherPid}));

    if (killed) {
        other.kill();
        QCOMPARE(listedInstances(), QVector<qint64>({own, otherPid}));
        // The next start drops it.
        Instance next(peer({QLatin1String("wait")}));
        QCOMPARE(next.nextLine(), QLatin1String("ready"));
        // The start of the next instance dropped the dead entry and added its own at the end.
        QCOMPARE(listedInstances(), QVector<qint64>({own, next.pid()}));
        next.sendInput(QByteArray());
        QCOMPARE(next.exitCode(), 0);
    } else {
        other.sendInput(QByteArray());
        QCOMPARE(other.exitCode(), 0);
    }
    QCOMPARE(listedInstances(), QVector<qint64>{own});
}

void tst_SingleApplication::crashedInstanceIsSkipped()
{
    // An id of its own, because this process holds the usual one and a probe there would find it
    // running.
    const QString id = m_appId + QLatin1String("-crash");
    const QStringList wait{QLatin1String("peer"), id, QLatin1String("wait")};
    const QStringList probe{QLatin1String("peer"), id, QLatin1String("probe")};

    Instance crashing(wait);
    QCOMPARE(crashing.nextLine(), QLatin1String("ready"));
    QCOMPARE(Instance(probe).nextLine(), QLatin1String("running"));
    crashing.kill();
    // The kill leaves the socket no time to be removed; the probe must still see that nobody holds
    // the id any more.
    QCOMPARE(Instance(probe).nextLine(), QLatin1String("not running"));

    Instance next(wait);
    QCOMPARE(next.nextLine(), QLatin1String("ready"));
    QCOMPARE(Instance(probe).nextLine(), QLatin1String("running"));
    next.sendInput(QByteArray());
    QCOMPARE(next.exitCode(), 0);
}

void tst_SingleApplication::receiver_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("closeAfterSending");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("warnings");

    const QString failed = QLatin1String("QtLocalPeer: Message reception failed ");
    const QByteArray text = nonAscii300Bytes().toUtf8();

    QTest::newRow("complete") << lengthPrefix(300) + text << false
                              << QStringList{nonAscii300Bytes()} << QStringList();
    // Two of the four length bytes and then the end: the connection is dropped without a message
    // or a warning.
    QTest::newRow("closed-before-length") << QByteArray::fromHex("0000") << true
                                          << QStringList() << QStringList();
    // The prefix alone is enough to refuse the message; nothing follows it.
    QTest::newRow("length-over-limit")
            << QByteArray::fromHex("ffffffff") << false << QStringList()
            << QStringList{failed
                           + QLatin1String("announced length 4294967295 exceeds the limit of "
                                           "4194304 bytes")};
    // Ten bytes are announced and three sent, and the client stays connected, so the receiver has
    // to give up by itself.
    QTest::newRow("incomplete-message")
            << lengthPrefix(10) + "abc" << false << QStringList()
            << QStringList{failed + QLatin1String("received 3 of 10 bytes")};
    QTest::newRow("silent-connection")
            << QByteArray() << false << QStringList()
            << QStringList{failed + QLatin1String("no message within 3000 ms")};
}

// Raw connections to this process's own peer. A well-formed message sent
// afterwards shows that the receiver is done with the row's connection.
void tst_SingleApplication::receiver()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, closeAfterSending);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, warnings);

    const QString sentinel = QLatin1String("sentinel");
    const QString server = socketPath(QCoreApplication::applicationPid());
    WarningCollector collector;
    WarningCollector::warnings.clear();
    QStringList received;
    QByteArray answer;
    // The handle is kept because the function refers to a local list and has to be disconnected
    // before the test returns.
    const QMetaObject::Connection connection = connect(
        app(), &QtSingleApplication::messageReceived, this,
        [&received](const QString &message, QObject *socket) {
            received.append(message);
            // Deleting the connection closes it, which the client sees as being disconnected.
            delete socket;
        });

    QLocalSocket client;
    client.connectToServer(server);
    QVERIFY(client.waitForConnected(5000));
    client.write(sent);
    // With nothing written the wait would return false, so the silent row skips it.
    if (!sent.isEmpty())
        QVERIFY(client.waitForBytesWritten(5000));
    if (closeAfterSending)
        client.disconnectFromServer();
    connect(&client, &QLocalSocket::readyRead, this, [&] { answer += client.readAll(); });

    QLocalSocket last;
    last.connectToServer(server);
    QVERIFY(last.waitForConnected(5000));
    // The prefix has to match the eight letters of the text.
    last.write(lengthPrefix(8) + sentinel.toLatin1());
    QVERIFY(last.waitForBytesWritten(5000));
    // Runs the event loop, on which the receiver in this process depends. The time is well above
    // the receiver's own limit of 3000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(received.contains(sentinel), 30000);
    disconnect(connection);

    received.removeAll(sentinel);
    QCOMPARE(received, messages);
    QCOMPARE(WarningCollector::warnings, warnings);
    // A client that hung up itself has nothing more to show. Otherwise the receiver has to close
    // the connection, and it answers "ack" only for a message it accepted.
    if (!closeAfterSending) {
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(answer, messages.isEmpty() ? QByteArray() : QByteArray("ack"));
    }
}

// Gives the start-up helpers configuration, data and cache folders below the temporary directory.
// The runtime folder comes along with the system environment, since main() has set it there.
QProcessEnvironment tst_SingleApplication::startUpEnvironment(bool hold, bool ask) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = m_tempDir.filePath(QLatin1String(name));
        QDir().mkpath(folder);
        environment.insert(QLatin1String(name), folder);
    }
    // Lets the program start without a display.
    environment.insert(QLatin1String("QT_QPA_PLATFORM"), QLatin1String("offscreen"));
    // The helper asks only whether the variable is set, so leaving it out, not another value,
    // turns holding off.
    if (hold)
        environment.insert(QLatin1String("SINGLEAPP_HOLD"), QLatin1String("1"));
    if (ask)
        environment.insert(QLatin1String("SINGLEAPP_ASK"), QLatin1String("1"));
    return environment;
}

QStringList tst_SingleApplication::startUpArguments(const QStringList &arguments) const
{
    // Both instances of a test get the same settings folder.
    return QStringList{QLatin1String("vortane"), QLatin1String("-settingspath"),
                       m_tempDir.filePath(QLatin1String("settings"))}
            + arguments;
}

void tst_SingleApplication::forwardedStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // In the expected message %1 is the working directory. The option -client itself is not
    // forwarded, while the plugin's option and its value come first, under the plugin's name.
    QTest::newRow("client-with-plugin-option")
            << QStringList{QLatin1String("-client"), QLatin1String("-color"),
                           QLatin1String("red"), QLatin1String("f.txt")}
            << QString::fromLatin1(":Core|-color|red|:pwd|%1|:arguments|f.txt");
    QTest::newRow("pid") << QStringList{QLatin1String("-pid"), QLatin1String("%pid"),
                                        QLatin1String("f.txt"), QLatin1String("g.txt")}
                         << QString::fromLatin1(":pwd|%1|:arguments|f.txt|g.txt");
    // Without a file the message has no part for arguments.
    QTest::newRow("client-alone") << QStringList{QLatin1String("-client")}
                                  << QString::fromLatin1(":pwd|%1");
}

void tst_SingleApplication::forwardedStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    Instance first(startUpArguments({}), startUpEnvironment(false));
    const QString ready = first.nextLine();
    QVERIFY2(ready.startsWith(QLatin1String("ready ")), qPrintable(ready));
    // Cuts off the six characters of "ready " and puts the remaining process id into the
    // arguments; rows without %pid stay unchanged.
    arguments.replaceInStrings(QLatin1String("%pid"), ready.mid(6));

    // Started in another directory than the first instance, so the message shows that the sender's
    // directory is passed on.
    Instance second(startUpArguments(arguments), startUpEnvironment(false), m_workDir);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.nextLine(), QLatin1String("message ") + message.arg(m_workDir));
    first.tell("quit");
    QCOMPARE(first.exitCode(), 0);
}

void tst_SingleApplication::blockingForwardedStart_data()
{
    QTest::addColumn<bool>("hold");

    QTest::newRow("kept-by-receiver") << true;
    QTest::newRow("no-plugin-keeps-it") << false;
}

void tst_SingleApplication::blockingForwardedStart()
{
    QFETCH(bool, hold);

    Instance first(startUpArguments({}), startUpEnvironment(hold));
    QVERIFY(first.nextLine().startsWith(QLatin1String("ready ")));
    Instance second(startUpArguments({QLatin1String("-client"), QLatin1String("-block"),
                                      QLatin1String("f.txt")}),
                    startUpEnvironment(false), m_workDir);
    QCOMPARE(first.nextLine(), QLatin1String("message :pwd|") + m_workDir
                                       + QLatin1String("|:arguments|f.txt"));
    // While the first instance keeps the connection the second must not end; "release" deletes the
    // connection and lets it go. In the other row nothing has to be told, as the connection is
    // given up without a command.
    if (hold) {
        QVERIFY(!second.endsWithin(300));
        first.tell("release");
    }
    QCOMPARE(second.exitCode(), 0);
    first.tell("quit");
    QCOMPARE(first.exitCode(), 0);
}

// A start becomes an instance of its own in two cases: no option asks for forwarding, or the
// instance to forward to is gone.
void tst_SingleApplication::startRunsOwnInstance_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("killFirst");

    QTest::newRow("no-forwarding-option") << QStringList{QLatin1String("f.txt")} << false;
    QTest::newRow("first-instance-killed")
            << QStringList{QLatin1String("-client"), QLatin1String("f.txt")} << true;
}

void tst_SingleApplication::startRunsOwnInstance()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, killFirst);

    Instance first(startUpArguments({}), startUpEnvironment(false));
    QVERIFY(first.nextLine().startsWith(QLatin1String("ready ")));
    if (killFirst)
        first.kill();

    Instance second(startUpArguments(arguments), startUpEnvironment(false), m_workDir);
    // Only a full start prints this line; a forwarded one ends without it.
    QVERIFY(second.nextLine().startsWith(QLatin1String("ready ")));
    second.tell("quit");
    QCOMPARE(second.exitCode(), 0);
    if (!killFirst) {
        first.tell("quit");
        QCOMPARE(first.exitCode(), 0);
        // Read after the end, so nothing can follow: an empty line means that no message reached
        // the first instance.
        QCOMPARE(first.nextLine(), QString());
    }
}

// What happens to the stopped instance between the question and the answer.
enum class WhileAsked { Nothing, ContinueInstance, KillInstance };
Q_DECLARE_METATYPE(WhileAsked)

void tst_SingleApplication::forwardingToStoppedInstance_data()
{
    QTest::addColumn<WhileAsked>("whileAsked");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("runsOwnInstance");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("no") << WhileAsked::Nothing << QByteArray("no") << false << 255;
    QTest::newRow("yes") << WhileAsked::Nothing << QByteArray("yes") << true << 0;
    // The instance runs again, so the retry delivers the file and the second start ends with 0
    // without opening itself.
    QTest::newRow("retry-delivered")
            << WhileAsked::ContinueInstance << QByteArray("retry") << false << 0;
    // The retry finds the id free, so the start goes on as an instance of its own.
    QTest::newRow("retry-after-instance-ended")
            << WhileAsked::KillInstance << QByteArray("retry") << true << 0;
}

// The running instance is stopped, so it holds its id and accepts the
// connection but never answers: the forwarding fails and the start asks.
void tst_SingleApplication::forwardingToStoppedInstance()
{
    QFETCH(WhileAsked, whileAsked);
    QFETCH(QByteArray, answer);
    QFETCH(bool, runsOwnInstance);
    QFETCH(int, exitCode);

    // A plain peer is enough here, as it only has to hold the id under which the program looks for
    // a running instance.
    Instance first({QLatin1String("peer"), QLatin1String("Vortane"), QLatin1String("wait")});
    QCOMPARE(first.nextLine(), QLatin1String("ready"));
    QCOMPARE(::kill(pid_t(first.pid()), SIGSTOP), 0);

    Instance second(startUpArguments({QLatin1String("-client"), QLatin1String("f.txt")}),
                    startUpEnvironment(false, true), m_workDir);
    const QString asked = second.nextLine();
    // Sent before the checks, so a failing one cannot return while the instance is still stopped.
    if (whileAsked != WhileAsked::KillInstance)
        ::kill(pid_t(first.pid()), SIGCONT);
    QCOMPARE(asked, QLatin1String("question"));
    // Waits for the end, so the retry meets a free id. The answer goes out only after this change,
    // because the helper acts on it at once.
    if (whileAsked == WhileAsked::KillInstance)
        first.kill();
    second.tell(answer);

    if (runsOwnInstance) {
        const QString ready = second.nextLine();
        QVERIFY2(ready.startsWith(QLatin1String("ready ")), qPrintable(ready));
        second.tell("quit");
    }
    QCOMPARE(second.exitCode(), exitCode);
    // Asked once: a delivered retry and No end the start, Yes and a gone
    // instance go on without asking again.
    QCOMPARE(second.nextLine(), QString());
}

int main(int argc, char **argv)
{
    // Everything the instances of this run share lives below a folder of its
    // own, and the id is unique as well, so parallel runs never meet.
    QTemporaryDir runtimeFolder(QDir::tempPath() + QLatin1String("/tst_singleapplication-XXXXXX"));
    if (!runtimeFolder.isValid())
        return 1;
    // Has to be set before the application object is created, which puts its socket and lock file
    // there. The helpers inherit it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    const QString appId = QString::fromLatin1("tst_singleapplication-%1")
            .arg(QCoreApplication::applicationPid());
    // Declared after the folder, so it is destroyed first and its files still have their folder
    // while it shuts down.
    QtSingleApplication app(appId, argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    tst_SingleApplication test(appId, runtimeFolder.path());
    // Called directly because the test object needs arguments, which the usual main macro could
    // not pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
