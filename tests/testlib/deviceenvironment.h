/*
 * Sets up what a test needs to create, list and restore devices through the real device manager.
 * The environment's constructor makes the plugin pool, hands it both settings objects, adds the
 * two factories and only then creates the manager, so that the manager finds all of them in place;
 * the destructor takes this apart in the opposite order. A stored device comes back through the
 * test factory, which checks the type in the map and then fills a fresh device from it.
 */
#pragma once

#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/devicesupport/idevicefactory.h>

#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QString>

#include <memory>

// Devices without the rest of the program: the plugin pool with settings below
// a folder of the test's ("config" for the user's, "system" for the
// installation's), the desktop device factory, a factory of test devices and
// an empty device manager instance.
namespace TestLib {

constexpr char testDeviceType[] = "Test.Device";

// A device of the type "Test.Device"; `makeTester`, when set, is its test.
class TestDevice : public ProjectExplorer::IDevice
{
public:
    using TesterMaker = ProjectExplorer::DeviceTester *(*)();

    explicit TestDevice(const QString &name = QString(), Core::Id id = Core::Id(),
                        Origin origin = ManuallyAdded, MachineType machine = Hardware,
                        TesterMaker makeTester = nullptr)
        : IDevice(testDeviceType, origin, machine, id), m_makeTester(makeTester)
    {
        setDisplayName(name);
    }

    QString displayType() const override { return QStringLiteral("Test"); }
    ProjectExplorer::IDeviceWidget *createWidget() override { return nullptr; }
    QList<Core::Id> actionIds() const override { return {}; }
    QString displayNameForActionId(Core::Id) const override { return QString(); }
    void executeAction(Core::Id, QWidget *) override {}
    bool hasDeviceTester() const override { return m_makeTester; }
    // Runs the maker anew on each call. Without one the answer is null, in step with
    // hasDeviceTester(), which tests the same pointer.
    ProjectExplorer::DeviceTester *createDeviceTester() const override
    {
        return m_makeTester ? m_makeTester() : nullptr;
    }
    ProjectExplorer::DeviceProcessSignalOperation::Ptr signalOperation() const override
    {
        return {};
    }
    // The implicit copy constructor also copies the maker pointer, so a clone offers the same
    // tester as its source.
    Ptr clone() const override { return Ptr(new TestDevice(*this)); }

private:
    TesterMaker m_makeTester;
};

// Creates test devices named "Added" and restores maps of the test type.
class TestDeviceFactory : public ProjectExplorer::IDeviceFactory
{
public:
    QString displayNameForId(Core::Id) const override { return QStringLiteral("Test Board"); }
    QList<Core::Id> availableCreationIds() const override { return {testDeviceType}; }
    ProjectExplorer::IDevice::Ptr create(Core::Id) const override
    {
        return ProjectExplorer::IDevice::Ptr(new TestDevice("Added"));
    }
    // Accepts a map by its stored type alone, so the maps of desktop devices are left to the other
    // factory.
    bool canRestore(const QVariantMap &map) const override
    {
        return ProjectExplorer::IDevice::typeFromMap(map) == testDeviceType;
    }
    ProjectExplorer::IDevice::Ptr restore(const QVariantMap &map) const override
    {
        // fromMap() is not overridden and knows nothing of the maker, so a device stored with a
        // tester comes back without one.
        ProjectExplorer::IDevice::Ptr device(new TestDevice);
        device->fromMap(map);
        return device;
    }
};

class DeviceEnvironment
{
public:
    explicit DeviceEnvironment(const QString &folder)
    {
        using namespace ExtensionSystem;
        m_pluginManager.reset(new PluginManager);
        PluginManager::setSettings(new QSettings(folder + QLatin1String("/config/user.ini"),
                                                 QSettings::IniFormat));
        PluginManager::setGlobalSettings(new QSettings(folder + QLatin1String("/system/global.ini"),
                                                       QSettings::IniFormat));
        PluginManager::addObject(&desktopFactory);
        PluginManager::addObject(&testFactory);
        manager.reset(new ProjectExplorer::DeviceManager(true));
    }

    ~DeviceEnvironment()
    {
        // A clone of the manager has to go while the manager it was made from still exists.
        ProjectExplorer::DeviceManager::removeClonedInstance();
        manager.reset();
        ExtensionSystem::PluginManager::removeObject(&testFactory);
        ExtensionSystem::PluginManager::removeObject(&desktopFactory);
    }

    ProjectExplorer::Internal::DesktopDeviceFactory desktopFactory;
    TestDeviceFactory testFactory;
    std::unique_ptr<ProjectExplorer::DeviceManager> manager;

private:
    // Declared last, so destroyed first once the destructor's body is done: the removeObject()
    // calls there still find a pool, and both factories outlive it.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
};

} // namespace TestLib
