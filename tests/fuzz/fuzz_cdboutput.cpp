// What CDB and its extension library write to standard output, through the
// CDB engine's line splitting and line handling. The first byte seeds the cut
// of the rest into reads of 1 to 64 bytes. The engine is accessible with the
// program running and commands pending under the tokens 0 to 15: native and
// extension commands, breakpoint listings and breakpoint insertions (whose
// "Matched:" lines are read), so multi-part replies, markers, stop reports
// and exception events all reach their handling. Whatever the cut, the
// replies, what the engine logs and sends must be those of the input read in
// one piece, and no complete line may stay in the buffer.

#include "debuggerfuzz.h"

#include <debugger/breakhandler.h>
#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>

#include <projectexplorer/taskhub.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

class FuzzEngine : public CdbEngine
{
public:
    FuzzEngine() : CdbEngine(parameters())
    {
        BreakpointParameters function(BreakpointByFunction);
        function.functionName = QLatin1String("foo");
        m_breakHandler.appendBreakpoint(function);
        setState(InferiorRunOk, true);
        m_hasDebuggee = true;
        m_accessible = true;
        m_wowStackState = 1;
        m_extensionPrefix = "!orbelincdbext64.";
        for (int token = 0; token < 16; ++token) {
            const int kind = token % 4;
            DebuggerCommand command("fuzz", kind % 2 ? CdbExtensionCommand : CdbNativeCommand);
            command.callback = [this, kind](const DebuggerResponse &response) {
                events << QString::fromLatin1("reply %1 %2 %3")
                              .arg(response.token)
                              .arg(int(response.resultClass))
                              .arg(QString::fromLatin1(response.data.toString()));
                if (kind == 2)
                    handleBreakpointInsertReply(response, BreakpointModelId(1));
                else if (kind == 3)
                    handleBreakpointList(response);
            };
            m_pendingCommands.insert(token, command);
        }
        m_nextToken = 16;
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.startMode = AttachExternal;
        return rp;
    }

    bool bufferIsRest() const { return !m_stdoutBuffer.contains('\n'); }

    BreakHandler *breakHandler() const override
    {
        return const_cast<BreakHandler *>(&m_breakHandler);
    }

    void showMessage(const QString &message, int channel, int timeout) const override
    {
        const_cast<FuzzEngine *>(this)->events
            << QString::number(channel) + QLatin1Char(':') + message;
        Q_UNUSED(timeout)
    }

    // The session's steps stay put; only the channel and its handlers are under test.
    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

    QStringList events;

protected:
    void writeToProcess(const QByteArray &data) override
    {
        events << QLatin1String("sent ") + QString::fromLatin1(data);
    }

private:
    BreakHandler m_breakHandler;
};

void setUp()
{
    FuzzSupport::ensureDebuggerSetUp("DebugRuntime", QLatin1String("Debugger Runtime"));
}

QStringList run(const QByteArray &input, uint8_t cut)
{
    FuzzEngine engine;
    if (cut == 0) {
        engine.handleStdout(input);
    } else {
        FuzzSupport::feedInPieces(input, cut, [&engine](const QByteArray &piece) {
            engine.handleStdout(piece);
        });
    }
    if (!engine.bufferIsRest())
        std::abort();
    return engine.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QStringList whole = run(input, 0);
    const QStringList pieces = run(input, data[0] | 1);
    if (whole != pieces)
        std::abort();
    FuzzSupport::closeRunWindows();
    return 0;
}
