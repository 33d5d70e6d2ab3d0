#include "breaktreeview.h"

namespace Debugger::Internal {

static BreakTreeView::EditBreakpointHook s_editBreakpointHook = nullptr;

BreakTreeView::BreakTreeView() = default;

void BreakTreeView::setEditBreakpointHook(EditBreakpointHook hook)
{
    s_editBreakpointHook = hook;
}

void BreakTreeView::editBreakpoint(const Breakpoint &breakpoint, QWidget *parent)
{
    if (s_editBreakpointHook)
        s_editBreakpointHook(breakpoint, parent);
}

} // namespace Debugger::Internal
