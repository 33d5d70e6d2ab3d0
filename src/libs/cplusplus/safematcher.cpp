#include "safematcher.h"

#include "names.h"
#include "types.h"


namespace CPlusPlus {

SafeMatcher::SafeMatcher()
{
    m_blockedTypes.reserve(8);
    m_blockedNames.reserve(8);
}

template <typename T, typename Base>
bool SafeMatcher::guarded(std::vector<const Base *> &blocked, const T *a, const T *b)
{
    for (auto it = blocked.rbegin(); it != blocked.rend(); ++it) {
        if (*it == a || *it == b)
            return true;
    }
    blocked.push_back(a);
    blocked.push_back(b);
    // The pair leaves the stack also when the rule throws.
    struct Unblock
    {
        std::vector<const Base *> &blocked;
        ~Unblock() { blocked.resize(blocked.size() - 2); }
    } unblock{blocked};
    return Matcher::match(a, b);
}

bool SafeMatcher::match(const NamedType *type, const NamedType *otherType)
{
    return guarded(m_blockedTypes, type, otherType);
}

bool SafeMatcher::match(const ArrayType *type, const ArrayType *otherType)
{
    return guarded(m_blockedTypes, type, otherType);
}

bool SafeMatcher::match(const ReferenceType *type, const ReferenceType *otherType)
{
    return guarded(m_blockedTypes, type, otherType);
}

bool SafeMatcher::match(const PointerType *type, const PointerType *otherType)
{
    return guarded(m_blockedTypes, type, otherType);
}

bool SafeMatcher::match(const PointerToMemberType *type, const PointerToMemberType *otherType)
{
    return guarded(m_blockedTypes, type, otherType);
}

bool SafeMatcher::match(const SelectorNameId *name, const SelectorNameId *otherName)
{
    return guarded(m_blockedNames, name, otherName);
}

bool SafeMatcher::match(const QualifiedNameId *name, const QualifiedNameId *otherName)
{
    return guarded(m_blockedNames, name, otherName);
}

bool SafeMatcher::match(const ConversionNameId *name, const ConversionNameId *otherName)
{
    return guarded(m_blockedNames, name, otherName);
}

bool SafeMatcher::match(const DestructorNameId *name, const DestructorNameId *otherName)
{
    return guarded(m_blockedNames, name, otherName);
}

bool SafeMatcher::match(const TemplateNameId *name, const TemplateNameId *otherName)
{
    return guarded(m_blockedNames, name, otherName);
}

} // namespace CPlusPlus
