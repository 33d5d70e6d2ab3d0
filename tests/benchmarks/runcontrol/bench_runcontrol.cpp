// The time from a run control's start to the program's first output line,
// against a raw QProcess starting the same program.

#include <projectexplorer/localapplicationruncontrol.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace ProjectExplorer;

namespace {

const int runs = 100;

qint64 rawProcessNs()
{
    QProcess process;
    QEventLoop loop;
    // Output may arrive in pieces. Nothing is read here, so the pieces stay in the process's
    // buffer until canReadLine finds a newline among them.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (process.canReadLine())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    process.start(RUN_HELPER, {"first"});
    loop.exec();
    // Taken before the wait, so the helper's exit is not counted. The wait itself matters because
    // destroying a QProcess kills a program that is still running.
    const qint64 ns = timer.nsecsElapsed();
    process.waitForFinished();
    return ns;
}

qint64 runControlNs()
{
    LocalApplicationRunControl rc(nullptr, "RunConfiguration.NormalRunMode");
    rc.setCommand(RUN_HELPER, "first");
    rc.setApplicationLauncherMode(ApplicationLauncher::Gui);
    QEventLoop loop;
    QString out;
    QObject::connect(&rc, QOverload<RunControl *, const QString &, Utils::OutputFormat>::of(
                              &RunControl::appendMessage),
                     &loop, [&](RunControl *, const QString &text, Utils::OutputFormat format) {
                         // Text in other formats is left out, so that a message which is not
                         // program output can't end the measurement early.
                         if (format != Utils::StandardOutputInline)
                             return;
                         out += text;
                         if (out.contains('\n'))
                             loop.quit();
                     });
    // A flag rather than a second event loop: finished may already arrive while the loop above
    // runs, and a loop entered after that would wait for a signal that has passed.
    bool done = false;
    QObject::connect(&rc, &RunControl::finished, [&] { done = true; });
    QElapsedTimer timer;
    timer.start();
    rc.start();
    loop.exec();
    const qint64 ns = timer.nsecsElapsed();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ns;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty. With 100 values it
// takes index 50, the upper of the two middle ones, and turns nanoseconds into milliseconds.
double median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QVector<qint64> raw;
    QVector<qint64> controlled;
    // The two kinds of run alternate, so a change in machine load falls on both.
    for (int i = 0; i < runs; ++i) {
        raw << rawProcessNs();
        controlled << runControlNs();
    }
    const double rawMs = median(raw);
    const double controlMs = median(controlled);
    std::printf("first output line, median of %d runs: raw QProcess %.2f ms, run control %.2f ms\n",
                runs, rawMs, controlMs);
    // Adding 0.5 rounds to the nearest millisecond before the cast truncates: 3.6 becomes 4.1 and
    // then 4.
    TestLib::reportTime("run control over raw QProcess (median)",
                        qint64(controlMs - rawMs + 0.5), 20);
    return 0;
}
