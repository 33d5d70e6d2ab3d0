#include "gdbcoreengine.h"

#include "gdbengine.h"

#include "../debuggerengine.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *makeGdbCoreEngine(const DebuggerRunParameters &, QStringList *errors)
{
    reportEngineNotBuilt(QCoreApplication::translate("Debugger", "GDB core file"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
