#pragma once

#include <texteditor/syntaxhighlighter.h>

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

namespace TestLib {

// Strings red, numbers bold and blue, names italic and green: a run of
// formats as long as the line, with glyphs that lean past their cells. An
// at sign is larger.
class TokenHighlighter : public TextEditor::SyntaxHighlighter
{
protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat string;
        string.setForeground(QColor(200, 0, 0));
        QTextCharFormat number;
        number.setForeground(QColor(0, 0, 200));
        number.setFontWeight(QFont::Bold);
        QTextCharFormat name;
        name.setForeground(QColor(0, 128, 0));
        name.setFontItalic(true);
        QTextCharFormat large;
        large.setFontPointSize(16);
        for (int i = 0; i < text.size();) {
            int end = i + 1;
            if (text.at(i) == QLatin1Char('@')) {
                setFormat(i, 1, large);
            } else if (text.at(i) == QLatin1Char('"')) {
                while (end < text.size() && text.at(end) != QLatin1Char('"'))
                    ++end;
                end = qMin(end + 1, int(text.size()));
                setFormat(i, end - i, string);
            } else if (text.at(i).isDigit()) {
                while (end < text.size() && text.at(end).isDigit())
                    ++end;
                setFormat(i, end - i, number);
            } else if (text.at(i).isLetter()) {
                while (end < text.size() && text.at(end).isLetterOrNumber())
                    ++end;
                setFormat(i, end - i, name);
            }
            i = end;
        }
    }
};

} // namespace TestLib
