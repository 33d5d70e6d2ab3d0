#pragma once

#include "iassistprocessor.h"

namespace TextEditor {

class QuickFixAssistProvider;

// Asks every factory of its provider for the operations at the cursor and
// lists them as a generic proposal, one item per operation.
class QuickFixAssistProcessor : public IAssistProcessor
{
public:
    explicit QuickFixAssistProcessor(const QuickFixAssistProvider *provider);
    ~QuickFixAssistProcessor() override;

    IAssistProposal *perform(const AssistInterface *interface) override;

private:
    Q_DISABLE_COPY(QuickFixAssistProcessor)

    const QuickFixAssistProvider *m_provider;
};

} // namespace TextEditor
