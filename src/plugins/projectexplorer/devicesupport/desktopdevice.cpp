#include "desktopdevice.h"

#include "desktopdeviceprocess.h"
#include "desktopprocesssignaloperation.h"
#include "localprocesslist.h"

#include "../projectexplorerconstants.h"

#include <utils/portlist.h>

namespace ProjectExplorer {

DesktopDevice::DesktopDevice()
    : IDevice(Core::Id(Constants::DESKTOP_DEVICE_TYPE), IDevice::AutoDetected, IDevice::Hardware,
              Core::Id(Constants::DESKTOP_DEVICE_ID))
{
    setDisplayName(tr("Local PC"));
    setDeviceState(StateUnknown);
    setFreePorts(Utils::PortList::parsePortList(QString::fromLatin1("%1-%2")
                                                .arg(30000).arg(31000)));
}

DesktopDevice::DesktopDevice(const DesktopDevice &other) = default;

DeviceInfo DesktopDevice::deviceInformation() const
{
    return DeviceInfo();
}

QString DesktopDevice::displayType() const
{
    return tr("Desktop");
}

IDeviceWidget *DesktopDevice::createWidget()
{
    return nullptr;
}

QList<Core::Id> DesktopDevice::actionIds() const
{
    return {};
}

QString DesktopDevice::displayNameForActionId(Core::Id actionId) const
{
    Q_UNUSED(actionId)
    return QString();
}

void DesktopDevice::executeAction(Core::Id actionId, QWidget *parent)
{
    Q_UNUSED(actionId)
    Q_UNUSED(parent)
}

bool DesktopDevice::canAutoDetectPorts() const
{
    return true;
}

bool DesktopDevice::canCreateProcessModel() const
{
    return true;
}

DeviceProcessList *DesktopDevice::createProcessListModel(QObject *parent) const
{
    return new Internal::LocalProcessList(sharedFromThis(), parent);
}

bool DesktopDevice::canCreateProcess() const
{
    return true;
}

DeviceProcess *DesktopDevice::createProcess(QObject *parent) const
{
    return new Internal::DesktopDeviceProcess(sharedFromThis(), parent);
}

DeviceProcessSignalOperation::Ptr DesktopDevice::signalOperation() const
{
    return DeviceProcessSignalOperation::Ptr(new DesktopProcessSignalOperation);
}

IDevice::Ptr DesktopDevice::clone() const
{
    return Ptr(new DesktopDevice(*this));
}

QString DesktopDevice::qmlDebugHost() const
{
    return QStringLiteral("localhost");
}

} // namespace ProjectExplorer
