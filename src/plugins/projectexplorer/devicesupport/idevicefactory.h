#pragma once

#include "idevice.h"

#include <QObject>

namespace ProjectExplorer {

// Creates and restores devices of given device types; lives in the object pool.
class IDeviceFactory : public QObject
{
    Q_OBJECT

public:
    explicit IDeviceFactory(QObject *parent = nullptr);

    virtual QString displayNameForId(Core::Id type) const = 0;
    virtual QList<Core::Id> availableCreationIds() const = 0;
    virtual bool canCreate() const;
    virtual IDevice::Ptr create(Core::Id id) const = 0;
    virtual bool canRestore(const QVariantMap &map) const = 0;
    virtual IDevice::Ptr restore(const QVariantMap &map) const = 0;

    static IDeviceFactory *find(Core::Id type);
};

} // namespace ProjectExplorer
