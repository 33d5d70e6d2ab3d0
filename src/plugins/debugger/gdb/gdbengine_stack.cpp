/*
 * Follows a stop from the thread list through the stack down to one frame's variables. A step
 * sends gdb a command and goes on in the reply's callback: the thread reply asks for the stack,
 * the stack reply fills the stack handler, and showFrame then makes one row current and fetches
 * what belongs to it. Picking another thread or row joins the same path further down, marked
 * SelectionChange instead of NewStop. The full text backtrace and the extra QML frames are chains
 * of their own, whose first command needs a stopped inferior.
 */
#include "gdbengine.h"

#include "../debuggeractions.h"
#include "../debuggerservices.h"
#include "../stackframe.h"
#include "../stackhandler.h"
#include "../threadshandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QHash>

namespace Debugger::Internal {

namespace {

int maximalStackDepth()
{
    Utils::SavedAction *action = settingAction(MaximalStackDepth);
    return action ? action->value().toInt() : 20;
}

// The stack's frames with the file names gdb reports turned into host paths.
// Most stacks name a few files many times, and most names are already host
// paths: the frames are only rebuilt when a name changes.
GdbMi withHostPaths(GdbEngine *engine, const GdbMi &stack)
{
    // First pass: each distinct name is translated once, so 20 frames from 3 files cost 3 calls of
    // normalizeReportedPath.
    QHash<QByteArray, QByteArray> hostPaths;
    bool changed = false;
    for (const GdbMi &frame : stack.children()) {
        const QByteArray file = frame["file"].data();
        if (file.isEmpty() || hostPaths.contains(file))
            continue;
        const QByteArray host = engine->normalizeReportedPath(QString::fromLocal8Bit(file))
                                    .toLocal8Bit();
        // An empty translation counts as none: the reported name is kept rather than blanked.
        hostPaths.insert(file, host.isEmpty() ? file : host);
        changed = changed || (!host.isEmpty() && host != file);
    }
    if (!changed)
        return stack;

    GdbMi frames;
    frames.setName(stack.name());
    frames.setType(GdbMi::List);
    for (const GdbMi &frame : stack.children()) {
        GdbMi copy;
        copy.setName(frame.name());
        copy.setType(frame.type());
        for (const GdbMi &field : frame.children()) {
            if (field.name() == "file" && field.type() == GdbMi::Const) {
                GdbMi file;
                file.setName(field.name());
                // The fallback to the field's own data covers empty names, which the first pass
                // left out of the map.
                file.setData(hostPaths.value(field.data(), field.data()));
                copy.addChild(file);
            } else {
                copy.addChild(field);
            }
        }
        frames.addChild(copy);
    }
    return frames;
}

} // namespace

// --- Threads

void GdbEngine::handleStop2()
{
    // The stack is not asked for here: both ways to read the threads end in reloadStack, so it is
    // fetched once they are known.
    runCommand(DebuggerCommand("-thread-info", DroppableResult,
                               [this](const DebuggerResponse &r) { handleThreadInfo(r); }));
}

void GdbEngine::handleThreadInfo(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone) {
        // Old or remote gdbs that cannot describe their threads still list ids.
        runCommand(DebuggerCommand("-thread-list-ids", DroppableResult,
                                   [this](const DebuggerResponse &r) { handleThreadIdsReply(r); }));
        // Returning here keeps the stack from being fetched twice, as handleThreadIdsReply asks
        // for it.
        return;
    }
    ThreadsHandler *threads = threadsHandler();
    threads->updateThreads(response.data);
    if (!threads->currentThread().isValid() && threads->threadCount() > 0) {
        // gdb names no current thread: the first one is, and the stack
        // below is already its own.
        const ThreadId first = threads->threadAt(0);
        // The handler and gdb are both told, so that commands naming no thread work on the one
        // shown as current.
        threads->setCurrentThread(first);
        runCommand(DebuggerCommand("-thread-select " + QByteArray::number(first.raw()),
                                   DroppableResult));
    }
    updateViews();
    if (boolSetting(ShowThreadNames)) {
        runCommand(DebuggerCommand("threadnames " + QByteArray::number(maximalStackDepth()),
                                   DroppableResult,
                                   [this](const DebuggerResponse &r) { handleThreadNamesReply(r); }));
    }
    reloadStack();
}

void GdbEngine::handleThreadIdsReply(const DebuggerResponse &response)
{
    // The ids are read whatever the class: an error reply lists none.
    ThreadsHandler *threads = threadsHandler();
    for (const GdbMi &item : response.data["thread-ids"].children()) {
        ThreadData thread;
        thread.id = ThreadId(item.data().toLongLong());
        threads->updateThread(thread);
    }
    reloadStack();
}

void GdbEngine::selectThread(ThreadId threadId)
{
    threadsHandler()->setCurrentThread(threadId);
    // The text shows the id in hexadecimal and the command sends it in decimal: thread 26 is 0x1a
    // here and -thread-select 26 below.
    showStatusMessage(tr("Retrieving data for stack view thread 0x%1...")
                          .arg(threadId.raw(), 0, 16), 10000);
    runCommand(DebuggerCommand("-thread-select " + QByteArray::number(threadId.raw()),
                               DroppableResult,
                               [this](const DebuggerResponse &r) { handleSelectThreadReply(r); }));
}

void GdbEngine::handleSelectThreadReply(const DebuggerResponse &response)
{
    Q_UNUSED(response)
    ORB_CHECK(state() == InferiorUnrunnable || state() == InferiorStopOk);
    showStatusMessage(tr("Retrieving data for stack view..."), 3000);
    // The stack's reply fetches the variables of the thread's frame, once.
    fetchStack(maximalStackDepth(), SelectionChange);
}

// --- Stack

DebuggerCommand GdbEngine::makeStackCall(int depth) const
{
    DebuggerCommand command("fetchStack");
    command.arg("limit", depth);
    command.arg("nativemixed", isNativeMixedActive());
    return command;
}

void GdbEngine::reloadStack()
{
    fetchStack(maximalStackDepth(), NewStop);
}

void GdbEngine::reloadFullStack()
{
    resetLocation();
    // -1 stands for no depth limit. It is a SelectionChange because the program has not stopped
    // anew.
    fetchStack(-1, SelectionChange);
}

void GdbEngine::fetchStack(int depth, FrameChange change)
{
    DebuggerCommand command = makeStackCall(depth);
    command.flags = ScriptCall | DroppableResult;
    // Depth and change travel with the request, so the reply is judged by what was asked: a limit
    // of 20 gives isFull false, -1 gives true.
    command.callback = [this, depth, change](const DebuggerResponse &r) {
        handleStackReply(r, depth < 0, change);
    };
    runCommand(command);
}

void GdbEngine::handleStackReply(const DebuggerResponse &response, bool isFull,
                                 FrameChange change)
{
    // The frames already listed stay as they are. The registers are reloaded here because
    // showFrame, which does it otherwise, is not reached.
    if (response.resultClass != ResultDone) {
        reloadRegisters();
        return;
    }
    GdbMi stack = response.data["stack"];
    if (stack.childCount() == 0) {
        // The bridge prints its frames on the console.
        GdbMi all;
        all.parseTextAsTuple(response.consoleStreamOutput);
        stack = all["frames"];
    }
    // Paths are converted before the handler sees the frames, so that gotoLocation later works
    // with host paths. The handler settles the current row, which is read back for showFrame.
    stackHandler()->setFramesAndCurrentIndex(withHostPaths(this, stack), isFull);
    showFrame(stackHandler()->currentIndex(), change);
}

void GdbEngine::activateFrame(int index)
{
    showFrame(index, SelectionChange);
}

void GdbEngine::showFrame(int index, FrameChange change)
{
    // Replies come in later, when the program may be running again; a frame chosen then would
    // belong to a stop that is over.
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    StackHandler *stack = stackHandler();
    // With 20 frames the rows are 0 to 19, and index 20 asks for the rest. The reply to that
    // request calls showFrame again, so nothing is selected here.
    if (index == stack->stackSize()) {
        // The "more" row.
        reloadFullStack();
        return;
    }
    ORB_ASSERT(index >= 0 && index < stack->stackSize(), return);
    stack->setCurrentIndex(index);
    gotoLocation(Location(stack->currentFrame(), true));
    // gdb knows no interpreter frames; the variables of one come from the bridge.
    const StackFrame frame = stack->frameAt(index);
    if (frame.language != QmlLanguage) {
        // Its own level: QML frames put in front of gdb's shift the rows.
        bool ok = false;
        // With two QML frames in front, row 3 holds gdb's frame 1, and 1 is what must be sent. The
        // row number stands in only where the level is not a number.
        const int level = frame.level.toInt(&ok);
        runCommand(DebuggerCommand("-stack-select-frame " + QByteArray::number(ok ? level : index),
                                   DroppableResult));
    }
    // True goes along only for a new stop; another frame or thread within the same stop passes
    // false.
    fetchFrameVariables(change == NewStop);
    reloadRegisters();
}

// --- Full backtrace

void GdbEngine::createFullBacktrace()
{
    runCommand(DebuggerCommand("thread apply all bt full", NeedsStoppedInferior | WrapInConsole,
                               [this](const DebuggerResponse &r) { handleBacktraceReply(r); }));
}

void GdbEngine::handleBacktraceReply(const DebuggerResponse &response)
{
    if (response.resultClass != ResultDone)
        return;
    openTextEditor(QLatin1String("Backtrace $"),
                   QString::fromLatin1(response.consoleStreamOutput + response.logStreamOutput));
}

// --- The QML frames of a native-mixed session

QString GdbEngine::qmlStackError(const QString &text)
{
    return tr("Unable to load QML stack: ") + text;
}

void GdbEngine::loadExtraQmlFrames()
{
    // First of two commands: the frames' arguments are searched for a JS context, whose address
    // then goes into a call of qt_v4StackTrace.
    runCommand(DebuggerCommand("-stack-list-arguments --simple-values", NeedsStoppedInferior,
                               [this](const DebuggerResponse &r) { handleQmlContextReply(r); }));
}

quint64 GdbEngine::findJsContextAddress(const GdbMi &data, const QByteArray &qtNamespace)
{
    static const QByteArray plainType = "QV4::ExecutionContext *";
    const QByteArray typeName = qtNamespace.isEmpty() ? plainType
                                                      : qtNamespace + "::" + plainType;
    if (data.childCount() == 0)
        return 0;
    // gdb lists the innermost frame first, so the innermost context with a set address wins.
    for (const GdbMi &frame : data.childAt(0).children()) {
        for (const GdbMi &argument : frame["args"].children()) {
            if (argument["type"].data() != typeName)
                continue;
            QByteArray value = argument["value"].data();
            // 0x7f10 is read as 7f10 in base 16. A value that is not a plain number leaves ok
            // false, and the search goes on.
            if (value.startsWith("0x"))
                value = value.mid(2);
            bool ok = false;
            const quint64 address = value.toULongLong(&ok, 16);
            // A context not yet made is 0: a caller further out may have one.
            if (ok && address != 0)
                return address;
        }
    }
    return 0;
}

void GdbEngine::handleQmlContextReply(const DebuggerResponse &response)
{
    if (!response.data.isValid()) {
        showMessage(qmlStackError(tr("No stack obtained.")), ChannelError);
        return;
    }
    const quint64 address = findJsContextAddress(response.data, qtNamespace());
    if (address == 0) {
        showMessage(qmlStackError(tr("The address of the JS execution context could not be found.")),
                    ChannelError);
        return;
    }
    // gdb makes this call inside the stopped program, which is why a null address is turned away
    // above. The number is printed in base 16 to fit the 0x in front of it.
    runCommand(DebuggerCommand("-data-evaluate-expression \"qt_v4StackTrace((QV4::ExecutionContext *)0x"
                                   + QByteArray::number(address, 16) + ")\"",
                               [this](const DebuggerResponse &r) { handleQmlStackReply(r); }));
}

void GdbEngine::handleQmlStackReply(const DebuggerResponse &response)
{
    if (!response.data.isValid()) {
        showMessage(qmlStackError(tr("No result obtained.")), ChannelError);
        return;
    }
    QByteArray text = response.data["value"].data();
    const int start = text.indexOf("stack=");
    if (start < 0) {
        showMessage(qmlStackError(tr("Malformed result.")), ChannelError);
        return;
    }
    text = text.mid(start);
    // Quotes inside a string value arrive escaped: line=\"5\" becomes line="5", which parseText
    // can read.
    text.replace("\\\"", "\"");
    GdbMi stack;
    stack.parseText(text);
    if (stack.childCount() == 0) {
        showMessage(qmlStackError(tr("No stack frames obtained.")), ChannelError);
        return;
    }
    StackFrames frames;
    frames.reserve(stack.childCount());
    for (const GdbMi &item : stack.children())
        frames.append(StackFrame::parseFrame(item, runParameters()));
    // gdb's frames move down by the number of QML frames but keep their own level, on which
    // showFrame relies.
    stackHandler()->prependFrames(frames);
}

} // namespace Debugger::Internal
