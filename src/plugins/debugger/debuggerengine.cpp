#include "debuggerengine.h"

#include "debuggeractions.h"
#include "debuggerengineprivate.h"
#include "debuggerprotocol.h"
#include "debuggerruncontrol.h"
#include "debuggerservices.h"
#include "debuggertooltipmanager.h"
#include "moduleshandler.h"
#include "registerhandler.h"
#include "sourcefileshandler.h"
#include "stackhandler.h"
#include "watchhandler.h"

#include <texteditor/textmark.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QAbstractItemModel>

namespace Debugger::Internal {

static EngineHook s_updateActionState;
static EngineHook s_sessionStarted;
static EngineHook s_sessionFinished;
static MessageHook s_showMessage;

void setUpdateActionStateHook(const EngineHook &hook) { s_updateActionState = hook; }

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

void showMessage(const QString &message, int channel, int timeout)
{
    if (s_showMessage)
        s_showMessage(message, channel, timeout);
}

DebuggerEnginePrivate::DebuggerEnginePrivate(DebuggerEngine *engine,
                                             const DebuggerRunParameters &parameters)
    : m_engine(engine),
      m_runParameters(parameters),
      m_modulesHandler(new ModulesHandler),
      m_registerHandler(new RegisterHandler),
      m_sourceFilesHandler(new SourceFilesHandler),
      m_stackHandler(new StackHandler),
      m_threadsHandler(new ThreadsHandler),
      m_watchHandler(new WatchHandler)
{
    m_progress.setProgressRange(0, 1000);
    connect(&m_locationTimer, &QTimer::timeout, this, &DebuggerEnginePrivate::resetLocation);
    if (Utils::SavedAction *flavor = settingAction(IntelFlavor)) {
        connect(flavor, &Utils::SavedAction::valueChanged,
                this, &DebuggerEnginePrivate::reloadDisassembly);
    }
}

DebuggerEnginePrivate::~DebuggerEnginePrivate() = default;

void DebuggerEnginePrivate::reloadDisassembly()
{
}

DebuggerEngine::DebuggerEngine(const DebuggerRunParameters &parameters)
{
    static const int stateType = qRegisterMetaType<DebuggerState>("Debugger::DebuggerState");
    Q_UNUSED(stateType)
    setObjectName(parameters.displayName);
    d = new DebuggerEnginePrivate(this, parameters);
}

DebuggerEngine::~DebuggerEngine()
{
    disconnect();
    delete d;
}

bool DebuggerEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    Q_UNUSED(context)
    return state() == InferiorStopOk;
}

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

void DebuggerEngine::runCommand(const DebuggerCommand &command)
{
    Q_UNUSED(command)
    ORB_CHECK(false);
}

void DebuggerEngine::openMemoryView(const MemoryViewSetupData &data)
{
    Q_UNUSED(data)
}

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
}

void DebuggerEngine::openDisassemblerView(const Location &location)
{
    Q_UNUSED(location)
}

void DebuggerEngine::setRegisterValue(const QByteArray &name, const QString &value)
{
    Q_UNUSED(name) Q_UNUSED(value)
}

QByteArray DebuggerEngine::qtNamespace() const
{
    return d->m_qtNamespace;
}

void DebuggerEngine::refreshLocals()
{
    fetchVariables(FetchParameters());
}

void DebuggerEngine::attemptBreakpointSynchronization()
{
}

void DebuggerEngine::insertBreakpoint(Breakpoint breakpoint)
{
    Q_UNUSED(breakpoint)
    ORB_CHECK(false);
}

void DebuggerEngine::removeBreakpoint(Breakpoint breakpoint)
{
    Q_UNUSED(breakpoint)
    ORB_CHECK(false);
}

void DebuggerEngine::changeBreakpoint(Breakpoint breakpoint)
{
    Q_UNUSED(breakpoint)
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

ModulesHandler *DebuggerEngine::modulesHandler() const { return d->m_modulesHandler.get(); }
RegisterHandler *DebuggerEngine::registerHandler() const { return d->m_registerHandler.get(); }
StackHandler *DebuggerEngine::stackHandler() const { return d->m_stackHandler.get(); }
ThreadsHandler *DebuggerEngine::threadsHandler() const { return d->m_threadsHandler.get(); }
WatchHandler *DebuggerEngine::watchHandler() const { return d->m_watchHandler.get(); }
SourceFilesHandler *DebuggerEngine::sourceFilesHandler() const
{
    return d->m_sourceFilesHandler.get();
}
BreakHandler *DebuggerEngine::breakHandler() const { return Internal::breakHandler(); }
QAbstractItemModel *DebuggerEngine::modulesModel() const { return modulesHandler()->model(); }
QAbstractItemModel *DebuggerEngine::registerModel() const { return registerHandler()->model(); }
QAbstractItemModel *DebuggerEngine::stackModel() const { return stackHandler()->model(); }
QAbstractItemModel *DebuggerEngine::threadsModel() const { return threadsHandler()->model(); }
QAbstractItemModel *DebuggerEngine::watchModel() const { return watchHandler()->model(); }
QAbstractItemModel *DebuggerEngine::sourceFilesModel() const
{
    return sourceFilesHandler()->model();
}

void DebuggerEngine::showMessage(const QString &message, int channel, int timeout) const
{
    Internal::showMessage(message, channel, timeout);
    Q_UNUSED(message)
}

void DebuggerEngine::showStatusMessage(const QString &message, int timeout) const
{
    showMessage(message, ChannelStatusBar, timeout);
}

void DebuggerEngine::abortDebugger()
{
    quitDebugger();
}

void DebuggerEngine::updateViews()
{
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
}

void DebuggerEngine::selectCalledFrame()
{
}

DebuggerRunControl *DebuggerEngine::runControl() const { return d->m_runControl.data(); }
void DebuggerEngine::setRunControl(DebuggerRunControl *runControl) { d->m_runControl = runControl; }
const DebuggerRunParameters &DebuggerEngine::runParameters() const { return d->m_runParameters; }
DebuggerRunParameters &DebuggerEngine::runParameters() { return d->m_runParameters; }
Terminal *DebuggerEngine::terminal() const { return d->m_terminal; }
DisassemblerAgent *DebuggerEngine::disassemblerAgent() const { return d->m_disassemblerAgent; }
MemoryAgent *DebuggerEngine::memoryAgent() const { return d->m_memoryAgent; }

void DebuggerEngine::updateBreakpointMarker(const Breakpoint &breakpoint)
{
    Q_UNUSED(breakpoint)
}

void DebuggerEngine::removeBreakpointMarker(const Breakpoint &breakpoint)
{
    Q_UNUSED(breakpoint)
}

qint64 DebuggerEngine::inferiorPid() const { return d->m_inferiorPid; }

void DebuggerEngine::notifyInferiorPid(qint64 pid)
{
    Q_UNUSED(pid)
}

void DebuggerEnginePrivate::raiseApplication()
{
}

bool DebuggerEngine::actionsEnabled() const { return actionsEnabledInState(state()); }

bool DebuggerEngine::actionsEnabledInState(DebuggerState state)
{
    return state == InferiorSetupRequested || state == InferiorUnrunnable
            || state == InferiorRunOk || state == InferiorStopOk;
}

bool DebuggerEngine::isNativeMixedActive() const { return false; }
bool DebuggerEngine::isNativeMixedActiveFrame() const { return false; }
bool DebuggerEngine::isReverseDebugging() const { return isReverseDirection(); }

void DebuggerEngine::nudgeProgress()
{
}

void DebuggerEngine::updateLocalsView(const GdbMi &all)
{
    Q_UNUSED(all)
}

QString DebuggerEngine::msgInterrupted() { return tr("Interrupted."); }

QString DebuggerEngine::msgStopped(const QString &reason)
{
    return reason.isEmpty() ? tr("Stopped.") : tr("Stopped: \"%1\".").arg(reason);
}

QString DebuggerEngine::msgStoppedBySignal(const QString &meaning, const QString &name)
{
    return tr("Stopped: %1 (Signal %2).").arg(meaning, name);
}

QString DebuggerEngine::msgStoppedByException(const QString &description,
                                              const QString &threadId)
{
    return tr("Stopped in thread %1 by: %2.").arg(threadId, description);
}

void DebuggerEngine::showSignalReceivedBox(QString meaning, QString name)
{
    Q_UNUSED(meaning) Q_UNUSED(name)
}

void DebuggerEngine::showExceptionTriggeredBox(const QString &description)
{
    Q_UNUSED(description)
}

bool DebuggerEngine::hasLocationMarker() const { return d->m_locationMark != nullptr; }

} // namespace Debugger::Internal
