/*
 * Gives the composed names their dispatch to visitors and matchers, the identifier that stands for
 * each of them, and the order of template-ids. A composed name finds its identifier by asking an
 * inner name, so nested names resolve step by step.
 */
#include "names.h"

#include "literals.h"
#include "matcher.h"
#include "namevisitor.h"

#include <algorithm>

namespace CPlusPlus {

// accept0() selects the visitor's overload by the type of this. match0() asks the matcher only
// when both names are of one kind; otherName must not be null.
#define CPLUSPLUS_NAME_KIND(Kind, cast) \
    void Kind::accept0(NameVisitor *visitor) const { visitor->visit(this); } \
    bool Kind::match0(const Name *otherName, Matcher *matcher) const \
    { \
        if (const Kind *other = otherName->cast()) \
            return matcher->match(this, other); \
        return false; \
    }
CPLUSPLUS_NAME_KIND(AnonymousNameId, asAnonymousNameId)
CPLUSPLUS_NAME_KIND(TemplateNameId, asTemplateNameId)
CPLUSPLUS_NAME_KIND(DestructorNameId, asDestructorNameId)
CPLUSPLUS_NAME_KIND(OperatorNameId, asOperatorNameId)
CPLUSPLUS_NAME_KIND(ConversionNameId, asConversionNameId)
CPLUSPLUS_NAME_KIND(QualifiedNameId, asQualifiedNameId)
CPLUSPLUS_NAME_KIND(SelectorNameId, asSelectorNameId)
CPLUSPLUS_NAME_KIND(DecltypeNameId, asDecltypeNameId)
#undef CPLUSPLUS_NAME_KIND

const Identifier *DestructorNameId::identifier() const
{
    return m_name ? m_name->identifier() : nullptr;
}

const Identifier *QualifiedNameId::identifier() const
{
    return m_name ? m_name->identifier() : nullptr;
}

const Identifier *SelectorNameId::identifier() const
{
    // Only the first part counts: a:b: answers with a.
    if (m_names.empty() || !m_names.front())
        return nullptr;
    return m_names.front()->identifier();
}

bool TemplateNameId::Compare::operator()(const TemplateNameId *name,
                                         const TemplateNameId *other) const
{
    const Name::Compare byIdentifier;
    if (byIdentifier(name, other))
        return true;
    // Past this check the identifiers are equivalent, and only the flag or the arguments can
    // decide.
    if (!name || !other || name == other || byIdentifier(other, name))
        return false;
    return argumentsBefore(name, other);
}

bool TemplateNameId::argumentsBefore(const TemplateNameId *name, const TemplateNameId *other)
{
    // Arguments are compared only between equal flags; otherwise the specialization sorts first,
    // whatever the arguments are.
    if (name->isSpecialization() == other->isSpecialization()) {
        return std::lexicographical_compare(name->m_arguments.begin(), name->m_arguments.end(),
                                            other->m_arguments.begin(), other->m_arguments.end());
    }
    return name->isSpecialization();
}

} // namespace CPlusPlus
