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
};

} // namespace Debugger::Internal
