#include "cppelement.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
