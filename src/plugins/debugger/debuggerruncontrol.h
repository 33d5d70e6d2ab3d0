#pragma once

#include <projectexplorer/runconfiguration.h>

namespace ProjectExplorer { class Kit; }

namespace Debugger {

namespace Internal {
class DebuggerEngine;
class DebuggerRunParameters;
}

// Runs one debugging session; owns its engine.
class DebuggerRunControl : public ProjectExplorer::RunControl
{
    Q_OBJECT

public:
    DebuggerRunControl(ProjectExplorer::RunConfiguration *runConfiguration,
                       Internal::DebuggerEngine *engine, Core::Id runMode);
    ~DebuggerRunControl() override;

    void start() override;
    bool promptToStop(bool *optionalPrompt = nullptr) const override;
    StopResult stop() override;
    bool isRunning() const override;
    QString displayName() const override;

    Internal::DebuggerEngine *engine() const { return m_engine; }

    // Called by the engine once it reached DebuggerFinished.
    void handleDebuggingFinished();

private:
    Internal::DebuggerEngine *m_engine;
    bool m_running = false;
};

namespace Internal {

using EngineCreator = std::function<DebuggerEngine *(const DebuggerRunParameters &parameters,
                                                     QStringList *errors)>;
// The engines install their creator; without one no session can start.
void setEngineCreator(const EngineCreator &creator);

// Completes parameters from a kit and the settings; false with the reasons when it cannot.
bool fillParameters(DebuggerRunParameters *parameters, const ProjectExplorer::Kit *kit,
                    QString *errorMessage);

DebuggerRunControl *createDebuggerRunControl(const DebuggerRunParameters &parameters,
                                             ProjectExplorer::RunConfiguration *runConfiguration,
                                             QString *errorMessage, Core::Id runMode);

} // namespace Internal

// Completes a copy of the parameters from the kit (or one chosen) and starts the session.
DebuggerRunControl *scheduleDebugRun(const Internal::DebuggerRunParameters &parameters,
                                     ProjectExplorer::Kit *kit);

} // namespace Debugger
