/*
 * Launches gdb, brings it to the point where the program can run, and restarts the program on
 * request. startGdbProcess starts the process and sends settings, paths and the bridge import in
 * one go; the reply to loadDumpers, its last command, decides whether the engine setup succeeded.
 * continueInferiorSetup then sends the user's setup commands and the breakpoints, and
 * finishInferiorSetup reports the program as ready, at once or when pending commands are done.
 * handleSetupFailure and reportInferiorSetupFailure tell the user why a start failed and pass the
 * failure on to the engine's state.
 */
#include "gdbengine.h"

#include "gdbattachengine.h"
#include "gdbcoreengine.h"
#include "gdbplainengine.h"
#include "gdbremoteserverengine.h"
#include "gdbtermengine.h"

#include "../debuggeractions.h"
#include "../debuggeritemmanager.h"
#include "../debuggerservices.h"
#include "../moduleshandler.h"
#include "../terminal.h"
#include "../watchhandler.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Debugger::Internal {

namespace {

// Bridge calls carry paths as a Python literal that cannot break out of its
// quotes, whatever the path holds.
QByteArray pythonStringLiteral(const QString &text)
{
    // Hex digits hold no quote, backslash or newline, so nothing needs escaping: /tmp/a becomes
    // bytes.fromhex('2f746d702f61').decode(), which Python reads back as UTF-8.
    return "bytes.fromhex('" + text.toUtf8().toHex() + "').decode()";
}

// The call comes with its opening parenthesis and any leading arguments; the path goes last and
// the closing parenthesis is added here. "insert(1, " thus gives sys.path.insert(1, path).
QByteArray pythonPathCommand(const QByteArray &call, const QString &path)
{
    return "python sys.path." + call + pythonStringLiteral(path) + ')';
}

} // namespace

DebuggerEngine *makeGdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(errors)
    switch (runParameters.startMode) {
    case AttachExternal:
        return new GdbAttachEngine(runParameters);
    case AttachCore:
        return new GdbCoreEngine(runParameters);
    case AttachToRemoteServer:
    case AttachToRemoteProcess:
    case StartRemoteProcess:
        return new GdbRemoteServerEngine(runParameters);
    default:
        break;
    }
    // Only modes without an engine of their own get here, so useTerminal has no say in attach,
    // core or remote sessions.
    if (runParameters.useTerminal)
        return new GdbTermEngine(runParameters);
    return new GdbPlainEngine(runParameters);
}

QString GdbEngine::ptraceExplanation(int startMode)
{
    if (startMode == StartProjectProgram) {
        return QCoreApplication::translate("QtDumperHelper",
            "ptrace: Operation not permitted.\n\n"
            "Could not attach to the process. Make sure no other debugger traces this process.\n"
            "Check the settings of\n"
            "/proc/sys/kernel/yama/ptrace_scope\n"
            "For more details, see /etc/sysctl.d/10-ptrace.conf\n");
    }
    return QCoreApplication::translate("QtDumperHelper",
        "ptrace: Operation not permitted.\n\n"
        "Could not attach to the process. Make sure no other debugger traces this process.\n"
        "If your uid matches the uid\n"
        "of the target process, check the settings of\n"
        "/proc/sys/kernel/yama/ptrace_scope\n"
        "For more details, see /etc/sysctl.d/10-ptrace.conf\n");
}

// Bits are tested for overlap, not containment: a query with several bits is true as soon as one
// of them is known. A caller that needs them all has to ask for one at a time.
bool GdbEngine::hasCapability(unsigned capabilities) const
{
    // Bit 0x2 is missing from this constant and added below, except for core files and macOS
    // targets.
    unsigned known = 0x3FFEF7FDu;
    if (runParameters().startMode != AttachCore
        && runParameters().toolChainAbi.os() != ProjectExplorer::Abi::MacOS)
        known |= 0x2u;
    return (capabilities & known) != 0;
}

bool GdbEngine::acceptsBreakpointChangesInState() const
{
    switch (state()) {
    case InferiorSetupRequested:
    case InferiorRunRequested:
    case InferiorRunOk:
    case InferiorStopRequested:
    case InferiorStopOk:
        return true;
    default:
        return false;
    }
}

void GdbEngine::reloadDebuggingHelpers()
{
    // The barrier first: the reload waits for its reply and is not
    // droppable, so a barrier behind it would be refused.
    setTokenBarrier();
    runCommand(DebuggerCommand("reloadDumpers", ScriptCall));
    // Queued behind the reload, so that the values are produced by the new helpers.
    updateLocals();
}

void GdbEngine::restartProgram() { restartInferior(); }

QString GdbEngine::gdbExecutable(const DebuggerRunParameters &parameters)
{
    // A variable that is set wins over the configured command, without a check that the file
    // exists; an empty one counts as unset. If the result is empty, startGdbProcess gives up
    // before it launches anything.
    const QByteArray fromEnvironment = qgetenv("ORB_DEBUGGER_PATH");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return parameters.debuggerCommand;
}

QMap<QString, QString> GdbEngine::mergeSourcePathMaps() const
{
    // insert replaces an equal key, so the options win: with /build mapped to /a here and to /b
    // there, the result holds /b. gdb thus gets one rule for each source prefix.
    QMap<QString, QString> result = runParameters().sourcePathMap;
    if (const QSharedPointer<SourcePathMappingOptions> options = sourcePathMappingOptions()) {
        for (auto it = options->plainMappings.cbegin(), end = options->plainMappings.cend();
             it != end; ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

bool GdbEngine::canStartQuickly() const
{
    if (!boolSetting(AttemptQuickStart))
        return false;
    if (BreakHandler *handler = breakHandler()) {
        // Quick start leaves the symbols of shared libraries unloaded. One unclaimed breakpoint
        // that this engine accepts is enough to rule it out, since it may lie in a library whose
        // symbols would be missing.
        const Breakpoints unclaimed = handler->unclaimedBreakpoints();
        for (const Breakpoint &bp : unclaimed) {
            if (acceptsBreakpoint(bp))
                return false;
        }
    }
    return true;
}

void GdbEngine::startGdbProcess(const QStringList &extraArguments)
{
    // Numbers separated by commas: "1, 7,x" enables 1 and 7, as blanks are trimmed and anything
    // else is skipped. An unset variable splits into one empty piece, which is skipped too.
    const QList<QByteArray> tests = qgetenv("ORB_DEBUGGER_TESTS").split(',');
    for (const QByteArray &test : tests) {
        bool ok = false;
        const int number = test.trimmed().toInt(&ok);
        if (ok)
            m_testCases.insert(number);
    }
    for (const int number : qAsConst(m_testCases))
        showMessage(QLatin1String("ENABLING TEST CASE: ") + QString::number(number));

    // Earlier connections are dropped, so that a second start does not run each handler twice.
    disconnect(&m_gdbProc, nullptr, nullptr, nullptr);

    m_gdbExecutablePath = gdbExecutable(runParameters());
    if (m_gdbExecutablePath.isEmpty()) {
        handleGdbStartFailure();
        handleSetupFailure(tr("There is no GDB binary available for binaries in format \"%1\"")
                               .arg(runParameters().toolChainAbi.toString()),
                           "A.Debugger.General");
        return;
    }

    QStringList arguments = {QLatin1String("-i"), QLatin1String("mi")};
    if (!boolSetting(LoadGdbInit))
        arguments << QLatin1String("-n");
    arguments += extraArguments;

    // Connected before start(), so that neither an early error nor the first output is missed.
    connect(&m_gdbProc, &QProcess::errorOccurred, this, &GdbEngine::handleGdbError);
    connect(&m_gdbProc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &GdbEngine::handleGdbFinished);
    connect(&m_gdbProc, &QProcess::readyReadStandardOutput, this,
            &GdbEngine::readGdbStandardOutput);
    connect(&m_gdbProc, &QProcess::readyReadStandardError, this,
            &GdbEngine::readGdbStandardError);

    showMessage(QLatin1String("STARTING ") + m_gdbExecutablePath + QLatin1Char(' ')
                + arguments.join(QLatin1Char(' ')));
    m_gdbProc.setProgramAndArguments(
        m_gdbExecutablePath, Utils::OrbProcess::joinArgs(arguments, Utils::HostOsInfo::hostOs()));
    m_gdbProc.start();
    // Blocks for up to 30 seconds, since the commands below need a running process to write to.
    if (!m_gdbProc.waitForStarted(30000)) {
        handleGdbStartFailure();
        handleSetupFailure(gdbProcessErrorText(QProcess::FailedToStart));
        return;
    }

    showMessage(QLatin1String("GDB STARTED, INITIALIZING IT"));
    // Replies are handled once gdb's output has been read, after this method has returned. The
    // code below therefore cannot rely on m_gdbVersion being set.
    runCommand(DebuggerCommand("show version", [this](const DebuggerResponse &response) {
        handleVersionReply(response);
    }));
    runCommand(DebuggerCommand("show debug-file-directory",
                               [this](const DebuggerResponse &response) {
                                   handleDebugFileDirectoryReply(response);
                               }));
    runCommand(DebuggerCommand("set print object on"));
    runCommand(DebuggerCommand("set breakpoint pending on"));
    runCommand(DebuggerCommand("set print elements 10000"));
    runCommand(DebuggerCommand("handle SIGSEGV nopass stop print"));
    // If a function that gdb calls in the program raises a signal, the stack is unwound to where
    // it was before the call instead of leaving the program stopped inside it.
    runCommand(DebuggerCommand("set unwindonsignal on"));
    // 0 turns off line wrapping and, with the height below, paging: a pager prompt would wait for
    // a key that nobody presses.
    runCommand(DebuggerCommand("set width 0"));
    runCommand(DebuggerCommand("set height 0"));

    showStatusMessage(tr("Setting up inferior..."));
    Module module;
    module.moduleName = QLatin1String("<executable>");
    module.modulePath = runParameters().executable;
    modulesHandler()->updateModule(module);

    const QMap<QString, QString> sourcePathMap = mergeSourcePathMaps();
    for (auto it = sourcePathMap.cbegin(), end = sourcePathMap.cend(); it != end; ++it) {
        runCommand(DebuggerCommand("set substitute-path "
                                   + quoteCommandArgument(it.key().toLocal8Bit()) + ' '
                                   + quoteCommandArgument(it.value().toLocal8Bit())));
    }

    for (const QString &directory : qAsConst(runParameters().debugSourceLocation)) {
        // gdb splits an unquoted directory at blanks.
        if (QFileInfo::exists(directory))
            runCommand(DebuggerCommand("directory " + quoteCommandArgument(directory.toLocal8Bit())));
        else
            showMessage(QLatin1String("# directory does not exist: ") + directory, ChannelInput);
    }

    const QString sysRoot = runParameters().sysRoot;
    if (!sysRoot.isEmpty()) {
        runCommand(DebuggerCommand("set sysroot " + sysRoot.toLocal8Bit()));
        // With a sysroot of /opt/target, a source compiled as /usr/src/a.c is looked up at
        // /opt/target/usr/src/a.c. The mappings sent above come first, and gdb applies the first
        // rule that matches.
        runCommand(DebuggerCommand("set substitute-path " + quoteCommandArgument("/usr/src") + ' '
                                   + quoteCommandArgument((sysRoot + "/usr/src").toLocal8Bit())));
    }

    if (canStartQuickly()) {
        runCommand(DebuggerCommand("set auto-solib-add off", WrapInConsole));
    } else {
        m_fullStartDone = true;
        runCommand(DebuggerCommand("set auto-solib-add on", WrapInConsole));
    }

    if (boolSetting(MultiInferior))
        runCommand(DebuggerCommand("set detach-on-fork off"));

    // The program gets the terminal's device as its tty, which keeps its input and output apart
    // from the MI stream on gdb's own pipes.
    if (terminal() && terminal()->isUsable())
        runCommand(DebuggerCommand("set inferior-tty " + terminal()->slaveDevice()));

    const QString bridgeDirectory = DebuggerItemManager::helperFilesDirectory();
    // Index 1 puts the bridge ahead of all but the first entry of sys.path, while gdb's own Python
    // directory is appended and searched last. Both must be in place before gdbbridge is imported.
    runCommand(DebuggerCommand(pythonPathCommand("insert(1, ", bridgeDirectory + '/')));
    const QString gdbPythonDirectory = QFileInfo(m_gdbExecutablePath).path()
                                       + QLatin1String("/data-directory/python");
    runCommand(DebuggerCommand(pythonPathCommand("append(", gdbPythonDirectory)));
    runCommand(DebuggerCommand("python from gdbbridge import *"));

    const QString extraDumperFile = expandedStringSetting(ExtraDumperFile);
    if (!extraDumperFile.isEmpty() && QFileInfo(extraDumperFile).isReadable()) {
        DebuggerCommand command("addDumperModule", ScriptCall);
        command.arg("path", extraDumperFile.toUtf8());
        runCommand(command);
    }

    const QString customDumperCommands = expandedStringSetting(GdbCustomDumperCommands);
    if (!customDumperCommands.isEmpty())
        runUserScript(customDumperCommands.toLocal8Bit());

    // Sent last, so that the user's dumper module and commands are in before the dumpers are
    // loaded. The reply settles the engine setup in handleDumperSetupReply.
    runCommand(DebuggerCommand("loadDumpers", ScriptCall,
                               [this](const DebuggerResponse &response) {
                                   handleDumperSetupReply(response);
                               }));
}

// Brings the arguments into the form that gdb passes on: outside Windows, a 'b c' is split into a
// and b c and quoted again, while a > b stays as typed. False means that the setup failure has
// already been reported, so the caller must not go on with the start.
bool GdbEngine::prepareInferiorArguments()
{
    DebuggerRunParameters &rp = runParameters();
    const Utils::OsType os = Utils::HostOsInfo::hostOs();
    Utils::OrbProcess::ArgumentError error = Utils::OrbProcess::NoArgumentError;
    const Utils::OrbProcess::Arguments arguments = Utils::OrbProcess::prepareArguments(
        rp.processArgs, &error, os, &rp.environment, &rp.workingDirectory);
    if (error == Utils::OrbProcess::MetaCharacterError && !Utils::HostOsInfo::isWindowsHost()) {
        // A plain run hands such a line to the shell as it stands; gdb starts
        // the program through its shell too, so the line stays as it is.
        return true;
    }
    if (error != Utils::OrbProcess::NoArgumentError) {
        if (Utils::HostOsInfo::isWindowsHost()) {
            handleSetupFailure(QCoreApplication::translate(
                "DebuggerEngine",
                "Debugging complex command lines is currently not supported on Windows."));
        } else {
            handleSetupFailure(QCoreApplication::translate(
                "DebuggerEngine", "The program's arguments have unbalanced quotes."));
        }
        return false;
    }
    // gdb hands the arguments to a shell when it starts the program: quoted
    // for that shell, the program gets exactly the split arguments.
    rp.processArgs = arguments.isWindows() ? arguments.windowsString()
                                           : Utils::OrbProcess::joinArgs(arguments.unixList(), os);
    return true;
}

void GdbEngine::applyInferiorEnvironment()
{
    const Utils::Environment &environment = runParameters().environment;
    // Nobody gave the session an environment (an external program started by
    // hand): the program keeps gdb's, rather than losing every variable.
    if (environment.constBegin() == environment.constEnd())
        return;
    // A program started by gdb inherits gdb's environment, so only the differences from the system
    // environment are sent: a removed variable is unset, an added or altered one is set. They act
    // from the program's next start, so they have to be sent before it.
    const QList<Utils::EnvironmentItem> changes =
        Utils::Environment::systemEnvironment().changesTo(environment);
    for (const Utils::EnvironmentItem &item : changes) {
        if (item.unset)
            runCommand(DebuggerCommand("unset environment " + item.name.toUtf8()));
        else
            runCommand(DebuggerCommand("-gdb-set environment " + item.name.toUtf8() + '='
                                       + item.value.toUtf8()));
    }
}

void GdbEngine::handleVersionReply(const DebuggerResponse &response)
{
    showMessage(QLatin1String("PARSING VERSION: ") + QString::fromLocal8Bit(response.toString()));
    if (response.resultClass != ResultDone)
        return;
    m_gdbVersion = 100;
    int build = 0;
    bool isMac = false;
    const QString text = QString::fromLocal8Bit(response.consoleStreamOutput);
    parseDebuggerVersion(text, &m_gdbVersion, &build, &isMac, &m_isQnxGdb);
    if (m_gdbVersion < 70300)
        showMessage(QLatin1String("UNSUPPORTED GDB VERSION ") + text);
    else
        showMessage(QLatin1String("SUPPORTED GDB VERSION ") + text);
    showMessage(QString::fromLatin1("USING GDB VERSION: %1, BUILD: %2%3")
                    .arg(m_gdbVersion)
                    .arg(build)
                    .arg(isMac ? QLatin1String(" (APPLE)") : QString()));

    const int mode = runParameters().startMode;
    // The value is sent both ways, so that gdb's default or an init file does not decide it. Only
    // the two remote attach modes can have it on, and only with the setting.
    if ((mode == AttachToRemoteServer || mode == AttachToRemoteProcess)
        && boolSetting(TargetAsync))
        runCommand(DebuggerCommand("set target-async on", WrapInConsole));
    else
        runCommand(DebuggerCommand("set target-async off", WrapInConsole));
    if (runParameters().multiProcess)
        runCommand(DebuggerCommand("set detach-on-fork off", WrapInConsole));
}

void GdbEngine::handleDebugFileDirectoryReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    const QByteArray location = runParameters().debugInfoLocation.toLocal8Bit();
    if (location.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(location)))
        return;
    // gdb answers with a sentence that holds the current value in quotes, so piece 1 of the split
    // is that value. With /usr/lib/debug there and a location of /sym, a Unix host sends
    // /sym:/usr/lib/debug, and the user's location is searched first. Without quotes value(1) is
    // empty, and the location is sent alone.
    const QByteArray current = response.consoleStreamOutput.split('"').value(1);
    QByteArray command = "set debug-file-directory " + location;
    if (!current.isEmpty())
        command += QDir::listSeparator().toLatin1() + current;
    runCommand(DebuggerCommand(command));
}

void GdbEngine::handleDumperSetupReply(const DebuggerResponse &response)
{
    checkState(EngineSetupRequested, __FILE__, __LINE__);
    if (response.resultClass == ResultDone) {
        GdbMi all;
        all.parseTextAsTuple(response.consoleStreamOutput);
        watchHandler()->registerDumpers(all["dumpers"]);
        loadInitScript();
        checkState(EngineSetupRequested, __FILE__, __LINE__);
        showMessage(QLatin1String("ENGINE SUCCESSFULLY STARTED"));
        notifyEngineSetupOk();
        return;
    }
    const QString message = QString::fromLocal8Bit(response.data["msg"].data());
    // The wording is gdb's own and has to match exactly for this box to appear. The setup fails
    // below whatever the message says.
    if (message.contains(QLatin1String("Python scripting is not supported in this copy of GDB."))) {
        const QString first = tr("The selected build of GDB does not support Python scripting.");
        const QString second = tr("It cannot be used in Vortane.");
        showStatusMessage(first + QLatin1Char(' ') + second);
        Core::AsynchronousMessageBox::critical(tr("Execution Error"),
                                               first + QLatin1Char('\n') + second);
    }
    notifyEngineSetupFailed();
}

void GdbEngine::loadInitScript()
{
    // An override script takes the place of the startup commands from the settings, even when it
    // cannot be read: both cases end in the same return.
    const QString script = runParameters().overrideStartScript;
    if (!script.isEmpty()) {
        if (QFileInfo(script).isReadable()) {
            runCommand(DebuggerCommand("source " + script.toLocal8Bit()));
        } else {
            // The path is the user's setting: shown as plain text.
            showMessageBox(QMessageBox::Warning, tr("Cannot find debugger initialization script"),
                           tr("The debugger settings point to a script file at \"%1\" which is "
                              "not accessible. If a script file is not needed, consider "
                              "clearing that entry to avoid this warning. ")
                               .arg(script),
                           QMessageBox::Ok);
        }
        return;
    }
    const QString commands = expandedStringSetting(GdbStartupCommands);
    if (!commands.isEmpty())
        runUserScript(commands.toLocal8Bit());
}

void GdbEngine::continueInferiorSetup()
{
    ORB_ASSERT(state() == InferiorSetupRequested, qDebug() << state());
    // Macros are expanded over the whole text before it is split, so a macro value with line
    // breaks yields several commands. They go out in order, ahead of the breakpoints.
    const QString afterConnect =
        Utils::globalMacroExpander()->expand(QString::fromLocal8Bit(runParameters().setupCommands));
    if (!afterConnect.isEmpty()) {
        const QStringList pieces = afterConnect.split(QLatin1Char('\n'));
        for (const QString &piece : pieces)
            runCommand(DebuggerCommand(piece.toLocal8Bit()));
    }

    if (runParameters().breakOnMain) {
        const bool windows = runParameters().toolChainAbi.os() == ProjectExplorer::Abi::WindowsOS;
        insertOwnTemporaryBreakpoint(windows ? "qMain" : "main");
    }

    if (runParameters().startMode != AttachCore) {
        const QString text = tr("Setting breakpoints...");
        showStatusMessage(text);
        showMessage(text);
        attemptBreakpointSynchronization();
    }

    // With commands still pending, the end of the setup is stored to run when they are done; with
    // none pending it runs at once. There is room for one action only, and the check catches a
    // second one about to replace it.
    if (!m_pendingCommands.isEmpty()) {
        ORB_CHECK(!m_allCommandsDoneAction);
        m_allCommandsDoneAction = [this] { finishInferiorSetup(); };
    } else {
        finishInferiorSetup();
    }
}

void GdbEngine::restartInferior()
{
    const QString resetCommands =
        Utils::globalMacroExpander()->expand(QString::fromLocal8Bit(runParameters().resetCommands));
    const QStringList pieces = resetCommands.split(QLatin1Char('\n'));
    for (const QString &piece : pieces) {
        const QString command = piece.trimmed();
        if (!command.isEmpty())
            runCommand(DebuggerCommand(command.toLocal8Bit(), WrapInConsole | NeedsStoppedInferior));
    }
    // Set before the interruption and the new run, as the old program's stop may be handled only
    // after this method has returned.
    m_rerunPending = true;
    // A running program is stopped first. A stopped one stays so until gdb
    // says the new one runs: the old one's stop may still be on its way.
    if (state() == InferiorRunOk)
        requestInterruption();
    runEngine();
}

// Belongs to the engine setup phase, as the state check says. An empty message skips the box but
// not the state change.
void GdbEngine::handleSetupFailure(const QString &message, Core::Id settingsPage)
{
    checkState(EngineSetupRequested, __FILE__, __LINE__);
    showMessage(QLatin1String("ADAPTER START FAILED"));
    if (!message.isEmpty()) {
        // The message may carry gdb's own text: a plain-text box that does not
        // hold up the state machine.
        QMessageBox *box = showMessageBox(QMessageBox::Warning, tr("Adapter start failed"),
                                          message, QMessageBox::Ok);
        if (box && settingsPage.isValid()) {
            QPushButton *settings = box->addButton(Core::ICore::msgShowOptionsDialog(),
                                                   QMessageBox::AcceptRole);
            // The box is the context object, so the connection ends with it. The page id is
            // captured by value because the click comes after this method has returned.
            connect(settings, &QPushButton::clicked, box,
                    [settingsPage] { Core::ICore::showOptionsDialog(settingsPage); });
        }
    }
    notifyEngineSetupFailed();
}

void GdbEngine::reportInferiorSetupFailure(const QString &message)
{
    showStatusMessage(tr("Failed to start application:") + QLatin1Char(' ') + message);
    // The engine itself has failed already, so no inferior setup is left to fail: the log notes
    // it, and there is neither a box nor a second notification.
    if (state() == EngineSetupFailed) {
        showMessage(QLatin1String("INFERIOR START FAILED, BUT ADAPTER DIED ALREADY"));
        return;
    }
    showMessage(QLatin1String("INFERIOR START FAILED"));
    showMessageBox(QMessageBox::Critical, tr("Failed to start application"), message,
                   QMessageBox::Ok);
    notifyInferiorSetupFailed();
}

void GdbEngine::finishInferiorSetup()
{
    checkState(InferiorSetupRequested, __FILE__, __LINE__);
    if (runParameters().startMode != AttachCore) {
        const bool onAbort = boolSetting(BreakOnAbort);
        const bool onWarning = boolSetting(BreakOnWarning);
        const bool onFatal = boolSetting(BreakOnFatal);
        // One command carries all three flags and is sent if at least one is set: with only
        // BreakOnFatal on, the bridge gets false, false, true.
        if (onAbort || onWarning || onFatal) {
            DebuggerCommand command("createSpecialBreakpoints", ScriptCall);
            command.arg("breakonabort", onAbort);
            command.arg("breakonwarning", onWarning);
            command.arg("breakonfatal", onFatal);
            runCommand(command);
        }
    }
    // Comes after the special breakpoints are queued, so that gdb is given them before it is told
    // to run the program.
    notifyInferiorSetupOk();
}

} // namespace Debugger::Internal
