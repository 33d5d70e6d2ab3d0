/*
 * Declares the kit's device type setting: the overrides present it to the kit system, while the
 * static functions let other code read or set the type without an instance.
 */
#pragma once

#include "kitinformation.h"

namespace ProjectExplorer {

class DeviceTypeKitInformation : public KitInformation
{
    Q_OBJECT

public:
    DeviceTypeKitInformation();

    QVariant defaultValue(const Kit *k) const override;
    QList<Task> validate(const Kit *k) const override;
    ItemList toUserOutput(const Kit *k) const override;
    KitConfigWidget *createConfigWidget(Kit *k) const override;
    QSet<Core::Id> availableFeatures(const Kit *k) const override;

    static Core::Id id();
    static Core::Id deviceTypeId(const Kit *k);
    static void setDeviceTypeId(Kit *k, Core::Id type);
};

} // namespace ProjectExplorer
