/*
 * Keeps the device type of a kit as a value stored under id(). The static functions read and write
 * that value, and the virtual ones build the kit's default, its features and its description from
 * it. Display names come from the device factory that can create the type.
 */
#include "devicetypekitinformation.h"

#include "kit.h"
#include "kitinformationconfigwidget.h"
#include "projectexplorerconstants.h"
#include "task.h"
#include "devicesupport/idevicefactory.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

DeviceTypeKitInformation::DeviceTypeKitInformation()
{
    setObjectName(QLatin1String("DeviceTypeInformation"));
    setId(DeviceTypeKitInformation::id());
    setPriority(33000);
}

// The same for any kit: the desktop type.
QVariant DeviceTypeKitInformation::defaultValue(const Kit *k) const
{
    Q_UNUSED(k)
    return QByteArray(Constants::DESKTOP_DEVICE_TYPE);
}

// No type is reported as a problem here, not even one without a factory.
QList<Task> DeviceTypeKitInformation::validate(const Kit *k) const
{
    Q_UNUSED(k)
    return QList<Task>();
}

KitConfigWidget *DeviceTypeKitInformation::createConfigWidget(Kit *k) const
{
    ORB_ASSERT(k, return nullptr);
    return new Internal::DeviceTypeInformationConfigWidget(k, this);
}

KitInformation::ItemList DeviceTypeKitInformation::toUserOutput(const Kit *k) const
{
    const Core::Id type = deviceTypeId(k);
    // Stays in place both when the kit has no type and when no factory offers it.
    QString typeDisplayName = tr("Unknown device type");
    if (type.isValid()) {
        if (IDeviceFactory *factory = IDeviceFactory::find(type))
            typeDisplayName = factory->displayNameForId(type);
    }
    return ItemList() << qMakePair(tr("Device type"), typeDisplayName);
}

QSet<Core::Id> DeviceTypeKitInformation::availableFeatures(const Kit *k) const
{
    const Core::Id type = deviceTypeId(k);
    if (!type.isValid())
        return {};
    // A type named "Foo" gives the feature "DeviceType.Foo".
    return {Core::Id::fromName("DeviceType." + type.name())};
}

Core::Id DeviceTypeKitInformation::id()
{
    // Also the key of the stored value, so changing it would cut existing kits off from their
    // setting.
    return "PE.Profile.DeviceType";
}

// A null kit gives an invalid id, which availableFeatures() and toUserOutput() handle like a
// missing type.
Core::Id DeviceTypeKitInformation::deviceTypeId(const Kit *k)
{
    return k ? Core::Id::fromSetting(k->value(DeviceTypeKitInformation::id())) : Core::Id();
}

void DeviceTypeKitInformation::setDeviceTypeId(Kit *k, Core::Id type)
{
    if (k)
        k->setValue(DeviceTypeKitInformation::id(), type.toSetting());
}

} // namespace ProjectExplorer
