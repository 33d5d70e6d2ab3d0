// The C++ highlighter and auto-completer over lines that carry state from
// one to the next. An even first byte highlights the lines as typed, then
// inserts one of them again in the middle (which shifts the depths below)
// and compares every block with a highlight of the whole text at once; the
// second byte picks the line. An odd first byte asks the auto-completer its
// questions at the positions the second byte spreads over every line.

#include "fuzzapplication.h"

#include <cppeditor/cppautocompleter.h>
#include <cppeditor/cpphighlighter.h>
#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdint>
#include <cstdlib>

using CppEditor::Internal::CppAutoCompleter;
using CppEditor::Internal::CppHighlighter;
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
    bool foldingStart;
    bool foldingEnd;
    QVector<int> parentheses; // type, character and place of each
    QVector<QTextLayout::FormatRange> formats;
};

bool operator==(const BlockResult &a, const BlockResult &b)
{
    return a.state == b.state && a.foldingIndent == b.foldingIndent
           && a.foldingStart == b.foldingStart && a.foldingEnd == b.foldingEnd
           && a.parentheses == b.parentheses && a.formats == b.formats;
}

QList<BlockResult> results(const QTextDocument &document)
{
    QList<BlockResult> list;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int state = block.userState();
        check(state != -1);
        const int length = block.length() - 1;
        QVector<int> parentheses;
        for (const TextEditor::Parenthesis &p : TextDocumentLayout::parentheses(block)) {
            check(p.pos >= 0 && p.pos < length);
            // Comment markers stand on the comment's first or last character.
            if (p.chr == QLatin1Char('+'))
                check(block.text().at(p.pos) == QLatin1Char('/'));
            else if (p.chr == QLatin1Char('-'))
                check(block.text().at(p.pos) == QLatin1Char('/'));
            else
                check(block.text().at(p.pos) == p.chr);
            parentheses << int(p.type) << p.chr.unicode() << p.pos;
        }
        const QVector<QTextLayout::FormatRange> formats
            = TextEditor::TextDocumentLayout::formats(block);
        for (const QTextLayout::FormatRange &range : formats)
            check(range.start >= 0 && range.length > 0 && range.start + range.length <= length);
        const TextEditor::TextBlockUserData *data = TextDocumentLayout::testUserData(block);
        list.append({state, TextDocumentLayout::foldingIndent(block),
                     data && data->foldingStartIncluded(), data && data->foldingEndIncluded(),
                     parentheses, formats});
    }
    return list;
}

void highlight(const QStringList &lines, int insertAt)
{
    EditorDocument typedDocument;
    QTextDocument &typed = typedDocument.document;
    CppHighlighter typedHighlighter(&typed);
    typedHighlighter.rehighlight(); // the empty first line, as a new editor does
    QTextCursor cursor(&typed);
    for (int i = 0; i < lines.size(); ++i) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(i ? QLatin1Char('\n') + lines.at(i) : lines.at(i));
    }
    // The same line again, above the line it picks.
    const QString inserted = lines.at(insertAt);
    cursor.setPosition(typed.findBlockByNumber(insertAt).position());
    cursor.insertText(inserted + QLatin1Char('\n'));

    QStringList all = lines;
    all.insert(insertAt, inserted);
    EditorDocument wholeDocument;
    QTextDocument &whole = wholeDocument.document;
    CppHighlighter wholeHighlighter(&whole);
    wholeHighlighter.rehighlight();
    QTextCursor(&whole).insertText(all.join(QLatin1Char('\n')));

    check(results(typed) == results(whole));
}

void askCompleter(const QString &text, int step)
{
    EditorDocument editorDocument;
    QTextDocument &document = editorDocument.document;
    CppHighlighter highlighter(&document);
    document.setPlainText(text);
    highlighter.rehighlight();

    CppAutoCompleter completer;
    static const char *const typedTexts[] = {"(", "[", "{", "\"", "'", "}", ")"};
    const int end = document.characterCount() - 1;
    for (int pos = 0; pos <= end; pos += step) {
        QTextCursor cursor(&document);
        cursor.setPosition(pos);
        const bool inComment = completer.isInComment(cursor);
        const bool inString = completer.isInString(cursor);
        check(!(inComment && inString));
        if (inComment)
            check(!completer.contextAllowsElectricChars(cursor));
        completer.textAfterParagraphSeparator(cursor);
        for (const char *typedText : typedTexts) {
            const QString typedString = QString::fromLatin1(typedText);
            if (inComment)
                check(!completer.contextAllowsAutoBrackets(cursor, typedString));
            QTextCursor typing = cursor;
            completer.autoComplete(typing, typedString);
            check(typing.selectionStart() >= pos && typing.selectionEnd() <= end);
        }
    }
}

} // namespace

// Input: a mode byte, a byte that picks a line or a step, then the text;
// line feeds end the lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 1 << 14)
        return 0;
    FuzzSupport::ensureGuiApplication();
    // A carriage return ends a block when text is inserted, and one before
    // a line feed joins it into one end: typed line by line, that differs.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 2, int(size - 2))
                             .remove(QLatin1Char('\r'));
    if (data[0] % 2 == 0) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Past this many lines an edit leaves the rest to the event loop.
        if (lines.size() > 2000)
            return 0;
        highlight(lines, data[1] % lines.size());
    } else {
        askCompleter(text, 1 + data[1] % 7);
    }
    return 0;
}
