// What the pdb bridge writes to standard output, through the Python debugger
// engine's line splitting and reply handling: stack, data, modules, symbols,
// location, state and "Breakpoint" lines reach the views and the breakpoint
// model. The first byte's lowest bit picks a running or a stopped session,
// the byte seeds the cut of the rest into reads of 1 to 64 bytes. Whatever
// the cut, what the engine logs, writes and opens must be what the input
// read in one piece gives.

#include "debuggerfuzz.h"

#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/location.h>
#include <debugger/pdb/pdbengine.h>

#include <projectexplorer/taskhub.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

class FuzzEngine : public PdbEngine
{
public:
    explicit FuzzEngine(bool running) : PdbEngine(parameters())
    {
        BreakpointParameters line(BreakpointByFileAndLine);
        line.fileName = QLatin1String("/s/t.py");
        line.lineNumber = 3;
        m_breakHandler.appendBreakpoint(line);
        setState(running ? InferiorRunOk : InferiorStopOk, true);
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.mainScript = QLatin1String("/s/t.py");
        rp.interpreter = QLatin1String("python3");
        return rp;
    }

    BreakHandler *breakHandler() const override
    {
        return const_cast<BreakHandler *>(&m_breakHandler);
    }

    void showMessage(const QString &message, int channel, int timeout) const override
    {
        // The watch model's rebuilds carry a count and the time.
        if (message.startsWith(QLatin1String("<Rebuild Watchmodel")))
            return;
        const_cast<FuzzEngine *>(this)->events
            << QString::number(channel) + QLatin1Char(':') + message;
        Q_UNUSED(timeout)
    }

    // No editor here: where the engine would go is recorded.
    void gotoLocation(const Location &location) override
    {
        events << QString::fromLatin1("goto %1:%2").arg(location.fileName())
                      .arg(location.lineNumber());
    }

    // Only the replies and their handling are under test.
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
        events << QLatin1String("sent ") + QString::fromUtf8(data);
    }

private:
    BreakHandler m_breakHandler;
};

void setUp()
{
    FuzzSupport::ensureDebuggerSetUp("DebugRuntime", QLatin1String("Debugger Runtime"));
}

QStringList run(const QByteArray &input, bool running, uint8_t cut)
{
    FuzzEngine engine(running);
    if (cut == 0) {
        engine.handleOutput(input);
    } else {
        FuzzSupport::feedInPieces(input, cut, [&engine](const QByteArray &piece) {
            engine.handleOutput(piece);
        });
    }
    return engine.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    if (size < 1)
        return 0;
    const bool running = data[0] & 1;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QStringList whole = run(input, running, 0);
    const QStringList pieces = run(input, running, data[0] | 2);
    if (whole != pieces)
        std::abort();
    FuzzSupport::closeRunWindows();
    return 0;
}
