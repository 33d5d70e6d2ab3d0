// The plugin's moc output in a file of its own: its plugin export brings in
// using-directives under which clang finds CppEditor ambiguous wherever the
// editor class of that name is declared too.
#include "cppeditorplugin.h"

#include "moc_cppeditorplugin.cpp"
