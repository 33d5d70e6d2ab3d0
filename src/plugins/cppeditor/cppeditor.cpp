/*
 * Adds the C++ language context to a base text editor.
 */
#include "cppeditor.h"

#include "cppeditorconstants.h"

namespace CppEditor::Internal {

CppEditor::CppEditor()
{
    addContext(Constants::CXX_LANGUAGE_CONTEXT);
}

} // namespace CppEditor::Internal
