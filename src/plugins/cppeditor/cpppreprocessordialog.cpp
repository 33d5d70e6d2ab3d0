#include "cpppreprocessordialog.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
