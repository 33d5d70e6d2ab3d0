#include "cdbengine.h"

namespace Debugger::Internal {

void CdbEngine::fetchVariables(const FetchParameters &parameters)
{
    Q_UNUSED(parameters)
}

void CdbEngine::assignValueInDebugger(WatchItem *item, const QString &expression,
                                      const QVariant &value)
{
    Q_UNUSED(item)
    Q_UNUSED(expression)
    Q_UNUSED(value)
}

bool CdbEngine::canHandleToolTip(const DebuggerToolTipContext &context) const
{
    Q_UNUSED(context)
    return false;
}

} // namespace Debugger::Internal
