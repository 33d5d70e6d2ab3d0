#include "debuggerpluginprivate.h"

#include <QVariant>

namespace Debugger::Internal {

void DebuggerPluginPrivate::updateActionState(DebuggerEngine *) {}
void DebuggerPluginPrivate::resetActionsToInitialState() {}
void DebuggerPluginPrivate::onStartupProjectChanged(ProjectExplorer::Project *) {}
void DebuggerPluginPrivate::onCurrentEditorChanged(Core::IEditor *) {}
void DebuggerPluginPrivate::onProjectExplorerSettingsChanged() {}
void DebuggerPluginPrivate::onReverseDebuggingSettingChanged(const QVariant &) {}
void DebuggerPluginPrivate::onThreadBoxActivated(int) {}
void DebuggerPluginPrivate::reloadModulesOnShow(bool) {}
void DebuggerPluginPrivate::reloadRegistersOnShow(bool) {}
void DebuggerPluginPrivate::reloadSourceFilesOnShow(bool) {}
void DebuggerPluginPrivate::toggleBreakpointAtCursor() {}
void DebuggerPluginPrivate::startAndDebugApplication() {}
void DebuggerPluginPrivate::attachCore() {}
void DebuggerPluginPrivate::attachToRemoteServer() {}
void DebuggerPluginPrivate::startRemoteServerAndAttachToProcess() {}
void DebuggerPluginPrivate::attachToRunningApplication() {}
void DebuggerPluginPrivate::attachToUnstartedApplication() {}
void DebuggerPluginPrivate::attachToQmlPort() {}
void DebuggerPluginPrivate::attachToRemoteCdb() {}
void DebuggerPluginPrivate::updateDebugActions() {}
void DebuggerPluginPrivate::handleExecDetach() {}
void DebuggerPluginPrivate::handleExecContinue() {}
void DebuggerPluginPrivate::handleExecInterrupt() {}
void DebuggerPluginPrivate::handleAbort() {}
void DebuggerPluginPrivate::handleReset() {}
void DebuggerPluginPrivate::handleExecStep() {}
void DebuggerPluginPrivate::handleExecNext() {}
void DebuggerPluginPrivate::handleExecStepOut() {}
void DebuggerPluginPrivate::handleExecReturn() {}
void DebuggerPluginPrivate::handleExecJumpToLine() {}
void DebuggerPluginPrivate::handleExecRunToLine() {}
void DebuggerPluginPrivate::handleExecRunToSelectedFunction() {}
void DebuggerPluginPrivate::handleAddToWatchWindow() {}
void DebuggerPluginPrivate::handleExecExit() {}
void DebuggerPluginPrivate::handleFrameDown() {}
void DebuggerPluginPrivate::handleFrameUp() {}
void DebuggerPluginPrivate::handleOperateByInstructionTriggered(bool) {}

} // namespace Debugger::Internal
