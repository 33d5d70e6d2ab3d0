#pragma once

#include "cplusplusfwd.h"

namespace CPlusPlus {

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
    virtual const DecltypeNameId *asDecltypeNameId() const { return nullptr; }

    // The visitor's pre-visit, the visit for this name's class when it
    // answers true, then the post-visit.
    void accept(NameVisitor *visitor) const;
    // Does nothing for a null name.
    static void accept(const Name *name, NameVisitor *visitor);

    virtual void accept0(NameVisitor *visitor) const = 0;
    virtual bool match0(const Name *otherName, Matcher *matcher) const = 0;

    bool isNameId() const { return asNameId() != nullptr; }
    bool isAnonymousNameId() const { return asAnonymousNameId() != nullptr; }
    bool isTemplateNameId() const { return asTemplateNameId() != nullptr; }
    bool isDestructorNameId() const { return asDestructorNameId() != nullptr; }
    bool isOperatorNameId() const { return asOperatorNameId() != nullptr; }
    bool isConversionNameId() const { return asConversionNameId() != nullptr; }
    bool isQualifiedNameId() const { return asQualifiedNameId() != nullptr; }
    bool isSelectorNameId() const { return asSelectorNameId() != nullptr; }
    bool isDecltypeNameId() const { return asDecltypeNameId() != nullptr; }

    // Structural equality; a null matcher means the default one.
    bool match(const Name *other, Matcher *matcher = nullptr) const;

    // Orders by the characters of the names' identifiers alone, so a name,
    // its template-ids and its qualified forms are equivalent; names without
    // an identifier come first.
    struct Compare
    {
        bool operator()(const Name *name, const Name *other) const;
    };
};

} // namespace CPlusPlus
