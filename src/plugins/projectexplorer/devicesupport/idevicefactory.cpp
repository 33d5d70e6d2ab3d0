/*
 * Looks up device factories in the plugin manager's object pool by the device types they can
 * create.
 */
#include "idevicefactory.h"

#include <extensionsystem/pluginmanager.h>

namespace ProjectExplorer {

IDeviceFactory::IDeviceFactory(QObject *parent)
    : QObject(parent)
{
}

bool IDeviceFactory::canCreate() const
{
    return !availableCreationIds().isEmpty();
}

// The first factory that lists the type wins. Callers must check for null.
IDeviceFactory *IDeviceFactory::find(Core::Id type)
{
    return ExtensionSystem::PluginManager::firstObjectOfType<IDeviceFactory>(
                [type](IDeviceFactory *factory) {
        return factory->availableCreationIds().contains(type);
    });
}

} // namespace ProjectExplorer
