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

// A document laid out as the editor's.
struct EditorDocument
{
    EditorDocument() { document.setDocumentLayout(new TextDocumentLayout(&document)); }

    QTextDocument document;
};

struct BlockResult
{
    int state;
    int foldingIndent;
    QVector<int> parentheses; // type, character and place of each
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
        QVector<int> parentheses;
        for (const TextEditor::Parenthesis &p : TextDocumentLayout::parentheses(block)) {
            check(p.pos >= 0 && p.pos < length);
            check(QStringLiteral("([{}])").contains(p.chr) && block.text().at(p.pos) == p.chr);
            parentheses << int(p.type) << p.chr.unicode() << p.pos;
        }
        const QVector<QTextLayout::FormatRange> formats
            = TextEditor::TextDocumentLayout::formats(block);
        for (const QTextLayout::FormatRange &range : formats)
            check(range.start >= 0 && range.length >= 0 && range.start + range.length <= length);
        list.append({state, TextDocumentLayout::foldingIndent(block), parentheses, formats});
    }
    return list;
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
    // A carriage return ends a block when text is inserted, and one before
    // a line feed joins it into one end: typed line by line, that differs.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size))
                             .remove(QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Past this many lines an edit leaves the rest to the event loop.
    if (lines.size() > 4000)
        return 0;

    EditorDocument typedDocument;
    QTextDocument &typed = typedDocument.document;
    TarnProjectManager::Highlighter typedHighlighter(&typed);
    typedHighlighter.rehighlight(); // the empty first line, as a new editor does
    QTextCursor cursor(&typed);
    for (int i = 0; i < lines.size(); ++i) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(i ? QLatin1Char('\n') + lines.at(i) : lines.at(i));
    }

    EditorDocument wholeDocument;
    QTextDocument &whole = wholeDocument.document;
    TarnProjectManager::Highlighter wholeHighlighter(&whole);
    wholeHighlighter.rehighlight();
    QTextCursor(&whole).insertText(text);

    check(results(typed) == results(whole));
    return 0;
}
