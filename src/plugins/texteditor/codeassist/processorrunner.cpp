#include "processorrunner.h"

#include "assistinterface.h"
#include "iassistprocessor.h"
#include "iassistproposal.h"
#include "iassistproposalmodel.h"

namespace TextEditor {
namespace Internal {

ProcessorRunner::ProcessorRunner() = default;

ProcessorRunner::~ProcessorRunner()
{
    // Both only when the runner never ran.
    delete m_processor;
    delete m_interface;
    if (m_discardProposal && m_proposal) {
        // No popup took the model over.
        delete m_proposal->model();
        delete m_proposal;
    }
}

void ProcessorRunner::setProcessor(IAssistProcessor *processor)
{
    m_processor = processor;
}

void ProcessorRunner::setAssistInterface(AssistInterface *interface)
{
    m_interface = interface;
}

void ProcessorRunner::setDiscardProposal(bool discard)
{
    m_discardProposal = discard;
}

void ProcessorRunner::setReason(AssistReason reason)
{
    m_reason = reason;
}

IAssistProposal *ProcessorRunner::proposal() const
{
    return m_proposal;
}

AssistReason ProcessorRunner::reason() const
{
    return m_reason;
}

void ProcessorRunner::run()
{
    m_interface->recreateTextDocument();
    AssistInterface *interface = m_interface;
    m_interface = nullptr; // the processor's from here on
    m_proposal = m_processor->perform(interface);
    // Destroyed here, with the request: its copy of a big document took long
    // to free on the GUI thread.
    delete m_processor;
    m_processor = nullptr;
}

} // namespace Internal
} // namespace TextEditor
