// Extra area and code folding of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "fontsettings.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "textdocumentlayout.h"
#include "texteditoroverlay.h"
#include "textmark.h"
#include "textstyles.h"

#include <utils/orbassert.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextLayout>

namespace TextEditor {

using namespace Internal;

// Extra area and folding

namespace Internal {

namespace {

// The result is odd for either parity of the line spacing: 16 gives 17 and 17 gives 19. Width
// calculation, painting and hit testing all rest on this one formula, so a change here moves the
// drawn column and its clickable zone together.
int foldBoxWidthFor(const QFontMetrics &fm)
{
    const int ls = fm.lineSpacing();
    return ls + ls % 2 + 1;
}

// Bold or italic can only widen the digits of the current line's number.
QFont currentLineNumberFont(QFont font, const QTextCharFormat &format)
{
    // Weights collapse to two steps, so a DemiBold format comes out as Bold. computeExtraAreaWidth
    // measures with this font and paintExtraArea draws with it, so the reserved room matches the
    // painted digits.
    const QFont formatFont = format.font();
    font.setWeight(formatFont.weight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    font.setItalic(formatFont.italic());
    return font;
}

// computeFoldHighlight fills the three lists side by side, so one empty list means that no region
// is highlighted. Code that goes on to take last() or first() needs this check, because both
// require a non-empty list.
bool isNestingEmpty(const QList<int> &open, const QList<int> &close,
                    const QList<int> &visualIndent)
{
    return open.isEmpty() || close.isEmpty() || visualIndent.isEmpty();
}

} // namespace

// Measures the widget's font, while computeExtraAreaWidth and paintExtraArea measure the font of
// the extra area. Hit testing agrees with the painted column as long as both fonts have the same
// line spacing.
int TextEditorWidgetPrivate::foldBoxWidth() const
{
    return foldBoxWidthFor(q->fontMetrics());
}

void TextEditorWidgetPrivate::updateViewportMargins()
{
    if (!m_extraArea)
        return;
    // The viewport gives up this width as a margin on the side where text starts, and the extra
    // area is laid over the gap. For right-to-left layouts visualRect mirrors the rectangle: with
    // contents 800 pixels wide starting at 0, a 50 pixel area lands at x = 750.
    const int width = q->computeExtraAreaWidth();
    if (q->isLeftToRight())
        q->setViewportMargins(width, 0, 0, 0);
    else
        q->setViewportMargins(0, 0, width, 0);
    const QRect cr = q->contentsRect();
    m_extraArea->setGeometry(QStyle::visualRect(q->layoutDirection(), cr,
                                                QRect(cr.left(), cr.top(), width, cr.height())));
}

void TextEditorWidgetPrivate::refreshFoldingVisibility()
{
    const bool visible = m_codeFoldingSupported && m_displaySettings.m_displayFoldingMarkers;
    // The visible flag caches the combination of document support and user setting. Margins depend
    // on it, so they are recomputed when the combined value really changes.
    if (visible == bool(m_codeFoldingVisible))
        return;
    m_codeFoldingVisible = visible;
    updateViewportMargins();
}

void TextEditorWidgetPrivate::onUpdateRequest(const QRect &r, int dy)
{
    // A non-zero dy means the text was scrolled, so the area's pixels are shifted by the same
    // amount. Otherwise the same vertical strip is repainted across the full width of the area,
    // which keeps numbers and marks in step with the text.
    if (dy) {
        m_extraArea->scroll(0, dy);
    } else if (r.width() > 4) { // not just the cursor blinking
        m_extraArea->update(0, r.y(), m_extraArea->width(), r.height());
        if (!m_searchExpr.isEmpty()) {
            // The search result overlay has a drop shadow that reaches past the changed rectangle,
            // so the repaint is grown by the shadow width on each side.
            const int m = m_searchResultOverlay->dropShadowWidth();
            q->viewport()->update(r.adjusted(-m, -m, m, m));
        }
    }
    // An update that covers the whole viewport may follow a change that affects the width, such as
    // another digit count or the first mark, so the margins are recomputed here.
    if (r.contains(q->viewport()->rect()))
        updateViewportMargins();
}

void TextEditorWidgetPrivate::updateFoldHighlight(const QPoint &pos)
{
    if (!m_codeFoldingVisible)
        return;
    // The highlighted region follows the line under the mouse while the pointer is in the fold
    // column. Elsewhere it follows the text cursor if block highlighting is on, and otherwise the
    // number stays -1, which clears the highlight. This method just stores the number and starts
    // the timer; computeFoldHighlight builds the region lists from it.
    const QTextCursor cursor = q->cursorForPosition(QPoint(0, pos.y()));
    const int old = m_hoveredFoldBlockNumber;
    m_hoveredFoldBlockNumber = -1;
    if (pos.x() > m_extraArea->width() - foldBoxWidth())
        m_hoveredFoldBlockNumber = cursor.blockNumber();
    else if (m_displaySettings.m_highlightBlocks)
        m_hoveredFoldBlockNumber = q->textCursor().blockNumber();
    if (old == m_hoveredFoldBlockNumber)
        return;
    // A first highlight waits a little; moving within one follows at once.
    const bool empty = isNestingEmpty(m_nestingHighlight.open, m_nestingHighlight.close,
                                      m_nestingHighlight.visualIndent);
    m_nestingHighlightTimer.start(empty ? 120 : 0);
}

void TextEditorWidgetPrivate::paintFoldIndicator(QPainter &painter, const QPalette &pal,
                                                 const QRect &rect, bool expanded, bool active,
                                                 bool hovered) const
{
    const QStyle *style = q->style();
    // For a proxy of this class the underlying style is used instead, so that the class name
    // checks below and the final drawing see the real platform style.
    if (auto proxy = qobject_cast<const QProxyStyle *>(style)) {
        if (proxy->inherits("Core::Internal::RoridarerEdada"))
            style = proxy->baseStyle();
    }
    const QLatin1String className(style->metaObject()->className());

    if (className == QLatin1String("OxygenStyle")) {
        painter.save();
        painter.setPen(Qt::NoPen);
        const int size = rect.width();
        // Rounds the side down to an even number so that the tip sits on a whole pixel. A width of
        // 9 gives 8: the expanded triangle is (0,2), (4,6), (8,2) and points down, the collapsed
        // one is (6,4), (2,0), (2,8) and points right.
        const int sq = 2 * (size / 2);
        QColor color = pal.color(QPalette::ButtonText);
        color.setAlpha(100);
        QPolygon polygon;
        if (expanded) {
            polygon << QPoint(0, sq / 3) << QPoint(sq / 2, sq - sq / 3) << QPoint(sq, sq / 3);
        } else {
            polygon << QPoint(sq - sq / 3, sq / 2) << QPoint(sq / 2 - sq / 3, 0)
                    << QPoint(sq / 2 - sq / 3, sq);
            painter.setBrush(color);
        }
        painter.translate(0.5, 0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect.topLeft());
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawPolygon(polygon);
        painter.restore();
        return;
    }

    QStyleOptionViewItem option;
    option.rect = rect;
    // State_Children makes the style draw an expander at all, and State_Open, added below, selects
    // its expanded form.
    option.state = QStyle::State_Active | QStyle::State_Item | QStyle::State_Children;
    if (expanded)
        option.state |= QStyle::State_Open;
    if (active)
        option.state |= QStyle::State_MouseOver | QStyle::State_Enabled | QStyle::State_Selected;
    if (hovered)
        option.palette.setBrush(QPalette::Window, pal.highlight());
    if (className == QLatin1String("QGtkStyle"))
        option.rect.translate(-2, 0);
    else if (className == QLatin1String("QMacStyle"))
        option.rect.translate(-1, 0);
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, q);
}

void TextEditorWidgetPrivate::paintFoldRangeBox(QPainter &painter, const QRect &rect, bool start,
                                                bool end, const QPalette &pal) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor b = pal.color(QPalette::Base);
    const QColor h = pal.color(QPalette::Highlight);
    // An even mix of background and selection colour, with integer division per channel: a base of
    // 255 and a highlight of 48 give 127 + 24 = 151.
    const QColor c((b.red() * 50) / 100 + (h.red() * 50) / 100,
                   (b.green() * 50) / 100 + (h.green() * 50) / 100,
                   (b.blue() * 50) / 100 + (h.blue() * 50) / 100);
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, c.lighter(110));
    gradient.setColorAt(1, c.lighter(130));
    painter.fillRect(rect, gradient);
    painter.setPen(c);
    // Each line of a region paints its own slice of the box. The first slice gets the top edge,
    // the last one the bottom edge, and those between just the sides, so stacked slices read as
    // one frame. Horizontal edges stop one pixel short of the corners and the sides start one
    // pixel further in, which leaves the corners open.
    if (start)
        painter.drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
    if (end)
        painter.drawLine(rect.left() + 1, rect.bottom(), rect.right() - 1, rect.bottom());
    const int top = start ? rect.top() + 1 : rect.top();
    const int bottom = end ? rect.bottom() - 1 : rect.bottom();
    painter.drawLine(rect.right(), top, rect.right(), bottom);
    painter.drawLine(rect.left(), top, rect.left(), bottom);
    painter.restore();
}

// The most important marks come last; at most the last three visible ones
// are painted, overlapping, each 2 pixels further right.
void TextEditorWidgetPrivate::paintExtraAreaMarks(QPainter &painter, const QTextBlock &block,
                                                  qreal top, int lineSpacing) const
{
    const TextBlockUserData *userData = TextDocumentLayout::testUserData(block);
    if (!userData)
        return;
    const TextMarks marks = userData->marks();
    int first = 0;
    // Searches backwards for the third visible mark and starts painting there. With five marks of
    // which index 3 is hidden, indexes 4, 2 and 1 are counted and first ends at 1. If fewer than
    // three are visible, first reaches 0 and the loop below skips the hidden ones.
    if (marks.size() > 3) {
        int visible = 0;
        for (first = marks.size() - 1; first > 0; --first) {
            if (marks.at(first)->isVisible() && ++visible == 3)
                break;
        }
    }
    int x = 0;
    for (int i = first; i < marks.size(); ++i) {
        const TextMark *mark = marks.at(i);
        if (!mark->isVisible())
            continue;
        // Adding 0.5 before the cast rounds to the nearest pixel: a line spacing of 17 and a
        // factor of 0.7 give 11.2, hence 11.
        const int width = int(0.5 + (lineSpacing - 1) * mark->widthFactor());
        mark->paint(&painter, QRect(x, int(top), width, lineSpacing - 1));
        x += 2;
    }
}

void TextEditorWidgetPrivate::handleExtraAreaPress(QMouseEvent *e, const QTextCursor &cursor,
                                                   bool inMarkArea)
{
    // The column under the mouse decides what a press does, with the fold column tested first.
    // Both the fold and the line number branch return early, so they do not set the pressed mark
    // line that handleExtraAreaRelease works on.
    if (m_codeFoldingVisible && e->pos().x() > m_extraArea->width() - foldBoxWidth()) {
        // A hidden successor means that the clicked line heads a folded region, and the click
        // opens it. Otherwise a click anywhere along the highlighted box folds that region from
        // its opening line. Without a highlight foldRangeBox is an empty rectangle that contains
        // no point, which keeps last() from being called on an empty list.
        const QTextBlock next = cursor.block().next();
        if (next.isValid() && !next.isVisible()) {
            toggleFold(cursor.block());
            moveCursorOutOfFold(false);
        } else if (foldRangeBox().contains(e->pos())) {
            const QTextBlock block = q->document()->findBlockByNumber(
                        m_nestingHighlight.open.last());
            toggleFold(block);
            moveCursorOutOfFold(false);
        }
        return;
    }
    if (m_lineNumbersVisible && !inMarkArea) {
        // The whole line with its line break.
        QTextCursor selection = cursor;
        // Visual navigation makes the step to the right skip hidden blocks. The selection for a
        // folded line therefore runs to the next visible line and includes the folded text.
        selection.setVisualNavigation(true);
        m_extraAreaSelectionAnchor = selection.blockNumber();
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selection.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        q->setTextCursor(selection);
        return;
    }
    m_extraAreaMarkBlock = cursor.blockNumber();
    m_markDragging = false;
    // The start point is stored just for lines that carry a draggable mark. handleExtraAreaMouse
    // takes a null point as "nothing to drag", so this is what permits a drag to begin.
    if (const TextBlockUserData *userData = TextDocumentLayout::testUserData(cursor.block())) {
        const TextMarks marks = userData->marks();
        for (int i = marks.size() - 1; i >= 0; --i) {
            if (marks.at(i)->isDraggable()) {
                m_markDragStart = e->pos();
                break;
            }
        }
    }
}

void TextEditorWidgetPrivate::extendLineSelection(const QTextCursor &cursor, QMouseEvent *e)
{
    const int anchor = m_extraAreaSelectionAnchor;
    const int blockNumber = cursor.blockNumber();
    QTextCursor selection = cursor;
    selection.setVisualNavigation(true);
    // The line where the drag began stays fully selected in both directions. From block 5 down to
    // 7 the selection runs from the start of 5 to the start of 8. From 5 up to 2 the anchor first
    // moves to the start of 6, and the position then goes to the start of 2.
    selection.setPosition(q->document()->findBlockByNumber(anchor).position());
    if (blockNumber < anchor) {
        selection.movePosition(QTextCursor::EndOfBlock);
        selection.movePosition(QTextCursor::Right);
    }
    selection.setPosition(cursor.block().position(), QTextCursor::KeepAnchor);
    if (blockNumber >= anchor) {
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selection.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    }
    // Scrolling starts once the mouse leaves the area vertically. A timer that is already active
    // is left alone, since autoScrollStep picks its own interval and a restart on each mouse move
    // would hold it back.
    const int y = e->pos().y();
    if (y >= 0 && y <= m_extraArea->height())
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start(100, q);
    q->setTextCursor(selection);
}

void TextEditorWidgetPrivate::handleExtraAreaRelease(QMouseEvent *e, const QTextCursor &cursor,
                                                     bool inMarkArea)
{
    // handleExtraAreaMouse passes mouse moves to this method too. Returning before the pressed
    // line is cleared lets a press survive those moves until the button is released.
    if (m_extraAreaMarkBlock < 0 || !m_marksVisible || !m_requestMarkEnabled
            || e->type() != QEvent::MouseButtonRelease || e->button() != Qt::LeftButton) {
        return;
    }
    const int n = m_extraAreaMarkBlock;
    // The press and drag state is reset before a mark is notified or the signal is emitted, so
    // code that runs in response finds no press pending.
    m_extraAreaMarkBlock = -1;
    const bool sameLine = cursor.blockNumber() == n;
    const bool wasDragging = m_markDragging;
    m_markDragging = false;
    m_markDragStart = QPoint();

    const QTextBlock block = q->document()->findBlockByNumber(n);
    if (const TextBlockUserData *userData = TextDocumentLayout::testUserData(block)) {
        // Marks are asked from the most important one down, and the first suitable one ends the
        // search. A release on the pressed line goes to a clickable mark, a release on another
        // line after a drag goes to a draggable one. Dropping outside the mark area leaves the
        // mark where it was.
        const TextMarks marks = userData->marks();
        for (int i = marks.size() - 1; i >= 0; --i) {
            TextMark *mark = marks.at(i);
            if (sameLine) {
                if (mark->isClickable()) {
                    mark->clicked();
                    return;
                }
            } else if (wasDragging && mark->isDraggable()) {
                if (inMarkArea) {
                    mark->dragToLine(cursor.blockNumber() + 1);
                    m_extraArea->setCursor(Qt::PointingHandCursor);
                } else {
                    m_extraArea->setCursor(Qt::ArrowCursor);
                }
                return;
            }
        }
    }
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    emit q->markRequested(q, n + 1, shift ? ShiftMarkRequest : PlainMarkRequest);
}

// One line per step, faster the further the mouse is beyond the area.
void TextEditorWidgetPrivate::autoScrollStep()
{
    const QPoint p = m_extraArea->mapFromGlobal(QCursor::pos());
    const int height = m_extraArea->height();
    q->verticalScrollBar()->triggerAction(p.y() < (height - 1) / 2
                                          ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
    // A mouse that is held still sends no move events, so one is made up here with the left button
    // down. It takes the normal route through handleExtraAreaMouse to extendLineSelection, which
    // stretches the selection to the line that has just scrolled in.
    QMouseEvent move(QEvent::MouseMove, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    q->handleExtraAreaMouse(&move);
    // The distance beyond the nearer edge sets the pace, with 7 as its minimum, so the longest
    // wait is 4900 / 49 = 100 ms. In an area 400 high, y = 420 gives 20 and a wait of 12 ms, and y
    // = -21 gives the same. Far outside, the division yields 0, which is raised to 1 ms.
    const int delta = qMax(qMax(p.y(), height - 1 - p.y()) - height, 7);
    m_autoScrollTimer.start(qMax(1, 4900 / (delta * delta)), q);
}

void TextEditorWidgetPrivate::relayout()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    // Folding changes which blocks are visible. The first call asks for a repaint, and the signal
    // lets the scroll bars adapt to the new document size. Code that calls doFoldOrUnfold directly
    // has to end with this step.
    documentLayout->requestUpdate();
    emit documentLayout->documentSizeChanged(documentLayout->documentSize());
}

void TextEditorWidgetPrivate::toggleFold(const QTextBlock &block)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    // The second argument means "unfold", so passing the current folded state inverts it: a folded
    // block yields true and is opened.
    TextDocumentLayout::doFoldOrUnfold(block, TextDocumentLayout::isFolded(block));
    relayout();
}

// Only a "/*" comment on the first non-blank line is folded.
void TextEditorWidgetPrivate::foldLeadingComment()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    for (QTextBlock block = q->document()->firstBlock(); block.isValid() && block.isVisible();
         block = block.next()) {
        const QString text = block.text();
        // A visible next block shows that the region is still expanded. Blank lines above the
        // comment are passed over, while a line with any other text ends the search below.
        if (TextDocumentLayout::canFold(block) && block.next().isVisible()
                && text.trimmed().startsWith(QLatin1String("/*"))) {
            TextDocumentLayout::doFoldOrUnfold(block, false);
            moveCursorOutOfFold(true);
            relayout();
            return;
        }
        if (TabSettings::firstNonSpaceIndex(text) < text.size())
            return;
    }
}

void TextEditorWidgetPrivate::moveCursorOutOfFold(bool ensureVisible)
{
    QTextCursor cursor = q->textCursor();
    // Moving up with visual navigation skips hidden blocks and ends on a visible line above the
    // fold. This has to happen before ensureCursorVisible, which would otherwise reopen the region
    // around a hidden cursor. Callers pass false when the view should not scroll or when they make
    // that call themselves later.
    if (!cursor.block().isVisible()) {
        cursor.setVisualNavigation(true);
        cursor.movePosition(QTextCursor::Up);
        q->setTextCursor(cursor);
    }
    if (ensureVisible)
        q->ensureCursorVisible();
}

void TextEditorWidgetPrivate::computeFoldHighlight()
{
    // Walks outwards from the hovered line, one enclosing region per pass. With fold indents 0, 1,
    // 2, 1, 0 and block 2 hovered, the first pass finds block 1 as opener and block 2 as end, the
    // second finds 0 and 3. That gives open = [0, 1] and close = [2, 3]: the innermost region is
    // the last entry of open but the first of close. With no hovered block the lists stay empty.
    NestingHighlight highlight;
    QTextBlock block;
    if (m_hoveredFoldBlockNumber >= 0) {
        block = q->document()->findBlockByNumber(m_hoveredFoldBlockNumber);
        const QTextBlock next = block.next();
        // A block that opens a region counts as inside it.
        if (block.isValid() && next.isValid()
                && TextDocumentLayout::foldingIndent(next)
                   > TextDocumentLayout::foldingIndent(block)) {
            block = next;
        }
    }

    QTextBlock closeBlock = block;
    while (block.isValid()) {
        const int indent = TextDocumentLayout::foldingIndent(block);
        // Goes back to the nearest line with a smaller fold indent, which is the opener of the
        // current region. If the start of the document is reached at the same indent, nothing
        // encloses the line and the walk ends.
        while (block.previous().isValid() && TextDocumentLayout::foldingIndent(block) >= indent)
            block = block.previous();
        if (TextDocumentLayout::foldingIndent(block) == indent)
            break;
        highlight.open.prepend(block.blockNumber());
        // closeBlock keeps its place between passes, because an outer region ends at or after the
        // inner one.
        while (closeBlock.next().isValid()
               && TextDocumentLayout::foldingIndent(closeBlock.next()) >= indent) {
            closeBlock = closeBlock.next();
        }
        highlight.close.append(closeBlock.blockNumber());
        highlight.visualIndent.prepend(qMin(blockIndentX(closeBlock), blockIndentX(block)));
    }

    // An unchanged result skips the repaint of both the viewport and the extra area.
    if (highlight.open == m_nestingHighlight.open && highlight.close == m_nestingHighlight.close
            && highlight.visualIndent == m_nestingHighlight.visualIndent) {
        return;
    }
    m_nestingHighlight = highlight;
    q->viewport()->update();
    m_extraArea->update();
}

int TextEditorWidgetPrivate::blockIndentX(const QTextBlock &block) const
{
    if (!block.isValid())
        return 0;
    // The x position of the first non-space character in viewport coordinates, as painted, so tab
    // widths are accounted for. Blank lines and invalid blocks give 0.
    const QString text = block.text();
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace()) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + i);
            return q->cursorRect(cursor).left();
        }
    }
    return 0;
}

QRect TextEditorWidgetPrivate::foldRangeBox() const
{
    if (isNestingEmpty(m_nestingHighlight.open, m_nestingHighlight.close,
                       m_nestingHighlight.visualIndent)
            || m_hoveredFoldBlockNumber < 0) {
        return QRect();
    }
    // open.last() and close.first() both belong to the innermost region because the two lists run
    // in opposite directions. The box reaches from the top of the opener to the bottom of the
    // closing line, which makes the whole height of the region clickable in handleExtraAreaPress.
    const QTextBlock begin = q->document()->findBlockByNumber(m_nestingHighlight.open.last());
    const QTextBlock end = q->document()->findBlockByNumber(m_nestingHighlight.close.first());
    if (!begin.isValid() || !end.isValid())
        return QRect();
    const QPointF offset = q->contentOffset();
    const QRectF b = q->blockBoundingGeometry(begin).translated(offset);
    const QRectF e = q->blockBoundingGeometry(end).translated(offset);
    const int w = foldBoxWidth();
    return QRect(m_extraArea->width() - w, int(b.top()), w, int(e.bottom() - b.top()));
}

// Where the placeholder after a folded block is painted; the block's top at `top`.
QRectF TextEditorWidgetPrivate::foldPlaceholderRect(const QTextBlock &block, QPointF offset,
                                                    qreal top) const
{
    QTextLayout *layout = block.layout();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    const LongLineLayout *longLine = documentLayout ? documentLayout->longLine(block) : nullptr;
    const qreal margin = q->document()->documentMargin();
    // A long line has no lines of its own, only its measured width.
    const QRectF naturalRect = longLine
            ? QRectF(margin, 0, longLine->width() - margin, longLine->lineHeight())
            : layout->lineAt(layout->lineCount() - 1).naturalTextRect();
    const QRectF lineRect = naturalRect.translated(offset.x(), top).adjusted(0, 0, -1, -1);
    const QString text = q->foldPlaceholderText(block);
    // The box starts 12 pixels after the end of the block's last text line. Its width is measured
    // with the surrounding braces, so the painted text has to use the same pieces for the mouse
    // area to fit.
    return QRectF(lineRect.right() + 12, lineRect.top(),
                  q->fontMetrics().horizontalAdvance(QLatin1String(" {") + text
                                                     + QLatin1String("}; ")),
                  lineRect.height());
}

QTextBlock TextEditorWidgetPrivate::foldPlaceholderAt(const QPoint &pos, QRect *box) const
{
    const QPointF offset = q->contentOffset();
    QTextBlock block = q->firstVisibleBlock();
    qreal top = q->blockBoundingGeometry(block).translated(offset).top();
    qreal bottom = top + q->blockBoundingRect(block).height();
    const int viewportHeight = q->viewport()->height();
    // Walks down from the first visible block and tracks positions by adding up heights, stopping
    // below the viewport. A placeholder belongs to a visible block whose successor is hidden. No
    // hit gives an invalid block and leaves box untouched.
    while (block.isValid() && top <= viewportHeight) {
        QTextBlock next = block.next();
        if (block.isVisible() && bottom >= 0 && q->isFoldPlaceholderShown(block.blockNumber())
                && next.isValid() && !next.isVisible()) {
            const QRectF placeholder = foldPlaceholderRect(block, offset, top);
            if (placeholder.contains(pos)) {
                if (box)
                    *box = placeholder.toAlignedRect();
                return block;
            }
            // Jumps over the folded lines in one go. They take up no height, so the next visible
            // block starts right at the current bottom.
            next = nextShownBlock(block);
        }
        block = next;
        top = bottom;
        if (block.isValid())
            bottom = top + q->blockBoundingRect(block).height();
    }
    return QTextBlock();
}

void TextEditorWidgetPrivate::showPendingFoldedBlockPreview()
{
    // The pending number becomes the shown one and is cleared, and the timer is stopped, so that
    // one hover leads to one preview.
    m_previewFoldBlockNumber = m_pendingPreviewFoldBlockNumber;
    m_pendingPreviewFoldBlockNumber = -1;
    m_foldedBlockTimer.stop();
    q->viewport()->update();
}

} // namespace Internal

QWidget *TextEditorWidget::extraArea() const
{
    return d->m_extraArea;
}

int TextEditorWidget::computeExtraAreaWidth(int *markWidthOut) const
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    // This early exit leaves markWidthOut untouched, so callers have to initialise their variable.
    if (!documentLayout || !d->m_extraArea)
        return 0;
    // Once the document has marks the mark area stays.
    if (!d->m_marksVisible && documentLayout->hasMarks)
        d->m_marksVisible = true;

    const QFontMetrics fm(d->m_extraArea->font());
    int space = 0;
    // The total is built up column by column. With digits 8 wide, three digits, a line spacing of
    // 16, a mark factor of 1 and folding on, it is 24 + 18 + 4 + 17 = 63. paintExtraArea finds the
    // fold column by subtracting its width from the right edge, so that part has to stay in the
    // sum.
    if (d->m_lineNumbersVisible) {
        const QFont font = currentLineNumberFont(
                    d->m_extraArea->font(),
                    d->m_document->fontSettings().toTextCharFormat(C_CURRENT_LINE_NUMBER));
        space = QFontMetrics(font).horizontalAdvance(QLatin1Char('9')) * lineNumberDigitCount();
    }
    int markWidth = 0;
    if (d->m_marksVisible) {
        markWidth = int(fm.lineSpacing() * documentLayout->maxMarkWidthFactor + 2.0);
        space += markWidth;
    } else {
        space += 2;
    }
    if (markWidthOut)
        *markWidthOut = markWidth;
    space += 4;
    if (d->m_codeFoldingVisible)
        space += foldBoxWidthFor(fm);
    return space;
}

void TextEditorWidget::paintExtraArea(QPaintEvent *e)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);

    const QTextCursor textCursor = this->textCursor();
    const int selStart = textCursor.selectionStart();
    const int selEnd = textCursor.selectionEnd();
    QPalette pal = d->m_extraArea->palette();
    // Fixes the active colours, so the area does not change its look when the window loses focus.
    pal.setCurrentColorGroup(QPalette::Active);
    QPainter painter(d->m_extraArea);
    const QFontMetrics fm(d->m_extraArea->font());
    const int ls = fm.lineSpacing();
    const int markColumn = d->m_marksVisible ? ls : 0;
    const int foldColumn = d->m_codeFoldingVisible ? foldBoxWidthFor(fm) : 0;
    const int areaWidth = d->m_extraArea->width() - foldColumn;
    const QRect er = e->rect();
    painter.fillRect(er, pal.color(QPalette::Window));

    const QTextCharFormat currentLineNumber = d->m_document->fontSettings()
            .toTextCharFormat(C_CURRENT_LINE_NUMBER);
    const auto &nesting = d->m_nestingHighlight;
    // With both ends at -1 the test for a hovered line further down fails for each block, so no
    // box is painted without a highlight.
    int activeStart = -1;
    int activeEnd = -1;
    bool endVisible = false;
    if (!isNestingEmpty(nesting.open, nesting.close, nesting.visualIndent)) {
        activeStart = nesting.open.last();
        activeEnd = nesting.close.first();
        endVisible = document()->findBlockByNumber(activeEnd).isVisible();
    }

    QTextBlock block = firstVisibleBlock();
    int blockNumber = block.blockNumber();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // Starts out equal to top because each pass takes its top from the bottom of the previous one.
    qreal bottom = top;
    while (block.isValid() && top <= er.bottom()) {
        top = bottom;
        const qreal height = blockBoundingRect(block).height();
        bottom = top + height;
        const QTextBlock next = block.next();
        const QTextBlock nextVisible = nextShownBlock(block);
        // After a folded region the number jumps to that of the next visible block; otherwise
        // adding 1 is enough. Block and number have to advance together on both paths through the
        // loop, including the one that skips lines above the repainted area.
        const int nextVisibleNumber = next.isValid() && !next.isVisible()
                ? nextVisible.blockNumber() : blockNumber + 1;
        if (bottom < er.top()) {
            block = nextVisible;
            blockNumber = nextVisibleNumber;
            continue;
        }
        painter.setPen(pal.color(QPalette::Dark));

        if (d->m_lineNumbersVisible) {
            const QString number = lineNumberText(blockNumber);
            const int position = block.position();
            // The second part covers a bare cursor at the very start of a line. For a block at 10
            // with length 5, a cursor at 12 meets the first part and a cursor at 10 just the
            // second. A selection from 5 to 10 ends where the block begins and does not mark it.
            const bool selected = (selStart < position + block.length() && selEnd > position)
                    || (selStart == selEnd && selStart == position);
            if (selected) {
                painter.save();
                painter.setFont(currentLineNumberFont(painter.font(), currentLineNumber));
                painter.setPen(currentLineNumber.foreground().color());
                if (currentLineNumber.background() != Qt::NoBrush) {
                    painter.fillRect(QRect(0, int(top), areaWidth, int(height)),
                                     currentLineNumber.background().color());
                }
            }
            painter.drawText(QRectF(markColumn, top, areaWidth - markColumn - 4, height),
                             Qt::AlignRight, number);
            if (selected)
                painter.restore();
        }

        if (d->m_marksVisible || d->m_codeFoldingVisible) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            if (d->m_marksVisible)
                d->paintExtraAreaMarks(painter, block, top, ls);
            if (d->m_codeFoldingVisible) {
                // A region opens where the next line has a deeper fold indent. This holds whether
                // it is folded or not; the visibility of the next line then chooses the expanded
                // or collapsed indicator.
                const bool drawIndicator = TextDocumentLayout::testUserData(next)
                        && TextDocumentLayout::foldingIndent(block)
                           < TextDocumentLayout::foldingIndent(next);
                const bool active = blockNumber == activeStart;
                // When the region is folded its closing line is hidden, so the box gets its bottom
                // edge on the opening line instead.
                const bool drawEnd = blockNumber == activeEnd || (active && !endVisible);
                const bool hovered = activeStart <= blockNumber && blockNumber <= activeEnd;
                if (hovered) {
                    // The height is the difference of the two rounded edges rather than a rounded
                    // height, so slices of neighbouring lines meet without a gap or an overlap.
                    d->paintFoldRangeBox(painter, QRect(areaWidth + 1, qRound(top),
                                                        foldColumn - 2,
                                                        qRound(bottom) - qRound(top)),
                                         active, drawEnd, pal);
                }
                if (drawIndicator) {
                    // A quarter of the column is left free before the indicator. A column of 17
                    // gives 4, so the square is 9 wide with 4 pixels on each side.
                    const int size = foldColumn / 4;
                    d->paintFoldIndicator(painter, pal,
                                          QRect(areaWidth + size, int(top + size),
                                                2 * size + 1, 2 * size + 1),
                                          next.isVisible(), active, hovered);
                }
            }
            painter.restore();
        }

        // Lines whose revision differs from the last saved one get a bar at the edge of the fold
        // column: green for a negative revision, red for the others.
        if (d->m_revisionsVisible && block.revision() != documentLayout->lastSaveRevision) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(block.revision() < 0 ? Qt::darkGreen : Qt::red, 2));
            painter.drawLine(areaWidth - 1, int(top), areaWidth - 1, int(bottom - 1));
            painter.restore();
        }

        block = nextVisible;
        blockNumber = nextVisibleNumber;
    }
}

void TextEditorWidget::handleExtraAreaLeave(QEvent *e)
{
    Q_UNUSED(e)
    // Ends the fold hover and restores the arrow; x < 0 asks for no tool tip.
    QMouseEvent move(QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    handleExtraAreaMouse(&move);
}

void TextEditorWidget::handleExtraAreaContextMenu(QContextMenuEvent *e)
{
    // Ignoring the event lets it travel on to the parent widget. With marks visible, the receivers
    // of the signal fill the menu during the emit, so it is checked for actions right after. exec
    // blocks until the menu closes, which is why it can be deleted below.
    if (!d->m_marksVisible) {
        e->ignore();
        return;
    }
    const QTextCursor cursor = cursorForPosition(QPoint(0, e->pos().y()));
    auto menu = new QMenu(this);
    emit markContextMenuRequested(this, cursor.blockNumber() + 1, menu);
    if (!menu->actions().isEmpty())
        menu->exec(e->globalPos());
    delete menu;
    e->accept();
}

void TextEditorWidget::handleExtraAreaMouse(QMouseEvent *e)
{
    const QPoint pos = e->pos();
    const QTextCursor cursor = cursorForPosition(QPoint(0, pos.y()));
    // Has to start at 0, since computeExtraAreaWidth does not write it when it returns early.
    int markWidth = 0;
    computeExtraAreaWidth(&markWidth);
    const bool inMarkArea = pos.x() >= 0 && pos.x() <= markWidth;

    if (d->m_codeFoldingVisible && e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton)
        d->updateFoldHighlight(pos);

    if (e->type() == QEvent::MouseMove) {
        if (inMarkArea) {
            emit markTooltipRequested(this, d->m_extraArea->mapToGlobal(pos),
                                      cursor.blockNumber() + 1);
        }
        // A drag begins once the pointer has moved further than the platform's drag distance, so a
        // slightly shaky click still counts as a click on release.
        if ((e->buttons() & Qt::LeftButton) && !d->m_markDragStart.isNull()
                && (pos - d->m_markDragStart).manhattanLength()
                   > QApplication::startDragDistance()) {
            d->m_markDragging = true;
        }
        if (d->m_markDragging) {
            d->m_extraArea->setCursor(inMarkArea ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        } else if (inMarkArea
                   != (d->m_extraArea->cursor().shape() == Qt::PointingHandCursor)) {
            d->m_extraArea->setCursor(inMarkArea ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }

    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (e->button() == Qt::LeftButton)
            d->handleExtraAreaPress(e, cursor, inMarkArea);
        return;
    }

    // While lines are being selected, moves extend the selection and any other event that gets
    // this far ends it together with the scrolling. Returning here keeps the selection from being
    // treated as a mark click.
    if (d->m_extraAreaSelectionAnchor >= 0) {
        if (e->type() == QEvent::MouseMove) {
            d->extendLineSelection(cursor, e);
        } else {
            d->m_autoScrollTimer.stop();
            d->m_extraAreaSelectionAnchor = -1;
        }
        return;
    }
    d->handleExtraAreaRelease(e, cursor, inMarkArea);
}

QString TextEditorWidget::lineNumberText(int blockNumber) const
{
    return QString::number(blockNumber + 1);
}

// At least two digits are reserved, so short documents keep one width.
int TextEditorWidget::lineNumberDigitCount() const
{
    int digits = 2;
    // Each division by 10 accounts for one digit beyond the second: 99 blocks give 2, 100 give 3
    // and 1000 give 4.
    int n = qMax(1, blockCount());
    while (n >= 100) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void TextEditorWidget::setLineNumbersVisible(bool b)
{
    d->m_lineNumbersVisible = b;
    // Showing or hiding the numbers changes the width of the area, so the margins have to follow.
    d->updateViewportMargins();
}

void TextEditorWidget::setRevisionsVisible(bool b)
{
    d->m_revisionsVisible = b;
    d->updateViewportMargins();
}

void TextEditorWidget::setRequestMarkEnabled(bool b)
{
    d->m_requestMarkEnabled = b;
}

void TextEditorWidget::ensureCursorVisible()
{
    QTextBlock block = textCursor().block();
    if (!block.isVisible()) {
        auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
        ORB_ASSERT(documentLayout, return);
        // Unfold just the regions that enclose the cursor, innermost first.
        int indent = TextDocumentLayout::foldingIndent(block);
        // Walks back to the openers of the enclosing regions. Lowering indent after each one skips
        // sibling regions at the same depth, which stay folded. With the cursor at indent 2, an
        // opener at 1 is unfolded first, then one at 0. Once an unfolded opener is visible itself,
        // the regions around it are already open.
        for (block = block.previous(); block.isValid(); block = block.previous()) {
            const int blockIndent = TextDocumentLayout::foldingIndent(block);
            if (!TextDocumentLayout::canFold(block) || blockIndent >= indent)
                continue;
            TextDocumentLayout::doFoldOrUnfold(block, true);
            if (block.isVisible())
                break;
            indent = blockIndent;
        }
        d->relayout();
    }
    // Long lines have their own scrolling; the base class handles the cursor when that code
    // reports that it did not.
    if (!d->ensureLongLineCursorVisible())
        QPlainTextEdit::ensureCursorVisible();
}

void TextEditorWidget::foldCurrentBlock()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    QTextBlock block = textCursor().block();
    // Unless an expanded region starts here, the closest enclosing one folds.
    if (!(TextDocumentLayout::canFold(block) && block.next().isVisible())) {
        const int indent = TextDocumentLayout::foldingIndent(block);
        // Looks for the closest visible line above with a smaller fold indent. At indent 0 there
        // is none, so the block becomes invalid and nothing is folded.
        while (block.isValid()
               && !(block.isVisible() && TextDocumentLayout::foldingIndent(block) < indent)) {
            block = block.previous();
        }
    }
    if (!block.isValid())
        return;
    TextDocumentLayout::doFoldOrUnfold(block, false);
    // The cursor leaves the hidden text before ensureCursorVisible runs, because that method would
    // unfold the region that was just folded.
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
}

void TextEditorWidget::unfoldCurrentBlock()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    QTextBlock block = textCursor().block();
    // A cursor inside a fold stands for the visible line above it, which is the one whose region
    // can be opened.
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    TextDocumentLayout::doFoldOrUnfold(block, true);
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
}

// Folds everything while any region is open, else unfolds everything.
void TextEditorWidget::toggleFoldAll()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    bool makeVisible = true;
    // One visible, expanded region is enough to choose folding for the whole document.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.isVisible() && TextDocumentLayout::canFold(block) && block.next().isVisible()) {
            makeVisible = false;
            break;
        }
    }
    // Hidden blocks are included, so nested regions are folded as well and stay folded when an
    // outer one is opened later.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (TextDocumentLayout::canFold(block))
            TextDocumentLayout::doFoldOrUnfold(block, makeVisible);
    }
    // As in foldCurrentBlock, the cursor has to move out first, or ensureCursorVisible would
    // reopen the regions around it. Centring comes last, since folding everything can shift the
    // text by a large distance.
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
    centerCursor();
}

} // namespace TextEditor
