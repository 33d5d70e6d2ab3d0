#pragma once

#include "debuggerengine.h"
#include "debuggerrunparameters.h"

#include <projectexplorer/runconfiguration.h>

#include <functional>

namespace ProjectExplorer { class Kit; }

namespace Debugger {

// One debugging session as the project explorer sees it; owns its engine.
class DebuggerRunControl : public ProjectExplorer::RunControl
{
    Q_OBJECT

public:
    DebuggerRunControl(ProjectExplorer::RunConfiguration *runConfiguration,
                       Internal::DebuggerEngine *engine);
    ~DebuggerRunControl() override;

    void start() override;
    bool promptToStop(bool *optionalPrompt = nullptr) const override;
    StopResult stop() override;
    bool isRunning() const override;
    QString displayName() const override;

    Internal::DebuggerEngine *engine() const { return m_engine; }

    // Called by the engine: its set-up failed, or the session is over.
    void reportStartFailed();
    void reportDebuggingFinished();

    // The boxes can be replaced, for tests. The stop question gets title, text
    // and the optional prompt flag and answers "go on stopping"; the breakpoint
    // warning gets title, text, check-box text and check state and returns the
    // new check state. An empty function restores the real box.
    using StopQuestion = std::function<bool(const QString &title, const QString &text,
                                            bool *optionalPrompt)>;
    using CheckableInformation = std::function<bool(const QString &title, const QString &text,
                                                    const QString &checkBoxText, bool checked)>;
    static void setStopQuestion(const StopQuestion &question);
    static void setCheckableInformation(const CheckableInformation &box);

signals:
    void requestRemoteSetup();
    void aboutToNotifyInferiorSetupOk();
    void stateChanged(Debugger::DebuggerState state);

public slots:
    void notifyInferiorExited();

private:
    void onFinished();
    void warnAboutRefusedBreakpoints();

    Internal::DebuggerEngine *m_engine;
    bool m_running = false;
};

namespace Internal {

using EngineCreator = std::function<DebuggerEngine *(const DebuggerRunParameters &parameters,
                                                     QStringList *errors)>;
// Replaces the engine factories, for tests; an empty function restores them.
void setEngineCreator(const EngineCreator &creator);

// "Gdb engine", "Cdb engine", ..., "No engine" for types without an engine.
QString engineKindName(qint32 engineType);

// The engine factory of that type, or null with "Unknown debugger type" in errors.
DebuggerEngine *createEngine(qint32 engineType, const DebuggerRunParameters &parameters,
                             QStringList *errors);

// Completes parameters from the run configuration (when given), the kit (or one
// chosen) and the project; false with the reasons, one per line, when it cannot.
bool fillParameters(DebuggerRunParameters *parameters, const ProjectExplorer::Kit *kit,
                    QString *errorMessage,
                    ProjectExplorer::RunConfiguration *runConfiguration = nullptr);

// The engine for completed parameters, wrapped in a run control; null with the reasons.
DebuggerRunControl *createDebuggerRunControl(const DebuggerRunParameters &parameters,
                                             ProjectExplorer::RunConfiguration *runConfiguration,
                                             QString *errorMessage, Core::Id runMode);

// The run road: completes fresh parameters from the run configuration and makes the run control.
DebuggerRunControl *createDebuggerRunControl(ProjectExplorer::RunConfiguration *runConfiguration,
                                             Core::Id runMode, QString *errorMessage);

} // namespace Internal

// Completes a copy of the parameters from the kit (or one chosen) and starts the session.
DebuggerRunControl *scheduleDebugRun(const Internal::DebuggerRunParameters &parameters,
                                     ProjectExplorer::Kit *kit);

} // namespace Debugger
