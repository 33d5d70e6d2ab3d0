#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

namespace TestLib {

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

// The middle of a benchmark's repeated figures, or -1 for none.
inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// The machine's load as uptime shows it, for the head of a benchmark's
// figures: "load average 1.02, 0.87, 0.66 on 8 cores".
inline QByteArray machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("load average unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return "load average " + fields.value(0) + ", " + fields.value(1) + ", " + fields.value(2)
            + " on " + QByteArray::number(QThread::idealThreadCount()) + " cores";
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
