#pragma once

#include "classviewconstants.h"

#include <QString>

namespace ClassView::Internal {

// Identifies a child among its siblings: icon kind, printed name, printed type.
class SymbolKey
{
public:
    SymbolKey() = default;
    SymbolKey(const QString &name, const QString &type, int iconKind);

    int iconKind() const { return m_iconKind; }
    const QString &name() const { return m_name; }
    const QString &type() const { return m_type; }
    uint hash() const { return m_hash; }

    bool operator==(const SymbolKey &other) const
    {
        return m_iconKind == other.m_iconKind && m_name == other.m_name
                && m_type == other.m_type;
    }
    bool operator!=(const SymbolKey &other) const { return !(*this == other); }
    // The order of rows: icon rank, name, type (by UTF-16 code units), icon kind.
    bool operator<(const SymbolKey &other) const;

    // Position of an icon kind in the display order; a kind outside the
    // table ranks as its own value.
    static int iconRank(int iconKind);

private:
    int m_iconKind = Constants::ProjectIconKind;
    uint m_hash = 0;
    QString m_name;
    QString m_type;
};

inline uint qHash(const SymbolKey &key, uint = 0)
{
    return key.hash();
}

} // namespace ClassView::Internal
