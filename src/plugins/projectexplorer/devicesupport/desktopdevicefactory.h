#pragma once

#include "idevicefactory.h"

namespace ProjectExplorer {
namespace Internal {

// Restores the stored desktop device; users cannot create one.
class DesktopDeviceFactory : public IDeviceFactory
{
    Q_OBJECT

public:
    explicit DesktopDeviceFactory(QObject *parent = nullptr);

    QString displayNameForId(Core::Id type) const override;
    QList<Core::Id> availableCreationIds() const override;
    bool canCreate() const override;
    IDevice::Ptr create(Core::Id id) const override;
    bool canRestore(const QVariantMap &map) const override;
    IDevice::Ptr restore(const QVariantMap &map) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
