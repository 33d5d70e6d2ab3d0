#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::shutdownInferior() {}
void GdbEngine::detachDebugger() {}
void GdbEngine::abortDebugger() {}
QString GdbEngine::gdbProcessErrorText(QProcess::ProcessError error) const
{
    Q_UNUSED(error) return QString();
}
void GdbEngine::handleGdbFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode) Q_UNUSED(exitStatus)
}
void GdbEngine::handleGdbError(QProcess::ProcessError error) { Q_UNUSED(error) }
void GdbEngine::shutdownGdbProcess() {}
void GdbEngine::handleInferiorShutdownReply(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbEngine::handleGdbExit(const DebuggerResponse &response) { Q_UNUSED(response) }

} // namespace Debugger::Internal
