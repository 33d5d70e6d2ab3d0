// Reload Full Stack under gdb, by hand. The recursion program 100,000 calls
// deep, stopped in its deepest call: through the plugin, from the trigger of
// Reload Full Stack until the stack model holds every frame; beside gdb
// alone printing "bt" at the same stop (gdb -batch with the breakpoint, the
// run and "bt", less the same without "bt"). Goal: at most 1.5 times gdb.

#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/gdb/gdbplainengine.h>
#include <debugger/stackhandler.h>

#include <utils/savedaction.h>

#include <testlib/benchreport.h>
#include <testlib/gdbbenchmark.h>
#include <testlib/gdbsessionparameters.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 5;
const int depth = 100000;
const int frameCount = depth + 2; // recurse(100000) .. recurse(0), and main
const int deepestLine = 12;

GdbPlainEngine *s_engine = nullptr;

// gdb -batch on the program at the deepest call, with "bt" or without; the
// milliseconds until gdb has ended and its output is read.
double gdbBatch(const QString &gdb, bool backtrace)
{
    QStringList arguments = {"-nx", "-batch", "-ex",
                             "break deep.cpp:" + QString::number(deepestLine), "-ex", "run"};
    if (backtrace)
        arguments << "-ex" << "bt";
    arguments << "--args" << QLatin1String(VORTANE_GDB_DEEP) << QString::number(depth);
    QProcess process;
    qint64 bytes = 0;
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
                     [&] { bytes += process.readAllStandardOutput().size(); });
    QElapsedTimer timer;
    timer.start();
    process.start(gdb, arguments);
    if (!process.waitForStarted(5000))
        return -1;
    if (!TestLib::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 120000))
        return -1;
    bytes += process.readAllStandardOutput().size();
    const double ms = timer.nsecsElapsed() / 1e6;
    return backtrace && bytes < 1000000 ? -1 : ms;
}

QPointer<DebuggerRunControl> startSession(const QString &gdb)
{
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(QLatin1String(VORTANE_GDB_DEEP),
                                                                 gdb);
    rp.processArgs = QString::number(depth);
    return TestLib::startGdbSession(rp, &s_engine);
}

// Through the plugin: each run triggers Reload Full Stack and waits until
// the model has every frame and the frame activation has sent its variables'
// request.
bool reloadFullStack(const QString &gdb, std::vector<double> *ms)
{
    BreakpointParameters parameters(BreakpointByFileAndLine);
    parameters.fileName = QLatin1String(VORTANE_GDB_DEEP_SOURCE);
    parameters.lineNumber = deepestLine;
    breakHandler()->appendBreakpoint(parameters);

    QPointer<DebuggerRunControl> runControl = startSession(gdb);
    if (!runControl)
        return false;
    DebuggerEngine *engine = s_engine;
    StackHandler *stack = engine->stackHandler();
    bool ok = TestLib::waitUntil([&] {
        return engine->state() == InferiorStopOk && stack->stackSize() > 0;
    }, 60000);
    if (!ok)
        std::printf("no stop in the deepest call (state %d)\n", int(engine->state()));
    for (int i = 0; ok && i < runs; ++i) {
        // A fresh short stack first, as after a stop.
        engine->reloadStack();
        ok = TestLib::waitUntil([&] { return stack->canExpand(); }, 30000);
        QElapsedTimer timer;
        timer.start();
        // What the stack view's Reload Full Stack calls.
        engine->reloadFullStack();
        ok = ok && TestLib::waitUntil([&] { return stack->stackSize() == frameCount; }, 120000);
        ms->push_back(timer.nsecsElapsed() / 1e6);
        if (!ok)
            std::printf("the full stack did not come (%d frames)\n", stack->stackSize());
    }
    TestLib::endGdbSession(runControl, 30000);
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    return TestLib::runGdbBenchmark(argv[0], [](const QString &gdb) {
        TestLib::reportMachineLoad("before");
        std::vector<double> ide;
        if (!reloadFullStack(gdb, &ide)) {
            std::printf("the session did not reach its stop or its figures\n");
            return 1;
        }
        std::vector<double> withBt;
        std::vector<double> withoutBt;
        for (int i = 0; i < runs; ++i) {
            withBt.push_back(gdbBatch(gdb, true));
            withoutBt.push_back(gdbBatch(gdb, false));
        }
        if (*std::min_element(withBt.begin(), withBt.end()) < 0) {
            std::printf("gdb alone did not print the backtrace\n");
            return 1;
        }
        const double gdbMs = TestLib::median(withBt) - TestLib::median(withoutBt);
        const double ideMs = TestLib::median(ide);
        std::printf("gdb -batch with bt, median of %d: %.0f ms; without bt: %.0f ms; "
                    "bt alone: %.0f ms\n", runs, TestLib::median(withBt),
                    TestLib::median(withoutBt), gdbMs);
        std::printf("Reload Full Stack of %d frames, median of %d: %.0f ms "
                    "(first %.0f ms), %.2f times gdb's bt (goal 1.5)%s\n",
                    frameCount, runs, ideMs, ide.front(), ideMs / gdbMs,
                    ideMs <= 1.5 * gdbMs ? "" : "  TOO SLOW");
        const int result = ideMs <= 1.5 * gdbMs ? 0 : 1;
        TestLib::reportMachineLoad("after");
        return result;
    });
}
