#pragma once

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

// Examines the session's executable before the engine sets up: lists ELF
// sections in the log, warns about builds without debug information and adds
// source path mappings found from the pattern mappings. Never stops the session.
void validateExecutable(DebuggerRunParameters &runParameters);

} // namespace Internal
} // namespace Debugger
