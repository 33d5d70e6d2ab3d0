#include "debuggerrunparameters.h"

namespace Debugger::Internal {

static const int runParametersMetaType
    = qRegisterMetaType<DebuggerRunParameters>("DebuggerRunParameters");

DebuggerRunParameters::DebuggerRunParameters()
{
    Q_UNUSED(runParametersMetaType)
}

} // namespace Debugger::Internal
