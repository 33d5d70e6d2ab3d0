#include "disassemblerlines.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
