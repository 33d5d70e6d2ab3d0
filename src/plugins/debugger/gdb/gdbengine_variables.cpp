#include "gdbengine.h"

#include "../debuggeractions.h"
#include "../stackframe.h"
#include "../stackhandler.h"
#include "../threadshandler.h"
#include "../watchdata.h"
#include "../watchhandler.h"
#include "../watchitem.h"

#include <utils/savedaction.h>

#include <QJsonValue>

namespace Debugger::Internal {

namespace {

// Read once: the bridge's own exceptions are passed through for the whole
// run of the IDE when it starts with the verbose variable set.
bool passBridgeExceptions()
{
    static const bool pass = !qgetenv("ORB_DEBUGGER_PYTHON_VERBOSE").isEmpty();
    return pass;
}

bool boolSettingValue(int code)
{
    Utils::SavedAction *action = settingAction(code);
    return action && action->value().toBool();
}

QByteArray intSettingText(int code, int fallback)
{
    Utils::SavedAction *action = settingAction(code);
    return QByteArray::number(action ? action->value().toInt() : fallback);
}

void chopBlanksAndLineFeeds(QByteArray *text)
{
    while (text->endsWith(' ') || text->endsWith('\n'))
        text->chop(1);
}

} // namespace

void GdbEngine::updateLocals()
{
    fetchFrameVariables(true);
}

void GdbEngine::fetchFrameVariables(bool runCalls)
{
    // The values before the fetch: the reply's changed ones are coloured.
    watchHandler()->snapshotValues();
    m_fetchRunsCalls = runCalls;
    fetchVariables(FetchParameters());
    m_fetchRunsCalls = true;
}

void GdbEngine::fetchVariables(const FetchParameters &parameters)
{
    m_pendingBreakpointCommands = 0;

    WatchHandler *handler = watchHandler();
    QList<QByteArray> partialNames;
    if (!parameters.partialVariable.isEmpty())
        partialNames.append(parameters.partialVariable);

    DebuggerCommand command("fetchVariables", DroppableResult | LocalsUpdate | ScriptCall,
                            [this, ranCalls = m_fetchRunsCalls](const DebuggerResponse &r) {
        handleFetchVariablesReply(r, ranCalls);
    });
    handler->appendFormatArguments(&command);
    // A mere change of frame or thread does not run the program's functions
    // again: those evaluators keep the values of the stop.
    QList<QByteArray> kept;
    handler->appendWatcherArguments(&command, m_fetchRunsCalls ? nullptr : &kept);
    handler->beginUpdate(partialNames, kept);
    command.arg("stringcutoff", intSettingText(MaximalStringLength, 10000));
    command.arg("displaystringlimit", intSettingText(DisplayStringLimit, 100));
    command.arg("passexceptions", passBridgeExceptions());
    command.arg("fancy", boolSettingValue(UseDebuggingHelper));
    command.arg("autoderef", boolSettingValue(AutoDerefPointers));
    command.arg("dyntype", boolSettingValue(UseDynamicType));
    command.arg("nativemixed", isNativeMixedActive());
    command.arg("context", stackHandler()->currentFrame().context);
    command.arg("resultvarname", m_resultVarName);
    command.arg("partialvar", parameters.partialVariable);
    command.arg("sortstructs", boolSettingValue(SortStructMembers));

    runCommand(command);

    // Sent again by hand from the log, it should show what goes wrong.
    command.arg("passexceptions", true);
    m_lastDebuggableCommand = command;
}

QByteArray GdbEngine::variablesAnswerText(const QByteArray &console)
{
    QByteArray text = console;
    chopBlanksAndLineFeeds(&text);
    const int start = text.indexOf("data=");
    if (start != 0) {
        const QByteArray junk = start > 0 ? text.left(start) : QByteArray();
        showMessage(QLatin1String("DISCARDING JUNK AT BEGIN OF RESPONSE: ")
                        + QString::fromLocal8Bit(junk));
        if (start > 0)
            text = text.mid(start);
    }
    return text;
}

void GdbEngine::handleFetchVariablesReply(const DebuggerResponse &response, bool ranCalls)
{
    if (response.resultClass == ResultDone) {
        GdbMi all;
        all.parseTextAsTuple(variablesAnswerText(response.consoleStreamOutput));
        updateLocalsView(all);
        if (m_callsToUnwind > 0)
            markStoppedEvaluators();
    } else {
        showMessage(QLatin1String("DUMPER FAILED: ") + QString::fromLocal8Bit(response.toString()));
    }
    watchHandler()->endUpdate();
    // What the bridge read after the stop came from inside the called
    // function: read again in the frame of the stop, calling nothing, so
    // that no evaluator stops a second time.
    if (m_callsToUnwind > 0 && !m_inLocalsUpdate)
        unwindCalledFunction(0, ranCalls);
}

// --- Calls that stopped inside the called function

namespace {

// gdb's words for an evaluation it abandoned in the called function, whose
// frames it leaves on the stack.
const char stoppedInCallText[] = "stopped while in a function called from GDB";
const char dummyFrameName[] = "<function called from gdb>";
// Frames listed per request while looking for gdb's frame of the call.
const int frameWindow = 32;

} // namespace

void GdbEngine::noteStopInCalledFunction(const GdbMi &data)
{
    // gdb has put the context back itself after a signal (unwindonsignal,
    // set at start-up) or an uncaught exception (which reports no reason).
    const QByteArray reason = data["reason"].data();
    if (!reason.isEmpty() && reason != "signal-received")
        ++m_callsToUnwind;
}

void GdbEngine::markStoppedEvaluators()
{
    WatchItem *watchers = watchHandler()->findByIName("watch");
    if (!watchers)
        return;
    for (Utils::TreeItem *child : watchers->children()) {
        auto item = static_cast<WatchItem *>(child);
        if (item->value.contains(QLatin1String(stoppedInCallText))) {
            item->value = tr("<The call stopped inside the called function and was undone>");
            item->update();
        }
    }
}

void GdbEngine::unwindCalledFunction(int fromLevel, bool refetch)
{
    if (m_callsToUnwind <= 0 || state() != InferiorStopOk) {
        m_callsToUnwind = 0;
        return;
    }
    const QByteArray range = QByteArray::number(fromLevel) + ' '
            + QByteArray::number(fromLevel + frameWindow - 1);
    runCommand(DebuggerCommand("-stack-list-frames " + range,
                               [this, fromLevel, refetch](const DebuggerResponse &r) {
        const GdbMi frames = r.data["stack"];
        for (const GdbMi &frame : frames.children()) {
            if (frame["func"].data() != dummyFrameName)
                continue;
            // Returning from gdb's own frame pops it with the call's frames
            // and puts the registers back as they were before the call.
            runCommand(DebuggerCommand("-stack-select-frame " + frame["level"].data()));
            runCommand(DebuggerCommand("-exec-return", [this, refetch](const DebuggerResponse &r) {
                if (r.resultClass != ResultDone) {
                    showMessage(QLatin1String("CANNOT POP THE FRAMES OF A CALLED FUNCTION: ")
                                    + QString::fromLocal8Bit(r.data["msg"].data()), ChannelWarning);
                    m_callsToUnwind = 0;
                } else {
                    --m_callsToUnwind;
                }
                if (m_callsToUnwind > 0)
                    unwindCalledFunction(0, refetch);
                else
                    finishUnwinding(refetch);
            }));
            return;
        }
        if (r.resultClass == ResultDone && frames.childCount() == frameWindow) {
            unwindCalledFunction(fromLevel + frameWindow, refetch);
            return;
        }
        showMessage(QLatin1String("NO FRAME OF A CALLED FUNCTION FOUND"), ChannelWarning);
        finishUnwinding(refetch);
    }));
}

void GdbEngine::finishUnwinding(bool refetch)
{
    m_callsToUnwind = 0;
    // gdb selects the innermost frame after the return; the user's stays.
    bool ok = false;
    const int level = stackHandler()->currentFrame().level.toInt(&ok);
    if (ok && level > 0)
        runCommand(DebuggerCommand("-stack-select-frame " + QByteArray::number(level)));
    if (refetch) {
        m_fetchRunsCalls = false;
        fetchVariables(FetchParameters());
        m_fetchRunsCalls = true;
    }
}

void GdbEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                      const QVariant &value)
{
    const QByteArray type = item ? item->type : QByteArray();
    DebuggerCommand command("assignValue", ScriptCall);
    command.arg("type", type.toHex());
    // The bridge reads both texts as UTF-8: "Müller" stays "Müller".
    command.arg("expr", expression.toUtf8().toHex());
    command.arg("value", value.toString().toUtf8().toHex());
    command.arg("simpleType", isNumericTypeName(type));
    command.callback = [this](const DebuggerResponse &) { reloadLocals(); };
    runCommand(command);
}

QByteArray GdbEngine::plainConsoleValue(const QByteArray &console)
{
    QByteArray text = console;
    if (text.endsWith("\\n"))
        text.chop(2);
    chopBlanksAndLineFeeds(&text);
    const int pos = text.indexOf(" = ");
    return pos >= 0 ? text.mid(pos + 3) : text.mid(2);
}

void GdbEngine::showWatchWidgetAt(const QPoint &point)
{
    const QByteArray call = "print " + qtNamespace() + "QApplication::widgetAt("
            + QByteArray::number(point.x()) + ',' + QByteArray::number(point.y()) + ')';
    runCommand(DebuggerCommand(call, NeedsStoppedInferior,
                               [this](const DebuggerResponse &r) { handleWidgetAtReply(r); }));
}

void GdbEngine::handleWidgetAtReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    const QByteArray value = plainConsoleValue(response.consoleStreamOutput);
    const int pos = value.indexOf("0x");
    if (pos < 0) {
        showStatusMessage(tr("Cannot read widget data: %1").arg(QString::fromLocal8Bit(value)));
        return;
    }
    // gdb may name a symbol after the address ("0x... <label>"): the
    // number ends at the first blank.
    QByteArray address = value.mid(pos);
    const int blank = address.indexOf(' ');
    if (blank > 0)
        address.truncate(blank);
    bool ok = false;
    const quint64 number = address.toULongLong(&ok, 0);
    if (!ok || number == 0) {
        showStatusMessage(tr("Could not find a widget."));
        return;
    }
    const QString type = QString::fromLatin1("::" + qtNamespace() + "QWidget");
    const QString exp = QString::fromLatin1("{%1}%2").arg(type, QString::fromLatin1(address));
    watchHandler()->addWatcher(exp);
}

void GdbEngine::handleThreadNamesReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    GdbMi names;
    names.parseText(response.consoleStreamOutput);
    ThreadsHandler *threads = threadsHandler();
    for (const GdbMi &name : names.children()) {
        ThreadData thread;
        thread.id = ThreadId(name["id"].toInt());
        thread.name = decodeData(name["value"].data(), name["valueencoded"].toInt());
        threads->updateThread(thread);
    }
    updateViews();
}

} // namespace Debugger::Internal
