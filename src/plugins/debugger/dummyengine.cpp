#include "dummyengine.h"

namespace Debugger::Internal {

DummyEngine::DummyEngine() : DebuggerEngine(DebuggerRunParameters()) {}

DummyEngine::~DummyEngine() = default;

} // namespace Debugger::Internal
