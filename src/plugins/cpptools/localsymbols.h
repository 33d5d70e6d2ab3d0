#pragma once

#include "cppsemanticinfo.h"

#include <cplusplus/document.h>

namespace CPlusPlus { class DeclarationAST; }

namespace CppTools {

// The parameters and local variables of one function definition, each with
// its declaration and then its uses in source order. Works from the syntax
// tree and the scopes the binder attached to it; no name lookup.
class LocalSymbolUses
{
public:
    LocalSymbolUses(CPlusPlus::Document::Ptr doc, CPlusPlus::DeclarationAST *ast);

    SemanticInfo::LocalUseMap uses;
};

} // namespace CppTools
