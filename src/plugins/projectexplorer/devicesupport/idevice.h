/*
 * Declares the device interface and the helpers that a device hands out. An IDevice describes one
 * machine and acts as a factory: for its settings widget, its tester, its processes and its signal
 * operations. Pure virtual functions are what a device type must supply, while the other virtual
 * ones have defaults in the base class. The helpers work asynchronously and answer through
 * signals, so connect to them before starting them.
 */
#pragma once

#include <QList>
#include <QObject>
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

class DeviceProcess;
class DeviceProcessList;
class IDeviceWidget;
class IDevice;
class Kit;
class PortsGatheringMethod;

// Kills or interrupts a process on a device, by pid or by executable path; every
// call ends with one finished(), carrying one line per failed attempt.
class DeviceProcessSignalOperation : public QObject
{
    Q_OBJECT

public:
    using Ptr = QSharedPointer<DeviceProcessSignalOperation>;

    ~DeviceProcessSignalOperation() override;

    // The overloads differ in reach: a path may match several processes, a pid names one.
    virtual void killProcess(const QString &filePath) = 0;
    virtual void killProcess(qint64 pid) = 0;
    virtual void interruptProcess(const QString &filePath) = 0;
    virtual void interruptProcess(qint64 pid) = 0;

    void setDebuggerCommand(const QString &command);

signals:
    // An empty message means success.
    void finished(const QString &errorMessage);

protected:
    DeviceProcessSignalOperation();

    QString m_debuggerCommand;
    QString m_errorMessage;
};

// One labelled line of information about a device, such as "Device" with its state as the value;
// both texts are meant for display.
class DeviceInfoEntry
{
public:
    DeviceInfoEntry(const QString &key, const QString &value) : key(key), value(value) { }

    QString key;
    QString value;
};

using DeviceInfo = QList<DeviceInfoEntry>;

// The test a device may offer; reports progress and ends with one finished().
class DeviceTester : public QObject
{
    Q_OBJECT

public:
    enum TestResult { TestSuccess, TestFailure };

    // The outcome comes through finished(), not as a return value.
    virtual void testDevice(const QSharedPointer<const IDevice> &deviceConfiguration) = 0;
    virtual void stopTest() = 0;

signals:
    void progressMessage(const QString &message);
    void errorMessage(const QString &message);
    // The type is written in full because string-based connections compare signatures as text.
    void finished(ProjectExplorer::DeviceTester::TestResult result);

protected:
    explicit DeviceTester(QObject *parent = nullptr);
};

// A machine that built programs run on. Always held through shared pointers.
class IDevice
{
public:
    using Ptr = QSharedPointer<IDevice>;
    using ConstPtr = QSharedPointer<const IDevice>;

    // Stored files may hold any integer here; a fixed type keeps every one valid.
    enum Origin : int { ManuallyAdded, AutoDetected };
    // Saved as a number, like Origin, so reordering the enumerators would change the meaning of
    // existing settings.
    enum MachineType : int { Hardware, Emulator };
    // Describes the current session only; toMap() does not store it.
    enum DeviceState : int { StateReadyToUse, StateConnected, StateDisconnected, StateUnknown };

    // Virtual because devices are deleted through pointers to this base class.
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
    // Not const, as the widget receives a device it can write to.
    virtual IDeviceWidget *createWidget() = 0;
    virtual QList<Core::Id> actionIds() const = 0;
    virtual QString displayNameForActionId(Core::Id actionId) const = 0;
    virtual void executeAction(Core::Id actionId, QWidget *parent) = 0;
    // The functions that start with can or has tell whether the matching service or create
    // function may be used; ask them first and override both together.
    virtual bool canAutoDetectPorts() const;
    virtual QSharedPointer<const PortsGatheringMethod> portsGatheringService() const;
    virtual bool canCreateProcessModel() const;
    virtual DeviceProcessList *createProcessListModel(QObject *parent = nullptr) const;
    virtual bool hasDeviceTester() const;
    virtual DeviceTester *createDeviceTester() const;
    virtual bool canCreateProcess() const;
    virtual DeviceProcess *createProcess(QObject *parent) const;
    virtual DeviceProcessSignalOperation::Ptr signalOperation() const = 0;
    // A subclass with fields of its own extends both map functions and calls these versions for
    // the common part.
    virtual void fromMap(const QVariantMap &map);
    virtual QVariantMap toMap() const;
    // Each concrete class has to copy itself, because the copy constructor is protected and a copy
    // made through the base would lose the derived part.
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

    // Created by each constructor and deleted in the destructor, so it is never null.
    Internal::IDevicePrivate *const d;
};

} // namespace ProjectExplorer
