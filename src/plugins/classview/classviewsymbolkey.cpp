#include "classviewsymbolkey.h"

#include <cplusplus/icons.h>

#include <QHash>
#include <QPair>

#include <array>

namespace ClassView::Internal {

SymbolKey::SymbolKey(const QString &name, const QString &type, int iconKind)
    : m_iconKind(iconKind)
    , m_hash(::qHash(qMakePair(iconKind, qMakePair(name, type))))
    , m_name(name)
    , m_type(type)
{
}

int SymbolKey::iconRank(int iconKind)
{
    using I = CPlusPlus::Icons;
    // A function-local static is initialised once, also under concurrent first use.
    static const std::array<int, I::Unknown + 1> ranks = [] {
        const int order[] = {
            I::Namespace, I::Enum, I::Class,
            I::FuncPublic, I::FuncProtected, I::FuncPrivate,
            I::FuncPublicStatic, I::FuncProtectedStatic, I::FuncPrivateStatic,
            I::Signal, I::SlotPublic, I::SlotProtected, I::SlotPrivate,
            I::VarPublic, I::VarProtected, I::VarPrivate,
            I::VarPublicStatic, I::VarProtectedStatic, I::VarPrivateStatic,
            I::Enumerator, I::Keyword, I::Macro, I::Unknown
        };
        std::array<int, I::Unknown + 1> table;
        table.fill(-1);
        int rank = 0;
        for (int kind : order)
            table[kind] = rank++;
        return table;
    }();
    if (iconKind < 0 || iconKind > I::Unknown)
        return iconKind;
    const int rank = ranks[iconKind];
    return rank < 0 ? iconKind : rank;
}

bool SymbolKey::operator<(const SymbolKey &other) const
{
    if (m_iconKind != other.m_iconKind) {
        const int rank = iconRank(m_iconKind);
        const int otherRank = iconRank(other.m_iconKind);
        if (rank != otherRank)
            return rank < otherRank;
    }
    const int byName = QString::compare(m_name, other.m_name, Qt::CaseSensitive);
    if (byName != 0)
        return byName < 0;
    const int byType = QString::compare(m_type, other.m_type, Qt::CaseSensitive);
    if (byType != 0)
        return byType < 0;
    // Kinds of one rank (a struct and an enumeration) still differ: without
    // this, two such children would share one row and the item would never
    // stop asking to be fetched.
    return m_iconKind < other.m_iconKind;
}

} // namespace ClassView::Internal
