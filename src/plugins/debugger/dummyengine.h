#pragma once

#include "debuggerengine.h"

namespace Debugger::Internal {

// The engine shown while no session runs: every view has its models and
// every action an engine to ask; its operations do nothing.
class DummyEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    DummyEngine();
    ~DummyEngine() override;

    // Follows the languages the current project's run configuration debugs.
    bool hasCapability(unsigned capabilities) const override;
    bool acceptsBreakpoint(Breakpoint breakpoint) const override;
    bool acceptsDebuggerCommands() const override { return false; }
    void selectThread(ThreadId threadId) override;

    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
};

} // namespace Debugger::Internal
