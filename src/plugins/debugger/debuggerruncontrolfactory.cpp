#include "debuggerruncontrolfactory.h"

#include "debuggerrunconfigurationaspect.h"
#include "debuggerruncontrol.h"

#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <utils/orbassert.h>

using namespace ProjectExplorer;

namespace Debugger::Internal {

DebuggerRunControlFactory::DebuggerRunControlFactory(QObject *parent)
    : IRunControlFactory(parent)
{
}

bool DebuggerRunControlFactory::canRun(RunConfiguration *runConfiguration, Core::Id mode) const
{
    if (mode != Constants::DEBUG_RUN_MODE && mode != Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN)
        return false;
    if (!runConfiguration)
        return false;
    return qobject_cast<LocalApplicationRunConfiguration *>(runConfiguration)
           || runConfiguration->property("mainScript").toString().endsWith(QLatin1String(".py"));
}

RunControl *DebuggerRunControlFactory::create(RunConfiguration *runConfig, Core::Id mode,
                                              QString *errorMessage)
{
    const Core::Id DebugRunMode(Constants::DEBUG_RUN_MODE);
    const Core::Id DebugRunModeWithBreakOnMain(Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN);
    ORB_ASSERT(runConfig, return nullptr);
    ORB_ASSERT(mode == DebugRunMode || mode == DebugRunModeWithBreakOnMain, return nullptr);
    return createDebuggerRunControl(runConfig, mode, errorMessage);
}

IRunConfigurationAspect *DebuggerRunControlFactory::createRunConfigurationAspect(
    RunConfiguration *rc)
{
    return new DebuggerRunConfigurationAspect(rc);
}

} // namespace Debugger::Internal
