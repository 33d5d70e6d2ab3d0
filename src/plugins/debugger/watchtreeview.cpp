#include "watchtreeview.h"

namespace Debugger::Internal {

WatchTreeView::WatchTreeView(WatchType type)
    : m_type(type)
{
}

} // namespace Debugger::Internal
