/*
 * Tests how the debugger plugin's actions and handlers respond to the state of an engine, by
 * calling methods of the global dd directly and checking what changed. The engine is a recording
 * one: handlers that reach it leave method names in its calls list, which the tests compare with
 * an expected sequence. QtTest runs init() and cleanup() around each data row, so a row gets a new
 * engine, while dd and its actions last for the whole run. A typical test sets the engine state,
 * triggers dd, then reads calls, the enabled actions or the status label.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>
#include <utils/basetreeview.h>
#include <utils/proxyaction.h>
#include <utils/statuslabel.h>
#include <utils/savedaction.h>

#include <testlib/debuggertestengine.h>
#include <testlib/fakeproject.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/insidevortane.h>
#include <testlib/modalbox.h>

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

namespace {

// Bits handed to the engine that init() creates. Restart depends on 0x10000000, which
// restartNeedsCapability_data() takes out again; the bit 0x4000000 that addToWatchWindow_data()
// uses is not part of this mask.
const unsigned allCapabilities = 0x1 | 0x40 | 0x2000 | 0x400000 | 0x800000 | 0x10000000;

// The actions whose enabled state follows the engine, by a short name.
QMap<QString, QAction *> controlledActions()
{
    // The pointers are read from dd on each call and have to be non-null, because enabledActions()
    // dereferences them unchecked. A new entry also has to be added to the expected lists of
    // stateWalk_data() for the states that enable it.
    return {
        {"interrupt", dd->m_interruptAction},
        {"continue", dd->m_continueAction},
        {"exit", dd->m_exitAction},
        {"start", dd->m_startAction},
        {"startNoDeploy", dd->m_debugWithoutDeployAction},
        {"detach", dd->m_detachAction},
        {"abort", dd->m_abortAction},
        {"restart", dd->m_resetAction},
        {"step", dd->m_stepAction},
        {"next", dd->m_nextAction},
        {"stepOut", dd->m_stepOutAction},
        {"runToLine", dd->m_runToLineAction},
        {"runToFunction", dd->m_runToSelectedFunctionAction},
        {"jumpToLine", dd->m_jumpToLineAction},
        {"return", dd->m_returnFromFunctionAction},
        {"reverse", dd->m_reverseDirectionAction},
        {"break", dd->m_breakAction},
        {"watch", dd->m_addToWatchAction},
        {"watch2", dd->m_addToWatchAction2},
        {"startApp", dd->m_startAndDebugApplicationAction},
        {"qmlPort", dd->m_attachToQmlPortAction},
        {"core", dd->m_attachToCoreAction},
        {"remoteServer", dd->m_attachToRemoteServerAction},
        {"running", dd->m_attachToRunningApplicationAction},
        {"unstarted", dd->m_attachToUnstartedApplicationAction},
        {"instruction", settingAction(OperateByInstruction)},
        {"fullStack", settingAction(ReloadFullStack)},
        {"autoDeref", settingAction(AutoDerefPointers)},
    };
}

// QMap iterates in key order, so the result is sorted and can be compared directly with a list
// that went through QStringList::sort().
QStringList enabledActions()
{
    QStringList names;
    const QMap<QString, QAction *> actions = controlledActions();
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.value()->isEnabled())
            names << it.key();
    }
    return names;
}

// Finds the action behind a registered command id; null if there is no such command.
QAction *commandAction(const char *id)
{
    Core::Command *command = Core::ActionManager::command(Core::Id(id));
    return command ? command->action() : nullptr;
}

} // namespace

// QtTest finds the tests through the meta-object: a private slot without arguments runs as a test,
// and a slot of the same name with _data appended fills its table beforehand. A helper such as
// openEditor() therefore stays outside the slots section.
class tst_DebuggerActionState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stateWalk_data();
    void stateWalk();
    void repeatedStopAppliesAgainButNotReadyChangesNothing();
    void restartNeedsCapability_data();
    void restartNeedsCapability();
    void coreFileSession();
    void slaveEngineIsIgnored();

    void stepping_data();
    void stepping();
    void steppingWithoutSessionTouchesNoEngine();
    void plainHandlers_data();
    void plainHandlers();
    void reloadOnShow_data();
    void reloadOnShow();
    void threadBoxSelectsThread();
    void operateByInstructionToggled_data();
    void operateByInstructionToggled();

    void runToSelectedFunction_data();
    void runToSelectedFunction();
    void addToWatchWindow_data();
    void addToWatchWindow();
    void currentEditorEnablesBreakpoint();

    void startupProject();
    void deployVisibility();
    void reverseSettingWithoutButton();

private:
    void openEditor(const QString &text, int line, int selectionStart, int selectionLength);

    // The engine dd works with between init() and cleanup(). Tests that need an overridden method
    // switch dd to a local engine and then back to this one.
    std::unique_ptr<DebuggerTestEngine> m_engine;
    QTemporaryDir m_dir;
};

void tst_DebuggerActionState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(dd);
    // The window is built on first need; the action state needs its views.
    dd->ensureDebugWindow();
    QVERIFY(dd->m_debugWindowBuilt);
    // runToSelectedFunction() reads its messages from this label, so a missing one is caught here,
    // before that test dereferences it.
    QVERIFY(dd->m_statusLabel);
}

void tst_DebuggerActionState::init()
{
    // Watchers are shared by every engine and restored with it from the session.
    ProjectExplorer::SessionManager::setValue("Watchers", QStringList());
    m_engine = std::make_unique<DebuggerTestEngine>(DebuggerRunParameters(), allCapabilities);
    dd->switchToEngine(m_engine.get());
    // stepping() turns this option on, and it decides between stepping by line and by instruction,
    // so both init() and cleanup() put it back.
    settingAction(OperateByInstruction)->setValue(false);
    // Gives each row the same starting set of enabled actions, whichever test ran before. The
    // "NotReady after reset" row spells that set out.
    dd->resetActionsToInitialState();
}

void tst_DebuggerActionState::cleanup()
{
    // Leaves the next row without a current editor, which the jump to line and run to line rows of
    // plainHandlers_data() rely on.
    Core::EditorManager::closeAllEditors(false);
    // dd must let go of the engine before it is destroyed on the next line, or it would keep a
    // dangling pointer.
    dd->switchToEngine(nullptr);
    m_engine.reset();
    dd->setWaitCursor(false);
    settingAction(OperateByInstruction)->setValue(false);
}

void tst_DebuggerActionState::stateWalk_data()
{
    // An empty startProxy or hiddenStop means that this proxy is not checked. A startProxy that
    // begins with "Debugger." is a command id; the other values are keys of proxyTargets in
    // stateWalk().
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("startProxy");
    QTest::addColumn<QString>("hiddenStop");

    // The trailing space matters: more names are appended straight to this text, and without it
    // "autoDeref" and "continue" would merge into one name.
    const QString always = "startApp qmlPort core remoteServer running unstarted watch watch2 "
                           "break autoDeref ";
    // Sorts the names to match the order of enabledActions(), so a row may list them in whatever
    // order reads best.
    const auto names = [](const QString &text) {
        QStringList list = text.split(' ', Qt::SkipEmptyParts);
        list.sort();
        return list;
    };
    // The rows run in order: the walk an engine takes through a session.
    QTest::newRow("NotReady after reset") << 0
        << names("startApp qmlPort core remoteServer running unstarted watch watch2 "
                 "step next runToFunction autoDeref")
        << QString() << QString();
    // While stopped, the start proxy stands for continue and the hidden stop proxy for exit. In
    // the running row below both lead to interrupting, one through the registered command and one
    // through m_interruptAction.
    QTest::newRow("StopOk") << 14
        << names(always + "continue exit detach instruction abort restart step next stepOut "
                          "runToFunction runToLine return jumpToLine fullStack")
        << "Debugger.Continue" << "exit";
    QTest::newRow("RunOk") << 11 << names(always + "interrupt exit abort fullStack")
        << "Debugger.Interrupt" << "interrupt";
    QTest::newRow("StopOk again") << 14
        << names(always + "continue exit detach instruction abort restart step next stepOut "
                          "runToFunction runToLine return jumpToLine fullStack")
        << "Debugger.Continue" << "exit";
    // No startup project: the start actions stay off.
    QTest::newRow("Finished") << 22 << names(always)
        << "Debugger.Debug" << "notInterruptible";
    QTest::newRow("Unrunnable") << 9 << names(always + "exit abort fullStack")
        << "notInterruptible" << "exit";
    // Exit is off here, unlike in the row before, and the hidden stop proxy changes with it from
    // the exit action to the one that cannot interrupt.
    QTest::newRow("SetupRequested") << 4 << names(always + "abort fullStack")
        << "notInterruptible" << "notInterruptible";
}

void tst_DebuggerActionState::stateWalk()
{
    QFETCH(int, state);
    QFETCH(QStringList, enabled);
    QFETCH(QString, startProxy);
    QFETCH(QString, hiddenStop);

    // updateActionState() changes nothing in state 0, so this row really checks the reset. The two
    // start actions are turned off by hand because the expected list has neither, and an earlier
    // test may have left them on.
    if (state == 0) {
        dd->m_startAction->setEnabled(false);
        dd->m_debugWithoutDeployAction->setEnabled(false);
        dd->resetActionsToInitialState();
    }
    m_engine->setState(DebuggerState(state));
    dd->updateActionState(m_engine.get());
    QCOMPARE(enabledActions(), enabled);
    QVERIFY(!dd->m_reverseDirectionAction->isCheckable());
    // Refreshing the actions must not send any command to the engine.
    QVERIFY(m_engine->calls.isEmpty());

    const QMap<QString, QAction *> proxyTargets = {
        {"exit", dd->m_exitAction},
        {"interrupt", dd->m_interruptAction},
        {"notInterruptible", dd->m_notInterruptibleAction},
    };
    if (!startProxy.isEmpty()) {
        QAction *expected = startProxy.startsWith("Debugger.")
                ? commandAction(startProxy.toLatin1().constData())
                : proxyTargets.value(startProxy);
        // A misspelled key or an unregistered command gives null; without this check it would pass
        // unnoticed if the proxy had no action either.
        QVERIFY(expected);
        QCOMPARE(dd->m_startProxyAction->action(), expected);
    }
    if (!hiddenStop.isEmpty())
        QCOMPARE(dd->m_hiddenStopAction->action(), proxyTargets.value(hiddenStop));
}

void tst_DebuggerActionState::repeatedStopAppliesAgainButNotReadyChangesNothing()
{
    m_engine->setState(InferiorStopOk);
    dd->updateActionState(m_engine.get());
    // Spoils one action by hand. The second update for the same state has to repair it, so
    // updateActionState() may not skip a state just because it was applied before.
    dd->m_stepOutAction->setEnabled(false);
    dd->updateActionState(m_engine.get());
    QVERIFY(dd->m_stepOutAction->isEnabled());

    const QStringList before = enabledActions();
    // This state is the exception: the set left by the stop stays as it is. Getting back to the
    // initial set takes resetActionsToInitialState().
    m_engine->setState(DebuggerNotReady);
    dd->updateActionState(m_engine.get());
    QCOMPARE(enabledActions(), before);
}

void tst_DebuggerActionState::restartNeedsCapability_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<bool>("restart");
    // The first row sets nothing but the bit under test, the second everything else in the mask:
    // 0x10c02041 without 0x10000000 leaves 0xc02041. Together they show that this bit decides. The
    // u suffix gives the value exactly the column's type, which QTest requires.
    QTest::newRow("with") << 0x10000000u << true;
    QTest::newRow("without") << (allCapabilities & ~0x10000000u) << false;
}

void tst_DebuggerActionState::restartNeedsCapability()
{
    QFETCH(unsigned, capabilities);
    QFETCH(bool, restart);
    m_engine->setCapabilities(capabilities);
    m_engine->setState(InferiorStopOk);
    dd->updateActionState(m_engine.get());
    QCOMPARE(dd->m_resetAction->isEnabled(), restart);
}

void tst_DebuggerActionState::coreFileSession()
{
    // Set before the update, because the start mode changes the outcome. In stateWalk_data() the
    // StopOk row has detach enabled and the RunOk row lacks the instruction option; with a core
    // file it is the other way round for both.
    m_engine->runParameters().startMode = AttachCore;
    m_engine->setState(InferiorStopOk);
    dd->updateActionState(m_engine.get());
    QVERIFY(!dd->m_detachAction->isEnabled());
    QVERIFY(settingAction(OperateByInstruction)->isEnabled());

    m_engine->setState(InferiorRunOk);
    dd->updateActionState(m_engine.get());
    QVERIFY(settingAction(OperateByInstruction)->isEnabled());
}

void tst_DebuggerActionState::slaveEngineIsIgnored()
{
    DebuggerTestEngine master;
    m_engine->master = &master;
    m_engine->setState(InferiorStopOk);
    const QStringList before = enabledActions();
    // Has to be announced before the call that prints it. QtTest also fails the test when the
    // message does not arrive, so this checks that the assertion fires.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"!engine->isSlaveEngine\\(\\)\""));
    dd->updateActionState(m_engine.get());
    QCOMPARE(enabledActions(), before);
    // The local master dies on return, while m_engine lives until cleanup(), so the pointer is
    // cleared first.
    m_engine->master = nullptr;
}

void tst_DebuggerActionState::stepping_data()
{
    QTest::addColumn<bool>("byInstruction");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("step line") << false << false << QStringList{"resetLocation", "executeStep"};
    QTest::newRow("step instruction") << true << false
                                      << QStringList{"resetLocation", "executeStepI"};
    QTest::newRow("next line") << false << true << QStringList{"resetLocation", "executeNext"};
    QTest::newRow("next instruction") << true << true
                                      << QStringList{"resetLocation", "executeNextI"};
}

void tst_DebuggerActionState::stepping()
{
    QFETCH(bool, byInstruction);
    QFETCH(bool, next);
    QFETCH(QStringList, calls);
    settingAction(OperateByInstruction)->setValue(byInstruction);
    // The stopped state makes the handlers turn to the engine. In the initial state they would try
    // to run the startup project instead, as startupProject() shows.
    m_engine->setState(InferiorStopOk);
    if (next)
        dd->handleExecNext();
    else
        dd->handleExecStep();
    QCOMPARE(m_engine->calls, calls);

    // Step out is the same by instruction or not.
    m_engine->calls.clear();
    dd->handleExecStepOut();
    QCOMPARE(m_engine->calls, QStringList({"resetLocation", "executeStepOut"}));
}

void tst_DebuggerActionState::steppingWithoutSessionTouchesNoEngine()
{
    // Not ready: the startup project would be run with a break at main; there is none.
    dd->handleExecStep();
    dd->handleExecNext();
    QVERIFY(m_engine->calls.isEmpty());
}

void tst_DebuggerActionState::plainHandlers_data()
{
    // The slot is looked up by name, so it must exactly match a slot or invokable method that
    // takes no arguments. A typo fails the row at run time, not at compile time.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("calls");
    const QString reset = "resetLocation";
    QTest::newRow("continue") << "handleExecContinue" << QStringList{reset, "continueInferior"};
    QTest::newRow("interrupt") << "handleExecInterrupt"
                               << QStringList{reset, "requestInterruption"};
    QTest::newRow("detach") << "handleExecDetach" << QStringList{reset, "detachDebugger"};
    QTest::newRow("abort") << "handleAbort" << QStringList{reset, "abortDebugger"};
    QTest::newRow("reset") << "handleReset" << QStringList{reset, "restartProgram"};
    QTest::newRow("return") << "handleExecReturn"
                            << QStringList{reset, "executeReturnFromFunction"};
    // Exit and the two frame moves do not reset the location, so resetLocation is missing from
    // their lists. Down selects the called frame, up the caller.
    QTest::newRow("exit") << "handleExecExit" << QStringList{"exitDebugger"};
    QTest::newRow("frame down") << "handleFrameDown" << QStringList{"selectCalledFrame"};
    QTest::newRow("frame up") << "handleFrameUp" << QStringList{"selectCallerFrame"};
    // No editor: the location is reset and nothing else happens.
    QTest::newRow("jump to line") << "handleExecJumpToLine" << QStringList{reset};
    QTest::newRow("run to line") << "handleExecRunToLine" << QStringList{reset};
}

void tst_DebuggerActionState::plainHandlers()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, calls);
    m_engine->setState(InferiorStopOk);
    // Through the meta-object, as the actions reach them.
    QVERIFY(QMetaObject::invokeMethod(dd, slot.toLatin1().constData()));
    QCOMPARE(m_engine->calls, calls);
}

void tst_DebuggerActionState::reloadOnShow_data()
{
    // The number picks the handler: 0 for modules, 1 for registers, 2 for source files. A reload
    // takes both a view being shown and the stopped state 14; an empty call means that the engine
    // must get no request.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("call");
    QTest::newRow("modules stopped") << 0 << 14 << true << "reloadModules";
    QTest::newRow("modules running") << 0 << 11 << true << "";
    QTest::newRow("modules hidden") << 0 << 14 << false << "";
    QTest::newRow("registers stopped") << 1 << 14 << true << "reloadRegisters";
    QTest::newRow("registers running") << 1 << 11 << true << "";
    QTest::newRow("sources stopped") << 2 << 14 << true << "requestSourceFiles";
    QTest::newRow("sources running") << 2 << 11 << true << "";
}

void tst_DebuggerActionState::reloadOnShow()
{
    QFETCH(int, which);
    QFETCH(int, state);
    QFETCH(bool, on);
    QFETCH(QString, call);
    m_engine->setState(DebuggerState(state));
    if (which == 0)
        dd->reloadModulesOnShow(on);
    else if (which == 1)
        dd->reloadRegistersOnShow(on);
    else
        dd->reloadSourceFilesOnShow(on);
    // The empty case needs its own branch: QStringList("") would be a list with one empty entry,
    // not an empty list.
    QCOMPARE(m_engine->calls, call.isEmpty() ? QStringList() : QStringList(call));
}

void tst_DebuggerActionState::threadBoxSelectsThread()
{
    // Records the id it is given, so the test can tell which thread was picked.
    struct ThreadEngine : DebuggerTestEngine
    {
        void selectThread(ThreadId id) override { calls << QString::number(id.raw()); }
    };
    ThreadEngine engine;
    dd->switchToEngine(&engine);
    ThreadData first;
    first.id = ThreadId(7);
    ThreadData second;
    second.id = ThreadId(9);
    engine.threadsHandler()->setThreads({first, second});
    engine.calls.clear();
    // The argument is a position in the box, not a thread id: position 1 is the second entry,
    // whose id is 9.
    dd->onThreadBoxActivated(1);
    // The calls are copied and dd is switched back before the comparison. A failing QCOMPARE
    // returns at once, and dd would then still point to the local engine.
    const QStringList calls = engine.calls;
    dd->switchToEngine(m_engine.get());
    QCOMPARE(calls, QStringList("9"));
}

void tst_DebuggerActionState::operateByInstructionToggled_data()
{
    // The expected jump follows from the other columns: there must be a current frame, and either
    // on or usable must hold. The last row has on and usable both set, yet nothing happens for
    // lack of a frame.
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("hasFrame");
    QTest::addColumn<bool>("goes");
    QTest::newRow("on") << true << false << true << true;
    QTest::newRow("off, usable frame") << false << true << true << true;
    QTest::newRow("off, frame without debug information") << false << false << true << false;
    QTest::newRow("no current frame") << true << true << false << false;
}

void tst_DebuggerActionState::operateByInstructionToggled()
{
    QFETCH(bool, on);
    QFETCH(bool, usable);
    QFETCH(bool, hasFrame);
    QFETCH(bool, goes);
    // Returns itself as the C++ engine, which the handler needs before it acts. Each jump is
    // recorded with its function name and marker, so the frame below gives "gotoLocation work
    // marked".
    struct CppEngine : DebuggerTestEngine
    {
        DebuggerEngine *cppEngine() override { return this; }
        void gotoLocation(const Location &location) override
        {
            calls << "gotoLocation " + location.functionName()
                     + (location.needsMarker() ? " marked" : "");
        }
    };
    CppEngine engine;
    StackFrame frame;
    frame.function = "work";
    frame.usable = usable;
    engine.stackHandler()->setFrames(hasFrame ? StackFrames({frame}) : StackFrames());
    dd->switchToEngine(&engine);
    engine.calls.clear();
    dd->handleOperateByInstructionTriggered(on);
    const QStringList calls = engine.calls;
    dd->switchToEngine(m_engine.get());
    QCOMPARE(calls, goes ? QStringList("gotoLocation work marked") : QStringList());

    // The base engine has no C++ engine: nothing happens.
    m_engine->calls.clear();
    dd->handleOperateByInstructionTriggered(true);
    QVERIFY(m_engine->calls.isEmpty());
}

// Writes the text to a new file, opens it and places the cursor. The line is zero-based and counts
// only when selectionStart is negative; the cursor then goes to the end of that line with nothing
// selected. Otherwise the selection is measured in UTF-16 units from the start of the document,
// not of the line.
void tst_DebuggerActionState::openEditor(const QString &text, int line, int selectionStart,
                                         int selectionLength)
{
    // Keeps counting across tests, since their files share m_dir and a repeated name would
    // overwrite an earlier file.
    static int count = 0;
    const QString path = m_dir.filePath(QString("file%1.cpp").arg(++count));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the text to disk before the editor reads it.
    file.close();
    QVERIFY(Core::EditorManager::openEditor(path));
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    QVERIFY(editor);
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    QTextCursor cursor(widget->document()->findBlockByNumber(line));
    if (selectionStart >= 0) {
        // The first call places the anchor and the second moves the position away from it. A start
        // of 4 with a length of 12 selects characters 4 to 15.
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock);
    }
    widget->setTextCursor(cursor);
}

void tst_DebuggerActionState::runToSelectedFunction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("function"); // empty: "No function selected."

    // Without a selection the name is taken from the cursor's line: the word right before the
    // first parenthesis, or the last word if there is none. So "run(first(x))" gives "run", not
    // "first", and "foo_bar(x)" gives just "bar".
    QTest::newRow("call") << "int value = compute(a, b);\n" << 0 << -1 << 0 << "compute";
    QTest::newRow("underscore ends the name") << "foo_bar(x)\n" << 0 << -1 << 0 << "bar";
    QTest::newRow("second line") << "int a;\n  run(first(x));\n" << 1 << -1 << 0 << "run";
    QTest::newRow("no parenthesis") << "  total  \n" << 0 << -1 << 0 << "total";
    QTest::newRow("nothing before parenthesis") << "(a + b);\n" << 0 << -1 << 0 << "";
    QTest::newRow("Unicode letters") << "größe(1)\n" << 0 << -1 << 0 << "größe";
    // Two UTF-16 units each.
    const QString wide = QString::fromUtf8("\xf0\x9d\x94\xa3\xf0\x9d\x94\xac" "1");
    // The name is five UTF-16 units long, two surrogate pairs and a digit, so looking at single
    // units would not recognise its letters. The "1" above is a separate literal because a hex
    // escape would otherwise swallow it as another digit.
    QTest::newRow("letters beyond 16 bits") << "x = " + wide + "(2);\n" << 0 << -1 << 0 << wide;
    // A selection is used as a whole, so colons, the tilde and underscores survive, unlike in the
    // rows without one. Only blanks around it go: the next row selects two blanks, the eight
    // characters of "step_one" and two more blanks.
    QTest::newRow("selection") << "ns::Item::~Item();\n" << 0 << 0 << 15 << "ns::Item::~Item";
    QTest::newRow("selection trimmed") << "call  step_one  ;\n" << 0 << 4 << 12 << "step_one";
    // A line feed, semicolon or parenthesis inside the selection rules it out, and there is no
    // fallback to the line: "f(x)" gives no function here, although the rule for lines would find
    // "f".
    QTest::newRow("selection with line feed") << "alpha\nbeta\n" << 0 << 0 << 10 << "";
    QTest::newRow("selection with semicolon") << "a; shell\n" << 0 << 0 << 8 << "";
    QTest::newRow("selection with parenthesis") << "f(x)\n" << 0 << 0 << 4 << "";
}

void tst_DebuggerActionState::runToSelectedFunction()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, function);
    openEditor(text, line, selectionStart, selectionLength);
    m_engine->setState(InferiorStopOk);
    dd->handleExecRunToSelectedFunction();
    // Without a name the handler must stop before it touches the engine: not even resetLocation
    // may be recorded, and the status label gives the reason.
    const QStringList expected = function.isEmpty()
            ? QStringList()
            : QStringList({"resetLocation", "executeRunToFunction " + function});
    QCOMPARE(m_engine->calls, expected);
    const QString status = function.isEmpty()
            ? QString("No function selected.")
            : QString("Running to function \"%1\".").arg(function);
    QCOMPARE(dd->m_statusLabel->text(), status);
}

void tst_DebuggerActionState::addToWatchWindow_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QStringList>("watched");
    // Separates the two groups of rows. As it is not in allCapabilities, each row sets the
    // engine's whole mask itself.
    const unsigned complex = 0x4000000;
    QTest::newRow("selection") << 0u << "int x = value;\n" << 8 << 5 << QStringList("value");
    // Selects three blanks from position 7. Nothing remains to be watched, so no empty watcher may
    // appear.
    QTest::newRow("blank selection") << 0u << "int x =    ;\n" << 7 << 3 << QStringList();
    // Line breaks never reach the engine: both forms join the lines.
    QTest::newRow("plain over lines") << 0u << "a +\nb\n" << 0 << 5 << QStringList("a + b");
    // Characters 0 to 4 cover both lines. A text document keeps the break between them as U+2029
    // rather than "\n", and either way a single blank has to take its place.
    QTest::newRow("complex over lines") << complex << "a +\nb\n" << 0 << 5
                                        << QStringList("a + b");
    QTest::newRow("complex") << complex << "p->size()\n" << 0 << 9 << QStringList("p->size()");
    // With the bit set, expressions that would change the program are cut down or turned away:
    // "i++" is watched as "i", and "x = 5" adds nothing. The call p->size() above passes
    // unchanged.
    QTest::newRow("increment dropped") << complex << "i++\n" << 0 << 3 << QStringList("i");
    QTest::newRow("assignment refused") << complex << "x = 5\n" << 0 << 5 << QStringList();
}

void tst_DebuggerActionState::addToWatchWindow()
{
    QFETCH(unsigned, capabilities);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QStringList, watched);
    m_engine->setCapabilities(capabilities);
    openEditor(text, 0, selectionStart, selectionLength);
    m_engine->setState(InferiorStopOk);
    dd->handleAddToWatchWindow();
    // Compares the complete list, which works because init() empties the session's stored watchers
    // before it creates the engine.
    QCOMPARE(m_engine->watchHandler()->watcherExpressions(), watched);
}

void tst_DebuggerActionState::currentEditorEnablesBreakpoint()
{
    openEditor("int a;\n", 0, -1, 0);
    dd->onCurrentEditorChanged(Core::EditorManager::currentEditor());
    QVERIFY(dd->m_breakAction->isEnabled());
    // Null stands for no current editor, and the breakpoint action must go off again with it.
    dd->onCurrentEditorChanged(nullptr);
    QVERIFY(!dd->m_breakAction->isEnabled());
}

void tst_DebuggerActionState::startupProject()
{
    using namespace ProjectExplorer;
    // Declared before the project and thus destroyed after it, because the target is built on a
    // pointer to this kit.
    ProjectExplorer::Kit kit(Core::Id("Test.Kit"));
    auto project = std::make_unique<TestLib::FakeProject>("Proj");
    project->ownsTree = true;
    auto target = new Target(project.get(), &kit);
    auto rc = new TestLib::FakeRunConfiguration(target, "app");
    // The debugger runs local programs and Python scripts; this is a script.
    rc->setProperty("mainScript", QString("app.py"));
    target->addRunConfiguration(rc);
    target->setActiveRunConfiguration(rc);
    project->addTarget(target);
    // Also when a check fails: the session must not keep a deleted project.
    const auto unsetStartup = qScopeGuard([] { SessionManager::setStartupProject(nullptr); });

    // Both actions start out opposite to what is expected, so the checks below prove that
    // onStartupProjectChanged() set them.
    dd->m_startAction->setEnabled(false);
    dd->m_continueAction->setEnabled(true);
    SessionManager::setStartupProject(project.get());
    dd->onStartupProjectChanged(project.get());
    QVERIFY(dd->m_startAction->isEnabled());
    QVERIFY(dd->m_debugWithoutDeployAction->isEnabled());
    // An empty tool tip: the action shows its text.
    QCOMPARE(dd->m_startAction->toolTip(), QAction(dd->m_startAction->text()).toolTip());
    QVERIFY(!dd->m_continueAction->isEnabled());
    QCOMPARE(dd->m_startProxyAction->action(), commandAction("Debugger.Debug"));

    // No session: stepping offers to start with a break at main.
    dd->m_stepAction->setEnabled(false);
    dd->updateDebugActions();
    QVERIFY(dd->m_stepAction->isEnabled());
    QVERIFY(dd->m_nextAction->isEnabled());
    QCOMPARE(dd->m_stepAction->toolTip(), QString("Start \"Proj\" and break at function \"main()\""));

    // A session runs: the start and step actions stay as they are.
    m_engine->setState(InferiorRunOk);
    // Turned off by hand again. Without a session updateDebugActions() has just switched it on, so
    // its staying off shows that a running session keeps the method from touching it.
    dd->m_stepAction->setEnabled(false);
    dd->updateDebugActions();
    QVERIFY(!dd->m_stepAction->isEnabled());

    // Stepping without a session runs the startup project with a break at main.
    m_engine->setState(DebuggerNotReady);
    // The lambda fills this list by reference, so the connection is cut before the list goes out
    // of scope.
    QList<Core::Id> modes;
    auto connection = connect(ProjectExplorerPlugin::instance(),
                              &ProjectExplorerPlugin::aboutToExecuteProject, this,
                              [&modes](Project *, Core::Id mode) { modes << mode; });
    // The test kit has no debugger; its error box is closed.
    TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); }, 3000);
    dd->handleExecStep();
    // The run need not have started when the handler returns, so this keeps the event loop going
    // and checks again for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(modes.size(), 1, 10000);
    QCOMPARE(modes.first(), Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN));
    // The step went to the project run and not to the engine that dd still holds.
    QVERIFY(m_engine->calls.isEmpty());
    disconnect(connection);

    // The session drops the project first, then dd is told, and the project is deleted last. The
    // guard then merely sets null once more on return.
    SessionManager::setStartupProject(nullptr);
    dd->onStartupProjectChanged(nullptr);
    QVERIFY(!dd->m_startAction->isEnabled());
    QCOMPARE(dd->m_startAction->toolTip(), QString("No active project."));
    project.reset();
}

void tst_DebuggerActionState::deployVisibility()
{
    using namespace ProjectExplorer;
    // A copy, not a reference: it has to outlast both updates below and is written back at the
    // end.
    const ProjectExplorer::Internal::ProjectExplorerSettings saved = ProjectExplorerPlugin::projectExplorerSettings();
    ProjectExplorer::Internal::ProjectExplorerSettings settings = saved;
    settings.deployBeforeRun = false;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    dd->onProjectExplorerSettingsChanged();
    QVERIFY(!dd->m_debugWithoutDeployAction->isVisible());
    settings.deployBeforeRun = true;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    dd->onProjectExplorerSettingsChanged();
    QVERIFY(dd->m_debugWithoutDeployAction->isVisible());
    ProjectExplorerPlugin::updateProjectExplorerSettings(saved);
}

void tst_DebuggerActionState::reverseSettingWithoutButton()
{
    // The checks below need dd to be without its reverse tool button, so they do not apply when
    // this variable is set.
    if (qEnvironmentVariableIsSet("ORB_DEBUGGER_ENABLE_REVERSE"))
        QSKIP("Reverse debugging is offered here.");
    QVERIFY(!dd->m_reverseToolButton);
    for (bool on : {true, false}) {
        // One ignoreMessage() covers one message, so it is repeated in each pass. Turning the
        // setting on and turning it off must both run into the assertion.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^SOFT ASSERT: \"m_reverseToolButton\""));
        dd->onReverseDebuggingSettingChanged(on);
    }
    QVERIFY(!dd->m_reverseDirectionAction->isEnabled());
}

// The class uses Q_OBJECT in a .cpp file, so the generated .moc file is included at the end.
// Without it the meta-object would be undefined and the program would not link.
int main(int argc, char **argv)
{
    tst_DebuggerActionState test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggeractionstate.moc"
