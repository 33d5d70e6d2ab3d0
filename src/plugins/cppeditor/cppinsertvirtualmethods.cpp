#include "cppinsertvirtualmethods.h"

namespace CppEditor::Internal {

void InsertVirtualMethods::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
