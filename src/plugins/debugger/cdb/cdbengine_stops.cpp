/*
 * Decides what each stop means and what the engine does next, and drives stepping, running to a
 * place and jumping. A stop report is first classified into a set of flags, which the handler then
 * carries out in a fixed order: messages, continuing, state notification, stack, threads and the
 * other views. A conditional breakpoint goes round twice, the second time with its report marked
 * as checked once the value is known. Stepping leaves a flag behind that the next stop consumes,
 * and this can set off a further step before any view is filled. The answers to value, jump and
 * locals requests are handled here too.
 */
#include "cdbengine.h"

#include "../contextdata.h"
#include "../debuggeractions.h"
#include "../debuggerservices.h"
#include "../stackhandler.h"
#include "../threadshandler.h"
#include "../watchhandler.h"
#include "../windebugutils.h"

#include <utils/fileutils.h>

#include <QDir>
#include <QFileInfo>

namespace Debugger::Internal {

// Exception codes that classifyStopReport treats apart from ordinary exceptions; they are compared
// with the code in the exception record.
enum {
    SetThreadNameCode = 0x406d1388,
    Wx86BreakpointCode = 0x4000001f, // a 32-bit program's breakpoint under a 64-bit CDB
    ControlBreakCode = 0x40010005
};

static QString msgTracepointHit(BreakpointModelId id, int number, int threadId)
{
    return CdbEngine::tr("Trace point %1 (%2) in thread %3 triggered.")
        .arg(id.toString()).arg(number).arg(threadId);
}

static QString msgDisabledBreakpointHit(BreakpointModelId id, int number, int threadId)
{
    return CdbEngine::tr("Disabled breakpoint %1 (%2) in thread %3 triggered, continuing.")
        .arg(id.toString()).arg(number).arg(threadId);
}

// The condition is inserted last: a percent sign followed by a digit in the user's expression
// would otherwise be filled by a later argument.
static QString msgConditionCheck(BreakpointModelId id, int number, const QByteArray &condition,
                                 int threadId)
{
    return CdbEngine::tr("Conditional breakpoint %1 (%2) in thread %3 triggered, "
                         "examining expression \"%4\".")
        .arg(id.toString()).arg(number).arg(threadId).arg(QString::fromLatin1(condition));
}

// A condition with blanks goes to the extension as one quoted argument; one
// the user quoted already is taken as written.
static QByteArray conditionArgument(const QByteArray &condition)
{
    // x>5 goes unchanged, x > 5 gets quotes around it. Without a blank nothing is split, so no
    // quoting is needed.
    if (!condition.contains(' ') || condition.startsWith('"'))
        return condition;
    QByteArray quoted = condition;
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

// The rows are replaced, not merged: threads that ended are gone.
static void replaceThreads(ThreadsHandler *handler, const GdbMi &threads)
{
    handler->removeAll();
    handler->updateThreads(threads);
}

// Turns a report into flags and texts and leaves carrying them out to handleStopReport. It is not
// free of effects, though: it can print a breakpoint's message and send the command that evaluates
// a condition. Which text is set depends on the flags returned, so the caller must read a text
// only where its flag is present.
unsigned CdbEngine::classifyStopReport(const GdbMi &report, bool conditionChecked,
                                       QString *message, QString *exceptionBoxMessage)
{
    // Merged into most results that notify. The handler then still reports the stop to the state
    // machine, which the shutdown waits for, but fills no views.
    const unsigned duringShutdown = isDying() ? unsigned(StopDuringShutdown) : 0u;
    const QByteArray reason = report["reason"].data();
    if (reason.isEmpty()) {
        *message = tr("Malformed stop response received.");
        return StopLogError | StopNotify | duringShutdown;
    }
    // The engine already counts the program as stopped, so this report belongs to a function
    // called during evaluation. Notifying again would upset the state.
    if (state() == InferiorStopOk) {
        *message = QString::fromLatin1("Ignored stop notification from function call (%1).")
                       .arg(QString::fromLatin1(reason));
        return StopLogMessage | duringShutdown;
    }
    const int threadId = report["threadId"].data().toInt();

    if (reason == "breakpoint") {
        // A location n.m stops as the model's breakpoint n.
        const BreakpointModelId id(
            breakpointIdFromCdbNumber(report["breakpointId"]).majorPart());
        Breakpoint bp = breakHandler()->breakpointById(id);
        // A breakpoint of another engine is treated as unknown: none of its settings apply, and
        // the stop is reported with number 0.
        if (bp.isValid() && bp.engine() != this)
            bp = Breakpoint();
        int number = 0;
        if (bp.isValid()) {
            const BreakpointResponse response = bp.response();
            number = response.id.majorPart();
            // Disabled before CDB heard of it: the user wants no stop here.
            if (!bp.isEnabled()) {
                *message = msgDisabledBreakpointHit(id, number, threadId);
                return StopLogMessage | StopAutoContinue;
            }
            if (!response.message.isEmpty()) {
                showMessage(response.message + QLatin1Char('\n'), ChannelAppOutput);
                showMessage(response.message, ChannelMisc);
            }
            if (response.tracepoint) {
                *message = msgTracepointHit(id, number, threadId);
                return StopLogMessage | StopAutoContinue;
            }
            // On the second round conditionChecked is true and the test is skipped; without it the
            // same condition would be evaluated without end.
            if (!conditionChecked && !response.condition.isEmpty()) {
                *message = msgConditionCheck(id, number, response.condition, threadId);
                // The id and a copy of the report travel with the callback, which feeds the report
                // back into handleStopReport if the value is not zero.
                DebuggerCommand command("expression", CdbExtensionCommand,
                                        [this, id, report](const DebuggerResponse &r) {
                                            handleConditionValue(r, id, report);
                                        });
                command.args = QJsonValue(
                    QString::fromLatin1(conditionArgument(response.condition)));
                // A refused command gets no reply to wait for: go on as
                // after a failed evaluation.
                if (!sendCommand(command))
                    return StopLogMessage | StopAutoContinue;
                // Neither notifies nor continues: the program stays halted in CDB while the
                // engine's state is unchanged, until handleConditionValue decides.
                return StopLogMessage;
            }
        }
        const QString thread = QString::number(threadId);
        // An unknown breakpoint falls to the default text. The watchpoint texts need the address
        // or the expression, which a plain breakpoint does not have.
        switch (bp.isValid() ? bp.type() : UnknownBreakpointType) {
        case WatchpointAtAddress:
            *message = bp.watchpointAtAddressHitMessage(number, bp.address(), thread);
            break;
        case WatchpointAtExpression:
            *message = bp.watchpointAtExpressionHitMessage(number, bp.expression(), thread);
            break;
        default:
            *message = bp.breakpointHitMessage(number, thread);
            break;
        }
        return StopShowStatus | StopNotify | duringShutdown;
    }

    if (reason == "exception") {
        const WinExceptionRecord record = WinExceptionRecord::fromReport(report);
        const QString description = record.toText(false);
        switch (record.code) {
        // These two stop quietly: the state is notified and the views are filled, but no text and
        // no exception box appear.
        case SetThreadNameCode:
        case Wx86BreakpointCode:
            return StopNotify;
        case ControlBreakCode:
            *message = msgInterrupted();
            return StopShowStatus | StopNotify | StopSwitchToMainThread | duringShutdown;
        default:
            break;
        }
        // Debugger events are interruptions and not errors of the program, so they get the plain
        // message and no box.
        if (isDebuggerEventCode(record.code)) {
            *message = msgInterrupted();
            unsigned actions = StopShowStatus | StopNotify | duringShutdown;
            // Breaking in from outside runs this function in a thread created for the purpose. The
            // user wants to see the program's own code, hence the switch to the main thread.
            if (record.function == "ntdll!DbgBreakPoint")
                actions |= StopSwitchToMainThread;
            return actions;
        }
        *exceptionBoxMessage = msgStoppedByException(description, QString::number(threadId));
        *message = description;
        return StopShowStatus | StopExceptionBox | StopNotify | duringShutdown;
    }

    *message = msgStopped(QString::fromLatin1(reason));
    return StopShowStatus | StopNotify | duringShutdown;
}

// Carries out the flags of classifyStopReport. Called with conditionChecked set once a condition
// has been found true, it handles the same report again as an ordinary stop.
void CdbEngine::handleStopReport(const GdbMi &report, bool conditionChecked)
{
    QString message;
    QString exceptionBoxMessage;
    const unsigned actions = classifyStopReport(report, conditionChecked, &message,
                                                &exceptionBoxMessage);
    if (actions & StopLogMessage)
        showMessage(message, ChannelMisc);
    if (actions & StopShowStatus)
        showStatusMessage(message, -1);
    if (actions & StopLogError)
        showMessage(message, ChannelError);
    // Continuing comes before any notification: to the engine the program never stopped, so its
    // state still says running.
    if (actions & StopAutoContinue) {
        resumeInferior();
        return;
    }
    if (actions & StopNotify) {
        // A core dump has no process that could stop, so the state is left alone, yet stack and
        // threads are filled as usual.
        if (runParameters().startMode != AttachCore) {
            // A requested stop has to be confirmed as such; any other stop comes as a surprise to
            // the state machine and is announced differently.
            if (state() == InferiorStopRequested)
                notifyInferiorStopOk();
            else
                notifyInferiorSpontaneousStop();
        }
        if (actions & StopDuringShutdown) {
            showMessage(QLatin1String("Shutdown request detected..."), ChannelDebug);
            return;
        }
        // Taken and cleared in one go, so that the wish applies to this stop alone. A further
        // executeStep below sets it again.
        const bool stepIntoSource = m_stepIntoSource;
        m_stepIntoSource = false;
        if (actions & StopSwitchToMainThread) {
            showMessage(tr("Switching to main thread..."), ChannelMisc);
            // The stack in the report belongs to the thread that broke in, so it is ignored and a
            // new one is requested after the switch.
            runCommand(DebuggerCommand("~0 s"));
            reloadFullStack();
        } else {
            const GdbMi &stack = report["stack"];
            if (stack.isValid()) {
                // The two step results leave at once: the program is running again, and threads,
                // registers or modules read now would be out of date on arrival. The stop was
                // notified above, as a new run can start only from a stopped state.
                switch (applyStopStack(stack, stepIntoSource)) {
                case StackStepAgain:
                    executeStep();
                    return;
                case StackStepOut:
                    executeStepOut();
                    return;
                case StackCheckWow64:
                    // The frames follow once the check is done; the threads of this report can be
                    // shown meanwhile.
                    checkWow64Stack(stack);
                    break;
                case StackApplied:
                    break;
                }
            } else {
                showMessage(QString::fromLocal8Bit(report["stackerror"].data()), ChannelError);
            }
        }
        const GdbMi &threads = report["threads"];
        if (threads.isValid()) {
            // The current thread is set after the rows are replaced, because removing the rows
            // would lose the choice. Thread 0 is the one that "~0 s" selected.
            replaceThreads(threadsHandler(), threads);
            if (actions & StopSwitchToMainThread)
                threadsHandler()->setCurrentThread(ThreadId(0));
        } else {
            showMessage(QString::fromLocal8Bit(report["threaderror"].data()), ChannelError);
        }
        // Sub-breakpoints stay unconfirmed on their own; either table asks.
        if (!m_unconfirmedBreakpoints.isEmpty() || !m_unconfirmedSubBreakpoints.isEmpty())
            requestBreakpointList();
        // Registers and modules cost a round trip each, so they are read at a stop only while
        // their view is open.
        if (isDebuggerDockVisible(QLatin1String("Debugger.Docks.Register")))
            reloadRegisters();
        if (isDebuggerDockVisible(QLatin1String("Debugger.Docks.Modules")))
            reloadModules();
    }
    if (actions & StopExceptionBox)
        showExceptionTriggeredBox(exceptionBoxMessage);
}

// Turns a stack reply into frames and picks the one to show. A result other than StackApplied
// means the stack model was left untouched and the caller has to act: step again, step out or run
// the emulation check. With stepIntoSource false, no step is ever asked for.
StackApplyResult CdbEngine::applyStopStack(const GdbMi &stack, bool stepIntoSource)
{
    bool incomplete = false;
    StackFrames frames = parseCdbStackFrames(stack, &incomplete);
    int current = -1;
    for (int i = 0; i < frames.size(); ++i) {
        // State 0 means not checked yet. The test sits inside the loop, so an empty stack passes
        // without starting the check.
        if (m_wowStackState == 0) {
            showMessage(QLatin1String("Checking for wow64 subsystem..."), ChannelMisc);
            return StackCheckWow64;
        }
        StackFrame &frame = frames[i];
        if (!frame.file.isEmpty()) {
            const MappedSourceFile mapped = mapSourceFile(frame.file);
            // Only the innermost frame decides about stepping on; missing sources further out are
            // normal and merely mark the frame as unusable.
            if (!mapped.exists && i == 0 && stepIntoSource) {
                showMessage(QLatin1String("Step into: Hit frame with no source, step out..."),
                            ChannelMisc);
                return StackStepOut;
            }
            frame.file = mapped.fileName;
            frame.usable = mapped.exists;
            // The first frame with an existing source file wins. With sources missing for frames 0
            // and 1 but present for 2, frame 2 is activated.
            if (frame.usable && current == -1)
                current = i;
        } else if (i == 0 && stepIntoSource) {
            // An incremental-linking thunk: one more step reaches the function.
            if (frame.function.contains(QLatin1String("ILT+"))) {
                showMessage(QLatin1String("Step into: Call instruction hit, performing additional "
                                          "step..."),
                            ChannelMisc);
                return StackStepAgain;
            }
            showMessage(QLatin1String("Step into: Hit frame with no source, step out..."),
                        ChannelMisc);
            return StackStepOut;
        }
    }
    // The frames must be in the model before one is activated by its index. If none has usable
    // source, the innermost is shown.
    stackHandler()->setFrames(frames, incomplete);
    if (current >= 0)
        activateFrame(current);
    else if (!frames.isEmpty())
        activateFrame(0);
    return StackApplied;
}

void CdbEngine::handleWow64ModuleReply(const DebuggerResponse &response, const GdbMi &stack)
{
    // No such module means a native process: state 1 is kept and the waiting frames are applied.
    // Otherwise the output of "k" has to tell the two stacks apart.
    if (!response.data.data().contains("wow64")) {
        m_wowStackState = 1;
        applyStopStack(stack, false);
        return;
    }
    runCommand(DebuggerCommand("k", CdbNativeCommand, [this, stack](const DebuggerResponse &r) {
        handleStackBitnessReply(r, stack);
    }));
}

// Translates the debugger's file name into a local one and notes whether that file exists. The
// answer is cached under the name as CDB gave it, a missing file included, so one that appears
// later stays missing for as long as its entry remains.
MappedSourceFile CdbEngine::mapSourceFile(const QString &fileName)
{
    const auto cached = m_sourceFileCache.constFind(fileName);
    if (cached != m_sourceFileCache.constEnd())
        return cached.value();
    // Mappings are applied to native separators; the result goes back to forward slashes through
    // cleanPath below.
    const QString mapped = mapSourcePath(QDir::toNativeSeparators(fileName), m_sourcePathMappings,
                                         PathToSource);
    const QString normalized = Utils::FileUtils::normalizePathName(mapped);
    MappedSourceFile result;
    result.exists = !normalized.isEmpty() && QFileInfo(normalized).isFile();
    result.fileName = QDir::cleanPath(normalized);
    // Normalizing cannot correct the spelling of a file that is not there, so at least the drive
    // letter is unified: c:/src/a.cpp becomes C:/src/a.cpp. The size test guards the access to the
    // second character.
    if (!result.exists && result.fileName.size() > 2 && result.fileName.at(1) == QLatin1Char(':'))
        result.fileName[0] = result.fileName.at(0).toUpper();
    m_sourceFileCache.insert(fileName, result);
    return result;
}

// --- Execution

void CdbEngine::executeStep()
{
    // When stepping by instruction, a place without source is a valid target, so the flag stays
    // off and the next stop is shown where it is.
    if (!m_instructionMode)
        m_stepIntoSource = true;
    runCommand(DebuggerCommand("t"));
    // The command goes out first, then the state changes to a requested run; the next stop report
    // ends it.
    notifyInferiorRunRequested();
}

void CdbEngine::executeStepOut()
{
    runCommand(DebuggerCommand("gu"));
    notifyInferiorRunRequested();
}

void CdbEngine::executeNext()
{
    runCommand(DebuggerCommand("p"));
    notifyInferiorRunRequested();
}

void CdbEngine::executeStepI()
{
    // Whether CDB moves by line or by instruction is not decided here: both kinds of step send the
    // same command, and m_instructionMode merely keeps executeStep from looking for source.
    executeStep();
}

void CdbEngine::executeNextI()
{
    executeNext();
}

// Sets a breakpoint at the target and lets the program run. An address takes precedence over file
// and line. The breakpoint has no counterpart in the model, hence the default id in the command
// and in the reply handler.
void CdbEngine::executeRunToLine(const ContextData &data)
{
    BreakpointParameters description;
    if (data.address) {
        description.type = BreakpointByAddress;
        description.address = data.address;
    } else {
        description.type = BreakpointByFileAndLine;
        description.fileName = data.fileName;
        description.lineNumber = data.lineNumber;
    }
    runCommand(DebuggerCommand(cdbBreakpointCommand(description, m_sourcePathMappings,
                                                    BreakpointModelId(), true),
                               CdbNativeCommand, [this](const DebuggerResponse &r) {
                                   handleBreakpointInsertReply(r, BreakpointModelId());
                               }));
    // Must follow the breakpoint command; the program could otherwise run past the line before the
    // breakpoint is set.
    continueInferior();
}

// Works like executeRunToLine, with the function's name as the target.
void CdbEngine::executeRunToFunction(const QString &functionName)
{
    BreakpointParameters description(BreakpointByFunction);
    description.functionName = functionName;
    runCommand(DebuggerCommand(cdbBreakpointCommand(description, m_sourcePathMappings,
                                                    BreakpointModelId(), true),
                               CdbNativeCommand, [this](const DebuggerResponse &r) {
                                   handleBreakpointInsertReply(r, BreakpointModelId());
                               }));
    continueInferior();
}

// An address can be used directly. For a line, CDB has to supply the address first, so the jump is
// completed in handleJumpAddress with the copy of data taken here.
void CdbEngine::executeJumpToLine(const ContextData &data)
{
    if (data.address) {
        moveInstructionPointer(data.address);
        Location location(data.address);
        location.setNeedsMarker(false);
        location.setNeedsRaise(true);
        location.setHasDebugInfo(true);
        gotoLocation(location);
        return;
    }
    // "? `file:line`" evaluates to the address of the line.
    const QByteArray command = "? `" + QDir::toNativeSeparators(data.fileName).toLatin1() + ':'
                               + QByteArray::number(data.lineNumber) + '`';
    runCommand(DebuggerCommand(command, CdbNativeCommand, [this, data](const DebuggerResponse &r) {
        handleJumpAddress(r, data);
    }));
}

void CdbEngine::moveInstructionPointer(quint64 address)
{
    // The register's name depends on the program's word width, not on that of the debugger. A
    // 64-bit jump reads r rip=0x14000a0b0.
    const bool is64Bit = runParameters().toolChainAbi.wordWidth() == 64;
    runCommand(DebuggerCommand(QByteArray("r ") + (is64Bit ? "rip" : "eip") + "=0x"
                               + QByteArray::number(address, 16)));
}

// An empty message means that the break-in succeeded. The special stop then stays noted, since the
// stop it belongs to is still to be reported.
void CdbEngine::handleDoInterruptInferior(const QString &errorMessage)
{
    if (errorMessage.isEmpty()) {
        showMessage(QLatin1String("Interrupted ") + QString::number(inferiorPid()), ChannelDebug);
    } else {
        showMessage(errorMessage, ChannelError);
        // The stop the break-in was for will not come: the program's next
        // stop is its own. A break-in of the engine's own while the program
        // runs leaves it running; only an asked-for stop has failed.
        const bool ownBreakIn = m_specialStop != SpecialStopNone;
        m_specialStop = SpecialStopNone;
        if (!ownBreakIn || state() != InferiorRunOk)
            notifyInferiorStopFailed();
    }
    if (m_signalOperation) {
        // Disconnected before it is released, so that a late signal from it does not reach the
        // engine.
        m_signalOperation->disconnect(this);
        m_signalOperation.reset();
    }
}

// --- Reply handlers

void CdbEngine::handleConditionValue(const DebuggerResponse &response, BreakpointModelId id,
                                     const GdbMi &stopReport)
{
    // A pointer or a 64-bit integer is a condition, too: read it whole.
    QString value;
    // -3 is read as signed. 18446744073709551615 does not fit and is read as unsigned instead. A
    // plain 0 leaves the value empty, which means false.
    if (response.resultClass == ResultDone) {
        const QByteArray text = response.data.data().trimmed();
        bool ok = false;
        const qlonglong signedValue = text.toLongLong(&ok);
        if (ok && signedValue)
            value = QString::number(signedValue);
        // Tried only if the signed reading failed; a valid signed number has been dealt with
        // above.
        const qulonglong unsignedValue = ok ? 0 : text.toULongLong(&ok);
        if (unsignedValue)
            value = QString::number(unsignedValue);
    } else {
        showMessage(QString::fromLatin1(response.data["msg"].data()), ChannelError);
    }
    if (!value.isEmpty()) {
        showMessage(tr("Value %1 obtained from evaluating the condition of breakpoint %2, "
                       "stopping.")
                        .arg(value, id.toString()),
                    ChannelMisc);
        // Passing true keeps the condition from being evaluated again.
        handleStopReport(stopReport, true);
        return;
    }
    showMessage(tr("Value 0 obtained from evaluating the condition of breakpoint %1, "
                   "continuing.")
                    .arg(id.toString()),
                ChannelMisc);
    resumeInferior();
}

void CdbEngine::handleJumpAddress(const DebuggerResponse &response, const ContextData &context)
{
    // An empty or unreadable answer ends the jump without moving anything, so the instruction
    // pointer keeps its value unless an address was found.
    QByteArray text = response.data.data().trimmed();
    if (text.isEmpty())
        return;
    // "Evaluate expression: 5368754352 = 00000001`4000a0b0"
    const int equals = text.indexOf(" = ");
    if (equals < 0)
        return;
    // What remains is "00000001`4000a0b0". The backquote between the halves would stop the
    // conversion, so it is taken out, and base 16 then gives 0x14000a0b0.
    text.remove(0, equals + 3);
    const int backquote = text.indexOf('`');
    if (backquote >= 0)
        text.remove(backquote, 1);
    bool ok = false;
    const quint64 address = text.toULongLong(&ok, 16);
    if (!ok || !address)
        return;
    // The pointer moves first; the editor then goes to the line the user chose, not to one derived
    // from the address.
    moveInstructionPointer(address);
    gotoLocation(Location(context.fileName, context.lineNumber));
}

// Finishes what fetchVariables began. The partial flag comes from the request and not from the
// reply, so the view knows whether to replace one item or all.
void CdbEngine::handleLocalsReply(const DebuggerResponse &response, bool partial)
{
    if (response.resultClass == ResultDone) {
        if (boolSetting(VerboseLog))
            showMessage(QString::fromLatin1(response.data.toString()), ChannelDebug);
        // The view expects a single tuple, so the flag is wrapped as a sibling of the data, with
        // "1" for a partial update and "0" for a full one.
        GdbMi partialValue;
        partialValue.setName("partial");
        partialValue.setData(partial ? "1" : "0");
        GdbMi all;
        all.setType(GdbMi::Tuple);
        all.addChild(response.data);
        all.addChild(partialValue);
        updateLocalsView(all);
    } else {
        showMessage(QString::fromLatin1(response.data["msg"].data()), ChannelWarning);
    }
    // Runs after an error as well, as the update was opened before the command was sent and has to
    // be closed either way.
    watchHandler()->endUpdate();
}

} // namespace Debugger::Internal
