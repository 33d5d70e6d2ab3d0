#pragma once

#include <cplusplus/typeofexpression.h>
#include <texteditor/codeassist/ifunctionhintproposalmodel.h>

#include <QVector>

namespace CPlusPlus { class Function; }

namespace CppTools::Internal {

// The signatures of a call's candidates with the argument being typed in
// bold. Shares the typer that keeps the functions' documents alive.
class CppFunctionHintModel : public TextEditor::IFunctionHintProposalModel
{
public:
    CppFunctionHintModel(const QVector<CPlusPlus::Function *> &functions,
                         const CPlusPlus::TypeOfExpression::Ptr &typeOfExpression);
    ~CppFunctionHintModel() override;

    void reset() override;
    int size() const override;
    // Rich text; "" for an index outside the list.
    QString text(int index) const override;
    // The argument the prefix typed since the hint's base is in, or -1 once
    // the call's ')' has been typed.
    int activeArgument(const QString &prefix) const override;

private:
    QVector<CPlusPlus::Function *> m_functions;
    CPlusPlus::TypeOfExpression::Ptr m_typeOfExpression;
    mutable int m_currentArgument = -1;
};

} // namespace CppTools::Internal
