#include "gdbremoteserverengine.h"

#include "gdbengine.h"

#include "../debuggerengine.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *makeGdbRemoteServerEngine(const DebuggerRunParameters &, QStringList *errors)
{
    reportEngineNotBuilt(QCoreApplication::translate("Debugger", "GDB remote"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
