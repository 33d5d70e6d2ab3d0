// 300 "next" steps through a Python loop under the Python debugger engine,
// each from the action until the stop's location and stack are shown, beside
// the same steps typed into `python3 -m pdb` directly, each until its prompt
// is back. Goal: at most 1.2 times pdb's step plus 20 ms.
//
//   bench_pdbstep

#include <testlib/benchreport.h>
#include <testlib/enginesession.h>
#include <testlib/runvortane.h>

#include <debugger/debuggerengine.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/pdb/pdbengine.h>
#include <debugger/stackhandler.h>

#include <core/editormanager/editormanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Times the same number of "next" steps twice on a small generated loop: first in a bare pdb
// process driven through its pipes, then in the debugger engine inside the running program. Both
// step functions return one time per completed step and stop early on a timeout, so a short vector
// is how they report failure. main() runs them one after the other once start-up is over, so they
// do not compete for the processor, and compares the medians.
const int steps = 300;

bool writeScript(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write("total = 0\nfor i in range(100000):\n    total += i\n") > 0;
}

// pdb alone: each "next" until its prompt is back, in ms.
std::vector<double> pdbSteps(const QString &python, const QString &script)
{
    std::vector<double> times;
    QProcess pdb;
    pdb.start(python, {QStringLiteral("-m"), QStringLiteral("pdb"), script});
    if (!pdb.waitForStarted(10000))
        return times;
    QByteArray output;
    // Collects output until it ends with the prompt, which may arrive split over several reads.
    // The 100 ms is only an upper bound, since waitForReadyRead returns as soon as data comes.
    // Clearing the buffer keeps the old prompt from satisfying the next wait.
    const auto prompt = [&pdb, &output] {
        QElapsedTimer wait;
        wait.start();
        while (!output.endsWith("(Pdb) ") && wait.elapsed() < 10000) {
            pdb.waitForReadyRead(100);
            output += pdb.readAllStandardOutput();
        }
        const bool ok = output.endsWith("(Pdb) ");
        output.clear();
        return ok;
    };
    // pdb stops before the first line and prompts; taking that prompt here keeps the interpreter's
    // start out of the first step.
    if (!prompt())
        return times;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Only queued here; the wait for output inside prompt() also sends it.
        pdb.write("next\n");
        if (!prompt())
            break;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    pdb.write("quit\n");
    pdb.closeWriteChannel();
    if (!pdb.waitForFinished(5000))
        pdb.kill();
    return times;
}

// The engine: each "next" until the stop is reported and the stack shows
// the new line, in ms.
std::vector<double> engineSteps(const QString &python, const QString &script)
{
    std::vector<double> times;
    TestLib::EngineSession<PdbEngine> session;
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.masterEngineType = PdbEngineType;
    rp.interpreter = python;
    rp.mainScript = script;
    rp.displayName = QStringLiteral("pdb benchmark");
    session.start(rp);
    // Counts arrivals at the stopped state. The state alone would not do, because right after
    // executeNext() it may still be that of the previous stop.
    int stops = 0;
    QObject::connect(session.engine, &DebuggerEngine::stateChanged, [&stops](DebuggerState s) {
        if (s == InferiorStopOk)
            ++stops;
    });
    // Gives 0 while the stack is empty, which the first wait below takes as not ready yet.
    const auto topLine = [&session] {
        StackHandler *stack = session.engine->stackHandler();
        return stack->stackSize() ? stack->frameAt(0).line : 0;
    };
    // The guard is tested before the engine is touched, here and in the step loop. The start-up
    // gets 20 seconds and is not part of any step's time.
    if (!QTest::qWaitFor([&] { return !session.guard.isNull()
                                      && session.engine->state() == InferiorStopOk
                                      && topLine() > 0; }, 20000)) {
        session.finish();
        return times;
    }
    for (int i = 0; i < steps; ++i) {
        // Both values are taken before the step is issued, so that a quick stop cannot be missed.
        const int before = stops;
        const int line = topLine();
        QElapsedTimer clock;
        clock.start();
        session.engine->executeNext();
        // Waits for events rather than in slices of sleep, which would add
        // to every step.
        if (!TestLib::waitUntil([&] { return !session.guard.isNull() && stops > before
                                             && session.engine->state() == InferiorStopOk
                                             && topLine() != line; }, 10000))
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
    QTemporaryDir scripts;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script = scripts.filePath(QStringLiteral("loop.py"));
    // findExecutable returns an empty string when python3 is not in the PATH.
    if (!settings.isValid() || !scripts.isValid() || python.isEmpty() || !writeScript(script)) {
        std::fprintf(stderr, "needs python3 and a temporary folder\n");
        return 3;
    }
    std::vector<double> alone;
    std::vector<double> engine;
    TestLib::reportMachineLoad("before");
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&] {
            // The callbacks write to main()'s own variables by reference, which stay valid because
            // main() waits in runVortaneWith().
            TestLib::afterStartUp(0, [&] {
                alone = pdbSteps(python, script);
                engine = engineSteps(python, script);
                QCoreApplication::exit(0);
            });
            // Ends a hung run with code 4 after ten minutes. The timer needs the event loop, so it
            // cannot fire while pdbSteps() blocks; that part has its own time limits.
            QTimer::singleShot(600000, qApp, [] { QCoreApplication::exit(4); });
        });
    // Medians are compared only when both sides completed all steps. A non-zero exit code is
    // passed on, and 5 means that steps are missing.
    if (exitCode != 0 || int(alone.size()) != steps || int(engine.size()) != steps) {
        std::fprintf(stderr, "steps done: pdb %d, engine %d of %d\n", int(alone.size()),
                     int(engine.size()), steps);
        return exitCode != 0 ? exitCode : 5;
    }
    const double pdbMedian = TestLib::median(alone);
    const double engineMedian = TestLib::median(engine);
    // With a pdb median of 2 ms the limit is 2 * 1.2 + 20 = 22.4 ms. Missing it only adds the
    // words at the end of the line; the exit code stays 0.
    std::printf("%d steps, medians: python3 -m pdb %.2f ms, the engine %.2f ms "
                "(%.2f times, limit 1.2 times + 20 ms = %.2f ms)%s\n",
                steps, pdbMedian, engineMedian, engineMedian / pdbMedian,
                pdbMedian * 1.2 + 20, engineMedian <= pdbMedian * 1.2 + 20 ? "" : "  TOO SLOW");
    TestLib::reportMachineLoad("after");
    return 0;
}
