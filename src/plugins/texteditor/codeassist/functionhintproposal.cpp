/*
 * Ties a function hint's model to its base position and creates the popup for it, while leaving
 * the model's deletion to whoever takes it over.
 */
#include "functionhintproposal.h"

#include "functionhintproposalwidget.h"
#include "ifunctionhintproposalmodel.h"

namespace TextEditor {

FunctionHintProposal::FunctionHintProposal(int basePosition, IFunctionHintProposalModel *model)
    : m_basePosition(basePosition)
    , m_model(model)
{
}

FunctionHintProposal::~FunctionHintProposal() = default;

bool FunctionHintProposal::isFragile() const
{
    return true;
}

int FunctionHintProposal::basePosition() const
{
    return m_basePosition;
}

bool FunctionHintProposal::isCorrective() const
{
    return false;
}

// Nothing to do, because displayProposal calls this only for proposals whose isCorrective is true.
void FunctionHintProposal::makeCorrection(TextEditorWidget *editorWidget)
{
    Q_UNUSED(editorWidget)
}

IAssistProposalModel *FunctionHintProposal::model() const
{
    return m_model;
}

IAssistProposalWidget *FunctionHintProposal::createWidget() const
{
    return new FunctionHintProposalWidget;
}

} // namespace TextEditor
