#include "cppextractfunction.h"

namespace CppEditor::Internal {

void ExtractFunction::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
