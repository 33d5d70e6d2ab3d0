#include "debuggerrunparameters.h"

namespace Debugger {

static const int runParametersMetaType
    = qRegisterMetaType<DebuggerRunParameters>("DebuggerRunParameters");

DebuggerRunParameters::DebuggerRunParameters()
{
    Q_UNUSED(runParametersMetaType)
}

namespace Internal {

void registerDebuggedExecutableVariables(DebuggerEngine *engine)
{
    Q_UNUSED(engine)
}

} // namespace Internal
} // namespace Debugger
