#pragma once

#include "iassistproposal.h"

#include <QList>

namespace TextEditor {

class AssistProposalItem;
class GenericProposalModel;

// A list proposal over a GenericProposalModel, shown in the generic list popup.
class GenericProposal : public IAssistProposal
{
public:
    // The model is made here and loaded with the items.
    GenericProposal(int basePosition, const QList<AssistProposalItem *> &items);
    GenericProposal(int basePosition, GenericProposalModel *model);
    ~GenericProposal() override;

    bool isFragile() const override;
    int basePosition() const override;
    bool isCorrective() const override;
    void makeCorrection(TextEditorWidget *editorWidget) override;
    IAssistProposalModel *model() const override;
    IAssistProposalWidget *createWidget() const override;

    // For proposals that correct the text before it.
    void moveBasePosition(int offset);

private:
    int m_basePosition;
    GenericProposalModel *m_model;
};

} // namespace TextEditor
