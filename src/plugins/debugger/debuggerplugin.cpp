#include "debuggerplugin.h"

namespace Debugger::Internal {

bool DebuggerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void DebuggerPlugin::extensionsInitialized()
{
}

} // namespace Debugger::Internal
