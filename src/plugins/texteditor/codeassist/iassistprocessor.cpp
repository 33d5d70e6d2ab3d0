/*
 * Defaults for processors: no immediate proposal, and applicable until a subclass clears the flag.
 * A late result goes from setAsyncProposalAvailable() straight into the handler, which has to be
 * installed before then.
 */
#include "iassistprocessor.h"

namespace TextEditor {

IAssistProcessor::IAssistProcessor() = default;

IAssistProcessor::~IAssistProcessor() = default;

IAssistProposal *IAssistProcessor::immediateProposal(const AssistInterface *interface)
{
    Q_UNUSED(interface)
    return nullptr;
}

void IAssistProcessor::setAsyncCompletionAvailableHandler(
        const AsyncCompletionsAvailableHandler &handler)
{
    m_asyncCompletionsAvailableHandler = handler;
}

bool IAssistProcessor::performWasApplicable() const
{
    return m_performWasApplicable;
}

void IAssistProcessor::setAsyncProposalAvailable(IAssistProposal *proposal)
{
    // Calling an empty std::function throws, hence the check.
    if (m_asyncCompletionsAvailableHandler)
        m_asyncCompletionsAvailableHandler(proposal);
}

void IAssistProcessor::setPerformWasApplicable(bool applicable)
{
    m_performWasApplicable = applicable;
}

} // namespace TextEditor
