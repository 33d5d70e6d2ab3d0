#include "breakpoint.h"

namespace Debugger::Internal {

QString BreakpointModelId::toString() const
{
    if (m_minor == 0)
        return QString::number(m_major);
    return QString::fromLatin1("%1.%2").arg(m_major).arg(m_minor);
}

BreakpointParameters::BreakpointParameters(BreakpointType type)
    : type(type)
{}

bool BreakpointParameters::isSimilarTo(const BreakpointParameters &other) const
{
    if (type != UnknownBreakpointType && other.type != UnknownBreakpointType && type != other.type)
        return false;
    switch (type == UnknownBreakpointType ? other.type : type) {
    case BreakpointByAddress:
        return address != 0 && address == other.address;
    case BreakpointByFunction:
        return !functionName.isEmpty() && functionName == other.functionName;
    case BreakpointByFileAndLine:
        return !fileName.isEmpty() && fileName == other.fileName && lineNumber == other.lineNumber;
    default:
        return false;
    }
}

bool BreakpointParameters::operator==(const BreakpointParameters &other) const
{
    return type == other.type && enabled == other.enabled && pathUsage == other.pathUsage
           && fileName == other.fileName && condition == other.condition
           && ignoreCount == other.ignoreCount && lineNumber == other.lineNumber
           && address == other.address && threadSpec == other.threadSpec
           && functionName == other.functionName && module == other.module
           && command == other.command && message == other.message
           && tracepoint == other.tracepoint && oneShot == other.oneShot;
}

} // namespace Debugger::Internal
