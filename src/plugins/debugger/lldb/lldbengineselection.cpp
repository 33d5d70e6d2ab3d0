#include "lldbengineselection.h"

#include "../debuggerengine.h"
#include "../debuggerrunparameters.h"

namespace Debugger::Internal {

DebuggerEngine *createLldbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(runParameters)
    // The engine itself is not part of this build yet.
    reportEngineNotBuilt(QLatin1String("LLDB"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
