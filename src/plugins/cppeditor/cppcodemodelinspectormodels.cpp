#include "cppcodemodelinspectormodels.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
