#include "classornamespace.h"

#include "control.h"
#include "cppassert.h"
#include "cppmodelmanagerbase.h"
#include "cpprewriter.h"
#include "createbindings.h"
#include "lookupcontext.h"
#include "overview.h"
#include "safematcher.h"
#include "symbols.h"
#include "templates.h"

#include <QDebug>

namespace CPlusPlus {

namespace {

bool matchesItem(const Class *item, const Class *other)
{
    SafeMatcher matcher;
    return Matcher::match(static_cast<const Type *>(item), static_cast<const Type *>(other),
                          &matcher);
}

bool matchesItem(const TemplateNameId *item, const TemplateNameId *other)
{
    SafeMatcher matcher;
    return Matcher::match(static_cast<const Name *>(item), static_cast<const Name *>(other),
                          &matcher);
}

const NamedType *validNamedType(const FullySpecifiedType &type)
{
    return type.isValid() ? type->asNamedType() : nullptr;
}

// Clears a considered set however the request that filled it returns.
template <typename T>
class ConsideredScope
{
public:
    ConsideredScope(ConsideredSet<T> &set, const T *item) : m_set(set), m_item(item)
    {
        m_set.insert(item);
    }
    ~ConsideredScope() { m_set.clear(m_item); }
    ConsideredScope(const ConsideredScope &) = delete;
    ConsideredScope &operator=(const ConsideredScope &) = delete;

private:
    ConsideredSet<T> &m_set;
    const T *m_item;
};

// Whether binding is start or one of start's enclosing bindings.
bool onParentChain(const ClassOrNamespace *binding, const ClassOrNamespace *start)
{
    QSet<const ClassOrNamespace *> met;
    for (const ClassOrNamespace *b = start; b && !met.contains(b); b = b->parent()) {
        if (b == binding)
            return true;
        met.insert(b);
    }
    return false;
}

// Looks up, from binding, the bases of a class that the binder could not
// resolve (a qualified base such as B<T>::Type) and adds them to reference.
void completeBases(ClassOrNamespace *binding, ClassOrNamespace *reference,
                   const QList<const Name *> &allBases,
                   const QSet<ClassOrNamespace *> &knownUsings)
{
    for (const Name *baseName : allBases) {
        ClassOrNamespace *start = binding;
        const Name *lastName = baseName;
        if (const QualifiedNameId *qualified = baseName->asQualifiedNameId()) {
            lastName = qualified->name();
            if (qualified->base())
                start = binding->lookupType(qualified->base());
            else if (binding->parent())
                start = binding->globalBinding();
            else
                continue;
        }
        if (!start || !lastName)
            continue;
        ClassOrNamespace *baseBinding = start->lookupType(lastName);
        if (baseBinding && !knownUsings.contains(baseBinding))
            reference->addUsing(baseBinding);
    }
}

// The template-id a type names, from the last component of a qualified name.
const TemplateNameId *templateIdOf(const FullySpecifiedType &type)
{
    const NamedType *named = validNamedType(type);
    const Name *name = named ? named->name() : nullptr;
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
        name = qualified->name();
    return name ? name->asTemplateNameId() : nullptr;
}

// The index of the template's type parameter that a type names, or -1.
int typeParameterIndex(Template *templ, const FullySpecifiedType &type)
{
    const NamedType *named = validNamedType(type);
    if (!named || !named->name()->isNameId())
        return -1;
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        const TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
        if (parameter && parameter->name() && sameName(parameter->name(), named->name()))
            return i;
    }
    return -1;
}

// For a partial specialization written for instances of another template,
// such as Traits<Alloc<T>, B>, the argument each of its parameters takes from
// templateId (Traits<Alloc<int>, char> gives int, char); empty when the
// specialization is not of that form or templateId does not fit it. A
// parameter written twice is not compared, so such a pattern does not fit.
QVector<FullySpecifiedType> deducedArguments(Template *templ, const TemplateNameId *templateId)
{
    const TemplateNameId *pattern = templ->name() ? templ->name()->asTemplateNameId() : nullptr;
    if (!pattern || pattern->templateArgumentCount() != templateId->templateArgumentCount())
        return {};
    QVector<FullySpecifiedType> deduced(templ->templateParameterCount());
    const auto deduce = [&deduced](int index, const FullySpecifiedType &argument) {
        if (index < 0 || deduced.at(index).isValid() || !argument.isValid())
            return false;
        deduced[index] = argument;
        return true;
    };
    bool overInstance = false;
    for (int i = 0; i < pattern->templateArgumentCount(); ++i) {
        const FullySpecifiedType patternArgument = pattern->templateArgumentAt(i);
        const FullySpecifiedType argument = templateId->templateArgumentAt(i);
        if (deduce(typeParameterIndex(templ, patternArgument), argument))
            continue;
        const TemplateNameId *patternInstance = templateIdOf(patternArgument);
        const TemplateNameId *instance = templateIdOf(argument);
        if (!patternInstance || !instance || !sameName(patternInstance, instance)
                || patternInstance->templateArgumentCount() != instance->templateArgumentCount()) {
            return {};
        }
        for (int k = 0; k < patternInstance->templateArgumentCount(); ++k) {
            if (!deduce(typeParameterIndex(templ, patternInstance->templateArgumentAt(k)),
                        instance->templateArgumentAt(k))) {
                return {};
            }
        }
        overInstance = true;
    }
    if (!overInstance)
        return {};
    for (const FullySpecifiedType &argument : qAsConst(deduced)) {
        if (!argument.isValid())
            return {};
    }
    return deduced;
}

// The first specialization, in map order, written for instances of another
// template that templateId fits.
ClassOrNamespace *instanceSpecialization(const TemplateNameId *templateId,
                                         const ClassOrNamespace::Specializations &specializations)
{
    for (const auto &entry : specializations) {
        for (Symbol *symbol : entry.second->symbols()) {
            Class *clazz = symbol->asClass();
            Template *templ = clazz ? clazz->enclosingTemplate() : nullptr;
            if (templ && !deducedArguments(templ, templateId).isEmpty())
                return entry.second;
        }
    }
    return nullptr;
}

// The alias template, such as template <class U> using rebind = A<U>, that a
// class or namespace of the binding declares under the name; null without one.
Template *aliasTemplate(ClassOrNamespace *binding, const Name *name)
{
    const Identifier *id = name->identifier();
    for (Symbol *symbol : binding->symbols()) {
        Scope *scope = symbol->asClass();
        if (!scope)
            scope = symbol->asNamespace();
        Symbol *member = scope ? scope->find(id) : nullptr;
        Template *templ = member ? member->asTemplate() : nullptr;
        Symbol *declaration = templ ? templ->declaration() : nullptr;
        if (declaration && declaration->asDeclaration() && declaration->isTypedef()
                && sameName(declaration->name(), name)) {
            return templ;
        }
    }
    return nullptr;
}

// Binds the template's type parameters to the arguments, or to their default
// types; a partial specialization for T * binds T to the pointee.
void bindParameters(Subst *subst, Clone *cloner, Template *templ,
                    const TemplateNameId *templateId)
{
    const TemplateNameId *pattern = templ->name() ? templ->name()->asTemplateNameId() : nullptr;
    const int patternArgumentCount = pattern ? pattern->templateArgumentCount() : 0;
    const int argumentCount = templateId->templateArgumentCount();
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        const TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
        if (!parameter || !parameter->name())
            continue;
        FullySpecifiedType type = i < argumentCount ? templateId->templateArgumentAt(i)
                                                    : cloner->copyType(parameter->type(), subst);
        if (i < patternArgumentCount && type.isValid()) {
            const FullySpecifiedType patternArgument = pattern->templateArgumentAt(i);
            if (patternArgument.isValid() && patternArgument->asPointerType()) {
                if (const PointerType *pointer = type->asPointerType())
                    type = pointer->elementType();
            }
        }
        subst->bind(cloner->copyName(parameter->name(), nullptr), type);
    }
}

// The type an alias template names, its parameters replaced by the arguments.
FullySpecifiedType aliasedType(ClassOrNamespace *binding, Template *alias,
                               const TemplateNameId *templateId)
{
    Control *control = binding->control().data();
    Subst subst(control);
    Clone cloner(control);
    bindParameters(&subst, &cloner, alias, templateId);
    return cloner.copyType(alias->declaration()->type(), &subst);
}

// Alias templates being followed, so that one naming itself ends.
thread_local QSet<QPair<ClassOrNamespace *, const TemplateNameId *>> aliasesInProgress;

// The binding of the type an alias template names, its parameters replaced by
// the arguments; looked up from the binding that declares the alias.
ClassOrNamespace *aliasedBinding(ClassOrNamespace *binding, Template *alias,
                                 const TemplateNameId *templateId)
{
    const QPair<ClassOrNamespace *, const TemplateNameId *> key(binding, templateId);
    if (aliasesInProgress.contains(key))
        return nullptr;
    aliasesInProgress.insert(key);
    const NamedType *named = validNamedType(aliasedType(binding, alias, templateId));
    ClassOrNamespace *aliased = named ? binding->lookupType(named->name()) : nullptr;
    aliasesInProgress.remove(key);
    return aliased;
}

// Whether the binding is an instance or lies inside one.
bool insideInstance(const ClassOrNamespace *binding)
{
    QSet<const ClassOrNamespace *> met;
    for (const ClassOrNamespace *b = binding; b && !met.contains(b); b = b->parent()) {
        if (b->templateId())
            return true;
        met.insert(b);
    }
    return false;
}

// The type a typedef-named template argument stands for, followed from the
// binding that wrote it: inside an instance such a name means something only
// there, so as a key or for choosing a specialization it must be replaced.
FullySpecifiedType typedefTarget(FullySpecifiedType type, ClassOrNamespace *from)
{
    constexpr int maxSteps = 15;
    QSet<const Symbol *> visited;
    for (int step = 0; step < maxSteps && from; ++step) {
        const NamedType *named = validNamedType(type);
        if (!named)
            break;
        const Name *name = named->name();
        ClassOrNamespace *scope = from;
        if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
            scope = qualified->base() ? from->lookupType(qualified->base()) : from->globalBinding();
            name = qualified->name();
        }
        if (!scope || !name)
            break;
        if (const TemplateNameId *aliasId = name->asTemplateNameId()) {
            Template *alias = aliasTemplate(scope, aliasId);
            if (!alias || visited.contains(alias))
                break;
            visited.insert(alias);
            type = aliasedType(scope, alias, aliasId);
            from = scope;
            continue;
        }
        if (!name->isNameId())
            break;
        Symbol *typedefDeclaration = nullptr;
        ClassOrNamespace *found = nullptr;
        for (const LookupItem &item : scope->find(name)) {
            Symbol *declaration = item.declaration();
            if (declaration && declaration->isTypedef() && declaration->type().isValid()) {
                typedefDeclaration = declaration;
                found = item.binding();
                break;
            }
        }
        if (!typedefDeclaration || visited.contains(typedefDeclaration))
            break;
        visited.insert(typedefDeclaration);
        type = typedefDeclaration->type();
        if (found)
            from = found;
    }
    return type;
}

// The template-id with its typedef-named arguments replaced; the same object
// when none is.
const TemplateNameId *withResolvedArguments(const TemplateNameId *templateId,
                                            ClassOrNamespace *origin, Control *control)
{
    QVector<FullySpecifiedType> arguments;
    bool changed = false;
    for (int i = 0; i < templateId->templateArgumentCount(); ++i) {
        const FullySpecifiedType argument = templateId->templateArgumentAt(i);
        const FullySpecifiedType target = typedefTarget(argument, origin);
        changed = changed || !(target == argument);
        arguments.append(target);
    }
    if (!changed)
        return templateId;
    return control->templateNameId(templateId->identifier(), templateId->isSpecialization(),
                                   arguments.constData(), arguments.size());
}

// Typedefs of instances being followed, so that one naming itself ends.
thread_local QSet<QPair<ClassOrNamespace *, const Name *>> typedefsInProgress;

// The binding of the instance that a typedef member of the binding's classes
// names, looked up from the binding; null when there is no such typedef.
ClassOrNamespace *typedefInstance(ClassOrNamespace *binding, const Name *name,
                                  ClassOrNamespace *current)
{
    const QPair<ClassOrNamespace *, const Name *> key(binding, name);
    if (typedefsInProgress.contains(key))
        return nullptr;
    for (Symbol *symbol : binding->symbols()) {
        Class *clazz = symbol->asClass();
        Symbol *member = clazz ? clazz->find(name->identifier()) : nullptr;
        if (!member || !member->asDeclaration() || !member->isTypedef())
            continue;
        const NamedType *named = validNamedType(member->type());
        const TemplateNameId *target = templateIdOf(member->type());
        if (!named || !target || target == current->templateId())
            return nullptr;
        typedefsInProgress.insert(key);
        ClassOrNamespace *found = binding->lookupType(named->name());
        typedefsInProgress.remove(key);
        return found;
    }
    return nullptr;
}

void printClone(Symbol *clone)
{
    const Overview oo;
    qDebug() << "cloned" << oo.prettyType(clone->type());
    Class *clonedClass = clone->asClass();
    if (!clonedClass)
        return;
    for (int i = 0; i < clonedClass->memberCount(); ++i) {
        Symbol *member = clonedClass->memberAt(i);
        if (member->isDeclaration() && member->isTypedef())
            qDebug() << "Member: " << oo.prettyType(member->type(), member->name());
    }
}

// Clones of the symbols under subst, each in the scope of its source unless
// the clone has one already.
void appendClones(ClassOrNamespace *target, const QList<Symbol *> &symbols, Clone *cloner,
                  Subst *subst, bool print)
{
    for (Symbol *symbol : symbols) {
        Symbol *clone = cloner->copySymbol(symbol, subst);
        if (!clone)
            continue;
        if (!clone->enclosingScope())
            clone->setEnclosingScope(symbol->enclosingScope());
        target->addSymbol(clone);
        if (print)
            printClone(clone);
    }
}

// A base written with the template's parameters, such as B<T> or A<T>::Base,
// looked up with the instantiation's arguments put in. A parameter without
// argument stands for its default as substituted, when templates are expanded,
// so that a default such as allocator<T> does not bring T into the base.
ClassOrNamespace *dependentBase(ClassOrNamespace *binding, const Name *baseName,
                                const TemplateNameId *templateId, Template *templ,
                                const Subst &subst, ClassOrNamespace *origin)
{
    SubstitutionMap map;
    const int argumentCount = templateId->templateArgumentCount();
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        Symbol *parameter = templ->templateParameterAt(i);
        if (!parameter->name())
            continue;
        if (i < argumentCount) {
            map.bind(parameter->name(), templateId->templateArgumentAt(i));
            continue;
        }
        const FullySpecifiedType substituted = subst.typeFor(parameter->name());
        map.bind(parameter->name(), substituted.isValid() ? substituted : parameter->type());
    }
    SubstitutionContext env;
    env.enter(&map);
    const Name *rewritten = rewriteName(baseName, &env, binding->control().data());
    if (!rewritten)
        return nullptr;

    if (const TemplateNameId *baseTemplate = rewritten->asTemplateNameId()) {
        // A template deriving from another instance of itself is not followed.
        if (baseTemplate->identifier() == templateId->identifier())
            return nullptr;
        return binding->nestedType(baseTemplate, origin);
    }

    const QualifiedNameId *qualified = rewritten->asQualifiedNameId();
    if (!qualified || !qualified->name())
        return nullptr;
    ClassOrNamespace *start = binding;
    const Name *qualifier = qualified->base();
    if (!qualifier)
        start = binding->globalBinding();
    else if (!(qualifier->isTemplateNameId() && sameName(qualifier, templ->name())))
        start = binding->lookupType(qualifier);
    return start ? start->lookupType(qualified->name()) : nullptr;
}

// The binding of one base of an instantiation.
ClassOrNamespace *instantiatedBase(ClassOrNamespace *binding, const Name *baseName,
                                   const TemplateNameId *templateId, Template *templ,
                                   const QHash<const Name *, int> &parameterIndexes,
                                   const Subst &subst, ClassOrNamespace *origin)
{
    if (!baseName->isNameId())
        return dependentBase(binding, baseName, templateId, templ, subst, origin);

    const int index = parameterIndexes.value(baseName, -1);
    if (index >= 0 && index < templateId->templateArgumentCount()) {
        if (const NamedType *named = validNamedType(templateId->templateArgumentAt(index))) {
            if (ClassOrNamespace *found = binding->lookupType(named->name()))
                return found;
        }
    }
    if (subst.contains(baseName)) {
        if (const NamedType *named = validNamedType(subst.typeFor(baseName)))
            return binding->lookupType(named->name());
    }
    return nullptr;
}

} // namespace

template <typename T>
void ConsideredSet<T>::insert(const T *item)
{
    if (m_items.isEmpty())
        m_first = item;
    m_items.insert(item);
}

template <typename T>
bool ConsideredSet<T>::contains(const T *item) const
{
    if (m_items.contains(item))
        return true;
    for (const T *member : m_items) {
        if (matchesItem(member, item))
            return true;
    }
    return false;
}

// Only the outermost request empties the set: an inner one finishing must
// not forget what its callers are still working on, or a diamond of
// templates deriving from each other starts over at each corner.
template <typename T>
void ConsideredSet<T>::clear(const T *item)
{
    if (item == m_first)
        m_items.clear();
}

template class ConsideredSet<Class>;
template class ConsideredSet<TemplateNameId>;

ClassOrNamespace *ClassOrNamespace::nestedType(const Name *name, ClassOrNamespace *origin)
{
    CPP_ASSERT(name, return nullptr);
    CPP_ASSERT(name->isNameId() || name->isTemplateNameId() || name->isAnonymousNameId(),
               return nullptr);

    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return nullptr;

    flush();

    if (const AnonymousNameId *anonymousName = name->asAnonymousNameId())
        return anonymousNestedType(anonymousName);

    resolveTypedef(name);
    const auto found = m_classOrNamespaces.find(name);
    if (found == m_classOrNamespaces.end())
        return nullptr;

    ClassOrNamespace *reference = found->second;
    const TemplateNameId *templateId = name->asTemplateNameId();

    // The binder made a typedef's instance with this template's parameters
    // and typedefs left in; in an expanded instance the typedef's clone
    // names the right one.
    if (!templateId && m_templateId && m_factory->expandTemplates()) {
        if (ClassOrNamespace *retyped = typedefInstance(this, name, reference)) {
            // A typedef naming the instance itself stays out of its own table.
            if (retyped != this)
                found->second = retyped;
            reference = retyped;
        }
    }
    ClassOrNamespace *byName = reference;

    if (templateId) {
        // A using declaration's binding holds no symbols, only what it names.
        if (reference->symbols().isEmpty() && !reference->usings().isEmpty())
            reference = reference->m_usings.first();

        if (templateId->isSpecialization()) {
            ClassOrNamespace *&specialization = reference->m_specializations[templateId];
            if (!specialization) {
                specialization = m_factory->allocClassOrNamespace(reference);
                if (debugLookupContext)
                    specialization->setDebugName(templateId);
            }
            return specialization;
        }

        if (origin && origin != this && insideInstance(origin)) {
            templateId = withResolvedArguments(templateId, origin, m_control.data());
        }

        const auto cached = reference->m_instantiations.find(templateId);
        if (cached != reference->m_instantiations.end())
            return cached->second;

        // The binder made the alias's entry from its type with the alias's
        // own parameters left in; the arguments go where that type puts them.
        if (Template *alias = aliasTemplate(this, templateId)) {
            ClassOrNamespace *aliased = aliasedBinding(this, alias, templateId);
            if (aliased)
                byName->m_instantiations[templateId] = aliased;
            return aliased;
        }

        // The same arguments written as a full specialization.
        const TemplateNameId asSpecialization(templateId->identifier(), true,
                                              templateId->firstTemplateArgument(),
                                              templateId->lastTemplateArgument());
        const auto specialization = reference->m_specializations.find(&asSpecialization);
        if (specialization != reference->m_specializations.end())
            reference = specialization->second;
        else if (ClassOrNamespace *partial
                 = pointerOrArraySpecialization(templateId, reference->m_specializations))
            reference = partial;
        else if (ClassOrNamespace *partial
                 = instanceSpecialization(templateId, reference->m_specializations))
            reference = partial;
    }

    // A binding's own symbols come from where it is declared, never from its
    // queued members, so telling a class needs no flush: a namespace met
    // again in every header stays unbound until something is looked up in it.
    // Its classes are kept apart, so that no lookup walks all its definitions.
    const QList<Symbol *> &referenceClasses = reference->classSymbols();
    Class *referenceClass = referenceClasses.isEmpty() ? nullptr
                                                       : referenceClasses.first()->asClass();
    if (!referenceClass)
        return reference;

    QList<const Name *> allBases;
    for (int i = 0; i < referenceClass->baseClassCount(); ++i) {
        if (const Name *baseName = referenceClass->baseClassAt(i)->name())
            allBases.append(baseName);
    }

    if (!templateId && m_alreadyConsideredClasses.contains(referenceClass))
        return reference;
    if (templateId && m_alreadyConsideredTemplates.contains(templateId))
        return reference;

    const QList<ClassOrNamespace *> referenceUsings = reference->usings();
    const QSet<ClassOrNamespace *> knownUsings(referenceUsings.begin(), referenceUsings.end());

    if (!templateId) {
        // Tested before the class is taken into consideration, so that this
        // early answer leaves nothing behind in the set.
        if (allBases.isEmpty() || allBases.size() == knownUsings.size())
            return reference;
        const ConsideredScope<Class> considered(m_alreadyConsideredClasses, referenceClass);
        completeBases(this, reference, allBases, knownUsings);
        return reference;
    }

    const ConsideredScope<TemplateNameId> considered(m_alreadyConsideredTemplates, templateId);

    ClassOrNamespace *instantiation = m_factory->allocClassOrNamespace(byName);
    if (debugLookupContext)
        instantiation->setDebugName(templateId);
    instantiation->m_templateId = templateId;

    // Seen from a function body, an instance belongs to what encloses the body.
    while (origin && !origin->symbols().isEmpty() && origin->symbols().first()->isBlock())
        origin = origin->parent();
    instantiation->m_instantiationOrigin = origin;

    instantiation->m_enums.append(reference->enums());
    instantiation->m_usings.append(reference->usings());
    instantiation->m_rootClass = reference->m_rootClass;

    Template *templ = referenceClass->enclosingTemplate();
    if (!templ) {
        reference->resolveTypedefs();
        instantiation->m_classOrNamespaces = reference->m_classOrNamespaces;
        instantiation->m_symbols.append(reference->symbols());
    } else {
        // A specialization for instances of another template takes its
        // arguments from inside them; they stand in the parameters' order.
        const TemplateNameId *arguments = templateId;
        const QVector<FullySpecifiedType> deduced = deducedArguments(templ, templateId);
        if (!deduced.isEmpty()) {
            arguments = m_control->templateNameId(templateId->identifier(), false,
                                                  deduced.constData(), deduced.size());
        }

        Subst subst(m_control.data());
        if (m_factory->expandTemplates()) {
            Clone cloner(m_control.data());
            bindParameters(&subst, &cloner, templ, arguments);
            appendClones(instantiation, reference->symbols(), &cloner, &subst, debugLookupContext);
            NestedTypeInstantiator instantiator(m_factory, cloner, subst);
            instantiator.instantiate(reference, instantiation);
        } else {
            instantiation->m_symbols.append(reference->symbols());
        }

        QHash<const Name *, int> parameterIndexes;
        for (int i = 0; i < templ->templateParameterCount(); ++i)
            parameterIndexes.insert(templ->templateParameterAt(i)->name(), i);

        // Ahead of the template's own bases, which the binder resolved with
        // the parameters left in: inside those a template's name with any
        // arguments is the template itself.
        QList<ClassOrNamespace *> instantiatedBases;
        for (const Name *baseName : allBases) {
            ClassOrNamespace *baseBinding = instantiatedBase(this, baseName, arguments, templ,
                                                             parameterIndexes, subst, origin);
            if (baseBinding && !knownUsings.contains(baseBinding))
                instantiatedBases.append(baseBinding);
        }
        instantiation->m_usings = instantiatedBases + instantiation->m_usings;
    }

    byName->m_instantiations[templateId] = instantiation;
    return instantiation;
}

ClassOrNamespace *ClassOrNamespace::pointerOrArraySpecialization(
        const TemplateNameId *templateName, const Specializations &specializations)
{
    const int argumentCount = templateName->templateArgumentCount();
    for (const auto &entry : specializations) {
        const TemplateNameId *specializationName = entry.first;
        if (specializationName->templateArgumentCount() != argumentCount)
            continue;
        for (int i = 0; i < argumentCount; ++i) {
            const FullySpecifiedType pattern = specializationName->templateArgumentAt(i);
            const FullySpecifiedType argument = templateName->templateArgumentAt(i);
            if (!pattern.isValid() || !argument.isValid())
                continue;
            if (const PointerType *pointer = pattern->asPointerType()) {
                if (argument->asPointerType() && validNamedType(pointer->elementType()))
                    return entry.second;
            } else if (const ArrayType *array = pattern->asArrayType()) {
                if (!argument->asArrayType())
                    continue;
                if (const NamedType *element = validNamedType(array->elementType())) {
                    if (ClassOrNamespace *found
                            = specializationWithParameter(element->name(), entry.second))
                        return found;
                }
            }
        }
    }
    return nullptr;
}

ClassOrNamespace *ClassOrNamespace::specializationWithParameter(const Name *name,
                                                                ClassOrNamespace *specialization)
{
    for (Symbol *symbol : specialization->symbols()) {
        Class *clazz = symbol->asClass();
        Template *templ = clazz ? clazz->enclosingTemplate() : nullptr;
        if (!templ)
            continue;
        for (int i = 0; i < templ->templateParameterCount(); ++i) {
            const TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
            if (parameter && parameter->name() && sameName(parameter->name(), name))
                return specialization;
        }
    }
    return nullptr;
}

ClassOrNamespace::NestedTypeInstantiator::NestedTypeInstantiator(CreateBindings *factory,
                                                                 Clone &cloner, Subst &subst)
    : m_factory(factory), m_cloner(cloner), m_subst(subst)
{}

void ClassOrNamespace::NestedTypeInstantiator::instantiate(
        ClassOrNamespace *enclosingTemplateClass,
        ClassOrNamespace *enclosingTemplateClassInstantiation)
{
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return;

    if (m_alreadyConsideredNestedClassInstantiations.contains(enclosingTemplateClass))
        return;
    m_alreadyConsideredNestedClassInstantiations.insert(enclosingTemplateClass);

    // The table as it stands: instantiating may add entries to it.
    enclosingTemplateClass->resolveTypedefs();
    const NestedTypes nestedTypes = enclosingTemplateClass->m_classOrNamespaces;
    for (const auto &entry : nestedTypes) {
        ClassOrNamespace *nested = entry.second;
        ClassOrNamespace *nestedInstantiation = nested;

        const QList<Symbol *> nestedSymbols = nested->symbols();
        if (needsInstantiation(nestedSymbols)) {
            nestedInstantiation = m_factory->allocClassOrNamespace(nested);
            nestedInstantiation->m_enums.append(nested->enums());
            nestedInstantiation->m_usings.append(nested->usings());
            nestedInstantiation->m_instantiationOrigin = nested;
            appendClones(nestedInstantiation, nestedSymbols, &m_cloner, &m_subst, false);
        }

        // Never under itself: that would make a loop of enclosing bindings.
        if (mayReparent(nestedInstantiation, enclosingTemplateClass)
                && !onParentChain(nestedInstantiation, enclosingTemplateClassInstantiation)) {
            nestedInstantiation->m_parent = enclosingTemplateClassInstantiation;
        }

        instantiate(nested, nestedInstantiation);

        enclosingTemplateClassInstantiation->m_classOrNamespaces[entry.first] = nestedInstantiation;
    }

    m_alreadyConsideredNestedClassInstantiations.remove(enclosingTemplateClass);
}

bool ClassOrNamespace::NestedTypeInstantiator::needsInstantiation(
        const QList<Symbol *> &symbols) const
{
    for (Symbol *symbol : symbols) {
        const Class *clazz = symbol->asClass();
        if (!clazz)
            continue;
        for (int i = 0; i < clazz->memberCount(); ++i) {
            Symbol *member = clazz->memberAt(i);
            const NamedType *named = nullptr;
            if (const Declaration *declaration = member->asDeclaration())
                named = namedTypeBehindPointers(declaration->type());
            else if (const Function *function = member->asFunction())
                named = namedTypeBehindPointers(function->returnType());
            if (named && m_subst.contains(named->name()))
                return true;
        }
    }
    return false;
}

bool ClassOrNamespace::NestedTypeInstantiator::mayReparent(
        ClassOrNamespace *nestedInstantiation, ClassOrNamespace *enclosingTemplateClass)
{
    return !onParentChain(nestedInstantiation, enclosingTemplateClass);
}

const NamedType *ClassOrNamespace::NestedTypeInstantiator::namedTypeBehindPointers(
        const FullySpecifiedType &type)
{
    if (!type.isValid())
        return nullptr;
    if (const NamedType *named = type->asNamedType())
        return named;
    if (const PointerType *pointer = type->asPointerType())
        return namedTypeBehindPointers(pointer->elementType());
    if (const ReferenceType *reference = type->asReferenceType())
        return namedTypeBehindPointers(reference->elementType());
    return nullptr;
}

} // namespace CPlusPlus
