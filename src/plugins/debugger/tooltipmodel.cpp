/*
 * Keeps the value tree of a tooltip and records its open branches by iname. Opening a branch also
 * asks the engine's matching watch item for children; nothing is added to this tree here.
 */
#include "tooltipmodel.h"

#include "debuggerengine.h"
#include "tooltipwatchitem.h"
#include "watchhandler.h"
#include "watchitem.h"
#include "watchmodel.h"

#include <utils/orbassert.h>

#include <QCoreApplication>

namespace Debugger::Internal {

ToolTipModel::ToolTipModel()
{
    setHeader({QCoreApplication::translate("DebuggerToolTipManager", "Name"),
               QCoreApplication::translate("DebuggerToolTipManager", "Value"),
               QCoreApplication::translate("DebuggerToolTipManager", "Type")});
    auto root = new ToolTipWatchItem;
    root->expandable = true;
    setRootItem(root);
}

void ToolTipModel::onExpanded(const QModelIndex &index)
{
    // An iname still names the same branch after the tree is rebuilt, which an index would not.
    expandedInames.insert(index.data(ItemINameRole).toByteArray());
    if (canFetchMore(index))
        fetchMore(index);
}

void ToolTipModel::onCollapsed(const QModelIndex &index)
{
    expandedInames.remove(index.data(ItemINameRole).toByteArray());
}

// The children come from the engine's own item; they arrive with the next
// refresh of the tooltip.
void ToolTipModel::fetchMore(const QModelIndex &index)
{
    // engine is a QPointer and turns null when the engine is deleted before the tooltip.
    if (!index.isValid() || !engine)
        return;
    auto item = dynamic_cast<ToolTipWatchItem *>(itemForIndex(index));
    if (!item)
        return;
    WatchItem *it = engine->watchHandler()->findByIName(item->iname);
    ORB_ASSERT(it, return);
    it->fetchMore();
}

} // namespace Debugger::Internal
