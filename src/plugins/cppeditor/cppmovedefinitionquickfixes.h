/*
 * Declares three quick-fix factories that share one entry point. match() receives the request as a
 * const reference and returns nothing, so the result list is its only way to offer an operation.
 */
#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

class MoveFuncDefOutside : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class MoveAllFuncDefOutside : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class MoveFuncDefToDecl : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
