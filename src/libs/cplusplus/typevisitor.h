/*
 * Supplies the double-dispatch interface that Type::accept() calls back into. The defaults descend
 * everywhere and do nothing, so a visitor overrides just the kinds it cares about. Compound types
 * are not followed automatically: a visit() that wants the element type passes it to accept()
 * itself.
 */
#pragma once

#include "types.h"

namespace CPlusPlus {

// Base of the visitors over types; it holds no data. The order of the
// virtual operations is fixed.
class TypeVisitor
{
public:
    TypeVisitor() = default;
    TypeVisitor(const TypeVisitor &) = delete;
    TypeVisitor &operator=(const TypeVisitor &) = delete;
    virtual ~TypeVisitor();

    // Returning false skips the visit() call for this type, but not postVisit().
    virtual bool preVisit(Type *) { return true; }
    virtual void postVisit(Type *) {}

    virtual void visit(ObjCForwardProtocolDeclaration *) {}
    virtual void visit(ObjCForwardClassDeclaration *) {}
    virtual void visit(ObjCMethod *) {}
    virtual void visit(ObjCProtocol *) {}
    virtual void visit(ObjCClass *) {}
    virtual void visit(ForwardClassDeclaration *) {}
    virtual void visit(Enum *) {}
    virtual void visit(Class *) {}
    virtual void visit(Template *) {}
    virtual void visit(Namespace *) {}
    virtual void visit(Function *) {}
    virtual void visit(NamedType *) {}
    virtual void visit(ArrayType *) {}
    virtual void visit(ReferenceType *) {}
    virtual void visit(PointerType *) {}
    virtual void visit(PointerToMemberType *) {}
    virtual void visit(FloatType *) {}
    virtual void visit(IntegerType *) {}
    virtual void visit(VoidType *) {}
    virtual void visit(UndefinedType *) {}

    void accept(Type *type) { Type::accept(type, this); }
    // Passes on the bare type only. A visitor that needs the qualifiers has to read them from the
    // FullySpecifiedType before calling this.
    void accept(const FullySpecifiedType &type) { Type::accept(type.type(), this); }
};

} // namespace CPlusPlus
