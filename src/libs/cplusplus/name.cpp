/*
 * Implements the parts shared by all names: accept() puts the visitor's hooks around the class's
 * own accept0(), match() defers to Matcher, and Compare provides an ordering usable for sorted
 * containers.
 */
#include "name.h"

#include "literals.h"
#include "matcher.h"
#include "namevisitor.h"

#include <cstring>

namespace CPlusPlus {

Name::~Name() = default;

void Name::accept(NameVisitor *visitor) const
{
    if (visitor->preVisit(this))
        accept0(visitor);
    // Runs even when preVisit() refused, so a visitor can rely on paired calls.
    visitor->postVisit(this);
}

void Name::accept(const Name *name, NameVisitor *visitor)
{
    if (name)
        name->accept(visitor);
}

bool Name::match(const Name *other, Matcher *matcher) const
{
    return Matcher::match(this, other, matcher);
}

bool Name::Compare::operator()(const Name *name, const Name *other) const
{
    if (!name)
        return other != nullptr;
    if (!other || name == other)
        return false;
    const Identifier *id = name->identifier();
    const Identifier *otherId = other->identifier();
    if (!id)
        return otherId != nullptr;
    if (!otherId)
        return false;
    return std::strcmp(id->chars(), otherId->chars()) < 0;
}

} // namespace CPlusPlus
