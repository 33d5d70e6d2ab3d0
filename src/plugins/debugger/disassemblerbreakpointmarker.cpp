/*
 * Gives the breakpoint's mark its icon and priority on a document line, using an empty file name,
 * and routes a click to the stored breakpoint.
 */
#include "disassemblerbreakpointmarker.h"

namespace Debugger::Internal {

DisassemblerBreakpointMarker::DisassemblerBreakpointMarker(const Breakpoint &breakpoint,
                                                           int lineNumber)
    : TextMark(QString(), lineNumber, Core::Id("Debugger.Mark.Breakpoint")),
      m_breakpoint(breakpoint)
{
    setIcon(breakpoint.icon());
    setPriority(1);
}

void DisassemblerBreakpointMarker::clicked()
{
    m_breakpoint.removeBreakpoint();
}

} // namespace Debugger::Internal
