#include "symbols.h"

#include "matcher.h"
#include "typevisitor.h"

namespace CPlusPlus {

SymbolVisitor::~SymbolVisitor() = default;

namespace {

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
    FullySpecifiedType type(const_cast<Function *>(this));
    type.setConst(isConst());
    type.setVolatile(isVolatile());
    return type;
}

bool Function::hasReturnType() const
{
    return m_returnType.isValid() || m_returnType.isSigned() || m_returnType.isUnsigned();
}

int Function::argumentCount() const
{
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
    for (int i = 0, count = memberCount(); i < count; ++i) {
        Symbol *member = memberAt(i);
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

int Function::minimumArgumentCount() const
{
    const int count = argumentCount();
    for (int i = 0; i < count; ++i) {
        const Argument *argument = argumentAt(i)->asArgument();
        if (argument->hasInitializer())
            return i;
    }
    return count;
}

bool Function::maybeValidPrototype(int actualArgumentCount) const
{
    if (actualArgumentCount < minimumArgumentCount())
        return false;
    return isVariadic() || argumentCount() >= actualArgumentCount;
}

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
    for (int i = 0; i < count; ++i) {
        if (!argumentAt(i)->type().match(other->argumentAt(i)->type(), matcher))
            return false;
    }
    return true;
}

Symbol *Template::declaration() const
{
    if (isEmpty())
        return nullptr;
    Symbol *last = memberAt(memberCount() - 1);
    if (last->isClass() || last->isForwardClassDeclaration() || last->isTemplate()
        || last->isFunction() || last->isDeclaration()) {
        return last;
    }
    return nullptr;
}

int Template::templateParameterCount() const
{
    return declaration() ? memberCount() - 1 : 0;
}

int ObjCMethod::argumentCount() const
{
    const int count = memberCount();
    if (count > 0 && memberAt(count - 1)->isBlock())
        return count - 1;
    return count;
}

} // namespace CPlusPlus
