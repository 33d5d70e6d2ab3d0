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

#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <utils/savedaction.h>

#include <testlib/benchreport.h>
#include <testlib/gdbsessionparameters.h>
#include <testlib/runvortane.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

DebuggerEngine *s_engine = nullptr;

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
    setEngineCreator([](const DebuggerRunParameters &parameters, QStringList *) {
        s_engine = new GdbPlainEngine(parameters);
        return s_engine;
    });
    QString error;
    QPointer<DebuggerRunControl> runControl =
        createDebuggerRunControl(rp, nullptr, &error,
                                 Core::Id(ProjectExplorer::Constants::DEBUG_RUN_MODE));
    setEngineCreator({});
    if (!runControl) {
        std::printf("no session: %s\n", qPrintable(error));
        return runControl;
    }
    ProjectExplorer::ProjectExplorerPlugin::startRunControl(
        runControl, ProjectExplorer::Constants::DEBUG_RUN_MODE);
    return runControl;
}

void endSession(QPointer<DebuggerRunControl> runControl)
{
    if (!runControl)
        return;
    runControl->stop();
    TestLib::waitUntil([&] { return runControl.isNull() || !runControl->isRunning(); }, 30000);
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
    endSession(runControl);
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty()) {
        std::printf("gdb is not installed\n");
        return 2;
    }
    qunsetenv("DEBUGINFOD_URLS");
    QTemporaryDir settings;
    if (!settings.isValid())
        return 3;

    int result = 1;
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            TestLib::afterStartUp(0, [&] {
                DebuggerRunControl::setStopQuestion(
                    [](const QString &, const QString &, bool *) { return true; });
                TestLib::reportMachineLoad("before");
                std::vector<double> ide;
                if (!reloadFullStack(gdb, &ide)) {
                    std::printf("the session did not reach its stop or its figures\n");
                    QCoreApplication::exit(0);
                    return;
                }
                std::vector<double> withBt;
                std::vector<double> withoutBt;
                for (int i = 0; i < runs; ++i) {
                    withBt.push_back(gdbBatch(gdb, true));
                    withoutBt.push_back(gdbBatch(gdb, false));
                }
                if (*std::min_element(withBt.begin(), withBt.end()) < 0) {
                    std::printf("gdb alone did not print the backtrace\n");
                    QCoreApplication::exit(0);
                    return;
                }
                const double gdbMs = TestLib::percentile(withBt, 0.5)
                        - TestLib::percentile(withoutBt, 0.5);
                const double ideMs = TestLib::percentile(ide, 0.5);
                std::printf("gdb -batch with bt, median of %d: %.0f ms; without bt: %.0f ms; "
                            "bt alone: %.0f ms\n", runs, TestLib::percentile(withBt, 0.5),
                            TestLib::percentile(withoutBt, 0.5), gdbMs);
                std::printf("Reload Full Stack of %d frames, median of %d: %.0f ms "
                            "(first %.0f ms), %.2f times gdb's bt (goal 1.5)%s\n",
                            frameCount, runs, ideMs, ide.front(), ideMs / gdbMs,
                            ideMs <= 1.5 * gdbMs ? "" : "  TOO SLOW");
                result = ideMs <= 1.5 * gdbMs ? 0 : 1;
                TestLib::reportMachineLoad("after");
                QCoreApplication::exit(0);
            });
        });
    return exitCode != 0 ? exitCode : result;
}
