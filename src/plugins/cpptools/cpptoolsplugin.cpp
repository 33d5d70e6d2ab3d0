#include "cpptoolsplugin.h"

namespace CppTools::Internal {

bool CppToolsPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    return true;
}

void CppToolsPlugin::extensionsInitialized()
{
}

} // namespace CppTools::Internal
