#pragma once

#include <QtGlobal>

namespace Debugger::Internal {

// Whether a debugger is attached to the local process; false when the
// process cannot be queried.
bool isProcessUnderDebugger(qint64 pid);

} // namespace Debugger::Internal
