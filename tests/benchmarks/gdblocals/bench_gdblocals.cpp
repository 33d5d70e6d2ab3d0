// Locals and breakpoints under gdb, by hand. In the locals test program,
// stopped in containers() with a std::vector<int>(100000) and a
// std::map<int, int> of 10,000: from the stop until the watch model has
// finished its update, then expanding the map's 10,000 children and the
// vector, each until the model has them, beside gdb's own printers doing
// "print" on the same stop with "set print elements 10000" (gdb counts a
// map's key and value as two elements, so it prints 5,000 entries). Last, 1,000
// breakpoints: from the session's start to the first stop, with
// "Attempt quick start" on and off, beside gdb alone sent the same
// breakpoints one after the other.

#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/gdb/gdbplainengine.h>
#include <debugger/watchhandler.h>
#include <debugger/watchmodel.h>

#include <utils/savedaction.h>

#include <testlib/benchreport.h>
#include <testlib/gdbbenchmark.h>
#include <testlib/gdbsessionparameters.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 5;
const int containersLine = 49; // stop1() in containers()
const int breakpointCount = 1000;

GdbPlainEngine *s_engine = nullptr;

void addFileLineBreakpoint(const QString &fileName, int line)
{
    BreakpointParameters parameters(BreakpointByFileAndLine);
    parameters.fileName = fileName;
    parameters.lineNumber = line;
    breakHandler()->appendBreakpoint(parameters);
}

void removeAllBreakpoints()
{
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    TestLib::waitUntil([] { return breakHandler()->allBreakpoints().isEmpty(); }, 10000);
}

// A session of program as Start and Debug External Application makes it,
// without Break at main; its engine is s_engine.
QPointer<DebuggerRunControl> startSession(const QString &gdb, const QString &program)
{
    return TestLib::startGdbSession(TestLib::externalGdbRunParameters(program, gdb), &s_engine);
}

// gdb alone on the same stop: "print" of the vector and of the map, runs
// times each, in milliseconds.
bool gdbPrints(const QString &gdb, std::vector<double> *vectorMs, std::vector<double> *mapMs)
{
    TestLib::PlainGdbClient client;
    const QByteArray where = "\"locals.cpp:" + QByteArray::number(containersLine) + '"';
    bool ok = client.start(gdb)
              && client.run("-file-exec-and-symbols \"" VORTANE_GDB_LOCALS "\"")
              && client.run("-break-insert " + where)
              && client.run("-exec-run", "*stopped")
              && client.run("-gdb-set print elements 10000");
    for (int i = 0; ok && i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        ok = client.run("-interpreter-exec console \"print big\"");
        vectorMs->push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        ok = ok && client.run("-interpreter-exec console \"print bigMap\"");
        mapMs->push_back(timer.nsecsElapsed() / 1e6);
    }
    return ok;
}

struct LocalsFigures
{
    double stopToLocals = -1;
    std::vector<double> expandMap;
    std::vector<double> expandVector;
    int mapChildren = -1;
    int vectorChildren = -1;
};

// Through the plugin: the stop in containers() until the model's update has
// finished, then each expansion until its update has finished.
bool engineLocals(const QString &gdb, LocalsFigures *figures)
{
    addFileLineBreakpoint(QLatin1String(VORTANE_GDB_LOCALS_SOURCE), containersLine);
    QPointer<DebuggerRunControl> runControl = startSession(gdb, QLatin1String(VORTANE_GDB_LOCALS));
    if (!runControl)
        return false;
    DebuggerEngine *engine = s_engine;
    WatchHandler *handler = engine->watchHandler();
    WatchModel *model = handler->model();

    QElapsedTimer clock;
    clock.start();
    qint64 stoppedAt = -1;
    qint64 finishedAt = -1;
    QObject::connect(engine, &DebuggerEngine::stateChanged, model, [&](DebuggerState state) {
        if (state == InferiorStopOk && stoppedAt < 0)
            stoppedAt = clock.nsecsElapsed();
    });
    QObject::connect(model, &WatchModelBase::updateFinished, engine, [&] {
        finishedAt = clock.nsecsElapsed();
    });
    bool ok = TestLib::waitUntil([&] {
        return stoppedAt >= 0 && finishedAt > stoppedAt && handler->findByIName("local.bigMap");
    }, 30000);
    if (!ok) {
        std::printf("no locals after the stop (state %d)\n", int(engine->state()));
        TestLib::endGdbSession(runControl, 15000);
        return false;
    }
    figures->stopToLocals = (finishedAt - stoppedAt) / 1e6;

    // The first expansion as the view asks for it, the others as refreshes
    // of the same item.
    auto expand = [&](const QByteArray &iname, std::vector<double> *ms, int *children) {
        for (int i = 0; i < runs; ++i) {
            WatchItem *item = handler->findByIName(iname);
            if (!item)
                return false;
            const qint64 start = clock.nsecsElapsed();
            finishedAt = -1;
            if (i == 0 && item->canFetchMore())
                model->fetchMore(model->indexForItem(item));
            else
                engine->expandWatchItem(iname);
            if (!TestLib::waitUntil([&] { return finishedAt > start; }, 20000))
                return false;
            ms->push_back((finishedAt - start) / 1e6);
            item = handler->findByIName(iname);
            *children = item ? item->rowCount() : -1;
        }
        return true;
    };
    ok = expand("local.bigMap", &figures->expandMap, &figures->mapChildren)
         && expand("local.big", &figures->expandVector, &figures->vectorChildren);
    TestLib::endGdbSession(runControl, 15000);
    removeAllBreakpoints();
    return ok;
}

// A program whose main has one statement on each of count lines; its first
// such line is returned through firstLine.
QString buildManyLines(const QString &folder, int count, int *firstLine)
{
    const QString gxx = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (gxx.isEmpty())
        return QString();
    const QString source = folder + QLatin1String("/manylines.cpp");
    const QString program = folder + QLatin1String("/manylines");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("volatile int sink = 0;\nint main()\n{\n");
    *firstLine = 4;
    for (int k = 0; k < count; ++k)
        file.write("    sink += " + QByteArray::number(k) + ";\n");
    file.write("    return 0;\n}\n");
    file.close();
    QProcess compiler;
    compiler.start(gxx, {"-g", "-O0", "-o", program, source});
    if (!compiler.waitForFinished(120000) || compiler.exitCode() != 0)
        return QString();
    return program;
}

// gdb alone: the same breakpoints one command each, then the run until the
// first stop; -1 when it does not stop.
double gdbToFirstStop(const QString &gdb, const QString &program, int firstLine, int count)
{
    TestLib::PlainGdbClient client;
    QElapsedTimer timer;
    timer.start();
    bool ok = client.start(gdb)
              && client.run("-file-exec-and-symbols \"" + QFile::encodeName(program) + '"');
    for (int k = 0; ok && k < count; ++k)
        ok = client.run("-break-insert -f \"manylines.cpp:" + QByteArray::number(firstLine + k)
                        + '"');
    ok = ok && client.run("-exec-run", "*stopped");
    const double ms = timer.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

// From the start of a session with a breakpoint on each of the count lines
// until it stopped at the first one; -1 when it does not.
double toFirstStop(const QString &gdb, const QString &program, int firstLine, int count,
                   bool quickStart)
{
    settingAction(AttemptQuickStart)->setValue(quickStart);
    const QString source = program + QLatin1String(".cpp");
    for (int k = 0; k < count; ++k)
        addFileLineBreakpoint(source, firstLine + k);
    QElapsedTimer timer;
    timer.start();
    QPointer<DebuggerRunControl> runControl = startSession(gdb, program);
    if (!runControl)
        return -1;
    DebuggerEngine *engine = s_engine;
    const bool stopped = TestLib::waitUntil([&] {
        return engine->state() == InferiorStopOk && engine->hasLocationMarker();
    }, 120000);
    const double ms = timer.nsecsElapsed() / 1e6;
    int inserted = 0;
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        inserted += bp.state() == BreakpointInserted;
    std::printf("  %d of %d breakpoints inserted at the first stop\n", inserted, count);
    TestLib::endGdbSession(runControl, 15000);
    removeAllBreakpoints();
    return stopped ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    return TestLib::runGdbBenchmark(argv[0], [](const QString &gdb) {
        TestLib::reportMachineLoad("before");
        std::vector<double> gdbVector;
        std::vector<double> gdbMap;
        LocalsFigures figures;
        if (!gdbPrints(gdb, &gdbVector, &gdbMap) || !engineLocals(gdb, &figures)) {
            std::printf("a session did not reach its stop or its figures\n");
            return 1;
        }
        const double mapMs = TestLib::median(figures.expandMap);
        const double vectorMs = TestLib::median(figures.expandVector);
        std::printf("stop in containers() until the locals are in the model: %.1f ms\n",
                    figures.stopToLocals);
        std::printf("expanding std::map<int,int> (%d children), median of %d: %.1f ms "
                    "(first %.1f ms; limit 200 ms)%s\n",
                    figures.mapChildren, runs, mapMs, figures.expandMap.front(),
                    mapMs <= 200 ? "" : "  TOO SLOW");
        std::printf("expanding std::vector<int>(100000) (%d children), median of %d: "
                    "%.1f ms (first %.1f ms; limit 200 ms)%s\n",
                    figures.vectorChildren, runs, vectorMs,
                    figures.expandVector.front(), vectorMs <= 200 ? "" : "  TOO SLOW");
        std::printf("gdb's own \"print\" with print elements 10000, median of %d: "
                    "vector %.1f ms, map %.1f ms\n",
                    runs, TestLib::median(gdbVector), TestLib::median(gdbMap));
        int result = mapMs <= 200 && vectorMs <= 200 && figures.mapChildren == 10000 ? 0 : 1;

        QTemporaryDir scratch;
        int firstLine = 0;
        const QString program = scratch.isValid()
                                    ? buildManyLines(scratch.path(), breakpointCount,
                                                     &firstLine)
                                    : QString();
        if (program.isEmpty()) {
            std::printf("no program for the breakpoints (g++ missing?)\n");
            result = 1;
        } else {
            std::printf("%d breakpoints, gdb alone from its start until the first "
                        "stop: %.0f ms\n", breakpointCount,
                        gdbToFirstStop(gdb, program, firstLine, breakpointCount));
            for (const bool quick : {true, false}) {
                const double ms = toFirstStop(gdb, program, firstLine, breakpointCount,
                                              quick);
                std::printf("%d breakpoints, start until the first stop, quick start "
                            "%s: %.0f ms\n",
                            breakpointCount, quick ? "on" : "off", ms);
                if (ms < 0)
                    result = 1;
            }
        }
        TestLib::reportMachineLoad("after");
        return result;
    });
}
