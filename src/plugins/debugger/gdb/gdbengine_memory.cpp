#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::reloadRegisters() {}

} // namespace Debugger::Internal
