/*
 * Checks SpawnedProcess, which runs a child process on Unix, largely by holding it against
 * QProcess. A test sets the folder or environment if it needs one, calls start(), waits with
 * waitForFinished() and then reads status and output; most children are short shell scripts. Exit
 * codes and error texts are run through QProcess as well, so the expected values in the tables are
 * checked against it too. The later tests cover what goes wrong around a child: time limits,
 * grandchildren, endless output, leaked descriptors and a second thread reaping its own children.
 */
#include <tarntools/spawnedprocess.h>

#include <utils/hostosinfo.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

using tarn::SpawnedProcess;

namespace {

const QString sh = QStringLiteral("/bin/sh");

// The arguments that make a shell run the text: with sh, script("exit 3") becomes /bin/sh -c "exit
// 3".
QStringList script(const QString &text)
{
    return {QStringLiteral("-c"), text};
}

} // namespace

class tst_SpawnedProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void channels_data();
    void channels();
    void argumentsReachTheProgramAsGiven();
    void workingDirectory();
    void environment();
    void startError_data();
    void startError();
    void kill();
    void timeoutLeavesItRunningUntilDestroyed();
    void grandchildHoldingThePipesIsNotWaitedFor();
    void endlessOutputIsBounded_data();
    void endlessOutputIsBounded();
    void onlyItsOwnDescriptorsReachTheChild();
    void coexistsWithQProcess();

private:
    // Shared by the tests, which put their files under different names: "work dir" for
    // workingDirectory(), "plain.txt" for startError_data().
    QTemporaryDir m_dir;
};

void tst_SpawnedProcess::initTestCase()
{
    // A skip in initTestCase() skips the tests of the whole class, so they need no check of their
    // own.
    if (!Utils::HostOsInfo::isAnyUnixHost())
        QSKIP("Only Unix hosts spawn their tools.");
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_SpawnedProcess::exitStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::newRow("success") << "exit 0" << int(QProcess::NormalExit) << 0;
    QTest::newRow("failure") << "exit 3" << int(QProcess::NormalExit) << 3;
    // An exit status has eight bits, so 255 is the largest code that arrives unchanged.
    QTest::newRow("highest") << "exit 255" << int(QProcess::NormalExit) << 255;
    // "$$" is the shell's own process id, so the shell itself dies of the signal. The code is then
    // the signal's number, with CrashExit to tell it from a normal exit with the same number.
    QTest::newRow("terminated") << "kill -TERM $$" << int(QProcess::CrashExit) << int(SIGTERM);
    QTest::newRow("segfault") << "kill -SEGV $$" << int(QProcess::CrashExit) << int(SIGSEGV);
}

// The same status and code as QProcess gives.
void tst_SpawnedProcess::exitStatus()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(int, code);
    SpawnedProcess spawned;
    QVERIFY(spawned.start(sh, script(text)));
    // Has to hold even if so short a child has already ended. For the same reason isRunning() is
    // not expected to be true here, just false after the wait.
    QVERIFY(spawned.waitForStarted());
    QVERIFY(spawned.processId() > 0);
    QVERIFY(spawned.waitForFinished(10000));
    QVERIFY(!spawned.isRunning());
    QCOMPARE(int(spawned.exitStatus()), status);
    QCOMPARE(spawned.exitCode(), code);

    // Runs the same script through QProcess, so a wrong value in the table cannot pass as the
    // common behaviour.
    QProcess qprocess;
    qprocess.start(sh, script(text));
    QVERIFY(qprocess.waitForFinished(10000));
    QCOMPARE(int(qprocess.exitStatus()), status);
    QCOMPARE(qprocess.exitCode(), code);
}

void tst_SpawnedProcess::channels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // The last piece has no line end and must arrive all the same.
    QTest::newRow("both") << "printf 'to out\\n'; printf 'to err' >&2; printf more"
                          << QByteArray("to out\nmore") << QByteArray("to err");
    QTest::newRow("none") << "exit 1" << QByteArray() << QByteArray();
    // A tool that reads its input ends there instead of waiting for more.
    QTest::newRow("input-ends") << "cat; printf done" << QByteArray("done") << QByteArray();
    // Far more than a pipe holds, on both at once: neither may block the other.
    QTest::newRow("large") << "head -c 300000 /dev/zero >&2; head -c 500000 /dev/zero; exit 2"
                           << QByteArray(500000, '\0') << QByteArray(300000, '\0');
}

// Output is read after the wait, so waitForFinished() itself has to empty both pipes. Otherwise
// the child of the "large" row would block on a full pipe and not end.
void tst_SpawnedProcess::channels()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    SpawnedProcess process;
    QVERIFY(process.start(sh, script(text)));
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.readAllStandardOutput(), out);
    QCOMPARE(process.readAllStandardError(), err);
    // Reading takes the output away, so a second read finds nothing.
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void tst_SpawnedProcess::argumentsReachTheProgramAsGiven()
{
    SpawnedProcess process;
    // The "sh" after the script becomes $0, so "$@" begins with "a b" and holds seven arguments.
    // The brackets make the empty one visible; nothing may be split, expanded or unquoted on the
    // way.
    QVERIFY(process.start(sh, {"-c", "printf '[%s]' \"$@\"", "sh", "a b", "", "$HOME", "'q'",
                               "*", "\"", "ä"}));
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             QString("[a b][][$HOME]['q'][*][\"][ä]"));
}

void tst_SpawnedProcess::workingDirectory()
{
    const QString dir = m_dir.path() + "/work dir";
    QVERIFY(QDir().mkpath(dir));
    const QString tool = dir + "/tool.sh";
    {
        // The block closes the file before it is run: the text is then on disk, and a file still
        // open for writing may be refused as busy.
        QFile file(tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\npwd -P\n");
    }
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // "pwd -P" prints the path with symbolic links resolved, and the temporary folder may lie
    // behind one, so the expected path is resolved as well.
    const QString canonical = QFileInfo(dir).canonicalFilePath();

    SpawnedProcess byPath;
    byPath.setWorkingDirectory(dir);
    QVERIFY(byPath.start(sh, script("pwd -P")));
    QVERIFY(byPath.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(byPath.readAllStandardOutput()).trimmed(), canonical);

    // A relative program is found from the working directory.
    SpawnedProcess relative;
    relative.setWorkingDirectory(dir);
    QVERIFY2(relative.start("./tool.sh", {}), qPrintable(relative.errorString()));
    QVERIFY(relative.waitForFinished(10000));
    QCOMPARE(relative.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(relative.readAllStandardOutput()).trimmed(), canonical);

    // None given: this process's own.
    SpawnedProcess inherited;
    QVERIFY(inherited.start(sh, script("pwd -P")));
    QVERIFY(inherited.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(inherited.readAllStandardOutput()).trimmed(),
             QDir::current().canonicalPath());
}

void tst_SpawnedProcess::environment()
{
    QProcessEnvironment env;
    env.insert("TARN_ONLY", "a value with spaces");
    env.insert("TARN_EMPTY", "");
    SpawnedProcess given;
    given.setProcessEnvironment(env);
    // Called by its full path, as the given environment has no PATH, and without a shell, which
    // could add variables of its own to the list.
    QVERIFY(given.start("/usr/bin/env", {}));
    QVERIFY(given.waitForFinished(10000));
    QByteArrayList lines = given.readAllStandardOutput().split('\n');
    // The split leaves an empty item after the last line end. The order of the variables is not
    // fixed either, so the lines are sorted before they are compared.
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    QCOMPARE(lines, QByteArrayList({"TARN_EMPTY=", "TARN_ONLY=a value with spaces"}));

    // An empty environment is this process's, as with QProcess.
    qputenv("TARN_SPAWN_MARK", "inherited");
    SpawnedProcess inherited;
    QVERIFY(inherited.start(sh, script("printf %s \"$TARN_SPAWN_MARK\"")));
    QVERIFY(inherited.waitForFinished(10000));
    QCOMPARE(inherited.readAllStandardOutput(), QByteArray("inherited"));
    qunsetenv("TARN_SPAWN_MARK");
}

void tst_SpawnedProcess::startError_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<bool>("inheritEnvironment");
    QTest::addColumn<QString>("message");
    const QString t = m_dir.path();
    // Created without the right to execute, so starting it fails with "Permission denied" although
    // the file exists.
    QFile plain(t + "/plain.txt");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The first word of a message names the call that failed. With an environment given that is
    // execve, even for a bare name looked up in PATH; with an inherited one it is execvp.
    QTest::newRow("missing-absolute") << t + "/no-such-tool" << QString() << false
                                      << "execve: No such file or directory";
    QTest::newRow("missing-in-path") << "tarn-no-such-tool" << QString() << false
                                     << "execve: No such file or directory";
    QTest::newRow("missing-inherited-environment") << "tarn-no-such-tool" << QString() << true
                                                   << "execvp: No such file or directory";
    QTest::newRow("not-executable") << t + "/plain.txt" << QString() << false
                                    << "execve: Permission denied";
    QTest::newRow("directory") << t << QString() << false << "execve: Permission denied";
    // The shell exists, but the change of folder comes before the program is executed, so chdir is
    // what gets reported.
    QTest::newRow("missing-working-dir") << sh << t + "/gone" << false
                                         << "chdir: No such file or directory";
    QTest::newRow("working-dir-is-file") << sh << t + "/plain.txt" << false
                                         << "chdir: Not a directory";
    QTest::newRow("missing-in-working-dir") << "./no-such-tool" << t << false
                                            << "execve: No such file or directory";
    QTest::newRow("no-program") << QString() << QString() << false << "No program defined";
}

// The texts QProcess gives, which the builder reports.
void tst_SpawnedProcess::startError()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDir);
    QFETCH(bool, inheritEnvironment);
    QFETCH(QString, message);
    // A default-made environment is empty and means "inherit", which leads to the execvp text; the
    // system environment passed explicitly has the same variables but takes the execve way.
    const QProcessEnvironment env = inheritEnvironment ? QProcessEnvironment()
                                                   : QProcessEnvironment::systemEnvironment();
    SpawnedProcess spawned;
    spawned.setWorkingDirectory(workingDir);
    spawned.setProcessEnvironment(env);
    // The failure is already known when start() returns, although it may happen in the child.
    // QProcess below reports it in waitForStarted().
    QVERIFY(!spawned.start(program, script("exit 0")));
    QVERIFY(!spawned.waitForStarted());
    QVERIFY(!spawned.isRunning());
    // Without a child there is nothing that could finish, so the result is false and not a success
    // with some leftover exit code.
    QVERIFY(!spawned.waitForFinished(100));
    QCOMPARE(spawned.errorString(), message);

    QProcess qprocess;
    qprocess.setWorkingDirectory(workingDir);
    qprocess.setProcessEnvironment(env);
    qprocess.start(program, script("exit 0"));
    QVERIFY(!qprocess.waitForStarted());
    // Confirms that the text in the table is the one QProcess gives.
    QCOMPARE(qprocess.errorString(), message);
}

void tst_SpawnedProcess::kill()
{
    SpawnedProcess process;
    QVERIFY(process.start("sleep", {"30"}));
    QVERIFY(process.isRunning());
    process.kill();
    // The signal has been sent, but the status becomes available when the child is reaped, so the
    // wait is still needed.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), int(SIGKILL));
}

void tst_SpawnedProcess::timeoutLeavesItRunningUntilDestroyed()
{
    qint64 pid = 0;
    {
        SpawnedProcess process;
        QVERIFY(process.start("sleep", {"30"}));
        pid = process.processId();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!process.waitForFinished(200));
        // Ten milliseconds less than the limit, to allow for rounding in the timers; a wait that
        // gave up at once would still be caught.
        QVERIFY(timer.elapsed() >= 190);
        QVERIFY(process.isRunning());
    }
    // Killed and reaped: not even a zombie is left.
    errno = 0;
    // Signal 0 sends nothing and just asks whether the process exists. A zombie still counts as
    // existing, so ESRCH shows that the destructor also collected the child. The "::" is needed
    // because the test slot kill() hides the C function.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QCOMPARE(errno, ESRCH);
}

// As with QProcess, the child's end is the end, not that of its output.
void tst_SpawnedProcess::grandchildHoldingThePipesIsNotWaitedFor()
{
    // The grandchild outlives any wait the test makes, so only a wait that ends
    // with the child can succeed.
    SpawnedProcess process;
    // The sleep inherits the shell's output pipes and keeps them open after the shell has ended
    // with code 4; "echo $!" tells the test its process id.
    QVERIFY(process.start(sh, script("sleep 300 & echo $!; exit 4")));
    const bool finished = process.waitForFinished(60000);
    const QByteArray output = process.readAllStandardOutput();
    const pid_t grandchild = pid_t(output.trimmed().toLongLong());
    // Done before the checks, as a failing one returns at once and would leave the sleep behind.
    // Without output the id is 0, and kill() with 0 would hit the test's own process group.
    if (grandchild > 0)
        ::kill(grandchild, SIGKILL);
    QVERIFY(finished);
    QCOMPARE(process.exitCode(), 4);
    QVERIFY2(grandchild > 0 && output.endsWith('\n'), output.constData());
}

void tst_SpawnedProcess::endlessOutputIsBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finishes"); // with exit code 3; else still running at the limit
    QTest::addColumn<bool>("exact");    // all that is kept compared: the bound, then the notice
    QTest::addColumn<bool>("dropped");  // more than the bound was printed

    const QString exactly = QString("head -c %1 /dev/zero; exit 3").arg(SpawnedProcess::maxKeptBytes);
    QTest::newRow("exactly-kept") << exactly << true << true << false;
    QTest::newRow("more-than-kept") << "head -c 40000000 /dev/zero; exit 3" << true << true << true;
    // With exec the shell turns into "yes", so the process that is ended with the object is the
    // one printing, and no grandchild is left.
    QTest::newRow("endless") << "exec yes" << false << false << true;
    // The program ends, a grandchild goes on printing into its pipe.
    QTest::newRow("grandchild-endless") << "yes & sleep 0.5; exit 3" << true << false << true;
}

// A program that prints without end neither fills the memory nor holds the
// wait past its limit; the start of the output is kept.
void tst_SpawnedProcess::endlessOutputIsBounded()
{
    QFETCH(QString, text);
    QFETCH(bool, finishes);
    QFETCH(bool, exact);
    QFETCH(bool, dropped);
    SpawnedProcess process;
    QVERIFY(process.start(sh, script(text)));
    // The endless program gets 300 ms and has to be reported as not finished; the others get a
    // minute and have to finish.
    QCOMPARE(process.waitForFinished(finishes ? 60000 : 300), finishes);
    if (finishes)
        QCOMPARE(process.exitCode(), 3);
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray notice = SpawnedProcess::droppedOutputNotice();
    // Holds for each row: the kept start plus the notice is the most that may come back. In the
    // rows without an exact size it is unknown how much was printed in time, so the notice is
    // required there just when the bound was passed.
    QVERIFY(out.size() <= SpawnedProcess::maxKeptBytes + notice.size());
    if (exact)
        QCOMPARE(out, QByteArray(SpawnedProcess::maxKeptBytes, '\0') + (dropped ? notice : QByteArray()));
    else if (out.size() > SpawnedProcess::maxKeptBytes)
        QVERIFY(out.endsWith(notice));
}

// A pipe of this process leaking into a child would keep another child's
// output open, and a build waiting on it.
void tst_SpawnedProcess::onlyItsOwnDescriptorsReachTheChild()
{
    // What any child inherits from the test's own start, and the listing's
    // own handle of the folder, the lowest number free.
    QSet<QByteArray> expected{"0", "1", "2"};
    for (const QString &name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        // Descriptors marked close-on-exec do not reach a child, so they are not expected there.
        // The listing's own handle is closed by now, which makes fcntl() fail and leaves it out.
        const int flags = ::fcntl(name.toInt(), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            expected.insert(name.toLatin1());
    }
    // A newly opened file gets the lowest free number. With 0, 1 and 2 taken, ls reads the folder
    // through 3; if 3 is inherited as well, through 4.
    int lowestFree = 3;
    while (expected.contains(QByteArray::number(lowestFree)))
        ++lowestFree;
    expected.insert(QByteArray::number(lowestFree));
    SpawnedProcess other;
    // Stays alive while the next child starts, so that this process holds open pipes that could
    // leak into it.
    QVERIFY(other.start("sleep", {"30"}));
    SpawnedProcess process;
    QVERIFY(process.start("/bin/ls", {"/proc/self/fd"}));
    QVERIFY(process.waitForFinished(10000));
    QByteArrayList fds = process.readAllStandardOutput().split('\n');
    fds.removeAll(QByteArray());
    // Inherited descriptors may be absent from the list without harm; a number outside the
    // expected set is what counts as a leak.
    for (const QByteArray &fd : qAsConst(fds))
        QVERIFY2(expected.contains(fd), fd.constData());
    other.kill();
}

// Spawned children and QProcess's, started and reaped at the same time in
// two threads, each get their own status.
void tst_SpawnedProcess::coexistsWithQProcess()
{
    const int rounds = 60;
    // The threads just count their good rounds, and the comparison is left to the main thread, as
    // a failed check returns from the function it stands in and would not stop the test from
    // within a lambda.
    std::atomic<int> spawnedRight{0};
    std::atomic<int> qprocessRight{0};
    QThread *spawner = QThread::create([&] {
        for (int i = 0; i < rounds; ++i) {
            SpawnedProcess process;
            // The codes 7 here and 5 below differ, so a status that went to the wrong side shows
            // up. If either side waited for any child instead of its own, it would take the
            // other's status.
            if (process.start(sh, script("exit 7")) && process.waitForFinished(10000)
                && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 7) {
                ++spawnedRight;
            }
        }
    });
    QThread *starter = QThread::create([&] {
        for (int i = 0; i < rounds; ++i) {
            QProcess process;
            process.start(sh, script("exit 5"));
            if (process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 5) {
                ++qprocessRight;
            }
        }
    });
    spawner->start();
    starter->start();
    // A QThread must not be deleted while it runs, and the lambdas use this function's counters by
    // reference, so both threads have to end first.
    QVERIFY(spawner->wait(60000));
    QVERIFY(starter->wait(60000));
    delete spawner;
    delete starter;
    QCOMPARE(spawnedRight.load(), rounds);
    QCOMPARE(qprocessRight.load(), rounds);
}

// No widgets are used, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_SpawnedProcess)

#include "tst_spawnedprocess.moc"
