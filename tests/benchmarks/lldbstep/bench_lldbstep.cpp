// Two figures of the LLDB bridge engine:
// - one bridge message of 1, 2.5 and 5 MB cut into 4 KB reads, split off and
//   parsed; goal: linear, the time per MB at 5 MB within 1.5 times that at 1 MB;
// - 300 step-overs through a C++ loop under the engine, each from the action
//   until the stack shows the new line, beside the same steps typed into
//   lldb as "thread step-over", each until its stop is printed. Goal: at most
//   1.2 times lldb's step plus 20 ms. It needs lldb with its Python module
//   and g++; without them only the first figure is given.
//
//   bench_lldbstep

#include <testlib/benchreport.h>
#include <testlib/enginesession.h>
#include <testlib/runvortane.h>

#include <debugger/breakhandler.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggerservices.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/lldb/lldbengineselection.h>
#include <debugger/stackhandler.h>

#include <core/editormanager/editormanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int steps = 300;
const int loopLine = 5;

// ms to split off and parse one message of `size` bytes read in 4 KB pieces.
double bigMessage(int size)
{
    LldbEngine engine{DebuggerRunParameters()};
    int handled = 0;
    QObject::connect(&engine, &LldbEngine::outputReady, [&](const QByteArray &message) {
        engine.handleResponse(message);
        ++handled;
    });
    const QByteArray input = "@\nresult={token=\"999999\",contents=\"" + QByteArray(size, 'a')
                             + "\"}@\n";
    QElapsedTimer clock;
    clock.start();
    for (int at = 0; at < input.size(); at += 4096)
        engine.handleLldbOutput(input.mid(at, 4096));
    const double ms = clock.nsecsElapsed() / 1e6;
    return handled == 2 ? ms : -1;
}

bool buildProgram(const QString &folder, QString *program)
{
    const QString source = folder + QStringLiteral("/loop.cpp");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("int main()\n{\n    long total = 0;\n    for (int i = 0; i < 100000; ++i)\n"
               "        total += i; // line 5\n    return total == 0;\n}\n");
    file.close();
    *program = folder + QStringLiteral("/loop");
    return QProcess::execute(QStringLiteral("g++"),
                             {QStringLiteral("-g"), QStringLiteral("-O0"), source,
                              QStringLiteral("-o"), *program}) == 0;
}

// lldb alone: each "thread step-over" until its stop is printed, in ms.
std::vector<double> lldbSteps(const QString &lldb, const QString &program)
{
    std::vector<double> times;
    QProcess process;
    process.start(lldb, {QStringLiteral("--no-use-colors"), program});
    if (!process.waitForStarted(10000))
        return times;
    // Counted over all output: a stop's text may share a read with the next.
    QByteArray output;
    const auto waitFor = [&](const QByteArray &text, int count) {
        QElapsedTimer wait;
        wait.start();
        while (output.count(text) < count && wait.elapsed() < 10000) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        return output.count(text) >= count;
    };
    // Without stdio of its own the program would take bytes of the commands.
    process.write("breakpoint set --file loop.cpp --line 5\nprocess launch --no-stdio\n");
    if (!waitFor("stop reason = breakpoint", 1))
        return times;
    process.write("breakpoint delete --force\n");
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer clock;
        clock.start();
        process.write("thread step-over\n");
        if (!waitFor("stop reason = step over", i + 1))
            break;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    process.write("process kill\nquit\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(5000))
        process.kill();
    return times;
}

// The engine: each step-over until the stack shows the other line, in ms.
std::vector<double> engineSteps(const QString &lldb, const QString &program)
{
    std::vector<double> times;
    BreakpointParameters params(BreakpointByFileAndLine);
    params.fileName = QFileInfo(program).absolutePath() + QStringLiteral("/loop.cpp");
    params.lineNumber = loopLine;
    breakHandler()->appendBreakpoint(params);

    TestLib::EngineSession<LldbEngine> session;
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.masterEngineType = LldbEngineType;
    rp.debuggerCommand = lldb;
    rp.executable = program;
    rp.environment = Utils::Environment::systemEnvironment();
    rp.displayName = QStringLiteral("lldb benchmark");
    session.start(rp);
    const auto topLine = [&session] {
        StackHandler *stack = session.engine->stackHandler();
        return stack->stackSize() ? stack->frameAt(0).line : 0;
    };
    const bool stopped = QTest::qWaitFor([&] {
        return !session.guard.isNull() && session.engine->state() == InferiorStopOk
               && topLine() == loopLine;
    }, 20000);
    for (const Breakpoint &bp : breakHandler()->allBreakpoints())
        bp.removeBreakpoint();
    if (!stopped) {
        session.finish();
        return times;
    }
    for (int i = 0; i < steps; ++i) {
        const int line = topLine();
        QElapsedTimer clock;
        clock.start();
        session.engine->executeNext();
        // Waits for events rather than in slices of sleep, which would add
        // to every step.
        if (!TestLib::waitUntil([&] { return !session.guard.isNull()
                                             && session.engine->state() == InferiorStopOk
                                             && topLine() != line && topLine() > 0; }, 10000))
            break;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    session.finish();
    Core::EditorManager::closeAllEditors(false);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    QTemporaryDir settings;
    QTemporaryDir folder;
    if (!settings.isValid() || !folder.isValid()) {
        std::fprintf(stderr, "needs a temporary folder\n");
        return 3;
    }
    const QString lldb = QStandardPaths::findExecutable(QStringLiteral("lldb"));
    QString program;
    std::vector<double> alone;
    std::vector<double> engine;
    std::vector<double> messageMs;
    bool stepping = false;
    TestLib::reportMachineLoad("before");
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            TestLib::afterStartUp(0, [&] {
                for (int size : {1 << 20, 5 << 19, 5 << 20})
                    messageMs.push_back(bigMessage(size));
                QFile bridge(QStringLiteral(":/debugger/python/lldbbridge.py"));
                stepping = !lldb.isEmpty() && !lldbPythonPath(lldb).isEmpty()
                           && bridge.open(QIODevice::ReadOnly)
                           && bridge.readAll().contains("class Dumper")
                           && buildProgram(folder.path(), &program);
                if (stepping) {
                    alone = lldbSteps(lldb, program);
                    engine = engineSteps(lldb, program);
                }
                QCoreApplication::exit(0);
            });
            QTimer::singleShot(600000, qApp, [] { QCoreApplication::exit(4); });
        });
    if (exitCode != 0)
        return exitCode;
    const double perMb1 = messageMs.at(0);
    const double perMb5 = messageMs.at(2) / 5;
    std::printf("one message in 4 KB reads: 1 MB %.1f ms, 2.5 MB %.1f ms, 5 MB %.1f ms "
                "(%.1f ms per MB at 5 MB, %.2f times the 1 MB rate, limit 1.5)%s\n",
                messageMs.at(0), messageMs.at(1), messageMs.at(2), perMb5, perMb5 / perMb1,
                perMb5 <= perMb1 * 1.5 ? "" : "  NOT LINEAR");
    if (!stepping) {
        std::printf("step-overs skipped: needs lldb with its Python module, the bridge "
                    "script and g++\n");
        return 0;
    }
    if (int(alone.size()) != steps || int(engine.size()) != steps) {
        std::fprintf(stderr, "steps done: lldb %d, engine %d of %d\n", int(alone.size()),
                     int(engine.size()), steps);
        return 5;
    }
    const double lldbMedian = TestLib::median(alone);
    const double engineMedian = TestLib::median(engine);
    std::printf("%d step-overs, medians: lldb %.2f ms, the engine %.2f ms "
                "(%.2f times, limit 1.2 times + 20 ms = %.2f ms)%s\n",
                steps, lldbMedian, engineMedian, engineMedian / lldbMedian,
                lldbMedian * 1.2 + 20, engineMedian <= lldbMedian * 1.2 + 20 ? "" : "  TOO SLOW");
    TestLib::reportMachineLoad("after");
    return 0;
}
