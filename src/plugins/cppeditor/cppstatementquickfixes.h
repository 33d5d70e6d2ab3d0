#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

class MoveDeclarationOutOfIf : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class MoveDeclarationOutOfWhile : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class SplitIfStatement : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class AddBracesToIf : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class OptimizeForLoop : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
