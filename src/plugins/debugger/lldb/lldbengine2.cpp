#include "lldbengine2.h"

namespace Debugger::Internal {

LldbEngine2::LldbEngine2(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("LldbEngine2"));
}

void LldbEngine2::setupEngine()
{
    showMessage(QLatin1String("LldbEngine2 is not available in this build."), ChannelError);
    notifyEngineSetupFailed();
}

} // namespace Debugger::Internal
