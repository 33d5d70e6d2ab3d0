#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::fetchVariables(const FetchParameters &parameters) { Q_UNUSED(parameters) }
void GdbEngine::updateLocals() {}

} // namespace Debugger::Internal
