#include "genericprojectplugin.h"

namespace GenericProjectManager::Internal {

bool GenericProjectPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void GenericProjectPlugin::extensionsInitialized()
{
}

} // namespace GenericProjectManager::Internal
