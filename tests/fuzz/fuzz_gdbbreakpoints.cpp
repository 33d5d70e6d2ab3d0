// gdb's breakpoint answers through the gdb engine into the breakpoint model,
// and the bridge's variable answers into the watch model. The first byte
// picks: 0 the reply of a -break-insert for a breakpoint of the kind the
// second byte gives, 1 a "breakpoint-modified" notice, 2 "breakpoint-created"
// then "breakpoint-deleted" notices, 3 a watchpoint's reply with console
// text, 4 a record read by itself, 5 the bridge's answer to a variables
// request. Every breakpoint must stay in a known state with minor location
// numbers, and nothing may crash.

#include "debuggerfuzz.h"

#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/gdb/gdbengine.h>

#include <projectexplorer/taskhub.h>

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Plays gdb's side of the conversation for a GdbEngine that has no process behind it, then checks
// the breakpoint model. Each run appends one breakpoint to a fresh handler and binds it to the
// engine. Modes that insert it leave a command pending, and the input is fed back behind that
// command's token, as a notice, or as console text. The other modes hand parsed input straight to
// the engine. The handler must be set on the engine before the breakpoint is used.
class FuzzEngine : public GdbEngine
{
public:
    FuzzEngine() : GdbEngine(DebuggerRunParameters())
    {
        // Setup is stubbed out below, so the stopped state is set here directly.
        setState(InferiorStopOk, true);
    }

    BreakHandler *breakHandler() const override { return handler; }
    void feed(const QByteArray &line) { handleResponse(line); }
    int lastToken() const
    {
        int token = 0;
        // Scans for the highest pending token, taken as the newest command; with nothing pending
        // the result is 0.
        for (auto it = m_pendingCommands.cbegin(); it != m_pendingCommands.cend(); ++it)
            token = qMax(token, it.key());
        return token;
    }

    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

    // Not owned; null until the caller sets it.
    BreakHandler *handler = nullptr;

protected:
    // Drops the command text, so a command gets no answer until feed() supplies one.
    void writeRawToGdb(const QByteArray &) override {}
};

void setUp()
{
    FuzzSupport::ensureDebuggerSetUp();
}

BreakpointParameters parametersFor(uint8_t kind)
{
    // The type and the flags share bits of one byte: kind 0x31 is 49, 49 % 11 is 5, so type 6,
    // with a condition and an ignore count of 2, enabled, and no thread.
    BreakpointParameters p(BreakpointType(1 + kind % 11));
    p.fileName = QLatin1String("/src/basic.cpp");
    p.lineNumber = 12;
    p.functionName = QLatin1String("foo");
    p.expression = QLatin1String("counter");
    p.address = 0x1000;
    p.condition = (kind & 0x10) ? "i == 1" : "";
    p.ignoreCount = (kind & 0x20) ? 2 : 0;
    p.enabled = !(kind & 0x40);
    p.threadSpec = (kind & 0x80) ? 1 : -1;
    return p;
}

void checkModel(const BreakHandler &handler)
{
    for (const Breakpoint &bp : handler.allBreakpoints()) {
        // Relies on BreakpointNew and BreakpointDead being the lowest and highest states.
        if (bp.state() < BreakpointNew || bp.state() > BreakpointDead)
            std::abort();
        auto item = static_cast<Utils::TreeItem *>(bp.item());
        for (int i = 0; i < item->rowCount(); ++i) {
            if (!static_cast<LocationItem *>(item->child(i))->params.id.isMinor())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    if (size < 2)
        return 0;
    const uint8_t mode = data[0] % 6;
    const uint8_t kind = data[1];
    const QByteArray input(reinterpret_cast<const char *>(data + 2), int(size - 2));
    {
        // Declared before the engine, so it is destroyed after the engine that points to it.
        BreakHandler handler;
        FuzzEngine engine;
        engine.handler = &handler;
        handler.appendBreakpoint(parametersFor(kind));
        const Breakpoint bp = handler.allBreakpoints().last();
        bp.setEngine(&engine);
        switch (mode) {
        case 0:
            engine.insertBreakpoint(bp);
            // Asks for removal while the insertion is still unanswered, so the reply meets a
            // breakpoint already told to go.
            if (kind & 0x08)
                bp.removeBreakpoint();
            engine.feed(QByteArray::number(engine.lastToken()) + input);
            // A second answer for the next command, if any was sent.
            engine.feed(QByteArray::number(engine.lastToken()) + "^done");
            break;
        case 1:
        case 2: {
            engine.insertBreakpoint(bp);
            // A well-formed reply first gives the breakpoint number 1, so that notices in the
            // input can refer to it.
            engine.feed(QByteArray::number(engine.lastToken())
                        + "^done,bkpt={number=\"1\",type=\"breakpoint\",enabled=\"y\"}");
            const QByteArray kindName = mode == 1 ? "=breakpoint-modified," : "=breakpoint-created,";
            engine.feed(kindName + input);
            if (mode == 2)
                engine.feed("=breakpoint-deleted," + input);
            break;
        }
        case 3: {
            BreakpointParameters watch(WatchpointAtExpression);
            watch.expression = QLatin1String("g");
            // Replaces the parameters before insertion, so the command is issued for a watchpoint.
            bp.setParameters(watch);
            engine.insertBreakpoint(bp);
            // The first newline splits console text from reply: "ab\n^done" gives console "ab" and
            // reply "^done". Without one, all of it is console text and the reply is a plain
            // "^done".
            const int cut = input.indexOf('\n');
            const QByteArray console = cut < 0 ? input : input.left(cut);
            engine.feed("~" + GdbMi::escapeBytes(console).prepend('"').append('"'));
            engine.feed(QByteArray::number(engine.lastToken())
                        + (cut < 0 ? QByteArray("^done") : input.mid(cut + 1)));
            break;
        }
        case 4: {
            GdbMi record;
            record.parseTextAsTuple(input);
            BreakpointResponse response;
            response.correctedLineNumber = kind & 1;
            if (record.isValid())
                engine.parseBreakpointRecord(response, record);
            break;
        }
        case 5: {
            GdbMi all;
            all.parseTextAsTuple(input);
            engine.updateLocalsView(all);
            break;
        }
        }
        // Runs after every mode, while the engine is still alive.
        checkModel(handler);
    }
    FuzzSupport::closeRunWindows();
    return 0;
}
