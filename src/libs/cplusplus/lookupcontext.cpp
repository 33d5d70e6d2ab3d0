/*
 * Answers what a name means at a scope by walking from that scope outwards and asking a shared
 * binding graph at each level. lookup() collects declarations, giving each scope to lookupFrom(),
 * which picks a helper by the kind of scope. lookupType() finds the binding of a class or
 * namespace instead, and the declaration lookups rely on it to resolve qualifiers and using
 * directives. Both take steps from the budget kept in the graph, so a spent query comes back empty
 * or null. The remaining functions build paths of enclosing names, shorten them for a target and
 * compare names and symbols.
 */
#include "lookupcontext.h"

#include "classornamespace.h"
#include "control.h"
#include "cppmodelmanagerbase.h"
#include "createbindings.h"
#include "literals.h"
#include "lookupbudget.h"
#include "names.h"
#include "resolveexpression.h"
#include "scope.h"
#include "symbol.h"
#include "symbols.h"
#include "types.h"
#include "overview.h"

#include <QDebug>
#include <QSet>

#include <algorithm>

#include <cstring>

namespace CPlusPlus {

namespace {

// Never reset: the cost of one request is the difference between the values read before and after
// it.
thread_local long long bindingsCreated = 0;

} // namespace

LookupContext::LookupContext() = default;

// Each call builds a new graph, so copying an existing context is the cheap way to get a second
// one for the same document.
LookupContext::LookupContext(const Document::Ptr &thisDocument, const Snapshot &snapshot)
    : m_expressionDocument(Document::create(QStringLiteral("<LookupContext>"))),
      m_thisDocument(thisDocument),
      m_snapshot(snapshot),
      m_bindings(createBindings(thisDocument, snapshot))
{
}

QSharedPointer<CreateBindings> LookupContext::createBindings(const Document::Ptr &thisDocument,
                                                             const Snapshot &snapshot)
{
    ++bindingsCreated;
    return QSharedPointer<CreateBindings>::create(thisDocument, snapshot);
}

long long LookupContext::bindingsCreatedOnThisThread()
{
    return bindingsCreated;
}

// Joins a graph that exists already, so nothing is bound here and bindingsCreated stays as it is.
LookupContext::LookupContext(const Document::Ptr &expressionDocument,
                             const Document::Ptr &thisDocument, const Snapshot &snapshot,
                             const QSharedPointer<CreateBindings> &bindings)
    : m_expressionDocument(expressionDocument),
      m_thisDocument(thisDocument),
      m_snapshot(snapshot),
      m_bindings(bindings)
{
    // Copies share the graph, so it can outlive this context; the graph itself is therefore given
    // a hold on the expression's document.
    if (m_bindings)
        m_bindings->keepAlive(expressionDocument);
}

LookupContext::LookupContext(const LookupContext &other) = default;
LookupContext &LookupContext::operator=(const LookupContext &other) = default;
LookupContext::~LookupContext() = default;

ClassOrNamespace *LookupContext::globalBinding() const
{
    return m_bindings ? m_bindings->globalBinding() : nullptr;
}

void LookupContext::setExpandTemplates(bool expand)
{
    // The graph is shared, so this changes expansion for the other contexts that use the same
    // graph too.
    if (m_bindings)
        m_bindings->setExpandTemplates(expand);
    m_expandTemplates = expand;
}

namespace {

// Where the qualifier of a using declaration is looked up: from the
// declaration's own class or namespace, so that "using B::x;" finds a
// sibling namespace B; a body looks from its namespace, as for its using
// directives.
ClassOrNamespace *qualifierOf(const LookupContext &context, UsingDeclaration *u, Scope *scope)
{
    const QualifiedNameId *q = u->name() ? u->name()->asQualifiedNameId() : nullptr;
    // A name without a base gives null, which makes broughtInBy() look up the whole name in the
    // global binding.
    if (!q || !q->base() || !q->name())
        return nullptr;
    Scope *from = scope->asBlock() ? scope->enclosingNamespace() : scope;
    return from ? context.lookupType(q->base(), from) : nullptr;
}

// What one using declaration of the scope brings in.
QList<LookupItem> broughtInBy(const LookupContext &context, UsingDeclaration *u, Scope *scope)
{
    // A non-null qualifier implies a qualified name with a last part, so the chain of calls below
    // does not test for either again.
    ClassOrNamespace *qualifier = qualifierOf(context, u, scope);
    QList<LookupItem> result = qualifier
            ? qualifier->lookup(u->name()->asQualifiedNameId()->name())
            : context.globalBinding()->lookup(u->name());
    // In any scope but the outermost, the using declaration itself follows what it names. The
    // result is then not empty even if the target is not found, and addUsingDeclaredOverloads()
    // can tell from this item which scope the declaration stands in.
    if (scope->enclosingScope()) {
        LookupItem item;
        item.setDeclaration(u);
        item.setScope(scope);
        result.append(item);
    }
    return result;
}

// What the using declarations of one scope make of an identifier or
// template name; the last match is the result.
void usingDeclarationsIn(const LookupContext &context, const Name *name, Scope *scope,
                         QList<LookupItem> *result)
{
    const Identifier *id = name->identifier();
    if (!id)
        return;
    // Charged as work for the whole scan, even if a match ends it early; this does not count
    // towards the step limit.
    context.bindings()->budget().addWork(scope->memberCount());
    // Runs backwards so that the first hit is the last declaration. Without a hit the caller's
    // list stays untouched.
    for (int i = scope->memberCount() - 1; i >= 0; --i) {
        UsingDeclaration *u = scope->memberAt(i)->asUsingDeclaration();
        const QualifiedNameId *q = u && u->name() ? u->name()->asQualifiedNameId() : nullptr;
        // Only identifiers are compared, so a lookup of «f<int>» matches «using N::f;» as well.
        if (!q || !q->name() || !q->identifier() || !q->name()->identifier()
            || !q->name()->identifier()->match(id)) {
            continue;
        }
        *result = broughtInBy(context, u, scope);
        return;
    }
}

bool isFunctionItem(const LookupItem &item)
{
    Symbol *declaration = item.declaration();
    // A function template counts as a function: the template is replaced by what it declares
    // before the type is tested.
    if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
        declaration = templ->declaration();
    return declaration && declaration->type()->isFunctionType();
}

bool onlyFunctions(const QList<LookupItem> &items)
{
    // std::all_of is true for an empty list, so emptiness is tested first.
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), isFunctionItem);
}

// Functions a namespace or body declares overload the functions its using
// declaration of the name brings in, so a call must see both sets. A class
// already finds its bases' members; names other than functions do not mix.
void addUsingDeclaredOverloads(const QList<LookupItem> &brought, QList<LookupItem> *candidates)
{
    // All or nothing: one item that is neither a function nor a using declaration, or a using
    // declaration standing in a class, leaves the candidates as they were. With candidates f(int)
    // and f(long), and f(int), f(char) and the using declaration brought in, the result is f(int),
    // f(long), f(char) and the using declaration.
    bool bringsFunctions = false;
    for (const LookupItem &item : brought) {
        const Symbol *declaration = item.declaration();
        if (declaration && declaration->isUsingDeclaration()) {
            if (declaration->enclosingScope() && declaration->enclosingScope()->asClass())
                return;
        } else if (!isFunctionItem(item)) {
            return;
        } else {
            bringsFunctions = true;
        }
    }
    // Only the using declaration itself came back, without a target, so there is no overload to
    // add.
    if (!bringsFunctions)
        return;
    QSet<const Symbol *> known;
    for (const LookupItem &candidate : *candidates)
        known.insert(candidate.declaration());
    for (const LookupItem &item : brought) {
        if (!known.contains(item.declaration()))
            candidates->append(item);
    }
}

// The helpers below each handle one kind of scope of a lookup from a scope
// outwards; they answer true when the candidates are the lookup's result.

// Parameters, template parameters and locals end an unqualified lookup;
// a qualified name goes on outwards.
bool foundInOwnScope(CreateBindings *bindings, const Name *name, Scope *scope,
                     QList<LookupItem> *candidates)
{
    bindings->lookupInScope(name, scope, candidates, nullptr, nullptr);
    // False with candidates present means that a qualified name matched here. Callers must test
    // for that before they try other sources, or they would overwrite the matches.
    return !candidates->isEmpty() && !name->isQualifiedNameId();
}

bool replacedByLookupIn(ClassOrNamespace *binding, const Name *name,
                        QList<LookupItem> *candidates)
{
    *candidates = binding->lookup(name);
    // The old candidates are lost even when the lookup finds nothing, so call this only when they
    // are no longer needed.
    return !candidates->isEmpty();
}

bool lookupInBlock(const LookupContext &context, const Name *name, Block *block,
                   QList<LookupItem> *candidates)
{
    // Sources are tried in order: the block's own symbols, its using directives, its using
    // declarations, and last the binding made for the block. The first source that yields
    // something wins; only functions found in the block are merged with what a using declaration
    // brings.
    CreateBindings *bindings = context.bindings().data();
    if (foundInOwnScope(bindings, name, block, candidates)) {
        if ((name->isNameId() || name->isTemplateNameId()) && onlyFunctions(*candidates)) {
            QList<LookupItem> brought;
            usingDeclarationsIn(context, name, block, &brought);
            addUsingDeclaredOverloads(brought, candidates);
        }
        return true;
    }
    // A qualified name matched here; its candidates are kept while the walk goes on outwards.
    if (!candidates->isEmpty())
        return false;
    for (int i = 0; i < block->memberCount(); ++i) {
        UsingNamespaceDirective *u = block->memberAt(i)->asUsingNamespaceDirective();
        if (!u)
            continue;
        // The directive's name is looked up from the namespace around the body. Starting at the
        // block would meet the same directive again and recurse until the budget is spent.
        if (ClassOrNamespace *used = context.lookupType(u->name(), block->enclosingNamespace())) {
            if (replacedByLookupIn(used, name, candidates))
                return true;
        }
    }
    // The lookup for the block gives a binding that may stand for something around it;
    // blockBinding() then asks for the one that belongs to this very block.
    ClassOrNamespace *b = bindings->lookupType(block);
    ClassOrNamespace *blockBinding = b ? b->blockBinding(block) : nullptr;
    if (!blockBinding) {
        // A body that declares no type has no binding of its own, but its
        // using declarations still name what they bring in.
        if (name->isNameId() || name->isTemplateNameId())
            usingDeclarationsIn(context, name, block, candidates);
        return !candidates->isEmpty();
    }
    *candidates = context.lookupThroughUsingDeclarations(name, blockBinding);
    if (!candidates->isEmpty())
        return true;
    return replacedByLookupIn(blockBinding, name, candidates);
}

// An out-of-class member definition sees its class and what encloses the
// class.
bool lookupInFunction(const LookupContext &context, const Name *name, Function *function,
                      QList<LookupItem> *candidates)
{
    CreateBindings *bindings = context.bindings().data();
    if (foundInOwnScope(bindings, name, function, candidates))
        return true;
    // A function with a plain name has nothing more to offer: its class or namespace is an
    // enclosing scope, which the caller's loop reaches next.
    if (!candidates->isEmpty() || !function->name()
        || !function->name()->isQualifiedNameId()) {
        return false;
    }
    ClassOrNamespace *b = bindings->lookupType(function);
    if (!b)
        return false;
    *candidates = b->lookup(name);
    // For «void N::C::f() {}» written at global level, the enclosing scope is the global
    // namespace, so the outward walk would pass C and N by. Climbing from the function's binding
    // through its parents reaches them.
    while (candidates->isEmpty() && b->parent()) {
        b = b->parent();
        *candidates = b->lookup(name);
    }
    return !candidates->isEmpty();
}

// A class local to a function body, or nested in one, is reached through the
// body's binding: the path of names from the namespace would find a class of
// the same name there.
ClassOrNamespace *localClassBinding(CreateBindings *bindings, Scope *scope, Block *block)
{
    // Holds the names from just inside the block down to the scope. For a class B nested in a
    // local class A it is {A, B}: A is looked up from the block, then B as a member of A.
    QList<const Name *> path;
    for (Scope *s = scope; s != block; s = s->enclosingScope()) {
        // An unnamed scope on the way cannot be reached by name, so there is no binding to give.
        if (!s || !s->name())
            return nullptr;
        path.prepend(s->name());
    }
    ClassOrNamespace *e = path.isEmpty() ? nullptr : bindings->lookupType(block);
    ClassOrNamespace *binding = e ? e->lookupType(path.first(), block) : nullptr;
    for (int i = 1; binding && i < path.size(); ++i)
        binding = binding->memberType(path.at(i));
    return binding;
}

bool lookupInClassOrNamespace(const LookupContext &context, const Name *name, Scope *scope,
                              QList<LookupItem> *candidates)
{
    CreateBindings *bindings = context.bindings().data();
    Block *block = scope->enclosingBlock();
    ClassOrNamespace *b = block ? localClassBinding(bindings, scope, block)
                                : bindings->lookupType(scope);
    if (!b)
        return false;
    // Own and inherited members come before using declarations, which are otherwise asked only if
    // this finds nothing. The exception is a namespace whose matches are all functions, where both
    // sets are joined.
    if (replacedByLookupIn(b, name, candidates)) {
        if (scope->asNamespace() && onlyFunctions(*candidates))
            addUsingDeclaredOverloads(context.lookupThroughUsingDeclarations(name, b), candidates);
        return true;
    }
    *candidates = context.lookupThroughUsingDeclarations(name, b);
    return !candidates->isEmpty();
}

bool lookupFrom(const LookupContext &context, const Name *name, Scope *scope,
                QList<LookupItem> *candidates)
{
    CreateBindings *bindings = context.bindings().data();
    // Operator and conversion names pass blocks by.
    if (Block *block = name->identifier() ? scope->asBlock() : nullptr)
        return lookupInBlock(context, name, block, candidates);
    if (Function *function = scope->asFunction())
        return lookupInFunction(context, name, function, candidates);
    // Here a match ends the lookup for a qualified name too, unlike in foundInOwnScope().
    if (ObjCMethod *method = scope->asObjCMethod()) {
        bindings->lookupInScope(name, method, candidates, nullptr, nullptr);
        return !candidates->isEmpty();
    }
    if (Template *templ = scope->asTemplate())
        return foundInOwnScope(bindings, name, templ, candidates);
    // An unscoped enum is passed by, so names used inside it are looked up in the scope around it.
    if (scope->asNamespace() || scope->asClass()
        || (scope->asEnum() && scope->asEnum()->isScoped())) {
        return lookupInClassOrNamespace(context, name, scope, candidates);
    }
    if (scope->asObjCClass() || scope->asObjCProtocol()) {
        ClassOrNamespace *b = bindings->lookupType(scope);
        return b && replacedByLookupIn(b, name, candidates);
    }
    return false;
}

} // namespace

// The «decltype(e)» that a name starts with, and the names after it.
static const DecltypeNameId *decltypeQualifier(const Name *name, QList<const Name *> *after)
{
    // Peels the name from its right end, so each part is prepended: «decltype(e)::A::m» gives
    // first {m}, then {A, m}. The list is filled for other qualified names as well and means
    // something only when the result is not null.
    while (const QualifiedNameId *q = name->asQualifiedNameId()) {
        after->prepend(q->name());
        name = q->base();
        if (!name)
            return nullptr;
    }
    return name->asDecltypeNameId();
}

QList<LookupItem> LookupContext::lookup(const Name *name, Scope *scope) const
{
    QList<LookupItem> candidates;
    if (!name || !scope || !m_bindings)
        return candidates;
    // A call at the outermost level starts the count afresh; one made during another query draws
    // on what that query has left.
    LookupBudget::Step step(m_bindings->budget());
    if (step.spent())
        return candidates;
    // «decltype(e)::m»: a member of the class of e.
    QList<const Name *> after;
    // A bare «decltype(e)» has no names after it and goes on to the scopes below. A non-empty list
    // proves that the name is qualified, so q is not null.
    if (decltypeQualifier(name, &after) && !after.isEmpty()) {
        const QualifiedNameId *q = name->asQualifiedNameId();
        ClassOrNamespace *binding = lookupType(q->base(), scope);
        return binding ? binding->lookup(q->name()) : candidates;
    }
    // Candidates are not cleared between scopes: those left by a helper that answered false are
    // returned if no outer scope replaces them.
    for (; scope; scope = scope->enclosingScope()) {
        if (lookupFrom(*this, name, scope, &candidates))
            break;
    }
    return candidates;
}

QList<LookupItem> LookupContext::lookupThroughUsingDeclarations(const Name *name,
                                                                ClassOrNamespace *binding) const
{
    QList<LookupItem> result;
    if (!name || !binding || !m_bindings)
        return result;
    LookupBudget::Step step(m_bindings->budget());
    if (step.spent())
        return result;

    // Indexed by the binding: a namespace may be opened in every file and a
    // name looked up in it as often.
    if (name->isNameId() || name->isTemplateNameId()) {
        Scope *scope = nullptr;
        if (UsingDeclaration *u = binding->lastUsingDeclaration(name->identifier(), &scope))
            result = broughtInBy(*this, u, scope);
    } else if (const QualifiedNameId *q = name->asQualifiedNameId()) {
        // Several openings of a namespace often resolve the qualifier to the same base, and
        // searching that base once is enough.
        QSet<ClassOrNamespace *> triedBases;
        for (Scope *scope : binding->distinctScopes()) {
            ClassOrNamespace *base = lookupType(q->base(), scope);
            if (!base || triedBases.contains(base))
                continue;
            triedBases.insert(base);
            // For «A::B::x» the base is the binding of «A::B» and only x is passed on, so a plain
            // last part ends the recursion one level down.
            const QList<LookupItem> r = lookupThroughUsingDeclarations(q->name(), base);
            if (!r.isEmpty())
                return r;
        }
    }
    return result;
}

// Type lookup in a block: using directives, typedefs (ending where one
// comes back along the chain) and using declarations come first, then the
// types the block declares. True when the block decides the result; else
// the lookup goes on in the enclosing scope.
static bool lookupTypeInBlock(const LookupContext &context, const Name *name, Block *block,
                              ClassOrNamespace *enclosingBinding,
                              QSet<const Declaration *> typedefsBeingResolved,
                              ClassOrNamespace **result)
{
    *result = nullptr;
    // Members are tried in order of declaration. A using directive that does not find the type
    // lets the scan go on, whereas a matching using declaration or typedef of a named type ends
    // it, even with a null result.
    for (int i = 0; i < block->memberCount(); ++i) {
        Symbol *member = block->memberAt(i);
        if (UsingNamespaceDirective *u = member->asUsingNamespaceDirective()) {
            if (ClassOrNamespace *used = context.lookupType(u->name(), block->enclosingNamespace())) {
                if ((*result = used->lookupType(name)))
                    return true;
            }
        } else if (Declaration *d = member->asDeclaration()) {
            if (!d->name() || !d->name()->match(name) || !d->isTypedef() || !d->type().isValid())
                continue;
            if (debugLookupContext) {
                qDebug() << "Looks like" << Overview().prettyName(name) << "is a typedef for"
                         << Overview().prettyType(d->type());
            }
            // A typedef such as «typedef int *P;» names no class, so the scan goes on past it.
            if (const NamedType *named = d->type()->asNamedType()) {
                // With «typedef A B; typedef B A;» in one body, a lookup of A visits the second
                // typedef, then the first, then the second again, and ends here with null.
                if (typedefsBeingResolved.contains(d))
                    return true;
                // The set is this call's own copy, so the entry is seen further down the chain but
                // not by the caller.
                typedefsBeingResolved.insert(d);
                *result = context.lookupType(named->name(), block, nullptr, typedefsBeingResolved);
                return true;
            }
        } else if (UsingDeclaration *u = member->asUsingDeclaration()) {
            if (!name->isNameId() || !u->name())
                continue;
            const QualifiedNameId *q = u->name()->asQualifiedNameId();
            if (!q || !q->name() || !q->name()->match(name))
                continue;
            // The qualifier is resolved from the block's namespace. If that fails, the full name
            // is tried from the global binding.
            if (ClassOrNamespace *qualifier = qualifierOf(context, u, block))
                *result = qualifier->memberType(q->name());
            else
                *result = context.globalBinding()->lookupType(q);
            return true;
        }
    }
    if (ClassOrNamespace *b = context.bindings()->lookupType(block, enclosingBinding)) {
        if ((*result = b->lookupType(name, block)))
            return true;
    }
    return false;
}

ClassOrNamespace *LookupContext::lookupType(const Name *name, Scope *scope,
                                            ClassOrNamespace *enclosingBinding,
                                            QSet<const Declaration *> typedefsBeingResolved) const
{
    if (!name || !scope || !m_bindings)
        return nullptr;
    LookupBudget::Step step(m_bindings->budget());
    if (step.spent())
        return nullptr;

    QList<const Name *> after;
    // A name that starts with decltype is settled here: if the expression or a member after it has
    // no binding, the answer is null and no outer scope is tried.
    if (const DecltypeNameId *decltypeName = decltypeQualifier(name, &after)) {
        ClassOrNamespace *binding = ResolveExpression::decltypeBinding(*this, decltypeName, scope);
        for (const Name *member : qAsConst(after)) {
            if (!binding)
                break;
            binding = binding->memberType(member);
        }
        return binding;
    }

    // Outwards through the blocks in a loop: a body nested as deep as the
    // parser takes must not use up the depth of the lookup.
    while (Block *block = scope->asBlock()) {
        // The step's level is given back at the end of each turn. 200 nested blocks thus cost 200
        // steps but hold only one extra level at a time, where a recursive walk would pass the
        // MaxDepth of 96.
        const LookupBudget::Step level(m_bindings->budget());
        if (level.spent())
            return nullptr;
        ClassOrNamespace *found = nullptr;
        if (lookupTypeInBlock(*this, name, block, enclosingBinding, typedefsBeingResolved, &found))
            return found;
        scope = block->enclosingScope();
        if (!scope)
            return nullptr;
        // Both values belong to the block just left; in the next scope out, the search starts
        // without a given binding and with a new typedef chain.
        enclosingBinding = nullptr;
        typedefsBeingResolved.clear();
    }
    Class *klass = scope->asClass();
    // True for a scope directly inside a class that is not a class itself, such as a member
    // function.
    const bool classMember = !klass && scope->enclosingScope() && scope->enclosingScope()->asClass();
    // The path of names of a local class would find a namespace class of the
    // same name.
    const bool local = (klass || classMember) && scope->enclosingBlock();
    // With an enclosing binding the graph need not rely on the path of names alone, so a local
    // class may be asked for directly as well.
    if (!local || enclosingBinding) {
        if (ClassOrNamespace *b = m_bindings->lookupType(scope, enclosingBinding))
            return b->lookupType(name);
    }
    // A local class is found from the block it is declared in, a class nested
    // in it from that class, and so are the types seen from their member
    // functions.
    if (classMember)
        return lookupType(name, scope->enclosingScope(), enclosingBinding, typedefsBeingResolved);
    if (!local)
        return nullptr;
    // Finds the binding of the class through its own name, seen from the scope around it, then
    // looks inside. For a class nested in a local class this recurses outwards until it reaches
    // the block.
    ClassOrNamespace *c = lookupType(klass->name(), klass->enclosingScope(), enclosingBinding,
                                     typedefsBeingResolved);
    return c ? c->lookupType(name) : nullptr;
}

ClassOrNamespace *LookupContext::lookupType(Symbol *symbol,
                                            ClassOrNamespace *enclosingBinding) const
{
    if (!symbol || !m_bindings)
        return nullptr;
    // Goes straight to the graph and takes no step of the budget here.
    return m_bindings->lookupType(symbol, enclosingBinding);
}

ClassOrNamespace *LookupContext::parentBinding(Symbol *symbol) const
{
    // Walks down from the global binding along the path of names. For «void N::C::f()» it ends at
    // C. The path of a class includes the class, so there the walk ends at the class's own
    // binding. A null symbol gives the global binding.
    ClassOrNamespace *b = globalBinding();
    for (const Name *name : enclosingPath(symbol)) {
        if (!b)
            break;
        b = b->memberType(name);
    }
    return b;
}

void LookupContext::appendNameParts(const Name *name, QList<const Name *> *names, bool keepAll)
{
    if (!name)
        return;
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        // keepAll reaches only the last part. «N::C::operator+» gives {N, C} without it and {N, C,
        // operator+} with it.
        appendNameParts(qualified->base(), names, false);
        appendNameParts(qualified->name(), names, keepAll);
    } else if (keepAll || name->isNameId() || name->isTemplateNameId()
               || name->isAnonymousNameId()) {
        names->append(name);
    }
}

QList<const Name *> LookupContext::enclosingPath(Symbol *symbol)
{
    QList<const Name *> names;
    if (!symbol)
        return names;
    // Recurses to the outermost scope first and appends on the way back, which puts outer names in
    // front. Blocks, templates and unscoped enums add nothing of their own.
    names = enclosingPath(symbol->enclosingScope());
    const Name *name = symbol->name();
    if (!name)
        return names;
    if (symbol->asClass() || symbol->asNamespace() || symbol->asForwardClassDeclaration()
        || symbol->asObjCClass() || symbol->asObjCBaseClass() || symbol->asObjCProtocol()
        || symbol->asObjCForwardClassDeclaration()
        || symbol->asObjCForwardProtocolDeclaration()) {
        appendNameParts(name, &names, false);
    } else if (symbol->asFunction()) {
        // An out-of-class member definition belongs to its class.
        if (const QualifiedNameId *qualified = name->asQualifiedNameId())
            appendNameParts(qualified->base(), &names, false);
    } else if (Enum *e = symbol->asEnum()) {
        if (e->isScoped())
            appendNameParts(name, &names, false);
    }
    return names;
}

QList<const Name *> LookupContext::fullyQualifiedName(Symbol *symbol)
{
    if (!symbol)
        return {};
    // Starts from the enclosing scope, since the symbol's own path would already hold its name if
    // it is a class or namespace. The name is then added whatever its kind, so operators are kept.
    QList<const Name *> names = enclosingPath(symbol->enclosingScope());
    if (const Name *name = symbol->name()) {
        if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
            appendNameParts(qualified->base(), &names, false);
            appendNameParts(qualified->name(), &names, true);
        } else {
            names.append(name);
        }
    }
    return names;
}

const Name *LookupContext::shortestName(Symbol *symbol, ClassOrNamespace *target,
                                        Control *control, ClassOrNamespace *instance)
{
    QList<const Name *> names = fullyQualifiedName(symbol);
    // Innermost first, each instance names a class further out than the last.
    int below = names.size();
    // Puts the instance's arguments back into the path. With names {N, A, B, m} and an instance B
    // whose parent is A<int>, B has no template name and is skipped, then A at index 1 becomes
    // A<int>.
    for (ClassOrNamespace *b = instance; b && control; b = b->parent()) {
        const TemplateNameId *id = b->templateId();
        if (!id || !id->identifier())
            continue;
        for (int i = below - 1; i >= 0; --i) {
            const Name *part = names.at(i);
            if (part->asNameId() && id->identifier()->match(part->identifier())) {
                names[i] = id;
                // Later, outer instances may match only to the left of this index, so a name that
                // occurs twice is not matched out of order.
                below = i;
                break;
            }
        }
    }
    const Name *n = nullptr;
    // Grows the name from its right end: for {N, C, m} it tries m, then C::m, then N::C::m, and
    // stops at the first that finds the symbol from the target.
    for (int i = names.size() - 1; i >= 0; --i) {
        // Qualified names are made by the control; without one the last part alone is the answer.
        if (n && !control)
            return n;
        n = n ? control->qualifiedNameId(names.at(i), n) : names.at(i);
        if (!target)
            continue;
        // The shorter name may find another symbol that hides this one, so finding something is
        // not enough: it must be the same symbol.
        for (const LookupItem &item : target->find(n)) {
            if (isSameSymbol(item.declaration(), symbol))
                return n;
        }
    }
    // Reached without a target or if no form found the symbol: the longest name built, or null if
    // there were no names.
    return n;
}

bool isSameSymbol(const Symbol *a, const Symbol *b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // Distinct objects can stand for one declaration, for instance when its file was parsed twice,
    // so position and file decide. The integers are compared first because they rule out most
    // pairs cheaply.
    if (a->line() != b->line() || a->column() != b->column())
        return false;
    const StringLiteral *fileA = a->fileId();
    const StringLiteral *fileB = b->fileId();
    if (fileA == fileB)
        return true;
    if (!fileA || !fileB)
        return false;
    // The file names may be separate literals with equal text, so the bytes are compared. Equal
    // sizes are required first, which keeps memcmp within both.
    return fileA->size() == fileB->size()
           && std::memcmp(fileA->chars(), fileB->chars(), fileA->size()) == 0;
}

bool sameName(const Name *a, const Name *b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // Template arguments play no part: «A<int>» and «A<long>» share the identifier A and count as
    // the same name.
    const Identifier *idA = a->identifier();
    const Identifier *idB = b->identifier();
    if (idA == idB)
        return true;
    return idA && idB && idA->match(idB);
}

bool sameQualifiedName(const QList<const Name *> &a, const QList<const Name *> &b)
{
    // Paths must agree in length, so {C} is not taken for {N, C}; two empty paths are equal.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!sameName(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

} // namespace CPlusPlus
