#include "debuggerrunparameters.h"

#include "debuggerengine.h"

#include <utils/macroexpander.h>

#include <QCoreApplication>
#include <QPointer>

namespace Debugger {

static const int runParametersMetaType
    = qRegisterMetaType<DebuggerRunParameters>("DebuggerRunParameters");

DebuggerRunParameters::DebuggerRunParameters()
{
    Q_UNUSED(runParametersMetaType)
}

namespace Internal {

void registerDebuggedExecutableVariables(DebuggerEngine *engine)
{
    // The expander outlives every engine: hold it guarded, not owned.
    const QPointer<DebuggerEngine> guard(engine);
    Utils::globalMacroExpander()->registerFileVariables(
        "DebuggedExecutable",
        QCoreApplication::translate("Debugger::Internal::DebuggerEngine", "Debugged executable"),
        [guard] { return guard ? guard->runParameters().executable : QString(); });
}

} // namespace Internal
} // namespace Debugger
