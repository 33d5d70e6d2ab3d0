#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace TestLib {

// The median of a benchmark's runs, or -1 when there are none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One line of a benchmark's figures against its limit.
inline void reportTime(const char *what, qint64 ms, qint64 limitMs)
{
    std::printf("%-60s %6lld ms  (limit %lld ms)%s\n", what, static_cast<long long>(ms),
                static_cast<long long>(limitMs), ms < limitMs ? "" : "  TOO SLOW");
}

// The peak resident memory of this process so far, or -1.
inline qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The time of `fzy -e query` over the lines of listFile, process start
// included, or -1 when it does not finish.
inline double fzyMilliseconds(const QString &fzy, const QString &listFile, const QString &query)
{
    QProcess process;
    process.setStandardInputFile(listFile);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(fzy, {QStringLiteral("-e"), query});
    if (!process.waitForFinished(120000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace TestLib
