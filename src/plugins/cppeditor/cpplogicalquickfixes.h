#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

class FlipLogicalOperands : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class InverseLogicalComparison : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class RewriteLogicalAnd : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
