#include "cppincludehierarchymodel.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
