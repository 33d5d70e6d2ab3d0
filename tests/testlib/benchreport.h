#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace TestLib {

// One line of a benchmark's figures against its limit.
inline void reportTime(const char *what, qint64 ms, qint64 limitMs)
{
    std::printf("%-60s %6lld ms  (limit %lld ms)%s\n", what, static_cast<long long>(ms),
                static_cast<long long>(limitMs), ms < limitMs ? "" : "  TOO SLOW");
}

// A memory figure of this process from /proc/self/status ("VmRSS:",
// "VmHWM:"), or -1.
inline qint64 statusMemoryKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const int keySize = int(qstrlen(key));
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(keySize).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak resident memory of this process so far, or -1.
inline qint64 peakMemoryKiB()
{
    return statusMemoryKiB("VmHWM:");
}

inline qint64 residentMemoryKiB()
{
    return statusMemoryKiB("VmRSS:");
}

// Milliseconds of each of the runs of work.
inline std::vector<double> timedRuns(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

// Turns the event loop until the condition holds; false once limitMs passed.
inline bool waitUntil(const std::function<bool()> &condition, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The figures of a benchmark mean little on a busy machine: the load
// averages of /proc/loadavg and the processor count, as one line.
inline void reportMachineLoad(const char *when)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    QByteArray loads = "unknown";
    if (file.open(QIODevice::ReadOnly))
        loads = file.readAll().split(' ').mid(0, 3).join(' ');
    std::printf("machine load %s: %s (1, 5, 15 min; %d processors)\n", when, loads.constData(),
                QThread::idealThreadCount());
}

// The median of a benchmark's runs, or -1 when there are none.
template<typename Values>
double median(Values values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? double(values[n / 2])
                 : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

// The value below which the given fraction of the values lie (nearest
// rank), or -1 when there are none: 0.95 gives the p95.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::size_t(std::ceil(fraction * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// The milliseconds from the start of a peer program to its end, or -1 when
// it cannot start or fails. It is spawned without a fork of this process,
// whose size would otherwise count as the peer's: the peer starts as from a
// shell. Standard input comes from inputFile, standard output goes to
// outputFile (both /dev/null when empty), standard error stays this one's.
inline double spawnedMilliseconds(const QString &program, const QStringList &arguments,
                                  const QString &workingDir = QString(),
                                  const QString &inputFile = QString(),
                                  const QString &outputFile = QString())
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray input = inputFile.isEmpty() ? QByteArray("/dev/null")
                                                 : QFile::encodeName(inputFile);
    const QByteArray output = outputFile.isEmpty() ? QByteArray("/dev/null")
                                                   : QFile::encodeName(outputFile);
    const QByteArray dir = QFile::encodeName(workingDir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// A peer program's run as spawnedMilliseconds times it, with the number of
// lines it printed into outputFile, which is removed after; -1 for either
// when it fails.
struct SpawnedRun
{
    double ms = -1;
    int lines = -1;
};

inline SpawnedRun spawnedRun(const QString &program, const QStringList &arguments,
                             const QString &outputFile, const QString &inputFile = QString())
{
    SpawnedRun run;
    run.ms = spawnedMilliseconds(program, arguments, QString(), inputFile, outputFile);
    QFile output(outputFile);
    if (output.open(QIODevice::ReadOnly))
        run.lines = int(output.readAll().count('\n'));
    output.remove();
    return run;
}

// The time of `fzy -e query` over the lines of listFile, process start
// included, or -1 when it fails. hits, when given, gets the number of lines
// fzy printed.
inline double fzyMilliseconds(const QString &fzy, const QString &listFile, const QString &query,
                              int *hits = nullptr)
{
    const SpawnedRun run = spawnedRun(fzy, {QStringLiteral("-e"), query},
                                      listFile + QLatin1String(".fzy"), listFile);
    if (hits)
        *hits = run.lines;
    return run.ms;
}

// The machine's load averages, for the figures' record.
inline QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// The .cpp files below the folder, in name order, repeated up to size bytes
// and cut at a line end: a large file of real code.
inline QByteArray treeSources(const QString &folder, qint64 size)
{
    QStringList sources;
    QDirIterator it(folder, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next());
    sources.sort();
    QByteArray all;
    for (const QString &source : qAsConst(sources)) {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    QByteArray text;
    while (!all.isEmpty() && text.size() < size) {
        if (text.size() + all.size() > size)
            all.truncate(all.lastIndexOf('\n', int(size - text.size())) + 1);
        text += all;
    }
    return text;
}

} // namespace TestLib
