#pragma once

namespace CPlusPlus {

class AnonymousNameId;
class ConversionNameId;
class DestructorNameId;
class Identifier;
class Matcher;
class NameVisitor;
class OperatorNameId;
class QualifiedNameId;
class SelectorNameId;
class TemplateNameId;

// Base of the semantic names; the Control makes them unique, so names are
// compared by pointer. The order of the virtual operations is fixed.
class Name
{
public:
    Name() = default;
    Name(const Name &) = delete;
    Name &operator=(const Name &) = delete;
    virtual ~Name();

    virtual const Identifier *identifier() const = 0;

    virtual const Identifier *asNameId() const { return nullptr; }
    virtual const AnonymousNameId *asAnonymousNameId() const { return nullptr; }
    virtual const TemplateNameId *asTemplateNameId() const { return nullptr; }
    virtual const DestructorNameId *asDestructorNameId() const { return nullptr; }
    virtual const OperatorNameId *asOperatorNameId() const { return nullptr; }
    virtual const ConversionNameId *asConversionNameId() const { return nullptr; }
    virtual const QualifiedNameId *asQualifiedNameId() const { return nullptr; }
    virtual const SelectorNameId *asSelectorNameId() const { return nullptr; }

    // The visitor's pre-visit, the visit for this name's class when it
    // answers true, then the post-visit.
    void accept(NameVisitor *visitor) const;

    virtual void accept0(NameVisitor *visitor) const = 0;
    virtual bool match0(const Name *otherName, Matcher *matcher) const = 0;
};

} // namespace CPlusPlus
