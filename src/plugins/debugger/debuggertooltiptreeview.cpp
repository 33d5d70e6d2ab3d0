#include "debuggertooltiptreeview.h"

namespace Debugger::Internal {

DebuggerToolTipTreeView::DebuggerToolTipTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int DebuggerToolTipTreeView::contentHeight(const QModelIndex &index) const
{
    int height = rowHeight(index);
    const QAbstractItemModel *m = model();
    if (!m)
        return height;
    for (int row = 0, rows = m->rowCount(index); row < rows; ++row)
        height += contentHeight(m->index(row, 0, index));
    return height;
}

} // namespace Debugger::Internal
