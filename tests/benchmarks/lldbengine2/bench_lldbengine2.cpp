// 1,000 locals through the command-line LLDB engine, by hand. First LLDB's
// answer to "frame variable -T -D0" alone, fed to the engine in 4 KB reads,
// until the watch model holds every local; then the real lldb stopped in a
// generated program with 1,000 locals, from the request until the model
// holds them, beside the time lldb itself takes to print them.

#include <debugger/breakhandler.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerservices.h>
#include <debugger/lldb/lldbengine2.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <testlib/benchreport.h>
#include <testlib/runvortane.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 5;
// Generated names run from 0 to localCount - 1. It also places the breakpoint: buildProgram()
// writes three lines, then one per local, so the call to stop() is on line localCount + 4, here
// 1004. A change to those leading lines must change the + 4 in all three functions that use it.
const int localCount = 1000;
const qint64 limitMs = 200;

int localsInModel(DebuggerEngine *engine)
{
    // Counts only the direct children of the "local" item; a model without that item counts as 0,
    // so callers can poll this before the first stop.
    const WatchItem *locals = engine->watchHandler()->findByIName("local");
    return locals ? locals->rowCount() : 0;
}

// A stopped engine that writes nowhere.
class ParsingEngine : public LldbEngine2
{
public:
    // No debugger is started: the state is set directly to a stopped inferior.
    ParsingEngine() : LldbEngine2(DebuggerRunParameters()) { setState(InferiorStopOk, true); }

protected:
    // Dropping every command means the only answers the engine sees are those passed to
    // handleResponse().
    void writeToProcess(const QByteArray &) override {}
};

std::vector<double> parserRuns()
{
    QByteArray answer = "(lldb) frame variable -T -D0\n";
    for (int k = 0; k < localCount; ++k) {
        // Each k that is a multiple of ten gives a Point with a collapsed value, so the answer
        // holds 100 structures (p0, p10, ...) and 900 integers (v1, v2, ...), all with distinct
        // names.
        answer += k % 10 ? "(int) v" + QByteArray::number(k) + " = " + QByteArray::number(k) + '\n'
                         : "(Point) p" + QByteArray::number(k) + " = {...}\n";
    }
    // One engine serves all the runs, so each run after the first refreshes a model that has
    // already been filled.
    ParsingEngine engine;
    return TestLib::timedRuns(runs, [&] {
        engine.refreshLocals();
        // The cuts fall at fixed offsets, not at line ends, so a local's line may be split over
        // two calls; the last piece is simply shorter.
        for (int at = 0; at < answer.size(); at += 4096)
            engine.handleResponse(answer.mid(at, 4096));
        if (localsInModel(&engine) != localCount)
            std::printf("parser: %d locals, not %d\n", localsInModel(&engine), localCount);
    });
}

// Returns the path of the built program, or an empty string when the source cannot be opened or
// g++ fails, is missing or takes over two minutes.
QString buildProgram(const QTemporaryDir &dir)
{
    const QString source = dir.filePath(QLatin1String("manylocals.cpp"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("void stop() {}\nint main()\n{\n");
    for (int k = 0; k < localCount; ++k)
        file.write("    volatile int v" + QByteArray::number(k) + " = " + QByteArray::number(k)
                   + ";\n");
    file.write("    stop(); // line " + QByteArray::number(localCount + 4) + "\n    return 0;\n}\n");
    // Closing flushes the buffered text, so that g++ reads the whole source.
    file.close();
    const QString program = dir.filePath(QLatin1String("manylocals"));
    QProcess compiler;
    compiler.start(QLatin1String("g++"), {"-g", "-O0", "-o", program, source});
    if (!compiler.waitForFinished(120000) || compiler.exitCode() != 0)
        return QString();
    return program;
}

// lldb alone: from "frame variable -T -D0" to its last line, runs times.
std::vector<double> lldbRuns(const QString &lldb, const QString &program)
{
    std::vector<double> ms;
    QProcess process;
    process.start(lldb, QStringList());
    if (!process.waitForStarted(10000))
        return ms;
    // For 1,000 locals this is "v999 = ", the start of the last local's line.
    const QByteArray last = "v" + QByteArray::number(localCount - 1) + " = ";
    // Gathers output across reads, as a marker may be cut between two of them, and gives up after
    // 30 seconds. The 100 ms wait ends early when output arrives.
    auto readUntil = [&](const QByteArray &marker) {
        QByteArray seen;
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(marker) && timer.elapsed() < 30000) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardOutput();
        }
        return seen.contains(marker);
    };
    process.write("file " + program.toUtf8() + "\nbreakpoint set --file manylocals.cpp --line "
                  + QByteArray::number(localCount + 4) + "\nprocess launch\n");
    if (!readUntil("stopped"))
        return ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        process.write("frame variable -T -D0\n");
        // A timeout ends the series but keeps the runs already measured, so the median may rest on
        // fewer than five.
        if (!readUntil(last))
            break;
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The process is killed first because lldb may ask for confirmation when told to quit with a
    // live one.
    process.write("process kill\nquit\n");
    process.waitForFinished(5000);
    return ms;
}

// Through the engine on the real lldb: each full refresh of the locals
// until the model holds all of them.
std::vector<double> engineRuns(const QString &lldb, const QString &program)
{
    std::vector<double> ms;
    BreakpointParameters line(BreakpointByFileAndLine);
    line.fileName = QFileInfo(program).absolutePath() + QLatin1String("/manylocals.cpp");
    line.lineNumber = localCount + 4;
    // Set before the engine starts, so that the program has a place to stop on its first run.
    breakHandler()->appendBreakpoint(line);

    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.masterEngineType = LldbEngineType;
    rp.executable = program;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.debuggerCommand = lldb;
    auto engine = new LldbEngine2(rp);
    // Becomes null once the engine is destroyed, which lets a wait notice that the engine went
    // away instead of calling into it.
    QPointer<LldbEngine2> guard = engine;
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    runControl->start();
    // Launching, reaching the breakpoint and filling the model for the first time are not timed;
    // only the refreshes below are.
    if (TestLib::waitUntil([&] { return guard && localsInModel(engine) == localCount; }, 30000)) {
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            engine->refreshLocals();
            if (!TestLib::waitUntil([&] { return localsInModel(engine) == localCount; }, 30000))
                break;
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
    } else {
        std::printf("the engine did not stop with %d locals\n", localCount);
    }
    if (guard) {
        engine->quitDebugger();
        // Quitting may finish later through events, so this waits up to ten seconds for the end
        // state or the engine's destruction before the run control goes out of scope.
        TestLib::waitUntil([&] { return !guard || engine->state() == DebuggerFinished; }, 10000);
    }
    // The break handler outlives this function, so the breakpoint would otherwise remain in it.
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    return ms;
}

void report(const char *what, const std::vector<double> &ms, qint64 limit)
{
    if (ms.empty()) {
        std::printf("%-60s no figures\n", what);
        return;
    }
    // The cast drops the fraction: a median of 200.9 ms is reported as 200.
    TestLib::reportTime(what, qint64(TestLib::median(ms)), limit);
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    QTemporaryDir settings;
    // Stays 1 unless the measuring callback reaches its end, so a program that exits early with
    // code 0 still gives a failure.
    int result = 1;
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            TestLib::afterStartUp(0, [&] {
                TestLib::reportMachineLoad("before");
                report("1,000 locals, answer to model (median)", parserRuns(), limitMs);
                const QString lldb = QStandardPaths::findExecutable(QLatin1String("lldb"));
                // Holds the source and the program; it is deleted when this callback returns,
                // after both real-lldb measurements.
                QTemporaryDir dir;
                // A missing lldb skips the build, so an empty path covers a missing debugger as
                // well as a failed build.
                const QString program = lldb.isEmpty() ? QString() : buildProgram(dir);
                if (program.isEmpty()) {
                    std::printf("lldb or g++ missing: no real-lldb figures\n");
                } else {
                    const std::vector<double> alone = lldbRuns(lldb, program);
                    report("lldb alone prints 1,000 locals (median)", alone, limitMs);
                    report("1,000 locals, request to model, real lldb (median)",
                           engineRuns(lldb, program), limitMs);
                }
                TestLib::reportMachineLoad("after");
                result = 0;
                QCoreApplication::exit(0);
            });
        });
    return exitCode != 0 ? exitCode : result;
}
