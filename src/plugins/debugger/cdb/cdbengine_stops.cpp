#include "cdbengine.h"

#include "../contextdata.h"

namespace Debugger::Internal {

void CdbEngine::handleStopReport(const GdbMi &report, bool conditionChecked)
{
    Q_UNUSED(report)
    Q_UNUSED(conditionChecked)
}

unsigned CdbEngine::classifyStopReport(const GdbMi &report, bool conditionChecked,
                                       QString *message, QString *exceptionBoxMessage)
{
    Q_UNUSED(report)
    Q_UNUSED(conditionChecked)
    Q_UNUSED(message)
    Q_UNUSED(exceptionBoxMessage)
    return 0;
}

StackApplyResult CdbEngine::applyStopStack(const GdbMi &stack, bool stepIntoSource)
{
    Q_UNUSED(stack)
    Q_UNUSED(stepIntoSource)
    return StackApplied;
}

void CdbEngine::handleWow64ModuleReply(const DebuggerResponse &response, const GdbMi &stack)
{
    Q_UNUSED(response)
    Q_UNUSED(stack)
}

void CdbEngine::handleStackBitnessReply(const DebuggerResponse &response, const GdbMi &stack)
{
    Q_UNUSED(response)
    Q_UNUSED(stack)
}

MappedSourceFile CdbEngine::mapSourceFile(const QString &fileName)
{
    Q_UNUSED(fileName)
    return MappedSourceFile();
}

void CdbEngine::executeStep()
{
}

void CdbEngine::executeStepOut()
{
}

void CdbEngine::executeNext()
{
}

void CdbEngine::executeStepI()
{
}

void CdbEngine::executeNextI()
{
}

void CdbEngine::executeRunToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void CdbEngine::executeRunToFunction(const QString &functionName)
{
    Q_UNUSED(functionName)
}

void CdbEngine::executeJumpToLine(const ContextData &data)
{
    Q_UNUSED(data)
}

void CdbEngine::moveInstructionPointer(quint64 address)
{
    Q_UNUSED(address)
}

void CdbEngine::handleDoInterruptInferior(const QString &errorMessage)
{
    Q_UNUSED(errorMessage)
}

void CdbEngine::handleConditionValue(const DebuggerResponse &response, BreakpointModelId id,
                                     const GdbMi &stopReport)
{
    Q_UNUSED(response)
    Q_UNUSED(id)
    Q_UNUSED(stopReport)
}

void CdbEngine::handleJumpAddress(const DebuggerResponse &response, const ContextData &context)
{
    Q_UNUSED(response)
    Q_UNUSED(context)
}

void CdbEngine::handleLocalsReply(const DebuggerResponse &response, bool partial)
{
    Q_UNUSED(response)
    Q_UNUSED(partial)
}

} // namespace Debugger::Internal
