#include "watchtreeview.h"

#include "debuggerengine.h"
#include "debuggerservices.h"
#include "memorymarkup.h"
#include "separatedview.h"
#include "watchdelegatewidgets.h"
#include "watchmodel.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

WatchTreeView::WatchTreeView(WatchType type)
    : m_type(type)
{
    setItemDelegate(new WatchDelegate(this));
}

void WatchTreeView::watchExpression(const QString &expression)
{
    watchExpression(expression, QString());
}

void WatchTreeView::watchExpression(const QString &expression, const QString &name)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    engine->watchHandler()->addWatcher(expression, name);
}

int WatchTreeView::memberVariableRecursion(const QAbstractItemModel *model,
                                           const QModelIndex &index, const QString &name,
                                           quint64 start, quint64 end, int *colorNumber,
                                           MemoryRanges *ranges)
{
    int marked = 0;
    if (!model || !index.isValid() || end <= start)
        return marked;
    const int rows = model->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, index);
        const quint64 address = child.data(ItemAddressRole).toULongLong();
        const quint64 size = child.data(ItemSizeRole).toULongLong();
        if (size == 0 || address < start || address >= end || size > end - address)
            continue;
        const QString childName = name + QLatin1Char('.') + child.data(ItemNameRole).toString();
        const quint64 offset = address - start;
        const QString toolTip = variableToolTip(childName, watchItemTypeText(child), offset);
        const int number = (*colorNumber)++;
        for (quint64 i = offset; i < offset + size && i < quint64(ranges->size()); ++i)
            (*ranges)[int(i)] = qMakePair(number, toolTip);
        ++marked;
        marked += memberVariableRecursion(model, child, childName, start, end, colorNumber,
                                          ranges);
    }
    return marked;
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
