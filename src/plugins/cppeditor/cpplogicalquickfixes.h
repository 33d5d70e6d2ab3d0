#pragma once

#include "cppquickfix.h"

#include <cplusplus/astmatcher.h>

namespace CppEditor::Internal {

// Swaps the operands of a comparison or logical operator: a < b becomes b > a.
class FlipLogicalOperands : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// Replaces a comparison by its inverse under a negation: a == b becomes !(a != b).
class InverseLogicalComparison : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// De Morgan on a conjunction of two negations: !a && !b becomes !(a || b).
class RewriteLogicalAnd : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

private:
    CPlusPlus::ASTMatcher m_matcher;
};

} // namespace CppEditor::Internal
