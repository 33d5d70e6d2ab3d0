/*
 * Turns the breakpoints of the IDE's model into CDB command lines and carries CDB's answers back
 * into the model. synchronizeBreakpoints() claims breakpoints, sends the insertions, changes and
 * removals they ask for, then requests a listing if something was added or replaced. The model
 * hears of success once a command is written; address, module and line follow when
 * handleBreakpointList() matches the listing against the unconfirmed tables. An ambiguous symbol
 * takes a detour: the insertion's reply queues a location per matched address and synchronises
 * again. Both directions rest on one numbering scheme that packs the two parts of an id into a CDB
 * number.
 */
#include "cdbengine.h"

#include "breakpointcorrectioncontext.h"

#include "../breakhandler.h"
#include "../debuggeractions.h"
#include "../debuggerservices.h"

#include <cplusplus/document.h>
#include <cplusplus/findcdbbreakpoint.h>
#include <cplusplus/snapshot.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/workingcopy.h>
#include <utils/filereader.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QJsonValue>

#include <algorithm>
#include <limits>
#include <memory>

namespace Debugger::Internal {

// CDB numbers of breakpoints with a model id start here; lower ones are
// the engine's own.
enum { CdbBreakpointBase = 100000 };

// --- Commands and numbers

static int cdbNumber(int major, int minor)
{
    // The minor part has two decimal digits, so it must stay within 0 to 99: breakpoint 3 becomes
    // 100300 and its second location 100302. A minor part of 100 would give 100400, which is
    // breakpoint 4.
    return CdbBreakpointBase + major * 100 + minor;
}

int cdbBreakpointNumber(BreakpointModelId id)
{
    return cdbNumber(id.majorPart(), id.minorPart());
}

int cdbBreakpointNumber(BreakpointResponseId id)
{
    return cdbNumber(id.majorPart(), id.minorPart());
}

// Inverse of cdbNumber(): 100302 gives major 3 and minor 2. A missing, non-decimal or too low
// number gives a default id.
BreakpointModelId breakpointIdFromCdbNumber(const GdbMi &value)
{
    if (!value.isValid())
        return BreakpointModelId();
    bool ok = false;
    const int number = value.data().toInt(&ok, 10);
    if (!ok || number < CdbBreakpointBase)
        return BreakpointModelId();
    const int major = (number - CdbBreakpointBase) / 100;
    // A number beyond the 16-bit major would alias another breakpoint.
    if (major > 0xffff)
        return BreakpointModelId();
    return BreakpointModelId(major, number % 100);
}

// With minor part 0 the command covers the whole block of the breakpoint, "bc 100300-100399" for
// breakpoint 3, and so takes its locations along. With minor part 2 it is "bc 100302" and the
// others stay.
QByteArray cdbRemoveBreakpointCommand(BreakpointModelId id)
{
    const int number = cdbBreakpointNumber(id);
    QByteArray command = "bc " + QByteArray::number(number);
    if (id.majorPart() == 0 || id.minorPart() == 0)
        command += '-' + QByteArray::number(number + 99);
    return command;
}

// Throw, catch, main and exec are expressed as breakpoints on a function, so the switch in
// breakpointCommand() needs no case for them. Other types come back unchanged.
BreakpointParameters mapSpecialBreakpoint(const BreakpointParameters &description)
{
    BreakpointParameters mapped(BreakpointByFunction);
    switch (description.type) {
    case BreakpointAtThrow:
        mapped.functionName = QLatin1String("CxxThrowException");
        break;
    case BreakpointAtCatch:
        mapped.functionName = QLatin1String("__CxxCallCatchBlock");
        break;
    case BreakpointAtMain:
        mapped.functionName = QLatin1String("main");
        break;
    case BreakpointAtExec:
        mapped.functionName = QLatin1String("CreateProcessW");
        mapped.module = QLatin1String("kernel32");
        break;
    default:
        return description;
    }
    return mapped;
}

QString cdbBreakpointFileName(const BreakpointParameters &description,
                              const SourcePathMappings &sourcePathMappings)
{
    const QString &fileName = description.fileName;
    if (fileName.isEmpty())
        return fileName;
    if (description.pathUsage == UseFileName) {
        // Either separator: the name may come from a Windows host.
        const int slash = qMax(fileName.lastIndexOf(QLatin1Char('/')),
                               fileName.lastIndexOf(QLatin1Char('\\')));
        // Without a separator lastIndexOf() gives -1 for both, so mid(0) keeps the whole name.
        return fileName.mid(slash + 1);
    }
    return mapSourcePath(QDir::toNativeSeparators(fileName), sourcePathMappings, PathToDebugger);
}

// Inside CDB's double quotes a quote would end the command early.
static QByteArray quotedCommand(const QString &command)
{
    // The caller's quotes are escaped before the outer pair is added; the other order would escape
    // the outer pair as well.
    QByteArray quoted = command.toLatin1();
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

// Writes the parts in the order CDB's syntax demands: thread, command with number, options,
// location, pass count, quoted command. Function foo in module app with id 3 and an ignore count
// of 2 gives "bu100300 app!foo 0n3".
static QByteArray breakpointCommand(const BreakpointParameters &description,
                                    const SourcePathMappings &sourcePathMappings, int major,
                                    int minor, bool oneShot)
{
    const BreakpointParameters d = mapSpecialBreakpoint(description);
    QByteArray command;
    CdbCommandWriter str(&command);
    if (d.threadSpec >= 0)
        str << '~' << qint32(d.threadSpec) << ' ';
    // "ba" stops on access to data at an address. "bu" is kept by CDB in symbolic form and
    // resolved once a matching module is loaded, so it can be set before the module is there.
    str << (d.type == WatchpointAtAddress ? "ba" : "bu");
    // The number has to follow the command without a space. Major part 0, as in a default id,
    // leaves the choice of the number to CDB.
    if (major != 0)
        str << qint32(cdbNumber(major, minor));
    str << ' ';
    // CDB deletes a "/1" breakpoint by itself after its first hit.
    if (oneShot)
        str << "/1 ";
    switch (d.type) {
    // Backquotes mark a source line expression for CDB, with the optional module inside them in
    // front of the file name.
    case BreakpointByFileAndLine:
        str << '`';
        if (!d.module.isEmpty())
            str << d.module.toLatin1() << '!';
        str << cdbBreakpointFileName(d, sourcePathMappings).toLatin1() << ':'
            << qint32(d.lineNumber) << '`';
        break;
    case BreakpointByFunction:
        if (!d.module.isEmpty())
            str << d.module.toLatin1() << '!';
        str << d.functionName.toLatin1();
        break;
    case WatchpointAtAddress:
        // 'r' covers reads and writes. An unset size of 0 is taken as one byte, since CDB needs a
        // size here.
        str << 'r' << quint32(d.size ? d.size : 1) << ' ';
        str.hexadecimal() << "0x" << d.address;
        // The number base sticks to the writer, so it is set back before the pass count, which is
        // written with the decimal prefix "0n".
        str.decimal();
        break;
    case BreakpointByAddress:
        str.hexadecimal() << "0x" << d.address;
        str.decimal();
        break;
    default:
        ORB_ASSERT(false, return QByteArray());
    }
    // CDB counts the pass at which it stops, the model the passes to skip: ignoring 2 means
    // stopping at the third, "0n3". The sum is formed in 64 bits so that the largest ignore count
    // does not overflow.
    if (d.ignoreCount != 0)
        str << " 0n" << quint64(qint64(d.ignoreCount) + 1);
    if (!d.command.isEmpty())
        str << ' ' << quotedCommand(d.command);
    return command;
}

QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointModelId id, bool oneShot)
{
    return breakpointCommand(description, sourcePathMappings, id.majorPart(), id.minorPart(),
                             oneShot);
}

QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointResponseId id, bool oneShot)
{
    return breakpointCommand(description, sourcePathMappings, id.majorPart(), id.minorPart(),
                             oneShot);
}

// Flavors without a case of their own fall back to the unversioned MSVCRT.
QString msvcRuntimeLibraryName(ProjectExplorer::Abi::OSFlavor flavor)
{
    switch (flavor) {
    case ProjectExplorer::Abi::WindowsMsvc2005Flavor:
        return QLatin1String("MSVCR80");
    case ProjectExplorer::Abi::WindowsMsvc2008Flavor:
        return QLatin1String("MSVCR90");
    case ProjectExplorer::Abi::WindowsMsvc2010Flavor:
        return QLatin1String("MSVCR100");
    case ProjectExplorer::Abi::WindowsMsvc2012Flavor:
        return QLatin1String("MSVCR110");
    case ProjectExplorer::Abi::WindowsMsvc2013Flavor:
        return QLatin1String("MSVCR120");
    case ProjectExplorer::Abi::WindowsMsvc2015Flavor:
        return QLatin1String("MSVCR140");
    default:
        return QLatin1String("MSVCRT");
    }
}

// --- The listing

static void readBool(const GdbMi &value, bool *target)
{
    if (value.isValid())
        *target = value.data() == "true";
}

// "0x" hexadecimal, a leading "0" octal, else decimal; no number gives 0.
static quint64 numberWithBase(const GdbMi &value)
{
    return value.data().toULongLong(nullptr, 0);
}

// Fills the response from one entry of the listing. Apart from the id, which is set in any case, a
// field the entry lacks keeps the value the response came with.
void parseCdbBreakpoint(const GdbMi &entry, BreakpointResponse *response)
{
    readBool(entry["enabled"], &response->enabled);
    readBool(entry["deferred"], &response->pending);
    const BreakpointModelId id = breakpointIdFromCdbNumber(entry["id"]);
    response->id = BreakpointResponseId(id.majorPart(), id.minorPart());
    const GdbMi module = entry["module"];
    if (module.isValid())
        response->module = QString::fromLocal8Bit(module.data());
    const GdbMi file = entry["srcfile"];
    if (file.isValid()) {
        response->fileName = QString::fromLocal8Bit(file.data());
        const GdbMi line = entry["srcline"];
        // A line is read only along with a file name; a line number alone would say nothing.
        if (line.isValid())
            response->lineNumber = int(numberWithBase(line));
    }
    const GdbMi address = entry["address"];
    if (address.isValid())
        response->address = numberWithBase(address);
    bool ok = false;
    const GdbMi passCount = entry["passcount"];
    if (passCount.isValid()) {
        // Reverses the shift made when the command was written: a pass count of 3 is an ignore
        // count of 2, and CDB's plain 1 becomes 0. Text that is no number leaves the count alone.
        const int count = passCount.data().toInt(&ok, 10);
        if (ok)
            response->ignoreCount = count - 1;
    }
    const GdbMi thread = entry["thread"];
    if (thread.isValid()) {
        const int spec = thread.data().toInt(&ok, 10);
        if (ok)
            response->threadSpec = spec;
    }
}

// Builds one log line per confirmed breakpoint. The number after '#' is the major part, so the
// locations of one breakpoint share it and differ by their address.
QString formatObtainedBreakpoint(BreakpointModelId modelId, const BreakpointResponse &response)
{
    QString text = QLatin1String("Obtained breakpoint ") + modelId.toString()
                   + QLatin1String(" (#") + QString::number(response.id.majorPart())
                   + QLatin1Char(')');
    if (response.pending)
        text += QLatin1String(", pending");
    else
        text += QLatin1String(", at 0x") + QString::number(response.address, 16);
    if (!response.enabled)
        text += QLatin1String(", disabled");
    if (!response.module.isEmpty())
        text += QLatin1String(", module: '") + response.module + QLatin1Char('\'');
    text += QLatin1Char('\n');
    return text;
}

// --- Synchronisation

void CdbEngine::attemptBreakpointSynchronization()
{
    synchronizeBreakpoints();
}

// Claims what this engine accepts; true when anything waits for CDB.
bool CdbEngine::claimBreakpointsAndCheckChanges()
{
    BreakHandler *handler = breakHandler();
    ORB_ASSERT(handler, return false);
    // Claiming comes first, so that breakpoints taken over just now are already among those of
    // this engine in the loop below.
    const Breakpoints unclaimed = handler->unclaimedBreakpoints();
    for (const Breakpoint &bp : unclaimed) {
        if (acceptsBreakpoint(bp))
            bp.setEngine(this);
    }
    // Queued locations are work for CDB even if no breakpoint in the model changed state.
    // handleBreakpointInsertReply() relies on this when it synchronises again.
    if (!m_subBreakpointsToAdd.isEmpty())
        return true;
    bool changed = false;
    for (const Breakpoint &bp : handler->breakpointsOfEngine(this)) {
        switch (bp.state()) {
        case BreakpointInsertRequested:
        case BreakpointChangeRequested:
        case BreakpointRemoveRequested:
            changed = true;
            break;
        case BreakpointInserted: {
            // Remembers which module a source file belongs to. synchronizeBreakpoints() hands the
            // module to later breakpoints in the same file that name none, which narrows CDB's
            // symbol search.
            const BreakpointParameters parameters = bp.parameters();
            if (parameters.type == BreakpointByFileAndLine && !parameters.module.isEmpty())
                m_moduleOfFile.insert(parameters.fileName, parameters.module);
            break;
        }
        default:
            break;
        }
    }
    return changed;
}

// Brings CDB in line with the model in one pass: model breakpoints first, queued locations second,
// the listing last. If CDB takes no commands at the moment, nothing is sent and the requested
// states stay as they are, to be found again by the next call.
void CdbEngine::synchronizeBreakpoints()
{
    if (!claimBreakpointsAndCheckChanges())
        return;
    if (!m_accessible) {
        // Only a running program can be broken into; before and after the
        // session nothing can be sent, and set-up synchronises anyway. A
        // second break-in while one is under way would fail the stop.
        if (canChangeBreakpoints() && m_specialStop != SpecialStopBreakpointSync
            && !m_signalOperation) {
            requestBreakIn(SpecialStopBreakpointSync);
        }
        return;
    }

    // Stays false for removals and for a plain enable or disable, whose outcome is known without
    // asking CDB for a listing.
    bool addedOrChanged = false;
    // Created at the first breakpoint that needs it and shared by the rest of the pass, as it
    // takes a snapshot of the code model.
    std::unique_ptr<BreakpointCorrectionContext> correction;
    for (const Breakpoint &bp : breakHandler()->breakpointsOfEngine(this)) {
        BreakpointParameters parameters = bp.parameters();
        const BreakpointModelId id = bp.id();
        BreakpointResponse response;
        // The response starts as a copy of what the user asked for; the listing later overwrites
        // the parts CDB determines.
        response.assignParameters(parameters);
        response.id = BreakpointResponseId(id.majorPart(), id.minorPart());
        if (parameters.type == BreakpointByFileAndLine && parameters.module.isEmpty())
            parameters.module = m_moduleOfFile.value(parameters.fileName);

        switch (bp.state()) {
        case BreakpointInsertRequested:
            if (!m_cdbBreakpointCorrection && parameters.type == BreakpointByFileAndLine
                && boolSetting(CdbBreakpointCorrection)) {
                if (!correction) {
                    correction.reset(new BreakpointCorrectionContext(
                        codeModelSnapshot(), CppTools::CppModelManager::instance()->workingCopy()));
                }
                // The corrected line goes into the response alone, which then also serves as the
                // description to send. The model's parameters keep the line the user chose.
                response.lineNumber = correction->fixLineNumber(parameters.fileName,
                                                                parameters.lineNumber);
                addedOrChanged |= sendBreakpointInsertion(bp, response, response);
            } else {
                addedOrChanged |= sendBreakpointInsertion(bp, parameters, response);
            }
            break;
        case BreakpointChangeRequested:
            addedOrChanged |= sendBreakpointChange(bp, parameters, response);
            break;
        case BreakpointRemoveRequested:
            // No reply is awaited: the removal is reported as done at once. All tables must lose
            // the id too, otherwise a late listing or a queued location could bring the breakpoint
            // back.
            runCommand(DebuggerCommand(cdbRemoveBreakpointCommand(id)));
            forgetBreakpointInCdb(id);
            bp.notifyBreakpointRemoveProceeding();
            bp.notifyBreakpointRemoveOk();
            m_unconfirmedBreakpoints.remove(id);
            break;
        default:
            break;
        }
    }

    // In the order of their numbers, not of the hash.
    QList<BreakpointResponseId> locations = m_subBreakpointsToAdd.keys();
    // Two locations of breakpoint 3 are thus sent as 100301, then 100302, which keeps the command
    // sequence the same from run to run.
    std::sort(locations.begin(), locations.end(),
              [](const BreakpointResponseId &a, const BreakpointResponseId &b) {
                  return cdbBreakpointNumber(a) < cdbBreakpointNumber(b);
              });
    for (const BreakpointResponseId &locationId : locations) {
        addedOrChanged = true;
        // Taken out of the queue before sending, so a location the channel refuses is dropped.
        // Left in, it would make every later synchronisation find work again.
        const BreakpointResponse location = m_subBreakpointsToAdd.take(locationId);
        const QByteArray command = cdbBreakpointCommand(location, m_sourcePathMappings,
                                                        locationId, false);
        if (!sendCommand(DebuggerCommand(command)))
            continue;
        // Held here until the listing reports the location as resolved, while m_locationsInCdb
        // keeps it for as long as CDB has it, for enabling and disabling.
        m_unconfirmedSubBreakpoints.insert(locationId, location);
        m_locationsInCdb.insert(locationId);
        // Locations start enabled in CDB, also those of a disabled breakpoint.
        const Breakpoint bp = breakHandler()->breakpointById(
            BreakpointModelId(locationId.majorPart()));
        if (bp.isValid() && !bp.isEnabled()) {
            runCommand(DebuggerCommand("bd "
                                       + QByteArray::number(cdbBreakpointNumber(locationId))));
        }
    }

    if (addedOrChanged)
        requestBreakpointList();
}

// Sent as a native command because the reply handler needs CDB's text output to find an ambiguous
// symbol. The id is captured by value, as the reply comes after this call has returned.
bool CdbEngine::sendBreakpointCommand(const QByteArray &command, BreakpointModelId id)
{
    return sendCommand(DebuggerCommand(command, CdbNativeCommand,
                                       [this, id](const DebuggerResponse &r) {
                                           handleBreakpointInsertReply(r, id);
                                       }));
}

// Sends the breakpoint as the description has it; false when the channel
// refused it, which fails the insertion.
bool CdbEngine::sendBreakpointInsertion(const Breakpoint &bp,
                                        const BreakpointParameters &description,
                                        const BreakpointResponse &response)
{
    const BreakpointModelId id = bp.id();
    const QByteArray command = cdbBreakpointCommand(description, m_sourcePathMappings, id, false);
    // Refused by the channel (logged there): CDB never gets the breakpoint.
    const bool sent = sendBreakpointCommand(command, id);
    // The model is told that the insertion proceeds in either case, before it hears of failure or
    // success.
    bp.notifyBreakpointInsertProceeding();
    if (!sent) {
        bp.notifyBreakpointInsertFailed();
        return false;
    }
    // Stores the model's own parameters, not the description sent, which may hold a corrected line
    // or a remembered module. A later comparison with the model then shows the user's edits alone.
    m_breakpointsInCdb.insert(id, bp.parameters());
    if (!bp.parameters().enabled)
        runCommand(DebuggerCommand(enableBreakpointCommand(id, false)));
    bp.notifyBreakpointInsertOk();
    // Success here means that the command was written. The entry stays until a listing shows the
    // breakpoint as no longer deferred.
    m_unconfirmedBreakpoints.insert(id, response);
    bp.setResponse(response);
    return true;
}

// The breakpoint and every location CDB was given for it, in one command.
QByteArray CdbEngine::enableBreakpointCommand(BreakpointModelId id, bool enable) const
{
    // Breakpoint 3 with two locations gives "bd 100300 100301 100302". Leaving out the locations
    // would let a disabled breakpoint still stop the program at them.
    QList<int> numbers{cdbBreakpointNumber(id)};
    for (const BreakpointResponseId &location : m_locationsInCdb) {
        if (location.majorPart() == id.majorPart())
            numbers << cdbBreakpointNumber(location);
    }
    // The set has no fixed order; sorting makes the command text predictable.
    std::sort(numbers.begin(), numbers.end());
    QByteArray command = enable ? "be" : "bd";
    for (const int number : qAsConst(numbers))
        command += ' ' + QByteArray::number(number);
    return command;
}

// Works for tables keyed by a response id. erase() returns the next valid iterator, so the loop
// advances by itself only when it keeps an entry.
template <class Table>
static void removeLocationsOf(Table *table, BreakpointModelId id)
{
    for (auto it = table->begin(); it != table->end();) {
        if (it.key().majorPart() == id.majorPart())
            it = table->erase(it);
        else
            ++it;
    }
}

// After "bc" CDB has neither the breakpoint nor its locations. Locations
// still to be sent were found for what was cleared: sent after the "bc",
// they would stop the program where no breakpoint is any more; those sent
// will never be listed, and would have every stop ask for the listing.
void CdbEngine::forgetBreakpointInCdb(BreakpointModelId id)
{
    m_breakpointsInCdb.remove(id);
    removeLocationsOf(&m_subBreakpointsToAdd, id);
    removeLocationsOf(&m_unconfirmedSubBreakpoints, id);
    for (auto it = m_locationsInCdb.begin(); it != m_locationsInCdb.end();) {
        if (it->majorPart() == id.majorPart())
            it = m_locationsInCdb.erase(it);
        else
            ++it;
    }
}

// An enable or disable alone is toggled in place; anything else replaces
// the breakpoint in CDB. True when a replacement was sent.
bool CdbEngine::sendBreakpointChange(const Breakpoint &bp, const BreakpointParameters &parameters,
                                     BreakpointResponse response)
{
    bp.notifyBreakpointChangeProceeding();
    const BreakpointModelId id = bp.id();
    const BreakpointResponse current = bp.response();
    // Compared with what CDB was given, not with what it reported: its
    // listing fills in the address, module and corrected line.
    const auto inCdb = m_breakpointsInCdb.constFind(id);
    // Without a record of what CDB was given the edit cannot be judged, and the breakpoint is
    // replaced. The mask drops the enabled flag from the differences: whatever remains, such as a
    // new line or condition, rules out a toggle.
    const bool toggleOnly
        = inCdb != m_breakpointsInCdb.constEnd()
          && (bp.parameters().changedParts(inCdb.value()) & ~EnabledChanged) == 0;
    if (toggleOnly && parameters.enabled != current.enabled) {
        runCommand(DebuggerCommand(enableBreakpointCommand(id, parameters.enabled)));
        // The record follows the toggle; with the old value the next comparison would start from a
        // state CDB has left.
        m_breakpointsInCdb[id].enabled = parameters.enabled;
        response.pending = false;
        response.enabled = parameters.enabled;
        bp.setResponse(response);
        bp.notifyBreakpointChangeOk();
        return false;
    }
    // The clearing must precede the insertion, since the new form reuses the same number. It also
    // clears the locations, which belonged to the old form.
    runCommand(DebuggerCommand(cdbRemoveBreakpointCommand(id)));
    forgetBreakpointInCdb(id);
    const QByteArray command = cdbBreakpointCommand(parameters, m_sourcePathMappings, id, false);
    if (!sendBreakpointCommand(command, id)) {
        // Gone from CDB, and the new form cannot be sent.
        bp.notifyBreakpointNeedsReinsertion();
        // The insertion is announced before it is reported as failed, the same sequence as in
        // sendBreakpointInsertion().
        bp.notifyBreakpointInsertProceeding();
        bp.notifyBreakpointInsertFailed();
        return false;
    }
    m_breakpointsInCdb.insert(id, bp.parameters());
    // Re-inserted breakpoints start enabled in CDB.
    if (!parameters.enabled)
        runCommand(DebuggerCommand(enableBreakpointCommand(id, false)));
    // The replacement has to be confirmed by a listing like a new breakpoint; the true returned
    // below makes the caller request one.
    m_unconfirmedBreakpoints.insert(id, response);
    // Stops read the condition from the response; a location CDB keeps
    // pending would otherwise keep the old one.
    bp.setResponse(response);
    bp.notifyBreakpointChangeOk();
    return true;
}

// Asks the extension library for the listing rather than CDB itself, so the reply arrives as
// structured data for handleBreakpointList() and not as text.
void CdbEngine::requestBreakpointList()
{
    DebuggerCommand command("breakpoints", CdbExtensionCommand,
                            [this](const DebuggerResponse &r) { handleBreakpointList(r); });
    command.args = QJsonValue(QLatin1String("-v"));
    runCommand(command);
}

// CDB lists the addresses of an ambiguous location as
// "Matched: 00401000 app!foo (int) (00401000)" before the error line.
static bool readMatchedAddress(const QByteArray &line, quint64 *address)
{
    // The last parenthesis is the one to read: in the example the earlier "(int)" belongs to the
    // function's signature.
    const int open = line.lastIndexOf('(');
    if (open < 0)
        return false;
    const int close = line.indexOf(')', open + 1);
    if (close < 0)
        return false;
    QByteArray text = line.mid(open + 1, close - open - 1);
    // CDB splits 64-bit addresses with a backquote: 00000001`40001000 has to become
    // 0000000140001000 before it can be converted.
    text.replace('`', QByteArray());
    bool ok = false;
    *address = text.toULongLong(&ok, 16);
    return ok;
}

// Looks for one outcome only, an ambiguous symbol. CDB then set no breakpoint but listed the
// candidates, and each becomes a location by address, numbered from 1 below the same major part.
// Two matches for breakpoint 3 are queued as 100301 and 100302.
void CdbEngine::handleBreakpointInsertReply(const DebuggerResponse &response,
                                            BreakpointModelId id)
{
    const QByteArray output = response.data.data();
    const QList<QByteArray> lines = output.isEmpty() ? QList<QByteArray>() : output.split('\n');
    // CDB prints nothing for an insertion it accepts, so there is nothing to do.
    if (lines.isEmpty())
        return;
    for (const QByteArray &line : lines)
        showMessage(QString::fromLocal8Bit(line), ChannelDebug);

    static const char ambiguous[] = "Ambiguous symbol error";
    const int count = lines.size();
    // The error text is accepted in the last line or the one before it, as another line may follow
    // it.
    const bool isAmbiguous = lines.at(count - 1).startsWith(ambiguous)
                             || (count >= 2 && lines.at(count - 2).startsWith(ambiguous));
    if (!isAmbiguous || !id.isValid())
        return;

    const Breakpoint bp = breakHandler() ? breakHandler()->breakpointById(id) : Breakpoint();
    // Locations are copies of the breakpoint's response, so they take over its condition, thread,
    // ignore count and command; only type and address differ.
    const BreakpointResponse current = bp.isValid() ? bp.response() : BreakpointResponse();
    int located = 0;
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Matched: "))
            continue;
        quint64 address = 0;
        if (!readMatchedAddress(line, &address))
            continue;
        // Minor parts are two decimal digits of the CDB number.
        if (located == 99)
            break;
        // Incremented before use, so minor parts run from 1 to 99; 0 stands for the breakpoint
        // itself.
        ++located;
        BreakpointResponse location = current;
        location.type = BreakpointByAddress;
        location.address = address;
        m_subBreakpointsToAdd.insert(BreakpointResponseId(id.majorPart(), located), location);
    }
    // Sends the queued locations right away if the session is still accessible, or else asks for a
    // break-in under the conditions given there.
    if (located > 0)
        synchronizeBreakpoints();
}

// Completes breakpoints and locations that wait for confirmation with what CDB resolved. Entries
// already confirmed are passed over, so a listing may be requested as often as needed.
void CdbEngine::handleBreakpointList(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone) {
        showMessage(QString::fromLatin1(response.data["msg"].data()), ChannelError);
        return;
    }
    if (response.data.type() != GdbMi::List) {
        showMessage(QLatin1String("Unable to parse breakpoints reply"), ChannelError);
        return;
    }
    BreakHandler *handler = breakHandler();
    ORB_ASSERT(handler, return);
    QString log;
    for (const GdbMi &entry : response.data.children()) {
        BreakpointResponse reported;
        parseCdbBreakpoint(entry, &reported);
        // A deferred breakpoint stays in its unconfirmed table, and a later listing picks it up
        // once its module is loaded. Numbers below the model's range fail the id check.
        if (!reported.id.isValid() || reported.pending)
            continue;
        const Breakpoint bp = handler->breakpointByResponseId(reported.id);
        // The engine's own breakpoints (break at main) have no model entry.
        ORB_ASSERT(bp.isValid(), continue);
        const BreakpointModelId modelId = bp.id();
        const auto unconfirmed = m_unconfirmedBreakpoints.find(modelId);
        const auto location = m_unconfirmedSubBreakpoints.find(reported.id);
        const bool isMain = unconfirmed != m_unconfirmedBreakpoints.end();
        const bool isLocation = location != m_unconfirmedSubBreakpoints.end();
        if (!isMain && !isLocation)
            continue;
        // Starts from the stored response, because the listing lacks parts such as the condition,
        // and replaces the fields that CDB decides.
        BreakpointResponse confirmed = isMain ? unconfirmed.value() : location.value();
        confirmed.id = reported.id;
        confirmed.address = reported.address;
        confirmed.module = reported.module;
        confirmed.pending = reported.pending;
        confirmed.enabled = reported.enabled;
        confirmed.fileName = reported.fileName;
        confirmed.lineNumber = reported.lineNumber;
        log += formatObtainedBreakpoint(modelId, confirmed);
        if (isMain) {
            bp.setResponse(confirmed);
            m_unconfirmedBreakpoints.erase(unconfirmed);
            // The model takes CDB's module over; that is no edit of the user.
            const auto inCdb = m_breakpointsInCdb.find(modelId);
            // Without this record the next enable or disable would look like a change of module,
            // and sendBreakpointChange() would replace the breakpoint instead of toggling it.
            // Types other than these two keep their record as it is.
            const bool takesModule = inCdb != m_breakpointsInCdb.end()
                                     && (inCdb->type == BreakpointByFileAndLine
                                         || inCdb->type == BreakpointByFunction);
            if (takesModule && !confirmed.module.isEmpty())
                inCdb->module = confirmed.module;
        }
        if (isLocation) {
            // Locations appear below their breakpoint in the model; the breakpoint's own response
            // is left alone here.
            bp.insertSubBreakpoint(confirmed);
            m_unconfirmedSubBreakpoints.erase(location);
        }
    }
    // Counts breakpoints only; locations still waiting do not show up in this number.
    if (m_unconfirmedBreakpoints.isEmpty())
        log += QLatin1String("All breakpoints have been resolved.\n");
    else
        log += QString::fromLatin1("%1 breakpoint(s) pending...\n")
                   .arg(m_unconfirmedBreakpoints.size());
    showMessage(log, ChannelMisc);
}

} // namespace Debugger::Internal
