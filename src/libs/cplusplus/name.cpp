#include "name.h"

#include "namevisitor.h"

namespace CPlusPlus {

Name::~Name() = default;

void Name::accept(NameVisitor *visitor) const
{
    if (visitor->preVisit(this))
        accept0(visitor);
    visitor->postVisit(this);
}

} // namespace CPlusPlus
