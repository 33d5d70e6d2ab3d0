#pragma once

#include "completefunctiondeclaration.h"

#include <cplusplus/symbol.h>
#include <cplusplus/typeofexpression.h>
#include <texteditor/codeassist/assistproposalitem.h>

#include <QChar>

namespace CppTools::Internal {

// An entry of a C++ completion list. Accepting a function adds its
// parentheses (and a semicolon where it ends a statement), an include path
// its closing delimiter, SIGNAL( and SLOT( their ')'; text already after the
// cursor is overwritten rather than repeated.
class CppAssistProposalItem : public TextEditor::AssistProposalItem
{
public:
    CppAssistProposalItem();
    ~CppAssistProposalItem() override;

    // Remembers the accepting character for applyContextualContent.
    bool prematurelyApplies(const QChar &typedCharacter) const override;
    void applyContextualContent(TextEditor::TextEditorWidget *editorWidget,
                                int basePosition) const override;

    bool isOverloaded() const;
    void markAsOverloaded();
    unsigned completionOperator() const;
    void setCompletionOperator(unsigned kind);
    const CPlusPlus::TypeOfExpression::Ptr &typeOfExpression() const;
    void setTypeOfExpression(const CPlusPlus::TypeOfExpression::Ptr &typeOfExpression);

private:
    bool m_isOverloaded = false;
    // Null for none.
    mutable QChar m_typedCharacter;
    unsigned m_completionOperator = 0;
    CPlusPlus::TypeOfExpression::Ptr m_typeOfExpression;
};

// True when the name before the base position is preceded by '&', as in
// "&Class::method".
bool isAfterAddressOf(TextEditor::TextEditorWidget *editorWidget, int basePosition);

} // namespace CppTools::Internal

Q_DECLARE_METATYPE(CPlusPlus::Symbol *)
