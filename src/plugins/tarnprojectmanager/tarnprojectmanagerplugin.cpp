#include "tarnprojectmanagerplugin.h"

#include "tarnbuildconfiguration.h"
#include "tarnbuildstep.h"
#include "tarncleanstep.h"
#include "tarndeployconfigurationfactory.h"
#include "tarninstallstep.h"
#include "tarnmanager.h"
#include "tarnrunconfiguration.h"

#include <utils/mimetypes/mimedatabase.h>

namespace TarnProjectManager::Internal {

bool TarnProjectManagerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    Utils::MimeDatabase::addMimeTypes(
        QLatin1String(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml"));

    addAutoReleasedObject(new TarnManager);
    addAutoReleasedObject(new TarnBuildConfigurationFactory);
    addAutoReleasedObject(new TarnBuildStepFactory);
    addAutoReleasedObject(new TarnCleanStepFactory);
    addAutoReleasedObject(new TarnInstallStepFactory);
    addAutoReleasedObject(new TarnDeployConfigurationFactory);
    addAutoReleasedObject(new TarnRunConfigurationFactory);
    return true;
}

void TarnProjectManagerPlugin::extensionsInitialized()
{
}

} // namespace TarnProjectManager::Internal
