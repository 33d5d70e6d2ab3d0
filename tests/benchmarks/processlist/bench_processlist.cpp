// The local process list with 5,000 extra `sleep` children: a refresh of the
// list (update() to processListUpdated) beside `ps -e -o pid=,comm=` (process
// start included), the median of several runs each; then single keystrokes in
// the process dialog's filter over the full list. A refresh should stay within
// twice the time of ps and under 200 ms, a keystroke under 50 ms.
//
//   bench_processlist [children]

#include <projectexplorer/devicesupport/deviceprocessesdialog.h>
#include <projectexplorer/devicesupport/localprocesslist.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/benchreport.h>
#include <testlib/spawnedsleeps.h>
#include <testlib/kitenvironment.h>

#include <utils/fancylineedit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::LocalProcessList;

// The children are started before anything is timed, so refreshMs() and psMs() both read the same
// crowded process table, and main() alternates them so that a change in machine load reaches both.
// Each returns milliseconds and hands a count back through its pointer. The row count of the last
// refresh then tells the dialog part when its view is full enough for typing.
static const int runs = 7;

// Takes a copy, so sorting leaves the caller's order alone. Seven values give index 3, the true
// middle; an even count would give the upper of the two middle ones. The vector must not be empty.
static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}


// Turns the asynchronous refresh into a blocking call. The signal has to arrive after update() has
// returned, since a quit() before exec() is lost.
static double refreshMs(LocalProcessList &list, int *rows)
{
    QEventLoop loop;
    const QMetaObject::Connection c = QObject::connect(&list, &DeviceProcessList::processListUpdated,
                                                       &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    list.update();
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    *rows = list.rowCount();
    return ms;
}

// The timer starts before the process does, so its creation counts. Returns -1 and leaves *lines
// untouched if ps doesn't finish within a minute.
static double psMs(int *lines)
{
    QProcess ps;
    QElapsedTimer timer;
    timer.start();
    ps.start(QStringLiteral("ps"), {QStringLiteral("-e"), QStringLiteral("-o"),
                                    QStringLiteral("pid=,comm=")});
    if (!ps.waitForFinished(60000))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    *lines = ps.readAllStandardOutput().count('\n');
    return ms;
}

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int children = argc > 1 ? std::atoi(argv[1]) : 5000;

    QTemporaryDir dir;
    // A copy under its own name gives the children the name that is typed into the filter below.
    const QString sleep = dir.filePath(QStringLiteral("benchnap"));
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleep)) {
        std::fprintf(stderr, "cannot copy sleep\n");
        return 1;
    }
    const std::vector<pid_t> pids = TestLib::spawnSleeps(QFile::encodeName(sleep), children);
    std::printf("%d sleep children started\n", int(pids.size()));

    TestLib::KitEnvironment environment(dir.path());
    environment.startKitManager();
    environment.loadKits();
    const IDevice::ConstPtr device
            = DeviceManager::instance()->find(Constants::DESKTOP_DEVICE_ID);

    LocalProcessList list(device);
    std::vector<double> refresh, ps;
    int rows = 0, lines = 0;
    for (int i = 0; i < runs; ++i) {
        refresh.push_back(refreshMs(list, &rows));
        ps.push_back(psMs(&lines));
    }
    const double refreshMedian = median(refresh);
    const double psMedian = median(ps);
    std::printf("refresh: %d rows, median %.1f ms; ps: %d lines, median %.1f ms; ratio %.2f\n",
                rows, refreshMedian, lines, psMedian, refreshMedian / psMedian);
    // A ps median of 45.6 ms gives a limit of 92, one of 120 ms gives 241, capped at 200.
    TestLib::reportTime("list refresh", qint64(refreshMedian),
                        std::min<qint64>(200, qint64(2 * psMedian) + 1));

    DeviceProcessesDialog dialog;
    dialog.setDevice(device);
    auto view = dialog.findChild<QTreeView *>();
    dialog.show();
    // The view fills from the event loop; half the rows is enough, as the process count may change
    // meanwhile.
    while (view->model()->rowCount() < rows / 2)
        app.processEvents();
    auto filter = dialog.findChild<Utils::FancyLineEdit *>();
    double worst = 0;
    const QString typed = QStringLiteral("benchnap");
    for (int i = 1; i <= typed.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        filter->setText(typed.left(i));
        // Work that the new text queued is part of the keystroke's time.
        app.processEvents();
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
    }
    std::printf("filter \"%s\": %d rows shown\n", qPrintable(typed), view->model()->rowCount());
    TestLib::reportTime("slowest filter keystroke", qint64(worst), 50);
    filter->clear();

    TestLib::reapSleeps(pids);
    return 0;
}
