#pragma once

#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QImage>
#include <QTextBlock>

#include <functional>

// Pixel checks on a painted editor: styles get colours that cannot be
// confused, and the checks count the pixels of a colour in a rectangle.
namespace TestLib {

inline void setStyleColors(TextEditor::TextDocument *document, TextEditor::TextStyle style,
                           const QColor &background, const QColor &foreground = QColor())
{
    TextEditor::FontSettings fontSettings = document->fontSettings();
    TextEditor::ColorScheme scheme = fontSettings.colorScheme();
    scheme.formatFor(style).setBackground(background);
    if (foreground.isValid())
        scheme.formatFor(style).setForeground(foreground);
    fontSettings.setColorScheme(scheme);
    document->setFontSettings(fontSettings);
}

inline int countPixels(const QImage &image, const QRect &rect,
                       const std::function<bool(const QColor &)> &matches)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (matches(image.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

inline int countColor(const QImage &image, const QRect &rect, const QColor &color)
{
    return countPixels(image, rect, [color](const QColor &c) { return c.rgb() == color.rgb(); });
}

// The viewport rectangle of the text from..to, which must lie on one line.
inline QRect textRect(const TextEditor::TextEditorWidget &widget, int from, int to)
{
    QTextCursor cursor(widget.document());
    cursor.setPosition(from);
    const QRect begin = widget.cursorRect(cursor);
    cursor.setPosition(to);
    const QRect end = widget.cursorRect(cursor);
    return QRect(QPoint(begin.left(), begin.top()), QPoint(end.left(), end.bottom()));
}

inline QImage grabViewport(TextEditor::TextEditorWidget &widget)
{
    return widget.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace TestLib
