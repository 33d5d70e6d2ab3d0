/*
 * Assembles the upgraders for a project's user settings and keeps the version readable under two
 * keys. Reading turns the older key into the current one, and writing adds the older key again.
 */
#include "userfileaccessor.h"

#include "version11upgrader.h"

namespace ProjectExplorer {
namespace Internal {

namespace {
const char VERSION_KEY[] = "Version";
// Where the oldest readers look for the version; still written for them.
const char OBSOLETE_VERSION_KEY[] = "ProjectExplorer.Project.Updater.FileVersion";
} // namespace

UserFileAccessor::UserFileAccessor(Project *project)
    : SettingsAccessor(project)
{
    VersionUpgraders upgraders = createUserFileUpgraders(this);
    auto version11 = std::unique_ptr<VersionUpgrader>(new UserFileVersion11Upgrader(this));
    // The list ascends by version, so 11 goes in just before the first larger one, between 10 and
    // 12.
    const auto before12 = std::find_if(upgraders.begin(), upgraders.end(),
                                       [](const std::unique_ptr<VersionUpgrader> &u) {
        return u->version() > 11;
    });
    upgraders.insert(before12, std::move(version11));
    for (std::unique_ptr<VersionUpgrader> &upgrader : upgraders) {
        // Ownership is given up only on success; an upgrader that is turned down is deleted with
        // the list.
        if (registerUpgrader(upgrader.get()))
            upgrader.release();
    }
}

QVariantMap UserFileAccessor::adjustReadSettings(const QVariantMap &map) const
{
    QVariantMap result = SettingsAccessor::adjustReadSettings(map);
    const auto it = result.find(QLatin1String(OBSOLETE_VERSION_KEY));
    // When both keys are present, the older key's value wins.
    if (it != result.end()) {
        const int version = it->toInt();
        result.erase(it);
        result.insert(QLatin1String(VERSION_KEY), version);
    }
    return result;
}

QVariantMap UserFileAccessor::settingsForWriting(const QVariantMap &map) const
{
    QVariantMap data = SettingsAccessor::settingsForWriting(map);
    data.insert(QLatin1String(OBSOLETE_VERSION_KEY), currentVersion());
    return data;
}

} // namespace Internal
} // namespace ProjectExplorer
