#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace TestLib {

// A peer program's run as bench-peerclock timed it.
struct PeerRun
{
    double ms = -1; // -1: it could not be run
    int lines = -1;
    int exitCode = -1;
};

// Runs program from the small helper built beside the benchmarks, which
// starts it and takes its time: a benchmark of some hundred megabytes would
// add its own fork to the peer's time. The output's lines are counted there.
inline PeerRun runPeer(const QString &program, const QStringList &arguments)
{
    QProcess clock;
    clock.start(QCoreApplication::applicationDirPath() + QLatin1String("/bench-peerclock"),
                QStringList(program) + arguments);
    PeerRun run;
    if (!clock.waitForFinished(300000) || clock.exitStatus() != QProcess::NormalExit
            || clock.exitCode() != 0) {
        return run;
    }
    const QList<QByteArray> fields = clock.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return run;
    run.ms = fields.at(0).toDouble();
    run.lines = fields.at(1).toInt();
    run.exitCode = fields.at(2).toInt();
    return run;
}

} // namespace TestLib
