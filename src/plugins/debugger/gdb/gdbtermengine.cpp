#include "gdbtermengine.h"

#include "gdbengine.h"

#include "../debuggerengine.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *makeGdbTermEngine(const DebuggerRunParameters &, QStringList *errors)
{
    reportEngineNotBuilt(QCoreApplication::translate("Debugger", "GDB terminal"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
