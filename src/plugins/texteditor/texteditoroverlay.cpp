/*
 * Draws outlines around ranges of text and keeps the texts of related ranges equal. A range is
 * held as two text cursors, which move with edits of the document, so its shape is computed anew
 * for each painting: lineRects() collects line rectangles, outlinePoints() walks around them,
 * roundedPath() smooths the corners, and the painting methods stroke or fill the result. Geometry
 * is worked out in content coordinates and moved into the viewport at the end. For linked editing,
 * selections are added first, then grouped or given manglers, since both tables refer to indexes
 * in the selection list.
 */
#include "texteditoroverlay.h"

#include "editorgeometry.h"
#include "longlinelayout.h"
#include "textdocumentlayout.h"
#include "snippets/namemangler.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace TextEditor::Internal {

namespace {

const int segmentWidth = 16; // the mark of a line with nothing to outline

struct LineWalk
{
    const QPlainTextEdit *editor;
    qreal offsetY;
    int viewportHeight;
    int borderWidth;
};

// A block's lines as the outlines walk them. A long line is never laid out
// whole and has no lines of its own: it is one line its measured model places.
class BlockLines
{
public:
    explicit BlockLines(const QTextBlock &block)
        : m_block(block)
        , m_layout(block.layout())
        , m_documentLayout(qobject_cast<TextDocumentLayout *>(block.document()->documentLayout()))
        , m_longLine(m_documentLayout ? m_documentLayout->longLine(block) : nullptr)
    {}

    int count() const { return m_longLine ? 1 : m_layout->lineCount(); }
    int lineOf(int position) const
    {
        return m_longLine ? 0 : m_layout->lineForTextPosition(position).lineNumber();
    }
    QRectF rect(int line) const
    {
        if (!m_longLine)
            return m_layout->lineAt(line).naturalTextRect();
        // Every caller sets the left edge; asking where the line starts
        // would lay out a part of it for nothing.
        return QRectF(0, 0, m_longLine->width(), m_longLine->lineHeight());
    }
    qreal x(int line, int position) const
    {
        return m_longLine ? m_documentLayout->longLineX(m_block, position)
                          : m_layout->lineAt(line).cursorToX(position);
    }

private:
    const QTextBlock m_block;
    const QTextLayout *m_layout;
    // Must stay declared before m_longLine, whose initialiser reads it: members are initialised in
    // the order of their declaration.
    const TextDocumentLayout *m_documentLayout;
    const LongLineLayout *m_longLine;
};

// The rectangles, in content coordinates, of the lines the range covers.
QVector<QRectF> lineRects(const LineWalk &walk, const QTextCursor &begin, const QTextCursor &end)
{
    QVector<QRectF> rects;
    const QTextDocument *document = walk.editor->document();

    if (begin.position() == end.position()) {
        const QTextBlock block = begin.block();
        const QPointF topLeft = EditorGeometry::geometryOf(walk.editor, block).topLeft();
        const BlockLines lines(block);
        if (lines.count() == 0)
            return rects;
        const int line = lines.lineOf(begin.positionInBlock());
        QRectF rect = lines.rect(line);
        // An empty range becomes a caret-like box two border widths wide: x 40 with a border of 1
        // spans 39 to 41.
        const int x = int(lines.x(line, begin.positionInBlock()));
        rect.setLeft(x - walk.borderWidth);
        rect.setRight(x + walk.borderWidth);
        rects.append(rect.translated(topLeft));
        return rects;
    }

    QTextBlock block = begin.block();
    const int firstVisible = EditorGeometry::firstVisibleOf(walk.editor).blockNumber();
    // Blocks far above the viewport are skipped: with block 100 first visible and a range from
    // block 10, the walk starts at 96. The few extra blocks normally keep the substitute top edge
    // out of sight.
    if (block.blockNumber() < firstVisible - 4)
        block = document->findBlockByNumber(firstVisible - 4);

    // True from the first visible block of the walk until the end block. The start column applies
    // only if that first block is the range's own; after a skip or a folded beginning the shape
    // starts at column 0.
    bool inSelection = false;
    for (; block.isValid() && block.blockNumber() <= end.blockNumber(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF geometry = EditorGeometry::geometryOf(walk.editor, block);
        const QPointF topLeft = geometry.topLeft();
        const BlockLines lines(block);
        if (lines.count() == 0)
            continue;

        int line = 0;
        bool edgeBlock = false;
        int beginChar = 0;
        if (!inSelection) {
            if (block == begin.block()) {
                beginChar = begin.positionInBlock();
                line = lines.lineOf(beginChar);
                edgeBlock = true;
            }
            inSelection = true;
        }

        int lastLine = lines.count() - 1;
        int endChar = 0;
        if (block == end.block()) {
            endChar = end.positionInBlock();
            lastLine = lines.lineOf(endChar);
            inSelection = false;
            edgeBlock = true;
        } else {
            // Trailing white space, the separator included, is not outlined.
            endChar = block.length();
            // A line of foo and two blanks has length 6 with the separator, and endChar stops at
            // 3; a blank line ends at 0 and goes to the branch below.
            while (endChar > beginChar
                   && document->characterAt(block.position() + endChar - 1).isSpace()) {
                --endChar;
            }
        }

        if (beginChar < endChar) {
            // In a wrapped block the range's columns bound the first and last line, while the
            // lines between keep their natural width.
            QRectF rect = lines.rect(line);
            rect.setLeft(lines.x(line, beginChar));
            if (line == lastLine)
                rect.setRight(lines.x(line, endChar));
            rects.append(rect.translated(topLeft));
            for (int i = line + 1; i <= lastLine; ++i) {
                rect = lines.rect(i);
                if (i == lastLine)
                    rect.setRight(lines.x(i, endChar));
                rects.append(rect.translated(topLeft));
            }
        } else {
            // No visible text is covered here. Inside the range the mark lines up with the left
            // edge of the rectangle above, less topLeft.x() because the translation adds it back.
            // A range that starts here has its mark at the start column; one that ends at column 0
            // covers nothing of the line and stops the walk.
            qreal left = 0;
            if (!edgeBlock && !rects.isEmpty())
                left = rects.last().left() - topLeft.x();
            else if (inSelection)
                left = lines.x(line, beginChar);
            else if (endChar == 0)
                break;
            else
                left = lines.x(line, endChar) - segmentWidth;
            QRectF rect = lines.rect(line);
            rect.setLeft(left);
            rect.setRight(left + segmentWidth);
            rects.append(rect.translated(topLeft));
        }

        // Either the end block has been handled or the walk is over two viewport heights down:
        // with a height of 600, a block at 1210 is the last one.
        if (!inSelection || geometry.top() + walk.offsetY > 2 * walk.viewportHeight)
            break;
    }
    return rects;
}

// The corners of the outline around the stacked line rectangles, clockwise.
QVector<QPointF> outlinePoints(const QVector<QRectF> &rects, int margin)
{
    // The list must not be empty. With one rectangle, first and last are the same and both loops
    // are idle.
    const int m = margin;
    const int n = rects.size();
    const QRectF &first = rects.first();
    const QRectF &last = rects.last();

    QVector<QPointF> points;
    // Starting in the middle of the top edge lets roundedPath() open and close the path on a
    // straight piece instead of at a corner.
    points += QPointF((first.left() + first.right()) / 2, first.top() - m);
    points += QPointF(first.right() + m + 1, first.top() - m);
    points += QPointF(first.right() + m + 1, first.bottom());
    for (int i = 1; i < n - 1; ++i) {
        // An inner line reaches as far as the widest of itself and its neighbours: right edges
        // 100, 60 and 120 put the middle one at 120, so a short line between longer ones cuts no
        // notch. The left side does the same with the minimum.
        const qreal x = std::max({rects.at(i - 1).right(), rects.at(i).right(),
                                  rects.at(i + 1).right()}) + m;
        points += QPointF(x + 1, rects.at(i).top());
        points += QPointF(x + 1, rects.at(i).bottom());
    }
    points += QPointF(last.right() + m + 1, last.top());
    points += QPointF(last.right() + m + 1, last.bottom() + m);
    points += QPointF(last.left() - m, last.bottom() + m);
    points += QPointF(last.left() - m, last.top());
    for (int i = n - 2; i > 0; --i) {
        const qreal x = std::min({rects.at(i - 1).left(), rects.at(i).left(),
                                  rects.at(i + 1).left()}) - m;
        points += QPointF(x, rects.at(i).bottom());
        points += QPointF(x, rects.at(i).top());
    }
    points += QPointF(first.left() - m, first.bottom());
    points += QPointF(first.left() - m, first.top() - m);
    return points;
}

// Long straight edges keep their length; the corners are rounded off.
QPainterPath roundedPath(QVector<QPointF> points)
{
    QPainterPath path;
    path.moveTo(points.first());
    points += points.first();
    QPointF previous = points.first();
    int i = 1;
    // A long edge is walked in steps of 4 until 8 or less remain; then half of the rest is drawn
    // and the end point becomes the next control point. For an edge of 20 the stops are 4, 8, 12
    // and 16, and the curve around 20 ends 4 along the next edge if that is long too. The index
    // moves on only when a point is reached.
    while (i < points.size()) {
        const QPointF point = points.at(i);
        if (point.y() == previous.y() && qAbs(point.x() - previous.x()) > 8) {
            const QPointF corner(point.x() > previous.x() ? previous.x() + 4 : previous.x() - 4,
                                 previous.y());
            path.quadTo(previous, corner);
            previous = corner;
        } else if (point.x() == previous.x() && qAbs(point.y() - previous.y()) > 8) {
            const QPointF corner(previous.x(),
                                 point.y() > previous.y() ? previous.y() + 4 : previous.y() - 4);
            path.quadTo(previous, corner);
            previous = corner;
        } else {
            path.quadTo(previous, (previous + point) / 2);
            previous = point;
            ++i;
        }
    }
    path.closeSubpath();
    return path;
}

} // namespace

TextEditorOverlay::TextEditorOverlay(QPlainTextEdit *editor)
    : QObject(editor)
    , m_editor(editor)
    , m_viewport(editor->viewport())
{
}

void TextEditorOverlay::update()
{
    m_viewport->update();
}

void TextEditorOverlay::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (!m_selections.isEmpty())
        update();
}

void TextEditorOverlay::clear()
{
    if (m_selections.isEmpty())
        return;
    m_selections.clear();
    m_firstSelectionOriginalBegin = -1;
    m_equivalentSelections.clear();
    m_manglers.clear();
    if (m_visible)
        update();
}

void TextEditorOverlay::addOverlaySelection(int begin, int end, const QColor &foreground,
                                            const QColor &background, uint flags)
{
    // A reversed range is dropped silently; an empty one is kept and shows as a narrow box.
    if (end < begin)
        return;

    QTextDocument *document = m_editor->document();
    OverlaySelection selection;
    selection.begin = QTextCursor(document);
    selection.begin.setPosition(begin);
    selection.end = QTextCursor(document);
    selection.end.setPosition(end);
    selection.foreground = foreground;
    selection.background = background;
    // paintOrder() compares the current length with this one; after an edit that changes it, the
    // selection is no longer drawn.
    if (flags & FixedLength)
        selection.fixedLength = end - begin;
    selection.dropShadow = flags & DropShadow;
    // Text inserted exactly at the start then joins the selection: with a begin of 10, typing at
    // 10 leaves it at 10 instead of pushing it behind the new text.
    if (flags & ExpandAtStart)
        selection.begin.setKeepPositionOnInsert(true);

    // New begins are compared with the first selection alone; an earlier one is reported but still
    // added.
    if (m_selections.isEmpty())
        m_firstSelectionOriginalBegin = begin;
    else if (begin < m_firstSelectionOriginalBegin)
        qWarning() << "overlay selections not in order";

    m_selections.append(selection);
    if (m_visible)
        update();
}

void TextEditorOverlay::addOverlaySelection(const QTextCursor &cursor, const QColor &foreground,
                                            const QColor &background, uint flags)
{
    addOverlaySelection(cursor.selectionStart(), cursor.selectionEnd(), foreground, background,
                        flags);
}

QPainterPath TextEditorOverlay::createSelectionPath(const QTextCursor &begin,
                                                    const QTextCursor &end,
                                                    const QRect &clip) const
{
    if (begin.isNull() || end.isNull() || begin.position() > end.position())
        return QPainterPath();

    const QPointF offset = EditorGeometry::offsetOf(m_editor);
    const QRectF beginGeometry = EditorGeometry::geometryOf(m_editor, begin.block());
    const QRectF endGeometry = EditorGeometry::geometryOf(m_editor, end.block());
    // The test by whole blocks, with 10 pixels to spare, avoids walking the lines of a shape that
    // cannot reach the clip.
    if (beginGeometry.top() + offset.y() > clip.bottom() + 10
        || endGeometry.bottom() + offset.y() < clip.top() - 10) {
        return QPainterPath();
    }

    const LineWalk walk{m_editor, offset.y(), m_viewport->height(), m_borderWidth};
    const QVector<QRectF> rects = lineRects(walk, begin, end);
    if (rects.isEmpty())
        return QPainterPath();

    return roundedPath(outlinePoints(rects, m_borderWidth / 2)).translated(offset);
}

// A shape within one line gets a gradient made from its outline colour.
QBrush TextEditorOverlay::fillBrush(const OverlaySelection &selection, const QRectF &bounds) const
{
    // An invalid background means no fill. For the gradient it need only be valid; its own colour
    // is used for shapes over several blocks or with alpha off.
    if (!selection.background.isValid())
        return QBrush();

    if (m_alphaEnabled && selection.begin.block() == selection.end.block()) {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        QColor top = selection.foreground.lighter(150);
        top.setAlpha(20);
        QColor bottom = selection.foreground;
        bottom.setAlpha(80);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        return QBrush(gradient);
    }
    QColor color = selection.background;
    if (m_alphaEnabled)
        color.setAlpha(50);
    return QBrush(color);
}

void TextEditorOverlay::paintSelection(QPainter *painter, const OverlaySelection &selection)
{
    const QPainterPath path = createSelectionPath(selection.begin, selection.end,
                                                  m_viewport->rect());
    if (path.isEmpty())
        return;
    painter->save();

    QColor penColor = selection.foreground;
    if (m_alphaEnabled)
        penColor.setAlpha(220);
    QPen pen(penColor, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

    // With the half-pixel shift, a one-pixel antialiased stroke on a whole coordinate fills one
    // row of pixels instead of half-covering two.
    painter->translate(-.5, -.5);
    const QBrush brush = fillBrush(selection, path.controlPointRect());
    painter->setRenderHint(QPainter::Antialiasing);

    if (selection.dropShadow) {
        // The clip leaves out the shape itself, so the shadow does not darken its translucent
        // fill; the inner save and restore end the clip before the outline is drawn.
        painter->save();
        const QPainterPath shadow = path.translated(m_dropShadowWidth, m_dropShadowWidth);
        QPainterPath outside;
        outside.addRect(m_viewport->rect());
        painter->setClipPath(outside - path);
        painter->fillPath(shadow, QColor(0, 0, 0, 100));
        painter->restore();
    }

    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawPath(path);
    painter->restore();
}

void TextEditorOverlay::fillSelection(QPainter *painter, const OverlaySelection &selection,
                                      const QColor &color)
{
    const QPainterPath path = createSelectionPath(selection.begin, selection.end,
                                                  m_viewport->rect());
    if (path.isEmpty())
        return;
    painter->save();
    painter->translate(-.5, -.5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, color);
    painter->restore();
}

// Shadowed shapes go last so that they lie on top; within a pass an earlier
// selection lies on top of a later one. A fixed-length selection whose length
// changed is left out.
QVector<int> TextEditorOverlay::paintOrder() const
{
    // With three selections of which the second has a shadow, the order is 2, 0, 1. A negative
    // fixedLength means that any length is accepted.
    QVector<int> order;
    for (const bool shadowed : {false, true}) {
        for (int i = m_selections.size() - 1; i >= 0; --i) {
            const OverlaySelection &selection = m_selections.at(i);
            const int length = selection.end.position() - selection.begin.position();
            if (selection.dropShadow == shadowed
                && (selection.fixedLength < 0 || selection.fixedLength == length)) {
                order.append(i);
            }
        }
    }
    return order;
}

// Visibility is not checked here, so the caller must do so for a hidden overlay.
void TextEditorOverlay::paint(QPainter *painter, const QRect &clip)
{
    Q_UNUSED(clip)
    // Selections below the last visible block are not asked for their
    // geometry: that would lay out every block they are in.
    const QPointF offset = EditorGeometry::offsetOf(m_editor);
    QTextBlock block = EditorGeometry::firstVisibleOf(m_editor);
    qreal top = offset.y();
    int lastVisible = block.blockNumber();
    // Heights are added from the first visible block until the viewport is filled, which yields
    // lastVisible; a selection may begin one block further down and still be painted.
    while (block.isValid() && top <= m_viewport->height()) {
        lastVisible = block.blockNumber();
        top += m_editor->document()->documentLayout()->blockBoundingRect(block).height();
        block = block.next();
    }
    for (const int index : paintOrder()) {
        if (m_selections.at(index).begin.blockNumber() > lastVisible + 1)
            continue;
        paintSelection(painter, m_selections.at(index));
    }
}

void TextEditorOverlay::fill(QPainter *painter, const QColor &color, const QRect &clip)
{
    Q_UNUSED(clip)
    for (const int index : paintOrder())
        fillSelection(painter, m_selections.at(index), color);
}

int TextEditorOverlay::indexOfSelectionAt(const QTextCursor &cursor) const
{
    const int position = cursor.position();
    for (int i = 0; i < m_selections.size(); ++i) {
        const OverlaySelection &selection = m_selections.at(i);
        // Both ends count as inside, so a cursor just behind the last character still hits. Where
        // selections touch, the lower index wins: with 5 to 8 and 8 to 12, position 8 gives the
        // first.
        if (selection.begin.position() <= position && position <= selection.end.position())
            return i;
    }
    return -1;
}

bool TextEditorOverlay::containsCursor(const QTextCursor &cursor) const
{
    return indexOfSelectionAt(cursor) != -1;
}

bool TextEditorOverlay::firstSelectionMoved() const
{
    if (m_firstSelectionOriginalBegin == -1 || m_selections.isEmpty())
        return false;
    // The begin cursor moves with edits ahead of it, so a difference shows that the text before
    // the selection has grown or shrunk.
    return m_selections.first().begin.position() != m_firstSelectionOriginalBegin;
}

QTextCursor TextEditorOverlay::cursorForSelection(int index) const
{
    const OverlaySelection &selection = m_selections.at(index);
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(selection.begin.position());
    cursor.setPosition(selection.end.position(), QTextCursor::KeepAnchor);
    return cursor;
}

QString TextEditorOverlay::selectionText(int index) const
{
    return cursorForSelection(index).selectedText();
}

void TextEditorOverlay::groupEquivalentSelections()
{
    // The table has one entry per selection at this moment, and each entry lists the whole group,
    // its own index included. Case is ignored: foo, Foo and bar give a group of 0 and 1 and one of
    // 2. Selections added later have no entry until this runs again.
    m_equivalentSelections = QVector<QList<int>>(m_selections.size());

    QMultiMap<QString, int> indexesByText;
    for (int i = 0; i < m_selections.size(); ++i)
        indexesByText.insert(selectionText(i).toLower(), i);

    const QStringList texts = indexesByText.uniqueKeys();
    for (const QString &text : texts) {
        const QList<int> group = indexesByText.values(text);
        for (const int index : group)
            m_equivalentSelections[index] = group;
    }
}

void TextEditorOverlay::replaceSelectionText(int index, const QString &text)
{
    QTextCursor cursor = cursorForSelection(index);
    // Joining the previous edit block makes one undo step take back this change together with the
    // edit before it.
    cursor.joinPreviousEditBlock();
    // Once the text is removed, the stored begin and end meet at one position. A begin set with
    // ExpandAtStart stays there when the new text goes in; another moves behind it together with
    // the end, which leaves the selection empty.
    cursor.removeSelectedText();
    cursor.insertText(text);
    cursor.endEditBlock();
}

// The tables are skipped where they do not cover a selection: the editor
// groups and sets the manglers after adding, but nothing makes it so.
void TextEditorOverlay::syncEquivalentSelections(const QTextCursor &cursor)
{
    const int index = indexOfSelectionAt(cursor);
    if (index < 0 || index >= m_equivalentSelections.size())
        return;

    // The selection at the cursor is the model: after typing turns count into counts there, the
    // rest of its group is set to counts as well, letter case included.
    const QString text = selectionText(index);
    const QList<int> group = m_equivalentSelections.at(index);
    for (const int other : group) {
        if (other == index || other < 0 || other >= m_selections.size())
            continue;
        if (selectionText(other) != text)
            replaceSelectionText(other, text);
    }
}

void TextEditorOverlay::setNameManglers(const QList<const NameMangler *> &manglers)
{
    // The pointers are kept as given and used in applyNameManglers(), so the manglers must live
    // until the list is replaced or cleared.
    m_manglers = manglers;
}

void TextEditorOverlay::applyNameManglers()
{
    // Manglers and selections pair up by index; a surplus on either side and null entries are
    // passed over, and a selection whose text would not change is not edited.
    const int count = std::min(m_manglers.size(), m_selections.size());
    for (int i = 0; i < count; ++i) {
        const NameMangler *mangler = m_manglers.at(i);
        if (!mangler)
            continue;
        const QString text = selectionText(i);
        const QString mangled = mangler->mangle(text);
        if (mangled != text)
            replaceSelectionText(i, mangled);
    }
}

} // namespace TextEditor::Internal
