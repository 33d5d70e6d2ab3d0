#pragma once

#include "name.h"

namespace CPlusPlus {

// Base of the visitors over names; it holds no data. The order of the
// virtual operations is fixed.
class NameVisitor
{
public:
    NameVisitor() = default;
    NameVisitor(const NameVisitor &) = delete;
    NameVisitor &operator=(const NameVisitor &) = delete;
    virtual ~NameVisitor();

    virtual bool preVisit(const Name *) { return true; }
    virtual void postVisit(const Name *) {}

    virtual void visit(const SelectorNameId *) {}
    virtual void visit(const QualifiedNameId *) {}
    virtual void visit(const ConversionNameId *) {}
    virtual void visit(const OperatorNameId *) {}
    virtual void visit(const DestructorNameId *) {}
    virtual void visit(const TemplateNameId *) {}
    virtual void visit(const Identifier *) {}
    virtual void visit(const AnonymousNameId *) {}
    virtual void visit(const DecltypeNameId *) {}

    void accept(const Name *name) { Name::accept(name, this); }
};

} // namespace CPlusPlus
