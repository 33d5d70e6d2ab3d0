/*
 * Ends the debugged program and gdb itself, and reports trouble with the gdb process.
 * shutdownInferior needs a gdb that still answers, so it belongs before shutdownGdbProcess. A
 * successful reply completes neither step: the thread group's exit record finishes the first, and
 * the end of the gdb process, seen in handleGdbFinished, finishes the second. Failures are
 * notified directly from the reply handlers.
 */
#include "gdbengine.h"

#include "../debuggerservices.h"

#include <utils/orbassert.h>

#include <QDebug>
#include <QMessageBox>

namespace Debugger::Internal {

QString GdbEngine::gdbProcessErrorText(QProcess::ProcessError error) const
{
    switch (error) {
    case QProcess::FailedToStart:
        // A wrong path is a common cause here, so the text names the executable and adds the
        // reason given by QProcess.
        return tr("The gdb process failed to start. Either the "
                  "invoked program \"%1\" is missing, or you may have insufficient "
                  "permissions to invoke the program.\n%2")
                .arg(m_gdbExecutablePath, m_gdbProc.errorString());
    case QProcess::Crashed:
        if (goalState() == DebuggerFinished)
            return tr("The gdb process crashed some time after starting successfully.");
        return tr("The gdb process was ended forcefully");
    case QProcess::Timedout:
        return tr("The last waitFor...() function timed out. "
                  "The state of QProcess is unchanged, and you can try calling "
                  "waitFor...() again.");
    case QProcess::ReadError:
        return tr("An error occurred when attempting to read from "
                  "the gdb process. For example, the process may not be running.");
    case QProcess::WriteError:
        return tr("An error occurred when attempting to write "
                  "to the gdb process. For example, the process may not be running, "
                  "or it may have closed its input channel.");
    default:
        return tr("An unknown error in the gdb process occurred.");
    }
}

void GdbEngine::handleGdbError(QProcess::ProcessError error)
{
    const QString text = gdbProcessErrorText(error);
    showMessage(QLatin1String("HANDLE GDB ERROR: ") + text);
    // Each error is logged above, but a message box appears only for those that nobody else takes
    // up, such as read and write errors.
    switch (error) {
    case QProcess::FailedToStart:
        // Whoever started the process reports it.
        break;
    case QProcess::Crashed:
        // The finished signal follows and decides.
        break;
    default:
        showMessageBox(QMessageBox::Critical, tr("GDB I/O Error"), text, QMessageBox::Ok);
        break;
    }
}

void GdbEngine::handleGdbFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_watchdogTimer.isActive())
        m_watchdogTimer.stop();
    // Whether to wait for this gdb is no question any more: answered later,
    // the box would end the finished session again, or the next one.
    delete m_watchdogBox.data();
    // A python exit gets no "^exit" from gdb: this signal is what ends the
    // shut-down, as it ends a gdb that died by itself.
    handleDebuggerProcessFinished(exitCode, exitStatus, QLatin1String("GDB"));
}

void GdbEngine::shutdownInferior()
{
    checkState(InferiorShutdownRequested, __FILE__, __LINE__);
    // Detaching lets the program run on; the other close modes kill it. CloseKillAndExitMonitor
    // has a further step in shutdownGdbProcess.
    DebuggerCommand cmd(runParameters().closeMode == CloseDetach ? "detach" : "kill",
                        NeedsStoppedInferior | LosesInferior);
    cmd.callback = [this](const DebuggerResponse &r) { handleInferiorShutdownReply(r); };
    runCommand(cmd);
}

void GdbEngine::handleInferiorShutdownReply(const DebuggerResponse &response)
{
    // The thread group's exit record completes the shut-down.
    if (response.resultClass == ResultDone)
        return;
    // Only refused commands get here. Both paths below end in a notification, because the
    // shut-down must not go on waiting for an exit record after a refusal.
    checkState(InferiorShutdownRequested, __FILE__, __LINE__);
    const QString message = QString::fromLocal8Bit(response.data["msg"].data());
    if (message.contains(QLatin1String(": No such file or directory."))) {
        // The program's file is gone; there is nothing left to stop.
        showMessage(QLatin1String("NOTE: ") + message);
        notifyInferiorShutdownOk();
        return;
    }
    showMessageBox(QMessageBox::Critical, tr("Failed to shut down application"),
                   tr("Application process could not be stopped:\n%1").arg(message),
                   QMessageBox::Ok);
    notifyInferiorShutdownFailed();
}

void GdbEngine::shutdownGdbProcess()
{
    ORB_CHECK(state() == EngineShutdownRequested);
    showMessage(QString::fromLatin1("INITIATE GDBENGINE SHUTDOWN IN STATE %1, PROC: %2")
                    .arg(int(stateBeforeFailure()))
                    .arg(int(m_gdbProc.state())));
    // Drops an action still waiting for the outstanding commands to finish, so that it cannot
    // start in the middle of the shut-down.
    m_allCommandsDoneAction = nullptr;
    switch (m_gdbProc.state()) {
    case QProcess::NotRunning:
        // With no process there is no finished signal to wait for, so success is reported at once.
        notifyEngineShutdownOk();
        break;
    case QProcess::Starting:
        showMessage(QLatin1String("GDB NOT REALLY RUNNING; KILLING IT"));
        // A gdb that is still starting cannot be asked to exit, so it is killed and the shut-down
        // is reported as failed.
        m_gdbProc.kill();
        notifyEngineShutdownFailed();
        break;
    case QProcess::Running: {
        // Must precede exitGdb: the command reaches the remote monitor through gdb, which has to
        // be running to pass it on.
        if (runParameters().closeMode == CloseKillAndExitMonitor)
            runCommand(DebuggerCommand("monitor exit"));
        DebuggerCommand cmd("exitGdb", ScriptCall | ExpectsExit);
        cmd.callback = [this](const DebuggerResponse &r) { handleGdbExit(r); };
        runCommand(cmd);
        break;
    }
    }
}

void GdbEngine::handleGdbExit(const DebuggerResponse &response)
{
    // The reply only announces the exit; the process may still be running. Notifying here as well
    // would report the same shut-down twice.
    if (response.resultClass == ResultExit) {
        showMessage(QLatin1String("GDB CLAIMS EXIT; WAITING"));
        // handleGdbFinished completes the shut-down.
        return;
    }
    const QString message = tr("The gdb process could not be stopped:\n%1")
                                .arg(QString::fromLocal8Bit(response.data["msg"].data()));
    qDebug() << message;
    showMessage(QString::fromLatin1("GDB WON'T EXIT (%1); KILLING IT").arg(message));
    // Any other result means that gdb stays, so it is killed and the failure is notified without
    // waiting for the process to end.
    m_gdbProc.kill();
    notifyEngineShutdownFailed();
}

void GdbEngine::detachDebugger()
{
    // The program has to be stopped both now and when the reply arrives: the callback checks the
    // state again before it reports the program as gone.
    checkState(InferiorStopOk, __FILE__, __LINE__);
    if (runParameters().startMode == AttachCore) {
        ORB_ASSERT_STRING("startMode() != AttachCore");
        qDebug() << "Detaching from a core file session, start mode" << runParameters().startMode;
    }
    DebuggerCommand cmd("detach", ExpectsExit);
    cmd.callback = [this](const DebuggerResponse &) {
        checkState(InferiorStopOk, __FILE__, __LINE__);
        notifyInferiorExited();
    };
    runCommand(cmd);
}

void GdbEngine::killDebuggerProcess()
{
    // The watchdog has nothing left to wait for once the process is killed.
    if (m_watchdogTimer.isActive())
        m_watchdogTimer.stop();
    m_gdbProc.kill();
}

} // namespace Debugger::Internal
