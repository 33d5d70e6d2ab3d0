/*
 * Shows the help contents as a tree and reports the chosen link through linkActivated(), whose
 * flag asks for a new page. Plain activation, the context menu, and Ctrl+left or middle clicks all
 * end in that signal. The model belongs to the shared help engine; this widget only displays it.
 */
#include "contentwindow.h"

#include "localhelpmanager.h"
#include "qhelpcontentwidget.h"
#include "qhelpengine.h"

#include <utils/itemviews.h>

#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Help::Internal;

ContentWindow::ContentWindow()
    : m_contentModel(LocalHelpManager::sharedHelpEngine().contentModel())
{
    m_contentWidget = new Utils::NavigationTreeView(this);
    m_contentWidget->setModel(m_contentModel);
    m_contentWidget->setProperty("ActivationMode", true);
    m_contentWidget->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport, so the filter on the tree alone would
    // miss the clicks that eventFilter() looks for.
    m_contentWidget->viewport()->installEventFilter(this);
    m_contentWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(m_contentWidget);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentWidget);

    connect(m_contentWidget, &QWidget::customContextMenuRequested,
            this, &ContentWindow::showContextMenu);
    connect(m_contentWidget, &QAbstractItemView::activated, this, &ContentWindow::itemActivated);
}

ContentWindow::~ContentWindow() = default;

// Hiding the action also turns off the Ctrl+left and middle click shortcuts, as eventFilter()
// tests the same flag.
void ContentWindow::setOpenInNewPageActionVisible(bool visible)
{
    m_openInNewPageActionVisible = visible;
}

bool ContentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_openInNewPageActionVisible && watched == m_contentWidget->viewport()
        && event->type() == QEvent::MouseButtonRelease) {
        auto mouseEvent = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_contentWidget->indexAt(mouseEvent->localPos().toPoint());
        const bool newPageClick = (mouseEvent->button() == Qt::LeftButton
                                   && (mouseEvent->modifiers() & Qt::ControlModifier))
                                  || mouseEvent->button() == Qt::MiddleButton;
        // A release over empty space or over a row that is not selected opens nothing.
        if (index.isValid() && m_contentWidget->selectionModel()->isSelected(index)
            && newPageClick) {
            if (QHelpContentItem *item = m_contentModel->contentItemAt(index))
                emit linkActivated(item->url(), true);
        }
    }
    // The click is not consumed here, so the tree still does its own handling of it.
    return QWidget::eventFilter(watched, event);
}

void ContentWindow::showContextMenu(const QPoint &pos)
{
    if (!m_contentWidget->indexAt(pos).isValid())
        return;
    // Without a current index the model answers with the root, which links nowhere.
    const QModelIndex current = m_contentWidget->currentIndex();
    QHelpContentItem *item = current.isValid() ? m_contentModel->contentItemAt(current) : nullptr;
    if (!item)
        return;

    // The menu's event loop may see the tree replaced; keep what it links to.
    const QUrl url = item->url();
    QMenu menu;
    QAction *open = menu.addAction(tr("Open Link"));
    QAction *openInNewPage = nullptr;
    if (m_openInNewPageActionVisible)
        openInNewPage = menu.addAction(tr("Open Link as New Page"));

    // The position of a context menu request in a scroll area is relative to the viewport, so the
    // viewport has to do the mapping. exec() returns null when the menu is dismissed.
    QAction *chosen = menu.exec(m_contentWidget->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    if (chosen == open)
        emit linkActivated(url, false);
    else if (chosen == openInNewPage)
        emit linkActivated(url, true);
}

void ContentWindow::itemActivated(const QModelIndex &index)
{
    if (QHelpContentItem *item = m_contentModel->contentItemAt(index))
        emit linkActivated(item->url(), false);
}
