// A 200,000-line build log (30 % g++ diagnostics with their source and caret
// lines, colour codes, make's directory lines and compile commands), printed
// by cat in a process step of a g++ kit and queued through the build
// manager into "Compile Output". Reports the parser chain's time over the
// same lines on its own, the whole build's time and the peak resident memory.
//
//   bench_compileoutput          (BENCH_HIDDEN=1: with the pane hidden)

#include <projectexplorer/buildmanager.h>
#include <projectexplorer/ansifilterparser.h>
#include <projectexplorer/ioutputparser.h>

#include <testlib/benchreport.h>
#include <testlib/buildqueueenvironment.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace ProjectExplorer;

static const int totalLines = 200000;

// Ten lines: three of a diagnostic, a make line, a compile command, and
// plain tool chatter, some of it coloured.
static QByteArray logText()
{
    QByteArray text;
    text.reserve(totalLines * 70);
    for (int i = 0; i < totalLines / 10; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "\x1b[01m\x1b[K/home/user/project/src/module" + QByteArray::number(i % 17)
                + "/file" + QByteArray::number(i % 101) + ".cpp:" + QByteArray::number(i % 977 + 1)
                + ":9:\x1b[m\x1b[K \x1b[01;35m\x1b[Kwarning: \x1b[m\x1b[Kunused variable 'v" + n
                + "' [-Wunused-variable]\n";
        text += "  " + QByteArray::number(i % 977 + 1) + " |     int v" + n + ";\n";
        text += "      |         ^~\n";
        text += "make[2]: Entering directory '/home/user/project/build/module"
                + QByteArray::number(i % 17) + "'\n";
        text += "g++ -c -O2 -Wall -I../include -o file" + n + ".o ../src/file" + n + ".cpp\n";
        text += "\x1b[32m[ " + QByteArray::number(i % 100) + "%] Building CXX object file" + n
                + ".o\x1b[0m\n";
        text += "ar rcs libmodule.a file" + n + ".o\n";
        text += "ranlib libmodule.a\n";
        text += "Scanning dependencies of target module" + n + "\n";
        text += "make[2]: Leaving directory '/home/user/project/build/module"
                + QByteArray::number(i % 17) + "'\n";
    }
    return text;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray log = logText();
    const QString logFile = dir.filePath("build.log");
    {
        QFile file(logFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
            return 1;
    }

    TestLib::BuildQueueEnvironment env(dir.path());
    TestLib::useCompiler(env.kit, QLatin1String("/usr/bin/g++"));
    env.outputView()->resize(800, 400);
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        env.outputView()->show();

    // The parser chain alone, as a step builds it, over the same lines.
    const QStringList lines = QString::fromUtf8(log).split(QLatin1Char('\n'));
    int tasks = 0;
    qint64 parseMs = 0;
    {
        auto chain = std::make_unique<AnsiFilterParser>();
        chain->appendOutputParser(env.kit->createOutputParser());
        QObject::connect(chain.get(), &IOutputParser::addTask, [&tasks] { ++tasks; });
        QElapsedTimer timer;
        timer.start();
        for (const QString &line : lines)
            chain->stdError(line + QLatin1Char('\n'));
        chain->flush();
        parseMs = timer.elapsed();
    }

    TestLib::BuildProject project(QLatin1String("Bench"), env.kit);
    // Compilers write their diagnostics to standard error, where the parsers look.
    TestLib::addProcessStep(project.stepList, QLatin1String("/bin/sh"),
                            QLatin1String("-c 'exec cat build.log >&2'"), dir.path());

    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    int buildTasks = 0;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, [&buildTasks] { ++buildTasks; });
    QElapsedTimer timer;
    timer.start();
    if (!BuildManager::buildList(project.stepList, QLatin1String("Build")))
        return 1;
    while (finished.isEmpty() && timer.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Until the view has laid out and shown the last output.
    QCoreApplication::processEvents();
    const qint64 buildMs = timer.elapsed();
    if (finished.isEmpty())
        return 1;

    std::printf("%d lines, %d issues from the chain alone, %d issues from the build, "
                "%d blocks kept\n",
                int(lines.size()), tasks, buildTasks, env.outputView()->document()->blockCount());
    TestLib::reportTime("parser chain over the log", parseMs, 1000);
    std::printf("%-60s %6lld ms  (pane %s)\n", "cat in a step into Compile Output, whole build",
                static_cast<long long>(buildMs), env.outputView()->isVisible() ? "shown" : "hidden");
    std::printf("peak RSS %lld KiB\n", static_cast<long long>(TestLib::peakMemoryKiB()));
    return 0;
}
