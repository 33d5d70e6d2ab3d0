#pragma once

#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace CPlusPlus { class Symbol; }

namespace CppTools {

// A class and the classes derived from it, each with its own; nodes are
// equal when their classes are.
class TypeHierarchy
{
    friend class TypeHierarchyBuilder;

public:
    TypeHierarchy();
    explicit TypeHierarchy(CPlusPlus::Symbol *symbol);

    CPlusPlus::Symbol *symbol() const { return m_symbol; }
    const QList<TypeHierarchy> &hierarchy() const { return m_hierarchy; }

    bool operator==(const TypeHierarchy &other) const { return m_symbol == other.m_symbol; }

private:
    CPlusPlus::Symbol *m_symbol = nullptr;
    QList<TypeHierarchy> m_hierarchy;
};

// Finds the classes derived from a class, searching only the files that can
// see it: its own and those including it.
class TypeHierarchyBuilder
{
public:
    TypeHierarchyBuilder(CPlusPlus::Symbol *symbol, const CPlusPlus::Snapshot &snapshot);

    TypeHierarchy buildDerivedTypeHierarchy();

private:
    void reset();
    // The class's own file and every file that includes it, the others in
    // the snapshot's order.
    QStringList dependencies(CPlusPlus::Symbol *symbol);
    void buildDerived(TypeHierarchy *typeHierarchy, const QStringList &dependencies);

    CPlusPlus::Symbol *m_symbol = nullptr;
    CPlusPlus::Snapshot m_snapshot;
    QSet<CPlusPlus::Symbol *> m_visited;
    // Per searched file, the qualified names of the bases met there.
    QHash<QString, QSet<QString>> m_candidates;
    CPlusPlus::Overview m_overview;
    // Built on first use: each file's place in the snapshot and the files
    // that include it directly.
    QHash<QString, int> m_fileOrder;
    QHash<QString, QStringList> m_includers;
};

} // namespace CppTools
