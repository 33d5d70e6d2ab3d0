/*
 * Copies a watch item with its present subtree into plain fields and serves them to the view,
 * greyed out while the model is disabled.
 */
#include "tooltipwatchitem.h"

#include "tooltipmodel.h"
#include "watchitem.h"
#include "watchmodel.h"

namespace Debugger::Internal {

ToolTipWatchItem::ToolTipWatchItem(const WatchItem *item)
{
    name = item->nameText();
    value = item->valueText();
    type = item->typeText();
    expression = item->expressionText();
    iname = item->iname;
    valueColor = item->data(1, Qt::ForegroundRole).value<QColor>();
    // Also true for an item whose children are announced but not loaded, so the branch can be
    // opened and canFetchMore() can ask for them.
    expandable = item->WatchData::hasChildren || item->rowCount() > 0;
    for (int row = 0, count = item->rowCount(); row < count; ++row)
        appendChild(new ToolTipWatchItem(static_cast<const WatchItem *>(item->child(row))));
}

ToolTipWatchItem::~ToolTipWatchItem() = default;

QVariant ToolTipWatchItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0: return name;
        case 1: return value;
        case 2: return type;
        }
        return QVariant();
    case ItemINameRole:
        return iname;
    case Qt::ForegroundRole: {
        const auto toolTipModel = qobject_cast<const ToolTipModel *>(model());
        // An item outside a ToolTipModel is greyed too; otherwise only the value column has a
        // colour of its own.
        if (!toolTipModel || !toolTipModel->enabled)
            return QColor(140, 140, 140);
        if (column == 1)
            return valueColor;
        return QVariant();
    }
    }
    return QVariant();
}

bool ToolTipWatchItem::canFetchMore() const
{
    return rowCount() == 0 && expandable && model();
}

} // namespace Debugger::Internal
