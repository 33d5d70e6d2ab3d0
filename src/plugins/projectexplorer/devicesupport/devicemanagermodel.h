/*
 * Offers devices as model rows and translates between row, device and id. The lookups cover only
 * rows that pass the type filter, so a device known to the manager may not be found here.
 */
#pragma once

#include "idevice.h"

#include <QAbstractListModel>

namespace ProjectExplorer {

namespace Internal { class DeviceManagerModelPrivate; }

class DeviceManager;

// The devices of one device manager, for combo boxes.
class DeviceManagerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit DeviceManagerModel(const DeviceManager *deviceManager, QObject *parent = nullptr);
    ~DeviceManagerModel() override;

    void setTypeFilter(Core::Id type);
    // Null for a row out of range, such as the -1 of a combo box without a selection.
    IDevice::ConstPtr device(int pos) const;
    Core::Id deviceId(int pos) const;
    // Matches by id, so another copy of the same device is found too; -1 if there is none or dev
    // is null.
    int indexOf(const IDevice::ConstPtr &dev) const;
    int indexForId(Core::Id id) const;
    void updateDevice(Core::Id id);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void handleDeviceAdded(Core::Id id);
    void handleDeviceRemoved(Core::Id id);
    void handleDeviceUpdated(Core::Id id);
    void handleDeviceListChanged();
    bool matchesTypeFilter(const IDevice::ConstPtr &dev) const;

    Internal::DeviceManagerModelPrivate *const d;
};

} // namespace ProjectExplorer
