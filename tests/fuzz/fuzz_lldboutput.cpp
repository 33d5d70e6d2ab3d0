// What LLDB writes to standard output on its command line, through the
// command-line LLDB engine's reading: process state lines, stack blocks in
// the engine's frame format, variable lines with their children. The first
// byte's lowest three bits pick the session's state, the next bit Break at
// main, and the byte seeds the cut of the rest into reads of 1 to 64 bytes.
// Whatever the cut, what the engine logs and sends, its stack, its locals
// and the last place it shows must be what the input read in one piece gives.

#include "debuggerfuzz.h"

#include <debugger/debuggerrunparameters.h>
#include <debugger/lldb/lldbengine2.h>
#include <debugger/location.h>
#include <debugger/stackhandler.h>
#include <debugger/watchhandler.h>

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const DebuggerState states[] = {InferiorSetupRequested, InferiorRunRequested, InferiorRunOk,
                                InferiorStopRequested,  InferiorStopOk,       InferiorShutdownRequested,
                                InferiorRunOk,          InferiorStopOk};

class FuzzEngine : public LldbEngine2
{
public:
    FuzzEngine(DebuggerState state, bool breakOnMain) : LldbEngine2(parameters(breakOnMain))
    {
        setState(state, true);
    }

    static DebuggerRunParameters parameters(bool breakOnMain)
    {
        DebuggerRunParameters rp;
        rp.startMode = StartExternalProgram;
        rp.breakOnMain = breakOnMain;
        return rp;
    }

    void showMessage(const QString &message, int channel, int timeout) const override
    {
        if (message.startsWith(QLatin1String("<Rebuild Watchmodel")))
            return;
        const_cast<FuzzEngine *>(this)->events
            << QString::number(channel) + QLatin1Char(':') + message;
        Q_UNUSED(timeout)
    }

    // A stack cut by a read is shown once per read; the last place counts.
    void gotoLocation(const Location &location) override
    {
        lastLocation = QString::fromLatin1("%1:%2 %3").arg(location.fileName())
                           .arg(location.lineNumber()).arg(location.functionName());
    }

    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

    QStringList result() const
    {
        QStringList all = events;
        for (const StackFrame &frame : stackHandler()->frames()) {
            all << QString::fromLatin1("frame %1|%2|%3|%4|%5|%6")
                       .arg(QString::fromLatin1(frame.level), frame.function, frame.module,
                            frame.file)
                       .arg(frame.line)
                       .arg(frame.usable);
        }
        all << QString::number(stackHandler()->currentIndex()) << lastLocation
            << watchHandler()->contentsAsText();
        return all;
    }

    QStringList events;
    QString lastLocation;

protected:
    void writeToProcess(const QByteArray &data) override
    {
        events << QLatin1String("sent ") + QString::fromUtf8(data);
    }
};

QStringList run(const QByteArray &input, uint8_t mode, bool whole)
{
    FuzzEngine engine(states[mode & 7], mode & 8);
    if (whole) {
        engine.handleResponse(input);
    } else {
        FuzzSupport::feedInPieces(input, mode, [&engine](const QByteArray &piece) {
            engine.handleResponse(piece);
        });
    }
    return engine.result();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureDebuggerSetUp();
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (run(input, data[0], true) != run(input, data[0], false))
        std::abort();
    FuzzSupport::closeRunWindows();
    return 0;
}
