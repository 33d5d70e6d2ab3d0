#pragma once

#include "idevice.h"

#include <QCoreApplication>

namespace ProjectExplorer {

// The local computer as a device.
class DesktopDevice : public IDevice
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::DesktopDevice)

public:
    DesktopDevice();
    DesktopDevice(const DesktopDevice &other);

    DeviceInfo deviceInformation() const override;
    QString displayType() const override;
    QWidget *createWidget() override;
    QList<Core::Id> actionIds() const override;
    QString displayNameForActionId(Core::Id actionId) const override;
    void executeAction(Core::Id actionId, QWidget *parent) override;
    bool canAutoDetectPorts() const override;
    bool canCreateProcessModel() const override;
    bool canCreateProcess() const override;
    Ptr clone() const override;
    QString qmlDebugHost() const override;
};

} // namespace ProjectExplorer
