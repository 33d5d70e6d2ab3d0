/*
 * Declares the value type that carries font, zoom and colour scheme between the settings, the
 * options page and the editors. It can be copied freely, cache included, because a copy holds the
 * same values that its cached formats were built from. Comparison looks at the values and the
 * scheme file name, not at the cache.
 */
#pragma once

#include "colorscheme.h"
#include "formatdescription.h"
#include "textstyles.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <QVector>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// Font, zoom and colour scheme of the editors, turned into cached character
// formats per text style.
class FontSettings
{
public:
    FontSettings();

    void clear();

    void toSettings(const QString &category, QSettings *settings) const;
    // Returns false if the settings have no such group; the font values are then the defaults.
    bool fromSettings(const QString &category, const FormatDescriptions &descriptions,
                      const QSettings *settings);

    QVector<QTextCharFormat> toTextCharFormats(const QVector<TextStyle> &categories) const;
    QTextCharFormat toTextCharFormat(TextStyle category) const;

    QString family() const { return m_family; }
    void setFamily(const QString &family);

    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);

    int fontZoom() const { return m_fontZoom; }
    void setFontZoom(int zoom);

    QFont font() const;

    bool antialias() const { return m_antialias; }
    void setAntialias(bool antialias);

    // A write through this reference does not empty the format cache, so it belongs before the
    // first toTextCharFormat() call for that style.
    Format &formatFor(TextStyle category) { return m_scheme.formatFor(category); }
    Format formatFor(TextStyle category) const { return m_scheme.formatFor(category); }

    QString colorSchemeFileName() const { return m_schemeFileName; }
    // Changes the name only; nothing is loaded or saved.
    void setColorSchemeFileName(const QString &fileName) { m_schemeFileName = fileName; }
    bool loadColorScheme(const QString &fileName, const FormatDescriptions &descriptions);
    bool saveColorScheme(const QString &fileName);

    const ColorScheme &colorScheme() const { return m_scheme; }
    void setColorScheme(const ColorScheme &scheme);

    bool equals(const FontSettings &other) const;

    static QString defaultFixedFontFamily();
    static int defaultFontSize();
    static QString defaultSchemeFileName(const QString &fileName = QString());

private:
    QString m_family;
    // Empty while no scheme file is in use, as after a failed load.
    QString m_schemeFileName;
    int m_fontSize;
    int m_fontZoom = 100;
    bool m_antialias = true;
    ColorScheme m_scheme;
    // Mutable because the const toTextCharFormat() fills it on demand.
    mutable QHash<TextStyle, QTextCharFormat> m_formatCache;
};

inline bool operator==(const FontSettings &f1, const FontSettings &f2) { return f1.equals(f2); }
inline bool operator!=(const FontSettings &f1, const FontSettings &f2) { return !f1.equals(f2); }

} // namespace TextEditor
