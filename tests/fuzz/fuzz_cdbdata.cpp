// The CDB engine's data replies: the first byte picks what the rest is, a
// stack, threads, QML stack, modules or registers reply of the extension, the
// "k" or "!wow64exts.sw" text of the WOW64
// probe, or lines of "u" and "x" output. The replies reach the engine's
// handlers through its channel, the lines to the parsers, which must keep a disassembly line for
// each line of output and trim an instruction's text.

#include "debuggerfuzz.h"

#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

class FuzzEngine : public CdbEngine
{
public:
    explicit FuzzEngine(int wowState) : CdbEngine(parameters())
    {
        setState(InferiorStopOk, true);
        m_hasDebuggee = true;
        m_accessible = true;
        m_wowStackState = wowState;
        m_extensionPrefix = "!orbelincdbext64.";
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.startMode = AttachExternal;
        return rp;
    }

    // The input as the reply to a command of the kind, through the channel.
    void reply(int kind, const QByteArray &input, bool ok)
    {
        const std::function<void(const DebuggerResponse &)> handlers[] = {
            [this](const DebuggerResponse &r) { handleStackReply(r); },
            [this](const DebuggerResponse &r) { handleThreadsReply(r); },
            [this](const DebuggerResponse &r) { handleQmlStackReply(r); },
            [this](const DebuggerResponse &r) { handleModules(r); },
            [this](const DebuggerResponse &r) { handleRegistersExt(r); },
            [this](const DebuggerResponse &r) { handleStackBitnessReply(r, GdbMi()); },
            [this](const DebuggerResponse &r) { handleWow64SwitchReply(r); },
        };
        const bool native = kind >= 5;
        m_pendingCommands.insert(0, DebuggerCommand("fuzz", native ? CdbNativeCommand
                                                                   : CdbExtensionCommand,
                                                    handlers[kind]));
        m_nextToken = 1;
        if (native) {
            handleStdout("<token>0<\n" + input + "\n<token>0>\n");
        } else {
            QByteArray line = input;
            line.replace('\n', ' ');
            handleOutputLine(QByteArray("<orbelincdbext>|") + (ok ? 'R' : 'N') + "|0|0|fuzz|"
                             + line);
        }
    }

    void showMessage(const QString &, int, int) const override {}
    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

protected:
    void writeToProcess(const QByteArray &) override {}
};

void setUp()
{
    FuzzSupport::ensureDebuggerSetUp();
}

void checkParsers(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (parseCdbDisassembler(text).size() < lines.size())
        std::abort();
    for (const QByteArray &line : lines) {
        // An address needs a word after it.
        if (parseResolvedSymbolAddress(line) && !line.contains(' '))
            std::abort();
        DisassemblerLine instruction;
        int sourceLine = 0;
        if (parseDisassemblyInstructionLine(QString::fromLatin1(line), &instruction, &sourceLine)
            && instruction.data != instruction.data.trimmed()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const bool ok = (selector & 0x10) == 0;
    if (selector % 9 >= 7) {
        checkParsers(input);
    } else {
        FuzzEngine engine(selector & 0x20 ? 0 : 1);
        engine.reply(selector % 9, input, ok);
    }
    FuzzSupport::closeRunWindows();
    return 0;
}
