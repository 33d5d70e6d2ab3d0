#pragma once

#include <QColor>
#include <QTextCharFormat>

namespace TextEditor {

// The look of one text style. An invalid colour leaves that part of the
// character format alone.
class Format
{
public:
    Format() = default;
    Format(const QColor &foreground, const QColor &background);

    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor &foreground) { m_foreground = foreground; }

    QColor background() const { return m_background; }
    void setBackground(const QColor &background) { m_background = background; }

    QColor underlineColor() const { return m_underlineColor; }
    void setUnderlineColor(const QColor &color) { m_underlineColor = color; }

    QTextCharFormat::UnderlineStyle underlineStyle() const { return m_underlineStyle; }
    void setUnderlineStyle(QTextCharFormat::UnderlineStyle style) { m_underlineStyle = style; }

    bool bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }

    bool italic() const { return m_italic; }
    void setItalic(bool italic) { m_italic = italic; }

    // The one-line form older settings stored per style.
    bool fromString(const QString &text);

    bool operator==(const Format &other) const;
    bool operator!=(const Format &other) const { return !(*this == other); }

private:
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    QColor m_underlineColor;
    QTextCharFormat::UnderlineStyle m_underlineStyle = QTextCharFormat::NoUnderline;
    bool m_bold = false;
    bool m_italic = false;
};

// Underline styles are stored by name; unknown names read as NoUnderline.
QString underlineStyleToString(QTextCharFormat::UnderlineStyle style);
QTextCharFormat::UnderlineStyle underlineStyleFromString(const QString &name);

} // namespace TextEditor
