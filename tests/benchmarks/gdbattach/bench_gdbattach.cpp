// Attaching to a running program, by hand. The sleeper, started afresh for
// each run: through the plugin's attach engine, from the session's start
// until the program is stopped under gdb; beside gdb alone attaching to it
// (gdb -nx -batch -p PID, until gdb has ended). Goal: at most 1.2 times gdb
// and 20 ms.

#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbattachengine.h>

#include <testlib/benchreport.h>
#include <testlib/gdbbenchmark.h>
#include <testlib/gdbsessionparameters.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 5;

GdbAttachEngine *s_engine = nullptr;

// The sleeper, running and past its first line; null when it did not start.
std::unique_ptr<QProcess> startSleeper()
{
    std::unique_ptr<QProcess> sleeper(new QProcess);
    sleeper->start(QLatin1String(VORTANE_GDB_SLEEPER), QStringList());
    if (!sleeper->waitForStarted(10000)
        || !TestLib::waitUntil([&] { return sleeper->canReadLine(); }, 10000)) {
        return nullptr;
    }
    return sleeper;
}

void endSleeper(std::unique_ptr<QProcess> sleeper)
{
    sleeper->kill();
    sleeper->waitForFinished(5000);
}

// The milliseconds from the start of an attach session until the program
// stopped under it, or -1.
double ideAttach(const QString &gdb)
{
    std::unique_ptr<QProcess> sleeper = startSleeper();
    if (!sleeper)
        return -1;
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(QString(), gdb);
    rp.startMode = AttachExternal;
    rp.attachPID = sleeper->processId();
    rp.displayName = QStringLiteral("sleeper");
    QPointer<DebuggerRunControl> runControl = TestLib::createGdbSession(rp, &s_engine);
    if (!runControl) {
        endSleeper(std::move(sleeper));
        return -1;
    }
    DebuggerEngine *engine = s_engine;
    QElapsedTimer timer;
    timer.start();
    TestLib::startGdbSession(runControl);
    const bool ok = TestLib::waitUntil([&] {
        return runControl.isNull() || engine->state() == InferiorStopOk;
    }, 30000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool stopped = ok && !runControl.isNull() && engine->state() == InferiorStopOk;
    if (!stopped)
        std::printf("the attach session did not stop the program\n");
    TestLib::endGdbSession(runControl, 30000);
    endSleeper(std::move(sleeper));
    return stopped ? ms : -1;
}

// gdb alone attaching to a sleeper started alike, until it has ended; -1
// when it fails.
double gdbAttach(const QString &gdb)
{
    std::unique_ptr<QProcess> sleeper = startSleeper();
    if (!sleeper)
        return -1;
    const double ms = TestLib::spawnedMilliseconds(
        gdb, {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-p"),
              QString::number(sleeper->processId())});
    endSleeper(std::move(sleeper));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    return TestLib::runGdbBenchmark(argv[0], [](const QString &gdb) {
        TestLib::reportMachineLoad("before");
        std::vector<double> ide;
        std::vector<double> alone;
        for (int i = 0; i < runs; ++i) {
            ide.push_back(ideAttach(gdb));
            alone.push_back(gdbAttach(gdb));
            if (ide.back() < 0 || alone.back() < 0) {
                std::printf("%s did not attach (ptrace not allowed here?)\n",
                            ide.back() < 0 ? "the attach session" : "gdb alone");
                return 1;
            }
        }
        const double gdbMs = TestLib::median(alone);
        const double ideMs = TestLib::median(ide);
        const double goalMs = 1.2 * gdbMs + 20;
        std::printf("gdb -nx -batch -p PID, median of %d: %.0f ms\n", runs, gdbMs);
        std::printf("attach session until stopped, median of %d: %.0f ms (first %.0f ms), "
                    "%.2f times gdb (goal 1.2 times and 20 ms: %.0f ms)%s\n",
                    runs, ideMs, ide.front(), ideMs / gdbMs, goalMs,
                    ideMs <= goalMs ? "" : "  TOO SLOW");
        TestLib::reportMachineLoad("after");
        return ideMs <= goalMs ? 0 : 1;
    });
}
