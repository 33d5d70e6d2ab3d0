#include "deployconfiguration.h"

#include "target.h"

#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>

namespace ProjectExplorer {

DeployConfiguration::DeployConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    Q_ASSERT(target);
    setDefaultDisplayName(tr("Deploy locally"));
    setupMacroExpander();
}

DeployConfiguration::DeployConfiguration(Target *target, DeployConfiguration *source)
    : ProjectConfiguration(target, source)
{
    Q_ASSERT(target);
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

bool DeployConfiguration::isEnabled() const
{
    return false;
}

QString DeployConfiguration::disabledReason() const
{
    return QString();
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

} // namespace ProjectExplorer
