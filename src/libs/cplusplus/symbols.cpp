/*
 * Supplies what sets the concrete symbol kinds apart: how a visitor walks them, which type they
 * have, how functions and templates count their parameters, and how they are copied for another
 * Control. Macros write the parts that differ just by kind. A function's arguments are found among
 * its scope members by their kind, so an argument's index and its member index can differ. A copy
 * builds its Symbol or Scope part first, then clones its own names, types and literals and takes
 * over plain values.
 */
#include "symbols.h"

#include "matcher.h"
#include "templates.h"
#include "typevisitor.h"

namespace CPlusPlus {

SymbolVisitor::~SymbolVisitor() = default;

namespace {

// A default-built type, so type() gives its callers an object to question even for kinds that have
// no type.
FullySpecifiedType undefinedType()
{
    return FullySpecifiedType();
}

} // namespace

// Kinds without members: the visit alone.
#define CPLUSPLUS_LEAF_VISIT(Kind) \
    void Kind::visitSymbol0(SymbolVisitor *visitor) { visitor->visit(this); }
CPLUSPLUS_LEAF_VISIT(Declaration)
CPLUSPLUS_LEAF_VISIT(Argument)
CPLUSPLUS_LEAF_VISIT(TypenameArgument)
CPLUSPLUS_LEAF_VISIT(BaseClass)
CPLUSPLUS_LEAF_VISIT(NamespaceAlias)
CPLUSPLUS_LEAF_VISIT(UsingNamespaceDirective)
CPLUSPLUS_LEAF_VISIT(UsingDeclaration)
CPLUSPLUS_LEAF_VISIT(QtPropertyDeclaration)
CPLUSPLUS_LEAF_VISIT(QtEnum)
CPLUSPLUS_LEAF_VISIT(ObjCBaseClass)
CPLUSPLUS_LEAF_VISIT(ObjCBaseProtocol)
CPLUSPLUS_LEAF_VISIT(ObjCForwardClassDeclaration)
CPLUSPLUS_LEAF_VISIT(ObjCForwardProtocolDeclaration)
CPLUSPLUS_LEAF_VISIT(ObjCPropertyDeclaration)
CPLUSPLUS_LEAF_VISIT(ForwardClassDeclaration)
#undef CPLUSPLUS_LEAF_VISIT

// Scope kinds: the members when the visit answers true.
#define CPLUSPLUS_SCOPE_VISIT(Kind) \
    void Kind::visitSymbol0(SymbolVisitor *visitor) \
    { \
        if (visitor->visit(this)) \
            visitMembers(visitor); \
    }
CPLUSPLUS_SCOPE_VISIT(Block)
CPLUSPLUS_SCOPE_VISIT(Enum)
CPLUSPLUS_SCOPE_VISIT(Function)
CPLUSPLUS_SCOPE_VISIT(Namespace)
CPLUSPLUS_SCOPE_VISIT(Template)
CPLUSPLUS_SCOPE_VISIT(ObjCMethod)
#undef CPLUSPLUS_SCOPE_VISIT

void Class::visitSymbol0(SymbolVisitor *visitor)
{
    // Refusing the visit skips the base classes as well as the members. Base classes have a list
    // of their own and come before the members, as in the source.
    if (!visitor->visit(this))
        return;
    for (BaseClass *baseClass : m_baseClasses)
        visitSymbol(baseClass, visitor);
    visitMembers(visitor);
}

void ObjCClass::visitSymbol0(SymbolVisitor *visitor)
{
    if (!visitor->visit(this))
        return;
    // A class without a base passes null here, which the static visitSymbol() accepts.
    visitSymbol(m_baseClass, visitor);
    for (ObjCBaseProtocol *protocol : m_protocols)
        visitSymbol(protocol, visitor);
    visitMembers(visitor);
}

// The members of a protocol are its methods, which a walk does not enter.
void ObjCProtocol::visitSymbol0(SymbolVisitor *visitor)
{
    if (!visitor->visit(this))
        return;
    for (ObjCBaseProtocol *protocol : m_protocols)
        visitSymbol(protocol, visitor);
}

#define CPLUSPLUS_UNTYPED(Kind) \
    FullySpecifiedType Kind::type() const { return undefinedType(); }
CPLUSPLUS_UNTYPED(Block)
CPLUSPLUS_UNTYPED(NamespaceAlias)
CPLUSPLUS_UNTYPED(UsingNamespaceDirective)
CPLUSPLUS_UNTYPED(UsingDeclaration)
CPLUSPLUS_UNTYPED(QtEnum)
CPLUSPLUS_UNTYPED(ObjCBaseClass)
CPLUSPLUS_UNTYPED(ObjCBaseProtocol)
#undef CPLUSPLUS_UNTYPED

// The kinds that are types: type() is the symbol itself, and its type part
// visits and matches as its own kind.
#define CPLUSPLUS_SELF_TYPED(Kind, cast) \
    CPLUSPLUS_DEFINE_TYPE_PROTOCOL(Kind, cast) \
    FullySpecifiedType Kind::type() const { return FullySpecifiedType(const_cast<Kind *>(this)); }
CPLUSPLUS_SELF_TYPED(Class, asClassType)
CPLUSPLUS_SELF_TYPED(Enum, asEnumType)
CPLUSPLUS_SELF_TYPED(ForwardClassDeclaration, asForwardClassDeclarationType)
CPLUSPLUS_SELF_TYPED(Namespace, asNamespaceType)
CPLUSPLUS_SELF_TYPED(Template, asTemplateType)
CPLUSPLUS_SELF_TYPED(ObjCClass, asObjCClassType)
CPLUSPLUS_SELF_TYPED(ObjCForwardClassDeclaration, asObjCForwardClassDeclarationType)
CPLUSPLUS_SELF_TYPED(ObjCProtocol, asObjCProtocolType)
CPLUSPLUS_SELF_TYPED(ObjCForwardProtocolDeclaration, asObjCForwardProtocolDeclarationType)
CPLUSPLUS_SELF_TYPED(ObjCMethod, asObjCMethodType)
CPLUSPLUS_DEFINE_TYPE_PROTOCOL(Function, asFunctionType)
#undef CPLUSPLUS_SELF_TYPED

FullySpecifiedType Function::type() const
{
    // The type refers back to this symbol, hence the const_cast. The function's const and volatile
    // go on the type too, so a const method's type carries its qualifier.
    FullySpecifiedType type(const_cast<Function *>(this));
    type.setConst(isConst());
    type.setVolatile(isVolatile());
    return type;
}

bool Function::hasReturnType() const
{
    // A return type given as signed or unsigned alone counts too, even when isValid() is false.
    return m_returnType.isValid() || m_returnType.isSigned() || m_returnType.isUnsigned();
}

int Function::argumentCount() const
{
    // A first parameter of type void means an empty list: f(void) has an argument among its
    // members but the count is 0.
    const int count = memberCount();
    if (count > 0 && memberAt(0)->type()->isVoidType())
        return 0;
    int arguments = 0;
    for (int i = 0; i < count; ++i) {
        if (memberAt(i)->isArgument())
            ++arguments;
    }
    return arguments;
}

Symbol *Function::argumentAt(int index) const
{
    // The index counts arguments, not members. With members a, a block and b, argumentAt(1) lowers
    // the index to 0 at a, skips the block and returns b. An index past the last argument, or a
    // negative one, gives null.
    for (int i = 0, count = memberCount(); i < count; ++i) {
        Symbol *member = memberAt(i);
        // The kind must be tested first, so that the index drops at arguments and at no other
        // member.
        if (member->isArgument() && index-- == 0)
            return member;
    }
    return nullptr;
}

bool Function::hasArguments() const
{
    const int count = argumentCount();
    if (count == 0)
        return false;
    if (count == 1)
        return !argumentAt(0)->type()->isVoidType();
    return true;
}

namespace {

// The next member from *position on that is an argument. Loops over the
// arguments go through this: argumentAt counts from the first member each
// time, which makes them quadratic in the parameter list.
const Argument *nextArgument(const Function *function, int *position)
{
    for (const int count = function->memberCount(); *position < count;) {
        // The position moves on before the member is tested, so it is left just after the argument
        // found and the next call resumes there. Null means the members ran out.
        if (const Argument *argument = function->memberAt((*position)++)->asArgument())
            return argument;
    }
    return nullptr;
}

} // namespace

int Function::minimumArgumentCount() const
{
    const int count = argumentCount();
    int position = 0;
    // Stops at the first default: f(int a, int b = 1, int c = 2) ends at b with 1. nextArgument()
    // is not null here, because the loop goes no further than argumentCount().
    for (int i = 0; i < count; ++i) {
        if (nextArgument(this, &position)->hasInitializer())
            return i;
    }
    return count;
}

bool Function::maybeValidPrototype(int actualArgumentCount) const
{
    // For f(int a, int b = 1, int c = 2), 1 to 3 arguments pass while 0 or 4 do not; a variadic
    // function has the lower bound alone. Argument types are not looked at.
    if (actualArgumentCount < minimumArgumentCount())
        return false;
    return isVariadic() || argumentCount() >= actualArgumentCount;
}

// Names compare by their last component, so a definition written A::f can match the declaration f
// inside A. The return type takes no part.
bool Function::isSignatureEqualTo(const Function *other, Matcher *matcher) const
{
    if (!other)
        return false;
    if (isConst() != other->isConst() || isVolatile() != other->isVolatile())
        return false;
    if (!Matcher::match(unqualifiedName(), other->unqualifiedName(), matcher))
        return false;
    const int count = argumentCount();
    if (count != other->argumentCount())
        return false;
    // Each function needs its own position, as matching arguments can sit at different member
    // indexes. The equal counts ensure that both pointers in the loop are set.
    int position = 0;
    int otherPosition = 0;
    for (int i = 0; i < count; ++i) {
        const Argument *argument = nextArgument(this, &position);
        const Argument *otherArgument = nextArgument(other, &otherPosition);
        if (!argument->type().match(otherArgument->type(), matcher))
            return false;
    }
    return true;
}

Symbol *Template::declaration() const
{
    if (isEmpty())
        return nullptr;
    // The templated entity is expected last, after the parameters. If the last member is a
    // parameter, none of the kinds below fits and the result is null.
    Symbol *last = memberAt(memberCount() - 1);
    if (last->isClass() || last->isForwardClassDeclaration() || last->isTemplate()
        || last->isFunction() || last->isDeclaration()) {
        return last;
    }
    return nullptr;
}

int Template::templateParameterCount() const
{
    // template <typename T, int N> class C has three members and gives 2. Without a declaration
    // the result is 0, even if parameters are present.
    return declaration() ? memberCount() - 1 : 0;
}

int ObjCMethod::argumentCount() const
{
    // A block in last place is the method's body, not an argument: two arguments and a block give
    // 2.
    const int count = memberCount();
    if (count > 0 && memberAt(count - 1)->isBlock())
        return count - 1;
    return count;
}

// Copies for another Control; members of scopes come from Scope's own.

Declaration::Declaration(Clone *clone, Subst *subst, Declaration *original)
    : Symbol(clone, subst, original)
    , m_type(clone->copyType(original->m_type, subst))
    , m_initializer(clone->copyStringLiteral(original->m_initializer))
{}

// The type is cloned under subst and may change with it; the initializer is cloned as text, which
// subst does not reach.
Argument::Argument(Clone *clone, Subst *subst, Argument *original)
    : Symbol(clone, subst, original)
    , m_initializer(clone->copyStringLiteral(original->m_initializer))
    , m_type(clone->copyType(original->m_type, subst))
{}

TypenameArgument::TypenameArgument(Clone *clone, Subst *subst, TypenameArgument *original)
    : Symbol(clone, subst, original)
    , m_type(clone->copyType(original->m_type, subst))
    , m_templateParameter(original->m_templateParameter)
{}

BaseClass::BaseClass(Clone *clone, Subst *subst, BaseClass *original)
    : Symbol(clone, subst, original)
    , m_variadic(original->m_variadic)
    , m_virtual(original->m_virtual)
    , m_type(clone->copyType(original->m_type, subst))
{}

Block::Block(Clone *clone, Subst *subst, Block *original)
    : Scope(clone, subst, original)
{}

Class::Class(Clone *clone, Subst *subst, Class *original)
    : Scope(clone, subst, original)
    , m_key(original->m_key)
{
    // Base classes are copied here because they are kept in a list apart from the members. Their
    // order stays; one whose copy is null or of another kind is left out.
    for (BaseClass *baseClass : original->m_baseClasses) {
        if (Symbol *copy = clone->copySymbol(baseClass, subst)) {
            if (BaseClass *copiedBase = copy->asBaseClass())
                addBaseClass(copiedBase);
        }
    }
}

Enum::Enum(Clone *clone, Subst *subst, Enum *original)
    : Scope(clone, subst, original)
    , m_scoped(original->m_scoped)
{}

ForwardClassDeclaration::ForwardClassDeclaration(Clone *clone, Subst *subst,
                                                 ForwardClassDeclaration *original)
    : Symbol(clone, subst, original)
{}

// The arguments arrive with the members that the Scope part copies, which leaves the return type
// and the flags.
Function::Function(Clone *clone, Subst *subst, Function *original)
    : Scope(clone, subst, original)
    , m_returnType(clone->copyType(original->m_returnType, subst))
    , m_flags(original->m_flags)
{}

Namespace::Namespace(Clone *clone, Subst *subst, Namespace *original)
    : Scope(clone, subst, original)
    , m_inline(original->m_inline)
{}

NamespaceAlias::NamespaceAlias(Clone *clone, Subst *subst, NamespaceAlias *original)
    : Symbol(clone, subst, original)
    , m_namespaceName(clone->copyName(original->m_namespaceName, subst))
{}

Template::Template(Clone *clone, Subst *subst, Template *original)
    : Scope(clone, subst, original)
{}

// The Symbol part does the work for these kinds: name under subst, file, position, storage,
// visibility and flags.
#define CPLUSPLUS_PLAIN_CLONE(Kind) \
    Kind::Kind(Clone *clone, Subst *subst, Kind *original) : Symbol(clone, subst, original) {}
CPLUSPLUS_PLAIN_CLONE(UsingNamespaceDirective)
CPLUSPLUS_PLAIN_CLONE(UsingDeclaration)
CPLUSPLUS_PLAIN_CLONE(QtEnum)
CPLUSPLUS_PLAIN_CLONE(ObjCBaseClass)
CPLUSPLUS_PLAIN_CLONE(ObjCBaseProtocol)
CPLUSPLUS_PLAIN_CLONE(ObjCForwardClassDeclaration)
CPLUSPLUS_PLAIN_CLONE(ObjCForwardProtocolDeclaration)
#undef CPLUSPLUS_PLAIN_CLONE

QtPropertyDeclaration::QtPropertyDeclaration(Clone *clone, Subst *subst,
                                             QtPropertyDeclaration *original)
    : Symbol(clone, subst, original)
    , m_type(clone->copyType(original->m_type, subst))
    , m_flags(original->m_flags)
{}

namespace {

template <typename Kind>
Kind *copyAs(Clone *clone, Subst *subst, Kind *symbol, Kind *(Symbol::*cast)())
{
    // copySymbol() returns a plain Symbol, so the cast restores the kind. No copy, or one of
    // another kind, gives null, and callers must expect that.
    Symbol *copy = clone->copySymbol(symbol, subst);
    return copy ? (copy->*cast)() : nullptr;
}

} // namespace

ObjCClass::ObjCClass(Clone *clone, Subst *subst, ObjCClass *original)
    : Scope(clone, subst, original)
    , m_categoryName(clone->copyName(original->m_categoryName, subst))
    , m_interface(original->m_interface)
{
    // A null result leaves the copy without a base class, which the walk in visitSymbol0()
    // accepts.
    if (original->m_baseClass)
        m_baseClass = copyAs(clone, subst, original->m_baseClass, &Symbol::asObjCBaseClass);
    for (ObjCBaseProtocol *protocol : original->m_protocols) {
        if (ObjCBaseProtocol *copy = copyAs(clone, subst, protocol, &Symbol::asObjCBaseProtocol))
            addProtocol(copy);
    }
}

ObjCProtocol::ObjCProtocol(Clone *clone, Subst *subst, ObjCProtocol *original)
    : Scope(clone, subst, original)
{
    // As for a class, a protocol that yields no copy is left out, so no null enters the list.
    for (ObjCBaseProtocol *protocol : original->m_protocols) {
        if (ObjCBaseProtocol *copy = copyAs(clone, subst, protocol, &Symbol::asObjCBaseProtocol))
            addProtocol(copy);
    }
}

ObjCMethod::ObjCMethod(Clone *clone, Subst *subst, ObjCMethod *original)
    : Scope(clone, subst, original)
    , m_returnType(clone->copyType(original->m_returnType, subst))
    , m_flags(original->m_flags)
{}

// Getter and setter names are cloned under the same subst as the type; the attributes are a plain
// value.
ObjCPropertyDeclaration::ObjCPropertyDeclaration(Clone *clone, Subst *subst,
                                                 ObjCPropertyDeclaration *original)
    : Symbol(clone, subst, original)
    , m_getterName(clone->copyName(original->m_getterName, subst))
    , m_setterName(clone->copyName(original->m_setterName, subst))
    , m_type(clone->copyType(original->m_type, subst))
    , m_attributes(original->m_attributes)
{}

} // namespace CPlusPlus
