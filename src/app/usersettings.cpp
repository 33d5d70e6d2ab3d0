/*
 * Opens the user's settings and, when their file does not exist yet, first fills its folder from
 * the legacy folder. That missing file is the only sign of a first start, so once it exists
 * nothing is copied again. The returned settings object belongs to the caller.
 */
#include "usersettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

const char legacyOrganizationName[] = "SkelbProjectLegacy";

namespace {

// Compared with the lower-cased entry names of the legacy folder.
const char *const migratedFilePrefixes[] = {
    "profiles.xml", "toolchains.xml", "qtversion.xml", "devices.xml", "debuggers.xml", "vortane.",
};

bool isMigratedFile(const QString &name)
{
    const QString lowerName = name.toLower();
    for (const char *prefix : migratedFilePrefixes) {
        // Only the start has to match: Vortane.ini passes through "vortane.", and profiles.xml.bak
        // through "profiles.xml".
        if (lowerName.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

QSettings *newUserSettings()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope,
                         QLatin1String("SkelbProject"), QLatin1String("Vortane"));
}

QSettings *openUserSettingsWithMigration()
{
    QSettings *settings = newUserSettings();
    const QFileInfo settingsFile(settings->fileName());
    if (settingsFile.exists())
        return settings;

    const QDir targetDir(settingsFile.absolutePath());
    if (!targetDir.exists())
        targetDir.mkpath(QLatin1String("."));

    // Goes up one level from the settings folder, so .../SkelbProject leads to
    // .../SkelbProjectLegacy.
    const QDir sourceDir(QFileInfo(targetDir.absolutePath()).absolutePath()
                         + QLatin1Char('/') + QLatin1String(legacyOrganizationName));
    // Canonical paths also catch a link that makes both names one folder.
    if (!sourceDir.exists() || sourceDir.canonicalPath() == targetDir.canonicalPath())
        return settings;

    // Single copies may fail; whatever arrived is better than nothing.
    const QStringList entries = sourceDir.entryList();
    for (const QString &name : entries) {
        if (isMigratedFile(name))
            QFile::copy(sourceDir.filePath(name), targetDir.filePath(name));
        // The folder's name has no dot, so the "vortane." prefix does not match it and it needs
        // its own test.
        if (name == QLatin1String("vortane"))
            copyDirectoryTree(sourceDir.filePath(name), targetDir.filePath(name));
    }

    // The copied settings file is read only by a fresh object.
    delete settings;
    return newUserSettings();
}

bool copyDirectoryTree(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir())
        return QFile::copy(source, target);

    const QFileInfo targetInfo(target);
    // mkdir creates a single level and fails on an existing folder, so a tree is not merged into
    // another.
    if (!targetInfo.dir().mkdir(targetInfo.fileName()))
        return false;

    // Hidden and system entries are copied too; leaving out "." and ".." keeps the recursion from
    // running endlessly.
    const QStringList entries = QDir(source).entryList(QDir::Files | QDir::Dirs | QDir::Hidden
                                                       | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        // The first failure ends the copy, and what was copied before it stays in place.
        if (!copyDirectoryTree(source + QLatin1Char('/') + name,
                               target + QLatin1Char('/') + name)) {
            return false;
        }
    }
    return true;
}
