#pragma once

#include <functional>

namespace TextEditor {

class AssistInterface;
class IAssistProposal;

// Turns one request's snapshot into a proposal.
class IAssistProcessor
{
public:
    using AsyncCompletionsAvailableHandler = std::function<void (IAssistProposal *proposal)>;

    IAssistProcessor();
    virtual ~IAssistProcessor();

    // Shown at once while a threaded request runs; the interface stays the caller's.
    virtual IAssistProposal *immediateProposal(const AssistInterface *interface);
    // Takes the interface and destroys it when done, also on failure. An
    // asynchronous processor that answers null while performWasApplicable()
    // stays true delivers its proposal later through the handler, once.
    virtual IAssistProposal *perform(const AssistInterface *interface) = 0;

    void setAsyncCompletionAvailableHandler(const AsyncCompletionsAvailableHandler &handler);
    bool performWasApplicable() const;

protected:
    // On the GUI thread.
    void setAsyncProposalAvailable(IAssistProposal *proposal);
    void setPerformWasApplicable(bool applicable);

private:
    AsyncCompletionsAvailableHandler m_asyncCompletionsAvailableHandler;
    bool m_performWasApplicable = true;
};

} // namespace TextEditor
