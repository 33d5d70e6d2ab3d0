#include "tarnprojectmanagerplugin.h"

namespace TarnProjectManager::Internal {

bool TarnProjectManagerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void TarnProjectManagerPlugin::extensionsInitialized()
{
}

} // namespace TarnProjectManager::Internal
