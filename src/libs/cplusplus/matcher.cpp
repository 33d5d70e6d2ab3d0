#include "matcher.h"

#include "literals.h"

namespace CPlusPlus {

Matcher::~Matcher() = default;

bool Matcher::match(const Identifier *name, const Identifier *otherName)
{
    if (name == otherName)
        return true;
    return name && name->equalTo(otherName);
}

} // namespace CPlusPlus
