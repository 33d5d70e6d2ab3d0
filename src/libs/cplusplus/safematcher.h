#pragma once

#include "matcher.h"

#include <vector>

namespace CPlusPlus {

// A matcher for names and types that can lead back to themselves (a
// template-id among its own arguments): a pair met again while it is being
// compared is taken to match, which ends the recursion. Made on the stack
// for one comparison.
class SafeMatcher : public Matcher
{
public:
    SafeMatcher();

    using Matcher::match;

    bool match(const NamedType *type, const NamedType *otherType) override;
    bool match(const ArrayType *type, const ArrayType *otherType) override;
    bool match(const ReferenceType *type, const ReferenceType *otherType) override;
    bool match(const PointerType *type, const PointerType *otherType) override;
    bool match(const PointerToMemberType *type, const PointerToMemberType *otherType) override;

    bool match(const SelectorNameId *name, const SelectorNameId *otherName) override;
    bool match(const QualifiedNameId *name, const QualifiedNameId *otherName) override;
    bool match(const ConversionNameId *name, const ConversionNameId *otherName) override;
    bool match(const DestructorNameId *name, const DestructorNameId *otherName) override;
    bool match(const TemplateNameId *name, const TemplateNameId *otherName) override;

private:
    template <typename T, typename Base>
    bool guarded(std::vector<const Base *> &blocked, const T *a, const T *b);

    std::vector<const Type *> m_blockedTypes;
    std::vector<const Name *> m_blockedNames;
};

} // namespace CPlusPlus
