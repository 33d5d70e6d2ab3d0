/*
 * Converts text styles to and from their stored text: underline styles by name in both directions,
 * and a whole format from one semicolon-separated line, whose underline field goes through the
 * same name table.
 */
#include "format.h"

#include <QStringList>

namespace TextEditor {

Format::Format(const QColor &foreground, const QColor &background)
    : m_foreground(foreground)
    , m_background(background)
{}

static QColor colorFromLegacyString(const QString &text)
{
    if (text == QLatin1String("invalid"))
        return QColor();
    return QColor(text);
}

// Indexed by the enum value, so the order must follow Qt's and WaveUnderline must stay last: both
// functions below use it as their upper bound.
static const char *const underlineStyleNames[] = {
    "NoUnderline",
    "SingleUnderline",
    "DashUnderline",
    "DotLine",
    "DashDotLine",
    "DashDotDotLine",
    "WaveUnderline"
};

QString underlineStyleToString(QTextCharFormat::UnderlineStyle style)
{
    if (style < 0 || style > QTextCharFormat::WaveUnderline)
        return QString();
    return QLatin1String(underlineStyleNames[style]);
}

QTextCharFormat::UnderlineStyle underlineStyleFromString(const QString &name)
{
    for (int i = 0; i <= QTextCharFormat::WaveUnderline; ++i) {
        if (name == QLatin1String(underlineStyleNames[i]))
            return QTextCharFormat::UnderlineStyle(i);
    }
    return QTextCharFormat::NoUnderline;
}

// Resets first, so a line with neither four nor six fields returns false and leaves a default
// format. For example, "#ff0000;invalid;true;false" gives red bold text, an invalid background and
// no underline.
bool Format::fromString(const QString &text)
{
    *this = Format();

    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 4 && parts.size() != 6)
        return false;

    m_foreground = colorFromLegacyString(parts.at(0));
    m_background = colorFromLegacyString(parts.at(1));
    m_bold = parts.at(2) == QLatin1String("true");
    m_italic = parts.at(3) == QLatin1String("true");
    if (parts.size() == 6) {
        m_underlineColor = colorFromLegacyString(parts.at(4));
        m_underlineStyle = underlineStyleFromString(parts.at(5));
    }
    return true;
}

bool Format::operator==(const Format &other) const
{
    return m_foreground == other.m_foreground && m_background == other.m_background
           && m_underlineColor == other.m_underlineColor
           && m_underlineStyle == other.m_underlineStyle && m_bold == other.m_bold
           && m_italic == other.m_italic;
}

} // namespace TextEditor
