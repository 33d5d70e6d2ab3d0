#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <core/id.h>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils { class PortList; }

namespace ProjectExplorer {

namespace Internal { class IDevicePrivate; }

class Kit;

class DeviceInfoEntry
{
public:
    DeviceInfoEntry(const QString &key, const QString &value) : key(key), value(value) { }

    QString key;
    QString value;
};

using DeviceInfo = QList<DeviceInfoEntry>;

// A machine that built programs run on. Always held through shared pointers.
class IDevice
{
public:
    using Ptr = QSharedPointer<IDevice>;
    using ConstPtr = QSharedPointer<const IDevice>;

    enum Origin { ManuallyAdded, AutoDetected };
    enum MachineType { Hardware, Emulator };
    enum DeviceState { StateReadyToUse, StateConnected, StateDisconnected, StateUnknown };

    virtual ~IDevice();

    QString displayName() const;
    void setDisplayName(const QString &name);

    Core::Id type() const;
    Core::Id id() const;
    int version() const;
    bool isAutoDetected() const;
    MachineType machineType() const;

    DeviceState deviceState() const;
    void setDeviceState(DeviceState state);
    QString deviceStateToString() const;

    Utils::PortList freePorts() const;
    void setFreePorts(const Utils::PortList &freePorts);

    QString debugServerPath() const;
    void setDebugServerPath(const QString &path);

    Ptr sharedFromThis();
    ConstPtr sharedFromThis() const;

    virtual DeviceInfo deviceInformation() const;
    virtual bool isCompatibleWith(const Kit *k) const;
    virtual QString displayType() const = 0;
    virtual QWidget *createWidget() = 0;
    virtual QList<Core::Id> actionIds() const = 0;
    virtual QString displayNameForActionId(Core::Id actionId) const = 0;
    virtual void executeAction(Core::Id actionId, QWidget *parent) = 0;
    virtual bool canAutoDetectPorts() const;
    virtual bool canCreateProcessModel() const;
    virtual bool hasDeviceTester() const;
    virtual bool canCreateProcess() const;
    virtual void fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;
    virtual Ptr clone() const = 0;
    virtual QString qmlDebugHost() const;

    static Core::Id typeFromMap(const QVariantMap &map);
    static Core::Id idFromMap(const QVariantMap &map);
    static Core::Id newId();

protected:
    IDevice();
    IDevice(Core::Id type, Origin origin, MachineType machineType, Core::Id id = Core::Id());
    IDevice(const IDevice &other);

private:
    IDevice &operator=(const IDevice &) = delete;

    Internal::IDevicePrivate *const d;
};

} // namespace ProjectExplorer
