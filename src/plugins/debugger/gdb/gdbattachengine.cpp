/*
 * Attaches gdb to a running process and, if asked to, lets that process continue. setupEngine()
 * rejects unusable process ids and starts gdb, and runEngine() sends the attach command, whose
 * answer goes to handleAttach(). Attaching stops the process, and that stop may be reported before
 * or after the answer; the engine's state tells which case applies.
 */
#include "gdbattachengine.h"

#include "gdbvariantcheck.h"

#include "../debuggerrunparameters.h"
#include "../debuggerservices.h"

#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace Debugger::Internal {

GdbAttachEngine::GdbAttachEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{
}


void GdbAttachEngine::setupEngine()
{
    CHECK_STATE(state() == EngineSetupRequested);
    showMessage(QLatin1String("TRYING TO START ADAPTER"));

    // gdb would take 0 or a negative id for something else, and tracing
    // ourselves would freeze the IDE together with gdb's window.
    const qint64 pid = runParameters().attachPID;
    if (pid <= 0) {
        handleSetupFailure(tr("Cannot attach to process %1: the process id is not valid.")
                               .arg(pid));
        return;
    }
    if (pid == QCoreApplication::applicationPid()) {
        handleSetupFailure(tr("Cannot attach to process %1: it is the IDE itself.").arg(pid));
        return;
    }

    if (!runParameters().workingDirectory.isEmpty())
        m_gdbProc.setWorkingDirectory(runParameters().workingDirectory);
    startGdbProcess(QStringList());
}

void GdbAttachEngine::setupInferior()
{
    CHECK_STATE(state() == InferiorSetupRequested);
    continueInferiorSetup();
}

void GdbAttachEngine::runEngine()
{
    CHECK_STATE(state() == EngineRunRequested);
    // The process is first touched here; the setup steps only start gdb.
    DebuggerCommand cmd("attach " + QByteArray::number(runParameters().attachPID));
    cmd.callback = [this](const DebuggerResponse &r) { handleAttach(r); };
    runCommand(cmd);
    showStatusMessage(tr("Attached to process %1.").arg(inferiorPid()));
}

void GdbAttachEngine::handleAttach(const DebuggerResponse &response)
{
    // gdb's stop record may come before the reply.
    CHECK_STATE(state() == EngineRunRequested || state() == InferiorStopOk);
    switch (response.resultClass) {
    case ResultDone:
    case ResultRunning:
        showMessage(QLatin1String("INFERIOR ATTACHED"));
        // The state has not moved on, so the answer came before the stop. The engine is reported
        // as running first, and the stop is handled when it arrives.
        if (state() == EngineRunRequested) {
            showStatusMessage(tr("Attached to running application"));
            notifyEngineRunAndInferiorRunOk();
            // The wait begins after the run notification, because any state other than
            // InferiorRunOk ends it.
            if (runParameters().continueAfterAttach)
                continueAtAttachStop();
        } else if (runParameters().continueAfterAttach) {
            // The stop is already in, so there is nothing to wait for.
            continueInferiorInternal();
        }
        break;
    case ResultError:
        // Only this exact text gets the longer explanation and a message box; other errors are
        // shown in gdb's own words.
        if (response.data["msg"].data() == "ptrace: Operation not permitted.") {
            const QString explanation = ptraceExplanation(runParameters().startMode);
            showStatusMessage(tr("Failed to attach to application: %1").arg(explanation));
            showMessageBox(QMessageBox::Warning, tr("Debugger Error"), explanation,
                           QMessageBox::Ok);
            notifyEngineIll();
            break;
        }
        Q_FALLTHROUGH();
    default:
        showStatusMessage(tr("Failed to attach to application: %1")
                              .arg(QString::fromLocal8Bit(response.data["msg"].data())));
        notifyEngineIll();
        break;
    }
}

// Newer gdb answers "attach" before it reports the stop the attach caused;
// that stop, not the reply, is the point to go on from.
void GdbAttachEngine::continueAtAttachStop()
{
    // The handler needs its own connection to disconnect itself, but connect() returns it only
    // after the handler was built. The shared pointer lets it be filled in afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &DebuggerEngine::stateChanged, this,
                          [this, connection](DebuggerState newState) {
        if (newState == InferiorRunOk)
            return;
        // Works once only; otherwise later stops, at a breakpoint for instance, would be continued
        // too.
        disconnect(*connection);
        if (newState != InferiorStopOk)
            return; // interrupted or ending: nothing to continue
        // After the stop's own refreshes were sent.
        QTimer::singleShot(0, this, [this] {
            // The state may have changed before the timer fires, so it is checked again.
            if (state() == InferiorStopOk)
                continueInferiorInternal();
        });
    });
}

void GdbAttachEngine::shutdownEngine()
{
    shutdownGdbProcess();
}

void GdbAttachEngine::interruptInferior2()
{
    // Signals the id that was attached to, taken from the run parameters.
    interruptLocalInferior(runParameters().attachPID);
}

} // namespace Debugger::Internal
