#pragma once

#include <QString>

namespace TextEditor {

// The entries of a proposal, as the popup reads them.
class IAssistProposalModel
{
public:
    IAssistProposalModel();
    virtual ~IAssistProposalModel();

    // Back to the unfiltered content.
    virtual void reset() = 0;
    virtual int size() const = 0;
    virtual QString text(int index) const = 0;
};

} // namespace TextEditor
