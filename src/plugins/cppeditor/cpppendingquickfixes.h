/*
 * Declares a row of quick-fix factories that all have the same shape: each derives from
 * CppQuickFixFactory and overrides match(), with no fields or constructors of its own. The caller
 * passes the request by const reference together with a list that match() may extend. As the
 * classes do not refer to each other, any of them can change without affecting its neighbours.
 */
#pragma once

#include "cppquickfix.h"

// Registered in their places so the order holds; they offer nothing.
namespace CppEditor::Internal {

// With no fields, an instance carries no state beyond that of the base class; this holds for the
// classes below as well.
class AddIncludeForUndefinedIdentifier : public CppQuickFixFactory
{
    Q_OBJECT

public:
    // The override keyword ties the signature to the base class: if the parameters there change,
    // this stops compiling and does not turn into an unrelated overload that would never be called
    // through the base.
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// Q_OBJECT gives each factory a meta-object with its own class name, so the header has to be run
// through moc; without that the link fails on the missing meta-object code.
class ConvertToCamelCase : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ConvertCStringToNSString : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ConvertNumericLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class TranslateStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class WrapStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class SplitSimpleDeclaration : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class AddLocalDeclaration : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// The result list is a non-const reference shared with the caller, so an override here should
// append to it and leave the existing entries alone.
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
};

class CompleteSwitchCaseStatement : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class InsertQtPropertyMembers : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ConvertQt4Connect : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ConvertFromAndToPointer : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ExtractFunction : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ExtractLiteralAsParameter : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class GenerateGetterSetter : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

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

class AssignToLocalVariable : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// A further factory follows the same pattern: Q_OBJECT, a public match() with these two
// parameters, and a definition in the source file.
class EscapeStringLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
