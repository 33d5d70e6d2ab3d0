#include "cpppointerobjectquickfix.h"

namespace CppEditor::Internal {

void ConvertFromAndToPointer::match(const CppQuickFixInterface &interface, TextEditor::QuickFixOperations &result)
{
    Q_UNUSED(interface)
    Q_UNUSED(result)
}

} // namespace CppEditor::Internal
