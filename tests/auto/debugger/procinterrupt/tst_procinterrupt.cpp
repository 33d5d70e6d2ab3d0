/*
 * Checks how interruptProcess() chooses between breaking into a process directly and running a
 * helper program, and what error text it gives when that fails. The table-driven part passes in a
 * fake system that logs the calls, so Windows behaviour can be compared as a list of strings
 * without touching a process. The other tests use the overload without a system argument, or the
 * host system itself, on real child processes, so they depend on Unix signals, fork() and a shell.
 * Failure texts are compared in full, so a change of wording in the debugger code has to be
 * repeated here.
 */
#include <debugger/procinterrupt.h>
#include <debugger/processinterruptsystem.h>

#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/requiretool.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Stands in for the operating system and records what was asked of it.
class FakeSystem final : public ProcessInterruptSystem
{
public:
    // Hands out the address of a member as the process handle: it is non-null and unique to this
    // object, so checkHandle() can tell it from any other pointer.
    void *openProcess(qint64 processId) override
    {
        openedId = processId;
        if (openError.isEmpty())
            return &handle;
        // Kept for lastErrorMessage(), which callers ask after a failed call. A successful call
        // leaves the previous text in place.
        error = openError;
        return nullptr;
    }
    QString lastErrorMessage() const override { return error; }
    bool debugBreakProcess(void *processHandle) override
    {
        // Logged before the outcome is decided, so a failed break still shows up in the list.
        calls << "break";
        checkHandle(processHandle);
        if (breakError.isEmpty())
            return true;
        error = breakError;
        return false;
    }
    // Not logged, so the expected call lists say nothing about whether or when the bitness was
    // asked for.
    bool isWow64Process(void *processHandle) override
    {
        checkHandle(processHandle);
        return wow64;
    }
    void closeProcess(void *processHandle) override
    {
        calls << "close";
        checkHandle(processHandle);
    }
    QString applicationDirPath() const override { return appDir; }
    int runHelper(const QString &program, const QStringList &arguments) override
    {
        // Arguments are joined with a bar so that their number stays visible: one argument gives
        // "helper /dir/win32interrupt.exe 4242", two would give "4242|x".
        calls << "helper " + program + ' ' + arguments.join('|');
        return helperResult;
    }

    // Adds an entry to the log instead of failing at once; the extra entry then breaks the
    // comparison of the call list in the test.
    void checkHandle(void *processHandle)
    {
        if (processHandle != &handle)
            calls << "wrong handle";
    }

    // Set by the test before the call. An empty error text means that the step succeeds.
    QString openError;
    QString breakError;
    bool wow64 = false;
    int helperResult = 0;
    QString appDir;

    // Filled in during the call; the test reads openedId and calls afterwards.
    QString error;
    qint64 openedId = 0;
    QStringList calls;
    int handle = 0;
};

} // namespace

// A shell that exits with 42 on SIGINT, started and ready.
static bool startTrappingChild(QProcess *child)
{
    const QString sh = QStandardPaths::findExecutable("sh");
    // The trap is set before "ready" is printed, so a caller that has read the line can send
    // SIGINT without racing the shell's start. A shell runs a trap only after its foreground
    // command ends, hence the short sleep: the reaction comes within about 50 ms.
    child->start(sh, {"-c", "trap 'exit 42' INT; echo ready; while :; do sleep 0.05; done"});
    return child->waitForStarted() && child->waitForReadyRead(5000)
            && child->readAll() == "ready\n";
}

// Qt Test runs the private slots as test functions, initTestCase() first, and calls each one that
// has a matching _data slot once per row of that table.
class tst_ProcInterrupt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void algorithm_data();
    void algorithm();
    void noErrorText();
    void hostRunsHelper_data();
    void hostRunsHelper();
    void interruptsTrappingChild_data();
    void interruptsTrappingChild();
    void refusals_data();
    void refusals();
    void goneProcess();
    void cdbHereWithoutHelper();
};

void tst_ProcInterrupt::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A shell cannot trap a signal that was ignored when it started; a test
    // run from a background job would otherwise hand that on.
    signal(SIGINT, SIG_DFL);
}

// Each row streams its values in column order and with the column types, as Qt Test checks both.
// The rows cover the choice of method: gdb takes the helper for a WOW64 process, cdb when the
// engine is 32-bit, while lldb and pdb break directly even for a WOW64 process.
void tst_ProcInterrupt::algorithm_data()
{
    QTest::addColumn<int>("engineType");
    QTest::addColumn<bool>("engineIs64Bit");
    QTest::addColumn<QString>("openError");
    QTest::addColumn<bool>("wow64");
    QTest::addColumn<QString>("breakError");
    QTest::addColumn<bool>("helperPresent");
    QTest::addColumn<int>("helperResult");
    QTest::addColumn<QString>("method"); // "break", "helper", or empty when nothing ran
    QTest::addColumn<QString>("reason"); // empty on success; %1 is the helper's native path

    // The column holds int, so the enumerators are converted here and cast back in algorithm().
    const int gdb = GdbEngineType;
    const int cdb = CdbEngineType;
    const int lldb = LldbEngineType;
    const int pdb = PdbEngineType;
    // The %1 stays in the text until algorithm() puts in the path of its temporary folder, which
    // is not known yet.
    const QString missing = QString("%1 does not exist. If you have built Vortane on your own "
                                    ",checkout ")
            + ProjectExplorer::Constants::WIN_INTERRUPT_PROGRAMS_URL + '.';
    const QString cannotStart = "Cannot start %1. Check src\\tools\\win64interrupt\\"
                                "win64interrupt for more information.";
    const QString couldNotBreak = "%1 could not break the process.";

    // WOW64 is set and a helper is present, yet nothing may run: a process that was not opened is
    // neither broken into nor closed.
    QTest::newRow("open-fails") << gdb << true << "Access is denied." << true << "" << true << 0
            << "" << "Cannot open process 4242: Access is denied.";
    QTest::newRow("gdb-64bit-process") << gdb << true << "" << false << "" << true << 0
            << "break" << "";
    QTest::newRow("gdb-64bit-process-32bit-engine") << gdb << false << "" << false << "" << true
            << 0 << "break" << "";
    QTest::newRow("break-fails") << gdb << true << "" << false << "Access is denied." << true << 0
            << "break" << "DebugBreakProcess failed: Access is denied.";
    QTest::newRow("gdb-wow64-helper-exits-0") << gdb << true << "" << true << "" << true << 0
            << "helper" << "";
    // The missing helper is noticed before any run, so the log holds just "close".
    QTest::newRow("gdb-wow64-no-helper") << gdb << true << "" << true << "" << false << 0
            << "" << missing;
    QTest::newRow("gdb-wow64-helper-exits-1") << gdb << true << "" << true << "" << true << 1
            << "helper" << couldNotBreak;
    // -1 and -2 are what QProcess::execute() returns for a crash and for a program that cannot be
    // started. A crash shares the text of a non-zero exit; a failed start has its own.
    QTest::newRow("gdb-wow64-helper-crashed") << gdb << true << "" << true << "" << true << -1
            << "helper" << couldNotBreak;
    QTest::newRow("gdb-wow64-helper-cannot-start") << gdb << true << "" << true << "" << true
            << -2 << "helper" << cannotStart;
    QTest::newRow("lldb-wow64-32bit-engine") << lldb << false << "" << true << "" << true << 0
            << "break" << "";
    QTest::newRow("lldb-break-fails") << lldb << true << "" << false << "No such process" << true
            << 0 << "break" << "DebugBreakProcess failed: No such process";
    QTest::newRow("pdb-wow64") << pdb << false << "" << true << "" << true << 0 << "break" << "";
    // Together with the last row this shows that cdb goes by the engine's bitness alone: 32-bit
    // with WOW64 unset uses the helper, 64-bit with WOW64 set does not.
    QTest::newRow("cdb-32bit-engine") << cdb << false << "" << false << "" << true << 0
            << "helper" << "";
    QTest::newRow("cdb-32bit-engine-helper-exits-1") << cdb << false << "" << false << "" << true
            << 1 << "helper" << couldNotBreak;
    QTest::newRow("cdb-32bit-engine-no-helper") << cdb << false << "" << false << "" << false << 0
            << "" << missing;
    QTest::newRow("cdb-64bit-engine-wow64") << cdb << true << "" << true << "" << true << 0
            << "break" << "";
}

void tst_ProcInterrupt::algorithm()
{
    QFETCH(int, engineType);
    QFETCH(bool, engineIs64Bit);
    QFETCH(QString, openError);
    QFETCH(bool, wow64);
    QFETCH(QString, breakError);
    QFETCH(bool, helperPresent);
    QFETCH(int, helperResult);
    QFETCH(QString, method);
    QFETCH(QString, reason);

    // A percent sign in the folder must reach the texts as it is.
    QTemporaryDir dir(QDir::tempPath() + "/ide 100%1-XXXXXX");
    QVERIFY(dir.isValid());
    const QString helper = dir.path() + "/win32interrupt.exe";
    // An empty file is enough, since the fake system never executes it and just its existence
    // matters.
    if (helperPresent) {
        QFile file(helper);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString nativeHelper = QDir::toNativeSeparators(helper);

    FakeSystem system;
    system.openError = openError;
    system.wow64 = wow64;
    system.breakError = breakError;
    system.helperResult = helperResult;
    system.appDir = dir.path();

    const qint64 pid = 4242;
    // A marker that shows whether a successful call leaves the caller's text alone.
    QString error = "untouched";
    const bool ok = interruptProcess(system, pid, DebuggerEngineType(engineType), &error,
                                     engineIs64Bit);
    QCOMPARE(system.openedId, pid);

    QStringList expectedCalls;
    if (method == "break")
        expectedCalls << "break";
    else if (method == "helper")
        expectedCalls << "helper " + helper + " 4242";
    // An opened process must be closed last on every path, including failed breaks and a missing
    // helper.
    if (openError.isEmpty())
        expectedCalls << "close";
    QCOMPARE(system.calls, expectedCalls);

    if (reason.isEmpty()) {
        QVERIFY(ok);
        QCOMPARE(error, QString("untouched"));
        return;
    }
    QVERIFY(!ok);
    // The path itself contains "%1" from the folder name. A single arg() does not scan the
    // inserted text again, so it survives; a second arg() would replace it. Reasons without a
    // marker skip the call, as arg() warns when it finds none.
    const QString expectedReason = reason.contains("%1") ? reason.arg(nativeHelper) : reason;
    QCOMPARE(error, "Cannot interrupt process 4242: " + expectedReason);
}

// A null error pointer must be accepted both when opening fails and when breaking fails. The first
// call logs nothing, so the list at the end comes from the second alone.
void tst_ProcInterrupt::noErrorText()
{
    FakeSystem system;
    system.openError = "Access is denied.";
    QVERIFY(!interruptProcess(system, 7, GdbEngineType, nullptr));
    system.openError.clear();
    system.breakError = "Access is denied.";
    QVERIFY(!interruptProcess(system, 7, LldbEngineType, nullptr));
    QCOMPARE(system.calls, QStringList({"break", "close"}));
}

void tst_ProcInterrupt::hostRunsHelper_data()
{
    QTest::addColumn<QString>("script"); // empty: no such program
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("result");
    QTest::newRow("exits-0") << "exit 0" << QStringList{"12"} << 0;
    QTest::newRow("exits-1") << "exit 1" << QStringList{"12"} << 1;
    // Exits with its argument if it got exactly one, otherwise with 99: "7" gives 7, which shows
    // that the argument arrives whole and the exit code comes back unchanged.
    QTest::newRow("one-argument") << "[ $# -eq 1 ] && exit \"$1\"; exit 99"
                                  << QStringList{"7"} << 7;
    // With an empty script no file is created, so the start fails and gives -2.
    QTest::newRow("cannot-start") << "" << QStringList{"12"} << -2;
}

void tst_ProcInterrupt::hostRunsHelper()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(int, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath("win32interrupt.exe");
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + '\n');
        // Closing flushes the script and drops the write handle; Linux refuses to execute a file
        // that is still open for writing.
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QCOMPARE(ProcessInterruptSystem::host().runHelper(program, arguments), result);
}

void tst_ProcInterrupt::interruptsTrappingChild_data()
{
    QTest::addColumn<int>("engineType");
    QTest::newRow("gdb") << int(GdbEngineType);
    QTest::newRow("lldb") << int(LldbEngineType);
}

void tst_ProcInterrupt::interruptsTrappingChild()
{
    QFETCH(int, engineType);
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("sh").isEmpty(), "sh");
    QProcess child;
    QVERIFY(startTrappingChild(&child));

    QString error = "untouched";
    QVERIFY(interruptProcess(child.processId(), DebuggerEngineType(engineType), &error));
    QCOMPARE(error, QString("untouched"));
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // 42 can only come from the trap, so the signal was SIGINT. An untrapped signal would have
    // ended the shell as a crash instead.
    QCOMPARE(child.exitCode(), 42);
}

void tst_ProcInterrupt::refusals_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("reason");
    // To kill(), 0 means the caller's own process group, -1 every process it may signal, and
    // -12345 the group 12345, so none of them may get through as a process id.
    QTest::newRow("zero") << qint64(0) << "Invalid process id.";
    QTest::newRow("minus-one") << qint64(-1) << "Invalid process id.";
    QTest::newRow("negative-group") << qint64(-12345) << "Invalid process id.";
    // A 32-bit -1 read as unsigned, and a value that would wrap in pid_t.
    QTest::newRow("unsigned-minus-one") << qint64(0xFFFFFFFFu) << "The process id is out of range.";
    // 4294967297 cut to 32 bits would be 1, a valid id of a quite different process.
    QTest::newRow("wraps-to-group") << (qint64(1) << 32) + 1 << "The process id is out of range.";
    QTest::newRow("own-process") << qint64(getpid()) << "The process is the IDE itself.";
}

void tst_ProcInterrupt::refusals()
{
    QFETCH(qint64, pid);
    QFETCH(QString, reason);
    QString error;
    // Were the own pid accepted, the default SIGINT would end this test.
    QVERIFY(!interruptProcess(pid, GdbEngineType, &error));
    // The first arg() fills both places marked %1 with the pid, the second fills %2.
    QCOMPARE(error, QString("Cannot interrupt process %1: Cannot open process %1: %2")
                            .arg(pid).arg(reason));
}

void tst_ProcInterrupt::goneProcess()
{
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0)
        _exit(0);
    int status = 0;
    // Until it is reaped, an exited child remains as a zombie whose id still accepts signals.
    // After waitpid() the id is free and signalling it gives ESRCH.
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QString error;
    QVERIFY(!interruptProcess(pid, LldbEngineType, &error));
    QCOMPARE(error, QString("Cannot interrupt process %1: Cannot open process %1: %2")
                            .arg(pid).arg(strerror(ESRCH)));
}

// The same steps run here: a 32-bit CDB finds no helper next to this program
// and leaves the process running.
void tst_ProcInterrupt::cdbHereWithoutHelper()
{
    const QString helper = QCoreApplication::applicationDirPath() + "/win32interrupt.exe";
    // With a helper present the call would take another path and give a different text.
    if (QFileInfo::exists(helper))
        QSKIP("a helper lies next to the test");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("sh").isEmpty(), "sh");
    QProcess child;
    QVERIFY(startTrappingChild(&child));

    QString error;
    QVERIFY(!interruptProcess(child.processId(), CdbEngineType, &error, false));
    QCOMPARE(error, QString("Cannot interrupt process %1: %2 does not exist. If you have built "
                            "Vortane on your own ,checkout %3.")
                            .arg(child.processId()).arg(QDir::toNativeSeparators(helper))
                            .arg(ProjectExplorer::Constants::WIN_INTERRUPT_PROGRAMS_URL));
    // Had a SIGINT been sent, the trap would have ended the shell well within 200 ms, so a timeout
    // here means it was left alone.
    QVERIFY(!child.waitForFinished(200));
    // The shell loops forever, so it has to be killed and waited for before child is destroyed.
    child.kill();
    QVERIFY(child.waitForFinished(5000));
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() needs.
QTEST_GUILESS_MAIN(tst_ProcInterrupt)

#include "tst_procinterrupt.moc"
