#pragma once

#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {
class DebuggerEngine;

// The CDB engine; null with a reason in errors for parameters without a start mode.
DebuggerEngine *createCdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
