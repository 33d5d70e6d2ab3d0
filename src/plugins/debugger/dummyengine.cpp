/*
 * Stands in as an engine without a session: it refuses breakpoints, ignores thread selection and
 * answers capability questions from the current project's active run configuration.
 */
#include "dummyengine.h"

#include "debuggerrunconfigurationaspect.h"

#include <projectexplorer/project.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/target.h>
#include <utils/orbassert.h>

namespace Debugger::Internal {

DummyEngine::DummyEngine() : DebuggerEngine(DebuggerRunParameters()) {}

DummyEngine::~DummyEngine() = default;

bool DummyEngine::hasCapability(unsigned capabilities) const
{
    ProjectExplorer::Project *project = ProjectExplorer::ProjectTree::currentProject();
    // Having no project is a normal state, so it is answered quietly, before the asserted lookups.
    if (!project)
        return false;
    ProjectExplorer::Target *target = project->activeTarget();
    ORB_ASSERT(target, return false);
    ProjectExplorer::RunConfiguration *activeRc = target->activeRunConfiguration();
    ORB_ASSERT(activeRc, return false);

    // What could be done before a session starts, as far as the language tells.
    auto aspect = activeRc->extraAspect<DebuggerRunConfigurationAspect>();
    // One shared bit is enough: a query for 0x401 succeeds through 0x400, even though 0x1 is not
    // in the mask.
    if (aspect && aspect->useCppDebugger())
        return (capabilities & 0x441400u) != 0;
    // Also reached when the run configuration has no debugger aspect.
    return (capabilities & 0x8000u) != 0;
}

bool DummyEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    Q_UNUSED(breakpoint)
    return false;
}

void DummyEngine::selectThread(ThreadId threadId)
{
    Q_UNUSED(threadId)
}

} // namespace Debugger::Internal
