// The user's debuggers file as the item manager restores it, with the
// version probes left pending (no debugger runs): any document must load
// without a crash, and what the manager saves must load and save to the same
// document again. The same bytes are first also read as the installation's
// file and as an old kits file.

#include "fuzzapplication.h"

#include <debugger/debuggeritemmanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;

static QVariantMap savedDocument(const QString &path)
{
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        std::abort();
    return reader.restoreValues();
}

// Reads the user's file into a fresh manager and saves it; gives what was written.
static QVariantMap loadAndSave(const QString &path, bool withOtherReaders)
{
    DebuggerItemManager manager;
    const Utils::FileName file = Utils::FileName::fromString(path);
    DebuggerItemManager::readDebuggers(file, false);
    if (withOtherReaders) {
        DebuggerItemManager::readDebuggers(file, true);
        DebuggerItemManager::readLegacyDebuggers(file);
    }
    const QList<DebuggerItem> items = DebuggerItemManager::debuggers();
    for (const DebuggerItem &item : items) {
        if (!item.id().isValid() || !DebuggerItemManager::findById(item.id()))
            std::abort();
    }
    QFile::remove(path);
    DebuggerItemManager::saveDebuggers();
    return savedDocument(path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    static QTemporaryDir settingsDir;
    static ExtensionSystem::PluginManager pluginManager;
    static bool setUp = false;
    if (!setUp) {
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(settingsDir.filePath("config/user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
                    new QSettings(settingsDir.filePath("system/global.ini"), QSettings::IniFormat));
        setUp = true;
    }

    const QString path = DebuggerItemManager::debuggersFileName().toString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    // Read as every kind of file once; the saved document then round-trips.
    loadAndSave(path, true);
    const QVariantMap first = loadAndSave(path, false);
    if (loadAndSave(path, false) != first)
        std::abort();
    return 0;
}
