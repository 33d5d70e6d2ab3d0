#include "cpprewriter.h"

namespace CPlusPlus {

Substitution::~Substitution() = default;

SubstitutionMap::SubstitutionMap() = default;
SubstitutionMap::~SubstitutionMap() = default;

void SubstitutionMap::bind(const Name *name, const FullySpecifiedType &type)
{
    m_map.append(qMakePair(name, type));
}

FullySpecifiedType SubstitutionMap::apply(const Name *, Rewrite *) const
{
    return FullySpecifiedType();
}

UseMinimalNames::UseMinimalNames(ClassOrNamespace *target)
    : m_target(target)
{
}

UseMinimalNames::~UseMinimalNames() = default;

FullySpecifiedType UseMinimalNames::apply(const Name *, Rewrite *) const
{
    return FullySpecifiedType();
}

SubstitutionContext::SubstitutionContext() = default;
SubstitutionContext::~SubstitutionContext() = default;

void SubstitutionContext::enter(Substitution *substitution)
{
    m_substitutions.append(substitution);
}

Scope *SubstitutionContext::switchScope(Scope *scope)
{
    Scope *previous = m_scope;
    m_scope = scope;
    return previous;
}

void SubstitutionContext::setContext(const LookupContext &context)
{
    m_context = context;
}

FullySpecifiedType SubstitutionContext::apply(const Name *, Rewrite *) const
{
    return FullySpecifiedType();
}

FullySpecifiedType rewriteType(const FullySpecifiedType &type, SubstitutionContext *,
                               Control *)
{
    return type;
}

const Name *rewriteName(const Name *name, SubstitutionContext *, Control *)
{
    return name;
}

} // namespace CPlusPlus
