#include "debugmode.h"

namespace Debugger::Internal {

DebugMode::DebugMode() = default;

DebugMode::~DebugMode() = default;

} // namespace Debugger::Internal
