#include "debuggertooltipmanager.h"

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

} // namespace Debugger::Internal
