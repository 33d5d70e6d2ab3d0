#include "debuggeractions.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
