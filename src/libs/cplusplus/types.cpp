/*
 * Implements the dispatch shared by the semantic types. A visitor enters through accept(), which
 * brackets the kind's own visit with the pre-visit and post-visit hooks, while match() hands both
 * types to the matcher. The macro lines near the end generate the two per-kind functions those
 * paths rely on.
 */
#include "types.h"

#include "matcher.h"
#include "typevisitor.h"

namespace CPlusPlus {

Type::~Type() = default;

TypeVisitor::~TypeVisitor() = default;

bool Type::isUndefinedType() const
{
    return this == UndefinedType::instance();
}

void Type::accept(TypeVisitor *visitor)
{
    if (visitor->preVisit(this))
        accept0(visitor);
    // Runs even when preVisit() refused the type, so a visitor can undo here whatever it set up
    // there.
    visitor->postVisit(this);
}

void Type::accept(Type *type, TypeVisitor *visitor)
{
    if (type)
        type->accept(visitor);
}

bool Type::match(const Type *other, Matcher *matcher) const
{
    return Matcher::match(this, other, matcher);
}

UndefinedType *UndefinedType::instance()
{
    static UndefinedType shared;
    return &shared;
}

CPLUSPLUS_DEFINE_TYPE_PROTOCOL(UndefinedType, asUndefinedType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(VoidType, asVoidType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(IntegerType, asIntegerType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(FloatType, asFloatType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(PointerType, asPointerType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(PointerToMemberType, asPointerToMemberType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(ReferenceType, asReferenceType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(ArrayType, asArrayType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(NamedType, asNamedType)

} // namespace CPlusPlus
