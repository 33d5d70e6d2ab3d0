/*
 * Debugs a Python script by running the interpreter on a bridge script and talking to it over the
 * standard streams of that process. Requests leave in two forms: runCommand frames a structured
 * command, writeDirectCommand sends a plain pdb line. Neither waits for an answer. Standard output
 * is cut into lines by handleOutput, and handleOutputLine chooses by the start of a line which
 * apply function updates the stack, locals, modules, symbols, breakpoints or engine state. A
 * reported stop leads to refreshAll, whose requests bring in the next round of replies.
 */
#include "pdbengine.h"

#include "../debuggeractions.h"
#include "../debuggeritemmanager.h"
#include "../debuggerprotocol.h"
#include "../debuggerrunparameters.h"
#include "../debuggerservices.h"
#include "../debuggertooltipcontext.h"
#include "../moduleshandler.h"
#include "../procinterrupt.h"
#include "../stackhandler.h"
#include "../watchhandler.h"

#include <core/asynchronousmessagebox.h>
#include <core/icore.h>
#include <utils/filereader.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/orbprocess.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace Debugger::Internal {

// Reload the module list, conditions in the breakpoint dialog, module symbols.
static const unsigned pdbCapabilities = 0x80 | 0x400 | 0x100000;

// Nothing is checked here, so the error list stays untouched; a missing script or interpreter
// shows up in setupEngine.
DebuggerEngine *makePdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(errors)
    return new PdbEngine(runParameters);
}

namespace {

// Read once: the bridge's own exceptions are passed through for the whole
// run of the program when it starts with the verbose variable set.
bool passBridgeExceptions()
{
    static const bool pass = !qgetenv("ORB_DEBUGGER_PYTHON_VERBOSE").isEmpty();
    return pass;
}


} // namespace

PdbEngine::PdbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("PdbEngine"));
}

PdbEngine::~PdbEngine()
{
    // Disconnect first: the kill below makes the process emit its signals, which would otherwise
    // reach handlers of an object being destroyed.
    m_proc.disconnect(this);
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        // Gives the killed process up to one second to go away before the QProcess member is
        // destroyed.
        m_proc.waitForFinished(1000);
    }
}

void PdbEngine::setupEngine()
{
    if (state() != EngineSetupRequested)
        qDebug() << "PdbEngine::setupEngine in state" << stateName(state());
    ORB_CHECK(state() == EngineSetupRequested);

    // Kept in a member because handlePdbError needs it for its message later on.
    m_interpreterPath = runParameters().interpreter;
    // The helper folder holds the bridge deployed from the resources, as
    // for the other engines' scripts.
    const QString bridge = DebuggerItemManager::helperFilesDirectory()
                           + QLatin1String("/pdbbridge.py");

    // The signals are connected before the start, so that a failed start reaches handlePdbError as
    // well.
    connect(&m_proc, &QProcess::errorOccurred, this, &PdbEngine::handlePdbError);
    connect(&m_proc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &PdbEngine::handlePdbFinished);
    connect(&m_proc, &QProcess::readyReadStandardOutput, this,
            &PdbEngine::readPdbStandardOutput);
    connect(&m_proc, &QProcess::readyReadStandardError, this,
            &PdbEngine::readPdbStandardError);

    const QString mainScript = runParameters().mainScript;
    // Only opened to tell a missing script early; a FIFO there is not waited on.
    QFile scriptFile(mainScript);
    QString openError;
    // On failure the setup ends before a process exists, and the user sees the reason for the file
    // rather than a Python traceback.
    if (!Utils::FileReader::openRegularFile(&scriptFile, QIODevice::Text, &openError)) {
        Core::AsynchronousMessageBox::critical(
            tr("Python Error"),
            tr("Cannot open script file %1:\n%2").arg(mainScript, openError));
        notifyEngineSetupFailed();
        return;
    }
    scriptFile.close();

    // The interpreter runs the bridge, which gets the script and then the script's own arguments.
    // With main.py and "-v 3" the list is the bridge path, "main.py", "-v", "3".
    QStringList arguments{bridge, mainScript};
    arguments += Utils::OrbProcess::splitArguments(runParameters().processArgs,
                                                   Utils::HostOsInfo::hostOs());
    // The joined text is for the log only. The process gets the list, so a path with spaces stays
    // one argument.
    showMessage(QLatin1String("STARTING ") + m_interpreterPath + QLatin1Char(' ')
                + arguments.join(QLatin1Char(' ')));
    m_proc.start(m_interpreterPath, arguments, QIODevice::ReadWrite);
    // Blocks for up to 30 seconds. Success means that the interpreter runs, not that the bridge
    // has answered.
    if (m_proc.waitForStarted(30000)) {
        notifyEngineSetupOk();
        return;
    }
    const QString message = tr("Unable to start pdb \"%1\": %2")
                                .arg(m_interpreterPath, m_proc.errorString());
    notifyEngineSetupFailed();
    showMessage(QLatin1String("ADAPTER START FAILED"));
    Core::ICore::showWarningWithOptions(tr("Adapter start failed"), message);
}

void PdbEngine::setupInferior()
{
    // There is nothing to do here, as the script shares the process that setupEngine started.
    notifyInferiorSetupOk();
}

void PdbEngine::runEngine()
{
    showStatusMessage(tr("Running requested..."), 5000);
    // The session begins stopped, not running: breakpoints are synchronised first, then the stop
    // is reported, and only then are stack and locals requested.
    attemptBreakpointSynchronization();
    notifyEngineRunAndInferiorStopOk();
    refreshAll();
}

void PdbEngine::shutdownInferior()
{
    // Sends nothing to the process; it is ended in shutdownEngine.
    notifyInferiorShutdownOk();
}

void PdbEngine::shutdownEngine()
{
    // Does not wait. The end is reported when the finished signal arrives in handlePdbFinished.
    m_proc.kill();
}

void PdbEngine::writeToProcess(const QByteArray &data)
{
    m_proc.write(data);
}

void PdbEngine::runCommand(const DebuggerCommand &command)
{
    // An empty line means that there is nothing to send.
    const QByteArray line = frameCommand(command, 0, PdbSyntax);
    if (line.isEmpty())
        return;
    if (m_proc.state() != QProcess::Running) {
        ORB_CHECK(m_proc.state() == QProcess::Running);
        notifyEngineIll();
    }
    // The log leaves out the last byte of the frame; the process gets the whole line.
    showMessage(QString::fromUtf8(line.chopped(1)), ChannelInput);
    writeToProcess(line);
}

// Sends text that pdb itself is to read, unframed. False means the command was refused and nothing
// was written; true says only that it was passed on, not that pdb accepted it.
bool PdbEngine::writeDirectCommand(const QByteArray &command)
{
    // A line break would let the text run as a second command.
    if (holdsLineBreak(command)) {
        showMessage(QLatin1String("Command refused, it holds a line break or NUL: ")
                        + quoteUnprintable(command),
                    ChannelError);
        return false;
    }
    if (m_proc.state() != QProcess::Running) {
        ORB_CHECK(m_proc.state() == QProcess::Running);
        notifyEngineIll();
    }
    showMessage(QString::fromUtf8(command), ChannelInput);
    // This newline ends the command, and after the check above it is the only one in it.
    writeToProcess(command + '\n');
    return true;
}

// Both requests are written at once; their replies come in later through handleOutput.
void PdbEngine::refreshAll()
{
    runCommand(DebuggerCommand("stackListFrames"));
    refreshLocals();
}

void PdbEngine::refreshLocals()
{
    DebuggerCommand command("updateData");
    command.arg("nativeMixed", isNativeMixedActive());
    watchHandler()->appendFormatArguments(&command);
    watchHandler()->appendWatcherArguments(&command);
    command.arg("passexceptions", passBridgeExceptions());
    command.arg("fancy", boolSetting(UseDebuggingHelper));
    // Tells the bridge whose locals are wanted, so a caller that changes the frame must set the
    // index in the stack handler first.
    command.arg("frame", stackHandler()->currentIndex());
    // Opens the update before the request goes out; applyDataReply closes it with endUpdate once
    // the values are in.
    watchHandler()->beginUpdate({});
    runCommand(command);
}

// One item is not refreshed alone: the stack and all locals are requested again.
void PdbEngine::refreshWatchItem(const QByteArray &iname)
{
    Q_UNUSED(iname)
    refreshAll();
}

void PdbEngine::activateFrame(int index)
{
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    StackHandler *handler = stackHandler();
    ORB_ASSERT(index < handler->stackSize(), return);
    // Must come before refreshLocals, which sends the current index as the frame to evaluate.
    handler->setCurrentIndex(index);
    gotoLocation(Location(handler->currentFrame(), true));
    refreshLocals();
}

// The engine is moved to its running state before the command is written. applyLocationReply drops
// a location that arrives in a state other than running or stop requested, so the stop that
// answers this command would otherwise be lost.
void PdbEngine::runRequest(const QByteArray &command)
{
    notifyInferiorRunRequested();
    notifyInferiorRunOk();
    writeDirectCommand(command);
}

void PdbEngine::continueInferior() { runRequest("continue"); }
void PdbEngine::executeStep() { runRequest("step"); }
// pdb steps by source line and has no instruction steps, so this sends the same command as
// executeStep, and executeNextI the same as executeNext.
void PdbEngine::executeStepI() { runRequest("step"); }
void PdbEngine::executeNext() { runRequest("next"); }
void PdbEngine::executeNextI() { runRequest("next"); }
// In pdb "return" runs on until the current function returns.
void PdbEngine::executeStepOut() { runRequest("return"); }

void PdbEngine::executeRunToLine(const ContextData &data)
{
    Q_UNUSED(data)
    ORB_CHECK(false);
}

void PdbEngine::executeRunToFunction(const QString &functionName)
{
    Q_UNUSED(functionName)
    ORB_CHECK(false);
}

void PdbEngine::executeJumpToLine(const ContextData &data)
{
    Q_UNUSED(data)
    ORB_CHECK(false);
}

void PdbEngine::interruptInferior()
{
    // The bridge turns the SIGINT into a stop at the next line.
    QString errorMessage;
    // A signal is used because pdb reads no commands while the script runs. The stop then comes
    // back as a location line, which applyLocationReply takes as the answer to this request.
    interruptProcess(m_proc.processId(), PdbEngineType, &errorMessage);
}

bool PdbEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    // The suffix test is case sensitive: "a.py" is accepted, "a.PY" is not.
    return breakpoint.fileName().endsWith(QLatin1String(".py"));
}

void PdbEngine::insertBreakpoint(Breakpoint breakpoint)
{
    ORB_CHECK(breakpoint.state() == BreakpointInsertRequested);
    const QByteArray condition = breakpoint.condition();
    // writeDirectCommand would refuse such a text too, but the breakpoint would then stay in its
    // proceeding state. Checking here lets it be marked as failed.
    if (holdsLineBreak(condition)) {
        showMessage(QLatin1String("Breakpoint condition refused, it holds a line break: ")
                        + quoteUnprintable(condition),
                    ChannelError);
        // The failure passes through the proceeding state, as a normal insertion does.
        breakpoint.notifyBreakpointInsertProceeding();
        breakpoint.notifyBreakpointInsertFailed();
        return;
    }
    breakpoint.notifyBreakpointInsertProceeding();
    QByteArray location;
    if (breakpoint.type() == BreakpointByFunction)
        location = breakpoint.functionName().toLatin1();
    else
        location = breakpoint.fileName().toLocal8Bit() + ':'
                   + QByteArray::number(breakpoint.lineNumber());
    QByteArray command = "break " + location;
    if (!condition.isEmpty())
        command += ", " + condition;
    writeDirectCommand(command);
}

void PdbEngine::applyBreakpointLine(const QByteArray &line)
{
    // "Breakpoint N at FILE:LINE"; the file may hold a drive colon.
    const int pos1 = line.indexOf(" at ");
    ORB_ASSERT(pos1 != -1, return);
    const int pos2 = line.lastIndexOf(':');
    ORB_ASSERT(pos2 != -1 && pos2 > pos1, return);
    // "Breakpoint " has 11 characters. In "Breakpoint 2 at /tmp/a.py:12" pos1 is 12 and pos2 is
    // 25, so the number is the one character at 11, the file the 9 characters from 16, and the
    // line number what follows the colon.
    const QByteArray number = line.mid(11, pos1 - 11).trimmed();
    // pdb echoes the name in the encoding insertBreakpoint sent it in.
    const QString fileName = QString::fromLocal8Bit(line.mid(pos1 + 4, pos2 - pos1 - 4));
    const int lineNumber = line.mid(pos2 + 1).trimmed().toInt();
    // The command carried no id of ours, so the reply is matched by file and line. A line that
    // matches no known breakpoint is ignored.
    const Breakpoint bp = breakHandler()->breakpointAtFileAndLine(fileName, lineNumber, false);
    if (!bp.isValid())
        return;
    BreakpointResponse response;
    // Starts from what was asked for and then puts in what pdb reported, so that no difference is
    // left that would call for another change.
    response.assignParameters(bp.parameters());
    response.id = BreakpointResponseId(number);
    response.fileName = fileName;
    response.lineNumber = lineNumber;
    response.pending = false;
    bp.setResponse(response);
    ORB_CHECK(!bp.needsChange());
    // A line for a breakpoint that is not waiting for its insertion updates the response but
    // confirms nothing.
    if (bp.state() == BreakpointInsertProceeding)
        bp.notifyBreakpointInsertOk();
    // The break command has no place for an ignore count, and the ignore command needs pdb's
    // number, so it can be sent only now. Number 2 with a count of 5 gives "ignore 2 5".
    if (bp.ignoreCount() > 0)
        writeDirectCommand("ignore " + response.id.toByteArray() + ' '
                           + QByteArray::number(bp.ignoreCount()));
}

void PdbEngine::removeBreakpoint(Breakpoint breakpoint)
{
    ORB_CHECK(breakpoint.state() == BreakpointRemoveRequested);
    breakpoint.notifyBreakpointRemoveProceeding();
    const BreakpointResponseId id = breakpoint.response().id;
    showMessage(QString::fromLatin1("DELETING BP %1 IN %2")
                    .arg(id.toString(), breakpoint.fileName()));
    writeDirectCommand("clear " + (id.isValid() ? id.toByteArray() : QByteArray("<invalid bkpt>")));
    // The removal counts as done once the command is written; pdb's answer is not waited for.
    breakpoint.notifyBreakpointRemoveOk();
}

void PdbEngine::reloadModules()
{
    // The answer is a line starting with "modules=[", handled in applyModulesReply.
    runCommand(DebuggerCommand("listModules"));
}

void PdbEngine::requestModuleSymbols(const QString &moduleName)
{
    DebuggerCommand command("listSymbols");
    command.arg("module", moduleName);
    runCommand(command);
}

void PdbEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                      const QVariant &value)
{
    Q_UNUSED(item)
    const QByteArray exp = expression.toUtf8();
    // Both statements share one line, as writeDirectCommand takes no line breaks: for x and 5 it
    // is "global x;x=5". The new value is not stored here but read back by refreshLocals.
    writeDirectCommand("global " + exp + ';' + exp + '=' + value.toString().toUtf8());
    refreshLocals();
}

void PdbEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    // A command typed for other languages only is dropped without a message.
    if (!(languages & CppLanguage))
        return;
    if (state() != InferiorStopOk)
        qDebug() << "PdbEngine::executeDebuggerCommand in state" << stateName(state());
    ORB_CHECK(state() == InferiorStopOk);
    if (state() == DebuggerNotReady) {
        showMessage(QLatin1String("PDB PROCESS NOT RUNNING, PLAIN CMD IGNORED: ") + command);
        return;
    }
    // Typed commands go to pdb as they stand, in the encoding the
    // interpreter reads its standard input in.
    writeDirectCommand(command.toLocal8Bit());
}

bool PdbEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    Q_UNUSED(context)
    return state() == InferiorStopOk;
}

bool PdbEngine::hasCapability(unsigned capabilities) const
{
    // True as soon as one of the asked bits is supported: 0x80 gives true, 0x40 gives false. Ask
    // for one capability at a time to get a clear answer.
    return capabilities & pdbCapabilities;
}

// --- Replies

void PdbEngine::readPdbStandardOutput()
{
    handleOutput(m_proc.readAllStandardOutput());
}

void PdbEngine::readPdbStandardError()
{
    // Standard error is only logged and is never parsed as a reply.
    showMessage(QLatin1String("Unexpected pdb stderr: ")
                + QString::fromLocal8Bit(m_proc.readAllStandardError()));
}

void PdbEngine::handleOutput(const QByteArray &data)
{
    // A read can end in the middle of a line; the rest waits in the buffer for the next call.
    m_pendingOutput.append(data);
    // A long unfinished line (a progress bar redrawn with carriage returns)
    // is searched for its end only in what arrived since, and a read of many
    // lines drops them from the buffer once, not line by line. The start is
    // a member so that a nested call goes on where this one stands.
    int pos;
    // Suppose "ab\ncd" arrives: "ab" is handled, "cd" stays, and the scanned mark is 2. When "e\n"
    // follows, the search starts at 2, finds the end at 3, and "cde" is handled.
    while ((pos = m_pendingOutput.indexOf('\n', qMax(m_pendingStart, m_pendingScanned))) != -1) {
        const QByteArray line = m_pendingOutput.mid(m_pendingStart, pos - m_pendingStart).trimmed();
        // Moved on before the line is handled, so that a nested call does not take the same line
        // again.
        m_pendingStart = pos + 1;
        handleOutputLine(line);
    }
    // A nested call may have trimmed the buffer already; the start is then 0 and nothing is
    // removed.
    if (m_pendingStart > 0) {
        m_pendingOutput.remove(0, m_pendingStart);
        m_pendingStart = 0;
    }
    // What is left holds no line end, so the next search can begin behind it.
    m_pendingScanned = m_pendingOutput.size();
}

void PdbEngine::handleOutputLine(const QByteArray &data)
{
    for (const QByteArray &piece : data.split('\n')) {
        const QByteArray line = piece.trimmed();
        GdbMi item;
        item.parseText(line);
        showMessage(QString::fromLatin1(line), ChannelOutput);
        // The start of the line alone decides. The script prints to this same stream, and a line
        // with none of these beginnings is logged and goes no further.
        if (line.startsWith("stack={"))
            applyStackReply(item);
        else if (line.startsWith("data={"))
            applyDataReply(line);
        else if (line.startsWith("modules=["))
            applyModulesReply(item);
        else if (line.startsWith("symbols={"))
            applySymbolsReply(item);
        else if (line.startsWith("location={"))
            applyLocationReply(item);
        else if (line.startsWith("state="))
            applyStateReply(item);
        else if (line.startsWith("Breakpoint"))
            applyBreakpointLine(line);
    }
}

void PdbEngine::applyStackReply(const GdbMi &reply)
{
    StackFrames frames;
    for (const GdbMi &child : reply["frames"].children()) {
        StackFrame frame;
        frame.level = child["level"].data();
        frame.file = child["file"].toUtf8();
        frame.function = child["function"].toUtf8();
        frame.module = child["module"].toUtf8();
        frame.line = child["line"].toInt();
        frame.address = child["address"].toAddress();
        // The field is optional: when present, 0 marks the frame as unusable; when absent, the
        // frame is usable if its file can be read here.
        const GdbMi &usable = child["usable"];
        frame.usable = usable.isValid() ? usable.toInt() != 0 : QFileInfo(frame.file).isReadable();
        frames.append(frame);
    }
    StackHandler *handler = stackHandler();
    handler->setFrames(frames, reply["hasmore"].toInt() != 0);
    // Asked only after setFrames, so that the index refers to the new frames.
    const int index = handler->firstUsableIndex();
    handler->setCurrentIndex(index);
    // A frame without a readable source is not opened in an editor.
    if (index >= 0 && index < handler->stackSize() && handler->frameAt(index).isUsable())
        gotoLocation(Location(handler->frameAt(index), true));
}

void PdbEngine::applyDataReply(const QByteArray &line)
{
    GdbMi all;
    all.parseTextAsTuple(line);
    watchHandler()->snapshotValues();
    updateLocalsView(all);
    watchHandler()->endUpdate();
}

// Cuts the path out of Python's text for a module: "<module 'os' from '/usr/lib/os.py'>" gives
// "/usr/lib/os.py", and "<module 'sys' (built-in)>" gives "(builtin)". Any other text is returned
// unchanged.
QString PdbEngine::modulePath(const QString &value)
{
    const QLatin1String from("' from '");
    const int pos = value.indexOf(from);
    if (pos != -1) {
        const QString path = value.mid(pos + from.size());
        // Drops the closing "'>". The size is tested because chopped() must not be asked for more
        // characters than there are.
        return path.size() >= 2 ? path.chopped(2) : path;
    }
    if (value.startsWith(QLatin1String("<module '"))
        && value.endsWith(QLatin1String("' (built-in)>")))
        return QLatin1String("(builtin)");
    return value;
}

void PdbEngine::applyModulesReply(const GdbMi &reply)
{
    ModulesHandler *handler = modulesHandler();
    handler->beginUpdateAll();
    for (const GdbMi &child : reply.children()) {
        Module module;
        module.moduleName = child["name"].toUtf8();
        module.modulePath = modulePath(child["value"].toUtf8());
        handler->updateModule(module);
    }
    handler->endUpdateAll();
}

void PdbEngine::applySymbolsReply(const GdbMi &reply)
{
    QVector<ModuleSymbol> symbols;
    for (const GdbMi &child : reply["symbols"].children()) {
        ModuleSymbol symbol;
        // The reply is read for names only; the other fields keep their defaults.
        symbol.name = child["name"].toUtf8();
        symbols.append(symbol);
    }
    showModuleSymbols(reply["module"].toUtf8(), symbols);
}

void PdbEngine::applyLocationReply(const GdbMi &reply)
{
    const QString file = reply["file"].toUtf8();
    const int line = reply["line"].toInt();
    // An interrupt asked for the stop: the base set InferiorStopRequested.
    const bool requested = state() == InferiorStopRequested;
    // A location that arrives while the engine already counts as stopped is dropped, so the same
    // stop is not reported twice.
    if (state() != InferiorRunOk && !requested)
        return;
    showMessage(QString::fromLatin1("STOPPED AT: %1:%2").arg(file, QString::number(line)));
    Location location(file, line, true);
    location.setHasDebugInfo(QFileInfo(file).isReadable());
    gotoLocation(location);
    // A stop that was asked for and one the script ran into, such as a breakpoint or the end of a
    // step, are different transitions in the engine's states.
    if (requested)
        notifyInferiorStopOk();
    else
        notifyInferiorSpontaneousStop();
    // Comes after the stop was reported, so the new stack and locals are requested in the stopped
    // state.
    refreshAll();
}

void PdbEngine::applyStateReply(const GdbMi &reply)
{
    const QByteArray value = reply.data();
    // This reply carries no file or line; the editor is moved later by applyStackReply, once the
    // frames are in. Values other than these two are ignored.
    if (value == "stopped") {
        notifyInferiorSpontaneousStop();
        refreshAll();
    } else if (value == "inferiorexited") {
        notifyInferiorExited();
    }
}

// --- The process

QString PdbEngine::pdbErrorMessage(QProcess::ProcessError error, const QString &interpreter)
{
    // Only the message for a failed start names the interpreter.
    switch (error) {
    case QProcess::FailedToStart:
        return tr("The Pdb process failed to start. Either the invoked program \"%1\" is "
                  "missing, or you may have insufficient permissions to invoke the program.")
            .arg(interpreter);
    case QProcess::Crashed:
        return tr("The Pdb process crashed some time after starting successfully.");
    case QProcess::Timedout:
        return tr("The last waitFor...() function timed out. The state of QProcess is "
                  "unchanged, and you can try calling waitFor...() again.");
    case QProcess::WriteError:
        return tr("An error occurred when attempting to write to the Pdb process. For example, "
                  "the process may not be running, or it may have closed its input channel.");
    case QProcess::ReadError:
        return tr("An error occurred when attempting to read from the Pdb process. For "
                  "example, the process may not be running.");
    default:
        return tr("An unknown error in the Pdb process occurred.") + QLatin1Char(' ');
    }
}

void PdbEngine::handlePdbError(QProcess::ProcessError error)
{
    showMessage(QLatin1String("HANDLE PDB ERROR"));
    if (error == QProcess::Crashed)
        return; // handlePdbFinished ends the session
    // After a read or write error the process may still run; killing it brings the finished
    // signal, which ends the session. If it never started there is no such signal, and setupEngine
    // reports the failure itself.
    m_proc.kill();
    Core::AsynchronousMessageBox::critical(tr("Pdb I/O Error"),
                                           pdbErrorMessage(error, m_interpreterPath));
}

void PdbEngine::handlePdbFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    showMessage(QString::fromLatin1("PDB PROCESS FINISHED, status %1, code %2")
                    .arg(int(exitStatus)).arg(exitCode));
    // A normal exit, a crash and the kill in shutdownEngine all end up here.
    notifyEngineSpontaneousShutdown();
}

} // namespace Debugger::Internal
