// What LLDB writes to standard output under the bridge, through the bridge
// engine's "@" framing and item handling: results, state words, locations
// and program output, and the replies to the threads, stack, modules,
// symbols, locals and registers commands. The first byte's lowest bit picks a running or a
// stopped session, the byte seeds the cut of the rest into reads of 1 to 64
// bytes. Whatever the cut, the messages split off and what their handling
// logs must be what the input read in one piece gives.

#include "debuggerfuzz.h"

#include <debugger/breakhandler.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/lldb/lldbengine.h>
#include <debugger/location.h>

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

class FuzzEngine : public LldbEngine
{
public:
    explicit FuzzEngine(bool running) : LldbEngine(DebuggerRunParameters())
    {
        setState(running ? InferiorRunOk : InferiorStopOk, true);
        // At once, so that each run's events are complete when it returns.
        connect(this, &LldbEngine::outputReady, this, [this](const QByteArray &message) {
            events << QLatin1String("message ") + QString::fromLatin1(message);
            handleResponse(message);
            answer(message);
        });
        // Commands whose replies the input may give, by their number.
        refreshAll();
        fetchStack(20);
        reloadModules();
        requestModuleSymbols(QLatin1String("m"));
        fetchVariables(FetchParameters());
        reloadRegisters();
    }

    // The channel's tokens count on over the whole process, so the input
    // cannot name them: here a command's token is its number in this engine.
    void runCommand(const DebuggerCommand &command) override
    {
        events << QLatin1String("sent ") + QString::fromLatin1(command.function) + QLatin1Char('(')
                      + QString::fromUtf8(command.argsToPython()) + QLatin1Char(')');
        m_sent << command;
    }

    void answer(const QByteArray &message)
    {
        GdbMi all;
        all.parseTextAsTuple(message);
        for (const GdbMi &item : all.children()) {
            const int token = item["token"].toInt();
            if (item.name() != "result" || token < 1 || token > m_sent.size())
                continue;
            const DebuggerCommand command = m_sent.at(token - 1);
            if (!command.callback)
                continue;
            DebuggerResponse response;
            response.token = token;
            response.data = item;
            command.callback(response);
        }
    }

    BreakHandler *breakHandler() const override
    {
        return const_cast<BreakHandler *>(&m_breakHandler);
    }

    void showMessage(const QString &message, int channel, int timeout) const override
    {
        Q_UNUSED(timeout)
        // The watch model's rebuilds carry a count and the time.
        if (message.startsWith(QLatin1String("<Rebuild Watchmodel")))
            return;
        const_cast<FuzzEngine *>(this)->events << QString::number(channel) + QLatin1Char(':')
                                                      + message;
    }

    void gotoLocation(const Location &location) override
    {
        events << QString::fromLatin1("goto %1:%2").arg(location.fileName())
                      .arg(location.lineNumber());
    }

    // The state machine's reactions are the core's; only the engine's own
    // handling is under test.
    void setState(DebuggerState state, bool forced = false) override
    {
        Q_UNUSED(forced)
        events << QLatin1String("state ") + QLatin1String(stateName(state));
        LldbEngine::setState(state, true);
    }
    void notifyEngineIll() override { events << QLatin1String("ill"); }
    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}

    QStringList events;

protected:
    void writeToProcess(const QByteArray &data) override
    {
        events << QLatin1String("wrote ") + QString::fromUtf8(data);
    }
    bool isRegisterViewVisible() const override { return true; }

private:
    BreakHandler m_breakHandler;
    QList<DebuggerCommand> m_sent;
};

QStringList run(const QByteArray &input, bool running, uint8_t cut)
{
    FuzzEngine engine(running);
    if (cut == 0) {
        engine.handleLldbOutput(input);
    } else {
        FuzzSupport::feedInPieces(input, cut, [&engine](const QByteArray &piece) {
            engine.handleLldbOutput(piece);
        });
    }
    // The log of each read is the read itself, which differs with the cut;
    // the reply lines ("N^") on the same channel are kept.
    static const QRegularExpression replyLine(QLatin1String("^2:-?\\d+\\^$"));
    QStringList events;
    for (const QString &event : qAsConst(engine.events)) {
        if (!event.startsWith(QLatin1String("2:")) || replyLine.match(event).hasMatch())
            events << event;
    }
    events << QLatin1String("pending ") + QString::fromLatin1(engine.pendingOutput());
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureDebuggerSetUp();
    if (size < 1)
        return 0;
    const bool running = data[0] & 1;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QStringList whole = run(input, running, 0);
    const QStringList pieces = run(input, running, data[0] | 2);
    if (whole != pieces) {
        for (int i = 0; i < qMax(whole.size(), pieces.size()); ++i) {
            if (whole.value(i) != pieces.value(i)) {
                std::fprintf(stderr, "event %d\nin one piece: %s\nin pieces: %s\n", i,
                             qPrintable(whole.value(i)), qPrintable(pieces.value(i)));
                break;
            }
        }
        std::abort();
    }
    FuzzSupport::closeRunWindows();
    return 0;
}
