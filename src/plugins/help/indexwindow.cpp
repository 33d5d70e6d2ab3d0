/*
 * Shows the keyword index with a search field above it and turns a chosen keyword into a request
 * to show its pages. Each change of the text goes through filterIndices() to the filter model, and
 * the best match becomes the current row, which Return then opens. Event filters on the field, the
 * list and the list's viewport add arrow keys, the context menu and clicks for a new page. All
 * ways of opening meet in open(), which looks up the links and emits a signal, leaving the display
 * to whoever is connected. The field is disabled while the engine builds its index.
 */
#include "indexwindow.h"

#include "indexfiltermodel.h"
#include "localhelpmanager.h"
#include "qhelpengine.h"
#include "qhelpindexwidget.h"

#include <utils/fancylineedit.h>
#include <utils/itemviews.h>
#include <utils/styledbar.h>

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Help::Internal {

IndexWindow::IndexWindow()
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_searchLineEdit = new Utils::FancyLineEdit;
    m_searchLineEdit->setPlaceholderText(QString());
    m_searchLineEdit->setFiltering(true);
    setFocusProxy(m_searchLineEdit);
    connect(m_searchLineEdit, &QLineEdit::textChanged, this, &IndexWindow::filterIndices);
    m_searchLineEdit->installEventFilter(this);
    m_searchLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    auto label = new QLabel(tr("&Look for:"));
    label->setBuddy(m_searchLineEdit);

    auto toolbar = new Utils::StyledBar(this);
    toolbar->setSingleRow(false);
    auto toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setSpacing(6);
    toolbarLayout->setContentsMargins(4, 4, 4, 4);
    toolbarLayout->addWidget(label);
    toolbarLayout->addWidget(m_searchLineEdit);
    layout->addWidget(toolbar);

    QHelpIndexModel *indexModel = LocalHelpManager::sharedHelpEngine().indexModel();
    m_filteredIndexModel = new IndexFilterModel(this);
    m_filteredIndexModel->setSourceModel(indexModel);

    m_indexWidget = new Utils::NavigationTreeView(this);
    m_indexWidget->setModel(m_filteredIndexModel);
    m_indexWidget->setRootIsDecorated(false);
    m_indexWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_indexWidget->installEventFilter(this);

    connect(indexModel, &QHelpIndexModel::indexCreationStarted,
            this, &IndexWindow::disableSearchLineEdit);
    connect(indexModel, &QHelpIndexModel::indexCreated, this, &IndexWindow::enableSearchLineEdit);
    connect(m_indexWidget, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        open(index, false);
    });
    // Return opens the current row of the list, not the typed text, so a partial word is enough.
    connect(m_searchLineEdit, &QLineEdit::returnPressed, this, [this] {
        open(m_indexWidget->currentIndex(), false);
    });
    layout->addWidget(m_indexWidget);

    // Mouse events of an item view arrive at its viewport, so the filter on the view itself would
    // miss the clicks.
    m_indexWidget->viewport()->installEventFilter(this);
}

IndexWindow::~IndexWindow() = default;

void IndexWindow::setOpenInNewPageActionVisible(bool visible)
{
    m_openInNewPageActionVisible = visible;
}

// A star makes the text a wildcard pattern; without one, ? and [ are searched for literally.
void IndexWindow::filterIndices(const QString &filter)
{
    const QString wildcard = filter.contains(QLatin1Char('*')) ? filter : QString();
    const QModelIndex bestMatch = m_filteredIndexModel->filter(filter, wildcard);
    if (!bestMatch.isValid())
        return;
    m_indexWidget->setCurrentIndex(bestMatch);
    m_indexWidget->scrollTo(bestMatch);
}

void IndexWindow::enableSearchLineEdit()
{
    m_searchLineEdit->setEnabled(true);
    // The index has just been created anew, so the text still in the field is applied again to
    // select its best match.
    filterIndices(m_searchLineEdit->text());
}

void IndexWindow::disableSearchLineEdit()
{
    m_searchLineEdit->setDisabled(true);
}

// The links are looked up by the displayed text, since the filtered row says nothing about them. A
// keyword without links emits no signal.
void IndexWindow::open(const QModelIndex &index, bool newPage)
{
    const QString keyword = m_filteredIndexModel->data(index, Qt::DisplayRole).toString();
    const QMap<QString, QUrl> links
        = LocalHelpManager::sharedHelpEngine().indexModel()->linksForKeyword(keyword);
    if (links.size() == 1)
        emit linkActivated(links.first(), newPage);
    else if (links.size() > 1)
        emit linksActivated(links, keyword, newPage);
}

bool IndexWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchLineEdit) {
        if (event->type() == QEvent::KeyPress) {
            searchKeyPressed(static_cast<QKeyEvent *>(event));
        } else if (event->type() == QEvent::FocusIn
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            // Focus that comes by keyboard or from code selects the whole text, so that typing
            // replaces it; a mouse click is left to place its cursor.
            m_searchLineEdit->selectAll();
            m_searchLineEdit->setFocus(Qt::OtherFocusReason);
        }
    } else if (watched == m_indexWidget && event->type() == QEvent::ContextMenu) {
        showContextMenu(static_cast<QContextMenuEvent *>(event));
    } else if (watched == m_indexWidget->viewport()
               && event->type() == QEvent::MouseButtonRelease) {
        auto mouseEvent = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_indexWidget->indexAt(mouseEvent->localPos().toPoint());
        // A plain left click is not opened here; that is left to the view's activated signal.
        const bool newPageClick = (mouseEvent->button() == Qt::LeftButton
                                   && (mouseEvent->modifiers() & Qt::ControlModifier))
                                  || mouseEvent->button() == Qt::MiddleButton;
        if (index.isValid() && newPageClick)
            open(index, true);
    }
    // The events are merely observed: the base class returns false, so the field and the list
    // handle them as well.
    return QWidget::eventFilter(watched, event);
}

// Up and Down move the current row of the list while the field keeps the focus. From row 0, Up
// asks for row -1, which is invalid and leaves the selection alone, as does Down on the last row.
// Without a current row the column is -1 too, so nothing moves.
void IndexWindow::searchKeyPressed(QKeyEvent *event)
{
    const QModelIndex current = m_indexWidget->currentIndex();
    QModelIndex next;
    if (event->key() == Qt::Key_Up)
        next = m_indexWidget->model()->index(current.row() - 1, current.column(), current.parent());
    else if (event->key() == Qt::Key_Down)
        next = m_indexWidget->model()->index(current.row() + 1, current.column(), current.parent());
    if (next.isValid())
        m_indexWidget->setCurrentIndex(next);
}

void IndexWindow::showContextMenu(QContextMenuEvent *event)
{
    // The event comes in the list's own coordinates, the index is looked up in its viewport's.
    const QModelIndex index
        = m_indexWidget->indexAt(m_indexWidget->viewport()->mapFrom(m_indexWidget, event->pos()));
    if (!index.isValid())
        return;

    QMenu menu;
    QAction *open = menu.addAction(tr("Open Link"));
    // Stays null when the action is hidden, and cannot equal chosen then, which is known not to be
    // null when they are compared.
    QAction *openInNewPage = nullptr;
    if (m_openInNewPageActionVisible)
        openInNewPage = menu.addAction(tr("Open Link as New Page"));
    menu.move(event->globalPos());

    // The menu runs its own event loop, in which the index may be rebuilt. The persistent index
    // then turns invalid instead of pointing at another keyword, so it is checked before use.
    const QPersistentModelIndex target(index);
    QAction *chosen = menu.exec();
    if (!chosen || !target.isValid())
        return;
    if (chosen == open)
        this->open(target, false);
    else if (chosen == openInNewPage)
        this->open(target, true);
}

} // namespace Help::Internal
