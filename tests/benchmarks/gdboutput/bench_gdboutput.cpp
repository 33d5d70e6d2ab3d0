// gdb's output as the fake gdb of the tests writes it, 10 MB and 60 MB, fed to
// the gdb engine's reader in reads of 4 KB: console and log stream lines, the
// program's output, prompts and the replies of pending commands, as a chatty
// session sends them. Each size runs three times and the fastest counts (the
// machine is shared). Reports MB/s of each size against 50 MB/s, and the time
// per MB of the large run against the small one's (linear: at most 1.5
// times). The engine's log messages go to a hook that only counts them.
//
//   bench_gdboutput

#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/gdb/gdbengine.h>

#include <testlib/benchreport.h>
#include <testlib/debuggerbench.h>

#include <QElapsedTimer>

#include <cstdio>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int readSize = 4096;

class BenchEngine : public GdbEngine
{
public:
    BenchEngine() : GdbEngine(DebuggerRunParameters()) { setState(InferiorStopOk, true); }

    void expect(int token)
    {
        DebuggerCommand command("-bench", [this](const DebuggerResponse &) { ++replies; });
        m_pendingCommands.insert(token, command);
        m_pendingFlags.insert(token, 0);
    }
    void feed(const QByteArray &bytes) { handleGdbOutput(bytes); }
    int replies = 0;

    void shutdownInferior() override {}
    void shutdownEngine() override {}
};

// One batch of lines with a reply for token; about 1 KB.
QByteArray batch(int token)
{
    QByteArray text;
    text += "~\"Reading the frame of thread " + QByteArray::number(token)
            + " at 0x7ffff7d8a740 in main () at basic.cpp:12\\n\"\n";
    text += "&\"print values[" + QByteArray::number(token % 100) + "]\\n\"\n";
    for (int i = 0; i < 6; ++i) {
        text += "~\"$" + QByteArray::number(i)
                + " = {first = 0x602010 \\\"a string with \\\\\\\"quotes\\\\\\\"\\\", "
                  "second = 42, third = {1, 2, 3, 4, 5, 6, 7, 8}}\\n\"\n";
    }
    text += "@\"program output line " + QByteArray::number(token) + "\\r\\n\"\n";
    text += QByteArray::number(token)
            + "^done,value=\"{a = 1, b = 2}\",frame={level=\"0\",func=\"main\","
              "file=\"basic.cpp\",line=\"12\"}\r\n";
    text += "(gdb) \r\n";
    return text;
}

struct Figures
{
    double mb = 0;
    double ms = 0;
};

Figures run(int megabytes)
{
    BenchEngine engine;
    QByteArray output;
    output.reserve(megabytes * 1024 * 1024 + 4096);
    int token = 1;
    while (output.size() < megabytes * 1024 * 1024) {
        engine.expect(token);
        output += batch(token);
        ++token;
    }
    QElapsedTimer timer;
    timer.start();
    for (int at = 0; at < output.size(); at += readSize)
        engine.feed(QByteArray::fromRawData(output.constData() + at,
                                            qMin(readSize, output.size() - at)));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (engine.replies != token - 1)
        std::printf("LOST REPLIES: %d of %d\n", engine.replies, token - 1);
    return {output.size() / 1048576.0, ms};
}

qint64 logged = 0;

} // namespace

int main(int argc, char **argv)
{
    TestLib::DebuggerBenchApplication application(argc, argv,
                                                  [](const QString &, int, int) { ++logged; });

    TestLib::reportMachineLoad("before");
    run(2); // warm-up
    const auto fastest = [](int megabytes) {
        Figures best = run(megabytes);
        for (int i = 0; i < 2; ++i) {
            const Figures again = run(megabytes);
            if (again.ms < best.ms)
                best = again;
        }
        return best;
    };
    const Figures small = fastest(10);
    const Figures large = fastest(60);
    TestLib::reportMachineLoad("after");

    bool ok = true;
    for (const Figures &f : {small, large}) {
        const double rate = f.mb / (f.ms / 1000.0);
        std::printf("%5.1f MB in 4 KB reads: %8.1f ms, %7.1f MB/s  (limit >= 50 MB/s)%s\n", f.mb,
                    f.ms, rate, rate >= 50 ? "" : "  TOO SLOW");
        ok = ok && rate >= 50;
    }
    const double ratio = (large.ms / large.mb) / (small.ms / small.mb);
    std::printf("time per MB, 60 MB against 10 MB: %.2f  (limit 1.5)%s\n", ratio,
                ratio <= 1.5 ? "" : "  NOT LINEAR");
    std::printf("log messages of all runs: %lld\n", static_cast<long long>(logged));
    ok = ok && ratio <= 1.5;
    return ok ? 0 : 1;
}
