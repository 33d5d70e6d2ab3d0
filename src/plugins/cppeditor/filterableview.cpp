#include "filterableview.h"

namespace CppEditor::Internal {

} // namespace CppEditor::Internal
