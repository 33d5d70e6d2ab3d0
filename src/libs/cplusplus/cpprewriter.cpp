/*
 * Rebuilds types and names inside a given Control, replacing named types on the way. Rewrite joins
 * two visitors that call each other through it: a pointer type asks for its element type, a
 * template name for its arguments, a named type for its name. Each visit leaves its result on the
 * visitor's m_temps stack, and operator() takes it off again. Replacement happens at named types
 * alone, where SubstitutionContext asks its substitutions, newest first; an invalid type means "no
 * replacement". Whatever is not replaced is made anew from its parts in the target control.
 */
#include "cpprewriter.h"

#include "control.h"
#include "classornamespace.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "types.h"

#include <QDebug>
#include <QVarLengthArray>

namespace CPlusPlus {

Substitution::~Substitution() = default;

SubstitutionMap::SubstitutionMap() = default;
SubstitutionMap::~SubstitutionMap() = default;

void SubstitutionMap::bind(const Name *name, const FullySpecifiedType &type)
{
    m_map.append(qMakePair(name, type));
}

FullySpecifiedType SubstitutionMap::apply(const Name *name, Rewrite *) const
{
    // Goes backwards, so a later binding of a name hides an earlier one. Names are compared with
    // match(), not by address, and a null bound name is skipped.
    for (int i = m_map.size() - 1; i >= 0; --i) {
        const Name *bound = m_map.at(i).first;
        if (bound && bound->match(name))
            return m_map.at(i).second;
    }
    return FullySpecifiedType();
}

UseMinimalNames::UseMinimalNames(ClassOrNamespace *target)
    : m_target(target)
{
}

UseMinimalNames::~UseMinimalNames() = default;

FullySpecifiedType UseMinimalNames::apply(const Name *name, Rewrite *rewrite) const
{
    // A template-id keeps its form; only its arguments are shortened.
    if (name->isTemplateNameId())
        return FullySpecifiedType();
    // The same holds for a qualified name that ends in a template-id. The invalid answer sends
    // RewriteType on to rewriteName(), which rewrites the arguments one by one.
    if (const QualifiedNameId *q = name->asQualifiedNameId()) {
        if (q->name() && q->name()->isTemplateNameId())
            return FullySpecifiedType();
    }
    SubstitutionContext *env = rewrite->env();
    // Without a scope there is no place to look the name up from, so it stays as it is.
    if (!env->scope())
        return FullySpecifiedType();
    const QList<LookupItem> results = env->context().lookup(name, env->scope());
    if (results.isEmpty())
        return FullySpecifiedType();
    // Only the first result counts. If it has a declaration, the answer is the shortest name for
    // that as seen from m_target; otherwise it is the type found by the lookup.
    const LookupItem &first = results.first();
    if (Symbol *declaration = first.declaration()) {
        Control *control = rewrite->control();
        if (const Name *shortest = LookupContext::shortestName(declaration, m_target, control,
                                                               env->instance()))
            return control->namedType(shortest);
        return FullySpecifiedType();
    }
    return first.type();
}

SubstitutionContext::SubstitutionContext() = default;
SubstitutionContext::~SubstitutionContext() = default;

void SubstitutionContext::enter(Substitution *substitution)
{
    m_substitutions.append(substitution);
}

// Returns the old scope so that the caller can restore it.
Scope *SubstitutionContext::switchScope(Scope *scope)
{
    Scope *previous = m_scope;
    m_scope = scope;
    return previous;
}

void SubstitutionContext::setContext(const LookupContext &context)
{
    m_context = context;
}

// The first valid answer wins. A substitution therefore cannot replace a name with an invalid
// type; that only passes the question to the one entered before it.
FullySpecifiedType SubstitutionContext::apply(const Name *name, Rewrite *rewrite) const
{
    if (!name)
        return FullySpecifiedType();
    for (int i = m_substitutions.size() - 1; i >= 0; --i) {
        const FullySpecifiedType type = m_substitutions.at(i)->apply(name, rewrite);
        if (type.isValid())
            return type;
    }
    return FullySpecifiedType();
}

// Results are made in control. Both rewriters keep a pointer back to this object, through which
// they reach the control, the environment and each other.
Rewrite::Rewrite(Control *control, SubstitutionContext *env)
    : m_control(control),
      m_env(env),
      m_typeRewriter(this),
      m_nameRewriter(this)
{
}

FullySpecifiedType Rewrite::rewriteType(const FullySpecifiedType &type)
{
    return m_typeRewriter(type);
}

const Name *Rewrite::rewriteName(const Name *name)
{
    return m_nameRewriter(name);
}

FullySpecifiedType Rewrite::RewriteType::operator()(const FullySpecifiedType &type)
{
    // Calls nest on one stack: rewriting int ** enters here three times. The depth at entry, not
    // an empty stack, therefore tells whether this call's visit left a result. If it left none,
    // the input is returned unchanged.
    const int depth = m_temps.size();
    accept(type);
    if (m_temps.size() == depth)
        return type;
    FullySpecifiedType result = m_temps.takeLast();
    // Adds the qualifiers of the place to those of the replacement: const T with T bound to
    // volatile int becomes const volatile int.
    result.setFlags(result.flags() | type.flags());
    return result;
}

void Rewrite::RewriteType::visit(UndefinedType *)
{
    m_temps.append(FullySpecifiedType());
}

void Rewrite::RewriteType::visit(VoidType *)
{
    m_temps.append(m_rewrite->control()->voidType());
}

void Rewrite::RewriteType::visit(IntegerType *type)
{
    // Asking the target control by kind gives its own object, which the result can use
    // independently of the control the input came from.
    m_temps.append(m_rewrite->control()->integerType(type->kind()));
}

void Rewrite::RewriteType::visit(FloatType *type)
{
    m_temps.append(m_rewrite->control()->floatType(type->kind()));
}

void Rewrite::RewriteType::visit(PointerToMemberType *type)
{
    const Name *memberName = m_rewrite->rewriteName(type->memberName());
    const FullySpecifiedType elementType = m_rewrite->rewriteType(type->elementType());
    m_temps.append(m_rewrite->control()->pointerToMemberType(memberName, elementType));
}

void Rewrite::RewriteType::visit(PointerType *type)
{
    // With T bound to const int, T * becomes const int *: the element type brings its own flags
    // along.
    const FullySpecifiedType elementType = m_rewrite->rewriteType(type->elementType());
    m_temps.append(m_rewrite->control()->pointerType(elementType));
}

void Rewrite::RewriteType::visit(ReferenceType *type)
{
    const FullySpecifiedType elementType = m_rewrite->rewriteType(type->elementType());
    // The kind of reference is kept, so T && with T bound to int becomes int &&.
    m_temps.append(m_rewrite->control()->referenceType(elementType, type->isRvalueReference()));
}

void Rewrite::RewriteType::visit(ArrayType *type)
{
    const FullySpecifiedType elementType = m_rewrite->rewriteType(type->elementType());
    m_temps.append(m_rewrite->control()->arrayType(elementType, type->size()));
}

void Rewrite::RewriteType::visit(NamedType *type)
{
    // The replacement is used as it stands and not rewritten again, so binding T to T * ends after
    // one step.
    const FullySpecifiedType substituted = m_rewrite->env()->apply(type->name(), m_rewrite);
    if (substituted.isValid()) {
        m_temps.append(substituted);
        return;
    }
    const Name *name = m_rewrite->rewriteName(type->name());
    m_temps.append(m_rewrite->control()->namedType(name));
}

void Rewrite::RewriteType::visit(Function *type)
{
    Control *control = m_rewrite->control();
    // The new function belongs to the target control and has no source position of its own. The
    // setters come after copy(), so that the rewritten name and types replace whatever it took
    // from the input.
    Function *function = control->newFunction(0);
    function->copy(type);
    function->setConst(type->isConst());
    function->setVolatile(type->isVolatile());
    // Like the cv-qualifiers, these tell the function from its overloads.
    function->setVariadic(type->isVariadic());
    function->setRefQualifier(type->refQualifier());
    function->setName(m_rewrite->rewriteName(type->name()));
    function->setReturnType(m_rewrite->rewriteType(type->returnType()));
    for (int i = 0; i < type->argumentCount(); ++i) {
        Symbol *input = type->argumentAt(i);
        Argument *argument = control->newArgument(0);
        argument->copy(input);
        argument->setName(m_rewrite->rewriteName(input->name()));
        argument->setType(m_rewrite->rewriteType(input->type()));
        // The argument was copied from one that belongs to the old function; its scope is cleared
        // before the new function takes it as a member.
        argument->resetEnclosingScope();
        function->addMember(argument);
    }
    m_temps.append(FullySpecifiedType(function));
}

// Class-like types are shared, not copied; reaching one means the input was
// not the named type expected here.
void Rewrite::RewriteType::keep(Type *type, const char *handler)
{
    // The type goes into the result as the same object. It still belongs to whoever made it, who
    // must outlive the result.
    qWarning() << handler;
    m_temps.append(FullySpecifiedType(type));
}

void Rewrite::RewriteType::visit(Namespace *type)
{
    keep(type, "RewriteType::visit(Namespace *)");
}

void Rewrite::RewriteType::visit(Class *type)
{
    keep(type, "RewriteType::visit(Class *)");
}

void Rewrite::RewriteType::visit(Enum *type)
{
    keep(type, "RewriteType::visit(Enum *)");
}

void Rewrite::RewriteType::visit(ForwardClassDeclaration *type)
{
    keep(type, "RewriteType::visit(ForwardClassDeclaration *)");
}

void Rewrite::RewriteType::visit(ObjCClass *type)
{
    keep(type, "RewriteType::visit(ObjCClass *)");
}

void Rewrite::RewriteType::visit(ObjCProtocol *type)
{
    keep(type, "RewriteType::visit(ObjCProtocol *)");
}

void Rewrite::RewriteType::visit(ObjCMethod *type)
{
    keep(type, "RewriteType::visit(ObjCMethod *)");
}

void Rewrite::RewriteType::visit(ObjCForwardClassDeclaration *type)
{
    keep(type, "RewriteType::visit(ObjCForwardClassDeclaration *)");
}

void Rewrite::RewriteType::visit(ObjCForwardProtocolDeclaration *type)
{
    keep(type, "RewriteType::visit(ObjCForwardProtocolDeclaration *)");
}

// Uses the stack as RewriteType does. A null name, such as that of an unnamed argument, stays
// null.
const Name *Rewrite::RewriteName::operator()(const Name *name)
{
    if (!name)
        return nullptr;
    const int depth = m_temps.size();
    accept(name);
    if (m_temps.size() == depth)
        return name;
    return m_temps.takeLast();
}

// Looks the spelling up in the target control, so that the address can be compared with that
// control's other identifiers.
const Identifier *Rewrite::RewriteName::identifier(const Identifier *other) const
{
    if (!other)
        return nullptr;
    return m_rewrite->control()->identifier(other->chars(), other->size());
}

void Rewrite::RewriteName::visit(const QualifiedNameId *name)
{
    // Either part may be null and then stays null.
    const Name *base = m_rewrite->rewriteName(name->base());
    const Name *last = m_rewrite->rewriteName(name->name());
    m_temps.append(m_rewrite->control()->qualifiedNameId(base, last));
}

void Rewrite::RewriteName::visit(const Identifier *name)
{
    // Only moves the identifier to the target control. A bare name is not replaced, even when a
    // substitution knows it; that is done for named types.
    m_temps.append(identifier(name));
}

void Rewrite::RewriteName::visit(const TemplateNameId *name)
{
    // The template's own identifier stays and its arguments are rewritten: List<T> with T bound to
    // int becomes List<int>.
    QVarLengthArray<FullySpecifiedType, 8> arguments;
    for (int i = 0; i < name->templateArgumentCount(); ++i)
        arguments.append(m_rewrite->rewriteType(name->templateArgumentAt(i)));
    m_temps.append(m_rewrite->control()->templateNameId(identifier(name->identifier()),
                                                        name->isSpecialization(),
                                                        arguments.constData(),
                                                        arguments.size()));
}

void Rewrite::RewriteName::visit(const DestructorNameId *name)
{
    // The identifier is kept, so ~T remains ~T whatever T is bound to.
    m_temps.append(m_rewrite->control()->destructorNameId(identifier(name->identifier())));
}

void Rewrite::RewriteName::visit(const OperatorNameId *name)
{
    m_temps.append(m_rewrite->control()->operatorNameId(name->kind()));
}

void Rewrite::RewriteName::visit(const ConversionNameId *name)
{
    // The target type goes through the type rewriter, so operator T with T bound to int becomes
    // operator int.
    m_temps.append(m_rewrite->control()->conversionNameId(m_rewrite->rewriteType(name->type())));
}

void Rewrite::RewriteName::visit(const SelectorNameId *name)
{
    QVarLengthArray<const Name *, 8> names;
    for (int i = 0; i < name->nameCount(); ++i)
        names.append(m_rewrite->rewriteName(name->nameAt(i)));
    m_temps.append(m_rewrite->control()->selectorNameId(names.constData(), names.size(),
                                                        name->hasArguments()));
}

void Rewrite::RewriteName::visit(const DecltypeNameId *name)
{
    // The expression is plain text here; a template parameter mentioned in it is not replaced.
    // decltypeNameId() brings the text into the target control.
    m_temps.append(m_rewrite->control()->decltypeNameId(name->expression()));
}

// Needs a non-null env, which is asked at every named type. The Rewrite lasts for this call only,
// while the result belongs to control.
FullySpecifiedType rewriteType(const FullySpecifiedType &type, SubstitutionContext *env,
                               Control *control)
{
    Rewrite rewrite(control, env);
    return rewrite.rewriteType(type);
}

// Replaces only inside the name, in template arguments and conversion types, not the name itself.
const Name *rewriteName(const Name *name, SubstitutionContext *env, Control *control)
{
    if (!name)
        return nullptr;
    Rewrite rewrite(control, env);
    return rewrite.rewriteName(name);
}

} // namespace CPlusPlus
