/*
 * Gives the engine's view operations (locals, stack, registers, threads, breakpoint notices)
 * bodies that do nothing: a call returns at once, sends no command and changes no state. Q_UNUSED
 * is there to keep the compiler quiet about the ignored parameters.
 */
#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::fetchVariables(const FetchParameters &parameters) { Q_UNUSED(parameters) }
void GdbEngine::updateLocals() {}
void GdbEngine::activateFrame(int index) { Q_UNUSED(index) }
void GdbEngine::selectThread(ThreadId threadId) { Q_UNUSED(threadId) }
void GdbEngine::updateAll() {}
void GdbEngine::loadAllSymbols() {}
void GdbEngine::reloadRegisters() {}
void GdbEngine::reloadStack() {}
void GdbEngine::reloadFullStack() {}
void GdbEngine::createFullBacktrace() {}
void GdbEngine::handleBreakpointNotice(const QByteArray &asyncClass, const GdbMi &result)
{
    Q_UNUSED(asyncClass) Q_UNUSED(result)
}
void GdbEngine::updateInterpreterBreakpoint(const GdbMi &data) { Q_UNUSED(data) }
void GdbEngine::handleThreadInfo(const DebuggerResponse &response) { Q_UNUSED(response) }

} // namespace Debugger::Internal
