#include "gdbengine.h"

#include "../contextdata.h"

namespace Debugger::Internal {

void GdbEngine::executeStep() {}
void GdbEngine::executeStepOut() {}
void GdbEngine::executeNext() {}
void GdbEngine::executeStepI() {}
void GdbEngine::executeNextI() {}
void GdbEngine::executeReturnFromFunction() {}
void GdbEngine::continueInferior() {}
void GdbEngine::interruptInferior() {}
void GdbEngine::executeRunToLine(const ContextData &data) { Q_UNUSED(data) }
void GdbEngine::executeRunToFunction(const QString &functionName) { Q_UNUSED(functionName) }
void GdbEngine::executeJumpToLine(const ContextData &data) { Q_UNUSED(data) }
void GdbEngine::continueInferiorInternal() {}
void GdbEngine::interruptLocalInferior(qint64 pid) { Q_UNUSED(pid) }
QByteArray GdbEngine::contextLocation(const ContextData &data) const { Q_UNUSED(data) return {}; }
QByteArray GdbEngine::addressLocation(quint64 address) { Q_UNUSED(address) return {}; }
QString GdbEngine::shortFileLocation(const QString &fileName) const { return fileName; }
void GdbEngine::handleInterruptDeviceInferior(const QString &error) { Q_UNUSED(error) }
void GdbEngine::handleExecuteContinue(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleStepReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleNextReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleJumpReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleRunToLineReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleExecuteReturn(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::reportExecutionError(const QString &message) { Q_UNUSED(message) }
bool GdbEngine::isMixedQmlFrame() const { return false; }

} // namespace Debugger::Internal
