// The user's devices file as the device manager loads it: any document must
// load without a crash, leave a default for every device type it holds, and
// what the manager saves must load and save to the same document again.

#include "fuzzapplication.h"

#include <projectexplorer/devicesupport/desktopdevice.h>
#include <projectexplorer/devicesupport/desktopdevicefactory.h>
#include <projectexplorer/devicesupport/devicemanager.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QFile>
#include <QSet>
#include <QSettings>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace ProjectExplorer;

static QVariantMap savedDocument(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        std::abort();
    return reader.restoreValues();
}

// Loads the user's file into a fresh instance and saves it; gives what was written.
static QVariantMap loadAndSave(const QString &path)
{
    DeviceManager manager(true);
    manager.addDevice(IDevice::ConstPtr(new DesktopDevice));
    manager.load();
    QSet<Core::Id> ids;
    for (int i = 0; i < manager.deviceCount(); ++i) {
        const IDevice::ConstPtr device = manager.deviceAt(i);
        if (!device || ids.contains(device->id()) || !manager.defaultDevice(device->type()))
            std::abort();
        ids.insert(device->id());
    }
    QFile::remove(path);
    QMetaObject::invokeMethod(&manager, "save");
    return savedDocument(path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static QTemporaryDir settingsDir;
    static ExtensionSystem::PluginManager pluginManager;
    static Internal::DesktopDeviceFactory desktopFactory;
    static bool setUp = false;
    if (!setUp) {
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(settingsDir.filePath("config/user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
                    new QSettings(settingsDir.filePath("system/global.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::addObject(&desktopFactory);
        setUp = true;
    }

    const QString path = DeviceManager::userDevicesFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    const QVariantMap first = loadAndSave(path);
    if (loadAndSave(path) != first)
        std::abort();
    return 0;
}
