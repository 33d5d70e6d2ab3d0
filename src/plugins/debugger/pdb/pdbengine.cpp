#include "pdbengine.h"

#include "../debuggerengine.h"
#include "../debuggerrunparameters.h"

namespace Debugger::Internal {

DebuggerEngine *makePdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(runParameters)
    // The engine itself is not part of this build yet.
    reportEngineNotBuilt(QLatin1String("Python debugger"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
