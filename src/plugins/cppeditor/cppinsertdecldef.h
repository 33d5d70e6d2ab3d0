#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

class InsertDeclFromDef : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class InsertDefFromDecl : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ApplyDeclDefLinkChanges : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ExtraRefactoringOperations : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
