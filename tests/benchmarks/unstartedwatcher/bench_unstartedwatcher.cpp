// The unstarted application watcher's work of one 10 ms tick with 500 extra
// `sleep` children: the local process list read from /proc and the search for
// a program that is not among them (the whole list is compared). The median
// over many ticks should stay within 2 ms, the worst is shown beside it.
//
//   bench_unstartedwatcher [children]

#include <debugger/unstartedappwatcherdialog.h>

#include <projectexplorer/devicesupport/deviceprocesslist.h>

#include <testlib/benchreport.h>
#include <testlib/spawnedsleeps.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ProjectExplorer;
using Debugger::Internal::UnstartedAppWatcherDialog;


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int children = argc > 1 ? std::atoi(argv[1]) : 500;

    QTemporaryDir dir;
    const QString sleep = dir.filePath(QStringLiteral("watchnap"));
    const QString watched = dir.filePath(QStringLiteral("notyet"));
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), sleep)
            || !QFile::copy(sleep, watched)) {
        std::fprintf(stderr, "cannot copy sleep\n");
        return 1;
    }
    const std::vector<pid_t> pids = TestLib::spawnSleeps(QFile::encodeName(sleep), children);
    std::printf("%d sleep children started\n", int(pids.size()));

    // The list is read from /proc; the search is the watcher's own part.
    std::vector<double> ticks, searches;
    int rows = 0;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString executable = QFileInfo(watched).canonicalFilePath();
        const QList<DeviceProcessItem> processes = DeviceProcessList::localProcesses();
        const qint64 read = timer.nsecsElapsed();
        const DeviceProcessItem found
                = UnstartedAppWatcherDialog::matchProcess(processes, executable, {});
        ticks.push_back(timer.nsecsElapsed() / 1e6);
        searches.push_back((timer.nsecsElapsed() - read) / 1e6);
        rows = processes.size();
        if (found.pid != 0)
            std::fprintf(stderr, "unexpected match %d\n", found.pid);
    }
    std::sort(ticks.begin(), ticks.end());
    std::sort(searches.begin(), searches.end());
    const double median = ticks[ticks.size() / 2];
    std::printf("tick over %d processes: median %.3f ms (search %.3f ms), worst %.3f ms\n",
                rows, median, searches[searches.size() / 2], ticks.back());
    TestLib::reportTime("watcher tick (median)", qint64(median), 2);

    TestLib::reapSleeps(pids);
    return 0;
}
