#include "wizardsplugin.h"

namespace Wizards::Internal {

bool WizardsPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void WizardsPlugin::extensionsInitialized()
{
}

} // namespace Wizards::Internal
