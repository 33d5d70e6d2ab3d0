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

#include <algorithm>
#include <iterator>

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

// The index of the template's type parameter, or of its value parameter,
// that a type names; -1 for none.
int parameterIndex(Template *templ, const FullySpecifiedType &type, bool value = false)
{
    const NamedType *named = validNamedType(type);
    if (!named || !named->name()->isNameId())
        return -1;
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        Symbol *parameter = templ->templateParameterAt(i);
        const bool kind = value ? parameter->asArgument() != nullptr
                                : parameter->asTypenameArgument() != nullptr;
        if (kind && parameter->name() && sameName(parameter->name(), named->name()))
            return i;
    }
    return -1;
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

// The type an alias template names, its parameters replaced by the arguments.
FullySpecifiedType aliasedType(ClassOrNamespace *binding, Template *alias,
                               const TemplateNameId *templateId)
{
    Clone cloner(binding->control().data());
    return aliasTemplateType(&cloner, alias, templateId);
}

// The alias template a name written at from stands for (void_t<...>, std::void_t<>),
// from the binding and those enclosing it, with the binding declaring it.
Template *aliasTemplateFrom(ClassOrNamespace *from, const Name *name, ClassOrNamespace **declaring)
{
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        ClassOrNamespace *scope = qualified->base() ? from->lookupType(qualified->base())
                                                    : from->globalBinding();
        if (!scope || !qualified->name() || !qualified->name()->asTemplateNameId())
            return nullptr;
        *declaring = scope;
        return aliasTemplate(scope, qualified->name());
    }
    QSet<ClassOrNamespace *> met;
    for (ClassOrNamespace *b = from; b && !met.contains(b); b = b->parent()) {
        met.insert(b);
        if (Template *alias = aliasTemplate(b, name)) {
            *declaring = b;
            return alias;
        }
    }
    return nullptr;
}

// The bindings a partial specialization's patterns and the template-id's
// arguments are written in, so that alias templates among them (void_t<...>)
// are compared by the types they stand for.
struct PatternScopes
{
    ClassOrNamespace *pattern = nullptr;
    // Where the template-id was asked for, then the primary template, whose
    // default arguments the template-id may have been completed with.
    ClassOrNamespace *arguments[2] = {nullptr, nullptr};
    // The primary template's parameters that take a value.
    QVector<bool> values;
    // Whether a value the model cannot tell fits any constant.
    bool guessValues = false;
};

// Matches the argument patterns of a partial specialization, such as
// U<T[], D> or F<R(A)>, against a template-id's arguments and deduces the
// specialization's parameters from them. A pattern counts its shapes, so
// that of two fitting ones the more specialized is told.
class PatternMatch
{
public:
    explicit PatternMatch(Template *templ, const PatternScopes *scopes = nullptr)
        : m_templ(templ), m_deduced(templ->templateParameterCount()), m_scopes(scopes)
    {}

    bool match(FullySpecifiedType pattern, FullySpecifiedType argument)
    {
        // Values (a bool parameter's true) are not evaluated: any fits any.
        if (!pattern.isValid() && !argument.isValid())
            return true;
        if (!pattern.isValid() || !argument.isValid())
            return false;
        if (m_scopes) {
            pattern = withoutAlias(pattern, m_scopes->pattern, &m_requirements);
            for (ClassOrNamespace *scope : m_scopes->arguments) {
                const FullySpecifiedType reduced = withoutAlias(argument, scope, nullptr);
                if (reduced != argument) {
                    argument = reduced;
                    break;
                }
            }
        }
        const int index = parameterIndex(m_templ, pattern);
        if (index >= 0)
            return deduce(index, pattern, argument);
        if (pattern.isConst() != argument.isConst()
                || pattern.isVolatile() != argument.isVolatile()) {
            return false;
        }
        ++m_shapes;
        if (const PointerType *pointer = pattern->asPointerType()) {
            const PointerType *other = argument->asPointerType();
            return other && match(pointer->elementType(), other->elementType());
        }
        if (const ReferenceType *reference = pattern->asReferenceType()) {
            const ReferenceType *other = argument->asReferenceType();
            return other && other->isRvalueReference() == reference->isRvalueReference()
                   && match(reference->elementType(), other->elementType());
        }
        if (const ArrayType *array = pattern->asArrayType()) {
            const ArrayType *other = argument->asArrayType();
            return other && match(array->elementType(), other->elementType());
        }
        if (Function *function = pattern->asFunctionType())
            return matchFunction(function, argument->asFunctionType());
        if (const TemplateNameId *instance = templateIdOf(pattern)) {
            const TemplateNameId *other = templateIdOf(argument);
            if (!other || !sameName(instance, other))
                return false;
            const int count = instance->templateArgumentCount();
            // A last parameter before more arguments is a pack
            // (tuple<Elements...>, tuple<Head, Tail...>); one deduced type
            // holds only the first of them.
            const bool pack = count > 0 && count < other->templateArgumentCount()
                    && parameterIndex(m_templ, instance->templateArgumentAt(count - 1)) >= 0;
            if (count != other->templateArgumentCount() && !pack)
                return false;
            for (int i = 0; i < count; ++i) {
                if (!match(instance->templateArgumentAt(i), other->templateArgumentAt(i)))
                    return false;
            }
            return true;
        }
        return pattern.match(argument);
    }

    // The deduced arguments in the parameters' order; empty while one is open.
    QVector<FullySpecifiedType> deduced() const
    {
        for (const FullySpecifiedType &argument : m_deduced) {
            if (!argument.isValid())
                return {};
        }
        return m_deduced;
    }
    int shapes() const { return m_shapes; }

    // A pattern for a value: one of the specialization's own value
    // parameters takes the argument; a constant fits the argument of its
    // value. An unevaluated expression fits a constant where the primary
    // template has no definition to fall back on; else the types are
    // compared, so an unevaluated value fits an unevaluated one.
    bool matchValue(const FullySpecifiedType &pattern, const FullySpecifiedType &argument)
    {
        const int index = parameterIndex(m_templ, pattern, true);
        if (index >= 0) {
            if (!argument.isValid())
                return false;
            const FullySpecifiedType &earlier = m_deduced.at(index);
            if (earlier.isValid())
                return earlier == argument || sameValue(earlier, argument);
            m_deduced[index] = argument;
            return true;
        }
        if (m_scopes) {
            const std::optional<qint64> expected = constantValue(pattern, m_scopes->pattern);
            const std::optional<qint64> given = argumentValue(argument);
            if (expected && given) {
                ++m_shapes;
                return *expected == *given;
            }
            // An expression the model cannot tell fits a constant, as it
            // did when neither kept a value.
            if (expected && m_scopes->guessValues && isUnnamedArgument(argument))
                return true;
        }
        return match(pattern, argument);
    }

    // The arguments of the aliases in the patterns: a specialization fits
    // only where they name types for the deduced parameters.
    const QVector<FullySpecifiedType> &requirements() const { return m_requirements; }

private:
    std::optional<qint64> argumentValue(const FullySpecifiedType &argument) const
    {
        for (ClassOrNamespace *scope : m_scopes->arguments) {
            if (const std::optional<qint64> value = constantValue(argument, scope))
                return value;
        }
        return {};
    }

    bool sameValue(const FullySpecifiedType &a, const FullySpecifiedType &b) const
    {
        if (!m_scopes)
            return false;
        const std::optional<qint64> first = argumentValue(a);
        const std::optional<qint64> second = argumentValue(b);
        return first && second && *first == *second;
    }

    // The type an alias template-id stands for, written at from; the type
    // itself for any other. The alias's arguments go to requirements.
    static FullySpecifiedType withoutAlias(const FullySpecifiedType &type, ClassOrNamespace *from,
                                           QVector<FullySpecifiedType> *requirements)
    {
        const NamedType *named = validNamedType(type);
        const TemplateNameId *id = templateIdOf(type);
        ClassOrNamespace *declaring = nullptr;
        Template *alias = id && from ? aliasTemplateFrom(from, named->name(), &declaring)
                                     : nullptr;
        if (!alias)
            return type;
        const FullySpecifiedType aliased = aliasedType(declaring, alias, id);
        if (!aliased.isValid())
            return type;
        if (requirements) {
            for (int i = 0; i < id->templateArgumentCount(); ++i)
                requirements->append(id->templateArgumentAt(i));
        }
        FullySpecifiedType result = aliased;
        result.setFlags(aliased.flags() | type.qualifiedType().flags());
        return result;
    }

    // cv-qualifiers written on the parameter are the argument's, not its own.
    bool deduce(int index, const FullySpecifiedType &pattern, const FullySpecifiedType &argument)
    {
        if ((pattern.isConst() && !argument.isConst())
                || (pattern.isVolatile() && !argument.isVolatile())) {
            return false;
        }
        FullySpecifiedType value = argument;
        if (pattern.isConst())
            value.setConst(false);
        if (pattern.isVolatile())
            value.setVolatile(false);
        const FullySpecifiedType &earlier = m_deduced.at(index);
        if (earlier.isValid())
            return earlier.isConst() == value.isConst() && earlier.match(value);
        m_deduced[index] = value;
        return true;
    }

    bool matchFunction(Function *pattern, Function *function)
    {
        const int count = pattern->argumentCount();
        // A last parameter expanding a pack (R(Args...)) takes one or more
        // parameters; its one deduced type holds only the first of them.
        const bool pack = count > 0 && pattern->isVariadic()
                && parameterIndex(m_templ, pattern->argumentAt(count - 1)->type()) >= 0;
        if (!function || function->argumentCount() < count
                || (function->argumentCount() != count && !pack)
                || !match(pattern->returnType(), function->returnType())) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!match(pattern->argumentAt(i)->type(), function->argumentAt(i)->type()))
                return false;
        }
        return true;
    }

    Template *m_templ;
    QVector<FullySpecifiedType> m_deduced;
    const PatternScopes *m_scopes;
    QVector<FullySpecifiedType> m_requirements;
    int m_shapes = 0;
};

// Whether a type names something for the arguments put in, as substitution
// would tell: X::type needs X to declare a member type of that name. What
// cannot be told, such as a decltype, counts as missing.
bool namesAType(const FullySpecifiedType &type, ClassOrNamespace *from, int depth = 0)
{
    if (!type.isValid() || depth > 8)
        return false;
    if (const PointerType *pointer = type->asPointerType())
        return namesAType(pointer->elementType(), from, depth + 1);
    if (const ReferenceType *reference = type->asReferenceType())
        return namesAType(reference->elementType(), from, depth + 1);
    if (const ArrayType *array = type->asArrayType())
        return namesAType(array->elementType(), from, depth + 1);
    const NamedType *named = type->asNamedType();
    if (!named)
        return true;
    const Name *name = named->name();
    if (name->isNameId())
        return true;
    if (name->isTemplateNameId())
        return from->lookupType(name) != nullptr;
    const QualifiedNameId *qualified = name->asQualifiedNameId();
    if (!qualified || !qualified->name())
        return false;
    ClassOrNamespace *scope = qualified->base() ? from->lookupType(qualified->base())
                                                : from->globalBinding();
    if (!scope)
        return false;
    const Name *member = qualified->name();
    if (!member->isNameId() && !member->isTemplateNameId())
        return false;
    if (scope->memberType(member))
        return true;
    for (const LookupItem &item : scope->lookup(member)) {
        Symbol *declaration = item.declaration();
        if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
            declaration = templ->declaration();
        if (declaration && (declaration->isTypedef() || declaration->asClass()
                            || declaration->asEnum() || declaration->asForwardClassDeclaration())) {
            return true;
        }
    }
    return false;
}

// Whether a name in the type, or in the qualifier of its name, is a
// template-id of one of the template's parameters, such as Op<Args...>.
bool namesParameterInstance(const FullySpecifiedType &type, Template *templ)
{
    const NamedType *named = validNamedType(type);
    for (const Name *name = named ? named->name() : nullptr; name;) {
        const QualifiedNameId *qualified = name->asQualifiedNameId();
        const Name *last = qualified ? qualified->name() : name;
        if (last && last->isTemplateNameId()) {
            for (int i = 0; i < templ->templateParameterCount(); ++i) {
                if (sameName(templ->templateParameterAt(i)->name(), last))
                    return true;
            }
        }
        name = qualified ? qualified->base() : nullptr;
    }
    return false;
}

// Partial specializations whose aliases' arguments are being told, so that
// one whose telling leads back to it ends.
thread_local QSet<QPair<ClassOrNamespace *, const TemplateNameId *>> requirementsInProgress;

// Whether the types a partial specialization's aliases take name types for
// the deduced parameters.
bool requirementsMet(Template *templ, const TemplateNameId *templateId,
                     const QVector<FullySpecifiedType> &deduced,
                     const QVector<FullySpecifiedType> &requirements, const PatternScopes &scopes)
{
    Control *control = scopes.pattern->control().data();
    const TemplateNameId *arguments = control->templateNameId(
            templateId->identifier(), false, deduced.constData(), deduced.size());
    Subst subst(control);
    Clone cloner(control);
    bindTemplateArguments(&subst, &cloner, templ, arguments);
    for (const FullySpecifiedType &required : requirements) {
        // An instance of a template template parameter cannot be told.
        if (namesParameterInstance(required, templ))
            return false;
        const FullySpecifiedType type = cloner.copyType(required, &subst);
        const auto names = [&type](ClassOrNamespace *scope) {
            return scope && namesAType(type, scope);
        };
        if (!std::any_of(std::begin(scopes.arguments), std::end(scopes.arguments), names))
            return false;
    }
    return true;
}

// The arguments a partial specialization's parameters take from templateId,
// in the parameters' order (Traits<Alloc<T>, B> from Traits<Alloc<int>, char>
// gives int, char); empty when templateId does not fit its patterns. With
// the scopes, aliases compare as what they stand for, and the types the
// patterns' aliases name must exist for the deduced parameters.
QVector<FullySpecifiedType> deducedArguments(Template *templ, const TemplateNameId *templateId,
                                             int *shapes = nullptr,
                                             const PatternScopes *scopes = nullptr)
{
    const TemplateNameId *pattern = templ->name() ? templ->name()->asTemplateNameId() : nullptr;
    if (!pattern || pattern->templateArgumentCount() != templateId->templateArgumentCount())
        return {};
    PatternMatch match(templ, scopes);
    for (int i = 0; i < pattern->templateArgumentCount(); ++i) {
        const FullySpecifiedType &argument = templateId->templateArgumentAt(i);
        const bool fits = scopes && scopes->values.value(i)
                ? match.matchValue(pattern->templateArgumentAt(i), argument)
                : match.match(pattern->templateArgumentAt(i), argument);
        if (!fits)
            return {};
    }
    const QVector<FullySpecifiedType> deduced = match.deduced();
    if (deduced.isEmpty() || match.requirements().isEmpty() || !scopes) {
        if (shapes)
            *shapes = match.shapes();
        return deduced;
    }
    // Telling whether they exist may come back to the same choice: then it
    // does not fit, as the compiler would find the type incomplete.
    const QPair<ClassOrNamespace *, const TemplateNameId *> key(scopes->pattern, templateId);
    if (requirementsInProgress.contains(key))
        return {};
    requirementsInProgress.insert(key);
    const bool met = requirementsMet(templ, templateId, deduced, match.requirements(), *scopes);
    requirementsInProgress.remove(key);
    if (!met)
        return {};
    if (shapes)
        *shapes = match.shapes();
    return deduced;
}

Template *templateOf(Symbol *symbol)
{
    Scope *enclosing = symbol->enclosingScope();
    return enclosing ? enclosing->asTemplate() : nullptr;
}

// Of the partial specializations that templateId fits, the most specialized,
// with the arguments its parameters take; the first in map order among equals.
// fits, where given, counts those it fits.
ClassOrNamespace *partialSpecialization(const TemplateNameId *templateId,
                                        const ClassOrNamespace::Specializations &specializations,
                                        PatternScopes scopes,
                                        QVector<FullySpecifiedType> *bestArguments,
                                        int *fits = nullptr)
{
    ClassOrNamespace *best = nullptr;
    int bestShapes = -1;
    for (const auto &entry : specializations) {
        if (entry.first->templateArgumentCount() != templateId->templateArgumentCount())
            continue;
        scopes.pattern = entry.second;
        for (Symbol *symbol : entry.second->symbols()) {
            Template *templ = symbol->asClass() ? templateOf(symbol) : nullptr;
            if (!templ || templ->templateParameterCount() == 0)
                continue;
            int shapes = 0;
            QVector<FullySpecifiedType> arguments
                    = deducedArguments(templ, templateId, &shapes, &scopes);
            if (arguments.isEmpty())
                continue;
            if (fits)
                ++*fits;
            if (shapes > bestShapes) {
                best = entry.second;
                bestShapes = shapes;
                *bestArguments = std::move(arguments);
            }
            break;
        }
    }
    return best;
}

// Whether a template parameter, a type or a value, has a default argument.
bool hasDefault(Symbol *parameter)
{
    if (parameter->asTypenameArgument())
        return parameter->type().isValid();
    const Argument *value = parameter->asArgument();
    return value && value->hasInitializer();
}

// The template-id with the primary template's default arguments added for
// the parameters it leaves out: a partial specialization is chosen by all of
// them. The same object when none is added.
const TemplateNameId *withDefaultArguments(const TemplateNameId *templateId,
                                           ClassOrNamespace *primary, Control *control)
{
    Template *templ = nullptr;
    for (Symbol *symbol : primary->symbols()) {
        Template *candidate = templateOf(symbol);
        if (candidate && candidate->templateParameterCount() > templateId->templateArgumentCount()
                && hasDefault(candidate->templateParameterAt(
                                  templateId->templateArgumentCount()))) {
            templ = candidate;
            break;
        }
    }
    if (!templ)
        return templateId;
    Subst subst(control);
    Clone cloner(control);
    QVector<FullySpecifiedType> arguments;
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        Symbol *parameter = templ->templateParameterAt(i);
        const bool given = i < templateId->templateArgumentCount();
        // A parameter pack or one without a default ends the arguments.
        if (!given && !hasDefault(parameter))
            break;
        // A value's default counts with its value where that can be told,
        // from the earlier arguments and the template's scope.
        FullySpecifiedType argument;
        if (given) {
            argument = templateId->templateArgumentAt(i);
        } else if (parameter->asTypenameArgument()) {
            argument = cloner.copyType(parameter->type(), &subst);
        } else if (const Argument *value = parameter->asArgument()) {
            if (const std::optional<qint64> known
                    = constantValue(value->initializer(), primary, &subst)) {
                argument = constantArgument(control, *known);
            }
        }
        const TypenameArgument *typeParameter = parameter->asTypenameArgument();
        if (parameter->name() && typeParameter)
            bindTypeParameter(&subst, &cloner, typeParameter, argument);
        else if (parameter->name() && argument.isValid())
            subst.bind(cloner.copyName(parameter->name(), nullptr), argument);
        arguments.append(argument);
    }
    if (arguments.size() <= templateId->templateArgumentCount())
        return templateId;
    return control->templateNameId(templateId->identifier(), templateId->isSpecialization(),
                                   arguments.constData(), arguments.size());
}

// Which of the primary template's parameters take a value; empty when none
// does.
QVector<bool> valueParameters(ClassOrNamespace *primary)
{
    for (Symbol *symbol : primary->symbols()) {
        Template *templ = templateOf(symbol);
        if (!templ)
            continue;
        QVector<bool> values(templ->templateParameterCount());
        bool any = false;
        for (int i = 0; i < values.size(); ++i) {
            values[i] = templ->templateParameterAt(i)->asArgument() != nullptr;
            any = any || values[i];
        }
        return any ? values : QVector<bool>();
    }
    return {};
}

// The template-id with the values the model can tell written as numbers, so
// that equal values make one key and one instance; allKnown tells whether
// every value was told. The same object when none is rewritten.
const TemplateNameId *withEvaluatedValues(const TemplateNameId *templateId,
                                          const QVector<bool> &values, ClassOrNamespace *from,
                                          Control *control, bool *allKnown)
{
    *allKnown = true;
    QVector<FullySpecifiedType> arguments;
    bool changed = false;
    for (int i = 0; i < templateId->templateArgumentCount(); ++i) {
        FullySpecifiedType argument = templateId->templateArgumentAt(i);
        if (values.value(i)) {
            if (const std::optional<qint64> known = constantValue(argument, from)) {
                const FullySpecifiedType number = constantArgument(control, *known);
                changed = changed || number != argument;
                argument = number;
            } else {
                *allKnown = false;
            }
        }
        arguments.append(argument);
    }
    if (!changed)
        return templateId;
    return control->templateNameId(templateId->identifier(), templateId->isSpecialization(),
                                   arguments.constData(), arguments.size());
}

bool sameArgumentType(const FullySpecifiedType &a, const FullySpecifiedType &b)
{
    return a == b || (a.qualifiedType().flags() == b.qualifiedType().flags() && a.isValid()
                      && b.isValid() && a.match(b));
}

// The explicit specialization for templateId's arguments, its types compared
// by shape and its values by what they are. decided is false where the value
// of a specialization whose types fit cannot be told: then the choice is left
// to the specialization table's keys as written.
ClassOrNamespace *explicitSpecializationByValue(
        const TemplateNameId *templateId, const QVector<bool> &values,
        const ClassOrNamespace::Specializations &specializations, bool *decided)
{
    *decided = true;
    for (const auto &entry : specializations) {
        const TemplateNameId *key = entry.first;
        if (key->templateArgumentCount() != templateId->templateArgumentCount())
            continue;
        bool isExplicit = false;
        for (Symbol *symbol : entry.second->symbols()) {
            Template *templ = templateOf(symbol);
            if (symbol->asClass() && (!templ || templ->templateParameterCount() == 0))
                isExplicit = true;
        }
        if (!isExplicit)
            continue;
        bool typesFit = true;
        for (int i = 0; typesFit && i < key->templateArgumentCount(); ++i) {
            if (!values.value(i))
                typesFit = sameArgumentType(key->templateArgumentAt(i),
                                            templateId->templateArgumentAt(i));
        }
        if (!typesFit)
            continue;
        bool same = true;
        for (int i = 0; same && i < key->templateArgumentCount(); ++i) {
            if (!values.value(i))
                continue;
            const std::optional<qint64> theirs = constantValue(key->templateArgumentAt(i),
                                                               entry.second);
            const std::optional<qint64> mine = constantValue(templateId->templateArgumentAt(i),
                                                             nullptr);
            if (!theirs || !mine) {
                *decided = false;
                same = false;
            } else {
                same = *theirs == *mine;
            }
        }
        if (same)
            return entry.second;
    }
    return nullptr;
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

const TemplateNameId *withResolvedArguments(const TemplateNameId *templateId,
                                            ClassOrNamespace *origin, Control *control);

// How deep typedef targets are being followed into the arguments they name.
thread_local int typedefArgumentDepth = 0;

// The type with the typedef-named arguments of the template-id it ends in
// replaced, as seen from the binding that wrote it.
FullySpecifiedType withResolvedArguments(const FullySpecifiedType &type,
                                         const QualifiedNameId *qualified,
                                         const TemplateNameId *templateId,
                                         ClassOrNamespace *from)
{
    constexpr int maxDepth = 4;
    if (typedefArgumentDepth >= maxDepth || templateId->templateArgumentCount() == 0)
        return type;
    Control *control = from->control().data();
    ++typedefArgumentDepth;
    const TemplateNameId *resolved = withResolvedArguments(templateId, from, control);
    --typedefArgumentDepth;
    if (resolved == templateId)
        return type;
    const Name *name = resolved;
    if (qualified)
        name = control->qualifiedNameId(qualified->base(), resolved);
    FullySpecifiedType result = type;
    result.setType(control->namedType(name));
    return result;
}

FullySpecifiedType typedefTarget(FullySpecifiedType type, ClassOrNamespace *from);

// How deep the elements of typedefs' references and pointers are followed.
thread_local int typedefElementDepth = 0;

// A reference or pointer type with its element followed through typedefs
// from the binding; anything else as it is.
FullySpecifiedType withElementFollowed(const FullySpecifiedType &type, ClassOrNamespace *from)
{
    constexpr int maxDepth = 4;
    const ReferenceType *reference = type->asReferenceType();
    const PointerType *pointer = type->asPointerType();
    if ((!reference && !pointer) || typedefElementDepth >= maxDepth)
        return type;
    Control *control = from->control().data();
    ++typedefElementDepth;
    const FullySpecifiedType element = typedefTarget(
            reference ? reference->elementType() : pointer->elementType(), from);
    --typedefElementDepth;
    FullySpecifiedType result = type;
    if (reference)
        result.setType(control->referenceType(element, reference->isRvalueReference()));
    else
        result.setType(control->pointerType(element));
    return result;
}

// The type a typedef-named template argument stands for, followed from the
// binding that wrote it: inside an instance such a name means something only
// there, so as a key or for choosing a specialization it must be replaced.
// So must the typedefs among the arguments of an instance it names.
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
            if (!alias) {
                if (insideInstance(from)) {
                    type = withResolvedArguments(type, named->name()->asQualifiedNameId(),
                                                 aliasId, from);
                }
                break;
            }
            if (visited.contains(alias))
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
        // A reference or pointer names its element as the typedef's scope
        // sees it (value_type &): that is followed from there.
        if (!validNamedType(typedefDeclaration->type())) {
            type = withElementFollowed(typedefDeclaration->type(), found ? found : from);
            break;
        }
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

// Template-ids whose typedef-named arguments are being replaced, with the
// binding they are seen from.
thread_local QSet<QPair<ClassOrNamespace *, const TemplateNameId *>> argumentsInResolution;

// Typedefs of instances being followed, so that one naming itself ends.
thread_local QSet<QPair<ClassOrNamespace *, const Name *>> typedefsInProgress;

// The binding of the instance that a typedef member of the binding's classes
// names, looked up from the binding; null when there is no such typedef. A
// member type of a qualifier (typename base::traits) counts too: the
// qualifier may be an instance as the binding sees it.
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
        const QualifiedNameId *qualified = named ? named->name()->asQualifiedNameId() : nullptr;
        if (!named || (!target && !(qualified && qualified->base()))
                || (target && target == current->templateId())) {
            return nullptr;
        }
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
    const TemplateNameId *templateId = name->asTemplateNameId();
    const bool expandedInstance = !templateId && m_templateId && m_factory->expandTemplates();
    auto found = m_classOrNamespaces.find(name);
    bool retypedHere = false;
    if (found == m_classOrNamespaces.end()) {
        // The binder finds nothing for a typedef of a template parameter's
        // instance (Map<Key, T>); the typedef's clone names it.
        ClassOrNamespace *retyped = expandedInstance ? typedefInstance(this, name, this)
                                                     : nullptr;
        if (!retyped)
            return nullptr;
        if (retyped == this)
            return retyped;
        found = m_classOrNamespaces.emplace(name, retyped).first;
        retypedHere = true;
    }

    ClassOrNamespace *reference = found->second;

    // The binder made a typedef's instance with this template's parameters
    // and typedefs left in; in an expanded instance the typedef's clone
    // names the right one.
    if (expandedInstance && !retypedHere) {
        if (ClassOrNamespace *retyped = typedefInstance(this, name, reference)) {
            // A typedef naming the instance itself stays out of its own table.
            if (retyped != this)
                found->second = retyped;
            reference = retyped;
        }
    }
    ClassOrNamespace *byName = reference;
    // With the default arguments where a partial specialization is chosen.
    const TemplateNameId *completeId = templateId;
    // What the parameters of the partial specialization chosen take.
    QVector<FullySpecifiedType> deduced;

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

        // Resolving an argument may ask for this template-id again from there,
        // through a member typedef of an instance it names (iterator_traits
        // of an iterator whose value_type is the argument's): once is enough.
        const QPair<ClassOrNamespace *, const TemplateNameId *> resolving(origin, templateId);
        if (origin && origin != this && insideInstance(origin)
                && !argumentsInResolution.contains(resolving)) {
            argumentsInResolution.insert(resolving);
            templateId = withResolvedArguments(templateId, origin, m_control.data());
            argumentsInResolution.remove(resolving);
        }
        const QVector<bool> values = valueParameters(reference);
        bool valuesKnown = false;
        if (!values.isEmpty()) {
            templateId = withEvaluatedValues(templateId, values, origin ? origin : this,
                                             m_control.data(), &valuesKnown);
        }
        completeId = templateId;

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
        // By value, and by the shape of types that are equal but not one
        // object, such as function types.
        const bool compare = valuesKnown
                || (values.isEmpty() && specialization == reference->m_specializations.end());
        bool decided = false;
        ClassOrNamespace *byValue = compare
                ? explicitSpecializationByValue(templateId, values, reference->m_specializations,
                                                &decided)
                : nullptr;
        if (byValue) {
            reference = byValue;
        } else if (!decided && specialization != reference->m_specializations.end()) {
            reference = specialization->second;
        } else if (!reference->m_specializations.empty()) {
            completeId = withDefaultArguments(templateId, reference, m_control.data());
            PatternScopes scopes;
            scopes.arguments[0] = origin ? origin : this;
            scopes.arguments[1] = reference;
            scopes.values = values;
            const QList<Symbol *> primarySymbols = reference->symbols();
            scopes.guessValues = std::none_of(primarySymbols.begin(), primarySymbols.end(),
                                              [](Symbol *s) { return s->asClass(); });
            ClassOrNamespace *partial = partialSpecialization(
                        completeId, reference->m_specializations, scopes, &deduced);
            if (!partial && !scopes.guessValues) {
                // A value the model cannot tell, such as a trait's default,
                // is guessed where that leaves one specialization: the
                // library's helpers have one for the usual case.
                scopes.guessValues = true;
                int fits = 0;
                QVector<FullySpecifiedType> guessed;
                partial = partialSpecialization(completeId, reference->m_specializations,
                                                scopes, &guessed, &fits);
                if (fits == 1)
                    deduced = guessed;
                else
                    partial = nullptr;
            }
            if (partial)
                reference = partial;
        }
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
        if (deduced.isEmpty())
            deduced = deducedArguments(templ, completeId);
        if (!deduced.isEmpty()) {
            arguments = m_control->templateNameId(templateId->identifier(), false,
                                                  deduced.constData(), deduced.size());
        } else if (templ->templateParameterCount() > arguments->templateArgumentCount()
                   && !hasDefault(templ->templateParameterAt(arguments->templateArgumentCount()))) {
            // The defaults may be given on a forward declaration only.
            arguments = withDefaultArguments(arguments, reference, m_control.data());
        }

        Subst subst(m_control.data());
        if (m_factory->expandTemplates()) {
            Clone cloner(m_control.data());
            bindTemplateArguments(&subst, &cloner, templ, arguments);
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
        const bool clone = needsInstantiation(nestedSymbols);
        // A member template's instances are kept in its binding and look
        // names up through its parent: shared by every instance of the
        // enclosing template, they would all see the last one's members.
        if (clone || isMemberTemplate(nestedSymbols, enclosingTemplateClass->symbols())) {
            nestedInstantiation = m_factory->allocClassOrNamespace(nested);
            nestedInstantiation->m_enums.append(nested->enums());
            nestedInstantiation->m_usings.append(nested->usings());
            nestedInstantiation->m_instantiationOrigin = nested;
            if (clone) {
                appendClones(nestedInstantiation, nestedSymbols, &m_cloner, &m_subst, false);
            } else {
                nestedInstantiation->m_symbols.append(nestedSymbols);
                nestedInstantiation->m_specializations = nested->m_specializations;
                nestedInstantiation->m_rootClass = nested->m_rootClass;
            }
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

// A class template declared in one of the enclosing classes, not one a
// member typedef names.
bool ClassOrNamespace::NestedTypeInstantiator::isMemberTemplate(
        const QList<Symbol *> &symbols, const QList<Symbol *> &enclosingClasses)
{
    return std::any_of(symbols.begin(), symbols.end(), [&](Symbol *symbol) {
        const Class *clazz = symbol->asClass();
        const Template *templ = clazz && clazz->enclosingScope()
                ? clazz->enclosingScope()->asTemplate() : nullptr;
        return templ && enclosingClasses.contains(templ->enclosingScope());
    });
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
