#include "cppfindreferences.h"

namespace CppTools::Internal {

void CppFindReferences::findUsages(CPlusPlus::Symbol *, const CPlusPlus::LookupContext &)
{
}

void CppFindReferences::renameUsages(CPlusPlus::Symbol *, const CPlusPlus::LookupContext &,
                                     const QString &)
{
}

QList<int> CppFindReferences::references(CPlusPlus::Symbol *,
                                         const CPlusPlus::LookupContext &) const
{
    return {};
}

void CppFindReferences::findMacroUses(const CPlusPlus::Macro &)
{
}

void CppFindReferences::renameMacroUses(const CPlusPlus::Macro &, const QString &)
{
}

} // namespace CppTools::Internal
