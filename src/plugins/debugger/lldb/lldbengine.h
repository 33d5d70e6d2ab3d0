#pragma once

#include "../debuggerengine.h"

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

class LldbEngine : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit LldbEngine(const DebuggerRunParameters &parameters);

    void setupEngine() override;
};

} // namespace Internal
} // namespace Debugger
