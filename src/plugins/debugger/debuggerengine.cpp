/*
 * Supplies the behaviour that concrete debugger engines share and the defaults they override. The
 * engine keeps its session data, models and agents in a private object, d, and most calls pass
 * through it. Breakpoints are claimed from a handler common to the engines, driven by their state
 * and given back on destruction. Fetched variables flow from a debugger reply through
 * updateLocalsView into the watch model, with type sizes filled in on the way. Messages go first
 * to a hook set from outside, then for some channels to the run control.
 */
#include "debuggerengine.h"

#include "debuggeractions.h"
#include "debuggerengineprivate.h"
#include "debuggerprotocol.h"
#include "debuggerruncontrol.h"
#include "debuggerservices.h"
#include "debuggertooltipmanager.h"
#include "disassembleragent.h"
#include "memoryagent.h"
#include "terminal.h"
#include "moduleshandler.h"
#include "registerhandler.h"
#include "sourcefileshandler.h"
#include "stackhandler.h"
#include "separatedview.h"
#include "watchhandler.h"
#include "watchitem.h"
#include "watchmodel.h"

#include <texteditor/textmark.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QAbstractItemModel>
#include <QDebug>
#include <QMessageBox>
#include <QTime>
#include <QTimer>

namespace Debugger::Internal {

// One set of hooks serves the whole process, not one engine. An empty std::function tests false,
// so the callers below can run before anything is installed.
static EngineHook s_updateActionState;
static EngineHook s_sessionStarted;
static EngineHook s_sessionFinished;
static MessageHook s_showMessage;

void setUpdateActionStateHook(const EngineHook &hook) { s_updateActionState = hook; }

// Replaces both hooks together; passing an empty one switches that notification off.
void setSessionHooks(const EngineHook &started, const EngineHook &finished)
{
    s_sessionStarted = started;
    s_sessionFinished = finished;
}

void setShowMessageHook(const MessageHook &hook) { s_showMessage = hook; }

void updateActionState(DebuggerEngine *engine)
{
    if (s_updateActionState)
        s_updateActionState(engine);
}

void onSessionStarted(DebuggerEngine *engine)
{
    if (s_sessionStarted)
        s_sessionStarted(engine);
}

void onSessionFinished(DebuggerEngine *engine)
{
    if (s_sessionFinished)
        s_sessionFinished(engine);
}

// Reaches the hook only. The engine's member of the same name calls this and then adds the run
// control's output.
void showMessage(const QString &message, int channel, int timeout)
{
    if (s_showMessage)
        s_showMessage(message, channel, timeout);
}

// Runs while the engine's own constructor is still waiting for its d pointer. The handlers and
// agents may store the engine pointer here, but their constructors must not call engine accessors
// that read d.
DebuggerEnginePrivate::DebuggerEnginePrivate(DebuggerEngine *engine,
                                             const DebuggerRunParameters &parameters)
    : m_engine(engine),
      m_runParameters(parameters),
      m_modulesHandler(new ModulesHandler(engine)),
      m_registerHandler(new RegisterHandler(engine)),
      m_sourceFilesHandler(new SourceFilesHandler),
      m_stackHandler(new StackHandler(engine)),
      m_threadsHandler(new ThreadsHandler),
      m_watchHandler(new WatchHandler(engine))
{
    // nudgeProgress counts on this scale and stops at 800 of 1000.
    m_progress.setProgressRange(0, 1000);
    m_terminal = new Terminal(this);
    m_disassemblerAgent = new DisassemblerAgent(engine);
    // As children of this object the agents are deleted by the QObject base, which is after the
    // handlers, being members, have gone. Agent destructors must therefore not use the handlers.
    m_disassemblerAgent->setParent(this);
    m_memoryAgent = new MemoryAgent(engine);
    m_memoryAgent->setParent(this);
    connect(&m_locationTimer, &QTimer::timeout, this, &DebuggerEnginePrivate::resetLocation);
    // The action can be null, in which case the disassembly simply does not follow the setting.
    if (Utils::SavedAction *flavor = settingAction(IntelFlavor)) {
        connect(flavor, &Utils::SavedAction::valueChanged,
                this, &DebuggerEnginePrivate::reloadDisassembly);
    }
}

DebuggerEnginePrivate::~DebuggerEnginePrivate() = default;

void DebuggerEnginePrivate::reloadDisassembly()
{
    m_disassemblerAgent->reload();
}

DebuggerEngine::DebuggerEngine(const DebuggerRunParameters &parameters)
{
    // The static makes the registration run once, however many engines are created. Qt needs the
    // type by name to carry stateChanged through queued connections.
    static const int stateType = qRegisterMetaType<DebuggerState>("Debugger::DebuggerState");
    Q_UNUSED(stateType)
    setObjectName(parameters.displayName);
    d = new DebuggerEnginePrivate(this, parameters);
    registerDebuggedExecutableVariables(this);
}

// The derived engine is already destroyed at this point, so virtual calls made from here end in
// this class's versions.
DebuggerEngine::~DebuggerEngine()
{
    // Cuts everything connected to this engine's signals first, so no listener hears from a
    // half-destroyed engine while the breakpoints are released.
    disconnect();
    // An engine that never finished must not keep breakpoints claimed.
    releaseBreakpoints();
    // Comes last because members such as updateBreakpointMarker still go through d.
    delete d;
}

// Sorts the engine's breakpoints by whether a removal was under way. One in
// BreakpointRemoveProceeding is dropped, while one in BreakpointInserted is released for another
// engine to claim.
void DebuggerEngine::releaseBreakpoints()
{
    // The qualified name picks the shared function rather than the virtual member. No handler
    // means there is nothing to release.
    BreakHandler *handler = Internal::breakHandler();
    if (!handler)
        return;
    // Breakpoints the user removed while this engine held them have no one
    // left to delete them: they go, the others become New again.
    for (const Breakpoint &bp : handler->breakpointsOfEngine(this)) {
        const BreakpointState state = bp.state();
        if (state == BreakpointRemoveRequested || state == BreakpointRemoveProceeding)
            bp.dropEngineDeletedBreakpoint();
        else
            bp.notifyBreakpointReleased();
    }
}

bool DebuggerEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    return state() == InferiorStopOk && context.inCppFile;
}

// Expanding is only a partial fetch: refreshWatchItem puts the iname into the parameters and calls
// fetchVariables, which the concrete engine overrides.
void DebuggerEngine::expandWatchItem(const QByteArray &iname)
{
    refreshWatchItem(iname);
}

void DebuggerEngine::refreshWatchItem(const QByteArray &iname)
{
    FetchParameters parameters;
    parameters.partialVariable = iname;
    fetchVariables(parameters);
}

// An engine that is sent commands must override this; arriving here fails the check and the
// command is dropped.
void DebuggerEngine::runCommand(const DebuggerCommand &command)
{
    Q_UNUSED(command)
    ORB_CHECK(false);
}

void DebuggerEngine::openMemoryView(const MemoryViewSetupData &data)
{
    d->m_memoryAgent->createBinEditor(data);
}

// By default the request is dropped and the agent gets no data from here. Engines that can read
// memory override this.
void DebuggerEngine::fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                                 quint64 length)
{
    Q_UNUSED(agent) Q_UNUSED(editorToken) Q_UNUSED(address) Q_UNUSED(length)
}

void DebuggerEngine::changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                                  const QByteArray &data)
{
    Q_UNUSED(agent) Q_UNUSED(editorToken) Q_UNUSED(address) Q_UNUSED(data)
}

void DebuggerEngine::refreshMemoryViews()
{
    d->m_memoryAgent->updateContents();
}

void DebuggerEngine::openDisassemblerView(const Location &location)
{
    // A view of its own beside the one that follows the stop place.
    auto agent = new DisassemblerAgent(this);
    // d owns the extra agent, so it goes with the engine at the latest.
    agent->setParent(d);
    agent->setLocation(location);
}

void DebuggerEngine::setRegisterValue(const QByteArray &name, const QString &value)
{
    Q_UNUSED(name) Q_UNUSED(value)
}

// An engine without an override is treated as able to do nothing optional.
bool DebuggerEngine::hasCapability(unsigned capabilities) const
{
    Q_UNUSED(capabilities)
    return false;
}

QByteArray DebuggerEngine::qtNamespace() const
{
    return d->m_qtNamespace;
}

void DebuggerEngine::refreshLocals()
{
    // The values before the fetch: the reply's changed ones are coloured.
    watchHandler()->snapshotValues();
    // Default parameters have an empty partialVariable, which asks for all variables.
    // refreshWatchItem names one instead and takes no snapshot.
    fetchVariables(FetchParameters());
}

// Works in two passes: claim the unclaimed breakpoints this engine accepts, then send out whatever
// request each owned one is waiting for. It does not wait for answers, so it has to be called
// again until nothing is pending. With one fresh breakpoint, the first call claims it, asks for
// insertion and reports not fully synchronized; a call made once it is inserted reports
// synchronized.
void DebuggerEngine::attemptBreakpointSynchronization()
{
    showMessage(QLatin1String("ATTEMPT BREAKPOINT SYNCHRONIZATION"));
    // Returns before anything is claimed, so a refused attempt leaves every breakpoint as it was.
    if (!canSyncBreakpoints()) {
        showMessage(QLatin1String("BREAKPOINT SYNCHRONIZATION NOT POSSIBLE IN CURRENT STATE"));
        return;
    }
    BreakHandler *handler = breakHandler();
    ORB_ASSERT(handler, return);

    // Both lists are copies: the walk does not see what it changes.
    const Breakpoints unclaimed = handler->unclaimedBreakpoints();
    for (const Breakpoint &bp : unclaimed) {
        const QString id = bp.id().toString();
        // Read before setEngine, so the message shows the state the breakpoint had while
        // unclaimed.
        const int state = bp.state();
        if (acceptsBreakpoint(bp)) {
            showMessage(QString::fromLatin1("TAKING OWNERSHIP OF BREAKPOINT %1 IN STATE %2")
                            .arg(id).arg(state));
            bp.setEngine(this);
        } else {
            showMessage(QString::fromLatin1("BREAKPOINT %1 IN STATE %2 IS NOT ACCEPTABLE")
                            .arg(id).arg(state));
        }
    }

    bool done = true;
    // Fetched after the claiming pass, so breakpoints taken a moment ago are handled in this same
    // call.
    const Breakpoints own = handler->breakpointsOfEngine(this);
    for (const Breakpoint &bp : own) {
        switch (bp.state()) {
        // Claiming is expected to move a breakpoint on from New, so an owned one still in this
        // state breaks the rule.
        case BreakpointNew:
            ORB_CHECK(false);
            break;
        case BreakpointInsertRequested:
            // Cleared before the request goes out: even an insertion that is answered at once
            // counts as pending for this round.
            done = false;
            insertBreakpoint(bp);
            break;
        case BreakpointChangeRequested:
            done = false;
            changeBreakpoint(bp);
            break;
        case BreakpointRemoveRequested:
            done = false;
            removeBreakpoint(bp);
            break;
        // A request is already on its way to the debugger. Sending another would duplicate it, so
        // the breakpoint only counts as unfinished.
        case BreakpointInsertProceeding:
        case BreakpointChangeProceeding:
        case BreakpointRemoveProceeding:
            done = false;
            break;
        // Settled states need no request and do not hold back the synchronized message.
        case BreakpointInserted:
        case BreakpointDead:
            break;
        }
    }
    showMessage(QLatin1String(done ? "BREAKPOINTS ARE SYNCHRONIZED"
                                   : "BREAKPOINTS ARE NOT FULLY SYNCHRONIZED"));
}

// Refuses everything, so an engine without an override never claims a breakpoint in the
// synchronization above.
bool DebuggerEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    Q_UNUSED(breakpoint)
    return false;
}

// An engine that accepts breakpoints overrides the three below.
static void checkBreakpointState(const DebuggerEngine *engine, const Breakpoint &bp,
                                 BreakpointState wanted)
{
    if (bp.state() != wanted) {
        qDebug() << bp.id().toString() << engine << int(bp.state());
    }
}

// Reaching this version means an engine accepts breakpoints without overriding the insertion. The
// state is checked first, so the output also shows whether the caller came in the wrong state; the
// last check then fails regardless.
void DebuggerEngine::insertBreakpoint(Breakpoint breakpoint)
{
    const BreakpointState state = breakpoint.state();
    ORB_CHECK(state == BreakpointInsertRequested);
    checkBreakpointState(this, breakpoint, BreakpointInsertRequested);
    ORB_CHECK(false);
}

void DebuggerEngine::removeBreakpoint(Breakpoint breakpoint)
{
    const BreakpointState state = breakpoint.state();
    ORB_CHECK(state == BreakpointRemoveRequested);
    checkBreakpointState(this, breakpoint, BreakpointRemoveRequested);
    ORB_CHECK(false);
}

void DebuggerEngine::changeBreakpoint(Breakpoint breakpoint)
{
    const BreakpointState state = breakpoint.state();
    ORB_CHECK(state == BreakpointChangeRequested);
    checkBreakpointState(this, breakpoint, BreakpointChangeRequested);
    ORB_CHECK(false);
}

void DebuggerEngine::executeDebuggerCommand(const QString &command, DebuggerLanguage languages)
{
    Q_UNUSED(command) Q_UNUSED(languages)
    showStatusMessage(tr("This debugger cannot handle user input."));
}

void DebuggerEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                           const QVariant &value)
{
    Q_UNUSED(item) Q_UNUSED(expression) Q_UNUSED(value)
}

// The handlers belong to d. Callers get plain pointers that are valid while the engine lives and
// must not delete them.
ModulesHandler *DebuggerEngine::modulesHandler() const { return d->m_modulesHandler.get(); }
RegisterHandler *DebuggerEngine::registerHandler() const { return d->m_registerHandler.get(); }
StackHandler *DebuggerEngine::stackHandler() const { return d->m_stackHandler.get(); }
ThreadsHandler *DebuggerEngine::threadsHandler() const { return d->m_threadsHandler.get(); }
WatchHandler *DebuggerEngine::watchHandler() const { return d->m_watchHandler.get(); }
SourceFilesHandler *DebuggerEngine::sourceFilesHandler() const
{
    return d->m_sourceFilesHandler.get();
}
// The breakpoint handler is shared, not owned by this engine. Without the qualifier the member
// would call itself without end.
BreakHandler *DebuggerEngine::breakHandler() const { return Internal::breakHandler(); }
// The model getters go through the virtual handler getters, so an engine that overrides a handler
// changes the matching model too.
QAbstractItemModel *DebuggerEngine::modulesModel() const { return modulesHandler()->model(); }
QAbstractItemModel *DebuggerEngine::registerModel() const { return registerHandler()->model(); }
QAbstractItemModel *DebuggerEngine::stackModel() const { return stackHandler()->model(); }
QAbstractItemModel *DebuggerEngine::threadsModel() const { return threadsHandler()->model(); }
QAbstractItemModel *DebuggerEngine::watchModel() const { return watchHandler()->model(); }
QAbstractItemModel *DebuggerEngine::sourceFilesModel() const
{
    return sourceFilesHandler()->model();
}

// The hook gets the message whatever the channel. The run control is asked second, and only for
// the three application channels.
void DebuggerEngine::showMessage(const QString &message, int channel, int timeout) const
{
    Internal::showMessage(message, channel, timeout);
    // Messages can come while no run control is set. The hook has had them by now, so they are
    // only echoed to the debug output.
    if (!d->m_runControl) {
        qDebug("Warning: %s (no active run control)", message.toLocal8Bit().constData());
        return;
    }
    switch (channel) {
    case ChannelAppOutput:
        d->m_runControl->appendMessage(message, Utils::StandardOutputInline);
        break;
    case ChannelAppError:
        d->m_runControl->appendMessage(message, Utils::StandardErrorInline);
        break;
    case ChannelAppDebug:
        d->m_runControl->appendMessage(message, Utils::DebugMessage);
        break;
    // Other channels, ChannelStatusBar among them, end at the hook.
    default:
        break;
    }
}

void DebuggerEngine::showStatusMessage(const QString &message, int timeout) const
{
    showMessage(message, ChannelStatusBar, timeout);
}

void DebuggerEngine::abortDebugger()
{
    if (!isDying()) {
        showMessage(QLatin1String("ABORTING DEBUGGER. FIRST TIME."));
        quitDebugger();
        return;
    }
    // An earlier abort or quit is stuck: stop waiting for the debugger.
    showMessage(QLatin1String("ABORTING DEBUGGER. SECOND TIME."));
    // The kill comes before the forced end, while the session is still in place. The base version
    // does nothing, so an engine without a process of its own just has its session finished.
    killDebuggerProcess();
    d->finishByForce();
}

void DebuggerEngine::updateViews()
{
    // Only a session's master engine drives the actions.
    if (isSlaveEngine())
        return;
    updateActionState(this);
}

bool DebuggerEngine::canShowToolTips() const
{
    return state() == InferiorStopOk;
}

void DebuggerEngine::executeRunToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void DebuggerEngine::executeRunToFunction(const QString &functionName)
{
    Q_UNUSED(functionName)
}

void DebuggerEngine::executeJumpToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void DebuggerEngine::selectCallerFrame()
{
    const StackHandler *stack = stackHandler();
    // Without frames the clamp gives -1, and 0 is the engines' "<More>" row.
    if (stack->stackSize() == 0)
        return;
    // Callers have higher indices. With 3 frames, index 0 moves to min(1, 2) = 1, while index 2
    // gives min(3, 2) = 2 and the outermost frame is activated again.
    activateFrame(qMin(stack->currentIndex() + 1, stack->stackSize() - 1));
}

void DebuggerEngine::selectCalledFrame()
{
    if (stackHandler()->stackSize() == 0)
        return;
    // The opposite direction: index 2 goes to 1, and index 0 gives max(-1, 0) = 0, the innermost
    // frame.
    activateFrame(qMax(stackHandler()->currentIndex() - 1, 0));
}

// May be null, as showMessage and raiseApplication allow for.
DebuggerRunControl *DebuggerEngine::runControl() const { return d->m_runControl.data(); }
const DebuggerRunParameters &DebuggerEngine::runParameters() const { return d->m_runParameters; }
// Hands out the stored parameters for changing in place. Code such as isNativeMixedActive reads
// them afresh on each call and so sees the change.
DebuggerRunParameters &DebuggerEngine::runParameters() { return d->m_runParameters; }
Terminal *DebuggerEngine::terminal() const { return d->m_terminal; }
DisassemblerAgent *DebuggerEngine::disassemblerAgent() const { return d->m_disassemblerAgent; }
MemoryAgent *DebuggerEngine::memoryAgent() const { return d->m_memoryAgent; }

void DebuggerEngine::updateBreakpointMarker(const Breakpoint &breakpoint)
{
    d->m_disassemblerAgent->updateBreakpointMarker(breakpoint);
}

void DebuggerEngine::removeBreakpointMarker(const Breakpoint &breakpoint)
{
    d->m_disassemblerAgent->removeBreakpointMarker(breakpoint);
}

qint64 DebuggerEngine::inferiorPid() const { return d->m_inferiorPid; }

// Acts only on a change. If 500 is reported twice, the second report returns at once; 0 clears the
// pid silently, after which 500 would be noticed again.
void DebuggerEngine::notifyInferiorPid(qint64 pid)
{
    if (d->m_inferiorPid == pid)
        return;
    d->m_inferiorPid = pid;
    if (pid == 0)
        return;
    showMessage(tr("Taking notice of pid %1").arg(pid));
    // Only these start modes bring the program to the front. The zero timer defers that to the
    // event loop, and with d as context the call is dropped if d is deleted first.
    const int mode = d->m_runParameters.startMode;
    if (mode == StartProjectProgram || mode == StartExternalProgram || mode == AttachExternal)
        QTimer::singleShot(0, d, &DebuggerEnginePrivate::raiseApplication);
}

void DebuggerEnginePrivate::raiseApplication()
{
    // The call was queued, so the run control may have gone in the meantime. The pid is read now
    // too, not when the timer was set.
    ORB_ASSERT(m_runControl, return);
    m_runControl->bringApplicationToForeground(m_inferiorPid);
}

bool DebuggerEngine::actionsEnabled() const { return actionsEnabledInState(state()); }

// Static, so a state can be tested without an engine in it. Passing states such as
// InferiorRunRequested and InferiorStopRequested give false, which keeps the actions off until the
// debugger has answered.
bool DebuggerEngine::actionsEnabledInState(DebuggerState state)
{
    return state == InferiorSetupRequested || state == InferiorUnrunnable
            || state == InferiorRunOk || state == InferiorStopOk;
}

bool DebuggerEngine::isNativeMixedActive() const
{
    return d->m_runParameters.nativeMixedEnabled
            && (d->m_runParameters.languages & QmlLanguage);
}

bool DebuggerEngine::isNativeMixedActiveFrame() const
{
    if (!isNativeMixedActive())
        return false;
    const StackHandler *stack = stackHandler();
    // Looks at the innermost frame, not the selected one. The size test must come first, since an
    // empty stack has no frame 0.
    return stack->stackSize() > 0 && stack->frameAt(0).language == QmlLanguage;
}
bool DebuggerEngine::isReverseDebugging() const { return isReverseDirection(); }

void DebuggerEngine::nudgeProgress()
{
    // Steps by 2 up to a ceiling: 700 becomes 702 and 799 becomes 800. Nudges alone therefore
    // never show the start as complete.
    d->setProgressValue(qMin(d->m_progress.progressValue() + 2, 800));
}

// Takes one reply apart in a fixed order: type sizes into the cache, then the items that look them
// up, then the namespace, and last the tooltips and the signal, which need the finished model.
void DebuggerEngine::updateLocalsView(const GdbMi &all)
{
    WatchHandler *handler = watchHandler();
    const int partial = all["partial"].toInt();

    // Anything but a list is skipped, and the sizes cached from earlier replies stay in use.
    const GdbMi &typeInfo = all["typeinfo"];
    if (typeInfo.type() == GdbMi::List) {
        for (const GdbMi &entry : typeInfo.children()) {
            const GdbMi &name = entry["name"];
            const GdbMi &size = entry["size"];
            if (!name.isValid() || !size.isValid())
                continue;
            bool ok = false;
            const quint32 value = size.data().toUInt(&ok);
            // Type names arrive hex encoded: 696e74 is stored under int, the plain form that
            // item->type is looked up by below.
            if (ok) // an empty size is no size
                d->m_typeSizeCache.insert(QByteArray::fromHex(name.data()), value);
        }
    }

    for (const GdbMi &child : all["data"].children()) {
        auto item = new WatchItem(child);
        if (!d->m_typeSizeCache.isEmpty()) {
            // A type missing from the cache yields 0, which is taken as unknown, so the item keeps
            // the size it was built with.
            const quint32 size = d->m_typeSizeCache.value(item->type);
            if (size)
                item->size = qint32(size);
        }
        // The size is filled in before this, so the handler receives a complete item.
        handler->insertWatchItem(item);
    }

    const GdbMi &ns = all["qtnamespace"];
    // A reply without a namespace leaves the one found earlier in place for qtNamespace.
    if (ns.isValid() && !ns.data().isEmpty()) {
        d->m_qtNamespace = ns.data();
        showMessage(QLatin1String("FOUND NAMESPACED QT: ") + QString::fromLatin1(ns.data()));
    }

    // Shared by all engines, so the numbers in the log run on across sessions.
    static int count = 0;
    showMessage(QString::fromLatin1("<Rebuild Watchmodel %1 @ %2 >")
                .arg(++count).arg(QTime::currentTime().toString(QLatin1String("hh:mm:ss.zzz"))),
                ChannelMiscInput);
    showStatusMessage(tr("Finished retrieving data"), 400);
    DebuggerToolTipManager::refreshForEngine(this);
    // A partial reply updates single items and does not complete the frame, so listeners are told
    // only after a full one.
    if (!partial)
        emit stackFrameCompleted();
}

QString DebuggerEngine::msgInterrupted() { return tr("Interrupted."); }

QString DebuggerEngine::msgStopped(const QString &reason)
{
    return reason.isEmpty() ? tr("Stopped.") : tr("Stopped: \"%1\".").arg(reason);
}

QString DebuggerEngine::msgStoppedBySignal(const QString &meaning, const QString &name)
{
    // Both values are filled in by one arg call, so a %2 inside the meaning is left as text and
    // not replaced by the name.
    return tr("Stopped: %1 (Signal %2).").arg(meaning, name);
}

QString DebuggerEngine::msgStoppedByException(const QString &description,
                                              const QString &threadId)
{
    // The placeholders run opposite to the parameters: %1 is the thread and %2 the description.
    return tr("Stopped in thread %1 by: %2.").arg(threadId, description);
}

// Signal names and exception texts come from the debugger: escaped in the rich text.
static void showInformationBox(const QString &title, const QString &text)
{
    // The box is not modal, so this returns at once and the session goes on. Nothing keeps the
    // pointer; the box deletes itself when closed. The text is read as HTML, so callers must
    // escape what they insert.
    auto box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::RichText);
    box->setModal(false);
    box->show();
}

void DebuggerEngine::showSignalReceivedBox(QString meaning, QString name)
{
    if (name.isEmpty())
        name = QLatin1Char(' ') + tr("<Unknown>", "name") + QLatin1Char(' ');
    if (meaning.isEmpty())
        meaning = QLatin1Char(' ') + tr("<Unknown>", "meaning") + QLatin1Char(' ');
    showInformationBox(tr("Signal Received"),
                       tr("<p>The inferior stopped because it received a signal from the "
                          "operating system.<p><table><tr><td>Signal name : </td><td>%1</td>"
                          "</tr><tr><td>Signal meaning : </td><td>%2</td></tr></table>")
                       .arg(name.toHtmlEscaped(), meaning.toHtmlEscaped()));
}

void DebuggerEngine::showExceptionTriggeredBox(const QString &description)
{
    showInformationBox(tr("Exception Triggered"),
                       tr("<p>The inferior stopped because it triggered an exception.<p>%1")
                       .arg(description.toHtmlEscaped()));
}

bool DebuggerEngine::hasLocationMarker() const { return d->m_locationMark != nullptr; }

void DebuggerEngine::showInferiorExitMessage(const QString &message)
{
    // Kept as well as shown, because the status line moves on and the text is wanted again at the
    // session's end.
    d->m_inferiorExitMessage = message;
    showStatusMessage(message);
}

QString DebuggerEngine::inferiorExitMessage() const { return d->m_inferiorExitMessage; }

void reportEngineNotBuilt(const QString &kind, QStringList *errors)
{
    // A free function has no tr of its own, so the translation context is named here. Callers not
    // interested in errors may pass null.
    if (errors)
        errors->append(QCoreApplication::translate(
                           "Debugger", "The %1 engine is not available in this build.").arg(kind));
}

} // namespace Debugger::Internal
