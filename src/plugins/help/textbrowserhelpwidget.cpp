#include "textbrowserhelpwidget.h"

#include "localhelpmanager.h"
#include "textbrowserhelpviewer.h"

#include <core/find/findplugin.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolTip>

#include <cmath>

namespace Help::Internal {

static const int maxZoom = 10;
static const int minZoom = -5;

TextBrowserHelpWidget::TextBrowserHelpWidget(TextBrowserHelpViewer *parent)
    : QTextBrowser(parent)
    , m_viewer(parent)
{
    installEventFilter(this);
    document()->setDocumentMargin(8);
}

QVariant TextBrowserHelpWidget::loadResource(int type, const QUrl &name)
{
    if (type >= QTextDocument::UserResource)
        return QByteArray();
    // Inline pictures, as on the error page, are decoded by the document.
    if (name.scheme() == QLatin1String("data"))
        return QVariant();
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    // The blank page is in no collection; it must not come out as the error
    // page. Some text, or the browser warns about a missing document.
    if (type == QTextDocument::HtmlResource && url == QUrl(QLatin1String("about:blank")))
        return QString::fromLatin1("<html><body></body></html>");
    return LocalHelpManager::helpData(url).data;
}

QString TextBrowserHelpWidget::linkAt(const QPoint &pos)
{
    const QString anchor = anchorAt(pos);
    if (anchor.isEmpty())
        return QString();
    QString link = source().resolved(QUrl(anchor)).toString();
    if (link.startsWith(QLatin1Char('#'))) {
        const QString current = source().toString();
        link.prepend(current.left(current.indexOf(QLatin1Char('#'))));
    }
    return link;
}

void TextBrowserHelpWidget::zoomBy(int steps)
{
    fontChangeForced = true;
    if (steps > 0)
        zoomIn(steps);
    else if (steps < 0)
        zoomOut(-steps);
    fontChangeForced = false;
}

void TextBrowserHelpWidget::scaleUp()
{
    if (zoomCount >= maxZoom)
        return;
    zoomBy(1);
    ++zoomCount;
}

void TextBrowserHelpWidget::scaleDown()
{
    if (zoomCount <= minZoom)
        return;
    zoomBy(-1);
    --zoomCount;
}

void TextBrowserHelpWidget::resetScale()
{
    zoomBy(-zoomCount);
    zoomCount = 0;
}

void TextBrowserHelpWidget::setScale(qreal scale)
{
    // A stored zoom of "nan" or "inf" must not leave the page unreadable.
    if (!std::isfinite(scale))
        scale = 0;
    const int wanted = scale > maxZoom ? maxZoom : int(qMax(qreal(minZoom), scale));
    zoomBy(wanted - zoomCount);
    zoomCount = wanted;
}

void TextBrowserHelpWidget::setViewerFont(const QFont &font)
{
    fontChangeForced = true;
    setFont(font);
    fontChangeForced = false;
    // The zoom step counts from the viewer's font: keep it on the new one.
    zoomBy(zoomCount);
}

void TextBrowserHelpWidget::openAsNewPage(const QUrl &url)
{
    if (!url.isEmpty() && url.isValid())
        emit m_viewer->newPageRequested(url);
}

bool TextBrowserHelpWidget::eventFilter(QObject *obj, QEvent *event)
{
    if (obj != this)
        return QTextBrowser::eventFilter(obj, event);

    switch (event->type()) {
    case QEvent::FontChange:
        // Only the viewer's own font and zoom reach the page.
        return !fontChangeForced;
    case QEvent::KeyPress: {
        auto keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->text() != QLatin1String("/"))
            break;
        keyEvent->accept();
        if (Core::FindPlugin *find = Core::FindPlugin::instance())
            find->showFindToolBar(Core::FindPlugin::ForwardDirection);
        return true;
    }
    case QEvent::ToolTip: {
        auto helpEvent = static_cast<QHelpEvent *>(event);
        // The viewport passes its tool tip requests on to this widget.
        const QString link = linkAt(viewport()->mapFrom(this, helpEvent->pos()));
        // The link comes from the help file: shown as text, never as markup.
        QToolTip::showText(helpEvent->globalPos(),
                           link.isEmpty() ? QString()
                                          : QLatin1String("<p style=\"white-space:pre\">")
                                                + link.toHtmlEscaped() + QLatin1String("</p>"),
                           this);
        return true;
    }
    default:
        break;
    }
    return QTextBrowser::eventFilter(obj, event);
}

void TextBrowserHelpWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(QString(), nullptr);
    const QUrl link(linkAt(event->pos()));
    QAction *copyLinkAction = nullptr;

    if (!link.isEmpty() && link.isValid()) {
        QAction *action = menu.addAction(tr("Open Link"));
        connect(action, &QAction::triggered, this, [this, link] {
            if (!link.isEmpty() && link.isValid())
                QTextBrowser::setSource(link);
        });
        if (newPageActionVisible) {
            action = menu.addAction(QCoreApplication::translate("HelpViewer",
                                                                "Open Link as New Page"));
            connect(action, &QAction::triggered, this, [this, link] { openAsNewPage(link); });
        }
        copyLinkAction = menu.addAction(tr("Copy Link"));
    } else if (!textCursor().selectedText().isEmpty()) {
        connect(menu.addAction(tr("Copy")), &QAction::triggered, this, &QTextEdit::copy);
    } else {
        connect(menu.addAction(tr("Reload")), &QAction::triggered, this, &QTextBrowser::reload);
    }

    QAction *chosen = menu.exec(event->globalPos());
    if (copyLinkAction && chosen == copyLinkAction)
        QApplication::clipboard()->setText(link.toString());
}

void TextBrowserHelpWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_viewer->handleHistoryMouseButtons(event))
        return;

    const bool controlPressed = event->modifiers() & Qt::ControlModifier;
    if (controlPressed || event->button() == Qt::MiddleButton) {
        const QString link = linkAt(event->pos());
        if (!link.isEmpty()) {
            openAsNewPage(QUrl(link));
            return;
        }
    }
    QTextBrowser::mouseReleaseEvent(event);
}

void TextBrowserHelpWidget::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() != Qt::ControlModifier) {
        // The text edit would zoom by setting its font: the font guard hides
        // that from the page, and the next zoom step would add it all at once.
        if (event->modifiers() & Qt::ControlModifier)
            QAbstractScrollArea::wheelEvent(event);
        else
            QTextBrowser::wheelEvent(event);
        return;
    }
    event->accept();
    if (event->angleDelta().y() > 0)
        scaleUp();
    else
        scaleDown();
}

} // namespace Help::Internal
