#pragma once

#include "cplusplusfwd.h"

namespace CPlusPlus {

// Structural equality of names and types, for comparing across Controls,
// where equal names and types are different objects. The current matcher
// is handed down the whole comparison, so a subclass stays in charge. The
// order of the virtual operations is fixed.
class Matcher
{
public:
    Matcher() = default;
    Matcher(const Matcher &) = delete;
    Matcher &operator=(const Matcher &) = delete;
    virtual ~Matcher();

    // The same object, or both non-null and of one kind that matches; a
    // null matcher means the default one.
    static bool match(const Name *name, const Name *otherName, Matcher *matcher);
    static bool match(const Type *type, const Type *otherType, Matcher *matcher);

    // Shared by the whole program.
    static Matcher *defaultMatcher();

    virtual bool match(const SelectorNameId *name, const SelectorNameId *otherName);
    virtual bool match(const QualifiedNameId *name, const QualifiedNameId *otherName);
    virtual bool match(const ConversionNameId *name, const ConversionNameId *otherName);
    virtual bool match(const OperatorNameId *name, const OperatorNameId *otherName);
    virtual bool match(const DestructorNameId *name, const DestructorNameId *otherName);
    virtual bool match(const TemplateNameId *name, const TemplateNameId *otherName);
    virtual bool match(const AnonymousNameId *name, const AnonymousNameId *otherName);
    virtual bool match(const DecltypeNameId *name, const DecltypeNameId *otherName);
    // The same identifier, or one with the same text.
    virtual bool match(const Identifier *name, const Identifier *otherName);

    virtual bool match(const ObjCMethod *type, const ObjCMethod *otherType);
    virtual bool match(const ObjCForwardProtocolDeclaration *type,
                       const ObjCForwardProtocolDeclaration *otherType);
    virtual bool match(const ObjCForwardClassDeclaration *type,
                       const ObjCForwardClassDeclaration *otherType);
    virtual bool match(const ObjCProtocol *type, const ObjCProtocol *otherType);
    virtual bool match(const ObjCClass *type, const ObjCClass *otherType);
    virtual bool match(const Class *type, const Class *otherType);
    virtual bool match(const ForwardClassDeclaration *type, const ForwardClassDeclaration *otherType);
    virtual bool match(const Template *type, const Template *otherType);
    virtual bool match(const Namespace *type, const Namespace *otherType);
    virtual bool match(const Enum *type, const Enum *otherType);
    virtual bool match(const Function *type, const Function *otherType);
    virtual bool match(const NamedType *type, const NamedType *otherType);
    virtual bool match(const ArrayType *type, const ArrayType *otherType);
    virtual bool match(const ReferenceType *type, const ReferenceType *otherType);
    virtual bool match(const PointerType *type, const PointerType *otherType);
    virtual bool match(const PointerToMemberType *type, const PointerToMemberType *otherType);
    virtual bool match(const FloatType *type, const FloatType *otherType);
    virtual bool match(const IntegerType *type, const IntegerType *otherType);
    virtual bool match(const VoidType *type, const VoidType *otherType);
    virtual bool match(const UndefinedType *type, const UndefinedType *otherType);
};

} // namespace CPlusPlus
