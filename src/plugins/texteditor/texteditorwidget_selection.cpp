// Block selection, clipboard and mouse of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "circularclipboard.h"
#include "circularclipboardassist.h"
#include "fontsettings.h"
#include "refactoroverlay.h"
#include "selectionhtml.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "texteditoroverlay.h"
#include "textstyles.h"
#include "typingsettings.h"

#include <core/editormanager/editormanager.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCodec>

namespace TextEditor {

using namespace Internal;

// Block selection, clipboard and mouse

namespace Internal {

// The format for whole lines. createMimeDataFromSelection() writes it as UTF-8, copyMimeData()
// carries it along and insertFromMimeData() reads it, so all three depend on the same name and
// encoding.
static const char blockTextMimeType[] = "application/vnd.vortane.blocktext";

// Accepts a null pointer, which counts as no data, so the clipboard's result can be passed on
// unchecked.
static bool hasClipboardData(const QMimeData *mimeData)
{
    return mimeData && !mimeData->formats().isEmpty();
}

static void collectForCircularPaste(const QMimeData *mimeData)
{
    if (!hasClipboardData(mimeData))
        return;
    CircularClipboard *clipboard = CircularClipboard::instance();
    // The collection gets a copy, because the clipboard owns its own data and replaces it with the
    // next copy in any program.
    clipboard->collect(TextEditorWidget::copyMimeData(mimeData));
    clipboard->toLastCollect();
}

// The upper corner takes the first column and the lower one the last, so the
// stream selection spans the whole rectangle.
QTextCursor TextEditorWidgetPrivate::BlockSelection::cursor(const TextDocument *document) const
{
    // endBlockSelection() tests for this null cursor before it sets it.
    if (!document)
        return QTextCursor();
    const TabSettings &ts = document->tabSettings();
    QTextDocument *doc = document->document();
    int anchorAt = anchorColumn;
    int positionAt = positionColumn;
    if (anchorBlock < positionBlock) {
        anchorAt = firstVisualColumn();
        positionAt = lastVisualColumn();
    } else if (anchorBlock > positionBlock) {
        anchorAt = lastVisualColumn();
        positionAt = firstVisualColumn();
    }
    // A rectangle can reach below the text, since blockAndColumnAt() counts virtual lines there.
    // Such a line number falls back to the last block.
    const auto blockAt = [doc](int number) {
        const QTextBlock block = doc->findBlockByNumber(number);
        return block.isValid() ? block : doc->lastBlock();
    };
    const QTextBlock anchorLine = blockAt(anchorBlock);
    const QTextBlock positionLine = blockAt(positionBlock);
    QTextCursor cursor(doc);
    // The anchor is set first and the position follows with KeepAnchor, which preserves the
    // direction of the selection. On a line shorter than the column the cursor stops at the line's
    // end, so the real columns exist only in the BlockSelection.
    cursor.setPosition(anchorLine.position() + ts.positionForColumn(anchorLine.text(), anchorAt));
    cursor.setPosition(positionLine.position()
                               + ts.positionForColumn(positionLine.text(), positionAt),
                       QTextCursor::KeepAnchor);
    return cursor;
}

void TextEditorWidgetPrivate::startBlockSelection(const QTextCursor &cursor)
{
    const TabSettings &ts = m_document->tabSettings();
    const QTextBlock positionBlock = cursor.block();
    const QTextBlock anchorBlock = q->document()->findBlock(cursor.anchor());
    // The corners are kept as visual columns, not character offsets, so that a rectangle stays
    // straight over lines with different tabs.
    startBlockSelection(positionBlock.blockNumber(),
                        ts.columnAt(positionBlock.text(), cursor.positionInBlock()),
                        anchorBlock.blockNumber(),
                        ts.columnAt(anchorBlock.text(), cursor.anchor() - anchorBlock.position()));
}

void TextEditorWidgetPrivate::startBlockSelection(int positionBlock, int positionColumn,
                                                  int anchorBlock, int anchorColumn)
{
    m_blockSelection.positionBlock = positionBlock;
    m_blockSelection.positionColumn = positionColumn;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = anchorColumn;
    restartCursorFlash();
    m_inBlockSelectionMode = true;
    // The second argument keeps the mode that was switched on just above; without it
    // setTextCursor() would end the block selection at once.
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
    // Columns behind a line's end can change without the text cursor moving, so the repaint is
    // requested explicitly.
    q->viewport()->update();
}

void TextEditorWidgetPrivate::endBlockSelection(bool keepSelection)
{
    // The mode goes off before setTextCursor() is called below, which would otherwise call this
    // method again.
    m_inBlockSelectionMode = false;
    m_cursorFlashTimer.stop();
    // The cursor has to be worked out before the next line resets the rectangle. Without
    // keepSelection it collapses to the position corner.
    QTextCursor cursor = m_blockSelection.cursor(m_document.data());
    m_blockSelection = BlockSelection();
    if (!keepSelection)
        cursor.clearSelection();
    if (!cursor.isNull())
        q->setTextCursor(cursor);
    q->viewport()->update();
}

void TextEditorWidgetPrivate::setBlockSelectionPosition(int block, int column)
{
    // Moves the position corner and leaves the anchor where it is, so this expects a block
    // selection to be running.
    m_blockSelection.positionBlock = block;
    m_blockSelection.positionColumn = column;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
    q->viewport()->update();
}

// Splits a tab the column falls into and pads a line that ends before it,
// so that the cursor lands exactly on the column.
void TextEditorWidgetPrivate::placeCursorAtColumn(QTextCursor &cursor, int column,
                                                  QTextCursor::MoveMode mode)
{
    const TabSettings &ts = m_document->tabSettings();
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int start = cursor.anchor();
    int offset = 0;
    // The offset tells how the column was met: 0 is an exact hit, a negative value means the
    // column lies inside the tab before the index, a positive one is the number of columns missing
    // behind the line's end.
    const int index = ts.positionForColumn(text, column, &offset);
    // When an edit has to follow, the cursor is moved without a selection, or insertText() would
    // replace the text selected so far.
    cursor.setPosition(block.position() + index, offset == 0 ? mode : QTextCursor::MoveAnchor);
    if (offset == 0)
        return;
    if (offset < 0) {
        // Selects the tab so that the insertion replaces it. With tabs of width 8, column 3 in a
        // line starting with a tab gives index 1 and offset -5, and the tab is replaced by
        // indentation for columns 0 to 8.
        cursor.setPosition(block.position() + index - 1);
        cursor.setPosition(block.position() + index, QTextCursor::KeepAnchor);
        cursor.insertText(ts.indentationText(ts.columnAt(text, index - 1),
                                             ts.columnAt(text, index), block));
    } else {
        cursor.insertText(ts.indentationText(ts.columnAt(text, text.length()), column, block));
    }
    // Restores the anchor the edit has dropped. The number still fits because the callers' anchor
    // does not lie behind the edited place.
    if (mode == QTextCursor::KeepAnchor)
        cursor.setPosition(start);
    // The index is looked up again in block.text(), since the local copy of the text dates from
    // before the edit.
    cursor.setPosition(block.position() + ts.positionForColumn(block.text(), column), mode);
}

void TextEditorWidgetPrivate::deleteBlockSelectionText()
{
    if (!m_inBlockSelectionMode)
        return;
    QTextCursor cursor = q->textCursor();
    const int firstColumn = m_blockSelection.firstVisualColumn();
    const int lastColumn = m_blockSelection.lastVisualColumn();
    // Without width there is nothing to delete, and the columns stay as they are.
    if (!cursor.hasSelection() || firstColumn == lastColumn)
        return;
    const int positionBlock = m_blockSelection.positionBlock;
    const int anchorBlock = m_blockSelection.anchorBlock;
    const TabSettings &ts = m_document->tabSettings();
    const int lastBlock = m_blockSelection.lastBlock();

    // All lines are changed in one edit block, so that a single undo restores the rectangle.
    cursor.beginEditBlock();
    for (QTextBlock block = q->document()->findBlockByNumber(m_blockSelection.firstBlock());
         block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        int offset = 0;
        const int index = ts.positionForColumn(block.text(), firstColumn, &offset);
        // Lines that end at or before the first column are left alone instead of being padded:
        // "abc" with first column 5 gives index 3 and offset 2. A tab at the line's end that spans
        // the column has a negative offset and is still cut.
        if (index >= block.text().length() && offset >= 0)
            continue;
        cursor.setPosition(block.position());
        placeCursorAtColumn(cursor, firstColumn, QTextCursor::MoveAnchor);
        // The left edge is placed first, so that cutting or padding at the right edge does not
        // shift it. A line ending inside the rectangle is padded and the padding removed again:
        // "abcdef" with columns 2 to 10 leaves "ab".
        placeCursorAtColumn(cursor, lastColumn, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();

    m_blockSelection.positionBlock = positionBlock;
    m_blockSelection.positionColumn = firstColumn;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = firstColumn;
    // Over several lines the rectangle stays active with no width, ready for typing into each
    // line. On a single line that is the same as a plain cursor, so setTextCursor() is left to end
    // the mode; typeIntoBlockSelection() checks for this.
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), positionBlock != anchorBlock);
}

// Replaces the rectangle with the text on its lines and leaves an empty rectangle behind it. The
// edit block opened here joins the deletion and the insertions into one undo step, so each way out
// has to close it.
void TextEditorWidgetPrivate::typeIntoBlockSelection(const QString &text)
{
    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    if (q->overwriteMode()
            && m_blockSelection.positionColumn == m_blockSelection.lastVisualColumn()) {
        // Overwriting takes in one more column when the position is at the right edge. An empty
        // rectangle at column 4 becomes 4 to 5, and the character there is replaced.
        ++m_blockSelection.positionColumn;
    }
    if (m_blockSelection.positionColumn != m_blockSelection.anchorColumn) {
        deleteBlockSelectionText();
        // The deletion ended block selection because the rectangle had a single line, so the text
        // goes in at the plain cursor.
        if (!m_inBlockSelectionMode) {
            QTextCursor plain = q->textCursor();
            plain.insertText(text);
            cursor.endEditBlock();
            q->setTextCursor(plain);
            return;
        }
    }
    // Typing an empty text just deletes the rectangle.
    if (text.isEmpty()) {
        cursor.endEditBlock();
        return;
    }

    const TabSettings &ts = m_document->tabSettings();
    const int column = m_blockSelection.positionColumn;
    QStringList pieces = text.split(QLatin1Char('\n'));
    int width = 0;
    // The width is measured from the insertion column, since that decides how far a tab reaches.
    // The pieces are then padded to the widest: "ab" and "cdef" become "ab" with two blanks and
    // "cdef", which keeps the text to the right aligned.
    for (const QString &piece : qAsConst(pieces))
        width = qMax(width, ts.textColumnWidth(piece, column));
    for (QString &piece : pieces)
        piece.append(QString(width - ts.textColumnWidth(piece, column), QLatin1Char(' ')));

    int positionBlock = m_blockSelection.positionBlock;
    int anchorBlock = m_blockSelection.anchorBlock;
    const int firstBlock = m_blockSelection.firstBlock();
    const int lastBlock = m_blockSelection.lastBlock();
    // Three pieces on three lines are handed out one to a line. With any other count, each line
    // receives the whole text, stacked downwards.
    const bool onePiecePerLine = lastBlock - firstBlock == pieces.size() - 1;
    QTextDocument *doc = q->document();
    // Runs from the bottom up, because lines added below do not change the numbers of those still
    // to be handled.
    for (int number = lastBlock; number >= firstBlock; --number) {
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        cursor.setPosition(block.position());
        placeCursorAtColumn(cursor, column, QTextCursor::MoveAnchor);
        if (onePiecePerLine) {
            cursor.insertText(pieces.at(number - firstBlock));
            continue;
        }
        cursor.insertText(pieces.first());
        for (int i = 1; i < pieces.size(); ++i) {
            // The new line is opened at the end of the current one, so the text right of the
            // rectangle stays beside the first piece and the next piece stands alone on its line.
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(QString(QLatin1Char('\n')));
            placeCursorAtColumn(cursor, column, QTextCursor::MoveAnchor);
            cursor.insertText(pieces.at(i));
            if (anchorBlock >= positionBlock)
                ++anchorBlock;
            else
                ++positionBlock;
        }
    }
    cursor.endEditBlock();

    m_blockSelection.positionBlock = positionBlock;
    // Both corners move behind the inserted text, so that the next key goes on from there: one
    // character typed at column 4 leaves the empty rectangle at column 5.
    m_blockSelection.positionColumn = column + width;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = column + width;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
}

// Tabs cut at the edges become blanks and short lines are padded, so that
// pasting the text elsewhere gives the same rectangle.
QString TextEditorWidgetPrivate::blockSelectionText() const
{
    if (!m_inBlockSelectionMode)
        return QString();
    const TabSettings &ts = m_document->tabSettings();
    const int firstColumn = m_blockSelection.firstVisualColumn();
    const int lastColumn = m_blockSelection.lastVisualColumn();
    const int lastBlock = m_blockSelection.lastBlock();
    QStringList pieces;
    for (QTextBlock block = q->document()->findBlockByNumber(m_blockSelection.firstBlock());
         block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        // Lines whose selection is not shown are left out, so the result can have fewer lines than
        // the rectangle.
        if (!q->isSelectionShownInBlock(block.blockNumber()))
            continue;
        const QString text = block.text();
        int firstOffset = 0;
        int lastOffset = 0;
        const int firstIndex = ts.positionForColumn(text, firstColumn, &firstOffset);
        const int lastIndex = ts.positionForColumn(text, lastColumn, &lastOffset);
        // The rectangle lies inside one tab or behind the line's end, so it holds blanks alone.
        // For "abc" and columns 5 to 9 the offsets are 2 and 6, which gives four blanks.
        if (firstIndex == lastIndex) {
            pieces.append(QString(qMax(0, lastOffset - firstOffset), QLatin1Char(' ')));
            continue;
        }
        QString piece;
        // The left edge cuts a tab. The index already points behind it, so the part of the tab
        // inside the rectangle is added as blanks.
        if (firstOffset < 0)
            piece += QString(-firstOffset, QLatin1Char(' '));
        // A tab cut by the right edge is dropped here and made up for by blanks. For "ab", a tab
        // and "c" with columns 0 to 5 and tabs of width 8, this takes "ab", and 5 - 2 = 3 blanks
        // follow.
        piece += text.mid(firstIndex, lastIndex - firstIndex - (lastOffset < 0 ? 1 : 0));
        // A tab after a column off the tab stops is narrower than the tab size.
        const int trailing = lastOffset < 0 ? lastColumn - ts.columnAt(text, lastIndex - 1)
                                            : lastOffset;
        piece += QString(qMax(0, trailing), QLatin1Char(' '));
        pieces.append(piece);
    }
    return pieces.join(QLatin1Char('\n'));
}

// The fragment with the highlighter's formats, as pre-formatted rich text.
QString TextEditorWidgetPrivate::selectionAsHtml(const QTextCursor &cursor) const
{
    // The filter is the one blockSelectionText() uses for its lines, whereas
    // selectionAsPlainText() converts the whole selection without it.
    return Internal::selectionToHtml(cursor, [this](int blockNumber) {
        return q->isSelectionShownInBlock(blockNumber);
    });
}

// Returns true when the key is dealt with. False lets the caller go on with its usual handling, in
// some cases after the block selection was ended or its text deleted here.
bool TextEditorWidgetPrivate::handleBlockSelectionKey(QKeyEvent *e, bool readOnly)
{
    const int key = e->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
            || key == Qt::Key_Down;
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    if (arrow && (e->modifiers() & altShift) == altShift) {
        // The first press starts from the current text cursor, and the same press then moves the
        // corner by one step.
        if (!m_inBlockSelectionMode)
            startBlockSelection(q->textCursor());
        BlockSelection &s = m_blockSelection;
        // Columns stop at 0 but have no upper limit, as a rectangle may reach behind the ends of
        // lines. Lines are kept within the document.
        if (key == Qt::Key_Left)
            s.positionColumn = qMax(0, s.positionColumn - 1);
        else if (key == Qt::Key_Right)
            ++s.positionColumn;
        else if (key == Qt::Key_Up)
            s.positionBlock = qMax(0, s.positionBlock - 1);
        else
            s.positionBlock = qMin(s.positionBlock + 1, q->document()->blockCount() - 1);
        restartCursorFlash();
        setBlockSelectionPosition(s.positionBlock, s.positionColumn);
        e->accept();
        return true;
    }
    if (!m_inBlockSelectionMode)
        return false;
    if (arrow) {
        // A plain arrow turns the rectangle into an ordinary selection, and the usual handling
        // then moves the cursor from there.
        endBlockSelection(true);
        return false;
    }
    if (e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::MoveToPreviousPage)) {
        if (readOnly)
            return false;
        endBlockSelection(false);
        q->QPlainTextEdit::keyPressEvent(e);
        return true;
    }
    if (e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage)) {
        if (readOnly)
            return false;
        q->QPlainTextEdit::keyPressEvent(e);
        // Just the line is taken from the moved text cursor. Its column may have been cut back at
        // a short line, so the rectangle keeps its own.
        setBlockSelectionPosition(q->textCursor().blockNumber(), m_blockSelection.positionColumn);
        e->accept();
        return true;
    }
    // The keys below change the text, apart from Cut's copying, so a read-only editor leaves them
    // to the caller.
    if (readOnly)
        return false;
    if (e->matches(QKeySequence::Cut)) {
        q->cut();
        e->accept();
        return true;
    }
    const bool forward = e->matches(QKeySequence::Delete);
    if (forward || key == Qt::Key_Backspace) {
        BlockSelection &s = m_blockSelection;
        // An empty rectangle is widened by one column, to the right for Delete and to the left for
        // Backspace. At column 4 Backspace removes column 3 from each line. At column 0 it stays
        // empty and deleteBlockSelectionText() changes nothing.
        if (s.positionColumn == s.anchorColumn) {
            if (forward)
                ++s.positionColumn;
            else if (s.positionColumn > 0)
                --s.positionColumn;
            // A one-line rectangle has no stream selection until it widens.
            q->setTextCursor(s.cursor(m_document.data()), true);
        }
        deleteBlockSelectionText();
        e->accept();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        // Just makes room; the paste itself is the caller's. Over several lines the mode is still
        // on, so insertFromMimeData() then types into the rectangle.
        deleteBlockSelectionText();
        return false;
    }
    if (e->matches(QKeySequence::InsertParagraphSeparator)
            || (!m_lineSeparatorsAllowed && e->matches(QKeySequence::InsertLineSeparator))) {
        // Return leaves the block selection without inserting a line break.
        endBlockSelection(false);
        e->accept();
        return true;
    }
    return false;
}

// Right of a line's end the column counts virtual blanks, below the last
// line the block counts virtual lines; the sums are truncated, not the
// quotients.
void TextEditorWidgetPrivate::blockAndColumnAt(const QTextCursor &cursor, const QPoint &pos,
                                               bool belowLastLine, int *block,
                                               int *column) const
{
    const QRect rect = q->cursorRect(cursor);
    const QFontMetricsF metrics(q->font());
    const QTextBlock textBlock = cursor.block();
    *column = m_document->tabSettings().columnAt(textBlock.text(), cursor.positionInBlock());
    // With the cursor at column 10 and blanks of 10 pixels, a mouse 25 pixels to the right gives
    // 12.5, so column 12. One 5 pixels to the left gives 9.5, so column 9; truncating the quotient
    // first would have left 10.
    if (cursor.atBlockEnd()) {
        *column = int(*column + (pos.x() - rect.center().x())
                      / metrics.horizontalAdvance(QLatin1Char(' ')));
    }
    *block = textBlock.blockNumber();
    // Applies below the last line of the document only. Mouse presses ask for it; extending a
    // rectangle by dragging passes false and keeps the cursor's line.
    if (belowLastLine && !textBlock.next().isValid())
        *block = int(*block + (pos.y() - rect.center().y()) / metrics.lineSpacing());
}

RefactorMarker TextEditorWidgetPrivate::refactorMarkerAt(const QPoint &pos) const
{
    // Without an overlay the result is a null marker, which callers test with isNull().
    return m_refactorOverlay ? m_refactorOverlay->markerAt(pos) : RefactorMarker();
}

void TextEditorWidgetPrivate::scheduleLinkUpdate(QMouseEvent *e, bool immediately)
{
    if (!m_behaviorSettings.mouseNavigation)
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        const QTextCursor cursor = q->cursorForPosition(e->pos());
        bool onText = q->cursorRect(cursor).right() >= e->x();
        if (!onText) {
            // The position found can lie left of the character under the mouse, so the right edge
            // of the following position is tried too before the mouse counts as off the text.
            QTextCursor next = cursor;
            next.movePosition(QTextCursor::Right);
            onText = q->cursorRect(next).right() >= e->x();
        }
        // Past the line's end the cursor still lands on the link's last
        // position, but the mouse has left it.
        if (onText) {
            const int position = cursor.position();
            // While the mouse stays within the link already shown there is nothing to look up.
            if (m_currentLink.begin <= position && position <= m_currentLink.end)
                return;
            m_pendingLinkUpdate = cursor;
            // A mouse press reads m_currentLink right after this call and needs the result at
            // once. Mouse moves queue the lookup instead; several queued calls share the latest
            // position, and refreshLink() drops the repeats.
            if (immediately)
                refreshLink();
            else
                QMetaObject::invokeMethod(this, &TextEditorWidgetPrivate::refreshLink,
                                          Qt::QueuedConnection);
            return;
        }
    }
    removeLinkHighlight();
}

void TextEditorWidgetPrivate::refreshLink()
{
    if (m_pendingLinkUpdate.isNull() || m_pendingLinkUpdate == m_lastLinkUpdate)
        return;
    m_lastLinkUpdate = m_pendingLinkUpdate;
    const TextEditorWidget::Link link = q->linkAt(m_pendingLinkUpdate, false, false);
    // A link whose begin and end are equal stands for no link.
    if (link.begin == link.end)
        removeLinkHighlight();
    else
        highlightLink(link);
}

void TextEditorWidgetPrivate::highlightLink(const TextEditorWidget::Link &link)
{
    // Returning early for the same link also keeps m_linkPressed, so a press survives small moves
    // on that link.
    if (link.begin == m_currentLink.begin && link.end == m_currentLink.end)
        return;
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(q->document());
    selection.cursor.setPosition(link.begin);
    selection.cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    selection.format = m_document->fontSettings().toTextCharFormat(C_LINK);
    selection.format.setFontUnderline(true);
    q->setExtraSelections(TextEditorWidget::OtherSelection, {selection});
    q->viewport()->setCursor(Qt::PointingHandCursor);
    m_currentLink = link;
    // A newly shown link has not been pressed yet. Dragging from one link to another and releasing
    // there therefore does not open the second one.
    m_linkPressed = false;
}

} // namespace Internal

void TextEditorWidget::setTextCursor(const QTextCursor &cursor, bool keepBlockSelection)
{
    // Has to be read before the cursor is replaced, since a selection that disappears counts as a
    // change as well.
    const bool selectionChange = cursor.hasSelection() || textCursor().hasSelection();
    if (!keepBlockSelection && d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QTextCursor copy = cursor;
    // With visual navigation on, cursor movements skip hidden blocks, such as those inside a fold.
    copy.setVisualNavigation(true);
    {
        // Tells doSetTextCursor(), which the base class calls back, that the call came through
        // here. The rollback restores the earlier value, so nested calls keep working.
        const QScopedValueRollback<bool> routed(d->m_settingTextCursor, true);
        QPlainTextEdit::setTextCursor(copy);
    }
    if (!selectionChange)
        return;
    // The origin of a block selection by selectBlockUp() and the like makes no sense once nothing
    // is selected.
    if (!textCursor().hasSelection())
        d->m_selectBlockOrigin = QTextCursor();
    d->removeLinkHighlight();
}

void TextEditorWidget::doSetTextCursor(const QTextCursor &cursor)
{
    // Callers holding only the plain edit, like find, end block selection too.
    if (!d->m_settingTextCursor) {
        // Sends the call through setTextCursor(), which sets the flag and comes back here once
        // through the base class; the flag is what stops the circle.
        setTextCursor(cursor);
        return;
    }
    // The line is scrolled to before the base class sets the cursor, and the position is corrected
    // again afterwards.
    d->scrollToLongLine(cursor.block());
    QPlainTextEdit::doSetTextCursor(cursor);
    // The edit scrolled to where it thinks the cursor is.
    d->ensureLongLineCursorVisible();
}

bool TextEditorWidget::blockSelectionActive() const
{
    return d->m_inBlockSelectionMode;
}

int TextEditorWidget::verticalBlockSelectionFirstColumn() const
{
    // Outside block selection the result is -1, which cannot be mistaken for a column, as those
    // start at 0.
    return d->m_inBlockSelectionMode ? d->m_blockSelection.firstVisualColumn() : -1;
}

int TextEditorWidget::verticalBlockSelectionLastColumn() const
{
    return d->m_inBlockSelectionMode ? d->m_blockSelection.lastVisualColumn() : -1;
}

void TextEditorWidget::inputMethodEvent(QInputMethodEvent *e)
{
    if (!d->m_inBlockSelectionMode) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // Just committed text is inserted, on each line of the rectangle. Text still being composed is
    // not shown while a rectangle is active.
    if (!e->commitString().isEmpty())
        d->typeIntoBlockSelection(e->commitString());
    e->accept();
}

void TextEditorWidget::copy()
{
    if (!textCursor().hasSelection())
        return;
    // A rectangle without width over several lines has a selected text cursor but no text of its
    // own, so the clipboard is left alone.
    if (d->m_inBlockSelectionMode
            && d->m_blockSelection.positionColumn == d->m_blockSelection.anchorColumn) {
        return;
    }
    // The base class fetches the data from createMimeDataFromSelection(), which also covers the
    // rectangle. The collection then takes what has arrived on the clipboard.
    QPlainTextEdit::copy();
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
}

void TextEditorWidget::paste()
{
    QPlainTextEdit::paste();
    encourageApply();
}

void TextEditorWidget::cut()
{
    if (d->m_inBlockSelectionMode) {
        // The text must be on the clipboard before it is deleted. copy() adds it to the circular
        // clipboard itself, while the plain path below has to do so because the base cut() does
        // not pass through this class's copy().
        copy();
        d->deleteBlockSelectionText();
        return;
    }
    QPlainTextEdit::cut();
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
}

void TextEditorWidget::selectAll()
{
    // The rectangle is ended first, so that the selection of the whole text is not treated as a
    // block selection.
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(true);
    QPlainTextEdit::selectAll();
}

void TextEditorWidget::circularPaste()
{
    // Takes in the current clipboard first, so that text copied in another program is among the
    // choices.
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
    Internal::CircularClipboard *clipboard = Internal::CircularClipboard::instance();
    // With several entries the user picks from an assist popup, whose provider is created on first
    // use and then kept. With a single entry it is pasted directly.
    if (clipboard->size() > 1) {
        if (!d->m_clipboardAssistProvider)
            d->m_clipboardAssistProvider = new Internal::ClipboardAssistProvider(d);
        invokeAssist(QuickFix, d->m_clipboardAssistProvider);
        return;
    }
    if (const QSharedPointer<const QMimeData> mimeData = clipboard->next()) {
        // The clipboard takes ownership of what it is given, so it gets a copy and the circular
        // clipboard keeps its entry.
        QApplication::clipboard()->setMimeData(copyMimeData(mimeData.data()));
        paste();
    }
}

void TextEditorWidgetPrivate::undoOrRedo(bool redo)
{
    // The rectangle's lines and columns may not fit the text after the change.
    if (m_inBlockSelectionMode)
        endBlockSelection(false);
    if (!hasLongLines()) {
        // The class name is needed in these calls: q->redo() would lead straight back to this
        // method.
        if (redo)
            q->QPlainTextEdit::redo();
        else
            q->QPlainTextEdit::undo();
        return;
    }
    // The edit would look for the restored cursor among a long line's lines.
    QTextCursor cursor = q->textCursor();
    // The document moves the passed cursor to the place of the change, and the editor then adopts
    // it through its own setTextCursor().
    if (redo)
        q->document()->redo(&cursor);
    else
        q->document()->undo(&cursor);
    q->setTextCursor(cursor);
    q->ensureCursorVisible();
}

void TextEditorWidget::undo()
{
    d->undoOrRedo(false);
}

void TextEditorWidget::redo()
{
    d->undoOrRedo(true);
}

// Copies text, HTML and the block text, and drops other formats. The source must not be null, and
// the result belongs to the caller.
QMimeData *TextEditorWidget::copyMimeData(const QMimeData *source)
{
    auto mimeData = new QMimeData;
    mimeData->setText(source->text());
    mimeData->setHtml(source->html());
    const QString blockText = QLatin1String(Internal::blockTextMimeType);
    if (source->hasFormat(blockText))
        mimeData->setData(blockText, source->data(blockText));
    return mimeData;
}

QString TextEditorWidget::selectionAsPlainText(const QTextCursor &cursor) const
{
    QString text = cursor.selectedText();
    // selectedText() separates blocks with U+2029 rather than a line feed, which other programs
    // would not expect. Each character is replaced by exactly one, so the length stays the same.
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if (u == 0x00a0)
            c = QLatin1Char(' ');
        else if (u == 0x2028 || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1)
            c = QLatin1Char('\n');
    }
    return text;
}

QMimeData *TextEditorWidget::createMimeDataFromSelection() const
{
    if (d->m_inBlockSelectionMode) {
        auto mimeData = new QMimeData;
        // A rectangle is offered as plain text alone. Without the block text format, a paste
        // cannot mistake it for whole lines.
        mimeData->setText(d->blockSelectionText());
        return mimeData;
    }
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return nullptr;

    auto mimeData = new QMimeData;
    mimeData->setText(selectionAsPlainText(cursor));
    mimeData->setHtml(d->selectionAsHtml(cursor));

    // Whole lines, for a paste at a line start that keeps the indentation.
    QTextCursor start = cursor;
    start.setPosition(cursor.selectionStart());
    QTextCursor end = cursor;
    end.setPosition(cursor.selectionEnd());
    // Whole lines are offered only if the selection starts in a line's indentation and spans more
    // than one line; otherwise the plain text and HTML are enough.
    if (!TabSettings::cursorInLeadingWhitespace(start) || start.block() == end.block())
        return mimeData;
    start.movePosition(QTextCursor::StartOfBlock);
    if (TabSettings::cursorInLeadingWhitespace(end))
        end.movePosition(QTextCursor::StartOfBlock);
    QTextCursor lines = cursor;
    lines.setPosition(start.position());
    lines.setPosition(end.position(), QTextCursor::KeepAnchor);
    mimeData->setData(QLatin1String(Internal::blockTextMimeType),
                      selectionAsPlainText(lines).toUtf8());
    return mimeData;
}

bool TextEditorWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void TextEditorWidget::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QString text = source->text();
    // Data without text, such as an image, is ignored, and the selection stays.
    if (text.isEmpty())
        return;
    // The popup was made for the text as it is before the insertion.
    if (d->m_codeAssistant.isActive())
        d->m_codeAssistant.dismiss();
    if (d->m_inBlockSelectionMode) {
        // The rectangle has its own way of inserting, without automatic indentation.
        d->typeIntoBlockSelection(text);
        return;
    }
    // Line breaks and tabs end snippet mode before the text goes in; a short plain text can still
    // fill a snippet field.
    if (d->m_snippetOverlay->isVisible()
            && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')))) {
        d->leaveSnippetMode();
    }

    QTextCursor cursor = textCursor();
    // Without automatic indentation the text goes in unchanged, and insertText() replaces the
    // selection by itself.
    if (!d->m_document->typingSettings().autoIndent) {
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
        return;
    }

    cursor.beginEditBlock();
    // The selection goes first, so that the test for leading whitespace looks at the place where
    // the text will really land.
    cursor.removeSelectedText();
    const bool atLineStart = TabSettings::cursorInLeadingWhitespace(cursor);
    const QString blockText = QLatin1String(Internal::blockTextMimeType);
    if (atLineStart && source->hasFormat(blockText)) {
        text = QString::fromUtf8(source->data(blockText));
        if (text.isEmpty()) {
            // The edit block must be closed on this early way out too.
            cursor.endEditBlock();
            return;
        }
    }
    // In the indentation, the first inserted line is a line of its own and is reindented.
    // Elsewhere it continues existing text, so reindenting starts with the line below.
    const int firstLine = cursor.blockNumber() + (atLineStart ? 0 : 1);
    const QChar lastChar = text.at(text.length() - 1);
    const bool finalLineBreak = lastChar == QLatin1Char('\n') || lastChar == QChar::ParagraphSeparator
            || lastChar == QLatin1Char('\r');
    // The current line's indentation stays with it, below the inserted lines.
    if (atLineStart && finalLineBreak)
        cursor.movePosition(QTextCursor::StartOfBlock);
    const int insertPosition = cursor.position();
    cursor.insertText(text);
    const int lastLine = cursor.blockNumber() - (finalLineBreak ? 1 : 0);
    // A fragment such as "foo" is left as it is: in the indentation both numbers are equal but no
    // line break follows, and in the middle of a line the first number exceeds the last.
    if (firstLine < lastLine
            || (firstLine == lastLine && (!atLineStart || finalLineBreak))) {
        // The first line brings its own indentation, so the blanks in front of it are removed or
        // the two would add up. With a final line break the cursor was moved to the line start
        // before, and there are none.
        if (atLineStart && !finalLineBreak) {
            QTextCursor blanks = cursor;
            blanks.setPosition(insertPosition);
            blanks.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            blanks.removeSelectedText();
        }
        QTextCursor reindent = cursor;
        // The positions are looked up now, because removing the blanks has shifted them. The lines
        // themselves still have the same numbers.
        reindent.setPosition(document()->findBlockByNumber(firstLine).position());
        reindent.setPosition(document()->findBlockByNumber(lastLine).position(),
                             QTextCursor::KeepAnchor);
        d->m_document->autoReindent(reindent);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Files dropped on the editor belong to the windows around it.
void TextEditorWidget::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls()) {
        // Ignoring the event lets it pass on to the parent widgets.
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);
}

// The edit looks for where a drop lands among the lines of the line hit,
// and a long line has none: it would take the line's start.
void TextEditorWidget::dropEvent(QDropEvent *e)
{
    const QTextCursor hit = cursorForPosition(e->pos());
    // Short lines, and drops that could not be inserted, keep the base class's handling. What
    // follows does the same job for a long line with the position from cursorForPosition().
    if (!d->longLine(hit.block()) || isReadOnly() || !canInsertFromMimeData(e->mimeData())) {
        QPlainTextEdit::dropEvent(e);
        return;
    }
    // Ends the edit's drag feedback.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    QTextCursor cursor = textCursor();
    // The dragged text is removed only if it comes from this very editor; for other sources the
    // drop just inserts.
    const bool move = e->dropAction() == Qt::MoveAction && e->source() == viewport();
    // Dropping a selection onto itself would delete and reinsert it, so nothing is done; both
    // edges count as inside.
    if (move && hit.position() >= cursor.selectionStart() && hit.position() <= cursor.selectionEnd()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // A cursor, not a number, holds the target, because cursors follow edits: when the text from
    // 10 to 20 is moved to 50, removing it shifts the target to 40.
    const QTextCursor insertion = hit;
    // Removal and insertion form one undo step; the edit block inside insertFromMimeData() is
    // nested in this one.
    cursor.beginEditBlock();
    if (move)
        cursor.removeSelectedText();
    cursor.setPosition(insertion.position());
    // insertFromMimeData() works on the editor's text cursor, so the target must be set there
    // first.
    setTextCursor(cursor);
    insertFromMimeData(e->mimeData());
    cursor.endEditBlock();
    ensureCursorVisible();
}

void TextEditorWidget::appendStandardContextMenuActions(QMenu *menu)
{
    // Returns null for a command that is not registered, has no action or is disabled. Such
    // entries are left out of the menu instead of being shown greyed.
    const auto enabledAction = [](const char *id) -> QAction * {
        const Core::Command *command = Core::ActionManager::command(Core::Id(id));
        QAction *action = command ? command->action() : nullptr;
        return action && action->isEnabled() ? action : nullptr;
    };
    menu->addSeparator();
    for (const char *id : {"Vortane.Cut", "Vortane.Copy", "Vortane.Paste",
                           "TextEditor.CircularPaste"}) {
        if (QAction *action = enabledAction(id))
            menu->addAction(action);
    }
    const TextDocument *document = textDocument();
    // The entry for the byte order mark makes sense for UTF-8 alone, so other codecs end the menu
    // here.
    if (!document || !document->codec() || document->codec()->name() != "UTF-8"
            || !document->supportsUtf8Bom()) {
        return;
    }
    QAction *bomAction = enabledAction("TextEditor.SwitchUtf8bom");
    if (!bomAction)
        return;
    // The text depends on the document's present state and is therefore set anew each time the
    // menu is filled.
    bomAction->setText(document->format().hasUtf8Bom ? tr("Delete UTF-8 BOM on Save")
                                                     : tr("Add UTF-8 BOM on Save"));
    menu->addSeparator();
    menu->addAction(bomAction);
}

void TextEditorWidget::mousePressEvent(QMouseEvent *e)
{
    // Alt has to be the only modifier here. Alt together with another key is handled as an
    // ordinary left click below.
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::AltModifier) {
        int block = 0;
        int column = 0;
        d->blockAndColumnAt(cursorForPosition(e->pos()), e->pos(), true, &block, &column);
        // In a running block selection an Alt click moves the position corner there; otherwise it
        // starts an empty rectangle at the mouse.
        if (d->m_inBlockSelectionMode)
            d->setBlockSelectionPosition(block, column);
        else
            d->startBlockSelection(block, column, block, column);
    } else if (e->button() == Qt::LeftButton) {
        if (d->m_inBlockSelectionMode)
            d->endBlockSelection(false);
        const QTextBlock foldedBlock = d->foldPlaceholderAt(e->pos());
        const RefactorMarker marker = d->refactorMarkerAt(e->pos());
        // A fold placeholder takes the click before a refactor marker does, and a link is looked
        // for only if neither is hit.
        if (foldedBlock.isValid()) {
            d->toggleFold(foldedBlock);
            viewport()->setCursor(Qt::IBeamCursor);
        } else if (!marker.isNull()) {
            refactorMarkerClicked(marker);
        } else {
            // The lookup must run at once and before the flag is set: the next line reads its
            // result, and highlightLink() clears m_linkPressed for a new link.
            d->scheduleLinkUpdate(e, true);
            if (d->m_currentLink.begin != d->m_currentLink.end)
                d->m_linkPressed = true;
        }
    } else if (e->button() == Qt::RightButton) {
        const QTextCursor clicked = cursorForPosition(e->pos());
        const QTextCursor cursor = textCursor();
        // A right click inside the selection, edges included, keeps it so that the menu can act on
        // it. Outside, the cursor moves to the click.
        if (clicked.position() < cursor.selectionStart()
                || clicked.position() > cursor.selectionEnd()) {
            setTextCursor(clicked);
        }
    }
    const bool textPress = e->button() == Qt::LeftButton && e->modifiers() != Qt::AltModifier;
    // The hit and the scroll value are taken before the base class handles the press, since it may
    // move both. moveToLongLineHit() then uses them to correct the cursor; other presses pass a
    // null cursor.
    const QTextCursor hit = textPress ? cursorForPosition(e->pos()) : QTextCursor();
    const int scrolled = horizontalScrollBar()->value();
    QPlainTextEdit::mousePressEvent(e);
    d->moveToLongLineHit(hit, e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                 : QTextCursor::MoveAnchor,
                         false, scrolled);
}

void TextEditorWidget::mouseMoveEvent(QMouseEvent *e)
{
    d->scheduleLinkUpdate(e, false);
    if (e->buttons() != Qt::NoButton) {
        const bool selecting = (e->buttons() & Qt::LeftButton)
                && !(e->modifiers() & Qt::AltModifier);
        const QTextCursor hit = selecting ? cursorForPosition(e->pos()) : QTextCursor();
        const int scrolled = horizontalScrollBar()->value();
        QPlainTextEdit::mouseMoveEvent(e);
        // Letting go of Alt during a drag turns the rectangle into an ordinary selection.
        if (!(e->modifiers() & Qt::AltModifier)) {
            if (d->m_inBlockSelectionMode)
                d->endBlockSelection(true);
            d->moveToLongLineHit(hit, QTextCursor::KeepAnchor, false, scrolled);
        } else if (d->m_inBlockSelectionMode) {
            int block = 0;
            int column = 0;
            // Uses the text cursor the base class has just moved, where the branch that starts a
            // new rectangle uses the position under the mouse.
            d->blockAndColumnAt(textCursor(), e->pos(), false, &block, &column);
            d->setBlockSelectionPosition(block, column);
        } else if (textCursor().hasSelection()) {
            // Pressing Alt during a drag turns the selection made so far into a rectangle with the
            // same corners.
            d->startBlockSelection(textCursor());
        } else {
            int block = 0;
            int column = 0;
            d->blockAndColumnAt(cursorForPosition(e->pos()), e->pos(), true, &block, &column);
            d->startBlockSelection(block, column, block, column);
        }
    } else {
        const QTextBlock foldedBlock = d->foldPlaceholderAt(e->pos());
        if (!foldedBlock.isValid()) {
            d->clearFoldedBlockPreview();
        } else if (foldedBlock.next().blockNumber() != d->m_previewFoldBlockNumber) {
            d->m_pendingPreviewFoldBlockNumber = foldedBlock.next().blockNumber();
            // The preview waits 40 milliseconds, and each further move restarts the timer, so
            // passing over a placeholder does not open it.
            d->m_foldedBlockTimer.start(40, this);
        }
        const bool overMarker = foldedBlock.isValid()
                || !d->refactorMarkerAt(e->pos()).isNull();
        // The flag makes the cursor change just on entering and leaving. Without it, each move
        // over plain text would overwrite the hand that highlightLink() sets for a link.
        if (overMarker && !d->m_pointingHandShown) {
            d->m_pointingHandShown = true;
            viewport()->setCursor(Qt::PointingHandCursor);
        } else if (!overMarker && d->m_pointingHandShown) {
            d->m_pointingHandShown = false;
            viewport()->setCursor(Qt::IBeamCursor);
        }
    }
    // A pointer that was hidden comes back as soon as the mouse moves.
    if (viewport()->cursor().shape() == Qt::BlankCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

void TextEditorWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (d->m_behaviorSettings.mouseNavigation && d->m_linkPressed
            && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier)
            && e->button() == Qt::LeftButton) {
        // Stored before the jump, so that going back returns to the place of the click.
        Core::EditorManager::addCurrentPositionToNavigationHistory();
        // Alt reverses the setting: the link opens in the next split if exactly one of the two is
        // true.
        const bool inNextSplit = bool(modifiers & Qt::AltModifier)
                != d->m_displaySettings.m_openLinksInNextSplit;
        // If the link cannot be opened, the release goes on to the normal handling below.
        if (openLink(linkAt(cursorForPosition(e->pos()), true, false), inNextSplit)) {
            d->removeLinkHighlight();
            return;
        }
    }
    if (e->button() == Qt::BackButton) {
        Core::EditorManager::goBackInNavigationHistory();
        return;
    }
    if (e->button() == Qt::ForwardButton) {
        Core::EditorManager::goForwardInNavigationHistory();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

void TextEditorWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        QTextCursor cursor = textCursor();
        const int position = cursor.position();
        // The search moves the cursor to the parenthesis found, so a distance of 1 means that the
        // text cursor stands right behind it. The double click then selects the block, and falls
        // back to the usual word selection if selectBlockUp() fails.
        if (TextBlockUserData::findPreviousOpenParenthesis(&cursor, false, true)
                && position - cursor.position() == 1 && selectBlockUp()) {
            return;
        }
    }
    const QTextCursor hit = e->button() == Qt::LeftButton ? cursorForPosition(e->pos())
                                                          : QTextCursor();
    const int scrolled = horizontalScrollBar()->value();
    QPlainTextEdit::mouseDoubleClickEvent(e);
    d->moveToLongLineHit(hit, QTextCursor::MoveAnchor, true, scrolled);
}

void TextEditorWidget::wheelEvent(QWheelEvent *e)
{
    d->clearFoldedBlockPreview();
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(e);
        return;
    }
    // With zooming switched off, turning the wheel with Ctrl held does nothing; it does not scroll
    // either.
    if (!d->m_behaviorSettings.scrollWheelZooming)
        return;
    // A common wheel reports 120 for one notch, so that is a step of 1. Finer wheels give
    // fractions, and a purely horizontal turn gives 0 and is ignored.
    const float step = float(e->angleDelta().y()) / 120.0f;
    if (step != 0)
        zoomBy(step);
}

void TextEditorWidget::zoomBy(float step)
{
    d->clearFoldedBlockPreview();
    // One notch asks for 10, a quarter notch for 2.5, which is cut to 2. A step of 0.05 gives 0.5
    // and is raised to 1, as the conversion to int would make it 0.
    float zoom = step * 10.0f;
    // High-resolution wheels send small steps; each still zooms.
    if (zoom > 0 && zoom < 1)
        zoom = 1;
    else if (zoom < 0 && zoom > -1)
        zoom = -1;
    emit requestFontZoom(int(zoom));
}

void TextEditorWidget::leaveEvent(QEvent *e)
{
    // No further move events arrive once the mouse is outside, so the highlight has to be removed
    // here.
    d->removeLinkHighlight();
    QPlainTextEdit::leaveEvent(e);
}

void TextEditorWidget::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    // A pointer hidden in the editor must not stay hidden after the focus has gone elsewhere.
    if (viewport()->cursor().shape() == Qt::BlankCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

// Returns a default link in place of a real lookup; editors that know their language can override
// it. openLink() refuses a link without a file name.
TextEditorWidget::Link TextEditorWidget::linkAt(const QTextCursor &cursor, bool resolveTarget,
                                                bool inNextSplit)
{
    Q_UNUSED(cursor)
    Q_UNUSED(resolveTarget)
    Q_UNUSED(inNextSplit)
    return Link();
}

bool TextEditorWidget::openLink(const Link &link, bool inNextSplit)
{
    if (link.fileName.isEmpty())
        return false;
    // A target in this same file is reached by moving the cursor, with the old place stored first.
    // If the next split is asked for, the editor manager opens the file there even when it is this
    // one.
    if (!inNextSplit && textDocument()->filePath().toString() == link.fileName) {
        Core::EditorManager::addCurrentPositionToNavigationHistory();
        gotoLine(link.line, link.column, true);
        setFocus();
        return true;
    }
    Core::EditorManager::OpenEditorFlags flags;
    if (inNextSplit)
        flags |= Core::EditorManager::UseOtherSplit;
    return Core::EditorManager::openEditorAt(link.fileName, link.line, link.column, Core::Id(),
                                             flags);
}

void TextEditorWidget::openLinkUnderCursor()
{
    const bool inNextSplit = d->m_displaySettings.m_openLinksInNextSplit;
    openLink(linkAt(textCursor(), true, inNextSplit), inNextSplit);
}

void TextEditorWidget::openLinkUnderCursorInNextSplit()
{
    // The reverse of the setting, so this and openLinkUnderCursor() cover both places whichever
    // way it is set.
    const bool inNextSplit = !d->m_displaySettings.m_openLinksInNextSplit;
    openLink(linkAt(textCursor(), true, inNextSplit), inNextSplit);
}

void TextEditorWidget::refactorMarkerClicked(const RefactorMarker &marker)
{
    // A click on a marker has no effect here; mousePressEvent() calls this for each marker hit by
    // the left button.
    Q_UNUSED(marker)
}

} // namespace TextEditor
