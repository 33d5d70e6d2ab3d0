#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::loadAllSymbols() {}

} // namespace Debugger::Internal
