#include "cdbengine.h"

namespace Debugger::Internal {

QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointModelId id, bool oneShot)
{
    Q_UNUSED(description)
    Q_UNUSED(sourcePathMappings)
    Q_UNUSED(id)
    Q_UNUSED(oneShot)
    return QByteArray();
}

QByteArray cdbBreakpointCommand(const BreakpointParameters &description,
                                const SourcePathMappings &sourcePathMappings,
                                BreakpointResponseId id, bool oneShot)
{
    Q_UNUSED(description)
    Q_UNUSED(sourcePathMappings)
    Q_UNUSED(id)
    Q_UNUSED(oneShot)
    return QByteArray();
}

QByteArray cdbRemoveBreakpointCommand(BreakpointModelId id)
{
    Q_UNUSED(id)
    return QByteArray();
}

int cdbBreakpointNumber(BreakpointModelId id)
{
    Q_UNUSED(id)
    return 0;
}

int cdbBreakpointNumber(BreakpointResponseId id)
{
    Q_UNUSED(id)
    return 0;
}

BreakpointModelId breakpointIdFromCdbNumber(const GdbMi &value)
{
    Q_UNUSED(value)
    return BreakpointModelId();
}

BreakpointParameters mapSpecialBreakpoint(const BreakpointParameters &description)
{
    return description;
}

QString cdbBreakpointFileName(const BreakpointParameters &description,
                              const SourcePathMappings &sourcePathMappings)
{
    Q_UNUSED(sourcePathMappings)
    return description.fileName;
}

void parseCdbBreakpoint(const GdbMi &entry, BreakpointResponse *response)
{
    Q_UNUSED(entry)
    Q_UNUSED(response)
}

QString formatObtainedBreakpoint(BreakpointModelId modelId, const BreakpointResponse &response)
{
    Q_UNUSED(modelId)
    Q_UNUSED(response)
    return QString();
}

QString msvcRuntimeLibraryName(ProjectExplorer::Abi::OSFlavor flavor)
{
    Q_UNUSED(flavor)
    return QString();
}

void CdbEngine::attemptBreakpointSynchronization()
{
    synchronizeBreakpoints();
}

void CdbEngine::synchronizeBreakpoints()
{
}

void CdbEngine::requestBreakpointList()
{
}

void CdbEngine::handleBreakpointInsertReply(const DebuggerResponse &response,
                                            BreakpointModelId id)
{
    Q_UNUSED(response)
    Q_UNUSED(id)
}

void CdbEngine::handleBreakpointList(const DebuggerResponse &response)
{
    Q_UNUSED(response)
}

} // namespace Debugger::Internal
