#include "lldbengine.h"

namespace Debugger::Internal {

LldbEngine::LldbEngine(const DebuggerRunParameters &parameters)
    : DebuggerEngine(parameters)
{
    setObjectName(QLatin1String("LldbEngine"));
}

void LldbEngine::setupEngine()
{
    showMessage(QLatin1String("LldbEngine is not available in this build."), ChannelError);
    notifyEngineSetupFailed();
}

} // namespace Debugger::Internal
