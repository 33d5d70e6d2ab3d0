#include "registerdelegate.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
