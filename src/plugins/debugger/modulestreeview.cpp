#include "modulestreeview.h"

namespace Debugger::Internal {

ModulesTreeView::ModulesTreeView() = default;

} // namespace Debugger::Internal
