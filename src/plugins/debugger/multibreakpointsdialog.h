#pragma once

#include <QDialog>

namespace Debugger::Internal {

// placeholder
class MultiBreakPointsDialog;

} // namespace Debugger::Internal
