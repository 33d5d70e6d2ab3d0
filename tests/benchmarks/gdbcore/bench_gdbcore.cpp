// Opening a large core, by hand. The core of a program that touched 1 GiB
// (256 MiB when the disk has less than 4 GB free), written by gdb's "gcore":
// through the plugin's core engine, from the session's start until the
// engine is done loading, with the longest gap of the event loop meanwhile;
// beside gdb alone on the same core (gdb -nx -batch -c core exe -ex bt,
// until gdb has ended). Goal: at most 1.2 times gdb.

#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/gdb/gdbcoreengine.h>

#include <testlib/benchreport.h>
#include <testlib/gdbbenchmark.h>
#include <testlib/gdbsessionparameters.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 3;
const qint64 fullMiB = 1024;
const qint64 smallMiB = 256;
const qint64 diskNeeded = 4LL * 1000 * 1000 * 1000;

// The core engine, telling when its round trip after the load was answered:
// the answer sends "-thread-info".
class CoreEngine : public GdbCoreEngine
{
public:
    using GdbCoreEngine::GdbCoreEngine;

    bool roundTripAnswered() const { return m_answered; }

protected:
    void writeRawToGdb(const QByteArray &data) override
    {
        if (data.contains("p 5"))
            m_roundTrip = true;
        else if (m_roundTrip && data.contains("-thread-info"))
            m_answered = true;
        GdbCoreEngine::writeRawToGdb(data);
    }

private:
    bool m_roundTrip = false;
    bool m_answered = false;
};

CoreEngine *s_engine = nullptr;

// The core of the program touching `mib` MiB, as gdb's "gcore" writes it
// after the program's abort.
bool makeCore(const QString &gdb, const QString &core, qint64 mib)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gdb, {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-ex"),
                        QStringLiteral("run"), QStringLiteral("-ex"),
                        QStringLiteral("gcore ") + core, QStringLiteral("--args"),
                        QLatin1String(VORTANE_BENCH_BIGMEMORY), QString::number(mib)});
    if (!process.waitForStarted(5000) || !process.waitForFinished(300000))
        return false;
    return QFileInfo(core).size() >= (mib << 20);
}

struct IdeRun
{
    double ms = -1;
    double longestGapMs = -1;
};

// From the start of a core session until the engine is done loading, and
// the longest gap between two ticks of a 1 ms timer meanwhile.
IdeRun ideOpenCore(const QString &gdb, const QString &core)
{
    IdeRun run;
    DebuggerRunParameters rp = TestLib::externalGdbRunParameters(
        QLatin1String(VORTANE_BENCH_BIGMEMORY), gdb);
    rp.startMode = AttachCore;
    rp.coreFile = core;
    QPointer<DebuggerRunControl> runControl = TestLib::createGdbSession(rp, &s_engine);
    if (!runControl)
        return run;
    CoreEngine *engine = s_engine;

    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer ticks;
    ticks.setInterval(1);
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
    });

    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticks.start();
    TestLib::startGdbSession(runControl);
    const bool ok = TestLib::waitUntil([&] {
        return runControl.isNull() || engine->state() == InferiorUnrunnable;
    }, 120000);
    const double ms = timer.nsecsElapsed() / 1e6;
    ticks.stop();
    longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
    if (ok && !runControl.isNull() && engine->state() == InferiorUnrunnable) {
        run.ms = ms;
        run.longestGapMs = longestGap;
    } else {
        std::printf("the core session did not load the core\n");
    }
    // Untimed: the session ends only once the engine's follow-up to the
    // load has its answer, so the end does not cut into it.
    TestLib::waitUntil([&] { return runControl.isNull() || engine->roundTripAnswered(); },
                       30000);
    TestLib::endGdbSession(runControl, 30000);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    return TestLib::runGdbBenchmark(argv[0], [](const QString &gdb) {
        TestLib::reportMachineLoad("before");
        QTemporaryDir dir;
        if (!dir.isValid()) {
            std::printf("no temporary folder\n");
            return 1;
        }
        const qint64 freeBytes = QStorageInfo(dir.path()).bytesAvailable();
        qint64 mib = fullMiB;
        if (freeBytes < diskNeeded) {
            std::printf("%.1f GB free on the disk of %s, less than 4 GB: a core of %lld MiB\n",
                        freeBytes / 1e9, qPrintable(dir.path()), smallMiB);
            mib = smallMiB;
        }
        const QString core = dir.filePath(QStringLiteral("bigmemory.core"));
        QElapsedTimer making;
        making.start();
        if (!makeCore(gdb, core, mib)) {
            std::printf("gdb did not write the core of %lld MiB\n", mib);
            return 1;
        }
        std::printf("core of %lld MiB touched: %.0f MB, written in %.1f s\n", mib,
                    QFileInfo(core).size() / 1e6, making.elapsed() / 1000.0);

        std::vector<double> ide;
        std::vector<double> gaps;
        std::vector<double> alone;
        for (int i = 0; i < runs; ++i) {
            const IdeRun run = ideOpenCore(gdb, core);
            const double gdbMs = TestLib::spawnedMilliseconds(
                gdb, {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-c"), core,
                      QLatin1String(VORTANE_BENCH_BIGMEMORY), QStringLiteral("-ex"),
                      QStringLiteral("bt")});
            if (run.ms < 0 || gdbMs < 0) {
                std::printf("%s did not open the core\n",
                            run.ms < 0 ? "the core session" : "gdb alone");
                return 1;
            }
            ide.push_back(run.ms);
            gaps.push_back(run.longestGapMs);
            alone.push_back(gdbMs);
        }
        const double gdbMs = TestLib::median(alone);
        const double ideMs = TestLib::median(ide);
        std::printf("gdb -nx -batch -c core exe -ex bt, median of %d: %.0f ms\n", runs, gdbMs);
        std::printf("core session until loaded, median of %d: %.0f ms (first %.0f ms), "
                    "%.2f times gdb (goal 1.2)%s\n", runs, ideMs, ide.front(), ideMs / gdbMs,
                    ideMs <= 1.2 * gdbMs ? "" : "  TOO SLOW");
        std::printf("longest event loop gap meanwhile, median of %d: %.0f ms (most %.0f ms)\n",
                    runs, TestLib::median(gaps), *std::max_element(gaps.begin(), gaps.end()));
        TestLib::reportMachineLoad("after");
        return ideMs <= 1.2 * gdbMs ? 0 : 1;
    });
}
