#include "cpplogicalquickfixes.h"

namespace CppEditor::Internal {

void FlipLogicalOperands::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void InverseLogicalComparison::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

void RewriteLogicalAnd::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
