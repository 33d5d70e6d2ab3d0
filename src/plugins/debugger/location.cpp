/*
 * Turns a stack frame into a Location; the frame's usable flag becomes hasDebugInfo(), and
 * needsRaise() stays true.
 */
#include "location.h"

namespace Debugger::Internal {

Location::Location(const StackFrame &frame, bool marker)
    : m_needsMarker(marker),
      m_hasDebugInfo(frame.usable),
      m_lineNumber(frame.line),
      m_fileName(frame.file),
      m_functionName(frame.function),
      m_from(frame.module),
      m_address(frame.address)
{}

} // namespace Debugger::Internal
