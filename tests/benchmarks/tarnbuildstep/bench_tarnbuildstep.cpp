// The Tarn build step in the build queue of a g++ kit, on a one-source
// project whose compiler is a script:
//  - the script writes a 200,000-line g++ log (a third of it diagnostics
//    with relative file names, the rest source and caret lines) to standard
//    error and fails; the step passes the lines through its parser chain into
//    "Compile Output" and "Issues". Reports that against the script run alone.
//  - the script writes one diagnostic and fails; reports the time from
//    queueing the build to that line in "Compile Output", against the time
//    from starting the same script as a plain process to its first line.
// Then, on a generated project of 10,000 one-line C sources in 20 libraries
// and a program, with /bin/true as compiler and archiver and four jobs, the
// worst lateness of a 1 ms timer on the GUI thread during a full build, and
// during a second build cancelled after half of its compiles: the lateness
// from the cancel on and the time from the cancel to the step's finished().
//
//   bench_tarnbuildstep [units]  (BENCH_HIDDEN=1: with the pane hidden,
//                                 BENCH_LATENESS_ONLY=1: the lateness alone)

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnparser.h>
#include <testlib/benchreport.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;

static const int totalLines = 200000;

static QByteArray logText()
{
    QByteArray text;
    text.reserve(totalLines * 60);
    for (int i = 0; i < totalLines / 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray line = QByteArray::number(i % 977 + 1);
        text += "src/module" + QByteArray::number(i % 17) + "/file" + QByteArray::number(i % 101)
                + ".cpp:" + line + ":9: warning: unused variable 'v" + n
                + "' [-Wunused-variable]\n";
        text += "  " + line + " |     int v" + n + ";\n";
        text += "      |         ^~\n";
    }
    return text;
}

static bool writeScript(const QString &path, const QByteArray &body)
{
    return TarnProjectTest::writeFile(path, "#!/bin/sh\n" + body)
           && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// Milliseconds from queueing to the end of the build, and to the step's
// first line that starts with `line`; -1 when either does not come.
static QPair<qint64, qint64> timeBuild(TarnProjectTest::TarnEnvironment &env, const QString &line)
{
    TarnBuildConfiguration *bc = env.configuration();
    qint64 firstLine = -1;
    QElapsedTimer timer;
    QObject context;
    QObject::connect(bc->tarnStep(), &BuildStep::addOutput, &context, [&](const QString &text) {
        if (firstLine < 0 && text.startsWith(line))
            firstLine = timer.elapsed();
    });
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    timer.start();
    if (!BuildManager::buildList(bc->stepList("ProjectExplorer.BuildSteps.Build"), "Build"))
        return {-1, -1};
    while (finished.isEmpty() && timer.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
    return {finished.isEmpty() ? -1 : timer.elapsed(), firstLine};
}

// A 1 ms timer on the GUI thread that keeps when each tick came and how late.
class TickProbe
{
public:
    TickProbe()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const double now = this->now();
            m_ticks.append({now, now - m_last - 1});
            m_last = now;
        });
        m_clock.start();
        m_tick.start();
    }

    double now() const { return m_clock.nsecsElapsed() / 1e6; }

    // The worst lateness of the ticks that came in [from, to], and its tick.
    double worst(double from, double to, double *at = nullptr) const
    {
        double most = 0;
        for (const QPair<double, double> &tick : m_ticks) {
            if (tick.first >= from && tick.first <= to && tick.second > most) {
                most = tick.second;
                if (at)
                    *at = tick.first;
            }
        }
        return most;
    }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    double m_last = 0;
    QVector<QPair<double, double>> m_ticks;
};

// Milliseconds on the probe's clock of one build and its end; cancelAfter > 0
// cancels it through the build manager once that many compiles were shown.
struct LateRun
{
    double queued = -1;
    double firstCompile = -1;
    double cancelled = -1;
    double stepFinished = -1;
    double queueFinished = -1;
    int compiles = 0;
    bool success = false;
};

static LateRun lateBuild(TarnProjectTest::TarnEnvironment &env, const TickProbe &probe,
                         int cancelAfter)
{
    TarnBuildConfiguration *bc = env.configuration();
    LateRun run;
    QObject context;
    QObject::connect(bc->tarnStep(), &BuildStep::addOutput, &context, [&](const QString &text) {
        if (!text.contains(QLatin1String(" -c -o ")))
            return;
        if (run.firstCompile < 0)
            run.firstCompile = probe.now();
        // From the event loop, as the user's click would come.
        if (++run.compiles == cancelAfter) {
            QTimer::singleShot(0, &context, [&] {
                run.cancelled = probe.now();
                BuildManager::cancel();
            });
        }
    });
    QObject::connect(bc->tarnStep(), &BuildStep::finished, &context,
                     [&] { run.stepFinished = probe.now(); });
    QObject::connect(BuildManager::instance(), &BuildManager::buildQueueFinished, &context,
                     [&](bool success) {
                         run.queueFinished = probe.now();
                         run.success = success;
                     });
    // The probe's last tick must not date from before the build.
    const double start = probe.now() + 200;
    while (probe.now() < start)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    run.queued = probe.now();
    if (!BuildManager::buildList(bc->stepList("ProjectExplorer.BuildSteps.Build"), "Build"))
        return run;
    while (run.queueFinished < 0 && probe.now() - run.queued < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // What the end leaves queued counts too.
    const double end = probe.now() + 200;
    while (probe.now() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return run;
}

static bool lateFigures(TarnProjectTest::TarnEnvironment &env, const QString &dir, int units)
{
    const QString root = dir + "/many/src";
    if (!TarnToolsTest::writeManyUnits(root, units)) {
        std::fprintf(stderr, "cannot write the generated project\n");
        return false;
    }
    // The tools of the kit's folder become /bin/true: each run costs only its start.
    for (const char *tool : {"g++", "gcc", "ar"}) {
        const QString path = dir + "/bin/" + tool;
        QFile::remove(path);
        if (!QFile::link("/bin/true", path)) {
            std::fprintf(stderr, "cannot link %s to /bin/true\n", qPrintable(path));
            return false;
        }
    }
    TickProbe probe;
    const double openStart = probe.now();
    TarnProject *project = env.open(root + "/TARN");
    if (!project || !project->parseActiveBuildConfiguration()) {
        std::fprintf(stderr, "the generated project does not parse\n");
        return false;
    }
    const double parsed = probe.now();
    std::printf("%d units: opening and parsing the project %.0f ms on the GUI thread\n",
                units, parsed - openStart);
    env.configuration()->tarnStep()->setMaxJobs(4);

    const LateRun full = lateBuild(env, probe, 0);
    if (full.queueFinished < 0 || !full.success) {
        std::fprintf(stderr, "the full build did not succeed\n");
        return false;
    }
    double at = 0;
    const double fullWorst = probe.worst(full.queued, full.queueFinished + 200, &at);
    std::printf("full build: %d compiles shown, %.0f ms; first compile line after %.1f ms\n",
                full.compiles, full.queueFinished - full.queued, full.firstCompile - full.queued);
    std::printf("  worst lateness during the build and its end %.1f ms, %.0f ms after queueing"
                " (first compile %.0f, step finished %.0f)\n",
                fullWorst, at - full.queued, full.firstCompile - full.queued,
                full.stepFinished - full.queued);
    std::printf("  worst lateness from the first compile line to the step's end %.1f ms\n",
                probe.worst(full.firstCompile + 1, full.stepFinished));

    const LateRun cancelled = lateBuild(env, probe, full.compiles / 2);
    if (cancelled.cancelled < 0 || cancelled.stepFinished < 0 || cancelled.queueFinished < 0) {
        std::fprintf(stderr, "the cancelled build did not end\n");
        return false;
    }
    std::printf("cancelled build: %s after %d compiles shown\n",
                cancelled.success ? "succeeded" : "failed", cancelled.compiles);
    const double beforeCancel = probe.worst(cancelled.queued, cancelled.cancelled);
    std::printf("  worst lateness before the cancel %.1f ms\n", beforeCancel);
    const double aroundCancel = probe.worst(cancelled.cancelled, cancelled.queueFinished + 200, &at);
    std::printf("  worst lateness from the cancel on %.1f ms, %.0f ms after the cancel\n",
                aroundCancel, at - cancelled.cancelled);
    std::printf("  cancel to the step's finished() %.1f ms, to the queue's end %.1f ms\n",
                cancelled.stepFinished - cancelled.cancelled,
                cancelled.queueFinished - cancelled.cancelled);
    TestLib::reportTime("worst lateness of a 1 ms timer, build and cancel",
                        qint64(qMax(qMax(fullWorst, beforeCancel), aroundCancel)), 50);
    return !cancelled.success;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString compiler = dir.filePath("bin/g++");
    const QString logFile = dir.filePath("build.log");
    {
        const QByteArray log = logText();
        QFile file(logFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
            return 1;
    }
    if (!TarnProjectTest::writeFile(dir.filePath("src/TARN"),
                                    "let app! : Executable { .sources += ./main.cpp }\n")
        || !TarnProjectTest::writeFile(dir.filePath("src/main.cpp"), "int main() {}\n")
        || !writeScript(compiler, "exit 0\n") || !writeScript(dir.filePath("bin/gcc"), "exit 0\n")) {
        return 1;
    }

    TarnProjectTest::TarnEnvironment env(dir.filePath("env"), compiler);
    env.outputView()->resize(800, 400);
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        env.outputView()->show();
    Core::DocumentManager::setBuildDirectory("../build");
    TarnProject *project = env.open(dir.filePath("src/TARN"));
    if (!project || !project->parseActiveBuildConfiguration()) {
        std::fprintf(stderr, "the project does not parse\n");
        return 1;
    }
    env.configuration()->tarnStep()->setMaxJobs(1);
    const int units = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (qEnvironmentVariableIsSet("BENCH_LATENESS_ONLY"))
        return lateFigures(env, dir.path(), units) ? 0 : 1;

    // The step's parser chain alone over the same lines.
    {
        const QStringList lines = QString::fromUtf8(logText()).split('\n');
        TarnParser chain;
        chain.appendOutputParser(env.kit->createOutputParser());
        int chainTasks = 0;
        QObject::connect(&chain, &IOutputParser::addTask, [&chainTasks] { ++chainTasks; });
        QElapsedTimer timer;
        timer.start();
        chain.setWorkingDirectory(dir.filePath("build"));
        for (const QString &line : lines)
            chain.stdError(line);
        chain.flush();
        std::printf("%d issues from the chain alone\n", chainTasks);
        TestLib::reportTime("the step's parser chain over the lines", timer.elapsed(), 1000);
    }

    // The log through the step, best and worst of three.
    const QByteArray failing = "cat '" + logFile.toUtf8() + "' >&2\nexit 1\n";
    writeScript(dir.filePath("bin/gcc"), failing);
    int issues = 0;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, [&issues] { ++issues; });
    qint64 rawMs = 1 << 30;
    qint64 bestMs = 1 << 30;
    qint64 worstMs = 0;
    for (int i = 0; i < 3; ++i) {
        QProcess script;
        script.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer raw;
        raw.start();
        script.start(dir.filePath("bin/gcc"), QStringList());
        script.waitForFinished();
        rawMs = qMin(rawMs, raw.elapsed());
        issues = 0;
        const qint64 ms = timeBuild(env, QString()).first;
        if (ms < 0)
            return 1;
        bestMs = qMin(bestMs, ms);
        worstMs = qMax(worstMs, ms);
    }
    std::printf("%d lines, %d issues, %d blocks in Compile Output (pane %s)\n", totalLines,
                issues, env.outputView()->document()->blockCount(),
                env.outputView()->isVisible() ? "shown" : "hidden");
    std::printf("%-60s %6lld ms\n", "the script alone", static_cast<long long>(rawMs));
    TestLib::reportTime("the build with the script, through the step, best", bestMs - rawMs,
                        1000);
    TestLib::reportTime("  worst", worstMs - rawMs, 1000);

    // One diagnostic: from queueing to its line in Compile Output, best of
    // ten, against the plain process to its first line.
    const QString diagnostic = "main.cpp:1:1: error: expected declaration";
    writeScript(dir.filePath("bin/gcc"), "echo '" + diagnostic.toUtf8() + "' >&2\nexit 1\n");
    qint64 bestRaw = 1 << 30;
    qint64 bestStep = 1 << 30;
    for (int i = 0; i < 10; ++i) {
        QProcess process;
        process.setReadChannel(QProcess::StandardError);
        QElapsedTimer timer;
        timer.start();
        process.start(dir.filePath("bin/gcc"), QStringList());
        if (!process.waitForReadyRead(10000))
            return 1;
        bestRaw = qMin(bestRaw, timer.elapsed());
        process.waitForFinished();

        const QPair<qint64, qint64> build = timeBuild(env, diagnostic);
        if (build.second < 0) {
            std::fprintf(stderr, "no diagnostic line: %s\n",
                         qPrintable(env.outputView()->toPlainText().right(400)));
            return 1;
        }
        bestStep = qMin(bestStep, build.second);
    }
    std::printf("%-60s %6lld ms\n", "plain process start to its first line",
                static_cast<long long>(bestRaw));
    std::printf("%-60s %6lld ms\n", "step start to that line in Compile Output",
                static_cast<long long>(bestStep));
    TestLib::reportTime("  step over the plain process", qMax<qint64>(0, bestStep - bestRaw), 20);

    if (!lateFigures(env, dir.path(), units))
        return 1;
    std::printf("peak RSS %lld KiB\n", static_cast<long long>(TestLib::peakMemoryKiB()));
    return 0;
}
