#include "watchtreeview.h"

#include "separatedview.h"
#include "watchmodel.h"

namespace Debugger::Internal {

WatchTreeView::WatchTreeView(WatchType type)
    : m_type(type)
{
}

void WatchTreeView::setModel(QAbstractItemModel *newModel)
{
    if (QAbstractItemModel *old = model())
        disconnect(old, &QAbstractItemModel::modelReset, this, &WatchTreeView::resetRootIndex);
    BaseTreeView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::modelReset, this, &WatchTreeView::resetRootIndex);
    resetRootIndex();
}

void WatchTreeView::resetRootIndex()
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    const QByteArray iname = WatchHandler::rootIName(m_type);
    for (int row = 0, rows = m->rowCount(); row < rows; ++row) {
        const QModelIndex index = m->index(row, 0);
        if (index.data(ItemINameRole).toByteArray() == iname) {
            setRootIndex(index);
            return;
        }
    }
    setRootIndex(QModelIndex());
}

} // namespace Debugger::Internal
