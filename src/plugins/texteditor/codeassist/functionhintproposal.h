#pragma once

#include "iassistproposal.h"

namespace TextEditor {

class IFunctionHintProposalModel;

// The signature hint of a call; fragile, so that a completion list can take
// its place.
class FunctionHintProposal : public IAssistProposal
{
public:
    FunctionHintProposal(int basePosition, IFunctionHintProposalModel *model);
    ~FunctionHintProposal() override;

    bool isFragile() const override;
    int basePosition() const override;
    bool isCorrective() const override;
    void makeCorrection(TextEditorWidget *editorWidget) override;
    IAssistProposalModel *model() const override;
    IAssistProposalWidget *createWidget() const override;

private:
    int m_basePosition;
    IFunctionHintProposalModel *m_model;
};

} // namespace TextEditor
