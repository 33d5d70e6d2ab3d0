/*
 * Turns the attribute texts of a format into values and records which of them were given. The
 * colour and flag setters share two helpers that ignore an empty text.
 */
#include "itemdata.h"

#include "highlightdefinition.h"

namespace TextEditor {
namespace Internal {

// A text read as false still counts as specified, which sets it apart from an attribute that was
// missing.
static void setFlag(const QString &text, bool *value, bool *specified, bool *customized)
{
    if (text.isEmpty())
        return;
    *value = toBool(text);
    *specified = true;
    *customized = true;
}

static void setColorFromName(const QString &text, QColor *color, bool *customized)
{
    if (text.isEmpty())
        return;
    color->setNamedColor(text);
    *customized = true;
}

// Leaves m_customized alone, so a format with nothing but a style counts as not customized.
void ItemData::setStyle(const QString &style)
{
    m_style = style;
}

void ItemData::setColor(const QString &color)
{
    setColorFromName(color, &m_color, &m_customized);
}

void ItemData::setSelectionColor(const QString &color)
{
    setColorFromName(color, &m_selectionColor, &m_customized);
}

void ItemData::setItalic(const QString &italic)
{
    setFlag(italic, &m_italic, &m_italicSpecified, &m_customized);
}

void ItemData::setBold(const QString &bold)
{
    setFlag(bold, &m_bold, &m_boldSpecified, &m_customized);
}

void ItemData::setUnderlined(const QString &underlined)
{
    setFlag(underlined, &m_underlined, &m_underlinedSpecified, &m_customized);
}

void ItemData::setStrikeOut(const QString &strike)
{
    setFlag(strike, &m_strikeOut, &m_strikeOutSpecified, &m_customized);
}

} // namespace Internal
} // namespace TextEditor
