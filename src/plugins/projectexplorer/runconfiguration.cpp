#include "runconfiguration.h"

#include "target.h"

#include <extensionsystem/pluginmanager.h>

namespace ProjectExplorer {

RunConfiguration::RunConfiguration(Target *target, Core::Id id)
    : ProjectConfiguration(target, id)
{
    Q_ASSERT(target);
}

RunConfiguration::RunConfiguration(Target *target, RunConfiguration *source)
    : ProjectConfiguration(target, source), m_aspectsInitialized(true)
{
    Q_ASSERT(target);
}

RunConfiguration::~RunConfiguration() = default;

Target *RunConfiguration::target() const
{
    return static_cast<Target *>(parent());
}

bool RunConfiguration::isEnabled() const
{
    return true;
}

QString RunConfiguration::disabledReason() const
{
    return QString();
}

bool RunConfiguration::isConfigured() const
{
    return true;
}

void RunConfiguration::addExtraAspects()
{
    // No run control factory contributes aspects yet.
    m_aspectsInitialized = true;
}

IRunConfigurationFactory::IRunConfigurationFactory(QObject *parent)
    : QObject(parent)
{
}

IRunConfigurationFactory::~IRunConfigurationFactory() = default;

RunConfiguration *IRunConfigurationFactory::create(Target *parent, Core::Id id)
{
    if (!canCreate(parent, id))
        return nullptr;
    RunConfiguration *rc = doCreate(parent, id);
    if (rc)
        rc->addExtraAspects();
    return rc;
}

RunConfiguration *IRunConfigurationFactory::restore(Target *parent, const QVariantMap &map)
{
    if (!canRestore(parent, map))
        return nullptr;
    RunConfiguration *rc = doRestore(parent, map);
    if (rc && !rc->fromMap(map)) {
        delete rc;
        return nullptr;
    }
    return rc;
}

IRunConfigurationFactory *IRunConfigurationFactory::find(Target *parent, const QVariantMap &map)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<IRunConfigurationFactory>(
        [&](IRunConfigurationFactory *f) { return f->canRestore(parent, map); });
}

IRunConfigurationFactory *IRunConfigurationFactory::find(Target *parent, RunConfiguration *rc)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<IRunConfigurationFactory>(
        [&](IRunConfigurationFactory *f) { return f->canClone(parent, rc); });
}

QList<IRunConfigurationFactory *> IRunConfigurationFactory::find(Target *parent)
{
    QList<IRunConfigurationFactory *> result;
    const auto factories = ExtensionSystem::PluginManager::objectsOfType<IRunConfigurationFactory>();
    for (IRunConfigurationFactory *factory : factories) {
        if (!factory->availableCreationIds(parent, CreatedByUser).isEmpty())
            result << factory;
    }
    return result;
}

} // namespace ProjectExplorer
