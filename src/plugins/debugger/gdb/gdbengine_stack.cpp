#include "gdbengine.h"

#include "../debuggeractions.h"
#include "../stackhandler.h"
#include "../threadshandler.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

namespace Debugger::Internal {

void GdbEngine::createFullBacktrace() {}

void GdbEngine::handleStop2()
{
    runCommand(DebuggerCommand("-thread-info", DroppableResult,
                               [this](const DebuggerResponse &r) { handleThreadInfo(r); }));
}

void GdbEngine::handleThreadInfo(const DebuggerResponse &response)
{
    if (response.resultClass == ResultDone) {
        ThreadsHandler *threads = threadsHandler();
        threads->updateThreads(response.data);
        if (!threads->currentThread().isValid()) {
            const ThreadId first = threads->threadAt(0);
            if (first.isValid())
                threads->setCurrentThread(first);
        }
        updateViews();
    }
    reloadStack();
}

void GdbEngine::selectThread(ThreadId threadId)
{
    threadsHandler()->setCurrentThread(threadId);
    showStatusMessage(tr("Retrieving data for stack view thread 0x%1...")
                      .arg(threadId.raw(), 0, 16), 10000);
    runCommand(DebuggerCommand("-thread-select " + QByteArray::number(threadId.raw()),
                               DroppableResult, [this](const DebuggerResponse &) {
        showStatusMessage(tr("Retrieving data for stack view..."), 3000);
        reloadStack();
        updateLocals();
    }));
}

// gdb's own frame records in the form the stack model reads.
static GdbMi framesFromMi(GdbEngine *engine, const GdbMi &stack)
{
    GdbMi frames;
    frames.setName("frames");
    frames.setType(GdbMi::List);
    for (const GdbMi &mi : stack.children()) {
        GdbMi frame;
        frame.setType(GdbMi::Tuple);
        auto add = [&frame](const char *name, const QByteArray &value) {
            GdbMi child;
            child.setName(name);
            child.setData(value);
            frame.addChild(child);
        };
        add("level", mi["level"].data());
        add("function", mi["func"].data());
        add("address", mi["addr"].data());
        add("module", mi["from"].data());
        if (mi["line"].isValid()) {
            QString file = engine->normalizeReportedPath(QString::fromLocal8Bit(mi["fullname"].data()));
            if (file.isEmpty())
                file = QString::fromLocal8Bit(mi["file"].data());
            add("file", file.toLocal8Bit());
            add("line", mi["line"].data());
        } else {
            add("usable", "0");
        }
        frames.addChild(frame);
    }
    return frames;
}

void GdbEngine::reloadStack()
{
    int depth = 20;
    if (Utils::SavedAction *action = settingAction(MaximalStackDepth))
        depth = qMax(1, action->value().toInt());
    runCommand(DebuggerCommand("-stack-list-frames 0 " + QByteArray::number(depth - 1),
                               DroppableResult, [this](const DebuggerResponse &r) {
        if (r.resultClass != ResultDone) {
            reloadRegisters();
            return;
        }
        stackHandler()->setFramesAndCurrentIndex(framesFromMi(this, r.data["stack"]), false);
        activateFrame(stackHandler()->currentIndex());
    }));
}

void GdbEngine::reloadFullStack()
{
    resetLocation();
    runCommand(DebuggerCommand("-stack-list-frames", DroppableResult,
                               [this](const DebuggerResponse &r) {
        if (r.resultClass != ResultDone) {
            reloadRegisters();
            return;
        }
        stackHandler()->setFramesAndCurrentIndex(framesFromMi(this, r.data["stack"]), true);
        activateFrame(stackHandler()->currentIndex());
    }));
}

void GdbEngine::activateFrame(int index)
{
    if (state() != InferiorStopOk && state() != InferiorUnrunnable)
        return;
    StackHandler *stack = stackHandler();
    if (index == stack->stackSize()) {
        reloadFullStack();
        return;
    }
    ORB_ASSERT(index >= 0 && index < stack->stackSize(), return);
    stack->setCurrentIndex(index);
    gotoLocation(Location(stack->currentFrame(), true));
    if (stack->currentFrame().language != QmlLanguage) {
        runCommand(DebuggerCommand("-stack-select-frame " + QByteArray::number(index),
                                   DroppableResult));
    }
    updateLocals();
    reloadRegisters();
}

// The breakpoint pieces read these; until then the notices change nothing.
} // namespace Debugger::Internal
