/*
 * Drives gdb against a program behind a remote server. Set-up can run a server start script or
 * wait for an outside remote set-up, and its successful paths meet in startGdbOnce(), where
 * startAttempted admits the first caller alone. setupInferior() then sends settings and symbols,
 * connectToRemoteTarget() picks the target command, and the reply handlers lead on to
 * continueInferiorSetup() or to a failure report. runEngine() finally starts the remote executable
 * or continues the program that the connection left stopped.
 */
#include "gdbremoteserverengine.h"

#include "gdbvariantcheck.h"

#include "../debuggeractions.h"
#include "../debuggerservices.h"

#include <core/asynchronousmessagebox.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Debugger::Internal {

namespace {

// Puts a common heading over gdb's own error text. The remote, extended-remote and QNX handlers
// use it, as does the step after an extended connection.
QString connectionFailure(const DebuggerResponse &response)
{
    return GdbRemoteServerEngine::tr("Connecting to remote server failed:") + QLatin1Char('\n')
           + QString::fromLocal8Bit(response.data["msg"].data());
}

} // namespace

GdbRemoteServerEngine::GdbRemoteServerEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{
    // The signals are connected before any start(), so a script that cannot be started is reported
    // too.
    connect(&uploadProcess, &QProcess::errorOccurred, this,
            &GdbRemoteServerEngine::handleUploadError);
    connect(&uploadProcess, &QProcess::readyReadStandardOutput, this,
            &GdbRemoteServerEngine::handleUploadOutput);
    connect(&uploadProcess, &QProcess::readyReadStandardError, this,
            &GdbRemoteServerEngine::handleUploadErrorOutput);
    // The overload is named because finished has had a one-argument form in Qt 5 as well. The
    // handler takes no arguments and asks the process for its exit code and status.
    connect(&uploadProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &GdbRemoteServerEngine::handleUploadFinished);
}

GdbRemoteServerEngine::~GdbRemoteServerEngine()
{
    // The process's own destructor would kill it and report its end to
    // handlers of an engine that is half gone.
    uploadProcess.disconnect();
    // The signals are cut off first because waitForFinished() would otherwise deliver them during
    // the wait. kill() does not wait for the end itself, so up to five seconds are allowed for it
    // before the member is destroyed.
    if (uploadProcess.state() != QProcess::NotRunning) {
        uploadProcess.kill();
        uploadProcess.waitForFinished(5000);
    }
}

// Turns a bare host and port into the form gdb expects and leaves other channels alone.
// "localhost:1234" becomes "tcp:localhost:1234", while "/dev/ttyS0" has no colon and passes
// unchanged, as does anything that already names its protocol or starts with a pipe.
QByteArray GdbRemoteServerEngine::normalizedChannel(const QByteArray &channel)
{
    if (channel.startsWith("tcp:") || channel.startsWith("udp:") || channel.startsWith("file:")
        || channel.startsWith('|') || !channel.contains(':')) {
        return channel;
    }
    QByteArray result = channel;
    // Two or more colons mean an IPv6 address, whose last colon is taken as the start of the port,
    // so a port must be present. "::1:1234" becomes "[::1]:1234" and is returned as
    // "tcp:[::1]:1234". An address already in brackets gets the prefix alone.
    if (!result.startsWith('[') && result.count(':') >= 2) {
        result.insert(result.lastIndexOf(':'), ']');
        result.prepend('[');
    }
    return "tcp:" + result;
}

// Maps the process error to a translated sentence; the default branch takes the unknown error and
// any value not listed.
QString GdbRemoteServerEngine::uploadErrorText(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return tr("The upload process failed to start. Shell missing?");
    case QProcess::Crashed:
        return tr("The upload process crashed some time after starting successfully.");
    case QProcess::Timedout:
        return tr("The last waitFor...() function timed out. The state of QProcess is unchanged, "
                  "and you can try calling waitFor...() again.");
    case QProcess::ReadError:
        return tr("An error occurred when attempting to read from the upload process. For "
                  "example, the process may not be running.");
    case QProcess::WriteError:
        return tr("An error occurred when attempting to write to the upload process. For "
                  "example, the process may not be running, or it may have closed its input "
                  "channel.");
    default:
        return tr("An unknown error in the upload process occurred. This is the default return "
                  "value of error().");
    }
}

// Several events can ask for gdb: the end of setupEngine(), a script that ended well, a finished
// remote set-up, or a server reported as running. More than one can occur in a session, and a
// second gdb process must not be started.
void GdbRemoteServerEngine::startGdbOnce()
{
    if (startAttempted)
        return;
    // Set before the start and not after it, so a call that arrives while gdb is being started
    // already returns early. A failed start counts as an attempt too.
    startAttempted = true;
    startGdbProcess(QStringList());
}

void GdbRemoteServerEngine::setupEngine()
{
    CHECK_STATE(state() == EngineSetupRequested);
    showMessage(QLatin1String("TRYING TO START ADAPTER"));

    const DebuggerRunParameters &rp = runParameters();
    if (!rp.serverStartScript.isEmpty()) {
        // Names from the session reach the script as arguments of their own,
        // never through a shell.
        uploadProcess.start(rp.serverStartScript, {rp.executable, rp.remoteChannel});
        // Waits up to 30 seconds for the script to start, not for it to end. A script that keeps
        // the server in the foreground can thus go on running beside gdb.
        uploadProcess.waitForStarted(30000);
    }

    // QProcess uses the directory at start, so it has to be set before any path reaches
    // startGdbOnce().
    if (!rp.workingDirectory.isEmpty())
        m_gdbProc.setWorkingDirectory(rp.workingDirectory);

    // gdb is held back here. It starts later, when notifyEngineRemoteSetupFinished() or
    // notifyRemoteServerRunning() is called, or when the script ends with code 0.
    if (rp.remoteSetupNeeded) {
        notifyEngineRequestRemoteSetup();
        return;
    }
    startGdbOnce();
}

// Informs the user and leaves the engine's state alone. After a crash QProcess also emits
// finished, and that handler decides what becomes of the set-up.
void GdbRemoteServerEngine::handleUploadError(QProcess::ProcessError error)
{
    const QString message = uploadErrorText(error);
    showStatusMessage(message);
    Core::AsynchronousMessageBox::critical(tr("Error"), message);
}

// The script's output goes to the debugger's log and to the application output, so server messages
// appear next to those of the program.
void GdbRemoteServerEngine::handleUploadOutput()
{
    const QString text = QString::fromLocal8Bit(uploadProcess.readAllStandardOutput());
    showMessage(text, ChannelOutput);
    showMessage(text, ChannelAppOutput);
}

void GdbRemoteServerEngine::handleUploadErrorOutput()
{
    const QString text = QString::fromLocal8Bit(uploadProcess.readAllStandardError());
    showMessage(text, ChannelOutput);
    showMessage(text, ChannelAppError);
}

// The meaning of the script's end depends on the state: during engine set-up it decides whether
// gdb may start, later it is just logged.
void GdbRemoteServerEngine::handleUploadFinished()
{
    if (state() != EngineSetupRequested) {
        // The set-up is over: a script that kept the server in the
        // foreground ends with the session's program, not as a failed set-up.
        showMessage(uploadProcess.exitStatus() == QProcess::NormalExit
                        ? QString::fromLatin1("SERVER START SCRIPT ENDED WITH EXIT CODE %1")
                              .arg(uploadProcess.exitCode())
                        : QString::fromLatin1("SERVER START SCRIPT ENDED BY A CRASH"));
        return;
    }
    // Both tests are needed, because the exit code has no meaning after a crash.
    if (uploadProcess.exitStatus() == QProcess::NormalExit && uploadProcess.exitCode() == 0) {
        startGdbOnce();
        return;
    }
    // A failed script takes the same path as a failed outside set-up, so there is one place that
    // reports the failure.
    RemoteSetupResult result;
    result.success = false;
    result.reason = uploadProcess.errorString();
    notifyEngineRemoteSetupFinished(result);
}

// Entry point for the result of a remote set-up, from outside or from the script handler. The base
// class is told first in either case; after that a failure ends the set-up with its reason, and a
// success starts gdb.
void GdbRemoteServerEngine::notifyEngineRemoteSetupFinished(const RemoteSetupResult &result)
{
    CHECK_STATE(state() == EngineSetupRequested);
    DebuggerEngine::notifyEngineRemoteSetupFinished(result);
    if (!result.success) {
        handleSetupFailure(result.reason);
        return;
    }
    startGdbOnce();
}

void GdbRemoteServerEngine::notifyRemoteServerRunning(const QByteArray &channel, int pid)
{
    // A non-const reference: the values are written into the engine's own parameters. They have to
    // be in place before gdb starts, because connectToRemoteTarget() reads the channel and
    // multiProcess, and the extended handler reads the pid.
    DebuggerRunParameters &rp = runParameters();
    rp.attachPID = pid;
    rp.remoteChannel = QString::fromLatin1(channel);
    rp.multiProcess = true;
    showMessage(QLatin1String("NOTE: REMOTE SERVER RUNNING IN MULTIMODE"));
    startGdbOnce();
}

// Sends the commands that prepare gdb before there is a connection. The connection itself is made
// from the reply to the symbol file command, or directly when there is no file, so it comes after
// the settings in both cases.
void GdbRemoteServerEngine::setupInferior()
{
    CHECK_STATE(state() == InferiorSetupRequested);
    const DebuggerRunParameters &rp = runParameters();
    // An empty name is kept empty, which the test further down relies on to skip the symbol step.
    const QString file = rp.executable.isEmpty()
                             ? QString()
                             : QFileInfo(rp.executable).absoluteFilePath();
    // A slave engine has its program's arguments in the master's parameters.
    const QString args = isSlaveEngine() ? masterEngine()->runParameters().processArgs
                                         : rp.processArgs;

    // gdb takes the rest of the line as the list; the separator is the host's.
    if (!rp.solibSearchPath.isEmpty()) {
        runCommand(DebuggerCommand("set solib-search-path "
                                   + rp.solibSearchPath.join(QDir::listSeparator()).toLocal8Bit()));
    }
    if (!args.isEmpty())
        runCommand(DebuggerCommand("-exec-arguments " + args.toLocal8Bit()));

    applyInferiorEnvironment();

    // Sent before the target command, since the mode has to be chosen before connecting.
    // interruptInferior2() tests the same setting later.
    if (boolSetting(TargetAsync)) {
        runCommand(DebuggerCommand("set target-async on", [this](const DebuggerResponse &r) {
            handleSetTargetAsync(r);
        }));
    }

    // Symbols are optional for a remote program, so the session goes on to connect without them.
    if (file.isEmpty()) {
        showStatusMessage(tr("No symbol file given."));
        connectToRemoteTarget();
        return;
    }
    runCommand(DebuggerCommand("-file-exec-and-symbols " + quoteCommandArgument(file.toLocal8Bit()),
                               [this](const DebuggerResponse &r) { handleFileExecAndSymbols(r); }));
}

// An error is logged and nothing more. The connection does not wait for this reply, so a gdb
// without the mode still completes its set-up.
void GdbRemoteServerEngine::handleSetTargetAsync(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass == ResultError)
        qDebug() << "Adapter too old: does not support asynchronous mode.";
}

void GdbRemoteServerEngine::handleFileExecAndSymbols(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass == ResultDone) {
        connectToRemoteTarget();
        return;
    }
    const QByteArray raw = response.data["msg"].data();
    const QString message = tr("Reading debug information failed:") + QLatin1Char('\n')
                            + QString::fromLocal8Bit(raw);
    // A missing local binary does not end the session: the user sees the message, and the
    // connection is tried without symbols. Any other error, such as an unreadable format, fails
    // the set-up. The comparison includes the full stop at the end of gdb's text.
    if (raw.endsWith("No such file or directory.")) {
        showMessage(QLatin1String("INFERIOR STARTUP: BINARY NOT FOUND"));
        showStatusMessage(message);
        connectToRemoteTarget();
    } else {
        reportInferiorSetupFailure(message);
    }
}

// A QNX gdb has its own target command and is tested first, so multiProcess has no effect there.
// With channel "host:1234" the other two cases give "target extended-remote tcp:host:1234" or
// "target remote tcp:host:1234". Each command has its own reply handler, as the steps after it
// differ.
void GdbRemoteServerEngine::connectToRemoteTarget()
{
    const QByteArray channel = normalizedChannel(runParameters().remoteChannel.toLatin1());
    if (m_isQnxGdb) {
        runCommand(DebuggerCommand("target qnx " + channel,
                                   [this](const DebuggerResponse &r) { handleTargetQnx(r); }));
    } else if (runParameters().multiProcess) {
        runCommand(DebuggerCommand("target extended-remote " + channel,
                                   [this](const DebuggerResponse &r) {
                                       handleTargetExtendedRemote(r);
                                   }));
    } else {
        runCommand(DebuggerCommand("target remote " + channel,
                                   [this](const DebuggerResponse &r) { handleTargetRemote(r); }));
    }
}

void GdbRemoteServerEngine::runPostAttachCommands()
{
    // The user's own commands, one per line, as written.
    const QString commands = expandedStringSetting(GdbPostAttachCommands);
    // Stops here because splitting an empty string would still yield one empty piece.
    if (commands.isEmpty())
        return;
    const QStringList pieces = commands.split(QLatin1Char('\n'));
    for (const QString &piece : pieces)
        runCommand(DebuggerCommand(piece.toLatin1()));
}

// A plain remote connection finds the program already loaded and stopped, so no attach step is
// needed before the set-up goes on.
void GdbRemoteServerEngine::handleTargetRemote(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass != ResultDone) {
        reportInferiorSetupFailure(connectionFailure(response));
        return;
    }
    showMessage(QLatin1String("INFERIOR STARTED"));
    showStatusMessage(tr("Attached to stopped application"));
    // Queued ahead of the remaining set-up, so that commands such as "load" or "monitor reset" are
    // sent before anything that follows.
    runPostAttachCommands();
    continueInferiorSetup();
}

// An extended connection reaches a server that may not have a program yet. One more command
// therefore attaches to a process or names the executable, and its reply completes the set-up.
void GdbRemoteServerEngine::handleTargetExtendedRemote(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass != ResultDone) {
        reportInferiorSetupFailure(connectionFailure(response));
        return;
    }
    showMessage(QLatin1String("ATTACHED TO GDB SERVER STARTED"));
    showStatusMessage(tr("Attached to stopped application"));
    runPostAttachCommands();
    const DebuggerRunParameters &rp = runParameters();
    const auto callback = [this](const DebuggerResponse &r) { handleTargetExtendedAttach(r); };
    // A pid above 0, as notifyRemoteServerRunning() may have stored, selects attaching. Otherwise
    // the path is set here and runEngine() starts the program with "-exec-run".
    if (rp.attachPID > 0) {
        runCommand(DebuggerCommand("attach " + QByteArray::number(rp.attachPID), callback));
    } else {
        // gdb takes the rest of the line as the path, quotes included.
        runCommand(DebuggerCommand("-gdb-set remote exec-file " + rp.remoteExecutable.toLatin1(),
                                   callback));
    }
}

// Serves both commands of the previous step, so a failed attach and a refused path are reported
// under the same heading.
void GdbRemoteServerEngine::handleTargetExtendedAttach(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass == ResultDone)
        continueInferiorSetup();
    else
        reportInferiorSetupFailure(connectionFailure(response));
}

void GdbRemoteServerEngine::handleTargetQnx(const DebuggerResponse &response)
{
    // Reports the unexpected call and carries on; the reply is handled in either case.
    if (!m_isQnxGdb) {
        ORB_ASSERT_STRING("m_isQnxGdb");
        qDebug() << m_isQnxGdb;
    }
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass != ResultDone) {
        reportInferiorSetupFailure(connectionFailure(response));
        return;
    }
    showMessage(QLatin1String("INFERIOR STARTED"));
    showStatusMessage(tr("Attached to stopped application"));
    // A slave engine takes pid and executable from its master, as it does with the arguments in
    // setupInferior().
    const DebuggerRunParameters &rp = isSlaveEngine() ? masterEngine()->runParameters()
                                                      : runParameters();
    // The value -1 means that there is no pid. Attaching has precedence over setting an
    // executable, and with neither the set-up simply continues.
    if (rp.attachPID > -1) {
        runCommand(DebuggerCommand("attach " + QByteArray::number(rp.attachPID),
                                   [this](const DebuggerResponse &r) { handleAttach(r); }));
    } else if (!rp.remoteExecutable.isEmpty()) {
        runCommand(DebuggerCommand("set nto-executable " + rp.remoteExecutable.toLatin1(),
                                   [this](const DebuggerResponse &r) {
                                       handleSetNtoExecutable(r);
                                   }));
    } else {
        continueInferiorSetup();
    }
}

void GdbRemoteServerEngine::handleAttach(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    // A running reply counts as success as well as a done one.
    if (response.resultClass == ResultDone || response.resultClass == ResultRunning) {
        showMessage(QLatin1String("INFERIOR ATTACHED"));
        showStatusMessage(tr("Attached to stopped application"));
        continueInferiorSetup();
        return;
    }
    const QByteArray message = response.data["msg"].data();
    // This exact text means that the system refused the attach. It is replaced by an explanation
    // that depends on the start mode; other messages are shown as gdb sent them.
    if (response.resultClass == ResultError && message == "ptrace: Operation not permitted.")
        reportInferiorSetupFailure(ptraceExplanation(runParameters().startMode));
    else
        reportInferiorSetupFailure(QString::fromLocal8Bit(message));
}

// Accepts done and running like handleAttach(). The program is not started here; that is left to
// runEngine().
void GdbRemoteServerEngine::handleSetNtoExecutable(const DebuggerResponse &response)
{
    CHECK_STATE(state() == InferiorSetupRequested);
    if (response.resultClass == ResultDone || response.resultClass == ResultRunning) {
        showMessage(QLatin1String("EXECUTABLE SET"));
        showStatusMessage(tr("Attached to stopped application"));
        continueInferiorSetup();
        return;
    }
    reportInferiorSetupFailure(QString::fromLocal8Bit(response.data["msg"].data()));
}

void GdbRemoteServerEngine::runEngine()
{
    CHECK_STATE(state() == EngineRunRequested);
    // With a remote executable gdb has to start the program, and the reply decides the result.
    if (!runParameters().remoteExecutable.isEmpty()) {
        DebuggerCommand cmd("-exec-run", ExpectsRunning);
        cmd.callback = [this](const DebuggerResponse &r) { handleExecRun(r); };
        runCommand(cmd);
        return;
    }
    // Without one the connection or attach has left a stopped program. The engine is first told of
    // that stop, then continues from it; the continue needs the stopped state to start from.
    notifyEngineRunAndInferiorStopOk();
    continueInferiorInternal();
}

// Answers the start made by runEngine(). Anything but a running reply fails the run, with gdb's
// message shown first.
void GdbRemoteServerEngine::handleExecRun(const DebuggerResponse &response)
{
    CHECK_STATE(state() == EngineRunRequested);
    if (response.resultClass == ResultRunning) {
        notifyEngineRunAndInferiorRunOk();
        showMessage(QLatin1String("INFERIOR STARTED"));
        showStatusMessage(tr("Application started"));
        return;
    }
    showMessage(QString::fromLocal8Bit(response.data["msg"].data()));
    notifyEngineRunFailed();
}

void GdbRemoteServerEngine::interruptInferior2()
{
    CHECK_STATE(state() == InferiorStopRequested);
    // In asynchronous mode gdb still reads commands while the program runs, so it can be asked to
    // interrupt. Otherwise it is busy waiting for the target, and the gdb process itself gets the
    // interrupt.
    if (boolSetting(TargetAsync)) {
        runCommand(DebuggerCommand("-exec-interrupt", [this](const DebuggerResponse &r) {
            handleRemoteInterrupt(r);
        }));
        return;
    }
    m_gdbProc.sendInterrupt();
}

// With any other reply no stop record is expected, so the stop is reported from here; otherwise
// the engine would stay in its stop request.
void GdbRemoteServerEngine::handleRemoteInterrupt(const DebuggerResponse &response)
{
    // A done reply is followed by the stop record, which does the rest.
    if (response.resultClass != ResultDone)
        notifyInferiorStopOk();
}

// There is no output collector to close as in the plain engine. A start script that is still
// running is left to the destructor.
void GdbRemoteServerEngine::shutdownEngine()
{
    shutdownGdbProcess();
}

} // namespace Debugger::Internal
