/*
 * Shows the place the debugger has reached, either in the disassembler or in a source editor, and
 * later clears it again. Showing a new place starts by clearing the old one, so at most one
 * location mark from here exists at a time. The clearing comes in two forms: an immediate one, and
 * a scheduled one that marks the data as stale and starts a short timer. The engine's public
 * functions for it just forward to the private part, which owns the timer and the mark.
 */
#include "debuggerengine.h"
#include "debuggerengineprivate.h"

#include "debuggeractions.h"
#include "debuggertooltipmanager.h"
#include "disassembleragent.h"
#include "locationmark.h"
#include "stackhandler.h"
#include "threadshandler.h"
#include "watchhandler.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <utils/orbassert.h>

namespace Debugger::Internal {

void DebuggerEngine::gotoLocation(const Location &location)
{
    // Comes before the early returns, so a location that cannot be shown still clears the previous
    // mark.
    d->resetLocation();

    // Address 0 is what a location made from a file alone carries (the
    // source files and modules views): no instruction to show there.
    const bool hasAddress = location.address() != ~quint64(0) && location.address() != 0;
    // Address 0 with a function name is still a place for the disassembler; address 0 with just a
    // file name is not.
    const bool hasPlace = hasAddress || !location.functionName().isEmpty();
    const bool byInstruction = hasCapability(CapDisassemblyView)
                               && boolSetting(OperateByInstruction);
    if (hasPlace && (byInstruction || !location.hasDebugInfo())) {
        d->m_disassemblerAgent->setLocation(location);
        return;
    }

    const QString file = location.fileName();
    if (file.isEmpty()) {
        showMessage(QLatin1String("CANNOT GO TO THIS LOCATION"), ChannelDebug);
        return;
    }

    bool newEditor = false;
    Core::IEditor *editor = Core::EditorManager::openEditor(
        file, Core::Id(), Core::EditorManager::SkipNavigationHistory, &newEditor);
    ORB_ASSERT(editor, return);
    const int line = location.lineNumber();
    editor->gotoLine(line, 0, !boolSetting(StationaryEditorWhileStepping));
    // The property is set just on documents this call opened; one the user already had open stays
    // unmarked.
    if (newEditor)
        editor->document()->setProperty("OpenedByDebugger", true);

    if (location.needsMarker())
        d->m_locationMark.reset(new LocationMark(this, file, line));
}

void DebuggerEngine::scheduleResetLocation()
{
    d->scheduleResetLocation();
}

void DebuggerEngine::resetLocation()
{
    d->resetLocation();
}

void DebuggerEnginePrivate::scheduleResetLocation()
{
    m_stackHandler->scheduleResetLocation();
    m_watchHandler->markContentsInvalid();
    m_threadsHandler->scheduleResetLocation();
    m_disassemblerAgent->scheduleResetLocation();
    m_locationTimer.setSingleShot(true);
    // Starting a running timer restarts it: calls at 0 ms and 50 ms lead to one timeout at 130 ms.
    m_locationTimer.start(80);
}

void DebuggerEnginePrivate::resetLocation()
{
    // A pending scheduled reset is dropped, or it could go off after a new location has been
    // shown.
    m_locationTimer.stop();
    m_locationMark.reset();
    m_stackHandler->resetLocation();
    m_threadsHandler->resetLocation();
    m_disassemblerAgent->resetLocation();
    DebuggerToolTipManager::pinAll();
}

} // namespace Debugger::Internal
