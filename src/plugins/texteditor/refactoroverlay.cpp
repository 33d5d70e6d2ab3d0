/*
 * Draws icons behind places in the text and finds them again under the mouse. paint() hands its
 * markers one by one to paintMarker(), which stores the icon's rectangle in the marker for
 * markerAt() to search. New markers therefore need a paint before they can be hit.
 */
#include "refactoroverlay.h"

#include "editorgeometry.h"
#include "textdocumentlayout.h"
#include "texteditorwidget.h"

#include <QPainter>
#include <QTextBlock>

namespace TextEditor {

using Internal::EditorGeometry;

namespace {

// Blocks this far outside the clip are not painted.
const int clipMargin = 10;

} // namespace

RefactorOverlay::RefactorOverlay(TextEditorWidget *editor)
    : QObject(editor)
    , m_editor(editor)
    , m_icon(QStringLiteral(":/texteditor/images/refactormarker.png"))
{
}

RefactorMarker RefactorOverlay::markerAt(const QPoint &pos) const
{
    for (const RefactorMarker &marker : m_markers) {
        if (marker.rect.contains(pos))
            return marker;
    }
    // A marker with a null cursor, so callers test isNull() for a miss.
    return {};
}

void RefactorOverlay::paint(QPainter *painter, const QRect &clip)
{
    m_maxWidth = 0;
    for (const RefactorMarker &marker : qAsConst(m_markers))
        paintMarker(marker, painter, clip);

    // The horizontal scroll range has to cover the icons.
    if (auto layout = qobject_cast<TextDocumentLayout *>(m_editor->document()->documentLayout()))
        layout->setRequiredWidth(m_maxWidth);
}

void RefactorOverlay::paintMarker(const RefactorMarker &marker, QPainter *painter,
                                  const QRect &clip)
{
    // A null cursor has no place in the text.
    if (marker.isNull())
        return;

    const QPointF offset = EditorGeometry::offsetOf(m_editor);
    const QRectF geometry = EditorGeometry::geometryOf(m_editor, marker.cursor.block())
                                .translated(offset);
    if (geometry.top() > clip.bottom() + clipMargin
            || geometry.bottom() < clip.top() - clipMargin) {
        return;
    }

    const QRect cursorRect = m_editor->cursorRect(marker.cursor);
    const QIcon icon = marker.icon.isNull() ? m_icon : marker.icon;
    // At most a space and 2 pixels wide and as tall as the cursor. With a space of 8 and a height
    // of 17 a large square image is drawn 10 by 10.
    const QSize proposedSize(m_editor->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 2,
                             cursorRect.height());
    const QSize actualSize = icon.actualSize(proposedSize);

    const QRect iconRect(cursorRect.topRight(), actualSize);
    marker.rect = iconRect;
    icon.paint(painter, iconRect);

    // Subtracting the offset leads from viewport to document coordinates: an icon 10 wide at 200
    // with an offset of -50 needs a width of 260.
    m_maxWidth = qMax(m_maxWidth, int(iconRect.left() + actualSize.width() - offset.x()));
}

} // namespace TextEditor
