#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

class Breakpoint;

// Shows the breakpoint model.
class BreakTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    BreakTreeView();

    // The breakpoint dialog comes with the breakpoint editing; until it is
    // installed here, editing a breakpoint does nothing.
    using EditBreakpointHook = void (*)(const Breakpoint &breakpoint, QWidget *parent);
    static void setEditBreakpointHook(EditBreakpointHook hook);

    // Nothing for an invalid handle.
    static void editBreakpoint(const Breakpoint &breakpoint, QWidget *parent);
};

} // namespace Debugger::Internal
