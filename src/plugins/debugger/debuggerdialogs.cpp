#include "debuggerdialogs.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
