#pragma once

#include "iassistproposalmodel.h"

namespace TextEditor {

// The signatures of the called function's overloads, as rich text.
class IFunctionHintProposalModel : public IAssistProposalModel
{
public:
    IFunctionHintProposalModel();
    ~IFunctionHintProposalModel() override;

    // The zero-based argument the typed text is in, or -1 once it has left
    // the argument list.
    virtual int activeArgument(const QString &prefix) const = 0;
};

} // namespace TextEditor
