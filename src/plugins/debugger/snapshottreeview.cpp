#include "snapshottreeview.h"

namespace Debugger::Internal {

SnapshotTreeView::SnapshotTreeView(SnapshotHandler *handler)
    : m_snapshotHandler(handler)
{
}

} // namespace Debugger::Internal
