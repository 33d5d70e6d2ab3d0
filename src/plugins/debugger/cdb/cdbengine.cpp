#include "cdbengine.h"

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
    // The engine itself is not part of this build yet; say so instead of failing silently.
    if (errors)
        errors->append(QCoreApplication::translate(
                           "Debugger", "The %1 engine is not available in this build.")
                           .arg(QLatin1String("CDB")));
    return nullptr;
}

} // namespace Debugger::Internal
