#include "threadstreeview.h"

namespace Debugger::Internal {

ThreadsTreeView::ThreadsTreeView() = default;

} // namespace Debugger::Internal
