/*
 * Holds one text format: a style name, two colours and four font flags. The setters take raw
 * attribute texts, and for each flag a second getter tells a given value from a mere default.
 */
#pragma once

#include <QColor>
#include <QString>

namespace TextEditor {
namespace Internal {

// A named format of a syntax definition; empty attribute texts change nothing.
class ItemData
{
public:
    void setStyle(const QString &style);
    const QString &style() const { return m_style; }

    void setColor(const QString &color);
    const QColor &color() const { return m_color; }

    void setSelectionColor(const QString &color);
    const QColor &selectionColor() const { return m_selectionColor; }

    void setItalic(const QString &italic);
    bool isItalic() const { return m_italic; }
    // False means that isItalic() returns the default, not a choice of the definition; the other
    // flags work the same way.
    bool isItalicSpecified() const { return m_italicSpecified; }

    void setBold(const QString &bold);
    bool isBold() const { return m_bold; }
    bool isBoldSpecified() const { return m_boldSpecified; }

    void setUnderlined(const QString &underlined);
    bool isUnderlined() const { return m_underlined; }
    bool isUnderlinedSpecified() const { return m_underlinedSpecified; }

    void setStrikeOut(const QString &strike);
    bool isStrikeOut() const { return m_strikeOut; }
    bool isStrikeOutSpecified() const { return m_strikeOutSpecified; }

    // True once a colour or flag setter got a non-empty text; nothing resets it.
    bool isCustomized() const { return m_customized; }

private:
    bool m_italic = false;
    bool m_italicSpecified = false;
    bool m_bold = false;
    bool m_boldSpecified = false;
    bool m_underlined = false;
    bool m_underlinedSpecified = false;
    bool m_strikeOut = false;
    bool m_strikeOutSpecified = false;
    bool m_customized = false;
    QString m_style;
    // Invalid until a colour is set, which QColor::isValid() tells.
    QColor m_color;
    QColor m_selectionColor;
};

} // namespace Internal
} // namespace TextEditor
