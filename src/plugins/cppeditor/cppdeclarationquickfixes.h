#pragma once

#include "cppquickfix.h"

#include <QList>

namespace CPlusPlus {
class AST;
class Function;
class LookupContext;
class ReferenceType;
class SimpleDeclarationAST;
} // namespace CPlusPlus

namespace CppEditor::Internal {

class SplitSimpleDeclaration : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

    // A declaration with a semicolon, specifiers that define no class or
    // enum, and at least two declarators.
    static bool isSplittableDeclaration(CPlusPlus::SimpleDeclarationAST *declaration);
};

class AddLocalDeclaration : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class RearrangeParamDeclarationList : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ReformatPointerDeclaration : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

    // The nodes on the path, innermost first, that may hold a pointer
    // declaration: at most one of each kind the formatter rewrites.
    static QList<CPlusPlus::AST *> reformatCandidates(const QList<CPlusPlus::AST *> &path);
};

class AssignToLocalVariable : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

    // The reference the function returns, also through typedefs ("reference
    // front();"): the typing gives a call's value without it. Known: whether
    // the return type could be followed to its end.
    static const CPlusPlus::ReferenceType *returnedReference(
        CPlusPlus::Function *function, const CPlusPlus::LookupContext &context,
        bool *known = nullptr);
};

} // namespace CppEditor::Internal
