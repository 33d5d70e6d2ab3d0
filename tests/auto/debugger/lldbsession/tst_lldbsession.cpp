// Whole sessions of both LLDB engines with the real lldb, started as the
// Debug menu starts them: how the program ends (an exit code, a crash and
// Continue) in Application Output and on the status line, the box of a stop
// by a signal, Break at main, and Detach Debugger. Each row names the engine
// by FORCE_LLDBENGINE: "1" the bridge, "2" the command line.
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/lldb/lldbengine2.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/logwindow.h>
#include <debugger/stackhandler.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <utils/statuslabel.h>

#include <testlib/debuggerwindow.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/requiretool.h>
#include <testlib/runcontroloutput.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <signal.h>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::RunControl;

namespace {

using TestLib::logText;
using TestLib::statusLine;
using TestLib::triggerEnabled;

// The macro must expand to a string literal, since it initialises an array. The tests look for the
// marked line and set their breakpoint under this one path.
const char source[] = VORTANE_LLDB_ENDING_SOURCE;

// Takes one value out of the process's status file in /proc: the line "State:", a tab and "S
// (sleeping)" gives "S (sleeping)" for the field "State". The result is empty both when the
// process no longer exists and when the file has no such field.
QByteArray procStatusField(qint64 pid, const QByteArray &field)
{
    QFile status(QString::fromLatin1("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon belongs to the match, so that a field whose name merely begins with the wanted
        // one is passed over.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return QByteArray();
}

// A process that has ended but was not yet waited for keeps its entry in /proc, with the state Z,
// so a missing entry alone would not do as the sign of its end.
bool processGone(qint64 pid)
{
    const QByteArray state = procStatusField(pid, "State");
    return state.isEmpty() || state.startsWith('Z');
}

// The running copies of the fixture; the bridge engine does not learn the
// program's process id.
QList<qint64> fixtureProcesses()
{
    // Both sides are compared as canonical paths, because the exe link in /proc leads to the real
    // file while the build's path may run through symbolic links.
    const QString fixture = QFileInfo(QLatin1String(VORTANE_LLDB_ENDING)).canonicalFilePath();
    QList<qint64> pids;
    for (const QString &entry : QDir(QLatin1String("/proc")).entryList(QDir::Dirs)) {
        // Names such as "sys" do not convert to a number and are left out, which leaves the
        // process directories.
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && !processGone(pid)
            && QFileInfo(QLatin1String("/proc/") + entry + QLatin1String("/exe"))
                       .canonicalFilePath() == fixture) {
            pids.append(pid);
        }
    }
    return pids;
}

// Runs a test once for each engine. The column name has to be the one the tests name in QFETCH.
void addEngineRows()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::newRow("bridge") << QByteArray("1");
    QTest::newRow("command line") << QByteArray("2");
}

} // namespace

// QTest runs cleanup() after each row, also a failed one, so that no row meets the engine,
// processes or breakpoints of the one before. The tests follow a session from outside: by the run
// control's finished signal and output, the engine's state, the line marked in the editor and the
// program's entry in /proc.
class tst_LldbSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void programEnd_data();
    void programEnd();
    void breakAtMain_data() { addEngineRows(); }
    void breakAtMain();
    void detach_data() { addEngineRows(); }
    void detach();
    void breakpointWhileRunning();

private:
    // The engine that FORCE_LLDBENGINE=`engine` picks for `program`.
    DebuggerRunControl *start(const QByteArray &engine, const QString &arguments,
                              bool breakOnMain);

    // Found once in initTestCase(); start() hands it to the run parameters.
    QString m_lldb;
};

void tst_LldbSession::initTestCase()
{
    m_lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
    VORTANE_REQUIRE_TOOL(!m_lldb.isEmpty(), "lldb");
    VORTANE_REQUIRE_TOOL(!lldbPythonPath(m_lldb).isEmpty(), "python3-lldb-14");
    // Debuginfod clients take their servers from this variable. Without it no download of debug
    // information can eat up the time limits of the tests.
    qunsetenv("DEBUGINFOD_URLS");
    // Answers yes in place of a question to the user, who is not there to give one.
    DebuggerRunControl::setStopQuestion([](const QString &, const QString &, bool *) {
        return true;
    });
}

void tst_LldbSession::cleanup()
{
    TestLib::closeBoxes();
    // A failed test leaves its session behind; the next starts from none.
    if (currentEngine() && currentEngine()->state() != DebuggerNotReady
        && currentEngine()->state() != DebuggerFinished) {
        triggerEnabled("Debugger.Abort");
    }
    // On a timeout the macro leaves the function, so the steps below are reached only with no
    // session under way.
    QTRY_VERIFY_WITH_TIMEOUT(!currentEngine() || currentEngine()->state() == DebuggerNotReady
                                 || currentEngine()->state() == DebuggerFinished,
                             20000);
    // A program told to "wait" outlives a detach and loops until it is killed, and detach() counts
    // on finding exactly one copy.
    for (const qint64 pid : fixtureProcesses())
        ::kill(pid_t(pid), SIGKILL);
    // breakpointWhileRunning() leaves its breakpoint in the list, and breakAtMain() demands an
    // empty one.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    qunsetenv("FORCE_LLDBENGINE");
}

DebuggerRunControl *tst_LldbSession::start(const QByteArray &engine, const QString &arguments,
                                           bool breakOnMain)
{
    // Has to be set before the run control is created: the engine is already chosen when the check
    // below looks at it.
    qputenv("FORCE_LLDBENGINE", engine);
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(
        QLatin1String(VORTANE_LLDB_ENDING), m_lldb);
    rp.masterEngineType = LldbEngineType;
    rp.cppEngineType = LldbEngineType;
    rp.processArgs = arguments;
    QString error;
    // The wish to stop at main goes in with the creation; the start further down passes the plain
    // debug mode in both cases.
    const Core::Id mode(breakOnMain ? ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN
                                    : ProjectExplorer::Constants::DEBUG_RUN_MODE);
    DebuggerRunControl *runControl = createDebuggerRunControl(rp, nullptr, &error, mode);
    if (!runControl) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    const bool bridge = engine == "1";
    // The engine must be of the wanted class and not of the other. For "2" an engine of neither
    // class passes the first half, false against false, and is caught by the second, where both
    // sides are false again.
    if (bridge != bool(qobject_cast<LldbEngine *>(runControl->engine()))
        || bridge == bool(qobject_cast<LldbEngine2 *>(runControl->engine()))) {
        qWarning("FORCE_LLDBENGINE=%s chose the other engine", engine.constData());
        // Not started yet, so it is still this function's to delete.
        delete runControl;
        return nullptr;
    }
    ProjectExplorer::ProjectExplorerPlugin::startRunControl(
        runControl, ProjectExplorer::Constants::DEBUG_RUN_MODE);
    return runControl;
}

void tst_LldbSession::programEnd_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("text");
    // Three endings for each of the two engines make six rows. The text is what both Application
    // Output and the status line must show.
    for (const char *engine : {"1", "2"}) {
        const QByteArray name = engine == QByteArray("1") ? "bridge, " : "command line, ";
        QTest::newRow(name + "exit code") << QByteArray(engine) << "3"
                                          << "Application exited with exit code 3";
        QTest::newRow(name + "normally") << QByteArray(engine) << "0"
                                         << "Application exited normally";
        QTest::newRow(name + "signal") << QByteArray(engine) << "crash"
                                       << "Application exited after receiving signal SIGSEGV";
    }
}

// The program's last line, then how it ended, then the session's end, in
// Application Output; how it ended stays on the status line. A crash stops
// with the signal's box first, and Continue lets the program die of it.
void tst_LldbSession::programEnd()
{
    QFETCH(QByteArray, engine);
    QFETCH(QString, argument);
    QFETCH(QString, text);
    // A QPointer turns null if the run control is deleted during the waits, where a plain pointer
    // would dangle.
    QPointer<DebuggerRunControl> runControl = start(engine, argument, false);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    if (argument == QLatin1String("crash")) {
        QTRY_VERIFY2_WITH_TIMEOUT(TestLib::visibleBox(QLatin1String("Signal Received")),
                                  qPrintable(logText().right(3000)), 30000);
        const QString box = TestLib::visibleBox(QLatin1String("Signal Received"))->text();
        QVERIFY2(box.contains(QLatin1String("<td>SIGSEGV</td>")), qPrintable(box));
        QVERIFY2(box.contains(QLatin1String("<td>Segmentation fault</td>")), qPrintable(box));
        // The box being up does not show that the engine has finished handling the stop, so the
        // state and the marked line get waits of their own.
        QTRY_COMPARE_WITH_TIMEOUT(runControl->engine()->state(), InferiorStopOk, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(TestLib::markedLine(QLatin1String(source)), 17, 10000);
        // The box has to go before Continue, and the check for leftover boxes at the end would
        // find it too.
        TestLib::closeBoxes();
        QVERIFY(triggerEnabled("Debugger.Continue"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    const QString expected = QLatin1String("ending by ") + argument + QLatin1Char('\n');
    // The two texts must follow each other directly, so any message between the ending and the
    // session's end fails the row.
    QTRY_VERIFY2_WITH_TIMEOUT(output.text.contains(text + QLatin1String("\nDebugging has finished")),
                              qPrintable(output.text), 10000);
    // In the crash row this line is there only if the program wrote to a terminal, since the fault
    // comes before its buffer is flushed.
    const int line = output.text.indexOf(expected);
    QVERIFY2(line >= 0, qPrintable(output.text));
    QVERIFY(line < output.text.indexOf(text));
    QTRY_COMPARE_WITH_TIMEOUT(statusLine(), text, 5000);
    QVERIFY2(TestLib::visibleBoxTexts().isEmpty(),
             qPrintable(TestLib::visibleBoxTexts().join(QLatin1Char('\n'))));
}

// The command line engine's commands written while the program runs reach
// LLDB, not the program's input.
void tst_LldbSession::breakpointWhileRunning()
{
    QPointer<DebuggerRunControl> runControl = start("2", QLatin1String("wait"), false);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    // The program's own line proves that it is running before the state is compared without a
    // wait.
    QTRY_VERIFY2_WITH_TIMEOUT(output.text.contains(QLatin1String("ending by wait\n")),
                              qPrintable(output.text + logText().right(1500)), 30000);
    QCOMPARE(runControl->engine()->state(), InferiorRunOk);
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = QLatin1String(source);
    params.lineNumber = 19;
    breakHandler()->appendBreakpoint(params);
    QTRY_VERIFY2_WITH_TIMEOUT(TestLib::markedLine(QLatin1String(source)) == 19,
                              qPrintable(logText().right(2500)), 30000);
    QCOMPARE(runControl->engine()->state(), InferiorStopOk);
}

// Break at main stops at main's first line and leaves the breakpoint list
// as the user made it.
void tst_LldbSession::breakAtMain()
{
    QFETCH(QByteArray, engine);
    QPointer<DebuggerRunControl> runControl = start(engine, QLatin1String("5"), true);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *debugger = runControl->engine();
    QTRY_COMPARE_WITH_TIMEOUT(TestLib::markedLine(QLatin1String(source)), 14, 30000);
    QCOMPARE(debugger->state(), InferiorStopOk);
    QTRY_VERIFY_WITH_TIMEOUT(debugger->stackHandler()->stackSize() > 0, 10000);
    // Matches main with or without a parameter list behind it.
    QVERIFY(debugger->stackHandler()->frameAt(0).function.startsWith(QLatin1String("main")));
    QVERIFY(breakHandler()->allBreakpoints().isEmpty());
    // Nothing of the program has run yet.
    QVERIFY2(!output.text.contains(QLatin1String("ending by")), qPrintable(output.text));

    QVERIFY(triggerEnabled("Debugger.Continue"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    // One unbroken text: the program's line comes through whole, with the ending right after it.
    QTRY_VERIFY2_WITH_TIMEOUT(output.text.contains(QLatin1String(
                                  "ending by 5\nApplication exited with exit code 5\n")),
                              qPrintable(output.text), 10000);
}

// Detach ends the session and leaves the program running, no longer traced.
void tst_LldbSession::detach()
{
    QFETCH(QByteArray, engine);
    // Stopping at main first gives the test a process that is surely being traced when it looks
    // for it.
    QPointer<DebuggerRunControl> runControl = start(engine, QLatin1String("wait"), true);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    QTRY_COMPARE_WITH_TIMEOUT(TestLib::markedLine(QLatin1String(source)), 14, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixtureProcesses().size(), 1, 5000);
    const qint64 program = fixtureProcesses().first();
    // TracerPid is the process id of the tracer, and 0 when there is none.
    QVERIFY(procStatusField(program, "TracerPid") != "0");

    QVERIFY(triggerEnabled("Debugger.Detach"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    // Each engine has its own way to detach, and the log must show that the one asked for was
    // used.
    QVERIFY2(logText().contains(engine == "1" ? QLatin1String("detachInferior(")
                                              : QLatin1String("process detach")),
             qPrintable(logText().right(3000)));
    QVERIFY(!processGone(program));
    QTRY_COMPARE_WITH_TIMEOUT(procStatusField(program, "TracerPid"), QByteArray("0"), 10000);
    // Running on: not stopped, and not ended with the session.
    QTRY_VERIFY_WITH_TIMEOUT(!procStatusField(program, "State").startsWith('t')
                                 && !procStatusField(program, "State").startsWith('T'),
                             10000);
    // A process that is gone has an empty state, which passes the wait above, so its being alive
    // is checked once more.
    QVERIFY(!processGone(program));
    QVERIFY2(!output.text.contains(QLatin1String("Application exited")), qPrintable(output.text));
    ::kill(pid_t(program), SIGKILL);
}

int main(int argc, char **argv)
{
    // The tests use the plugin's actions, editors and breakpoint list, which is why they run
    // inside the application.
    tst_LldbSession test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_lldbsession.moc"
