#pragma once

#include "breakhandler.h"
#include "location.h"
#include "memorymarkup.h"
#include "debuggerrunparameters.h"
#include "stackframe.h"
#include "threadshandler.h"

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QVariant>

#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
QT_END_NAMESPACE

namespace Debugger {

enum DebuggerState {
    DebuggerNotReady = 0,
    EngineSetupRequested = 1,
    EngineSetupFailed = 2,
    EngineSetupOk = 3,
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

// What whoever prepared the server side of a session reports back.
class RemoteSetupResult
{
public:
    qint32 gdbServerPort = -1;
    qint32 qmlServerPort = -1;
    qint64 inferiorPid = -1;
    bool success = false;
    QString reason;
};

class DebuggerRunControl;

namespace Internal {

struct ContextData;
class DebuggerCommand;
class DebuggerEnginePrivate;
class DebuggerToolTipContext;
class DisassemblerAgent;
class GdbMi;
class MemoryAgent;
class ModulesHandler;
class RegisterHandler;
class SourceFilesHandler;
class StackHandler;
class Terminal;
class WatchHandler;
class WatchItem;

enum RemoteSetupState {
    RemoteSetupNone = 0,
    RemoteSetupRequested = 1,
    RemoteSetupSucceeded = 2,
    RemoteSetupFailed = 3,
    RemoteSetupCancelled = 4
};

enum MessageChannel {
    ChannelInput = 0,
    ChannelMiscInput = 1,
    ChannelOutput = 2,
    ChannelWarning = 3,
    ChannelError = 4,
    ChannelStatus = 5,
    ChannelTime = 6,
    ChannelDebug = 7,
    ChannelMisc = 8,
    ChannelAppOutput = 9,
    ChannelAppError = 10,
    ChannelAppDebug = 11,
    ChannelStatusBar = 12
};

enum DebuggerCapabilities : unsigned {
    CapReverseStepping = 0x1,
    CapSnapshots = 0x2,
    CapOperateByInstruction = 0x8,
    CapJumpToLine = 0x40,
    CapReturnFromFunction = 0x2000,
    CapWatchersWhileRunning = 0x10000,
    // Also what the plugin's actions take for stepping by instruction.
    CapDisassemblyView = 0x400000,
    CapRunToLine = 0x800000,
    CapWatchComplexExpressions = 0x4000000,
    CapResetInferior = 0x10000000
};

// The names are the enumerators'; "<unknown>" for anything else.
const char *stateName(int state);
bool isAllowedTransition(DebuggerState from, DebuggerState to);

// What a memory view is asked to show.
class MemoryViewSetupData
{
public:
    QWidget *parent = nullptr;
    quint64 startAddress = 0;
    QByteArray registerName; // the register a register window follows
    unsigned flags = 0;      // DebuggerEngine::MemoryViewFlags
    QList<MemoryMarkup> markup;
    QPoint pos;              // of a separate window
    QString title;           // empty: "Memory at 0x%1"
};

// The argument of fetchVariables; engines keep their own fields beyond it.
class FetchParameters
{
public:
    QByteArray partialVariable; // one variable's iname; empty for all
};

// One debugging session's engine: the state machine of the session, the
// models the views show, and helpers for the concrete engines.
class DebuggerEngine : public QObject
{
    Q_OBJECT

public:
    explicit DebuggerEngine(const DebuggerRunParameters &parameters);
    ~DebuggerEngine() override;

    enum MemoryViewFlags {
        MemoryReadOnly = 0x1,      // the view takes no edits
        MemoryTrackRegister = 0x2, // follows a register; separate windows only
        MemorySeparateView = 0x4   // a tool window instead of an editor
    };

    virtual bool canHandleToolTip(const DebuggerToolTipContext &context) const;
    virtual void expandWatchItem(const QByteArray &iname);
    virtual void refreshWatchItem(const QByteArray &iname);
    virtual void startDebugger(DebuggerRunControl *runControl);
    virtual void showWatchWidgetAt(const QPoint &point) { Q_UNUSED(point) }
    virtual void runCommand(const DebuggerCommand &command);
    // The memory editor of the plugin's views.
    virtual void openMemoryView(const MemoryViewSetupData &data);
    virtual void fetchMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                             quint64 length);
    virtual void changeMemory(MemoryAgent *agent, QObject *editorToken, quint64 address,
                              const QByteArray &data);
    virtual void refreshMemoryViews();
    virtual void openDisassemblerView(const Location &location);
    virtual void fetchDisassembler(DisassemblerAgent *agent) { Q_UNUSED(agent) }
    virtual void activateFrame(int index) { Q_UNUSED(index) }
    virtual void reloadModules() {}
    virtual void inspectModules() {}
    virtual void loadSymbols(const QString &moduleName) { Q_UNUSED(moduleName) }
    virtual void loadStackSymbols() {}
    virtual void loadAllSymbols() {}
    virtual void requestModuleSymbols(const QString &moduleName) { Q_UNUSED(moduleName) }
    virtual void requestSectionsOfModule(const QString &moduleName) { Q_UNUSED(moduleName) }
    virtual void reloadRegisters() {}
    // Refreshes the source file list.
    virtual void requestSourceFiles() {}
    virtual void reloadFullStack() {}
    virtual void loadExtraQmlFrames() {}
    virtual void reloadDebuggingHelpers() {}
    // Refreshes everything the views show, when the views switch to the engine.
    virtual void updateAll() {}
    virtual void setRegisterValue(const QByteArray &name, const QString &value);
    // No capability unless the engine names it.
    virtual bool hasCapability(unsigned capabilities) const;
    virtual void debugLastCommand() {}
    virtual QByteArray qtNamespace() const;
    virtual void takeSnapshot() {}
    virtual void reloadStack() {}
    virtual void refreshLocals();
    virtual bool canSyncBreakpoints() const { return true; }
    virtual void attemptBreakpointSynchronization();
    virtual bool acceptsBreakpoint(Breakpoint breakpoint) const;
    virtual void insertBreakpoint(Breakpoint breakpoint);
    virtual void removeBreakpoint(Breakpoint breakpoint);
    virtual void changeBreakpoint(Breakpoint breakpoint);
    // Whether the log window may send typed commands.
    virtual bool acceptsDebuggerCommands() const { return true; }
    virtual void executeDebuggerCommand(const QString &command, DebuggerLanguage languages);
    virtual void assignValueInDebugger(WatchItem *item, const QString &expression,
                                       const QVariant &value);
    virtual void selectThread(ThreadId threadId) { Q_UNUSED(threadId) }

    // The engine's own models; the views of the current engine show them.
    virtual ModulesHandler *modulesHandler() const;
    virtual RegisterHandler *registerHandler() const;
    virtual StackHandler *stackHandler() const;
    virtual ThreadsHandler *threadsHandler() const;
    virtual WatchHandler *watchHandler() const;
    virtual SourceFilesHandler *sourceFilesHandler() const;
    virtual BreakHandler *breakHandler() const;
    virtual QAbstractItemModel *modulesModel() const;
    virtual QAbstractItemModel *registerModel() const;
    virtual QAbstractItemModel *stackModel() const;
    virtual QAbstractItemModel *threadsModel() const;
    virtual QAbstractItemModel *watchModel() const;
    virtual QAbstractItemModel *sourceFilesModel() const;

    // Channels 9 to 11 also reach the run control's output.
    Q_SLOT virtual void showMessage(const QString &message, int channel = ChannelDebug,
                                    int timeout = -1) const;
    virtual void scheduleResetLocation();
    virtual void gotoLocation(const Location &location);
    // Clears the location mark and the views' highlighting at once.
    virtual void resetLocation();
    Q_SLOT virtual void quitDebugger();
    // The first Abort ends the session as Stop Debugger does; one after an
    // end that is stuck kills the debugger process and ends it at once.
    virtual void abortDebugger();
    // Lets the plugin update its actions and views for the engine's state.
    virtual void updateViews();
    virtual DebuggerEngine *cppEngine() { return nullptr; }
    virtual bool canShowToolTips() const;

    virtual void notifyInferiorIll();
    virtual void notifyEngineSetupOk();
    virtual void notifyEngineSetupFailed();
    virtual void notifyEngineRunFailed();
    virtual void notifyEngineRequestRemoteSetup();
    virtual void notifyRemoteServerRunning(const QByteArray &channel, int pid);
    virtual void notifyEngineRemoteSetupFinished(const RemoteSetupResult &result);
    virtual void notifyInferiorSetupOk();
    virtual void notifyInferiorSetupFailed();
    virtual void notifyEngineRunAndInferiorRunOk();
    virtual void notifyEngineRunAndInferiorStopOk();
    virtual void notifyEngineRunOkAndInferiorUnrunnable();
    virtual void notifyInferiorRunRequested();
    virtual void notifyInferiorRunOk();
    virtual void notifyInferiorRunFailed();
    virtual void notifyInferiorStopOk();
    virtual void notifyInferiorSpontaneousStop();
    virtual void notifyInferiorStopFailed();
    virtual void notifyInferiorExited();
    virtual void notifyInferiorShutdownOk();
    virtual void notifyInferiorShutdownFailed();
    virtual void notifyEngineSpontaneousShutdown();
    virtual void notifyEngineShutdownOk();
    virtual void notifyEngineShutdownFailed();
    virtual void notifyEngineIll();

    // Called only by the queued steps; a real engine overrides all five.
    virtual void setupEngine() {}
    virtual void setupInferior() {}
    virtual void runEngine() {}
    virtual void shutdownInferior() {}
    virtual void shutdownEngine() {}

    virtual void resetInferior() {}
    // The plugin's reset action; engines that can start over override it.
    virtual void restartProgram() {}
    virtual void detachDebugger() {}
    virtual void exitDebugger();
    virtual void executeStep() {}
    virtual void executeStepOut() {}
    virtual void executeNext() {}
    virtual void executeStepI() {}
    virtual void executeNextI() {}
    virtual void executeReturnFromFunction() {}
    virtual void continueInferior() {}
    virtual void interruptInferior() {}
    // The interrupt action: runs the interrupt step at once.
    virtual void requestInterruption();
    virtual void executeRunToLine(const ContextData &data);
    virtual void executeRunToFunction(const QString &functionName);
    virtual void executeJumpToLine(const ContextData &data);
    // Frame up and frame down, clamped to the stack.
    virtual void selectCallerFrame();
    virtual void selectCalledFrame();
    virtual void fetchVariables(const FetchParameters &parameters) { Q_UNUSED(parameters) }
    virtual void setState(DebuggerState state, bool forced = false);

    DebuggerState state() const;
    bool isDying() const;
    DebuggerState goalState() const;
    DebuggerState stateBeforeFailure() const;
    void checkState(DebuggerState wanted, const char *file, int line);
    // How the engine names itself in diagnostics.
    QString diagnosticName() const;

    DebuggerRunControl *runControl() const;
    // No engine of this system is attached to another; tests may pretend one is.
    virtual DebuggerEngine *masterEngine() const { return nullptr; }
    bool isSlaveEngine() const { return masterEngine() != nullptr; }
    bool isMasterEngine() const { return !isSlaveEngine(); }
    const DebuggerRunParameters &runParameters() const;
    DebuggerRunParameters &runParameters();
    Terminal *terminal() const;
    DisassemblerAgent *disassemblerAgent() const;
    MemoryAgent *memoryAgent() const;

    void updateBreakpointMarker(const Breakpoint &breakpoint);
    void removeBreakpointMarker(const Breakpoint &breakpoint);

    virtual void handleRunControlFinished();
    virtual void handleRunControlStartFailed();
    void handleDebuggerProcessFinished(int exitCode, QProcess::ExitStatus exitStatus,
                                       const QString &backendName);

    qint64 inferiorPid() const;
    void notifyInferiorPid(qint64 pid);

    bool actionsEnabled() const;
    static bool actionsEnabledInState(DebuggerState state);
    bool isNativeMixedActive() const;
    bool isNativeMixedActiveFrame() const;
    bool isReverseDebugging() const;
    void nudgeProgress();
    void updateLocalsView(const GdbMi &all);

    // The progress of the session's start, 0 to 1000; -1 when none runs.
    int progressValue() const;

    static QString msgInterrupted();
    static QString msgStopped(const QString &reason = QString());
    static QString msgStoppedBySignal(const QString &meaning, const QString &name);
    static QString msgStoppedByException(const QString &description,
                                         const QString &threadId);
    void showSignalReceivedBox(QString meaning, QString name);
    void showExceptionTriggeredBox(const QString &description);

    // The location mark, or none; read by the views and tests.
    bool hasLocationMarker() const;

    // How the program ended, shown on the status line; the run control says
    // it again when the session is over.
    void showInferiorExitMessage(const QString &message);
    QString inferiorExitMessage() const;

    Q_SLOT void showStatusMessage(const QString &message, int timeout = -1) const;

protected:
    // The second Abort's end of a debugger that does not answer; an engine
    // with a debugger process of its own kills it here.
    virtual void killDebuggerProcess() {}

signals:
    void stateChanged(Debugger::DebuggerState state);
    void stackFrameCompleted();
    void requestRemoteSetup();
    void aboutToNotifyInferiorSetupOk();

private:
    friend class DebuggerEnginePrivate;
    // At the session's end: the engine's breakpoints are New again, or gone
    // when their removal was under way.
    void releaseBreakpoints();

    DebuggerEnginePrivate *d;
};

// Hooks the plugin installs; while unset they do nothing.
using EngineHook = std::function<void(DebuggerEngine *)>;
using MessageHook = std::function<void(const QString &message, int channel, int timeout)>;
void setUpdateActionStateHook(const EngineHook &hook);
void setSessionHooks(const EngineHook &started, const EngineHook &finished);
void setShowMessageHook(const MessageHook &hook);

void updateActionState(DebuggerEngine *engine);
void onSessionStarted(DebuggerEngine *engine);
void onSessionFinished(DebuggerEngine *engine);
void showMessage(const QString &message, int channel, int timeout = -1);

// What an engine factory says while its engine is not part of the build.
void reportEngineNotBuilt(const QString &kind, QStringList *errors);

} // namespace Internal
} // namespace Debugger

Q_DECLARE_METATYPE(Debugger::DebuggerState)
