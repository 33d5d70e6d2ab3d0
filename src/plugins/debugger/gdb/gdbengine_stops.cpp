#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::handleAsyncOutput(const QByteArray &asyncClass, const GdbMi &result)
{
    Q_UNUSED(asyncClass) Q_UNUSED(result)
}
QString GdbEngine::normalizeReportedPath(const QString &fileName) { return fileName; }
QByteArray GdbEngine::interruptSignalName(const ProjectExplorer::Abi &abi)
{
    Q_UNUSED(abi) return "SIGINT";
}
void GdbEngine::handleStoppedRecord(const GdbMi &data) { Q_UNUSED(data) }
void GdbEngine::processStop(const GdbMi &data) { Q_UNUSED(data) }
void GdbEngine::reportStopReason(const GdbMi &data) { Q_UNUSED(data) }
void GdbEngine::handleStop2() {}
void GdbEngine::noteThreadGroupCreated(const GdbMi &result) { Q_UNUSED(result) }
void GdbEngine::noteThreadGroupExited(const GdbMi &result) { Q_UNUSED(result) }
void GdbEngine::takeInferiorPidFromOutput(const QByteArray &capture) { Q_UNUSED(capture) }

} // namespace Debugger::Internal
