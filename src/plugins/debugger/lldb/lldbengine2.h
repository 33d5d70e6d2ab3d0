#pragma once

#include "../debuggerengine.h"

namespace Debugger {
class DebuggerRunParameters;
namespace Internal {

class LldbEngine2 : public DebuggerEngine
{
    Q_OBJECT

public:
    explicit LldbEngine2(const DebuggerRunParameters &parameters);

    void setupEngine() override;
};

} // namespace Internal
} // namespace Debugger
