#include "breaktreeview.h"

#include "breakhandler.h"

namespace Debugger::Internal {

static BreakTreeView::EditBreakpointHook s_editBreakpointHook = nullptr;

BreakTreeView::BreakTreeView() = default;

void BreakTreeView::setEditBreakpointHook(EditBreakpointHook hook)
{
    s_editBreakpointHook = hook;
}

void BreakTreeView::editBreakpoint(const Breakpoint &breakpoint, QWidget *parent)
{
    if (s_editBreakpointHook && breakpoint.isValid())
        s_editBreakpointHook(breakpoint, parent);
}

} // namespace Debugger::Internal
