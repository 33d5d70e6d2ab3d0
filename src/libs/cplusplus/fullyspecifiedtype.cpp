/*
 * Pairs a type pointer with a flag word; construction and setType both turn null into the shared
 * undefined type, so the other methods use m_type without a null test.
 */
#include "fullyspecifiedtype.h"

#include "matcher.h"
#include "types.h"

#include <functional>

namespace CPlusPlus {

FullySpecifiedType::FullySpecifiedType(Type *type)
    : m_type(type ? type : UndefinedType::instance())
{}

void FullySpecifiedType::setType(Type *type)
{
    m_type = type ? type : UndefinedType::instance();
}

bool FullySpecifiedType::isValid() const
{
    return m_type != UndefinedType::instance();
}

bool FullySpecifiedType::operator<(const FullySpecifiedType &other) const
{
    // std::less orders unrelated addresses, which a plain < on pointers does not promise.
    if (m_type != other.m_type)
        return std::less<const Type *>()(m_type, other.m_type);
    return m_flags < other.m_flags;
}

FullySpecifiedType FullySpecifiedType::qualifiedType() const
{
    FullySpecifiedType copy = *this;
    copy.m_flags &= ConstFlag | VolatileFlag | SignedFlag | UnsignedFlag | AutoFlag;
    return copy;
}

FullySpecifiedType FullySpecifiedType::simplified() const
{
    FullySpecifiedType result = *this;
    // Each step takes over the element type's flags, so for a reference to const int the result is
    // const int.
    while (const ReferenceType *reference = result.type()->asReferenceType())
        result = reference->elementType();
    return result;
}

bool FullySpecifiedType::match(const FullySpecifiedType &other, Matcher *matcher) const
{
    return Matcher::match(m_type, other.m_type, matcher);
}

} // namespace CPlusPlus
