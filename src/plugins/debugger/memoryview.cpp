#include "memoryview.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
