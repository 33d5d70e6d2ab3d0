/*
 * Declares the type kinds that visitors walk and matchers compare. Callers hold a Type pointer and
 * learn its kind from the virtual casts, where a kind overrides its own cast and inherits null for
 * the rest. Compound kinds such as pointers and arrays hold an element type, so a declaration
 * becomes a chain that a visitor follows one layer at a time. Operations dispatch twice: first on
 * the type through accept0() or match0(), then on the visitor or matcher by overload. The macro at
 * the end writes that second step for a kind.
 */
#pragma once

#include "cplusplusfwd.h"
#include "fullyspecifiedtype.h"

namespace CPlusPlus {

// Base of the semantic types. Core types are unique per Control; the kinds
// that are also symbols are the symbols themselves. The order of the
// virtual operations is fixed.
class Type
{
public:
    // Types are compared by address in places, isUndefinedType() being one, so a copy would be a
    // different type; copying is therefore disabled.
    Type() = default;
    Type(const Type &) = delete;
    Type &operator=(const Type &) = delete;
    // Virtual because types of different kinds are handled, and may be deleted, through a Type
    // pointer.
    virtual ~Type();

// Declares a cast in a mutable and a const form, both answering null. A kind has to override both,
// or the cast would succeed on one form and fail on the other.
#define CPLUSPLUS_TYPE_CAST(Kind, name) \
    virtual Kind *name() { return nullptr; } \
    virtual const Kind *name() const { return nullptr; }
    CPLUSPLUS_TYPE_CAST(UndefinedType, asUndefinedType)
    CPLUSPLUS_TYPE_CAST(VoidType, asVoidType)
    CPLUSPLUS_TYPE_CAST(IntegerType, asIntegerType)
    CPLUSPLUS_TYPE_CAST(FloatType, asFloatType)
    CPLUSPLUS_TYPE_CAST(PointerType, asPointerType)
    CPLUSPLUS_TYPE_CAST(PointerToMemberType, asPointerToMemberType)
    CPLUSPLUS_TYPE_CAST(ReferenceType, asReferenceType)
    CPLUSPLUS_TYPE_CAST(ArrayType, asArrayType)
    CPLUSPLUS_TYPE_CAST(NamedType, asNamedType)
    CPLUSPLUS_TYPE_CAST(Function, asFunctionType)
    CPLUSPLUS_TYPE_CAST(Namespace, asNamespaceType)
    CPLUSPLUS_TYPE_CAST(Template, asTemplateType)
    CPLUSPLUS_TYPE_CAST(Class, asClassType)
    CPLUSPLUS_TYPE_CAST(Enum, asEnumType)
    CPLUSPLUS_TYPE_CAST(ForwardClassDeclaration, asForwardClassDeclarationType)
    CPLUSPLUS_TYPE_CAST(ObjCClass, asObjCClassType)
    CPLUSPLUS_TYPE_CAST(ObjCProtocol, asObjCProtocolType)
    CPLUSPLUS_TYPE_CAST(ObjCMethod, asObjCMethodType)
    CPLUSPLUS_TYPE_CAST(ObjCForwardClassDeclaration, asObjCForwardClassDeclarationType)
    CPLUSPLUS_TYPE_CAST(ObjCForwardProtocolDeclaration, asObjCForwardProtocolDeclarationType)
#undef CPLUSPLUS_TYPE_CAST

    virtual void accept0(TypeVisitor *visitor) = 0;
    // Expects a non-null otherType: the generated bodies call the cast on it without a check.
    virtual bool match0(const Type *otherType, Matcher *matcher) const = 0;

    // The shared instance only.
    bool isUndefinedType() const;
    // This test and those below go through the virtual casts, so a new kind that overrides its
    // cast pair answers them correctly without further code.
    bool isVoidType() const { return asVoidType() != nullptr; }
    bool isIntegerType() const { return asIntegerType() != nullptr; }
    bool isFloatType() const { return asFloatType() != nullptr; }
    bool isPointerType() const { return asPointerType() != nullptr; }
    bool isPointerToMemberType() const { return asPointerToMemberType() != nullptr; }
    bool isReferenceType() const { return asReferenceType() != nullptr; }
    bool isArrayType() const { return asArrayType() != nullptr; }
    bool isNamedType() const { return asNamedType() != nullptr; }
    bool isFunctionType() const { return asFunctionType() != nullptr; }
    bool isNamespaceType() const { return asNamespaceType() != nullptr; }
    bool isTemplateType() const { return asTemplateType() != nullptr; }
    bool isClassType() const { return asClassType() != nullptr; }
    bool isEnumType() const { return asEnumType() != nullptr; }
    bool isForwardClassDeclarationType() const { return asForwardClassDeclarationType() != nullptr; }
    bool isObjCClassType() const { return asObjCClassType() != nullptr; }
    bool isObjCProtocolType() const { return asObjCProtocolType() != nullptr; }
    bool isObjCMethodType() const { return asObjCMethodType() != nullptr; }
    bool isObjCForwardClassDeclarationType() const
    { return asObjCForwardClassDeclarationType() != nullptr; }
    bool isObjCForwardProtocolDeclarationType() const
    { return asObjCForwardProtocolDeclarationType() != nullptr; }

    // Pre-visit, the kind's visit when that answered true, post-visit;
    // nothing for a null type.
    void accept(TypeVisitor *visitor);
    // The static form exists for pointers that may be null, since calling the member form on a
    // null pointer is undefined.
    static void accept(Type *type, TypeVisitor *visitor);

    bool match(const Type *other, Matcher *matcher = nullptr) const;
};

// Stands in where there is no real type. It carries no data, so one instance can serve everywhere,
// and code may compare against it by address.
class UndefinedType : public Type
{
public:
    // Made on first use, shared by every Control.
    static UndefinedType *instance();

    UndefinedType *asUndefinedType() override { return this; }
    const UndefinedType *asUndefinedType() const override { return this; }

    // Has to be defined per kind although the bodies look alike: the static type of "this" selects
    // the visit() overload, and a body in the base class would see only a Type.
    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;
};

class VoidType : public Type
{
public:
    VoidType *asVoidType() override { return this; }
    const VoidType *asVoidType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;
};

// An integer type is described by its kind alone. Signedness is not recorded here, so an "unsigned
// int" and an "int" both have the kind Int.
class IntegerType : public Type
{
public:
    enum Kind { Char, Char16, Char32, WideChar, Bool, Short, Int, Long, LongLong };

    // Takes a plain int and stores it unchecked; callers pass one of the Kind values.
    explicit IntegerType(int kind) : m_kind(kind) {}
    int kind() const { return m_kind; }

    IntegerType *asIntegerType() override { return this; }
    const IntegerType *asIntegerType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    int m_kind;
};

// Follows the same scheme as IntegerType with a separate Kind enumeration, so a kind number means
// nothing without knowing which class it came from: 1 is Double here but Char16 there.
class FloatType : public Type
{
public:
    enum Kind { Float, Double, LongDouble };

    explicit FloatType(int kind) : m_kind(kind) {}
    int kind() const { return m_kind; }

    FloatType *asFloatType() override { return this; }
    const FloatType *asFloatType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    int m_kind;
};

class PointerType : public Type
{
public:
    // Only the pointed-to type is stored. For "int **" the element type is itself a PointerType
    // whose element type is int, so peeling off one level takes one elementType() call.
    explicit PointerType(const FullySpecifiedType &elementType) : m_elementType(elementType) {}
    FullySpecifiedType elementType() const { return m_elementType; }

    PointerType *asPointerType() override { return this; }
    const PointerType *asPointerType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    FullySpecifiedType m_elementType;
};

// Kept apart from PointerType: asPointerType() answers null for it, so code that handles pointers
// has to ask for this kind separately.
class PointerToMemberType : public Type
{
public:
    PointerToMemberType(const Name *memberName, const FullySpecifiedType &elementType)
        : m_memberName(memberName), m_elementType(elementType) {}
    const Name *memberName() const { return m_memberName; }
    FullySpecifiedType elementType() const { return m_elementType; }

    PointerToMemberType *asPointerToMemberType() override { return this; }
    const PointerToMemberType *asPointerToMemberType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    // Held as a plain pointer and not deleted here, so the name has to outlive the type.
    const Name *m_memberName;
    FullySpecifiedType m_elementType;
};

class ReferenceType : public Type
{
public:
    // One class covers both reference forms: false stands for "&" and true for "&&". Code that
    // treats them differently has to ask isRvalueReference().
    ReferenceType(const FullySpecifiedType &elementType, bool rvalueReference)
        : m_elementType(elementType), m_rvalueReference(rvalueReference) {}
    FullySpecifiedType elementType() const { return m_elementType; }
    bool isRvalueReference() const { return m_rvalueReference; }

    ReferenceType *asReferenceType() override { return this; }
    const ReferenceType *asReferenceType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    FullySpecifiedType m_elementType;
    bool m_rvalueReference;
};

class ArrayType : public Type
{
public:
    // One object describes one dimension. For "int a[2][3]" the outer array has size 2, and its
    // element type is an array of size 3 over int.
    ArrayType(const FullySpecifiedType &elementType, unsigned size)
        : m_elementType(elementType), m_size(size) {}
    FullySpecifiedType elementType() const { return m_elementType; }
    unsigned size() const { return m_size; }

    ArrayType *asArrayType() override { return this; }
    const ArrayType *asArrayType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    FullySpecifiedType m_elementType;
    unsigned m_size;
};

// Refers to a type by name only. Nothing in this class looks the name up, so a caller that needs
// the declaration behind it has to resolve the name itself.
class NamedType : public Type
{
public:
    explicit NamedType(const Name *name) : m_name(name) {}
    const Name *name() const { return m_name; }

    NamedType *asNamedType() override { return this; }
    const NamedType *asNamedType() const override { return this; }

    void accept0(TypeVisitor *visitor) override;
    bool match0(const Type *otherType, Matcher *matcher) const override;

private:
    const Name *m_name;
};

} // namespace CPlusPlus

// Defines a type kind's visit and match: the other type must be of the same
// kind, then the matcher's rule for the kind decides.
#define CPLUSPLUS_DEFINE_TYPE_PROTOCOL(Kind, cast) \
    void Kind::accept0(TypeVisitor *visitor) { visitor->visit(this); } \
    bool Kind::match0(const Type *otherType, Matcher *matcher) const \
    { \
        if (const Kind *other = otherType->cast()) \
            return matcher->match(this, other); \
        return false; \
    }
