#pragma once

#include "debuggerengine.h"

#include <QFutureInterface>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace TextEditor { class TextMark; }

namespace Debugger {
namespace Internal {

// The engine's private part: the session's state, its models and agents.
// Its slots are the queued steps, invoked through zero-delay timers.
class DebuggerEnginePrivate : public QObject
{
    Q_OBJECT

public:
    DebuggerEnginePrivate(DebuggerEngine *engine, const DebuggerRunParameters &parameters);
    ~DebuggerEnginePrivate() override;

    DebuggerState state() const { return m_state; }
    QString diagnosticName() const { return m_engine->diagnosticName(); }
    void setRemoteSetupState(RemoteSetupState state);
    RemoteSetupState remoteSetupState() const { return m_remoteSetupState; }
    void setProgressValue(int value);
    void reportProgressFinished(bool cancelled);

public slots:
    void doSetupEngine();
    void doSetupInferior();
    void doRunEngine();
    void doShutdownEngine();
    void doShutdownInferior();
    void doInterruptInferior();
    void doFinishDebugger();
    void reloadDisassembly();
    void queueSetupEngine();
    void queueSetupInferior();
    void queueRunEngine();
    void queueShutdownEngine();
    void queueShutdownInferior();
    void queueFinishDebugger();
    // Ends the session whatever the engine is waiting for.
    void finishByForce();
    void raiseApplication();
    // Both in debuggerengine_location.cpp.
    void scheduleResetLocation();
    void resetLocation();

public:
    DebuggerEngine *m_engine;
    QPointer<DebuggerRunControl> m_runControl; // not owned
    DebuggerRunParameters m_runParameters;
    DebuggerState m_state = DebuggerNotReady;
    DebuggerState m_stateBeforeFailure = DebuggerNotReady;
    DebuggerState m_goalState = DebuggerNotReady;
    RemoteSetupState m_remoteSetupState = RemoteSetupNone;
    // The terminal and the agents are children of the private part.
    Terminal *m_terminal = nullptr;
    qint64 m_inferiorPid = 0;
    std::unique_ptr<ModulesHandler> m_modulesHandler;
    std::unique_ptr<RegisterHandler> m_registerHandler;
    std::unique_ptr<SourceFilesHandler> m_sourceFilesHandler;
    std::unique_ptr<StackHandler> m_stackHandler;
    std::unique_ptr<ThreadsHandler> m_threadsHandler;
    std::unique_ptr<WatchHandler> m_watchHandler;
    QFutureInterface<void> m_progress;
    bool m_progressRunning = false;
    DisassemblerAgent *m_disassemblerAgent = nullptr;
    MemoryAgent *m_memoryAgent = nullptr;
    std::unique_ptr<TextEditor::TextMark> m_locationMark; // a LocationMark, or none
    QTimer m_locationTimer; // the 80 ms deferred location reset
    QHash<QByteArray, quint32> m_typeSizeCache;
    QByteArray m_qtNamespace;
    QString m_inferiorExitMessage;
};

} // namespace Internal
} // namespace Debugger
