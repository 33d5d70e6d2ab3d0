/*
 * Answers Enter inside a comment in two stages. handleDocumentationComment first tries to expand a
 * just typed opener with the Doxygen generator; when that yields no text, continueComment looks at
 * the line and carries its marker over. The predicates work on copies of the cursor, so the
 * caller's position stays put until text is inserted. A false return means that nothing was
 * inserted, a true one that the key press is used up.
 */
#include "cppdocumentationcommenthelper.h"

#include "cppeditorwidget.h"

#include <cpptools/commentssettings.h>
#include <cpptools/cpptoolssettings.h>
#include <cpptools/doxygengenerator.h>
#include <texteditor/autocompleter.h>
#include <texteditor/textdocument.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace CppEditor::Internal {

namespace {

bool isCppStyleMarker(const QString &text)
{
    return text.startsWith(QLatin1String("///")) || text.startsWith(QLatin1String("//!"));
}

// Near a line start the selection reaches into the line above. selectedText() gives a line break
// as U+2029, so an opener split over two lines matches none of the comparisons.
QString threeCharsBefore(const QTextCursor &cursor)
{
    QTextCursor copy(cursor);
    copy.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
    return copy.selectedText();
}

// Meaningful only after isStartOfDoxygenComment has returned true: whatever is not one of the
// first three openers ends up as the "//!" style.
CppTools::DoxygenGenerator::DocumentationStyle doxygenStyleAt(const QTextCursor &cursor)
{
    const QString opener = threeCharsBefore(cursor);
    if (opener == QLatin1String("/**"))
        return CppTools::DoxygenGenerator::JavaStyle;
    if (opener == QLatin1String("/*!"))
        return CppTools::DoxygenGenerator::QtStyle;
    if (opener == QLatin1String("///"))
        return CppTools::DoxygenGenerator::CppStyleTripleSlash;
    return CppTools::DoxygenGenerator::CppStyleSlashBang;
}

bool isStartOfDoxygenComment(const QTextCursor &cursor)
{
    const QString opener = threeCharsBefore(cursor);
    return opener == QLatin1String("/**") || opener == QLatin1String("/*!")
            || opener == QLatin1String("///") || opener == QLatin1String("//!");
}

// The marker must be the first text on the line, so code with a trailing "///" does not count. The
// block before the first one is invalid, hence the check.
bool isPreviousLineCppStyleComment(const QTextCursor &cursor)
{
    const QTextBlock previous = cursor.block().previous();
    return previous.isValid() && isCppStyleMarker(previous.text().trimmed());
}

bool isNextLineCppStyleComment(const QTextCursor &cursor)
{
    const QTextBlock next = cursor.block().next();
    return next.isValid() && isCppStyleMarker(next.text().trimmed());
}

// Counts blanks from the line start, but no further than limit or the text's end: for four blanks
// and "///", a limit of 10 gives 4 and a limit of 2 gives 2.
int leadingWhiteSpace(const QString &text, int limit)
{
    int offset = 0;
    while (offset < limit && offset < text.size() && text.at(offset).isSpace())
        ++offset;
    return offset;
}

// Repeats indentation and marker of the current line. With "  /// foo" and the cursor at the end,
// offset is 2 and the new line starts with "  /// ". With the cursor in column 1, offset is 1, the
// three characters read are " //", and nothing is inserted.
bool continueCppStyleComment(QTextCursor &cursor)
{
    const QString text = cursor.block().text();
    const int offset = leadingWhiteSpace(text, cursor.positionInBlock());
    const QString marker = text.mid(offset, 3);
    // A documentation comment after code on the same line is not continued.
    if (!isCppStyleMarker(marker))
        return false;
    cursor.insertText(QLatin1Char('\n') + text.left(offset) + marker + QLatin1Char(' '));
    return true;
}

// True when the cursor stands behind the whole marker. For "  /// foo" the offset is 2, so column
// 5 is the first that qualifies; Enter before or within the marker does not.
bool followsCppStyleDocMarker(const QTextCursor &cursor)
{
    QTextCursor start(cursor);
    start.movePosition(QTextCursor::StartOfBlock);
    const QString text = cursor.block().text();
    const int offset = leadingWhiteSpace(text, text.size());
    if (!isCppStyleMarker(text.trimmed()))
        return false;
    return cursor.position() >= start.position() + offset + 3;
}

// Walks left to the nearest slash, requires a second one directly before it, then asks about the
// position in front of both. In "int x; // note" the walk stops at column 8, finds the other slash
// at 7 and tests column 6, which is code, so the result is true.
bool followsPlainLineComment(const QTextCursor &cursor, const TextEditor::AutoCompleter *completer)
{
    QTextDocument *document = cursor.document();
    QTextCursor copy(cursor);
    while (document->characterAt(copy.position()) != QLatin1Char('/')
           && copy.movePosition(QTextCursor::Left)) {
    }
    if (!copy.movePosition(QTextCursor::Left))
        return false;
    if (document->characterAt(copy.position()) != QLatin1Char('/'))
        return false;
    if (!copy.movePosition(QTextCursor::Left))
        return false;
    // A "//" inside another comment does not start a line comment.
    return !completer->isInComment(copy);
}

bool continueComment(QTextCursor &cursor, const TextEditor::AutoCompleter *completer,
                     bool enableDoxygen, bool leadingAsterisks)
{
    if (!cursor.atEnd()) {
        if (enableDoxygen && followsCppStyleDocMarker(cursor))
            return continueCppStyleComment(cursor);
        // Plain line comments are not continued.
        if (followsPlainLineComment(cursor, completer))
            return false;
    }

    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int blockPos = cursor.positionInBlock();
    const int offset = leadingWhiteSpace(text, blockPos);

    // Also guarantees that offset is a valid index for the text.at() calls below.
    if (offset >= blockPos)
        return false;
    // Both characters of the opener must lie before the cursor; Enter between "/" and "*" does not
    // count.
    const bool opensComment = offset < blockPos - 1 && text.at(offset) == QLatin1Char('/')
            && text.at(offset + 1) == QLatin1Char('*');
    if (text.at(offset) != QLatin1Char('*') && !opensComment)
        return false;

    // The text after the cursor may carry its asterisk already.
    int followingPos = blockPos;
    while (followingPos < text.size() && text.at(followingPos).isSpace())
        ++followingPos;
    if (followingPos < text.size() && text.at(followingPos) == QLatin1Char('*'))
        return false;

    // Copies the indentation as typed, so tabs stay tabs.
    QString newLine = QLatin1Char('\n') + text.left(offset);

    if (text.at(offset) == QLatin1Char('/')) {
        newLine += leadingAsterisks ? QLatin1String(" * ") : QLatin1String("   ");
        cursor.insertText(newLine);
        return true;
    }

    // A line of code that starts with "*" is no comment line.
    QTextCursor asterisk(cursor);
    asterisk.setPosition(block.position() + offset);
    if (!completer->isInComment(asterisk))
        return false;

    // Repeats the whole run, so a line starting with "** " is followed by another "** ". Only
    // asterisks before the cursor count; with the setting off, as many blanks take their place.
    int asterisks = 0;
    while (offset + asterisks < blockPos && text.at(offset + asterisks) == QLatin1Char('*'))
        ++asterisks;
    newLine += QString(asterisks, leadingAsterisks ? QLatin1Char('*') : QLatin1Char(' '));
    newLine += QLatin1Char(' ');
    cursor.insertText(newLine);
    return true;
}

} // namespace

bool handleDocumentationComment(CppEditorWidget *editorWidget)
{
    const CppTools::CommentsSettings &settings
            = CppTools::CppToolsSettings::instance()->commentsSettings();
    // Either setting alone keeps the handling on. With Doxygen off, the expansion is skipped and
    // only continueComment runs.
    if (!settings.enableDoxygen && !settings.leadingAsterisks)
        return false;
    // The edits below go through a cursor, which would bypass read-only.
    if (editorWidget->isReadOnly())
        return false;

    const TextEditor::AutoCompleter *completer = editorWidget->autoCompleter();
    // Kept where Enter was pressed: a failed expansion continues from there.
    QTextCursor cursor = editorWidget->textCursor();
    if (!completer || !completer->isInComment(cursor))
        return false;

    // The column check keeps the three characters on the current line.
    if (settings.enableDoxygen && cursor.positionInBlock() >= 3
            && isStartOfDoxygenComment(cursor)) {
        const int pos = cursor.position();
        const CppTools::DoxygenGenerator::DocumentationStyle style = doxygenStyleAt(cursor);
        // A marker typed next to existing "///" or "//!" lines belongs to their block, so it is
        // continued instead of starting a new one. The result is final: there is no later attempt
        // through continueComment.
        if ((style == CppTools::DoxygenGenerator::CppStyleTripleSlash
             || style == CppTools::DoxygenGenerator::CppStyleSlashBang)
                && (isNextLineCppStyleComment(cursor) || isPreviousLineCppStyleComment(cursor))) {
            return continueCppStyleComment(cursor);
        }

        CppTools::DoxygenGenerator generator;
        generator.setStyle(style);
        generator.setAddLeadingAsterisks(settings.leadingAsterisks);
        generator.setGenerateBrief(settings.generateBrief);
        // The opener already stands in the document, and the generated text is inserted right
        // behind it.
        generator.setStartComment(false);

        QTextDocument *document = cursor.document();
        QTextCursor declaration(cursor);
        // Line breaks count as space here, so blank lines between the comment and the declaration
        // are skipped.
        while (document->characterAt(declaration.position()).isSpace()
               && declaration.movePosition(QTextCursor::NextCharacter)) {
        }

        if (!declaration.atEnd()) {
            const QString comment = generator.generate(declaration);
            if (!comment.isEmpty()) {
                QTextCursor edit(cursor);
                // Groups the insertion and the indenting into a single undo step.
                edit.beginEditBlock();
                edit.setPosition(pos);
                edit.insertText(comment);
                // The anchor stays behind the inserted text while the position goes back over the
                // opener. With pos 40 the selection starts at 37, so the opener's line is indented
                // along with the new ones.
                edit.setPosition(pos - 3, QTextCursor::KeepAnchor);
                editorWidget->textDocument()->autoIndent(edit);
                edit.endEditBlock();
                return true;
            }
        }
    }

    return continueComment(cursor, completer, settings.enableDoxygen, settings.leadingAsterisks);
}

} // namespace CppEditor::Internal
