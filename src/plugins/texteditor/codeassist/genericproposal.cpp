/*
 * Ties a position in the text to a model of items and makes the list popup for it. The proposal
 * hands its model out without deleting it: the popup widget owns the model once it is given one.
 */
#include "genericproposal.h"

#include "genericproposalmodel.h"
#include "genericproposalwidget.h"

namespace TextEditor {

GenericProposal::GenericProposal(int basePosition, const QList<AssistProposalItem *> &items)
    : m_basePosition(basePosition)
    , m_model(new GenericProposalModel)
{
    m_model->loadContent(items);
}

GenericProposal::GenericProposal(int basePosition, GenericProposalModel *model)
    : m_basePosition(basePosition)
    , m_model(model)
{
}

GenericProposal::~GenericProposal() = default;

bool GenericProposal::isFragile() const
{
    return false;
}

int GenericProposal::basePosition() const
{
    return m_basePosition;
}

bool GenericProposal::isCorrective() const
{
    return false;
}

void GenericProposal::makeCorrection(TextEditorWidget *editorWidget)
{
    Q_UNUSED(editorWidget)
}

IAssistProposalModel *GenericProposal::model() const
{
    return m_model;
}

IAssistProposalWidget *GenericProposal::createWidget() const
{
    return new GenericProposalWidget;
}

void GenericProposal::moveBasePosition(int offset)
{
    // The offset is added, so a negative one moves the base towards the start: 10 with -2 becomes
    // 8.
    m_basePosition += offset;
}

} // namespace TextEditor
