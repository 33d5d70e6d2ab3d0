/*
 * Drives LLDB through its plain command line: commands go out as text lines on its standard input,
 * and what it prints comes back through outputReady to handleResponse. A session runs setupEngine,
 * which starts the process, then setupInferior, which sends the environment, the formatter script
 * and the program, then runEngine, which sends the breakpoints and launches. Commands carry no
 * token, so members such as m_waitingForFile, m_pendingChildren and m_interruptPending hold what
 * has been asked and not yet answered. The program's own output takes a separate way, through
 * terminals where they can be opened and otherwise through files that a timer polls.
 */
#include "lldbengine2.h"

#include "lldbengine.h"
#include "lldbengineselection.h"

#include "../debuggeractions.h"
#include "../debuggeritemmanager.h"
#include "../debuggerprotocol.h"
#include "../debuggerrunparameters.h"
#include "../procinterrupt.h"
#include "../stackhandler.h"
#include "../watchhandler.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/processidcheck.h>
#include <utils/savedaction.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTimerEvent>

#include <cstring>

#ifndef Q_OS_WIN
#include <signal.h>
#include <sys/types.h>
#endif

namespace Debugger::Internal {

namespace {

// How long LLDB gets to stop the program after its own SIGINT.
const int interruptCheckMs = 1500;


} // namespace

// Settings that change how values look fetch the variables again; the disassembly flavour and the
// backtrace action have slots of their own. An action that settingAction() does not return is
// skipped, so the engine also starts without it.
LldbEngine2::LldbEngine2(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("LldbEngine2"));
    for (int code : {AutoDerefPointers, UseDebuggingHelper, UseDynamicType}) {
        if (Utils::SavedAction *action = settingAction(code))
            connect(action, &Utils::SavedAction::valueChanged, this, &LldbEngine2::refreshLocals);
    }
    if (Utils::SavedAction *action = settingAction(IntelFlavor))
        connect(action, &Utils::SavedAction::valueChanged, this, &LldbEngine2::refreshAll);
    if (Utils::SavedAction *action = settingAction(CreateFullBacktrace))
        connect(action, &QAction::triggered, this, &LldbEngine2::fetchFullBacktrace);
    // Polls the output files about five times a second. Ticks before runEngine() and after
    // closeOutput() find no file and do nothing.
    m_timerId = startTimer(200, Qt::CoarseTimer);
}

// The signals are cut first: kill() and waitForFinished() would otherwise call the handlers of an
// object that is being destroyed. The wait is bounded, so a stuck LLDB holds up the IDE for at
// most a second here.
LldbEngine2::~LldbEngine2()
{
    m_lldb.disconnect();
    if (m_lldb.state() != QProcess::NotRunning) {
        m_lldb.kill();
        m_lldb.waitForFinished(1000);
    }
}

// Const, so that const overrides such as canHandleToolTip() can call it too.
void LldbEngine2::warnNotImplemented(const char *operation) const
{
    qWarning("LldbEngine2::%s not yet implemented", operation);
}

// --- Commands

QByteArray LldbEngine2::quoteArgument(const QString &text)
{
    // Callers put the result into the command and also pass it to sendCommand() as a part, so that
    // the line break check sees it.
    return lldbQuotedArgument(text.toUtf8());
}

// Works on the text alone, without looking up types as childrenCommand() does: "local.p.>x"
// becomes "p->x" and "local.a.[2]" becomes "a[2]".
QByteArray LldbEngine2::variablePath(const QByteArray &iname)
{
    QByteArray path = iname.startsWith("local.") ? iname.mid(6) : iname;
    path.replace(".>", "->");
    path.replace(".[", "[");
    return path;
}

static bool isPointerType(const QByteArray &type)
{
    return type.trimmed().endsWith('*');
}

// LLDB lists a base class part under the name of its class.
static bool isBaseClassPart(const WatchItem *item)
{
    // The loop tries each qualifier once, const first, so "const volatile Base" ends as "Base" and
    // can match the item's name.
    QByteArray type = item->type.trimmed();
    for (const char *qualifier : {"const ", "volatile "}) {
        if (type.startsWith(qualifier))
            type = type.mid(int(qstrlen(qualifier))).trimmed();
    }
    // Without the check for an empty type, an item with neither type nor name would count as a
    // base class part.
    return !type.isEmpty() && type == item->name.toUtf8();
}

// Walks the iname from its root and looks up the watch item of every prefix, because the type of
// the parent decides how the next part is joined. With p of type "Foo *", "local.p.x" gives "frame
// variable p->x -T -D1 -P1"; with p an object it gives "p.x" in the same place.
QByteArray LldbEngine2::childrenCommand(const QByteArray &iname) const
{
    const bool isLocal = iname.startsWith("local.");
    // Starting from "local" makes the first lookup "local.p", the name the watch item is stored
    // under. Other inames start empty, so that no dot comes before their first part.
    QByteArray prefix = isLocal ? QByteArray("local") : QByteArray();
    const QByteArrayList parts = (isLocal ? iname.mid(6) : iname).split('.');
    QByteArray path;
    bool viaCast = false;
    const WatchItem *parent = nullptr;
    for (const QByteArray &part : parts) {
        prefix += prefix.isEmpty() ? part : '.' + part;
        const WatchItem *item = watchHandler()->findByIName(prefix);
        // The parent is the item of the previous part. One that the watch handler does not know
        // counts as no pointer, and its child is joined with a dot.
        const bool behindPointer = parent && isPointerType(parent->type);
        if (path.isEmpty()) {
            path = part;
        } else if (part.startsWith('[')) {
            // Index parts bring their own brackets: "a" and "[2]" give "a[2]", with no dot between
            // them.
            path += part;
        } else if (part.startsWith('>')) {
            path += "->" + part.mid(1);
        } else if (item && isBaseClassPart(item)) {
            // A base class is no member, so it is reached by a reference cast of the path so far.
            // With p of type "Derived *", "local.p.Base" gives "((Base &)*p)". The outer
            // parentheses let a further part follow: the parent type is now "Base", so x is joined
            // as "((Base &)*p).x".
            path = "((" + item->type.trimmed() + " &)" + (behindPointer ? "*" : "") + path + ')';
            viaCast = true;
        } else {
            path += (behindPointer ? "->" : ".") + part;
        }
        parent = item;
    }
    // A cast needs the expression evaluator; the "--" ends its options before the path.
    // fetchVariables() recognises this form by its first word and cuts the path out of the other
    // form by length, so a change to either text has to be made there as well.
    if (viaCast)
        return "expression -T -D1 -P1 -- " + path;
    return "frame variable " + path + " -T -D1 -P1";
}

void LldbEngine2::writeToProcess(const QByteArray &data)
{
    m_lldb.write(data);
}

// Returns false, with a log entry and nothing written, if one of the parts is refused. Just the
// parts are checked, not the command as a whole, so text from a project, the program or the user
// has to be listed there. Callers leave out the final newline, which is added below.
bool LldbEngine2::sendCommand(const QByteArray &command, const QByteArrayList &parts)
{
    for (const QByteArray &part : parts) {
        // A line break would let the text run as a command of its own.
        if (holdsLineBreak(part)) {
            showMessage(QLatin1String("Command refused, it holds a line break or NUL: ")
                            + quoteUnprintable(command),
                        ChannelError);
            return false;
        }
    }
    showMessage(QString::fromUtf8(command), ChannelInput);
    writeToProcess(command + '\n');
    return true;
}

// For the step commands: running is reported as soon as the line is written, without waiting for
// LLDB. The request has to be notified first, since the state goes from stopped through requested
// to running.
void LldbEngine2::runRequest(const QByteArray &command)
{
    notifyInferiorRunRequested();
    sendCommand(command);
    notifyInferiorRunOk();
}

void LldbEngine2::executeStep() { runRequest("thread step-in"); }
void LldbEngine2::executeStepOut() { runRequest("thread step-out"); }
void LldbEngine2::executeNext() { runRequest("thread step-over"); }

void LldbEngine2::continueInferior()
{
    // "thread continue" would resume the selected thread only and leave the
    // others stopped. Running is reported once LLDB says "resuming".
    notifyInferiorRunRequested();
    sendCommand("process continue");
}

void LldbEngine2::interruptInferior()
{
    // LLDB stops the program when it gets the SIGINT itself.
    QString errorMessage;
    interruptProcess(m_lldb.processId(), LldbEngineType, &errorMessage);
    // Marks the request as open. checkInterrupted() signals the program itself if the flag is
    // still set, and the state is still InferiorStopRequested, when the timer fires.
    m_interruptPending = true;
    QTimer::singleShot(interruptCheckMs, this, &LldbEngine2::checkInterrupted);
}

void LldbEngine2::checkInterrupted()
{
    // A stop that arrived in the meantime has moved the state on, and the late timer must not send
    // a second signal.
    if (!m_interruptPending || state() != InferiorStopRequested)
        return;
    // Cleared before the fallback, so one request leads to at most one signal from here.
    m_interruptPending = false;
    // The pid comes from LLDB's "Process N launched" line.
    const qint64 pid = inferiorPid();
    // kill() takes 0 and negative ids as process groups, so an id that does not name a single
    // process must not reach it.
    if (!Utils::isSignallableProcessId(pid)) {
        showMessage(QString::fromLatin1("LLDB did not stop the program, and process id %1 "
                                        "cannot be signalled")
                        .arg(pid));
        return;
    }
    showMessage(QString::fromLatin1("LLDB did not stop the program, signalling process %1")
                    .arg(pid));
#ifndef Q_OS_WIN
    ::kill(pid_t(pid), SIGINT);
#endif
}

void LldbEngine2::activateFrame(int index)
{
    // A frame can be chosen while the program is stopped or cannot run, as with a core file. In
    // other states the request is dropped without a message.
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    sendCommand("frame select " + QByteArray::number(index));
    StackHandler *handler = stackHandler();
    ORB_ASSERT(index < handler->stackSize(), return);
    handler->setCurrentIndex(index);
    gotoLocation(Location(handler->currentFrame(), true));
    // Comes after "frame select" was written: LLDB works through its input in order, so the
    // variables listed are those of the new frame.
    refreshLocals();
}

void LldbEngine2::refreshAll()
{
    sendCommand("thread backtrace");
    // The snapshot has to be taken before refreshLocals(), which resets the watch handler through
    // fetchVariables().
    watchHandler()->snapshotValues();
    refreshLocals();
}

void LldbEngine2::refreshLocals()
{
    // Default parameters name no partial variable, which makes fetchVariables() list all the
    // locals of the frame.
    fetchVariables(FetchParameters());
}

// With no partial variable the watch data is reset and the frame listed anew; otherwise one item's
// children are requested and the rest stays.
void LldbEngine2::fetchVariables(const FetchParameters &parameters)
{
    if (parameters.partialVariable.isEmpty()) {
        watchHandler()->resetAfterSession();
        m_currentParent.clear();
        // Depth 0 lists the variables without their members, which are fetched item by item
        // through the branch below.
        sendCommand("frame variable -T -D0");
        return;
    }
    const QByteArray &iname = parameters.partialVariable;
    const QByteArray command = childrenCommand(iname);
    // The path is built from names found in the program, so the whole command is checked as a
    // part. After a refusal no pending entry may be added, as no answer will come for it.
    if (!sendCommand(command, {command}))
        return;
    const bool isExpression = command.startsWith("expression ");
    // The text LLDB's answer is expected to show for the item. An expression prints a result
    // variable such as "$0", of which just the "$" is known beforehand. Otherwise it is the path:
    // 15 is the length of "frame variable " and 11 that of " -T -D1 -P1", so the 30 characters of
    // "frame variable p->x -T -D1 -P1" leave the 4 of "p->x".
    const QByteArray printed = isExpression
                                   ? QByteArray("$")
                                   : command.mid(15, command.size() - 15 - 11);
    // Appended in the order the commands were written. The iname is kept without its "local.", so
    // "local.p.x" is stored as "p.x".
    m_pendingChildren.append({printed, iname.startsWith("local.") ? iname.mid(6) : iname});
}

bool LldbEngine2::acceptsBreakpoint(Breakpoint breakpoint) const
{
    // A core file has no process that could run into a breakpoint.
    if (runParameters().startMode == AttachCore)
        return false;
    return breakpoint.parameters().isCppBreakpoint();
}

bool LldbEngine2::canSyncBreakpoints() const
{
    // Covers the time from the set-up of the program to its last stop, including
    // EngineRunRequested, in which runEngine() sends the breakpoints. States not listed, the
    // shutdown ones among them, answer false.
    switch (state()) {
    case InferiorSetupRequested:
    case InferiorSetupOk:
    case EngineRunRequested:
    case InferiorRunRequested:
    case InferiorRunOk:
    case InferiorStopRequested:
    case InferiorStopOk:
        return true;
    default:
        return false;
    }
}

void LldbEngine2::insertBreakpoint(Breakpoint breakpoint)
{
    if (breakpoint.type() != BreakpointByFileAndLine) {
        showMessage(QLatin1String("breakpoint type not yet supported"));
        // A failure is reported after "proceeding" as well, so the breakpoint goes through the
        // same steps as one whose command was written.
        breakpoint.notifyBreakpointInsertProceeding();
        breakpoint.notifyBreakpointInsertFailed();
        return;
    }
    breakpoint.notifyBreakpointInsertProceeding();
    const QByteArray file = quoteArgument(breakpoint.fileName());
    // The name made from the engine's id lets removeBreakpoint() address the breakpoint without
    // knowing the number LLDB gave it: an id written as 3 gives "BP3". The letters are needed,
    // since LLDB takes no breakpoint name that begins with a digit.
    if (!sendCommand("breakpoint set --file " + file + " --line "
                         + QByteArray::number(breakpoint.lineNumber()) + " --breakpoint-name BP"
                         + breakpoint.id().toByteArray(),
                     {file})) {
        breakpoint.notifyBreakpointInsertFailed();
        return;
    }
    // Means that the command was written; LLDB's answer is not awaited here.
    breakpoint.notifyBreakpointInsertOk();
}

void LldbEngine2::removeBreakpoint(Breakpoint breakpoint)
{
    breakpoint.notifyBreakpointRemoveProceeding();
    sendCommand("breakpoint delete BP" + breakpoint.id().toByteArray());
    breakpoint.notifyBreakpointRemoveOk();
}

// The one way past sendCommand(): there is no check of parts, because the whole line is the user's
// own command.
void LldbEngine2::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    Q_UNUSED(languages)
    ORB_ASSERT(m_lldb.state() == QProcess::Running, return);
    // Typed text reaches LLDB as it stands.
    const QByteArray text = command.toUtf8();
    showMessage(QString::fromUtf8(text), ChannelInput);
    writeToProcess(text + '\n');
}

bool LldbEngine2::hasCapability(unsigned capabilities) const
{
    Q_UNUSED(capabilities)
    return false;
}

void LldbEngine2::runCommand(const DebuggerCommand &command)
{
    Q_UNUSED(command)
    if (m_lldb.state() != QProcess::Running) {
        ORB_CHECK(m_lldb.state() == QProcess::Running);
        notifyEngineIll();
    }
    warnNotImplemented("runCommand");
}

// --- What this engine leaves out

bool LldbEngine2::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    Q_UNUSED(context)
    warnNotImplemented("canHandleToolTip");
    return false;
}

void LldbEngine2::fetchMemory(MemoryAgent *, QObject *, quint64, quint64)
{
    warnNotImplemented("fetchMemory");
}

void LldbEngine2::changeMemory(MemoryAgent *, QObject *, quint64, const QByteArray &)
{
    warnNotImplemented("changeMemory");
}

void LldbEngine2::fetchDisassembler(DisassemblerAgent *) { warnNotImplemented("fetchDisassembler"); }
void LldbEngine2::reloadModules() { warnNotImplemented("reloadModules"); }
void LldbEngine2::loadSymbols(const QString &) { warnNotImplemented("loadSymbols"); }
void LldbEngine2::loadAllSymbols() { warnNotImplemented("loadAllSymbols"); }
void LldbEngine2::requestModuleSymbols(const QString &) { warnNotImplemented("requestModuleSymbols"); }
void LldbEngine2::reloadRegisters() { warnNotImplemented("reloadRegisters"); }
void LldbEngine2::reloadFullStack() { warnNotImplemented("reloadFullStack"); }
void LldbEngine2::reloadDebuggingHelpers() { warnNotImplemented("reloadDebuggingHelpers"); }
void LldbEngine2::setRegisterValue(const QByteArray &, const QString &) { warnNotImplemented("setRegisterValue"); }
void LldbEngine2::debugLastCommand() { warnNotImplemented("debugLastCommand"); }
void LldbEngine2::changeBreakpoint(Breakpoint) { warnNotImplemented("changeBreakpoint"); }
void LldbEngine2::selectThread(ThreadId) { warnNotImplemented("selectThread"); }

// A second Abort, or one after a stuck quit, ends LLDB without asking.
void LldbEngine2::killDebuggerProcess()
{
    m_lldb.kill();
}

void LldbEngine2::fetchFullBacktrace() { warnNotImplemented("fetchFullBacktrace"); }

void LldbEngine2::assignValueInDebugger(WatchItem *, const QString &, const QVariant &)
{
    warnNotImplemented("assignValueInDebugger");
}

// Nothing reaches LLDB, so the state stays where it is.
void LldbEngine2::executeStepI() { warnNotImplemented("executeStepI"); }
void LldbEngine2::executeNextI() { warnNotImplemented("executeNextI"); }
void LldbEngine2::executeRunToLine(const ContextData &) { warnNotImplemented("executeRunToLine"); }
void LldbEngine2::executeJumpToLine(const ContextData &) { warnNotImplemented("executeJumpToLine"); }

void LldbEngine2::executeRunToFunction(const QString &)
{
    warnNotImplemented("executeRunToFunction");
}

// --- The session

QString LldbEngine2::formatterScript()
{
    return DebuggerItemManager::helperFilesDirectory() + QLatin1String("/lldbformatter.py");
}

// Null before runEngine(), while terminals take the output, and again after closeOutput().
QString LldbEngine2::outputFolder() const
{
    return m_outputDir ? m_outputDir->path() : QString();
}

void LldbEngine2::setupEngine()
{
    const DebuggerRunParameters &rp = runParameters();
    // Both refusals come before the connections and the start, so a failed set-up leaves no
    // process behind.
    if (rp.useTerminal) {
        showMessage(QLatin1String("debugging terminal app not yet supported"));
        notifyEngineSetupFailed();
        return;
    }
    if (rp.remoteSetupNeeded) {
        showMessage(QLatin1String("debugging remote apps not yet supported"));
        notifyEngineSetupFailed();
        return;
    }
    m_lldbCommand = rp.debuggerCommand;

    // Connected before start(), so that an early error or the first output is not missed.
    connect(&m_lldb, &QProcess::errorOccurred, this, &LldbEngine2::handleLldbError);
    connect(&m_lldb, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &LldbEngine2::handleLldbFinished);
    connect(&m_lldb, &QProcess::readyReadStandardOutput, this,
            &LldbEngine2::readLldbStandardOutput);
    connect(&m_lldb, &QProcess::readyReadStandardError, this,
            &LldbEngine2::readLldbStandardError);
    // Reading and interpreting are kept apart: readLldbStandardOutput() decides by the state
    // whether a chunk is emitted at all.
    connect(this, &LldbEngine2::outputReady, this, &LldbEngine2::handleResponse);

    showMessage(QLatin1String("STARTING LLDB: ") + m_lldbCommand);
    // LLDB runs with the IDE's environment: the run environment is the
    // program's, may come with a project of anyone's making, and reaches the
    // program only through the settings of setupInferior().
    Utils::Environment environment = Utils::Environment::systemEnvironment();
    // LLDB's "script" and "command script import" need its Python module,
    // which some builds do not find by themselves.
    const QString pythonPath = lldbPythonPath(m_lldbCommand);
    // Prepended, so LLDB's own module is found before others while the remaining entries stay
    // usable. An empty path leaves the variable as it is.
    if (!pythonPath.isEmpty()) {
        environment.prependWithSeparator(QLatin1String("PYTHONPATH"), pythonPath,
                                         Utils::HostOsInfo::isWindowsHost() ? QLatin1String(";")
                                                                            : QLatin1String(":"));
    }
    m_lldb.useEnvironment(environment);
    if (!rp.workingDirectory.isEmpty())
        m_lldb.setWorkingDirectory(rp.workingDirectory);
    // No arguments: the program and its settings follow as commands on standard input.
    m_lldb.setProgramAndArguments(m_lldbCommand, QString());
    m_lldb.start();

    if (m_lldb.waitForStarted(30000)) {
        // Lets LLDB print its start-up text while the engine is still being set up, a state in
        // which readLldbStandardOutput() logs text without passing it on. An LLDB that prints
        // nothing costs one second and is no failure.
        m_lldb.waitForReadyRead(1000);
        notifyEngineSetupOk();
        return;
    }
    const QString message = tr("Unable to start LLDB \"%1\": %2")
                                .arg(m_lldbCommand, m_lldb.errorString());
    notifyEngineSetupFailed();
    showMessage(QLatin1String("ADAPTER START FAILED"));
    if (!message.isEmpty())
        Core::ICore::showWarningWithOptions(tr("Adapter start failed."), message);
}

void LldbEngine2::setupInferior()
{
    const DebuggerRunParameters &rp = runParameters();
    // The program inherits LLDB's environment, the IDE's with LLDB's Python
    // folder on PYTHONPATH: what the run environment changes is set, what it
    // removes is unset (appended, a "set" would replace the list), and
    // PYTHONPATH gets the program's own value, or none, by the last command below.
    const QString python = QLatin1String("PYTHONPATH");
    // Yields just the differences: if the IDE has A=1 and B=2 and the run environment A=1 and C=3,
    // then C is set, B is unset and A is left alone.
    const QList<Utils::EnvironmentItem> changes
        = Utils::Environment::systemEnvironment().changesTo(rp.environment);
    for (const Utils::EnvironmentItem &item : changes) {
        // The comparison is with the IDE's environment, but LLDB's process may hold a changed
        // PYTHONPATH. A value equal in both would not show up as a change and still has to be set,
        // so the variable is handled after the loop.
        if (item.name == python)
            continue;
        if (item.unset) {
            const QByteArray name = quoteArgument(item.name);
            sendCommand("settings append target.unset-env-vars " + name, {name});
        } else {
            // Name and value are quoted together, so a value with blanks stays one argument.
            const QByteArray pair = quoteArgument(item.name + QLatin1Char('=') + item.value);
            sendCommand("settings set target.env-vars " + pair, {pair});
        }
    }
    if (rp.environment.hasKey(python)) {
        const QByteArray pair = quoteArgument(python + QLatin1Char('=') + rp.environment.value(python));
        sendCommand("settings set target.env-vars " + pair, {pair});
    } else {
        sendCommand("settings append target.unset-env-vars PYTHONPATH");
    }

    // Gives each frame one line with marked fields, such as "frame 0 #mod /bin/app:main## #src
    // /src/main.cpp:12##". LLDB drops a group in braces when a value in it is unknown; the "##"
    // stand outside the groups, so a frame without line information still ends its fields: "frame
    // 3 #mod /lib/libx.so:f####".
    sendCommand("settings set frame-format \"frame ${frame.index}{ #mod ${module.file.fullpath}"
                "{:${function.name}}}##{ #src ${line.file.fullpath}:${line.number}}##\\n\"");

    const QByteArray script = quoteArgument(formatterScript());
    sendCommand("command script import " + script, {script});

    // Kept because readLldbStandardError() looks for this very text in LLDB's error lines to tell
    // a failed "file" from other errors.
    m_program = QFileInfo(rp.executable).absoluteFilePath();
    const QByteArray file = quoteArgument(m_program);
    // True while LLDB's answer is awaited. Success is not reported here, so the set-up stays open;
    // a refused command fails it at once, as no answer would ever come.
    m_waitingForFile = sendCommand("file " + file, {file});
    if (!m_waitingForFile) {
        notifyInferiorSetupFailed();
        return;
    }
}

void LldbEngine2::runEngine()
{
    // Comes first, so that the breakpoints are in LLDB's input ahead of the launch and hold from
    // the program's first instructions on.
    attemptBreakpointSynchronization();

    QByteArray out;
    QByteArray err;
    // Either both streams go to terminals or both go to files; openTerminals() leaves no half-made
    // pair.
    if (openTerminals()) {
        out = quoteArgument(m_stdoutTerminal->serverName());
        err = quoteArgument(m_stderrTerminal->serverName());
    } else {
        // The program's output goes to files only this user can open.
        m_outputDir.reset(new QTemporaryDir);
        if (m_outputDir->isValid()) {
            QFile::setPermissions(m_outputDir->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
        }
        m_stdoutFile.reset(new QFile(m_outputDir->filePath(QLatin1String("stdout"))));
        m_stderrFile.reset(new QFile(m_outputDir->filePath(QLatin1String("stderr"))));
        for (QFile *file : {m_stdoutFile.get(), m_stderrFile.get()}) {
            // Created before LLDB opens it, so the first poll finds it.
            if (file->open(QIODevice::ReadWrite)) {
                file->close();
                // Opened again for reading, since the program does the writing. The position of
                // this handle marks how far the output has been shown.
                file->open(QIODevice::ReadOnly);
            }
        }
        out = quoteArgument(m_stdoutFile->fileName());
        err = quoteArgument(m_stderrFile->fileName());
    }

    // With no input of its own the program would get a terminal that LLDB
    // feeds from its standard input: the commands written while it runs.
    const QByteArray in = quoteArgument(QProcess::nullDevice());
    QByteArray command = "process launch --stdin " + in + " --stdout " + out + " --stderr " + err;
    QByteArrayList parts{in, out, err};
    // The argument string is split by the host's rules first and each piece is then quoted for
    // LLDB: on a Unix host, a "b c" becomes two arguments, the second one with its blank.
    const QStringList arguments
        = Utils::OrbProcess::splitArguments(runParameters().processArgs,
                                            Utils::HostOsInfo::hostOs());
    if (!arguments.isEmpty()) {
        // Ends the options of "process launch", so that a program argument such as "--stdin" is
        // not taken as one of LLDB's.
        command += " --";
        for (const QString &argument : arguments) {
            const QByteArray quoted = quoteArgument(argument);
            command += ' ' + quoted;
            parts.append(quoted);
        }
    }
    // As under the other engines the program runs to main: a stop at entry
    // would be in the dynamic loader, before main's file is even loaded.
    if (runParameters().breakOnMain)
        sendCommand("breakpoint set --name main --one-shot true");
    sendCommand(command, parts);
    notifyInferiorRunRequested();
}

// Sets the members at the very end, once both collectors listen. On failure the local pointers
// destroy whatever was made, and runEngine() falls back to files.
bool LldbEngine2::openTerminals()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return false; // a local socket there, which LLDB cannot open as a file
    auto out = std::make_unique<OutputCollector>();
    auto err = std::make_unique<OutputCollector>();
    if (!out->listen() || !err->listen()) {
        showMessage(QLatin1String("No terminal for the program's output, files instead: ")
                    + out->errorString() + err->errorString());
        return false;
    }
    // Each stream has its own decoder state, so a character cut off in one is not completed with
    // bytes of the other.
    connect(out.get(), &OutputCollector::byteDelivery, this, [this](const QByteArray &bytes) {
        showProgramOutput(bytes, &m_stdoutState, ChannelAppOutput);
    });
    connect(err.get(), &OutputCollector::byteDelivery, this, [this](const QByteArray &bytes) {
        showProgramOutput(bytes, &m_stderrState, ChannelAppError);
    });
    // Moving hands over the pointer and leaves the object in place, so the connections made above
    // stay valid.
    m_stdoutTerminal = std::move(out);
    m_stderrTerminal = std::move(err);
    return true;
}

// The end is not reported here. Output is still passed on in InferiorShutdownRequested, so LLDB's
// answer to the kill reaches handleResponse().
void LldbEngine2::shutdownInferior()
{
    sendCommand("process kill");
}

// Does not wait for LLDB to exit: the shutdown is reported right after "quit" was written. If the
// process has already ended, there is nothing to send but the output still has to be closed.
void LldbEngine2::shutdownEngine()
{
    if (m_lldb.state() == QProcess::Running)
        sendCommand("quit");
    closeOutput();
    notifyEngineShutdownOk();
}

void LldbEngine2::detachDebugger()
{
    checkState(InferiorStopOk, __FILE__, __LINE__);
    // LLDB's "detached" line ends the session; the program runs on untraced.
    m_detaching = true;
    sendCommand("process detach");
}

// What the program wrote since the last read, then no more.
void LldbEngine2::closeOutput()
{
    // Reads the rest of the files before they are closed below. With terminals in use there are no
    // files, and both calls do nothing.
    stdoutReady();
    stderrReady();
    if (m_stdoutTerminal)
        m_stdoutTerminal->shutdown();
    if (m_stderrTerminal)
        m_stderrTerminal->shutdown();
    m_stdoutTerminal.reset();
    m_stderrTerminal.reset();
    m_stdoutFile.reset();
    m_stderrFile.reset();
    // Comes after the files are closed: destroying the temporary folder removes it with its
    // contents, and some systems do not delete open files. A second call finds null pointers
    // throughout and has no effect.
    m_outputDir.reset();
}

void LldbEngine2::timerEvent(QTimerEvent *event)
{
    // Other timers of this object belong to the base class and must still reach it.
    if (event->timerId() != m_timerId) {
        DebuggerEngine::timerEvent(event);
        return;
    }
    stdoutReady();
    stderrReady();
}

// The bytes added to `file` since the last read.
static QByteArray readProgramOutput(QFile *file)
{
    // There is no file before the run, with terminals or after closeOutput(), and one that could
    // not be opened is passed over. Otherwise readAll() goes on from where the last read ended, so
    // each byte is shown once.
    if (!file || !file->isOpen())
        return QByteArray();
    return file->readAll();
}

// As UTF-8 text; the start of a character cut off at the end waits in
// `state` for the next read.
void LldbEngine2::showProgramOutput(const QByteArray &bytes, QTextCodec::ConverterState *state,
                                    int channel)
{
    if (bytes.isEmpty())
        return;
    // For example, "é" is the two bytes C3 A9. A read that ends with C3 gives no text for it and
    // keeps the byte in the state; the next one, starting with A9, gives the whole character.
    const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(),
                                                                 state);
    if (!text.isEmpty())
        showMessage(text, channel);
}

void LldbEngine2::stdoutReady()
{
    showProgramOutput(readProgramOutput(m_stdoutFile.get()), &m_stdoutState, ChannelAppOutput);
}

void LldbEngine2::stderrReady()
{
    showProgramOutput(readProgramOutput(m_stderrFile.get()), &m_stderrState, ChannelAppError);
}

// --- LLDB's process

void LldbEngine2::readLldbStandardOutput()
{
    QByteArray data = m_lldb.readAllStandardOutput();
    data.replace("\r\n", "\n");
    showMessage(QString::fromUtf8(data), ChannelOutput);
    // The log above gets everything, but just these states pass text on for interpretation.
    // Start-up text, and whatever comes after the engine has shut down, would otherwise be taken
    // for answers.
    switch (state()) {
    case InferiorSetupRequested:
    case InferiorSetupOk:
    case InferiorRunRequested:
    case InferiorRunOk:
    case InferiorStopRequested:
    case InferiorStopOk:
    case InferiorShutdownRequested:
        emit outputReady(data);
        break;
    default:
        qDebug("*** LLDB stdout ignored: %s", data.constData());
        break;
    }
}

void LldbEngine2::readLldbStandardError()
{
    const QByteArray data = m_lldb.readAllStandardError();
    qDebug("*** LLDB stderr: %s", data.constData());
    const QString text = QString::fromUtf8(data);
    showMessage(QLatin1String("Lldb stderr: ") + text, ChannelError);
    // An unknown or unreadable program: LLDB's reason ends the set-up.
    if (m_waitingForFile && state() == InferiorSetupRequested) {
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Errors of the commands before "file" do not name the program.
            if (line.startsWith(QLatin1String("error:")) && line.contains(m_program)) {
                // Cleared before the failure is reported, and the loop is left after the first
                // match, so the set-up fails once even if LLDB prints several such lines.
                m_waitingForFile = false;
                showStatusMessage(line.trimmed());
                notifyInferiorSetupFailed();
                Core::AsynchronousMessageBox::critical(tr("LLDB Error"), line.trimmed());
                return;
            }
        }
    }
}

QString LldbEngine2::errorMessage(QProcess::ProcessError error, const QString &lldbCommand)
{
    // Both engines run the same executable and say the same of it.
    return LldbEngine::errorMessage(error, lldbCommand);
}

void LldbEngine2::handleLldbError(QProcess::ProcessError error)
{
    showMessage(QString::fromLatin1("LLDB PROCESS ERROR: %1").arg(int(error)));
    if (error == QProcess::Crashed)
        return; // the finished signal follows
    // A process that failed to start is not affected by this. After a read or write error LLDB is
    // still running but can no longer be talked to, so it is ended, and handleLldbFinished() then
    // gets its exit.
    m_lldb.kill();
    Core::AsynchronousMessageBox::critical(tr("LLDB I/O Error"),
                                           errorMessage(error, m_lldbCommand));
}

void LldbEngine2::handleLldbFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    handleDebuggerProcessFinished(exitCode, exitStatus, QLatin1String("LLDB"));
}

} // namespace Debugger::Internal
