#include "cppincludehierarchyitem.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
