#pragma once

#include "cppfileiterationorder.h"

#include <cplusplus/snapshot.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace CPlusPlus {
class Class;
class Declaration;
class Function;
class LookupContext;
class Symbol;
} // namespace CPlusPlus

namespace CppTools {

// Pairs declarations and definitions across a snapshot, visiting the files
// closest to the declaration's own first. The file orders of the last ten
// reference files are kept; they go stale when project parts change, so the
// code model clears them then. Not for concurrent use.
class SymbolFinder
{
public:
    SymbolFinder();

    // Strict: only a definition whose arguments, constness and volatility
    // match. Lenient: the best candidate of the first document with one.
    CPlusPlus::Function *findMatchingDefinition(CPlusPlus::Symbol *symbol,
                                                const CPlusPlus::Snapshot &snapshot,
                                                bool strict = false);

    CPlusPlus::Class *findMatchingClassDeclaration(CPlusPlus::Symbol *declaration,
                                                   const CPlusPlus::Snapshot &snapshot);

    // The lists are the caller's; matches are added to them.
    void findMatchingDeclaration(const CPlusPlus::LookupContext &context,
                                 CPlusPlus::Function *functionType,
                                 QList<CPlusPlus::Declaration *> *typeMatch,
                                 QList<CPlusPlus::Declaration *> *argumentCountMatch,
                                 QList<CPlusPlus::Declaration *> *nameMatch);
    // The type matches followed by the argument count matches.
    QList<CPlusPlus::Declaration *> findMatchingDeclaration(const CPlusPlus::LookupContext &context,
                                                            CPlusPlus::Function *functionType);

    void clearCache();

private:
    QStringList fileIterationOrder(const QString &referenceFile,
                                   const CPlusPlus::Snapshot &snapshot);
    void checkCacheConsistency(const QString &referenceFile, const CPlusPlus::Snapshot &snapshot);
    void clearCache(const QString &referenceFile, const QString &comparingFile);
    void insertCache(const QString &referenceFile, const QString &comparingFile);
    void trackCacheUse(const QString &referenceFile);

    QHash<QString, FileIterationOrder> m_filePriorityCache;
    QHash<QString, QSet<QString>> m_fileMetaCache;
    QStringList m_recent;
};

} // namespace CppTools
