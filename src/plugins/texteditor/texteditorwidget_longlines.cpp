// Placing positions on the long lines of the text editor widget: they are
// never laid out whole (see TextDocumentLayout::longLine), so the edit's
// own hit tests, cursor rectangles and vertical moves find them empty.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "longlinelayout.h"
#include "textdocumentlayout.h"

#include <QScrollBar>
#include <QTextLayout>
#include <QTimerEvent>

#include <cmath>

namespace TextEditor {

using namespace Internal;

namespace Internal {

const LongLineLayout *TextEditorWidgetPrivate::longLine(const QTextBlock &block) const
{
    auto layout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    return layout ? layout->longLine(block) : nullptr;
}

namespace {

TextDocumentLayout *documentLayoutOf(const QTextBlock &block)
{
    return qobject_cast<TextDocumentLayout *>(block.document()->documentLayout());
}

// The x of a position in its block's coordinates, whether the block is long
// or laid out as usual.
qreal xInBlock(const QTextBlock &block, int positionInBlock)
{
    TextDocumentLayout *layout = documentLayoutOf(block);
    if (layout && layout->longLine(block))
        return layout->longLineX(block, positionInBlock);
    if (layout)
        layout->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(positionInBlock);
    return line.isValid() ? line.cursorToX(positionInBlock) : 0;
}

// The position in a block nearest to x on its first (or last) line.
int positionInBlockAt(const QTextBlock &block, qreal x, bool lastLine)
{
    TextDocumentLayout *layout = documentLayoutOf(block);
    if (layout && layout->longLine(block))
        return layout->longLinePosition(block, x);
    if (layout)
        layout->blockBoundingRect(block);
    const QTextLayout *blockLayout = block.layout();
    if (blockLayout->lineCount() == 0)
        return 0;
    return blockLayout->lineAt(lastLine ? blockLayout->lineCount() - 1 : 0).xToCursor(x);
}

QTextBlock shownNeighbour(QTextBlock block, bool up)
{
    do {
        block = up ? block.previous() : block.next();
    } while (block.isValid() && !block.isVisible());
    return block;
}

} // namespace

// Up and Down from or onto a long line, at the cursor's remembered x; false
// leaves the move to the cursor.
bool TextEditorWidgetPrivate::moveVerticallyOverLongLine(QTextCursor &cursor,
                                                         QTextCursor::MoveOperation operation,
                                                         QTextCursor::MoveMode mode) const
{
    if (operation != QTextCursor::Up && operation != QTextCursor::Down)
        return false;
    const bool up = operation == QTextCursor::Up;
    const QTextBlock block = cursor.block();
    const QTextBlock target = shownNeighbour(block, up);
    if (!target.isValid() || (!longLine(block) && !longLine(target)))
        return false;
    // A wrapped block moves between its own lines first.
    if (!longLine(block)) {
        q->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        const int line = layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
        if (up ? line > 0 : line < layout->lineCount() - 1)
            return false;
    }
    qreal x = cursor.verticalMovementX();
    if (x < 0)
        x = xInBlock(block, cursor.positionInBlock());
    const int position = target.position() + positionInBlockAt(target, x, up);
    cursor.setPosition(position, mode);
    cursor.setVerticalMovementX(int(std::lround(x)));
    return true;
}

bool TextEditorWidgetPrivate::hasLongLines() const
{
    auto layout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    return layout && layout->hasLongLines();
}

// The edit's page moves make the cursor visible without asking this widget,
// which a cursor on a long line out of view must.
bool TextEditorWidgetPrivate::handleLongLineKey(QKeyEvent *e)
{
    if (!hasLongLines())
        return false;
    const bool select = e->matches(QKeySequence::SelectNextPage)
            || e->matches(QKeySequence::SelectPreviousPage);
    const bool down = e->matches(QKeySequence::MoveToNextPage)
            || e->matches(QKeySequence::SelectNextPage);
    const bool up = e->matches(QKeySequence::MoveToPreviousPage)
            || e->matches(QKeySequence::SelectPreviousPage);
    if (!down && !up)
        return false;
    const QTextCursor::MoveOperation operation = down ? QTextCursor::Down : QTextCursor::Up;
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const int lines = std::max(1, q->viewport()->height() / q->fontMetrics().lineSpacing() - 1);
    QTextCursor cursor = q->textCursor();
    for (int i = 0; i < lines; ++i) {
        if (!moveVerticallyOverLongLine(cursor, operation, mode)
                && !cursor.movePosition(operation, mode)) {
            break;
        }
    }
    QScrollBar *vertical = q->verticalScrollBar();
    vertical->setValue(vertical->value() + (down ? lines : -lines));
    q->setTextCursor(cursor);
    q->ensureCursorVisible();
    e->accept();
    return true;
}

// Scrolls a long line into the view before the edit makes a cursor on it
// visible: it would look for the cursor among the line's lines, which it
// has none of.
void TextEditorWidgetPrivate::scrollToLongLine(const QTextBlock &block)
{
    const LongLineLayout *line = longLine(block);
    if (!line || !block.isVisible())
        return;
    const QRectF rect = q->blockBoundingGeometry(block).translated(q->contentOffset());
    const QRect visible = q->viewport()->rect();
    QScrollBar *vertical = q->verticalScrollBar();
    if (rect.top() < visible.top()) {
        vertical->setValue(block.firstLineNumber());
    } else if (rect.top() + line->lineHeight() > visible.bottom()) {
        const int lines = std::max(1, int(visible.height() / std::max<qreal>(1, line->lineHeight())));
        vertical->setValue(block.firstLineNumber() - lines + 1);
    }
}

// Scrolls to a cursor on a long line as the edit scrolls to others, which it
// would place at the line's start.
bool TextEditorWidgetPrivate::ensureLongLineCursorVisible()
{
    const QTextBlock block = q->textCursor().block();
    const LongLineLayout *line = longLine(block);
    if (!line)
        return false;
    const QRect visible = q->viewport()->rect();
    QRect rect = q->cursorRect();
    QScrollBar *vertical = q->verticalScrollBar();
    const int lineHeight = std::max(1, int(std::ceil(line->lineHeight())));
    if (rect.top() < visible.top()) {
        vertical->setValue(block.firstLineNumber());
    } else if (rect.bottom() > visible.bottom()) {
        vertical->setValue(vertical->value()
                           + (rect.bottom() - visible.bottom() + lineHeight - 1) / lineHeight);
    }
    rect = q->cursorRect();
    if (rect.left() < visible.left() || rect.right() > visible.right()) {
        QScrollBar *horizontal = q->horizontalScrollBar();
        horizontal->setValue(rect.center().x() + horizontal->value() - visible.width() / 2);
    }
    repaintLongLineCursor();
    return true;
}

// Puts the cursor where a press or drag on a long line hit, which the edit
// took for the line's start, and keeps the view where it was then.
void TextEditorWidgetPrivate::moveToLongLineHit(const QTextCursor &hit,
                                                QTextCursor::MoveMode mode, bool word,
                                                int horizontalScroll)
{
    if (hit.isNull() || !longLine(hit.block()))
        return;
    q->horizontalScrollBar()->setValue(horizontalScroll);
    QTextCursor cursor = q->textCursor();
    if (word) {
        cursor.setPosition(hit.position());
        cursor.movePosition(QTextCursor::StartOfWord);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(hit.position(), mode);
    }
    q->setTextCursor(cursor, m_inBlockSelectionMode);
}

// The edit repaints a blinking or moving cursor where it thinks it is; on a
// long line that is the line's start.
void TextEditorWidgetPrivate::repaintLongLineCursor()
{
    const QTextCursor cursor = q->textCursor();
    QRect rect;
    if (longLine(cursor.block())) {
        rect = q->cursorRect(cursor).adjusted(-4, 0, 4, 0);
        rect.setLeft(0);
        rect.setRight(q->viewport()->width());
    }
    if (rect == m_longLineCursorRect && rect.isNull())
        return;
    q->viewport()->update(m_longLineCursorRect);
    q->viewport()->update(rect);
    m_longLineCursorRect = rect;
}

bool TextEditorWidgetPrivate::eventFilter(QObject *watched, QEvent *event)
{
    // The edit's cursor blinks by a timer of its text control.
    if (event->type() == QEvent::Timer && watched->parent() == q
            && !m_longLineCursorRect.isNull()) {
        repaintLongLineCursor();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Internal

QTextCursor TextEditorWidget::cursorForPosition(const QPoint &pos) const
{
    QTextCursor cursor = QPlainTextEdit::cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    auto layout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    if (!layout || !layout->longLine(block))
        return cursor;
    const qreal x = pos.x() - contentOffset().x() - blockBoundingGeometry(block).left();
    cursor.setPosition(block.position()
                       + layout->longLinePosition(block, x, overwriteMode()
                                                  ? QTextLine::CursorOnCharacter
                                                  : QTextLine::CursorBetweenCharacters));
    return cursor;
}

QRect TextEditorWidget::cursorRect(const QTextCursor &cursor) const
{
    QRect rect = QPlainTextEdit::cursorRect(cursor);
    const QTextBlock block = cursor.block();
    auto layout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    const LongLineLayout *line = layout ? layout->longLine(block) : nullptr;
    if (!line)
        return rect;
    const qreal x = layout->longLineX(block, cursor.positionInBlock());
    rect.moveLeft(rect.left() + int(std::floor(x)));
    rect.setHeight(int(std::ceil(line->lineHeight())));
    return rect;
}

// The edit centres on the line it finds the cursor on, and a long line has
// none.
void TextEditorWidget::centerCursor()
{
    const QTextBlock block = textCursor().block();
    const LongLineLayout *line = d->longLine(block);
    if (!line || !block.isVisible()) {
        QPlainTextEdit::centerCursor();
        return;
    }
    const int lines = int(viewport()->height() / std::max<qreal>(1, line->lineHeight()));
    verticalScrollBar()->setValue(block.firstLineNumber() - lines / 2);
    d->ensureLongLineCursorVisible();
}

QRect TextEditorWidget::cursorRect() const
{
    return cursorRect(textCursor());
}

} // namespace TextEditor
