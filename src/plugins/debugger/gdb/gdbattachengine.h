#pragma once

#include "gdbengine.h"

namespace Debugger::Internal {

// Attaches gdb to a program that already runs, by its process id.
class GdbAttachEngine : public GdbEngine
{
    Q_OBJECT

public:
    explicit GdbAttachEngine(const DebuggerRunParameters &parameters);


private:
    void setupEngine() override;
    void setupInferior() override;
    void runEngine() override;
    void shutdownEngine() override;
    void interruptInferior2() override;

    void handleAttach(const DebuggerResponse &response);
    void continueAtAttachStop();
};

} // namespace Debugger::Internal
