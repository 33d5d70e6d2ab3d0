#include "tarndeployconfigurationfactory.h"

#include "tarninstallstep.h"
#include "tarnproject.h"

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/target.h>

#include <QCoreApplication>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

const char DEPLOY_CONFIGURATION_ID[] = "Tarn.Deploy";

QString installDisplayName()
{
    return QCoreApplication::translate("Tarn", "Tarn Install");
}

} // namespace

TarnDeployConfiguration::TarnDeployConfiguration(Target *target, Core::Id id)
    : DeployConfiguration(target, id)
{
}

TarnDeployConfiguration::TarnDeployConfiguration(Target *target, DeployConfiguration *source)
    : DeployConfiguration(target, source)
{
    cloneSteps(source);
}

TarnInstallStep *TarnDeployConfiguration::installStep() const
{
    for (BuildStep *step : stepList()->steps()) {
        if (auto installStep = qobject_cast<TarnInstallStep *>(step))
            return installStep;
    }
    return nullptr;
}

TarnDeployConfigurationFactory::TarnDeployConfigurationFactory(QObject *parent)
    : DeployConfigurationFactory(parent)
{
    setObjectName(QLatin1String("TarnDeployConfiguration"));
}

QList<Core::Id> TarnDeployConfigurationFactory::availableCreationIds(Target *parent) const
{
    if (qobject_cast<TarnProject *>(parent->project())
        && DeviceKitInformation::deviceId(parent->kit())
               == ProjectExplorer::Constants::DESKTOP_DEVICE_ID) {
        return {Core::Id(DEPLOY_CONFIGURATION_ID)};
    }
    return {};
}

QString TarnDeployConfigurationFactory::displayNameForId(Core::Id id) const
{
    if (id == DEPLOY_CONFIGURATION_ID)
        return installDisplayName();
    return QString();
}

bool TarnDeployConfigurationFactory::canCreate(Target *parent, Core::Id id) const
{
    return availableCreationIds(parent).contains(id);
}

DeployConfiguration *TarnDeployConfigurationFactory::create(Target *parent, Core::Id id)
{
    // The user adds an install step through its factory.
    auto dc = new TarnDeployConfiguration(parent, id);
    dc->setDisplayName(installDisplayName());
    return dc;
}

bool TarnDeployConfigurationFactory::canRestore(Target *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

DeployConfiguration *TarnDeployConfigurationFactory::restore(Target *parent,
                                                             const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto dc = new TarnDeployConfiguration(parent, idFromMap(map));
    if (dc->fromMap(map))
        return dc;
    delete dc;
    return nullptr;
}

bool TarnDeployConfigurationFactory::canClone(Target *parent, DeployConfiguration *source) const
{
    return canCreate(parent, source->id());
}

DeployConfiguration *TarnDeployConfigurationFactory::clone(Target *parent,
                                                           DeployConfiguration *source)
{
    if (!canClone(parent, source))
        return nullptr;
    return new TarnDeployConfiguration(parent, source);
}

} // namespace TarnProjectManager::Internal
