#include "debuggerruncontrolfactory.h"

#include "debuggerrunconfigurationaspect.h"
#include "debuggerruncontrol.h"
#include "debuggerrunparameters.h"

#include <projectexplorer/environmentaspect.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>
#include <utils/orbassert.h>

using namespace ProjectExplorer;

namespace Debugger::Internal {

DebuggerRunControlFactory::DebuggerRunControlFactory(QObject *parent)
    : IRunControlFactory(parent)
{
}

bool DebuggerRunControlFactory::canRun(RunConfiguration *runConfiguration, Core::Id mode) const
{
    return runConfiguration
        && (mode == Constants::DEBUG_RUN_MODE
            || mode == Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN);
}

RunControl *DebuggerRunControlFactory::create(RunConfiguration *runConfiguration, Core::Id mode,
                                              QString *errorMessage)
{
    ORB_ASSERT(runConfiguration, return nullptr);
    ORB_ASSERT(canRun(runConfiguration, mode), return nullptr);

    DebuggerRunParameters rp;
    rp.displayName = runConfiguration->displayName();
    rp.breakOnMain = mode == Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN;
    if (auto local = qobject_cast<LocalApplicationRunConfiguration *>(runConfiguration)) {
        rp.startMode = StartProjectProgram;
        rp.executable = local->executable();
        rp.processArgs = local->commandLineArguments();
        rp.workingDirectory = local->workingDirectory();
        rp.useTerminal = local->runMode() == ApplicationLauncher::Console;
        if (auto environment = local->extraAspect<EnvironmentAspect>())
            rp.environment = environment->environment();
    }
    if (auto aspect = runConfiguration->extraAspect<DebuggerRunConfigurationAspect>()) {
        if (aspect->useCppDebugger())
            rp.languages |= 1;
        if (aspect->useQmlDebugger())
            rp.languages |= 2;
    }
    Target *target = runConfiguration->target();
    if (const Project *project = target ? target->project() : nullptr) {
        rp.projectSourceDirectory = project->projectDirectory().toString();
        rp.projectSourceFiles = project->files(Project::ExcludeGeneratedFiles);
    }
    if (!fillParameters(&rp, target ? target->kit() : nullptr, errorMessage))
        return nullptr;
    return createDebuggerRunControl(rp, runConfiguration, errorMessage, mode);
}

IRunConfigurationAspect *DebuggerRunControlFactory::createRunConfigurationAspect(
    RunConfiguration *rc)
{
    return new DebuggerRunConfigurationAspect(rc);
}

} // namespace Debugger::Internal
