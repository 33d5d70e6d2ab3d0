#include "registertreeview.h"

namespace Debugger::Internal {

RegisterTreeView::RegisterTreeView() = default;

} // namespace Debugger::Internal
