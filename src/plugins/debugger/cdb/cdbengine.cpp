#include "cdbengine.h"

#include "../debuggerengine.h"
#include "../debuggerrunparameters.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *createCdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    if (runParameters.startMode == NoStartMode) {
        if (errors)
            errors->append(QCoreApplication::translate(
                "Debugger", "Internal error: Invalid start parameters passed for the CDB engine."));
        return nullptr;
    }
    // The engine itself is not part of this build yet.
    reportEngineNotBuilt(QLatin1String("CDB"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
