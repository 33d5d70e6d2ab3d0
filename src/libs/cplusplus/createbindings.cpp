/*
 * Builds the graph of ClassOrNamespace bindings for a document and its resolved includes, and
 * answers scope lookups and function template instantiations. The constructor brings all global
 * namespaces together in one binding. Visiting a namespace or class enters its binding and queues
 * the members there instead of visiting them at once; process() visits one symbol with a given
 * binding current. The visits share m_currentClassOrNamespace, which must be put back by whoever
 * switches it. When a binding cannot be had because m_budget is spent, m_postponed is set and
 * process() answers false, which tells unfinished work from work that found nothing.
 */
#include "createbindings.h"

#include "control.h"
#include "cppmodelmanagerbase.h"
#include "deprecatedgentemplateinstance.h"
#include "environment.h"
#include "literals.h"
#include "lookupcontext.h"
#include "lookupitem.h"
#include "overview.h"
#include "symbols.h"
#include "templates.h"

#include <QDebug>

#include <algorithm>

namespace CPlusPlus {

CreateBindings::CreateBindings(Document::Ptr thisDocument, const Snapshot &snapshot)
    : m_snapshot(snapshot), m_control(new Control)
{
    // The global binding has to exist and be current before the first document is processed, since
    // the visits attach what they find to the current binding.
    m_globalNamespace = allocClassOrNamespace(nullptr);
    m_currentClassOrNamespace = m_globalNamespace;
    processDocument(thisDocument);
}

CreateBindings::~CreateBindings()
{
    // m_entities owns the bindings; the pointers between bindings do not. A binding that is left
    // out of the list has to be deleted by its creator, as visit(Block *) does.
    qDeleteAll(m_entities);
}

// Collects the macros of a document and its includes on the first request and answers the same
// shared environment afterwards.
QSharedPointer<Environment> CreateBindings::macroEnvironment(Document::Ptr document)
{
    auto entry = m_macroEnvironments.constFind(document.data());
    if (entry != m_macroEnvironments.cend())
        return entry->second;
    const QSharedPointer<Environment> environment = QSharedPointer<Environment>::create();
    QSet<QString> processed;
    collectMacros(document, environment.data(), &processed);
    // The key is a raw pointer, so the entry also holds the document: while it is alive, no other
    // document can take its address and be mistaken for it.
    m_macroEnvironments.insert(document.data(), qMakePair(document, environment));
    return environment;
}

// Holds a reference to the document for as long as this object lives, so that symbols and names
// from it stay valid. A null document is ignored, and a repeated one is held once.
void CreateBindings::keepAlive(const Document::Ptr &expressionDocument)
{
    if (expressionDocument)
        m_keptDocuments.insert(expressionDocument);
}

// Included files first, so that the including file's own definitions win;
// every file counts once however often it is included.
void CreateBindings::collectMacros(Document::Ptr document, Environment *environment,
                                   QSet<QString> *processed)
{
    if (!document || processed->contains(document->fileName()))
        return;
    // Marked before the includes are followed, so that files including each other end the
    // recursion instead of looping.
    processed->insert(document->fileName());
    const QList<Document::Include> includes = document->resolvedIncludes();
    for (const Document::Include &include : includes)
        collectMacros(m_snapshot.document(include.resolvedFileName()), environment, processed);
    const QList<Macro> macros = document->definedMacros();
    for (const Macro &macro : macros)
        environment->bind(macro);
    m_budget.addWork(macros.size());
}

// Creates a binding that lives as long as the graph. Callers must not delete it, because the
// destructor does.
ClassOrNamespace *CreateBindings::allocClassOrNamespace(ClassOrNamespace *parent)
{
    ClassOrNamespace *binding = new ClassOrNamespace(this, parent);
    m_entities.append(binding);
    return binding;
}

// Binds the includes of a document and then its own global namespace into m_globalNamespace. A
// null document, one without a global namespace and one already processed are skipped.
void CreateBindings::processDocument(Document::Ptr document)
{
    if (!document)
        return;
    Namespace *globalNamespace = document->globalNamespace();
    if (!globalNamespace || m_processed.contains(globalNamespace))
        return;
    // Entered into the set before the recursion: with a.h and b.h including each other, the second
    // visit to a.h returns at once.
    m_processed.insert(globalNamespace);

    // The deepest include is bound first.
    for (const Document::Include &include : document->resolvedIncludes())
        processDocument(m_snapshot.document(include.resolvedFileName()));

    process(globalNamespace, m_globalNamespace);
}

// Finds the binding for a path of names, outermost first. An empty path means the global
// namespace; null means that some step found nothing.
ClassOrNamespace *CreateBindings::lookupType(const QList<const Name *> &path,
                                             ClassOrNamespace *enclosingBinding)
{
    if (path.isEmpty())
        return m_globalNamespace;
    // The short way tries just the last name from the enclosing binding. It comes first because
    // the binding at hand may already see the wanted class without a walk from the global
    // namespace.
    if (enclosingBinding) {
        if (ClassOrNamespace *binding = enclosingBinding->lookupType(path.last()))
            return binding;
    }
    // For the path A, B, C this looks up A from the global namespace, then B as a member of A and
    // C as a member of B. The first step that fails ends the loop with null.
    ClassOrNamespace *binding = m_globalNamespace->lookupType(path.first());
    for (int i = 1; binding && i < path.size(); ++i)
        binding = binding->memberType(path.at(i));
    return binding;
}

ClassOrNamespace *CreateBindings::lookupType(Symbol *symbol, ClassOrNamespace *enclosingBinding)
{
    return lookupType(LookupContext::enclosingPath(symbol), enclosingBinding);
}

// Calls visit for each member of the scope that the member table chains to
// first, in chain order: the later of two members comes first. Members on
// one chain share a hash code with first, others never match its name. With
// sameHash, the indices of the members of that hash code in order, only those
// are visited; else the members up to first are scanned.
template <typename Visit>
static void forEachInChain(LookupBudget &budget, Scope *scope, Symbol *first,
                           const QVector<int> *sameHash, Visit visit)
{
    if (!first)
        return;
    // The index is trusted only if the scope really holds first at that place; otherwise the walk
    // starts at the last member, so that nothing is missed.
    int start = first->index();
    if (scope->memberAt(start) != first)
        start = scope->memberCount() - 1;
    if (sameHash) {
        // The index list is ascending, so upper_bound ends the range after the last index not
        // beyond start. With indices 2, 5, 9 and start 5, the end is at 9: two units of work are
        // counted, and member 5 is visited before member 2.
        const auto end = std::upper_bound(sameHash->cbegin(), sameHash->cend(), start);
        budget.addWork(int(end - sameHash->cbegin()));
        for (auto it = end; it != sameHash->cbegin();)
            visit(scope->memberAt(*--it));
        return;
    }
    // The scan pays for the members it passes, not for the matches: start 5 costs six units even
    // if one member has the hash code.
    budget.addWork(start + 1);
    const unsigned hash = first->hashCode();
    for (int i = start; i >= 0; --i) {
        Symbol *member = scope->memberAt(i);
        if (member->hashCode() == hash)
            visit(member);
    }
}

// Whether a lookup of an identifier in the member's scope can find the
// member: using declarations and out-of-class definitions, which have
// qualified names, are found another way.
static bool foundByIdentifier(Symbol *member)
{
    // These tests mirror the ones lookupInScope makes on identifier matches. A member refused here
    // but accepted there would be found in small scopes and lost in indexed ones, so the two must
    // change together.
    const Name *name = member->name();
    return !member->isFriend() && !member->isUsingNamespaceDirective() && name
           && name->identifier() && !name->isQualifiedNameId();
}

// Answers the ascending indices of the members that share the hash code of first, from the
// identifier table or from the one of all members. The list is empty for a null first and for a
// scope small enough to be scanned; lookupInScope makes the same size test and then passes no list
// at all.
QVector<int> CreateBindings::membersWithHashOf(Scope *scope, Symbol *first, bool identifier)
{
    if (!first || scope->memberCount() <= IndexedMembersFrom)
        return {};
    MembersByHash &index = m_membersByHash[scope];
    // The index grows with the scope: members added since the last call are hashed now and paid
    // for now. With 900 of 1000 members indexed, this call costs 100 units and the next one none.
    // It relies on members keeping their places once they are added.
    m_budget.addWork(scope->memberCount() - index.indexedMembers);
    for (; index.indexedMembers < scope->memberCount(); ++index.indexedMembers) {
        Symbol *member = scope->memberAt(index.indexedMembers);
        index.members[member->hashCode()].append(index.indexedMembers);
        if (foundByIdentifier(member))
            index.foundByIdentifier[member->hashCode()].append(index.indexedMembers);
    }
    // Returned by value, so a caller can walk its list even if a further lookup extends the index
    // meanwhile.
    return (identifier ? index.foundByIdentifier : index.members).value(first->hashCode());
}

// Appends to result an item for each member of the scope that the name finds, the latest
// declaration first; items already in the list stay. A null name or scope adds nothing. Without a
// binding the scope is scanned rather than indexed, and namespace aliases are not resolved.
void CreateBindings::lookupInScope(const Name *name, Scope *scope, QList<LookupItem> *result,
                                   const TemplateNameId *templateId, ClassOrNamespace *binding)
{
    if (!name || !scope)
        return;

    // A scope of the binding graph lives as long as the graph: a large one
    // is indexed, so that a lookup does not scan every member before its
    // match (the global namespace of a big file holds tens of thousands).
    const bool indexed = binding && scope->memberCount() > IndexedMembersFrom;

    // Operators are found by their kind and compared by name. This branch returns on its own, so
    // neither templateId nor explicit template arguments affect an operator's item.
    if (const OperatorNameId *op = name->asOperatorNameId()) {
        Symbol *first = scope->find(op->kind());
        // Takes the table of all members, as the identifier table leaves out names without an
        // identifier.
        const QVector<int> sameHash = indexed ? membersWithHashOf(scope, first, false)
                                              : QVector<int>();
        forEachInChain(m_budget, scope, first, indexed ? &sameHash : nullptr, [&](Symbol *member) {
            if (!member->name() || member->isFriend() || !op->match(member->name()))
                return;
            LookupItem item;
            item.setDeclaration(member);
            item.setBinding(binding);
            result->append(item);
        });
        return;
    }

    const Identifier *id = name->identifier();
    if (!id)
        return;
    Symbol *first = scope->find(id);
    const QVector<int> sameHash = indexed ? membersWithHashOf(scope, first, true) : QVector<int>();
    forEachInChain(m_budget, scope, first, indexed ? &sameHash : nullptr, [&](Symbol *member) {
        if (member->isFriend() || member->isUsingNamespaceDirective())
            return;
        // An equal hash code does not prove an equal name, so the identifiers are compared as
        // well.
        const Identifier *memberId = member->name() ? member->name()->identifier() : nullptr;
        if (!memberId || !id->match(memberId))
            return;
        if (member->name()->isQualifiedNameId())
            return;

        if (debugLookupContext) {
            qDebug() << "Found" << QByteArray(id->chars(), int(id->size())) << "in"
                     << (binding ? Overview().prettyName(binding->debugName())
                                 : QStringLiteral("<null>"));
        }

        LookupItem item;
        item.setDeclaration(member);
        item.setBinding(binding);

        // An alias takes the type of the first symbol of the namespace it stands for. If the
        // target is not found or has no symbols, the item keeps the alias as its declaration and
        // gets no type here.
        if (member->isNamespaceAlias() && binding) {
            if (ClassOrNamespace *target = binding->lookupType(name)) {
                const QList<Symbol *> targetSymbols = target->symbols();
                if (!targetSymbols.isEmpty())
                    item.setType(targetSymbols.first()->type());
            }
        }

        // With a template id, the member's type is worked out for that instance, while the
        // declaration in the item remains the member of the template itself.
        if (templateId && (member->isDeclaration() || member->isFunction()))
            item.setType(DeprecatedGenTemplateInstance::typeOfMember(templateId, member, m_control));

        // A name with explicit arguments, such as f<int>, gives the item the type of the
        // instantiated function. A template may hold a function definition or a mere declaration
        // of function type, so both forms are accepted; class templates pass through unchanged.
        if (const TemplateNameId *templateName = name->asTemplateNameId()) {
            Template *functionTemplate = member->asTemplate();
            Symbol *templated = functionTemplate ? functionTemplate->declaration() : nullptr;
            if (templated && (templated->isFunction()
                              || (templated->isDeclaration()
                                  && templated->type()->isFunctionType()))) {
                if (Symbol *instance = instantiateFunctionTemplate(templateName, functionTemplate))
                    item.setType(instance->type());
            }
        }

        result->append(item);
    });
}

// Instantiates a function template with the arguments written in the name, filling up from the
// default types. The copy is made in m_control, and a new one on each call. Parameters that are
// unnamed or not types are skipped but still use up their position, so arguments and parameters
// stay aligned.
Symbol *CreateBindings::instantiateFunctionTemplate(const TemplateNameId *templateName,
                                                    Template *specialization)
{
    if (!templateName || !specialization)
        return nullptr;
    Clone cloner(m_control.data());
    Subst subst(m_control.data());
    const int argumentCount = templateName->templateArgumentCount();
    for (int i = 0, count = specialization->templateParameterCount(); i < count; ++i) {
        TypenameArgument *parameter = specialization->templateParameterAt(i)->asTypenameArgument();
        if (!parameter || !parameter->name())
            continue;
        // Parameters are bound from left to right because a default may name an earlier one. For
        // template <class T, class U = T> and f<int>, T is bound to int first, and copying U's
        // default through subst then gives int too.
        const FullySpecifiedType type = i < argumentCount
                                            ? templateName->templateArgumentAt(i)
                                            : cloner.copyType(parameter->type(), &subst);
        bindTypeParameter(&subst, &cloner, parameter, type);
    }
    return cloner.copySymbol(specialization, &subst);
}

// Instantiates a function template with arguments given as a list, and remembers the result per
// template and argument list. The instance is shared between callers, so it must not be changed.
Symbol *CreateBindings::instantiateFunctionTemplate(Template *functionTemplate,
                                                    const QVector<FullySpecifiedType> &arguments)
{
    if (!functionTemplate)
        return nullptr;
    const Identifier *id = functionTemplate->name() ? functionTemplate->name()->identifier()
                                                    : nullptr;
    // The name serves purely as a cache key. Its identifier is made in m_control from the
    // characters, not borrowed from the template's own name, and is null for an unnamed template.
    // The key is compared by pointer, so a hit needs m_control to answer the same name for the
    // same arguments.
    const TemplateNameId *key = m_control->templateNameId(
        id ? m_control->identifier(id->chars(), id->size()) : nullptr, false,
        arguments.constData(), arguments.size());
    const QPair<Template *, const TemplateNameId *> cacheKey(functionTemplate, key);
    const auto cached = m_functionInstances.constFind(cacheKey);
    if (cached != m_functionInstances.constEnd())
        return cached.value();

    Clone cloner(m_control.data());
    Subst subst(m_control.data());
    for (int i = 0, count = functionTemplate->templateParameterCount(); i < count; ++i) {
        Symbol *parameter = functionTemplate->templateParameterAt(i);
        TypenameArgument *typeParameter = parameter->asTypenameArgument();
        if (!typeParameter || !typeParameter->name())
            continue;
        FullySpecifiedType type = i < arguments.size() ? arguments.at(i) : FullySpecifiedType();
        // An argument may be absent or undefined; both fall back to the default. With parameters
        // T, U = T and the single argument int, U becomes int.
        if (!type.isValid() && typeParameter->type().isValid())
            type = cloner.copyType(typeParameter->type(), &subst);
        // A parameter with neither a valid argument nor a default stays unbound, so the copy keeps
        // its name.
        if (type.isValid())
            bindTypeParameter(&subst, &cloner, typeParameter, type);
    }
    Symbol *instance = cloner.copySymbol(functionTemplate, &subst);
    m_functionInstances.insert(cacheKey, instance);
    return instance;
}

// Answers the binding that was current, which the caller passes back in when it is done.
ClassOrNamespace *CreateBindings::switchCurrentClassOrNamespace(ClassOrNamespace *binding)
{
    ClassOrNamespace *previous = m_currentClassOrNamespace;
    m_currentClassOrNamespace = binding;
    return previous;
}

// Finds or creates the symbol's binding below enclosing, adds the symbol to it and makes it
// current. The answer is the previous binding, to be restored by the caller. Null means that
// nothing was entered and the current binding is unchanged, so there is nothing to restore.
ClassOrNamespace *CreateBindings::enterBinding(ClassOrNamespace *enclosing, Symbol *symbol)
{
    ClassOrNamespace *entity = enclosing->findOrCreateNestedType(symbol->name(), nullptr,
                                                                 symbol->asClass());
    if (!entity) {
        postponeWhenSpent();
        return nullptr;
    }
    entity->addSymbol(symbol);
    return switchCurrentClassOrNamespace(entity);
}

ClassOrNamespace *CreateBindings::enterNestedBinding(Symbol *symbol)
{
    return enterBinding(m_currentClassOrNamespace, symbol);
}

// Objective-C classes and protocols are bound here, in the global namespace, whatever binding is
// current when they are visited.
ClassOrNamespace *CreateBindings::enterGlobalBinding(Symbol *symbol)
{
    return enterBinding(m_globalNamespace, symbol);
}

// Visits a symbol with the given binding current and answers whether it was finished; false means
// that a part was postponed because the budget ran out.
bool CreateBindings::process(Symbol *symbol, ClassOrNamespace *binding)
{
    ClassOrNamespace *previous = switchCurrentClassOrNamespace(binding);
    // The flag is saved and cleared so that the answer concerns this symbol alone. A call nested
    // in another visit neither inherits the outer flag nor leaves its own behind.
    const bool outerPostponed = m_postponed;
    m_postponed = false;
    accept(symbol);
    const bool done = !m_postponed;
    m_postponed = outerPostponed;
    switchCurrentClassOrNamespace(previous);
    return done;
}

// To be called after a failed lookup: a spent budget means the failure may not be final, so the
// current symbol is marked. The flag is not cleared here, so the answer is also true if an earlier
// part of the same symbol was postponed.
bool CreateBindings::postponeWhenSpent()
{
    if (m_budget.spent())
        m_postponed = true;
    return m_postponed;
}

// Leaves the symbol with the current binding for later, so the binding it belongs to must be
// switched to first. Null is accepted, which lets callers pass an optional base class.
void CreateBindings::queue(Symbol *symbol)
{
    if (symbol)
        m_currentClassOrNamespace->addTodo(symbol);
}

void CreateBindings::queueMembers(Scope *scope)
{
    for (int i = 0, count = scope->memberCount(); i < count; ++i)
        queue(scope->memberAt(i));
}

// A template has no binding of its own: what it declares is visited in its place, under the same
// current binding. Like the other visits here it answers false, so that the visitor does not walk
// the members itself.
bool CreateBindings::visit(Template *templ)
{
    if (Symbol *declaration = templ->declaration())
        accept(declaration);
    return false;
}

bool CreateBindings::visit(Namespace *ns)
{
    ClassOrNamespace *previous = enterNestedBinding(ns);
    if (!previous)
        return false;
    queueMembers(ns);
    // Names in an inline namespace must be found from the enclosing one as well, so the parent
    // uses it. This has to happen before the switch back, while the current binding is still the
    // inline namespace's own.
    if (ns->isInlineNamespace() && previous)
        previous->addUsing(m_currentClassOrNamespace);
    switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(Class *klass)
{
    ClassOrNamespace *previous = m_currentClassOrNamespace;
    ClassOrNamespace *binding = nullptr;
    // An out-of-class definition such as A::B joins A's nested B.
    if (klass->name() && klass->name()->isQualifiedNameId())
        binding = m_currentClassOrNamespace->lookupType(klass->name());
    // If the lookup of a qualified name failed on a spent budget, nothing is created: A::B may
    // exist after all, and a new binding would split the class in two. The class is postponed
    // instead.
    if (!binding && !postponeWhenSpent())
        binding = m_currentClassOrNamespace->findOrCreateNestedType(klass->name(), nullptr, klass);
    if (!binding) {
        postponeWhenSpent();
        return false;
    }

    switchCurrentClassOrNamespace(binding);
    binding->addSymbol(klass);
    // Queued rather than looked up, and after the switch, so that the bases are later resolved
    // with the class's own binding current.
    for (int i = 0; i < klass->baseClassCount(); ++i)
        queue(klass->baseClassAt(i));
    queueMembers(klass);
    switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(ForwardClassDeclaration *klass)
{
    // A friend declaration names a class without declaring it here.
    if (!klass->isFriend()) {
        // Entered and left at once: the declaration adds its symbol to the binding, and there are
        // no members to queue.
        if (ClassOrNamespace *previous = enterNestedBinding(klass))
            switchCurrentClassOrNamespace(previous);
    }
    return false;
}

bool CreateBindings::visit(Enum *e)
{
    // A scoped enum gets a binding because its enumerators are reached through its name, as in
    // Color::Red. An unscoped one is merely listed in the surrounding binding, where its
    // enumerators are visible directly.
    if (e->isScoped()) {
        if (ClassOrNamespace *previous = enterNestedBinding(e))
            switchCurrentClassOrNamespace(previous);
    } else {
        m_currentClassOrNamespace->addEnum(e);
    }
    return false;
}

// Records typedefs and classes declared together with a variable or typedef. Plain variables leave
// nothing behind.
bool CreateBindings::visit(Declaration *decl)
{
    const FullySpecifiedType type = decl->type();
    if (decl->isTypedef() && decl->name() && decl->name()->identifier() && !type.isConst()
        && !type.isVolatile()) {
        // typedef Foo Bar; links the name Bar to the name Foo, and Foo is not looked up yet. A
        // typedef of a pointer is neither a named nor a class type and is not recorded.
        if (const NamedType *namedType = type->asNamedType()) {
            m_currentClassOrNamespace->addTypedef(decl->name(), namedType->name());
        } else if (Class *klass = type->asClassType()) {
            // typedef struct { int x; } S; gives S a binding that holds the struct, so the name S
            // leads to its members.
            if (const Identifier *nameId = decl->name()->asNameId()) {
                ClassOrNamespace *binding
                    = m_currentClassOrNamespace->findOrCreateNestedType(nameId, nullptr, klass);
                // Returns before the anonymous type is recorded below, leaving the declaration to
                // be taken up as a whole again.
                if (!binding && postponeWhenSpent())
                    return false;
                if (binding)
                    binding->addSymbol(klass);
            }
        }
    }
    // Applies to variables and typedefs alike: in struct { int x; } point; the anonymous struct is
    // noted as one that a declarator names.
    if (Class *klass = type->asClassType()) {
        if (const AnonymousNameId *anonymous = klass->name() ? klass->name()->asAnonymousNameId()
                                                             : nullptr) {
            m_currentClassOrNamespace->addNamedAnonymousType(anonymous);
        }
    }
    return false;
}

// Whether binding a function body's blocks can leave anything: a block keeps
// a binding only for what it declares besides plain locals and using
// directives. Most bodies declare none, and finding their enclosing binding
// instantiates the class template of each out-of-line member.
static bool blocksDeclareTypes(Block *block)
{
    // This must answer true for whatever would make visit(Block *) keep a binding, because
    // visit(Function *) skips the bodies for which it answers false. Unknown kinds of members
    // therefore count as declaring something.
    for (int i = 0, count = block->memberCount(); i < count; ++i) {
        Symbol *member = block->memberAt(i);
        if (Block *nested = member->asBlock()) {
            if (blocksDeclareTypes(nested))
                return true;
        } else if (Declaration *declaration = member->asDeclaration()) {
            if (declaration->isTypedef() || declaration->type()->asClassType())
                return true;
        } else if (!member->asUsingNamespaceDirective()) {
            return true;
        }
    }
    return false;
}

// Binds the blocks of a function body, if they declare anything worth a binding. The cheap check
// over the blocks runs first, so that most functions never cause a lookup.
bool CreateBindings::visit(Function *function)
{
    bool declaresTypes = false;
    for (int i = 0, count = function->memberCount(); i < count && !declaresTypes; ++i) {
        if (Block *block = function->memberAt(i)->asBlock())
            declaresTypes = blocksDeclareTypes(block);
    }
    if (!declaresTypes)
        return false;
    // The blocks belong under the function's enclosing class or namespace, which for an
    // out-of-line member is not the binding its definition stands in.
    ClassOrNamespace *binding = lookupType(function, m_currentClassOrNamespace);
    if (!binding) {
        postponeWhenSpent();
        return false;
    }
    ClassOrNamespace *previous = switchCurrentClassOrNamespace(binding);
    for (int i = 0, count = function->memberCount(); i < count; ++i) {
        if (Block *block = function->memberAt(i)->asBlock())
            visit(block);
    }
    switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(Block *block)
{
    // Nested blocks take no lookup depth: a body as deep as the parser takes
    // would spend every query that binds it, and all members after it would
    // wait for good. The walk's own limit keeps the stack.
    if (m_budget.spent()) {
        // The budget is already known to be spent, so this marks the symbol as unfinished.
        postponeWhenSpent();
        return false;
    }
    const WalkDepth::Guard level;
    // A block nested too deeply is left without a binding and is not marked as postponed, since a
    // later try would meet the same limit.
    if (level.exceeded())
        return false;
    m_budget.addWork(1);

    ClassOrNamespace *previous = m_currentClassOrNamespace;
    // Not made by allocClassOrNamespace, because it may be deleted below and m_entities must then
    // not hold it.
    auto binding = new ClassOrNamespace(this, previous);
    binding->addSymbol(block);
    for (int i = 0, count = block->memberCount(); i < count; ++i) {
        // Set again for each member, so that every one of them starts from this block's binding.
        switchCurrentClassOrNamespace(binding);
        accept(block->memberAt(i));
    }
    switchCurrentClassOrNamespace(previous);

    // A block that declares nothing needing a binding leaves none; its using
    // directives are read by the lookup itself.
    if (binding->m_blocks.isEmpty() && binding->m_classOrNamespaces.empty()
        && binding->m_typedefs.empty()
        && binding->m_enums.isEmpty() && binding->m_anonymouses.isEmpty()) {
        // The test comes after the members were visited: a nested block that was kept has entered
        // itself in m_blocks, which keeps this one too. A kept binding thus never has a deleted
        // parent.
        delete binding;
    } else {
        // Binding the same block again replaces this entry; the earlier binding stays in
        // m_entities until the graph is destroyed.
        previous->m_blocks[block] = binding;
        m_entities.append(binding);
    }
    return false;
}

// Looks the name up from lookupFrom but adds the result to the current binding. A name that is not
// found is dropped, unless the budget was spent, which postpones the symbol.
void CreateBindings::addUsingOf(const Name *name, ClassOrNamespace *lookupFrom)
{
    if (ClassOrNamespace *used = lookupFrom->lookupType(name))
        m_currentClassOrNamespace->addUsing(used);
    else
        postponeWhenSpent();
}

bool CreateBindings::visit(BaseClass *b)
{
    // A base class is treated like a using directive: the derived class, current at this point,
    // uses the base's binding and so finds its members.
    addUsingOf(b->name(), m_currentClassOrNamespace);
    return false;
}

bool CreateBindings::visit(UsingNamespaceDirective *u)
{
    addUsingOf(u->name(), m_currentClassOrNamespace);
    return false;
}

bool CreateBindings::visit(UsingDeclaration *u)
{
    const QualifiedNameId *qualified = u->name() ? u->name()->asQualifiedNameId() : nullptr;
    if (!qualified || !qualified->name())
        return false;
    // using N::X; makes a nested type X here that uses the binding of N::X. Names that are not
    // plain identifiers, such as operators, are passed over, and so is a name that leads to no
    // binding.
    if (const Identifier *unqualifiedId = qualified->name()->asNameId()) {
        ClassOrNamespace *delegate = m_currentClassOrNamespace->lookupType(qualified);
        if (!delegate) {
            postponeWhenSpent();
            return false;
        }
        if (ClassOrNamespace *b = m_currentClassOrNamespace->findOrCreateNestedType(unqualifiedId))
            b->addUsing(delegate);
        else
            postponeWhenSpent();
    }
    return false;
}

bool CreateBindings::visit(NamespaceAlias *a)
{
    const Name *name = a->name();
    if (!name || !name->identifier())
        return false;
    ClassOrNamespace *e = m_currentClassOrNamespace->lookupType(a->namespaceName());
    if (!e) {
        postponeWhenSpent();
        return false;
    }
    // The alias is entered as a further name for the target's own binding, not for a copy, so what
    // is added to the namespace later is seen through both names.
    if (name->isNameId() || name->isTemplateNameId() || name->isAnonymousNameId())
        m_currentClassOrNamespace->addNestedType(name, e);
    return false;
}

bool CreateBindings::visit(ObjCClass *klass)
{
    ClassOrNamespace *previous = enterGlobalBinding(klass);
    if (!previous)
        return false;
    // The base class may be null, which queue() ignores. It and the protocols are queued while the
    // class is current, since they are added to that binding when visited.
    queue(klass->baseClass());
    for (int i = 0; i < klass->protocolCount(); ++i)
        queue(klass->protocolAt(i));
    queueMembers(klass);
    switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(ObjCForwardClassDeclaration *klass)
{
    if (ClassOrNamespace *previous = enterGlobalBinding(klass))
        switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(ObjCProtocol *proto)
{
    ClassOrNamespace *previous = enterGlobalBinding(proto);
    if (!previous)
        return false;
    for (int i = 0; i < proto->protocolCount(); ++i)
        queue(proto->protocolAt(i));
    queueMembers(proto);
    switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(ObjCForwardProtocolDeclaration *proto)
{
    if (ClassOrNamespace *previous = enterGlobalBinding(proto))
        switchCurrentClassOrNamespace(previous);
    return false;
}

bool CreateBindings::visit(ObjCBaseClass *b)
{
    // Looked up from the global namespace because that is where enterGlobalBinding puts
    // Objective-C classes and protocols.
    addUsingOf(b->name(), m_globalNamespace);
    return false;
}

bool CreateBindings::visit(ObjCBaseProtocol *b)
{
    addUsingOf(b->name(), m_globalNamespace);
    return false;
}

// Methods get no binding, and types declared in their bodies are not bound either.
bool CreateBindings::visit(ObjCMethod *)
{
    return false;
}

} // namespace CPlusPlus
