/*
 * Compares two names or two types part by part. The static entry points settle identity and null,
 * count the nesting depth and hand the pair to match0() together with the matcher to use. The
 * overloads below compare what belongs to one kind and go back through the static entry points, or
 * through the match() of a contained type, passing themselves along. Cheap tests such as counts
 * and flags mostly come before the recursive ones. The matcher keeps no state between calls.
 */
#include "matcher.h"

#include "literals.h"
#include "lookupbudget.h"
#include "names.h"
#include "symbols.h"
#include "types.h"

namespace CPlusPlus {

Matcher::~Matcher() = default;

Matcher *Matcher::defaultMatcher()
{
    // Built on the first call and owned by the function; callers must not delete it.
    static Matcher shared;
    return &shared;
}

bool Matcher::match(const Name *name, const Name *otherName, Matcher *matcher)
{
    // Comes before the depth check, so one and the same object matches at any depth. It also makes
    // two null names equal, which leaves the next test to catch a single null.
    if (name == otherName)
        return true;
    if (!name || !otherName)
        return false;
    // Too deep to compare is taken as different.
    const WalkDepth::Guard level;
    if (level.exceeded())
        return false;
    return name->match0(otherName, matcher ? matcher : defaultMatcher());
}

bool Matcher::match(const Type *type, const Type *otherType, Matcher *matcher)
{
    if (type == otherType)
        return true;
    if (!type || !otherType)
        return false;
    // Lives until match0() has returned, so the comparisons started from there count as deeper
    // levels. Without the limit, a long chain of nested types would use up the stack.
    const WalkDepth::Guard level;
    if (level.exceeded())
        return false;
    return type->match0(otherType, matcher ? matcher : defaultMatcher());
}

namespace {

const Name *lastComponent(const Name *name)
{
    // Takes the last part of a qualified name, so N::A yields A; any other name, null included,
    // comes back as it is.
    if (const QualifiedNameId *q = name ? name->asQualifiedNameId() : nullptr)
        return q->name();
    return name;
}

} // namespace

bool Matcher::match(const SelectorNameId *name, const SelectorNameId *otherName)
{
    const int count = name->nameCount();
    // The argument flag matters because the Objective-C selectors "foo" and "foo:" both have one
    // name. Equal counts also keep nameAt(i) in range for both sides.
    if (count != otherName->nameCount() || name->hasArguments() != otherName->hasArguments())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!match(name->nameAt(i), otherName->nameAt(i), this))
            return false;
    }
    return true;
}

bool Matcher::match(const QualifiedNameId *name, const QualifiedNameId *otherName)
{
    // The static overload accepts null, so a missing base matches only another missing base.
    return match(name->base(), otherName->base(), this)
        && match(name->name(), otherName->name(), this);
}

bool Matcher::match(const ConversionNameId *name, const ConversionNameId *otherName)
{
    return name->type().match(otherName->type(), this);
}

// The same text, which may come from another control.
bool Matcher::match(const DecltypeNameId *name, const DecltypeNameId *otherName)
{
    // The pointer test also makes two null expressions equal; the null check then guards the call
    // on the left one.
    return name->expression() == otherName->expression()
           || (name->expression() && name->expression()->equalTo(otherName->expression()));
}

bool Matcher::match(const OperatorNameId *name, const OperatorNameId *otherName)
{
    return name->kind() == otherName->kind();
}

bool Matcher::match(const DestructorNameId *name, const DestructorNameId *otherName)
{
    return match(name->name(), otherName->name(), this);
}

bool Matcher::match(const TemplateNameId *name, const TemplateNameId *otherName)
{
    // Calls the virtual identifier overload directly, so a subclass that overrides it decides here
    // too, and no nesting level is spent.
    if (!match(name->identifier(), otherName->identifier()))
        return false;
    const int count = name->templateArgumentCount();
    // Has to precede the loop, which reads the arguments of both names by the same index: A<int>
    // and A<int, int> differ here.
    if (count != otherName->templateArgumentCount())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!name->templateArgumentAt(i).match(otherName->templateArgumentAt(i), this))
            return false;
    }
    return true;
}

bool Matcher::match(const AnonymousNameId *name, const AnonymousNameId *otherName)
{
    return otherName && name->classTokenIndex() == otherName->classTokenIndex();
}

bool Matcher::match(const Identifier *name, const Identifier *otherName)
{
    if (name == otherName)
        return true;
    return name && name->equalTo(otherName);
}

bool Matcher::match(const ObjCMethod *type, const ObjCMethod *otherType)
{
    if (type == otherType)
        return true;
    if (!match(type->unqualifiedName(), otherType->unqualifiedName(), this))
        return false;
    const int count = type->argumentCount();
    // Keeps argumentAt(i) valid on both sides. The loop below compares argument types alone, so
    // differing argument names do not matter.
    if (count != otherType->argumentCount())
        return false;
    if (!type->returnType().match(otherType->returnType(), this))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!type->argumentAt(i)->type().match(otherType->argumentAt(i)->type(), this))
            return false;
    }
    return true;
}

bool Matcher::match(const ObjCForwardProtocolDeclaration *type,
                    const ObjCForwardProtocolDeclaration *otherType)
{
    return type == otherType || match(type->name(), otherType->name(), this);
}

bool Matcher::match(const ObjCForwardClassDeclaration *type,
                    const ObjCForwardClassDeclaration *otherType)
{
    return type == otherType || match(type->name(), otherType->name(), this);
}

bool Matcher::match(const ObjCProtocol *type, const ObjCProtocol *otherType)
{
    return type == otherType
        || match(type->unqualifiedName(), otherType->unqualifiedName(), this);
}

bool Matcher::match(const ObjCClass *type, const ObjCClass *otherType)
{
    return type == otherType
        || match(type->unqualifiedName(), otherType->unqualifiedName(), this);
}

bool Matcher::match(const Class *type, const Class *otherType)
{
    // Classes are equal by unqualified name; members, bases and the enclosing scope play no part.
    return type == otherType
        || match(type->unqualifiedName(), otherType->unqualifiedName(), this);
}

bool Matcher::match(const ForwardClassDeclaration *type, const ForwardClassDeclaration *otherType)
{
    return type == otherType || match(type->name(), otherType->name(), this);
}

bool Matcher::match(const Template *type, const Template *otherType)
{
    // Templates have no structural comparison here: two distinct objects never match, even with
    // equal names.
    return type == otherType;
}

bool Matcher::match(const Namespace *type, const Namespace *otherType)
{
    return type == otherType
        || match(type->unqualifiedName(), otherType->unqualifiedName(), this);
}

bool Matcher::match(const Enum *type, const Enum *otherType)
{
    return type == otherType
        || match(type->unqualifiedName(), otherType->unqualifiedName(), this);
}

bool Matcher::match(const Function *type, const Function *otherType)
{
    if (type == otherType)
        return true;
    // The signature test gets this matcher as well, so a subclass also decides about the parts
    // compared there.
    return type->isSignatureEqualTo(otherType, this)
        && type->returnType().match(otherType->returnType(), this);
}

bool Matcher::match(const NamedType *type, const NamedType *otherType)
{
    // Qualification is dropped on both sides, so N::A matches a plain A, and also M::A.
    return type == otherType
        || match(lastComponent(type->name()), lastComponent(otherType->name()), this);
}

bool Matcher::match(const ArrayType *type, const ArrayType *otherType)
{
    // int[3] and int[4] already differ by size, without a look at the element type.
    return type == otherType
        || (type->size() == otherType->size()
            && type->elementType().match(otherType->elementType(), this));
}

bool Matcher::match(const ReferenceType *type, const ReferenceType *otherType)
{
    // T& and T&& refer to the same element type and differ only in this flag.
    return type == otherType
        || (type->isRvalueReference() == otherType->isRvalueReference()
            && type->elementType().match(otherType->elementType(), this));
}

bool Matcher::match(const PointerType *type, const PointerType *otherType)
{
    return type == otherType || type->elementType().match(otherType->elementType(), this);
}

bool Matcher::match(const PointerToMemberType *type, const PointerToMemberType *otherType)
{
    return type == otherType
        || (match(type->memberName(), otherType->memberName(), this)
            && type->elementType().match(otherType->elementType(), this));
}

bool Matcher::match(const FloatType *type, const FloatType *otherType)
{
    return type == otherType || type->kind() == otherType->kind();
}

bool Matcher::match(const IntegerType *type, const IntegerType *otherType)
{
    return type == otherType || type->kind() == otherType->kind();
}

bool Matcher::match(const VoidType *, const VoidType *)
{
    // The overload is reached with two void types, which have nothing further to compare.
    return true;
}

bool Matcher::match(const UndefinedType *, const UndefinedType *)
{
    return true;
}

} // namespace CPlusPlus
