/*
 * Runs signal operations, device processes and the local process list against real child
 * processes, and checks both what is reported and what became of the children. Tests of the signal
 * operation attach a spy to finished, make one call, and read the spy without waiting, so finished
 * has to come before the call returns. Tests of device processes and of the list wait on signals
 * instead, since those arrive through the event loop. A slot ending in _data supplies the rows for
 * the test slot of the same name. The temporary directory, the path of sleep and the device are
 * set up once in initTestCase() and shared.
 */
#include <testlib/childprocesses.h>

#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdeviceprocess.h>
#include <projectexplorer/devicesupport/desktopprocesssignaloperation.h>
#include <projectexplorer/devicesupport/deviceusedportsgatherer.h>
#include <projectexplorer/devicesupport/localprocesslist.h>

#include <utils/environment.h>
#include <utils/portlist.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

using TestLib::ChildProcesses;
using TestLib::startChildren;

// The id of a child that has ended and been reaped: no process has it now.
qint64 reapedPid()
{
    QProcess child;
    child.start(QStringLiteral("true"), QStringList());
    // Without a started child there is no id to read, and -1 says so.
    if (!child.waitForStarted())
        return -1;
    // The id has to be read now: processId() gives 0 once the child has finished.
    const qint64 pid = child.processId();
    // This wait reaps the child and so frees its id. Until then the id would belong to a zombie,
    // and a signal sent to it would still succeed.
    child.waitForFinished();
    return pid;
}

// Builds the exact text expected when a kill is refused or fails. The trailing space is part of
// the message, so for pid 0 it ends in "pid 0: Cannot open process. ".
QString cannotKill(qint64 pid)
{
    return QString::fromLatin1("Cannot kill process with pid %1: Cannot open process. ").arg(pid);
}

// Takes a fresh snapshot of the processes and keeps those whose path equals the given one, case
// included. Several processes may run one program, hence a list; it is empty when none does.
QList<DeviceProcessItem> itemsWithPath(const QString &path)
{
    QList<DeviceProcessItem> found;
    for (const DeviceProcessItem &item : DeviceProcessList::localProcesses()) {
        if (item.exe == path)
            found << item;
    }
    return found;
}

} // namespace

// Killing and interrupting local processes with real children and real signals,
// and the local process list over /proc.
class tst_DeviceProcessList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void killByPid_data();
    void killByPid();
    void killByPidEndsProcess();
    void killByPath_data();
    void killByPath();
    void interrupt_data();
    void interrupt();
    void interruptFailure_data();
    void interruptFailure();
    void idsOutsideOneProcessRefused_data();
    void idsOutsideOneProcessRefused();
    void killByPathSparesTheIde();
    void deviceProcessInterrupt();
    void deviceProcessForwards();
    void deviceProcessStartFailure();
    void deviceProcessStops_data();
    void deviceProcessStops();

    void listing();
    void deletedExecutable();
    void updateReplacesRows();
    void listKill_data();
    void listKill();
    void nextFreePort_data();
    void nextFreePort();

private:
    // A copy of sleep at a path no other process has.
    QString uniqueSleep();
    static int listedRow(DeviceProcessList &list, qint64 pid);

    // Holds the program copies the tests start; it is removed together with the test object.
    QTemporaryDir m_dir;
    // Tests that signal by pid can run this file directly. Tests that work by path need a copy
    // from uniqueSleep(), as others may be running sleep too.
    QString m_sleep;
    IDevice::ConstPtr m_device;
};

// Runs once before the tests; if a check fails here, Qt Test runs none of them.
void tst_DeviceProcessList::initTestCase()
{
    // Sends the writable locations of QStandardPaths to test folders, away from the user's own
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy stores signal arguments as QVariant, which needs this type registered before a
    // spy watches DeviceProcess::error. deviceProcessStartFailure() reads the value back.
    qRegisterMetaType<QProcess::ProcessError>();
    QVERIFY(m_dir.isValid());
    m_sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!m_sleep.isEmpty());
    m_device = IDevice::ConstPtr(new DesktopDevice);
}

// Because only the test runs this file, a kill or a listing by its path can match just the
// children the test started. Two calls have to give two paths, which killByPath() relies on.
// Callers check for an empty result before they go on.
QString tst_DeviceProcessList::uniqueSleep()
{
    return TestLib::uniqueCopy(m_sleep, m_dir.path(), QStringLiteral("nap"));
}

// Lists the processes and returns the row of the first with that pid, or -1.
int tst_DeviceProcessList::listedRow(DeviceProcessList &list, qint64 pid)
{
    // The spy has to exist before update() is called, or the signal could be missed.
    QSignalSpy updated(&list, &DeviceProcessList::processListUpdated);
    list.update();
    // wait() runs the event loop that delivers the answer. A timeout gives -1, as does a pid that
    // is not listed.
    if (!updated.wait(5000))
        return -1;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.at(row).pid == pid)
            return row;
    }
    return -1;
}

void tst_DeviceProcessList::killByPid_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::newRow("reaped-child") << reapedPid();
    // kill(0) would hit our own process group, kill(-1) all our processes.
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("minus-one") << qint64(-1);
}

// Each of these ids has to give one refusal message and leave a sleeping child alone. The
// bystander runs under the same user and in the test's own process group, so a signal sent too
// widely would reach it.
void tst_DeviceProcessList::killByPid()
{
    QFETCH(qint64, pid);
    // Pid 1 is the init process, which must not be sent a signal whatever a row holds.
    QVERIFY(pid != 1);
    ChildProcesses bystander = startChildren(m_sleep, {QStringLiteral("300")}, 1);
    QCOMPARE(bystander.size(), size_t(1));

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    operation.killProcess(pid);

    // Counted with no wait in between, which requires killProcess() to emit the signal itself
    // before it returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), cannotKill(pid));
    // False means that the child is still running after 200 ms, so a passing row takes at least
    // that long.
    QVERIFY(!bystander.front()->waitForFinished(200));
}

// The counterpart with a live pid: an empty message stands for success, and the child has to end.
void tst_DeviceProcessList::killByPidEndsProcess()
{
    ChildProcesses processes = startChildren(m_sleep, {QStringLiteral("300")}, 1);
    QCOMPARE(processes.size(), size_t(1));

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    operation.killProcess(processes.front()->processId());

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QString());
    // Sending a signal and the end of its target are separate events, so the exit gets a wait of
    // its own.
    QVERIFY(processes.front()->waitForFinished(5000));
    // QProcess reports CrashExit for a child ended by a signal; a sleep that ran out would give
    // NormalExit.
    QCOMPARE(processes.front()->exitStatus(), QProcess::CrashExit);
}

// prefix and upperCase turn the real path into the one passed to killProcess(), and killed is how
// many of the three targets have to end.
void tst_DeviceProcessList::killByPath_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<int>("killed");
    QTest::newRow("exact") << QString() << false << 3;
    QTest::newRow("other-case") << QString() << true << 0;
    // The extra slash turns /a/nap into //a/nap. Linux resolves both to the same file, but the
    // texts differ and so nothing is matched.
    QTest::newRow("doubled-slash") << QStringLiteral("/") << false << 0;
}

void tst_DeviceProcessList::killByPath()
{
    QFETCH(QString, prefix);
    QFETCH(bool, upperCase);
    QFETCH(int, killed);
    const QString path = uniqueSleep();
    QVERIFY(!path.isEmpty());
    ChildProcesses targets = startChildren(path, {QStringLiteral("300")}, 3);
    QCOMPARE(targets.size(), size_t(3));
    // The bystander runs the same program from a second copy, so only its path tells it apart from
    // the targets.
    const QString other = uniqueSleep();
    ChildProcesses bystander = startChildren(other, {QStringLiteral("300")}, 1);
    QCOMPARE(bystander.size(), size_t(1));

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    operation.killProcess(prefix + (upperCase ? path.toUpper() : path));

    QCOMPARE(finished.count(), 1);
    // The message is empty for 0 killed just as for 3: a path that matches nothing is no error.
    QCOMPARE(finished.at(0).at(0).toString(), QString());
    int ended = 0;
    // Targets that should die get up to 5 s each. Targets that should live make each wait run out,
    // so 200 ms keeps the three waits to about 600 ms.
    for (const auto &process : targets)
        ended += process->waitForFinished(killed ? 5000 : 200) ? 1 : 0;
    QCOMPARE(ended, killed);
    QVERIFY(!bystander.front()->waitForFinished(100));
}

void tst_DeviceProcessList::interrupt_data()
{
    QTest::addColumn<bool>("byPath");
    QTest::newRow("by-pid") << false;
    QTest::newRow("by-path") << true;
}

// The helper prints SIGINT and exits with 0 from its handler, so output and exit code together
// show which signal arrived. SIGTERM or SIGKILL would end it without that line.
void tst_DeviceProcessList::interrupt()
{
    QFETCH(bool, byPath);
    // A copy of its own lets the by-path row match this child and no other helper still running.
    const QString logger = TestLib::uniqueCopy(QLatin1String(SIGINT_LOGGER), m_dir.path(),
                                               QStringLiteral("logger"));
    QVERIFY(!logger.isEmpty());
    ChildProcesses processes = startChildren(logger, {}, 1);
    QCOMPARE(processes.size(), size_t(1));
    QProcess &child = *processes.front();
    // The helper prints "ready" after it has installed its handler. A SIGINT sent earlier would
    // meet the default action and end it with no output.
    QVERIFY(child.waitForReadyRead(5000));
    QCOMPARE(child.readLine(), QByteArray("ready\n"));

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    if (byPath)
        operation.interruptProcess(logger);
    else
        operation.interruptProcess(child.processId());

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QString());
    QVERIFY(child.waitForFinished(5000));
    // readLine() has already taken the ready line, so only what the handler wrote is left.
    QCOMPARE(child.readAll(), QByteArray("SIGINT\n"));
    QCOMPARE(child.exitCode(), 0);
}

// An id that could belong to a process gets the system's reason appended, while 0 and -1 get the
// bare refusal without one.
void tst_DeviceProcessList::interruptFailure_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("reason");
    // "No such process" is the system's text for ESRCH, the error for signalling an id nobody has.
    QTest::newRow("reaped-child") << reapedPid() << QStringLiteral("Cannot open process: No such process");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("Cannot open process.");
    QTest::newRow("minus-one") << qint64(-1) << QStringLiteral("Cannot open process.");
}

void tst_DeviceProcessList::interruptFailure()
{
    QFETCH(qint64, pid);
    QFETCH(QString, reason);

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    operation.interruptProcess(pid);

    QCOMPARE(finished.count(), 1);
    // arg() fills %1 with the pid and then %2 with the reason. For pid 0 this gives "Cannot
    // interrupt process with pid 0: Cannot open process. ", with the space at the end.
    QCOMPARE(finished.at(0).at(0).toString(),
             QString::fromLatin1("Cannot interrupt process with pid %1: %2 ").arg(pid).arg(reason));
}

// Crosses both calls with both kinds of id, which makes four rows.
void tst_DeviceProcessList::idsOutsideOneProcessRefused_data()
{
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<bool>("ownProcess"); // else an id that wraps to the bystander's in pid_t
    // 4294967295 wraps to kill(-1) the same way; an id that wraps to a child
    // shows the same fault without signalling every process of the user.
    QTest::newRow("kill-wraps-to-bystander") << false << false;
    QTest::newRow("interrupt-wraps-to-bystander") << true << false;
    QTest::newRow("kill-own-process") << false << true;
    QTest::newRow("interrupt-own-process") << true << true;
}

void tst_DeviceProcessList::idsOutsideOneProcessRefused()
{
    QFETCH(bool, interrupt);
    QFETCH(bool, ownProcess);
    ChildProcesses bystander = startChildren(m_sleep, {QStringLiteral("300")}, 1);
    QCOMPARE(bystander.size(), size_t(1));
    // Adding 2^32 leaves the low 32 bits as they are: for child 1234 the id is 4294968530, which a
    // 32-bit pid_t cuts back to 1234. The qint64 around the 1 is needed, as shifting an int by 32
    // is undefined.
    const qint64 pid = ownProcess ? QCoreApplication::applicationPid()
                                  : (qint64(1) << 32) + bystander.front()->processId();

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    if (interrupt)
        operation.interruptProcess(pid);
    else
        operation.killProcess(pid);

    QCOMPARE(finished.count(), 1);
    // The message has to carry the full 64-bit id that was asked for, not the shortened one.
    QCOMPARE(finished.at(0).at(0).toString(),
             interrupt ? QString::fromLatin1("Cannot interrupt process with pid %1: "
                                             "Cannot open process. ").arg(pid)
                       : cannotKill(pid));
    // This wait decides the rows with a wrapped id. In the own-process rows the proof is that the
    // test is still running to get here.
    QVERIFY(!bystander.front()->waitForFinished(200));
}

// Killing by path lists every process of that program, the IDE among them
// when the path is its own.
void tst_DeviceProcessList::killByPathSparesTheIde()
{
    const QString self = QCoreApplication::applicationFilePath();
    // Makes sure that the test is the only process of its program. A second instance would be a
    // real target of the kill below.
    QCOMPARE(itemsWithPath(self).size(), 1);

    DesktopProcessSignalOperation operation;
    QSignalSpy finished(&operation, &DeviceProcessSignalOperation::finished);
    operation.killProcess(self);

    QCOMPARE(finished.count(), 1);
    // The test itself is the only match, so the one message names its own pid.
    QCOMPARE(finished.at(0).at(0).toString(), cannotKill(QCoreApplication::applicationPid()));
}

// The device process interrupts through its device's signal operation; when
// nothing runs it asks for pid 0, which is refused and not reported.
void tst_DeviceProcessList::deviceProcessInterrupt()
{
    DesktopDeviceProcess process(m_device);
    process.interrupt();

    // The spies are made after the idle interrupt, so they count only the run that follows.
    QSignalSpy started(&process, &DeviceProcess::started);
    QSignalSpy finished(&process, &DeviceProcess::finished);
    QSignalSpy output(&process, &DeviceProcess::readyReadStandardOutput);
    process.start(QLatin1String(SIGINT_LOGGER), {});
    // Waits for output and not just for the start, because the helper's handler is in place only
    // once "ready" arrives.
    QVERIFY(output.wait(5000));
    QCOMPARE(started.count(), 1);
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("ready\n"));

    process.interrupt();
    QVERIFY(finished.wait(5000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("SIGINT\n"));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Environment, working directory and standard input reach the program; its
// output, error output and exit code come back.
void tst_DeviceProcessList::deviceProcessForwards()
{
    DesktopDeviceProcess process(m_device);
    // Starts from the system environment so that the shell keeps its usual variables, and adds one
    // that can be recognised in the output.
    Utils::Environment env = Utils::Environment::systemEnvironment();
    env.set(QStringLiteral("VORTANE_PROBE"), QStringLiteral("probe"));
    process.setEnvironment(env);
    QCOMPARE(process.environment().value(QStringLiteral("VORTANE_PROBE")), QStringLiteral("probe"));
    process.setWorkingDirectory(m_dir.path());

    QSignalSpy started(&process, &DeviceProcess::started);
    QSignalSpy finished(&process, &DeviceProcess::finished);
    QSignalSpy error(&process, &DeviceProcess::error);
    QSignalSpy errorOutput(&process, &DeviceProcess::readyReadStandardError);
    // Every part of the script tests one channel: read takes standard input, echo shows the
    // variable, pwd the directory, the redirected echo fills standard error, and 3 is the exit
    // code. As read blocks until a line comes, the shell cannot finish before write() is called.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("read line; echo \"$line $VORTANE_PROBE\"; "
                                                        "pwd -P; echo oops >&2; exit 3")});
    QVERIFY(started.wait(5000));
    // The result is the number of bytes taken: h, i and the newline make 3. The newline is what
    // ends the shell's read.
    QCOMPARE(process.write("hi\n"), qint64(3));
    QVERIFY(finished.wait(5000));

    QCOMPARE(finished.count(), 1);
    QCOMPARE(error.count(), 0);
    // Output may arrive in several pieces with a signal for each, so only a lower bound is sure.
    QVERIFY(errorOutput.count() >= 1);
    // pwd -P prints the directory with links resolved. The expected path needs the same treatment,
    // or a temporary folder behind a link would not match.
    const QString dir = QFileInfo(m_dir.path()).canonicalFilePath();
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
             QStringLiteral("hi probe\n") + dir + QLatin1Char('\n'));
    QCOMPARE(process.readAllStandardError(), QByteArray("oops\n"));
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 3);
}

// A missing program has to give one error, no started signal and a text that describes the
// failure.
void tst_DeviceProcessList::deviceProcessStartFailure()
{
    DesktopDeviceProcess process(m_device);
    QSignalSpy error(&process, &DeviceProcess::error);
    QSignalSpy started(&process, &DeviceProcess::started);
    process.start(m_dir.filePath(QStringLiteral("no-such-program")), {});
    // Some failures are reported before start() returns.
    QVERIFY(error.count() == 1 || error.wait(5000));
    QCOMPARE(error.count(), 1);
    QCOMPARE(error.at(0).at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
    QCOMPARE(started.count(), 0);
    QVERIFY(!process.errorString().isEmpty());
}

// force chooses kill() over terminate(); status and output are what the shell should leave behind
// in each case.
void tst_DeviceProcessList::deviceProcessStops_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<QProcess::ExitStatus>("status");
    QTest::addColumn<QByteArray>("output");
    // Terminating asks politely: the program may answer and exit by itself.
    QTest::newRow("terminate") << false << QProcess::NormalExit << QByteArray("term\n");
    // SIGKILL cannot be trapped, so the shell gets no chance to print anything.
    QTest::newRow("kill") << true << QProcess::CrashExit << QByteArray();
}

// A second start while the program runs is refused and leaves the first run alone.
void tst_DeviceProcessList::deviceProcessStops()
{
    QFETCH(bool, force);
    QFETCH(QProcess::ExitStatus, status);
    QFETCH(QByteArray, output);
    DesktopDeviceProcess process(m_device);
    QSignalSpy started(&process, &DeviceProcess::started);
    QSignalSpy finished(&process, &DeviceProcess::finished);
    QSignalSpy ready(&process, &DeviceProcess::readyReadStandardOutput);
    // The trap is set before "ready" is printed, so TERM is handled once that line is here. sleep
    // runs in the background because a shell puts off a trap until a foreground command ends,
    // whereas wait is broken off at once. The trap ends the sleep through $!, prints term and
    // exits with 5, which still counts as a normal exit.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap 'kill $!; echo term; exit 5' TERM; "
                                                        "sleep 300 & echo ready; wait")});
    QVERIFY(ready.wait(5000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("ready\n"));
    process.start(m_sleep, {QStringLiteral("300")});
    QCOMPARE(process.state(), QProcess::Running);

    if (force)
        process.kill();
    else
        process.terminate();
    QVERIFY(finished.wait(5000));
    // start() was called twice, yet only the first call may have started anything.
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(process.exitStatus(), status);
    QCOMPARE(process.readAllStandardOutput(), output);
}

void tst_DeviceProcessList::listing()
{
    const QString path = uniqueSleep();
    QVERIFY(!path.isEmpty());
    ChildProcesses processes = startChildren(path, {QStringLiteral("300")}, 3);
    QCOMPARE(processes.size(), size_t(3));

    LocalProcessList list(m_device);
    // Attached before update(), so that the checks below can tell an early answer from a late one.
    QSignalSpy updated(&list, &DeviceProcessList::processListUpdated);
    list.update();
    // The answer comes from the event loop, after update() has returned.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(list.rowCount(), 0);
    QVERIFY(updated.wait(5000));
    QCOMPARE(updated.count(), 1);

    QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Process ID"));
    QCOMPARE(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Command Line"));
    QList<qint64> pids;
    bool sawSelf = false;
    for (int row = 0; row < list.rowCount(); ++row) {
        const DeviceProcessItem item = list.at(row);
        const Qt::ItemFlags flags = list.flags(list.index(row, 1));
        if (item.pid == QCoreApplication::applicationPid()) {
            sawSelf = true;
            // The test's own row is neither selectable nor enabled, so a view does not let the
            // user pick it for a kill.
            QVERIFY(!(flags & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)));
            QCOMPARE(item.exe, QCoreApplication::applicationFilePath());
        }
        // Other programs come and go while the test runs, so only rows with the unique path are
        // checked further.
        if (item.exe != path)
            continue;
        QVERIFY(flags & Qt::ItemIsSelectable);
        // The command line holds the arguments, for the filter to find.
        const QString commandLine = path + QStringLiteral(" 300");
        QCOMPARE(item.cmdLine, commandLine);
        QCOMPARE(list.data(list.index(row, 0), Qt::DisplayRole), QVariant(item.pid));
        QCOMPARE(list.data(list.index(row, 1), Qt::ToolTipRole).toString(), commandLine);
        pids << item.pid;
    }
    QVERIFY(sawSelf);
    // Neither the rows nor the children have to be in pid order, so both lists are sorted first.
    // Equal lists then also rule out missing and doubled rows.
    std::sort(pids.begin(), pids.end());
    QList<qint64> expected;
    for (const auto &process : processes)
        expected << process->processId();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(pids, expected);
}

// A program whose file was removed while it runs keeps its path in the list.
void tst_DeviceProcessList::deletedExecutable()
{
    const QString path = uniqueSleep();
    QVERIFY(!path.isEmpty());
    ChildProcesses processes = startChildren(path, {QStringLiteral("300")}, 1);
    QCOMPARE(processes.size(), size_t(1));
    // The file can be removed while the child runs it. Linux then adds " (deleted)" to the target
    // of the exe link in /proc, and the search by the plain path has to succeed all the same.
    QVERIFY(QFile::remove(path));

    const QList<DeviceProcessItem> found = itemsWithPath(path);
    QCOMPARE(found.size(), 1);
    QCOMPARE(qint64(found.front().pid), processes.front()->processId());
}

// A second update takes the old rows away before the new ones come, so views
// never see rows twice.
void tst_DeviceProcessList::updateReplacesRows()
{
    LocalProcessList list(m_device);
    QVERIFY(listedRow(list, QCoreApplication::applicationPid()) >= 0);
    const int before = list.rowCount();
    // Attached after the first listing, so the spies record the second one only.
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

    QVERIFY(listedRow(list, QCoreApplication::applicationPid()) >= 0);
    // rowsRemoved carries the parent, the first row and the last row. With 200 rows before, one
    // signal has to span 0 to 199.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), before - 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    // Measured against the new row count and not the old one, as processes may have started or
    // ended in between.
    QCOMPARE(inserted.at(0).at(2).toInt(), list.rowCount() - 1);
}

void tst_DeviceProcessList::listKill_data()
{
    QTest::addColumn<bool>("endedBefore");
    QTest::newRow("running") << false;
    QTest::newRow("ended-before-kill") << true;
}

// A kill leaves the row until the next update; one of a process that has
// ended meanwhile is an error.
void tst_DeviceProcessList::listKill()
{
    QFETCH(bool, endedBefore);
    ChildProcesses processes = startChildren(uniqueSleep(), {QStringLiteral("300")}, 1);
    QCOMPARE(processes.size(), size_t(1));
    const qint64 pid = processes.front()->processId();

    LocalProcessList list(m_device);
    // The row stays usable below because nothing updates the list between here and the kill.
    const int row = listedRow(list, pid);
    QVERIFY(row >= 0);
    const int rows = list.rowCount();
    QSignalSpy killed(&list, &DeviceProcessList::processKilled);
    QSignalSpy error(&list, &DeviceProcessList::error);
    // Ends and reaps the child without the list knowing, so its row now shows an id that no
    // process has.
    if (endedBefore) {
        processes.front()->kill();
        QVERIFY(processes.front()->waitForFinished(5000));
    }

    list.killProcess(row);
    // Exactly one of the two signals is expected, and it has to be there when killProcess()
    // returns.
    QCOMPARE(killed.count(), endedBefore ? 0 : 1);
    QCOMPARE(error.count(), endedBefore ? 1 : 0);
    if (endedBefore)
        QCOMPARE(error.at(0).at(0).toString(), cannotKill(pid));
    else
        QVERIFY(processes.front()->waitForFinished(5000));
    QCOMPARE(list.rowCount(), rows);
    QCOMPARE(qint64(list.at(row).pid), pid);
    // By now the child has been reaped in both cases, so no zombie keeps its pid in /proc and the
    // new listing has no row for it.
    QCOMPARE(listedRow(list, pid), -1);
}

// left is the text of the list after the call: from 10000-10003 the port 10000 is taken and
// 10001-10003 stays.
void tst_DeviceProcessList::nextFreePort_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("left");
    QTest::newRow("range") << QStringLiteral("10000-10003") << 10000
                           << QStringLiteral("10001-10003");
    // With no candidates the result is -1 and the list stays empty.
    QTest::newRow("empty") << QString() << -1 << QString();
}

// Nothing is gathered, so the first candidate is free and taken from the list.
void tst_DeviceProcessList::nextFreePort()
{
    QFETCH(QString, spec);
    QFETCH(int, port);
    QFETCH(QString, left);
    Utils::PortList ports = Utils::PortList::parsePortList(spec);
    DeviceUsedPortsGatherer gatherer;
    QCOMPARE(gatherer.getNextFreePort(&ports), port);
    QCOMPARE(ports.toText(), left);
}

// Creates a QCoreApplication, which is enough for the event loop and needs no display.
QTEST_GUILESS_MAIN(tst_DeviceProcessList)

#include "tst_deviceprocesslist.moc"
