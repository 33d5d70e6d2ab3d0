#pragma once

#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {
class DebuggerEngine;

// One of the two LLDB engines, by FORCE_LLDBENGINE and the debugger's major version.
DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
