#include "debuggermainwindow.h"

namespace Debugger::Internal {

} // namespace Debugger::Internal
