/*
 * Gives access to the known devices and announces changes by signals that carry at most a device
 * id. Listeners look the device up with find(), since the object behind an id may have been
 * replaced in the meantime.
 */
#pragma once

#include "idevice.h"

#include <QObject>

namespace ProjectExplorer {

namespace Internal { class DeviceManagerPrivate; }

class IDeviceFactory;

// The known devices and one default device per device type.
class DeviceManager : public QObject
{
    Q_OBJECT

public:
    // With true, the new manager becomes the one that instance() returns, provided none is
    // registered yet.
    explicit DeviceManager(bool isInstance = false);
    ~DeviceManager() override;

    static DeviceManager *instance();

    // The editable copy that the settings page changes; one at a time.
    static DeviceManager *cloneInstance();
    static void replaceInstance();
    static void removeClonedInstance();

    int deviceCount() const;
    IDevice::ConstPtr deviceAt(int index) const;
    IDevice::ConstPtr find(Core::Id id) const;
    IDevice::Ptr editableDevice(Core::Id id) const;
    IDevice::ConstPtr defaultDevice(Core::Id deviceType) const;
    bool hasDevice(const QString &name) const;
    bool isLoaded() const;

    IDevice::Ptr fromRawPointer(IDevice *device) const;
    IDevice::ConstPtr fromRawPointer(const IDevice *device) const;

    void addDevice(const IDevice::ConstPtr &device);
    void removeDevice(Core::Id id);
    void setDefaultDevice(Core::Id id);

    void load();

    static QString userDevicesFile();
    static QString installationDevicesFile();

signals:
    void deviceAdded(Core::Id id);
    // Emitted after the device has left the list, so find() no longer knows the id, and before a
    // new default is chosen.
    void deviceRemoved(Core::Id id);
    void deviceUpdated(Core::Id id);
    // Emitted by replaceInstance() on the instance, in place of separate signals for each added or
    // removed device.
    void deviceListReplaced();
    void updated();
    void devicesLoaded();

private slots:
    void save();

private:
    QList<IDevice::Ptr> fromMap(const QVariantMap &map, QList<QVariantMap> *unrestored = nullptr);
    QVariantMap toMap() const;
    void ensureDefaultPerType();

    static IDeviceFactory *restoreFactory(const QVariantMap &map);
    static void copy(const DeviceManager *source, DeviceManager *target, bool deep);

    Internal::DeviceManagerPrivate *const d;
};

} // namespace ProjectExplorer
