/*
 * Builds the descriptions of text styles and works out their built-in colours. The constructors
 * all delegate to the first one and then fill in the stored format. The colour getters choose by
 * style id between a fixed colour, one derived from the application palette and the stored format.
 * They fetch the palette anew on every call, so their results can change while the program runs,
 * whereas the stored format changes only through its own accessor.
 */
#include "formatdescription.h"

#include <QApplication>
#include <QPalette>

namespace TextEditor {

FormatDescription::FormatDescription(TextStyle id, const QString &displayName,
                                     const QString &tooltipText, ShowControls showControls)
    : m_id(id)
    , m_displayName(displayName)
    , m_tooltipText(tooltipText)
    , m_showControls(showControls)
{}

FormatDescription::FormatDescription(TextStyle id, const QString &displayName,
                                     const QString &tooltipText, const QColor &foreground,
                                     ShowControls showControls)
    : FormatDescription(id, displayName, tooltipText, showControls)
{
    m_format.setForeground(foreground);
}

FormatDescription::FormatDescription(TextStyle id, const QString &displayName,
                                     const QString &tooltipText, const Format &format,
                                     ShowControls showControls)
    : FormatDescription(id, displayName, tooltipText, showControls)
{
    m_format = format;
}

FormatDescription::FormatDescription(TextStyle id, const QString &displayName,
                                     const QString &tooltipText, const QColor &underlineColor,
                                     QTextCharFormat::UnderlineStyle underlineStyle,
                                     ShowControls showControls)
    : FormatDescription(id, displayName, tooltipText, showControls)
{
    // A default format is black on white. Both colours are made invalid here so that a style meant
    // only to underline does not also repaint the text and its background.
    m_format.setForeground(QColor());
    m_format.setBackground(QColor());
    m_format.setUnderlineColor(underlineColor);
    m_format.setUnderlineStyle(underlineStyle);
}

static bool isDarkWindow(const QPalette &palette)
{
    // value() is the largest of the red, green and blue channels, from 0 to 255. A saturated blue
    // window therefore counts as light, as does a grey of exactly 128.
    return palette.window().color().value() < 128;
}

QColor FormatDescription::foreground() const
{
    const QPalette palette = QApplication::palette();
    switch (m_id) {
    case C_LINE_NUMBER:
        return isDarkWindow(palette) ? palette.windowText().color() : palette.dark().color();
    case C_CURRENT_LINE_NUMBER:
        // On a light window the stored colour is used, while a plain line number takes the
        // palette's dark colour, so the two can differ.
        return isDarkWindow(palette) ? palette.windowText().color() : m_format.foreground();
    case C_PARENTHESES:
        return QColor(Qt::red);
    default:
        return m_format.foreground();
    }
}

// The highlight tinted into the base colour; stronger when the text and the
// highlighted text are both dark or both light, where a faint tint would vanish.
static QColor blendedHighlight(const QPalette &palette, qreal smallRatio, qreal largeRatio)
{
    const bool textDark = palette.text().color().value() < 128;
    const bool highlightedTextDark = palette.highlightedText().color().value() < 128;
    // The ratio is the highlight's share of each channel. With 0.3, a highlight red of 0.2 over a
    // base red of 1.0 gives 0.06 + 0.7 = 0.76; with 0.6 it gives 0.52, visibly closer to the
    // highlight.
    const qreal ratio = textDark == highlightedTextDark ? largeRatio : smallRatio;
    const QColor h = palette.highlight().color();
    const QColor b = palette.base().color();
    return QColor::fromRgbF(h.redF() * ratio + b.redF() * (1 - ratio),
                            h.greenF() * ratio + b.greenF() * (1 - ratio),
                            h.blueF() * ratio + b.blueF() * (1 - ratio));
}

QColor FormatDescription::background() const
{
    const QPalette palette = QApplication::palette();
    switch (m_id) {
    case C_TEXT:
        return QColor(Qt::white);
    case C_SELECTION:
        return palette.highlight().color();
    case C_LINE_NUMBER:
        return palette.window().color();
    case C_SEARCH_RESULT:
        return QColor(0xff, 0xef, 0x0b);
    case C_CURRENT_LINE:
        return blendedHighlight(palette, 0.3, 0.6);
    case C_SEARCH_SCOPE:
        return blendedHighlight(palette, 0.05, 0.4);
    case C_PARENTHESES:
        return QColor(0xb4, 0xee, 0xb4);
    case C_PARENTHESES_MISMATCH:
        return QColor(Qt::magenta);
    case C_OCCURRENCES:
        return QColor(0xb4, 0xb4, 0xb4);
    case C_OCCURRENCES_RENAME:
        return QColor(0xff, 0x64, 0x64);
    case C_DISABLED_CODE:
        return QColor(0xef, 0xef, 0xef);
    // Of all the styles, only these diff ones take their background from the stored format; for
    // the others, a background passed to a constructor has no effect on this result.
    case C_DIFF_FILE_LINE:
    case C_DIFF_CONTEXT_LINE:
    case C_DIFF_SOURCE_LINE:
    case C_DIFF_SOURCE_CHAR:
    case C_DIFF_DEST_LINE:
    case C_DIFF_DEST_CHAR:
        return m_format.background();
    default:
        // Invalid means that the style has no background of its own.
        return QColor();
    }
}

bool FormatDescription::showControl(ShowControls showControl) const
{
    return m_showControls & showControl;
}

} // namespace TextEditor
