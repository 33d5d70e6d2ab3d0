#include "deployconfiguration.h"

#include "buildsteplist.h"
#include "devicetypekitinformation.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>

#include <QDebug>

namespace ProjectExplorer {

const char BUILD_STEP_LIST_COUNT_KEY[] = "ProjectExplorer.BuildConfiguration.BuildStepListCount";
const char BUILD_STEP_LIST_PREFIX[] = "ProjectExplorer.BuildConfiguration.BuildStepList.";
const char DEFAULT_DEPLOYCONFIGURATION_ID[] = "ProjectExplorer.DefaultDeployConfiguration";

DeployConfiguration::DeployConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    ORB_HARD_ASSERT(target);
    m_stepList = new BuildStepList(this, Core::Id(Constants::BUILDSTEPS_DEPLOY));
    m_stepList->setDefaultDisplayName(tr("Deploy"));
    setDefaultDisplayName(tr("Deploy locally"));
    setupMacroExpander();
}

DeployConfiguration::DeployConfiguration(Target *target, DeployConfiguration *source)
    : ProjectConfiguration(target, source)
{
    ORB_HARD_ASSERT(target);
    setupMacroExpander();
}

void DeployConfiguration::setupMacroExpander()
{
    Utils::MacroExpander *expander = macroExpander();
    expander->setDisplayName(tr("Deploy Settings"));
    expander->setAccumulating(true);
    expander->registerSubProvider([this] { return target()->macroExpander(); });
}

Target *DeployConfiguration::target() const
{
    return static_cast<Target *>(parent());
}

BuildStepList *DeployConfiguration::stepList() const
{
    return m_stepList;
}

NamedWidget *DeployConfiguration::createConfigWidget()
{
    return nullptr;
}

bool DeployConfiguration::isEnabled() const
{
    return false;
}

QString DeployConfiguration::disabledReason() const
{
    return QString();
}

void DeployConfiguration::cloneSteps(DeployConfiguration *source)
{
    if (source == this)
        return;
    delete m_stepList;
    m_stepList = nullptr;
    if (!source->m_stepList)
        return;
    m_stepList = new BuildStepList(this, source->m_stepList);
    m_stepList->cloneSteps(source->m_stepList);
}

bool DeployConfiguration::fromMap(const QVariantMap &map)
{
    if (!ProjectConfiguration::fromMap(map))
        return false;

    if (map.value(QLatin1String(BUILD_STEP_LIST_COUNT_KEY), 0).toInt() != 1)
        return false;

    const QVariantMap data = map.value(QLatin1String(BUILD_STEP_LIST_PREFIX) + QLatin1Char('0')).toMap();
    if (data.isEmpty()) {
        qWarning() << "No data for deploy step list found!";
        return false;
    }

    delete m_stepList;
    m_stepList = new BuildStepList(this, data);
    if (m_stepList->isNull()) {
        qWarning() << "Failed to restore deploy step list";
        delete m_stepList;
        m_stepList = nullptr;
        return false;
    }
    m_stepList->setDefaultDisplayName(tr("Deploy"));
    return m_stepList->id() == Constants::BUILDSTEPS_DEPLOY;
}

QVariantMap DeployConfiguration::toMap() const
{
    QVariantMap map = ProjectConfiguration::toMap();
    map.insert(QLatin1String(BUILD_STEP_LIST_COUNT_KEY), 1);
    map.insert(QLatin1String(BUILD_STEP_LIST_PREFIX) + QLatin1Char('0'),
               m_stepList ? m_stepList->toMap() : QVariantMap());
    return map;
}

DefaultDeployConfiguration::DefaultDeployConfiguration(Target *target, Core::Id id)
    : DeployConfiguration(target, id)
{
}

DefaultDeployConfiguration::DefaultDeployConfiguration(Target *target, DeployConfiguration *source)
    : DeployConfiguration(target, source)
{
    cloneSteps(source);
}

DeployConfigurationFactory::DeployConfigurationFactory(QObject *parent)
    : QObject(parent)
{
    setObjectName(QLatin1String("DeployConfigurationFactory"));
}

DeployConfigurationFactory::~DeployConfigurationFactory() = default;

QList<DeployConfigurationFactory *> DeployConfigurationFactory::find(Target *parent)
{
    QList<DeployConfigurationFactory *> result;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<DeployConfigurationFactory>();
    for (DeployConfigurationFactory *factory : factories) {
        if (!factory->availableCreationIds(parent).isEmpty())
            result << factory;
    }
    return result;
}

DeployConfigurationFactory *DeployConfigurationFactory::find(Target *parent, const QVariantMap &map)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<DeployConfigurationFactory>(
        [&](DeployConfigurationFactory *f) { return f->canRestore(parent, map); });
}

DeployConfigurationFactory *DeployConfigurationFactory::find(Target *parent, DeployConfiguration *dc)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<DeployConfigurationFactory>(
        [&](DeployConfigurationFactory *f) { return f->canClone(parent, dc); });
}

DefaultDeployConfigurationFactory::DefaultDeployConfigurationFactory(QObject *parent)
    : DeployConfigurationFactory(parent)
{
}

bool DefaultDeployConfigurationFactory::canHandle(Target *parent) const
{
    Kit *k = parent->kit();
    if (!k)
        return false;
    Project *project = parent->project();
    return project->supportsKit(k) && !project->requiresSpecialDeployment()
           && DeviceTypeKitInformation::deviceTypeId(k) == Constants::DESKTOP_DEVICE_TYPE;
}

QList<Core::Id> DefaultDeployConfigurationFactory::availableCreationIds(Target *parent) const
{
    if (!canHandle(parent))
        return {};
    return {Core::Id(DEFAULT_DEPLOYCONFIGURATION_ID)};
}

QString DefaultDeployConfigurationFactory::displayNameForId(Core::Id id) const
{
    if (id == DEFAULT_DEPLOYCONFIGURATION_ID)
        return tr("Deploy Configuration");
    return QString();
}

bool DefaultDeployConfigurationFactory::canCreate(Target *parent, Core::Id id) const
{
    return canHandle(parent) && id == DEFAULT_DEPLOYCONFIGURATION_ID;
}

DeployConfiguration *DefaultDeployConfigurationFactory::create(Target *parent, Core::Id id)
{
    if (!canCreate(parent, id))
        return nullptr;
    return new DefaultDeployConfiguration(parent, id);
}

bool DefaultDeployConfigurationFactory::canRestore(Target *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

DeployConfiguration *DefaultDeployConfigurationFactory::restore(Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    auto dc = new DefaultDeployConfiguration(parent, idFromMap(map));
    if (dc->fromMap(map))
        return dc;
    delete dc;
    return nullptr;
}

bool DefaultDeployConfigurationFactory::canClone(Target *parent, DeployConfiguration *product) const
{
    return canCreate(parent, product->id());
}

DeployConfiguration *DefaultDeployConfigurationFactory::clone(Target *parent, DeployConfiguration *product)
{
    if (!canClone(parent, product))
        return nullptr;
    return new DefaultDeployConfiguration(parent, product);
}

} // namespace ProjectExplorer
