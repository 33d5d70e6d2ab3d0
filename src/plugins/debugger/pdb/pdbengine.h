#pragma once

#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {
class DebuggerEngine;

// The Python debugger engine.
DebuggerEngine *makePdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
