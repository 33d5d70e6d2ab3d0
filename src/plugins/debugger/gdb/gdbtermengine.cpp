#include "gdbtermengine.h"

#include "gdbvariantcheck.h"

#include "gdbattachengine.h"

#include "../debuggerrunparameters.h"
#include "../debuggerservices.h"
#include "../windebugutils.h"

#include <utils/orbassert.h>

#include <QDebug>
#include <QMessageBox>
#include <QOperatingSystemVersion>

namespace Debugger::Internal {

GdbTermEngine::GdbTermEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{
    // From Vista on the stub can start the program with its main thread
    // suspended; older systems and Unix stop it for the debugger instead.
    bool suspend = false;
#ifdef Q_OS_WIN
    suspend = QOperatingSystemVersion::current() >= QOperatingSystemVersion::WindowsVista;
#endif
    m_stubProc.setMode(suspend ? Utils::ConsoleProcess::SuspendMode
                               : Utils::ConsoleProcess::DebugMode);
}

GdbTermEngine::~GdbTermEngine()
{
    // The stub's own shut-down must reach no handler of a half-destroyed engine.
    m_stubProc.disconnect();
}

void GdbTermEngine::setupEngine()
{
    CHECK_STATE(state() == EngineSetupRequested);
    showMessage(QLatin1String("TRYING TO START ADAPTER"));

    if (!prepareInferiorArguments())
        return;

    m_stubProc.setWorkingDirectory(runParameters().workingDirectory);
    m_stubProc.setEnvironment(runParameters().environment);

    connect(&m_stubProc, &Utils::ConsoleProcess::processError,
            this, &GdbTermEngine::handleStubError);
    connect(&m_stubProc, &Utils::ConsoleProcess::processStarted,
            this, &GdbTermEngine::handleStubStarted);
    connect(&m_stubProc, &Utils::ConsoleProcess::stubStopped,
            this, &GdbTermEngine::handleStubStopped);

    if (!m_stubProc.start(runParameters().executable, runParameters().processArgs)) {
        // The stub has shown its reason already.
        handleSetupFailure(QString());
        return;
    }
}

void GdbTermEngine::handleStubError(const QString &message)
{
    // The message names the program and its folder: plain text.
    showMessageBox(QMessageBox::Critical, tr("Debugger Error"), message, QMessageBox::Ok);
}

void GdbTermEngine::handleStubStarted()
{
    startGdbProcess(QStringList());
}

void GdbTermEngine::handleStubStopped()
{
    if (state() == EngineShutdownRequested || state() == DebuggerFinished) {
        showMessage(QLatin1String("STUB EXITED EXPECTEDLY"));
        return;
    }
    showMessage(QLatin1String("STUB EXITED"));
    notifyEngineIll();
}

void GdbTermEngine::setupInferior()
{
    CHECK_STATE(state() == InferiorSetupRequested);
    const qint64 pid = m_stubProc.applicationPID();
    const qint64 thread = m_stubProc.applicationMainThreadID();
    notifyInferiorPid(pid);
    const QString message = thread != -1
            ? tr("Going to attach to %1 (%2)").arg(pid).arg(thread)
            : tr("Going to attach to %1").arg(pid);
    showMessage(message, ChannelMisc);
    continueInferiorSetup();
}

void GdbTermEngine::runEngine()
{
    CHECK_STATE(state() == EngineRunRequested);
    DebuggerCommand cmd("attach " + QByteArray::number(m_stubProc.applicationPID()));
    cmd.callback = [this](const DebuggerResponse &r) { handleStubAttached(r); };
    runCommand(cmd);
}

void GdbTermEngine::handleStubAttached(const DebuggerResponse &response)
{
    CHECK_STATE(state() == EngineRunRequested || state() == InferiorStopOk);
    switch (response.resultClass) {
    case ResultDone:
    case ResultRunning:
        if (runParameters().toolChainAbi.os() != ProjectExplorer::Abi::WindowsOS) {
            // The state moves when gdb's stop record arrives.
            showMessage(QLatin1String("INFERIOR ATTACHED AND RUNNING"));
            break;
        }
        // The stub left the main thread suspended.
        resumeStubThread();
        notifyEngineRunAndInferiorStopOk();
        continueInferiorInternal();
        break;
    case ResultError:
        if (response.data["msg"].data() == "ptrace: Operation not permitted.") {
            showMessage(ptraceExplanation(runParameters().startMode));
            notifyEngineRunFailed();
        } else {
            showMessage(QString::fromLocal8Bit(response.data["msg"].data()));
            notifyEngineIll();
        }
        break;
    default:
        showMessage(tr("Invalid response %1").arg(int(response.resultClass)));
        notifyEngineIll();
        break;
    }
}

void GdbTermEngine::resumeStubThread()
{
    const qint64 thread = m_stubProc.applicationMainThreadID();
    QString errorMessage;
    if (resumeThreadById(quint32(thread), &errorMessage)) {
        showMessage(tr("Inferior attached, thread %1 resumed").arg(thread), ChannelMisc);
    } else {
        showMessage(tr("Inferior attached, unable to resume thread %1: %2")
                        .arg(thread).arg(errorMessage), ChannelWarning);
    }
}

void GdbTermEngine::shutdownEngine()
{
    shutdownGdbProcess();
}

void GdbTermEngine::interruptInferior2()
{
    interruptLocalInferior(inferiorPid());
}

void GdbTermEngine::handleGdbStartFailure()
{
    m_stubProc.stop();
}

} // namespace Debugger::Internal
