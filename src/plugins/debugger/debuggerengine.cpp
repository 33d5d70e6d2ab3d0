#include "debuggerengine.h"

#include "debuggerruncontrol.h"
#include "moduleshandler.h"
#include "registerhandler.h"
#include "sourcefileshandler.h"
#include "stackhandler.h"
#include "watchhandler.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

static EngineHook s_updateActionState;
static EngineHook s_sessionStarted;
static EngineHook s_sessionFinished;
static MessageHook s_showMessage;
static LocationHook s_gotoLocation;

void setUpdateActionStateHook(const EngineHook &hook) { s_updateActionState = hook; }

void setSessionHooks(const EngineHook &started, const EngineHook &finished)
{
    s_sessionStarted = started;
    s_sessionFinished = finished;
}

void setShowMessageHook(const MessageHook &hook) { s_showMessage = hook; }
void setGotoLocationHook(const LocationHook &hook) { s_gotoLocation = hook; }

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

DebuggerEngine::DebuggerEngine(const DebuggerRunParameters &parameters)
    : m_runParameters(parameters),
      m_watchHandler(new WatchHandler),
      m_stackHandler(new StackHandler),
      m_threadsHandler(new ThreadsHandler),
      m_modulesHandler(new ModulesHandler),
      m_registerHandler(new RegisterHandler),
      m_sourceFilesHandler(new SourceFilesHandler)
{
    static const int stateType = qRegisterMetaType<DebuggerState>("Debugger::DebuggerState");
    Q_UNUSED(stateType)
    setObjectName(parameters.displayName);
}

DebuggerEngine::~DebuggerEngine() = default;

WatchHandler *DebuggerEngine::watchHandler() const { return m_watchHandler.get(); }
StackHandler *DebuggerEngine::stackHandler() const { return m_stackHandler.get(); }
ThreadsHandler *DebuggerEngine::threadsHandler() const { return m_threadsHandler.get(); }
ModulesHandler *DebuggerEngine::modulesHandler() const { return m_modulesHandler.get(); }
RegisterHandler *DebuggerEngine::registerHandler() const { return m_registerHandler.get(); }
SourceFilesHandler *DebuggerEngine::sourceFilesHandler() const { return m_sourceFilesHandler.get(); }
QAbstractItemModel *DebuggerEngine::watchModel() const { return m_watchHandler->model(); }
QAbstractItemModel *DebuggerEngine::modulesModel() const { return m_modulesHandler->model(); }
QAbstractItemModel *DebuggerEngine::registerModel() const { return m_registerHandler->model(); }
QAbstractItemModel *DebuggerEngine::stackModel() const { return m_stackHandler->model(); }
QAbstractItemModel *DebuggerEngine::threadsModel() const { return m_threadsHandler->model(); }
QAbstractItemModel *DebuggerEngine::sourceFilesModel() const
{
    return m_sourceFilesHandler->model();
}

bool DebuggerEngine::hasCapability(unsigned capabilities) const
{
    Q_UNUSED(capabilities)
    return false;
}

bool DebuggerEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    Q_UNUSED(breakpoint)
    return false;
}

void DebuggerEngine::selectThread(ThreadId threadId)
{
    Q_UNUSED(threadId)
}

void DebuggerEngine::abortDebugger()
{
    exitDebugger();
}

void DebuggerEngine::exitDebugger()
{
    if (m_state != DebuggerNotReady && m_state != DebuggerFinished)
        shutdownInferior();
}

void DebuggerEngine::executeRunToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void DebuggerEngine::executeJumpToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void DebuggerEngine::executeRunToFunction(const QString &functionName)
{
    Q_UNUSED(functionName)
}

void DebuggerEngine::openDisassemblerView(const Location &location)
{
    Q_UNUSED(location)
}

void DebuggerEngine::openMemoryView(const MemoryViewSetupData &data)
{
    Q_UNUSED(data)
}

void DebuggerEngine::setState(DebuggerState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
    updateViews();
    if (state == DebuggerFinished && m_runControl)
        m_runControl->reportDebuggingFinished();
}

DebuggerRunControl *DebuggerEngine::runControl() const
{
    return m_runControl.data();
}

void DebuggerEngine::setRunControl(DebuggerRunControl *runControl)
{
    m_runControl = runControl;
}

void DebuggerEngine::resetLocation()
{
    m_hasMarker = false;
    m_location = Location();
}

void DebuggerEngine::gotoLocation(const Location &location)
{
    m_location = location;
    m_hasMarker = location.needsMarker();
    if (s_gotoLocation)
        s_gotoLocation(location);
}

void DebuggerEngine::showMessage(const QString &message, int channel, int timeout) const
{
    Internal::showMessage(message, channel, timeout);
    if (!m_runControl)
        return;
    switch (channel) {
    case 9:
        m_runControl->appendMessage(message, Utils::StandardOutputInline);
        break;
    case 10:
        m_runControl->appendMessage(message, Utils::StandardErrorInline);
        break;
    case 11:
        m_runControl->appendMessage(message, Utils::DebugMessage);
        break;
    default:
        break;
    }
}

void DebuggerEngine::showStatusMessage(const QString &message, int timeout) const
{
    showMessage(message, 12, timeout);
}

void DebuggerEngine::updateViews()
{
    // Only a session's master engine drives the actions.
    if (isSlaveEngine())
        return;
    updateActionState(this);
}

} // namespace Debugger::Internal
