#include "gdbattachengine.h"

#include "gdbengine.h"

#include "../debuggerengine.h"

#include <QCoreApplication>

namespace Debugger::Internal {

DebuggerEngine *makeGdbAttachEngine(const DebuggerRunParameters &, QStringList *errors)
{
    reportEngineNotBuilt(QCoreApplication::translate("Debugger", "GDB attach"), errors);
    return nullptr;
}

} // namespace Debugger::Internal
