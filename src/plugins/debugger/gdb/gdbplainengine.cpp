/*
 * Runs a local program under gdb, with an output collector serving as the program's terminal.
 * setupEngine() opens the collector and starts gdb on it, setupInferior() hands over arguments and
 * executable, and runEngine() starts the program. Each step past the gdb start is driven by a
 * reply handler that reports success or failure to the base engine.
 */
#include "gdbplainengine.h"

#include "gdbvariantcheck.h"

#include "../debuggeractions.h"

#include <utils/orbassert.h>

#include <QDebug>
#include <QFileInfo>

namespace Debugger::Internal {

GdbPlainEngine::GdbPlainEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{
    // Bytes the program writes to its terminal arrive here and go on to the base engine's output
    // handling.
    connect(&m_outputCollector, &OutputCollector::byteDelivery, this,
            &GdbEngine::readDebugeeOutput);
}

void GdbPlainEngine::setupEngine()
{
    CHECK_STATE(state() == EngineSetupRequested);
    showMessage(QLatin1String("TRYING TO START ADAPTER"));

    if (!prepareInferiorArguments())
        return;

    // The collector must listen before gdb starts, because its server name is part of gdb's
    // command line below.
    if (!m_outputCollector.listen()) {
        handleSetupFailure(tr("Cannot set up communication with child process: %1")
                               .arg(m_outputCollector.errorString()));
        return;
    }

    const QStringList gdbArgs{QLatin1String("--tty=") + m_outputCollector.serverName()};
    if (!runParameters().workingDirectory.isEmpty())
        m_gdbProc.setWorkingDirectory(runParameters().workingDirectory);

    startGdbProcess(gdbArgs);
}

void GdbPlainEngine::setupInferior()
{
    CHECK_STATE(state() == InferiorSetupRequested);
    // Environment and arguments are sent ahead of the executable, whose reply moves the set-up on.
    applyInferiorEnvironment();
    const QString args = runParameters().processArgs;
    if (!args.isEmpty())
        runCommand(DebuggerCommand("-exec-arguments " + args.toLocal8Bit()));
    // Made absolute, since gdb may run in another working directory than this process and would
    // resolve a relative name there.
    const QString executable = QFileInfo(runParameters().executable).absoluteFilePath();
    DebuggerCommand cmd("-file-exec-and-symbols " + quoteCommandArgument(executable.toLocal8Bit()));
    cmd.callback = [this](const DebuggerResponse &r) { handleFileExecAndSymbols(r); };
    runCommand(cmd);
}

void GdbPlainEngine::handleFileExecAndSymbols(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass == ResultDone) {
        continueInferiorSetup();
        return;
    }
    const QByteArray raw = response.data["msg"].data();
    QString message = QString::fromLocal8Bit(raw);
    // A message ending in "File format not recognized" is shown as gdb wrote it; any other gets
    // the heading line in front.
    if (!raw.endsWith("File format not recognized"))
        message = tr("Starting executable failed:") + QLatin1Char('\n') + message;
    reportInferiorSetupFailure(message);
}

// Both commands expect a running reply. The choice depends on whether the program has to be
// started or merely continued.
void GdbPlainEngine::runEngine()
{
    if (runParameters().useContinueInsteadOfRun) {
        DebuggerCommand cmd("-exec-continue", ExpectsRunning);
        cmd.callback = [this](const DebuggerResponse &r) {
            // While the session still waits for its start this reply is the
            // start's answer, as that of "-exec-run" would be: the continue
            // handler would report a run of a program that never stopped.
            if (state() == EngineRunRequested)
                handleExecRun(r);
            else
                handleExecuteContinue(r);
        };
        runCommand(cmd);
    } else {
        DebuggerCommand cmd("-exec-run", ExpectsRunning);
        cmd.callback = [this](const DebuggerResponse &r) { handleExecRun(r); };
        runCommand(cmd);
    }
}

void GdbPlainEngine::handleExecRun(const DebuggerResponse &response)
{
    if (state() != EngineRunRequested) {
        // A restart of the session's program, not the session's start. The
        // old program's stop may have come in between, so it can be stopped.
        if (response.resultClass == ResultRunning) {
            // Two checks in sequence, not alternatives: a stopped session is first moved to the
            // requested state, which the second check then finds. A session already in that state
            // takes the second step alone.
            if (state() == InferiorStopOk)
                notifyInferiorRunRequested();
            if (state() == InferiorRunRequested)
                notifyInferiorRunOk();
            showMessage(QLatin1String("INFERIOR RESTARTED"));
        } else {
            showMessage(QString::fromLocal8Bit(response.data["msg"].data()));
            if (state() == InferiorRunRequested)
                notifyInferiorRunFailed();
        }
        return;
    }
    CHECK_STATE(state() == EngineRunRequested);
    if (response.resultClass == ResultRunning) {
        notifyEngineRunAndInferiorRunOk();
        showMessage(QLatin1String("INFERIOR STARTED"));
        showMessage(tr("Application started"), ChannelStatusBar);
        // Recording needs a live process, so it is requested after the running reply.
        if (boolSetting(EnableReverseDebugging))
            runCommand(DebuggerCommand("target record"));
    } else {
        showMessage(QString::fromLocal8Bit(response.data["msg"].data()));
        notifyEngineRunFailed();
    }
}

void GdbPlainEngine::shutdownEngine()
{
    showMessage(QString::fromLatin1("PLAIN ADAPTER SHUTDOWN %1").arg(int(state())));
    // Closes the terminal side first, then ends gdb.
    m_outputCollector.shutdown();
    shutdownGdbProcess();
}

void GdbPlainEngine::interruptInferior2()
{
    interruptLocalInferior(inferiorPid());
}

// No gdb will use the terminal now, so the collector opened in setupEngine() is closed again.
void GdbPlainEngine::handleGdbStartFailure()
{
    m_outputCollector.shutdown();
}

} // namespace Debugger::Internal
