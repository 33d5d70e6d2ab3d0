#include "gdbplainengine.h"

namespace Debugger::Internal {

GdbPlainEngine::GdbPlainEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{
    connect(&m_outputCollector, &OutputCollector::byteDelivery, this,
            &GdbEngine::readDebugeeOutput);
}

void GdbPlainEngine::setupEngine() {}
void GdbPlainEngine::setupInferior() {}
void GdbPlainEngine::runEngine() {}
void GdbPlainEngine::shutdownEngine() {}
void GdbPlainEngine::interruptInferior2() {}
void GdbPlainEngine::handleGdbStartFailure() { m_outputCollector.shutdown(); }
void GdbPlainEngine::handleFileExecAndSymbols(const DebuggerResponse &response) { Q_UNUSED(response) }
void GdbPlainEngine::handleExecRun(const DebuggerResponse &response) { Q_UNUSED(response) }

} // namespace Debugger::Internal
