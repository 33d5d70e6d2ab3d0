#pragma once

#include <QDialog>

namespace Debugger::Internal {

// placeholder
class BreakpointDialog;

} // namespace Debugger::Internal
