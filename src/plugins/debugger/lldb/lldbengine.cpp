/*
 * Runs LLDB as a child process, writes it one-line Python calls and reads back messages that end
 * in "@" and a line feed. The process starts at once, after a terminal stub has started or after a
 * remote setup, and the bridge is loaded when the start-up marker comes back. From then on
 * runCommand() files each call under a token, and handleResponse() matches results to tokens and
 * passes state words to the base class's state machine. Most requests therefore return before
 * their outcome is known.
 */
#include "lldbengine.h"

#include "lldbengineselection.h"

#include "../contextdata.h"
#include "../debuggeractions.h"
#include "../debuggeritemmanager.h"
#include "../debuggerrunparameters.h"
#include "../debuggertooltipcontext.h"
#include "../watchhandler.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace Debugger::Internal {

namespace {

// Shared by every engine for the life of the program, so that the log of a
// second session never repeats a token of the first.
int s_lastToken = 0;

const unsigned lldbCapabilities = 0x7FEF7FD;

// A code without an action gives an empty string, so callers need to test just for that.
QString stringSettingValue(int code)
{
    Utils::SavedAction *action = settingAction(code);
    return action ? action->value().toString() : QString();
}


// A Python string literal that holds `text` as it is, whatever it contains.
QByteArray pythonLiteral(const QString &text)
{
    // The text is wrapped in an array because a JSON document needs an array or object at its top;
    // mid() then drops the two brackets. For a"b the document is ["a\"b"] and the result "a\"b". A
    // line break comes out as the two characters \n, so the literal stays on one line as
    // writeLine() demands.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

LldbEngine::LldbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("LldbEngine"));
    // On Unix the stub stops the program for the debugger to attach.
    if (parameters.useTerminal)
        m_stubProc.setMode(Utils::ConsoleProcess::DebugMode);

    // These settings touch just the shown values, so the locals are enough; the disassembly flavor
    // below needs a full refresh.
    for (int code : {AutoDerefPointers, UseDebuggingHelper, UseDynamicType}) {
        if (Utils::SavedAction *action = settingAction(code))
            connect(action, &Utils::SavedAction::valueChanged, this, [this] { refreshLocals(); });
    }
    if (Utils::SavedAction *action = settingAction(IntelFlavor))
        connect(action, &Utils::SavedAction::valueChanged, this, &LldbEngine::refreshAll);
    if (Utils::SavedAction *action = settingAction(CreateFullBacktrace))
        connect(action, &QAction::triggered, this, &LldbEngine::fetchFullBacktrace);
}

LldbEngine::~LldbEngine()
{
    // A late exit of either process must not move a half-destroyed engine.
    m_stubProc.disconnect();
    m_lldbProc.disconnect();
}

// --- Start-up

void LldbEngine::setupEngine()
{
    if (state() != EngineSetupRequested)
        checkState(EngineSetupRequested, __FILE__, __LINE__);

    if (runParameters().useTerminal) {
        showMessage(QLatin1String("TRYING TO START ADAPTER"));
        m_stubProc.setWorkingDirectory(runParameters().workingDirectory);
        m_stubProc.setEnvironment(runParameters().environment);
        connect(&m_stubProc, &Utils::ConsoleProcess::processError, this, &LldbEngine::stubError);
        connect(&m_stubProc, &Utils::ConsoleProcess::processStarted,
                this, &LldbEngine::stubStarted);
        connect(&m_stubProc, &Utils::ConsoleProcess::stubStopped, this, &LldbEngine::stubExited);
        if (!m_stubProc.start(runParameters().executable, runParameters().processArgs)) {
            // The stub has shown its reason already.
            notifyEngineSetupFailed();
        }
        // LLDB is not started yet: stubStarted() does that, because sendSetupInferior() needs the
        // process id that the running stub supplies.
        return;
    }
    if (runParameters().remoteSetupNeeded) {
        notifyEngineRequestRemoteSetup();
        // Setup goes on in notifyEngineRemoteSetupFinished(), which starts LLDB or reports the
        // failure.
        return;
    }
    startLldb();
}

void LldbEngine::notifyEngineRemoteSetupFinished(const RemoteSetupResult &result)
{
    ORB_CHECK(state() == EngineSetupRequested);
    DebuggerEngine::notifyEngineRemoteSetupFinished(result);
    if (result.success) {
        startLldb();
        return;
    }
    showMessage(QLatin1String("ADAPTER START FAILED"));
    if (!result.reason.isEmpty())
        Core::ICore::showWarningWithOptions(tr("Adapter start failed"), result.reason);
    notifyEngineSetupFailed();
}

void LldbEngine::startLldb()
{
    // To be run once per engine: another call would connect the signals a second time, and output
    // and exits would then be handled twice.
    m_lldbCommand = runParameters().debuggerCommand;
    connect(&m_lldbProc, &QProcess::errorOccurred, this, &LldbEngine::handleLldbError);
    connect(&m_lldbProc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &LldbEngine::handleLldbFinished);
    connect(&m_lldbProc, &QProcess::readyReadStandardOutput,
            this, &LldbEngine::readLldbStandardOutput);
    connect(&m_lldbProc, &QProcess::readyReadStandardError,
            this, &LldbEngine::readLldbStandardError);
    // Queued, so that a message is handled from the event loop after handleLldbOutput() has
    // finished with its buffer. A direct call would run reply callbacks in the middle of that
    // loop.
    connect(this, &LldbEngine::outputReady, this, &LldbEngine::handleResponse,
            Qt::QueuedConnection);

    showMessage(QLatin1String("STARTING LLDB: ") + m_lldbCommand);

    const auto fail = [this](const QString &message) {
        notifyEngineSetupFailed();
        showMessage(QLatin1String("ADAPTER START FAILED"));
        Core::ICore::showWarningWithOptions(tr("Adapter start failed."), message);
    };

    // Some builds point "lldb -P" at a folder without the module; the
    // embedded "script" then fails, and so would the bridge.
    const QString pythonPath = lldbPythonPath(m_lldbCommand);
    if (pythonPath.isEmpty()) {
        fail(tr("Cannot find the Python module of LLDB \"%1\": no folder holds "
                "lldb/__init__.py, so the debugging helpers cannot be loaded.")
                 .arg(m_lldbCommand));
        return;
    }
    // LLDB runs with the IDE's environment: the run environment is the
    // program's, may come with a project of anyone's making, and reaches the
    // program only through sendEnvironment().
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    environment.prependWithSeparator(QLatin1String("PYTHONPATH"),
                                     QDir::toNativeSeparators(pythonPath), QLatin1String(":"));
    m_lldbProc.useEnvironment(environment);
    if (!runParameters().workingDirectory.isEmpty())
        m_lldbProc.setWorkingDirectory(runParameters().workingDirectory);
    m_lldbProc.setProgramAndArguments(m_lldbCommand, QString());
    m_lldbProc.start();

    if (!m_lldbProc.waitForStarted(30000)) {
        fail(tr("Unable to start LLDB \"%1\": %2").arg(m_lldbCommand, m_lldbProc.errorString()));
        return;
    }
    // Gives LLDB up to a second for its first output. The result is not looked at, since silence
    // here is no error; the marker below decides when to go on.
    m_lldbProc.waitForReadyRead(1000);
    // The leading "@" and line feed close off whatever LLDB has printed so far, so that the marker
    // arrives as a message of its own. After a banner the buffer reads banner, "@" LF,
    // "lldbstartupok", "@" LF, which makes two messages. The doubled backslashes leave the escapes
    // to Python: the command stays on one line, and an echo of it holds no real "@" LF that could
    // pass for the end of a message.
    writeLine("sc print('@\\nlldbstartupok@\\n')");
}

void LldbEngine::loadBridge()
{
    showMessage(QLatin1String("ADAPTER STARTED"));
    showStatusMessage(tr("Setting up inferior..."));
    const QString folder = DebuggerItemManager::helperFilesDirectory() + QLatin1Char('/');
    // The order of these lines matters: the import needs the folder on sys.path, and Dumper()
    // needs the import. Index 1 leaves the first entry of the path in front.
    writeLine("script sys.path.insert(1, " + pythonLiteral(folder) + ')');
    writeLine("script from lldbbridge import *");
    writeLine("script print(dir())");
    // runCommand() addresses its calls to this very name, so the two must change together.
    writeLine("script theDumper = Dumper()");
}

void LldbEngine::stubStarted()
{
    startLldb();
}

void LldbEngine::stubError(const QString &message)
{
    Core::AsynchronousMessageBox::critical(tr("Debugger Error"), message);
}

void LldbEngine::stubExited()
{
    // shutdownEngine() stops the stub itself, so an exit in these states is the expected result.
    // At other times the program's terminal is gone and the engine is reported ill.
    if (state() == EngineShutdownRequested || state() == DebuggerFinished) {
        showMessage(QLatin1String("STUB EXITED EXPECTEDLY"));
        return;
    }
    showMessage(QLatin1String("STUB EXITED"));
    notifyEngineIll();
}

void LldbEngine::sendEnvironment()
{
    const Utils::Environment &environment = runParameters().environment;
    // The program inherits LLDB's environment, the IDE's with LLDB's Python
    // folder on PYTHONPATH: what the run environment changes is set, what it
    // removes is unset (appended, a "set" would replace the list), and
    // PYTHONPATH gets the program's own value, or none, by the last command.
    const QString python = QLatin1String("PYTHONPATH");
    // The name is kept beside the command so that a refusal below can tell which variable it was
    // without logging its value.
    QList<QPair<QByteArray, QByteArray>> commands; // variable name, command
    for (const Utils::EnvironmentItem &item :
         Utils::Environment::systemEnvironment().changesTo(environment)) {
        // Left to the command added after the loop. The comparison starts from the IDE's
        // environment, not LLDB's: with the same PYTHONPATH in the IDE and the run environment it
        // would report no change, and the program would inherit the folder that startLldb() put in
        // front.
        if (item.name == python)
            continue;
        const QByteArray name = item.name.toUtf8();
        commands.append({name, item.unset
                                   ? "settings append target.unset-env-vars " + lldbQuoted(name)
                                   : "settings set target.env-vars "
                                         + lldbQuoted(name + '=' + item.value.toUtf8())});
    }
    commands.append({"PYTHONPATH",
                     environment.hasKey(python)
                         ? "settings set target.env-vars "
                               + lldbQuoted("PYTHONPATH=" + environment.value(python).toUtf8())
                         : QByteArray("settings append target.unset-env-vars PYTHONPATH")});

    for (const auto &[name, text] : commands) {
        // LLDB would run what follows a line break as a command of its own.
        if (holdsLineBreak(text)) {
            showMessage(QLatin1String("Environment variable refused, it holds a line break "
                                      "or NUL: ") + quoteUnprintable(name),
                        ChannelError);
            continue;
        }
        // Goes through the bridge as an argument, like a command typed by the user, and so gets a
        // token and a place in the log.
        DebuggerCommand command("executeDebuggerCommand");
        command.arg("command", text);
        runCommand(command);
    }
}

void LldbEngine::setupInferior()
{
    // Commands travel down one pipe in the order written. The environment, the extra dumpers and
    // the user's own commands are thus sent ahead of "setupInferior", which comes last.
    sendEnvironment();

    const QString dumperFile = stringSettingValue(ExtraDumperFile);
    // An unreadable file is passed over without a message, and the set-up goes on.
    if (!dumperFile.isEmpty() && QFileInfo(dumperFile).isReadable()) {
        DebuggerCommand command("addDumperModule");
        command.arg("path", dumperFile.toUtf8());
        runCommand(command);
    }
    const QString dumperCommands = stringSettingValue(GdbCustomDumperCommands);
    if (!dumperCommands.isEmpty()) {
        DebuggerCommand command("executeDebuggerCommand");
        command.arg("command", dumperCommands.toUtf8());
        runCommand(command);
    }

    // The callback runs when the reply with this call's token arrives; sendSetupInferior() below
    // does not wait for it.
    runCommand(DebuggerCommand("loadDumpers", [this](const DebuggerResponse &response) {
        watchHandler()->registerDumpers(response.data["dumpers"]);
    }));
    sendSetupInferior();
}

void LldbEngine::sendSetupInferior()
{
    const DebuggerRunParameters &rp = runParameters();
    const Utils::OsType os = Utils::HostOsInfo::hostOs();
    DebuggerCommand command("setupInferior");
    // An empty name is sent as it is; a relative one is resolved against the IDE's current
    // directory.
    command.arg("executable", rp.executable.isEmpty()
                                  ? QString() : QFileInfo(rp.executable).absoluteFilePath());
    command.arg("breakonmain", rp.breakOnMain);
    command.arg("useterminal", rp.useTerminal);
    command.arg("startmode", int(rp.startMode));
    command.arg("nativemixed", isNativeMixedActive());
    command.arg("dyldimagesuffix", rp.environment.value(QLatin1String("DYLD_IMAGE_SUFFIX")));
    command.arg("dyldlibrarypath", rp.environment.value(QLatin1String("DYLD_LIBRARY_PATH")));
    command.arg("dyldframeworkpath", rp.environment.value(QLatin1String("DYLD_FRAMEWORK_PATH")));

    QJsonArray processArgs;
    // Each argument travels as the hex form of its UTF-8 bytes, so that quotes, spaces and line
    // breaks in it cannot disturb the call: "a b" is sent as "612062". The receiving side has to
    // undo this.
    for (const QString &argument : Utils::OrbProcess::splitArguments(rp.processArgs, os))
        processArgs.append(QString::fromLatin1(argument.toUtf8().toHex()));
    command.arg("processargs", processArgs);

    // With a terminal the program is already running under the stub, so the start is an attach to
    // the stub's process id. The remote channel, platform and sysroot are sent just in the other
    // branch.
    if (rp.useTerminal) {
        ORB_CHECK(state() == InferiorSetupRequested);
        const qint64 pid = m_stubProc.applicationPID();
        const qint64 tid = m_stubProc.applicationMainThreadID();
        // A thread id of -1 changes the log text and nothing else.
        showMessage(tid == -1 ? QString::fromLatin1("Attaching to %1").arg(pid)
                              : QString::fromLatin1("Attaching to %1 (%2)").arg(pid).arg(tid),
                    ChannelMisc);
        command.arg("attachpid", pid);
    } else {
        command.arg("startmode", int(rp.startMode));
        ORB_CHECK(rp.attachPID <= 0 || rp.startMode == AttachExternal
                  || rp.startMode == AttachCrashedExternal);
        command.arg("attachpid", rp.attachPID);
        command.arg("sysroot", rp.deviceSymbolsRoot.isEmpty() ? rp.sysRoot : rp.deviceSymbolsRoot);
        const bool remote = rp.startMode == AttachToRemoteServer
                            || rp.startMode == AttachToRemoteProcess;
        command.arg("remotechannel", remote ? rp.remoteChannel : QString());
        command.arg("platform", rp.platform);
        ORB_CHECK(!rp.continueAfterAttach || rp.startMode == AttachExternal || remote);
        // Starts out cleared; handleStateNotification() arms it once the run has begun and
        // continueAfterAttach is set.
        m_continueAtNextSpontaneousStop = 0;
    }

    command.callback = [this](const DebuggerResponse &response) {
        if (response.data["success"].toInt() == 0) {
            notifyInferiorSetupFailed();
            return;
        }
        // Breakpoints are claimed before the state moves on, as the run that follows a finished
        // set-up could otherwise get ahead of them.
        claimBreakpoints();
        notifyInferiorSetupOk();
    };
    runCommand(command);
}

void LldbEngine::claimBreakpoints()
{
    // The list is a local copy, so claiming a breakpoint inside the loop does not disturb the
    // iteration.
    const Breakpoints unclaimed = breakHandler()->unclaimedBreakpoints();
    for (const Breakpoint &bp : unclaimed) {
        if (acceptsBreakpoint(bp)) {
            // Ownership comes first, so the breakpoint already belongs to this engine when it is
            // inserted. One that is not accepted stays unclaimed and is merely logged.
            bp.setEngine(this);
            insertBreakpoint(bp);
        } else {
            showMessage(QString::fromLatin1("BREAKPOINT %1 IN STATE %2 IS NOT ACCEPTABLE")
                            .arg(bp.id().toString()).arg(int(bp.state())));
        }
    }
}

void LldbEngine::runEngine()
{
    if (state() != EngineRunRequested) {
        checkState(EngineRunRequested, __FILE__, __LINE__);
        return;
    }
    showStatusMessage(tr("Running requested..."), 5000);
    DebuggerCommand command("runEngine");
    // Core files are the one start mode that adds an argument. The outcome comes back as a state
    // word: one of the "enginerun..." words that handleStateNotification() knows.
    if (runParameters().startMode == AttachCore)
        command.arg("coreFile", runParameters().coreFile);
    runCommand(command);
}

// --- Running

void LldbEngine::runRequested(const QByteArray &function)
{
    // The request is announced before the command is written, so the state machine is already
    // waiting when "running" or "inferiorrunfailed" comes back.
    notifyInferiorRunRequested();
    runCommand(DebuggerCommand(function));
}

void LldbEngine::continueInferior() { runRequested("continueInferior"); }
void LldbEngine::executeStep() { runRequested("executeStep"); }
void LldbEngine::executeStepOut() { runRequested("executeStepOut"); }
void LldbEngine::executeNext() { runRequested("executeNext"); }
void LldbEngine::executeStepI() { runRequested("executeStepI"); }
void LldbEngine::executeNextI() { runRequested("executeNextI"); }

void LldbEngine::executeRunToLine(const ContextData &data)
{
    notifyInferiorRunRequested();
    DebuggerCommand command("executeRunToLocation");
    command.arg("file", data.fileName);
    command.arg("line", data.lineNumber);
    command.arg("address", data.address);
    runCommand(command);
}

void LldbEngine::executeRunToFunction(const QString &functionName)
{
    notifyInferiorRunRequested();
    DebuggerCommand command("executeRunToFunction");
    command.arg("function", functionName);
    runCommand(command);
}

void LldbEngine::executeJumpToLine(const ContextData &data)
{
    // Unlike executeRunToLine(), this announces no run, and the engine's state stays as it is.
    DebuggerCommand command("executeJumpToLocation");
    command.arg("file", data.fileName);
    command.arg("line", data.lineNumber);
    command.arg("address", data.address);
    runCommand(command);
}

void LldbEngine::interruptInferior()
{
    showStatusMessage(tr("Interrupt requested..."), 5000);
    // Leaves the state alone; the outcome arrives as a later state word such as "inferiorstopok"
    // or "inferiorstopfailed".
    runCommand(DebuggerCommand("interruptInferior"));
}

void LldbEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    Q_UNUSED(languages)
    // Typed by the user: goes to LLDB as it stands, inside the JSON argument.
    DebuggerCommand call("executeDebuggerCommand");
    call.arg("command", command);
    runCommand(call);
}

void LldbEngine::reloadDebuggingHelpers()
{
    runCommand(DebuggerCommand("reloadDumpers"));
    // Written after the reload on the same pipe, so the requests it makes reach LLDB behind it.
    refreshAll();
}

void LldbEngine::debugLastCommand()
{
    runCommand(m_lastDebuggableCommand);
}

bool LldbEngine::hasCapability(unsigned capabilities) const
{
    // For a mask of several bits, one supported bit is enough to give true.
    return (capabilities & lldbCapabilities) != 0;
}

bool LldbEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    return state() == InferiorStopOk && context.inCppFile;
}

// --- Shut-down

void LldbEngine::shutdownInferior()
{
    if (state() != InferiorShutdownRequested)
        checkState(InferiorShutdownRequested, __FILE__, __LINE__);
    // Nothing is concluded here: the state moves when "inferiorshutdownok" or
    // "inferiorshutdownfailed" is read.
    runCommand(DebuggerCommand("shutdownInferior"));
}

void LldbEngine::shutdownEngine()
{
    if (state() != EngineShutdownRequested)
        checkState(EngineShutdownRequested, __FILE__, __LINE__);
    m_lldbProc.kill();
    if (runParameters().useTerminal)
        m_stubProc.stop();
    // Reported from here without waiting, because the LLDB just killed can no longer send
    // "engineshutdownok".
    notifyEngineShutdownOk();
}

void LldbEngine::detachDebugger()
{
    checkState(InferiorStopOk, __FILE__, __LINE__);
    // The bridge lets the program go on untraced and reports it ended.
    runCommand(DebuggerCommand("detachInferior"));
}

void LldbEngine::abortDebugger()
{
    // The first call asks for an orderly quit. Once the goal is to finish, a further call kills
    // LLDB, which also works when it has stopped answering.
    if (goalState() == DebuggerFinished) {
        showMessage(QLatin1String("ABORTING DEBUGGER. SECOND TIME."));
        m_lldbProc.kill();
        return;
    }
    showMessage(QLatin1String("ABORTING DEBUGGER. FIRST TIME."));
    quitDebugger();
}

// --- The command channel

void LldbEngine::writeToProcess(const QByteArray &data)
{
    m_lldbProc.write(data);
}

bool LldbEngine::writeLine(const QByteArray &line)
{
    // LLDB reads one command per line, so a break inside would turn the rest into a second
    // command. The whole line is refused, not shortened, and the caller gets false.
    if (holdsLineBreak(line)) {
        showMessage(QLatin1String("Command refused, it holds a line break or NUL: ")
                        + quoteUnprintable(line),
                    ChannelError);
        return false;
    }
    writeToProcess(line + '\n');
    return true;
}

QByteArray LldbEngine::lldbQuoted(const QByteArray &piece)
{
    return lldbQuotedArgument(piece);
}

void LldbEngine::runCommand(const DebuggerCommand &command)
{
    if (m_lldbProc.state() != QProcess::Running)
        notifyEngineIll();
    // Counts up before use, so the first token is 1. With the counter at 41, a step is logged as
    // "42executeStep(...)" and sent as "script theDumper.executeStep(...)". The number at the
    // start of the log line is what a double click in InputPane picks up.
    const int token = ++s_lastToken;
    DebuggerCommand call = command;
    call.arg("token", token);
    const QByteArray arguments = call.argsToPython();
    showMessage(QString::number(token) + QString::fromLatin1(command.function) + QLatin1Char('(')
                    + QString::fromUtf8(arguments) + QLatin1String(")\n"),
                ChannelInput);
    // Filed before the line is written, so that the entry is in place whenever the reply comes.
    // The stored copy carries the callback.
    m_commandForToken.insert(token, call);
    writeLine("script theDumper." + command.function + '(' + arguments + ')');
}

// --- Reading

void LldbEngine::readLldbStandardOutput()
{
    handleLldbOutput(m_lldbProc.readAllStandardOutput());
}

void LldbEngine::handleLldbOutput(const QByteArray &output)
{
    QByteArray data = output;
    data.replace("\r\n", "\n");
    // A CR LF pair cut between two reads.
    if (data.startsWith('\n') && m_inputBuffer.endsWith('\r'))
        m_inputBuffer.chop(1);
    showMessage(QString::fromLatin1(data), ChannelOutput);
    // What the buffer held had no "@" LF left: the search starts at its last
    // byte, which keeps a long message arriving in many small reads linear.
    int search = qMax(0, m_inputBuffer.size() - 1);
    // Example: the buffer holds "abc@" and LF "x@" LF "y" arrives. The search starts at index 3
    // and finds the mark there, giving "abc"; the next one is at 6 and gives "x". The buffer is
    // then cut by 8 characters and keeps "y" for the next read.
    m_inputBuffer.append(data);
    int start = 0;
    int end;
    while ((end = m_inputBuffer.indexOf("@\n", search)) != -1) {
        const QByteArray message = m_inputBuffer.mid(start, end - start).trimmed();
        start = search = end + 2;
        // Handled at once instead of being queued. The comparison is with the whole trimmed
        // message, which is why startLldb() ends earlier output first.
        if (message == "lldbstartupok")
            loadBridge();
        else
            emit outputReady(message);
    }
    m_inputBuffer.remove(0, start);
}

void LldbEngine::readLldbStandardError()
{
    const QByteArray err = m_lldbProc.readAllStandardError();
    qDebug().noquote() << "\nLLDB STDERR UNEXPECTED: " << err;
    // Error output is logged and never searched for messages.
    showMessage(QLatin1String("Lldb stderr: ") + QString::fromLatin1(err), ChannelError);
}

void LldbEngine::handleResponse(const QByteArray &data)
{
    GdbMi all;
    all.parseTextAsTuple(data);
    // One message may carry several items, and they are handled in the order they stand in.
    for (const GdbMi &item : all.children()) {
        const QByteArray name = item.name();
        if (name == "result") {
            // An empty status clears the line too, but a reply arriving after
            // the session ended leaves how the program ended on it.
            QString status = item["status"].toUtf8();
            if (!status.isEmpty())
                status[0] = status.at(0).toUpper();
            if (state() != DebuggerFinished)
                showStatusMessage(status);
            const int token = item["token"].toInt();
            showMessage(QString::fromLatin1("%1^").arg(token), ChannelOutput);
            // A token that is not on file has no callback to run, so the item is dropped after
            // logging.
            if (!m_commandForToken.contains(token))
                continue;
            // Taken out of the table before the callback runs: a second result with this token
            // finds nothing, and the callback is free to send commands that add entries of their
            // own.
            const DebuggerCommand command = m_commandForToken.take(token);
            if (command.callback) {
                DebuggerResponse response;
                response.token = token;
                response.data = item;
                command.callback(response);
            }
        } else if (name == "state") {
            // The bridge tells how the program ended beside the word.
            if (item.data() == "inferiorexited" && all["exitcode"].isValid()) {
                showInferiorExitMessage(lldbExitMessage(all["exitcode"].toInt(),
                                                        all["exitsignal"].toUtf8()));
            }
            // Comes after the exit message, so that the message is out before the state machine
            // learns that the program has ended.
            handleStateNotification(item);
        } else if (name == "location") {
            handleLocationNotification(item);
        } else if (name == "output") {
            handleOutputNotification(item);
        } else if (name == "signal") {
            handleSignalNotification(item);
        }
    }
}

void LldbEngine::handleStateNotification(const GdbMi &item)
{
    // Words not listed below are ignored.
    const QByteArray word = item.data();
    if (word == "running") {
        notifyInferiorRunOk();
    } else if (word == "inferiorrunfailed") {
        notifyInferiorRunFailed();
    } else if (word == "stopped") {
        notifyInferiorSpontaneousStop();
        if (m_continueAtNextSpontaneousStop) {
            // Cleared before continuing, so that just one stop is skipped. With
            // continueAfterAttach, "enginerunandinferiorrunok" sets the flag, the next "stopped"
            // resumes the program without refreshing the views, and the one after that refreshes
            // them.
            m_continueAtNextSpontaneousStop = 0;
            continueInferior();
        } else {
            refreshAll();
        }
    } else if (word == "inferiorstopok") {
        notifyInferiorStopOk();
    } else if (word == "inferiorstopfailed") {
        notifyInferiorStopFailed();
    } else if (word == "inferiorill") {
        notifyInferiorIll();
    } else if (word == "enginesetupok") {
        notifyEngineSetupOk();
    } else if (word == "enginesetupfailed") {
        notifyEngineSetupFailed();
    } else if (word == "enginerunfailed") {
        notifyEngineRunFailed();
    } else if (word == "enginerunandinferiorrunok") {
        // Armed before the state change is announced, so that it is in place whatever the
        // announcement sets off.
        if (runParameters().continueAfterAttach)
            m_continueAtNextSpontaneousStop = 1;
        notifyEngineRunAndInferiorRunOk();
    } else if (word == "enginerunandinferiorstopok") {
        notifyEngineRunAndInferiorStopOk();
    } else if (word == "enginerunokandinferiorunrunnable") {
        notifyEngineRunOkAndInferiorUnrunnable();
    } else if (word == "inferiorshutdownok") {
        notifyInferiorShutdownOk();
    } else if (word == "inferiorshutdownfailed") {
        notifyInferiorShutdownFailed();
    } else if (word == "engineshutdownok") {
        notifyEngineShutdownOk();
    } else if (word == "engineshutdownfailed") {
        notifyEngineShutdownFailed();
    } else if (word == "inferiorexited") {
        notifyInferiorExited();
    }
}

void LldbEngine::handleLocationNotification(const GdbMi &item)
{
    const QString file = item["file"].toUtf8();
    // The editor moves only for a real line in a file found on this machine. A path from another
    // build host, or a stop in the one function named below, leaves it where it is.
    const int line = item["line"].toInt();
    const QByteArray function = item["function"].data();
    if (line > 0 && QFileInfo::exists(file) && function != "::qt_qmlDebugMessageAvailable()")
        gotoLocation(Location(file, line));
}

void LldbEngine::handleOutputNotification(const GdbMi &item)
{
    const QByteArray channel = item["channel"].data();
    // The index picks both the decoder state and the log channel, so targets[] below must keep the
    // same order. Unknown channels share the last slot.
    const int index = channel == "stdout" ? 0 : channel == "stderr" ? 1 : 2;
    // Hex keeps the program's output from holding an "@" LF that would end the message early:
    // "4f4b" stands for "OK".
    const QByteArray bytes = QByteArray::fromHex(item["data"].data());
    // The decoder state is kept per channel between calls. A character cut between two
    // notifications is completed by the second one, even if output of another channel comes in
    // between.
    const QString data = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(),
                                                                 &m_outputStates[index]);
    if (data.isEmpty())
        return; // the start of a character, or nothing
    const int targets[] = {ChannelAppOutput, ChannelAppError, ChannelAppDebug};
    showMessage(data, targets[index]);
}

// The signal of the stop just reported.
void LldbEngine::handleSignalNotification(const GdbMi &item)
{
    reportSignalStop(this, item["name"].toUtf8(), item["meaning"].toUtf8());
}

// --- The process

QString LldbEngine::errorMessage(QProcess::ProcessError error, const QString &command)
{
    // Chooses a text and nothing more; handleLldbError() shows it.
    switch (error) {
    case QProcess::FailedToStart:
        return tr("The LLDB process failed to start. Either the invoked program \"%1\" is "
                  "missing, or you may have insufficient permissions to invoke the program.")
            .arg(command);
    case QProcess::Crashed:
        return tr("The LLDB process crashed some time after starting successfully.");
    case QProcess::Timedout:
        return tr("The last waitFor...() function timed out. The state of QProcess is "
                  "unchanged, and you can try calling waitFor...() again.");
    case QProcess::WriteError:
        return tr("An error occurred when attempting to write to the LLDB process. For example, "
                  "the process may not be running, or it may have closed its input channel.");
    case QProcess::ReadError:
        return tr("An error occurred when attempting to read from the Lldb process. For "
                  "example, the process may not be running.");
    default:
        return tr("An unknown error in the LLDB process occurred.") + QLatin1Char(' ');
    }
}

void LldbEngine::handleLldbError(QProcess::ProcessError error)
{
    showMessage(QString::fromLatin1("LLDB PROCESS ERROR: %1").arg(int(error)));
    if (error == QProcess::Crashed)
        return; // the finished signal ends the session
    // Ends a process that can no longer be talked to. The engine's state is not touched here: a
    // failed start is reported by startLldb(), whose waitForStarted() then returns false.
    m_lldbProc.kill();
    Core::AsynchronousMessageBox::critical(tr("LLDB I/O Error"),
                                           errorMessage(error, m_lldbCommand));
}

void LldbEngine::handleLldbFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Crashes and normal exits both end up here. QProcess does not send this signal for a process
    // that never started.
    handleDebuggerProcessFinished(exitCode, exitStatus, QLatin1String("LLDB"));
}

} // namespace Debugger::Internal
