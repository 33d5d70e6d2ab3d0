#pragma once

#include "cppquickfix.h"

#include <cpptools/insertionpointlocator.h>

#include <QString>

namespace CPlusPlus {
class Class;
class Function;
class LookupContext;
class Namespace;
class Symbol;
} // namespace CPlusPlus

namespace CppTools { class CppRefactoringChanges; }

namespace CppEditor::Internal {

// The class of a member function defined outside it (A::f), or null.
CPlusPlus::Class *classOfMemberFunction(const CPlusPlus::LookupContext &context,
                                        CPlusPlus::Function *function);
// The namespace a non-member function's qualified name names (N::f), or null.
CPlusPlus::Namespace *namespaceOfFunction(const CPlusPlus::LookupContext &context,
                                          CPlusPlus::Function *function);
// Where a definition of the declared symbol goes in that file: next to the
// other definitions, else behind the symbol's class, else at the file's end.
CppTools::InsertionLocation definitionLocationFor(CPlusPlus::Symbol *symbol,
                                                  bool useSymbolFinder,
                                                  const CppTools::CppRefactoringChanges &refactoring,
                                                  const QString &fileName);
// The declaration of the function for its class, ending in ";\n".
QString declarationTextFor(CPlusPlus::Function *function);

// Declares in its class a member function defined outside it.
class InsertDeclFromDef : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// Adds an empty definition for a declared function that has none.
class InsertDefFromDecl : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// Carries an edited signature over to its declaration or definition.
class ApplyDeclDefLinkChanges : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// What the file's code-model processor adds to the built-in fixes.
class ExtraRefactoringOperations : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
