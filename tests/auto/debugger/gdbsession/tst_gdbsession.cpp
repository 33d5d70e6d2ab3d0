// Whole sessions with the real gdb, started as the Debug menu starts them:
// run parameters into the plugin's run control, the run control into the
// project explorer. What is checked is what the user sees: the location
// mark, the Debugger Log, Application Output and the end of the session.
// GDBSESSION_DUMP_LOG=1 prints the Debugger Log of a failed test function.
#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/gdb/gdbengine.h>
#include <debugger/logwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/ioutputpane.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <utils/statuslabel.h>

#include <testlib/debuggerwindow.h>
#include <testlib/dialoganswerer.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/insidevortane.h>
#include <testlib/messageboxes.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>
#include <testlib/runcontroloutput.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::RunControl;

namespace {

using TestLib::logText;
using TestLib::statusLine;
using TestLib::triggerEnabled;

using TestLib::closeBoxes;
using TestLib::markedLine;
using TestLib::visibleBoxTexts;

// Output still queued for the log is shown first, so none of an earlier
// session's lines comes after the clearing.
bool logSettled()
{
    // Without a log window there is nothing to wait for.
    if (!dd || !dd->m_logWindow)
        return true;
    // A running timer in the log window means text is still queued. init() polls this before it
    // calls clearLog().
    for (QTimer *timer : dd->m_logWindow->findChildren<QTimer *>()) {
        if (timer->isActive())
            return false;
    }
    return true;
}

void clearLog()
{
    if (dd && dd->m_logWindow) {
        // The window can have more than one text pane, and they are emptied together, since a
        // leftover line in one could satisfy a later check.
        for (QPlainTextEdit *pane : dd->m_logWindow->findChildren<QPlainTextEdit *>())
            pane->clear();
    }
}

// The text of the Application Output pane's current tab.
QString applicationOutput()
{
    // Looked up by object name through the plugin manager. If a step on the way from pane to tab
    // to window fails, the result is an empty string, so a caller that polls simply tries again.
    QObject *pane = ExtensionSystem::PluginManager::objectByName(QLatin1String("AppOutputPane"));
    auto outputPane = qobject_cast<Core::IOutputPane *>(pane);
    auto tabs = outputPane ? outputPane->outputWidget(nullptr)->findChild<QTabWidget *>() : nullptr;
    auto window = tabs ? qobject_cast<Core::OutputWindow *>(tabs->currentWidget()) : nullptr;
    return window ? window->toPlainText() : QString();
}

bool processGone(qint64 pid)
{
    // A zombie still has its folder; its state letter is 'Z'.
    QFile stat(QString::fromLatin1("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The process name stands in parentheses and may itself hold blanks or a ")". In "123 (a) b) Z
    // 1" only the last ")" ends the name, and the state letter comes two characters after it.
    const int close = text.lastIndexOf(')');
    // If the process goes away between open and read, the text may be empty and the answer false.
    // The callers poll, and on the next round the file no longer opens.
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

} // namespace

// Each test starts a session with start(), follows it by polling engine state, location mark and
// log, and waits for the run control's finished signal. The sessions run one after another in the
// same plugin, so log, boxes and engine have to be back at rest between them; init() and cleanup()
// see to that.
class tst_GdbSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void breaksAtMainStepsAndExits();
    void runControlFromTheEditor();
    void runToLineLeavesOneLocationMark();
    void programOutputReachesApplicationOutput();
    void executableInAnOddFolder();
    void interruptAndAbort();
    void restartWhileStopped();
    void crashStopsWithSignalBox();
    void programEndStaysOnStatusLine_data();
    void programEndStaysOnStatusLine();
    void missingGdbEndsCleanly_data();
    void missingGdbEndsCleanly();
    void brokenGdbEndsCleanly_data();
    void brokenGdbEndsCleanly();
    void hungGdbEndsOnAbort();

private:
    // Starts `program` under gdb through the plugin's run control; null on failure.
    DebuggerRunControl *start(const QString &program, const QString &arguments, bool breakOnMain,
                              const QString &gdb);

    QString m_gdb;
};

void tst_GdbSession::initTestCase()
{
    m_gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    // Ending a running session asks first; the user agrees.
    DebuggerRunControl::setStopQuestion([](const QString &, const QString &, bool *) {
        return true;
    });
}

void tst_GdbSession::init()
{
    QTRY_VERIFY_WITH_TIMEOUT(logSettled(), 5000);
    clearLog();
}

void tst_GdbSession::cleanup()
{
    // The log has to be printed before the next init() clears it.
    if (QTest::currentTestFailed() && qEnvironmentVariableIsSet("GDBSESSION_DUMP_LOG"))
        qWarning().noquote() << logText();
    closeBoxes();
    // A failed test leaves its session behind; the next starts from none.
    if (currentEngine() && currentEngine()->state() != DebuggerNotReady
        && currentEngine()->state() != DebuggerFinished) {
        triggerEnabled("Debugger.Abort");
    }
    // No engine, one that was never started and one that has finished all count as rest. Without
    // this wait the next test could start while the old session is still shutting down.
    QTRY_VERIFY_WITH_TIMEOUT(!currentEngine() || currentEngine()->state() == DebuggerNotReady
                                 || currentEngine()->state() == DebuggerFinished,
                             10000);
}

DebuggerRunControl *tst_GdbSession::start(const QString &program, const QString &arguments,
                                          bool breakOnMain, const QString &gdb)
{
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(program, gdb);
    rp.processArgs = arguments;
    QString error;
    // The wish to stop at main is carried by the mode given when the run control is created.
    // startRunControl() below gets the plain debug mode in both cases.
    const Core::Id mode(breakOnMain ? ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN
                                    : ProjectExplorer::Constants::DEBUG_RUN_MODE);
    DebuggerRunControl *runControl = createDebuggerRunControl(rp, nullptr, &error, mode);
    // The reason for a failure goes to the test output, and the caller's QVERIFY on the null
    // pointer then ends the test.
    if (!runControl) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    ProjectExplorer::ProjectExplorerPlugin::startRunControl(
        runControl, ProjectExplorer::Constants::DEBUG_RUN_MODE);
    return runControl;
}

void tst_GdbSession::breaksAtMainStepsAndExits()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    // The argument 3 comes back as the program's exit code, which is checked at the end. The
    // QPointer turns null if the run control is deleted once it has finished.
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_BASIC, "3", true, m_gdb);
    QVERIFY(runControl);
    // Set up right after the start, so the one finished signal cannot be missed.
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();
    QVERIFY(qobject_cast<GdbEngine *>(engine));

    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 21, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("-exec-run")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("ENGINE SUCCESSFULLY STARTED")),
                             5000);

    // F10 twice: over the two calls of sum.
    QVERIFY(triggerEnabled("Debugger.NextLine"));
    // The mark is awaited before the state: right after the command the engine may still report
    // the old stop, and only the moved mark proves that the step took place.
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 22, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QVERIFY(triggerEnabled("Debugger.NextLine"));
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 24, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("-exec-next")), 5000);

    // A command typed in the log's command line, as the user types it.
    QVERIFY(dd && dd->m_logWindow);
    auto commandLine = dd->m_logWindow->findChild<QLineEdit *>();
    QVERIFY(commandLine);
    commandLine->setText(QLatin1String("print 6*7"));
    QTest::keyClick(commandLine, Qt::Key_Return);
    // gdb numbers printed values from 1 in each session, so "$1" also shows that nothing before
    // this command used up a number. The state check after it shows that the command left the
    // program stopped.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("$1 = 42")), 5000);
    QCOMPARE(engine->state(), InferiorStopOk);

    QVERIFY(triggerEnabled("Debugger.Continue"));
    QTRY_VERIFY_WITH_TIMEOUT(
        logText().contains(QLatin1String("Application exited with exit code 3")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(runControl.isNull() || !runControl->isRunning());
    // 0 stands for no mark: it has to go away with the session.
    QCOMPARE(markedLine(source), 0);
    QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('\n')));
}

// Run to line, step out, run to the function under the cursor, step into,
// return at once and jump, as the Debug menu does them at the editor's cursor.
void tst_GdbSession::runControlFromTheEditor()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_BASIC, QString(), true, m_gdb);
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 21, 5000);
    // Stopping at main has opened the source and made it current. The cursor commands below act on
    // this editor.
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);

    // Each step: the command at the cursor's line, then the mark's new line.
    const struct {
        // 0 leaves the cursor where it is, for the commands that work from the stopped program and
        // not from the cursor.
        int cursorLine;
        const char *command;
        int markLine;
    } steps[] = {
        {7, "Debugger.RunToLine", 7},
        {0, "Debugger.StepOut", 15},
        {15, "Debugger.RunToSelectedFunction", 7},
        {0, "Debugger.StepLine", 8},
        {0, "Debugger.ReturnFromFunction", 15},
        {16, "Debugger.JumpToLine", 16},
    };
    // The engine's own temporary breakpoints are not the user's: none shows.
    QSignalSpy breakpointRows(breakHandler(), &QAbstractItemModel::rowsInserted);
    for (const auto &step : steps) {
        if (step.cursorLine)
            editor->gotoLine(step.cursorLine);
        // The command's name is the failure text, as the line number alone would not tell which
        // round of the loop failed.
        QVERIFY2(triggerEnabled(step.command), step.command);
        QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), step.markLine, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
        QVERIFY2(breakpointRows.isEmpty(), step.command);
    }
    // Shows how run to line works: a temporary breakpoint, which gdb removes by itself once it is
    // hit.
    QVERIFY(logText().contains(QLatin1String("tbreak \"basic.cpp\":7")));
    QVERIFY(logText().contains(QLatin1String("-exec-return")));

    QVERIFY(triggerEnabled("Debugger.Stop"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
}

// Every line of the source's open document with a location mark.
static QList<int> markedLines(const QString &fileName)
{
    QList<int> lines;
    // Compared in canonical form, so a path through a symbolic link still finds its document.
    const QString path = QFileInfo(fileName).canonicalFilePath();
    for (Core::IDocument *document : Core::DocumentModel::openedDocuments()) {
        auto text = qobject_cast<TextEditor::TextDocument *>(document);
        if (!text || QFileInfo(text->filePath().toString()).canonicalFilePath() != path)
            continue;
        for (TextEditor::TextMark *mark : text->marks()) {
            if (mark->category() == Core::Id("Debugger.Mark.Location"))
                lines.append(mark->lineNumber());
        }
    }
    // marks() need not be in line order; sorting makes the comparison with a fixed list reliable.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Into sum, out again, over the line, then run to a line below: one mark
// stands where the program stopped, and it moves with the next step.
void tst_GdbSession::runToLineLeavesOneLocationMark()
{
    const QString source = QLatin1String(VORTANE_GDB_BASIC_SOURCE);
    BreakpointParameters atFirstCall(BreakpointByFileAndLine);
    atFirstCall.fileName = source;
    atFirstCall.lineNumber = 21;
    breakHandler()->appendBreakpoint(atFirstCall);
    // A failed check returns from the function at once. The guard still removes the breakpoint,
    // which would otherwise stop the programs of later tests.
    const auto removeBreakpoint = qScopeGuard([] {
        for (const Breakpoint &bp : breakHandler()->allBreakpoints())
            bp.removeBreakpoint();
    });
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_BASIC, QString(), false, m_gdb);
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 21, 5000);
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);

    const struct {
        int cursorLine;
        const char *command;
        int markLine;
    } steps[] = {
        {0, "Debugger.StepLine", 13},
        {0, "Debugger.StepOut", 21},
        {0, "Debugger.NextLine", 22},
        {24, "Debugger.RunToLine", 24},
        {0, "Debugger.NextLine", 26},
    };
    for (const auto &step : steps) {
        if (step.cursorLine)
            editor->gotoLine(step.cursorLine);
        QVERIFY2(triggerEnabled(step.command), step.command);
        QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), step.markLine, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
        // Compares the full list, so a mark left behind on an earlier line fails the test even if
        // the new one is right.
        QTRY_COMPARE_WITH_TIMEOUT(markedLines(source), QList<int>{step.markLine}, 5000);
    }

    QVERIFY(triggerEnabled("Debugger.Stop"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(markedLines(source), QList<int>());
}

void tst_GdbSession::programOutputReachesApplicationOutput()
{
    // Quoted as a shell would take them; nothing in them runs.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString touched = scratch.filePath(QLatin1String("X"));
    // If a shell expanded this, it would create the file "touched", whose absence is checked after
    // the run.
    const QString substitution = QLatin1String("$(touch ") + touched + QLatin1Char(')');
    // Three arguments after unquoting: a, then "b c" as one word, then the single-quoted
    // substitution taken literally.
    QPointer<DebuggerRunControl> runControl
        = start(VORTANE_GDB_OUTPUT, "a \"b c\" '" + substitution + "'", false, m_gdb);
    QVERIFY(runControl);
    // Collects what the run control reports from the program. It is attached before the event loop
    // runs again, so early output is not lost.
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(output.program.contains(QLatin1String("to standard error")), 5000);
    QString text = output.program;
    // A terminal ends lines with CR LF; without the CRs the expected text fits either way.
    text.remove(QLatin1Char('\r'));
    // One block with line breaks, so number, order and borders of the arguments are checked
    // together.
    QVERIFY2(text.contains("argc 3\narg [a]\narg [b c]\narg [" + substitution + "]\n"),
             qPrintable(text));
    QVERIFY(!QFileInfo::exists(touched));
    QTRY_VERIFY_WITH_TIMEOUT(applicationOutput().contains(QLatin1String("arg [b c]")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("Application exited normally")),
                             5000);
}

// Blanks, quotes and a backslash in the program's path reach gdb intact.
void tst_GdbSession::executableInAnOddFolder()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = scratch.filePath(QLatin1String("a \"b\" c\\d $(touch Y)"));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QLatin1String("/basic");
    // QFile::copy() takes over the permissions, so the copy can be executed.
    QVERIFY(QFile::copy(QLatin1String(VORTANE_GDB_BASIC), program));
    QPointer<DebuggerRunControl> runControl = start(program, "3", true, m_gdb);
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();

    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);
    // The debug information in the copy still names the original source, so the mark appears there
    // and not in the odd folder.
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(QLatin1String(VORTANE_GDB_BASIC_SOURCE)), 21, 5000);
    QVERIFY(triggerEnabled("Debugger.Continue"));
    QTRY_VERIFY_WITH_TIMEOUT(
        logText().contains(QLatin1String("Application exited with exit code 3")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // "touch Y" would create the file in whatever directory the command ran in, so both the
    // current directory and the scratch folder are checked.
    QVERIFY(!QFileInfo::exists(QLatin1String("Y")));
    QVERIFY(!QFileInfo::exists(scratch.filePath(QLatin1String("Y"))));
}

void tst_GdbSession::interruptAndAbort()
{
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_SLEEPER, QString(), false, m_gdb);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    auto engine = qobject_cast<GdbEngine *>(runControl->engine());
    QVERIFY(engine);

    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorRunOk, 15000);
    // The line shows that the program itself is running; a state of InferiorRunOk can come before
    // its first output.
    QTRY_VERIFY_WITH_TIMEOUT(output.program.contains(QLatin1String("sleeping")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(engine->inferiorPid() > 0, 5000);
    // Both process ids are taken now, since after the abort the engine may no longer be there to
    // ask.
    const qint64 inferior = engine->inferiorPid();
    const qint64 gdb = engine->gdbProcess().processId();
    QVERIFY(gdb > 0);

    // Shift+F5 while running interrupts; SIGINT is ours and shows no box.
    QVERIFY(triggerEnabled("Debugger.Interrupt"));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 10000);
    // That something does not appear cannot be polled for, so a fixed time is given for a late box
    // to show.
    QTest::qWait(200); // a box would come from the stop's own handling
    QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('\n')));

    // F5 goes on, and a second interrupt stops it again.
    QVERIFY(triggerEnabled("Debugger.Continue"));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorRunOk, 10000);
    QVERIFY(triggerEnabled("Debugger.Interrupt"));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 10000);
    QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('\n')));

    // Aborts from the stopped state. The end of the run control is not enough: gdb and the program
    // are checked separately, so that neither lives on as an orphan.
    QVERIFY(triggerEnabled("Debugger.Abort"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(gdb), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(inferior), 10000);
}

// Restart Debugging while the program is stopped runs it again from the start
// in the same session.
void tst_GdbSession::restartWhileStopped()
{
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_SLEEPER, QString(), false, m_gdb);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();
    QTRY_VERIFY_WITH_TIMEOUT(output.program.contains(QLatin1String("sleeping")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(engine->inferiorPid() > 0, 5000);
    // Kept for comparison: after the restart the id has to be a different one, and this process
    // has to be gone.
    const qint64 first = engine->inferiorPid();
    QVERIFY(triggerEnabled("Debugger.Interrupt"));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 10000);

    // Begins only here, so the checks below concern the restart and not the start or the
    // interrupt.
    TestLib::MessageLog messages;
    QVERIFY(triggerEnabled("Debugger.Reset"));
    // The program prints the word once per run, so a count of 2 means that it ran again from the
    // beginning and was not merely continued.
    QTRY_COMPARE_WITH_TIMEOUT(output.program.count(QLatin1String("sleeping")), 2, 10000);
    // The test for above 0 is needed because the id may be unset for a moment between the old
    // process and the new one.
    QTRY_VERIFY_WITH_TIMEOUT(engine->inferiorPid() > 0 && engine->inferiorPid() != first, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorRunOk, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(first), 5000);
    // Still 0: the run control has to live through the restart, otherwise this would be a new
    // session.
    QCOMPARE(finished.count(), 0);
    QVERIFY2(!logText().contains(QLatin1String("UNEXPECTED STATE")), qPrintable(logText()));
    // The restart moves the state machine only along its own transitions.
    QVERIFY2(messages.softAssertions().isEmpty(), qPrintable(messages.softAssertions().join(QLatin1Char('\n'))));
    QVERIFY2(messages.warnings().filter(QLatin1String("UNEXPECTED STATE TRANSITION")).isEmpty(),
             qPrintable(messages.warnings().join(QLatin1Char('\n'))));

    QVERIFY(triggerEnabled("Debugger.Abort"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
}

void tst_GdbSession::crashStopsWithSignalBox()
{
    const QString source = QLatin1String(VORTANE_GDB_CRASH_SOURCE);
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_CRASH, QString(), false, m_gdb);
    QVERIFY(runControl);
    TestLib::RunControlOutput output(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();

    // The box does not hold the session: the stop is shown behind it.
    QTRY_VERIFY_WITH_TIMEOUT(!visibleBoxTexts().filter(QLatin1String("SIGSEGV")).isEmpty(),
                             15000);
    QVERIFY2(visibleBoxTexts().filter(QLatin1String("SIGSEGV")).first().startsWith(
                 QLatin1String("Signal Received: ")),
             qPrintable(visibleBoxTexts().join('\n')));
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(markedLine(source), 8, 5000);
    QVERIFY(output.program.contains(QLatin1String("about to crash")));
    // Closed here so that the check for boxes at the end sees only those that stopping the
    // debugger might open.
    closeBoxes();
    auto gdbEngine = qobject_cast<GdbEngine *>(engine);
    QVERIFY(gdbEngine);
    // Read before stopping, while the engine still knows both processes.
    const qint64 gdb = gdbEngine->gdbProcess().processId();
    const qint64 inferior = engine->inferiorPid();
    QVERIFY(gdb > 0 && inferior > 0);

    // Stop Debugger: the program is killed, then gdb is asked to end and does.
    QVERIFY(triggerEnabled("Debugger.Stop"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(gdb), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(inferior), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("NOTE: ENGINE SHUTDOWN OK")), 5000);
    // This text would mean that gdb had not ended when asked and had to be killed, which an
    // orderly stop must not need.
    QVERIFY2(!logText().contains(QLatin1String("KILLING IT")), qPrintable(logText().right(2000)));
    QVERIFY(visibleBoxTexts().isEmpty());
}

void tst_GdbSession::programEndStaysOnStatusLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("crashes");
    QTest::addColumn<QString>("text");
    QTest::newRow("exit code") << QString(VORTANE_GDB_BASIC) << "3" << false
                               << "Application exited with exit code 3";
    QTest::newRow("normally") << QString(VORTANE_GDB_BASIC) << QString() << false
                              << "Application exited normally";
    QTest::newRow("signal") << QString(VORTANE_GDB_CRASH) << QString() << true
                            << "Application exited after receiving signal SIGSEGV";
}

// The end of the program is the last word on the status line and in
// Application Output. A program stopped by a SIGSEGV dies of it on Continue,
// as it would without the debugger, instead of stopping again.
void tst_GdbSession::programEndStaysOnStatusLine()
{
    QFETCH(QString, program);
    QFETCH(QString, arguments);
    QFETCH(bool, crashes);
    QFETCH(QString, text);
    QPointer<DebuggerRunControl> runControl = start(program, arguments, false, m_gdb);
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    DebuggerEngine *engine = runControl->engine();
    // Stays 0 for programs that end by themselves, and the process check at the end is then
    // skipped.
    qint64 inferior = 0;
    if (crashes) {
        QTRY_VERIFY_WITH_TIMEOUT(!visibleBoxTexts().filter(QLatin1String("SIGSEGV")).isEmpty(),
                                 15000);
        QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 5000);
        // The signal's box has to go before the program continues, because the check at the end
        // accepts no box.
        closeBoxes();
        // Taken during the stop, the last moment at which the process is sure to exist.
        inferior = engine->inferiorPid();
        QVERIFY(inferior > 0);
        QVERIFY(triggerEnabled("Debugger.Continue"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    // Compared as a whole, so a later message on the status line, such as one from the shutdown,
    // would fail the test.
    QTRY_COMPARE_WITH_TIMEOUT(statusLine(), text, 5000);
    // The two texts are joined by a single line break: nothing may be printed between the
    // program's end and the closing line.
    QTRY_VERIFY_WITH_TIMEOUT(applicationOutput().contains(text + "\nDebugging has finished"),
                             5000);
    QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('\n')));
    if (inferior)
        QTRY_VERIFY_WITH_TIMEOUT(processGone(inferior), 5000);
}

void tst_GdbSession::missingGdbEndsCleanly_data()
{
    QTest::addColumn<QString>("gdb");
    QTest::addColumn<QString>("text");
    // The expected text ends at the opening quote, because the name of the binary format that
    // follows depends on the program.
    QTest::newRow("none") << QString()
                          << "There is no GDB binary available for binaries in format \"";
    // The empty text means that the wording is left open; a box of some kind is still required.
    QTest::newRow("absent file") << "/nonexistent/gdb" << QString();
}

void tst_GdbSession::missingGdbEndsCleanly()
{
    QFETCH(QString, gdb);
    QFETCH(QString, text);
    // Set up before start(), since the message may come up as a dialog during the start and has to
    // be answered for the call to return.
    TestLib::DialogAnswerer answerer;
    QPointer<DebuggerRunControl> runControl = start(VORTANE_GDB_BASIC, QString(), true, gdb);
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    // The run control may already be deleted when the first round looks. The null pointer then
    // counts as the end, and it is tested before the object is used.
    QTRY_VERIFY_WITH_TIMEOUT(runControl.isNull() || finished.count() == 1, 10000);
    QVERIFY(runControl.isNull() || !runControl->isRunning());

    // The reason can come in a dialog that the answerer has already closed or in a box that is
    // still open, so both sources are joined.
    const QStringList boxes = answerer.texts + visibleBoxTexts();
    QVERIFY2(!boxes.isEmpty(), "no box tells why");
    if (!text.isEmpty())
        QVERIFY2(boxes.join('\n').contains(text), qPrintable(boxes.join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("ADAPTER START FAILED")), 5000);
    QVERIFY(!logText().contains(QLatin1String("ENGINE SUCCESSFULLY STARTED")));
}

// The fake gdb, told how to misbehave.
void tst_GdbSession::brokenGdbEndsCleanly_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("no python")
        << QByteArray("nopython")
        << "The selected build of GDB does not support Python scripting.\n"
           "It cannot be used in Vortane.";
    // The fake gdb dies without saying why, so only the presence of a box is checked and not its
    // text.
    QTest::newRow("crash") << QByteArray("crash") << QString();
}

void tst_GdbSession::brokenGdbEndsCleanly()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, text);
    // Has to be set before start(), so that the fake gdb finds it in its environment.
    qputenv("FAKEGDB_MODE", mode);
    // Unset also when a check fails and returns early; otherwise the next test with the fake gdb
    // would inherit this mode.
    const auto unset = qScopeGuard([] { qunsetenv("FAKEGDB_MODE"); });
    TestLib::DialogAnswerer answerer;
    QPointer<DebuggerRunControl> runControl
        = start(VORTANE_GDB_BASIC, QString(), true, QLatin1String(VORTANE_FAKEGDB));
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    QTRY_VERIFY_WITH_TIMEOUT(runControl.isNull() || finished.count() == 1, 15000);

    QStringList boxes;
    // Assigned inside the polled expression, so boxes holds the texts of the successful try for
    // the check below.
    QTRY_VERIFY_WITH_TIMEOUT(!(boxes = answerer.texts + visibleBoxTexts()).isEmpty(), 5000);
    if (!text.isEmpty())
        QVERIFY2(boxes.join('\n').contains(text), qPrintable(boxes.join('\n')));
    // The failure has to come before the program is run, and this message must not have been
    // logged.
    QVERIFY(!logText().contains(QLatin1String("INFERIOR STARTED")));
}

// gdb answers nothing once started: the first Abort asks it to end, the
// second kills it.
void tst_GdbSession::hungGdbEndsOnAbort()
{
    qputenv("FAKEGDB_MODE", "silent");
    const auto unset = qScopeGuard([] { qunsetenv("FAKEGDB_MODE"); });
    QPointer<DebuggerRunControl> runControl
        = start(VORTANE_GDB_BASIC, QString(), true, QLatin1String(VORTANE_FAKEGDB));
    QVERIFY(runControl);
    QSignalSpy finished(runControl.data(), &RunControl::finished);
    auto engine = qobject_cast<GdbEngine *>(runControl->engine());
    QVERIFY(engine);
    // The furthest this session gets: with no answer from gdb the engine stays in this state,
    // which makes it a firm point for the aborts.
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorSetupRequested, 10000);
    // Read while the engine is sure to exist; after the second abort only the number is left to
    // check with.
    const qint64 gdb = engine->gdbProcess().processId();
    QVERIFY(gdb > 0);

    QVERIFY(triggerEnabled("Debugger.Abort"));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QLatin1String("ABORTING DEBUGGER. FIRST TIME.")),
                             5000);
    // The first abort is only a request, and a silent gdb does not follow it, so the session must
    // still be open at this point.
    QCOMPARE(finished.count(), 0);
    QVERIFY(triggerEnabled("Debugger.Abort"));
    QTRY_VERIFY_WITH_TIMEOUT(runControl.isNull() || finished.count() == 1, 10000);
    // The end of the session alone does not prove that the process was killed, so the id noted
    // above is checked as well.
    QTRY_VERIFY_WITH_TIMEOUT(processGone(gdb), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        logText().contains(QLatin1String("ABORTING DEBUGGER. SECOND TIME.")), 5000);
}

int main(int argc, char **argv)
{
    tst_GdbSession test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_gdbsession.moc"
