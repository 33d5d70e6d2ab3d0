#pragma once

#include <projectexplorer/runconfiguration.h>

namespace Debugger::Internal {

// Makes the run controls of the two debug run modes.
class DebuggerRunControlFactory : public ProjectExplorer::IRunControlFactory
{
    Q_OBJECT

public:
    explicit DebuggerRunControlFactory(QObject *parent);

    bool canRun(ProjectExplorer::RunConfiguration *runConfiguration,
                Core::Id mode) const override;
    ProjectExplorer::RunControl *create(ProjectExplorer::RunConfiguration *runConfiguration,
                                        Core::Id mode, QString *errorMessage) override;
    ProjectExplorer::IRunConfigurationAspect *createRunConfigurationAspect(
        ProjectExplorer::RunConfiguration *rc) override;
};

} // namespace Debugger::Internal
