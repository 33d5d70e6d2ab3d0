// Refactor markers and hover of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "basehoverhandler.h"
#include "refactoroverlay.h"

#include <utils/orbassert.h>
#include <utils/tooltip.h>

#include <QHelpEvent>

namespace TextEditor {

using namespace Internal;

// refactor markers and hover

RefactorMarkers TextEditorWidget::refactorMarkers() const
{
    return d->m_refactorOverlay ? d->m_refactorOverlay->markers() : RefactorMarkers();
}

void TextEditorWidget::setRefactorMarkers(const RefactorMarkers &markers)
{
    ORB_ASSERT(d->m_refactorOverlay, return);
    // Both the places the icons leave and the ones they go to are repainted.
    const RefactorMarkers oldMarkers = d->m_refactorOverlay->markers();
    for (const RefactorMarker &marker : oldMarkers)
        emit requestBlockUpdate(marker.cursor.block());
    d->m_refactorOverlay->setMarkers(markers);
    for (const RefactorMarker &marker : markers)
        emit requestBlockUpdate(marker.cursor.block());
}

namespace Internal {

bool TextEditorWidgetPrivate::showRefactorMarkerToolTip(const QHelpEvent *event)
{
    const RefactorMarker marker = refactorMarkerAt(event->pos());
    if (marker.isNull() || marker.tooltip.isEmpty())
        return false;
    Utils::ToolTip::show(event->globalPos(), marker.tooltip, q->viewport(), QString(),
                         marker.rect);
    return true;
}

QString TextEditorWidgetPrivate::hoverContextHelpId()
{
    if (m_contextHelpId.isEmpty() && !m_hoverHandlers.isEmpty())
        m_contextHelpId = m_hoverHandlers.first()->contextHelpId(q, q->textCursor().position());
    return m_contextHelpId;
}

} // namespace Internal

} // namespace TextEditor
