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
    IDeviceWidget *createWidget() override;
    QList<Core::Id> actionIds() const override;
    QString displayNameForActionId(Core::Id actionId) const override;
    void executeAction(Core::Id actionId, QWidget *parent) override;
    bool canAutoDetectPorts() const override;
    bool canCreateProcessModel() const override;
    DeviceProcessList *createProcessListModel(QObject *parent) const override;
    bool canCreateProcess() const override;
    DeviceProcess *createProcess(QObject *parent) const override;
    DeviceProcessSignalOperation::Ptr signalOperation() const override;
    Ptr clone() const override;
    QString qmlDebugHost() const override;
};

} // namespace ProjectExplorer
