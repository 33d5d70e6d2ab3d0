/*
 * Runs a parser on a pool thread and turns what it found into things a text editor can show:
 * diagnostics become formatted selections with tooltips, and skipped preprocessor blocks become
 * character ranges. The conversions are static and keep no state, so checking that a result still
 * fits the text is left to their callers. The selections hold cursors into the live QTextDocument,
 * so they have to be made on the thread that owns it, from diagnostics computed for the same text.
 * File name and revision are read through a text document pointer that the processor does not own.
 */
#include "baseeditordocumentprocessor.h"

#include "cppeditordocumenthandle.h"
#include "cppmodelmanager.h"

#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/textstyles.h>
#include <utils/orbassert.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <exception>

using namespace CPlusPlus;

namespace CppTools {

BaseEditorDocumentProcessor::BaseEditorDocumentProcessor(TextEditor::TextDocument *document)
    : m_textDocument(document)
{
    ORB_CHECK(document);
}

BaseEditorDocumentProcessor::~BaseEditorDocumentProcessor() = default;

QString BaseEditorDocumentProcessor::filePath() const
{
    return m_textDocument ? m_textDocument->filePath().toString() : QString();
}

// QTextDocument moves this counter on with each edit, so comparing it with a parsed document's
// editor revision shows whether the result is outdated. Without a text document it is 0.
unsigned BaseEditorDocumentProcessor::revision() const
{
    if (!m_textDocument || !m_textDocument->document())
        return 0;
    return unsigned(m_textDocument->document()->revision());
}

TextEditor::QuickFixOperations BaseEditorDocumentProcessor::extraRefactoringOperations(
        const TextEditor::AssistInterface &)
{
    return TextEditor::QuickFixOperations();
}

BaseEditorDocumentProcessor *BaseEditorDocumentProcessor::get(const QString &filePath)
{
    CppModelManager *cmm = CppModelManager::instance();
    if (CppEditorDocumentHandle *handle = cmm->cppEditorDocument(filePath))
        return handle->processor();
    return nullptr;
}

void BaseEditorDocumentProcessor::runParser(QFutureInterface<void> &future,
                                            QSharedPointer<BaseEditorDocumentParser> parser,
                                            BaseEditorDocumentParser::InMemoryInfo info)
{
    // Cancelling counts only before the parse begins: the flag is read once, and a running
    // update() goes on to its end. The progress reaches 1 in either case, also after an exception.
    future.setProgressRange(0, 1);
    if (!future.isCanceled()) {
        // On a pool thread an exception would end the program; the parser
        // keeps its last state and the next run starts from there.
        try {
            parser->update(info);
            CppModelManager::instance()->emitSourceFilesRefreshed(
                    QSet<QString>{parser->filePath()});
        } catch (const std::exception &e) {
            qWarning("Parsing %s stopped: %s", qPrintable(parser->filePath()), e.what());
        }
    }
    future.setProgressValue(1);
}

QList<QTextEdit::ExtraSelection> BaseEditorDocumentProcessor::toTextEditorSelections(
        const QList<Document::DiagnosticMessage> &diagnostics, QTextDocument *textDocument)
{
    QList<QTextEdit::ExtraSelection> result;
    ORB_ASSERT(textDocument, return result);

    const TextEditor::FontSettings &fontSettings = TextEditor::TextEditorSettings::fontSettings();
    const QTextCharFormat warningFormat = fontSettings.toTextCharFormat(TextEditor::C_WARNING);
    const QTextCharFormat errorFormat = fontSettings.toTextCharFormat(TextEditor::C_ERROR);

    // Up to thousands in a big file: laying out and shaping each marked line
    // for nothing took hundreds of milliseconds and kept every layout.
    const TextEditor::TextDocumentLayout::NoLayoutScope noLayout(textDocument);
    // Diagnostics come mostly in line order: a line a little further on is
    // reached by walking there and counting the position along, instead of
    // two searches of the document's block tree.
    const int maxWalk = 32;
    // These three move together: position is the document offset of the first character of block,
    // and block is line blockLine, counted from 1.
    QTextBlock block;
    int blockLine = 0;
    int position = 0;
    for (const Document::DiagnosticMessage &m : diagnostics) {
        const int line = int(m.line());
        if (line < 1)
            continue;
        if (block.isValid() && line >= blockLine && line - blockLine <= maxWalk) {
            for (; blockLine < line && block.isValid(); ++blockLine) {
                position += block.length();
                block = block.next();
            }
        } else {
            block = textDocument->findBlockByNumber(line - 1);
            blockLine = line;
            position = block.isValid() ? block.position() : 0;
        }
        if (!block.isValid())
            continue;
        QTextCursor cursor(textDocument);
        // Each text is a copy of the line.
        const int textLength = block.length() - 1;
        const int start = m.column() > 0 ? int(m.column()) - 1 : 0;
        const int length = int(m.length());
        // Column 5 with length 3 in a line of 10 characters selects offsets 4 to 7 of that line. A
        // length of 0, or one that reaches past the line's end, marks the line from its first
        // non-blank character instead.
        if (length > 0 && start + length <= textLength) {
            cursor.setPosition(position + start);
            // Lengths are in UTF-16 units, not in cursor steps.
            cursor.setPosition(position + start + length, QTextCursor::KeepAnchor);
        } else {
            const QString text = block.text();
            int firstNonSpace = 0;
            while (firstNonSpace < text.length() && text.at(firstNonSpace).isSpace())
                ++firstNonSpace;
            // A line of nothing but blanks is marked from its start, since the selection would
            // otherwise be empty.
            if (firstNonSpace == text.length())
                firstNonSpace = 0;
            cursor.setPosition(position + firstNonSpace);
            cursor.setPosition(position + text.length(), QTextCursor::KeepAnchor);
        }

        QTextEdit::ExtraSelection selection;
        selection.cursor = cursor;
        selection.format = m.isWarning() ? warningFormat : errorFormat;
        selection.format.setToolTip(m.text());
        result.append(selection);
    }
    return result;
}

QList<TextEditor::BlockRange> BaseEditorDocumentProcessor::toTextEditorBlocks(
        const QList<Document::Block> &skippedBlocks)
{
    QList<TextEditor::BlockRange> result;
    result.reserve(skippedBlocks.size());
    for (const Document::Block &block : skippedBlocks) {
        TextEditor::BlockRange range;
        range.first = int(block.utf16Begin());
        range.last = int(block.utf16End());
        result.append(range);
    }
    return result;
}

} // namespace CppTools
