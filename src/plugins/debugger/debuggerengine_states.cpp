/*
 * Takes a debugging session from start to finish as a state machine. A queue function sets the
 * "requested" state at once and leaves the work to a step run from the event loop; the step calls
 * the backend, and a notification then records the outcome and queues what follows. Besides the
 * current state there is a goal state: once it is DebuggerFinished, pending set-up and run steps
 * do nothing and a reported stop leads on to shutting down. State changes go through setState,
 * which logs unexpected transitions but still makes them, so the order of calls is a duty of the
 * callers. Failures take shorter routes to the same end.
 */
#include "debuggerengine.h"

#include "debuggeractions.h"
#include "debuggerengineprivate.h"
#include "executablecheck.h"
#include "debuggermainwindow.h"
#include "debuggerruncontrol.h"
#include "debuggerservices.h"
#include "debuggertooltipmanager.h"
#include "memoryagent.h"
#include "moduleshandler.h"
#include "stackhandler.h"
#include "terminal.h"
#include "watchhandler.h"

#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QMessageBox>
#include <QTimer>

// An unexpected state is reported and the operation goes on as if it were right.
#define EXPECT_STATE(cond) \
    if (Q_LIKELY(cond)) {} else { \
        ORB_ASSERT_STRING(#cond); \
        qDebug("%s %s", qPrintable(diagnosticName()), stateName(state())); \
    } do {} while (0)

// The expansion names d, so it fits members of DebuggerEngine; EXPECT_STATE needs just state() and
// diagnosticName() and therefore also works in the private class.
#define EXPECT_REMOTE_STATE(cond) \
    if (Q_LIKELY(cond)) {} else { \
        ORB_ASSERT_STRING(#cond); \
        qDebug("%s %s remoteSetupState %d", qPrintable(diagnosticName()), \
               stateName(state()), int(d->remoteSetupState())); \
    } do {} while (0)

namespace Debugger::Internal {

// Names are found by position, so the table must keep the order of the DebuggerState values. A new
// state needs its name inserted at the same place, or the log shows wrong names from there on.
const char *stateName(int state)
{
    static const char *const names[] = {
        "DebuggerNotReady", "EngineSetupRequested", "EngineSetupFailed", "EngineSetupOk",
        "InferiorSetupRequested", "InferiorSetupFailed", "InferiorSetupOk",
        "EngineRunRequested", "EngineRunFailed", "InferiorUnrunnable", "InferiorRunRequested",
        "InferiorRunOk", "InferiorRunFailed", "InferiorStopRequested", "InferiorStopOk",
        "InferiorStopFailed", "InferiorShutdownRequested", "InferiorShutdownFailed",
        "InferiorShutdownOk", "EngineShutdownRequested", "EngineShutdownFailed",
        "EngineShutdownOk", "DebuggerFinished"
    };
    // DebuggerFinished is itself a valid index, hence the comparison with > and not >=.
    if (state < 0 || state > DebuggerFinished)
        return "<unknown>";
    return names[state];
}

// This table is the reference for what may follow what, but it forbids nothing: setState consults
// it for a log line. A session that runs and exits by itself goes EngineSetupRequested,
// EngineSetupOk, InferiorSetupRequested, InferiorSetupOk, EngineRunRequested, InferiorRunOk,
// InferiorShutdownOk, EngineShutdownRequested, EngineShutdownOk, DebuggerFinished.
bool isAllowedTransition(DebuggerState from, DebuggerState to)
{
    switch (from) {
    case DebuggerNotReady:
        return to == EngineSetupRequested;
    case EngineSetupRequested:
        return to == EngineSetupFailed || to == EngineSetupOk;
    case EngineSetupFailed:
        return to == DebuggerFinished;
    case EngineSetupOk:
        return to == InferiorSetupRequested || to == EngineShutdownRequested;
    case InferiorSetupRequested:
        return to == InferiorSetupFailed || to == InferiorSetupOk;
    case InferiorSetupFailed:
        return to == EngineShutdownRequested;
    case InferiorSetupOk:
        return to == EngineRunRequested;
    case EngineRunRequested:
        return to == EngineRunFailed || to == InferiorUnrunnable || to == InferiorRunRequested
                || to == InferiorRunOk || to == InferiorStopOk;
    case EngineRunFailed:
        return to == EngineShutdownRequested;
    case InferiorUnrunnable:
        return to == InferiorShutdownRequested;
    case InferiorRunRequested:
        return to == InferiorRunOk || to == InferiorRunFailed;
    case InferiorRunOk:
        // InferiorStopOk without a request covers a spontaneous stop, and InferiorShutdownOk
        // covers a program that exits while running.
        return to == InferiorStopRequested || to == InferiorStopOk || to == InferiorShutdownOk;
    case InferiorRunFailed:
        return to == InferiorStopOk;
    case InferiorStopRequested:
        return to == InferiorStopOk || to == InferiorStopFailed;
    case InferiorStopOk:
        return to == InferiorRunRequested || to == InferiorStopOk
                || to == InferiorShutdownRequested || to == InferiorShutdownOk;
    case InferiorStopFailed:
        return to == EngineShutdownRequested;
    case InferiorShutdownRequested:
        return to == InferiorShutdownFailed || to == InferiorShutdownOk;
    case InferiorShutdownFailed:
        return to == EngineShutdownRequested;
    case InferiorShutdownOk:
        return to == EngineShutdownRequested;
    case EngineShutdownRequested:
        return to == EngineShutdownFailed || to == EngineShutdownOk;
    case EngineShutdownFailed:
        return to == DebuggerFinished;
    case EngineShutdownOk:
        return to == DebuggerFinished;
    case DebuggerFinished:
        // A finished engine can be started again, which is why startDebugger accepts this state as
        // well as DebuggerNotReady.
        return to == EngineSetupRequested;
    }
    // Every case above returns, so this is reached just for a value that has no case of its own.
    qDebug("UNKNOWN DEBUGGER STATE: %s", stateName(from));
    return false;
}

// --- queries and the state change

DebuggerState DebuggerEngine::state() const { return d->m_state; }
// This looks at the goal, not at the state: after a Stop it is true while the inferior is still
// running and waiting to be interrupted.
bool DebuggerEngine::isDying() const { return d->m_goalState == DebuggerFinished; }
DebuggerState DebuggerEngine::goalState() const { return d->m_goalState; }
// Filled in by notifyEngineIll and notifyInferiorIll; a new start and a successful inferior
// shut-down set it back to DebuggerNotReady.
DebuggerState DebuggerEngine::stateBeforeFailure() const { return d->m_stateBeforeFailure; }

QString DebuggerEngine::diagnosticName() const
{
    // metaObject() is virtual, so the fallback is the name of the concrete engine class when that
    // class has its own Q_OBJECT.
    return objectName().isEmpty() ? QString::fromLatin1(metaObject()->className())
                                  : objectName();
}

// Reports a mismatch and changes nothing; file and line are those the caller passes in, so the
// message can point to the place of the check.
void DebuggerEngine::checkState(DebuggerState wanted, const char *file, int line)
{
    if (d->m_state == wanted)
        return;
    // All four strings go into one arg() call, which replaces them together; a %1 inside the file
    // path is therefore not taken for a placeholder.
    const QString message = QString::fromLatin1("UNEXPECTED STATE: %1  WANTED: %2 IN %3:%4")
            .arg(QString::number(int(d->m_state)), QString::number(int(wanted)),
                 QLatin1String(file), QString::number(line));
    showMessage(message, ChannelError);
    qDebug("%s", qPrintable(message));
}

void DebuggerEngine::setState(DebuggerState state, bool forced)
{
    const DebuggerState oldState = d->m_state;
    QString message = QLatin1String("State changed");
    if (forced)
        message += QLatin1String(" BY FORCE");
    message += QString::fromLatin1(" from %1(%2) to %3(%4) [master]")
            .arg(QLatin1String(stateName(oldState))).arg(int(oldState))
            .arg(QLatin1String(stateName(state))).arg(int(state));

    // The new state is stored before anything else reacts, so the clean-up below, updateViews()
    // and the slots of stateChanged all see it through state().
    d->m_state = state;
    // A forced change skips the table. Otherwise a transition missing from it is logged, and the
    // state stays changed all the same.
    if (!forced && !isAllowedTransition(oldState, state)) {
        qDebug("*** UNEXPECTED STATE TRANSITION: %s %s", qPrintable(diagnosticName()),
               qPrintable(message));
    }

    // Session-wide clean-up hangs on the state and not on a particular caller, so a failed set-up,
    // which goes to DebuggerFinished without a shut-down, gets it too.
    if (state == DebuggerFinished) {
        releaseBreakpoints();
        DebuggerToolTipManager::engineFinished(this);
        if (d->m_memoryAgent)
            d->m_memoryAgent->handleDebuggerFinished();
    }

    showMessage(message, ChannelDebug);
    updateViews();
    emit stateChanged(d->m_state);
}

// --- progress and expectations of the private part

void DebuggerEnginePrivate::setProgressValue(int value)
{
    m_progress.setProgressValue(value);
}

void DebuggerEnginePrivate::reportProgressFinished(bool cancelled)
{
    // Cancelling a future does not finish it, so the finishing below is needed in both cases.
    if (cancelled)
        m_progress.reportCanceled();
    // The guard makes repeated calls harmless: a successful run finishes the progress, and
    // handleRunControlFinished calls this again at the end of the session.
    if (m_progress.isStarted() && !m_progress.isFinished())
        m_progress.reportFinished();
}

void DebuggerEnginePrivate::setRemoteSetupState(RemoteSetupState state)
{
    // A request can be made once from RemoteSetupNone, and just a pending request can succeed,
    // fail or be cancelled. As in setState, other changes are logged and still carried out.
    const bool allowed = (m_remoteSetupState == RemoteSetupNone && state == RemoteSetupRequested)
            || (m_remoteSetupState == RemoteSetupRequested
                && (state == RemoteSetupSucceeded || state == RemoteSetupFailed
                    || state == RemoteSetupCancelled));
    if (!allowed) {
        qDebug("*** UNEXPECTED REMOTE SETUP TRANSITION from %d to %d",
               int(m_remoteSetupState), int(state));
    }
    m_remoteSetupState = state;
}

int DebuggerEngine::progressValue() const
{
    // -1 means that no progress was started, which a caller can tell apart from a real value of 0.
    return d->m_progress.isStarted() ? d->m_progress.progressValue() : -1;
}

// --- starting

void DebuggerEngine::startDebugger(DebuggerRunControl *runControl)
{
    if (!runControl) {
        ORB_ASSERT_STRING("runControl");
        notifyEngineSetupFailed();
        return;
    }
    // The pointer is cleared by handleRunControlFinished and handleRunControlStartFailed, so an
    // engine takes a new run control after one of them has been called.
    if (d->m_runControl) {
        ORB_ASSERT_STRING("!d->m_runControl");
        notifyEngineSetupFailed();
        return;
    }

    // A finished future cannot be used again, so each start gets a new one. On its scale of 1000,
    // starting reaches 200, inferior set-up 250, running the engine 300 and success 1000; a failed
    // run ends at 900.
    d->m_progress = QFutureInterface<void>();
    d->m_progress.setProgressRange(0, 1000);
    if (Core::ProgressManager::instance()) {
        Core::FutureProgress *entry = Core::ProgressManager::addTask(
                    d->m_progress.future(), tr("Launching Debugger"), "Debugger.Launcher");
        if (entry) {
            // Cancelling the progress entry is the same as asking the debugger to quit.
            connect(entry, &Core::FutureProgress::canceled, this, &DebuggerEngine::quitDebugger);
            entry->setFinishPolicy(Core::FutureProgress::FadeWhenFinished);
        }
    }
    d->m_progress.reportStarted();

    d->m_runControl = runControl;
    // 0 stands for "no process known yet": an attachPID of -1 gives 0, and then no process handle
    // is passed to the run control.
    d->m_inferiorPid = d->m_runParameters.attachPID > 0 ? d->m_runParameters.attachPID : 0;
    if (d->m_inferiorPid)
        runControl->setApplicationProcessHandle(ProjectExplorer::ProcessHandle(d->m_inferiorPid));

    // The variable makes the QML engine interpret instead of using its JIT. It has to be in the
    // environment before doSetupEngine hands over to the backend.
    if (isNativeMixedActive())
        d->m_runParameters.environment.set(QLatin1String("QV4_FORCE_INTERPRETER"),
                                           QLatin1String("1"));

    if (Utils::SavedAction *byInstruction = settingAction(OperateByInstruction))
        byInstruction->setEnabled(hasCapability(CapOperateByInstruction));

    EXPECT_STATE(state() == DebuggerNotReady || state() == DebuggerFinished);

    d->m_stateBeforeFailure = DebuggerNotReady;
    // Needed for a restart: a goal left at DebuggerFinished by the previous session would make
    // doSetupEngine return at once.
    d->m_goalState = DebuggerNotReady;
    d->m_inferiorExitMessage.clear();
    d->setProgressValue(200);

    d->m_terminal->setup();
    if (d->m_terminal->isUsable()) {
        // With runControl as the context object, the connection ends when runControl is destroyed,
        // so the lambda never runs with a dangling pointer. The same holds for the next two.
        connect(d->m_terminal, &Terminal::stdOutReady, runControl, [runControl](const QString &s) {
            runControl->appendMessage(s, Utils::StandardOutputInline);
        });
        connect(d->m_terminal, &Terminal::stdErrReady, runControl, [runControl](const QString &s) {
            runControl->appendMessage(s, Utils::StandardErrorInline);
        });
        connect(d->m_terminal, &Terminal::error, runControl, [runControl](const QString &s) {
            runControl->appendMessage(s, Utils::ErrorMessage);
        });
    }

    d->queueSetupEngine();
}

// --- queued steps

static void queueStep(DebuggerEnginePrivate *d, void (DebuggerEnginePrivate::*step)())
{
    // The zero timeout lets the calling notification return to the event loop before the step
    // begins, which keeps backend calls from nesting. With d as context, the step is dropped if d
    // is destroyed first.
    QTimer::singleShot(0, d, step);
}

// The state changes here and not in the step, so a Stop that arrives before the step runs finds
// EngineSetupRequested and takes the matching way out. The other queue functions follow the same
// pattern.
void DebuggerEnginePrivate::queueSetupEngine()
{
    m_engine->setState(EngineSetupRequested);
    m_engine->showMessage(QLatin1String("QUEUE: SETUP ENGINE"));
    queueStep(this, &DebuggerEnginePrivate::doSetupEngine);
}

void DebuggerEnginePrivate::queueSetupInferior()
{
    m_engine->setState(InferiorSetupRequested);
    m_engine->showMessage(QLatin1String("QUEUE: SETUP INFERIOR"));
    queueStep(this, &DebuggerEnginePrivate::doSetupInferior);
}

void DebuggerEnginePrivate::queueRunEngine()
{
    m_engine->setState(EngineRunRequested);
    m_engine->showMessage(QLatin1String("QUEUE: RUN ENGINE"));
    queueStep(this, &DebuggerEnginePrivate::doRunEngine);
}

// Because the state moves on immediately, another quitDebugger call before the step runs does not
// queue a second shut-down.
void DebuggerEnginePrivate::queueShutdownInferior()
{
    m_engine->setState(InferiorShutdownRequested);
    m_engine->showMessage(QLatin1String("QUEUE: SHUTDOWN INFERIOR"));
    queueStep(this, &DebuggerEnginePrivate::doShutdownInferior);
}

// Reached after the inferior is gone, but also straight from a failed set-up, run or stop, where
// there is no shut-down of the inferior to wait for.
void DebuggerEnginePrivate::queueShutdownEngine()
{
    m_engine->setState(EngineShutdownRequested);
    m_engine->showMessage(QLatin1String("QUEUE: SHUTDOWN ENGINE"));
    queueStep(this, &DebuggerEnginePrivate::doShutdownEngine);
}

// Here the final state is entered right away and just the report to the run control is delayed.
// Shut-down steps still waiting in the event loop then see DebuggerFinished and return.
void DebuggerEnginePrivate::queueFinishDebugger()
{
    DebuggerEngine *const q = m_engine;
    EXPECT_STATE(state() == EngineShutdownOk || state() == EngineShutdownFailed);
    q->setState(DebuggerFinished);
    resetLocation();
    q->showMessage(QLatin1String("QUEUE: FINISH DEBUGGER"));
    queueStep(this, &DebuggerEnginePrivate::doFinishDebugger);
}

// Ends the session without waiting for the backend. From InferiorRunOk, for example, one call goes
// through EngineShutdownFailed to DebuggerFinished, and neither shutdownInferior nor
// shutdownEngine is called.
void DebuggerEnginePrivate::finishByForce()
{
    switch (m_state) {
    case DebuggerNotReady:
    case EngineShutdownOk:
    case EngineShutdownFailed: // the finish is queued already
    case DebuggerFinished:
        return;
    default:
        break;
    }
    // Set-up and run steps that are already queued test the goal, so this is what stops them.
    m_goalState = DebuggerFinished;
    m_engine->showMessage(QLatin1String("NOTE: SESSION ENDED BY FORCE"));
    // Forced because most states have no such transition; queueFinishDebugger expects this state
    // or EngineShutdownOk.
    m_engine->setState(EngineShutdownFailed, true);
    queueFinishDebugger();
}

void DebuggerEnginePrivate::doSetupEngine()
{
    DebuggerEngine *const q = m_engine;
    // A Stop between the queueing and now began the end: setting up or
    // running would start a session that nobody waits for any more.
    if (m_goalState == DebuggerFinished)
        return;
    q->showMessage(QLatin1String("CALL: SETUP ENGINE"));
    EXPECT_STATE(state() == EngineSetupRequested);
    validateExecutable(m_runParameters);
    q->setupEngine();
}

// The goal is tested before the state because a Stop has moved the state on by now: quitDebugger
// in InferiorSetupRequested leads to EngineShutdownRequested, and setting up the inferior then
// would collide with the shut-down.
void DebuggerEnginePrivate::doSetupInferior()
{
    DebuggerEngine *const q = m_engine;
    if (m_goalState == DebuggerFinished) // stopped or ended by force meanwhile
        return;
    q->showMessage(QLatin1String("CALL: SETUP INFERIOR"));
    EXPECT_STATE(state() == InferiorSetupRequested);
    setProgressValue(250);
    q->setupInferior();
}

// Same guard as in doSetupInferior: a Stop in EngineRunRequested has been turned into a failed
// run, with the engine's shut-down queued behind this step.
void DebuggerEnginePrivate::doRunEngine()
{
    DebuggerEngine *const q = m_engine;
    if (m_goalState == DebuggerFinished) // stopped or ended by force meanwhile
        return;
    q->showMessage(QLatin1String("CALL: RUN ENGINE"));
    EXPECT_STATE(state() == EngineRunRequested);
    setProgressValue(300);
    q->runEngine();
}

// Unlike the set-up steps this one must not give up because of the goal, which a Stop has already
// set to DebuggerFinished; just the state tells that the session is over.
void DebuggerEnginePrivate::doShutdownInferior()
{
    DebuggerEngine *const q = m_engine;
    if (state() == DebuggerFinished) // ended by force meanwhile
        return;
    EXPECT_STATE(state() == InferiorShutdownRequested);
    resetLocation();
    m_goalState = DebuggerFinished;
    q->showMessage(QLatin1String("CALL: SHUTDOWN INFERIOR"));
    q->shutdownInferior();
}

void DebuggerEnginePrivate::doShutdownEngine()
{
    DebuggerEngine *const q = m_engine;
    if (state() == DebuggerFinished) // ended by force meanwhile
        return;
    EXPECT_STATE(state() == EngineShutdownRequested);
    // Not redundant: after the program exits by itself, nothing before this has set the goal.
    m_goalState = DebuggerFinished;
    q->showMessage(QLatin1String("CALL: SHUTDOWN ENGINE"));
    q->shutdownEngine();
}

// Serves both a plain interrupt and a Stop. The goal makes the difference later:
// notifyInferiorStopOk leaves the inferior stopped in the first case and queues its shut-down in
// the second.
void DebuggerEnginePrivate::doInterruptInferior()
{
    DebuggerEngine *const q = m_engine;
    EXPECT_STATE(state() == InferiorRunOk);
    // Must precede interruptInferior(), since a backend may report the stop from within that call
    // and notifyInferiorStopOk expects this state.
    q->setState(InferiorStopRequested);
    q->showMessage(QLatin1String("CALL: INTERRUPT INFERIOR"));
    q->showStatusMessage(DebuggerEngine::tr("Attempting to interrupt."));
    q->interruptInferior();
}

void DebuggerEnginePrivate::doFinishDebugger()
{
    DebuggerEngine *const q = m_engine;
    q->showMessage(QLatin1String("NOTE: FINISH DEBUGGER"));
    EXPECT_STATE(state() == DebuggerFinished);
    // The run control may have been detached already by one of the handleRunControl functions.
    if (m_runControl)
        m_runControl->reportDebuggingFinished();
}

void DebuggerEngine::requestInterruption()
{
    d->doInterruptInferior();
}

// --- notifications

void DebuggerEngine::notifyEngineSetupOk()
{
    showMessage(QLatin1String("NOTE: ENGINE SETUP OK"));
    // If the backend asked for a remote set-up, it has to have succeeded by now; a pending or
    // cancelled one is unexpected here.
    EXPECT_REMOTE_STATE(d->remoteSetupState() == RemoteSetupNone
                        || d->remoteSetupState() == RemoteSetupSucceeded);
    EXPECT_STATE(state() == EngineSetupRequested);
    // A passing state: queueSetupInferior replaces it with InferiorSetupRequested before this
    // function returns.
    setState(EngineSetupOk);
    showMessage(QLatin1String("QUEUE: SETUP INFERIOR"));
    d->queueSetupInferior();
}

void DebuggerEngine::notifyEngineSetupFailed()
{
    showMessage(QLatin1String("NOTE: ENGINE SETUP FAILED"));
    EXPECT_REMOTE_STATE(d->remoteSetupState() == RemoteSetupNone
                        || d->remoteSetupState() == RemoteSetupRequested
                        || d->remoteSetupState() == RemoteSetupSucceeded);
    // The remote side may still answer. Marking the request as cancelled lets
    // notifyEngineRemoteSetupFinished recognise that late answer.
    if (d->remoteSetupState() == RemoteSetupRequested)
        d->setRemoteSetupState(RemoteSetupCancelled);
    EXPECT_STATE(state() == EngineSetupRequested);
    // With no engine running there is nothing to shut down, so the state goes straight on to
    // DebuggerFinished. The run control hears of a failed start here, and doFinishDebugger is not
    // queued.
    setState(EngineSetupFailed);
    if (d->m_runControl)
        d->m_runControl->reportStartFailed();
    setState(DebuggerFinished);
}

void DebuggerEngine::notifyEngineRequestRemoteSetup()
{
    showMessage(QLatin1String("NOTE: REQUEST REMOTE SETUP"));
    EXPECT_STATE(state() == EngineSetupRequested);
    EXPECT_REMOTE_STATE(d->remoteSetupState() == RemoteSetupNone);
    // Recorded before the signal goes out, so a slot that answers directly finds the request
    // pending. The engine state stays EngineSetupRequested meanwhile.
    d->setRemoteSetupState(RemoteSetupRequested);
    emit requestRemoteSetup();
}

void DebuggerEngine::notifyRemoteServerRunning(const QByteArray &channel, int pid)
{
    Q_UNUSED(channel)
    Q_UNUSED(pid)
    showMessage(QLatin1String("NOTE: REMOTE SERVER RUNNING IN MULTIMODE"));
}

void DebuggerEngine::notifyEngineRemoteSetupFinished(const RemoteSetupResult &result)
{
    // The two later states are expected as well, because the answer can arrive after the set-up
    // was given up.
    EXPECT_STATE(state() == EngineSetupRequested || state() == EngineSetupFailed
                 || state() == DebuggerFinished);
    EXPECT_REMOTE_STATE(d->remoteSetupState() == RemoteSetupRequested
                        || d->remoteSetupState() == RemoteSetupCancelled);

    if (!result.success) {
        d->setRemoteSetupState(RemoteSetupFailed);
        showMessage(QLatin1String("NOTE: REMOTE SETUP FAILED: ") + result.reason);
        return;
    }

    showMessage(QString::fromLatin1("NOTE: REMOTE SETUP DONE: GDB SERVER PORT: %1  QML PORT %2")
                .arg(result.gdbServerPort).arg(result.qmlServerPort));
    // A success that comes after cancelling does not revive the request, though the ports below
    // are still stored.
    if (d->remoteSetupState() != RemoteSetupCancelled)
        d->setRemoteSetupState(RemoteSetupSucceeded);

    DebuggerRunParameters &rp = d->m_runParameters;
    // -1 means "not supplied". A process id is considered just when there is no server port, and
    // then just for attaching to an external process.
    if (result.gdbServerPort != -1) {
        // Replaces what follows the last colon: "host:1234" with port 5555 becomes "host:5555". A
        // channel without a colon stays as it is.
        const int colon = rp.remoteChannel.lastIndexOf(QLatin1Char(':'));
        if (colon != -1)
            rp.remoteChannel = rp.remoteChannel.left(colon + 1)
                    + QString::number(result.gdbServerPort);
    } else if (result.inferiorPid != -1 && rp.startMode == AttachExternal) {
        rp.attachPID = result.inferiorPid;
    }
    if (result.qmlServerPort != -1) {
        rp.qmlServerPort = quint16(result.qmlServerPort);
        // Fills the port into the arguments of the program: "port=%qml_port%" with port 3768
        // becomes "port=3768". Without a QML port the placeholder stays.
        rp.processArgs.replace(QLatin1String("%qml_port%"),
                               QString::number(result.qmlServerPort));
    }
}

void DebuggerEngine::notifyInferiorSetupOk()
{
    // Emitted before the state changes, so slots still see InferiorSetupRequested and do their
    // work before the run is queued.
    emit aboutToNotifyInferiorSetupOk();
    showMessage(QLatin1String("NOTE: INFERIOR SETUP OK"));
    EXPECT_STATE(state() == InferiorSetupRequested);
    setState(InferiorSetupOk);
    d->queueRunEngine();
}

void DebuggerEngine::notifyInferiorSetupFailed()
{
    showMessage(QLatin1String("NOTE: INFERIOR SETUP FAILED"));
    EXPECT_STATE(state() == InferiorSetupRequested);
    showStatusMessage(tr("Setup failed."));
    setState(InferiorSetupFailed);
    // An inferior that was never set up needs no shut-down, so this goes directly to the engine's.
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyEngineRunAndInferiorRunOk()
{
    showMessage(QLatin1String("NOTE: ENGINE RUN AND INFERIOR RUN OK"));
    EXPECT_STATE(state() == EngineRunRequested);
    // Launching counts as complete as soon as the engine runs, whether the inferior is running,
    // stopped or unrunnable; the three notifications for this end the progress alike.
    d->setProgressValue(1000);
    d->reportProgressFinished(false);
    showStatusMessage(tr("Running."));
    setState(InferiorRunOk);
}

void DebuggerEngine::notifyEngineRunAndInferiorStopOk()
{
    showMessage(QLatin1String("NOTE: ENGINE RUN AND INFERIOR STOP OK"));
    EXPECT_STATE(state() == EngineRunRequested);
    d->setProgressValue(1000);
    d->reportProgressFinished(false);
    showStatusMessage(tr("Stopped."));
    setState(InferiorStopOk);
}

// For an inferior that can be looked at but not continued: the table allows just
// InferiorShutdownRequested from here.
void DebuggerEngine::notifyEngineRunOkAndInferiorUnrunnable()
{
    showMessage(QLatin1String("NOTE: INFERIOR UNRUNNABLE"));
    EXPECT_STATE(state() == EngineRunRequested);
    d->setProgressValue(1000);
    d->reportProgressFinished(false);
    showStatusMessage(tr("Loading finished."));
    setState(InferiorUnrunnable);
}

void DebuggerEngine::notifyEngineRunFailed()
{
    showMessage(QLatin1String("NOTE: ENGINE RUN FAILED"));
    EXPECT_STATE(state() == EngineRunRequested);
    d->setProgressValue(900);
    // Passing true marks the progress as cancelled, so that it does not look like a completed
    // launch.
    d->reportProgressFinished(true);
    showStatusMessage(tr("Run failed."));
    setState(EngineRunFailed);
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyInferiorRunRequested()
{
    showMessage(QLatin1String("NOTE: INFERIOR RUN REQUESTED"));
    EXPECT_STATE(state() == InferiorStopOk);
    showStatusMessage(tr("Run requested..."));
    setState(InferiorRunRequested);
}

void DebuggerEngine::notifyInferiorRunOk()
{
    // A repeated report is logged and dropped, so the views are not updated and stateChanged is
    // not emitted a second time.
    if (state() == InferiorRunOk) {
        showMessage(QLatin1String("NOTE: INFERIOR RUN OK - REPEATED."));
        return;
    }
    showMessage(QLatin1String("NOTE: INFERIOR RUN OK"));
    EXPECT_STATE(state() == InferiorRunRequested || state() == InferiorStopOk
                 || state() == InferiorStopRequested);
    showStatusMessage(tr("Running."));
    setState(InferiorRunOk);
}

void DebuggerEngine::notifyInferiorRunFailed()
{
    showMessage(QLatin1String("NOTE: INFERIOR RUN FAILED"));
    EXPECT_STATE(state() == InferiorRunRequested);
    setState(InferiorRunFailed);
    // InferiorRunFailed is left at once: an inferior that could not continue is still stopped, and
    // from InferiorStopOk another run can be requested.
    setState(InferiorStopOk);
    // A Stop may have come while the run was pending; the shut-down is then continued from here.
    if (isDying())
        d->queueShutdownInferior();
}

void DebuggerEngine::notifyInferiorStopOk()
{
    showMessage(QLatin1String("NOTE: INFERIOR STOP OK"));
    if (!isDying()) {
        EXPECT_STATE(state() == InferiorStopRequested);
        showStatusMessage(tr("Stopped."));
        setState(InferiorStopOk);
        return;
    }
    showMessage(QLatin1String("NOTE: ... WHILE DYING. "));
    // A stop that arrives while dying may come from any of these states. After a Stop in
    // InferiorRunOk the sequence is InferiorStopRequested, InferiorStopOk here, and
    // InferiorShutdownRequested below.
    if (state() == InferiorStopRequested || state() == InferiorRunRequested
            || state() == InferiorRunOk) {
        showMessage(QLatin1String("NOTE: ... FORWARDING TO 'STOP OK'. "));
        setState(InferiorStopOk);
    }
    // Once the state is past the stop, for example in InferiorShutdownRequested, this does not
    // match and the shut-down is not queued twice.
    if (state() == InferiorStopOk || state() == InferiorStopFailed)
        d->queueShutdownInferior();
    showMessage(QLatin1String("NOTE: ... IGNORING STOP MESSAGE"));
}

void DebuggerEngine::notifyInferiorSpontaneousStop()
{
    showMessage(QLatin1String("NOTE: INFERIOR SPONTANEOUS STOP"));
    // No request came before this stop, so the state goes directly from InferiorRunOk to
    // InferiorStopOk, without InferiorStopRequested.
    EXPECT_STATE(state() == InferiorRunOk);
    showStatusMessage(tr("Stopped."));
    setState(InferiorStopOk);
    if (boolSetting(RaiseOnInterrupt)) {
        if (QWidget *window = mainWindow()) {
            window->raise();
            window->activateWindow();
        }
    }
}

void DebuggerEngine::notifyInferiorStopFailed()
{
    showMessage(QLatin1String("NOTE: INFERIOR STOP FAILED"));
    EXPECT_STATE(state() == InferiorStopRequested);
    setState(InferiorStopFailed);
    // An inferior that cannot be stopped is not shut down separately; the engine goes down next.
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyInferiorExited()
{
    showMessage(QLatin1String("NOTE: INFERIOR EXITED"));
    // This route never reaches doShutdownInferior, which normally clears the location, so it has
    // to happen here.
    d->resetLocation();
    setState(InferiorShutdownOk);
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyInferiorShutdownOk()
{
    showMessage(QLatin1String("INFERIOR SUCCESSFULLY SHUT DOWN"));
    EXPECT_STATE(state() == InferiorShutdownRequested);
    // The inferior went down in order, so an earlier failure is forgotten;
    // notifyInferiorShutdownFailed keeps the record.
    d->m_stateBeforeFailure = DebuggerNotReady;
    setState(InferiorShutdownOk);
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyInferiorShutdownFailed()
{
    showMessage(QLatin1String("INFERIOR SHUTDOWN FAILED"));
    EXPECT_STATE(state() == InferiorShutdownRequested);
    setState(InferiorShutdownFailed);
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyEngineSpontaneousShutdown()
{
    showMessage(QLatin1String("NOTE: ENGINE SPONTANEOUS SHUTDOWN"));
    // This can happen in any state, hence the force. As the engine is already gone,
    // shutdownEngine() is skipped and just the finish is queued.
    setState(EngineShutdownOk, true);
    d->queueFinishDebugger();
}

void DebuggerEngine::notifyEngineShutdownOk()
{
    showMessage(QLatin1String("NOTE: ENGINE SHUTDOWN OK"));
    EXPECT_STATE(state() == EngineShutdownRequested);
    setState(EngineShutdownOk);
    d->queueFinishDebugger();
}

void DebuggerEngine::notifyEngineShutdownFailed()
{
    showMessage(QLatin1String("NOTE: ENGINE SHUTDOWN FAILED"));
    EXPECT_STATE(state() == EngineShutdownRequested);
    // A failed shut-down ends the session the same way as a successful one, so the run control
    // still gets its report.
    setState(EngineShutdownFailed);
    d->queueFinishDebugger();
}

void DebuggerEngine::notifyEngineIll()
{
    showMessage(QLatin1String("NOTE: ENGINE ILL ******"));
    d->m_goalState = DebuggerFinished;
    // Must be saved before the switch, whose branches change the state.
    d->m_stateBeforeFailure = d->m_state;
    switch (state()) {
    case InferiorRunRequested:
    case InferiorRunOk:
        // Calls interruptInferior() directly because doInterruptInferior expects InferiorRunOk,
        // while this may be InferiorRunRequested. The answer arrives with the goal set, so
        // notifyInferiorStopOk goes on to the shut-down.
        setState(InferiorStopRequested, true);
        showMessage(QLatin1String("ATTEMPT TO INTERRUPT INFERIOR"));
        interruptInferior();
        return;
    case InferiorStopRequested:
        // An interrupt is already under way, and a broken engine is not waited for: it counts as
        // failed, which queues the engine's shut-down.
        notifyInferiorStopFailed();
        return;
    case InferiorStopOk:
        showMessage(QLatin1String("FORWARDING STATE TO InferiorShutdownFailed"));
        // Pretends that the inferior's shut-down was tried and failed. The table allows
        // EngineShutdownRequested after that state, but not after InferiorStopOk.
        setState(InferiorShutdownFailed, true);
        break;
    default:
        break;
    }
    d->queueShutdownEngine();
}

void DebuggerEngine::notifyInferiorIll()
{
    showMessage(QLatin1String("NOTE: INFERIOR ILL"));
    d->m_goalState = DebuggerFinished;
    d->m_stateBeforeFailure = d->m_state;
    // The table has no direct way from InferiorRunRequested to a shut-down, so the states pass
    // through InferiorRunFailed and InferiorStopOk before InferiorShutdownRequested is set below.
    if (state() == InferiorRunRequested) {
        setState(InferiorRunFailed);
        setState(InferiorStopOk);
    }
    d->queueShutdownInferior();
}

// --- ways out

void DebuggerEngine::quitDebugger()
{
    showMessage(QString::fromLatin1("QUIT DEBUGGER REQUESTED IN STATE %1").arg(int(state())));
    // Set before the switch, because the notifications called there and the steps already queued
    // decide by it.
    d->m_goalState = DebuggerFinished;
    switch (state()) {
    case EngineSetupRequested:
        notifyEngineSetupFailed();
        break;
    case EngineSetupOk:
        // notifyInferiorSetupFailed expects InferiorSetupRequested, so that state is entered first
        // although no set-up takes place.
        setState(InferiorSetupRequested);
        notifyInferiorSetupFailed();
        break;
    case InferiorSetupRequested:
        notifyInferiorSetupFailed();
        break;
    case EngineRunRequested:
        notifyEngineRunFailed();
        break;
    case InferiorRunOk:
        // A running inferior has to stop first. Its shut-down is queued by notifyInferiorStopOk,
        // which sees that the engine is dying.
        d->doInterruptInferior();
        break;
    case InferiorStopOk:
    case InferiorStopFailed:
        d->queueShutdownInferior();
        break;
    // In these states the way to the end is already queued or done, and acting again would start
    // it twice.
    case EngineRunFailed:
    case InferiorShutdownRequested: // a second Stop: the first one's shut-down is on its way
    case InferiorShutdownOk:
    case EngineShutdownRequested:
    case DebuggerFinished:
        break;
    default:
        // InferiorUnrunnable, for instance, ends up here; notifyInferiorIll then queues the
        // shut-down of the inferior.
        notifyInferiorIll();
        break;
    }
}

void DebuggerEngine::exitDebugger()
{
    // Other states are reported, and the quit still goes ahead.
    EXPECT_STATE(d->m_state == InferiorStopOk || d->m_state == InferiorUnrunnable
                 || d->m_state == InferiorRunOk);
    quitDebugger();
}

void DebuggerEngine::handleDebuggerProcessFinished(int exitCode, QProcess::ExitStatus exitStatus,
                                                   const QString &backendName)
{
    showMessage(QString::fromLatin1("%1 PROCESS FINISHED, status %2, exit code %3")
                .arg(backendName, QString::number(int(exitStatus)), QString::number(exitCode)));
    // The meaning of the process end depends on the state: during EngineShutdownRequested it is
    // the awaited answer, while running it is a spontaneous shut-down, and after the finish it
    // needs no action.
    switch (state()) {
    case InferiorRunOk:
        showMessage(QString::fromLatin1("The %1 process exited somewhat unexpectedly.")
                    .arg(backendName));
        notifyEngineSpontaneousShutdown();
        break;
    case EngineShutdownRequested:
        notifyEngineShutdownOk();
        break;
    case DebuggerFinished:
        break;
    default: {
        // The state is dealt with before the user is told.
        notifyEngineIll();
        const QString title = tr("Unexpected %1 Exit").arg(backendName);
        // arg() fills the lowest-numbered placeholder first. In the second text that is the exit
        // code, so it is passed before the name.
        const QString text = exitStatus == QProcess::CrashExit
                ? tr("The %1 process terminated.").arg(backendName)
                : tr("The %2 process terminated unexpectedly (exit code %1).")
                      .arg(exitCode).arg(backendName);
        showMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok);
        break;
    }
    }
}

// --- what the run control calls back

void DebuggerEngine::handleRunControlFinished()
{
    showMessage(QLatin1String("HANDLE RUNCONTROL FINISHED"));
    // Releases the engine for another start and keeps a doFinishDebugger that is still queued from
    // using the run control.
    d->m_runControl = nullptr;
    d->setProgressValue(1000);
    d->reportProgressFinished(false);
    // The handlers belong to the engine and outlive the session, so its data must be removed
    // before the next one.
    modulesHandler()->removeAll();
    stackHandler()->removeAll();
    threadsHandler()->removeAll();
    watchHandler()->resetAfterSession();
}

void DebuggerEngine::handleRunControlStartFailed()
{
    showMessage(QLatin1String("HANDLE RUNCONTROL START FAILED"));
    // Unlike after a finished session, the handlers are left alone here; just the run control is
    // let go and the progress ends as cancelled.
    d->m_runControl = nullptr;
    d->setProgressValue(900);
    d->reportProgressFinished(true);
}

} // namespace Debugger::Internal
