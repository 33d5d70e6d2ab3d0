#pragma once

#include "breakhandler.h"
#include "location.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace Debugger::Internal {

class DebuggerEngine;

// Shows an engine's stop place as disassembly. Until the disassembly view
// exists it keeps the place, the pending reset and the breakpoint markers the
// view would show, and asks the engine for the instructions.
class DisassemblerAgent : public QObject
{
    Q_OBJECT

public:
    explicit DisassemblerAgent(DebuggerEngine *engine, QObject *parent = nullptr);
    ~DisassemblerAgent() override;

    void setLocation(const Location &location);
    Location location() const { return m_location; }
    // Whether a place is shown; false after a reset took it away.
    bool hasLocation() const { return m_hasLocation; }
    // Asks the engine again for the shown place's instructions.
    void reload();

    void scheduleResetLocation();
    bool isResetLocationScheduled() const { return m_resetLocationScheduled; }
    // Takes the place's mark away only when a reset was scheduled.
    void resetLocation();

    void updateBreakpointMarker(const Breakpoint &breakpoint);
    void removeBreakpointMarker(const Breakpoint &breakpoint);
    QList<BreakpointModelId> breakpointMarkers() const { return m_breakpointMarkers; }

private:
    QPointer<DebuggerEngine> m_engine;
    Location m_location;
    bool m_hasLocation = false;
    bool m_resetLocationScheduled = false;
    QList<BreakpointModelId> m_breakpointMarkers;
};

} // namespace Debugger::Internal
