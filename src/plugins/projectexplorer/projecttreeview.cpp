/*
 * Displays the project tree and avoids measuring its rows again on each request for their width.
 * sizeHintForColumn measures once and keeps the result in m_cachedSize, where -1 means not known.
 * Signals from the view and its model either drop that value through invalidateSize or raise it
 * through widenForRows, so setModel has to move these connections along with the model.
 */
#include "projecttreeview.h"

#include "projectexplorerconstants.h"

#include <core/context.h>
#include <core/icore.h>

namespace ProjectExplorer::Internal {

ProjectTreeView::ProjectTreeView(QWidget *parent)
    : Utils::NavigationTreeView(parent)
{
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);

    m_context = new Core::IContext(this);
    // Commands registered for this context, such as Collapse All, are active while the tree has
    // the focus.
    m_context->setContext(Core::Context(Constants::C_PROJECT_TREE));
    m_context->setWidget(this);
    Core::ICore::addContextObject(m_context);

    connect(this, &QTreeView::expanded, this, &ProjectTreeView::invalidateSize);
    connect(this, &QTreeView::collapsed, this, &ProjectTreeView::invalidateSize);
}

ProjectTreeView::~ProjectTreeView()
{
    // Removed from ICore before deletion, so that no dangling pointer stays behind. As a child of
    // the view the context would otherwise live until the QObject destructor runs.
    Core::ICore::removeContextObject(m_context);
    delete m_context;
}

void ProjectTreeView::invalidateSize()
{
    m_cachedSize = -1;
}

void ProjectTreeView::widenForRows(const QModelIndex &parent, int first, int last)
{
    // With no width kept there is nothing to widen: the next request measures afresh.
    if (m_cachedSize < 0)
        return;
    // Rows under a collapsed folder take no width.
    int depth = 0;
    // Counts the levels between the new rows and the view's root: 0 directly under the root, 1
    // inside a top-level row. Meeting the invalid index first means the rows lie outside the
    // displayed subtree.
    for (QModelIndex folder = parent; folder != rootIndex(); folder = folder.parent()) {
        if (!folder.isValid())
            return;
        if (!isExpanded(folder))
            return;
        ++depth;
    }
    // As many rows as the full walk looks at cost as much; let it run.
    if (last - first >= 1000) {
        invalidateSize();
        return;
    }
    // The delegate measures the cell alone, so the indentation is added. With a step of 20, depth
    // 1 and a decorated root this is 20 * (1 + 1) = 40.
    const int indent = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
    const QStyleOptionViewItem option = viewOptions();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        const int width = itemDelegate(index)->sizeHint(option, index).width() + indent;
        m_cachedSize = qMax(m_cachedSize, width);
    }
}

void ProjectTreeView::setModel(QAbstractItemModel *newModel)
{
    // Otherwise the former model could go on changing the width of a tree that no longer shows it.
    if (QAbstractItemModel *oldModel = model()) {
        disconnect(oldModel, &QAbstractItemModel::dataChanged,
                   this, &ProjectTreeView::invalidateSize);
        disconnect(oldModel, &QAbstractItemModel::layoutChanged,
                   this, &ProjectTreeView::invalidateSize);
        disconnect(oldModel, &QAbstractItemModel::modelReset,
                   this, &ProjectTreeView::invalidateSize);
        disconnect(oldModel, &QAbstractItemModel::rowsInserted,
                   this, &ProjectTreeView::widenForRows);
        disconnect(oldModel, &QAbstractItemModel::rowsMoved,
                   this, &ProjectTreeView::invalidateSize);
    }
    if (newModel) {
        connect(newModel, &QAbstractItemModel::dataChanged,
                this, &ProjectTreeView::invalidateSize);
        connect(newModel, &QAbstractItemModel::layoutChanged,
                this, &ProjectTreeView::invalidateSize);
        connect(newModel, &QAbstractItemModel::modelReset,
                this, &ProjectTreeView::invalidateSize);
        connect(newModel, &QAbstractItemModel::rowsInserted,
                this, &ProjectTreeView::widenForRows);
        connect(newModel, &QAbstractItemModel::rowsMoved,
                this, &ProjectTreeView::invalidateSize);
    }
    Utils::NavigationTreeView::setModel(newModel);
}

int ProjectTreeView::sizeHintForColumn(int column) const
{
    if (m_cachedSize < 0)
        m_cachedSize = Utils::NavigationTreeView::sizeHintForColumn(column);
    return m_cachedSize;
}

} // namespace ProjectExplorer::Internal
