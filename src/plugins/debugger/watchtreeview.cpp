#include "watchtreeview.h"

namespace Debugger::Internal {

WatchTreeView::WatchTreeView(Kind kind)
    : m_kind(kind)
{
}

} // namespace Debugger::Internal
