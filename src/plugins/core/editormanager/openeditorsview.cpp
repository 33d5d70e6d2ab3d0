/*
 * Shows the open documents in the side bar and carries activation, closing and context menus over
 * to the editor manager. The proxy model shifts rows by one, so an index from the view has to go
 * through mapToSource before entryAtRow can use its row. The manager's currentEditorChanged signal
 * moves the selection, and closing a document selects again afterwards. The proxy's row changes
 * run in two halves, begun on the source's about-to signals and ended on its completed ones.
 */
#include "openeditorsview.h"

#include "documentmodel.h"
#include "editormanager.h"
#include "ieditor.h"

#include <utils/imagecache.h>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace Core {
namespace Internal {

OpenEditorsWidget::OpenEditorsWidget()
{
    setWindowTitle(tr("Open Documents"));
    setWindowIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/dir.png")));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);

    m_model = new ProxyModel(this);
    // The source comes first: without it the proxy has no columns, and setModel configures header
    // sections 0 and 1.
    m_model->setSourceModel(DocumentModel::model());
    setModel(m_model);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditorManager::instance(), &EditorManager::currentEditorChanged,
            this, &OpenEditorsWidget::updateCurrentItem);
    connect(this, &OpenDocumentsTreeView::activated, this, &OpenEditorsWidget::handleActivated);
    connect(this, &OpenDocumentsTreeView::closeActivated, this, &OpenEditorsWidget::closeDocument);
    connect(this, &OpenDocumentsTreeView::customContextMenuRequested,
            this, &OpenEditorsWidget::contextMenuRequested);
}

void OpenEditorsWidget::updateCurrentItem(IEditor *editor)
{
    IDocument *document = editor ? editor->document() : nullptr;
    // The result of indexOfDocument is used as a proxy row directly, without the shift that
    // mapFromSource makes. A row out of range, such as -1, gives an invalid index and clears the
    // selection.
    const QModelIndex index = m_model->index(DocumentModel::indexOfDocument(document), 0);
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    setCurrentIndex(index);
    selectionModel()->select(currentIndex(),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(currentIndex());
}

void OpenEditorsWidget::handleActivated(const QModelIndex &index)
{
    if (index.column() == 0) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect
                                            | QItemSelectionModel::Rows);
        EditorManager::activateEditorForEntry(
            DocumentModel::entryAtRow(m_model->mapToSource(index).row()));
    } else if (index.column() == 1) {
        closeDocument(index);
        // The row that moved under the cursor shows its hover state at once.
        QWidget *vp = viewport();
        QMouseEvent moveEvent(QEvent::MouseMove, vp->mapFromGlobal(QCursor::pos()),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &moveEvent);
    }
}

// Reached from a click in column 1 and from closeActivated. The entry is looked up before anything
// closes, as the row number may mean another document afterwards.
void OpenEditorsWidget::closeDocument(const QModelIndex &index)
{
    EditorManager::closeDocument(DocumentModel::entryAtRow(m_model->mapToSource(index).row()));
    // The rows moved; select the current editor's again.
    updateCurrentItem(EditorManager::currentEditor());
}

void OpenEditorsWidget::contextMenuRequested(QPoint pos)
{
    // The menu can live on the stack because exec blocks until it closes. A click beside the rows
    // gives a null entry, and the same calls still fill the menu.
    QMenu contextMenu;
    const QModelIndex editorIndex = indexAt(pos);
    DocumentModel::Entry *entry = editorIndex.isValid()
            ? DocumentModel::entryAtRow(m_model->mapToSource(editorIndex).row())
            : nullptr;
    EditorManager::addSaveAndCloseEditorActions(&contextMenu, entry, nullptr);
    contextMenu.addSeparator();
    EditorManager::addNativeDirAndOpenWithActions(&contextMenu, entry);
    contextMenu.exec(mapToGlobal(pos));
}

OpenEditorsViewFactory::OpenEditorsViewFactory()
{
    setId("Open Documents");
    // Translated in the widget's context, so this name and the window title share one translation.
    setDisplayName(OpenEditorsWidget::tr("Open Documents"));
    setActivationSequence(QKeySequence(OpenEditorsWidget::tr("Alt+O")));
    setPriority(200);
}

NavigationView OpenEditorsViewFactory::createWidget()
{
    NavigationView view;
    // A new widget for each call, with its own proxy, so two side bars do not share a selection.
    view.widget = new OpenEditorsWidget;
    return view;
}

ProxyModel::ProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

QModelIndex ProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // Source row 0 has no counterpart; source row 1 becomes proxy row 0.
    if (!sourceIndex.isValid() || sourceIndex.row() == 0)
        return QModelIndex();
    return createIndex(sourceIndex.row() - 1, sourceIndex.column());
}

QModelIndex ProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    // The reverse shift: proxy row 2 is source row 3. An invalid proxy index maps to an invalid
    // source index, which lets rowCount and columnCount pass the root through here.
    return sourceModel()->index(proxyIndex.row() + 1, proxyIndex.column());
}

QModelIndex ProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no children.
    if (parent.isValid() || row < 0 || row >= rowCount(parent) || column < 0 || column > 1)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ProxyModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int ProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    // Four source rows give three; an empty source would give -1, which qMax turns into 0.
    return qMax(0, sourceModel()->rowCount(mapToSource(parent)) - 1);
}

int ProxyModel::columnCount(const QModelIndex &parent) const
{
    return sourceModel() ? sourceModel()->columnCount(mapToSource(parent)) : 0;
}

void ProxyModel::setSourceModel(QAbstractItemModel *sm)
{
    // This has to precede the base call, after which sourceModel() no longer returns the old model
    // and its signals would keep arriving.
    if (QAbstractItemModel *previous = sourceModel()) {
        disconnect(previous, &QAbstractItemModel::dataChanged,
                   this, &ProxyModel::sourceDataChanged);
        disconnect(previous, &QAbstractItemModel::rowsInserted,
                   this, &ProxyModel::sourceRowsInserted);
        disconnect(previous, &QAbstractItemModel::rowsRemoved,
                   this, &ProxyModel::sourceRowsRemoved);
        disconnect(previous, &QAbstractItemModel::rowsAboutToBeInserted,
                   this, &ProxyModel::sourceRowsAboutToBeInserted);
        disconnect(previous, &QAbstractItemModel::rowsAboutToBeRemoved,
                   this, &ProxyModel::sourceRowsAboutToBeRemoved);
    }
    QAbstractProxyModel::setSourceModel(sm);
    if (sm) {
        connect(sm, &QAbstractItemModel::dataChanged, this, &ProxyModel::sourceDataChanged);
        connect(sm, &QAbstractItemModel::rowsInserted, this, &ProxyModel::sourceRowsInserted);
        connect(sm, &QAbstractItemModel::rowsRemoved, this, &ProxyModel::sourceRowsRemoved);
        connect(sm, &QAbstractItemModel::rowsAboutToBeInserted,
                this, &ProxyModel::sourceRowsAboutToBeInserted);
        connect(sm, &QAbstractItemModel::rowsAboutToBeRemoved,
                this, &ProxyModel::sourceRowsAboutToBeRemoved);
    }
}

void ProxyModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // An end of the range at source row 0 is moved to proxy row 0: a change of source rows 0 to 2
    // is reported as 0 to 1.
    QModelIndex topLeftIndex = mapFromSource(topLeft);
    if (!topLeftIndex.isValid())
        topLeftIndex = index(0, topLeft.column());
    QModelIndex bottomRightIndex = mapFromSource(bottomRight);
    if (!bottomRightIndex.isValid())
        bottomRightIndex = index(0, bottomRight.column());
    emit dataChanged(topLeftIndex, bottomRightIndex);
}

// The range was already given to beginRemoveRows, so ending the change needs no numbers.
void ProxyModel::sourceRowsRemoved(const QModelIndex &parent, int start, int end)
{
    Q_UNUSED(parent)
    Q_UNUSED(start)
    Q_UNUSED(end)
    endRemoveRows();
}

void ProxyModel::sourceRowsInserted(const QModelIndex &parent, int start, int end)
{
    Q_UNUSED(parent)
    Q_UNUSED(start)
    Q_UNUSED(end)
    endInsertRows();
}

void ProxyModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Has to run before the source drops the rows, so that views can still read them. Source rows
    // 3 to 4 are announced as proxy rows 2 to 3.
    const int first = (!parent.isValid() && start > 0) ? start - 1 : start;
    const int last = (!parent.isValid() && end > 0) ? end - 1 : end;
    beginRemoveRows(parent, first, last);
}

void ProxyModel::sourceRowsAboutToBeInserted(const QModelIndex &parent, int start, int end)
{
    // A row about to be inserted at source row 5 is announced as proxy row 4.
    const int first = (!parent.isValid() && start > 0) ? start - 1 : start;
    const int last = (!parent.isValid() && end > 0) ? end - 1 : end;
    beginInsertRows(parent, first, last);
}

} // namespace Internal
} // namespace Core
