#include "debuggertooltipmanager.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

DebuggerToolTipManager::DebuggerToolTipManager() = default;

void DebuggerToolTipManager::closeEveryToolTip()
{
}

void DebuggerToolTipManager::noteDebugModeEntered()
{
    m_debugModeActive = true;
}

void DebuggerToolTipManager::noteDebugModeLeft()
{
    m_debugModeActive = false;
}

void DebuggerToolTipManager::readFromSession()
{
}

void DebuggerToolTipManager::writeToSession()
{
}

// No tool tip holds an engine's values yet, so there is nothing to release,
// refresh or wait for.
void DebuggerToolTipManager::deregisterEngine(DebuggerEngine *engine)
{
    ORB_CHECK(engine);
}

void DebuggerToolTipManager::updateEngine(DebuggerEngine *engine)
{
    ORB_CHECK(engine);
}

void DebuggerToolTipManager::resetLocation()
{
}

DebuggerToolTipContexts DebuggerToolTipManager::waitingToolTips(DebuggerEngine *engine)
{
    ORB_CHECK(engine);
    return {};
}

} // namespace Debugger::Internal
