/*
 * Hands out completion items together with the context they are accepted in: the completion
 * operator and a TypeOfExpression created with the model. CppAssistProposal reads dotToArrow() in
 * its constructor, so the flag must be set before the proposal is built.
 */
#include "cppassistproposalmodel.h"

#include "cppassistproposalitem.h"

namespace CppTools::Internal {

CppAssistProposalModel::CppAssistProposalModel()
    : m_typeOfExpression(new CPlusPlus::TypeOfExpression)
{
    m_typeOfExpression->setExpandTemplates(true);
}

CppAssistProposalModel::~CppAssistProposalModel() = default;

bool CppAssistProposalModel::isSortable(const QString &prefix) const
{
    // Operator 0 means none; then an empty prefix makes the list unsortable. After an operator
    // such as '.', an empty prefix is enough.
    return m_completionOperator != 0 || !prefix.isEmpty();
}

TextEditor::AssistProposalItem *CppAssistProposalModel::proposalItem(int index) const
{
    TextEditor::AssistProposalItem *item = GenericProposalModel::proposalItem(index);
    if (item->data().canConvert<QString>())
        return item;
    // Snippet items come from the generic collector.
    if (auto cppItem = dynamic_cast<CppAssistProposalItem *>(item)) {
        // Set at each request, so the item follows the model's present operator, by which it later
        // picks its accepting characters and closing text.
        cppItem->setCompletionOperator(m_completionOperator);
        cppItem->setTypeOfExpression(m_typeOfExpression);
    }
    return item;
}

unsigned CppAssistProposalModel::completionOperator() const
{
    return m_completionOperator;
}

void CppAssistProposalModel::setCompletionOperator(unsigned kind)
{
    m_completionOperator = kind;
}

bool CppAssistProposalModel::dotToArrow() const
{
    return m_dotToArrow;
}

void CppAssistProposalModel::setDotToArrow(bool dotToArrow)
{
    m_dotToArrow = dotToArrow;
}

const CPlusPlus::TypeOfExpression::Ptr &CppAssistProposalModel::typeOfExpression() const
{
    return m_typeOfExpression;
}

} // namespace CppTools::Internal
