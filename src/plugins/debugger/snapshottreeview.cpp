#include "snapshottreeview.h"

#include "snapshothandler.h"

namespace Debugger::Internal {

SnapshotTreeView::SnapshotTreeView(SnapshotHandler *handler)
    : m_snapshotHandler(handler)
{
}

void SnapshotTreeView::rowActivated(const QModelIndex &index)
{
    if (m_snapshotHandler && index.isValid())
        m_snapshotHandler->activateSnapshot(index.row());
}

} // namespace Debugger::Internal
