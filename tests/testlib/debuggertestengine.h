/*
 * Replaces a debugger backend with overrides that mostly append a string to one shared list and
 * return, without reporting success or failure to the base class. A test drives the base engine,
 * reads the list to see which operations were reached, and itself makes the state changes a
 * backend would report. Capabilities, master engine and breakpoint acceptance are answered from
 * values the test can change between calls.
 */
#pragma once

#include <debugger/debuggerengine.h>

#include <QStringList>

// An engine whose state the test sets; it records the operations it is asked
// for, by name and in order. No meta-object of its own, so no moc.
namespace TestLib {

class DebuggerTestEngine : public Debugger::Internal::DebuggerEngine
{
public:
    explicit DebuggerTestEngine(const Debugger::Internal::DebuggerRunParameters &parameters
                                = Debugger::Internal::DebuggerRunParameters(),
                                unsigned capabilities = 0)
        : DebuggerEngine(parameters), m_capabilities(capabilities)
    {}

    // Grows until the test clears it. Most entries are the bare method name; three methods add a
    // space and an argument.
    QStringList calls;
    DebuggerEngine *master = nullptr;

    void setCapabilities(unsigned capabilities) { m_capabilities = capabilities; }
    // True when at least one asked bit is set: with 0x6 set, asking for 0x3 gives true through
    // 0x2. Asking for 0 is false.
    bool hasCapability(unsigned capabilities) const override
    { return (m_capabilities & capabilities) != 0; }
    DebuggerEngine *masterEngine() const override { return master; }

    bool acceptsBreakpoint(Debugger::Internal::Breakpoint) const override
    { return acceptsBreakpoints; }
    bool acceptsBreakpoints = true;

    // Does not notify the base class, so nothing here moves the engine past this stage; the same
    // holds for the other setup and shutdown steps.
    void setupEngine() override { calls << "setupEngine"; }
    void setupInferior() override { calls << "setupInferior"; }
    void runEngine() override { calls << "runEngine"; }
    void shutdownInferior() override { calls << "shutdownInferior"; }
    void shutdownEngine() override { calls << "shutdownEngine"; }

    void continueInferior() override { calls << "continueInferior"; }
    void requestInterruption() override { calls << "requestInterruption"; }
    void detachDebugger() override { calls << "detachDebugger"; }
    void abortDebugger() override { calls << "abortDebugger"; }
    void exitDebugger() override { calls << "exitDebugger"; }
    void restartProgram() override { calls << "restartProgram"; }

    void executeStep() override { calls << "executeStep"; }
    void executeStepI() override { calls << "executeStepI"; }
    void executeNext() override { calls << "executeNext"; }
    void executeNextI() override { calls << "executeNextI"; }
    void executeStepOut() override { calls << "executeStepOut"; }
    void executeReturnFromFunction() override { calls << "executeReturnFromFunction"; }
    void executeRunToFunction(const QString &name) override
    { calls << QLatin1String("executeRunToFunction ") + name; }

    void selectCallerFrame() override { calls << "selectCallerFrame"; }
    void selectCalledFrame() override { calls << "selectCalledFrame"; }
    void reloadModules() override { calls << "reloadModules"; }
    void reloadRegisters() override { calls << "reloadRegisters"; }
    void requestSourceFiles() override { calls << "requestSourceFiles"; }
    void updateAll() override { calls << "updateAll"; }
    void resetLocation() override
    {
        // Recorded before the base class runs, so operations it might trigger in turn are listed
        // after this one.
        calls << "resetLocation";
        DebuggerEngine::resetLocation();
    }
    // With an empty function name the entry still ends in the space.
    void openDisassemblerView(const Debugger::Internal::Location &location) override
    { calls << QLatin1String("openDisassemblerView ") + location.functionName(); }
    void openMemoryView(const Debugger::Internal::MemoryViewSetupData &data) override
    {
        // The address is written in hex: 4096 gives "openMemoryView 0x1000".
        calls << QLatin1String("openMemoryView 0x") + QString::number(data.startAddress, 16);
        memoryViews << data;
    }
    // The full requests, in step with the openMemoryView entries as long as the test clears both
    // lists together.
    QList<Debugger::Internal::MemoryViewSetupData> memoryViews;
    void attemptBreakpointSynchronization() override
    { calls << "attemptBreakpointSynchronization"; }

private:
    unsigned m_capabilities;
};

} // namespace TestLib
