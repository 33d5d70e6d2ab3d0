#include "typehierarchybuilder.h"

namespace CppTools {

TypeHierarchy::TypeHierarchy() = default;

TypeHierarchy::TypeHierarchy(CPlusPlus::Symbol *symbol)
    : m_symbol(symbol)
{
}

TypeHierarchyBuilder::TypeHierarchyBuilder(CPlusPlus::Symbol *symbol, const CPlusPlus::Snapshot &snapshot)
    : m_symbol(symbol)
    , m_snapshot(snapshot)
{
}

TypeHierarchy TypeHierarchyBuilder::buildDerivedTypeHierarchy()
{
    return TypeHierarchy(m_symbol);
}

} // namespace CppTools
