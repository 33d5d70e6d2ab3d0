#pragma once

#include "breakpointitem.h"

#include <texteditor/textmark.h>

namespace Debugger::Internal {

// A breakpoint's mark in a disassembly document; a click removes the
// breakpoint.
class DisassemblerBreakpointMarker : public TextEditor::TextMark
{
public:
    DisassemblerBreakpointMarker(const Breakpoint &breakpoint, int lineNumber);

    Breakpoint breakpoint() const { return m_breakpoint; }

    bool isClickable() const override { return true; }
    void clicked() override;

private:
    Breakpoint m_breakpoint;
};

} // namespace Debugger::Internal
