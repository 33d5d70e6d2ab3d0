// One "-exec-next" through the engine, from the request until the location
// mark shows again, against gdb's own round trip from the command to its
// "*stopped" record.

#include <debugger/debuggerruncontrol.h>

#include <testlib/benchreport.h>
#include <testlib/gdbtestengine.h>
#include <testlib/runvortane.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int sessions = 5;
const int stepsPerSession = 6; // the loop in main has more lines than this

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Waits in the event loop until the condition holds, at most `ms`.
bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// gdb alone: stop at main, then time each "-exec-next" to its "*stopped".
bool rawSteps(const QString &gdb, std::vector<qint64> *ns)
{
    QProcess process;
    QByteArray output;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        output += process.readAllStandardOutput();
    });
    process.start(gdb, {"-nx", "-q", "--interpreter=mi2", VORTANE_GDBFIXTURE});
    if (!process.waitForStarted(5000))
        return false;
    auto runUntil = [&](const QByteArray &command, const QByteArray &marker) {
        output.clear();
        process.write(command + '\n');
        return waitFor([&] { return output.contains(marker); });
    };
    if (!runUntil("1-break-insert main", "1^done") || !runUntil("2-exec-run", "*stopped"))
        return false;
    for (int i = 0; i < stepsPerSession; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!runUntil(QByteArray::number(10 + i) + "-exec-next", "*stopped"))
            return false;
        ns->push_back(timer.nsecsElapsed());
    }
    process.write("99-gdb-exit\n");
    process.waitForFinished(5000);
    return true;
}

// The same through the engine under its run control, until the mark is back.
bool engineSteps(const QString &gdb, std::vector<qint64> *ns)
{
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    auto engine = new TestLib::GdbTestEngine(rp, gdb);
    engine->breakpoints << QLatin1String("main");
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    runControl->start();
    if (!waitFor([&] { return engine->state() == InferiorStopOk && engine->hasLocationMarker(); }))
        return false;
    for (int i = 0; i < stepsPerSession; ++i) {
        QElapsedTimer timer;
        timer.start();
        engine->resetLocation();
        engine->executeNext();
        if (!waitFor([&] {
                return engine->state() == InferiorStopOk && engine->hasLocationMarker();
            }))
            return false;
        ns->push_back(timer.nsecsElapsed());
    }
    engine->quitDebugger();
    bool finished = false;
    QObject::connect(runControl.get(), &ProjectExplorer::RunControl::finished,
                     [&finished] { finished = true; });
    return waitFor([&] { return finished || !runControl->isRunning(); });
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
    QTemporaryDir settings;
    if (!settings.isValid())
        return 3;

    int result = 1;
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            TestLib::afterStartUp(0, [&] {
                std::vector<qint64> raw;
                std::vector<qint64> viaEngine;
                bool ok = true;
                for (int i = 0; ok && i < sessions; ++i)
                    ok = rawSteps(gdb, &raw) && engineSteps(gdb, &viaEngine);
                if (!ok) {
                    std::printf("a session did not reach its stops\n");
                    QCoreApplication::exit(0);
                    return;
                }
                const double rawMs = median(raw) / 1e6;
                const double engineMs = median(viaEngine) / 1e6;
                const double limitMs = 1.2 * rawMs + 20;
                std::printf("median of %d steps: gdb's own round trip %.2f ms\n",
                            int(raw.size()), rawMs);
                std::printf("median of %d steps: through the engine until the mark shows "
                            "%.2f ms (limit %.2f ms)%s\n",
                            int(viaEngine.size()), engineMs, limitMs,
                            engineMs <= limitMs ? "" : "  TOO SLOW");
                result = engineMs <= limitMs ? 0 : 1;
                QCoreApplication::exit(0);
            });
        });
    return exitCode != 0 ? exitCode : result;
}
