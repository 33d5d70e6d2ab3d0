#include "internalcppcompletionassistprocessor.h"

#include <cplusplus/lookupitem.h>

// Placeholders until the symbol completion lands.

namespace CppTools::Internal {

void InternalCppCompletionAssistProcessor::addSymbolItem(CPlusPlus::Symbol *, int) {}

bool InternalCppCompletionAssistProcessor::completeMemberAccess(const QList<CPlusPlus::LookupItem> &)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeQualifiedScope(
    const QList<CPlusPlus::LookupItem> &)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeGlobal(CPlusPlus::Scope *)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeCall(const QList<CPlusPlus::LookupItem> &, int,
                                                        bool)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeSignalsOrSlots(
    const QList<CPlusPlus::LookupItem> &, SignalSlotMode)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeConnectClassName(
    const QList<CPlusPlus::LookupItem> &, CPlusPlus::Scope *)
{
    return false;
}

bool InternalCppCompletionAssistProcessor::completeObjCMessage()
{
    return false;
}

void InternalCppCompletionAssistProcessor::addObjCSelectorItems(CPlusPlus::ClassOrNamespace *, bool) {}

void InternalCppCompletionAssistProcessor::addClassBindingItems(CPlusPlus::ClassOrNamespace *) {}

void InternalCppCompletionAssistProcessor::addScopeMemberItems(CPlusPlus::Scope *) {}

void InternalCppCompletionAssistProcessor::addNamespaceBindingItems(CPlusPlus::ClassOrNamespace *) {}

} // namespace CppTools::Internal
