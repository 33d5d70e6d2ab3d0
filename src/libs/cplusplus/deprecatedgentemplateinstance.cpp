/*
 * Rewrites a member's type by putting a template-id's arguments in place of the template's
 * parameters. typeOfMember() pairs parameter names with arguments, generate() starts an
 * ApplySubstitution on the member's type, and two visitors then call each other through it:
 * ApplyToType takes types apart and hands names to ApplyToName, which hands template arguments
 * back. With T bound to int, the type T * is visited as a pointer, then as the named type T, whose
 * identifier yields int, and comes back as int *.
 */
#include "deprecatedgentemplateinstance.h"

#include "control.h"
#include "cppmodelmanagerbase.h"
#include "literals.h"
#include "names.h"
#include "overview.h"
#include "symbols.h"

#include <QDebug>

#include <vector>

namespace CPlusPlus {

DeprecatedGenTemplateInstance::DeprecatedGenTemplateInstance(QSharedPointer<Control> control,
                                                             const Substitution &substitution)
    : m_control(control), m_substitution(substitution)
{}

FullySpecifiedType DeprecatedGenTemplateInstance::generate(Symbol *symbol)
{
    if (!symbol)
        return FullySpecifiedType();
    // The raw control pointer stays valid during this call because m_control holds a reference.
    ApplySubstitution o(m_control.data(), symbol, m_substitution);
    return o.substituteType(symbol->type());
}

FullySpecifiedType DeprecatedGenTemplateInstance::typeOfMember(const Name *className,
                                                               Symbol *candidate,
                                                               QSharedPointer<Control> control)
{
    if (!candidate)
        return FullySpecifiedType();
    const TemplateNameId *templateId = className ? className->asTemplateNameId() : nullptr;
    Template *templ = candidate->enclosingTemplate();
    if (!templateId || !templ || !control)
        return candidate->type();

    // Extra arguments and unnamed parameters take no part.
    Substitution substitution;
    const int parameterCount = templ->templateParameterCount();
    // Arguments pair with parameters by position. With fewer arguments than parameters the rest
    // get no pair and their names stay in the type: List<int> on parameters T and A binds T alone.
    for (int i = 0; i < templateId->templateArgumentCount() && i < parameterCount; ++i) {
        const Name *parameterName = templ->templateParameterAt(i)->name();
        if (const Identifier *id = parameterName ? parameterName->identifier() : nullptr)
            substitution.append(qMakePair(id, templateId->templateArgumentAt(i)));
    }
    DeprecatedGenTemplateInstance generator(control, substitution);
    return generator.generate(candidate);
}

ApplySubstitution::ApplySubstitution(Control *control, Symbol *symbol,
                                     const DeprecatedGenTemplateInstance::Substitution &substitution)
    : m_control(control), m_symbol(symbol), m_substitution(substitution),
      m_applyToType(this), m_applyToName(this)
{}

ApplySubstitution::~ApplySubstitution() = default;

FullySpecifiedType ApplySubstitution::substituteType(const FullySpecifiedType &type)
{
    return m_applyToType(type);
}

FullySpecifiedType ApplySubstitution::substituteName(const Name *name)
{
    return m_applyToName(name);
}

int ApplySubstitution::indexOfParameter(const Identifier *id) const
{
    Q_ASSERT(id != 0);
    if (!id)
        return -1;
    for (int i = 0; i < m_substitution.size(); ++i) {
        if (id->match(m_substitution.at(i).first))
            return i;
    }
    return -1;
}

// The bound type is returned as it is, without substituting into it again, so binding T to List<T>
// cannot recurse. Callers must rule out the -1 of indexOfParameter() first; where the asserts are
// compiled out, a bad index gives an empty type.
FullySpecifiedType ApplySubstitution::boundType(int index) const
{
    Q_ASSERT(index != -1);
    Q_ASSERT(index < m_substitution.size());
    if (index < 0 || index >= m_substitution.size())
        return FullySpecifiedType();
    return m_substitution.at(index).second;
}

FullySpecifiedType ApplySubstitution::ApplyToType::operator()(const FullySpecifiedType &type)
{
    // The visits write their result to m_type and may re-enter this same object for an inner type,
    // so the outer value is saved here and put back below. Since m_type starts as the incoming
    // type, a visit that writes nothing returns it unchanged.
    const FullySpecifiedType saved = m_type;
    m_type = type;
    accept(type.type());
    const FullySpecifiedType result = m_type;
    m_type = saved;
    return result;
}

void ApplySubstitution::ApplyToType::visit(PointerType *type)
{
    // The inner substitution runs to its end and restores m_type before setType() writes this
    // level's result.
    m_type.setType(q->control()->pointerType(q->substituteType(type->elementType())));
}

void ApplySubstitution::ApplyToType::visit(ReferenceType *type)
{
    m_type.setType(q->control()->referenceType(q->substituteType(type->elementType()),
                                               type->isRvalueReference()));
}

void ApplySubstitution::ApplyToType::visit(ArrayType *type)
{
    m_type.setType(q->control()->arrayType(q->substituteType(type->elementType()),
                                           type->size()));
}

void ApplySubstitution::ApplyToType::visit(NamedType *type)
{
    // Parameters are reached here: ApplyToName answers the argument for a bound name, and its type
    // takes the place of the named type.
    m_type.setType(q->substituteName(type->name()).type());
}

void ApplySubstitution::ApplyToType::visit(Function *funTy)
{
    Control *control = q->control();
    // A new function is built because funTy is the member's own type and must keep its parameters
    // for other substitutions. The copy has source location 0 but keeps the original's name and
    // enclosing scope.
    Function *fun = control->newFunction(/*sourceLocation=*/ 0, funTy->name());
    fun->setEnclosingScope(funTy->enclosingScope());
    fun->setConst(funTy->isConst());
    fun->setVolatile(funTy->isVolatile());
    fun->setVirtual(funTy->isVirtual());
    fun->setOverride(funTy->isOverride());
    fun->setFinal(funTy->isFinal());
    fun->setAmbiguous(funTy->isAmbiguous());
    fun->setVariadic(funTy->isVariadic());
    fun->setReturnType(q->substituteType(funTy->returnType()));

    for (int i = 0, count = funTy->argumentCount(); i < count; ++i) {
        Argument *old = funTy->argumentAt(i)->asArgument();
        Argument *arg = control->newArgument(/*sourceLocation=*/ 0, old->name());
        arg->setType(q->substituteType(old->type()));
        // Re-made here: the old text belongs to the document's control.
        if (const StringLiteral *init = old->initializer())
            arg->setInitializer(control->stringLiteral(init->chars(), init->size()));
        fun->addMember(arg);
    }
    m_type.setType(fun);
}

// The kinds listed below come back unchanged, as their visits leave m_type alone. A parameter
// inside a pointer-to-member type is therefore not replaced.
#define CPLUSPLUS_UNSUPPORTED_TYPE(Kind) \
    void ApplySubstitution::ApplyToType::visit(Kind *) \
    { \
        if (debugLookupContext) \
            qDebug() << Q_FUNC_INFO; \
    }
CPLUSPLUS_UNSUPPORTED_TYPE(Class)
CPLUSPLUS_UNSUPPORTED_TYPE(Enum)
CPLUSPLUS_UNSUPPORTED_TYPE(Namespace)
CPLUSPLUS_UNSUPPORTED_TYPE(ForwardClassDeclaration)
CPLUSPLUS_UNSUPPORTED_TYPE(PointerToMemberType)
CPLUSPLUS_UNSUPPORTED_TYPE(ObjCClass)
CPLUSPLUS_UNSUPPORTED_TYPE(ObjCProtocol)
CPLUSPLUS_UNSUPPORTED_TYPE(ObjCMethod)
CPLUSPLUS_UNSUPPORTED_TYPE(ObjCForwardClassDeclaration)
CPLUSPLUS_UNSUPPORTED_TYPE(ObjCForwardProtocolDeclaration)
#undef CPLUSPLUS_UNSUPPORTED_TYPE

void ApplySubstitution::ApplyToType::visit(Template *) {}
// The built-in types contain no names, so there is nothing to replace in them.
void ApplySubstitution::ApplyToType::visit(IntegerType *) {}
void ApplySubstitution::ApplyToType::visit(FloatType *) {}
void ApplySubstitution::ApplyToType::visit(VoidType *) {}
void ApplySubstitution::ApplyToType::visit(UndefinedType *) {}

FullySpecifiedType ApplySubstitution::ApplyToName::operator()(const Name *name)
{
    // Unlike ApplyToType this starts from an empty type, so a name whose visit writes nothing
    // yields an empty type. Saving the old value is needed because template arguments can lead
    // back here while an outer name is still being visited.
    const FullySpecifiedType saved = m_type;
    m_type = FullySpecifiedType();
    accept(name);
    const FullySpecifiedType result = m_type;
    m_type = saved;
    return result;
}

void ApplySubstitution::ApplyToName::visit(const Identifier *name)
{
    const int index = q->indexOfParameter(name);
    // A name that is no parameter, such as that of an ordinary class, is wrapped in a named type
    // again and so keeps its meaning.
    if (index != -1)
        m_type = q->boundType(index);
    else
        m_type = q->control()->namedType(name);
}

// The template-id's arguments substituted, on the given identifier.
const TemplateNameId *ApplySubstitution::ApplyToName::templateNameId(
    const Identifier *id, const TemplateNameId *name)
{
    // Each argument may run both visitors again, so the results are gathered first and then passed
    // on as one array. With T bound to int, the arguments of Pair<T, T *> become int and int *.
    std::vector<FullySpecifiedType> arguments;
    arguments.reserve(size_t(name->templateArgumentCount()));
    for (int i = 0; i < name->templateArgumentCount(); ++i)
        arguments.push_back(q->substituteType(name->templateArgumentAt(i)));
    return q->control()->templateNameId(id, name->isSpecialization(), arguments.data(),
                                        int(arguments.size()));
}

void ApplySubstitution::ApplyToName::visit(const TemplateNameId *name)
{
    m_type = q->control()->namedType(templateNameId(name->identifier(), name));
}

void ApplySubstitution::ApplyToName::visit(const QualifiedNameId *name)
{
    if (const Name *rebuilt = rebuild(name))
        m_type = q->control()->namedType(rebuilt);
}

namespace {

void warnIgnored(const Name *name)
{
    qWarning().noquote() << "ignored name:" << Overview().prettyName(name);
}

} // namespace

// These names are logged and leave the empty type that operator() started with.
void ApplySubstitution::ApplyToName::visit(const DestructorNameId *name) { warnIgnored(name); }
void ApplySubstitution::ApplyToName::visit(const OperatorNameId *name) { warnIgnored(name); }
void ApplySubstitution::ApplyToName::visit(const ConversionNameId *name) { warnIgnored(name); }
void ApplySubstitution::ApplyToName::visit(const SelectorNameId *name) { warnIgnored(name); }
void ApplySubstitution::ApplyToName::visit(const AnonymousNameId *) {}

// The parts of a qualified name are copied, never substituted.
const Name *ApplySubstitution::ApplyToName::rebuild(const Name *name)
{
    if (!name)
        return nullptr;
    Control *control = q->control();
    // A part spelt like a parameter stays a plain name: with T bound to int, T::type remains
    // T::type. The identifier is made anew in this control.
    if (const Identifier *id = name->asNameId())
        return control->identifier(id->chars(), id->size());
    // Arguments inside a part are substituted all the same: with T bound to int, List<T>::iterator
    // becomes List<int>::iterator.
    if (const TemplateNameId *templateId = name->asTemplateNameId()) {
        const Identifier *id = templateId->identifier();
        return templateNameId(id ? control->identifier(id->chars(), id->size()) : nullptr,
                              templateId);
    }
    if (const QualifiedNameId *qualified = name->asQualifiedNameId())
        return control->qualifiedNameId(rebuild(qualified->base()), rebuild(qualified->name()));
    if (const OperatorNameId *op = name->asOperatorNameId())
        return control->operatorNameId(op->kind());
    // The target type is substituted too, so operator T becomes operator int.
    if (const ConversionNameId *conversion = name->asConversionNameId())
        return control->conversionNameId(q->substituteType(conversion->type()));
    // The expression is passed on as it stands; parameters used inside it are not replaced.
    if (const DecltypeNameId *decltypeName = name->asDecltypeNameId())
        return control->decltypeNameId(decltypeName->expression());
    // Other kinds, destructor names among them, have no copy and leave a null part in the
    // qualified name.
    return nullptr;
}

} // namespace CPlusPlus
