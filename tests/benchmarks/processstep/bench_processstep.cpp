// "/bin/echo x" started by a process step, from the start of its run to its
// first output line, beside a plain QProcess of the same command; the
// median of many runs each. The step adds its parameters, its parser chain
// and the "Starting:" message; the difference should stay within 20 ms.
//
//   bench_processstep

#include <projectexplorer/processstep.h>

#include <testlib/benchreport.h>
#include <testlib/buildqueueenvironment.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ProjectExplorer;

static const int runs = 40;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Start to the first complete line, in milliseconds; -1 when none came.
static double rawProcessMs()
{
    QProcess process;
    QEventLoop loop;
    QElapsedTimer timer;
    double ms = -1;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        if (ms < 0 && process.canReadLine()) {
            ms = timer.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&process,
                     static_cast<void (QProcess::*)(int, QProcess::ExitStatus)>(&QProcess::finished),
                     &loop, &QEventLoop::quit);
    timer.start();
    process.start(QLatin1String("/bin/echo"), {QLatin1String("x")});
    loop.exec();
    process.waitForFinished();
    return ms;
}

static double stepMs(Internal::ProcessStep *step)
{
    if (!step->init())
        return -1;
    QEventLoop loop;
    QElapsedTimer timer;
    double ms = -1;
    QObject context;
    QObject::connect(step, &BuildStep::addOutput, &context,
                     [&](const QString &, BuildStep::OutputFormat format) {
        if (ms < 0 && format == BuildStep::NormalOutput)
            ms = timer.nsecsElapsed() / 1e6;
    });
    QObject::connect(step, &BuildStep::finished, &loop, &QEventLoop::quit);
    QFutureInterface<bool> fi;
    fi.reportStarted();
    timer.start();
    step->run(fi);
    loop.exec();
    fi.reportFinished();
    return ms;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    TestLib::BuildQueueEnvironment env(dir.path());
    TestLib::BuildProject project(QLatin1String("Bench"), env.kit);
    Internal::ProcessStep *step = TestLib::addProcessStep(
                project.stepList, QLatin1String("/bin/echo"), QLatin1String("x"), dir.path());

    std::vector<double> raw;
    std::vector<double> stepped;
    for (int i = 0; i < runs; ++i) {
        raw.push_back(rawProcessMs());
        stepped.push_back(stepMs(step));
        if (raw.back() < 0 || stepped.back() < 0)
            return 1;
    }

    const double rawMedian = median(raw);
    const double stepMedian = median(stepped);
    std::printf("%d runs each; median raw QProcess %.2f ms, median process step %.2f ms\n",
                runs, rawMedian, stepMedian);
    TestLib::reportTime("process step over raw QProcess, start to first line",
                        qint64(stepMedian - rawMedian + 0.5), 20);
    std::printf("peak RSS %lld KiB\n", static_cast<long long>(TestLib::peakMemoryKiB()));
    return 0;
}
