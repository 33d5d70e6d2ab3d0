#pragma once

#include <texteditor/syntaxhighlighter.h>

#include <QHash>
#include <QTextCharFormat>
#include <QVector>

namespace TarnProjectManager {

// Colours Tarn text line by line with fixed formats, whatever the colour
// scheme. The block state carries the open comment level (bits 0-7), the
// brace depth modulo 256 (bits 8-15) and an open string (bits 16-23).
class Highlighter : public TextEditor::SyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *parent = nullptr);
    ~Highlighter() override;

protected:
    void highlightBlock(const QString &text) override;

private:
    enum Category { Number, String, Keyword, Symbol, Identifier, Operator, Path, Comment,
                    CategoryCount };

    struct LexedToken
    {
        int kind = 0;
        int position = 0;
        int length = 0;
        QChar first;
        bool openString = false;
        QString comment; // the text of a comment token
    };
    static QVector<LexedToken> lex(const QString &text);

    QTextCharFormat m_formats[CategoryCount];
    QHash<QString, QVector<LexedToken>> m_lexed;
};

} // namespace TarnProjectManager
