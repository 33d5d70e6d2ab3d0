#include "gdbengine.h"

namespace Debugger::Internal {

void GdbEngine::handleBreakpointNotice(const QByteArray &asyncClass, const GdbMi &result)
{
    Q_UNUSED(asyncClass) Q_UNUSED(result)
}

void GdbEngine::updateInterpreterBreakpoint(const GdbMi &data) { Q_UNUSED(data) }

} // namespace Debugger::Internal
