#include "registermemoryview.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
