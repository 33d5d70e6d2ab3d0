/*
 * Keeps LLDB's breakpoints in step with the IDE's by sending the bridge one command per request.
 * Insertion, change and removal build the command with its callback, mark the breakpoint as
 * proceeding and only then send it; the callback moves the breakpoint on to done. Replies to
 * insertions and changes both go through updateBreakpointData(), which copies LLDB's view into the
 * breakpoint's response. The id stored there is what later commands use to name the breakpoint.
 */
#include "lldbengine.h"

#include "../breakhandler.h"

#include <utils/orbassert.h>

namespace Debugger::Internal {

bool LldbEngine::canSyncBreakpoints() const
{
    // Before the program is set up there is no bridge object to take them;
    // the set-up's reply claims what is there by then.
    return state() >= InferiorSetupOk && state() < InferiorShutdownRequested;
}

bool LldbEngine::acceptsBreakpoint(Breakpoint breakpoint) const
{
    // A core file has no running process that could hit a breakpoint.
    if (runParameters().startMode == AttachCore)
        return false;
    return breakpoint.parameters().isCppBreakpoint() || isNativeMixedActive();
}

void LldbEngine::insertBreakpoint(Breakpoint breakpoint)
{
    DebuggerCommand command("insertBreakpoint");
    breakpoint.fillCommandArguments(&command);
    command.callback = [this, breakpoint](const DebuggerResponse &response) {
        // Holds because the proceeding state is set before the command goes out.
        ORB_CHECK(breakpoint.state() == BreakpointInsertProceeding);
        updateBreakpointData(breakpoint, response.data, true);
    };
    breakpoint.notifyBreakpointInsertProceeding();
    runCommand(command);
}

void LldbEngine::changeBreakpoint(Breakpoint breakpoint)
{
    DebuggerCommand command("changeBreakpoint");
    command.arg("lldbid", breakpoint.response().id.toByteArray());
    breakpoint.fillCommandArguments(&command);
    command.callback = [this, breakpoint](const DebuggerResponse &response) {
        // The breakpoint may be gone when the reply comes; updateBreakpointData() then searches by
        // the reply's id.
        ORB_CHECK(!breakpoint.isValid() || breakpoint.state() == BreakpointChangeProceeding);
        updateBreakpointData(breakpoint, response.data, false);
    };
    breakpoint.notifyBreakpointChangeProceeding();
    runCommand(command);
}

void LldbEngine::removeBreakpoint(Breakpoint breakpoint)
{
    const BreakpointResponseId id = breakpoint.response().id;
    if (!id.isValid())
        return;
    DebuggerCommand command("removeBreakpoint");
    command.arg("lldbid", id.toByteArray());
    command.callback = [breakpoint](const DebuggerResponse &) {
        ORB_CHECK(breakpoint.state() == BreakpointRemoveProceeding);
        breakpoint.notifyBreakpointRemoveOk();
    };
    breakpoint.notifyBreakpointRemoveProceeding();
    runCommand(command);
}

void LldbEngine::updateBreakpointData(Breakpoint breakpoint, const GdbMi &reply, bool added)
{
    const BreakpointResponseId rid(reply["lldbid"].data());
    if (!breakpoint.isValid())
        breakpoint = breakHandler()->breakpointByResponseId(rid);
    // Starting from the old response keeps what the reply does not carry, such as the type that
    // sub-breakpoints take over below.
    BreakpointResponse response = breakpoint.response();
    if (added)
        response.id = rid;
    ORB_CHECK(response.id == rid);
    // A breakpoint moved to another place is a new one in LLDB: its number
    // is the one that later changes and the removal must name.
    if (rid.isValid())
        response.id = rid;
    // Only a single location sets an address again; with several, each sub-breakpoint holds its
    // own and this one stays 0.
    response.address = 0;
    response.enabled = reply["enabled"].toInt() != 0;
    response.ignoreCount = reply["ignorecount"].toInt();
    // The condition arrives hex-encoded: "693e35" becomes "i>5".
    response.condition = QByteArray::fromHex(reply["condition"].data());
    response.hitCount = reply["hitcount"].toInt();
    response.fileName = reply["file"].toUtf8();
    response.lineNumber = reply["line"].toInt();

    const GdbMi &locations = reply["locations"];
    const int count = locations.childCount();
    if (count > 1) {
        for (const GdbMi &location : locations.children()) {
            BreakpointResponse sub;
            // Location 2 of breakpoint 3 gets an id with major part 3 and minor part 2.
            sub.id = BreakpointResponseId(rid.majorPart(), location["locid"].toInt());
            sub.type = response.type;
            sub.address = location["addr"].toAddress();
            sub.functionName = location["func"].toUtf8();
            sub.fileName = location["file"].toUtf8();
            sub.lineNumber = location["line"].toInt();
            breakpoint.insertSubBreakpoint(sub);
        }
    } else if (count == 1) {
        const GdbMi &location = locations.childAt(0);
        response.address = location["addr"].toAddress();
        response.functionName = location["func"].toUtf8();
    } else {
        // Having no location is not treated as a failure: the breakpoint is still reported as
        // inserted or changed below.
        showMessage(QString::fromLatin1("NO LOCATIONS (YET) FOR BP %1").arg(response.toString()));
    }

    breakpoint.setResponse(response);
    if (added)
        breakpoint.notifyBreakpointInsertOk();
    else
        breakpoint.notifyBreakpointChangeOk();
}

} // namespace Debugger::Internal
