#pragma once

#include "assistenums.h"

#include <QThread>

namespace TextEditor {

class AssistInterface;
class IAssistProcessor;
class IAssistProposal;

namespace Internal {

// Runs one threaded completion request. Made without parent by the code
// assistant, which sets it up before start and reads the result after
// finished, both on the GUI thread; it deletes itself later.
class ProcessorRunner : public QThread
{
    Q_OBJECT

public:
    ProcessorRunner();
    ~ProcessorRunner() override;

    // Takes ownership; destroyed on the runner's thread once it performed.
    void setProcessor(IAssistProcessor *processor);
    // Handed on to the processor, which destroys it.
    void setAssistInterface(AssistInterface *interface);
    // A discarded proposal is destroyed with the runner instead of being taken.
    void setDiscardProposal(bool discard);
    void setReason(AssistReason reason);

    IAssistProposal *proposal() const;
    AssistReason reason() const;

    void run() override;

private:
    Q_DISABLE_COPY(ProcessorRunner)

    IAssistProcessor *m_processor = nullptr;
    AssistInterface *m_interface = nullptr;
    bool m_discardProposal = false;
    IAssistProposal *m_proposal = nullptr;
    AssistReason m_reason = Idle;
};

} // namespace Internal
} // namespace TextEditor
