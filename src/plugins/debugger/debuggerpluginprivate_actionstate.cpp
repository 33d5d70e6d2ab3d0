/*
 * Translates engine states into enabled actions, and triggered actions into calls on the current
 * engine. updateActionState does the first for a running session, resetActionsToInitialState and
 * updateDebugActions for the time without one. The handle slots do the second, mostly through
 * small helpers that take a DebuggerEngine member function and drop the position marker before
 * calling it. The start proxy and the hidden stop action are redirected with the state, so that
 * they fit what the program is doing.
 */
#include "debuggerpluginprivate.h"

#include "debuggerengine.h"
#include "debuggerruncontrol.h"
#include "localsandexpressionswindow.h"
#include "snapshothandler.h"
#include "sourceutils.h"
#include "stackhandler.h"
#include "threadshandler.h"
#include "watchhandler.h"
#include "watchutils.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>
#include <utils/basetreeview.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/proxyaction.h>
#include <utils/savedaction.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVariant>

using namespace ProjectExplorer;

namespace Debugger::Internal {

namespace {

// Null if there is no private object or no current engine, or if that engine has been deleted.
// Callers must test the result: some treat null as normal, others assert.
DebuggerEngine *currentEngine()
{
    return dd ? dd->m_currentEngine.data() : nullptr;
}

// Goes through the action manager, so the result is the action of the registered command, not the
// plugin's own QAction. It is null if the id is not registered.
QAction *commandAction(const char *id)
{
    Core::Command *command = Core::ActionManager::command(Core::Id(id));
    return command ? command->action() : nullptr;
}

void mirrorCommand(Utils::ProxyAction *proxy, const char *id)
{
    if (proxy)
        proxy->setAction(commandAction(id));
}

// A code without an action is skipped silently.
void enableSetting(int code, bool on)
{
    if (Utils::SavedAction *action = settingAction(code))
        action->setEnabled(on);
}

// Only a plain identifier path reaches the engine: anything else could carry
// further commands to a debugger that reads the name as part of a command line.
bool isFunctionPath(const QString &name)
{
    // Accepts "main", "Foo::bar" and "Foo::~Foo". It refuses an empty text, "a b",
    // "std::sort<int>" and "f(1)", as a space, angle bracket or parenthesis is not in the set, and
    // a colon only counts as part of a pair. The Unicode option belongs to the letter and digit
    // classes. The expression is static, so it is built only once.
    static const QRegularExpression path(
        QStringLiteral("^(?:[\\p{L}\\p{N}_~]|::)+$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return path.match(name).hasMatch();
}

// The run of letters and digits that ends the text. A letter beyond 16 bits
// is a surrogate pair, whose halves alone are no letters.
QString trailingWord(const QString &text)
{
    // Walks backwards from the end: for "int main" it stops at the space, at index 3, with start
    // at 4, and returns "main". A text that ends in a space or a bracket stops at once and gives
    // an empty string.
    int start = text.size();
    while (start > 0) {
        const QChar last = text.at(start - 1);
        // Both halves are judged as one character and then stepped over together, so the cut
        // cannot fall between them.
        if (last.isLowSurrogate() && start > 1 && text.at(start - 2).isHighSurrogate()) {
            if (!QChar::isLetterOrNumber(QChar::surrogateToUcs4(text.at(start - 2), last)))
                break;
            start -= 2;
        } else if (last.isLetterOrNumber()) {
            --start;
        } else {
            break;
        }
    }
    return text.mid(start);
}

// Most commands drop the current position marker before the engine moves on.
void resetLocationAnd(void (DebuggerEngine::*operation)())
{
    // The assertion covers commands that make sense only in a session. The operation is a member
    // function pointer, so each slot just names the engine call it stands for.
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->resetLocation();
    (engine->*operation)();
}

// Without a session there is nothing to step in: the startup project is run
// with a break at main instead.
void stepWith(void (DebuggerEngine::*byLine)(), void (DebuggerEngine::*byInstruction)())
{
    DebuggerEngine *engine = currentEngine();
    // An engine that is not ready counts as no session, just like a missing one.
    if (!engine || engine->state() == DebuggerNotReady) {
        ProjectExplorerPlugin::runStartupProject(
            Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN));
        return;
    }
    // The setting is read at each step, so switching between lines and instructions takes effect
    // with the next one.
    engine->resetLocation();
    (engine->*(boolSetting(OperateByInstruction) ? byInstruction : byLine))();
}

void atCurrentLine(void (DebuggerEngine::*operation)(const ContextData &))
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->resetLocation();
    TextEditor::BaseTextEditor *textEditor = TextEditor::BaseTextEditor::currentTextEditor();
    if (!textEditor)
        return;
    // The target is the line of the cursor in the current text editor. If no valid context can be
    // made from it, the engine is not asked.
    const ContextData location = getLocationContext(textEditor->textDocument(),
                                                    textEditor->currentLine());
    if (location.isValid())
        (engine->*operation)(location);
}

// The start actions follow whether the project can be debugged, saying why not.
void enableStartActions(Project *project)
{
    QString whyNot;
    const bool canRun = ProjectExplorerPlugin::checkRunnable(
        project, Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE), &whyNot);
    // On success the reason is emptied, so that an enabled action does not carry an explanation of
    // why it cannot run.
    if (canRun)
        whyNot.clear();
    dd->m_startAction->setEnabled(canRun);
    dd->m_startAction->setToolTip(Utils::richTextToolTip(whyNot));
    dd->m_debugWithoutDeployAction->setEnabled(canRun);
}

// A view shown while stopped gets fresh data; while running it would be stale at once.
void reloadWhenStopped(bool shown, void (DebuggerEngine::*reload)())
{
    // Hiding a view passes false and so reloads nothing, and neither does having no current
    // engine.
    DebuggerEngine *engine = currentEngine();
    if (shown && engine && engine->state() == InferiorStopOk)
        (engine->*reload)();
}

bool carriesLineBreak(const QString &text)
{
    // Text selected in a QTextCursor has U+2029 in place of line feeds, so looking for "\\n" alone
    // would miss a selection over several lines. The null character is refused too, as it ends a C
    // string.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0)
                || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return true;
    }
    return false;
}

} // namespace

// Called when an engine changes state. The views and the kind of engine are checked first; then
// one branch sets the run control actions for the state, and the rest is worked out from the state
// and the engine's capabilities. Since each call sets the actions anew, the result does not depend
// on the state before. A new action should likewise be set for every state, or it keeps its
// setting from an earlier one.
void DebuggerPluginPrivate::updateActionState(DebuggerEngine *engine)
{
    if (m_shuttingDown)
        return;
    ORB_ASSERT(engine, return);
    // An engine changing state means a session runs: its window is needed now.
    if (!m_debugWindowBuilt)
        ensureDebugWindow();
    if (!m_watchersView || !m_watchersView->model()) {
        ORB_ASSERT_STRING("m_watchersView->model()");
        return;
    }
    if (!m_returnView || !m_returnView->model()) {
        ORB_ASSERT_STRING("m_returnView->model()");
        return;
    }
    // A slave engine is refused, so that the actions follow the engine that leads the session.
    ORB_ASSERT(!engine->isSlaveEngine(), return);

    if (m_threadBox)
        m_threadBox->setCurrentIndex(engine->threadsHandler()->currentThreadIndex());

    const DebuggerState state = engine->state();
    // An engine that is not ready changes nothing below. The actions keep what
    // resetActionsToInitialState or updateDebugActions gave them.
    if (state == DebuggerNotReady)
        return;

    const bool isActive = state == InferiorSetupRequested || state == InferiorUnrunnable
            || state == InferiorRunOk || state == InferiorStopOk;
    const bool stopped = state == InferiorStopOk;
    // A core file has no live process, so there is nothing to detach from, but its instructions
    // can still be looked at.
    const bool coreSession = engine->runParameters().startMode == AttachCore;

    // Stopped: the start proxy now continues the program, and the hidden stop action ends the
    // session. Starting the project again is blocked until the session is over.
    if (stopped) {
        m_interruptAction->setEnabled(false);
        m_continueAction->setEnabled(true);
        m_exitAction->setEnabled(true);
        m_startAction->setEnabled(false);
        m_debugWithoutDeployAction->setEnabled(false);
        mirrorCommand(m_startProxyAction, "Debugger.Continue");
        m_hiddenStopAction->setAction(m_exitAction);
        if (m_localsAndExpressionsWindow)
            m_localsAndExpressionsWindow->setShowLocals(true);
    } else if (state == InferiorRunOk) {
        // Running: the start proxy and the hidden stop action both interrupt. The locals are
        // switched off until the program stops again.
        m_interruptAction->setEnabled(true);
        m_continueAction->setEnabled(false);
        m_exitAction->setEnabled(true);
        m_startAction->setEnabled(false);
        m_debugWithoutDeployAction->setEnabled(false);
        mirrorCommand(m_startProxyAction, "Debugger.Interrupt");
        m_hiddenStopAction->setAction(m_interruptAction);
        if (m_localsAndExpressionsWindow)
            m_localsAndExpressionsWindow->setShowLocals(false);
    } else if (state == DebuggerFinished) {
        // Finished: whether a new start is possible depends on the startup project, not on the
        // engine that has just ended.
        const bool canRun = ProjectExplorerPlugin::checkRunnable(
            SessionManager::startupProject(), Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE));
        m_interruptAction->setEnabled(false);
        m_continueAction->setEnabled(false);
        m_exitAction->setEnabled(false);
        m_startAction->setEnabled(canRun);
        m_debugWithoutDeployAction->setEnabled(canRun);
        mirrorCommand(m_startProxyAction, "Debugger.Debug");
        m_hiddenStopAction->setAction(m_notInterruptibleAction);
        // What belonged to the session is cleared here: the code model snapshot, the wait cursor
        // and the documents the debugger opened.
        m_codeModelSnapshot = CPlusPlus::Snapshot();
        setWaitCursor(false);
        closeDebuggerDocuments();
    } else if (state == InferiorUnrunnable) {
        // The program can be inspected but not continued, so exit stays enabled while continue and
        // interrupt do not, and the start proxy has no command to offer.
        m_interruptAction->setEnabled(false);
        m_continueAction->setEnabled(false);
        m_exitAction->setEnabled(true);
        m_startAction->setEnabled(false);
        m_debugWithoutDeployAction->setEnabled(false);
        m_startProxyAction->setAction(m_notInterruptibleAction);
        m_hiddenStopAction->setAction(m_exitAction);
        if (m_localsAndExpressionsWindow)
            m_localsAndExpressionsWindow->setShowLocals(true);
    } else {
        // The remaining states are passing ones, such as a setup under way. Run control is off
        // until the next state change; only abort, set further down, is left as a way out.
        m_interruptAction->setEnabled(false);
        m_continueAction->setEnabled(false);
        m_exitAction->setEnabled(false);
        m_startAction->setEnabled(false);
        m_debugWithoutDeployAction->setEnabled(false);
        m_startProxyAction->setAction(m_notInterruptibleAction);
        m_hiddenStopAction->setAction(m_notInterruptibleAction);
    }

    // These begin sessions of their own, so a session already under way does not block them.
    m_startAndDebugApplicationAction->setEnabled(true);
    m_attachToQmlPortAction->setEnabled(true);
    m_attachToCoreAction->setEnabled(true);
    m_attachToRemoteServerAction->setEnabled(true);
    m_attachToRunningApplicationAction->setEnabled(true);
    m_attachToUnstartedApplicationAction->setEnabled(true);

    // Choosing another thread needs a program that holds still, or one that cannot run at all.
    if (m_threadBox)
        m_threadBox->setEnabled(state == InferiorStopOk || state == InferiorUnrunnable);

    m_detachAction->setEnabled(stopped && !coreSession);

    // Calls the user back if another application is in front when the program stops; the time is
    // in milliseconds.
    if (stopped)
        QApplication::alert(Core::ICore::mainWindow(), 3000);

    // Both are needed: an engine that can step backwards and the user's setting.
    m_reverseDirectionAction->setEnabled(engine->hasCapability(CapReverseStepping)
                                         && boolSetting(EnableReverseDebugging));

    m_addToWatchAction->setEnabled(true);
    m_addToWatchAction2->setEnabled(true);
    m_breakAction->setEnabled(true);

    // Needs disassembly from the engine and code that holds still. A core session passes in any
    // state, so instructions can be viewed although it never reaches the stopped state.
    enableSetting(OperateByInstruction,
                  engine->hasCapability(CapDisassemblyView)
                  && (stopped || coreSession));

    // Wider than exit: during a setup request, for instance, exit is disabled and abort is
    // enabled, so a session that hangs can still be ended.
    m_abortAction->setEnabled(state != DebuggerNotReady && state != DebuggerFinished);
    m_resetAction->setEnabled((stopped || state == DebuggerNotReady)
                              && engine->hasCapability(CapResetInferior));

    m_stepAction->setEnabled(stopped || state == DebuggerNotReady);
    m_nextAction->setEnabled(stopped || state == DebuggerNotReady);
    // Clears the text from updateDebugActions, which speaks of starting the project or says why it
    // cannot be started, and does not apply within a session.
    m_stepAction->setToolTip(QString());
    m_nextAction->setToolTip(QString());

    m_stepOutAction->setEnabled(stopped);
    m_runToSelectedFunctionAction->setEnabled(stopped);
    // This and the next two depend on the engine as well as the state, since not every engine
    // offers these operations.
    m_runToLineAction->setEnabled(stopped && engine->hasCapability(CapRunToLine));
    m_returnFromFunctionAction->setEnabled(stopped
                                           && engine->hasCapability(CapReturnFromFunction));
    m_jumpToLineAction->setEnabled(stopped && engine->hasCapability(CapJumpToLine));

    enableSetting(AutoDerefPointers, true);
    enableSetting(ReloadFullStack, isActive);

    const bool idle = state == DebuggerNotReady || state == InferiorUnrunnable
            || state == InferiorStopOk || state == DebuggerFinished;
    if (!idle)
        setWaitCursor(true);
}

// Sets the actions for the time without a session. The start action and the one without deploying
// are left out on purpose of this method: they depend on the project and are set by
// enableStartActions. Instruction mode, exit, abort, reset, interrupt and continue all need an
// engine and are disabled.
void DebuggerPluginPrivate::resetActionsToInitialState()
{
    // The windows do not exist before the Debug window is built; they start hidden.
    if (m_debugWindowBuilt) {
        if (m_watchersWindow)
            m_watchersWindow->setVisible(false);
        if (m_returnWindow)
            m_returnWindow->setVisible(false);
    }
    setWaitCursor(false);
    m_reverseDirectionAction->setChecked(false);
    m_reverseDirectionAction->setEnabled(false);
    DebuggerToolTipManager::closeAll();

    m_startAndDebugApplicationAction->setEnabled(true);
    m_attachToQmlPortAction->setEnabled(true);
    m_attachToCoreAction->setEnabled(true);
    m_attachToRemoteServerAction->setEnabled(true);
    m_attachToRunningApplicationAction->setEnabled(true);
    m_attachToUnstartedApplicationAction->setEnabled(true);
    m_detachAction->setEnabled(false);

    m_addToWatchAction->setEnabled(true);
    m_addToWatchAction2->setEnabled(true);
    m_breakAction->setEnabled(false);
    enableSetting(OperateByInstruction, false);

    m_exitAction->setEnabled(false);
    m_abortAction->setEnabled(false);
    m_resetAction->setEnabled(false);
    m_interruptAction->setEnabled(false);
    m_continueAction->setEnabled(false);

    // Step and next stay enabled although nothing runs, because stepWith then starts the project
    // and breaks at main.
    m_stepAction->setEnabled(true);
    m_stepOutAction->setEnabled(false);
    m_runToLineAction->setEnabled(false);
    m_runToSelectedFunctionAction->setEnabled(true);
    m_returnFromFunctionAction->setEnabled(false);
    m_jumpToLineAction->setEnabled(false);
    m_nextAction->setEnabled(true);

    enableSetting(AutoDerefPointers, true);
    enableSetting(ReloadFullStack, false);
}

// First looks for a session that belongs to the project and makes it current; only if there are no
// sessions does it prepare the actions for a new start. Null stands for no startup project.
void DebuggerPluginPrivate::onStartupProjectChanged(Project *project)
{
    RunConfiguration *activeRc = nullptr;
    if (project) {
        Target *target = project->activeTarget();
        // A project without an active target, or below without an active run configuration, cannot
        // be matched to a session, so the actions stay as they are.
        if (!target)
            return;
        activeRc = target->activeRunConfiguration();
        if (!activeRc)
            return;
    }
    if (!m_snapshotHandler)
        return;
    // The first session with the same run configuration wins. An engine without a run control has
    // a null configuration, which can only match when the project is null.
    for (int i = 0, n = m_snapshotHandler->size(); i < n; ++i) {
        DebuggerEngine *engine = m_snapshotHandler->at(i);
        if (!engine)
            continue;
        DebuggerRunControl *runControl = engine->runControl();
        RunConfiguration *rc = runControl ? runControl->runConfiguration() : nullptr;
        if (rc == activeRc) {
            m_snapshotHandler->setCurrentIndex(i);
            updateActionState(engine);
            return;
        }
    }
    // Other sessions are under way, so the actions go on following the current one.
    if (m_snapshotHandler->size() != 0)
        return;

    m_interruptAction->setEnabled(false);
    m_continueAction->setEnabled(false);
    m_exitAction->setEnabled(false);
    enableStartActions(project);
    mirrorCommand(m_startProxyAction, "Debugger.Debug");
}

void DebuggerPluginPrivate::onCurrentEditorChanged(Core::IEditor *editor)
{
    // The cast gives null for a null editor too, so closing the last editor disables the action.
    m_breakAction->setEnabled(qobject_cast<TextEditor::BaseTextEditor *>(editor) != nullptr);
}

void DebuggerPluginPrivate::onProjectExplorerSettingsChanged()
{
    // If deploying before a run is switched off, a plain start does not deploy either, and the
    // separate action would add nothing.
    m_debugWithoutDeployAction->setVisible(
        ProjectExplorerPlugin::projectExplorerSettings().deployBeforeRun);
}

void DebuggerPluginPrivate::onReverseDebuggingSettingChanged(const QVariant &value)
{
    const bool on = value.toBool();
    // The tool bars come with the Debug window; the button there follows the setting.
    const bool buttonLater = !m_debugWindowBuilt
            && qEnvironmentVariableIsSet("ORB_DEBUGGER_ENABLE_REVERSE");
    if (!buttonLater) {
        ORB_ASSERT(m_reverseToolButton, return);
        m_reverseToolButton->setVisible(on);
    }
    // Unchecked whichever way the setting changes, so the direction is forward until the user
    // chooses reverse anew.
    m_reverseDirectionAction->setChecked(false);
    m_reverseDirectionAction->setEnabled(on);
}

void DebuggerPluginPrivate::onThreadBoxActivated(int index)
{
    // The box shows the threads in the order of the handler's rows, so the index can be passed to
    // threadAt directly.
    if (DebuggerEngine *engine = currentEngine())
        engine->selectThread(engine->threadsHandler()->threadAt(index));
}

void DebuggerPluginPrivate::reloadModulesOnShow(bool on)
{
    reloadWhenStopped(on, &DebuggerEngine::reloadModules);
}

void DebuggerPluginPrivate::reloadRegistersOnShow(bool on)
{
    reloadWhenStopped(on, &DebuggerEngine::reloadRegisters);
}

void DebuggerPluginPrivate::reloadSourceFilesOnShow(bool on)
{
    reloadWhenStopped(on, &DebuggerEngine::requestSourceFiles);
}

// Sets the start, step and next actions by asking whether the startup project can run. Step and
// next are checked separately with the run mode that breaks at main, since that is the mode
// stepWith starts them in.
void DebuggerPluginPrivate::updateDebugActions()
{
    DebuggerEngine *engine = currentEngine();
    // From here on the actions belong to updateActionState, which knows the engine's state.
    if (engine && engine->state() != DebuggerNotReady)
        return;

    Project *project = SessionManager::startupProject();
    enableStartActions(project);

    // A selected session decides about step and next itself; only the start actions were to be
    // refreshed.
    if (m_snapshotHandler && m_snapshotHandler->currentIndex() >= 0)
        return;
    QString whyNotStep;
    const bool canStep = ProjectExplorerPlugin::checkRunnable(
        project, Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN),
        &whyNotStep);
    m_stepAction->setEnabled(canStep);
    m_nextAction->setEnabled(canStep);
    QString toolTip;
    if (canStep) {
        ORB_ASSERT(project, return);
        // A project name is free text and could contain characters that read as markup, hence the
        // plain text variant. The reason in the other branch goes through the rich text one, as in
        // enableStartActions.
        toolTip = Utils::plainTextToolTip(
            tr("Start \"%1\" and break at function \"main()\"").arg(project->displayName()));
    } else {
        toolTip = Utils::richTextToolTip(whyNotStep);
    }
    m_stepAction->setToolTip(toolTip);
    m_nextAction->setToolTip(toolTip);
}

void DebuggerPluginPrivate::handleExecDetach()
{
    resetLocationAnd(&DebuggerEngine::detachDebugger);
}

void DebuggerPluginPrivate::handleExecContinue()
{
    // The marker goes first, since the position it shows no longer holds once the program runs.
    resetLocationAnd(&DebuggerEngine::continueInferior);
}

void DebuggerPluginPrivate::handleExecInterrupt()
{
    resetLocationAnd(&DebuggerEngine::requestInterruption);
}

void DebuggerPluginPrivate::handleAbort()
{
    resetLocationAnd(&DebuggerEngine::abortDebugger);
}

void DebuggerPluginPrivate::handleReset()
{
    resetLocationAnd(&DebuggerEngine::restartProgram);
}

void DebuggerPluginPrivate::handleExecStep()
{
    // Without a session this starts the project instead; see stepWith.
    stepWith(&DebuggerEngine::executeStep, &DebuggerEngine::executeStepI);
}

void DebuggerPluginPrivate::handleExecNext()
{
    stepWith(&DebuggerEngine::executeNext, &DebuggerEngine::executeNextI);
}

void DebuggerPluginPrivate::handleExecStepOut()
{
    resetLocationAnd(&DebuggerEngine::executeStepOut);
}

void DebuggerPluginPrivate::handleExecReturn()
{
    resetLocationAnd(&DebuggerEngine::executeReturnFromFunction);
}

void DebuggerPluginPrivate::handleExecJumpToLine()
{
    atCurrentLine(&DebuggerEngine::executeJumpToLine);
}

void DebuggerPluginPrivate::handleExecRunToLine()
{
    atCurrentLine(&DebuggerEngine::executeRunToLine);
}

// The name comes from the selection or, if that is empty, from the cursor's line. It must pass
// isFunctionPath before it goes to the engine, wherever it came from.
void DebuggerPluginPrivate::handleExecRunToSelectedFunction()
{
    TextEditor::BaseTextEditor *textEditor = TextEditor::BaseTextEditor::currentTextEditor();
    ORB_ASSERT(textEditor, return);
    const QTextCursor cursor = textEditor->textCursor();
    QString functionName = cursor.selectedText().trimmed();
    if (functionName.isEmpty()) {
        // The name before the first "(" that has one, as far back as letters and digits go.
        const QStringList parts = cursor.block().text().trimmed().split(QLatin1Char('('));
        // For "int main(int argc)" the first part is "int main", which gives "main". For "if
        // (foo(1))" the parts are "if ", "foo" and "1))": the first ends in a space and gives
        // nothing, so the second is taken and the result is "foo".
        for (const QString &part : parts) {
            functionName = trailingWord(part);
            if (!functionName.isEmpty())
                break;
        }
    }
    // Also catches the case that no name was found, since the pattern needs at least one
    // character.
    if (!isFunctionPath(functionName)) {
        showStatus(tr("No function selected."), -1);
        return;
    }
    showStatus(tr("Running to function \"%1\".").arg(functionName), -1);
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->resetLocation();
    engine->executeRunToFunction(functionName);
}

// Takes the selected text, or else the expression at the cursor, reduces it to what the engine can
// evaluate and adds it to the watchers of the current engine.
void DebuggerPluginPrivate::handleAddToWatchWindow()
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    TextEditor::BaseTextEditor *textEditor = TextEditor::BaseTextEditor::currentTextEditor();
    if (!textEditor)
        return;
    const QTextCursor cursor = textEditor->textCursor();
    QString expression = cursor.selectedText();
    if (expression.isEmpty())
        expression = expressionAtCursor(textEditor->editorWidget(), cursor.position());
    // An engine that evaluates complex expressions gets the text with only the obvious side
    // effects taken out; for others it is cut down to a simple expression. Either can leave
    // nothing, which is why the test for empty comes after this step.
    if (engine->hasCapability(CapWatchComplexExpressions))
        expression = stripObviousSideEffects(expression);
    else
        expression = simplifyCppExpression(expression);
    expression = expression.trimmed();
    // A line break would end the expression in the engine's command and start another.
    if (expression.isEmpty() || carriesLineBreak(expression))
        return;
    engine->watchHandler()->addWatcher(expression);
}

void DebuggerPluginPrivate::handleExecExit()
{
    // Without an engine there is nothing to exit, so unlike in resetLocationAnd a null engine is
    // not reported. The marker is not reset here either.
    if (DebuggerEngine *engine = currentEngine())
        engine->exitDebugger();
}

void DebuggerPluginPrivate::handleFrameDown()
{
    if (DebuggerEngine *engine = currentEngine())
        engine->selectCalledFrame();
}

void DebuggerPluginPrivate::handleFrameUp()
{
    if (DebuggerEngine *engine = currentEngine())
        engine->selectCallerFrame();
}

// Shows the current frame again after the switch, so that the editor changes between source and
// instructions without waiting for the next step.
void DebuggerPluginPrivate::handleOperateByInstructionTriggered(bool operateByInstructionTriggered)
{
    DebuggerEngine *engine = currentEngine();
    // Asks for the C++ engine, as the current engine may be one that has no instructions of its
    // own to show.
    DebuggerEngine *cppEngine = engine ? engine->cppEngine() : nullptr;
    if (!cppEngine)
        return;
    // A negative index means that no frame is selected, so there is no place to go to.
    if (cppEngine->stackHandler()->currentIndex() < 0)
        return;
    const StackFrame frame = cppEngine->stackHandler()->currentFrame();
    // Switching on moves in any case. Switching off moves only if the frame reports itself usable;
    // otherwise the view stays where it is.
    if (operateByInstructionTriggered || frame.isUsable())
        cppEngine->gotoLocation(Location(frame, true));
}

} // namespace Debugger::Internal
