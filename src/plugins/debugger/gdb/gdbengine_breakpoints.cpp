#include "gdbengine.h"

#include "../breakhandler.h"
#include "../debuggeractions.h"
#include "../debuggerrunparameters.h"

#include <projectexplorer/abi.h>
#include <utils/orbassert.h>

#include <QDebug>

namespace Debugger::Internal {

static const int BreakpointFlags = NeedsStoppedInferior | UpdatesBreakpoints;

static bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
            || text.contains(QChar(0));
}

// "0x..." with C prefixes; 0 for anything else.
static quint64 parseAddress(const QByteArray &text)
{
    bool ok = false;
    const quint64 address = text.trimmed().toULongLong(&ok, 0);
    return ok ? address : 0;
}

static QByteArray quotedEscaped(const QByteArray &bytes)
{
    return '"' + GdbMi::escapeBytes(bytes) + '"';
}

// The user removed the breakpoint while gdb was still setting it or setting
// it anew: what gdb set (`number`, empty when nothing is left) goes again, and
// so does the breakpoint. Confirming the insertion instead would bring it back.
static void dropRemovedMeanwhile(GdbEngine *engine, const Breakpoint &bp, const QByteArray &number)
{
    bp.notifyBreakpointRemoveProceeding();
    if (!number.isEmpty())
        engine->runCommand(DebuggerCommand("-break-delete " + number, BreakpointFlags));
    bp.notifyBreakpointRemoveOk();
}

// gdb deleted the breakpoint for good: it is set anew as the parameters now
// are. The old number is gone (gdb's notice of a new catch or watchpoint must
// find the breakpoint, a removal must wait for the new number), and so are
// the commands, which follow as a change.
static void setAnew(GdbEngine *engine, const Breakpoint &bp, BreakpointResponse br)
{
    br.id = BreakpointResponseId();
    br.command.clear();
    bp.setResponse(br);
    bp.notifyBreakpointNeedsReinsertion();
    engine->insertBreakpoint(bp);
}

// What a CLI command set for a breakpoint removed meanwhile: gdb's notice of
// it, read before the reply, gave its number.
static QByteArray numberSetMeanwhile(const DebuggerResponse &response, const Breakpoint &bp)
{
    const BreakpointResponseId id = bp.response().id;
    return response.resultClass == ResultDone && id.isValid() ? id.toByteArray() : QByteArray();
}

bool GdbEngine::acceptsBreakpoint(Breakpoint bp) const
{
    if (runParameters().startMode == AttachCore)
        return false;
    if (bp.parameters().isCppBreakpoint())
        return true;
    return isNativeMixedActive();
}

QByteArray GdbEngine::breakpointLocationSpec(const BreakpointParameters &data) const
{
    switch (data.type) {
    case UnknownBreakpointType:
        ORB_CHECK(data.type != UnknownBreakpointType);
        return QByteArray();
    case BreakpointByFunction:
        // Escaped: a literal operator's name holds quotes.
        return quotedEscaped(data.functionName.toUtf8());
    case BreakpointByAddress:
        return addressLocation(data.address);
    case BreakpointAtThrow:
        return "__cxa_throw";
    case BreakpointAtCatch:
        return "__cxa_begin_catch";
    case BreakpointAtMain:
        return runParameters().toolChainAbi.os() == ProjectExplorer::Abi::WindowsOS ? "qMain"
                                                                                   : "main";
    default:
        break;
    }
    const QString file = data.pathUsage == UseFullPath ? data.fileName
                                                       : shortFileLocation(data.fileName);
    // A C string literal whose content is "file":line.
    return "\"\\\"" + GdbMi::escapeBytes(file.toLocal8Bit()) + "\\\":"
            + QByteArray::number(data.lineNumber) + '"';
}

QByteArray GdbEngine::cliBreakpointLocation(const BreakpointParameters &data) const
{
    const QString file = data.pathUsage == UseFullPath ? data.fileName
                                                       : shortFileLocation(data.fileName);
    return GdbMi::escapeBytes(file.toLocal8Bit()) + ':' + QByteArray::number(data.lineNumber);
}

bool GdbEngine::refuseLineBreaks(const Breakpoint &bp, const QString &text)
{
    if (!holdsLineBreak(text))
        return false;
    // Escaping would hide the break from the command builder, but gdb would
    // never find such a location anyway: the insertion fails.
    showMessage(QLatin1String("BREAKPOINT REFUSED, ITS TEXT HOLDS A LINE BREAK OR NUL: ")
                    + bp.id().toString(),
                ChannelError);
    bp.notifyBreakpointInsertFailed();
    return true;
}

void GdbEngine::sendBreakpointCommand(const QByteArray &text, const Breakpoint &bp,
                                      void (GdbEngine::*handler)(const DebuggerResponse &,
                                                                 Breakpoint))
{
    runCommand(DebuggerCommand(text, BreakpointFlags,
                               [this, bp, handler](const DebuggerResponse &r) {
                                   (this->*handler)(r, bp);
                               }));
}

// --- Insertion

void GdbEngine::insertBreakpoint(Breakpoint bp)
{
    ORB_CHECK(bp.state() == BreakpointInsertRequested);
    bp.notifyBreakpointInsertProceeding();

    const BreakpointParameters data = bp.parameters();
    m_insertedParameters.insert(bp.id(), data);
    if (!data.isCppBreakpoint()) {
        DebuggerCommand command("insertInterpreterBreakpoint", ScriptCall | NeedsStoppedInferior);
        bp.fillCommandArguments(&command);
        command.callback = [this, bp](const DebuggerResponse &r) {
            handleInterpreterBreakInsertReply(r, bp);
        };
        runCommand(command);
        return;
    }

    switch (data.type) {
    case BreakpointAtFork:
        // The second reply sets it: by then gdb has announced both catches.
        runCommand(DebuggerCommand("catch fork", BreakpointFlags));
        sendBreakpointCommand("catch vfork", bp, &GdbEngine::handleCatchInsertReply);
        return;
    case BreakpointAtExec:
        sendBreakpointCommand("catch exec", bp, &GdbEngine::handleCatchInsertReply);
        return;
    case BreakpointAtSyscall:
        sendBreakpointCommand("catch syscall", bp, &GdbEngine::handleCatchInsertReply);
        return;
    case WatchpointAtAddress:
        sendBreakpointCommand("watch " + addressLocation(data.address), bp,
                              &GdbEngine::handleWatchInsertReply);
        return;
    case WatchpointAtExpression:
        if (refuseLineBreaks(bp, data.expression))
            return;
        sendBreakpointCommand("watch " + data.expression.toLocal8Bit(), bp,
                              &GdbEngine::handleWatchInsertReply);
        return;
    case BreakpointByFunction:
        if (refuseLineBreaks(bp, data.functionName))
            return;
        break;
    case BreakpointByFileAndLine:
        if (refuseLineBreaks(bp, data.fileName))
            return;
        break;
    default:
        break;
    }

    QByteArray cmd;
    if (data.tracepoint) {
        cmd = "-break-insert -a -f ";
    } else {
        cmd = "-break-insert ";
        if (data.threadSpec >= 0)
            cmd += "-p " + QByteArray::number(data.threadSpec);
        cmd += " -f ";
    }
    if (data.oneShot)
        cmd += "-t ";
    if (!data.enabled)
        cmd += "-d ";
    if (data.ignoreCount)
        cmd += "-i " + QByteArray::number(data.ignoreCount) + ' ';
    // Escaped: a condition comparing with a string literal keeps its quotes.
    if (!data.condition.isEmpty())
        cmd += " -c " + quotedEscaped(data.condition) + ' ';
    cmd += breakpointLocationSpec(data);
    sendBreakpointCommand(cmd, bp, &GdbEngine::handleBreakInsertReply);
}

void GdbEngine::handleBreakInsertReply(const DebuggerResponse &response, Breakpoint bp)
{
    if (bp.state() == BreakpointRemoveRequested) {
        // Removed while gdb was still setting it; a refused insertion set
        // nothing and is not tried again.
        dropRemovedMeanwhile(this, bp,
                           response.resultClass == ResultDone
                                   ? response.data["bkpt"]["number"].data() : QByteArray());
        return;
    }
    if (response.resultClass == ResultDone) {
        for (const GdbMi &bkpt : response.data.children())
            handleInsertedBreakpoint(bkpt, bp);
        // gdb moves a breakpoint on a line without code to the next one; asking
        // for the old line again would never end.
        const BreakpointParameters params = bp.parameters();
        BreakpointResponse br = bp.response();
        if (params.type == BreakpointByFileAndLine && !br.multiple && br.lineNumber > 0
                && br.lineNumber != params.lineNumber) {
            BreakpointResponse kept = br;
            kept.correctedLineNumber = br.lineNumber;
            kept.lineNumber = params.lineNumber;
            bp.setResponse(kept);
            // The user's line follows only when nothing else is still to be
            // changed: new parameters would ask for a change in mid-insertion.
            if (boolSetting(AdjustBreakpointLocations) && !bp.needsChange()) {
                BreakpointParameters moved = params;
                moved.lineNumber = br.lineNumber;
                bp.setResponse(br);
                bp.setParameters(moved);
            }
        }
        finishInsertion(bp);
        return;
    }
    const BreakpointParameters data = bp.parameters();
    if (response.data["msg"].data().contains("Unknown option")) {
        // A gdb without tracepoints in -break-insert.
        runCommand(DebuggerCommand("trace \"" + GdbMi::escapeBytes(data.fileName.toLocal8Bit())
                                       + "\":" + QByteArray::number(data.lineNumber),
                                   BreakpointFlags));
        return;
    }
    sendBreakpointCommand("break " + cliBreakpointLocation(data), bp,
                          &GdbEngine::handleCliBreakInsertReply);
}

void GdbEngine::handleInsertedBreakpoint(const GdbMi &bkpt, const Breakpoint &bp)
{
    ORB_ASSERT(bp.isValid(), return);
    BreakpointResponse br = bp.response();
    const QByteArray nr = bkpt["number"].data();
    const BreakpointResponseId rid(nr);
    ORB_ASSERT(rid.isValid(), return);
    if (nr.contains('.')) {
        // One location of a breakpoint with several.
        BreakpointResponse sub;
        parseBreakpointRecord(sub, bkpt);
        sub.id = rid;
        sub.type = bp.type();
        bp.insertSubBreakpoint(sub);
        return;
    }
    const GdbMi locations = bkpt["locations"];
    if (locations.isValid()) {
        for (const GdbMi &location : locations.children()) {
            const BreakpointResponseId subId(location["number"].data());
            if (!subId.isValid())
                continue;
            BreakpointResponse sub;
            parseBreakpointRecord(sub, location);
            sub.id = subId;
            sub.type = br.type;
            bp.insertSubBreakpoint(sub);
        }
    }
    parseBreakpointRecord(br, bkpt);
    br.id = rid;
    bp.setResponse(br);
}

void GdbEngine::handleCliBreakInsertReply(const DebuggerResponse &response, Breakpoint bp)
{
    ORB_ASSERT(bp.isValid(), return);
    if (bp.state() == BreakpointRemoveRequested) {
        dropRemovedMeanwhile(this, bp, numberSetMeanwhile(response, bp));
        return;
    }
    if (response.resultClass == ResultDone)
        bp.notifyBreakpointInsertOk();
    else if (bp.state() == BreakpointInsertProceeding)
        insertionRefused(response, bp);
}

void GdbEngine::insertionRefused(const DebuggerResponse &response, const Breakpoint &bp)
{
    const QString message = QString::fromLocal8Bit(response.data["msg"].data());
    showMessage(message, ChannelError);
    showStatusMessage(message, 5000);
    m_insertedParameters.remove(bp.id());
    bp.notifyBreakpointInsertFailed();
}

// What the insertion could not say (a condition, the commands, and for a
// catch all of them) follows as a change.
void GdbEngine::finishInsertion(const Breakpoint &bp)
{
    if ((bp.needsChange() || placeChanged(bp)) && bp.response().id.isValid()) {
        // Changed by the user meanwhile: the change is already asked for.
        if (bp.state() != BreakpointChangeRequested)
            bp.notifyBreakpointChangeAfterInsertNeeded();
        changeBreakpoint(bp);
    } else {
        bp.notifyBreakpointInsertOk();
    }
}

// A fork breakpoint stands even when only its fork catch could be set.
void GdbEngine::handleCatchInsertReply(const DebuggerResponse &response, Breakpoint bp)
{
    if (!bp.isValid())
        return;
    const bool set = response.resultClass == ResultDone || bp.response().id.isValid();
    // Removed meanwhile: what was set is deleted by the removal, nothing else is.
    if (!set && bp.state() == BreakpointRemoveRequested) {
        dropRemovedMeanwhile(this, bp, QByteArray());
        return;
    }
    if (bp.state() != BreakpointInsertProceeding)
        return;
    if (set)
        finishInsertion(bp);
    else
        insertionRefused(response, bp);
}

void GdbEngine::handleWatchInsertReply(const DebuggerResponse &response, Breakpoint bp)
{
    if (!bp.isValid())
        return;
    const bool removed = bp.state() == BreakpointRemoveRequested;
    if (response.resultClass != ResultDone) {
        if (removed)
            dropRemovedMeanwhile(this, bp, QByteArray());
        else if (bp.state() == BreakpointInsertProceeding)
            insertionRefused(response, bp);
        return;
    }
    BreakpointResponse br = bp.response();
    const GdbMi wpt = response.data["wpt"];
    const QByteArray console = response.consoleStreamOutput;
    bool parsed = false;
    if (wpt.isValid()) {
        br.id = BreakpointResponseId(wpt["number"].data());
        const QByteArray exp = wpt["exp"].data();
        if (exp.startsWith('*'))
            br.address = parseAddress(exp.mid(1));
        parsed = true;
    } else if (console.startsWith("Hardware watchpoint ") || console.startsWith("Watchpoint ")) {
        // "Hardware watchpoint 4: g"
        const int end = console.indexOf(':');
        if (end > 0) {
            const int begin = console.lastIndexOf(' ', end) + 1;
            br.id = BreakpointResponseId(console.mid(begin, end - begin));
            const QByteArray where = console.mid(end + 2).trimmed();
            if (where.startsWith('*'))
                br.address = parseAddress(where.mid(1));
            parsed = true;
        }
    }
    if (removed) {
        const BreakpointResponseId id = parsed && br.id.isValid() ? br.id : bp.response().id;
        dropRemovedMeanwhile(this, bp, id.isValid() ? id.toByteArray() : QByteArray());
        return;
    }
    if (!parsed) {
        showMessage(QLatin1String("CANNOT PARSE WATCHPOINT FROM ")
                        + QString::fromLocal8Bit(console),
                    ChannelDebug);
        return;
    }
    // gdb watches what it was sent; its echo may be reformatted.
    if (bp.parameters().type == WatchpointAtExpression)
        br.expression = bp.parameters().expression;
    bp.setResponse(br);
    ORB_CHECK(!bp.needsChange());
    bp.notifyBreakpointInsertOk();
}

void GdbEngine::handleInterpreterBreakInsertReply(const DebuggerResponse &response,
                                                  Breakpoint bp)
{
    const GdbMi &data = response.data;
    if (data["pending"].toInt() == 0) {
        BreakpointResponse br = bp.response();
        br.id = BreakpointResponseId(data["number"].data());
        parseBreakpointRecord(br, data);
        if (bp.isValid())
            bp.setResponse(br);
    }
    bp.notifyBreakpointInsertOk();
}

void GdbEngine::updateInterpreterBreakpoint(const GdbMi &data)
{
    const BreakpointModelId id(data["modelid"].data());
    BreakHandler *handler = breakHandler();
    const Breakpoint bp = handler ? handler->breakpointById(id) : Breakpoint();
    if (!bp.isValid())
        return;
    BreakpointResponse br = bp.response();
    parseBreakpointRecord(br, data);
    bp.setResponse(br);
}

// --- Records

void GdbEngine::parseBreakpointRecord(BreakpointResponse &response, const GdbMi &bkpt)
{
    ORB_ASSERT(bkpt.isValid(), return);
    response.multiple = false;
    response.enabled = true;
    response.pending = false;
    response.condition.clear();
    QByteArray file;
    QByteArray fullName;
    QByteArray originalLocation;
    for (const GdbMi &child : bkpt.children()) {
        const QByteArray name = child.name();
        const QByteArray text = child.data();
        if (name == "number") {
            response.id = BreakpointResponseId(text);
        } else if (name == "func") {
            response.functionName = QString::fromLatin1(text);
        } else if (name == "addr") {
            if (text == "<MULTIPLE>")
                response.multiple = true;
            if (text.startsWith("0x"))
                response.address = child.toAddress();
        } else if (name == "file") {
            file = text;
        } else if (name == "fullname") {
            fullName = text;
        } else if (name == "line") {
            if (!response.correctedLineNumber)
                response.lineNumber = text.toInt();
        } else if (name == "cond") {
            response.condition = text;
        } else if (name == "enabled") {
            response.enabled = text == "y";
        } else if (name == "disp") {
            response.oneShot = text == "del";
        } else if (name == "pending") {
            if (file.isEmpty())
                file = text;
            response.pending = true;
        } else if (name == "at") {
            QByteArray what = text;
            if (what.size() >= 2 && what.startsWith('<') && what.endsWith('>'))
                what = what.mid(1, what.size() - 2);
            response.functionName = QString::fromLatin1(what);
        } else if (name == "thread") {
            response.threadSpec = text.toInt();
        } else if (name == "type") {
            if (text.contains("tracepoint")) {
                response.tracepoint = true;
            } else if (text == "hw watchpoint" || text == "watchpoint") {
                const QByteArray what = bkpt["what"].data();
                if (what.startsWith("*0x")) {
                    response.type = WatchpointAtAddress;
                    response.address = parseAddress(what.mid(1));
                } else {
                    response.type = WatchpointAtExpression;
                    response.expression = QString::fromLocal8Bit(what);
                }
            } else if (text == "breakpoint" || text == "catchpoint") {
                // Newer gdbs call catchpoints so.
                const QByteArray catchType = bkpt["catch-type"].data();
                if (catchType == "throw")
                    response.type = BreakpointAtThrow;
                else if (catchType == "catch")
                    response.type = BreakpointAtCatch;
                else if (catchType == "fork" || catchType == "vfork")
                    response.type = BreakpointAtFork;
                else if (catchType == "exec")
                    response.type = BreakpointAtExec;
                else if (catchType == "syscall")
                    response.type = BreakpointAtSyscall;
            }
        } else if (name == "hitcount" || name == "times") {
            // gdb's machine interface calls the hit count "times".
            response.hitCount = text.toInt();
        } else if (name == "original-location") {
            originalLocation = text;
        }
    }
    QString name;
    if (!fullName.isEmpty()) {
        name = normalizeReportedPath(QString::fromLocal8Bit(fullName));
        // A path the cleaning cannot find here is still gdb's best word.
        if (name.isEmpty())
            name = QString::fromLocal8Bit(fullName);
    } else {
        name = QString::fromLocal8Bit(file);
    }
    if (!name.isEmpty())
        response.fileName = name;
    if (response.fileName.isEmpty())
        response.setLocationFromText(originalLocation);
}

// --- Change

bool GdbEngine::changeFailed(const DebuggerResponse &response, const Breakpoint &bp)
{
    if (response.resultClass == ResultDone)
        return false;
    const QString message = QString::fromLocal8Bit(response.data["msg"].data());
    showMessage(message, ChannelError);
    showStatusMessage(message, 5000);
    if (bp.state() == BreakpointRemoveRequested)
        removeBreakpoint(bp);
    else
        bp.notifyBreakpointChangeOk();
    return true;
}

void GdbEngine::changeBreakpoint(Breakpoint bp)
{
    // Removed while a step of the change was under way: the rest is moot.
    if (bp.state() == BreakpointRemoveRequested) {
        removeBreakpoint(bp);
        return;
    }
    const BreakpointParameters data = bp.parameters();
    ORB_ASSERT(data.type != UnknownBreakpointType, return);
    const BreakpointResponse response = bp.response();
    ORB_ASSERT(response.id.isValid(), return);
    const QByteArray bpnr = response.id.toByteArray();
    if (bp.state() == BreakpointChangeRequested)
        bp.notifyBreakpointChangeProceeding();
    const BreakpointState state2 = bp.state();
    if (state2 != BreakpointChangeProceeding) {
        ORB_CHECK(state2 == BreakpointChangeProceeding);
        qDebug() << "BREAKPOINT STATE" << int(state2);
    }

    // What gdb takes for one number only goes to a fork breakpoint's vfork
    // catch on its own; the fork catch's answer moves the change on.
    const QByteArray vfork = m_vforkCatchNumbers.value(bp.id());
    const auto send = [&](const QByteArray &head, const QByteArray &tail,
                          void (GdbEngine::*handler)(const DebuggerResponse &, Breakpoint)) {
        if (!vfork.isEmpty()) {
            runCommand(DebuggerCommand(head + vfork + tail, BreakpointFlags,
                                       [this](const DebuggerResponse &r) {
                                           if (r.resultClass == ResultDone)
                                               return;
                                           const QString message =
                                                   QString::fromLocal8Bit(r.data["msg"].data());
                                           showMessage(message, ChannelError);
                                           showStatusMessage(message, 5000);
                                       }));
        }
        sendBreakpointCommand(head + bpnr + tail, bp, handler);
    };

    if (placeChanged(bp)) {
        // gdb moves no breakpoint and changes no kind: set anew, with both catches.
        sendBreakpointCommand("-break-delete " + withVforkCatch(bp, bpnr), bp,
                              &GdbEngine::handleBreakPlaceChanged);
        m_vforkCatchNumbers.remove(bp.id());
    } else if (!response.pending && data.threadSpec != response.threadSpec) {
        // Set anew, with both catches.
        sendBreakpointCommand("-break-delete " + withVforkCatch(bp, bpnr), bp,
                              &GdbEngine::handleBreakThreadChanged);
        m_vforkCatchNumbers.remove(bp.id());
    } else if (!response.pending && data.type == BreakpointByFileAndLine
               && data.lineNumber != response.lineNumber) {
        // Only a line the user chose counts: others carry the line gdb found,
        // and setting them again would find the same line for ever.
        sendBreakpointCommand("-break-delete " + bpnr, bp, &GdbEngine::handleBreakLineChanged);
    } else if (data.type == WatchpointAtExpression && data.expression != response.expression) {
        // gdb watches an expression it was given for good: a new one is a new watchpoint.
        sendBreakpointCommand("-break-delete " + bpnr, bp, &GdbEngine::handleBreakLineChanged);
    } else if (data.command != response.command) {
        QByteArray lines;
        for (const QString &line : data.command.split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                lines += ' ' + quotedEscaped(line.toLatin1());
        }
        send("-break-commands ", lines, &GdbEngine::handleBreakCommandsChanged);
    } else if (!data.conditionMatches(response.condition)) {
        send("-break-condition ", ' ' + quotedEscaped(data.condition),
             &GdbEngine::handleBreakConditionChanged);
    } else if (data.ignoreCount != response.ignoreCount) {
        send("ignore ", ' ' + QByteArray::number(data.ignoreCount),
             &GdbEngine::handleBreakIgnoreChanged);
    } else if (!data.enabled && response.enabled) {
        sendBreakpointCommand("-break-disable " + withVforkCatch(bp, bpnr), bp,
                              &GdbEngine::handleBreakDisabled);
    } else if (data.enabled && !response.enabled) {
        sendBreakpointCommand("-break-enable " + withVforkCatch(bp, bpnr), bp,
                              &GdbEngine::handleBreakEnabled);
    } else {
        bp.notifyBreakpointChangeOk();
    }
}

void GdbEngine::handleBreakConditionChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (changeFailed(response, bp))
        return;
    BreakpointResponse br = bp.response();
    br.condition = bp.parameters().condition;
    bp.setResponse(br);
    changeBreakpoint(bp);
}

void GdbEngine::handleBreakDisabled(const DebuggerResponse &response, Breakpoint bp)
{
    if (changeFailed(response, bp))
        return;
    ORB_CHECK(!bp.isEnabled());
    BreakpointResponse br = bp.response();
    br.enabled = false;
    bp.setResponse(br);
    changeBreakpoint(bp);
}

void GdbEngine::handleBreakEnabled(const DebuggerResponse &response, Breakpoint bp)
{
    if (changeFailed(response, bp))
        return;
    ORB_CHECK(bp.isEnabled());
    BreakpointResponse br = bp.response();
    br.enabled = true;
    bp.setResponse(br);
    changeBreakpoint(bp);
}

void GdbEngine::handleBreakIgnoreChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (changeFailed(response, bp))
        return;
    BreakpointResponse br = bp.response();
    br.ignoreCount = bp.parameters().ignoreCount;
    br.command = bp.parameters().command;
    bp.setResponse(br);
    changeBreakpoint(bp);
}

// Records only the commands: the ignore count still has its own command to come.
void GdbEngine::handleBreakCommandsChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (changeFailed(response, bp))
        return;
    BreakpointResponse br = bp.response();
    br.command = bp.parameters().command;
    bp.setResponse(br);
    changeBreakpoint(bp);
}

// After the deletion that precedes setting a breakpoint anew: true when
// nothing is to be set, because gdb refused or the user removed it meanwhile.
bool GdbEngine::deletionEndsChange(const DebuggerResponse &response, const Breakpoint &bp)
{
    if (changeFailed(response, bp))
        return true;
    if (bp.state() != BreakpointRemoveRequested)
        return false;
    dropRemovedMeanwhile(this, bp, QByteArray());
    return true;
}

// After the deletion of a breakpoint whose line or watched expression
// changed: set anew.
void GdbEngine::handleBreakLineChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (deletionEndsChange(response, bp))
        return;
    BreakpointResponse br = bp.response();
    const BreakpointParameters data = bp.parameters();
    if (data.type == WatchpointAtExpression) {
        br.expression = data.expression;
    } else {
        br.lineNumber = data.lineNumber;
        // Where gdb moved the old line says nothing of the new one; left
        // set, it would keep gdb's answer for the new line from being read.
        br.correctedLineNumber = 0;
    }
    setAnew(this, bp, br);
}

void GdbEngine::handleBreakThreadChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (deletionEndsChange(response, bp))
        return;
    BreakpointResponse br = bp.response();
    br.threadSpec = bp.parameters().threadSpec;
    setAnew(this, bp, br);
}

void GdbEngine::handleBreakPlaceChanged(const DebuggerResponse &response, Breakpoint bp)
{
    if (deletionEndsChange(response, bp))
        return;
    BreakpointResponse br = bp.response();
    const BreakpointParameters data = bp.parameters();
    br.threadSpec = data.threadSpec;
    br.lineNumber = data.lineNumber;
    br.correctedLineNumber = 0;
    br.expression = data.expression;
    setAnew(this, bp, br);
}

bool GdbEngine::placeChanged(const Breakpoint &bp) const
{
    const auto sent = m_insertedParameters.constFind(bp.id());
    if (sent == m_insertedParameters.constEnd())
        return false;
    const BreakpointParameters data = bp.parameters();
    // The bridge's numbers are no gdb numbers to delete.
    if (!data.isCppBreakpoint() || !sent->isCppBreakpoint())
        return false;
    if (data.type != sent->type || data.tracepoint != sent->tracepoint
            || data.oneShot != sent->oneShot) {
        return true;
    }
    switch (data.type) {
    case BreakpointByFileAndLine:
        return data.fileName != sent->fileName || data.pathUsage != sent->pathUsage;
    case BreakpointByFunction:
        return data.functionName != sent->functionName;
    case BreakpointByAddress:
    case WatchpointAtAddress:
        return data.address != sent->address;
    default:
        return false;
    }
}

// --- Removal

void GdbEngine::removeBreakpoint(Breakpoint bp)
{
    ORB_CHECK(bp.state() == BreakpointRemoveRequested);
    const BreakpointResponse br = bp.response();
    const BreakpointParameters data = bp.parameters();
    if (!data.isCppBreakpoint()) {
        bp.notifyBreakpointRemoveProceeding();
        DebuggerCommand command("removeInterpreterBreakpoint", ScriptCall);
        bp.fillCommandArguments(&command);
        runCommand(command);
        bp.notifyBreakpointRemoveOk();
        return;
    }
    if (br.id.isValid()) {
        bp.notifyBreakpointRemoveProceeding();
        showMessage(QString::fromLatin1("DELETING BP %1 IN %2")
                        .arg(br.id.toString(), data.fileName));
        runCommand(DebuggerCommand("-break-delete " + withVforkCatch(bp, br.id.toByteArray()),
                                   BreakpointFlags));
        m_vforkCatchNumbers.remove(bp.id());
        m_insertedParameters.remove(bp.id());
        bp.notifyBreakpointRemoveOk();
    }
    // Otherwise the insertion's reply deletes it.
}

// --- Notices gdb sends by itself

static Breakpoint insertionUnderWay(const BreakHandler *handler, const DebuggerEngine *engine,
                                    const BreakpointResponse &br)
{
    for (const Breakpoint &bp : handler->breakpointsOfEngine(engine)) {
        // One removed meanwhile is still being set: its reply deletes it.
        if ((bp.state() != BreakpointInsertProceeding && bp.state() != BreakpointRemoveRequested)
                || bp.response().id.isValid())
            continue;
        const BreakpointParameters data = bp.parameters();
        if (data.type != br.type)
            continue;
        if (data.type == WatchpointAtExpression && data.expression != br.expression)
            continue;
        if (data.type == WatchpointAtAddress && data.address != br.address)
            continue;
        if (data.type == BreakpointByFileAndLine && data.lineNumber != br.lineNumber)
            continue;
        return bp;
    }
    return Breakpoint();
}

void GdbEngine::insertOwnTemporaryBreakpoint(const QByteArray &location)
{
    m_ownTemporaryBreakpoint = true;
    // gdb announces the breakpoint before it answers; a failed one is never announced.
    runCommand(DebuggerCommand("tbreak " + location,
                               [this](const DebuggerResponse &) { m_ownTemporaryBreakpoint = false; }));
}

void GdbEngine::handleBreakpointNotice(const QByteArray &asyncClass, const GdbMi &result)
{
    BreakHandler *handler = breakHandler();
    if (!handler)
        return;
    if (asyncClass == "breakpoint-created") {
        for (const GdbMi &bkpt : result.children()) {
            if (bkpt.type() != GdbMi::Tuple)
                continue;
            BreakpointResponse br;
            br.type = BreakpointByFileAndLine;
            parseBreakpointRecord(br, bkpt);
            if (bkpt["catch-type"].data() == "vfork" && takeVforkCatch(br))
                continue;
            // gdb announces what our own CLI commands (catch, watch, break)
            // set before it answers them: that is no breakpoint of its own.
            if (const Breakpoint own = insertionUnderWay(handler, this, br); own.isValid()) {
                own.setResponse(br);
                continue;
            }
            if (m_ownTemporaryBreakpoint && br.oneShot) {
                m_ownTemporaryBreakpoint = false;
                continue;
            }
            handler->adoptEngineBreakpoint(br, this);
            // Set by gdb as the model now has it.
            if (const Breakpoint adopted = handler->breakpointByResponseId(br.id);
                    adopted.isValid() && !m_insertedParameters.contains(adopted.id())) {
                m_insertedParameters.insert(adopted.id(), adopted.parameters());
            }
            for (const GdbMi &location : bkpt["locations"].children()) {
                BreakpointResponse sub;
                sub.type = br.type;
                parseBreakpointRecord(sub, location);
                if (sub.id.isMinor())
                    handler->adoptEngineBreakpoint(sub, this);
            }
        }
    } else if (asyncClass == "breakpoint-deleted") {
        const BreakpointResponseId rid(result["id"].data());
        const Breakpoint bp = handler->breakpointByResponseId(rid);
        if (rid.isValid() && bp.isValid()) {
            if (bp.isOneShot()) {
                m_deletedOneShotNumber = result["id"].data();
                m_deletedOneShotId = bp.id();
            }
            m_insertedParameters.remove(bp.id());
            bp.dropEngineDeletedBreakpoint();
        }
    } else if (asyncClass == "breakpoint-modified") {
        handleBreakpointModified(result);
    }
}

// The "catch vfork" of a fork breakpoint being set: its number goes with
// the breakpoint, so that deleting or disabling it takes both catches.
bool GdbEngine::takeVforkCatch(const BreakpointResponse &br)
{
    BreakHandler *handler = breakHandler();
    if (!handler || !br.id.isValid())
        return false;
    for (const Breakpoint &bp : handler->breakpointsOfEngine(this)) {
        if (bp.type() != BreakpointAtFork || m_vforkCatchNumbers.contains(bp.id()))
            continue;
        if (bp.state() == BreakpointInsertProceeding || bp.state() == BreakpointInserted
                || bp.state() == BreakpointRemoveRequested) {
            m_vforkCatchNumbers.insert(bp.id(), br.id.toByteArray());
            return true;
        }
    }
    return false;
}

QByteArray GdbEngine::withVforkCatch(const Breakpoint &bp, const QByteArray &number) const
{
    const QByteArray vfork = m_vforkCatchNumbers.value(bp.id());
    return vfork.isEmpty() ? number : number + ' ' + vfork;
}

void GdbEngine::handleBreakpointModified(const GdbMi &result)
{
    // Older gdbs send the locations as tuples after the breakpoint, newer
    // ones inside it as "locations"; both are read here.
    QVector<GdbMi> records;
    for (const GdbMi &child : result.children()) {
        if (child.type() != GdbMi::Tuple)
            continue;
        records.append(child);
        for (const GdbMi &location : child["locations"].children()) {
            if (location.type() == GdbMi::Tuple)
                records.append(location);
        }
    }
    BreakHandler *handler = breakHandler();
    Breakpoint bp;
    BreakpointResponse br;
    for (const GdbMi &bkpt : records) {
        const QByteArray nr = bkpt["number"].data();
        if (nr.contains('.')) {
            BreakpointResponse sub;
            parseBreakpointRecord(sub, bkpt);
            sub.id = BreakpointResponseId(nr);
            sub.type = br.type;
            if (bp.isValid() && sub.id.isMinor())
                bp.insertSubBreakpoint(sub);
        } else {
            bp = handler->breakpointByResponseId(BreakpointResponseId(nr));
            br = bp.response();
            if (bp.isValid()) {
                parseBreakpointRecord(br, bkpt);
                bp.setResponse(br);
            }
        }
    }
}

} // namespace Debugger::Internal
