/*
 * Keeps the editor font and colour scheme, moves them to and from QSettings, and turns them into
 * character formats. Settings name a scheme file, which loadColorScheme() reads and completes from
 * the style descriptions; older settings hold one string per style instead. toTextCharFormat()
 * builds a format on first request and keeps it in a cache keyed by style alone, so the setters
 * and loaders here empty that cache whenever a value behind the formats changes.
 */
#include "fontsettings.h"

#include <core/icore.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QDebug>
#include <QSettings>

namespace TextEditor {

// These strings are the keys in the user's stored settings. Renaming one makes values saved under
// the old key fall back to the default.
static const char fontFamilyKey[] = "FontFamily";
static const char fontSizeKey[] = "FontSize";
static const char fontZoomKey[] = "FontZoom";
static const char antialiasKey[] = "FontAntialias";
static const char schemeFileNameKey[] = "ColorScheme";

// Must agree with the member initializers in the header: the constructor relies on those, while
// clear() and toSettings() use these constants.
static const int defaultZoom = 100;
static const bool defaultAntialias = true;

FontSettings::FontSettings()
    : m_family(defaultFixedFontFamily())
    , m_fontSize(defaultFontSize())
{}

void FontSettings::clear()
{
    m_family = defaultFixedFontFamily();
    m_fontSize = defaultFontSize();
    m_fontZoom = defaultZoom;
    m_antialias = defaultAntialias;
    m_scheme.clear();
    m_formatCache.clear();
}

void FontSettings::toSettings(const QString &category, QSettings *settings) const
{
    // A value is written if it differs from the default or if its key already exists. The second
    // half matters when a user returns to the default: with a stored zoom of 150 set back to 100,
    // the key has to be overwritten, or 150 would come back on the next start.
    settings->beginGroup(category);
    if (m_family != defaultFixedFontFamily() || settings->contains(QLatin1String(fontFamilyKey)))
        settings->setValue(QLatin1String(fontFamilyKey), m_family);
    if (m_fontSize != defaultFontSize() || settings->contains(QLatin1String(fontSizeKey)))
        settings->setValue(QLatin1String(fontSizeKey), m_fontSize);
    if (m_fontZoom != defaultZoom || settings->contains(QLatin1String(fontZoomKey)))
        settings->setValue(QLatin1String(fontZoomKey), m_fontZoom);
    if (m_antialias != defaultAntialias || settings->contains(QLatin1String(antialiasKey)))
        settings->setValue(QLatin1String(antialiasKey), m_antialias);
    if (m_schemeFileName != defaultSchemeFileName()
        || settings->contains(QLatin1String(schemeFileNameKey))) {
        settings->setValue(QLatin1String(schemeFileNameKey), m_schemeFileName);
    }
    settings->endGroup();
}

// The look a description gives a style that neither the scheme nor the
// settings mention.
static Format formatFromDescription(const FormatDescription &desc)
{
    Format format(desc.foreground(), desc.background());
    format.setBold(desc.format().bold());
    format.setItalic(desc.format().italic());
    format.setUnderlineColor(desc.format().underlineColor());
    format.setUnderlineStyle(desc.format().underlineStyle());
    return format;
}

bool FontSettings::fromSettings(const QString &category, const FormatDescriptions &descriptions,
                                const QSettings *settings)
{
    // Starting from the defaults means that a missing group, reported as false, leaves usable font
    // values behind.
    clear();

    if (!settings->childGroups().contains(category))
        return false;

    // The settings object is const here, so beginGroup() is not available and each key carries the
    // group as a prefix.
    const QString group = category + QLatin1Char('/');
    m_family = settings->value(group + QLatin1String(fontFamilyKey), defaultFixedFontFamily())
                   .toString();
    m_fontSize = settings->value(group + QLatin1String(fontSizeKey), m_fontSize).toInt();
    m_fontZoom = settings->value(group + QLatin1String(fontZoomKey), m_fontZoom).toInt();
    m_antialias = settings->value(group + QLatin1String(antialiasKey), defaultAntialias).toBool();

    if (settings->contains(group + QLatin1String(schemeFileNameKey))) {
        QString scheme = settings->value(group + QLatin1String(schemeFileNameKey)).toString();
        // A scheme moved with the installation is looked up by its file name.
        if (scheme.isEmpty() || !QFile::exists(scheme))
            scheme = defaultSchemeFileName(QFileInfo(scheme).fileName());
        // The result is not passed on: true from this method means that the group existed, not
        // that the scheme file could be read.
        loadColorScheme(scheme, descriptions);
        return true;
    }

    // Older settings keep one legacy string per style.
    for (const FormatDescription &desc : descriptions) {
        const TextStyle id = desc.id();
        const QString fmt = settings->value(group + QLatin1String(Constants::nameForStyle(id)),
                                            QString()).toString();
        Format format;
        if (fmt.isEmpty())
            format = formatFromDescription(desc);
        else
            format.fromString(fmt);
        m_scheme.setFormatFor(id, format);
    }
    // This path sets no scheme file name. FontSettingsPagePrivate takes an empty name together
    // with non-default formats as the sign that the formats still have to be saved as a scheme
    // file.
    m_scheme.setDisplayName(
        QCoreApplication::translate("TextEditor::Internal::FontSettings", "Customized"));
    return true;
}

bool FontSettings::equals(const FontSettings &other) const
{
    return m_family == other.m_family && m_schemeFileName == other.m_schemeFileName
           && m_fontSize == other.m_fontSize && m_fontZoom == other.m_fontZoom
           && m_antialias == other.m_antialias && m_scheme == other.m_scheme;
}

static bool hasNoForeground(TextStyle category)
{
    // For these styles toTextCharFormat() leaves out the scheme's foreground, so the format does
    // not recolour the text it marks.
    return category == C_SEARCH_RESULT || category == C_PARENTHESES_MISMATCH
           || category == C_OCCURRENCES || category == C_OCCURRENCES_RENAME;
}

QTextCharFormat FontSettings::toTextCharFormat(TextStyle category) const
{
    const auto cached = m_formatCache.constFind(category);
    if (cached != m_formatCache.constEnd())
        return cached.value();

    const Format f = m_scheme.formatFor(category);
    QTextCharFormat tf;

    // Only the plain text style carries family, size and antialiasing. A size of 10 at zoom 125
    // gives 12.5 points, which integer arithmetic would cut to 12.
    if (category == C_TEXT) {
        tf.setFontFamily(m_family);
        // In floating point: sizes and zooms come from the settings file.
        tf.setFontPointSize(qreal(m_fontSize) * m_fontZoom / 100.0);
        tf.setFontStyleStrategy(m_antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    }

    if (category == C_OCCURRENCES_UNUSED) {
        tf.setToolTip(QCoreApplication::translate("FontSettings_C_OCCURRENCES_UNUSED",
                                                  "Unused variable"));
    }

    if (f.foreground().isValid() && !hasNoForeground(category))
        tf.setForeground(f.foreground());
    // A background equal to that of plain text is not set, so such a format brings no background
    // of its own. Plain text itself is exempt, since it would otherwise always match itself and
    // lose its background.
    if (f.background().isValid()
        && (category == C_TEXT || f.background() != m_scheme.formatFor(C_TEXT).background())) {
        tf.setBackground(f.background());
    }
    tf.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    tf.setFontItalic(f.italic());

    tf.setUnderlineColor(f.underlineColor());
    tf.setUnderlineStyle(f.underlineStyle());

    m_formatCache.insert(category, tf);
    return tf;
}

QVector<QTextCharFormat> FontSettings::toTextCharFormats(const QVector<TextStyle> &categories) const
{
    QVector<QTextCharFormat> rc;
    rc.reserve(categories.size());
    for (TextStyle category : categories)
        rc.append(toTextCharFormat(category));
    return rc;
}

void FontSettings::setFamily(const QString &family)
{
    m_family = family;
    m_formatCache.clear();
}

void FontSettings::setFontSize(int size)
{
    m_fontSize = size;
    m_formatCache.clear();
}

void FontSettings::setFontZoom(int zoom)
{
    m_fontZoom = zoom;
    m_formatCache.clear();
}

QFont FontSettings::font() const
{
    // Uses the unzoomed size, unlike toTextCharFormat(): size 10 at zoom 200 is still 10 points
    // here.
    QFont f(m_family, m_fontSize);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setStyleStrategy(m_antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}

void FontSettings::setAntialias(bool antialias)
{
    m_antialias = antialias;
    m_formatCache.clear();
}

bool FontSettings::loadColorScheme(const QString &fileName, const FormatDescriptions &descriptions)
{
    m_formatCache.clear();
    m_schemeFileName = fileName;
    bool loaded = true;

    QString error;
    if (!m_scheme.load(m_schemeFileName, &error)) {
        // On failure the name is emptied, so the object does not claim a file that it could not
        // read. The styles are still completed below, which leaves a format for each description.
        loaded = false;
        m_schemeFileName.clear();
        qWarning() << "Failed to load color scheme:" << fileName << error;
    }

    // Complete what the file lacks from the built-in looks.
    for (const FormatDescription &desc : descriptions) {
        const TextStyle id = desc.id();
        if (!m_scheme.contains(id))
            m_scheme.setFormatFor(id, formatFromDescription(desc));
    }

    return loaded;
}

bool FontSettings::saveColorScheme(const QString &fileName)
{
    // The new name is adopted only after a successful save. The formats do not change, so the
    // cache stays valid.
    const bool saved = m_scheme.save(fileName, Core::ICore::mainWindow());
    if (saved)
        m_schemeFileName = fileName;
    return saved;
}

void FontSettings::setColorScheme(const ColorScheme &scheme)
{
    m_scheme = scheme;
    m_formatCache.clear();
}

int FontSettings::defaultFontSize()
{
    return 10;
}

QString FontSettings::defaultFixedFontFamily()
{
    // Looked up once and kept, as callers ask for it on every comparison with the default.
    // QFontInfo reports the family really in use, so where Consolas is not installed the result is
    // the substitute chosen with the typewriter hint.
    static QString family;
    if (family.isEmpty()) {
        QFont font(QLatin1String("Consolas"));
        font.setStyleHint(QFont::TypeWriter);
        family = QFontInfo(font).family();
    }
    return family;
}

QString FontSettings::defaultSchemeFileName(const QString &fileName)
{
    QString defaultScheme = Core::ICore::resourcePath() + QLatin1String("/styles/");
    // With "dark.xml" the result is the installed dark.xml if there is one, otherwise default.xml.
    // The existence of default.xml itself is not checked.
    if (!fileName.isEmpty() && QFile::exists(defaultScheme + fileName))
        defaultScheme += fileName;
    else
        defaultScheme += QLatin1String("default.xml");
    return defaultScheme;
}

} // namespace TextEditor
