// Refactor markers and hover of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "autocompleter.h"
#include "basehoverhandler.h"
#include "behaviorsettings.h"
#include "circularclipboard.h"
#include "circularclipboardassist.h"
#include "codecselector.h"
#include "codeassist/assistinterface.h"
#include "completionsettings.h"
#include "extraencodingsettings.h"
#include "fontsettings.h"
#include "generichighlighter/highlightdefinition.h"
#include "generichighlighter/highlighter.h"
#include "generichighlighter/highlightersettings.h"
#include "generichighlighter/manager.h"
#include "icodestylepreferences.h"
#include "indenter.h"
#include "marginsettings.h"
#include "refactoroverlay.h"
#include "selectionhtml.h"
#include "snippets/snippet.h"
#include "storagesettings.h"
#include "syntaxhighlighter.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "textdocumentlayout.h"
#include "texteditextraarea.h"
#include "texteditoroverlay.h"
#include "texteditorsettings.h"
#include "texteditoranimator.h"
#include "textmark.h"
#include "textstyles.h"
#include "typingsettings.h"

#include <aggregation/aggregate.h>
#include <core/find/basetextfind.h>
#include <core/find/highlightscrollbar.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/infobar.h>
#include <utils/linecolumnlabel.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/theme.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolBar>

#include <algorithm>
#include <iterator>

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
