#include "cppelementlookup.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
