/*
 * Lists the open pages with a close column and turns clicks and menu choices into signals, without
 * opening or closing a page itself. The selection is set from the central widget's current index
 * through syncSelection(). Each way to close a page is shut off while one row is left, since the
 * receiver must keep a page.
 */
#include "openpageswidget.h"

#include "centralwidget.h"
#include "openpagesmodel.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace Help::Internal {

OpenPagesWidget::OpenPagesWidget(OpenPagesModel *model, QWidget *parent)
    : Core::OpenDocumentsTreeView(parent)
{
    // The model must be set before updateCloseButtonVisibility() reads its row count.
    setModel(model);
    setContextMenuPolicy(Qt::CustomContextMenu);
    updateCloseButtonVisibility();

    connect(this, &OpenPagesWidget::activated, this, &OpenPagesWidget::handleActivated);
    connect(this, &OpenPagesWidget::closeActivated, this, &OpenPagesWidget::handleCloseActivated);
    connect(this, &OpenPagesWidget::customContextMenuRequested,
            this, &OpenPagesWidget::contextMenuRequested);
    connect(model, &QAbstractItemModel::rowsInserted,
            this, &OpenPagesWidget::updateCloseButtonVisibility);
    connect(model, &QAbstractItemModel::rowsRemoved,
            this, &OpenPagesWidget::updateCloseButtonVisibility);
}

void OpenPagesWidget::syncSelection()
{
    // The current row moves along, so that Return opens the selected page.
    const QModelIndex index = model()->index(CentralWidget::instance()->currentIndex(), 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                 | QItemSelectionModel::Rows);
    scrollTo(currentIndex());
}

void OpenPagesWidget::setContextMenuAllowed(bool contextMenuAllowed)
{
    m_contextMenuAllowed = contextMenuAllowed;
}

void OpenPagesWidget::contextMenuRequested(QPoint pos)
{
    QModelIndex index = indexAt(pos);
    if (!index.isValid() || !m_contextMenuAllowed)
        return;
    // Column 1 has no title, so a click on it is moved to column 0 of the same row; the menu
    // entries would otherwise lack the page's name.
    if (index.column() == 1)
        index = index.sibling(index.row(), 0);

    // The model has already doubled the ampersands, so the menu shows them as text.
    const QString name = index.data().toString();
    QMenu contextMenu;
    QAction *closeEditor = contextMenu.addAction(tr("Close %1").arg(name));
    QAction *closeOtherEditors = contextMenu.addAction(tr("Close All Except %1").arg(name));
    if (model()->rowCount() == 1) {
        closeEditor->setEnabled(false);
        closeOtherEditors->setEnabled(false);
    }

    // exec() returns null when the menu is dismissed, which matches neither action.
    QAction *action = contextMenu.exec(mapToGlobal(pos));
    if (action == closeEditor)
        emit closePage(index);
    else if (action == closeOtherEditors)
        emit closePagesExcept(index);
}

void OpenPagesWidget::handleActivated(const QModelIndex &index)
{
    if (index.column() == 0) {
        emit setCurrentPage(index);
        return;
    }
    // A click in the close column of the last page does nothing.
    if (index.column() != 1 || model()->rowCount() <= 1)
        return;
    // The connected slot may remove the row before this returns, so index must not be used
    // afterwards.
    emit closePage(index);

    // The rows moved under the pointer; let the one now there show its hover.
    QWidget *vp = viewport();
    const QPoint cursorPos = QCursor::pos();
    // Made up from the real cursor position, with no button pressed. sendEvent() delivers it
    // before returning, so the event can live on the stack.
    QMouseEvent e(QEvent::MouseMove, vp->mapFromGlobal(cursorPos), cursorPos, Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &e);
}

void OpenPagesWidget::handleCloseActivated(const QModelIndex &index)
{
    if (model()->rowCount() > 1)
        emit closePage(index);
}

void OpenPagesWidget::updateCloseButtonVisibility()
{
    // Runs after rows come or go: the button disappears when the second page closes and returns
    // when another opens.
    setCloseButtonVisible(model() && model()->rowCount() > 1);
}

} // namespace Help::Internal
