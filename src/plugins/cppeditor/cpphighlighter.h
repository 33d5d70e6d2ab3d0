#pragma once

#include <texteditor/syntaxhighlighter.h>

QT_BEGIN_NAMESPACE
class QStringRef;
class QTextCharFormat;
QT_END_NAMESPACE

namespace CppEditor {
namespace Internal {

// Lexical colours of C and C++ text, one block at a time. The block state
// holds 256 times the brace depth plus the lexer's end state, so that any
// block can be highlighted again from its predecessor alone; the block data
// gets the parentheses and the folding indent.
class CppHighlighter : public TextEditor::SyntaxHighlighter
{
    Q_OBJECT

public:
    explicit CppHighlighter(QTextDocument *document = nullptr);

protected:
    void highlightBlock(const QString &text) override;

private:
    void highlightLine(const QString &text, int position, int length,
                       const QTextCharFormat &format);
    void highlightWord(QStringRef word, int position, int length);
    void highlightDoxygenComment(const QString &text, int position, int length);

    bool isPPKeyword(const QStringRef &text) const;
};

} // namespace Internal
} // namespace CppEditor
