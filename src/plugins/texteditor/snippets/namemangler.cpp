/*
 * Defines the virtual destructor out of line, in one translation unit.
 */
#include "namemangler.h"

namespace TextEditor {

NameMangler::~NameMangler() = default;

} // namespace TextEditor
