#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::updateAll()
{
    runCommand(DebuggerCommand("-thread-info",
                               [this](const DebuggerResponse &r) { handleThreadInfo(r); }));
}

} // namespace Debugger::Internal
