#include "projectexplorerplugin.h"

namespace ProjectExplorer {

bool ProjectExplorerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void ProjectExplorerPlugin::extensionsInitialized()
{
}

} // namespace ProjectExplorer
