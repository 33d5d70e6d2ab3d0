// Painting of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "fontsettings.h"
#include "refactoroverlay.h"
#include "shownpartwork.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "textdocumentlayout.h"
#include "texteditoranimator.h"
#include "texteditoroverlay.h"
#include "textmark.h"

#include <core/find/highlightscrollbar.h>
#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace TextEditor {

using namespace Internal;

// Painting

namespace Internal {

namespace {

// These two categories keep search marks and the current-line mark apart on the highlight scroll
// bar, so that updateScrollBarCurrentLineMark can remove its one mark without touching the search
// results, and startScrollBarSearch can drop the results without touching the line mark.
const Core::Id ScrollBarSearchResultCategory("TextEditor.ScrollBarSearchResult");
const Core::Id ScrollBarCurrentLineCategory("TextEditor.ScrollBarCurrentLine");

// Requesting a block update feeds back into the layout's updateBlock, in
// every editor of the document; one step of that chain is enough.
bool s_inLayoutBlockUpdate = false;

// The character under a block cursor, in inverted colours.
QTextLayout::FormatRange blockCursorFormatRange(int position, const QPalette &palette)
{
    // The start is relative to the text the range is drawn with. Callers pass block positions, and
    // selectionsIn shifts the range later when a part of the line is drawn instead.
    QTextLayout::FormatRange range;
    range.start = position;
    range.length = 1;
    range.format.setForeground(palette.base());
    range.format.setBackground(palette.text());
    return range;
}

// An underscore is not a word character here, so a whole-word search for foo does find the foo in
// foo_bar, while the foo in food is passed over.
bool isWordCharacter(QChar c)
{
    return c.isLetter() || c.isDigit();
}

// A line longer than this is drawn from a layout of its shown part alone:
// QTextLayout draws a line item by item whatever the clip, and the one line
// of a minified file can hold hundreds of thousands of characters.
const int LongLineLength = 1000;
// Characters beyond either side of the shown part, for slanted and
// overhanging glyphs.
const int ShownPartMargin = 8;

// The characters of the line that the layout's x range left..right shows,
// and a margin; all of it where the line is short. A line wider than the
// layout's fixed-point range (a million tabs) has positions that wrap
// around, and the range found may then be the whole line: the characters
// are capped at what the width can show, and a part with its tab stops
// stays as small as the view.
std::pair<int, int> shownCharacters(const QTextLayout *layout, const QTextLine &line,
                                    qreal left, qreal right)
{
    // Positions run from the block's start, not the line's, so a wrapped line begins at a
    // textStart above zero. Every result is held between these two ends.
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    // A short line is returned whole whatever the x range, even one that lies outside the view.
    // Callers rely on this range for lines they have already found to be at the right height.
    if (line.textLength() <= LongLineLength)
        return {lineStart, lineEnd};
    // The lower bound of the second qBound is from, not lineStart, so to cannot come out before
    // from even if the x positions are out of order.
    int from = qBound(lineStart, line.xToCursor(left), lineEnd);
    int to = qBound(from, line.xToCursor(right), lineEnd);
    // A view 800 pixels wide gives 2 * 800 + 1000 = 2600 characters. The qMax keeps a reversed x
    // range from making the cap smaller than LongLineLength.
    const int most = 2 * int(qMax<qreal>(0, right - left)) + LongLineLength;
    if (to - from > most) {
        to = from + most;
        // The cap may have cut between two halves of one character, such as a surrogate pair or a
        // letter and its combining mark. Stepping back to a cursor position keeps that character
        // whole.
        if (!layout->isValidCursorPosition(to))
            to = layout->previousCursorPosition(to);
    }
    // The margin is counted in cursor positions rather than in characters, so neither end is moved
    // into the middle of a composed character. The steps may leave the line, which the return
    // value corrects.
    for (int i = 0; i < ShownPartMargin; ++i) {
        from = layout->previousCursorPosition(from);
        to = layout->nextCursorPosition(to);
    }
    return {qMax(from, lineStart), qMin(to, lineEnd)};
}

// The selections that the part from..to of the line shows, for a layout of
// that part, in which they reach its start and end as they reach the line's:
// QTextLayout::draw outlines a range from before a line differently, and the
// last line's end takes a range over the line break.
QVector<QTextLayout::FormatRange> selectionsIn(const QVector<QTextLayout::FormatRange> &selections,
                                               int lineStart, int lineEnd, bool lastLine,
                                               int from, int to)
{
    // The last line's limit is one further on, so a range that starts right at the end of the
    // block's text still counts as touching that line. On any other line such a range belongs to
    // the next one.
    const int lineLimit = lineEnd + (lastLine ? 1 : 0);
    const int length = to - from;
    QVector<QTextLayout::FormatRange> result;
    for (QTextLayout::FormatRange range : selections) {
        const int end = range.start + range.length;
        // A range that ends exactly at lineStart gets past this test, since the comparison is
        // strict. The later check on partEnd drops it unless it is a full-width range.
        if (lineStart > end || lineLimit <= range.start)
            continue;
        int start = range.start < lineStart ? -1 : qMax(range.start, from) - from;
        int partEnd = end - from;
        // Where the part stops short of the line's end, the range is cut at the part's end. Where
        // the part reaches the line's end, a range that covers lineLimit runs one past the part's
        // text, so that the line break is shown as selected too.
        if (to < lineEnd)
            partEnd = qMin(end, to) - from;
        else if (end >= lineLimit)
            partEnd = length + 1;
        if (range.format.boolProperty(QTextFormat::FullWidthSelection)) {
            // It marks the whole line wherever it is on the line.
            start = qMin(start, length);
            partEnd = qMax(partEnd, start);
        } else if (partEnd <= qMax(start, 0)) {
            // Nothing of the range falls on the part. The qMax makes a start of -1 count as 0,
            // otherwise a range ending at the part's first character would be kept with a length
            // of 1.
            continue;
        }
        range.start = start;
        // With a start of -1 the length includes the one position before the part, so start plus
        // length still gives the right end.
        range.length = partEnd - start;
        result.append(range);
    }
    return result;
}

// A block's layout puts tabs on stops counted from its line's start, a layout
// of its own on stops counted from its own start and scaled by its font's
// dots per inch against the screen's. Whether that scale is one, so that a
// part starting on a stop of the line has the line's stops as its own.
bool hasLineTabDistance(const QTextOption &option, const QFont &font)
{
    const qreal distance = option.tabStopDistance();
    // Explicit tab stops are not spaced evenly, and without a positive distance there is nothing
    // to compare with. Either way the caller draws the block from its own layout.
    if (!option.tabs().isEmpty() || distance <= 0)
        return false;
    // The scale is measured rather than computed: a lone tab is laid out with the same option and
    // font, and the x after it must equal the distance asked for. The line is two distances wide
    // so that the tab has room.
    QTextLayout probe(QString(QLatin1Char('\t')), font);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(2 * distance);
    probe.endLayout();
    // Layout positions are held in 64ths of a pixel, so a difference below one such unit is
    // rounding and not another scale.
    return qAbs(line.cursorToX(1) - distance) < 1.0 / 64;
}

// The option gets the stops of the line that a part starting at start and at
// most width wide reaches. Each tab of the part looks through them and
// through the rest of the part, so a part with them stays short.
void setLineTabStops(QTextOption *option, qreal start, qreal width)
{
    // In the 64ths of a pixel that text is laid out in.
    const qreal step = std::trunc(option->tabStopDistance() * 64) / 64;
    QList<QTextOption::Tab> tabs;
    // Stops are multiples of step from the line's start, stored relative to the part. With a step
    // of 32, a start of 100 and a width of 80, the line's stops 128, 160 and 192 become 28, 60 and
    // 92; the next, 124, is beyond 80 + 32. A start that lies on a stop gets the following one
    // first, as a tab there would.
    for (qreal stop = (std::floor(start / step) + 1) * step; stop - start <= width + step;
         stop += step) {
        tabs.append(QTextOption::Tab(stop - start, QTextOption::LeftTab));
    }
    shownPartWork.tabStops += tabs.size();
    option->setTabs(tabs);
}

// Where a part that shows from on should start: just after the last tab
// before it, or at the line's start, when that is near. A tab ends on a
// stop, so the part's own stops are the line's; a tab also ends a run of
// shaped text, so the part is shaped as the line is.
int tabAlignedStart(const QString &text, const QTextLine &line, int from)
{
    const int lineStart = line.textStart();
    // The search back goes at most LongLineLength characters, which bounds the extra text a part
    // can take on. For from 5000 on a line that starts at 0, the characters 4999 down to 4000 are
    // looked at.
    const int earliest = qMax(lineStart, from - LongLineLength);
    for (int i = from; i > earliest; --i) {
        if (text.at(i - 1) == QLatin1Char('\t'))
            return i;
    }
    // With no tab in reach the line's start is used if the search got that far. Otherwise from
    // itself is returned, and the caller recognises this by the missing tab before it and sets
    // explicit stops.
    return earliest == lineStart ? lineStart : from;
}

// Draws the parts of the block's lines that the clip shows, each from a
// layout of its own placed where it is in the block's; false, with nothing
// drawn, where the block has no long line in the clip or a part would not
// look the same.
bool drawShownParts(QPainter &painter, const QTextBlock &block, QPointF offset,
                    const QVector<QTextLayout::FormatRange> &selections, const QRect &clip)
{
    const QTextLayout *layout = block.layout();
    const QPointF position = offset + layout->position();
    QVector<QTextLine> lines;
    bool hasLongLine = false;
    // Lines are taken from top to bottom, so the first one below the clip ends the search. Those
    // above it are skipped, and only the lines kept here can make the block count as having a long
    // line.
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal top = position.y() + line.y();
        if (top > clip.y() + clip.height())
            break;
        if (top + line.height() < clip.y())
            continue;
        lines.append(line);
        hasLongLine = hasLongLine || line.textLength() > LongLineLength;
    }
    if (!hasLongLine)
        return false;
    const QTextOption option = layout->textOption();
    const Qt::Alignment horizontal = option.alignment() & Qt::AlignHorizontal_Mask;
    // Parts are placed by their left edge, which holds only for left-aligned text running left to
    // right. Preedit text is in the layout but not in block.text(), so positions in the two would
    // no longer agree while an input method is composing.
    if (option.textDirection() == Qt::RightToLeft
            || (horizontal != 0 && horizontal != Qt::AlignLeft)
            || !layout->preeditAreaText().isEmpty()) {
        return false;
    }
    const QString text = block.text();
    // Cutting text that is reordered for display could change the order in which the characters of
    // the part appear, so such a block is drawn from its whole layout.
    if (LongLineLayout::mayReorder(text))
        return false;

    QTextOption partOption = option;
    // The line has been broken already, and the part must stay on one line; a wrapped part would
    // fail the length check further down.
    partOption.setWrapMode(QTextOption::NoWrap);
    const qreal left = clip.x() - position.x();
    const qreal right = clip.x() + clip.width() - position.x();
    // The parts are collected first and drawn only after the last one has passed its checks.
    // Returning false halfway then leaves nothing on the painter, and the caller can draw the
    // whole block without doubling any text.
    std::vector<std::unique_ptr<QTextLayout>> parts;
    std::vector<QVector<QTextLayout::FormatRange>> partSelections;
    for (const QTextLine &line : qAsConst(lines)) {
        const std::pair<int, int> shown = shownCharacters(layout, line, left, right);
        // Clamping the two ends to the line separately could leave the second before the first.
        // The qMax turns that into an empty part instead of a negative length.
        const int to = qMax(shown.first, shown.second);
        const bool tabbed = text.midRef(shown.first, to - shown.first).contains(QLatin1Char('\t'));
        // Only a part with a tab in it depends on where the stops are, so one without tabs can
        // start at the first shown character.
        const int from = tabbed ? tabAlignedStart(text, line, shown.first) : shown.first;
        const QString partText = text.mid(from, to - from);
        const qreal x = line.cursorToX(from);
        // A line too wide for the layout's positions can place it anywhere.
        if (x > right)
            continue;
        QTextOption lineOption = partOption;
        qreal widest = std::numeric_limits<qreal>::max();
        if (tabbed) {
            if (!hasLineTabDistance(lineOption, layout->font()))
                return false;
            // A part that starts at the line's start or after a tab has the line's stops already.
            // Only a start between stops needs its own list, and then the part must also be
            // limited in width, as the list is finite.
            if (from != line.textStart() && text.at(from - 1) != QLatin1Char('\t')) {
                // Past this the part would have no tab stops of the line's.
                widest = 2 * (partText.size() + 1) * lineOption.tabStopDistance();
                setLineTabStops(&lineOption, x - line.x(), widest);
            }
        }
        shownPartWork.characters += partText.size();
        auto part = std::make_unique<QTextLayout>(partText, layout->font());
        part->setTextOption(lineOption);
        // The formats are taken for from..to, not for the shown range, because tabAlignedStart may
        // have moved the start to the left.
        part->setFormats(TextDocumentLayout::formatsIn(block, from, to));
        part->beginLayout();
        QTextLine partLine = part->createLine();
        // The part has to take over the line's leading setting, width and position, so that its
        // baseline and height can match those of the line it stands in for. The x is that of from
        // in the block's layout.
        partLine.setLeadingIncluded(line.leadingIncluded());
        partLine.setLineWidth(line.width());
        partLine.setPosition(QPointF(x, line.y()));
        part->endLayout();
        // Glyphs of other fonts elsewhere on the line make it taller.
        if (partLine.textLength() != to - from || partLine.naturalTextWidth() > widest
                || partLine.ascent() != line.ascent() || partLine.descent() != line.descent()
                || partLine.leading() != line.leading()) {
            return false;
        }
        // Positions after the text count as part of the block's final line only, which
        // selectionsIn needs to know for a selection that runs over the line break.
        const bool lastLine = line.lineNumber() == layout->lineCount() - 1;
        partSelections.push_back(selectionsIn(selections, line.textStart(),
                                              line.textStart() + line.textLength(), lastLine,
                                              from, to));
        parts.push_back(std::move(part));
    }
    // All parts have been accepted by now. They are drawn at the block layout's position, since
    // each line already carries its own x and y within it.
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i]->draw(&painter, position, partSelections[i], clip);
    return true;
}

// The shown part of a block that is never laid out whole: the part the
// document layout has measured out for the clip.
LongLineLayout::Part shownLongLinePart(const QTextBlock &block, QPointF offset, const QRect &clip)
{
    // A document with another kind of layout gives a null pointer here and an empty part below, so
    // callers test part.layout and need no check of their own.
    auto documentLayout = qobject_cast<TextDocumentLayout *>(block.document()->documentLayout());
    const LongLineLayout *line = documentLayout ? documentLayout->longLine(block) : nullptr;
    if (!line)
        return {};
    // QRect::right() is the last pixel inside, so one is added to get the edge. The offset is
    // taken off to turn view positions into positions within the block.
    const std::pair<int, int> shown = line->shownCharacters(clip.left() - offset.x(),
                                                            clip.right() + 1 - offset.x());
    return documentLayout->longLinePart(block, shown.first, shown.second);
}

bool drawLongLine(QPainter &painter, const QTextBlock &block, QPointF offset,
                  const QVector<QTextLayout::FormatRange> &selections, const QRect &clip)
{
    const LongLineLayout::Part part = shownLongLinePart(block, offset, clip);
    // An ordinary block ends here with nothing drawn, which lets drawBlockText go on to the next
    // way of drawing.
    if (!part.layout)
        return false;
    QTextOption option = part.layout->textOption();
    // paintBlock sets SuppressColors on the block's own layout, but it is the part's layout that
    // is drawn. The flag is cleared and copied each time, so a part kept from an earlier paint
    // does not hold on to an old state.
    option.setFlags((option.flags() & ~QTextOption::SuppressColors)
                    | (block.layout()->textOption().flags() & QTextOption::SuppressColors));
    part.layout->setTextOption(option);
    shownPartWork.characters += part.to - part.from;
    // A block's length counts its separator, which is not text. The long line is treated as the
    // block's first and last line, hence 0, length and true in the call below.
    const int length = block.length() - 1;
    part.layout->draw(&painter, offset + QPointF(part.origin, 0),
                      selectionsIn(selections, 0, length, true, part.from, part.to), clip);
    return true;
}

} // namespace

// What the passes of one paint event share.
struct TextAreaPaint
{
    // The area to repaint, in viewport coordinates. The passes skip blocks outside it but still
    // add up their heights, since each block's place follows from those above it.
    QRect er;
    int width = 0;
    int height = 0;
    // Viewport x of the wrap column, set by paintRightOfWrapColumn. It stays 0 when no column is
    // shown, and the later passes test for that.
    qreal lineX = 0;
    // The content offset at which the first visible block starts. Each pass copies it and moves
    // its own copy down, so that the next pass begins at the top again.
    QPointF offset;
    QTextCharFormat scope;
    QTextCharFormat disabled;
    QTextCharFormat currentLine;
    QAbstractTextDocumentLayout::PaintContext context;
    QTextBlock cursorBlock;
    bool hasMainSelection = false;
    bool suppressSyntax = false;
    bool editable = false;
    int documentWidth = 0;
    // Index in context.selections of the selection that stands for the block selection, or -1 when
    // there is none; no loop index equals -1, so the test in paintBlock then fails for each range.
    int blockSelectionIndex = -1;

    // Left by the text pass for the last steps.
    bool walkedPastEnd = false;
    // The y just below the last block the text pass went through. It marks the end of the text
    // only if walkedPastEnd is set.
    qreal endY = 0;
    // Stays null until paintBlock comes to the block with the cursor, and null means that no text
    // cursor is drawn. For a long line it points into cursorPart, which must therefore live as
    // long as it does.
    QTextLayout *cursorLayout = nullptr;
    LongLineLayout::Part cursorPart; // keeps a cursor layout of a long line
    QPointF cursorOffset;
    int cursorPosition = 0;
    QPen cursorPen;
    QTextBlock previewBlock;
    QPointF previewOffset;
};

// Alpha is a weight from 0, which gives a, to 256, which gives b. With 32, white towards black
// gives (255 * 224 + 0 * 32) / 256 = 223 in each channel. The result is opaque, as the alpha
// channels of both colours are ignored.
QColor mixColors(const QColor &a, const QColor &b, int alpha)
{
    return QColor((a.red() * (256 - alpha) + b.red() * alpha) / 256,
                  (a.green() * (256 - alpha) + b.green() * alpha) / 256,
                  (a.blue() * (256 - alpha) + b.blue() * alpha) / 256);
}

// Light bases are darkened and dark ones lightened. On white the outermost level becomes 225,
// level count - 1 becomes 240 and level count is the base itself. Levels between are blended:
// level 2 of 6 has a weight of 2 * (256 / 4) = 128 and gives 232. For levels 0 to count the blend
// is reached only from a count of 3 up, as smaller counts return earlier, so the divisor is not
// zero.
QColor nestingTint(const QColor &base, int level, int count)
{
    const int deep = base.value() > 128 ? -30 : 40;
    const int shallow = deep / 2;
    auto shifted = [&base](int delta) {
        return QColor(qBound(0, base.red() + delta, 255), qBound(0, base.green() + delta, 255),
                      qBound(0, base.blue() + delta, 255));
    };
    const QColor c80 = shifted(deep);
    const QColor c90 = shifted(shallow);
    if (level == count)
        return base;
    if (level == 0)
        return c80;
    if (level == count - 1)
        return c90;
    return mixColors(c80, c90, level * (256 / (count - 2)));
}

// When offset is given, it receives the columns that the returned position does not account for.
// Callers multiply it by the width of a space and add it to the position's x, so a column beyond
// the end of the text still has a place on screen.
int TextEditorWidgetPrivate::positionAtColumn(const QString &text, int column, int *offset) const
{
    return m_document->tabSettings().positionForColumn(text, column, offset);
}

// Paints in layers, from the background up: wrap margin, nesting tints, disabled blocks, wrap
// line, find scope and search fills, then the text, then folds and overlays, and last the cursor
// and the fold preview. The order decides what covers what. paintBlocks leaves the cursor, preview
// and end position in p for the steps after it, so these cannot be moved ahead of it.
void TextEditorWidgetPrivate::paintTextArea(QPaintEvent *e)
{
    TextAreaPaint p;
    p.er = e->rect();
    p.width = q->viewport()->rect().width();
    p.height = q->viewport()->rect().height();
    const FontSettings &fontSettings = m_document->fontSettings();
    p.scope = fontSettings.toTextCharFormat(C_SEARCH_SCOPE);
    p.disabled = fontSettings.toTextCharFormat(C_DISABLED_CODE);
    p.currentLine = fontSettings.toTextCharFormat(C_CURRENT_LINE);

    // This must come before the painter below is created: it opens a painter of its own on the
    // same viewport, and a widget takes one at a time. It also sets p.lineX, which the following
    // passes read.
    paintRightOfWrapColumn(p);

    QPainter painter(q->viewport());
    QTextDocument *doc = q->document();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    ORB_ASSERT(documentLayout, return);

    p.offset = q->contentOffset();
    const QTextCursor cursor = q->textCursor();
    p.cursorBlock = cursor.block();
    // When there is a selection, paintBlock takes the last entry of context.selections to be this
    // one and draws it over the others.
    p.hasMainSelection = cursor.hasSelection();
    // A disabled-code colour that differs from the normal text colour replaces the syntax colours
    // in such blocks. If the two are equal, the blocks keep their syntax colours and are marked by
    // the background alone.
    p.suppressSyntax = p.disabled.foreground() != q->palette().windowText();
    // Wave underlines start at the content offset.
    painter.setBrushOrigin(p.offset);
    p.editable = !q->isReadOnly();
    p.context = q->getPaintContext();
    p.documentWidth = int(doc->size().width());

    paintNestingTints(painter, p);

    // The block selection is painted by the text pass, not by the layout.
    if (m_inBlockSelectionMode && !p.context.selections.isEmpty()
            && p.context.selections.last().cursor == cursor) {
        // The comparison with the text cursor makes sure that the last entry really is the main
        // selection and not some other range that happens to come last.
        p.blockSelectionIndex = p.context.selections.size() - 1;
        // Without this the layout would fill the plain range from anchor to position, whole lines
        // included. paintBlockSelection fills the rectangle of columns instead, and paintBlock
        // uses the index to find the range for the remaining format.
        p.context.selections[p.blockSelectionIndex].format.clearBackground();
    }

    // The matches are gathered once and used twice: filled below the text here, and outlined above
    // it near the end. Both steps need the same overlay contents, so it is cleared only after the
    // second.
    collectSearchResults(p);
    paintDisabledBlocks(painter, p);
    paintWrapLine(painter, p);
    if (!m_findScopeStart.isNull()) {
        // A first column of 0 or more means that the scope is a rectangle of columns; a negative
        // one means that it runs as text from start to end.
        if (m_findScopeFirstColumn >= 0)
            paintColumnFindScope(painter, p);
        else
            paintPlainFindScope(painter, p);
    }
    m_searchResultOverlay->fill(&painter, fontSettings.toTextCharFormat(C_SEARCH_RESULT)
                                              .background().color(), p.er);

    paintBlocks(painter, p);

    // paintBlock may have left the pen of a disabled block, depending on which block came last.
    painter.setPen(p.context.palette.text().color());
    QScrollBar *scrollBar = q->verticalScrollBar();
    if (p.walkedPastEnd && q->backgroundVisible() && p.endY <= p.er.bottom()
            && (q->centerOnScroll() || scrollBar->maximum() == scrollBar->minimum())) {
        // Only the area below the last block is filled, and only if the text pass ran out of
        // blocks. If it stopped at the bottom of the view instead, endY is not the end of the
        // text.
        painter.fillRect(QRect(QPoint(p.er.left(), int(p.endY)), p.er.bottomRight()),
                         q->palette().window());
    }

    paintDecorations(painter, p);

    if (m_animator && m_animator->isRunning()) {
        // A copy is moved, so the editor's own cursor stays where it is while its rectangle at the
        // animated position is worked out.
        QTextCursor animationCursor = cursor;
        animationCursor.setPosition(m_animator->position());
        m_animator->paint(&painter, q->cursorRect(animationCursor).topLeft());
    }

    // A find scope is easier to read without the overlays.
    if (m_findScopeStart.isNull()) {
        if (m_overlay->isVisible())
            m_overlay->paint(&painter, p.er);
        if (m_snippetOverlay->isVisible())
            m_snippetOverlay->paint(&painter, p.er);
        if (m_refactorOverlay && !m_refactorOverlay->isEmpty())
            m_refactorOverlay->paint(&painter, p.er);
    }
    if (!m_searchResultOverlay->isEmpty()) {
        m_searchResultOverlay->paint(&painter, p.er);
        // The matches hold for this paint only. collectSearchResults gathers them anew next time,
        // with the scroll position and text of that moment.
        m_searchResultOverlay->clear();
    }

    // The cursor goes over everything else.
    if (p.cursorLayout && !m_inBlockSelectionMode) {
        // The pen was recorded while the cursor's block was painted, so the cursor has the text
        // colour of that block even though other things have been drawn since.
        painter.setPen(p.cursorPen);
        p.cursorLayout->drawCursor(&painter, p.cursorOffset, p.cursorPosition, q->cursorWidth());
    }

    // The preview comes after the cursor as well, since its panel lies over the lines below the
    // fold. The text pass found its first hidden block and its place.
    if (p.previewBlock.isValid())
        q->paintFoldedBlockPreview(painter, p.previewBlock, p.previewOffset, p.er);
}

void TextEditorWidgetPrivate::paintRightOfWrapColumn(TextAreaPaint &p)
{
    // Returning here leaves p.lineX at 0, which tells the other passes that there is no wrap line
    // to respect.
    if (m_shownWrapColumn <= 0)
        return;
    QPainter painter(q->viewport());
    // The content offset is asked for directly because p.offset has not been filled in yet at this
    // point. With an x 8 pixels wide, column 80 and an offset of 0, the line is at 80 * 8 + 4 =
    // 644; scrolling to the right moves it left with the text.
    p.lineX = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char('x')) * m_shownWrapColumn
            + q->contentOffset().x() + 4;
    if (p.lineX < p.width) {
        painter.fillRect(QRectF(p.lineX, p.er.top(), p.width - p.lineX, p.er.height()),
                         p.disabled.background());
    }
}

void TextEditorWidgetPrivate::paintNestingTints(QPainter &painter, const TextAreaPaint &p)
{
    // All three lists are needed: open and close give the depth of a block, visualIndent the x at
    // which each level starts. An empty one means that there is no nesting to show.
    if (m_nestingHighlight.open.isEmpty() || m_nestingHighlight.close.isEmpty()
            || m_nestingHighlight.visualIndent.isEmpty()) {
        return;
    }
    const QColor base = p.context.palette.base().color();
    const int count = m_nestingHighlight.visualIndent.size();
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid();
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        const int n = block.blockNumber();
        // Opening blocks count from their own line on, closing ones only after it, so both border
        // lines belong to the region. With open 2, 4 and close 6, 9, block 3 has depth 1, blocks 4
        // to 6 have depth 2, blocks 7 to 9 depth 1 and block 10 depth 0.
        const int depth = int(std::count_if(m_nestingHighlight.open.cbegin(),
                                            m_nestingHighlight.open.cend(),
                                            [n](int open) { return open <= n; }))
                - int(std::count_if(m_nestingHighlight.close.cbegin(),
                                    m_nestingHighlight.close.cend(),
                                    [n](int close) { return close < n; }));
        if (count != 0 && depth >= 0) {
            // The levels are filled from the outside in, each starting further right and covering
            // the one before. What remains visible of an outer level is the strip to the left of
            // the next indent.
            for (int i = 0; i <= depth; ++i) {
                const QColor color = nestingTint(base, i, count);
                const int vi = i > 0 ? m_nestingHighlight.visualIndent.at(i - 1) : 0;
                QRectF rect = r;
                // The wider of view and document is used, so the tint still reaches the right edge
                // when the view is scrolled sideways.
                rect.setWidth(qMax(q->viewport()->width(), p.documentWidth));
                rect.setLeft(rect.left() + vi);
                if (rect.left() >= rect.right())
                    continue;
                // The wrap line stays visible through the tint.
                if (p.lineX > 0 && rect.left() < p.lineX && p.lineX < rect.right()) {
                    // The tint is split into two fills with a gap from one pixel before the line
                    // to one pixel after it, where the margin's edge painted earlier is left
                    // alone.
                    QRectF right = rect;
                    right.setLeft(p.lineX + 1);
                    painter.fillRect(right, color);
                    rect.setRight(p.lineX - 1);
                }
                painter.fillRect(rect, color);
            }
        }
        // Advancing by the block's height is what places the next one; nextShownBlock passes over
        // folded blocks, which take no space.
        offset.ry() += r.height();
        if (offset.y() > p.height + 5)
            break;
    }
}

void TextEditorWidgetPrivate::collectSearchResults(const TextAreaPaint &p)
{
    // Clearing comes before the check for an empty pattern, so that ending a search also removes
    // the matches of the last one.
    m_searchResultOverlay->clear();
    if (m_searchExpr.pattern().isEmpty())
        return;
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid();
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        // Five pixels more on either side take in blocks whose own text is just outside the area
        // but whose match outlines reach into it.
        if (r.bottom() >= p.er.top() - 5 && r.top() <= p.er.bottom() + 5)
            highlightSearchResults(block, m_searchResultOverlay);
        offset.ry() += r.height();
        if (offset.y() > p.height + 5)
            break;
    }
}

void TextEditorWidgetPrivate::paintDisabledBlocks(QPainter &painter, const TextAreaPaint &p)
{
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid() && offset.y() <= p.height;
         block = nextShownBlock(block)) {
        QRectF r = q->blockBoundingRect(block).translated(offset);
        if (r.bottom() >= p.er.top() && r.top() <= p.er.bottom()
                && TextDocumentLayout::ifdefedOut(block)) {
            qreal right = p.width - offset.x();
            // The margin right of the wrap column already has this background from
            // paintRightOfWrapColumn. Stopping at the line avoids filling it twice, which would
            // show with a translucent colour.
            if (p.lineX > 0)
                right = qMin(p.lineX, right);
            r.setRight(right);
            painter.fillRect(r, p.disabled.background());
        }
        offset.ry() += r.height();
    }
}

void TextEditorWidgetPrivate::paintWrapLine(QPainter &painter, const TextAreaPaint &p)
{
    // The second test skips a line that lies to the right of the view. The first also covers
    // p.lineX being 0 for lack of a wrap column.
    if (m_shownWrapColumn <= 0 || p.lineX >= p.width)
        return;
    const QColor base = p.context.palette.base().color();
    const QColor contrast = base.value() > 128 ? Qt::black : Qt::white;
    const QBrush background = p.disabled.background();
    // The line is one eighth of the way, 32 of 256, from the background to black or white. A
    // background that is not opaque has no colour of its own to start from, so the editor's base
    // colour is used.
    const QColor mixed = mixColors(background.isOpaque() ? background.color() : base,
                                   contrast, 32);
    const QPen previous = painter.pen();
    painter.setPen(mixed);
    painter.drawLine(QPointF(p.lineX, p.er.top()), QPointF(p.lineX, p.er.bottom()));
    painter.setPen(previous);
}

void TextEditorWidgetPrivate::paintColumnFindScope(QPainter &painter, const TextAreaPaint &p)
{
    // Positions of the blocks, not of the cursors themselves, are compared, so the first and last
    // line of the scope are included wherever on them the scope starts or ends.
    const int firstPosition = m_findScopeStart.block().position();
    const int lastPosition = m_findScopeEnd.block().position();
    const qreal spaceWidth = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '));
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid() && offset.y() <= p.height;
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        // The offset moves on before the test that may skip the block. Advancing it after the
        // continue would place every later block too high.
        offset.ry() += r.height();
        if (r.bottom() < p.er.top() || r.top() > p.er.bottom()
                || block.position() < firstPosition || block.position() > lastPosition) {
            continue;
        }
        // The result is valid for a long line only, where it is the finished rectangle. Other
        // blocks get an invalid one and are measured from their layout below.
        QRectF rect = longLineColumnsRect(block, m_findScopeFirstColumn, m_findScopeLastColumn)
                .translated(r.topLeft());
        QTextLayout *layout = block.layout();
        if (!rect.isValid()) {
            if (layout->lineCount() == 0)
                continue;
            const QString text = block.text();
            int columnOffset = 0;
            // A column past the end of the text gives the nearest position and the columns left
            // over, which become spaces in x. The scope thus keeps its straight edges across lines
            // that are too short for it.
            const int relPos = positionAtColumn(text, m_findScopeFirstColumn, &columnOffset);
            const QTextLine line = layout->lineForTextPosition(relPos);
            const qreal x = line.cursorToX(relPos) + columnOffset * spaceWidth;
            int eColumnOffset = 0;
            const int eRelPos = positionAtColumn(text, m_findScopeLastColumn, &eColumnOffset);
            const QTextLine eLine = layout->lineForTextPosition(eRelPos);
            const qreal ex = eLine.cursorToX(eRelPos) + eColumnOffset * spaceWidth;
            rect = line.naturalTextRect().translated(0, r.top());
            rect.setLeft(r.left() + x);
            // In a wrapped block the two columns can fall on different lines. The rectangle then
            // keeps the natural right end of the first one, because ex belongs to another line.
            if (line.lineNumber() == eLine.lineNumber())
                rect.setRight(r.left() + ex);
        }
        painter.fillRect(rect, p.scope.background());

        const QPen previous = painter.pen();
        painter.setPen(p.scope.foreground().color());
        // The first block draws the top edge and the last one the bottom edge, while each block in
        // between adds its sides. Together they form one outline around the scope, and a scope
        // within one block gets all four edges.
        if (block == m_findScopeStart.block())
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (block == m_findScopeEnd.block())
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.setPen(previous);
    }
}

void TextEditorWidgetPrivate::paintPlainFindScope(QPainter &painter, const TextAreaPaint &p)
{
    // The overlay exists for this one paint and does not touch m_overlay or the search results,
    // which are kept and cleared on their own terms.
    TextEditorOverlay overlay(q);
    overlay.addOverlaySelection(m_findScopeStart.position(), m_findScopeEnd.position(),
                                p.scope.foreground().color(), p.scope.background().color(),
                                TextEditorOverlay::ExpandAtStart);
    overlay.setAlphaEnabled(false);
    overlay.paint(&painter, p.er);
}

void TextEditorWidgetPrivate::paintBlocks(QPainter &painter, TextAreaPaint &p)
{
    QPointF offset = p.offset;
    QTextBlock block = q->firstVisibleBlock();
    while (block.isValid()) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        // Blocks outside the repainted area are passed over but still counted in offset. The
        // cursor is recorded in paintBlock, so a cursor outside the area is not drawn either.
        if (r.bottom() >= p.er.top() && r.top() <= p.er.bottom())
            paintBlock(painter, p, block, r, offset);
        offset.ry() += r.height();
        if (offset.y() > p.height)
            break;
        block = block.next();
        if (block.isValid() && !block.isVisible()) {
            // This is the first hidden block of the fold to be previewed, and offset is now at the
            // bottom of the line with its placeholder, which is where the panel should begin.
            if (block.blockNumber() == m_previewFoldBlockNumber) {
                p.previewBlock = block;
                p.previewOffset = offset;
            }
            // A hidden block has no lines, so its first line number is that of the next block that
            // does. Looking it up by line skips the whole fold in one step.
            block = q->document()->findBlockByLineNumber(block.firstLineNumber());
        }
    }
    // Still valid means that the loop left through the break, with more text below the view. Only
    // an invalid block shows that the end of the document was reached.
    p.walkedPastEnd = !block.isValid();
    p.endY = offset.y();
}

void TextEditorWidgetPrivate::paintBlock(QPainter &painter, TextAreaPaint &p,
                                         const QTextBlock &block, const QRectF &r,
                                         QPointF offset)
{
    QTextLayout *layout = block.layout();
    QTextOption option = layout->textOption();
    if (p.suppressSyntax && TextDocumentLayout::ifdefedOut(block)) {
        // The flag stays in the layout between paints. That is why the other branch clears it
        // explicitly; otherwise a block would stay without colours after it is enabled again.
        option.setFlags(option.flags() | QTextOption::SuppressColors);
        painter.setPen(p.disabled.foreground().color());
    } else {
        option.setFlags(option.flags() & ~QTextOption::SuppressColors);
        painter.setPen(p.context.palette.text().color());
    }
    layout->setTextOption(option);
    // The font is set before any text is drawn because drawShownParts builds its parts with
    // layout->font() and compares their heights with the lines of this layout.
    layout->setFont(q->document()->defaultFont());

    const int blockPos = block.position();
    const int blockLen = block.length();
    QVector<QTextLayout::FormatRange> selections;
    QVector<QTextLayout::FormatRange> prioritySelections;
    for (int i = 0; i < p.context.selections.size(); ++i) {
        const QAbstractTextDocumentLayout::Selection &range = p.context.selections.at(i);
        // Both ends are relative to the block and may lie outside it: a selection that starts ten
        // characters before the block has s = -10. The layout cuts such ranges itself.
        const int s = range.cursor.selectionStart() - blockPos;
        const int e = range.cursor.selectionEnd() - blockPos;
        if (s >= blockLen || e < 0 || e < s)
            continue;
        QTextLayout::FormatRange o;
        o.start = s;
        o.length = e - s;
        o.format = range.format;
        if (i == p.blockSelectionIndex) {
            const QString text = block.text();
            // The columns are sorted first, as the selection may have been dragged to the left.
            // They are converted for each block separately, because tabs give the same column
            // another position in another line.
            o.start = positionAtColumn(text, qMin(m_blockSelection.positionColumn,
                                                  m_blockSelection.anchorColumn));
            o.length = positionAtColumn(text, qMax(m_blockSelection.positionColumn,
                                                   m_blockSelection.anchorColumn)) - o.start;
        }
        // The main selection and underlines are drawn over syntax and other ranges.
        const bool underlineOnly = o.format.foreground().style() == Qt::NoBrush
                && o.format.underlineStyle() != QTextCharFormat::NoUnderline
                && o.format.background().style() == Qt::NoBrush;
        if ((p.hasMainSelection && i == p.context.selections.size() - 1) || underlineOnly) {
            if (q->isSelectionShownInBlock(block.blockNumber()))
                prioritySelections.append(o);
        } else {
            selections.append(o);
        }
    }
    // Ranges later in the list are drawn over earlier ones, so the order of this list matters.
    // Block cursor formats are appended after this and so win over the selection.
    selections += prioritySelections;

    // A long line has no lines of its own; a part of it stands in for it.
    const LongLineLayout::Part part = shownLongLinePart(block, offset, p.er);
    if (m_highlightCurrentLine && block == p.cursorBlock) {
        const QTextLine line = part.layout ? part.layout->lineAt(0)
                                           : layout->lineForTextPosition(
                                                 q->textCursor().positionInBlock());
        if (line.isValid()) {
            // The rectangle covers one visual line, not the whole block. Its width is then
            // replaced, so that the highlight reaches across the view whatever the length of the
            // text.
            QRectF rect = line.rect().translated(0, r.top());
            rect.setLeft(0);
            rect.setRight(p.width - p.offset.x());
            // Translucent, so block tints and the find scope show through.
            QColor color = p.currentLine.background().color();
            color.setAlpha(128);
            if (!p.editable && !p.er.contains(rect.toRect())) {
                // Only part of the highlighted line lies within the area being painted. The full
                // width of that area is asked for again, so that the translucent strip is renewed
                // as a whole.
                QRect updateRect = p.er;
                updateRect.setLeft(0);
                updateRect.setRight(p.width - int(p.offset.x()));
                // Asking again for the strip just being painted would never end.
                if (updateRect != p.er)
                    q->viewport()->update(updateRect);
            }
            painter.fillRect(rect, color);
        }
    }

    QRectF blockCursorRect;
    const int firstBlock = qMin(m_blockSelection.positionBlock, m_blockSelection.anchorBlock);
    const int lastBlock = qMax(m_blockSelection.positionBlock, m_blockSelection.anchorBlock);
    if (m_inBlockSelectionMode && block.blockNumber() >= firstBlock
            && block.blockNumber() <= lastBlock) {
        // The highlight is filled here, before the text. A cursor cell that cannot be shown by
        // inverting a character comes back in blockCursorRect and is filled after the text.
        paintBlockSelection(painter, p, block, r, &selections, &blockCursorRect);
    }

    const int cursorPos = p.context.cursorPosition;
    const bool drawCursor = cursorPos >= blockPos && cursorPos < blockPos + blockLen;
    const int rel = cursorPos - blockPos;
    // On a long line the cursor can be in this block and yet outside the part laid out for the
    // view. There is then no layout to measure it in, and none is drawn.
    const bool cursorShown = drawCursor && (!part.layout || part.contains(rel));
    const bool asBlock = cursorShown && q->overwriteMode() && !m_inBlockSelectionMode;
    if (asBlock) {
        const QTextLine line = part.layout ? part.layout->lineAt(0)
                                           : layout->lineForTextPosition(rel);
        // For a long line, positions in the part count from part.from and its x values from
        // part.origin. For other blocks this relies on an empty part having both at zero.
        const int lineRel = rel - part.from;
        qreal x = part.origin + line.cursorToX(lineRel);
        qreal w = 0;
        bool inverted = true;
        if (part.layout ? rel < blockLen - 1 : rel < line.textLength() - line.textStart()) {
            w = part.origin + line.cursorToX(lineRel + 1) - x;
            if (q->document()->characterAt(cursorPos) == QLatin1Char('\t')) {
                // A space-wide cell at the tab's right end; the tab is not inverted.
                inverted = false;
                const qreal spaceWidth = QFontMetricsF(layout->font())
                        .horizontalAdvance(QLatin1Char(' '));
                if (w > spaceWidth) {
                    // With a tab 32 pixels wide and a space of 8, x moves by 24 and the cell
                    // covers the last 8 pixels. A tab that is narrower than a space keeps its own
                    // width.
                    x += w - spaceWidth;
                    w = spaceWidth;
                }
            }
        } else {
            w = QFontMetrics(layout->font()).horizontalAdvance(QLatin1Char(' '));
        }
        // The cell is filled before the text is drawn. The character then goes over it in the base
        // colour through the format appended below, so that it stays readable.
        painter.fillRect(QRectF(r.left() + x, line.y() + r.top(), w, line.height()),
                         p.context.palette.text());
        if (inverted)
            selections.append(blockCursorFormatRange(rel, p.context.palette));
    }

    q->drawBlockText(painter, block, offset, selections, p.er);

    if (part.layout) {
        if (cursorShown && !asBlock) {
            // The copy of the part keeps its layout alive until the cursor is drawn at the end of
            // the paint; the local part is gone by then.
            p.cursorPart = part;
            p.cursorLayout = part.layout.get();
            // Within the part's layout the cursor is at rel - part.from, so the layout has to be
            // drawn at the part's own origin for the cursor to line up with the text.
            p.cursorOffset = offset + QPointF(part.origin, 0);
            p.cursorPen = painter.pen();
            p.cursorPosition = rel - part.from;
        }
    } else if ((drawCursor && !asBlock)
            || (p.editable && cursorPos < -1 && !layout->preeditAreaText().isEmpty())) {
        p.cursorLayout = layout;
        p.cursorOffset = offset;
        p.cursorPen = painter.pen();
        // During input method composition a cursor position below -1 encodes a place in the
        // preedit text. With -5 the result is preeditAreaPosition() + 3, three characters into the
        // composed text.
        p.cursorPosition = cursorPos < -1 ? layout->preeditAreaPosition() - (cursorPos + 2)
                                          : cursorPos - blockPos;
    }

    // Filled over the text, unlike the cell of an overwrite cursor above. The rectangle stays
    // empty where the cursor is not in this block or was shown by an inverted character.
    if (blockCursorRect.width() > 0 && blockCursorRect.height() > 0)
        painter.fillRect(blockCursorRect, p.context.palette.text());
}

// Where columns first..last of a long line lie, in its block's coordinates;
// an empty rectangle for any other block.
QRectF TextEditorWidgetPrivate::longLineColumnsRect(const QTextBlock &block, int firstColumn,
                                                    int lastColumn) const
{
    // Callers take an invalid result to mean that the block is not a long line, so the empty
    // rectangle here is a signal to measure the block from its layout.
    auto layout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    const LongLineLayout *line = layout ? layout->longLine(block) : nullptr;
    if (!line)
        return QRectF();
    const QString text = block.text();
    const qreal spaceWidth = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '));
    const auto x = [&](int column) {
        int offset = 0;
        const int position = positionAtColumn(text, column, &offset);
        // The columns left over after the last character are added as spaces, as
        // paintColumnFindScope and paintBlockSelection do for ordinary lines.
        return layout->longLineX(block, position) + offset * spaceWidth;
    };
    const qreal left = x(firstColumn);
    // The width is at least 1 even if both columns are the same. Without it the rectangle of an
    // empty column range would be invalid and the line would be mistaken for an ordinary block.
    return QRectF(left, 0, std::max<qreal>(1, x(lastColumn) - left), line->lineHeight());
}

// Fills the columns selected in one block and works out the cursor at the end being moved. The
// cursor goes one of two ways: as a format in selections, which inverts a character, or as a
// rectangle in blockCursorRect, which the caller fills once the text is drawn. Neither is touched
// while the cursor is in the dark half of its flash.
void TextEditorWidgetPrivate::paintBlockSelection(QPainter &painter, const TextAreaPaint &p,
                                                  const QTextBlock &block, const QRectF &r,
                                                  QVector<QTextLayout::FormatRange> *selections,
                                                  QRectF *blockCursorRect)
{
    QTextLayout *layout = block.layout();
    const QString text = block.text();
    const int firstColumn = qMin(m_blockSelection.positionColumn, m_blockSelection.anchorColumn);
    const int lastColumn = qMax(m_blockSelection.positionColumn, m_blockSelection.anchorColumn);
    const qreal spaceWidth = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '));
    const bool overwrite = q->overwriteMode();
    // In overwrite mode the cursor is as wide as a space, otherwise as wide as the text cursor of
    // the editor.
    const int cursorWidth = overwrite ? QFontMetrics(q->font()).horizontalAdvance(QLatin1Char(' '))
                                      : q->cursorWidth();
    const QRectF longLineRect = longLineColumnsRect(block, firstColumn, lastColumn)
            .translated(r.topLeft());
    if (longLineRect.isValid()) {
        // The edit's layout of a long line has no lines; a thin cursor marks it.
        painter.fillRect(longLineRect, p.context.palette.highlight());
        if (m_cursorVisible) {
            // positionColumn is the end that moves and anchorColumn the one that stays, so the
            // cursor goes to the left edge if the selection was extended to the left.
            const qreal x = firstColumn == m_blockSelection.positionColumn
                    ? longLineRect.left() : longLineRect.right();
            *blockCursorRect = QRectF(x, longLineRect.top(), cursorWidth, longLineRect.height());
        }
        return;
    }
    if (layout->lineCount() == 0)
        return;
    // A character the block cursor can invert, rather than a cell beside it.
    auto invertible = [&](int relPos, int columnOffset) {
        // The position must stand exactly for the column, with no spaces left over, and have a
        // character. A tab is excluded because inverting it would blacken its whole width.
        return overwrite && columnOffset == 0 && relPos < text.length()
                && text.at(relPos) != QLatin1Char('\t') && text.at(relPos) != QLatin1Char('\n');
    };

    int columnOffset = 0;
    const int relPos = positionAtColumn(text, firstColumn, &columnOffset);
    int eColumnOffset = 0;
    const int eRelPos = positionAtColumn(text, lastColumn, &eColumnOffset);
    const QTextLine line = layout->lineForTextPosition(relPos);
    const QTextLine eLine = layout->lineForTextPosition(eRelPos);
    // On a line with 10 characters and no tabs, column 14 gives the x after the last character
    // plus four spaces, so the rectangle keeps its shape beside short lines.
    const qreal x = line.cursorToX(relPos) + columnOffset * spaceWidth;
    const qreal ex = eLine.cursorToX(eRelPos) + eColumnOffset * spaceWidth;

    QRectF rect = line.naturalTextRect().translated(0, r.top());
    rect.setLeft(r.left() + x);
    // If the block wraps between the two columns, this first rectangle runs to the natural end of
    // its line, and the lines after it are filled further down.
    if (line.lineNumber() == eLine.lineNumber())
        rect.setRight(r.left() + ex);
    painter.fillRect(rect, p.context.palette.highlight());
    if (m_cursorVisible && firstColumn == m_blockSelection.positionColumn) {
        if (invertible(relPos, columnOffset)) {
            selections->append(blockCursorFormatRange(relPos, p.context.palette));
        } else {
            *blockCursorRect = rect;
            // The rectangle has the height of the line and is cut down to a cell at the
            // selection's left edge.
            blockCursorRect->setRight(rect.left() + cursorWidth);
        }
    }
    for (int i = line.lineNumber() + 1; i < eLine.lineNumber(); ++i) {
        QRectF between = layout->lineAt(i).naturalTextRect().translated(0, r.top());
        between.setLeft(r.left() + x);
        painter.fillRect(between, p.context.palette.highlight());
    }
    // The last line is filled from its beginning to the end column. It is computed even if it is
    // the first line as well, because the cursor below needs its right edge, but the fill is
    // skipped then, as it has been done.
    rect = eLine.naturalTextRect().translated(0, r.top());
    rect.setRight(r.left() + ex);
    if (eLine.lineNumber() != line.lineNumber())
        painter.fillRect(rect, p.context.palette.highlight());
    // With both columns equal, this condition and the earlier one hold together. Both put the
    // cursor at the same x, and the later rectangle replaces the first.
    if (m_cursorVisible && lastColumn == m_blockSelection.positionColumn) {
        if (invertible(eRelPos, eColumnOffset)) {
            selections->append(blockCursorFormatRange(eRelPos, p.context.palette));
        } else {
            *blockCursorRect = QRectF(rect.right(), rect.top(), cursorWidth, rect.height());
        }
    }
}

// Goes through the visible blocks once more after the text, because fold placeholders and
// whitespace marks lie over it. It keeps its own top and bottom for each block and finds both the
// block after this one and the next visible one, which a placeholder needs to tell where its fold
// ends.
void TextEditorWidgetPrivate::paintDecorations(QPainter &painter, const TextAreaPaint &p)
{
    const QPointF offset = q->contentOffset();
    QTextBlock block = q->firstVisibleBlock();
    qreal top = q->blockBoundingGeometry(block).translated(offset).top();
    qreal bottom = top + q->blockBoundingRect(block).height();
    while (block.isValid() && top <= p.er.bottom()) {
        const QTextBlock next = block.next();
        QTextBlock nextVisible = next;
        if (nextVisible.isValid() && !nextVisible.isVisible()) {
            // The lookup by line number skips the fold, and the loop after it takes care of a
            // result that is itself still hidden.
            nextVisible = q->document()->findBlockByLineNumber(nextVisible.firstLineNumber());
            while (nextVisible.isValid() && !nextVisible.isVisible())
                nextVisible = nextVisible.next();
        }
        if (block.isVisible() && bottom >= p.er.top()) {
            paintWhitespaceMarkers(painter, block, offset, top);
            // A hidden block right after a visible one is what makes this block the head of a
            // fold.
            if (next.isValid() && !next.isVisible()
                    && q->isFoldPlaceholderShown(block.blockNumber())) {
                paintFoldPlaceholder(painter, block, next, nextVisible, offset, top);
            }
        }
        block = nextVisible;
        // Hidden blocks take up no height, so the next visible block begins where this one ended.
        top = bottom;
        if (block.isValid())
            bottom = top + q->blockBoundingRect(block).height();
    }
}

void TextEditorWidgetPrivate::paintWhitespaceMarkers(QPainter &painter, const QTextBlock &block,
                                                     QPointF offset, qreal top)
{
    QTextLayout *layout = block.layout();
    const bool isLastBlock = block == q->document()->lastBlock();
    // A block of a single line has nothing to mark unless it is the last one, which also gets the
    // sign for the end of the document.
    if (!m_displaySettings.m_visualizeWhitespace || (layout->lineCount() < 2 && !isLastBlock))
        return;
    painter.save();
    painter.setPen(Qt::lightGray);
    // The loop stops before the last line, so the mark appears where the block goes on in a
    // further line and not at its real end.
    for (int i = 0; i < layout->lineCount() - 1; ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF lineRect = line.naturalTextRect().translated(offset.x(), top);
        painter.drawText(QPointF(lineRect.right(), lineRect.top() + line.ascent()),
                         QString(QChar(0x21B5)));
    }
    if (isLastBlock && layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(layout->lineCount() - 1);
        const QRectF lineRect = line.naturalTextRect().translated(offset.x(), top)
                .adjusted(0, 0, -1, -1);
        const QPointF pos(lineRect.right() + 8, lineRect.top() + line.ascent());
        QPainterPath path;
        // The path is a diamond 8 pixels wide and 8 high that stands on the baseline, with its
        // lowest point 8 pixels to the right of the text.
        path.moveTo(pos);
        path.lineTo(pos + QPointF(-4, -4));
        path.lineTo(pos + QPointF(0, -8));
        path.lineTo(pos + QPointF(4, -4));
        path.closeSubpath();
        painter.fillPath(path, painter.pen().color());
    }
    painter.restore();
}

void TextEditorWidgetPrivate::paintFoldPlaceholder(QPainter &painter, const QTextBlock &block,
                                                   const QTextBlock &next,
                                                   const QTextBlock &nextVisible,
                                                   QPointF offset, qreal top)
{
    const QTextCursor cursor = q->textCursor();
    // The placeholder counts as selected when the selection covers the start of the hidden text,
    // not when it merely touches the line with the placeholder.
    const bool selected = cursor.hasSelection() && cursor.selectionStart() <= next.position()
            && next.position() < cursor.selectionEnd();
    const QPalette &palette = q->palette();
    painter.save();
    if (selected) {
        painter.setBrush(palette.highlight());
    } else {
        const QColor penColor = q->foldPlaceholderPenColor(block.blockNumber());
        if (penColor.isValid())
            painter.setPen(penColor);
    }

    QString text = q->foldPlaceholderText(block);
    // The box is worked out from the block alone, before the characters of the folded region are
    // added to the text drawn in it.
    const QRectF box = foldPlaceholderRect(block, offset, top);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel puts the centre of a one-pixel outline on the pixel grid, so that antialiasing
    // does not smear it over two rows. Both settings are taken back before the text is drawn.
    painter.translate(0.5, 0.5);
    painter.drawRoundedRect(box.adjusted(0, 0, 0, -1), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-0.5, -0.5);

    // The folded region lends its opening and closing characters.
    if (TextBlockUserData *nextData = TextDocumentLayout::testUserData(next)) {
        if (nextData->foldingStartIncluded())
            text.prepend(next.text().trimmed().left(1));
    }
    // The fold ends just before the next visible block, or with the document if nothing visible
    // follows.
    const QTextBlock last = nextVisible.isValid() ? nextVisible.previous()
                                                  : q->document()->lastBlock();
    if (TextBlockUserData *lastData = TextDocumentLayout::testUserData(last)) {
        if (lastData->foldingEndIncluded()) {
            QString right = last.text().trimmed();
            const bool semicolon = right.endsWith(QLatin1Char(';'));
            if (semicolon) {
                // The semicolon is taken off so that the character before it can be found, and put
                // back afterwards. For a region from { to a last line of } ; the placeholder reads
                // {...};
                right.chop(1);
                right = right.trimmed();
            }
            text += right.right(right.endsWith(QLatin1Char('/')) ? 2 : 1);
            if (semicolon)
                text += QLatin1Char(';');
        }
    }

    if (selected)
        painter.setPen(palette.highlightedText().color());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void TextEditorWidgetPrivate::setHighlightCurrentLine(bool highlight)
{
    m_highlightCurrentLine = highlight;
    refreshCurrentLineHighlight();
}

// Brings the three places that show the current line up to date: the extra selection in the text,
// the mark on the scroll bar and the margin. With highlighting off the list stays empty, and
// passing that empty list is what removes the earlier selection.
void TextEditorWidgetPrivate::refreshCurrentLineHighlight()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_highlightCurrentLine && m_document) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(
                    m_document->fontSettings().toTextCharFormat(C_CURRENT_LINE).background());
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = q->textCursor();
        // With FullWidthSelection a cursor without a selection is enough to mark its line. Keeping
        // the selected text would spread the background over all of it.
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    updateScrollBarCurrentLineMark();
    q->setExtraSelections(TextEditorWidget::CurrentLineSelection, selections);

    // The margin shows the whole current block highlighted, not only its line.
    const int blockNumber = q->textCursor().blockNumber();
    // Moving within a block leaves the margin as it is, so it is repainted only when the block
    // changes.
    if (blockNumber == m_cursorBlockNumber)
        return;
    if (m_extraArea) {
        const QPointF offset = q->contentOffset();
        const QTextBlock previous = q->document()->findBlockByNumber(m_cursorBlockNumber);
        // The number was remembered from an earlier call, and the text may have become shorter
        // since, so the block it names need not exist any more.
        if (previous.isValid()) {
            m_extraArea->update(q->blockBoundingGeometry(previous).translated(offset)
                                .toAlignedRect());
        }
        const QTextBlock current = q->document()->findBlockByNumber(blockNumber);
        if (current.isValid() && current.isVisible()) {
            m_extraArea->update(q->blockBoundingGeometry(current).translated(offset)
                                .toAlignedRect());
        }
    }
    // The number is updated even if there is no margin; it is the one the next call compares with.
    m_cursorBlockNumber = blockNumber;
}

// Does the current line at once but leaves the costlier parentheses and nesting highlights to
// timers. Starting a running timer begins its wait again, so a quick series of cursor moves leads
// to one update after the last of them.
void TextEditorWidgetPrivate::refreshCursorHighlights()
{
    if (m_parenthesesMatchingEnabled && q->hasFocus()) {
        if (q->extraSelections(TextEditorWidget::ParenthesesMatchingSelection).isEmpty()
                && m_animator.isNull()) {
            // Nothing is shown yet: a short delay avoids flicker while typing.
            m_parenthesesMatchingTimer.start(50);
        } else {
            // A highlight must not stick once the setting is off.
            if (!m_displaySettings.m_highlightMatchingParentheses)
                q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, {});
            // After the highlighter has updated the block's parentheses.
            m_parenthesesMatchingTimer.start(0);
        }
    }
    refreshCurrentLineHighlight();
    if (m_displaySettings.m_highlightBlocks) {
        // The nesting highlight follows the hovered fold, so the cursor's block is put in its
        // place before the timer goes off.
        m_hoveredFoldBlockNumber = q->textCursor().blockNumber();
        m_nestingHighlightTimer.start(100);
    }
}

void TextEditorWidgetPrivate::restartCursorFlash()
{
    // The cursor is shown at once, so that it does not vanish while it is being moved, and the
    // first toggle comes a full interval later.
    m_cursorVisible = true;
    const int flashTime = QApplication::cursorFlashTime();
    // Each tick toggles the cursor, so a full cycle takes two: a flash time of 1000 ms gives a
    // timer of 500 ms. A time of zero or less means that the platform wants no blinking, and the
    // timer is not started.
    if (flashTime > 0)
        m_cursorFlashTimer.start(flashTime / 2, q);
}

// Setting the same scope again changes nothing and must not start the search over. A new one needs
// both a repaint and a new search, because onScrollBarSearchResults keeps only the matches inside
// the scope at the time they arrive.
void TextEditorWidgetPrivate::applyFindScope(const QTextCursor &start, const QTextCursor &end,
                                             int firstColumn, int lastColumn)
{
    if (start == m_findScopeStart && end == m_findScopeEnd
            && firstColumn == m_findScopeFirstColumn && lastColumn == m_findScopeLastColumn) {
        return;
    }
    m_findScopeStart = start;
    m_findScopeEnd = end;
    m_findScopeFirstColumn = firstColumn;
    m_findScopeLastColumn = lastColumn;
    q->viewport()->update();
    startScrollBarSearch();
}

// A null cursor stands for no match at all and is outside any scope, even where no scope is set
// and every real range would be accepted.
bool TextEditorWidgetPrivate::inFindScope(const QTextCursor &cursor) const
{
    if (cursor.isNull())
        return false;
    return inFindScope(cursor.selectionStart(), cursor.selectionEnd());
}

bool TextEditorWidgetPrivate::inFindScope(int start, int end) const
{
    // Without a scope the whole document is searched, so any range is inside.
    if (m_findScopeStart.isNull())
        return true;
    if (start < m_findScopeStart.position() || end > m_findScopeEnd.position())
        return false;
    // The range lies between the two ends, and a scope without columns asks for nothing more.
    if (m_findScopeFirstColumn < 0)
        return true;
    const QTextBlock block = q->document()->findBlock(start);
    // A rectangle of columns is checked line by line, and a match across a line break would leave
    // it, so it is refused.
    if (block != q->document()->findBlock(end))
        return false;
    const QString text = block.text();
    // In a line without tabs and a scope of columns 4 to 10, a match from 5 to 10 is inside and
    // one from 8 to 12 is not. The columns are converted for this very line, as tabs shift them.
    return start - block.position() >= positionAtColumn(text, m_findScopeFirstColumn)
            && end - block.position() <= positionAtColumn(text, m_findScopeLastColumn);
}

// Passes a change in one block on to the others whose drawing depends on it. The requests made
// here come back through the layout, and the flag stops that second round; it is shared by all
// editors, and every path that sets it must reach the line that clears it.
void TextEditorWidgetPrivate::onLayoutBlockUpdate(const QTextBlock &block)
{
    if (s_inLayoutBlockUpdate)
        return;
    s_inLayoutBlockUpdate = true;
    if (m_overlay->isVisible()) {
        // An overlay can reach across many blocks, so there is no telling from one block what has
        // to be drawn again.
        q->viewport()->update();
    } else {
        // A changed highlighter state may invalidate the fold marker above.
        const QTextBlock previous = block.previous();
        if (previous.isValid() && previous.userState() != block.userState())
            emit q->requestBlockUpdate(previous);
        // The outline of the scope depends on the lines in it, so a change in any block that
        // overlaps the scope renews every block of it.
        if (!m_findScopeStart.isNull()
                && block.position() < m_findScopeEnd.position()
                && block.position() + block.length() >= m_findScopeStart.position()) {
            QTextBlock scopeBlock = q->document()->findBlock(m_findScopeStart.position());
            // The first block is requested before the condition is tested, so a scope that starts
            // and ends at the same position still gets its block repainted.
            do {
                emit q->requestBlockUpdate(scopeBlock);
                scopeBlock = scopeBlock.next();
            } while (scopeBlock.isValid() && scopeBlock.position() < m_findScopeEnd.position());
        }
    }
    s_inLayoutBlockUpdate = false;
}

void TextEditorWidgetPrivate::onHighlightAllRequested(const QString &text, Core::FindFlags flags)
{
    // The flags count too: toggling the case must not keep the old marks.
    if (m_searchExpr.pattern() == text && m_findFlags == flags)
        return;
    m_searchExpr.setPattern(text);
    // A plain text search uses FixedString, so that characters such as a dot or a star in it match
    // themselves.
    m_searchExpr.setPatternSyntax(flags & Core::FindRegularExpression ? QRegExp::RegExp
                                                                      : QRegExp::FixedString);
    m_searchExpr.setCaseSensitivity(flags & Core::FindCaseSensitive ? Qt::CaseSensitive
                                                                    : Qt::CaseInsensitive);
    m_findFlags = flags;
    // Typing in a search field changes the text with each key. The timers restart each time, so
    // the repaint and the search for the scroll bar follow 50 ms after the last change.
    m_delayedUpdateTimer.start(50);
    if (m_highlightScrollBar)
        m_scrollBarUpdateTimer.start(50);
}

// Adds the matches in one block to the overlay. First it finds the range of characters in view,
// then it searches the whole text and leaves out the matches beyond that range, in parts of words
// or outside the find scope. The search has to begin at the start of the text, as what precedes a
// match decides where it falls.
void TextEditorWidgetPrivate::highlightSearchResults(const QTextBlock &block,
                                                     TextEditorOverlay *overlay)
{
    if (m_searchExpr.pattern().isEmpty())
        return;
    QString text = block.text();
    // One character replaces one, so positions in the changed copy are still positions in the
    // block, and a space in the pattern also finds a non-breaking one.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    const int blockPosition = block.position();
    const QTextCursor cursor = q->textCursor();
    const QColor color = m_document->fontSettings().toTextCharFormat(C_SEARCH_RESULT)
            .background().color();
    // A long line can hold thousands of matches out of sight, each an
    // outline to work out at every paint.
    int shownFrom = 0;
    int shownTo = text.length();
    const QTextLayout *layout = block.layout();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    if (documentLayout && documentLayout->longLine(block)) {
        const qreal left = q->blockBoundingGeometry(block).translated(q->contentOffset()).left();
        const QRectF shownRect = QRectF(q->viewport()->rect()).adjusted(-5, -5, 5, 5);
        // A long line is measured by the document layout, as its own layout has no lines. The
        // margin keeps matches whose glyphs hang over into the view.
        shownFrom = qMax(0, documentLayout->longLinePosition(block, shownRect.left() - left)
                         - ShownPartMargin);
        shownTo = qMin(text.length(), documentLayout->longLinePosition(
                           block, shownRect.right() - left) + ShownPartMargin);
    } else if (layout->lineCount() > 0) {
        const QPointF position = q->blockBoundingGeometry(block)
                .translated(q->contentOffset()).topLeft() + layout->position();
        // Outlines and shadows reach a little beyond their text.
        const QRectF shownRect = QRectF(q->viewport()->rect()).adjusted(-5, -5, 5, 5);
        // The range starts out reversed, and each visible line widens it through qMin and qMax.
        // The result may also span text between two lines that is out of view, which costs a few
        // outlines but loses no match.
        shownFrom = text.length();
        shownTo = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = position.y() + line.y();
            if (top > shownRect.bottom())
                break;
            if (top + line.height() < shownRect.top())
                continue;
            const std::pair<int, int> shown = shownCharacters(
                        layout, line, shownRect.left() - position.x(),
                        shownRect.right() - position.x());
            shownFrom = qMin(shownFrom, shown.first);
            shownTo = qMax(shownTo, shown.second);
        }
    }
    // These values make the first search start at index 0. After a match the next one starts at
    // its end, so matches do not overlap: aa is found in aaaa at 0 and 2.
    int idx = -1;
    int l = 1;
    while (idx < text.length()) {
        idx = m_searchExpr.indexIn(text, idx + l);
        if (idx < 0)
            break;
        l = m_searchExpr.matchedLength();
        // An expression such as x* can match nothing at all. There is no text to outline then, and
        // the next search would start at the same index and never get on, so the block is done.
        if (l == 0)
            break;
        // Both neighbours are looked at, and the ends of the block count as word borders.
        // Searching for cat, the s of cats and the b of bobcat each rule the match out.
        if ((m_findFlags & Core::FindWholeWords)
                && ((idx > 0 && isWordCharacter(text.at(idx - 1)))
                    || (idx + l < text.length() && isWordCharacter(text.at(idx + l))))) {
            continue;
        }
        // Only matches wholly outside are dropped. One that begins before the view and ends in it
        // is still outlined.
        if (idx + l < shownFrom || idx > shownTo)
            continue;
        const int start = blockPosition + idx;
        const int end = start + l;
        if (!inFindScope(start, end))
            continue;
        // The match that is selected, usually the one just jumped to, gets a shadow to stand out
        // from the others.
        const bool isSelection = cursor.selectionStart() == start && cursor.selectionEnd() == end;
        overlay->addOverlaySelection(start, end, color, QColor(),
                                     isSelection ? uint(TextEditorOverlay::DropShadow) : 0u);
    }
}

// Swaps the vertical scroll bar to follow the setting. m_highlightScrollBar is null whenever the
// plain bar is in use, and the other scroll bar methods take that as their sign to do nothing.
void TextEditorWidgetPrivate::setupScrollBarMarks()
{
    if (m_displaySettings.m_scrollBarHighlights) {
        if (m_highlightScrollBar)
            return;
        m_highlightScrollBar = new Core::HighlightScrollBar(Qt::Vertical, q);
        m_highlightScrollBar->setCategoryColor(ScrollBarSearchResultCategory,
                                               Utils::Theme::TextEditor_SearchResult_ScrollBarColor);
        // The current line has the higher priority number of the two, 3 against 2 for search
        // results.
        m_highlightScrollBar->setCategoryPriority(ScrollBarSearchResultCategory, 2);
        m_highlightScrollBar->setCategoryColor(ScrollBarCurrentLineCategory,
                                               Utils::Theme::TextEditor_CurrentLine_ScrollBarColor);
        m_highlightScrollBar->setCategoryPriority(ScrollBarCurrentLineCategory, 3);
        q->setVerticalScrollBar(m_highlightScrollBar);
        // The new bar starts empty, so the search is run again and the other marks are gathered
        // from the document.
        startScrollBarSearch();
        scheduleScrollBarMarksUpdate();
    } else if (m_highlightScrollBar) {
        // The scroll area deletes the bar it replaces.
        q->setVerticalScrollBar(new QScrollBar(Qt::Vertical, q));
        // The pointer must be reset along with the bar, since it would otherwise refer to a
        // deleted object.
        m_highlightScrollBar = nullptr;
    }
}

// Runs the current search over the whole document in the background for the marks on the scroll
// bar. An earlier search is dropped with its results first, so at most one watcher is in use.
// Matches arrive in onScrollBarSearchResults, and onScrollBarSearchFinished releases the watcher.
void TextEditorWidgetPrivate::startScrollBarSearch()
{
    if (!m_highlightScrollBar)
        return;
    m_highlightScrollBar->removeMarks(ScrollBarSearchResultCategory);
    m_searchResults.clear();
    if (m_searchWatcher) {
        // The signals are cut before the search is cancelled. A late one from the old search would
        // otherwise reach the slots, which read m_searchWatcher and would take the new search for
        // the old.
        m_searchWatcher->disconnect();
        m_searchWatcher->cancel();
        m_searchWatcher->deleteLater();
        m_searchWatcher = nullptr;
    }
    // Everything of the last search is gone by now, so an empty pattern leaves the bar without
    // search marks.
    if (m_searchExpr.pattern().isEmpty() || !m_document)
        return;

    adjustScrollBarMarkRange();
    m_searchWatcher = new QFutureWatcher<Utils::FileSearchResultList>(this);
    connect(m_searchWatcher, &QFutureWatcherBase::resultsReadyAt,
            this, &TextEditorWidgetPrivate::onScrollBarSearchResults);
    connect(m_searchWatcher, &QFutureWatcherBase::finished,
            this, &TextEditorWidgetPrivate::onScrollBarSearchFinished);
    // The search pauses while ten results wait to be handled, so it cannot run far ahead of the
    // editor.
    m_searchWatcher->setPendingResultsLimit(10);

    // The unsaved text is searched, not the file on disk.
    const QString fileName = m_document->filePath().toString();
    auto files = new Utils::FileListIterator(
                {fileName}, {const_cast<QTextCodec *>(m_document->codec())});
    // The text is handed over under the file's name, so the search finds it there when it comes to
    // that file. The copy is made now, and edits made while the search runs do not reach it.
    const QMap<QString, QString> contents{{fileName, m_document->plainText()}};
    const QTextDocument::FindFlags flags = Core::textDocumentFlagsForFindFlags(m_findFlags);
    const QString pattern = m_searchExpr.pattern();
    m_searchWatcher->setFuture(m_findFlags & Core::FindRegularExpression
                               ? Utils::searchFilesRegExp(pattern, files, flags, contents)
                               : Utils::searchFiles(pattern, files, flags, contents));
}

void TextEditorWidgetPrivate::onScrollBarSearchResults(int beginIndex, int endIndex)
{
    QVector<SearchResult> results;
    QTextDocument *doc = q->document();
    for (int index = beginIndex; index < endIndex; ++index) {
        // The signal gives a half-open range of indexes, and each result holds a batch of matches
        // rather than a single one.
        const Utils::FileSearchResultList batch = m_searchWatcher->resultAt(index);
        for (const Utils::FileSearchResult &result : batch) {
            // The text may have changed since the search took its copy.
            const QTextBlock block = doc->findBlockByNumber(result.lineNumber - 1);
            if (!block.isValid())
                continue;
            // The search reports line numbers from 1 and a column within the line. The position is
            // worked out against the document as it is now.
            const int start = block.position() + result.matchStart;
            if (inFindScope(start, start + result.matchLength))
                results.append({start, result.matchLength});
        }
    }
    // The matches are kept as well as marked, so that updateScrollBarMarks can put them back after
    // clearing the bar without a new search.
    m_searchResults += results;
    addScrollBarSearchMarks(results);
}

void TextEditorWidgetPrivate::onScrollBarSearchFinished()
{
    // The watcher is still sending the signal that led here, so it may not be deleted before
    // control returns to the event loop.
    m_searchWatcher->deleteLater();
    m_searchWatcher = nullptr;
}

void TextEditorWidgetPrivate::adjustScrollBarMarkRange()
{
    if (!m_highlightScrollBar)
        return;
    const qreal lineSpacing = QFontMetricsF(q->font()).lineSpacing();
    // A font without a line spacing gives no unit to measure in, and the divisions below would
    // fail.
    if (lineSpacing == 0)
        return;
    const qreal offset = q->contentOffset().y();
    // The bar counts in lines. A viewport 600 pixels high with an offset of 0 and a line spacing
    // of 15 shows 600 / 15 = 40 of them.
    m_highlightScrollBar->setVisibleSpan(float((q->viewport()->height() - offset) / lineSpacing));
    m_highlightScrollBar->setSpanOffset(float(offset / lineSpacing));
}

void TextEditorWidgetPrivate::updateScrollBarCurrentLineMark()
{
    if (!m_highlightCurrentLine || !m_highlightScrollBar)
        return;
    m_highlightScrollBar->removeMarks(ScrollBarCurrentLineCategory);
    // With a maximum of 0 all the text is in view and the position of the line needs no mark. The
    // old one has been removed already.
    if (m_highlightScrollBar->maximum() <= 0)
        return;
    const QTextCursor cursor = q->textCursor();
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(cursor.positionInBlock());
    // Marks count visual lines. For a block whose first line is 40 and a cursor on its third line,
    // index 2, the mark is at 42. The qMax falls back to the block's first line if the line number
    // is negative.
    m_highlightScrollBar->addMark(ScrollBarCurrentLineCategory,
                                  block.firstLineNumber() + qMax(0, line.lineNumber()));
}

void TextEditorWidgetPrivate::scheduleScrollBarMarksUpdate()
{
    if (m_scrollBarUpdateScheduled)
        return;
    // Many marks can change in one go, for example when a file is loaded. The flag folds all
    // requests up to the next turn of the event loop into one update.
    m_scrollBarUpdateScheduled = true;
    QTimer::singleShot(0, this, &TextEditorWidgetPrivate::updateScrollBarMarks);
}

void TextEditorWidgetPrivate::updateScrollBarMarks()
{
    // Cleared first, so that a request made from now on schedules a new update, and so that the
    // early return below does not leave scheduling blocked.
    m_scrollBarUpdateScheduled = false;
    if (!m_highlightScrollBar)
        return;
    // This removes the marks of every category, hence the current line and the stored search
    // results have to be added again along with the text marks.
    m_highlightScrollBar->clearMarks();
    updateScrollBarCurrentLineMark();
    addScrollBarSearchMarks(m_searchResults);
    if (!m_document)
        return;

    // A set for each category counts a line once, however many marks of that category are on it.
    QHash<Core::Id, QSet<int>> markLines;
    QTextDocument *doc = q->document();
    for (const TextMark *mark : m_document->marks()) {
        if (!mark->isVisible() || !TextMark::categoryHasColor(mark->category()))
            continue;
        m_highlightScrollBar->setCategoryPriority(mark->category(), mark->priority());
        // Marks number their lines from 1, blocks from 0. The line on the bar is a visual one and
        // can be further down, if blocks above are wrapped.
        const QTextBlock block = doc->findBlockByNumber(mark->lineNumber() - 1);
        if (block.isVisible())
            markLines[mark->category()].insert(block.firstLineNumber());
    }
    for (auto it = markLines.cbegin(), end = markLines.cend(); it != end; ++it) {
        m_highlightScrollBar->setCategoryColor(it.key(), TextMark::categoryColor(it.key()));
        m_highlightScrollBar->addMarks(it.key(), it.value());
    }
}

void TextEditorWidgetPrivate::addScrollBarSearchMarks(const QVector<SearchResult> &results)
{
    if (!m_highlightScrollBar)
        return;
    QSet<int> lines;
    QTextDocument *doc = q->document();
    for (const SearchResult &result : results) {
        const QTextBlock block = doc->findBlock(result.start);
        // A match in folded text has no line of its own on the bar. One whose position is past the
        // end of a shortened text has no block.
        if (!block.isValid() || !block.isVisible())
            continue;
        QTextLayout *layout = block.layout();
        const int relative = result.start - block.position();
        const int first = qMax(0, layout->lineForTextPosition(relative).lineNumber());
        const int last = qMax(first, layout->lineForTextPosition(relative + result.length)
                              .lineNumber());
        for (int line = first; line <= last; ++line)
            lines.insert(block.firstLineNumber() + line);
    }
    m_highlightScrollBar->addMarks(ScrollBarSearchResultCategory, lines);
}

} // namespace Internal

void TextEditorWidget::paintEvent(QPaintEvent *e)
{
    // Without a document there are no settings or marks to paint with, so the plain editor does
    // the painting.
    if (!d->m_document) {
        QPlainTextEdit::paintEvent(e);
        return;
    }
    d->paintTextArea(e);
}

// The auto-scroll and preview timers are handled here completely. The cursor timer also goes on to
// the base class, which ignores ids it does not know.
void TextEditorWidget::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == d->m_autoScrollTimer.timerId()) {
        d->autoScrollStep();
        return;
    }
    if (e->timerId() == d->m_foldedBlockTimer.timerId()) {
        d->showPendingFoldedBlockPreview();
        return;
    }
    if (e->timerId() == d->m_cursorFlashTimer.timerId()) {
        // Toggled here and set back to visible by restartCursorFlash; paintBlockSelection reads it
        // to show or leave out its cursor.
        d->m_cursorVisible = !d->m_cursorVisible;
        viewport()->update();
    }
    QPlainTextEdit::timerEvent(e);
}

bool TextEditorWidgetPrivate::keepsLayoutAt(int viewWidth) const
{
    // A layout width of 0 means that no layout has been recorded yet. With one made for 800
    // pixels, a view of 1000 can keep it and a view of 700 cannot.
    if (q->lineWrapMode() != QPlainTextEdit::NoWrap || m_layoutWidth <= 0
            || viewWidth < m_layoutWidth) {
        return false;
    }
    // The text option is checked as well as the widget's mode, since centred or right-aligned text
    // and text from right to left move with the width.
    const QTextOption option = q->document()->defaultTextOption();
    const Qt::Alignment horizontal = option.alignment() & Qt::AlignHorizontal_Mask;
    return option.wrapMode() == QTextOption::NoWrap
            && option.textDirection() == Qt::LeftToRight
            && (horizontal == 0 || horizontal == Qt::AlignLeft);
}

void TextEditorWidget::resizeEvent(QResizeEvent *e)
{
    // Left-aligned lines that never wrap look the same in any view at least as
    // wide as the one they were laid out for, and laying them out again gives
    // every block a layout of its own: a tenth of a second and 80 MB for a
    // file of 300,000 lines, at each width the view takes.
    const bool widthChanged = e->oldSize().width() != e->size().width();
    if (widthChanged && d->keepsLayoutAt(viewport()->width())) {
        // The base class lays the document out again when the old and the new width differ. This
        // event carries the new width as both, but the true old height, so scroll bars and the
        // rest are still adjusted.
        QResizeEvent sameWidth(e->size(), QSize(e->size().width(), e->oldSize().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
    } else {
        QPlainTextEdit::resizeEvent(e);
        if (widthChanged)
            d->m_layoutWidth = viewport()->width();
    }
    const QRect cr = contentsRect();
    // The rectangle is given for left to right and mirrored by visualRect, which puts the margin
    // on the right in a right-to-left interface.
    d->m_extraArea->setGeometry(QStyle::visualRect(layoutDirection(), cr,
                                                   QRect(cr.left(), cr.top(),
                                                         computeExtraAreaWidth(), cr.height())));
    // The height of the view decides how many lines the bar's marks span, and whether there is
    // anything to scroll, so both are brought up to date after the resize.
    d->adjustScrollBarMarkRange();
    d->updateScrollBarCurrentLineMark();
}

void TextEditorWidget::drawBlockText(QPainter &painter, const QTextBlock &block, QPointF offset,
                                     const QVector<QTextLayout::FormatRange> &selections,
                                     const QRect &clipRect) const
{
    // The cheaper ways are tried first. Each of them draws either everything needed or nothing at
    // all, so the block's whole layout can follow without drawing any text twice.
    if (!drawLongLine(painter, block, offset, selections, clipRect)
            && !drawShownParts(painter, block, offset, selections, clipRect))
        block.layout()->draw(&painter, offset, selections, clipRect);
}

bool TextEditorWidget::isSelectionShownInBlock(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return true;
}

bool TextEditorWidget::isFoldPlaceholderShown(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return true;
}

// An invalid colour makes paintFoldPlaceholder keep the pen the painter already has.
QColor TextEditorWidget::foldPlaceholderPenColor(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return QColor();
}

QString TextEditorWidget::foldPlaceholderText(const QTextBlock &block) const
{
    Q_UNUSED(block)
    return QStringLiteral("...");
}

// Shows the hidden text of a folded region on a rounded panel over the lines
// below its placeholder. The hidden blocks are laid out only for this.
void TextEditorWidget::paintFoldedBlockPreview(QPainter &painter, const QTextBlock &first,
                                               QPointF offset, const QRect &clip)
{
    const int margin = int(document()->documentMargin());
    qreal width = 0;
    qreal height = 0;
    QTextBlock block = first;
    for (; block.isValid() && !block.isVisible(); block = block.next()) {
        // The layout gives a hidden block no size, so each one is made visible while it is
        // measured.
        block.setVisible(true);
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            width = qMax(width, layout->lineAt(i).naturalTextWidth() + 2 * margin);
        height += blockBoundingRect(block).height();
        // Visibility and line count are put back at once. A line count left above zero would shift
        // the line numbers of all blocks after the fold, on which the lookups by line number
        // depend.
        block.setVisible(false);
        block.setLineCount(0);
    }
    // The first visible block, or an invalid one at the end of the document. It bounds the drawing
    // loop, which walks the same blocks again.
    const QTextBlock end = block;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel shift and antialiasing are for the panel's outline. The restore below undoes
    // them before the text is drawn.
    painter.translate(0.5, 0.5);
    const QTextCharFormat disabled = d->m_document->fontSettings()
            .toTextCharFormat(C_DISABLED_CODE);
    // Without a background for disabled code the panel takes the base colour, so that it covers
    // the lines under it in any case.
    painter.setBrush(disabled.hasProperty(QTextFormat::BackgroundBrush) ? disabled.background()
                                                                        : palette().base());
    painter.drawRoundedRect(QRectF(offset.x(), offset.y(), width, height), 3, 3);
    painter.restore();

    for (block = first; block.isValid() && block != end; block = block.next()) {
        block.setVisible(true);
        // The height is taken while the block is visible, which also lays it out for the draw that
        // follows, and is kept because the block is hidden again before the offset moves on.
        const qreal blockHeight = blockBoundingRect(block).height();
        block.layout()->draw(&painter, offset, {}, clip);
        block.setVisible(false);
        block.setLineCount(0);
        offset.ry() += blockHeight;
    }
}

} // namespace TextEditor
