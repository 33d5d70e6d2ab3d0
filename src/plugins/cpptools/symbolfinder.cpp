#include "symbolfinder.h"

namespace CppTools {

SymbolFinder::SymbolFinder() = default;

CPlusPlus::Function *SymbolFinder::findMatchingDefinition(CPlusPlus::Symbol *, const CPlusPlus::Snapshot &, bool)
{
    return nullptr;
}

CPlusPlus::Class *SymbolFinder::findMatchingClassDeclaration(CPlusPlus::Symbol *, const CPlusPlus::Snapshot &)
{
    return nullptr;
}

void SymbolFinder::findMatchingDeclaration(const CPlusPlus::LookupContext &, CPlusPlus::Function *,
                                           QList<CPlusPlus::Declaration *> *,
                                           QList<CPlusPlus::Declaration *> *,
                                           QList<CPlusPlus::Declaration *> *)
{
}

QList<CPlusPlus::Declaration *> SymbolFinder::findMatchingDeclaration(const CPlusPlus::LookupContext &,
                                                                      CPlusPlus::Function *)
{
    return {};
}

void SymbolFinder::clearCache()
{
    m_filePriorityCache.clear();
    m_fileMetaCache.clear();
    m_recent.clear();
}

} // namespace CppTools
