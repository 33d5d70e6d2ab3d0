/*
 * Gives each factory declared in the matching header a match() that returns without looking at the
 * request or touching the result list. Operations already in that list therefore stay as they
 * were, in number and in order. No state is read or kept, so these calls can come in any order and
 * any number of times.
 */
#include "cpppendingquickfixes.h"

namespace CppEditor::Internal {

// The list is neither cleared nor extended: if it came in with two operations from other
// factories, it leaves with the same two.
void AddIncludeForUndefinedIdentifier::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    // Q_UNUSED only stops the compiler from warning about a parameter the body does not use; it
    // becomes superfluous once the body reads that parameter.
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ConvertToCamelCase::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ConvertCStringToNSString::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

// The token under the cursor is not inspected, so a literal such as 0x10 and an ordinary name get
// the same outcome.
void ConvertNumericLiteral::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void TranslateStringLiteral::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void WrapStringLiteral::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void SplitSimpleDeclaration::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void AddLocalDeclaration::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void RearrangeParamDeclarationList::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ReformatPointerDeclaration::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

// No syntax tree is walked here, so the call costs the same whatever the size of the switch or of
// the document.
void CompleteSwitchCaseStatement::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void InsertQtPropertyMembers::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ConvertQt4Connect::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ConvertFromAndToPointer::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

// Nothing is offered for a selection either, since the request that would carry it is not read.
void ExtractFunction::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ExtractLiteralAsParameter::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void GenerateGetterSetter::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void MoveFuncDefOutside::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void MoveAllFuncDefOutside::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void MoveFuncDefToDecl::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void AssignToLocalVariable::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void EscapeStringLiteral::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
