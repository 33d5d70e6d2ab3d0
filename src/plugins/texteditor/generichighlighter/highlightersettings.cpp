/*
 * Saves and restores the generic highlighter's preferences in QSettings: two definition folders, a
 * switch for the fallback one, and the file name patterns to ignore. Loading fills each missing
 * value with a default, which may create the user folder on disk or probe the resource folder for
 * definitions. Patterns are held as compiled wildcard expressions but stored and exchanged as one
 * comma-separated string, so both directions go through the same pair of conversion methods.
 */
#include "highlightersettings.h"

#include <core/icore.h>

#include <QDir>
#include <QSettings>

namespace TextEditor {

// Appended to the caller's category, so "Text" gives the group "TextHighlighterSettings". Saving
// and loading share these strings; changing one makes values already stored under the old key
// unreachable.
static const char groupPostfix[] = "HighlighterSettings";
static const char definitionFilesPathKey[] = "UserDefinitionFilesPath";
static const char fallbackDefinitionFilesPathKey[] = "FallbackDefinitionFilesPath";
static const char useFallbackLocationKey[] = "UseFallbackLocation";
static const char ignoredFilesPatternsKey[] = "IgnoredFilesPatterns";

void HighlighterSettings::toSettings(const QString &category, QSettings *s) const
{
    s->beginGroup(category + QLatin1String(groupPostfix));
    s->setValue(QLatin1String(definitionFilesPathKey), m_definitionFilesPath);
    s->setValue(QLatin1String(fallbackDefinitionFilesPathKey), m_fallbackDefinitionFilesPath);
    s->setValue(QLatin1String(useFallbackLocationKey), m_useFallbackLocation);
    s->setValue(QLatin1String(ignoredFilesPatternsKey), ignoredFilesPatterns());
    s->endGroup();
}

void HighlighterSettings::fromSettings(const QString &category, QSettings *s)
{
    s->beginGroup(category + QLatin1String(groupPostfix));
    // Tests for the key rather than for an empty value, so a path deliberately stored as empty
    // stays empty instead of being replaced by the default.
    if (s->contains(QLatin1String(definitionFilesPathKey)))
        m_definitionFilesPath = s->value(QLatin1String(definitionFilesPathKey)).toString();
    else
        useDefaultDefinitionsPath();
    if (s->contains(QLatin1String(fallbackDefinitionFilesPathKey))) {
        m_fallbackDefinitionFilesPath
            = s->value(QLatin1String(fallbackDefinitionFilesPathKey)).toString();
        // The switch is read only along with a stored path, and counts as on if its own key is
        // absent.
        m_useFallbackLocation = s->value(QLatin1String(useFallbackLocationKey), true).toBool();
    } else {
        m_fallbackDefinitionFilesPath = Internal::detectFallbackDefinitionsLocation();
        // With no stored path, the fallback is enabled exactly when detection found a folder
        // holding definitions.
        m_useFallbackLocation = !m_fallbackDefinitionFilesPath.isEmpty();
    }
    if (s->contains(QLatin1String(ignoredFilesPatternsKey)))
        setIgnoredFilesPatterns(s->value(QLatin1String(ignoredFilesPatternsKey)).toString());
    else
        useDefaultIgnoredPatterns();
    s->endGroup();
}

void HighlighterSettings::setIgnoredFilesPatterns(const QString &patterns)
{
    // Empty parts are dropped, so "*.txt,,NEWS" gives two patterns and an empty string gives none.
    // Spaces are kept: "*.txt, NEWS" yields " NEWS" with its leading blank.
    setIgnoredPatternList(patterns.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

QString HighlighterSettings::ignoredFilesPatterns() const
{
    QStringList patterns;
    patterns.reserve(m_ignoredFiles.size());
    for (const QRegExp &regExp : m_ignoredFiles)
        patterns.append(regExp.pattern());
    return patterns.join(QLatin1Char(','));
}

bool HighlighterSettings::isIgnoredFile(const QString &fileName) const
{
    for (const QRegExp &regExp : m_ignoredFiles) {
        // The search is not anchored to the whole name, and case is ignored, so the pattern
        // "README" also matches "readme.md".
        if (regExp.indexIn(fileName) != -1)
            return true;
    }
    return false;
}

bool HighlighterSettings::equals(const HighlighterSettings &other) const
{
    return m_useFallbackLocation == other.m_useFallbackLocation
        && m_definitionFilesPath == other.m_definitionFilesPath
        && m_fallbackDefinitionFilesPath == other.m_fallbackDefinitionFilesPath
        && m_ignoredFiles == other.m_ignoredFiles;
}

void HighlighterSettings::useDefaultDefinitionsPath()
{
    // mkpath also succeeds when the folder already exists, so asking for the default is
    // repeatable.
    const QString path = Core::ICore::userResourcePath() + QLatin1String("/generic-highlighter");
    // Without a folder of its own the manager scans only the fallback folder.
    m_definitionFilesPath = QDir().mkpath(path) ? path : QString();
}

void HighlighterSettings::useDefaultIgnoredPatterns()
{
    setIgnoredPatternList({QLatin1String("*.txt"), QLatin1String("LICENSE*"),
                           QLatin1String("README"), QLatin1String("INSTALL"),
                           QLatin1String("COPYING"), QLatin1String("NEWS"),
                           QLatin1String("qmldir")});
}

void HighlighterSettings::setIgnoredPatternList(const QStringList &patterns)
{
    m_ignoredFiles.clear();
    m_ignoredFiles.reserve(patterns.size());
    for (const QString &pattern : patterns)
        m_ignoredFiles.append(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
}

namespace Internal {

QString detectFallbackDefinitionsLocation()
{
    return definitionsLocationIfFilled(Core::ICore::resourcePath()
                                       + QLatin1String("/generic-highlighter"));
}

QString definitionsLocationIfFilled(const QString &folder)
{
    // Entries must match *.xml, directories included, so a folder holding only other files or
    // plainly named subfolders counts as unfilled and gives an empty string.
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    // Without QDir::Hidden hidden entries are left out; name filters ignore case.
    const QStringList entries = dir.entryList({QLatin1String("*.xml")},
                                              QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::fromNativeSeparators(dir.absolutePath()));
}

} // namespace Internal
} // namespace TextEditor
