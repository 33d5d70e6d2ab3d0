/*
 * Keeps the breakpoints as first-level items of a tree model, creates them from user requests,
 * engine reports or session data, and looks them up for the rest of the debugger. Items are found
 * by model id, a 16-bit number drawn from one counter, while engines use response ids of their
 * own. User additions and marker moves schedule a short timer, which saves the list to the session
 * and then calls the synchronize hook. Loading a session clears the tree first and schedules
 * nothing.
 */
#include "breakhandler.h"

#include "breakpointmarker.h"
#include "debuggerengine.h"
#include "debuggerservices.h"

#include <texteditor/textmark.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QDebug>
#include <QSet>
#include <QTimerEvent>
#include <QVariantList>
#include <QVariantMap>

namespace Debugger::Internal {

// A function-local static exists from its first use, so the hook can be set regardless of the
// order in which other statics are initialized. There is one hook for the whole program, and
// setting it replaces the previous one.
static BreakHandler::SynchronizeHook &synchronizeHook()
{
    static BreakHandler::SynchronizeHook hook;
    return hook;
}

void BreakHandler::setSynchronizeHook(const SynchronizeHook &hook)
{
    synchronizeHook() = hook;
}

// Shared by the whole program run: ids keep counting across sessions.
static quint16 &idCounter()
{
    static quint16 counter = 0;
    return counter;
}

BreakHandler::BreakHandler()
{
    static const int registered
            = qRegisterMetaType<BreakpointModelId>("Debugger::Internal::BreakpointModelId");
    Q_UNUSED(registered)
    TextEditor::TextMark::setCategoryColor(Core::Id("Debugger.Mark.Breakpoint"),
                                           Utils::Theme::Debugger_Breakpoint_TextMarkColor);
    setHeader({tr("Number"), tr("Function"), tr("File"), tr("Line"), tr("Address"),
               tr("Condition"), tr("Ignore"), tr("Threads")});
}

BreakHandler::~BreakHandler() = default;

// After the 16-bit counter wraps an id may still be in use; handing it out
// again would let a queued deletion hit the wrong breakpoint.
BreakpointModelId BreakHandler::nextId() const
{
    // 0x10000 steps take the counter through all its values once. From 65535 it wraps to 0, which
    // is skipped as the invalid id, then tries 1, and moves on to 2 if 1 is still in use.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        const quint16 major = ++idCounter();
        if (major == 0)
            continue;
        const BreakpointModelId id(major);
        if (!itemById(id))
            return id;
    }
    // Reached when all 65535 ids are taken; callers check for the invalid id and add nothing.
    return BreakpointModelId();
}

BreakpointItem *BreakHandler::itemById(BreakpointModelId id) const
{
    // Level 1 holds the direct children of the root, so sub-breakpoints are not searched. Gives
    // null when no item has the id.
    return findItemAtLevel<BreakpointItem *>(1, [id](BreakpointItem *item) {
        return item->m_id == id;
    });
}

void BreakHandler::appendBreakpoint(const BreakpointParameters &params)
{
    appendBreakpointInternal(params);
    scheduleSync();
}

// Adds without scheduling a sync, so that session loading does not trigger a save and callers such
// as the marker move can schedule it themselves. Invalid parameters are logged and dropped.
void BreakHandler::appendBreakpointInternal(const BreakpointParameters &params)
{
    if (!params.isValid()) {
        qWarning("Not adding invalid breakpoint: %s", qPrintable(params.toString()));
        return;
    }
    const BreakpointModelId id = nextId();
    ORB_ASSERT(id.isValid(), return);
    auto item = new BreakpointItem(this);
    item->m_id = id;
    item->m_params = params;
    // Runs after the id and parameters are set, so the marker is built from a complete item.
    item->updateMarker();
    rootItem()->appendChild(item);
}

void BreakHandler::setWatchpointAtAddress(quint64 address, unsigned size)
{
    BreakpointParameters params(WatchpointAtAddress);
    params.address = address;
    params.size = size;
    // A second request for the same address and size is ignored. The same address with another
    // size counts as a different watchpoint.
    if (existingWatchpoint(params).isValid()) {
        qDebug("WATCHPOINT EXISTS");
        return;
    }
    appendBreakpoint(params);
}

void BreakHandler::setWatchpointAtExpression(const QString &expression)
{
    BreakpointParameters params(WatchpointAtExpression);
    params.expression = expression;
    if (existingWatchpoint(params).isValid()) {
        qDebug("WATCHPOINT EXISTS");
        return;
    }
    appendBreakpoint(params);
}

// Takes in a breakpoint reported by an engine. If it matches a known one, the report updates that
// item, or adds a sub-breakpoint when its id is a minor one; otherwise a new item is created that
// belongs to the engine from the start.
void BreakHandler::adoptEngineBreakpoint(const BreakpointResponse &response,
                                         DebuggerEngine *engine)
{
    const Breakpoint found = matchingBreakpoint(response);
    if (found.isValid()) {
        if (response.id.isMinor())
            found.insertSubBreakpoint(response);
        else
            found.setResponse(response);
        return;
    }
    const BreakpointModelId id = nextId();
    ORB_ASSERT(id.isValid(), return);
    auto item = new BreakpointItem(this);
    item->m_id = id;
    // The response also serves as the parameters, and the state starts as inserted because the
    // engine already has the breakpoint.
    item->m_params = response;
    item->m_response = response;
    item->m_state = BreakpointInserted;
    item->m_engine = engine;
    item->updateMarker();
    rootItem()->appendChild(item);
}

// Lookups

template <typename Predicate>
static Breakpoint firstBreakpoint(const BreakHandler *handler, Predicate pred)
{
    // When nothing matches, the handle wraps a null item; callers test it with isValid().
    return Breakpoint(handler->findItemAtLevel<BreakpointItem *>(1, pred));
}

Breakpoint BreakHandler::breakpointById(BreakpointModelId id) const
{
    return Breakpoint(itemById(id));
}

Breakpoint BreakHandler::breakpointByResponseId(BreakpointResponseId id) const
{
    // Without a number it would find any breakpoint no engine has numbered yet.
    if (!id.isValid())
        return Breakpoint();
    return firstBreakpoint(this, [id](BreakpointItem *item) {
        // Compares major parts only, so the id of a sub-breakpoint finds the breakpoint it belongs
        // to.
        return item->m_response.id.majorPart() == id.majorPart();
    });
}

Breakpoint BreakHandler::breakpointAtFileAndLine(const QString &fileName, int lineNumber,
                                                 bool useMarkerPosition) const
{
    return firstBreakpoint(this, [&](BreakpointItem *item) {
        return item->isLocatedAt(fileName, lineNumber, useMarkerPosition);
    });
}

Breakpoint BreakHandler::breakpointAtAddress(quint64 address) const
{
    // Breakpoints by file have no address: 0 must not find them all.
    if (address == 0)
        return Breakpoint();
    return firstBreakpoint(this, [address](BreakpointItem *item) {
        return item->m_params.address == address;
    });
}

// Decides whether an engine's report describes a breakpoint the user asked for. An unknown type on
// either side does not rule a match out, but two different known types do.
static bool isSimilarTo(const BreakpointParameters &user, const BreakpointResponse &report)
{
    if (user.type != UnknownBreakpointType && report.type != UnknownBreakpointType
            && user.type != report.type) {
        return false;
    }
    // The zero test keeps breakpoints without an address from matching each other here.
    if (user.address && user.address == report.address)
        return true;
    if (user == report)
        return true;
    // Last resort: same file and line, with file names compared by the host's case rules. On a
    // host that ignores case, Main.cpp:10 matches main.cpp:10.
    return !user.fileName.isEmpty()
           && QString::compare(user.fileName, report.fileName,
                               Utils::HostOsInfo::fileNameCaseSensitivity()) == 0
           && report.lineNumber == user.lineNumber;
}

Breakpoint BreakHandler::matchingBreakpoint(const BreakpointResponse &response) const
{
    return firstBreakpoint(this, [&response](BreakpointItem *item) {
        // Without the validity test, an item not yet numbered could match a report that has no
        // number either.
        if (item->m_response.id.isValid()
                && item->m_response.id.majorPart() == response.id.majorPart()) {
            return true;
        }
        return isSimilarTo(item->m_params, response);
    });
}

Breakpoint BreakHandler::existingWatchpoint(const BreakpointParameters &params) const
{
    return firstBreakpoint(this, [&params](BreakpointItem *item) {
        const BreakpointParameters &p = item->m_params;
        // Address, size, expression and bit position must all agree. The unused ones keep their
        // defaults on both sides, so one test serves address and expression watchpoints.
        return p.isWatchpoint() && p.address == params.address && p.size == params.size
               && p.expression == params.expression && p.bitpos == params.bitpos;
    });
}

Breakpoint BreakHandler::breakpointForIndex(const QModelIndex &index) const
{
    Utils::TreeItem *item = itemForIndex(index);
    // Rows below the first level are not BreakpointItems of this list; the parent test must come
    // before the cast.
    if (!item || item->parent() != rootItem())
        return Breakpoint();
    return Breakpoint(static_cast<BreakpointItem *>(item));
}

Breakpoints BreakHandler::breakpointsForIndexes(const QModelIndexList &indexes) const
{
    // A selected row usually supplies one index per column. The set reduces them to one entry per
    // breakpoint, and the list keeps the order of first appearance.
    QSet<BreakpointItem *> seen;
    Breakpoints result;
    for (const QModelIndex &index : indexes) {
        const Breakpoint breakpoint = breakpointForIndex(index);
        if (breakpoint.isValid() && !seen.contains(breakpoint.item())) {
            seen.insert(breakpoint.item());
            result.append(breakpoint);
        }
    }
    return result;
}

Breakpoints BreakHandler::allBreakpoints() const
{
    Breakpoints result;
    for (BreakpointItem *item : itemsAtLevel<BreakpointItem *>(1))
        result.append(Breakpoint(item));
    return result;
}

Breakpoints BreakHandler::breakpointsOfEngine(const DebuggerEngine *engine) const
{
    Breakpoints result;
    for (BreakpointItem *item : itemsAtLevel<BreakpointItem *>(1)) {
        if (item->m_engine.data() == engine)
            result.append(Breakpoint(item));
    }
    return result;
}

Breakpoints BreakHandler::unclaimedBreakpoints() const
{
    // A breakpoint without an engine has a null engine pointer, so asking for the null engine
    // finds just those.
    return breakpointsOfEngine(nullptr);
}

// Synchronisation

void BreakHandler::scheduleSync()
{
    // Changes made while the timer is pending share its one run: three breakpoints added in a row
    // lead to a single save and a single hook call.
    if (m_syncTimerId == -1)
        m_syncTimerId = startTimer(10);
}

void BreakHandler::timerEvent(QTimerEvent *event)
{
    ORB_ASSERT(event->timerId() == m_syncTimerId, return);
    killTimer(m_syncTimerId);
    // Cleared before the hook runs, so a change made by the hook can schedule another round. Qt
    // timers repeat, which is why the timer is also killed.
    m_syncTimerId = -1;
    saveBreakpoints();
    if (const SynchronizeHook &hook = synchronizeHook())
        hook();
}

void BreakHandler::changeLineNumberFromMarkerHelper(BreakpointModelId id)
{
    BreakpointItem *b = id.isValid() ? itemById(id) : nullptr;
    ORB_ASSERT(b, return);
    // Must be a copy: the item may be deleted below, and its parameters are needed afterwards for
    // the replacement.
    const BreakpointParameters params = b->m_params;
    switch (b->m_state) {
    case BreakpointInsertProceeding:
    case BreakpointChangeRequested:
    case BreakpointChangeProceeding:
    case BreakpointInserted:
    case BreakpointRemoveRequested:
    case BreakpointRemoveProceeding:
        // Armed in the debugger: only its engine can take it out, or the
        // program would still stop at the line the mark was dragged from.
        b->destroyMarker();
        // If removal is already under way, it is not requested a second time.
        if (b->m_state != BreakpointRemoveRequested && b->m_state != BreakpointRemoveProceeding)
            b->removeBreakpoint();
        break;
    default:
        delete takeItem(b);
        break;
    }
    // The replacement gets a new id, so a later call that still holds the old id cannot reach it.
    appendBreakpointInternal(params);
    scheduleSync();
}

void BreakHandler::deletionHelper(BreakpointModelId id)
{
    BreakpointItem *b = id.isValid() ? itemById(id) : nullptr;
    ORB_ASSERT(b, return);
    // takeItem() detaches the item from the model and hands over ownership, so the delete happens
    // outside the tree.
    delete takeItem(b);
}

// Session

static const char breakpointsKey[] = "Breakpoints";

void BreakHandler::loadSessionData()
{
    // Without this, the loaded breakpoints would be added to those of the previous session.
    clear();
    loadBreakpoints();
}

void BreakHandler::saveSessionData()
{
    saveBreakpoints();
}

// Writes one map per breakpoint and leaves out fields at their default. The keys and these
// conditions must stay in step with loadBreakpoints(), which starts from default parameters and
// changes only the fields it finds.
void BreakHandler::saveBreakpoints()
{
    QVariantList list;
    for (BreakpointItem *item : itemsAtLevel<BreakpointItem *>(1)) {
        const BreakpointParameters &p = item->m_params;
        QVariantMap map;
        if (p.type != BreakpointByFileAndLine)
            map.insert(QLatin1String("type"), int(p.type));
        if (!p.fileName.isEmpty())
            map.insert(QLatin1String("filename"), p.fileName);
        if (p.lineNumber)
            map.insert(QLatin1String("linenumber"), p.lineNumber);
        if (!p.functionName.isEmpty())
            map.insert(QLatin1String("funcname"), p.functionName);
        if (p.address)
            map.insert(QLatin1String("address"), p.address);
        if (!p.condition.isEmpty())
            map.insert(QLatin1String("condition"), p.condition);
        if (p.ignoreCount)
            map.insert(QLatin1String("ignorecount"), p.ignoreCount);
        // Negative means no particular thread, so thread 0 is still written.
        if (p.threadSpec >= 0)
            map.insert(QLatin1String("threadspec"), p.threadSpec);
        // Stored inverted, so a missing key means enabled.
        if (!p.enabled)
            map.insert(QLatin1String("disabled"), QLatin1String("1"));
        if (p.oneShot)
            map.insert(QLatin1String("oneshot"), QLatin1String("1"));
        if (p.pathUsage != UseEngineDefault)
            map.insert(QLatin1String("usefullpath"), QString::number(p.pathUsage));
        if (p.tracepoint)
            map.insert(QLatin1String("tracepoint"), QLatin1String("1"));
        if (!p.module.isEmpty())
            map.insert(QLatin1String("module"), p.module);
        if (!p.command.isEmpty())
            map.insert(QLatin1String("command"), p.command);
        if (!p.expression.isEmpty())
            map.insert(QLatin1String("expression"), p.expression);
        if (!p.message.isEmpty())
            map.insert(QLatin1String("message"), p.message);
        list.append(map);
    }
    setSessionValue(breakpointsKey, list);
}

void BreakHandler::loadBreakpoints()
{
    const QVariantList list = sessionValue(breakpointsKey).toList();
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        // Starts as a file-and-line breakpoint because saving omits the type for that kind.
        BreakpointParameters p(BreakpointByFileAndLine);
        // A key whose value is missing or invalid leaves the field alone.
        const auto value = [&map](const char *key) {
            return map.value(QLatin1String(key));
        };
        QVariant v = value("filename");
        if (v.isValid())
            p.fileName = v.toString();
        v = value("linenumber");
        // Read through a string, so a value stored as a number or as text gives the same result:
        // 42 and "42" both become 42. Text that is not a number becomes 0.
        if (v.isValid())
            p.lineNumber = v.toString().toInt();
        v = value("condition");
        // Saving stores the condition as a byte array. Text is accepted too, but toLatin1() cannot
        // keep characters outside Latin-1.
        if (v.type() == QVariant::ByteArray) // as written: the bytes, untouched
            p.condition = v.toByteArray();
        else if (v.isValid())
            p.condition = v.toString().toLatin1();
        v = value("address");
        if (v.isValid())
            p.address = v.toString().toULongLong();
        v = value("ignorecount");
        if (v.isValid())
            p.ignoreCount = v.toString().toInt();
        v = value("threadspec");
        if (v.isValid())
            p.threadSpec = v.toString().toInt();
        v = value("funcname");
        if (v.isValid())
            p.functionName = v.toString();
        v = value("disabled");
        // The stored "1" becomes the number 1, whose negation leaves the breakpoint disabled.
        if (v.isValid())
            p.enabled = !v.toInt();
        v = value("oneshot");
        if (v.isValid())
            p.oneShot = v.toInt();
        v = value("usefullpath");
        if (v.isValid())
            p.pathUsage = PathUsage(v.toInt());
        v = value("tracepoint");
        if (v.isValid())
            p.tracepoint = v.toInt();
        v = value("type");
        // An entry with the unknown type keeps the file-and-line default set above.
        if (v.isValid() && v.toInt() != UnknownBreakpointType)
            p.type = BreakpointType(v.toInt());
        v = value("module");
        if (v.isValid())
            p.module = v.toString();
        v = value("command");
        if (v.isValid())
            p.command = v.toString();
        v = value("expression");
        if (v.isValid())
            p.expression = v.toString();
        v = value("message");
        if (v.isValid())
            p.message = v.toString();
        // Checked once the whole entry is read, since validity can depend on several fields
        // together. A bad entry is logged and skipped, and the remaining ones are still restored.
        if (p.isValid())
            appendBreakpointInternal(p);
        else
            qWarning("Not restoring invalid breakpoint: %s", qPrintable(p.toString()));
    }
}

} // namespace Debugger::Internal
