#pragma once

#include "gdbengine.h"

#include <utils/consoleprocess.h>

namespace Debugger::Internal {

// Has the program started in a terminal by the console stub, which holds it
// back, and then attaches gdb to it.
class GdbTermEngine : public GdbEngine
{
    Q_OBJECT

public:
    explicit GdbTermEngine(const DebuggerRunParameters &parameters);
    ~GdbTermEngine() override;

private:
    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownEngine() override;
    void interruptInferior2() override;
    void handleGdbStartFailure() override;

    void handleStubAttached(const DebuggerResponse &response);
    void resumeStubThread();

private slots:
    void handleStubError(const QString &message);
    void handleStubStarted();
    void handleStubStopped();

private:
    Utils::ConsoleProcess m_stubProc;
};

} // namespace Debugger::Internal
