#include "stacktreeview.h"

namespace Debugger::Internal {

StackTreeView::StackTreeView() = default;

} // namespace Debugger::Internal
