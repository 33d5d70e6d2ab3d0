#include "devicekitinformation.h"

#include "devicetypekitinformation.h"
#include "kit.h"
#include "kitinformationconfigwidget.h"
#include "kitmanager.h"
#include "projectexplorerconstants.h"
#include "task.h"
#include "devicesupport/devicemanager.h"

#include <utils/macroexpander.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {

DeviceKitInformation::DeviceKitInformation()
{
    setObjectName(QLatin1String("DeviceInformation"));
    setId(DeviceKitInformation::id());
    setPriority(32000);

    connect(KitManager::instance(), &KitManager::kitsLoaded,
            this, &DeviceKitInformation::kitsWereLoaded);
}

QVariant DeviceKitInformation::defaultValue(const Kit *k) const
{
    const Core::Id type = DeviceTypeKitInformation::deviceTypeId(k);
    const DeviceManager *dm = DeviceManager::instance();
    if (!dm)
        return QString();
    const IDevice::ConstPtr dev = dm->defaultDevice(type);
    if (dev && dev->isCompatibleWith(k))
        return dev->id().toString();
    for (int i = 0; i < dm->deviceCount(); ++i) {
        const IDevice::ConstPtr device = dm->deviceAt(i);
        if (device->isCompatibleWith(k))
            return device->id().toString();
    }
    return QString();
}

QList<Task> DeviceKitInformation::validate(const Kit *k) const
{
    const IDevice::ConstPtr dev = DeviceKitInformation::device(k);
    QList<Task> result;
    if (!dev) {
        result.append(Task(Task::Warning, tr("No device set."), Utils::FileName(), -1,
                           Constants::TASK_CATEGORY_BUILDSYSTEM));
    } else if (!dev->isCompatibleWith(k)) {
        result.append(Task(Task::Error, tr("Device is incompatible with this kit."),
                           Utils::FileName(), -1, Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
    return result;
}

void DeviceKitInformation::fix(Kit *k)
{
    const IDevice::ConstPtr dev = DeviceKitInformation::device(k);
    if (dev && !dev->isCompatibleWith(k)) {
        qWarning("Device is no longer compatible with kit \"%s\", removing it.",
                 qPrintable(k->displayName()));
        setDeviceId(k, Core::Id());
    }
}

void DeviceKitInformation::setup(Kit *k)
{
    ORB_ASSERT(DeviceManager::instance() && DeviceManager::instance()->isLoaded(), return);
    const IDevice::ConstPtr dev = DeviceKitInformation::device(k);
    if (dev && dev->isCompatibleWith(k))
        return;
    setDeviceId(k, Core::Id::fromSetting(defaultValue(k)));
}

KitConfigWidget *DeviceKitInformation::createConfigWidget(Kit *k) const
{
    ORB_ASSERT(k, return nullptr);
    return new Internal::DeviceInformationConfigWidget(k, this);
}

KitInformation::ItemList DeviceKitInformation::toUserOutput(const Kit *k) const
{
    const IDevice::ConstPtr dev = device(k);
    return ItemList() << qMakePair(tr("Device"), dev ? dev->displayName() : tr("Unconfigured"));
}

QString DeviceKitInformation::displayNamePostfix(const Kit *k) const
{
    const IDevice::ConstPtr dev = device(k);
    return dev ? dev->displayName() : QString();
}

void DeviceKitInformation::addToMacroExpander(Kit *kit, Utils::MacroExpander *expander) const
{
    // Only remote devices will answer these; the lookup keeps the load check.
    const auto empty = [kit] {
        device(kit);
        return QString();
    };
    expander->registerVariable("Device:HostAddress", tr("Host address"), empty);
    expander->registerVariable("Device:SshPort", tr("SSH port"), empty);
    expander->registerVariable("Device:UserName", tr("User name"), empty);
    expander->registerVariable("Device:KeyFile", tr("Private key file"), empty);
}

Core::Id DeviceKitInformation::id()
{
    return "PE.Profile.Device";
}

IDevice::ConstPtr DeviceKitInformation::device(const Kit *k)
{
    ORB_ASSERT(DeviceManager::instance() && DeviceManager::instance()->isLoaded(),
               return IDevice::ConstPtr());
    return DeviceManager::instance()->find(deviceId(k));
}

Core::Id DeviceKitInformation::deviceId(const Kit *k)
{
    return k ? Core::Id::fromSetting(k->value(DeviceKitInformation::id())) : Core::Id();
}

void DeviceKitInformation::setDeviceId(Kit *k, Core::Id id)
{
    ORB_ASSERT(k, return);
    k->setValue(DeviceKitInformation::id(), id.isValid() ? id.toString() : QString());
}

void DeviceKitInformation::kitsWereLoaded()
{
    for (Kit *k : KitManager::kits())
        fix(k);

    DeviceManager *dm = DeviceManager::instance();
    connect(dm, &DeviceManager::deviceListReplaced, this, &DeviceKitInformation::devicesChanged);
    connect(dm, &DeviceManager::deviceAdded, this, &DeviceKitInformation::devicesChanged);
    connect(dm, &DeviceManager::deviceRemoved, this, &DeviceKitInformation::devicesChanged);
    connect(dm, &DeviceManager::deviceUpdated, this, &DeviceKitInformation::deviceUpdated);

    connect(KitManager::instance(), &KitManager::kitUpdated,
            this, &DeviceKitInformation::kitUpdated);
    connect(KitManager::instance(), &KitManager::unmanagedKitUpdated,
            this, &DeviceKitInformation::kitUpdated);
}

void DeviceKitInformation::deviceUpdated(Core::Id id)
{
    for (Kit *k : KitManager::kits()) {
        if (deviceId(k) == id)
            notifyAboutUpdate(k);
    }
}

void DeviceKitInformation::devicesChanged()
{
    for (Kit *k : KitManager::kits())
        setup(k);
}

void DeviceKitInformation::kitUpdated(Kit *k)
{
    setup(k);
}

} // namespace ProjectExplorer
