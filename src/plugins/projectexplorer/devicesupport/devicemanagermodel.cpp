/*
 * Presents a device manager's devices as list rows, optionally limited to one type. It keeps its
 * own filtered list, whose index is the row number, and updates it from the manager's signals:
 * single rows for added, removed and updated devices, a full reset when the list is replaced or
 * the filter changes. Insertions, removals and resets stand between the matching begin and end
 * calls, as Qt's views require.
 */
#include "devicemanagermodel.h"

#include "devicemanager.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {
namespace Internal {

class DeviceManagerModelPrivate
{
public:
    const DeviceManager *deviceManager = nullptr;
    QList<IDevice::ConstPtr> devices;
    // An invalid id means that devices of all types are kept.
    Core::Id typeToKeep;
};

} // namespace Internal

DeviceManagerModel::DeviceManagerModel(const DeviceManager *deviceManager, QObject *parent)
    : QAbstractListModel(parent), d(new Internal::DeviceManagerModelPrivate)
{
    d->deviceManager = deviceManager;
    handleDeviceListChanged();
    connect(deviceManager, &DeviceManager::deviceAdded, this, &DeviceManagerModel::handleDeviceAdded);
    connect(deviceManager, &DeviceManager::deviceRemoved,
            this, &DeviceManagerModel::handleDeviceRemoved);
    connect(deviceManager, &DeviceManager::deviceUpdated,
            this, &DeviceManagerModel::handleDeviceUpdated);
    connect(deviceManager, &DeviceManager::deviceListReplaced,
            this, &DeviceManagerModel::handleDeviceListChanged);
}

DeviceManagerModel::~DeviceManagerModel()
{
    delete d;
}

// A new type rebuilds the rows through a model reset, which makes views drop their selection;
// setting the same type again avoids that by returning early.
void DeviceManagerModel::setTypeFilter(Core::Id type)
{
    if (d->typeToKeep == type)
        return;
    d->typeToKeep = type;
    handleDeviceListChanged();
}

// Serves callers who changed a device through editableDevice(), which emits no signal.
void DeviceManagerModel::updateDevice(Core::Id id)
{
    handleDeviceUpdated(id);
}

IDevice::ConstPtr DeviceManagerModel::device(int pos) const
{
    if (pos < 0 || pos >= d->devices.count())
        return IDevice::ConstPtr();
    return d->devices.at(pos);
}

Core::Id DeviceManagerModel::deviceId(int pos) const
{
    const IDevice::ConstPtr dev = device(pos);
    return dev ? dev->id() : Core::Id();
}

int DeviceManagerModel::indexOf(const IDevice::ConstPtr &dev) const
{
    return dev ? indexForId(dev->id()) : -1;
}

int DeviceManagerModel::indexForId(Core::Id id) const
{
    for (int i = 0; i < d->devices.count(); ++i) {
        if (d->devices.at(i)->id() == id)
            return i;
    }
    return -1;
}

int DeviceManagerModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return d->devices.count();
}

QVariant DeviceManagerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const IDevice::ConstPtr dev = device(index.row());
    if (role == Qt::UserRole)
        return dev->id().toSetting();
    if (role != Qt::DisplayRole)
        return QVariant();
    // Compares device objects, not ids, so it holds only while the row has the same object as the
    // manager. A default device Foo of display type Bar reads "Foo (default for Bar)".
    if (d->deviceManager->defaultDevice(dev->type()) == dev)
        return tr("%1 (default for %2)").arg(dev->displayName(), dev->displayType());
    return dev->displayName();
}

void DeviceManagerModel::handleDeviceAdded(Core::Id id)
{
    const IDevice::ConstPtr dev = d->deviceManager->find(id);
    if (!matchesTypeFilter(dev))
        return;
    // The new row goes to the end: with three rows present, it gets number 3, the count before the
    // insertion.
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    d->devices << dev;
    endInsertRows();
}

void DeviceManagerModel::handleDeviceRemoved(Core::Id id)
{
    // The manager has already dropped the device, so the row is looked up in the model's own list.
    const int idx = indexForId(id);
    ORB_ASSERT(idx != -1, return);
    beginRemoveRows(QModelIndex(), idx, idx);
    d->devices.removeAt(idx);
    endRemoveRows();
}

void DeviceManagerModel::handleDeviceUpdated(Core::Id id)
{
    const int idx = indexForId(id);
    if (idx < 0)
        return;
    // Adding a device with a known id puts a new object into the manager, so the pointer is
    // fetched again; the old one would show outdated data.
    d->devices[idx] = d->deviceManager->find(id);
    const QModelIndex changedIndex = index(idx, 0);
    emit dataChanged(changedIndex, changedIndex);
}

void DeviceManagerModel::handleDeviceListChanged()
{
    beginResetModel();
    d->devices.clear();
    for (int i = 0; i < d->deviceManager->deviceCount(); ++i) {
        const IDevice::ConstPtr dev = d->deviceManager->deviceAt(i);
        if (matchesTypeFilter(dev))
            d->devices << dev;
    }
    endResetModel();
}

bool DeviceManagerModel::matchesTypeFilter(const IDevice::ConstPtr &dev) const
{
    return !d->typeToKeep.isValid() || dev->type() == d->typeToKeep;
}

} // namespace ProjectExplorer
