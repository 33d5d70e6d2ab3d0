// CDB's output as a session with many threads writes it: the framed replies
// of "~*kp" over 200 threads and of a long "u" disassembly, with prompts
// between them, 1, 2, 5 and 10 MB fed to the CDB engine's reader in reads of
// 4 KB. Each size runs three times and the fastest counts (the machine is
// shared). Reports MB/s of each size against 50 MB/s and the time per MB of
// each size against the 1 MB run's (linear: at most 1.5 times).
//
//   bench_cdboutput

#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>


#include <testlib/benchreport.h>
#include <testlib/debuggerbench.h>

#include <QElapsedTimer>

#include <cstdio>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// An int, like QByteArray::size() minus an offset, so qMin() in run() gets two arguments of one
// type.
const int readSize = 4096;

// A CdbEngine without a process behind it. The overrides that would start, stop or write to a
// debugger do nothing, so the only input is what run() hands to handleStdout().
class BenchEngine : public CdbEngine
{
public:
    BenchEngine() : CdbEngine(parameters())
    {
        // The state and flags are set by hand because setupEngine() and runEngine(), which would
        // normally lead to them, are empty here.
        setState(InferiorStopOk, true);
        m_hasDebuggee = true;
        m_accessible = true;
        m_extensionPrefix = "!orbelincdbext64.";
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.startMode = AttachExternal;
        return rp;
    }

    // Registers a pending command as if it had been sent, so that the framed reply with the same
    // token finds a callback. It must be called before that reply is fed in; the callback then
    // counts the reply and the size of its payload for the check in run().
    void expect(int token)
    {
        DebuggerCommand command("bench", CdbNativeCommand);
        command.callback = [this](const DebuggerResponse &response) {
            ++replies;
            bytes += response.data.data().size();
        };
        m_pendingCommands.insert(token, command);
        // Stays one past the highest registered token, as run() hands tokens out in rising order.
        m_nextToken = token + 1;
    }

    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

    int replies = 0;
    qint64 bytes = 0;

protected:
    void writeToProcess(const QByteArray &) override {}
};

// Token 7 gives "<token>7<" to open a reply and "<token>7>" to close it, each on a line of its
// own.
QByteArray marker(int token, char kind)
{
    return "<token>" + QByteArray::number(token) + kind + "\n";
}

// "~*kp" of 200 threads, 12 frames each.
QByteArray threadStacks()
{
    QByteArray text;
    for (int thread = 0; thread < 200; ++thread) {
        text += "   " + QByteArray::number(thread) + "  Id: 1a2c." + QByteArray::number(0x3000 + thread, 16)
                + " Suspend: 1 Teb: 000000e1`2f7d" + QByteArray::number(thread, 16) + "000 Unfrozen\n";
        text += " # Child-SP          RetAddr           Call Site\n";
        for (int frame = 0; frame < 12; ++frame) {
            text += "0" + QByteArray::number(frame, 16) + " 000000e1`2f8ff6" + QByteArray::number(frame, 16)
                    + "8 00007ffb`1c2d" + QByteArray::number(4096 + frame, 16)
                    + " app!worker::run(class QString * name = 0x000001a2`3c4d5e60, int count = 0n"
                    + QByteArray::number(frame) + ")+0x" + QByteArray::number(frame * 7, 16)
                    + " [c:\\work\\app\\worker.cpp @ " + QByteArray::number(100 + frame) + "]\n";
        }
        text += "\n";
    }
    return text;
}

// A long "u" listing.
QByteArray disassembly()
{
    QByteArray text = "app!worker::run [c:\\work\\app\\worker.cpp @ 100]:\n";
    for (int i = 0; i < 4000; ++i) {
        // The last line, i = 3999, has 0x1000 + 15996 = 0x4e7c, still four digits, so the part
        // after the backquote keeps its eight.
        text += "00007ff6`4e1b" + QByteArray::number(0x1000 + i * 4, 16)
                + " 488b4c2430      mov     rcx,qword ptr [rsp+30h]\n";
    }
    return text;
}

struct Figures
{
    double mb = 0;
    double ms = 0;
};

Figures run(int megabytes)
{
    // Built on the first call and shared by the later ones; building them lies outside the timed
    // part in any case.
    static const QByteArray stacks = threadStacks();
    static const QByteArray listing = disassembly();
    BenchEngine engine;
    QByteArray output;
    // The loop stops only after a whole reply, so the text runs past the goal by less than one
    // reply; the extra megabyte holds that without a reallocation.
    output.reserve(megabytes * 1024 * 1024 + 1024 * 1024);
    int token = 1;
    while (output.size() < megabytes * 1024 * 1024) {
        engine.expect(token);
        // Odd tokens carry the thread stacks and even ones the disassembly, so both kinds of reply
        // alternate.
        output += "0:000> " + marker(token, '<') + (token % 2 ? stacks : listing)
                + marker(token, '>');
        ++token;
    }
    QElapsedTimer timer;
    timer.start();
    // fromRawData() wraps the bytes without copying them, which keeps a copy per read out of the
    // time. For this the output must stay alive and unchanged during the loop. The reads cut lines
    // and markers at arbitrary places, and the last one is shorter.
    for (int at = 0; at < output.size(); at += readSize)
        engine.handleStdout(QByteArray::fromRawData(output.constData() + at,
                                                    qMin(readSize, output.size() - at)));
    const double ms = timer.nsecsElapsed() / 1e6;
    // No event loop runs here, so the callbacks must have run inside handleStdout(). The token is
    // one past the last reply by now. Prompts and markers do not count as payload, hence nine
    // tenths; the product stays below 100 million for 10 MB and fits an int.
    if (engine.replies != token - 1 || engine.bytes < output.size() * 9 / 10)
        std::printf("LOST REPLIES: %d of %d, %lld bytes\n", engine.replies, token - 1,
                    static_cast<long long>(engine.bytes));
    // The size really fed, not the one asked for, as the last reply overshoots it.
    return {output.size() / 1048576.0, ms};
}

} // namespace

int main(int argc, char **argv)
{
    TestLib::DebuggerBenchApplication application(argc, argv);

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
    QList<Figures> figures;
    for (int megabytes : {1, 2, 5, 10})
        figures.append(fastest(megabytes));
    TestLib::reportMachineLoad("after");

    bool ok = true;
    // The first entry is the 1 MB run, so its own ratio below is exactly 1.
    const double perMbSmall = figures.first().ms / figures.first().mb;
    for (const Figures &f : figures) {
        // For example, 10 MB in 50 ms is 200 MB/s and 5 ms per MB; if the 1 MB run took 4 ms per
        // MB, the ratio is 1.25 and passes.
        const double rate = f.mb / (f.ms / 1000.0);
        const double ratio = (f.ms / f.mb) / perMbSmall;
        std::printf("%5.1f MB in 4 KB reads: %8.1f ms, %7.1f MB/s  (limit >= 50 MB/s)%s,"
                    " time per MB against 1 MB: %.2f (limit 1.5)%s\n",
                    f.mb, f.ms, rate, rate >= 50 ? "" : "  TOO SLOW", ratio,
                    ratio <= 1.5 ? "" : "  NOT LINEAR");
        // Gathered rather than returned at once, so that the figures of each size are printed.
        ok = ok && rate >= 50 && ratio <= 1.5;
    }
    return ok ? 0 : 1;
}
