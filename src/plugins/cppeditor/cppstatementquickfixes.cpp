#include "cppstatementquickfixes.h"

namespace CppEditor::Internal {

void MoveDeclarationOutOfIf::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void MoveDeclarationOutOfWhile::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void SplitIfStatement::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void AddBracesToIf::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void OptimizeForLoop::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
