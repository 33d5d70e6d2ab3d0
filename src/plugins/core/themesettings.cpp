/*
 * Collects the themes that can be chosen, from a list of built-in files, an installation directory
 * and a user directory, and finds their display names. Entries from the first two sources are
 * read-only and those of the user are not. Collecting looks at paths alone; a theme file is opened
 * when displayName() is first asked for, and the name is then kept in the entry.
 */
#include "themesettings.h"

#include "icore.h"

#include <utils/theme.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace Core::Internal {

static const char themeFileSuffix[] = "*.orbelintheme";
static const char builtInThemeList[] = ":/themes/themelist.txt";

ThemeEntry::ThemeEntry(Id id, const QString &filePath, bool readOnly)
    : m_id(id), m_filePath(filePath), m_readOnly(readOnly)
{
}

// An entry without a file path keeps an empty name.
QString ThemeEntry::displayName() const
{
    if (m_displayName.isEmpty() && !m_filePath.isEmpty()) {
        QString errorString;
        const QString unnamed = QCoreApplication::translate("QCoreApplication", "unnamed");
        if (!Utils::Theme::canReadFile(m_filePath, &errorString)) {
            qWarning("%s", qPrintable(errorString));
            // The fallback is stored as well, so an unreadable file is warned about once per entry
            // and not on each call.
            m_displayName = unnamed;
            return m_displayName;
        }
        const QSettings settings(m_filePath, QSettings::IniFormat);
        m_displayName = settings.value(QLatin1String("ThemeName"), unnamed).toString();
    }
    return m_displayName;
}

static void addThemesFromPath(const QString &path, bool readOnly, QList<ThemeEntry> *themes)
{
    const QDir themeDir(path);
    const QStringList themeList = themeDir.entryList({QLatin1String(themeFileSuffix)},
                                                     QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &fileName : themeList) {
        // Only the last suffix is cut: "my.dark.orbelintheme" gets the id "my.dark".
        const QString id = QFileInfo(fileName).completeBaseName();
        themes->append(ThemeEntry(Id::fromString(id), themeDir.absoluteFilePath(fileName),
                                  readOnly));
    }
}

static void addBuiltInThemes(const QString &themeListFile, QList<ThemeEntry> *themes)
{
    QFile file(themeListFile);
    // A list that cannot be opened adds nothing, and the directories are still searched.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Trimming removes the carriage return of Windows line ends; the empty piece after a final
        // newline is skipped below.
        const QString path = QString::fromUtf8(line.trimmed());
        if (path.isEmpty())
            continue;
        const QString id = QFileInfo(path).baseName();
        themes->append(ThemeEntry(Id::fromString(id), path, true));
    }
}

QList<ThemeEntry> ThemeSettings::availableThemes(const QString &themeListFile,
                                                 const QString &installedThemesDir,
                                                 const QString &userThemesDir)
{
    QList<ThemeEntry> themes;
    addBuiltInThemes(themeListFile, &themes);
    addThemesFromPath(installedThemesDir, true, &themes);
    // Checked before the user's themes are added, so those cannot hide an installation without
    // any.
    if (themes.isEmpty())
        qWarning().noquote() << QLatin1String("Warning: No themes found in installation: ")
                                    + QDir::toNativeSeparators(installedThemesDir);
    // "default" leads, whatever the file system's order.
    const Id defaultId("default");
    const auto isDefault = [defaultId](const ThemeEntry &entry) { return entry.id() == defaultId; };
    const int defaultIndex = int(std::find_if(themes.cbegin(), themes.cend(), isDefault)
                                 - themes.cbegin());
    // If nothing matches, the index equals the list size and the order stays. For dark, default,
    // light the index is 1 and the result is default, dark, light.
    if (defaultIndex > 0 && defaultIndex < themes.size())
        themes.prepend(themes.takeAt(defaultIndex));
    // Added after the move, so a user theme with the id "default" is not the one put first.
    addThemesFromPath(userThemesDir, false, &themes);
    return themes;
}

QList<ThemeEntry> ThemeSettings::availableThemes()
{
    // Both paths are computed on the first call and kept, so ICore must be able to supply them by
    // then.
    static const QString installedThemesDir = ICore::resourcePath() + QLatin1String("/themes");
    static const QString userThemesDir = ICore::userResourcePath() + QLatin1String("/themes");
    return availableThemes(QLatin1String(builtInThemeList), installedThemesDir, userThemesDir);
}

} // namespace Core::Internal
