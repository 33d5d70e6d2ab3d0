#pragma once

namespace Debugger::Internal {

} // namespace Debugger::Internal
