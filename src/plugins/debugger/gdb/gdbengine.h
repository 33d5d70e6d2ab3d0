#pragma once

#include <QStringList>

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {
class DebuggerEngine;

// The GDB engine for the start mode: attach, core, remote server, terminal or plain.
DebuggerEngine *makeGdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors = nullptr);

} // namespace Internal
} // namespace Debugger
