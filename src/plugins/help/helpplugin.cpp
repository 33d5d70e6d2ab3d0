#include "helpplugin.h"

namespace Help::Internal {

bool HelpPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void HelpPlugin::extensionsInitialized()
{
}

} // namespace Help::Internal
