// Editing commands of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "refactoroverlay.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

namespace TextEditor {

using namespace Internal;

// Editing commands

namespace Internal {

// The same selection with anchor and position exchanged.
static QTextCursor reversedCursor(const QTextCursor &cursor)
{
    QTextCursor reversed = cursor;
    reversed.setPosition(cursor.position());
    reversed.setPosition(cursor.anchor(), QTextCursor::KeepAnchor);
    return reversed;
}

// Whole lines of the selection, without the line a selection ends at the
// start of; without a selection the cursor's line. Line breaks excluded.
static void selectWholeLines(QTextCursor &cursor)
{
    if (!cursor.hasSelection()) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return;
    }
    const int end = cursor.selectionEnd();
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (cursor.atBlockStart() && cursor.position() > cursor.anchor()) {
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
}

// Opens an empty line below the cursor's line for text moved or copied down;
// on an empty line the new line goes after the next one, and after the
// empty line itself when it is the last.
static void openLineBelow(QTextCursor &cursor)
{
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (cursor.atBlockStart() && cursor.movePosition(QTextCursor::NextBlock)) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Left);
    } else {
        cursor.insertBlock();
    }
}

static bool isCommentedOut(const Utils::CommentMarkers &markers, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (markers.hasSingleLineStyle() && trimmed.startsWith(markers.singleLine))
        return true;
    return markers.hasMultiLineStyle() && trimmed.startsWith(markers.multiLineStart)
            && trimmed.endsWith(markers.multiLineEnd);
}

void TextEditorWidgetPrivate::moveToCamelCaseStop(bool next, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = q->textCursor();
    if (next)
        moveToNextCamelCaseStop(cursor, mode);
    else
        moveToPreviousCamelCaseStop(cursor, mode);
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::moveToEnclosingBracket(bool opening, bool select)
{
    QTextCursor cursor = q->textCursor();
    const bool found = opening ? TextBlockUserData::findPreviousOpenParenthesis(&cursor, select)
                               : TextBlockUserData::findNextClosingParenthesis(&cursor, select);
    if (!found)
        return;
    q->setTextCursor(cursor);
    refreshParenthesisMatch();
}

void TextEditorWidgetPrivate::selectCurrentLineIfNone()
{
    QTextCursor cursor = q->textCursor();
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    if (block.next().isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line takes the line break before it with it.
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::moveLines(bool up)
{
    if (m_inBlockSelectionMode && q->textCursor().hasSelection())
        endBlockSelection(true);
    QTextCursor move = q->textCursor();
    move.setVisualNavigation(false); // folded lines move too
    if (m_lastEditWasLineMove)
        move.joinPreviousEditBlock();
    else
        move.beginEditBlock();

    const bool hasSelection = move.hasSelection();
    selectWholeLines(move);
    const bool atEdge = up ? !q->document()->findBlock(move.selectionStart()).previous().isValid()
                           : !move.block().next().isValid();
    if (atEdge) {
        // Nothing to move past: the text stays as it is.
        move.endEditBlock();
        m_lastEditWasLineMove = true;
        return;
    }
    const QString text = move.selectedText();

    const int selectionStart = move.selectionStart();
    const int selectionEnd = move.selectionEnd();
    RefactorMarkers moved;
    QList<int> offsets;
    RefactorMarkers others;
    const RefactorMarkers markers = m_refactorOverlay ? m_refactorOverlay->markers()
                                                      : RefactorMarkers();
    for (const RefactorMarker &marker : markers) {
        const int position = marker.cursor.position();
        if (position >= selectionStart && position <= selectionEnd) {
            moved.append(marker);
            offsets.append(position - selectionStart);
        } else {
            others.append(marker);
        }
    }

    // The last line has no line break after it; the one before it goes.
    const bool lastLine = !move.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    if (lastLine) {
        move.setPosition(selectionStart - 1);
        move.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    }
    move.removeSelectedText();

    if (up) {
        move.movePosition(lastLine ? QTextCursor::StartOfBlock : QTextCursor::PreviousBlock);
        move.insertBlock();
        move.movePosition(QTextCursor::Left);
    } else {
        openLineBelow(move);
    }

    const int start = move.position();
    move.insertText(text);
    const int end = move.position();
    if (hasSelection) {
        move.setPosition(end);
        move.setPosition(start, QTextCursor::KeepAnchor);
    } else {
        move.setPosition(start);
    }

    for (int i = 0; i < moved.size(); ++i)
        moved[i].cursor.setPosition(start + offsets.at(i));
    if (m_refactorOverlay)
        m_refactorOverlay->setMarkers(others + moved);

    // Commented-out code keeps its indentation.
    if (!isCommentedOut(m_commentDefinition, text)) {
        QTextCursor lines = move;
        lines.setPosition(start);
        lines.setPosition(end, QTextCursor::KeepAnchor);
        m_document->autoReindent(lines);
    }

    move.endEditBlock();
    q->setTextCursor(move);
    m_lastEditWasLineMove = true;
}

void TextEditorWidgetPrivate::duplicateLines(bool up)
{
    QTextCursor cursor = q->textCursor();
    cursor.setVisualNavigation(false);
    cursor.beginEditBlock();
    selectWholeLines(cursor);
    const QString text = cursor.selectedText();
    if (up) {
        cursor.setPosition(cursor.selectionStart());
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Left);
    } else {
        openLineBelow(cursor);
    }
    const int start = cursor.position();
    cursor.insertText(text);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    cursor = reversedCursor(cursor);
    m_document->autoIndent(cursor);
    cursor.endEditBlock();
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::transformSelectedText(
    const std::function<QString(const QString &)> &transform)
{
    if (m_inBlockSelectionMode) {
        transformBlockSelectedText(transform);
        return;
    }
    QTextCursor cursor = q->textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const QString text = cursor.selectedText();
    const QString transformed = transform(text);
    if (transformed == text)
        return;
    cursor.insertText(transformed);
    if (anchor == position) {
        cursor.setPosition(position);
    } else {
        // The conversion may change the length (a sharp s becomes "SS"); the
        // selection keeps covering the converted text, in its direction.
        const int end = cursor.position();
        const int start = end - transformed.length();
        cursor.setPosition(anchor < position ? start : end);
        cursor.setPosition(anchor < position ? end : start, QTextCursor::KeepAnchor);
    }
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::transformBlockSelectedText(
    const std::function<QString(const QString &)> &transform)
{
    const BlockSelection selection = m_blockSelection;
    const TabSettings &tabSettings = m_document->tabSettings();
    const int firstColumn = qMin(m_blockSelection.anchorColumn, m_blockSelection.positionColumn);
    const int lastColumn = qMax(m_blockSelection.anchorColumn, m_blockSelection.positionColumn);
    const int lastBlock = qMax(m_blockSelection.anchorBlock, m_blockSelection.positionBlock);
    QTextBlock block = q->document()->findBlockByNumber(
        qMin(m_blockSelection.anchorBlock, m_blockSelection.positionBlock));

    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    for (; block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        const QString text = block.text();
        const int start = tabSettings.positionForColumn(text, firstColumn);
        const int end = tabSettings.positionForColumn(text, lastColumn);
        if (start >= end)
            continue;
        cursor.setPosition(block.position() + start);
        cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
        const QString selected = cursor.selectedText();
        const QString transformed = transform(selected);
        if (transformed != selected)
            cursor.insertText(transformed);
    }
    cursor.endEditBlock();
    startBlockSelection(selection.positionBlock, selection.positionColumn, selection.anchorBlock,
                        selection.anchorColumn);
}

} // namespace Internal

void TextEditorWidget::gotoLineStart()
{
    d->smartHome(false);
}

void TextEditorWidget::gotoLineStartWithSelection()
{
    d->smartHome(true);
}

void TextEditorWidget::gotoLineEnd()
{
    moveCursor(QTextCursor::EndOfLine);
}

void TextEditorWidget::gotoLineEndWithSelection()
{
    moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextLine()
{
    moveCursor(QTextCursor::Down);
}

void TextEditorWidget::gotoNextLineWithSelection()
{
    moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoPreviousLine()
{
    moveCursor(QTextCursor::Up);
}

void TextEditorWidget::gotoPreviousLineWithSelection()
{
    moveCursor(QTextCursor::Up, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoPreviousCharacter()
{
    moveCursor(QTextCursor::PreviousCharacter);
}

void TextEditorWidget::gotoPreviousCharacterWithSelection()
{
    moveCursor(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextCharacter()
{
    moveCursor(QTextCursor::NextCharacter);
}

void TextEditorWidget::gotoNextCharacterWithSelection()
{
    moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
}

// The word moves set the cursor again so that the selection rules run.
void TextEditorWidget::gotoPreviousWord()
{
    moveCursor(QTextCursor::PreviousWord);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoPreviousWordWithSelection()
{
    moveCursor(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoNextWord()
{
    moveCursor(QTextCursor::NextWord);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoNextWordWithSelection()
{
    moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoPreviousWordCamelCase()
{
    d->moveToCamelCaseStop(false, QTextCursor::MoveAnchor);
}

void TextEditorWidget::gotoPreviousWordCamelCaseWithSelection()
{
    d->moveToCamelCaseStop(false, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextWordCamelCase()
{
    d->moveToCamelCaseStop(true, QTextCursor::MoveAnchor);
}

void TextEditorWidget::gotoNextWordCamelCaseWithSelection()
{
    d->moveToCamelCaseStop(true, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoBlockStart()
{
    d->moveToEnclosingBracket(true, false);
}

void TextEditorWidget::gotoBlockEnd()
{
    d->moveToEnclosingBracket(false, false);
}

void TextEditorWidget::gotoBlockStartWithSelection()
{
    d->moveToEnclosingBracket(true, true);
}

void TextEditorWidget::gotoBlockEndWithSelection()
{
    d->moveToEnclosingBracket(false, true);
}

bool TextEditorWidget::selectBlockUp()
{
    const QTextCursor origin = textCursor();
    QTextCursor cursor = origin;
    if (cursor.hasSelection())
        cursor.setPosition(cursor.selectionStart());
    if (!TextBlockUserData::findPreviousOpenParenthesis(&cursor, false))
        return false;
    if (!TextBlockUserData::findNextClosingParenthesis(&cursor, true))
        return false;
    // Only a widening that happened may be narrowed back to its start.
    if (!origin.hasSelection())
        d->m_selectBlockOrigin = origin;
    setTextCursor(Internal::reversedCursor(cursor));
    d->refreshParenthesisMatch();
    return true;
}

bool TextEditorWidget::selectBlockDown()
{
    const QTextCursor current = textCursor();
    if (!current.hasSelection() || d->m_selectBlockOrigin.isNull())
        return false;
    const int selectionStart = current.selectionStart();

    // The outermost opening bracket still inside the selection.
    QTextCursor cursor = d->m_selectBlockOrigin;
    bool found = false;
    forever {
        QTextCursor opening = cursor;
        if (!TextBlockUserData::findPreviousOpenParenthesis(&opening, false)
                || opening.position() <= selectionStart) {
            break;
        }
        cursor = opening;
        found = true;
    }
    if (found)
        TextBlockUserData::findNextClosingParenthesis(&cursor, true);
    setTextCursor(Internal::reversedCursor(cursor));
    d->refreshParenthesisMatch();
    return true;
}

void TextEditorWidget::viewPageUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void TextEditorWidget::viewPageDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void TextEditorWidget::viewLineUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void TextEditorWidget::viewLineDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TextEditorWidget::deleteLine()
{
    d->selectCurrentLineIfNone();
    textCursor().removeSelectedText();
}

void TextEditorWidget::deleteEndOfWord()
{
    moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    textCursor().removeSelectedText();
    setTextCursor(textCursor());
}

void TextEditorWidget::deleteEndOfWordCamelCase()
{
    QTextCursor cursor = textCursor();
    d->moveToNextCamelCaseStop(cursor, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextEditorWidget::deleteStartOfWord()
{
    moveCursor(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    textCursor().removeSelectedText();
    setTextCursor(textCursor());
}

void TextEditorWidget::deleteStartOfWordCamelCase()
{
    QTextCursor cursor = textCursor();
    d->moveToPreviousCamelCaseStop(cursor, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextEditorWidget::cutLine()
{
    d->selectCurrentLineIfNone();
    cut();
}

void TextEditorWidget::copyLine()
{
    QTextCursor previous = textCursor();
    d->selectCurrentLineIfNone();
    copy();
    if (!previous.hasSelection())
        previous.movePosition(QTextCursor::StartOfBlock);
    setTextCursor(previous, d->m_inBlockSelectionMode);
}

void TextEditorWidget::moveLineUp()
{
    d->moveLines(true);
}

void TextEditorWidget::moveLineDown()
{
    d->moveLines(false);
}

void TextEditorWidget::copyLineUp()
{
    d->duplicateLines(true);
}

void TextEditorWidget::copyLineDown()
{
    d->duplicateLines(false);
}

void TextEditorWidget::joinLines()
{
    QTextCursor cursor = textCursor();
    QTextCursor start = cursor;
    QTextCursor end = cursor;
    start.setPosition(cursor.selectionStart());
    end.setPosition(qMax(0, cursor.selectionEnd() - 1));
    int count = qMax(1, end.blockNumber() - start.blockNumber());

    static const QRegularExpression leadingWhitespace(QStringLiteral("^\\s*"));
    cursor.beginEditBlock();
    cursor.setPosition(cursor.selectionStart());
    while (count--) {
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QString line = cursor.selectedText();
        line.replace(leadingWhitespace, QStringLiteral(" "));
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(line);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::insertLineAbove()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::PreviousBlock);
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::insertLineBelow()
{
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::cleanWhitespace()
{
    d->m_document->cleanWhitespace(textCursor());
}

void TextEditorWidget::uppercaseSelection()
{
    d->transformSelectedText([](const QString &text) { return text.toUpper(); });
}

void TextEditorWidget::lowercaseSelection()
{
    d->transformSelectedText([](const QString &text) { return text.toLower(); });
}

void TextEditorWidget::autoIndent()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
}

void TextEditorWidget::unCommentSelection()
{
    Utils::uncommentSelection(this, d->m_commentDefinition);
}

// Refills the paragraph around the cursor up to the margin column, keeping
// its indentation or the prefix its first two lines share ("// ", "# ").
void TextEditorWidget::rewrapParagraph()
{
    const int paragraphWidth = d->m_marginSettings.marginColumn;
    const TabSettings &tabSettings = d->m_document->tabSettings();
    static const QRegularExpression wordCharacter(QStringLiteral("\\w"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    const auto isParagraphLine = [](const QTextBlock &block) {
        return block.text().contains(wordCharacter);
    };

    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    while (cursor.movePosition(QTextCursor::PreviousBlock)) {
        if (!isParagraphLine(cursor.block())) {
            cursor.movePosition(QTextCursor::NextBlock);
            break;
        }
    }
    cursor.movePosition(QTextCursor::StartOfBlock);
    const QTextBlock first = cursor.block();

    const QString firstText = first.text();
    int indentLevel = 0;
    for (const QChar c : firstText) {
        if (c == QLatin1Char(' '))
            ++indentLevel;
        else if (c == QLatin1Char('\t'))
            indentLevel = indentLevel - indentLevel % tabSettings.tabSize + tabSettings.tabSize;
        else
            break;
    }

    QString commonPrefix;
    if (first.next().isValid()) {
        const QString secondText = first.next().text();
        for (int i = 0; i < qMin(firstText.size(), secondText.size()); ++i) {
            const QChar c = firstText.at(i);
            if (c.isLetterOrNumber() || c != secondText.at(i))
                break;
            commonPrefix.append(c);
        }
    }

    while (cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor)) {
        if (!isParagraphLine(cursor.block()))
            break;
    }
    if (!cursor.hasSelection()) {
        // A paragraph on the last line only: that line stays as it is.
        cursor.endEditBlock();
        return;
    }

    QString linePrefix;
    if (commonPrefix.isEmpty()) {
        linePrefix = tabSettings.indentationText(0, indentLevel, first);
    } else {
        linePrefix = commonPrefix;
        indentLevel = commonPrefix.length();
    }

    QString text = cursor.selectedText();
    if (!commonPrefix.isEmpty()) {
        if (text.startsWith(commonPrefix))
            text.remove(0, commonPrefix.length());
        text.replace(QChar(QChar::ParagraphSeparator) + commonPrefix, QStringLiteral("\n"));
    }

    QString result = linePrefix;
    int currentLength = indentLevel;
    QString word;
    bool lineHasWord = false;
    for (const QChar c : qAsConst(text)) {
        if (!c.isSpace()) {
            word.append(c);
            continue;
        }
        if (word.isEmpty())
            continue;
        currentLength += word.length() + 1;
        // A word longer than the width stays on its line rather than leaving an empty one.
        if (currentLength > paragraphWidth && lineHasWord) {
            currentLength = word.length() + 1 + indentLevel;
            result.chop(1);
            result.append(QChar::ParagraphSeparator);
            result.append(linePrefix);
        }
        result.append(word);
        result.append(QLatin1Char(' '));
        word.clear();
        lineHasWord = true;
    }
    result.chop(1);
    result.append(QChar::ParagraphSeparator);

    cursor.insertText(result);
    cursor.endEditBlock();
}

} // namespace TextEditor
