/*
 * Runs programs through ConsoleProcess and its helper, the stub, and checks the exact sequence of
 * signals. A Recorder, attached before start, turns signals into strings; a test waits for the
 * last one it expects and then compares the whole list, so an extra or misplaced signal fails too.
 * The terminal command and the stub path are static settings, so init puts them back before each
 * test or data row. What became of a program is read from /proc, independently of what
 * ConsoleProcess reports.
 */
#include <utils/consoleprocess.h>
#include <utils/environment.h>
#include <utils/orbprocess.h>

#include <QtTest>

#include <signal.h>
#include <sys/prctl.h>

using namespace Utils;

Q_DECLARE_METATYPE(QProcess::ProcessError)
Q_DECLARE_METATYPE(QProcess::ExitStatus)

namespace {

const int timeoutMs = 10000;

// Records every signal in order, with its arguments.
class Recorder : public QObject
{
public:
    explicit Recorder(ConsoleProcess *process)
    {
        // Enums are recorded as numbers: error 0 is FailedToStart and 5 is UnknownError, and the
        // second number of processStopped is 0 for NormalExit and 1 for CrashExit.
        connect(process, &ConsoleProcess::error, this, [this](QProcess::ProcessError e) {
            events << QString("error %1").arg(int(e));
        });
        connect(process, &ConsoleProcess::processError, this, [this](const QString &text) {
            events << "processError " + text;
        });
        // The ids are read inside the signal because applicationPID() is 0 again once the program
        // has ended.
        connect(process, &ConsoleProcess::processStarted, this, [this, process] {
            events << "processStarted";
            pid = process->applicationPID();
            threadId = process->applicationMainThreadID();
        });
        connect(process, &ConsoleProcess::processStopped, this,
                [this](int code, QProcess::ExitStatus status) {
            events << QString("processStopped %1 %2").arg(code).arg(int(status));
        });
        connect(process, &ConsoleProcess::stubStarted, this, [this] { events << "stubStarted"; });
        connect(process, &ConsoleProcess::stubStopped, this, [this] { events << "stubStopped"; });
    }

    QStringList events;
    qint64 pid = 0;
    qint64 threadId = 0;
};

// The state and parent fields of /proc/PID/stat; empty when there is no such process.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    // The recorder's pid is 0 until a program has started, and 0 never names a process here.
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain spaces or parentheses, so
    // splitting starts after the last one. "12 (a b) S 7 ..." gives "S" and "7" as the first two
    // fields.
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// An ended program that its new parent has not reaped yet counts as gone: the
// init process of a container may reap orphans late, seconds late under load.
bool processRuns(qint64 pid)
{
    const QByteArray state = statFields(pid).value(0);
    return !state.isEmpty() && state != "Z" && state != "X";
}

// Gives 0 when the process is gone, because value() then returns an empty array. Callers must rule
// that out before they signal the result.
qint64 parentOf(qint64 pid)
{
    return statFields(pid).value(1).toLongLong();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ignored signal stays ignored in child processes, so the sleep survives SIGTERM as well. Only
// SIGKILL ends this program, which is what the tests that use it need.
const QString sigtermIgnoringLoop =
        "-c 'trap \"\" TERM; while :; do sleep 0.05; done'";

} // namespace

class tst_ConsoleProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runReportsExitCode();
    void secondStartAndStop();
    void startErrors_data();
    void startErrors();
    void terminalMissing();
    void environmentFile_data();
    void environmentFile();
    void stubEndsFirst();
    void helperOutput_data();
    void helperOutput();
    void defaultTerminal();

private:
    QTemporaryDir m_dir;
};

void tst_ConsoleProcess::initTestCase()
{
    // Sends the standard writable locations to test folders, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Orphaned programs become children of this process, which never reaps
    // them: the same as under an init process that reaps late.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void tst_ConsoleProcess::init()
{
    // There is no display here: run the stub directly instead of in a terminal.
    ConsoleProcess::setTerminalEmulator("/usr/bin/env");
    // Needed for each test, as helperOutput switches to the fake stub and others change the
    // terminal. /usr/bin/env simply runs the command that follows it, which here is the stub.
    ConsoleProcess::setStubPath(PROCESS_STUB);
}

void tst_ConsoleProcess::runReportsExitCode()
{
    ConsoleProcess process;
    Recorder recorder(&process);
    process.setWorkingDirectory(m_dir.path());
    // $$ is the shell's own process id, to be compared with the reported one. The relative file
    // name also proves the working directory, since the file is looked for in m_dir.
    QVERIFY(process.start("/bin/sh", "-c 'echo $$ > pid.txt; exit 3'"));
    QVERIFY(process.stubRunning());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("stubStopped"), timeoutMs);

    QCOMPARE(recorder.events, QStringList({"stubStarted", "processStarted",
                                           "processStopped 3 0", "stubStopped"}));
    QCOMPARE(recorder.pid, readFile(m_dir.filePath("pid.txt")).trimmed().toLongLong());
    // On Linux the main thread's id equals the process id.
    QCOMPARE(recorder.threadId, recorder.pid);
    QCOMPARE(process.applicationPID(), 0);
    QVERIFY(!process.stubRunning());
}

void tst_ConsoleProcess::secondStartAndStop()
{
    ConsoleProcess process;
    Recorder recorder(&process);
    QVERIFY(process.start("/bin/sh", sigtermIgnoringLoop));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("processStarted"), timeoutMs);
    const QStringList before = recorder.events;

    // A start while a program is running must be refused without a signal and without disturbing
    // that program, which processRuns confirms below.
    QVERIFY(!process.start("/bin/true", QString()));
    QCOMPARE(recorder.events, before);

    const qint64 pid = recorder.pid;
    QVERIFY(processRuns(pid));
    process.stop(); // the program ignores SIGTERM
    QVERIFY(!process.stubRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid), timeoutMs);
    // Gives late signals a chance to arrive: a program ended by stop() must not be reported as
    // stopped.
    QTest::qWait(50);
    QCOMPARE(recorder.events, before);
}

void tst_ConsoleProcess::startErrors_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("message");

    QTest::newRow("exec") << "/nonexistent/program" << QString()
                          << "Cannot execute \"/nonexistent/program\": No such file or directory";
    QTest::newRow("chdir") << "/bin/true" << "/nonexistent/dir"
                           << "Cannot change to working directory \"/nonexistent/dir\": "
                              "No such file or directory";
}

void tst_ConsoleProcess::startErrors()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDir);
    QFETCH(QString, message);

    ConsoleProcess process;
    Recorder recorder(&process);
    process.setWorkingDirectory(workingDir);
    // True although the program cannot run, because the stub itself does start. The failure comes
    // from the stub later, as signals, and processStarted is never among them.
    QVERIFY(process.start(program, QString()));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("stubStopped"), timeoutMs);
    QCOMPARE(recorder.events, QStringList({"stubStarted", "error 0", "processError " + message,
                                           "stubStopped"}));
}

void tst_ConsoleProcess::terminalMissing()
{
    ConsoleProcess process;
    Recorder recorder(&process);
    // Fails while the arguments are being split, so nothing is launched and stubStarted is missing
    // from the list.
    QVERIFY(!process.start("prog", "\"abc"));
    QCOMPARE(recorder.events, QStringList({"error 0", "processError The process \"prog\" could "
                                           "not be started: The arguments have unbalanced quotes."}));

    recorder.events.clear();
    // The quotes keep the space inside the program path; -e is a separate argument.
    ConsoleProcess::setTerminalEmulator("'/nonexistent/my terminal' -e");
    QVERIFY(!process.start("/bin/true", QString()));
    QVERIFY(!process.stubRunning());
    QCOMPARE(recorder.events.size(), 2);
    QCOMPARE(recorder.events.at(0), QString("error 0"));
    // Spells out the whole command line. The socket's name varies from run to run, so it is
    // matched by a pattern, and the system's own error text by the final .+ alone. Of the two
    // empty arguments, the second is the environment file, the one environmentFile() reads as $5.
    const QRegularExpression message(QRegularExpression::anchoredPattern(
            "processError The process \"'/nonexistent/my terminal' -e " PROCESS_STUB
            " run /\\S+/orbelin-\\d+-[0-9a-f]+ '' '' 'Press <RETURN> to close this window\\.\\.\\.'"
            " /bin/true\" could not be started: .+"));
    QVERIFY2(message.match(recorder.events.at(1)).hasMatch(), qPrintable(recorder.events.at(1)));
}

void tst_ConsoleProcess::environmentFile_data()
{
    QTest::addColumn<bool>("withEnvironment");
    QTest::newRow("environment") << true;
    QTest::newRow("no-environment") << false;
}

void tst_ConsoleProcess::environmentFile()
{
    QFETCH(bool, withEnvironment);

    // The file and the socket go to a folder of their own that must end empty.
    QTemporaryDir tempDir;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Set after tempDir was created, so that folder itself lies in the usual place while new
    // temporary files go into it.
    qputenv("TMPDIR", QFile::encodeName(tempDir.path()));

    // A launcher that notes the stub's environment file argument and its mode.
    const QString launcher = m_dir.filePath("launcher.sh");
    QFile script(launcher);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The arguments are the stub, "run", the socket, one more and then the environment file as $5.
    // The notes end up as "[path]600" or, without a file, "[]". They are written before exec turns
    // the launcher into the stub, so they show the file as the stub finds it.
    script.write("printf '[%s]' \"$5\" > \"$ORB_NOTES\"\n"
                 "[ -n \"$5\" ] && stat -c %a \"$5\" >> \"$ORB_NOTES\"\n"
                 "exec \"$@\"\n");
    script.close();
    const QString notes = m_dir.filePath("notes.txt");
    qputenv("ORB_NOTES", QFile::encodeName(notes));
    // Quoted because the command is split like a shell line and the temporary path might contain a
    // space.
    ConsoleProcess::setTerminalEmulator("/bin/sh " + OrbProcess::quoteArgument(launcher, OsTypeLinux));

    ConsoleProcess process;
    Recorder recorder(&process);
    if (withEnvironment)
        process.setEnvironment(Environment({"ORB_A=1 2"}));
    process.setWorkingDirectory(m_dir.path());
    QVERIFY(process.start("/bin/sh", "-c 'printf \"%s|%s\" \"$ORB_A\" \"$PATH\" > env.txt'"));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("stubStopped"), timeoutMs);
    // Put back before the comparisons, since a failed one leaves the function at once.
    qputenv("TMPDIR", oldTmp);

    QCOMPARE(recorder.events, QStringList({"stubStarted", "processStarted",
                                           "processStopped 0 0", "stubStopped"}));
    const QByteArray noted = readFile(notes);
    if (withEnvironment) {
        QVERIFY2(noted.startsWith("[" + QFile::encodeName(tempDir.path()) + "/"), noted.constData());
        // The environment may hold private values, so only the owner may read or write the file.
        QVERIFY2(noted.endsWith("]600\n"), noted.constData());
        // The space in the value has to survive the trip through the file. PATH is expected to
        // match this process's although the environment set above names only ORB_A.
        QCOMPARE(readFile(m_dir.filePath("env.txt")), "1 2|" + qgetenv("PATH"));
    } else {
        QCOMPARE(noted, QByteArray("[]"));
        QCOMPARE(readFile(m_dir.filePath("env.txt")), "|" + qgetenv("PATH"));
    }
    QCOMPARE(QDir(tempDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void tst_ConsoleProcess::stubEndsFirst()
{
    ConsoleProcess process;
    Recorder recorder(&process);
    QVERIFY(process.start("/bin/sh", sigtermIgnoringLoop));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("processStarted"), timeoutMs);
    const qint64 pid = recorder.pid;
    // The program is a child of the stub, which gives the stub's process id without asking
    // ConsoleProcess for it.
    const qint64 stub = parentOf(pid);
    // kill() with 0 would signal the whole process group, this test included.
    QVERIFY(stub > 0);
    ::kill(pid_t(stub), SIGKILL);

    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("stubStopped"), timeoutMs);
    // With the stub gone nobody can tell the exit code, so -1 and a crash are reported, still
    // ahead of stubStopped.
    QCOMPARE(recorder.events, QStringList({"stubStarted", "processStarted",
                                           "processStopped -1 1", "stubStopped"}));
    // The program ignores SIGTERM, so losing the stub must lead to its being killed outright.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid), timeoutMs);
}

void tst_ConsoleProcess::helperOutput_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<qint64>("threadId");
    QTest::addColumn<QStringList>("events");

    const QString noHandle = "processError Cannot obtain a handle to the inferior: No such process";
    const QStringList unexpected{"stubStarted", "error 5", "processError Unexpected "
                                 "output from helper program (hello).", "stubStopped"};
    // The thread line comes in the same chunk, yet the id stays 0: nothing after the malformed
    // line is evaluated.
    QTest::newRow("unexpected") << QByteArray("hello\r\nthread 5\r\n") << QByteArray()
                                << qint64(0) << unexpected;
    // Lines that arrive after the malformed one, before the connection ends.
    QTest::newRow("unexpected-then-more") << QByteArray("hello\r\n")
                                          << QByteArray("thread 7\r\npid 1\r\n") << qint64(0)
                                          << unexpected;
    // An end report for a program that is not watched is passed over.
    QTest::newRow("exit-without-pid") << QByteArray("exit 3\r\ncrash 9\r\nhello\r\n")
                                      << QByteArray() << qint64(0) << unexpected;
    // Process 1 exists but was not started by the stub, so no handle is given out and neither
    // processStarted nor processStopped may follow.
    QTest::newRow("pid-of-no-child") << QByteArray("pid 1\r\n") << QByteArray() << qint64(0)
                                     << QStringList{"stubStarted", "error 0", noHandle};
    // The expected id is 4, not 42: a line end counts as two characters, so with a bare line feed
    // the last digit is cut off as well.
    QTest::newRow("line-feed-only") << QByteArray("thread 42\npid 1\r\n") << QByteArray()
                                    << qint64(4) << QStringList{"stubStarted", "error 0", noHandle};
}

void tst_ConsoleProcess::helperOutput()
{
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, later);
    QFETCH(qint64, threadId);
    QFETCH(QStringList, events);

    ConsoleProcess::setStubPath(FAKE_STUB);
    // Set before start, so that the stub inherits both variables. An empty second one means
    // nothing is sent later.
    qputenv("ORB_FAKE_STUB_LINES", lines);
    qputenv("ORB_FAKE_STUB_LATER", later);
    ConsoleProcess process;
    Recorder recorder(&process);
    QVERIFY(process.start("/bin/true", QString()));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.size(), events.size(), timeoutMs);
    // The count above is reached as soon as enough signals are in; the pause lets surplus ones
    // show up in the full comparison.
    QTest::qWait(50);
    QCOMPARE(recorder.events, events);
    QCOMPARE(process.applicationMainThreadID(), threadId);
    QCOMPARE(process.applicationPID(), 0);
    // Some rows end with the stub still connected and waiting, so it has to be stopped here; in
    // the others this must do no harm.
    process.stop();
    QVERIFY(!process.stubRunning());
    qunsetenv("ORB_FAKE_STUB_LINES");
    qunsetenv("ORB_FAKE_STUB_LATER");
}

void tst_ConsoleProcess::defaultTerminal()
{
    const QString terminal = ConsoleProcess::defaultTerminalCommand();
    const QString expected = QStandardPaths::findExecutable("x-terminal-emulator");
    // When neither terminal is installed both sides are empty, so the test also passes on a bare
    // machine.
    QCOMPARE(terminal, expected.isEmpty() ? QStandardPaths::findExecutable("xterm") : expected);
}

// The tests need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_ConsoleProcess)

#include "tst_consoleprocess.moc"
