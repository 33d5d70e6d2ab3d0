#pragma once

#include "breakhandler.h"
#include "location.h"
#include "debuggerrunparameters.h"
#include "stackframe.h"
#include "threadshandler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
QT_END_NAMESPACE

namespace Debugger {

enum DebuggerState {
    DebuggerNotReady = 0,
    EngineSetupRequested = 1,
    EngineSetupOk = 2,
    EngineSetupFailed = 3,
    InferiorSetupRequested = 4,
    InferiorSetupFailed = 5,
    InferiorSetupOk = 6,
    EngineRunRequested = 7,
    EngineRunFailed = 8,
    InferiorUnrunnable = 9,
    InferiorRunRequested = 10,
    InferiorRunOk = 11,
    InferiorRunFailed = 12,
    InferiorStopRequested = 13,
    InferiorStopOk = 14,
    InferiorStopFailed = 15,
    InferiorShutdownRequested = 16,
    InferiorShutdownFailed = 17,
    InferiorShutdownOk = 18,
    EngineShutdownRequested = 19,
    EngineShutdownFailed = 20,
    EngineShutdownOk = 21,
    DebuggerFinished = 22
};

class DebuggerRunControl;

namespace Internal {

class ContextData;
class ModulesHandler;
class RegisterHandler;
class SourceFilesHandler;
class StackHandler;
class WatchHandler;

// What a memory view is asked to show.
class MemoryViewSetupData
{
public:
    QWidget *parent = nullptr;
    quint64 startAddress = 0;
    QString title;
    unsigned flags = 0;
    QString registerName;
};

// One debugging session's engine; the plugin shows the current engine's models.
class DebuggerEngine : public QObject
{
    Q_OBJECT

public:
    explicit DebuggerEngine(const DebuggerRunParameters &parameters);
    ~DebuggerEngine() override;

    virtual bool hasCapability(unsigned capabilities) const;
    virtual bool acceptsBreakpoint(Breakpoint breakpoint) const;
    virtual bool acceptsDebuggerCommands() const { return true; }
    virtual void selectThread(ThreadId threadId);

    virtual void setupEngine() {}
    virtual void setupInferior() {}
    virtual void runEngine() {}
    virtual void shutdownInferior() {}
    virtual void shutdownEngine() {}

    virtual void continueInferior() {}
    virtual void requestInterruption() {}
    virtual void detachDebugger() {}
    virtual void abortDebugger();
    virtual void exitDebugger();
    virtual void restartProgram() {}

    virtual void executeStep() {}
    virtual void executeStepI() {}
    virtual void executeNext() {}
    virtual void executeNextI() {}
    virtual void executeStepOut() {}
    virtual void executeReturnFromFunction() {}
    virtual void executeRunToLine(const ContextData &data);
    virtual void executeJumpToLine(const ContextData &data);
    virtual void executeRunToFunction(const QString &functionName);

    virtual void selectCallerFrame() {}
    virtual void selectCalledFrame() {}
    virtual void reloadModules() {}
    virtual void reloadRegisters() {}
    virtual void requestSourceFiles() {}
    virtual void updateAll() {}

    virtual void openDisassemblerView(const Location &location);
    virtual void openMemoryView(const MemoryViewSetupData &data);
    virtual void attemptBreakpointSynchronization() {}

    virtual DebuggerEngine *cppEngine() { return nullptr; }
    virtual DebuggerEngine *masterEngine() const { return nullptr; }
    bool isSlaveEngine() const { return masterEngine() != nullptr; }

    // The engine's own models; the views of the current engine show them.
    WatchHandler *watchHandler() const;
    StackHandler *stackHandler() const;
    ThreadsHandler *threadsHandler() const;
    ModulesHandler *modulesHandler() const;
    RegisterHandler *registerHandler() const;
    SourceFilesHandler *sourceFilesHandler() const;
    QAbstractItemModel *watchModel() const;
    QAbstractItemModel *modulesModel() const;
    QAbstractItemModel *registerModel() const;
    QAbstractItemModel *stackModel() const;
    QAbstractItemModel *threadsModel() const;
    QAbstractItemModel *sourceFilesModel() const;

    const DebuggerRunParameters &runParameters() const { return m_runParameters; }
    DebuggerRunParameters &runParameters() { return m_runParameters; }

    DebuggerState state() const { return m_state; }
    // Each change refreshes the views; DebuggerFinished ends the run control's session.
    void setState(DebuggerState state);

    DebuggerRunControl *runControl() const;
    void setRunControl(DebuggerRunControl *runControl);

    virtual void resetLocation();
    virtual void gotoLocation(const Location &location);
    Location currentLocation() const { return m_location; }
    bool hasLocationMarker() const { return m_hasMarker; }

    // Channels 9 to 11 also reach the run control's output.
    void showMessage(const QString &message, int channel = 8, int timeout = -1) const;
    void showStatusMessage(const QString &message, int timeout = -1) const;

    void updateViews();

signals:
    void stateChanged(Debugger::DebuggerState state);

private:
    DebuggerRunParameters m_runParameters;
    DebuggerState m_state = DebuggerNotReady;
    QPointer<DebuggerRunControl> m_runControl;
    Location m_location;
    bool m_hasMarker = false;
    std::unique_ptr<WatchHandler> m_watchHandler;
    std::unique_ptr<StackHandler> m_stackHandler;
    std::unique_ptr<ThreadsHandler> m_threadsHandler;
    std::unique_ptr<ModulesHandler> m_modulesHandler;
    std::unique_ptr<RegisterHandler> m_registerHandler;
    std::unique_ptr<SourceFilesHandler> m_sourceFilesHandler;
};

// Hooks the plugin installs; while unset they do nothing.
using EngineHook = std::function<void(DebuggerEngine *)>;
using MessageHook = std::function<void(const QString &message, int channel, int timeout)>;
using LocationHook = std::function<void(const Location &location)>;
void setUpdateActionStateHook(const EngineHook &hook);
void setSessionHooks(const EngineHook &started, const EngineHook &finished);
void setShowMessageHook(const MessageHook &hook);
void setGotoLocationHook(const LocationHook &hook);

void updateActionState(DebuggerEngine *engine);
void onSessionStarted(DebuggerEngine *engine);
void onSessionFinished(DebuggerEngine *engine);
void showMessage(const QString &message, int channel, int timeout = -1);

} // namespace Internal
} // namespace Debugger

Q_DECLARE_METATYPE(Debugger::DebuggerState)
