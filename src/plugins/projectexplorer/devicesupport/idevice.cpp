/*
 * Implements what devices have in common. The data sits in an IDevicePrivate that each device
 * owns; the accessors read and write it, the copy constructor duplicates it, and toMap() and
 * fromMap() carry it to and from settings, apart from the device state. The virtual functions for
 * optional abilities answer no by default, and the matching create functions assert when they are
 * called all the same.
 */
#include "idevice.h"

#include "devicemanager.h"
#include "../devicetypekitinformation.h"

#include <utils/orbassert.h>
#include <utils/portlist.h>

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

namespace ProjectExplorer {
namespace Internal {

// These keys name the values in stored settings, so changing a string makes values saved under the
// old one unreadable. Note that "OsType" holds the device type, while "Type" holds the machine
// type.
static const char displayNameKeyC[] = "Name";
static const char typeKeyC[] = "OsType";
static const char idKeyC[] = "InternalId";
static const char originKeyC[] = "Origin";
static const char machineTypeKeyC[] = "Type";
static const char portsSpecKeyC[] = "FreePortsSpec";
static const char versionKeyC[] = "Version";
static const char debugServerKeyC[] = "DebugServerKey";

// The implicit copy constructor serves IDevice's own, so a new field is copied without further
// work. To be saved as well, it has to be added to both toMap() and fromMap().
class IDevicePrivate
{
public:
    QString displayName;
    Core::Id type;
    IDevice::Origin origin = IDevice::AutoDetected;
    Core::Id id;
    // Not part of the map: a device restored into a new object starts as unknown.
    IDevice::DeviceState deviceState = IDevice::StateUnknown;
    IDevice::MachineType machineType = IDevice::Hardware;
    int version = 0;
    Utils::PortList freePorts;
    QString debugServerPath;
};

} // namespace Internal

using namespace Internal;

DeviceProcessSignalOperation::DeviceProcessSignalOperation() = default;

DeviceProcessSignalOperation::~DeviceProcessSignalOperation() = default;

void DeviceProcessSignalOperation::setDebuggerCommand(const QString &command)
{
    m_debuggerCommand = command;
}

DeviceTester::DeviceTester(QObject *parent)
    : QObject(parent)
{
}

// Leaves type and id invalid; fromMap() is what fills them in.
IDevice::IDevice()
    : d(new IDevicePrivate)
{
}

IDevice::IDevice(Core::Id type, Origin origin, MachineType machineType, Core::Id id)
    : d(new IDevicePrivate)
{
    d->type = type;
    d->origin = origin;
    d->machineType = machineType;
    // An automatically detected device should bring its own id, since a generated one is random
    // and would not match the same device when it is found again. Manually added devices may leave
    // the id out and get a new one.
    ORB_CHECK(origin == ManuallyAdded || id.isValid());
    d->id = id.isValid() ? id : newId();
}

// Copies the data rather than the pointer, since each destructor deletes its own d. The id is
// copied as well, so a copy stands for the same device.
IDevice::IDevice(const IDevice &other)
    : d(new IDevicePrivate(*other.d))
{
}

IDevice::~IDevice()
{
    delete d;
}

QString IDevice::displayName() const
{
    return d->displayName;
}

void IDevice::setDisplayName(const QString &name)
{
    d->displayName = name;
}

Core::Id IDevice::type() const
{
    return d->type;
}

Core::Id IDevice::id() const
{
    return d->id;
}

int IDevice::version() const
{
    return d->version;
}

bool IDevice::isAutoDetected() const
{
    return d->origin == AutoDetected;
}

IDevice::MachineType IDevice::machineType() const
{
    return d->machineType;
}

IDevice::DeviceState IDevice::deviceState() const
{
    return d->deviceState;
}

void IDevice::setDeviceState(DeviceState state)
{
    d->deviceState = state;
}

QString IDevice::deviceStateToString() const
{
    // IDevice is not a QObject and has no tr(), so the translation context is passed by hand.
    const char context[] = "ProjectExplorer::IDevice";
    switch (d->deviceState) {
    case StateReadyToUse: return QCoreApplication::translate(context, "Ready to use");
    case StateConnected: return QCoreApplication::translate(context, "Connected");
    case StateDisconnected: return QCoreApplication::translate(context, "Disconnected");
    case StateUnknown: return QCoreApplication::translate(context, "Unknown");
    }
    // Reached for a number outside the enumerators, which the enum's fixed underlying type allows.
    return QCoreApplication::translate(context, "Invalid");
}

Utils::PortList IDevice::freePorts() const
{
    return d->freePorts;
}

void IDevice::setFreePorts(const Utils::PortList &freePorts)
{
    d->freePorts = freePorts;
}

QString IDevice::debugServerPath() const
{
    return d->debugServerPath;
}

void IDevice::setDebugServerPath(const QString &path)
{
    d->debugServerPath = path;
}

// Looks up the shared pointer that the device manager already holds. Wrapping this in a new
// QSharedPointer would create a second owner and delete the device twice. The result is null while
// there is no manager, so callers have to check it.
IDevice::Ptr IDevice::sharedFromThis()
{
    return DeviceManager::instance() ? DeviceManager::instance()->fromRawPointer(this) : Ptr();
}

IDevice::ConstPtr IDevice::sharedFromThis() const
{
    return DeviceManager::instance() ? DeviceManager::instance()->fromRawPointer(this)
                                     : ConstPtr();
}

DeviceInfo IDevice::deviceInformation() const
{
    return {DeviceInfoEntry(QCoreApplication::translate("ProjectExplorer::IDevice", "Device"),
                            deviceStateToString())};
}

// A null kit gives an invalid type id, so a device with a valid type does not match it.
bool IDevice::isCompatibleWith(const Kit *k) const
{
    return DeviceTypeKitInformation::deviceTypeId(k) == type();
}

bool IDevice::canAutoDetectPorts() const
{
    return false;
}

QSharedPointer<const PortsGatheringMethod> IDevice::portsGatheringService() const
{
    return {};
}

// This and createProcessListModel() belong together: a subclass that returns true here must
// override the other too, or the assertion below is hit. The same holds for the tester and process
// pairs further down.
bool IDevice::canCreateProcessModel() const
{
    return false;
}

DeviceProcessList *IDevice::createProcessListModel(QObject *parent) const
{
    Q_UNUSED(parent)
    ORB_ASSERT(false, qDebug("This should not have been called..."); return nullptr);
    return nullptr;
}

bool IDevice::hasDeviceTester() const
{
    return false;
}

// Call only after hasDeviceTester() has returned true.
DeviceTester *IDevice::createDeviceTester() const
{
    ORB_ASSERT(false, qDebug("This should not have been called..."); return nullptr);
    return nullptr;
}

bool IDevice::canCreateProcess() const
{
    return false;
}

DeviceProcess *IDevice::createProcess(QObject *parent) const
{
    Q_UNUSED(parent)
    ORB_ASSERT(false, return nullptr);
    return nullptr;
}

// Replaces all stored fields, so a key missing from the map resets its field to a default instead
// of keeping the old value. The device state is left alone.
void IDevice::fromMap(const QVariantMap &map)
{
    d->type = typeFromMap(map);
    d->displayName = map.value(QLatin1String(displayNameKeyC)).toString();
    d->id = idFromMap(map);
    // Without a valid id the device could not be told from others, so it gets a new one.
    if (!d->id.isValid())
        d->id = newId();
    d->origin = static_cast<Origin>(map.value(QLatin1String(originKeyC), ManuallyAdded).toInt());
    // The default range applies only when the key is absent; a stored empty text is parsed as it
    // stands.
    d->freePorts = Utils::PortList::parsePortList(
                map.value(QLatin1String(portsSpecKeyC), QLatin1String("10000-10100")).toString());
    d->machineType = static_cast<MachineType>(
                map.value(QLatin1String(machineTypeKeyC), Hardware).toInt());
    d->version = map.value(QLatin1String(versionKeyC), 0).toInt();
    d->debugServerPath = map.value(QLatin1String(debugServerKeyC)).toString();
}

// Mirrors fromMap(): ids and ports go in as text, origin and machine type as their numbers, so an
// automatically detected device on real hardware stores 1 and 0.
QVariantMap IDevice::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(displayNameKeyC), d->displayName);
    map.insert(QLatin1String(typeKeyC), d->type.toString());
    map.insert(QLatin1String(idKeyC), d->id.toString());
    map.insert(QLatin1String(originKeyC), d->origin);
    map.insert(QLatin1String(machineTypeKeyC), d->machineType);
    map.insert(QLatin1String(portsSpecKeyC), d->freePorts.toText());
    map.insert(QLatin1String(versionKeyC), d->version);
    map.insert(QLatin1String(debugServerKeyC), d->debugServerPath);
    return map;
}

QString IDevice::qmlDebugHost() const
{
    return QString();
}

// Static, so that the type can be read from a map before there is a device object.
Core::Id IDevice::typeFromMap(const QVariantMap &map)
{
    return Core::Id::fromSetting(map.value(QLatin1String(typeKeyC)));
}

Core::Id IDevice::idFromMap(const QVariantMap &map)
{
    return Core::Id::fromSetting(map.value(QLatin1String(idKeyC)));
}

// A random UUID needs no list of ids in use to be unique in practice.
Core::Id IDevice::newId()
{
    return Core::Id::fromString(QUuid::createUuid().toString());
}

} // namespace ProjectExplorer
