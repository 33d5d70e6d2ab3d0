#include "pdbengine.h"

#include "../debuggerrunparameters.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *makePdbEngine(const DebuggerRunParameters &runParameters, QStringList *errors)
{
    Q_UNUSED(runParameters)
    // The engine itself is not part of this build yet; say so instead of failing silently.
    if (errors)
        errors->append(QCoreApplication::translate(
                           "Debugger", "The %1 engine is not available in this build.")
                           .arg(QLatin1String("Python debugger")));
    return nullptr;
}

} // namespace Debugger::Internal
