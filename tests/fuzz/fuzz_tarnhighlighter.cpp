// The Tarn highlighter over lines typed in order, each new line highlighted
// as the editor would. Every block state keeps its fields in their bits,
// each line folds at the depth the line before left, its parentheses and
// formats stay inside it, and the result is the one a highlight of the
// whole text at once gives.

#include "fuzzapplication.h"

#include <tarnprojectmanager/tarnhighlighter.h>
#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdint>
#include <cstdlib>

using TextEditor::TextDocumentLayout;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct BlockResult
{
    int state;
    int foldingIndent;
    TextEditor::Parentheses parentheses;
    QVector<QTextLayout::FormatRange> formats;
};

QList<BlockResult> results(const QTextDocument &document)
{
    QList<BlockResult> list;
    int previousDepth = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int state = block.userState();
        check(state >= 0 && state < (2 << 16));
        check(TextDocumentLayout::foldingIndent(block) == previousDepth);
        previousDepth = (state >> 8) & 0xff;
        const int length = block.length() - 1;
        const TextEditor::Parentheses parentheses = TextDocumentLayout::parentheses(block);
        for (const TextEditor::Parenthesis &p : parentheses) {
            check(p.pos >= 0 && p.pos < length);
            check(QStringLiteral("([{}])").contains(p.chr) && block.text().at(p.pos) == p.chr);
        }
        const QVector<QTextLayout::FormatRange> formats = block.layout()->formats();
        for (const QTextLayout::FormatRange &range : formats)
            check(range.start >= 0 && range.length >= 0 && range.start + range.length <= length);
        list.append({state, TextDocumentLayout::foldingIndent(block), parentheses, formats});
    }
    return list;
}

bool operator==(const TextEditor::Parenthesis &a, const TextEditor::Parenthesis &b)
{
    return a.type == b.type && a.chr == b.chr && a.pos == b.pos;
}

bool operator==(const BlockResult &a, const BlockResult &b)
{
    return a.state == b.state && a.foldingIndent == b.foldingIndent
           && a.parentheses == b.parentheses && a.formats == b.formats;
}

} // namespace

// Input: the text; line feeds end the lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureGuiApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    QTextDocument typed;
    typed.setDocumentLayout(new TextDocumentLayout(&typed));
    TarnProjectManager::Highlighter typedHighlighter(&typed);
    QTextCursor cursor(&typed);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(i ? QLatin1Char('\n') + lines.at(i) : lines.at(i));
    }

    QTextDocument whole;
    whole.setDocumentLayout(new TextDocumentLayout(&whole));
    whole.setPlainText(typed.toPlainText());
    TarnProjectManager::Highlighter wholeHighlighter(&whole);
    wholeHighlighter.rehighlight();

    check(results(typed) == results(whole));
    return 0;
}
