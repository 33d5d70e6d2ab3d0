/*
 * Runs CDB as a child process and steers it with text commands, turning what happens into state
 * notifications of the engine. setupEngine() clears the old session and starts either CDB or a
 * console stub, whose process CDB then attaches to. setupInferior() queues the set-up commands and
 * ends with a pid query whose reply moves the state on; runEngine() arms the event breaks and
 * resumes the program. Commands can be worked on while m_accessible is set, so interruption, mode
 * switches and both shut-down steps depend on that flag.
 */
#include "cdbengine.h"

#include "../debuggeractions.h"
#include "../debuggeritemmanager.h"
#include "../debuggerrunparameters.h"
#include "../debuggerservices.h"
#include "../stackhandler.h"
#include "../watchhandler.h"

#include <core/asynchronousmessagebox.h>
#include <utils/consoleprocess.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/orbprocess.h>
#include <utils/savedaction.h>
#include <utils/synchronousprocess.h>
#include <utils/winutils.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace Debugger::Internal {

static const char extensionBaseName[] = "orbelincdbext";
// CDB searches the folders in this variable for extension libraries, which lets the command line
// name the library without its path.
static const char extensionPathVariable[] = "_NT_DEBUGGER_EXTENSION_PATH";
static const char prebuiltExtensionsAddress[] = "https://downloads.vortane.org/cdbextension";

// Bits 3-7, 9-12, 14, 15, 17, 18, 22-24 and 27 of the capability flags.
static const unsigned cdbCapabilities = 0x9c6def8;

// Returns null for NoStartMode alone. The error list is optional, and the message is appended to
// what it already holds.
DebuggerEngine *createCdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    if (runParameters.startMode == NoStartMode) {
        if (errors)
            errors->append(QCoreApplication::translate(
                "Debugger", "Internal error: Invalid start parameters passed for the CDB engine."));
        return nullptr;
    }
    return new CdbEngine(runParameters);
}

// Gives orbelincdbext64.dll or orbelincdbext32.dll.
QString extensionLibraryName(bool is64Bit)
{
    return QString::fromLatin1("%1%2.dll")
        .arg(QLatin1String(extensionBaseName), QLatin1String(is64Bit ? "64" : "32"));
}

QString extensionLibraryPath(bool is64Bit)
{
    return DebuggerItemManager::helperFilesDirectory() + QLatin1Char('/')
           + extensionLibraryName(is64Bit);
}

// The dot separates library and command in CDB's syntax: a 64-bit CDB gets "!orbelincdbext64.",
// and adding "pid" makes a complete call.
QByteArray cdbExtensionPrefix(bool is64Bit)
{
    return QString::fromLatin1("!%1%2.")
        .arg(QLatin1String(extensionBaseName), QLatin1String(is64Bit ? "64" : "32"))
        .toUtf8();
}

// "bu" keeps a breakpoint unresolved until its module is loaded, so it can be set early. Function
// f in module m gives "bu m!f"; without a module it is "bu f".
QByteArray cdbBreakAtFunctionCommand(const QString &function, const QString &module)
{
    if (module.isEmpty())
        return "bu " + function.toLatin1();
    return "bu " + module.toLatin1() + '!' + function.toLatin1();
}

// Puts the extension folder in front of the value this process inherited, so it is searched first.
// On Windows, C:/ext with an inherited D:\x becomes C:\ext;D:\x. An entry for the variable in the
// passed list is replaced, not merged.
QStringList mergeExtensionPathIntoEnvironment(QStringList environment,
                                              const QString &extensionFolder)
{
    const QString name = QLatin1String(extensionPathVariable);
    const QString inherited = qEnvironmentVariable(extensionPathVariable);
    QString value = extensionFolder;
    if (!inherited.isEmpty())
        value += QLatin1Char(';') + inherited;
    // With the equals sign in the prefix, a longer variable name that starts the same does not
    // match.
    const QString entryStart = name + QLatin1Char('=');
    for (int i = 0; i < environment.size(); ++i) {
        if (environment.at(i).startsWith(entryStart)) {
            environment.removeAt(i);
            break;
        }
    }
    environment.append(entryStart + QDir::toNativeSeparators(value));
    return environment;
}

// Takes the wanted modes from the settings and connects the signals; no process starts before
// setupEngine(). An action that does not exist is skipped and leaves its member as it is.
CdbEngine::CdbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters), m_markerPrefix("<token>")
{
    setObjectName(QLatin1String("CdbEngine"));
    if (Utils::SavedAction *action = settingAction(OperateByInstruction)) {
        m_instructionModeWanted = action->isChecked();
        connect(action, &QAction::triggered, this, &CdbEngine::operateByInstructionTriggered);
    }
    if (Utils::SavedAction *action = settingAction(VerboseLog)) {
        m_verboseSymbolsWanted = action->value().toBool();
        connect(action, &QAction::triggered, this, &CdbEngine::verboseLogTriggered);
    }
    if (Utils::SavedAction *action = settingAction(CreateFullBacktrace))
        connect(action, &QAction::triggered, this, &CdbEngine::createFullBacktrace);
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &CdbEngine::processFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &CdbEngine::processError);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CdbEngine::readyReadStandardOut);
    connect(&m_process, &QProcess::readyReadStandardError, this, &CdbEngine::readyReadStandardError);
}

CdbEngine::~CdbEngine()
{
    // No output handler may run on a half-destroyed engine; the process
    // object ends a CDB that still runs.
    m_process.disconnect();
    // The operation is shared and may outlive the engine, so its link to this object is cut here.
    if (m_signalOperation)
        m_signalOperation->disconnect(this);
}

// --- Start-up

void CdbEngine::resetSession()
{
    // The session starts from known values; setupEngine() stores the real launch mode right after
    // this.
    m_launchMode = NoStartMode;
    notifyInferiorPid(0);
    m_stdoutBuffer.clear();
    m_accessible = false;
    m_specialStop = SpecialStopNone;
    // The token counter restarts together with the emptied command table, so that a new token
    // cannot coincide with one still pending from the last session.
    m_nextToken = 0;
    m_pendingCommands.clear();
    m_builtinOutput.clear();
    m_currentBuiltinResponseToken = -1;
    m_unconfirmedBreakpoints.clear();
    m_subBreakpointsToAdd.clear();
    m_unconfirmedSubBreakpoints.clear();
    m_breakpointsInCdb.clear();
    m_locationsInCdb.clear();
    if (Utils::SavedAction *action = settingAction(OperateByInstruction))
        m_instructionModeWanted = action->isChecked();
    // These two flags hold what CDB is in, as opposed to what the user wants. A fresh CDB works by
    // instruction and with quiet symbol loading; the apply functions send commands when the wanted
    // value differs.
    m_instructionMode = true;
    m_verboseSymbolsWanted = boolSetting(VerboseLog);
    m_verboseSymbols = false;
    m_hasDebuggee = false;
    m_wowStackState = 0;
    m_extensionReplyBuffer.clear();
    m_stepIntoSource = false;
    m_widgetAtX = 0;
    m_widgetAtY = 0;
    m_cdbBreakpointCorrection = false;
    m_symbolAddressCache.clear();
    m_ignoreOutput = false;
    m_customStopRequests.clear();
    m_coreStopReason.reset();

    // Mappings from the options come first, those of the run follow. Both sides use native
    // separators, as in the paths CDB deals with.
    m_sourcePathMappings.clear();
    if (const QSharedPointer<SourcePathMappingOptions> options = sourcePathMappingOptions()) {
        for (auto it = options->plainMappings.cbegin(); it != options->plainMappings.cend(); ++it)
            m_sourcePathMappings.append({QDir::toNativeSeparators(it.key()),
                                         QDir::toNativeSeparators(it.value())});
    }
    mergeRunSourcePathMap();

    if (m_process.state() == QProcess::Running) {
        ORB_CHECK(m_process.state() != QProcess::Running);
        Utils::SynchronousProcess::stopProcess(m_process);
    }
}

// A mapping equal to one already listed is skipped. One with the same source but another target is
// a different mapping and goes behind it.
void CdbEngine::mergeRunSourcePathMap()
{
    const QMap<QString, QString> &map = runParameters().sourcePathMap;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const SourcePathMapping mapping(QDir::toNativeSeparators(it.key()),
                                        QDir::toNativeSeparators(it.value()));
        if (!m_sourcePathMappings.contains(mapping))
            m_sourcePathMappings.append(mapping);
    }
}

static bool startsProgramItself(int startMode)
{
    return startMode == StartProjectProgram || startMode == StartExternalProgram;
}

// True when the stub provides the program's console: a terminal is wanted, the program is started
// rather than attached to, and CDB's own console is not chosen in the settings. This reads the
// engine's own parameters, so the answer stays the same after consoleStubProcessStarted() has
// altered its copy.
bool CdbEngine::usesIdeConsole() const
{
    const DebuggerRunParameters &rp = runParameters();
    return !boolSetting(CdbConsole) && rp.useTerminal && startsProgramItself(rp.startMode);
}

// A successful return does not mean that the set-up is complete. With the stub, CDB is not even
// running yet; it starts from consoleStubProcessStarted().
void CdbEngine::setupEngine()
{
    resetSession();
    const DebuggerRunParameters &rp = runParameters();
    QString errorMessage;
    bool ok = false;
    if (usesIdeConsole()) {
        // CDB will attach to the stub's process, so the launch mode differs from the start mode in
        // the run parameters. Shut-down decides on detaching by the latter, and therefore does not
        // detach from a program started this way.
        m_launchMode = AttachExternal;
        ok = startConsoleStub(rp, &errorMessage);
    } else {
        m_launchMode = rp.startMode;
        ok = startCdbProcess(rp, &errorMessage);
    }

    WatchHandler *watches = watchHandler();
    const DisplayFormats separate{FormatSeparateWindow};
    const DisplayFormats enhanced{FormatEnhanced};
    for (const char *type : {"QString", "QString *", "QByteArray", "QByteArray *",
                             "std__basic_string"})
        watches->registerTypeFormats(type, separate);
    watches->registerTypeFormats("QImage", enhanced);
    watches->registerTypeFormats("QImage *", enhanced);

    if (!ok)
        handleSetupFailure(errorMessage);
}

// Serves both the direct start and the later one after the stub has reported its process.
void CdbEngine::handleSetupFailure(const QString &errorMessage)
{
    showMessage(errorMessage, ChannelError);
    Core::AsynchronousMessageBox::critical(tr("Failed to Start the Debugger"), errorMessage);
    // A stub that refuses to start has reported the failure already.
    if (state() == EngineSetupRequested)
        notifyEngineSetupFailed();
}

bool CdbEngine::startConsoleStub(const DebuggerRunParameters &parameters, QString *errorMessage)
{
    m_consoleProcess.reset(new Utils::ConsoleProcess);
    Utils::ConsoleProcess *stub = m_consoleProcess.data();
    stub->setMode(Utils::ConsoleProcess::SuspendMode);
    // Connected before start(), so that a signal sent while it runs is not lost.
    connect(stub, &Utils::ConsoleProcess::processError, this, &CdbEngine::consoleStubError);
    connect(stub, &Utils::ConsoleProcess::processStarted,
            this, &CdbEngine::consoleStubProcessStarted);
    connect(stub, &Utils::ConsoleProcess::stubStopped, this, &CdbEngine::consoleStubExited);
    stub->setWorkingDirectory(parameters.workingDirectory);
    // Without an environment of its own the run leaves the stub's default in place.
    if (!parameters.environment.toStringList().isEmpty())
        stub->setEnvironment(parameters.environment);
    if (!stub->start(parameters.executable, parameters.processArgs)) {
        *errorMessage = tr("The console process \"%1\" could not be started.")
                            .arg(parameters.executable);
        return false;
    }
    return true;
}

// Starts CDB on the process the stub created. The changes are made to a copy: the program and its
// arguments are cleared because it exists already and cdbCommandLine() would append the arguments,
// and the terminal flag is cleared because it would add "-2".
void CdbEngine::consoleStubProcessStarted()
{
    DebuggerRunParameters attach = runParameters();
    attach.executable.clear();
    attach.processArgs.clear();
    attach.attachPID = m_consoleProcess->applicationPID();
    attach.startMode = AttachExternal;
    attach.useTerminal = false;
    showMessage(QString::fromLatin1("Attaching to %1...").arg(attach.attachPID), ChannelMisc);
    QString errorMessage;
    if (!startCdbProcess(attach, &errorMessage))
        handleSetupFailure(errorMessage);
}

// An error before set-up has finished counts as a failed set-up; a later one marks the engine as
// ill.
void CdbEngine::consoleStubError(const QString &message)
{
    if (state() == EngineSetupRequested)
        notifyEngineSetupFailed();
    else
        notifyEngineIll();
    Core::AsynchronousMessageBox::critical(tr("Debugger Error"), message);
}

void CdbEngine::consoleStubExited()
{
}

// Splits the command line in two: arguments, which QProcess quotes one by one, and
// nativeArguments, a text that is already quoted and must reach CDB unchanged. An unsupported mode
// comes back as an error message instead.
CdbEngine::CommandLine CdbEngine::cdbCommandLine(const DebuggerRunParameters &parameters,
                                                 bool is64Bit, bool usesIdeConsole)
{
    CommandLine line;
    const int mode = parameters.startMode;
    // The range test relies on the order of the start mode enumerators.
    if (mode < StartProjectProgram || mode > AttachToRemoteServer) {
        line.errorMessage = tr("Internal error: Unsupported start mode %1.").arg(mode);
        return line;
    }
    QStringList &args = line.arguments;
    // CDB wants "-remote" ahead of other options. The extension is not named here in that case;
    // startCdbProcess() loads it with ".load" once CDB runs.
    if (mode == AttachToRemoteServer)
        args << QLatin1String("-remote") << parameters.remoteChannel;
    else
        args << QLatin1String("-a") + extensionLibraryName(is64Bit);
    // "-G" skips the stop at process exit. "-c" passes a first command that makes CDB call the
    // extension whenever it becomes idle, for example ".idle_cmd !orbelincdbext64.idle"; its space
    // is why it has to stay a single argument.
    args << QLatin1String("-lines") << QLatin1String("-G") << QLatin1String("-c")
         << QLatin1String(".idle_cmd ") + QString::fromUtf8(cdbExtensionPrefix(is64Bit))
                + QLatin1String("idle");
    // "-2" gives the program a console window of its own.
    if (parameters.useTerminal)
        args << QLatin1String("-2");
    // "-x" keeps CDB from stopping at first-chance access violations.
    if (boolSetting(CdbIgnoreFirstChanceAccessViolation))
        args << QLatin1String("-x");
    const QStringList symbolPaths = stringListSetting(CdbSymbolPaths);
    if (!symbolPaths.isEmpty())
        args << QLatin1String("-y") << symbolPaths.join(QLatin1Char(';'));
    const QStringList sourcePaths = stringListSetting(CdbSourcePaths);
    if (!sourcePaths.isEmpty())
        args << QLatin1String("-srcpath") << sourcePaths.join(QLatin1Char(';'));

    QString &native = line.nativeArguments;
    auto appendNative = [&native](const QString &part) {
        if (part.isEmpty())
            return;
        if (!native.isEmpty())
            native += QLatin1Char(' ');
        native += part;
    };
    // The order matters: CDB hands whatever follows the program name to the program. The user's
    // extra options therefore go in before it and the process arguments last.
    appendNative(expandedStringSetting(CdbAdditionalArguments));
    switch (mode) {
    case StartProjectProgram:
    case StartExternalProgram: {
        QString program;
        // Quotes where needed, so C:/My Dir/a.exe stays one argument.
        Utils::OrbProcess::addArg(&program, QDir::toNativeSeparators(parameters.executable),
                                  Utils::OsTypeWindows);
        appendNative(program);
        break;
    }
    case AttachExternal:
    case AttachCrashedExternal:
        // "-p" names the process. For a crashed one, "-e" passes the event to signal once CDB is
        // attached, and "-g" skips the initial stop. For the stub's process, "-pr" sets the
        // suspended program running on attach and "-pb" leaves out the initial break-in.
        args << QLatin1String("-p") << QString::number(parameters.attachPID);
        if (mode == AttachCrashedExternal)
            args << QLatin1String("-e") << parameters.crashEventParameter << QLatin1String("-g");
        else if (usesIdeConsole)
            args << QLatin1String("-pr") << QLatin1String("-pb");
        break;
    case AttachCore:
        args << QLatin1String("-z") << parameters.coreFile;
        break;
    // A remote session ends up here: its target was already given with "-remote".
    default:
        break;
    }
    appendNative(parameters.processArgs);
    return line;
}

// For display only; the process gets the real arguments. The value ends at a comma or white space,
// so "Password=abc,port=1" turns into "Password=****,port=1", with the key's spelling kept.
QString CdbEngine::maskedArguments(const QString &text)
{
    static const QRegularExpression password(QLatin1String("(password=)[^,\\s]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(password, QLatin1String("\\1****"));
    return masked;
}

// Checks the prerequisites, builds the command line and launches CDB, blocking until it is up. On
// false the error message is set and the caller reports it; this function notifies no failure
// itself.
bool CdbEngine::startCdbProcess(const DebuggerRunParameters &parameters, QString *errorMessage)
{
    const QString executable = parameters.debuggerCommand;
    if (executable.isEmpty()) {
        *errorMessage = tr("There is no CDB executable specified.");
        return false;
    }
    // The bitness of the CDB binary, not of the debugged program, selects the extension, since the
    // library is loaded into CDB.
    const bool is64Bit = Utils::is64BitWindowsBinary(executable);
    if (!is64Bit)
        m_wowStackState = 1;
    m_extensionPrefix = cdbExtensionPrefix(is64Bit);
    // Checked before the launch, because the engine's extension commands, the pid query among
    // them, cannot work without the library.
    const QFileInfo extension(extensionLibraryPath(is64Bit));
    if (!extension.isFile()) {
        *errorMessage = tr("Internal error: The extension %1 cannot be found.\n"
                           "If you build Vortane from sources, check out %2.")
                            .arg(QDir::toNativeSeparators(extension.absoluteFilePath()),
                                 QLatin1String(prebuiltExtensionsAddress));
        return false;
    }
    CommandLine line = cdbCommandLine(parameters, is64Bit, usesIdeConsole());
    if (!line.isValid()) {
        *errorMessage = line.errorMessage;
        return false;
    }

    const QString nativeExecutable = QDir::toNativeSeparators(executable);
    showMessage(QString::fromLatin1("Launching %1 %2\nusing %3 of %4.")
                    .arg(nativeExecutable,
                         maskedArguments(line.arguments.join(QLatin1Char(' '))
                                         + QLatin1Char(' ') + line.nativeArguments),
                         QDir::toNativeSeparators(extension.absoluteFilePath()),
                         QLocale::system().toString(extension.lastModified(),
                                                    QLocale::ShortFormat)),
                ChannelMisc);

    m_stdoutBuffer.clear();
    m_cdbBreakpointCorrection = false;

    // An empty list stands for the system environment. It has to be filled in before the merge, or
    // CDB would see the extension variable and nothing else.
    QStringList environment = parameters.environment.toStringList();
    if (environment.isEmpty())
        environment = Utils::Environment::systemEnvironment().toStringList();
    m_process.setEnvironment(mergeExtensionPathIntoEnvironment(environment,
                                                               extension.absolutePath()));
    if (!parameters.workingDirectory.isEmpty())
        m_process.setWorkingDirectory(parameters.workingDirectory);
    QStringList arguments = line.arguments;
#ifdef Q_OS_WIN
    if (!line.nativeArguments.isEmpty())
        m_process.setNativeArguments(line.nativeArguments);
#else
    // No unsplit argument string outside Windows: its parts by CDB's rules.
    if (!line.nativeArguments.isEmpty())
        arguments += Utils::OrbProcess::splitArguments(line.nativeArguments, Utils::OsTypeWindows);
#endif
    m_process.start(executable, arguments, QIODevice::ReadWrite);
    // Blocks the caller for up to 30 seconds.
    if (!m_process.waitForStarted(30000)) {
        *errorMessage = tr("Internal error: Cannot start process %1: %2")
                            .arg(nativeExecutable, m_process.errorString());
        return false;
    }
    showMessage(QString::fromLatin1("%1 running as %2")
                    .arg(nativeExecutable, QString::number(m_process.processId())),
                ChannelMisc);
    m_hasDebuggee = true;
    // A remote session is marked accessible by hand before its first command, and its set-up is
    // reported right here. For the other modes this function does neither.
    if (parameters.startMode == AttachToRemoteServer) {
        m_accessible = true;
        runCommand(DebuggerCommand(".load " + extensionLibraryName(is64Bit).toLocal8Bit()));
        notifyEngineSetupOk();
    }
    return true;
}

// Queues the set-up in a fixed order: the user's commands, the breakpoints, the CDB and extension
// options, and last the pid query. CDB works through its input in order, so the pid reply also
// shows that the earlier commands are done.
void CdbEngine::setupInferior()
{
    const DebuggerRunParameters &rp = runParameters();
    // CDB reads each line as a command of its own.
    const QList<QByteArray> afterConnect = rp.setupCommands.split('\n');
    for (const QByteArray &command : afterConnect) {
        if (!command.trimmed().isEmpty())
            runCommand(DebuggerCommand(command));
    }
    synchronizeBreakpoints();
    if (rp.breakOnMain) {
        // The same fixed id goes into the command and into the reply handler, which ties the reply
        // to the breakpoint at main.
        const BreakpointModelId mainId(65535);
        const QByteArray command = cdbBreakpointCommand(BreakpointParameters(BreakpointAtMain),
                                                        m_sourcePathMappings, mainId, true);
        runCommand(DebuggerCommand(command, CdbNativeCommand,
                                   [this, mainId](const DebuggerResponse &r) {
                                       handleBreakpointInsertReply(r, mainId);
                                   }));
    }
    // "sxn" makes CDB print a notice for an event without stopping at it; "ibp" is its name for
    // the initial breakpoint.
    runCommand(DebuggerCommand("sxn 0x4000001f"));
    runCommand(DebuggerCommand("sxn ibp"));
    runCommand(DebuggerCommand(".asm source_line"));
    // Hands the user's limits for string length and stack depth to the extension in one call.
    runCommand(DebuggerCommand(m_extensionPrefix + "setparameter maxStringLength="
                               + QByteArray::number(settingAction(MaximalStringLength)->value().toInt())
                               + " maxStackDepth="
                               + QByteArray::number(settingAction(MaximalStackDepth)->value().toInt())));
    runCommand(DebuggerCommand("pid", CdbExtensionCommand,
                               [this](const DebuggerResponse &r) { handlePidReply(r); }));
}

// Completes the inferior's set-up. A reply that succeeds without a usable number still counts as
// success; the pid then stays 0, and interruptInferior() has no process to break into.
void CdbEngine::handlePidReply(const DebuggerResponse &response)
{
    if (response.resultClass == ResultDone) {
        bool ok = false;
        const qulonglong pid = response.data.data().toULongLong(&ok);
        // Anything but a positive number would stand for no process at all.
        if (ok && pid > 0 && pid <= qulonglong(std::numeric_limits<qint64>::max()))
            notifyInferiorPid(qint64(pid));
        notifyInferiorSetupOk();
        return;
    }
    // A core file has no live process, so a failed pid query is no error there.
    if (runParameters().startMode == AttachCore) {
        notifyInferiorSetupOk();
        return;
    }
    showMessage(QString::fromLatin1("Failed to determine inferior pid: %1")
                    .arg(QString::fromLatin1(response.data["msg"].data())),
                ChannelError);
    notifyInferiorSetupFailed();
}

// Sends the commands that need the modules' names or the chosen events, then lets the program run.
void CdbEngine::runEngine()
{
    const DebuggerRunParameters &rp = runParameters();
    // "sxe" makes CDB stop at the event; the entry "ld:foo.dll" becomes "sxe ld:foo.dll".
    for (const QString &event : stringListSetting(CdbBreakEvent))
        runCommand(DebuggerCommand("sxe " + event.toLatin1()));
    // With m as the runtime's name, the three commands are "bu m!CrtDbgReport", "bu
    // m!CrtDbgReportW" and "bu mD!CrtDbgReport". The replies carry an empty id, as no breakpoint
    // of the model stands behind them.
    if (boolSetting(CdbBreakOnCrtDbgReport)) {
        const QString module = msvcRuntimeLibraryName(rp.toolChainAbi.osFlavor());
        const QString function = QLatin1String("CrtDbgReport");
        const auto insert = [this](const QByteArray &command) {
            runCommand(DebuggerCommand(command, CdbNativeCommand,
                                       [this](const DebuggerResponse &r) {
                                           handleBreakpointInsertReply(r, BreakpointModelId());
                                       }));
        };
        insert(cdbBreakAtFunctionCommand(function, module));
        insert(cdbBreakAtFunctionCommand(function + QLatin1Char('W'), module));
        insert(cdbBreakAtFunctionCommand(function, module + QLatin1Char('D')));
    }
    // "bm" sets breakpoints by symbol pattern. Two commands are sent because the function and its
    // library have different names in Qt 4 and Qt 5.
    if (boolSetting(BreakOnWarning)) {
        runCommand(DebuggerCommand("bm /( QtCored4!qWarning", CdbNativeCommand));
        runCommand(DebuggerCommand("bm /( Qt5Cored!QMessageLogger::warning", CdbNativeCommand));
    }
    if (boolSetting(BreakOnFatal)) {
        runCommand(DebuggerCommand("bm /( QtCored4!qFatal", CdbNativeCommand));
        runCommand(DebuggerCommand("bm /( Qt5Cored!QMessageLogger::fatal", CdbNativeCommand));
    }
    // A core file cannot be resumed. The stop reason kept from earlier is handled now instead,
    // after the engine has been told that the inferior will not run.
    if (rp.startMode == AttachCore) {
        ORB_ASSERT(!m_coreStopReason.isNull(), return);
        notifyEngineRunOkAndInferiorUnrunnable();
        handleStopReport(*m_coreStopReason, false);
        return;
    }
    resumeInferior();
}

// Sends the command and leaves the state alone, so a caller resuming from a stop has to announce
// the run first, as continueInferior() does.
void CdbEngine::resumeInferior()
{
    runCommand(DebuggerCommand("g"));
}

void CdbEngine::continueInferior()
{
    notifyInferiorRunRequested();
    resumeInferior();
}

// --- Interruption

void CdbEngine::interruptInferior()
{
    // A break-in needs a process id that is valid on this machine, which a remote session does not
    // offer.
    if (m_launchMode != AttachToRemoteServer && inferiorPid() > 0) {
        requestBreakIn(SpecialStopNone);
        return;
    }
    showMessage(tr("Interrupting is not possible in remote sessions."), ChannelError);
    // The request has already moved the state on. Reporting a stop and a new run in this order
    // brings it back to running, although the program was not touched.
    notifyInferiorStopOk();
    notifyInferiorRunRequested();
    notifyInferiorRunOk();
}

// Breaks into the running program through the device's signal operation. The purpose is kept in
// m_specialStop, so that the code handling the coming stop can tell why it happened.
void CdbEngine::requestBreakIn(CdbSpecialStop purpose)
{
    showMessage(QString::fromLatin1("Interrupting process %1...").arg(inferiorPid()), ChannelMisc);
    // A set pointer means that an earlier request is still under way; a second one is refused.
    ORB_ASSERT(!m_signalOperation, notifyInferiorStopFailed(); return);
    const DebuggerRunParameters &rp = runParameters();
    if (rp.device)
        m_signalOperation = rp.device->signalOperation();
    m_specialStop = purpose;
    // Without a device, or when it offers no operation, the stop request fails here.
    ORB_ASSERT(m_signalOperation, notifyInferiorStopFailed(); return);
    connect(m_signalOperation.data(), &ProjectExplorer::DeviceProcessSignalOperation::finished,
            this, &CdbEngine::handleDoInterruptInferior);
    // The operation may report, and be released, before it returns.
    const ProjectExplorer::DeviceProcessSignalOperation::Ptr operation = m_signalOperation;
    operation->setDebuggerCommand(rp.debuggerCommand);
    operation->interruptProcess(inferiorPid());
}

// --- Operate by instruction, verbose symbols

void CdbEngine::operateByInstructionTriggered(bool checked)
{
    // The wish is stored in any state, but CDB is told at once only while the program is stopped.
    // The same goes for verbose symbols below.
    m_instructionModeWanted = checked;
    if (state() == InferiorStopOk)
        applyInstructionMode(checked);
}

void CdbEngine::verboseLogTriggered(bool checked)
{
    m_verboseSymbolsWanted = checked;
    if (state() == InferiorStopOk)
        applyVerboseSymbols(checked);
}

// Sends nothing when CDB is already in the wanted mode, so repeated calls are harmless.
void CdbEngine::applyInstructionMode(bool on)
{
    if (on == m_instructionMode)
        return;
    // Tested before the flag changes, so m_instructionMode does not claim a mode that CDB was not
    // told about.
    ORB_ASSERT(m_accessible, return);
    m_instructionMode = on;
    // "l-t" makes steps go by instruction, "l+t" by source line; "l-s" and "l+s" turn the source
    // lines at the prompt off and on.
    runCommand(DebuggerCommand(on ? "l-t" : "l+t"));
    runCommand(DebuggerCommand(on ? "l-s" : "l+s"));
}

void CdbEngine::applyVerboseSymbols(bool on)
{
    if (on == m_verboseSymbols)
        return;
    ORB_ASSERT(m_accessible, return);
    m_verboseSymbols = on;
    runCommand(DebuggerCommand(on ? "!sym noisy" : "!sym quiet"));
}

// --- Shut-down

static bool detachesOnShutdown(int startMode)
{
    // Programs that ran before the debugger came are released rather than ended along with CDB.
    return startMode == AttachExternal || startMode == AttachCrashedExternal;
}

void CdbEngine::detachDebugger()
{
    runCommand(DebuggerCommand(".detach"));
}

void CdbEngine::shutdownInferior()
{
    // With CDB gone there is nothing left to end.
    if (m_process.state() != QProcess::Running) {
        notifyInferiorShutdownOk();
        return;
    }
    // CDB takes commands now, so detaching can be queued. In other modes the program is left to
    // end when CDB quits.
    if (m_accessible) {
        if (detachesOnShutdown(runParameters().startMode))
            detachDebugger();
        notifyInferiorShutdownOk();
        return;
    }
    // CDB is busy but still owes replies, and breaking in is not attempted in that case.
    if (!m_pendingCommands.isEmpty()) {
        showMessage(tr("Cannot shut down inferior due to pending commands."), ChannelWarning);
        notifyInferiorShutdownFailed();
        return;
    }
    if (m_launchMode != AttachToRemoteServer && inferiorPid() > 0) {
        // The session-accessible report of the break-in comes back here.
        interruptInferior();
        return;
    }
    showMessage(tr("Cannot interrupt the inferior."), ChannelWarning);
    notifyInferiorShutdownFailed();
}

// Ends CDB by command when it is listening and by stopping the process when it is not. Success is
// notified here just for a process that has already gone; otherwise the finished signal leads to
// processFinished().
void CdbEngine::shutdownEngine()
{
    if (m_process.state() != QProcess::Running) {
        notifyEngineShutdownOk();
        return;
    }
    // Set first, so that output produced while quitting is not taken for a reply or a stop.
    m_ignoreOutput = true;
    // A quit command would not be read in time while the program runs or earlier commands are
    // waiting.
    if (!m_accessible || !m_pendingCommands.isEmpty()) {
        Utils::SynchronousProcess::stopProcess(m_process);
        return;
    }
    if (detachesOnShutdown(runParameters().startMode))
        detachDebugger();
    if (m_launchMode == AttachToRemoteServer) {
        // In a remote session the extension gets its own shut-down command before CDB quits, as it
        // could no longer be called afterwards. "qq" is the quit command that also ends a
        // debugging server.
        runCommand(DebuggerCommand(m_extensionPrefix + "shutdownex"));
        runCommand(DebuggerCommand("qq"));
    } else {
        runCommand(DebuggerCommand("q"));
    }
}

// Escalates: the first call quits in an orderly way, and a call made when the goal is already a
// finished debugger kills CDB.
void CdbEngine::abortDebugger()
{
    if (goalState() == DebuggerFinished) {
        showMessage(QLatin1String("ABORTING DEBUGGER. SECOND TIME."), ChannelDebug);
        m_process.kill();
        return;
    }
    showMessage(QLatin1String("ABORTING DEBUGGER. FIRST TIME."), ChannelDebug);
    quitDebugger();
}

void CdbEngine::processFinished()
{
    handleDebuggerProcessFinished(m_process.exitCode(), m_process.exitStatus(),
                                  QLatin1String("CDB"));
}

void CdbEngine::processError()
{
    showMessage(m_process.errorString(), ChannelError);
}

void CdbEngine::readyReadStandardError()
{
    showMessage(QString::fromLocal8Bit(m_process.readAllStandardError()), ChannelError);
}

// --- Engine operations

void CdbEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    // The languages are a bit set. CDB gets the text when C++ is among them; otherwise the command
    // is dropped.
    if (languages & CppLanguage)
        runCommand(DebuggerCommand(command.toLocal8Bit()));
}

bool CdbEngine::hasCapability(unsigned capabilities) const
{
    // One matching bit is enough: 0x0c asks for bits 2 and 3, and bit 3 alone makes the result
    // true.
    return (capabilities & cdbCapabilities) != 0;
}

// Breakpoints in other languages need native mixed debugging. C++ ones pass unless their type is
// listed below, so a newly added type is accepted until it is put there.
bool CdbEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    const BreakpointParameters parameters = breakpoint.parameters();
    if (!parameters.isCppBreakpoint())
        return isNativeMixedActive();
    switch (parameters.type) {
    case UnknownBreakpointType:
    case BreakpointAtFork:
    case BreakpointAtSyscall:
    case WatchpointAtExpression:
    case BreakpointOnQmlSignalEmit:
    case BreakpointAtJavaScriptThrow:
    case LastBreakpointType:
        return false;
    default:
        return true;
    }
}

bool CdbEngine::canChangeBreakpoints() const
{
    // Running and stopped both qualify; during set-up and shut-down changes are refused.
    return state() == InferiorRunOk || state() == InferiorStopOk;
}

void CdbEngine::activateFrame(int index)
{
    if (index < 0)
        return;
    StackHandler *stack = stackHandler();
    // An index just past the last frame asks for more: with 20 frames loaded, 20 reloads the full
    // stack and selects nothing.
    if (index >= stack->stackSize()) {
        reloadFullStack();
        return;
    }
    const StackFrame frame = stack->frameAt(index);
    // A frame in another language is shown in the editor, while the current frame and the locals
    // stay as they were.
    if (frame.language != CppLanguage) {
        gotoLocation(Location(frame, true));
        return;
    }
    // The frame becomes current before the refresh, so that the locals fetched belong to it.
    stack->setCurrentIndex(index);
    gotoLocation(Location(frame, true));
    refreshLocals();
}

} // namespace Debugger::Internal
