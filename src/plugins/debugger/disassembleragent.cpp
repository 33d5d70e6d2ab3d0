#include "disassembleragent.h"

#include "debuggerengine.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

DisassemblerAgent::DisassemblerAgent(DebuggerEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{}

DisassemblerAgent::~DisassemblerAgent() = default;

void DisassemblerAgent::setLocation(const Location &location)
{
    m_location = location;
    m_hasLocation = true;
    // A new place supersedes a reset that was still pending.
    m_resetLocationScheduled = false;
    reload();
}

void DisassemblerAgent::reload()
{
    if (m_engine && m_hasLocation)
        m_engine->fetchDisassembler(this);
}

void DisassemblerAgent::scheduleResetLocation()
{
    m_resetLocationScheduled = true;
}

void DisassemblerAgent::resetLocation()
{
    if (!m_resetLocationScheduled)
        return;
    m_resetLocationScheduled = false;
    m_hasLocation = false;
}

void DisassemblerAgent::updateBreakpointMarker(const Breakpoint &breakpoint)
{
    ORB_ASSERT(breakpoint.isValid(), return);
    const BreakpointModelId id = breakpoint.id();
    if (!m_breakpointMarkers.contains(id))
        m_breakpointMarkers.append(id);
}

void DisassemblerAgent::removeBreakpointMarker(const Breakpoint &breakpoint)
{
    m_breakpointMarkers.removeAll(breakpoint.id());
}

} // namespace Debugger::Internal
