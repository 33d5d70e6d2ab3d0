#pragma once

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// Where the generic highlighter finds its definition files, and the files
// for which a missing definition is not worth a notice.
class HighlighterSettings
{
public:
    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, QSettings *s);

    void setDefinitionFilesPath(const QString &path) { m_definitionFilesPath = path; }
    const QString &definitionFilesPath() const { return m_definitionFilesPath; }

    void setFallbackDefinitionFilesPath(const QString &path) { m_fallbackDefinitionFilesPath = path; }
    const QString &fallbackDefinitionFilesPath() const { return m_fallbackDefinitionFilesPath; }

    void setUseFallbackLocation(bool use) { m_useFallbackLocation = use; }
    bool useFallbackLocation() const { return m_useFallbackLocation; }

    // Wildcard patterns joined with ","; setting splits at "," and drops empty parts.
    void setIgnoredFilesPatterns(const QString &patterns);
    QString ignoredFilesPatterns() const;
    // A search: a pattern that matches anywhere in the text ignores the file.
    bool isIgnoredFile(const QString &fileName) const;

    bool equals(const HighlighterSettings &other) const;
    friend bool operator==(const HighlighterSettings &a, const HighlighterSettings &b) { return a.equals(b); }
    friend bool operator!=(const HighlighterSettings &a, const HighlighterSettings &b) { return !a.equals(b); }

private:
    void useDefaultDefinitionsPath();
    void useDefaultIgnoredPatterns();
    void setIgnoredPatternList(const QStringList &patterns);

    bool m_useFallbackLocation = true;
    QString m_definitionFilesPath;
    QString m_fallbackDefinitionFilesPath;
    QList<QRegExp> m_ignoredFiles;
};

namespace Internal {

// The installation's "generic-highlighter" folder when it holds a definition, else empty.
QString detectFallbackDefinitionsLocation();
// The same test on any folder, so that it can be tried away from the installation.
QString definitionsLocationIfFilled(const QString &folder);

} // namespace Internal
} // namespace TextEditor
