#include "cppinsertdecldef.h"

namespace CppEditor::Internal {

void InsertDeclFromDef::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void InsertDefFromDecl::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ApplyDeclDefLinkChanges::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void ExtraRefactoringOperations::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
