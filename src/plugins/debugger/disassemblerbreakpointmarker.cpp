#include "disassemblerbreakpointmarker.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
