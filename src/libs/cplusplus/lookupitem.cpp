/*
 * Answers for a lookup result's type and scope, falling back on its declaration where none was
 * set, and lets results be compared and hashed.
 */
#include "lookupitem.h"

#include "symbol.h"

namespace CPlusPlus {

FullySpecifiedType LookupItem::type() const
{
    if (!m_type.isValid() && m_declaration)
        return m_declaration->type();
    return m_type;
}

Scope *LookupItem::scope() const
{
    if (!m_scope && m_declaration)
        return m_declaration->enclosingScope();
    return m_scope;
}

bool LookupItem::operator==(const LookupItem &other) const
{
    // Compares the stored fields, without the fallbacks of type() and scope().
    return m_type == other.m_type && m_declaration == other.m_declaration
           && m_scope == other.m_scope && m_binding == other.m_binding;
}

uint qHash(const LookupItem &item, uint seed)
{
    const uint h1 = ::qHash(item.type().type(), seed);
    const uint h2 = ::qHash(item.scope(), seed);
    // Swapping the halves (0x12345678 becomes 0x56781234) keeps similar type and scope hashes from
    // cancelling out.
    return ((h1 << 16) | (h1 >> 16)) ^ h2;
}

} // namespace CPlusPlus
