#include "gdbengine.h"

#include "gdbplainengine.h"

namespace Debugger::Internal {

DebuggerEngine *makeGdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(errors)
    return new GdbPlainEngine(runParameters);
}

bool GdbEngine::hasCapability(unsigned capabilities) const { Q_UNUSED(capabilities) return false; }
bool GdbEngine::acceptsBreakpointChangesInState() const { return false; }
void GdbEngine::reloadDebuggingHelpers() {}
void GdbEngine::restartProgram() { restartInferior(); }
QString GdbEngine::gdbExecutable(const DebuggerRunParameters &parameters)
{
    return parameters.debuggerCommand;
}
QMap<QString, QString> GdbEngine::mergeSourcePathMaps() const { return {}; }
void GdbEngine::startGdbProcess(const QStringList &extraArguments) { Q_UNUSED(extraArguments) }
bool GdbEngine::prepareInferiorArguments() { return true; }
void GdbEngine::applyInferiorEnvironment() {}
void GdbEngine::continueInferiorSetup() {}
void GdbEngine::restartInferior() {}
void GdbEngine::handleSetupFailure(const QString &message, Core::Id settingsPage)
{
    Q_UNUSED(message) Q_UNUSED(settingsPage)
}
void GdbEngine::reportInferiorSetupFailure(const QString &message) { Q_UNUSED(message) }
void GdbEngine::handleVersionReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleDebugFileDirectoryReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleDumperSetupReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::loadInitScript() {}
bool GdbEngine::canStartQuickly() const { return false; }
void GdbEngine::finishInferiorSetup() {}

} // namespace Debugger::Internal
