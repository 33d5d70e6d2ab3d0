#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace ProjectExplorer {
namespace Internal {

class UserFileAccessor;

// One step of the settings file upgrade chain: turns a map of file version
// version() into one of version() + 1. The accessor, not the upgrader, sets
// "Version" afterwards.
class VersionUpgrader
{
public:
    virtual ~VersionUpgrader() = default;

    // The file version this upgrader reads.
    virtual int version() const = 0;
    // Release text of that file version; the extension of backups of such files.
    virtual QString versionName() const = 0;
    virtual QVariantMap upgrade(const QVariantMap &map) = 0;

    struct KeyChange
    {
        QLatin1String oldKey;
        QLatin1String newKey;
    };
    using KeyChanges = QList<KeyChange>;

    // Applies the changes in order to this level (the new key takes the old
    // key's value, replacing what it had), then recurses into nested maps;
    // lists are not entered.
    QVariantMap renameKeysDeep(const KeyChanges &changes, QVariantMap map) const;
};

using VersionUpgraders = std::vector<std::unique_ptr<VersionUpgrader>>;

// UserFileVersion1Upgrader to UserFileVersion10Upgrader and
// UserFileVersion12Upgrader to UserFileVersion17Upgrader, ascending by version;
// defined next to those upgraders. The accessor (for upgraders that need the
// project) outlives them. The user file accessor adds the version 11 one itself.
VersionUpgraders createUserFileUpgraders(UserFileAccessor *accessor);

} // namespace Internal
} // namespace ProjectExplorer
