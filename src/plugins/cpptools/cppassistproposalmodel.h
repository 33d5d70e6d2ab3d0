#pragma once

#include <cplusplus/typeofexpression.h>
#include <texteditor/codeassist/genericproposalmodel.h>

namespace CppTools::Internal {

// The list of a C++ completion. Items that refer to symbols share its
// expression typer, which keeps their documents alive.
class CppAssistProposalModel : public TextEditor::GenericProposalModel
{
public:
    CppAssistProposalModel();
    ~CppAssistProposalModel() override;

    // Without an operator and a typed prefix the collection order stands.
    bool isSortable(const QString &prefix) const override;
    // Hands the completion operator and the typer to items that are no snippets.
    TextEditor::AssistProposalItem *proposalItem(int index) const override;

    unsigned completionOperator() const;
    void setCompletionOperator(unsigned kind);
    // Set when a '.' on a pointer should become "->".
    bool dotToArrow() const;
    void setDotToArrow(bool dotToArrow);
    const CPlusPlus::TypeOfExpression::Ptr &typeOfExpression() const;

private:
    unsigned m_completionOperator = 0;
    bool m_dotToArrow = false;
    CPlusPlus::TypeOfExpression::Ptr m_typeOfExpression;
};

} // namespace CppTools::Internal
