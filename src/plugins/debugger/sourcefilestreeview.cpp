#include "sourcefilestreeview.h"

namespace Debugger::Internal {

SourceFilesTreeView::SourceFilesTreeView() = default;

} // namespace Debugger::Internal
