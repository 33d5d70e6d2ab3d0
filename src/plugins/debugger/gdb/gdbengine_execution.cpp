/*
 * Runs, steps, jumps and interrupts the debugged program by sending gdb commands and moving the
 * engine's state machine along with the replies. The execute functions start from InferiorStopOk,
 * announce the requested run and send a command; a reply handler then confirms the run, returns to
 * the stopped state or declares the inferior ill. Error replies are told apart by the wording of
 * gdb's message, and some of them lead to a retry by instruction. Interrupting goes the other way,
 * from InferiorStopRequested, through gdb, the device or a direct local break.
 */
#include "gdbengine.h"

#include "../contextdata.h"
#include "../debuggeractions.h"
#include "../debuggerrunparameters.h"
#include "../procinterrupt.h"
#include "../stackhandler.h"

#include <core/icore.h>
#include <utils/orbassert.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace Debugger::Internal {

// A macro so that the file and line passed on are those of the caller; the do-while makes it one
// statement, usable in an unbraced if.
#define CHECK_STATE(s) do { checkState(s, __FILE__, __LINE__); } while (0)

// The common start of a run-control operation after its barrier: the state
// machine told, then the user.
static void prologue(GdbEngine *engine, const QString &status)
{
    // Moves the state to InferiorRunRequested, which the reply handlers expect. It has to happen
    // before the command is sent.
    engine->notifyInferiorRunRequested();
    engine->showStatusMessage(status, 5000);
}

void GdbEngine::executeStep()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    prologue(this, tr("Step requested..."));
    // With a QML frame on top, gdb's own step would work on the native code beneath, so the script
    // side does the stepping.
    if (isMixedQmlFrame()) {
        DebuggerCommand cmd("executeStep", ScriptCall | ExpectsRunning);
        cmd.callback = [this](const DebuggerResponse &r) { handleStepReply(r); };
        runCommand(cmd);
        return;
    }
    // The reverse commands are gdb's console commands, the forward ones come from its machine
    // interface. Both replies go to the same handler, so the fallback to an instruction step
    // covers both directions.
    DebuggerCommand cmd(isReverseDebugging() ? "reverse-step" : "-exec-step", ExpectsRunning);
    cmd.callback = [this](const DebuggerResponse &r) { handleStepReply(r); };
    runCommand(cmd);
}

void GdbEngine::executeStepOut()
{
    CHECK_STATE(InferiorStopOk);
    // Sent before the barrier on purpose: its reply is of no interest.
    runCommand(DebuggerCommand("-stack-select-frame 0", DroppableResult));
    setTokenBarrier();
    prologue(this, tr("Finish function requested..."));
    if (isMixedQmlFrame()) {
        runCommand(DebuggerCommand("executeStepOut", ScriptCall | ExpectsRunning));
        return;
    }
    // Shares the handler of continue, which knows the error gdb gives for a finish in the
    // outermost frame.
    runCommand(DebuggerCommand("-exec-finish", ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleExecuteContinue(r); }));
    // Harmless behind the finish; droppable, as nothing waits for its reply
    // and a step right after the stop must be able to set its barrier.
    runCommand(DebuggerCommand("print 32", DroppableResult));
}

void GdbEngine::executeNext()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    prologue(this, tr("Step next requested..."));
    if (isMixedQmlFrame()) {
        runCommand(DebuggerCommand("executeNext", ScriptCall | ExpectsRunning));
        return;
    }
    // Differs from executeStep in running over calls; its handler falls back to executeNextI and
    // so keeps that behaviour.
    runCommand(DebuggerCommand(isReverseDebugging() ? "reverse-next" : "-exec-next",
                               ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleNextReply(r); }));
}

void GdbEngine::executeStepI()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    prologue(this, tr("Step by instruction requested..."));
    // Needs no line information, which is why handleStepReply can turn to it when a step by line
    // finds no function bounds.
    runCommand(DebuggerCommand(isReverseDebugging() ? "reverse-stepi" : "-exec-step-instruction",
                               ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleExecuteContinue(r); }));
}

void GdbEngine::executeNextI()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    prologue(this, tr("Step next instruction requested..."));
    runCommand(DebuggerCommand(isReverseDebugging() ? "reverse-nexti" : "-exec-next-instruction",
                               ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleExecuteContinue(r); }));
}

// Pops the frame without running the rest of the function. gdb therefore answers done and not
// running, and needs a handler of its own.
void GdbEngine::executeReturnFromFunction()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    prologue(this, tr("Immediate return from function requested..."));
    runCommand(DebuggerCommand("-exec-return", ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleExecuteReturn(r); }));
}

void GdbEngine::handleExecuteReturn(const DebuggerResponse &response)
{
    if (response.resultClass == ResultDone) {
        // No stop record announces the new position, so the stop is notified here. The full
        // refresh follows because the popped frame made the stack and the locals stale.
        notifyInferiorStopOk();
        updateAll();
        return;
    }
    notifyInferiorRunFailed();
}

void GdbEngine::continueInferior()
{
    CHECK_STATE(InferiorStopOk);
    setTokenBarrier();
    // Taken and cleared before anything is sent, so one stop passes its signal at most once and
    // the next continue starts without it.
    const QByteArray signal = m_signalToPass;
    m_signalToPass.clear();
    if (signal.isEmpty()) {
        continueInferiorInternal();
        return;
    }
    // The thread that stopped with the signal gets it as the program would
    // without a debugger; later ones stop without reaching it, as before.
    runCommand(DebuggerCommand("handle " + signal + " pass"));
    continueInferiorInternal();
    // Has to come behind the continue: sent earlier, it would take the pass back before the
    // program resumes. For SIGUSR1 gdb receives handle SIGUSR1 pass, the continue, then handle
    // SIGUSR1 nopass stop print.
    runCommand(DebuggerCommand("handle " + signal + " nopass stop print"));
}

// Sets no barrier of its own; continueInferior and executeRunToFunction do that first, because
// both send other commands ahead of the continue.
void GdbEngine::continueInferiorInternal()
{
    CHECK_STATE(InferiorStopOk);
    prologue(this, tr("Running requested..."));
    // Confirms that the prologue really moved the state, as handleExecuteContinue relies on it.
    CHECK_STATE(InferiorRunRequested);
    const DebuggerCommand::Callback callback = [this](const DebuggerResponse &r) {
        handleExecuteContinue(r);
    };
    if (isMixedQmlFrame())
        runCommand(DebuggerCommand("executeContinue", ScriptCall | ExpectsRunning, callback));
    else
        runCommand(DebuggerCommand("-exec-continue", ExpectsRunning, callback));
}

// A line break would end the command early and let the rest run as a second
// one (gdb's "shell" among them); a NUL would cut it.
static bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
            || text.contains(QChar(0));
}

void GdbEngine::executeRunToLine(const ContextData &data)
{
    CHECK_STATE(InferiorStopOk);
    // Worked out before the barrier and the state change, so an unusable location leaves the
    // engine stopped as it was.
    const QByteArray location = contextLocation(data);
    if (location.isEmpty())
        return;
    setTokenBarrier();
    prologue(this, tr("Run to line %1 requested...").arg(data.lineNumber));
    // The breakpoint must be in place before the program runs, otherwise it could pass the line.
    insertOwnTemporaryBreakpoint(location);
    runCommand(DebuggerCommand("continue", ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleRunToLineReply(r); }));
}

void GdbEngine::executeRunToFunction(const QString &functionName)
{
    CHECK_STATE(InferiorStopOk);
    // Refused before the state changes, so the engine simply stays stopped and only the log tells
    // why.
    if (functionName.trimmed().isEmpty() || holdsLineBreak(functionName)) {
        showMessage(QLatin1String("RUN TO FUNCTION REFUSED: THE NAME HOLDS A LINE BREAK OR IS EMPTY"),
                    ChannelError);
        return;
    }
    setTokenBarrier();
    // The -t makes the breakpoint temporary: gdb deletes it at the first hit, so it does not stop
    // later calls of the function.
    runCommand(DebuggerCommand("-break-insert -t " + quoteCommandArgument(functionName.toLatin1())));
    showStatusMessage(tr("Run to function %1 requested...").arg(functionName), 5000);
    continueInferiorInternal();
}

void GdbEngine::executeJumpToLine(const ContextData &data)
{
    CHECK_STATE(InferiorStopOk);
    const QByteArray location = contextLocation(data);
    if (location.isEmpty())
        return;
    // A jump resumes the program at the target and does not stop there by itself; the breakpoint
    // on the target does that.
    insertOwnTemporaryBreakpoint(location);
    notifyInferiorRunRequested();
    runCommand(DebuggerCommand("jump" + location, ExpectsRunning,
                               [this](const DebuggerResponse &r) { handleJumpReply(r); }));
}

QByteArray GdbEngine::addressLocation(quint64 address)
{
    // The star makes gdb read the number as an address: 0x401000 becomes *0x401000.
    return "*0x" + QByteArray::number(address, 16);
}

QString GdbEngine::shortFileLocation(const QString &fileName) const
{
    // Prefers the short name stored for this path. Without one the bare file name is used, so
    // /src/app/main.cpp becomes main.cpp.
    const QString known = m_fullToShortName.value(fileName);
    if (!known.isEmpty())
        return known;
    return QFileInfo(fileName).fileName();
}

// Turns a context into a gdb location, or into an empty array that callers must take as a refusal.
// An address wins over file and line because it is exact, while one line can belong to several
// pieces of code.
QByteArray GdbEngine::contextLocation(const ContextData &data) const
{
    if (data.address)
        return addressLocation(data.address);
    const QString file = shortFileLocation(data.fileName);
    if (file.isEmpty() || holdsLineBreak(file)) {
        showMessage(QLatin1String("NO USABLE LOCATION FOR: ") + data.fileName, ChannelError);
        return QByteArray();
    }
    // Only the file name is quoted, the line number stays outside: main.cpp and 42 give the quoted
    // name followed by :42.
    return quoteCommandArgument(file.toLocal8Bit()) + ':' + QByteArray::number(data.lineNumber);
}

// --- replies

void GdbEngine::handleExecuteContinue(const DebuggerResponse &response)
{
    // Serves continue, finish and both instruction steps, so the branches below cover errors of
    // all of them.
    CHECK_STATE(InferiorRunRequested);
    if (response.resultClass == ResultRunning) {
        notifyInferiorRunOk();
        return;
    }
    const QByteArray msg = response.data["msg"].data();
    if (msg.startsWith("Cannot find bounds of current function")) {
        notifyInferiorRunFailed();
        // The failed run may let a pending shutdown go on, and then the state is no longer
        // InferiorStopOk. The check for dying therefore stands between the notification and the
        // state check.
        if (isDying())
            return;
        CHECK_STATE(InferiorStopOk);
        showStatusMessage(tr("Stopped."), 5000);
        reloadStack();
    } else if (msg.startsWith("Cannot access memory at address")) {
        // Everything follows from the next asynchronous record.
    } else if (msg.startsWith("\"finish\" not meaningful in the outermost frame")) {
        notifyInferiorRunFailed();
        if (isDying())
            return;
        CHECK_STATE(InferiorStopOk);
        showStatusMessage(QString::fromLocal8Bit(msg), 5000);
        // The finish had nowhere to go, so the view returns to the frame the user was in.
        gotoLocation(Location(stackHandler()->currentFrame(), true));
    } else if (msg.startsWith("Cannot execute this command while the selected thread is running.")) {
        reportExecutionError(QString::fromLocal8Bit(msg));
        // Another thread state is in the way but gdb itself still works, so the engine goes back
        // to stopped and the user can try again.
        notifyInferiorRunFailed();
    } else {
        reportExecutionError(QString::fromLocal8Bit(msg));
        // For an unknown message nothing is known about the program's state, so it is not treated
        // as a plain return to stopped.
        notifyInferiorIll();
    }
}

void GdbEngine::handleStepReply(const DebuggerResponse &response)
{
    // Tested before the state check, because after an early stop the state is already
    // InferiorStopOk and the check for InferiorRunRequested would fail.
    if (response.resultClass == ResultDone) {
        // The stop came first and was handled already.
        ORB_CHECK(state() == InferiorStopOk);
        return;
    }
    CHECK_STATE(InferiorRunRequested);
    if (response.resultClass == ResultRunning) {
        notifyInferiorRunOk();
        return;
    }
    const QByteArray msg = response.data["msg"].data();
    // These messages mean that gdb could not work out the range of the current line, as happens in
    // code without debug information. One instruction can still be stepped there.
    if (msg.startsWith("Cannot find bounds of current function")
            || msg.contains("Error accessing memory address")
            || msg.startsWith("Cannot access memory at address")) {
        // Must come before the retry: executeStepI starts from InferiorStopOk, and this
        // notification leads back to it. A dying engine must not start another run.
        notifyInferiorRunFailed();
        if (!isDying())
            executeStepI();
    } else if (msg.startsWith("Cannot execute this command while the selected thread is running.")) {
        reportExecutionError(QString::fromLocal8Bit(msg));
        notifyInferiorRunFailed();
    } else if (msg.startsWith("warning: SuspendThread failed")) {
        continueInferiorInternal();
    } else {
        reportExecutionError(QString::fromLocal8Bit(msg));
        notifyInferiorIll();
    }
}

// Same pattern as handleStepReply, with the retry by executeNextI so that a call is still stepped
// over as one instruction.
void GdbEngine::handleNextReply(const DebuggerResponse &response)
{
    if (response.resultClass == ResultDone) {
        CHECK_STATE(InferiorStopOk);
        return;
    }
    CHECK_STATE(InferiorRunRequested);
    if (response.resultClass == ResultRunning) {
        notifyInferiorRunOk();
        return;
    }
    const QByteArray msg = response.data["msg"].data();
    if (msg.startsWith("Cannot find bounds of current function")
            || msg.contains("Error accessing memory address ")) {
        notifyInferiorRunFailed();
        if (!isDying())
            executeNextI();
    } else if (msg.startsWith("Cannot execute this command while the selected thread is running.")) {
        reportExecutionError(QString::fromLocal8Bit(msg));
        notifyInferiorRunFailed();
    } else {
        reportExecutionError(QString::fromLocal8Bit(msg));
        notifyInferiorIll();
    }
}

void GdbEngine::handleJumpReply(const DebuggerResponse &response)
{
    switch (response.resultClass) {
    case ResultRunning:
        notifyInferiorRunOk();
        break;
    // The program did not move. gdb's reason is added only when there is one, so the text does not
    // end in a stray separator.
    case ResultError: {
        QString text = tr("Cannot jump. Stopped");
        const QByteArray msg = response.data["msg"].data();
        if (!msg.isEmpty())
            text += QLatin1String(". ") + QString::fromLatin1(msg);
        showStatusMessage(text);
        notifyInferiorRunFailed();
        break;
    }
    // The program ran and stopped before the reply was handled, so there is no running phase to
    // confirm and the reply's own data is used to report the stop.
    case ResultDone:
        showStatusMessage(tr("Jumped. Stopped"));
        notifyInferiorSpontaneousStop();
        reportStopReason(response.data);
        break;
    default:
        break;
    }
}

void GdbEngine::handleRunToLineReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    showStatusMessage(tr("Target line hit. Stopped"));
    notifyInferiorRunOk();
}

void GdbEngine::reportExecutionError(const QString &message)
{
    // Returns at once, like the other asynchronous boxes, but gdb's words
    // are shown as they are, never as markup.
    auto box = new QMessageBox(QMessageBox::Critical, tr("Execution Error"),
                               tr("Cannot continue debugged process:") + QLatin1Char('\n')
                               + message, QMessageBox::Ok, Core::ICore::dialogParent());
    box->setTextFormat(Qt::PlainText);
    // No pointer to the box is kept, so it has to free itself when the user closes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(true);
    box->show();
}

// The engine core does not look at the frames' languages; the stack does.
bool GdbEngine::isMixedQmlFrame() const
{
    // Looks at the innermost frame, whichever one the user selected, since that is where execution
    // goes on. The size is checked first because the stack can be empty.
    const StackHandler *stack = stackHandler();
    return isNativeMixedActive() && stack && stack->stackSize() > 0
            && stack->frameAt(0).language == QmlLanguage;
}

// --- interrupt

void GdbEngine::interruptInferior()
{
    CHECK_STATE(InferiorStopRequested);
    const DebuggerRunParameters &rp = runParameters();
    // gdb accepts commands while the program runs in this mode, so it can be asked to interrupt
    // over the connection it already has. No process signal is needed.
    if ((rp.startMode == AttachToRemoteServer || rp.startMode == AttachToRemoteProcess)
            && boolSetting(TargetAsync)) {
        runCommand(DebuggerCommand("-exec-interrupt"));
        return;
    }
    showStatusMessage(tr("Stop requested..."), 5000);
    showMessage(QLatin1String("TRYING TO INTERRUPT INFERIOR"), ChannelDebug);
    if (m_isQnxGdb) {
        interruptInferior2();
        return;
    }
    if (state() != InferiorStopRequested) {
        ORB_ASSERT_STRING("state() == InferiorStopRequested");
        qDebug("%s", stateName(state()));
        notifyInferiorStopFailed();
    }
    if (m_signalOperation) {
        ORB_ASSERT_STRING("!m_signalOperation");
        notifyInferiorStopFailed();
    }
    // A kit without a device still runs a local program: break into it
    // directly rather than leave the user without an interrupt.
    const bool remote = rp.startMode == AttachToRemoteServer
            || rp.startMode == AttachToRemoteProcess || rp.startMode == StartRemoteProcess;
    if (!rp.device && !remote) {
        interruptLocalInferior(inferiorPid());
        return;
    }
    // Without a device there is nothing to ask; going on would dereference it.
    m_signalOperation = rp.device ? rp.device->signalOperation()
                                  : ProjectExplorer::DeviceProcessSignalOperation::Ptr();
    if (!m_signalOperation) {
        ORB_ASSERT_STRING("m_signalOperation");
        notifyInferiorStopFailed();
        return;
    }
    // Connected before the interrupt is started, as the operation may report finished from within
    // that call.
    connect(m_signalOperation.data(), &ProjectExplorer::DeviceProcessSignalOperation::finished,
            this, &GdbEngine::handleInterruptDeviceInferior);
    m_signalOperation->setDebuggerCommand(rp.debuggerCommand);
    m_signalOperation->interruptProcess(inferiorPid());
}

// An empty error text means success. Either way the state machine hears the outcome first, then
// the operation is released.
void GdbEngine::handleInterruptDeviceInferior(const QString &error)
{
    if (error.isEmpty()) {
        showMessage(QLatin1String("Interrupted ") + QString::number(inferiorPid()), ChannelDebug);
        notifyInferiorStopOk();
    } else {
        showMessage(error, ChannelError);
        notifyInferiorStopFailed();
    }
    if (!m_signalOperation)
        return;
    // The operation may be inside its finished() right now: keep it alive
    // until the event loop turns.
    ProjectExplorer::DeviceProcessSignalOperation::Ptr operation = m_signalOperation;
    // Cleared so that the next interrupt finds no operation pending.
    m_signalOperation.reset();
    // Once released, the operation must not report a second result for the same stop request.
    operation->disconnect(this);
    QTimer::singleShot(0, this, [operation] {});
}

// Breaks into a process on this machine without a device.
void GdbEngine::interruptLocalInferior(qint64 pid)
{
    if (state() != InferiorStopRequested) {
        ORB_ASSERT_STRING("state() == InferiorStopRequested");
        qDebug("%s", stateName(state()));
        return;
    }
    if (pid <= 0) {
        showMessage(QLatin1String("TRYING TO INTERRUPT INFERIOR BEFORE PID WAS OBTAINED"),
                    ChannelError);
        return;
    }
    QString errorMessage;
    // Success is only logged and the state stays InferiorStopRequested: the signal was sent, but
    // the stop itself is not confirmed here. Only a failure is notified at once, since no stop
    // would follow it.
    if (interruptProcess(pid, GdbEngineType, &errorMessage, false)) {
        showMessage(QLatin1String("Interrupted ") + QString::number(pid), ChannelDebug);
    } else {
        showMessage(errorMessage, ChannelError);
        notifyInferiorStopFailed();
    }
}

} // namespace Debugger::Internal
