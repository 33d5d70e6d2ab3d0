#pragma once

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace CppTools {
namespace Internal {

// How C++ files are named and where a header's source (and the other way
// round) is looked for. A default value is empty; the defaults users see
// come from fromSettings.
class CppFileSettings
{
public:
    QStringList headerPrefixes;
    QString headerSuffix;
    QStringList headerSearchPaths;
    QStringList sourcePrefixes;
    QString sourceSuffix;
    QStringList sourceSearchPaths;
    bool lowerCaseFiles = false;
    QString licenseTemplatePath;

    // Group "CppTools"; keys that are present replace the defaults whole.
    void fromSettings(QSettings *settings);
    void toSettings(QSettings *settings) const;
    bool equals(const CppFileSettings &other) const;

    // Makes the two suffixes the preferred ones of the C++ source and header
    // types; false when one of the types is unknown.
    bool applySuffixesToMimeDatabase();

    // The stored template's text with its legacy keywords turned into
    // expander variables; read from the user settings, not from a value,
    // so the last stored path counts. Empty when none is set or readable.
    static QString licenseTemplate();
    // A few lines of text; the path may name a file of a repository.
    static constexpr qint64 maxLicenseTemplateSize = 1024 * 1024;
    // Rewrites "%KEYWORD%" stretches in place; "%%" becomes "%".
    static void rewriteLicenseKeywords(QString *text);
    static bool licenseKeywordReplacement(const QString &keyword, QString *replacement);
};

} // namespace Internal
} // namespace CppTools
