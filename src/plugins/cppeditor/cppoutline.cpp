/*
 * Shows the symbols of one C++ editor as a tree and keeps tree and text cursor in step. The
 * editor's outline owns the data: its model passes through a filter proxy into the tree view, so
 * an index has to be mapped whenever it crosses between the two. Cursor moves arrive as source
 * indexes and select a row; an activated row arrives as a proxy index and moves the cursor. A
 * shared flag blocks the first path while the second one runs. The factory at the end builds the
 * widget for editors it recognises.
 */
#include "cppoutline.h"

#include "cppeditor.h"
#include "cppeditorwidget.h"

#include <core/editormanager/editormanager.h>
#include <core/find/itemviewfind.h>
#include <cplusplus/overviewmodel.h>
#include <cplusplus/symbol.h>
#include <cpptools/cppeditoroutline.h>
#include <utils/orbassert.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace CppEditor::Internal {

CppOutlineTreeView::CppOutlineTreeView(QWidget *parent)
    : Utils::NavigationTreeView(parent)
{
    // By default a double click also toggles the branch, which would happen on top of the
    // activation that moves the cursor.
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    // The tree is a drag source only and takes no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
}

void CppOutlineTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!event)
        return;

    // The menu can live on the stack because exec() blocks until it is closed; its actions are
    // destroyed with it.
    QMenu contextMenu;
    QAction *expandAll = contextMenu.addAction(tr("Expand All"));
    connect(expandAll, &QAction::triggered, this, &QTreeView::expandAll);
    QAction *collapseAll = contextMenu.addAction(tr("Collapse All"));
    connect(collapseAll, &QAction::triggered, this, &QTreeView::collapseAll);
    contextMenu.exec(event->globalPos());
    event->accept();
}

CppOutlineFilterModel::CppOutlineFilterModel(CPlusPlus::OverviewModel *sourceModel,
                                             QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sourceModel(sourceModel)
{
    // The typed pointer is kept as well because sourceModel() returns a plain QAbstractItemModel,
    // which has no symbolFromIndex().
    setSourceModel(m_sourceModel);
}

bool CppOutlineFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The prompt row of the editor's symbol selector.
    if (!sourceParent.isValid() && sourceRow == 0)
        return false;

    // sourceRow counts in the unfiltered model, so the index is built there and not in the proxy.
    const QModelIndex sourceIndex = m_sourceModel->index(sourceRow, 0, sourceParent);
    const CPlusPlus::Symbol *symbol = m_sourceModel->symbolFromIndex(sourceIndex);
    if (symbol && symbol->isGenerated())
        return false;

    // Rows that pass both checks still have to match any filter pattern set on the proxy.
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

Qt::DropActions CppOutlineFilterModel::supportedDragActions() const
{
    return sourceModel()->supportedDragActions();
}

// The proxy is built from m_model, so m_model has to stay declared before m_proxyModel in the
// class: members are initialised in declaration order.
CppOutlineWidget::CppOutlineWidget(CppEditorWidget *editor)
    : m_editor(editor)
    , m_treeView(new CppOutlineTreeView(this))
    , m_model(editor->outline()->model())
    , m_proxyModel(new CppOutlineFilterModel(m_model, this))
{
    auto layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Core::ItemViewFind::createSearchableWrapper(m_treeView));
    setLayout(layout);

    m_treeView->setModel(m_proxyModel);
    setFocusProxy(m_treeView);

    // Qt calls slots in connection order. The proxy and the view attached themselves above, so on
    // a reset the tree already has its new rows when modelUpdated() expands them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CppOutlineWidget::modelUpdated);
    // The model may have been filled before this widget existed, in which case no reset would
    // announce it.
    modelUpdated();

    connect(m_editor->outline(), &CppTools::CppEditorOutline::modelIndexChanged,
            this, &CppOutlineWidget::updateSelectionInTree);
    connect(m_treeView, &QAbstractItemView::activated,
            this, &CppOutlineWidget::onItemActivated);
}

QList<QAction *> CppOutlineWidget::filterMenuActions() const
{
    return {};
}

// Switching on catches up at once, since cursor moves were ignored while synchronisation was off.
void CppOutlineWidget::setCursorSynchronization(bool syncWithCursor)
{
    m_enableCursorSync = syncWithCursor;
    if (m_enableCursorSync)
        updateSelectionInTree(m_editor->outline()->modelIndex());
}

void CppOutlineWidget::restoreSettings(const QVariantMap &map)
{
    Q_UNUSED(map)
}

// The widget stores nothing: this map is empty and restoreSettings() ignores the one it gets, so
// the synchronisation choice is not kept here.
QVariantMap CppOutlineWidget::settings() const
{
    return {};
}

void CppOutlineWidget::modelUpdated()
{
    m_treeView->expandAll();
}

void CppOutlineWidget::updateSelectionInTree(const QModelIndex &index)
{
    if (!m_enableCursorSync || m_blockCursorSync)
        return;

    // A row the filter hides maps to an invalid index, which leaves the tree without a current
    // item.
    const QModelIndex proxyIndex = m_proxyModel->mapFromSource(index);
    m_blockCursorSync = true;
    m_treeView->setCurrentIndex(proxyIndex);
    m_treeView->scrollTo(proxyIndex);
    m_blockCursorSync = false;
}

void CppOutlineWidget::updateTextCursor(const QModelIndex &proxyIndex)
{
    const QModelIndex index = m_proxyModel->mapToSource(proxyIndex);
    const CPlusPlus::Symbol *symbol = m_model->symbolFromIndex(index);
    if (!symbol)
        return;

    m_blockCursorSync = true;
    // The position is recorded before the jump so that navigating back returns to it; the forward
    // entries are cut first because the jump starts a new branch of the history.
    Core::EditorManager::cutForwardNavigationHistory();
    Core::EditorManager::addCurrentPositionToNavigationHistory();
    // Symbol columns count from 1, editor columns from 0.
    m_editor->gotoLine(int(symbol->line()), int(symbol->column()) - 1, true);
    m_blockCursorSync = false;
}

void CppOutlineWidget::onItemActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;

    updateTextCursor(index);
    // Focus goes to the editor even when the row has no symbol and the cursor stayed where it was.
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool CppOutlineWidgetFactory::supportsEditor(Core::IEditor *editor) const
{
    // qobject_cast gives null for a null editor too, so that case answers false.
    return qobject_cast<CppEditor *>(editor) != nullptr;
}

TextEditor::IOutlineWidget *CppOutlineWidgetFactory::createWidget(Core::IEditor *editor)
{
    auto cppEditorWidget = editor ? qobject_cast<CppEditorWidget *>(editor->widget()) : nullptr;
    // A null editor and an editor with another kind of widget both end here, and the caller gets
    // null.
    ORB_ASSERT(cppEditorWidget, return nullptr);
    // No parent is passed, so the widget's lifetime is up to the caller.
    return new CppOutlineWidget(cppEditorWidget);
}

} // namespace CppEditor::Internal
