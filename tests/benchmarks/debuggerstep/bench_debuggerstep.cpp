// 300 step-overs through the plugin's Step Over action and the gdb engine,
// each from the action until the location mark shows again, beside a plain
// machine-interface client that drives the same gdb, started alike, over the
// same program from its command to its "*stopped" record. Also watches the
// engine's table of commands waiting for a reply: it must not grow with the
// number of steps. Last, the longest stall of the GUI from the start of a
// session to its first stop in a program whose source is gone, with a system
// root whose "/usr/src/debug" holds 200,000 files, beside the same session
// with an empty system root (no peer outside).

#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbplainengine.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/benchreport.h>
#include <testlib/gdbbenchmark.h>
#include <testlib/gdbsessionparameters.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int steps = 300;

// The plain engine with its table of waiting commands in view.
class CountingEngine : public GdbPlainEngine
{
public:
    using GdbPlainEngine::GdbPlainEngine;
    int pendingCommands() const { return m_pendingCommands.size(); }
};

// gdb alone: to main, then each "-exec-next" until its "*stopped".
bool rawSteps(const QString &gdb, std::vector<double> *ms)
{
    // The program writes nothing: its terminal stays unread.
    TestLib::PlainGdbClient client;
    bool ok = client.start(gdb)
              && client.run("-file-exec-and-symbols \"" VORTANE_STEPLOOP "\"", {}, 15000)
              && client.run("-break-insert -t main", {}, 15000)
              && client.run("-exec-run", "*stopped", 15000);
    for (int i = 0; ok && i < steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        ok = client.run("-exec-next", "*stopped", 15000);
        ms->push_back(timer.nsecsElapsed() / 1e6);
    }
    return ok;
}

// The same through the plugin: the session as Start and Debug External
// Application makes it with "Break at main", then Step Over (F10) until the
// mark is back, each time.
bool engineSteps(const QString &gdb, std::vector<double> *ms, std::vector<int> *pending)
{
    // The kit's device, as the start dialog's desktop kit gives it.
    const DebuggerRunParameters rp =
        TestLib::externalGdbRunParameters(QLatin1String(VORTANE_STEPLOOP), gdb);
    CountingEngine *engine = nullptr;
    QPointer<DebuggerRunControl> runControl = TestLib::startGdbSession(
        rp, &engine, ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN);
    if (!runControl)
        return false;
    auto stoppedAndShown = [&] {
        return engine->state() == InferiorStopOk && engine->hasLocationMarker();
    };
    if (!TestLib::waitUntil(stoppedAndShown, 20000)) {
        std::printf("the session did not stop at main (state %d, mark %d)\n", int(engine->state()),
                    int(engine->hasLocationMarker()));
        return false;
    }
    Core::Command *command = Core::ActionManager::command(Core::Id("Debugger.NextLine"));
    QAction *next = command ? command->action() : nullptr;
    bool ok = next != nullptr;
    int most = 0;
    for (int i = 0; ok && i < steps; ++i) {
        // What the last stop's refresh left behind has settled.
        TestLib::waitUntil([&] { return next->isEnabled() && engine->pendingCommands() == 0; },
                           1000);
        pending->push_back(engine->pendingCommands());
        QElapsedTimer timer;
        timer.start();
        engine->resetLocation();
        next->trigger();
        ok = TestLib::waitUntil([&] {
            most = std::max(most, engine->pendingCommands());
            return stoppedAndShown();
        }, 15000);
        ms->push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("most commands waiting for a reply during a step: %d\n", most);
    TestLib::endGdbSession(runControl, 15000);
    return ok;
}

// A system root with 200,000 files under usr/src/debug, 1,000 per folder.
bool makeSourceTree(const QString &root, int files)
{
    for (int folder = 0; folder * 1000 < files; ++folder) {
        const QString path = root + QString::fromLatin1("/usr/src/debug/package%1").arg(folder);
        if (!QDir().mkpath(path))
            return false;
        for (int i = 0; i < 1000 && folder * 1000 + i < files; ++i) {
            const QByteArray name = QFile::encodeName(path + QString::fromLatin1("/file%1.c").arg(i));
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
    }
    return true;
}

// A program with debug information whose source file no longer exists, so
// that the first stop looks for it in the system root.
QString buildLostProgram(const QString &folder)
{
    const QString gxx = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (gxx.isEmpty())
        return QString();
    const QString source = folder + QLatin1String("/lost.cpp");
    const QString program = folder + QLatin1String("/lost");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("int main()\n{\n    volatile int value = 1;\n    return value - 1;\n}\n");
    file.close();
    QProcess compiler;
    compiler.start(gxx, {"-g", "-O0", "-o", program, source});
    if (!compiler.waitForFinished(60000) || compiler.exitCode() != 0)
        return QString();
    QFile::remove(source);
    return program;
}

// The longest gap between the ticks of a 1 ms timer from the start of a
// session with "Break at main" until it stopped and its refresh settled; -1
// when it does not stop.
double firstStopStall(const QString &gdb, const QString &program, const QString &sysRoot)
{
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(program, gdb);
    rp.displayName = QLatin1String("lost");
    rp.sysRoot = sysRoot;
    CountingEngine *engine = nullptr;
    QPointer<DebuggerRunControl> runControl = TestLib::createGdbSession(
        rp, &engine, ProjectExplorer::Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN);
    if (!runControl)
        return -1;

    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    ticker.start();
    TestLib::startGdbSession(runControl);
    bool stopped = TestLib::waitUntil([&] { return engine->state() == InferiorStopOk; }, 20000);
    stopped = stopped && TestLib::waitUntil([&] { return engine->pendingCommands() == 0; }, 5000);
    QElapsedTimer settle;
    settle.start();
    TestLib::waitUntil([&] { return settle.elapsed() > 300; }, 1000);
    ticker.stop();
    TestLib::endGdbSession(runControl, 15000);
    return stopped ? longest : -1;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    return TestLib::runGdbBenchmark(argv[0], [](const QString &gdb) {
        std::vector<double> raw;
        std::vector<double> viaEngine;
        std::vector<int> pending;
        if (!rawSteps(gdb, &raw) || !engineSteps(gdb, &viaEngine, &pending)) {
            std::printf("a session did not reach its stops (%d and %d of %d steps)\n",
                        int(raw.size()), int(viaEngine.size()), steps);
            return 1;
        }
        const double rawMs = TestLib::median(raw);
        const double engineMs = TestLib::median(viaEngine);
        const double limitMs = 1.2 * rawMs + 20;
        std::printf("%d step-overs, median: gdb's own round trip %.2f ms "
                    "(90%%: %.2f ms)\n",
                    steps, rawMs, TestLib::percentile(raw, 0.9));
        std::printf("%d step-overs, median: from Step Over until the mark shows "
                    "%.2f ms (90%%: %.2f ms; limit %.2f ms)%s\n",
                    steps, engineMs, TestLib::percentile(viaEngine, 0.9), limitMs,
                    engineMs <= limitMs ? "" : "  TOO SLOW");
        const int firstPending = pending.empty() ? 0 : pending.front();
        const int lastPending = pending.empty() ? 0 : pending.back();
        const int mostPending = pending.empty()
                                    ? 0
                                    : *std::max_element(pending.begin(), pending.end());
        std::printf("commands waiting before a step: first %d, last %d, most %d%s\n",
                    firstPending, lastPending, mostPending,
                    lastPending <= firstPending + 2 ? "" : "  GROWS");
        int result = engineMs <= limitMs && lastPending <= firstPending + 2 ? 0 : 1;

        QTemporaryDir scratch;
        const QString program = scratch.isValid() ? buildLostProgram(scratch.path())
                                                  : QString();
        const QString bigRoot = scratch.path() + QLatin1String("/bigroot");
        const QString emptyRoot = scratch.path() + QLatin1String("/emptyroot");
        if (program.isEmpty() || !makeSourceTree(bigRoot, 200000)
            || !QDir().mkpath(emptyRoot + QLatin1String("/usr/src/debug"))) {
            std::printf("no program or system root for the first stop (g++ missing?)\n");
        } else {
            const double plain = firstStopStall(gdb, program, emptyRoot);
            const double walked = firstStopStall(gdb, program, bigRoot);
            std::printf("longest GUI stall until the first stop: empty system root "
                        "%.1f ms, 200,000 files under usr/src/debug %.1f ms\n",
                        plain, walked);
            if (plain < 0 || walked < 0)
                result = 1;
        }
        return result;
    });
}
