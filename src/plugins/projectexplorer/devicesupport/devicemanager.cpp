#include "devicemanager.h"

#include <utils/orbassert.h>

#include <QHash>

namespace ProjectExplorer {
namespace Internal {

class DeviceManagerPrivate
{
public:
    int indexForId(Core::Id id) const
    {
        for (int i = 0; i < devices.count(); ++i) {
            if (devices.at(i)->id() == id)
                return i;
        }
        return -1;
    }

    QList<IDevice::Ptr> devices;
    QHash<Core::Id, Core::Id> defaultDevices;
    bool loaded = false;
};

} // namespace Internal

using namespace Internal;

static DeviceManager *m_instance = nullptr;

DeviceManager::DeviceManager(bool isInstance)
    : d(new DeviceManagerPrivate)
{
    if (!isInstance)
        return;
    ORB_ASSERT(!m_instance, return);
    m_instance = this;
}

DeviceManager::~DeviceManager()
{
    if (m_instance == this)
        m_instance = nullptr;
    delete d;
}

DeviceManager *DeviceManager::instance()
{
    return m_instance;
}

int DeviceManager::deviceCount() const
{
    return d->devices.count();
}

IDevice::ConstPtr DeviceManager::deviceAt(int idx) const
{
    ORB_ASSERT(idx >= 0 && idx < deviceCount(), return IDevice::ConstPtr());
    return d->devices.at(idx);
}

IDevice::ConstPtr DeviceManager::find(Core::Id id) const
{
    return editableDevice(id);
}

IDevice::Ptr DeviceManager::editableDevice(Core::Id id) const
{
    const int index = d->indexForId(id);
    return index < 0 ? IDevice::Ptr() : d->devices.at(index);
}

IDevice::ConstPtr DeviceManager::defaultDevice(Core::Id deviceType) const
{
    const Core::Id id = d->defaultDevices.value(deviceType);
    return id.isValid() ? find(id) : IDevice::ConstPtr();
}

bool DeviceManager::hasDevice(const QString &name) const
{
    for (const IDevice::Ptr &device : qAsConst(d->devices)) {
        if (device->displayName() == name)
            return true;
    }
    return false;
}

bool DeviceManager::isLoaded() const
{
    return d->loaded;
}

IDevice::Ptr DeviceManager::fromRawPointer(IDevice *device) const
{
    for (const IDevice::Ptr &held : qAsConst(d->devices)) {
        if (held.data() == device)
            return held;
    }
    qWarning("%s: Device not found.", Q_FUNC_INFO);
    return IDevice::Ptr();
}

IDevice::ConstPtr DeviceManager::fromRawPointer(const IDevice *device) const
{
    return fromRawPointer(const_cast<IDevice *>(device));
}

void DeviceManager::addDevice(const IDevice::ConstPtr &given)
{
    const IDevice::Ptr device = given->clone();

    QStringList names;
    for (const IDevice::Ptr &held : qAsConst(d->devices)) {
        if (held->id() != device->id())
            names << held->displayName();
    }
    if (names.contains(device->displayName())) {
        int n = 2;
        while (names.contains(device->displayName() + QString::number(n)))
            ++n;
        device->setDisplayName(device->displayName() + QString::number(n));
    }

    const int pos = d->indexForId(device->id());
    if (!defaultDevice(device->type()))
        d->defaultDevices.insert(device->type(), device->id());

    if (pos >= 0) {
        d->devices[pos] = device;
        emit deviceUpdated(device->id());
    } else {
        d->devices.append(device);
        emit deviceAdded(device->id());
    }
    emit updated();
}

void DeviceManager::removeDevice(Core::Id id)
{
    const IDevice::Ptr device = editableDevice(id);
    ORB_ASSERT(device, return);
    ORB_ASSERT(this != instance() || device->isAutoDetected(), return);

    const bool wasDefault = d->defaultDevices.value(device->type()) == id;
    const Core::Id deviceType = device->type();
    d->devices.removeAt(d->indexForId(id));
    emit deviceRemoved(id);

    if (wasDefault) {
        for (const IDevice::Ptr &other : qAsConst(d->devices)) {
            if (other->type() == deviceType) {
                d->defaultDevices.insert(deviceType, other->id());
                emit deviceUpdated(other->id());
                break;
            }
        }
    }
    emit updated();
}

void DeviceManager::setDefaultDevice(Core::Id id)
{
    ORB_ASSERT(this != instance(), return);
    const IDevice::ConstPtr device = find(id);
    ORB_ASSERT(device, return);
    const IDevice::ConstPtr previous = defaultDevice(device->type());
    if (previous == device)
        return;
    d->defaultDevices.insert(device->type(), device->id());
    emit deviceUpdated(device->id());
    if (previous)
        emit deviceUpdated(previous->id());
    emit updated();
}

// The devices file comes later: the devices are those added before loading.
void DeviceManager::load()
{
    ORB_ASSERT(!d->loaded, return);
    d->loaded = true;
    ensureDefaultPerType();
    emit devicesLoaded();
}

void DeviceManager::ensureDefaultPerType()
{
    for (const IDevice::Ptr &device : qAsConst(d->devices)) {
        if (!defaultDevice(device->type()))
            d->defaultDevices.insert(device->type(), device->id());
    }
}

} // namespace ProjectExplorer
