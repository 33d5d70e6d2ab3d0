// The unstarted application watcher with 500 extra `sleep` children, inside
// the whole program: the dialog watches for a program that is not among them
// for a few seconds. Reported: the GUI thread's CPU time per 10 ms tick (over
// an idle window of the same length, so the program's own idle work does not
// count), which should stay within 2 ms; the longest stall of the GUI thread,
// seen as the largest gap between ticks of a 1 ms timer; the scan of /proc
// and the comparison on their own; and the delay from starting the program
// to its attach.
//
// Run by hand: QT_QPA_PLATFORM=offscreen bench_unstartedwatcher [children]

#include <debugger/unstartedappwatcherdialog.h>

#include <projectexplorer/devicesupport/deviceprocesslist.h>
#include <utils/pathchooser.h>

#include <testlib/benchreport.h>
#include <testlib/runvortane.h>
#include <testlib/spawnedsleeps.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace ProjectExplorer;
using namespace Debugger::Internal;

namespace {

const int windowMs = 3000;

double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

struct Figures
{
    int rows = 0;
    double scanMs = -1;
    double compareMs = -1;
    double idleCpuPerTick = -1;
    double watchCpuPerTick = -1;
    qint64 idleStallMs = -1;
    qint64 longestStallMs = -1;
    qint64 foundAfterMs = -1;
};

// The GUI thread's CPU time and longest stall over one window of windowMs.
class Window : public QObject
{
public:
    explicit Window(const std::function<void(double cpuPerTick, qint64 stallMs)> &done)
        : m_done(done)
    {
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        connect(&m_ticker, &QTimer::timeout, this, &Window::tick);
        m_clock.start();
        m_cpu = threadCpuMs();
        m_ticker.start();
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_stall = std::max(m_stall, now - m_last);
        m_last = now;
        if (now < windowMs)
            return;
        m_ticker.stop();
        const double cpu = threadCpuMs() - m_cpu;
        m_done(cpu * 10.0 / double(now), m_stall);
        deleteLater();
    }

    std::function<void(double, qint64)> m_done;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    double m_cpu = 0;
    qint64 m_last = 0;
    qint64 m_stall = 0;
};

QPushButton *watchButton(QDialog *dlg)
{
    for (QPushButton *b : dlg->findChildren<QPushButton *>()) {
        if (b->isCheckable())
            return b;
    }
    return nullptr;
}

void measure(const QString &watched, Figures *figures)
{
    // The scan and the comparison, each on its own.
    const QString executable = QFileInfo(watched).canonicalFilePath();
    std::vector<double> scans, compares;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<DeviceProcessItem> processes = DeviceProcessList::localProcesses();
        const qint64 read = timer.nsecsElapsed();
        const DeviceProcessItem found
                = UnstartedAppWatcherDialog::matchProcess(processes, executable, {});
        scans.push_back(read / 1e6);
        compares.push_back((timer.nsecsElapsed() - read) / 1e6);
        figures->rows = processes.size();
        if (found.pid != 0)
            std::fprintf(stderr, "unexpected match %d\n", found.pid);
    }
    figures->scanMs = median(scans);
    figures->compareMs = median(compares);

    new Window([=](double idleCpu, qint64 idleStall) {
        figures->idleCpuPerTick = idleCpu;
        figures->idleStallMs = idleStall;
        auto attached = std::make_shared<QElapsedTimer>();
        UnstartedAppWatcherDialog *dlg = openUnstartedAppWatcher(
            [=](Kit *, const DeviceProcessItem &, bool) -> RunControl * {
                figures->foundAfterMs = attached->isValid() ? attached->elapsed() : -2;
                return nullptr;
            });
        dlg->findChild<Utils::PathChooser *>()->setPath(watched);
        QPushButton *watch = watchButton(dlg);
        if (!watch || !watch->isEnabled()) {
            std::fprintf(stderr, "cannot watch %s\n", qPrintable(watched));
            QCoreApplication::exit(2);
            return;
        }
        watch->click();
        // The dialog's first layout and paint are not the ticks' work.
        QTimer::singleShot(300, qApp, [=] { new Window([=](double watchCpu, qint64 stall) {
            figures->watchCpuPerTick = watchCpu;
            figures->longestStallMs = stall;
            // Now the program starts; the next tick's scan finds it.
            attached->start();
            const std::vector<pid_t> started = TestLib::spawnSleeps(QFile::encodeName(watched), 1);
            QTimer::singleShot(2000, qApp, [started] {
                TestLib::reapSleeps(started);
                QCoreApplication::exit(0);
            });
        }); });
    });
}

} // namespace

int main(int argc, char **argv)
{
    const int children = argc > 1 ? std::atoi(argv[1]) : 500;
    QTemporaryDir dir;
    QTemporaryDir settings;
    const QString sleep = dir.filePath(QStringLiteral("watchnap"));
    const QString watched = dir.filePath(QStringLiteral("notyet"));
    if (!settings.isValid()
            || !QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleep)
            || !QFile::copy(sleep, watched)) {
        std::fprintf(stderr, "cannot copy sleep\n");
        return 1;
    }
    const std::vector<pid_t> pids = TestLib::spawnSleeps(QFile::encodeName(sleep), children);
    std::printf("%d sleep children started\n", int(pids.size()));

    Figures figures;
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            TestLib::afterStartUp(500, [&] { measure(watched, &figures); });
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(4); });
        });
    TestLib::reapSleeps(pids);
    if (exitCode != 0)
        return exitCode;

    std::printf("%d processes; on the GUI thread per 10 ms tick: %.3f ms CPU watching, "
                "%.3f ms idle\n", figures.rows, figures.watchCpuPerTick, figures.idleCpuPerTick);
    std::printf("%-60s %9.3f ms  (limit 2 ms)%s\n", "watcher tick on the GUI thread (CPU)",
                figures.watchCpuPerTick - figures.idleCpuPerTick,
                figures.watchCpuPerTick - figures.idleCpuPerTick < 2 ? "" : "  TOO SLOW");
    std::printf("%-60s %9.3f ms\n", "scan of /proc on its own, done in the pool (median)", figures.scanMs);
    std::printf("%-60s %9.3f ms\n", "comparison on the GUI thread (median)", figures.compareMs);
    std::printf("%-60s %6lld ms  (idle %lld ms)\n", "longest GUI stall while watching",
                static_cast<long long>(figures.longestStallMs),
                static_cast<long long>(figures.idleStallMs));
    std::printf("%-60s %6lld ms\n", "program started to attach",
                static_cast<long long>(figures.foundAfterMs));
    return figures.foundAfterMs < 0 ? 5 : 0;
}
