/*
 * Keeps two records for each breakpoint, what the user asked for in m_params and what the engine
 * reported in m_response, and moves it through a fixed life cycle. Breakpoint is a handle that may
 * be empty, BreakpointItem holds the data, state and editor marker, and LocationItem rows below it
 * show single locations. A user edit writes m_params, sets a requested state and asks m_handler
 * for a sync; the engine side answers through the notify calls, proceeding first and the outcome
 * after. Deletion is queued by id, so an item outlives the call that ends it.
 */
#include "breakpointitem.h"

#include "breakhandler.h"
#include "breakpointmarker.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerprotocol.h"
#include "debuggerservices.h"
#include "location.h"
#include "simplifytype.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

namespace Debugger::Internal {

using Tr = Breakpoint;

// Takes a plain int, so a value outside the enumeration falls out of the switch and still gets a
// readable text instead of an empty one.
QString stateDisplayName(int state)
{
    switch (state) {
    case BreakpointNew: return Tr::tr("New");
    case BreakpointInsertRequested: return Tr::tr("Insertion requested");
    case BreakpointInsertProceeding: return Tr::tr("Insertion proceeding");
    case BreakpointChangeRequested: return Tr::tr("Change requested");
    case BreakpointChangeProceeding: return Tr::tr("Change proceeding");
    case BreakpointInserted: return Tr::tr("Breakpoint inserted");
    case BreakpointRemoveRequested: return Tr::tr("Removal requested");
    case BreakpointRemoveProceeding: return Tr::tr("Removal proceeding");
    case BreakpointDead: return Tr::tr("Dead");
    }
    return Tr::tr("<invalid state>");
}

// The table of the life cycle. An edit of an inserted breakpoint, for example, runs Inserted,
// ChangeRequested, ChangeProceeding, Inserted, and the step from ChangeRequested straight back to
// Inserted is refused. No state lists itself as a target, so asking for the current state is
// refused as well.
bool isAllowedTransition(BreakpointState from, BreakpointState to)
{
    // There is no default branch, which lets compilers warn when a new state is added to the
    // enumeration but not to this table.
    switch (from) {
    case BreakpointNew:
        return to == BreakpointInsertRequested || to == BreakpointDead;
    case BreakpointInsertRequested:
        return to == BreakpointInsertProceeding;
    case BreakpointInsertProceeding:
        // The widest row: an insertion may succeed or fail, the engine may have set something that
        // needs correcting at once, or the user may have asked for removal in the meantime.
        return to == BreakpointChangeRequested || to == BreakpointInserted
               || to == BreakpointRemoveRequested || to == BreakpointDead;
    case BreakpointChangeRequested:
        return to == BreakpointChangeProceeding;
    case BreakpointChangeProceeding:
        return to == BreakpointInserted || to == BreakpointDead;
    case BreakpointInserted:
        return to == BreakpointChangeRequested || to == BreakpointRemoveRequested;
    case BreakpointRemoveRequested:
        return to == BreakpointRemoveProceeding;
    case BreakpointRemoveProceeding:
        return to == BreakpointDead;
    // Dead is final. What remains for the item is the queued deletion.
    case BreakpointDead:
        return false;
    }
    qDebug() << "UNKNOWN BREAKPOINT STATE:" << int(from);
    return false;
}

// Lower-case digits without a prefix: 4198400 gives "401000". Callers put the "0x" in front
// themselves, either in code or inside the translated text.
static QString hexAddress(quint64 address)
{
    return QString::number(address, 16);
}

// Byte texts end at their first NUL.
static QByteArray untilNul(const QByteArray &bytes)
{
    // indexOf() gives -1 when there is no NUL, and the bytes then pass through whole. A NUL at
    // index 0 gives an empty result.
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// Turns each UTF-8 byte into one character of the same value, so the receiver can get the bytes
// back by a Latin-1 conversion. "é" becomes two characters, 0xC3 and 0xA9. The result is meant for
// transport and is not fit for display.
static QString utf8AsLatin1(const QString &text)
{
    return QString::fromLatin1(untilNul(text.toUtf8()));
}

// LocationItem

QVariant LocationItem::data(int column, int role) const
{
    // Other roles get an empty value, so a location row has no icon, tooltip or colour of its own.
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (column) {
    case BreakHandler::NumberColumn:
        return params.id.toString();
    case BreakHandler::FunctionColumn:
        return params.functionName;
    case BreakHandler::AddressColumn:
        // Address 0 stands for no known address and leaves the cell blank instead of showing
        // "0x0".
        if (params.address)
            return QString(QLatin1String("0x") + hexAddress(params.address));
        break;
    }
    return QVariant();
}

// The engine deletes it or has given it up: a change request would have the
// engine change it instead, and a removed breakpoint would stay armed.
static bool isLeaving(BreakpointState state)
{
    return state == BreakpointRemoveRequested || state == BreakpointRemoveProceeding
           || state == BreakpointDead;
}

// Breakpoint handle

Breakpoint::Breakpoint(BreakpointItem *item)
    : m_item(item)
{}

// Needs both an item and a valid id in it; a handle on an item without a valid id counts as
// invalid too.
bool Breakpoint::isValid() const
{
    return m_item && m_item->m_id.isValid();
}

// Expects a filled handle. The fallback for an empty one is New, which is also a real state, so
// the result alone does not tell whether a breakpoint exists.
BreakpointState Breakpoint::state() const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return BreakpointNew);
    return b->m_state;
}

BreakpointModelId Breakpoint::id() const
{
    return m_item ? m_item->m_id : BreakpointModelId();
}

// Returns a copy, so changing the result does not touch the breakpoint; edits have to go through
// the setters, which also update the view and request the sync.
BreakpointParameters Breakpoint::parameters() const
{
    static const BreakpointParameters none;
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return none);
    return b->m_params;
}

// Unlike state() and parameters(), this accepts an empty handle quietly and returns a default
// response.
BreakpointResponse Breakpoint::response() const
{
    return m_item ? m_item->m_response : BreakpointResponse();
}

DebuggerEngine *Breakpoint::engine() const
{
    return m_item ? m_item->engine() : nullptr;
}

QIcon Breakpoint::icon() const
{
    return m_item ? m_item->icon() : QIcon();
}

bool Breakpoint::needsChange() const
{
    return m_item && m_item->needsChange();
}

// These shorthands each copy the complete parameter set to read one field. Code that needs several
// fields does better to call parameters() once and keep the result.
BreakpointType Breakpoint::type() const { return parameters().type; }
QString Breakpoint::fileName() const { return parameters().fileName; }
int Breakpoint::lineNumber() const { return parameters().lineNumber; }
QString Breakpoint::functionName() const { return parameters().functionName; }
quint64 Breakpoint::address() const { return parameters().address; }
QByteArray Breakpoint::condition() const { return parameters().condition; }
QString Breakpoint::expression() const { return parameters().expression; }
int Breakpoint::ignoreCount() const { return parameters().ignoreCount; }
int Breakpoint::threadSpec() const { return parameters().threadSpec; }
bool Breakpoint::isEnabled() const { return parameters().enabled; }
bool Breakpoint::isOneShot() const { return parameters().oneShot; }
bool Breakpoint::isTracepoint() const { return parameters().tracepoint; }

QString Breakpoint::markerFileName() const
{
    return m_item ? m_item->markerFileName() : QString();
}

int Breakpoint::markerLineNumber() const
{
    return m_item ? m_item->markerLineNumber() : 0;
}

// An unchanged value returns early, so repeated calls cause neither a redraw nor a sync. Here the
// test is for an engine, while the three setters that follow test for a state other than New.
void Breakpoint::setEnabled(bool on) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_params.enabled == on)
        return;
    b->m_params.enabled = on;
    // The marker stays where it is and gets a new picture, so it need not be destroyed and built
    // again.
    b->updateMarkerIcon();
    b->update();
    if (b->m_engine && !isLeaving(b->m_state)) {
        // Assigned directly instead of through setState(), so the transition table is not
        // consulted. A second toggle before the sync leaves the state as it was, and the sync
        // picks up the latest value from m_params.
        b->m_state = BreakpointChangeRequested;
        b->m_handler->scheduleSync();
    }
}

// The three below only ask for a change once an engine knows the breakpoint.
void Breakpoint::setCondition(const QByteArray &condition) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_params.condition == condition)
        return;
    b->m_params.condition = condition;
    b->update();
    // While the state is New the value just waits in m_params, and a later insertion reads it from
    // there.
    if (b->m_state != BreakpointNew && !isLeaving(b->m_state)) {
        b->m_state = BreakpointChangeRequested;
        b->m_handler->scheduleSync();
    }
}

void Breakpoint::setIgnoreCount(int count) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_params.ignoreCount == count)
        return;
    b->m_params.ignoreCount = count;
    b->update();
    if (b->m_state != BreakpointNew && !isLeaving(b->m_state)) {
        b->m_state = BreakpointChangeRequested;
        b->m_handler->scheduleSync();
    }
}

void Breakpoint::setThreadSpec(int spec) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_params.threadSpec == spec)
        return;
    b->m_params.threadSpec = spec;
    b->update();
    if (b->m_state != BreakpointNew && !isLeaving(b->m_state)) {
        b->m_state = BreakpointChangeRequested;
        b->m_handler->scheduleSync();
    }
}

// Parts the engine's side cannot show to differ: engines report the file they
// found, the function they resolved, and so on. Only the engine knows what it set.
static bool placeChanged(const BreakpointParameters &from, const BreakpointParameters &to)
{
    // The line number is not tested here, because needsChange() can compare it with what the
    // engine reported.
    return from.fileName != to.fileName
           || (from.changedParts(to)
               & (FunctionChanged | AddressChanged | TypeChanged | PathUsageChanged
                  | TracepointChanged | OneShotChanged | ModuleChanged));
}

// Replaces all requested values at once. The engine is asked for a change when the place differs
// or when needsChange() finds a difference from its last response.
void Breakpoint::setParameters(const BreakpointParameters &params) const
{
    BreakpointItem *b = m_item.data();
    if (!b || b->m_params == params)
        return;
    // Has to be computed before m_params is overwritten, as it compares old with new. Changing
    // function "foo" to "bar" shows up only here: needsChange() does not look at function names.
    const bool moved = placeChanged(b->m_params, params);
    b->m_params = params;
    if (b->m_engine)
        b->m_engine->updateBreakpointMarker(*this);
    // Destroyed first because updateMarker() leaves a marker alone when file and line are the
    // same, and its icon would then keep showing the old settings.
    b->destroyMarker();
    b->updateMarker();
    b->update();
    if ((moved || b->needsChange()) && b->m_engine && b->m_state != BreakpointNew
            && !isLeaving(b->m_state)) {
        b->setState(BreakpointChangeRequested);
        b->m_handler->scheduleSync();
    }
}

void Breakpoint::removeBreakpoint() const
{
    if (BreakpointItem *b = m_item.data())
        b->removeBreakpoint();
}

// Goes to the place in the source if an editor can be opened for it, else to the disassembly. It
// works with the current engine, which need not be the one that holds this breakpoint, and does
// nothing without one.
void Breakpoint::gotoLocation() const
{
    BreakpointItem *b = m_item.data();
    DebuggerEngine *engine = currentEngine();
    if (!b || !engine)
        return;
    if (b->m_params.type == BreakpointByAddress) {
        engine->gotoLocation(Location(b->m_params.address));
        return;
    }
    const QString file = b->markerFileName();
    if (Core::IEditor *editor = file.isEmpty() ? nullptr : Core::EditorManager::openEditor(file)) {
        const int line = b->m_response.lineNumber ? b->m_response.lineNumber
                                                  : b->m_params.lineNumber;
        editor->gotoLine(line, 0, true);
    } else {
        engine->openDisassemblerView(Location(b->m_response.address));
    }
}

// Hands a New breakpoint to an engine and marks it for insertion. No sync is scheduled here; that
// is left to the caller.
void Breakpoint::setEngine(DebuggerEngine *engine) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    // A wrong state is reported but does not stop the call, whereas an engine that is already set
    // does: the breakpoint then stays with the engine it has.
    if (b->m_state != BreakpointNew) {
        ORB_CHECK(b->m_state == BreakpointNew);
        qDebug() << "STATE: " << int(b->m_state) << b->m_id.toString();
    }
    if (b->m_engine) {
        ORB_CHECK(!b->m_engine);
        qDebug() << "NO ENGINE" << b->m_id.toString();
        return;
    }
    b->m_engine = engine;
    b->m_state = BreakpointInsertRequested;
    // Drops what an earlier engine reported, so that old numbers and places are not taken for
    // answers of the new one. The marker is updated afterwards because its position depends on the
    // response.
    b->m_response = BreakpointResponse();
    b->updateMarker();
}

// Stores the engine's answer without changing the state; that is the job of the notify calls.
void Breakpoint::setResponse(const BreakpointResponse &response) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    b->m_response = response;
    b->destroyMarker();
    b->updateMarker();
    const BreakpointType type = b->m_params.type;
    // For these two types the module found by the engine becomes part of the request. An empty
    // module in the response leaves the user's entry as it is.
    if ((type == BreakpointByFileAndLine || type == BreakpointByFunction)
            && !response.module.isEmpty()) {
        b->m_params.module = response.module;
    }
}

// Adds or refreshes one location of a breakpoint that resolved to several places. Locations are
// told apart by the minor part of their id, so a second report for 3.2 updates the existing row
// instead of adding another.
void Breakpoint::insertSubBreakpoint(const BreakpointResponse &response) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    const BreakpointResponse &params = response;
    ORB_ASSERT(params.id.isMinor(), return);
    const int minor = params.id.minorPart();
    for (Utils::TreeItem *child : b->Utils::TreeItem::children()) {
        // The cast is unchecked and relies on all children of a breakpoint being LocationItem
        // objects. A child of another type must not be added without changing this loop.
        auto location = static_cast<LocationItem *>(child);
        if (location->params.id.minorPart() == minor) {
            location->params = params;
            location->update();
            return;
        }
    }
    auto location = new LocationItem(params);
    b->appendChild(location);
    // The item may not be part of a model yet, and then there is no view to expand. The request
    // comes after the child is added, so there is something to unfold.
    if (Utils::TreeModel *model = b->model())
        emit model->requestExpansion(model->indexForItem(b));
}

// Writes the position into the response, not into m_params, so the place the user asked for is
// kept. An unchanged position returns before the marker is rebuilt.
void Breakpoint::setMarkerFileAndLine(const QString &fileName, int lineNumber) const
{
    BreakpointItem *b = m_item.data();
    if (!b || (b->m_response.fileName == fileName && b->m_response.lineNumber == lineNumber))
        return;
    b->m_response.fileName = fileName;
    b->m_response.lineNumber = lineNumber;
    b->destroyMarker();
    b->updateMarker();
    b->update();
}

// Packs the requested values for the engine. "modelid" is the id used in this program, while "id"
// is the major part of the number the engine gave.
void Breakpoint::fillCommandArguments(DebuggerCommand *command) const
{
    BreakpointItem *b = m_item.data();
    if (!b || !command)
        return;
    const BreakpointParameters &p = b->m_params;
    command->arg("modelid", QString::fromLatin1(b->m_id.toByteArray()));
    command->arg("id", b->m_response.id.majorPart());
    command->arg("type", int(p.type));
    command->arg("ignorecount", p.ignoreCount);
    // Hex keeps quotes, spaces and other special characters of the condition from disturbing the
    // command: i>3 is sent as 693e33. Bytes from the first NUL on are dropped before encoding.
    command->arg("condition", QString::fromLatin1(untilNul(p.condition).toHex()));
    command->arg("function", utf8AsLatin1(p.functionName));
    command->arg("oneshot", p.oneShot);
    command->arg("enabled", p.enabled);
    command->arg("file", utf8AsLatin1(p.fileName));
    command->arg("line", p.lineNumber);
    // Passed as a signed value, so an address in the upper half of the range turns negative:
    // 0xffffffff81000000 becomes -2130706432 with the same 64 bits.
    command->arg("address", qint64(p.address));
    command->arg("expression", p.expression);
}

// Common step of most notify calls. An unexpected current state is reported and the move to the
// target is made anyway, so that the state follows what the engine says.
void Breakpoint::gotoState(BreakpointState target, BreakpointState assumedCurrent) const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_state != assumedCurrent) {
        ORB_CHECK(b->m_state == assumedCurrent);
        qDebug() << int(b->m_state);
    }
    b->setState(target);
}

void Breakpoint::notifyBreakpointInsertProceeding() const
{
    gotoState(BreakpointInsertProceeding, BreakpointInsertRequested);
}

void Breakpoint::notifyBreakpointInsertOk() const
{
    // The state changes first, so the engine's marker is refreshed for a breakpoint that already
    // counts as inserted.
    gotoState(BreakpointInserted, BreakpointInsertProceeding);
    if (BreakpointItem *b = m_item.data()) {
        if (b->m_engine)
            b->m_engine->updateBreakpointMarker(*this);
    }
}

// Marks the breakpoint Dead without queueing its deletion, so the row stays visible with the
// user's values.
void Breakpoint::notifyBreakpointInsertFailed() const
{
    gotoState(BreakpointDead, BreakpointInsertProceeding);
}

// For an engine that set the breakpoint but not yet with all requested properties: a change round
// follows before it counts as inserted.
void Breakpoint::notifyBreakpointChangeAfterInsertNeeded() const
{
    gotoState(BreakpointChangeRequested, BreakpointInsertProceeding);
}

void Breakpoint::notifyBreakpointChangeProceeding() const
{
    gotoState(BreakpointChangeProceeding, BreakpointChangeRequested);
}

void Breakpoint::notifyBreakpointChangeOk() const
{
    gotoState(BreakpointInserted, BreakpointChangeProceeding);
}

void Breakpoint::notifyBreakpointRemoveProceeding() const
{
    gotoState(BreakpointRemoveProceeding, BreakpointRemoveRequested);
}

void Breakpoint::notifyBreakpointNeedsReinsertion() const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_state != BreakpointChangeProceeding) {
        ORB_CHECK(b->m_state == BreakpointChangeProceeding);
        qDebug() << int(b->m_state);
    }
    // Assigned directly because the table has no step from ChangeProceeding back to
    // InsertRequested. The breakpoint then goes through a complete insertion again.
    b->m_state = BreakpointInsertRequested;
}

void Breakpoint::notifyBreakpointRemoveOk() const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    if (b->m_state != BreakpointRemoveProceeding) {
        ORB_CHECK(b->m_state == BreakpointRemoveProceeding);
        qDebug() << int(b->m_state);
    }
    // The engine gets to remove its marker while the item is still in its removal state and before
    // the deletion is queued.
    if (b->m_engine)
        b->m_engine->removeBreakpointMarker(*this);
    b->scheduleDeletion();
}

// Returns the breakpoint to the state it had before any engine took it, so that setEngine()
// accepts it again for a later session.
void Breakpoint::notifyBreakpointReleased() const
{
    BreakpointItem *b = m_item.data();
    ORB_ASSERT(b, return);
    b->removeChildren();
    b->m_state = BreakpointNew;
    b->m_engine = nullptr;
    // Cleared before the marker is rebuilt, so the marker is placed by the user's file and line
    // and not by the position the engine had reported.
    b->m_response = BreakpointResponse();
    b->destroyMarker();
    b->updateMarker();
    const BreakpointType type = b->m_params.type;
    // An address found in one run may mean something else in the next. Types that depend on one
    // keep their data but are switched off until the user enables them; the others drop the
    // address and can be resolved afresh.
    if (type == WatchpointAtAddress || type == WatchpointAtExpression
            || type == BreakpointByAddress) {
        b->m_params.enabled = false;
    } else {
        b->m_params.address = 0;
    }
    b->update();
}

void Breakpoint::dropEngineDeletedBreakpoint() const
{
    BreakpointItem *b = m_item.data();
    if (!b)
        return;
    // Set by hand so that the step to Dead in scheduleDeletion() is a legal one whatever the state
    // was. Inserted, for example, has no direct way to Dead.
    b->m_state = BreakpointRemoveProceeding;
    b->scheduleDeletion();
}

QString Breakpoint::breakpointHitMessage(int number, const QString &threadId) const
{
    return breakpointHitMessage(id(), number, threadId);
}

// Needs no item, only an id. An invalid id means the stop came from a breakpoint that the user has
// no row for, and the text then calls it internal.
QString Breakpoint::breakpointHitMessage(BreakpointModelId id, int number, const QString &threadId)
{
    if (id.isValid())
        return tr("Stopped at breakpoint %1 (%2) in thread %3.")
                .arg(id.toString(), QString::number(number), threadId);
    return tr("Stopped at internal breakpoint %1 in thread %2.")
            .arg(QString::number(number), threadId);
}

QString Breakpoint::watchpointAtAddressHitMessage(int number, quint64 address) const
{
    if (id().isValid())
        return tr("Data breakpoint %1 (%2) at 0x%3 triggered.")
                .arg(id().toString(), QString::number(number), hexAddress(address));
    return tr("Internal data breakpoint %1 at 0x%2 triggered.")
            .arg(QString::number(number), hexAddress(address));
}

QString Breakpoint::watchpointAtAddressHitMessage(int number, quint64 address,
                                                  const QString &threadId) const
{
    if (id().isValid())
        return tr("Data breakpoint %1 (%2) at 0x%3 in thread %4 triggered.")
                .arg(id().toString(), QString::number(number), hexAddress(address), threadId);
    return tr("Internal data breakpoint %1 at 0x%2 in thread %3 triggered.")
            .arg(QString::number(number), hexAddress(address), threadId);
}

// All values go into one arg() call, which replaces the markers in a single pass. An expression
// that itself contains "%2" therefore stays intact, as it would not with chained calls.
QString Breakpoint::watchpointAtExpressionHitMessage(int number,
                                                     const QString &expression) const
{
    if (id().isValid())
        return tr("Data breakpoint %1 (%2) at %3 triggered.")
                .arg(id().toString(), QString::number(number), expression);
    return tr("Internal data breakpoint %1 at %2 triggered.")
            .arg(QString::number(number), expression);
}

QString Breakpoint::watchpointAtExpressionHitMessage(int number, const QString &expression,
                                                     const QString &threadId) const
{
    if (id().isValid())
        return tr("Data breakpoint %1 (%2) at %3 in thread %4 triggered.")
                .arg(id().toString(), QString::number(number), expression, threadId);
    return tr("Internal data breakpoint %1 at %2 in thread %3 triggered.")
            .arg(QString::number(number), expression, threadId);
}

// Depends on the id alone, so edits and state changes do not move a breakpoint within a hash.
// Empty handles all give the same value for one seed.
uint qHash(const Breakpoint &breakpoint, uint seed)
{
    return qHash(breakpoint.id(), seed);
}

// BreakpointItem

BreakpointItem::BreakpointItem(BreakHandler *handler)
    : m_handler(handler)
{}

// Takes the marker out of the editor together with the item, as the marker refers back to it.
BreakpointItem::~BreakpointItem()
{
    destroyMarker();
}

DebuggerEngine *BreakpointItem::engine() const
{
    return m_engine.data();
}

QIcon BreakpointItem::icon() const
{
    // Loaded once, shared by all breakpoints.
    static const QIcon tracepoint(QLatin1String(":/debugger/images/tracepoint.png"));
    static const QIcon watchpoint(QLatin1String(":/debugger/images/watchpoint.png"));
    static const QIcon disabled(QLatin1String(":/debugger/images/breakpoint_disabled_16.png"));
    static const QIcon inserted(QLatin1String(":/debugger/images/breakpoint_16.png"));
    static const QIcon pending(QLatin1String(":/debugger/images/breakpoint_pending_16.png"));
    // The order decides: the first match wins. A disabled tracepoint still shows the tracepoint
    // picture, and a disabled watchpoint the watchpoint one. The last picture covers enabled
    // breakpoints in any state but Inserted.
    if (m_params.tracepoint)
        return tracepoint;
    if (m_params.isWatchpoint())
        return watchpoint;
    if (!m_params.enabled)
        return disabled;
    if (m_state == BreakpointInserted)
        return inserted;
    return pending;
}

// Changes the state and redraws the row. A step that is not in the table is reported but carried
// out, so the check is a diagnostic and does not block anything.
void BreakpointItem::setState(BreakpointState state)
{
    if (!isAllowedTransition(m_state, state)) {
        qDebug() << "UNEXPECTED BREAKPOINT STATE TRANSITION" << int(m_state) << int(state);
        ORB_CHECK(false);
    }
    if (m_state == state) {
        qDebug() << "STATE UNCHANGED: " << m_id.toString() << int(m_state);
        return;
    }
    m_state = state;
    if (state == BreakpointInserted) {
        // The icon depends on the state, and updateMarker() would keep an existing marker at the
        // same place, so it is removed first.
        destroyMarker();
        updateMarker();
    }
    update();
}

// What happens depends on who knows the breakpoint. Without an engine it is deleted here; once
// inserted, the engine has to delete it first, and notifyBreakpointRemoveOk() finishes the job.
void BreakpointItem::removeBreakpoint()
{
    switch (m_state) {
    case BreakpointNew:
        scheduleDeletion();
        break;
    case BreakpointInsertProceeding:
    case BreakpointInserted:
        setState(BreakpointRemoveRequested);
        m_handler->scheduleSync();
        break;
    // A removal is already on its way, so a second request has nothing to add.
    case BreakpointRemoveRequested:
        break;
    default: {
        qWarning("Warning: Cannot remove breakpoint %s in state '%s'.",
                 qPrintable(m_id.toString()), qPrintable(stateDisplayName(m_state)));
        const bool engineMustDelete = m_state != BreakpointRemoveProceeding;
        // Assigned directly because the table allows this step only from InsertProceeding and
        // Inserted.
        m_state = BreakpointRemoveRequested;
        // Without a synchronisation no engine would ever delete it.
        if (engineMustDelete)
            m_handler->scheduleSync();
        break;
    }
    }
}

// The state must permit the step to Dead, as New and RemoveProceeding do. The item itself is still
// there on return; only its marker is gone.
void BreakpointItem::scheduleDeletion()
{
    setState(BreakpointDead);
    destroyMarker();
    // Queued, so the helper runs from the event loop after the current call chain has finished
    // with the item. The id is passed instead of a pointer, and a queued call needs its argument
    // type to be known to Qt's meta-type system.
    const bool invoked = QMetaObject::invokeMethod(m_handler, "deletionHelper",
                                                   Qt::QueuedConnection,
                                                   Q_ARG(Debugger::Internal::BreakpointModelId,
                                                         m_id));
    ORB_CHECK(invoked);
}

// Compares the request with the last response and stops at the first difference. Line and
// expression count only for the type that uses them. Other differences of place are found by
// placeChanged().
bool BreakpointItem::needsChange() const
{
    // Conditions go through conditionMatches() rather than a plain comparison, so what counts as
    // equal is decided there.
    if (!m_params.conditionMatches(m_response.condition))
        return true;
    if (m_params.ignoreCount != m_response.ignoreCount)
        return true;
    if (m_params.enabled != m_response.enabled)
        return true;
    if (m_params.threadSpec != m_response.threadSpec)
        return true;
    if (m_params.command != m_response.command)
        return true;
    if (m_params.type == BreakpointByFileAndLine && m_params.lineNumber != m_response.lineNumber)
        return true;
    if (m_params.type == WatchpointAtExpression && m_params.expression != m_response.expression)
        return true;
    return false;
}

// Follows the host's rule for file names: "Main.cpp" and "main.cpp" are the same file on Windows
// but not on Linux.
static bool fileNamesMatch(const QString &a, const QString &b)
{
    return QString::compare(a, b, Utils::HostOsInfo::fileNameCaseSensitivity()) == 0;
}

bool BreakpointItem::isLocatedAt(const QString &fileName, int lineNumber,
                                 bool useMarkerPosition) const
{
    const int line = useMarkerPosition ? m_response.lineNumber : m_params.lineNumber;
    if (line != lineNumber)
        return false;
    // Either name will do, since the engine may report a file under another path than the marker
    // uses.
    return fileNamesMatch(fileName, m_response.fileName)
           || fileNamesMatch(fileName, markerFileName());
}

bool BreakpointItem::isEngineRunning() const
{
    if (!m_engine)
        return false;
    const DebuggerState state = m_engine->state();
    return state != DebuggerNotReady && state != DebuggerFinished;
}

QString BreakpointItem::markerFileName() const
{
    return BreakpointMarker::markerFileName(m_params, m_response);
}

int BreakpointItem::markerLineNumber() const
{
    return BreakpointMarker::markerLineNumber(m_params, m_response);
}

// Can be called at any time: it removes a marker that is in the wrong place and creates one if
// none is left. A marker already in the right place is left untouched, icon included.
void BreakpointItem::updateMarker()
{
    const QString file = markerFileName();
    const int line = markerLineNumber();
    if (m_marker && (m_marker->fileName() != file || m_marker->lineNumber() != line))
        destroyMarker();
    // A breakpoint without file or line, such as one by address that is not resolved yet, gets no
    // marker.
    if (!m_marker && !file.isEmpty() && line > 0) {
        m_marker = new BreakpointMarker(this, file, line);
        m_marker->setIcon(icon());
        m_marker->setPriority(1);
        m_marker->updateMarker();
    }
}

void BreakpointItem::destroyMarker()
{
    if (!m_marker)
        return;
    BreakpointMarker *marker = m_marker;
    // Cleared before the delete, so a call that comes back to this item meanwhile finds no marker
    // and cannot delete it twice. resetItem() is called while the marker is still alive.
    m_marker = nullptr;
    marker->resetItem();
    delete marker;
}

void BreakpointItem::updateMarkerIcon()
{
    if (!m_marker)
        return;
    m_marker->setIcon(icon());
    m_marker->updateMarker();
}

// Stores the new line at once and leaves the rest to a queued call, so the handler does not act
// while the marker is still in the middle of its own update.
void BreakpointItem::changeLineNumberFromMarker(int lineNumber)
{
    m_params.lineNumber = lineNumber;
    const bool invoked = QMetaObject::invokeMethod(
        m_handler, "changeLineNumberFromMarkerHelper", Qt::QueuedConnection,
        Q_ARG(Debugger::Internal::BreakpointModelId, m_id));
    ORB_CHECK(invoked);
}

void BreakpointItem::setUserFileName(const QString &fileName)
{
    m_params.fileName = fileName;
    update();
}

void BreakpointItem::setUserLineNumber(int lineNumber)
{
    m_params.lineNumber = lineNumber;
    update();
}

// Where both sides exist: the user's while no engine works on it.
template <typename T>
static T byState(BreakpointState state, const T &user, const T &engine)
{
    // In the states between, the table shows what the engine really has. After a condition is
    // edited, the old one stays visible until the engine reports the new one.
    return state == BreakpointNew || state == BreakpointDead ? user : engine;
}

QVariant BreakpointItem::data(int column, int role) const
{
    if (role == Qt::ForegroundRole) {
        switch (m_state) {
        case BreakpointInsertRequested:
        case BreakpointInsertProceeding:
        case BreakpointChangeRequested:
        case BreakpointChangeProceeding:
        case BreakpointRemoveRequested:
        case BreakpointRemoveProceeding:
            // Grey marks a breakpoint that waits for the engine. New, Inserted and Dead use the
            // view's normal colour.
            return QColor(140, 140, 140);
        default:
            return QVariant();
        }
    }

    const BreakpointParameters &user = m_params;
    const BreakpointParameters &engine = m_response;
    switch (column) {
    case BreakHandler::NumberColumn:
        if (role == Qt::DisplayRole)
            return m_id.toString();
        if (role == Qt::DecorationRole)
            return icon();
        break;
    case BreakHandler::FunctionColumn:
        if (role == Qt::DisplayRole) {
            // The engine's name comes first, then the user's, and then a description by type, so
            // the column says something even for breakpoints that have no function.
            if (!m_response.functionName.isEmpty())
                return simplifyType(m_response.functionName);
            if (!user.functionName.isEmpty())
                return user.functionName;
            // Relies on the catch, throw and similar types standing next to each other in the
            // enumeration; a type inserted between these two would be covered as well.
            if (user.type >= BreakpointAtThrow && user.type <= BreakpointAtSyscall)
                return typeDisplayName(user.type);
            if (user.type == WatchpointAtAddress) {
                const quint64 address = m_response.address ? m_response.address : user.address;
                return Tr::tr("Data at 0x%1").arg(hexAddress(address));
            }
            if (user.type == WatchpointAtExpression) {
                const QString expression = m_response.expression.isEmpty()
                        ? user.expression : m_response.expression;
                return Tr::tr("Data at %1").arg(expression);
            }
            return QString();
        }
        break;
    case BreakHandler::FileColumn:
        if (role == Qt::DisplayRole) {
            const QString file = m_response.fileName.isEmpty() ? user.fileName
                                                               : m_response.fileName;
            return QDir::toNativeSeparators(file);
        }
        break;
    case BreakHandler::LineColumn:
        if (role == Qt::DisplayRole) {
            if (m_response.lineNumber > 0)
                return m_response.lineNumber;
            if (user.lineNumber > 0)
                return user.lineNumber;
            return QString();
        }
        // The raw value is the user's own, even where the displayed one comes from the engine, so
        // code that reads it back gets the request.
        if (role == BreakHandler::RawRole)
            return user.lineNumber;
        break;
    case BreakHandler::AddressColumn:
        if (role == Qt::DisplayRole) {
            const quint64 address = byState(m_state, user.address, engine.address);
            if (address)
                return QString(QLatin1String("0x") + hexAddress(address));
            return QVariant();
        }
        break;
    case BreakHandler::ConditionColumn:
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(byState(m_state, user.condition, engine.condition));
        if (role == Qt::ToolTipRole)
            return Tr::tr("Breakpoint will only be hit if this condition is met.");
        if (role == BreakHandler::RawRole)
            return user.condition;
        break;
    case BreakHandler::IgnoreColumn:
        if (role == Qt::DisplayRole) {
            const int count = byState(m_state, user.ignoreCount, engine.ignoreCount);
            // Both branches are wrapped in QVariant because a number and a text have no common
            // type. A count of 0 is shown as a blank cell.
            return count ? QVariant(count) : QVariant(QString());
        }
        if (role == Qt::ToolTipRole)
            return Tr::tr("Breakpoint will only be hit after being ignored so many times.");
        if (role == BreakHandler::RawRole)
            return user.ignoreCount;
        break;
    case BreakHandler::ThreadsColumn:
        if (role == Qt::DisplayRole)
            return threadSpecText(byState(m_state, user.threadSpec, engine.threadSpec));
        if (role == Qt::ToolTipRole)
            return Tr::tr("Breakpoint will only be hit in the specified thread(s).");
        if (role == BreakHandler::RawRole)
            return threadSpecText(user.threadSpec);
        break;
    }

    // Reached by columns without a tooltip of their own; Condition, Ignore and Threads have
    // already returned their hint.
    if (role == Qt::ToolTipRole && boolSetting(UseToolTipsInBreakpointsView))
        return toToolTip();
    return QVariant();
}

// The summary shows texts from the engine and the user's files: all escaped.
static QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Neither this nor row3() escapes anything, so text that may contain markup has to go through
// esc() at the call. A condition such as a<b would otherwise break the table.
static QString row2(const QString &label, const QString &value)
{
    return QLatin1String("<tr><td>") + label + QLatin1String("</td><td>") + value
           + QLatin1String("</td></tr>");
}

static QString row3(const QString &label, const QString &user, const QString &engine)
{
    return QLatin1String("<tr><td>") + label + QLatin1String("</td><td>") + user
           + QLatin1String("</td><td>") + engine + QLatin1String("</td></tr>");
}

// Builds two tables: the state of the breakpoint first, then the requested values beside those the
// engine obtained. Optional rows appear when at least one side has a value.
QString BreakpointItem::toToolTip() const
{
    const BreakpointParameters &user = m_params;
    const BreakpointResponse &engine = m_response;
    QString str = QLatin1String("<html><body><table>");
    QString state = user.enabled ? Tr::tr("Enabled") : Tr::tr("Disabled");
    if (engine.pending)
        state += Tr::tr(", pending");
    state += QLatin1String(", ") + QString::number(m_state) + QLatin1String("   (")
             + stateDisplayName(m_state) + QLatin1Char(')');
    str += row2(Tr::tr("State:"), state);
    if (m_engine)
        str += row2(Tr::tr("Engine:"), esc(m_engine->objectName()));
    // The engine's number is left out while the breakpoint is pending.
    if (!engine.pending)
        str += row2(Tr::tr("Breakpoint Number:"), engine.id.toString());
    str += row2(Tr::tr("Breakpoint Type:"), typeDisplayName(user.type));
    str += row2(Tr::tr("Marker File:"), esc(QDir::toNativeSeparators(markerFileName())));
    str += row2(Tr::tr("Marker Line:"),
                QString::number(engine.lineNumber ? engine.lineNumber : user.lineNumber));
    str += row2(Tr::tr("Hit Count:"), QString::number(engine.hitCount));
    str += QLatin1String("</table><br><hr><table>");
    str += QLatin1String("<tr><th>") + Tr::tr("Property") + QLatin1String("</th><th>")
           + Tr::tr("Requested") + QLatin1String("</th><th>") + Tr::tr("Obtained")
           + QLatin1String("</th></tr>");
    str += QLatin1String("<tr><td>") + Tr::tr("Internal Number:")
           + QLatin1String("</td><td>&mdash;</td><td>") + engine.id.toString()
           + QLatin1String("</td></tr>");
    if (user.type == BreakpointByFunction)
        str += row3(Tr::tr("Function Name:"), esc(user.functionName), esc(engine.functionName));
    if (user.type == BreakpointByFileAndLine) {
        str += row3(Tr::tr("File Name:"), esc(QDir::toNativeSeparators(user.fileName)),
                    esc(QDir::toNativeSeparators(engine.fileName)));
        str += row3(Tr::tr("Line Number:"), QString::number(user.lineNumber),
                    QString::number(engine.lineNumber));
        str += row3(Tr::tr("Corrected Line Number:"), QLatin1String("-"),
                    QString::number(engine.correctedLineNumber));
    }
    if (user.type == BreakpointByFileAndLine || user.type == BreakpointByFunction)
        str += row3(Tr::tr("Module:"), esc(user.module), esc(engine.module));
    const auto address = [](quint64 a) {
        return a ? QString(QLatin1String("0x") + hexAddress(a)) : QString();
    };
    str += row3(Tr::tr("Breakpoint Address:"), address(user.address), address(engine.address));
    if (engine.multiple)
        str += row2(Tr::tr("Multiple Addresses:"), QString());
    if (!user.command.isEmpty() || !engine.command.isEmpty())
        str += row3(Tr::tr("Command:"), esc(user.command), esc(engine.command));
    if (!user.message.isEmpty() || !engine.message.isEmpty())
        str += row3(Tr::tr("Message:"), esc(user.message), esc(engine.message));
    if (!user.condition.isEmpty() || !engine.condition.isEmpty())
        str += row3(Tr::tr("Condition:"), esc(QString::fromUtf8(user.condition)),
                    esc(QString::fromUtf8(engine.condition)));
    if (user.ignoreCount || engine.ignoreCount) {
        const auto count = [](int c) { return c ? QString::number(c) : QString(); };
        str += row3(Tr::tr("Ignore Count:"), count(user.ignoreCount), count(engine.ignoreCount));
    }
    // 0 is a valid thread here and negative means none, so the test is for >= 0, unlike the ignore
    // count, where 0 means unset.
    if (user.threadSpec >= 0 || engine.threadSpec >= 0) {
        const auto spec = [](int s) { return s >= 0 ? QString::number(s) : QString(); };
        str += row3(Tr::tr("Thread Specification:"), spec(user.threadSpec),
                    spec(engine.threadSpec));
    }
    str += QLatin1String("</table></body></html>");
    return str;
}

} // namespace Debugger::Internal
