#include "cppfilesettings.h"

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <utils/filereader.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTextCodec>
#include <QTextStream>

namespace CppTools::Internal {

static const char groupC[] = "CppTools";
static const char headerPrefixesKeyC[] = "HeaderPrefixes";
static const char sourcePrefixesKeyC[] = "SourcePrefixes";
static const char headerSuffixKeyC[] = "HeaderSuffix";
static const char sourceSuffixKeyC[] = "SourceSuffix";
static const char headerSearchPathsKeyC[] = "HeaderSearchPaths";
static const char sourceSearchPathsKeyC[] = "SourceSearchPaths";
static const char lowerCaseFilesKeyC[] = "LowerCaseFiles";
static const char licenseTemplatePathKeyC[] = "LicenseTemplate";

static QStringList defaultHeaderSearchPaths()
{
    return {QLatin1String("include"), QLatin1String("Include"),
            QDir::toNativeSeparators(QLatin1String("../include")),
            QDir::toNativeSeparators(QLatin1String("../Include"))};
}

static QStringList defaultSourceSearchPaths()
{
    return {QDir::toNativeSeparators(QLatin1String("../src")),
            QDir::toNativeSeparators(QLatin1String("../Src")),
            QLatin1String("..")};
}

void CppFileSettings::fromSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String(groupC));
    headerPrefixes = settings->value(QLatin1String(headerPrefixesKeyC)).toStringList();
    sourcePrefixes = settings->value(QLatin1String(sourcePrefixesKeyC)).toStringList();
    headerSuffix = settings->value(QLatin1String(headerSuffixKeyC), QLatin1String("h")).toString();
    sourceSuffix = settings->value(QLatin1String(sourceSuffixKeyC), QLatin1String("cpp")).toString();
    headerSearchPaths = settings->value(QLatin1String(headerSearchPathsKeyC),
                                        defaultHeaderSearchPaths()).toStringList();
    sourceSearchPaths = settings->value(QLatin1String(sourceSearchPathsKeyC),
                                        defaultSourceSearchPaths()).toStringList();
    lowerCaseFiles = settings->value(QLatin1String(lowerCaseFilesKeyC), true).toBool();
    licenseTemplatePath = settings->value(QLatin1String(licenseTemplatePathKeyC)).toString();
    settings->endGroup();
}

void CppFileSettings::toSettings(QSettings *settings) const
{
    settings->beginGroup(QLatin1String(groupC));
    settings->setValue(QLatin1String(headerPrefixesKeyC), headerPrefixes);
    settings->setValue(QLatin1String(sourcePrefixesKeyC), sourcePrefixes);
    settings->setValue(QLatin1String(headerSuffixKeyC), headerSuffix);
    settings->setValue(QLatin1String(sourceSuffixKeyC), sourceSuffix);
    settings->setValue(QLatin1String(headerSearchPathsKeyC), headerSearchPaths);
    settings->setValue(QLatin1String(sourceSearchPathsKeyC), sourceSearchPaths);
    settings->setValue(QLatin1String(lowerCaseFilesKeyC), lowerCaseFiles);
    settings->setValue(QLatin1String(licenseTemplatePathKeyC), licenseTemplatePath);
    settings->endGroup();
}

bool CppFileSettings::equals(const CppFileSettings &other) const
{
    return headerPrefixes == other.headerPrefixes
            && headerSuffix == other.headerSuffix
            && headerSearchPaths == other.headerSearchPaths
            && sourcePrefixes == other.sourcePrefixes
            && sourceSuffix == other.sourceSuffix
            && sourceSearchPaths == other.sourceSearchPaths
            && lowerCaseFiles == other.lowerCaseFiles
            && licenseTemplatePath == other.licenseTemplatePath;
}

bool CppFileSettings::applySuffixesToMimeDatabase()
{
    const Utils::MimeDatabase mdb;
    Utils::MimeType sourceType = mdb.mimeTypeForName(QLatin1String("text/x-c++src"));
    if (!sourceType.isValid())
        return false;
    sourceType.setPreferredSuffix(sourceSuffix);
    Utils::MimeType headerType = mdb.mimeTypeForName(QLatin1String("text/x-c++hdr"));
    if (!headerType.isValid())
        return false;
    headerType.setPreferredSuffix(headerSuffix);
    return true;
}

// The locale's short date with a two-digit year widened to four digits.
static QString shortDateFormat()
{
    static const QString format = [] {
        QString result = QLocale().dateFormat(QLocale::ShortFormat);
        if (result.count(QLatin1Char('y')) == 2)
            result.insert(result.indexOf(QLatin1Char('y')), QLatin1String("yy"));
        return result;
    }();
    return format;
}

bool CppFileSettings::licenseKeywordReplacement(const QString &keyword, QString *replacement)
{
    static const struct { const char *keyword; const char *replacement; } fixed[] = {
        {"%YEAR%", "%{CurrentDate:yyyy}"},
        {"%MONTH%", "%{CurrentDate:M}"},
        {"%DAY%", "%{CurrentDate:d}"},
        {"%CLASS%", "%{Cpp:License:ClassName}"},
        {"%FILENAME%", "%{Cpp:License:FileName}"},
        {"%USER%", "%{Env:USER}"},
    };
    for (const auto &entry : fixed) {
        if (keyword == QLatin1String(entry.keyword)) {
            *replacement = QLatin1String(entry.replacement);
            return true;
        }
    }
    if (keyword == QLatin1String("%DATE%")) {
        *replacement = QLatin1String("%{CurrentDate:") + shortDateFormat() + QLatin1Char('}');
        return true;
    }
    if (keyword.startsWith(QLatin1String("%$"))) {
        *replacement = QLatin1String("%{Env:") + keyword.mid(2, keyword.size() - 3)
                + QLatin1Char('}');
        return true;
    }
    return false;
}

// Copies into a new string: rewriting in place moves the rest of the text
// on every keyword.
void CppFileSettings::rewriteLicenseKeywords(QString *text)
{
    bool changed = false;
    QString result;
    result.reserve(text->size());
    int pos = 0;
    while (pos < text->size()) {
        const int start = text->indexOf(QLatin1Char('%'), pos);
        if (start < 0)
            break;
        const int end = text->indexOf(QLatin1Char('%'), start + 1);
        if (end < 0)
            break;
        result += text->midRef(pos, start - pos);
        if (end == start + 1) {
            result += QLatin1Char('%');
            pos = end + 1;
            continue;
        }
        const QString keyword = text->mid(start, end - start + 1);
        QString replacement;
        if (licenseKeywordReplacement(keyword, &replacement)) {
            result += replacement;
            changed = true;
        } else {
            result += keyword;
        }
        pos = end + 1;
    }
    result += text->midRef(pos);
    // The expander reads backslashes as escapes, so a rewritten template
    // keeps its own ones literal.
    if (changed)
        result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    *text = result;
}

QString CppFileSettings::licenseTemplate()
{
    QSettings *settings = Core::ICore::settings();
    if (!settings)
        return QString();
    settings->beginGroup(QLatin1String(groupC));
    const QString path = settings->value(QLatin1String(licenseTemplatePathKeyC)).toString();
    settings->endGroup();
    if (path.isEmpty())
        return QString();

    Utils::FileReader reader;
    QString error;
    if (!reader.fetch(path, QIODevice::Text, maxLicenseTemplateSize, &error)) {
        qWarning("Unable to open the license template %s: %s", qPrintable(path),
                 qPrintable(error));
        return QString();
    }

    QTextStream stream(reader.data());
    if (QTextCodec *codec = Core::EditorManager::defaultTextCodec())
        stream.setCodec(codec);
    stream.setAutoDetectUnicode(true);
    QString licenseText = stream.readAll();

    rewriteLicenseKeywords(&licenseText);
    if (!licenseText.endsWith(QLatin1Char('\n')))
        licenseText += QLatin1Char('\n');
    return licenseText;
}

} // namespace CppTools::Internal
