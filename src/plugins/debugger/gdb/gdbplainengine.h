#pragma once

#include "gdbengine.h"

#include "../outputcollector.h"

namespace Debugger::Internal {

// Starts the program itself under gdb; the program's terminal is the
// output collector, whose bytes become program output.
class GdbPlainEngine : public GdbEngine
{
    Q_OBJECT

public:
    explicit GdbPlainEngine(const DebuggerRunParameters &parameters);

private:
    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownEngine() override;
    void interruptInferior2() override;
    void handleGdbStartFailure() override;

    void handleFileExecAndSymbols(const DebuggerResponse &response);
    void handleExecRun(const DebuggerResponse &response);

    OutputCollector m_outputCollector;
};

} // namespace Debugger::Internal
