/*
 * Orders the functions a called name may mean by how well they take the typed arguments. Lookup
 * results become functions, templates through deduction and instantiation; those that cannot take
 * the argument count drop out, and where two or more remain they are scored argument by argument
 * and sorted. Scoring looks through typedefs to base classes, converting constructors and
 * conversion operators. The same deduction completes a class template's name written without
 * arguments, and the same scoring sorts the meanings of one argument. Arguments must be typed
 * beforehand: an empty list marks one of unknown type, which counts neither for nor against a
 * candidate.
 */
#include "resolveexpression.h"

#include "ast.h"
#include "classornamespace.h"
#include "control.h"
#include "createbindings.h"
#include "literals.h"
#include "lookupbudget.h"
#include "lookupcontext.h"
#include "names.h"
#include "symbols.h"
#include "types.h"

#include <QSet>

#include <algorithm>
#include <cstring>

// The overload rule: which of the functions a call names takes its
// arguments best, function templates deduced from them.

namespace CPlusPlus {

namespace {

// Compares by name alone and does not ask what kind of parameter it is, so a value or template
// parameter is found as well as a type parameter.
bool isParameterOf(const Name *name, Template *templ)
{
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        if (sameName(templ->templateParameterAt(i)->name(), name))
            return true;
    }
    return false;
}

// Declared ahead because the two walks call each other: a type leads to the name it is written
// with, and a template-id's name leads back to the types of its arguments. They share one depth
// count.
bool nameDependsOnParameters(const Name *name, Template *templ, int depth);

// Whether a type is written with one of the template's parameters.
bool typeDependsOnParameters(const FullySpecifiedType &type, Template *templ, int depth = 0)
{
    // The depth grows with each step of either walk, which bounds the recursion. T behind seven
    // pointers is still found, its name being looked at with depth 8; behind eight it counts as
    // independent of the template.
    if (depth > 8 || !type.isValid())
        return false;
    if (const PointerType *pointer = type->asPointerType())
        return typeDependsOnParameters(pointer->elementType(), templ, depth + 1);
    if (const ReferenceType *reference = type->asReferenceType())
        return typeDependsOnParameters(reference->elementType(), templ, depth + 1);
    if (const ArrayType *array = type->asArrayType())
        return typeDependsOnParameters(array->elementType(), templ, depth + 1);
    if (const NamedType *named = type->asNamedType())
        return nameDependsOnParameters(named->name(), templ, depth + 1);
    if (const PointerToMemberType *member = type->asPointerToMemberType()) {
        return nameDependsOnParameters(member->memberName(), templ, depth + 1)
               || typeDependsOnParameters(member->elementType(), templ, depth + 1);
    }
    // Reached for pointers to functions too, through the pointer branch above: R (*)(int) depends
    // through its return type, void (*)(T) through its parameter.
    if (Function *function = type->asFunctionType()) {
        if (typeDependsOnParameters(function->returnType(), templ, depth + 1))
            return true;
        for (int i = 0; i < function->argumentCount(); ++i) {
            Symbol *argument = function->argumentAt(i);
            if (argument && typeDependsOnParameters(argument->type(), templ, depth + 1))
                return true;
        }
    }
    return false;
}

bool nameDependsOnParameters(const Name *name, Template *templ, int depth)
{
    if (!name || depth > 8)
        return false;
    // Both halves count: T::value_type depends through its base and X::rebind<T> through its last
    // component. A name written from the global scope may have a null base, which the check above
    // answers with false.
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        return nameDependsOnParameters(qualified->base(), templ, depth + 1)
               || nameDependsOnParameters(qualified->name(), templ, depth + 1);
    }
    // X<T> depends through its argument and X<int> does not. The template's own name is not
    // compared with the parameters.
    if (const TemplateNameId *templateId = name->asTemplateNameId()) {
        for (int i = 0; i < templateId->templateArgumentCount(); ++i) {
            if (typeDependsOnParameters(templateId->templateArgumentAt(i), templ, depth + 1))
                return true;
        }
        return false;
    }
    // Operator, destructor and conversion names end here with false, as they are not plain
    // identifiers.
    return name->isNameId() && isParameterOf(name, templ);
}

} // namespace

bool ResolveExpression::dependsOnParameters(const FullySpecifiedType &type, Template *templ)
{
    return typeDependsOnParameters(type, templ);
}

// Null goes in and out, so callers can hand over the outcome of a failed instantiation without
// testing it. A class template gives null as well, which is how callers tell a template that
// cannot be called.
Function *ResolveExpression::templateFunction(Template *templ)
{
    Symbol *declaration = templ ? templ->declaration() : nullptr;
    if (!declaration)
        return nullptr;
    if (Function *function = declaration->asFunction())
        return function;
    // A function template declared without a body.
    return declaration->asDeclaration() ? declaration->type()->asFunctionType() : nullptr;
}

namespace {

// A parameter's type naming an instance of a class template, pair<A, B> or
// std::pair<A, B>, not a member template of a class the template's
// parameters name (typename T::template rebind<U>).
const TemplateNameId *classTemplateInstance(const FullySpecifiedType &type, Template *templ)
{
    const NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    if (!named)
        return nullptr;
    const Name *name = named->name();
    const QualifiedNameId *qualified = name->asQualifiedNameId();
    // Walks the qualifiers from the innermost outward: for std::chrono::duration<R> first chrono,
    // then std. A qualifier that is a template-id or one of the template's parameters refuses the
    // whole name, since the class it leads to depends on what is deduced.
    for (const Name *qualifier = qualified ? qualified->base() : nullptr; qualifier;) {
        const QualifiedNameId *outer = qualifier->asQualifiedNameId();
        const Name *part = outer ? outer->name() : qualifier;
        if (!part || !part->isNameId() || (templ && isParameterOf(part, templ)))
            return nullptr;
        qualifier = outer ? outer->base() : nullptr;
    }
    const Name *last = qualified ? qualified->name() : name;
    const TemplateNameId *instance = last ? last->asTemplateNameId() : nullptr;
    // A template-id whose own name is one of the parameters (a template template parameter) names
    // no particular class template, so it is refused too.
    return instance && !(templ && isParameterOf(instance, templ)) ? instance : nullptr;
}

// The last component of a named type's name as a template-id.
const TemplateNameId *templateIdOfNamed(const FullySpecifiedType &type)
{
    const NamedType *named = type.isValid() ? type->asNamedType() : nullptr;
    const Name *name = named ? named->name() : nullptr;
    // Dropping the qualifier lets std::pair<A, B> in a parameter meet pair<int, char> in an
    // argument's type; deduction then compares the last components alone.
    if (const QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr)
        name = qualified->name();
    return name ? name->asTemplateNameId() : nullptr;
}

// Deduces the template's type parameters that a formal parameter type
// written with them takes from an actual argument type: T, T *, T &,
// const T &, X<T> and what nests of them.
void deduceFrom(Control *control, Template *templ, const FullySpecifiedType &formalType,
                const FullySpecifiedType &actualType, QVector<FullySpecifiedType> *deduced,
                int depth = 0)
{
    // Giving up here is no failure: the parameter merely stays open in deduced, and the callers
    // decide what an open slot means.
    if (depth > 8 || !formalType.isValid() || !actualType.isValid())
        return;
    // References come off both sides first, so T, T & and T && deduce alike. Whether the reference
    // can bind the argument is checked later, in bindsValueCategory.
    const FullySpecifiedType formal = formalType.simplified();
    FullySpecifiedType actual = actualType.simplified();
    if (const NamedType *named = formal->asNamedType()) {
        if (named->name()->isNameId()) {
            for (int i = 0; i < templ->templateParameterCount(); ++i) {
                Symbol *parameter = templ->templateParameterAt(i);
                // A type parameter is what a type can be deduced for; a value parameter of the
                // same name is passed over and stays open.
                if (!parameter->asTypenameArgument() || !parameter->name()
                        || !sameName(parameter->name(), named->name())) {
                    continue;
                }
                // const T & binds T to the type without its const.
                if (formal.isConst())
                    actual.setConst(false);
                // The first argument that gives a parameter keeps it, and a later one that
                // disagrees does not undo it. For f(T, T) called with an int and a double, T
                // becomes int; the double then shows up in the scoring as a standard conversion to
                // int.
                if (!deduced->at(i).isValid())
                    (*deduced)[i] = actual;
                return;
            }
            return;
        }
        // Both sides must be written as template-ids of the same name. Typedefs and base classes
        // are not looked through here, so an argument whose type is an alias of pair<int, char>
        // gives nothing to pair<A, B>.
        const TemplateNameId *formalId = templateIdOfNamed(formal);
        const TemplateNameId *actualId = templateIdOfNamed(actual);
        if (!formalId || !actualId || !sameName(formalId, actualId))
            return;
        const int count = qMin(formalId->templateArgumentCount(),
                               actualId->templateArgumentCount());
        // A last parameter taking more arguments than it is is a pack
        // (tuple<Elements...>), which one deduced type cannot hold: it
        // stays open.
        const bool pack = formalId->templateArgumentCount() < actualId->templateArgumentCount()
                && count > 0 && templateIdOfNamed(formalId->templateArgumentAt(count - 1)) == nullptr;
        // pair<A, B> against pair<int, char> walks both arguments. tuple<Es> against tuple<int,
        // char> has count 1 and a pack, so nothing is walked and Es stays open. X<Y<T>> against
        // X<Y<int>, Z> is no pack, because its last formal argument is a template-id, and T
        // becomes int.
        for (int i = 0; i < (pack ? count - 1 : count); ++i) {
            deduceFrom(control, templ, formalId->templateArgumentAt(i),
                       actualId->templateArgumentAt(i), deduced, depth + 1);
        }
        return;
    }
    // An array argument decays: for T * an int[3] gives T = int, just as an int * does. An
    // argument of another kind deduces nothing.
    if (const PointerType *pointer = formal->asPointerType()) {
        if (const PointerType *actualPointer = actual->asPointerType())
            deduceFrom(control, templ, pointer->elementType(), actualPointer->elementType(),
                       deduced, depth + 1);
        else if (const ArrayType *array = actual->asArrayType())
            deduceFrom(control, templ, pointer->elementType(), array->elementType(), deduced,
                       depth + 1);
        return;
    }
    // R (T::*)(Args...): T from the class, the rest from the member's type.
    if (const PointerToMemberType *member = formal->asPointerToMemberType()) {
        const PointerToMemberType *actualMember = actual->asPointerToMemberType();
        if (!actualMember)
            return;
        // The class names are wrapped as named types so that they take the same path as other
        // names: a plain T is looked up among the parameters, an X<T> is compared argument by
        // argument.
        deduceFrom(control, templ, control->namedType(member->memberName()),
                   control->namedType(actualMember->memberName()), deduced, depth + 1);
        deduceFrom(control, templ, member->elementType(), actualMember->elementType(), deduced,
                   depth + 1);
        return;
    }
    // R (*)(A) against int (*)(char) arrives here through the pointer branch and gives R = int and
    // A = char. Parameters are paired by position up to the shorter list; a difference in number
    // is left for the scoring to judge.
    if (Function *function = formal->asFunctionType()) {
        Function *actualFunction = actual->asFunctionType();
        if (!actualFunction)
            return;
        deduceFrom(control, templ, function->returnType(), actualFunction->returnType(), deduced,
                   depth + 1);
        const int count = qMin(function->argumentCount(), actualFunction->argumentCount());
        for (int i = 0; i < count; ++i) {
            Symbol *parameter = function->argumentAt(i);
            Symbol *actualParameter = actualFunction->argumentAt(i);
            if (parameter && actualParameter)
                deduceFrom(control, templ, parameter->type(), actualParameter->type(), deduced,
                           depth + 1);
        }
    }
}

} // namespace

// Null comes back only where the template holds no function. When nothing can be deduced or the
// instantiation fails, the function as declared is returned, so the template stays in the running
// and its open parameters are judged by shape.
Function *ResolveExpression::instantiateForCall(Template *templ,
                                                const QList<QList<LookupItem>> &arguments) const
{
    Function *function = templateFunction(templ);
    if (!function)
        return nullptr;
    QVector<FullySpecifiedType> deduced(templ->templateParameterCount());
    bool any = false;
    // The first meaning of each argument is the one deduced from; the others of an overloaded name
    // come into play in the scoring. Untyped arguments are passed over.
    for (int i = 0; i < function->argumentCount() && i < arguments.size(); ++i) {
        Symbol *formal = function->argumentAt(i);
        if (!formal || arguments.at(i).isEmpty())
            continue;
        deduceFrom(_context.bindings()->control().data(), templ, formal->type(),
                   arguments.at(i).first().type(), &deduced);
    }
    // One filled slot is enough to instantiate. Slots still open are handed over as invalid types,
    // and isUnknownParameter later finds the parameters that kept them.
    for (const FullySpecifiedType &type : qAsConst(deduced))
        any = any || type.isValid();
    if (!any)
        return function;
    Symbol *instance = _context.bindings()->instantiateFunctionTemplate(templ, deduced);
    Template *instanceTemplate = instance ? instance->asTemplate() : nullptr;
    Function *instantiated = templateFunction(instanceTemplate);
    if (!instantiated)
        return function;
    // Looked up from as the template is, so that its declaration's names, a
    // decltype return type's too, are found.
    if (!instantiated->enclosingScope())
        instantiated->setEnclosingScope(function->enclosingScope());
    return instantiated;
}

namespace {

// A member typedef of the class (value_type, mutex_type) stands for what
// it names, so that its constructors' parameters show the class's own.
FullySpecifiedType throughMemberTypedef(Class *klass, const FullySpecifiedType &type)
{
    const FullySpecifiedType ty = type.simplified();
    const NamedType *named = ty.isValid() ? ty->asNamedType() : nullptr;
    // A qualified name or a template-id cannot be a plain member typedef, so it goes back as
    // written.
    if (!named || !named->name()->isNameId())
        return type;
    // In a class with «typedef T value_type;» a parameter const value_type & comes back as T,
    // which deduction can bind; the reference and the const of the parameter do not come along.
    // The class's own members are searched, not its bases, and one typedef is followed, not a
    // chain.
    for (int i = 0; i < klass->memberCount(); ++i) {
        Declaration *member = klass->memberAt(i)->asDeclaration();
        if (member && member->isTypedef() && sameName(member->name(), named->name()))
            return member->type();
    }
    return type;
}

// The element type of std::initializer_list<E>.
bool initializerListElement(const FullySpecifiedType &type, FullySpecifiedType *element)
{
    // The last component decides, so the name is recognized with or without its std:: qualifier.
    // element is written on success alone.
    const TemplateNameId *id = templateIdOfNamed(type.simplified());
    if (!id || id->templateArgumentCount() != 1)
        return false;
    const Identifier *identifier = id->identifier();
    static const char listName[] = "initializer_list";
    // The length has to be compared too: strncmp over the identifier's size would take the shorter
    // name "initializer" for a match, its 11 characters being a prefix of the 16.
    if (!identifier || identifier->size() != sizeof(listName) - 1
            || std::strncmp(identifier->chars(), listName, identifier->size()) != 0) {
        return false;
    }
    *element = id->templateArgumentAt(0);
    return true;
}

// The template's parameters a constructor or a deduction guide deduces
// from the arguments; a braced list's elements go to an initializer_list
// parameter where elementsOnly is set.
bool deduceFromParameters(Control *control, Template *templ, Class *klass, Function *function,
                          const QList<QList<LookupItem>> &arguments, bool elementsOnly,
                          QVector<FullySpecifiedType> *deduced)
{
    if (elementsOnly) {
        Symbol *first = function->argumentAt(0);
        FullySpecifiedType element;
        // The whole braced list counts as one argument, so the constructor must be callable with
        // one: further parameters, such as an allocator, need defaults.
        if (!first || !initializerListElement(first->type(), &element)
                || !function->maybeValidPrototype(1)) {
            return false;
        }
        if (klass)
            element = throughMemberTypedef(klass, element);
        // The elements are all deduced against the one element type, and the first typed element
        // settles it: {1, 2.5} gives int for an initializer_list<T>.
        for (const QList<LookupItem> &argument : arguments) {
            if (!argument.isEmpty())
                deduceFrom(control, templ, element, argument.first().type(), deduced);
        }
        return true;
    }
    // From here on, true says that the number of arguments fits, not that something was deduced;
    // callers must still look into deduced.
    if (!function->maybeValidPrototype(arguments.size()))
        return false;
    for (int i = 0; i < function->argumentCount() && i < arguments.size(); ++i) {
        Symbol *formal = function->argumentAt(i);
        if (!formal || arguments.at(i).isEmpty())
            continue;
        const FullySpecifiedType formalType = klass ? throughMemberTypedef(klass, formal->type())
                                                    : formal->type();
        deduceFrom(control, templ, formalType, arguments.at(i).first().type(), deduced);
    }
    return true;
}

// The class template's name with the deduced arguments: every parameter
// after the deduced ones must have a default.
const Name *instanceName(Control *control, Template *templ, const Name *written,
                         const QVector<FullySpecifiedType> &deduced)
{
    // Counts the unbroken run of deduced parameters from the first one. With T = int for a
    // template <T, Alloc = ...> the run is 1, Alloc has a default, and the name becomes X<int>.
    // Where the first parameter is open the run is 0 and there is no name, whatever came after.
    int count = 0;
    while (count < deduced.size() && deduced.at(count).isValid())
        ++count;
    if (count == 0)
        return nullptr;
    // For a type parameter, type() holds its default. A value or template parameter after the run
    // therefore ends the attempt, as does a type parameter without a default. What was deduced
    // beyond a gap is not written into the name.
    for (int i = count; i < templ->templateParameterCount(); ++i) {
        TypenameArgument *parameter = templ->templateParameterAt(i)->asTypenameArgument();
        if (!parameter || !parameter->type().isValid())
            return nullptr;
    }
    // The arguments are attached to the last component and the qualifier is put back: std::vector
    // with int becomes std::vector<int>.
    const QualifiedNameId *qualified = written->asQualifiedNameId();
    const Name *last = qualified ? qualified->name() : written;
    const Name *id = control->templateNameId(last->identifier(), false, deduced.constData(),
                                             count);
    return qualified ? control->qualifiedNameId(qualified->base(), id) : id;
}

// Whether a function's name is the class's: a constructor.
bool namedAs(Function *function, const Identifier *className)
{
    const Identifier *id = function->name() ? function->name()->identifier() : nullptr;
    return id && id->match(className);
}

} // namespace

// Constructors are tried before deduction guides, both in declaration order, and the first that
// yields a complete name is taken; there is no ranking as for calls. An empty argument list gives
// null, since nothing could be deduced from it.
const Name *ResolveExpression::deducedClassTemplateName(Template *templ, const Name *written,
                                                        const QList<QList<LookupItem>> &arguments,
                                                        bool braced) const
{
    Class *klass = templ->declaration() ? templ->declaration()->asClass() : nullptr;
    const Identifier *className = klass && klass->name() ? klass->name()->identifier() : nullptr;
    if (!className || !written || arguments.isEmpty())
        return nullptr;
    Control *control = _context.bindings()->control().data();
    const int parameterCount = templ->templateParameterCount();

    // A braced list takes an initializer_list constructor first.
    for (int pass = braced ? 0 : 1; pass < 2; ++pass) {
        // Pass 0 accepts constructors whose first parameter is an initializer_list, pass 1 pairs
        // arguments with parameters one by one. X{1, 2} with a constructor taking
        // initializer_list<T> thus becomes X<int> in pass 0; X(1, 2) starts with pass 1 and does
        // not consider the list as elements.
        for (int i = 0; i < klass->memberCount(); ++i) {
            Symbol *member = klass->memberAt(i);
            // A constructor template takes part through its function, but slots exist for the
            // class template's parameters alone: what its own parameters would take is not
            // recorded.
            Template *memberTemplate = member->asTemplate();
            Function *constructor = memberTemplate ? templateFunction(memberTemplate)
                                                   : member->type()->asFunctionType();
            if (!constructor || !namedAs(constructor, className))
                continue;
            // Starts afresh for each constructor. A shared vector would carry what a rejected
            // constructor had deduced into the next, where the first entry wins.
            QVector<FullySpecifiedType> deduced(parameterCount);
            if (!deduceFromParameters(control, templ, klass, constructor, arguments, pass == 0,
                                      &deduced)) {
                continue;
            }
            if (const Name *name = instanceName(control, templ, written, deduced))
                return name;
        }
    }

    // Deduction guides: unnamed function templates next to the class
    // template whose result names it.
    Scope *enclosing = templ->enclosingScope();
    QList<Scope *> scopes;
    // A namespace can be opened many times, each time giving a symbol of its own, so the blocks
    // are gathered through the binding. In another kind of scope the enclosing one is all there is
    // to search.
    if (ClassOrNamespace *binding = enclosing && enclosing->asNamespace()
            ? _context.lookupType(enclosing) : nullptr) {
        for (Symbol *symbol : binding->symbols()) {
            if (Scope *scope = symbol->asNamespace())
                scopes.append(scope);
        }
    } else if (enclosing) {
        scopes.append(enclosing);
    }
    // Counts members over the scopes together, not per scope, so that a namespace with very many
    // declarations costs at most 4096 looks per deduction.
    int looked = 0;
    for (Scope *scope : qAsConst(scopes)) {
        // Guides are taken from the file that declares the template, which also keeps the search
        // short in a namespace spread over many headers.
        if (std::strcmp(scope->fileName(), templ->fileName()) != 0)
            continue;
        for (int i = 0; i < scope->memberCount() && looked < 4096; ++i, ++looked) {
            Template *guide = scope->memberAt(i)->asTemplate();
            Symbol *declaration = guide ? guide->declaration() : nullptr;
            // A guide has no name of its own in the symbol table, so a declaration with a name is
            // passed over. The class it belongs to is recognized below by the template-id it
            // returns.
            if (!declaration || declaration->name())
                continue;
            Function *function = declaration->type()->asFunctionType();
            const TemplateNameId *result = function ? templateIdOfNamed(function->returnType())
                                                    : nullptr;
            if (!result || !result->identifier() || !result->identifier()->match(className))
                continue;
            // A guide has its own template parameters, which may differ in number and name from
            // the class template's, so the slots are counted from the guide.
            QVector<FullySpecifiedType> deduced(guide->templateParameterCount());
            // No class is passed, as a guide's parameters are not written with the class's member
            // typedefs. The elements of a braced list are paired with the guide's parameters one
            // by one, like ordinary arguments.
            if (!deduceFromParameters(control, guide, nullptr, function, arguments, false,
                                      &deduced)) {
                continue;
            }
            // Stricter than for constructors: each of the guide's parameters has to be deduced,
            // and defaults do not fill a gap.
            bool complete = true;
            for (const FullySpecifiedType &type : qAsConst(deduced))
                complete = complete && type.isValid();
            if (!complete)
                continue;
            // Instantiating the guide puts the deduced types into its result. For «X(T *) -> X<T>»
            // and an int * argument T is int, and the return type read below is X<int>.
            Symbol *instance = _context.bindings()->instantiateFunctionTemplate(guide, deduced);
            Function *instantiated = templateFunction(instance ? instance->asTemplate()
                                                               : nullptr);
            const TemplateNameId *id = instantiated ? templateIdOfNamed(instantiated->returnType())
                                                    : nullptr;
            if (!id)
                continue;
            // templateIdOfNamed dropped the qualifier the guide's result may have had, so the one
            // written at the use is put in front. The cast is there because the two arms are
            // pointers to different name classes.
            const QualifiedNameId *qualified = written->asQualifiedNameId();
            return qualified ? control->qualifiedNameId(qualified->base(), id)
                             : static_cast<const Name *>(id);
        }
    }
    return nullptr;
}

// Goes by the item's type, with references taken off. What is neither a function nor a template
// gives null, as does a class template, and rankedCallees then leaves the result out.
Function *ResolveExpression::callee(const LookupItem &base,
                                    const QList<QList<LookupItem>> &arguments) const
{
    const FullySpecifiedType ty = base.type().simplified();
    if (Function *function = ty->asFunctionType())
        return function;
    if (Template *templ = ty->asTemplateType())
        return instantiateForCall(templ, arguments);
    return nullptr;
}

namespace {

// Of an argument with several meanings (an overloaded name), how many
// are tried against each parameter.
const int MaxArgumentMeanings = 8;

// The worth of a conversion in a candidate's score: a user-defined one
// below every standard one, an exact match with the argument's constness
// above one without. A parameter the model cannot type counts nothing.
enum ConversionScore {
    // The scores of a call's arguments are added up, so the steps matter and not just the order:
    // two promotions make 12 and beat an exact match beside a user-defined conversion, 9 + 2 = 11.
    // "Does not convert" is no member here; conversionScore returns -1 for it, below the 0 of a
    // type that is unknown.
    UnknownScore = 0,
    UserDefinedScore = 2,
    StandardScore = 4,
    PromotionScore = 6,
    ExactScore = 8,
    // Half the distance between two grades, so it breaks ties without lifting a conversion into
    // the next grade: a standard pointer conversion with it is worth 5, still below a promotion's
    // 6, and an exact match without it is 8.
    SameConstnessBonus = 1,
};

// The length is compared first, since strncmp over the identifier's size would accept a mere
// prefix of the text.
bool isNamed(const Name *name, const char *text)
{
    const Identifier *id = name ? name->identifier() : nullptr;
    return id && id->size() == std::strlen(text)
           && std::strncmp(id->chars(), text, id->size()) == 0;
}

// Whether a name spells std::enable_if<...>::type or std::enable_if_t<...>.
bool namesEnableIf(const Name *name, int depth = 0)
{
    if (!name || depth > 8)
        return false;
    // enable_if<C, R>::type is recognized by its base and std::enable_if_t<C> by its last
    // component, which is why both halves are walked.
    if (const QualifiedNameId *qualified = name->asQualifiedNameId())
        return namesEnableIf(qualified->base(), depth + 1)
               || namesEnableIf(qualified->name(), depth + 1);
    // The template's own name decides. An enable_if among its arguments is not searched for.
    if (name->asTemplateNameId())
        return isNamed(name, "enable_if") || isNamed(name, "enable_if_t");
    return false;
}

bool typeNamesEnableIf(const FullySpecifiedType &type)
{
    const FullySpecifiedType ty = type.simplified();
    if (!ty.isValid())
        return false;
    const NamedType *named = ty->asNamedType();
    if (!named) {
        // A template parameter written «enable_if_t<C> * = nullptr» has the name behind a pointer.
        // One level is looked through, no more.
        if (const PointerType *pointer = ty->asPointerType())
            named = pointer->elementType()->asNamedType();
    }
    return named && namesEnableIf(named->name());
}

// Plain auto is excepted: a return type left to the function's body says nothing about which
// arguments the function takes, whereas a decltype over the parameters does.
bool isDecltypeOrUndefined(const FullySpecifiedType &type)
{
    if (type->isUndefinedType())
        return !type.isAuto();
    const NamedType *named = type->asNamedType();
    return named && named->name() && named->name()->asDecltypeNameId();
}

bool isConstrainedByParameters(Template *templ)
{
    // One check covers both ways to write the condition: for a type parameter (class =
    // enable_if_t<C>) type() is its default, for a value parameter (enable_if_t<C, int> = 0) it is
    // the parameter's type.
    for (int i = 0; i < templ->templateParameterCount(); ++i) {
        if (typeNamesEnableIf(templ->templateParameterAt(i)->type()))
            return true;
    }
    return false;
}

// A function template whose return type or template parameters test its
// arguments with enable_if: a condition the model cannot evaluate.
bool isConstrained(Template *templ, Function *function)
{
    if (function && typeNamesEnableIf(function->returnType()))
        return true;
    // «auto f(const K &) -> decltype(...)»: the binder keeps the expression
    // untyped, and it takes only some arguments.
    if (function && isDecltypeOrUndefined(function->returnType()))
        return true;
    return isConstrainedByParameters(templ);
}

// Whether a parameter of a function template keeps a type the deduction
// could not give: a parameter left undeduced, or a member type of a
// template taking the parameters (typename X<T>::type), which the model
// does not evaluate.
bool isUnknownParameter(Template *templ, Function *declared,
                        const FullySpecifiedType &instantiated, int index)
{
    Symbol *declaredParameter = declared ? declared->argumentAt(index) : nullptr;
    // Checks the instantiated type: if one of the template's parameters is still in it, the
    // deduction left that parameter open.
    if (!declaredParameter || typeDependsOnParameters(instantiated, templ))
        return true;
    FullySpecifiedType ty = declaredParameter->type().simplified();
    if (const PointerType *pointer = ty->asPointerType())
        ty = pointer->elementType();
    // This part must look at the type as declared. With T = int a parameter typename X<T>::type
    // has become X<int>::type, which no longer shows that it came from T. T::value_type is unknown
    // by the same test, its base being T.
    const NamedType *named = ty->asNamedType();
    const QualifiedNameId *qualified = named ? named->name()->asQualifiedNameId() : nullptr;
    return qualified && nameDependsOnParameters(qualified->base(), templ, 0);
}

// R (T::*)(...) deduced from a pointer to member: the instance keeps the
// parameter T where the argument names its class.
FullySpecifiedType withMemberClassOf(Control *control, Template *templ,
                                     const FullySpecifiedType &formal,
                                     const FullySpecifiedType &actual)
{
    const PointerToMemberType *member = formal.simplified()->asPointerToMemberType();
    const PointerToMemberType *actualMember = actual.simplified()->asPointerToMemberType();
    // A class written out in the formal type is kept, so that a pointer to a member of another
    // class is still refused by conversionScore.
    if (!member || !actualMember || !isParameterOf(member->memberName(), templ))
        return formal;
    // Only the class is exchanged: int (T::*)() met by a pointer to a member of A becomes int
    // (A::*)(), and the element type stays as the instantiation made it.
    return FullySpecifiedType(
            control->pointerToMemberType(actualMember->memberName(), member->elementType()));
}

bool isArithmetic(const FullySpecifiedType &type)
{
    return type.isValid() && (type->asIntegerType() || type->asFloatType());
}

// Integral promotion to int, floating point promotion to double.
bool isPromotion(const FullySpecifiedType &actual, const FullySpecifiedType &formal)
{
    if (const IntegerType *to = formal->asIntegerType()) {
        const IntegerType *from = actual->asIntegerType();
        // Signed int is the one target of an integral promotion here: char to int is a promotion,
        // while char to long or to unsigned int is a standard conversion. Promoting enums is
        // handled in conversionScore.
        if (!from || to->kind() != IntegerType::Int || formal.isUnsigned())
            return false;
        switch (from->kind()) {
        case IntegerType::Bool:
        case IntegerType::Char:
        case IntegerType::Char16:
        case IntegerType::WideChar:
        case IntegerType::Short:
            return true;
        default:
            return false;
        }
    }
    const FloatType *to = formal->asFloatType();
    const FloatType *from = actual->asFloatType();
    return to && from && to->kind() == FloatType::Double && from->kind() == FloatType::Float;
}

// An integer type's kind does not tell its sign, which is kept in the specifiers around the type;
// int and unsigned int have the same kind and are told apart by the second comparison. Two types
// that are not arithmetic give false.
bool sameArithmetic(const FullySpecifiedType &a, const FullySpecifiedType &b)
{
    if (const IntegerType *x = a->asIntegerType()) {
        const IntegerType *y = b->asIntegerType();
        return y && x->kind() == y->kind() && a.isUnsigned() == b.isUnsigned();
    }
    const FloatType *x = a->asFloatType();
    const FloatType *y = b->asFloatType();
    return x && y && x->kind() == y->kind();
}

// A declaration's specifiers stay with its type; a definition's with the
// function's return type.
bool isExplicit(Symbol *member)
{
    if (member->type().isExplicit())
        return true;
    Function *function = member->type()->asFunctionType();
    return function && function->returnType().isExplicit();
}

// The class a binding stands for, if it is one.
Class *classIn(ClassOrNamespace *binding)
{
    // A binding can gather several symbols of one name. The first class definition counts; a
    // binding with nothing but forward declarations gives null, and callers then treat the class
    // as out of sight.
    for (Symbol *symbol : binding->symbols()) {
        if (Class *klass = symbol->asClass())
            return klass;
    }
    return nullptr;
}

// Function types alike but for a trailing "...": a parameter pack
// expanded in a parameter list (R (*)(Args...)) keeps one.
bool sameFunctionType(const FullySpecifiedType &a, const FullySpecifiedType &b)
{
    Function *x = a.isValid() ? a->asFunctionType() : nullptr;
    Function *y = b.isValid() ? b->asFunctionType() : nullptr;
    if (!x || !y || x->isConst() != y->isConst() || x->argumentCount() != y->argumentCount()
            || !x->returnType().match(y->returnType())) {
        return false;
    }
    for (int i = 0; i < x->argumentCount(); ++i) {
        Symbol *p = x->argumentAt(i);
        Symbol *q = y->argumentAt(i);
        if (!p || !q || !p->type().match(q->type()))
            return false;
    }
    return true;
}

// Alike in constness, the pointed-to types' too: a match of types ignores
// it.
bool sameConstness(const FullySpecifiedType &a, const FullySpecifiedType &b, int depth = 0)
{
    // const char * and char * are alike at the outer level and differ in what they point to, so
    // the answer is false. The outer constness counts as well. The walk ends where one side is no
    // pointer, and after a few levels the rest is taken as alike.
    if (a.isConst() != b.isConst())
        return false;
    const PointerType *x = a.isValid() ? a->asPointerType() : nullptr;
    const PointerType *y = b.isValid() ? b->asPointerType() : nullptr;
    if (!x || !y || depth > 4)
        return true;
    return sameConstness(x->elementType(), y->elementType(), depth + 1);
}

int exactScore(const FullySpecifiedType &actual, const FullySpecifiedType &formal)
{
    return ExactScore + (sameConstness(actual, formal) ? SameConstnessBonus : 0);
}

// Whether a name, looked up where it is written, first names an object (a
// variable, a parameter, an enumerator, a function) rather than a type.
bool namesObject(const LookupContext &context, const Name *name, Scope *scope)
{
    for (const LookupItem &item : context.lookup(name, scope)) {
        Symbol *symbol = item.declaration();
        if (!symbol)
            continue;
        if (symbol->asArgument() || symbol->asFunction())
            return true;
        Declaration *declaration = symbol->asDeclaration();
        // The first symbol found settles the question, as it hides those of outer scopes. A class
        // or an enum is no Declaration and so counts as a type, like a typedef.
        return declaration && !declaration->isTypedef();
    }
    return false;
}

// «P pos(xs, ys);» reads as a function returning P and as an object; where
// what it passes names objects it is the object, of type P.
bool objectType(const LookupContext &context, const LookupItem &item, FullySpecifiedType *type)
{
    Declaration *declaration = item.declaration() ? item.declaration()->asDeclaration() : nullptr;
    Function *function = declaration ? declaration->type()->asFunctionType() : nullptr;
    // The flag marks a declaration that can be read both ways; without it a function stays a
    // function whatever its parameters are called.
    if (!function || !function->isAmbiguous())
        return false;
    for (int i = 0; i < function->argumentCount(); ++i) {
        Symbol *argument = function->argumentAt(i);
        const NamedType *named = argument ? argument->type()->asNamedType() : nullptr;
        // Read as a function, «P pos(xs, ys);» has parameters of the types xs and ys. If xs turns
        // out to be a variable it cannot be a type, so a single such name is enough. Names are
        // looked up where the declaration stands, not where the argument is used.
        if (named && namesObject(context, named->name(), declaration->enclosingScope())) {
            *type = function->returnType();
            return true;
        }
    }
    return false;
}

// Works on a copy and changes types alone; declarations and scopes stay. Running it again gives
// the same result, since the decision rests on the declaration and not on the item's type, so
// resolveArgument and rankedCallees may both apply it.
QList<QList<LookupItem>> asObjects(const LookupContext &context,
                                   const QList<QList<LookupItem>> &arguments)
{
    QList<QList<LookupItem>> objects = arguments;
    for (int i = 0; i < arguments.size(); ++i) {
        for (int m = 0; m < arguments.at(i).size(); ++m) {
            FullySpecifiedType type;
            if (objectType(context, arguments.at(i).at(m), &type))
                objects[i][m].setType(type);
        }
    }
    return objects;
}

} // namespace

// One side of a conversion: the type with references and typedefs looked
// through, and where its names are looked up.
struct ResolveExpression::ConversionSide
{
    FullySpecifiedType type;
    // Moves with the typedefs: the names in type have to be looked up from here and not from where
    // the argument or parameter was written.
    Scope *scope = nullptr;
    // The binding of the last typedef followed, otherwise the one handed in, which can be null.
    ClassOrNamespace *binding = nullptr;
};

ResolveExpression::ConversionSide ResolveExpression::conversionSide(
        const FullySpecifiedType &type, Scope *scope, ClassOrNamespace *binding) const
{
    ConversionSide side{type.simplified(), scope, binding};
    TypedefsResolver typedefsResolver(_context);
    typedefsResolver.resolve(&side.type, &side.scope, binding);
    // Taken a second time because a typedef can itself stand for a reference, which the first call
    // could not see.
    side.type = side.type.simplified();
    side.binding = typedefsResolver.binding();
    // "unsigned" alone is an unsigned int.
    if (side.type->isUndefinedType() && (side.type.isUnsigned() || side.type.isSigned()))
        side.type.setType(_context.bindings()->control()->integerType(IntegerType::Int));
    return side;
}

// A variable of enum type carries the enum's name rather than the enum, so after the direct case
// the name is looked up in the side's scope. Without a scope the answer is null, as for a type
// that is no enum.
Enum *ResolveExpression::enumOf(const ConversionSide &side) const
{
    if (Enum *e = side.type->asEnumType())
        return e;
    const NamedType *named = side.type->asNamedType();
    if (!named || !side.scope)
        return nullptr;
    for (const LookupItem &item : _context.lookup(named->name(), side.scope)) {
        if (Symbol *declaration = item.declaration()) {
            if (Enum *e = declaration->asEnum())
                return e;
        }
    }
    return nullptr;
}

// Requires a class definition in the binding, since the callers go on to its bases, constructors
// and conversion operators. A namespace, or a class that is merely declared, gives null.
ClassOrNamespace *ResolveExpression::classOf(const ConversionSide &side) const
{
    if (!side.type->asNamedType() && !side.type->asClassType())
        return nullptr;
    ClassOrNamespace *binding = bindingOfType(side.type, side.scope, side.binding);
    return binding && classIn(binding) ? binding : nullptr;
}

namespace {

// Whether base is derived from, directly or through other bases.
bool isBaseOf(ClassOrNamespace *base, ClassOrNamespace *derived)
{
    QList<ClassOrNamespace *> pending{derived};
    QSet<ClassOrNamespace *> seen;
    // Breadth first over the bases. The seen set expands a base shared in a diamond once and ends
    // cyclic bases; after 64 classes the search gives up with false.
    while (!pending.isEmpty() && seen.size() < 64) {
        ClassOrNamespace *binding = pending.takeFirst();
        if (seen.contains(binding))
            continue;
        seen.insert(binding);
        // The starting class itself does not count as its own base, so callers compare with
        // sameClass before they come here.
        for (ClassOrNamespace *baseBinding : binding->usings()) {
            if (baseBinding == base)
                return true;
            pending.append(baseBinding);
        }
    }
    return false;
}

// Whether a parameter binds an argument of its value category: an rvalue
// reference no lvalue unless it is a forwarding one (T && of the template's
// own T), a reference to non-const no rvalue and no const object. Other
// parameters take either.
bool bindsValueCategory(const FullySpecifiedType &formal, const FullySpecifiedType &written,
                        bool rvalue, bool constObject, Template *templ)
{
    const ReferenceType *reference = formal.isValid() ? formal->asReferenceType() : nullptr;
    if (!reference)
        return true;
    const FullySpecifiedType element = reference->elementType();
    // Written as T & or T && of the template's own T, the deduction gives
    // the argument's constness, and T && takes an lvalue too.
    const ReferenceType *declared = written.isValid() ? written->asReferenceType() : nullptr;
    const FullySpecifiedType declaredElement = declared ? declared->elementType()
                                                        : FullySpecifiedType();
    const NamedType *named = declaredElement.isValid() ? declaredElement->asNamedType()
                                                       : nullptr;
    // Deduced means written as exactly T & or T && with the function template's own T. const T &&
    // is no forwarding reference, hence the tests for const and volatile. The declared form is
    // needed because the instance shows, say, int && and no trace of T.
    const bool deduced = templ && declared && named && !declaredElement.isConst()
            && !declaredElement.isVolatile() && named->name()->isNameId()
            && isParameterOf(named->name(), templ)
            && declared->isRvalueReference() == reference->isRvalueReference();
    // const X & takes everything. X & takes a non-const lvalue: it refuses the literal 3 as an
    // rvalue and a const object for its constness, but T & accepts the const object, because T
    // becomes const.
    if (!reference->isRvalueReference())
        return element.isConst() || (!rvalue && (!constObject || deduced));
    // int && refuses a variable x, while T && accepts it as a forwarding reference.
    return rvalue || deduced;
}

// The same class can be reached as two different bindings, so unequal pointers are followed by a
// comparison of the class symbols. Two bindings without a class definition are not taken for the
// same.
bool sameClass(ClassOrNamespace *a, ClassOrNamespace *b)
{
    if (a == b)
        return true;
    Class *klass = classIn(a);
    return klass && klass == classIn(b);
}

} // namespace

// Goes from the cheap tests to the costly ones: the types as they are, without references, behind
// their typedefs, then by the kind of target, and last through constructors and conversion
// operators. The pointer, pointer to member and enum branches give a final answer, so user-defined
// conversions are tried for class and arithmetic targets.
int ResolveExpression::conversionScore(const LookupItem &actualItem,
                                       const FullySpecifiedType &formalType, Scope *formalScope,
                                       ClassOrNamespace *formalBinding, bool userDefined) const
{
    FullySpecifiedType actualType = actualItem.type();
    // Enumerators are declared as ints; as arguments they are of their enum.
    Symbol *declaration = actualItem.declaration();
    if (declaration && declaration->asDeclaration()
            && declaration->asDeclaration()->asEnumeratorDeclarator()) {
        if (Enum *e = declaration->enclosingScope() ? declaration->enclosingScope()->asEnum()
                                                    : nullptr) {
            actualType = FullySpecifiedType(e);
        }
    }
    if (actualType->match(formalType.type()))
        return exactScore(actualType, formalType);
    // An int passed to const int & matches here once the reference is off. It scores 8, as the
    // constness differs; a const int would score 9.
    if (actualType.simplified()->match(formalType.simplified().type()))
        return exactScore(actualType.simplified(), formalType.simplified());

    const ConversionSide actual = conversionSide(actualType, actualItem.scope(),
                                                 actualItem.binding());
    const ConversionSide formal = conversionSide(formalType, formalScope, formalBinding);
    const FullySpecifiedType &from = actual.type;
    const FullySpecifiedType &to = formal.type;
    // A type that cannot be resolved gives 0 instead of -1, so that a candidate is not counted as
    // unfit for what the model does not know.
    if (!from.isValid() || !to.isValid())
        return UnknownScore;
    // Typedefs are gone from both sides by now: an argument declared with a typedef of int meets
    // an int parameter as an exact match.
    if (from->match(to.type()) && (!isArithmetic(from) || sameArithmetic(from, to)))
        return exactScore(from, to);

    // A class argument matches none of the cases in this block and falls through to the end, where
    // a conversion operator to the arithmetic type can still take it.
    if (isArithmetic(to)) {
        if (isArithmetic(from)) {
            if (sameArithmetic(from, to))
                return exactScore(from, to);
            return isPromotion(from, to) ? PromotionScore : StandardScore;
        }
        // An unscoped enum promotes to int, 6, and converts to another arithmetic type such as
        // double, 4. A scoped one converts to none of them.
        if (Enum *e = enumOf(actual)) {
            if (e->isScoped())
                return -1;
            const IntegerType *integer = to->asIntegerType();
            return integer && integer->kind() == IntegerType::Int && !to.isUnsigned()
                    ? PromotionScore : StandardScore;
        }
        // Being a standard conversion this outranks a user-defined one, as the language has it:
        // for a const char * argument f(bool) gets 4 and an f taking a class with a constructor
        // from const char * gets 2.
        const IntegerType *integer = to->asIntegerType();
        if (integer && integer->kind() == IntegerType::Bool && from->asPointerType())
            return StandardScore;
    }

    // The classes are compared by name. The member types must match too, where sameFunctionType
    // overlooks the trailing "..." an expanded pack leaves; there is no partial score.
    if (PointerToMemberType *toMember = to->asPointerToMemberType()) {
        PointerToMemberType *fromMember = from->asPointerToMemberType();
        if (!fromMember || !sameName(fromMember->memberName(), toMember->memberName()))
            return -1;
        const FullySpecifiedType fromElement = fromMember->elementType();
        const FullySpecifiedType toElement = toMember->elementType();
        return fromElement.match(toElement) || sameFunctionType(fromElement, toElement)
                ? ExactScore : -1;
    }

    if (PointerType *toPointer = to->asPointerType()) {
        FullySpecifiedType fromElement;
        if (PointerType *fromPointer = from->asPointerType())
            fromElement = fromPointer->elementType();
        else if (ArrayType *array = from->asArrayType())
            fromElement = array->elementType();
        else if (from->asFunctionType())
            fromElement = from; // A function decays to a pointer to it.
        // A source that is no pointer, array or function ends here, so conversion operators are
        // not consulted for a pointer parameter.
        if (!fromElement.isValid())
            return -1;
        const FullySpecifiedType toElement = toPointer->elementType();
        // The match ignores constness, which the score then tells: char * to const char * is worth
        // 8, const char * to const char * 9.
        if (fromElement->match(toElement.type()))
            return exactScore(fromElement, toElement);
        if (sameFunctionType(fromElement, toElement))
            return ExactScore;
        // Converting to a less qualified pointer is better.
        const int qualification = fromElement.isConst() == toElement.isConst()
                ? SameConstnessBonus : 0;
        // An int * gets 5 for void * and 4 for const void *, so the less qualified overload is
        // preferred.
        if (toElement->isVoidType())
            return StandardScore + qualification;
        // What the pointers point to may be hidden behind typedefs as well, so it goes through the
        // same preparation, starting from the scopes already reached for the pointers.
        const ConversionSide fromClass = conversionSide(fromElement, actual.scope, actual.binding);
        const ConversionSide toClass = conversionSide(toElement, formal.scope, formal.binding);
        if (fromClass.type->match(toClass.type.type()))
            return exactScore(fromClass.type, toClass.type);
        ClassOrNamespace *fromBinding = classOf(fromClass);
        ClassOrNamespace *toBinding = fromBinding ? classOf(toClass) : nullptr;
        if (toBinding && sameClass(fromBinding, toBinding))
            return exactScore(fromElement, toElement);
        // Derived * to Base * is worth 5 with equal constness, otherwise 4. The opposite direction
        // falls to -1.
        if (toBinding && isBaseOf(toBinding, fromBinding))
            return StandardScore + qualification;
        return -1;
    }

    // An enum parameter takes its own enum and nothing else: an int or another enum gives -1. The
    // match covers an enum that is present as two symbols.
    if (Enum *toEnum = enumOf(formal)) {
        Enum *fromEnum = enumOf(actual);
        return fromEnum && (fromEnum == toEnum || fromEnum->match(toEnum)) ? exactScore(from, to)
                                                                           : -1;
    }

    ClassOrNamespace *toBinding = classOf(formal);
    ClassOrNamespace *fromBinding = classOf(actual);
    if (toBinding && fromBinding) {
        if (sameClass(fromBinding, toBinding))
            return exactScore(from, to);
        // An object of a derived class, passed by value or by reference, counts as a standard
        // conversion and so goes before a converting constructor of the target.
        if (isBaseOf(toBinding, fromBinding))
            return StandardScore;
    }
    // convertsThroughConstructor and convertsThroughOperator call back with false. This limits a
    // conversion to one user-defined step, as in the language, and it is also what keeps the
    // mutual calls from recursing without end.
    if (!userDefined)
        return -1;
    if (toBinding && convertsThroughConstructor(actualItem, toBinding))
        return UserDefinedScore;
    if (fromBinding && convertsThroughOperator(fromBinding, formalType, formalScope, formalBinding))
        return UserDefinedScore;
    return -1;
}

// Searches the class definitions in the binding for a non-explicit constructor that one argument
// can call and whose first parameter the argument reaches by a standard conversion or better.
bool ResolveExpression::convertsThroughConstructor(const LookupItem &actual,
                                                   ClassOrNamespace *toBinding) const
{
    Class *klass = classIn(toBinding);
    if (!klass || !klass->name())
        return false;
    const Identifier *className = klass->name()->identifier();
    for (Symbol *symbol : toBinding->symbols()) {
        Class *definition = symbol->asClass();
        if (!definition)
            continue;
        for (int i = 0; i < definition->memberCount(); ++i) {
            Symbol *member = definition->memberAt(i);
            const Identifier *id = member->name() ? member->name()->identifier() : nullptr;
            // A constructor template (basic_string's from const _CharT *)
            // converts as well.
            Template *memberTemplate = member->asTemplate();
            Symbol *declared = memberTemplate && memberTemplate->declaration()
                    ? memberTemplate->declaration() : member;
            // The explicit mark is read from the function inside a constructor template, not from
            // the template symbol, hence declared instead of member.
            if (!id || !className || !id->match(className) || isExplicit(declared))
                continue;
            Function *constructor = memberTemplate ? templateFunction(memberTemplate)
                                                   : member->type()->asFunctionType();
            // maybeValidPrototype(1) admits X(int, int = 0), whose second parameter has a default.
            // A constructor with a bare "..." may pass it too without having a first parameter to
            // read, so the count is tested in addition.
            if (!constructor || !constructor->maybeValidPrototype(1)
                    || constructor->argumentCount() < 1) {
                continue;
            }
            Symbol *parameter = constructor->argumentAt(0);
            // The threshold leaves out an unknown parameter type, which scores 0: a constructor
            // counts when its conversion is established. The class is passed as scope so that
            // parameters written with its member typedefs are found.
            if (parameter && conversionScore(actual, parameter->type(), definition, toBinding,
                                             false) >= StandardScore) {
                return true;
            }
        }
    }
    return false;
}

// The mirror image of convertsThroughConstructor: here the argument's class offers the conversion,
// and the operator's target type is tested against the parameter.
bool ResolveExpression::convertsThroughOperator(ClassOrNamespace *fromBinding,
                                                const FullySpecifiedType &formalType,
                                                Scope *formalScope,
                                                ClassOrNamespace *formalBinding) const
{
    for (Symbol *symbol : fromBinding->symbols()) {
        Class *definition = symbol->asClass();
        if (!definition)
            continue;
        for (int i = 0; i < definition->memberCount(); ++i) {
            Symbol *member = definition->memberAt(i);
            const ConversionNameId *name = member->name() ? member->name()->asConversionNameId()
                                                          : nullptr;
            if (!name || isExplicit(member) || !member->type()->isFunctionType())
                continue;
            LookupItem converted;
            converted.setType(name->type());
            converted.setScope(definition);
            converted.setBinding(fromBinding);
            if (conversionScore(converted, formalType, formalScope, formalBinding, false)
                    >= StandardScore) {
                return true;
            }
        }
    }
    return false;
}

// Used where isUnknownParameter has found a type that cannot be scored. It compares the outer form
// alone: an X<...> parameter needs an instance of X, a pointer needs a pointer or an array, and a
// pointer to member needs one.
bool ResolveExpression::fitsShape(const QList<LookupItem> &actual,
                                  const FullySpecifiedType &formalType, Template *templ) const
{
    const FullySpecifiedType formal = formalType.simplified();
    const bool pointerToMember = formal->asPointerToMemberType();
    if (const TemplateNameId *instance = classTemplateInstance(formal, templ)) {
        for (int m = 0; m < actual.size() && m < MaxArgumentMeanings; ++m) {
            if (isInstanceOf(actual.at(m), instance->identifier()))
                return true;
        }
        return false;
    }
    // A parameter of another form, such as a plain T, shows nothing to test and accepts
    // everything.
    if (!pointerToMember && !formal->asPointerType())
        return true;
    for (int m = 0; m < actual.size() && m < MaxArgumentMeanings; ++m) {
        const LookupItem &meaning = actual.at(m);
        // Typedefs are looked through first, so that an argument declared by an alias of a pointer
        // type shows its pointer.
        const FullySpecifiedType ty
                = conversionSide(meaning.type(), meaning.scope(), meaning.binding()).type;
        if (pointerToMember ? bool(ty->asPointerToMemberType())
                            : ty->asPointerType() || ty->asArrayType()) {
            return true;
        }
    }
    return false;
}

// Whether a function template's return type, its arguments put in, names a
// member type that the instance it names lacks (_MakeUniq<int>::__array):
// substitution fails, so the template does not take the call. Told only
// where every argument of that instance surely is a type.
bool ResolveExpression::lacksReturnedMemberType(Function *function, Template *templ,
                                                Scope *scope) const
{
    FullySpecifiedType returned = function->returnType().simplified();
    // A result such as typename X<T>::pointed * has the member type behind pointers, which do not
    // matter to whether it exists.
    while (returned.isValid() && returned->asPointerType())
        returned = returned->asPointerType()->elementType().simplified();
    const NamedType *named = returned.isValid() ? returned->asNamedType() : nullptr;
    const QualifiedNameId *qualified = named ? named->name()->asQualifiedNameId() : nullptr;
    // The test applies to a result of the form Instance<...>::name with no template parameter left
    // in it. With one still open the instance is not known, and nothing can be said about its
    // members.
    if (!qualified || !qualified->base() || !qualified->name() || !qualified->name()->isNameId()
            || dependsOnParameters(returned, templ)) {
        return false;
    }
    // The instance is the last component of the qualifier: in std::_MakeUniq<int>::__array the
    // qualifier std::_MakeUniq<int> is itself qualified, and its name is what counts.
    const QualifiedNameId *outer = qualified->base()->asQualifiedNameId();
    const TemplateNameId *instanceId = (outer ? outer->name() : qualified->base())
                                               ->asTemplateNameId();
    if (!instanceId || !scope)
        return false;
    for (int i = 0; i < instanceId->templateArgumentCount(); ++i) {
        const FullySpecifiedType argument = instanceId->templateArgumentAt(i);
        if (!argument.isValid())
            return false;
        const NamedType *argumentName = argument->asNamedType();
        // A named argument that cannot be found may not be a type at all, or its type is out of
        // sight; either way a missing member would prove nothing.
        if (argumentName && !_context.lookupType(argumentName->name(), scope))
            return false;
    }
    ClassOrNamespace *instance = _context.lookupType(qualified->base(), scope);
    // Without a template-id the binding is no instance of the template, so what it lacks says
    // nothing about the instance.
    if (!instance || !instance->templateId() || instance->memberType(qualified->name()))
        return false;
    // That memberType finds nothing is not yet taken as proof. A typedef, class, enum or forward
    // declaration of that name, also inside a member template, shows that the type exists.
    for (const LookupItem &item : instance->lookup(qualified->name())) {
        Symbol *declaration = item.declaration();
        if (Template *memberTemplate = declaration ? declaration->asTemplate() : nullptr)
            declaration = memberTemplate->declaration();
        if (declaration && (declaration->isTypedef() || declaration->asClass()
                            || declaration->asEnum() || declaration->asForwardClassDeclaration())) {
            return false;
        }
    }
    return true;
}

// Whether the argument may be an instance of the class template of that
// name, as deduction takes it: false for a number, a pointer, or a class that
// neither is one nor derives from one; true where its class is out of sight.
bool ResolveExpression::isInstanceOf(const LookupItem &meaning, const Identifier *templ) const
{
    const ConversionSide side = conversionSide(meaning.type(), meaning.scope(),
                                               meaning.binding());
    // In doubt the answer is true, here and for a class without a definition below: a wrong false
    // would add a mismatch, which outweighs all scores.
    if (!side.type.isValid() || !templ)
        return true;
    if (side.type->asPointerType() || side.type->asArrayType() || side.type->asIntegerType()
            || side.type->asFloatType() || side.type->asFunctionType()) {
        return false;
    }
    ClassOrNamespace *binding = classOf(side);
    if (!binding)
        return true;
    QList<ClassOrNamespace *> pending{binding};
    QSet<ClassOrNamespace *> seen;
    while (!pending.isEmpty() && seen.size() < 64) {
        ClassOrNamespace *candidate = pending.takeFirst();
        if (seen.contains(candidate))
            continue;
        seen.insert(candidate);
        const TemplateNameId *id = candidate->templateId();
        Class *klass = classIn(candidate);
        // An instance is known by its template-id, an ordinary class by its own name. The
        // comparison is by identifier, without the namespace.
        const Identifier *name = id ? id->identifier()
                                    : klass && klass->name() ? klass->name()->identifier()
                                                             : nullptr;
        if (name && name->match(templ))
            return true;
        // Goes on to the bases, as deduction does: a class derived from X<int> fits a parameter
        // X<T>.
        pending.append(candidate->usings());
    }
    return false;
}

// Works in four steps: collect the callable candidates, score them argument by argument,
// reconsider the constrained templates, sort. argumentCount is separate from the typed arguments
// because a caller may know how many arguments there are without having typed them; arguments
// beyond the typed ones stay neutral.
QList<ResolveExpression::RankedCallee> ResolveExpression::rankedCallees(
        const QList<LookupItem> &baseResults, const QList<QList<LookupItem>> &typedArguments,
        int argumentCount, const QVector<bool> &rvalues) const
{
    const QList<QList<LookupItem>> arguments = asObjects(_context, typedArguments);
    QList<RankedCallee> ranked;
    for (const LookupItem &base : baseResults) {
        Function *function = callee(base, arguments);
        if (!function || !function->maybeValidPrototype(argumentCount))
            continue;
        const bool isTemplate = base.type().simplified()->isTemplateType();
        ranked.append(RankedCallee{base, function, 0, 0, 0, isTemplate, false});
    }
    // The scores only order the candidates: one alone needs none (they cost
    // look-ups in the parameters' classes).
    if (ranked.size() < 2)
        return ranked;
    for (RankedCallee &candidate : ranked) {
        const LookupItem &base = candidate.item;
        Function *function = candidate.function;
        Template *templ = base.type().simplified()->asTemplateType();
        Function *declared = templ ? templateFunction(templ) : nullptr;
        candidate.constrained = templ && isConstrained(templ, declared);
        // A parameter's type is written where the function is declared, so its names are looked up
        // from there; the item's scope serves where the function has none.
        Scope *formalScope = function->enclosingScope() ? function->enclosingScope()
                                                        : base.scope();
        // A failed substitution weighs as much as an argument that does not fit. Constrained
        // templates are not asked, as the sort puts them behind other candidates with the same
        // mismatches anyway.
        if (templ && !candidate.constrained && lacksReturnedMemberType(function, templ, formalScope))
            ++candidate.mismatches;
        for (int i = 0; i < function->argumentCount(); ++i) {
            // Of f(int, int = 0, int = 0) called with one argument, two parameters count as
            // defaulted. A parameter whose argument was passed but not typed lies below
            // argumentCount and counts as nothing.
            if (i >= arguments.size()) {
                if (i >= argumentCount)
                    ++candidate.defaults;
                continue;
            }
            const QList<LookupItem> &actual = arguments.at(i);
            Symbol *formal = function->argumentAt(i);
            if (actual.isEmpty() || !formal)
                continue;
            // Deduced, a forwarding reference is no longer written with T.
            Symbol *written = declared && i < declared->argumentCount() ? declared->argumentAt(i)
                                                                        : formal;
            // Checked before the conversion, because a type that matches perfectly is of no use if
            // the reference cannot bind. rvalues may be shorter than the argument list; arguments
            // it does not cover skip the test.
            if (i < rvalues.size()
                    && !bindsValueCategory(formal->type(), written->type(), rvalues.at(i),
                                           actual.first().type().simplified().isConst(), templ)) {
                ++candidate.mismatches;
                continue;
            }
            if (templ) {
                const FullySpecifiedType formalType = withMemberClassOf(
                        control(), templ, formal->type(), actual.first().type());
                // A parameter whose type stayed open cannot be scored as a conversion. Its shape
                // decides between a mismatch and the bonus of 1 at most, so that it hardly moves
                // the candidate against those with real scores.
                if (isUnknownParameter(templ, declared, formalType, i)) {
                    // Of two that may fit, the one as const as the argument.
                    if (!fitsShape(actual, formal->type(), templ))
                        ++candidate.mismatches;
                    else if (sameConstness(actual.first().type().simplified(),
                                           formal->type().simplified()))
                        candidate.score += SameConstnessBonus;
                    continue;
                }
            }
            // An overloaded name takes the meaning that fits best.
            int score = -1;
            // The maximum starts at -1, so the argument is a mismatch when none of the tried
            // meanings converts.
            for (int m = 0; m < actual.size() && m < MaxArgumentMeanings; ++m) {
                const LookupItem &meaning = actual.at(m);
                const FullySpecifiedType formalType
                        = templ ? withMemberClassOf(control(), templ, formal->type(),
                                                    meaning.type())
                                : formal->type();
                score = qMax(score, conversionScore(meaning, formalType, formalScope,
                                                    base.binding(), true));
            }
            if (score < 0)
                ++candidate.mismatches;
            else
                candidate.score += score;
            // True for a best score of 2 or 3, that is, when even the best meaning needs a
            // user-defined conversion. One such argument marks the candidate.
            candidate.converts = candidate.converts
                    || (score >= UserDefinedScore && score < StandardScore);
        }
    }
    // A template testing its arguments in its template parameters is there
    // to take what the others take only through a user-defined conversion
    // (a heterogeneous key beside the key type's overload): where it fits
    // better than such a one, its condition counts as met.
    for (RankedCallee &candidate : ranked) {
        // A template constrained by its return type alone does not get this second chance.
        Template *templ = candidate.constrained
                ? candidate.item.type().simplified()->asTemplateType() : nullptr;
        if (!templ || !isConstrainedByParameters(templ))
            continue;
        // For a const char * key, find(const std::string &) scores 2 through a constructor, while
        // find(const K &) with an enable_if parameter matches exactly with at least 8. Both have
        // no mismatch, so the template's mark is cleared and its score puts it first.
        candidate.constrained = std::none_of(ranked.begin(), ranked.end(),
                                             [&candidate](const RankedCallee &other) {
            return !other.constrained && other.converts
                    && other.mismatches == candidate.mismatches && other.score < candidate.score;
        });
    }
    // An argument that fits no parameter outweighs everything else; then a
    // template whose enable_if cannot be told goes after what surely
    // takes the arguments, better conversions first, a function before a
    // template, and more defaulted parameters first. Equal candidates keep
    // their order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedCallee &a, const RankedCallee &b) {
                         // The keys apply strictly in turn: a candidate with no mismatch and a
                         // score of 4 goes before one with a single mismatch and a score of 18,
                         // and the score of a constrained template matters only against other
                         // constrained ones with equal mismatches.
                         if (a.mismatches != b.mismatches)
                             return a.mismatches < b.mismatches;
                         if (a.constrained != b.constrained)
                             return !a.constrained;
                         if (a.score != b.score)
                             return a.score > b.score;
                         if (a.isTemplate != b.isTemplate)
                             return !a.isTemplate;
                         return a.defaults > b.defaults;
                     });
    return ranked;
}

// Appends to _results instead of returning. If no candidate can take the arguments the results are
// added as they came, so an incomplete or wrongly typed call still leads to the functions of that
// name.
void ResolveExpression::rankCall(const QList<LookupItem> &baseResults,
                                 const QList<QList<LookupItem>> &arguments,
                                 const QVector<bool> &rvalues)
{
    const QList<RankedCallee> ranked = rankedCallees(baseResults, arguments, arguments.size(),
                                                     rvalues);
    if (ranked.isEmpty()) {
        addResults(baseResults);
        return;
    }
    for (const RankedCallee &candidate : ranked)
        _results.append(candidate.item);
}

// Reorders and drops nothing: meanings that do not convert score -1 and gather at the end. The
// sort is stable, so equal ones keep the order in which lookup gave them.
QList<LookupItem> ResolveExpression::byFit(const QList<LookupItem> &meanings,
                                           const FullySpecifiedType &type, Scope *scope,
                                           ClassOrNamespace *binding, Template *templ) const
{
    QList<QPair<int, LookupItem>> scored;
    for (const LookupItem &meaning : meanings) {
        const FullySpecifiedType formal = templ ? withMemberClassOf(control(), templ, type,
                                                                    meaning.type())
                                                : type;
        scored.append(qMakePair(conversionScore(meaning, formal, scope, binding, true),
                                meaning));
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const QPair<int, LookupItem> &a, const QPair<int, LookupItem> &b) {
                         return a.first > b.first;
                     });
    QList<LookupItem> result;
    for (const QPair<int, LookupItem> &item : qAsConst(scored))
        result.append(item.second);
    return result;
}

// For a call, the callee is chosen first with all arguments, and the meanings of the wanted
// argument are then sorted by that callee's parameter. With g(f) and an overloaded f this puts
// first the f that fits the parameter of the chosen g.
QList<LookupItem> ResolveExpression::resolveArgument(ExpressionAST *ast, int index, Scope *scope)
{
    if (!ast || !scope || !_context.bindings() || !translationUnit())
        return {};
    LookupBudget::Step step(_context.bindings()->budget());
    // Once the bindings' shared budget is used up the answer is empty, which a caller cannot tell
    // from an expression that has no meaning.
    if (step.spent())
        return {};

    // _scope belongs to the resolver and is put back at the end. The guards that return early come
    // before this point; a return added further down would have to restore it too.
    Scope *previousScope = _scope;
    _scope = scope;
    QList<LookupItem> result;
    if (CallAST *call = ast->asCall()) {
        QList<QList<LookupItem>> arguments;
        // An argument that cannot be typed still appends its empty list. Skipping it would shift
        // the later ones, and index would pick the wrong argument.
        for (ExpressionListAST *it = call->argument_list; it; it = it->next)
            arguments.append(resolve(it->value, scope));
        // Done here although rankedCallees repeats it on its own copy, because the list picked by
        // index is returned from this one.
        arguments = asObjects(_context, arguments);
        if (index >= 0 && index < arguments.size()) {
            // No value categories are passed, so this choice rests on types, constness and the
            // number of arguments.
            const QList<RankedCallee> ranked = rankedCallees(resolve(call->base_expression, scope),
                                                             arguments, arguments.size());
            Symbol *formal = ranked.isEmpty() ? nullptr
                                              : ranked.first().function->argumentAt(index);
            if (formal) {
                const RankedCallee &best = ranked.first();
                Scope *formalScope = best.function->enclosingScope()
                        ? best.function->enclosingScope() : best.item.scope();
                result = byFit(arguments.at(index), formal->type(), formalScope,
                               best.item.binding(),
                               best.item.type().simplified()->asTemplateType());
            } else {
                // Without a callee, or without a parameter at that position, there is nothing to
                // sort by, and the meanings go back in lookup order.
                result = arguments.at(index);
            }
        }
    } else if (index == 0) {
        ExpressionAST *typeId = nullptr;
        ExpressionAST *operand = nullptr;
        if (CppCastExpressionAST *cast = ast->asCppCastExpression()) {
            typeId = cast->type_id;
            operand = cast->expression;
        } else if (CastExpressionAST *cast = ast->asCastExpression()) {
            typeId = cast->type_id;
            operand = cast->expression;
        }
        const Document::Ptr document = _context.expressionDocument();
        if (typeId && operand && document) {
            // The type-id is bound to a type in the expression document's global namespace, while
            // its names are looked up from scope when the operand's meanings are scored against
            // it. No template or binding takes part, hence the two nulls below.
            const FullySpecifiedType type = _bind.bindExpressionInScope(
                    typeId, document->globalNamespace());
            result = byFit(resolve(operand, scope), type, scope, nullptr, nullptr);
        }
    }
    _scope = previousScope;
    return result;
}

} // namespace CPlusPlus
