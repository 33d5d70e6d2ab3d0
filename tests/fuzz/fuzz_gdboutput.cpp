// What gdb writes to its standard output, through the gdb engine's reader and
// record dispatch. The first byte seeds the cut of the rest into reads of 1 to
// 64 bytes; the engine waits in a stopped state with commands of every kind
// of flag pending under the tokens 1 to 16, so replies reach their handling.
// The lines the engine handled must be the input's lines whatever the cut,
// and nothing complete may stay in its buffer.

#include "debuggerfuzz.h"

#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>
#include <debugger/gdb/gdbengine.h>

#include <projectexplorer/taskhub.h>
#include <utils/savedaction.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

QStringList handledLines;

class FuzzEngine : public GdbEngine
{
public:
    FuzzEngine() : GdbEngine(DebuggerRunParameters())
    {
        setState(InferiorStopOk, true);
        static const int flagSets[] = {0, DroppableResult, ExpectsRunning, ExpectsExit,
                                       UpdatesBreakpoints, LocalsUpdate, DroppableResult | LocalsUpdate,
                                       NeedsStoppedInferior};
        for (int token = 1; token <= 16; ++token) {
            DebuggerCommand command("-fuzz-command", flagSets[token % 8]);
            m_pendingCommands.insert(token, command);
            m_pendingFlags.insert(token, command.flags);
        }
        m_tokenBarrier = 5;
    }

    void feed(const QByteArray &bytes) { handleGdbOutput(bytes); }
    bool bufferIsRest() const
    {
        return !m_inputBuffer.contains('\n') && m_scannedUpTo == m_inputBuffer.size();
    }

    // The session's steps stay put; only the channel is under test.
    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}
};

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FuzzSupport::ensureDebuggerSetUp("Debuginfo", QLatin1String("Debug Information"));
    settingAction(IdentifyDebugInfoPackages)->setValue(true);
    settingAction(LogTimeStamps)->setValue(true);
    ProjectExplorer::TaskHub::addCategory("DebugRuntime", QLatin1String("Debugger Runtime"));
    setShowMessageHook([](const QString &message, int channel, int) {
        if (channel == ChannelOutput)
            handledLines << message;
    });
}

QStringList expectedLines(const QByteArray &input)
{
    QStringList lines;
    int start = 0;
    while (true) {
        const int end = input.indexOf('\n', start);
        if (end < 0)
            break;
        QByteArray line = input.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << QString::fromLocal8Bit(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    handledLines.clear();
    {
        FuzzEngine engine;
        FuzzSupport::feedInPieces(input, data[0],
                                  [&engine](const QByteArray &piece) { engine.feed(piece); });
        if (!engine.bufferIsRest())
            std::abort();
    }
    if (handledLines != expectedLines(input))
        std::abort();
    FuzzSupport::closeRunWindows();
    return 0;
}
