/*
 * Keeps the list of devices and the default device of each type, and loads and saves them. One
 * registered instance is what instance() returns; a second manager, the clone, holds copies that
 * can be edited and then handed over with replaceInstance() or dropped with
 * removeClonedInstance(). Devices added to or removed from the instance are passed on to a live
 * clone, so a later replaceInstance() does not undo that. load() has to run before save() has any
 * effect, because it creates the writer.
 */
#include "devicemanager.h"

#include "idevicefactory.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>

namespace ProjectExplorer {
namespace Internal {

static const char deviceManagerKeyC[] = "DeviceManager";
static const char deviceListKeyC[] = "DeviceList";
static const char defaultDevicesKeyC[] = "DefaultDevices";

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

    static DeviceManager *clonedInstance;

    QList<IDevice::Ptr> devices;
    // Maps a device type to the id of its default device. The id may belong to no held device, so
    // lookups go through defaultDevice(), which then returns null.
    QHash<Core::Id, Core::Id> defaultDevices;
    // Device maps no factory restores, kept so that saving writes them back.
    QList<QVariantMap> unrestoredDevices;
    // Created by load(); while it is null, save() does nothing and isLoaded() returns false.
    std::unique_ptr<Utils::PersistentSettingsWriter> writer;
};

DeviceManager *DeviceManagerPrivate::clonedInstance = nullptr;

} // namespace Internal

using namespace Internal;

static DeviceManager *m_instance = nullptr;

// Only the manager registered here is connected to the settings signal. If an instance is already
// registered, the new object stays unregistered and unconnected.
DeviceManager::DeviceManager(bool isInstance)
    : d(new DeviceManagerPrivate)
{
    if (!isInstance)
        return;
    ORB_ASSERT(!m_instance, return);
    m_instance = this;
    if (Core::ICore::instance())
        connect(Core::ICore::instance(), &Core::ICore::saveSettingsRequested, this, &DeviceManager::save);
}

DeviceManager::~DeviceManager()
{
    if (this == DeviceManagerPrivate::clonedInstance)
        DeviceManagerPrivate::clonedInstance = nullptr;
    if (m_instance == this)
        m_instance = nullptr;
    delete d;
}

DeviceManager *DeviceManager::instance()
{
    return m_instance;
}

// Returns null if a clone already exists or no instance is registered. The clone gets device
// objects of its own, so edits to them stay private until replaceInstance().
DeviceManager *DeviceManager::cloneInstance()
{
    ORB_ASSERT(!DeviceManagerPrivate::clonedInstance, return nullptr);
    ORB_ASSERT(m_instance, return nullptr);
    DeviceManagerPrivate::clonedInstance = new DeviceManager(false);
    copy(m_instance, DeviceManagerPrivate::clonedInstance, true);
    return DeviceManagerPrivate::clonedInstance;
}

// First hands the clone's own objects to the instance, then gives the clone new copies. The clone
// stays alive, so editing can go on and be applied again.
void DeviceManager::replaceInstance()
{
    DeviceManager *const clone = DeviceManagerPrivate::clonedInstance;
    ORB_ASSERT(clone, return);
    ORB_ASSERT(m_instance, return);
    copy(clone, m_instance, false);
    // The copy goes on with clones of its own, or renames made after Apply
    // would reach the instance without Apply, Cancel or any signal.
    clone->d->devices.clear();
    copy(m_instance, clone, true);
    emit m_instance->deviceListReplaced();
    emit m_instance->updated();
    // Views of the copy still hold the objects now owned by the instance.
    for (const IDevice::Ptr &device : qAsConst(clone->d->devices))
        emit clone->deviceUpdated(device->id());
    emit clone->updated();
}

void DeviceManager::removeClonedInstance()
{
    delete DeviceManagerPrivate::clonedInstance;
    DeviceManagerPrivate::clonedInstance = nullptr;
}

// With deep set, clones are appended to the target, so its list must be empty beforehand: copying
// two devices onto two would leave four. Otherwise the target shares the source's device objects.
void DeviceManager::copy(const DeviceManager *source, DeviceManager *target, bool deep)
{
    if (deep) {
        for (const IDevice::Ptr &device : qAsConst(source->d->devices))
            target->d->devices << device->clone();
    } else {
        target->d->devices = source->d->devices;
    }
    target->d->defaultDevices = source->d->defaultDevices;
    target->d->unrestoredDevices = source->d->unrestoredDevices;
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

// Hands out the held object itself, or null for an unknown id. Changes made through it are seen by
// every holder of that object and emit no signal here.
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
    return d->writer != nullptr;
}

// Finds the shared pointer that belongs to a raw pointer, by address rather than by id. The
// instance also searches the clone, whose objects are different ones; the clone does not look
// back, so the recursion ends after one step.
IDevice::Ptr DeviceManager::fromRawPointer(IDevice *device) const
{
    for (const IDevice::Ptr &held : qAsConst(d->devices)) {
        if (held.data() == device)
            return held;
    }
    if (this == instance() && DeviceManagerPrivate::clonedInstance)
        return DeviceManagerPrivate::clonedInstance->fromRawPointer(device);
    qWarning("%s: Device not found.", Q_FUNC_INFO);
    return IDevice::Ptr();
}

IDevice::ConstPtr DeviceManager::fromRawPointer(const IDevice *device) const
{
    return fromRawPointer(const_cast<IDevice *>(device));
}

// Stores a clone of the given device, so the caller's object stays separate. A device with a known
// id replaces the old one at the same position; a new id is appended.
void DeviceManager::addDevice(const IDevice::ConstPtr &given)
{
    ORB_ASSERT(given, return);
    const IDevice::Ptr device = given->clone();

    // A set: a list made each addition cost the square of the device count.
    QSet<QString> names;
    // The device's own id is skipped, so an update does not clash with its own old name. If other
    // devices are named Foo and Foo2, a new Foo tries Foo2 and becomes Foo3.
    for (const IDevice::Ptr &held : qAsConst(d->devices)) {
        if (held->id() != device->id())
            names.insert(held->displayName());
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
    if (this == instance() && DeviceManagerPrivate::clonedInstance)
        DeviceManagerPrivate::clonedInstance->addDevice(device->clone());

    if (pos >= 0) {
        d->devices[pos] = device;
        emit deviceUpdated(device->id());
    } else {
        d->devices.append(device);
        emit deviceAdded(device->id());
    }
    emit updated();
}

// The instance lets go only of auto-detected devices; others have to be removed from a clone and
// disappear from the instance with replaceInstance().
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
        // The first remaining device of the same type becomes the default. It is reported as
        // updated because DeviceManagerModel shows the default in the row's text.
        for (const IDevice::Ptr &other : qAsConst(d->devices)) {
            if (other->type() == deviceType) {
                d->defaultDevices.insert(deviceType, other->id());
                emit deviceUpdated(other->id());
                break;
            }
        }
    }
    if (this == instance() && DeviceManagerPrivate::clonedInstance)
        DeviceManagerPrivate::clonedInstance->removeDevice(id);
    emit updated();
}

// Refuses to work on the instance, which takes over a clone's defaults in replaceInstance(). The
// new and the previous default are both reported, as the row text of each changes.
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

QString DeviceManager::userDevicesFile()
{
    return Core::ICore::userResourcePath() + QLatin1String("/devices.xml");
}

// Empty if there are no system-wide settings, which readDeviceData() turns into an empty map. For
// settings in /etc/foo/bar.conf the result is /etc/foo/vortane/devices.xml.
QString DeviceManager::installationDevicesFile()
{
    QSettings *const installation = Core::ICore::settings(QSettings::SystemScope);
    if (!installation)
        return QString();
    return QFileInfo(installation->fileName()).path() + QLatin1String("/vortane/devices.xml");
}

static QVariantMap readDeviceData(const QString &fileName)
{
    if (fileName.isEmpty())
        return QVariantMap();
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(fileName)))
        return QVariantMap();
    return reader.restoreValues().value(QLatin1String(deviceManagerKeyC)).toMap();
}

void DeviceManager::load()
{
    ORB_ASSERT(!d->writer, return);
    d->writer.reset(new Utils::PersistentSettingsWriter(
                        Utils::FileName::fromString(userDevicesFile()),
                        QLatin1String("OrbelinDevices")));

    QList<IDevice::Ptr> installationDevices = fromMap(readDeviceData(installationDevicesFile()));
    // Only the user's unrestored maps are collected, as save() writes only the user's file.
    const QList<IDevice::Ptr> userDevices = fromMap(readDeviceData(userDevicesFile()),
                                                    &d->unrestoredDevices);

    for (IDevice::Ptr device : userDevices) {
        for (int i = 0; i < installationDevices.count(); ++i) {
            const IDevice::Ptr &other = installationDevices.at(i);
            if (other->id() != device->id())
                continue;
            // The higher version wins, and the user's device wins a tie: user version 1 against
            // installation version 2 takes the installation's device, 2 against 2 the user's.
            if (other->version() > device->version())
                device = other;
            // Taken out so that the loop below does not add it again, which would replace a newer
            // user device of the same id.
            installationDevices.removeAt(i);
            break;
        }
        addDevice(device);
    }
    for (const IDevice::Ptr &device : qAsConst(installationDevices))
        addDevice(device);
    ensureDefaultPerType();
    emit devicesLoaded();
}

void DeviceManager::save()
{
    // Before load() the list lacks the stored devices, and writing it out would lose them.
    if (this == DeviceManagerPrivate::clonedInstance || !d->writer)
        return;
    QVariantMap data;
    data.insert(QLatin1String(deviceManagerKeyC), toMap());
    d->writer->save(data, Core::ICore::mainWindow());
}

QList<IDevice::Ptr> DeviceManager::fromMap(const QVariantMap &map,
                                           QList<QVariantMap> *unrestored)
{
    const QVariantMap defaults = map.value(QLatin1String(defaultDevicesKeyC)).toMap();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        d->defaultDevices.insert(Core::Id::fromString(it.key()), Core::Id::fromSetting(it.value()));

    QList<IDevice::Ptr> devices;
    const QVariantList list = map.value(QLatin1String(deviceListKeyC)).toList();
    for (const QVariant &v : list) {
        const QVariantMap deviceMap = v.toMap();
        const IDeviceFactory *const factory = restoreFactory(deviceMap);
        if (!factory) {
            if (unrestored)
                unrestored->append(deviceMap);
            continue;
        }
        const IDevice::Ptr device = factory->restore(deviceMap);
        ORB_ASSERT(device, continue);
        devices << device;
    }
    return devices;
}

QVariantMap DeviceManager::toMap() const
{
    QVariantMap defaults;
    for (auto it = d->defaultDevices.constBegin(); it != d->defaultDevices.constEnd(); ++it)
        defaults.insert(it.key().toString(), it.value().toString());
    QVariantList list;
    for (const IDevice::Ptr &device : qAsConst(d->devices))
        list << device->toMap();
    // These maps go after the devices in the same list, so a later load restores them once a
    // factory accepts them.
    for (const QVariantMap &deviceMap : qAsConst(d->unrestoredDevices))
        list << deviceMap;

    QVariantMap map;
    map.insert(QLatin1String(defaultDevicesKeyC), defaults);
    map.insert(QLatin1String(deviceListKeyC), list);
    return map;
}

IDeviceFactory *DeviceManager::restoreFactory(const QVariantMap &map)
{
    IDeviceFactory *const factory = ExtensionSystem::PluginManager::firstObjectOfType<IDeviceFactory>(
                [&map](IDeviceFactory *f) { return f->canRestore(map); });
    if (!factory) {
        qWarning("Warning: No factory found for device '%s' of type '%s'.",
                 qPrintable(IDevice::idFromMap(map).toString()),
                 qPrintable(IDevice::typeFromMap(map).toString()));
    }
    return factory;
}

// Fills only gaps: a type whose default is a held device keeps it, and otherwise the first device
// of that type in list order is taken.
void DeviceManager::ensureDefaultPerType()
{
    for (const IDevice::Ptr &device : qAsConst(d->devices)) {
        if (!defaultDevice(device->type()))
            d->defaultDevices.insert(device->type(), device->id());
    }
}

} // namespace ProjectExplorer
