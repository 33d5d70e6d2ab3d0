#pragma once

namespace CPlusPlus {

class Identifier;

// Decides whether two names match; for now only identifiers against
// identifiers. Virtual so that a caller can loosen the rule.
class Matcher
{
public:
    Matcher() = default;
    Matcher(const Matcher &) = delete;
    Matcher &operator=(const Matcher &) = delete;
    virtual ~Matcher();

    // The same identifier, or one with the same text.
    virtual bool match(const Identifier *name, const Identifier *otherName);
};

} // namespace CPlusPlus
