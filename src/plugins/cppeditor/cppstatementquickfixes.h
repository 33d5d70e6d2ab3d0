#pragma once

#include "cppquickfix.h"

namespace CPlusPlus { class Identifier; }
namespace CppTools { class CppRefactoringFile; }

namespace CppEditor::Internal {

// Whether a token in [first, last) reads the name unqualified, not as a
// member after ".", "->" or "::": a declaration of it put in front of them
// would be read instead of what they read now.
bool readsNameUnqualified(const CppTools::CppRefactoringFile &file,
                          const CPlusPlus::Identifier *id, unsigned first, unsigned last);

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
