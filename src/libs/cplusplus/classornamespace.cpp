/*
 * Finds the symbols and types that a C++ name denotes, starting from one binding that gathers the
 * definitions, enums, usings and nested types of a scope. Members arrive in a queue, and flush()
 * has the factory bind them when a search first needs them. Symbol searches run from lookupName()
 * through collectMatches(), and type searches run through lookupType_helper() and usingsType().
 * Both kinds share lazily grown indexes that store positions in the symbol and using lists, so
 * those lists have to grow at the end. Additions report through changed(), which makes other
 * bindings stop relying on what they indexed about this one. Searches also share the factory's
 * budget, and once it is spent they return an empty or partial answer.
 */
#include "classornamespace.h"

#include "cppassert.h"
#include "cppmodelmanagerbase.h"
#include "createbindings.h"
#include "literals.h"
#include "lookupcontext.h"
#include "lookupitem.h"
#include "overview.h"
#include "safematcher.h"
#include "symbols.h"

#include <QDebug>

#include <algorithm>
#include <iterator>

namespace CPlusPlus {

bool QualifiedNameKey::operator==(const QualifiedNameKey &other) const
{
    return sameQualifiedName(m_names, other.m_names);
}

// Order matters because the sum is doubled before each identifier: hash codes 3 and 5 give 3 * 2 +
// 5 = 11, while 5 and 3 give 13. Null names and names without an identifier add nothing, so keys
// that differ only in those collide and are left to operator==.
uint qHash(const QualifiedNameKey &key, uint seed)
{
    Q_UNUSED(seed)
    uint h = 0;
    for (const Name *name : key.names()) {
        if (const Identifier *id = name ? name->identifier() : nullptr)
            h = (h << 1) + id->hashCode();
    }
    return h;
}

namespace {

// Fewer definitions are cheaper to walk than to index.
const int IndexedSymbolsFrom = 4;
// The same for the usings of one binding.
const int IndexedUsingsFrom = 8;

// Keeps the list ascending and free of duplicates, which the merges in usingsToPass() depend on.
// Inserting 5 into {2, 7} gives {2, 5, 7}; inserting 7 again changes nothing.
void insertSorted(QVector<int> *positions, int position)
{
    const auto at = std::lower_bound(positions->begin(), positions->end(), position);
    if (at == positions->end() || *at != position)
        positions->insert(at, position);
}

// The key borrows the identifier's characters instead of copying them, so it is valid only as long
// as that storage lives.
QByteArray identifierKey(const Identifier *id)
{
    return QByteArray::fromRawData(id->chars(), int(id->size()));
}

} // namespace

ClassOrNamespace::ClassOrNamespace(CreateBindings *factory, ClassOrNamespace *parent)
    : m_factory(factory), m_parent(parent)
{
    // A factory is a precondition: flush() and the searches reach the budget through m_factory
    // without testing it.
    CPP_CHECK(factory);
    if (factory)
        m_control = factory->control();
}

ClassOrNamespace::~ClassOrNamespace() = default;

// Queued members are bound first, since binding them can add symbols. The list is returned by
// value, so a caller can walk it while the binding grows; with the budget spent it may still be
// incomplete.
QList<Symbol *> ClassOrNamespace::symbols()
{
    flush();
    return m_symbols;
}

QList<Enum *> ClassOrNamespace::enums()
{
    flush();
    return m_enums;
}

QList<ClassOrNamespace *> ClassOrNamespace::usings()
{
    flush();
    return m_usings;
}

// The root is the binding without a parent, so a binding that has none is its own global binding.
ClassOrNamespace *ClassOrNamespace::globalBinding() const
{
    const ClassOrNamespace *binding = this;
    while (binding->m_parent)
        binding = binding->m_parent;
    return const_cast<ClassOrNamespace *>(binding);
}

// Symbols have to be appended: scopeIndex() and classSymbols() remember how many they have read
// and look only at what follows.
void ClassOrNamespace::addSymbol(Symbol *symbol)
{
    m_symbols.append(symbol);
    changed();
}

void ClassOrNamespace::addUsing(ClassOrNamespace *binding)
{
    // A directive repeated in every definition of a namespace adds nothing
    // after the first, yet every lookup would pass it again.
    if (!m_usings.contains(binding)) {
        // Appending keeps the positions already stored in the using index valid.
        m_usings.append(binding);
        changed();
    }
}

void ClassOrNamespace::addEnum(Enum *e)
{
    m_enums.append(e);
    changed();
}

// A queued member may declare any identifier, so merely queueing it already ends this binding's
// time as an indexed leaf.
void ClassOrNamespace::addTodo(Symbol *symbol)
{
    m_todo.append(symbol);
    changed();
}

// What a lookup through this binding finds may no longer be what the using
// indexes of its users took it for.
void ClassOrNamespace::changed()
{
    if (m_indexedAsLeafIn.isEmpty())
        return;
    // Each user is told once. Its index then lists this binding among the usings passed for every
    // identifier, so later changes need no further notice.
    const QVector<QPair<ClassOrNamespace *, int>> users = m_indexedAsLeafIn;
    m_indexedAsLeafIn.clear();
    for (const QPair<ClassOrNamespace *, int> &user : users)
        user.first->demoteUsing(user.second);
}

void ClassOrNamespace::addNestedType(const Name *alias, ClassOrNamespace *binding)
{
    // The later declaration wins, as if the earlier typedef had been looked up.
    m_typedefs.erase(alias);
    m_classOrNamespaces[alias] = binding;
    changed();
}

// Only the two names are stored; the type is looked up when resolveTypedef() is asked for the
// alias. Until then a nested type already entered under the alias stays, and it is replaced only
// if that lookup succeeds.
void ClassOrNamespace::addTypedef(const Name *alias, const Name *type)
{
    m_typedefs[alias] = type;
    changed();
}

void ClassOrNamespace::resolveTypedef(const Name *alias)
{
    const auto pending = m_typedefs.find(alias);
    if (pending == m_typedefs.end())
        return;
    const Name *type = pending->second;
    // Taken out first: the lookup may ask for the alias again.
    m_typedefs.erase(pending);
    // There are three outcomes: a type that is found becomes a nested type under the alias, one
    // not found with budget left is dropped for good, and one not found with the budget spent is
    // put back for a later try.
    if (ClassOrNamespace *binding = lookupType(type))
        m_classOrNamespaces[alias] = binding;
    else if (m_factory->budget().spent())
        m_typedefs.emplace(alias, type);
}

void ClassOrNamespace::resolveTypedefs()
{
    flush();
    // The loop starts again from the first entry because resolving one alias can add or remove
    // others, which would invalidate an iterator kept across the call.
    while (!m_typedefs.empty()) {
        const Name *alias = m_typedefs.begin()->first;
        resolveTypedef(alias);
        // Put back for want of budget: the next call tries again.
        if (m_typedefs.count(alias))
            return;
    }
}

// Marks a type such as the one in "struct { int x; } s;", whose members are reached through s.
// collectMatches() then no longer treats x as a member of the enclosing scope.
void ClassOrNamespace::addNamedAnonymousType(const AnonymousNameId *anonymousName)
{
    m_declaredOrTypedefedAnonymouses.insert(anonymousName);
}

void ClassOrNamespace::flush()
{
    if (m_todo.isEmpty())
        return;
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return;
    // Visiting may queue more members here; they wait for the next flush.
    // A member is bound only with budget left: bound without, it would miss
    // its links for good.
    const QList<Symbol *> todo = m_todo;
    m_todo.clear();
    QList<Symbol *> postponed;
    // Once the budget is spent, the rest of the queue is postponed without asking the factory.
    for (Symbol *member : todo) {
        if (step.spent() || !m_factory->process(member, this))
            postponed.append(member);
    }
    // Postponed members go in front of those queued meanwhile, to keep declaration order. If a, b
    // and c were queued, b and c failed and binding a queued d, the queue becomes b, c, d.
    if (!postponed.isEmpty())
        m_todo = postponed + m_todo;
}

// Stays in this binding and what it pulls in through usings and anonymous types; enclosing scopes
// are left out.
QList<LookupItem> ClassOrNamespace::lookup(const Name *name)
{
    return lookupName(name, false);
}

// Also climbs the enclosing scopes and gathers matches from all of them, inner ones first, rather
// than stopping at the first scope that answers. For a qualified name there is no difference from
// lookup().
QList<LookupItem> ClassOrNamespace::find(const Name *name)
{
    return lookupName(name, true);
}

QList<LookupItem> ClassOrNamespace::lookupName(const Name *name, bool searchInEnclosingScope)
{
    QList<LookupItem> result;
    if (!name)
        return result;
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return result;

    // A qualified name without a base is written with a leading "::" and starts at the global
    // binding. Otherwise the base is resolved as a type, which may climb the enclosing scopes, and
    // the last name is looked up only inside what the base denotes.
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        if (!qualified->base())
            return globalBinding()->lookup(qualified->name());
        ClassOrNamespace *binding = lookupType(qualified->base());
        if (!binding)
            return result;
        result = binding->lookup(qualified->name());

        // A nested class declared in its class and defined outside it.
        QList<const Name *> fullName;
        LookupContext::appendNameParts(name, &fullName, false);
        QSet<ClassOrNamespace *> seen;
        // Such a definition is a member of a scope around the class, under a qualified name. For
        // A::B the search starts at the parent of A's binding and stops at the nearest scope
        // holding a member with that full name. The set ends the climb if the parents form a
        // cycle.
        for (ClassOrNamespace *p = binding->m_parent; p && !seen.contains(p); p = p->m_parent) {
            seen.insert(p);
            if (Symbol *match = p->memberByQualifiedName(fullName)) {
                LookupItem item;
                item.setDeclaration(match);
                // The match is reported with the binding of the qualifying class, not with that of
                // the scope where the definition stands.
                item.setBinding(binding);
                result.append(item);
                break;
            }
        }
        return result;
    }

    QSet<ClassOrNamespace *> processed;
    // Kept apart from the processed set because a parent may already have been processed as
    // somebody's using. The climb has to go on past such a parent; only a repeat among the parents
    // themselves ends it.
    QSet<ClassOrNamespace *> ownParents;
    for (ClassOrNamespace *binding = this; binding; binding = binding->m_parent) {
        if (ownParents.contains(binding))
            break;
        ownParents.insert(binding);
        collectMatches(name, binding, &result, &processed, nullptr);
        if (!searchInEnclosingScope)
            break;
    }
    return result;
}

// Appends matches in a fixed order: the binding's own definitions, its enums, its usings, then its
// unnamed anonymous types. Marking the binding as processed before recursing ends cycles of usings
// and keeps a binding reached by several routes from answering twice. The template id comes from
// the binding whose usings or anonymous types led here, and is null at the start of a search.
void ClassOrNamespace::collectMatches(const Name *name, ClassOrNamespace *binding,
                                      QList<LookupItem> *result,
                                      QSet<ClassOrNamespace *> *processed,
                                      const TemplateNameId *templateId)
{
    if (!binding || processed->contains(binding))
        return;
    processed->insert(binding);
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return;

    const Identifier *nameId = name->identifier();
    auto visit = [&](Symbol *symbol) {
        if (symbol->isFriend() || symbol->isUsingNamespaceDirective())
            return;
        Scope *scope = symbol->asScope();
        if (!scope)
            return;
        if (Class *klass = scope->asClass()) {
            const Identifier *classId = klass->name() ? klass->name()->identifier() : nullptr;
            // A class answers to its own name from within, so that A is found inside A.
            if (classId && nameId && classId->match(nameId)) {
                LookupItem item;
                item.setDeclaration(klass);
                item.setBinding(binding);
                result->append(item);
            }
        }
        m_factory->lookupInScope(name, scope, result, templateId, binding);
    };
    const QList<Symbol *> symbols = binding->symbols();
    // A namespace opened in many places: only the definitions that declare
    // the identifier can answer for it.
    if (nameId && !name->asOperatorNameId() && symbols.size() > IndexedSymbolsFrom) {
        // The positions index the list copied above. Both match because symbols() has already
        // flushed the queue and scopeIndex() reads the list as it stands.
        const QVector<int> declaring
            = binding->scopeIndex().declaringSymbols.value(identifierKey(nameId));
        for (int i : declaring)
            visit(symbols.at(i));
    } else {
        for (Symbol *symbol : symbols)
            visit(symbol);
    }

    // The enum itself is handed over as the scope, so its enumerators are looked up as if they
    // were members of this binding.
    for (Enum *e : binding->enums())
        m_factory->lookupInScope(name, e, result, templateId, binding);

    const QList<ClassOrNamespace *> usings = binding->usings();
    if (nameId && !name->asOperatorNameId() && binding->mayIndexUsings()) {
        // Passed in order; a using that changes while others are passed is
        // passed too, if it comes later.
        int last = -1;
        bool again = true;
        while (again) {
            again = false;
            const QVector<int> positions = binding->usingsToPass(nameId);
            const int demotions = binding->m_usingIndex->alwaysPassed.size();
            // Resumes strictly after the last using visited. With {1, 4, 9}, if using 6 is demoted
            // during the visit of 4, the new list is {1, 4, 6, 9} and the walk goes on at 6. The
            // size check leaves out usings added since the copy was taken.
            for (auto it = std::upper_bound(positions.cbegin(), positions.cend(), last);
                 it != positions.cend() && *it < usings.size(); ++it) {
                last = *it;
                collectMatches(name, usings.at(last), result, processed, binding->m_templateId);
                // The list of always passed usings only grows and holds no duplicates, so a
                // different size shows that a using was added to it.
                if (binding->m_usingIndex->alwaysPassed.size() != demotions) {
                    again = true;
                    break;
                }
            }
        }
        // Done after the walk because visiting a using flushes its queue, and only one with an
        // empty queue can be sorted into the index.
        binding->settleUsings();
    } else {
        for (ClassOrNamespace *u : usings)
            collectMatches(name, u, result, processed, binding->m_templateId);
    }

    // Members of an unnamed anonymous union or struct are members here.
    const QHash<const AnonymousNameId *, ClassOrNamespace *> anonymouses = binding->m_anonymouses;
    // A copy is walked, so the iteration stays valid if the nested lookups bind further anonymous
    // types here.
    for (auto it = anonymouses.cbegin(); it != anonymouses.cend(); ++it) {
        if (!binding->m_declaredOrTypedefedAnonymouses.contains(it.key()))
            collectMatches(name, it.value(), result, processed, binding->m_templateId);
    }
}

// Indexing leaves pointers to this binding and positions in its using list behind in the usings
// themselves. That fits only a binding that stays alive and whose usings keep their places.
bool ClassOrNamespace::mayIndexUsings() const
{
    // An instance's usings are copied in and reordered directly; a block's
    // binding may be dropped right after it is bound.
    return !m_templateId && !m_instantiationOrigin && m_usings.size() > IndexedUsingsFrom
           && (m_symbols.isEmpty() || !m_symbols.first()->isBlock());
}

// A leaf can answer only from its own symbols, enums, nested types and typedefs, so the
// identifiers it declares can be listed in advance. A queued member or a using could bring in
// others.
bool ClassOrNamespace::isLeafUsing() const
{
    return m_todo.isEmpty() && m_usings.isEmpty() && m_anonymouses.isEmpty() && !m_templateId
           && !m_instantiationOrigin;
}

// Returns, in ascending order, the usings that might answer for the identifier: those not yet
// sorted, those passed for every identifier and those known to declare this one.
QVector<int> ClassOrNamespace::usingsToPass(const Identifier *id)
{
    if (!m_usingIndex)
        m_usingIndex.reset(new UsingIndex);
    UsingIndex &index = *m_usingIndex;
    // New usings start as unsettled. Their positions rise, so the list stays sorted as the merge
    // below needs.
    for (; index.indexedUsings < m_usings.size(); ++index.indexedUsings)
        index.unsettled.append(index.indexedUsings);
    const QVector<int> declaring = index.declaring.value(identifierKey(id));
    QVector<int> passed;
    passed.reserve(index.unsettled.size() + index.alwaysPassed.size() + declaring.size());
    QVector<int> firstTwo;
    std::merge(index.unsettled.cbegin(), index.unsettled.cend(), index.alwaysPassed.cbegin(),
               index.alwaysPassed.cend(), std::back_inserter(firstTwo));
    std::merge(firstTwo.cbegin(), firstTwo.cend(), declaring.cbegin(), declaring.cend(),
               std::back_inserter(passed));
    // A demoted using can be in two of the lists, since its entries under identifiers remain.
    // Unsettled {8}, always passed {2, 5} and declaring {5, 6} merge to {2, 5, 5, 6, 8} and end as
    // {2, 5, 6, 8}.
    passed.erase(std::unique(passed.begin(), passed.end()), passed.end());
    m_factory->budget().addWork(passed.size());
    return passed;
}

// Sorts the usings passed once into those that answer only for the
// identifiers they declare and those always passed; one whose members are
// still queued waits.
void ClassOrNamespace::settleUsings()
{
    // The index has to exist already, so usingsToPass() must have run on this binding before.
    UsingIndex &index = *m_usingIndex;
    QVector<int> unsettled;
    for (int position : qAsConst(index.unsettled)) {
        ClassOrNamespace *u = m_usings.at(position);
        // What the queue will declare is not known yet. Left unsettled, the using is still passed
        // for every identifier and nothing is missed.
        if (!u->m_todo.isEmpty()) {
            unsettled.append(position);
            continue;
        }
        if (!u->isLeafUsing()) {
            insertSorted(&index.alwaysPassed, position);
            continue;
        }
        const ScopeIndex &declared = u->scopeIndex();
        for (auto it = declared.declaringSymbols.cbegin(); it != declared.declaringSymbols.cend();
             ++it) {
            insertSorted(&index.declaring[it.key()], position);
        }
        // Nested types and the typedefs below are filed as well, because a type search finds them
        // in these maps and not only through the members of a definition.
        for (const auto &nested : u->m_classOrNamespaces) {
            if (const Identifier *nestedId = nested.first->identifier())
                insertSorted(&index.declaring[identifierKey(nestedId)], position);
        }
        for (const auto &pending : u->m_typedefs) {
            if (const Identifier *aliasId = pending.first->identifier())
                insertSorted(&index.declaring[identifierKey(aliasId)], position);
        }
        for (Enum *e : qAsConst(u->m_enums)) {
            if (const Identifier *enumId = e->name() ? e->name()->identifier() : nullptr)
                insertSorted(&index.declaring[identifierKey(enumId)], position);
            m_factory->budget().addWork(e->memberCount());
            // Enumerators count as declared by the using, since collectMatches() finds them
            // through its enums.
            for (int i = 0, count = e->memberCount(); i < count; ++i) {
                const Name *memberName = e->memberAt(i)->name();
                if (const Identifier *memberId = memberName ? memberName->identifier() : nullptr)
                    insertSorted(&index.declaring[QByteArray(memberId->chars(),
                                                             int(memberId->size()))],
                                 position);
            }
        }
        // From here on the using tells this binding when it changes. TypeSearch::contains() also
        // reads these records to decide whether the using was passed by.
        u->m_indexedAsLeafIn.append(qMakePair(this, position));
    }
    index.unsettled = unsettled;
}

// Entries under identifiers stay in place, as usingsToPass() removes the duplicates. The growth of
// the list is what tells a walk in progress to fetch its positions again.
void ClassOrNamespace::demoteUsing(int position)
{
    insertSorted(&m_usingIndex->alwaysPassed, position);
}

Symbol *ClassOrNamespace::memberByQualifiedName(const QList<const Name *> &fullName)
{
    if (!m_memberCache) {
        m_memberCache.reset(new MemberCache);
        for (Symbol *symbol : symbols()) {
            Scope *scope = symbol->asScope();
            if (!scope)
                continue;
            for (int i = 0, count = scope->memberCount(); i < count; ++i) {
                Symbol *member = scope->memberAt(i);
                // When several members share a qualified name, the last one inserted is the one
                // found.
                m_memberCache->insert(QualifiedNameKey(LookupContext::fullyQualifiedName(member)),
                                      member);
            }
        }
    }
    return m_memberCache->value(QualifiedNameKey(fullName), nullptr);
}

namespace {

// A namespace's enclosing names; other names than identifiers stand for
// themselves.
QByteArray namespacePathKey(Symbol *symbol)
{
    // The names A and B give "A::B::". Ending every name with the separator keeps this apart from
    // a single name AB. An identifier cannot start with '@', so a name written as its address
    // cannot be mistaken for one.
    QByteArray key;
    for (const Name *name : LookupContext::enclosingPath(symbol)) {
        if (name->asNameId() && name->identifier())
            key += QByteArray(name->identifier()->chars(), int(name->identifier()->size()));
        else
            key += '@' + QByteArray::number(quintptr(name), 16);
        key += "::";
    }
    return key;
}

} // namespace

// Reads only the symbols added since the last call and does not flush, so a caller that needs
// queued members has to flush first.
const ClassOrNamespace::ScopeIndex &ClassOrNamespace::scopeIndex()
{
    if (!m_scopeIndex)
        m_scopeIndex.reset(new ScopeIndex);
    ScopeIndex &index = *m_scopeIndex;
    for (; index.indexedSymbols < m_symbols.size(); ++index.indexedSymbols) {
        Scope *scope = m_symbols.at(index.indexedSymbols)->asScope();
        if (!scope)
            continue;
        m_factory->budget().addWork(scope->memberCount());
        const int symbolIndex = index.indexedSymbols;
        auto declares = [&index, symbolIndex](const Name *name) {
            const Identifier *id = name ? name->identifier() : nullptr;
            if (!id)
                return;
            // The characters are copied because the key stays in the index.
            QVector<int> &symbols = index.declaringSymbols[QByteArray(id->chars(),
                                                                      int(id->size()))];
            // Symbols are read in ascending order, so comparing with the last entry is enough:
            // three overloads of f in symbol 2 add position 2 once. The positions stay sorted too,
            // and matches keep declaration order.
            if (symbols.isEmpty() || symbols.last() != symbolIndex)
                symbols.append(symbolIndex);
        };
        // The class's own name counts as declared, because collectMatches() matches it as well as
        // the members.
        if (scope->asClass())
            declares(scope->name());
        for (int i = 0, count = scope->memberCount(); i < count; ++i) {
            // A member that lookupInScope passes by, such as a using
            // declaration or an out-of-class definition, does not make the
            // definition one that declares the identifier: namespaces
            // reopened in every file repeat those.
            Symbol *member = scope->memberAt(i);
            const Name *memberName = member->name();
            if (!member->isFriend() && !member->isUsingNamespaceDirective() && memberName
                && !memberName->isQualifiedNameId()) {
                declares(memberName);
            }
            UsingDeclaration *u = member->asUsingDeclaration();
            const QualifiedNameId *q = u && u->name() ? u->name()->asQualifiedNameId() : nullptr;
            // Only qualified using declarations are filed, under their last name: "using N::f;"
            // goes under f. One whose last name has no identifier has no key to be filed under.
            if (!q || !q->name() || !q->identifier() || !q->name()->identifier())
                continue;
            // A later one replaces the earlier, as in a walk over them all.
            const Identifier *id = q->name()->identifier();
            index.usingDeclarations.insert(QByteArray(id->chars(), int(id->size())),
                                           qMakePair(u, scope));
        }
        // Of a namespace's definitions with the same path only the first enters the distinct
        // scopes, though the members of the others have been indexed above. Other scopes are all
        // kept.
        if (scope->asNamespace()) {
            const QByteArray path = namespacePathKey(scope);
            if (index.namespacePaths.contains(path))
                continue;
            index.namespacePaths.insert(path);
        }
        index.distinctScopes.append(scope);
    }
    return index;
}

// With a null identifier the scope argument is left untouched. Otherwise it is written if given,
// and becomes null together with the result when no declaration is filed under the identifier.
UsingDeclaration *ClassOrNamespace::lastUsingDeclaration(const Identifier *id, Scope **scope)
{
    if (!id)
        return nullptr;
    flush();
    const QPair<UsingDeclaration *, Scope *> found
        = scopeIndex().usingDeclarations.value(identifierKey(id));
    if (scope)
        *scope = found.second;
    return found.first;
}

QList<Scope *> ClassOrNamespace::distinctScopes()
{
    flush();
    return scopeIndex().distinctScopes;
}

// Does not flush, so lookupType_helper() does so before calling. Only unread symbols are charged
// to the budget: with 10 symbols of which 7 were read, the call costs 3.
const QList<Symbol *> &ClassOrNamespace::classSymbols()
{
    m_factory->budget().addWork(m_symbols.size() - m_classSymbolsIndexed);
    for (; m_classSymbolsIndexed < m_symbols.size(); ++m_classSymbolsIndexed) {
        Symbol *symbol = m_symbols.at(m_classSymbolsIndexed);
        if (symbol->isClass())
            m_classSymbols.append(symbol);
    }
    return m_classSymbols;
}

ClassOrNamespace *ClassOrNamespace::blockBinding(Block *block)
{
    QSet<ClassOrNamespace *> processed;
    return findBlock_helper(block, &processed, true);
}

// Looks in the binding's own blocks, then in the blocks nested in them, and only then in the
// enclosing binding. Nested calls do not climb, as the outer loop does that, and the shared set
// keeps a subtree from being searched again on the way up.
ClassOrNamespace *ClassOrNamespace::findBlock_helper(Block *block,
                                                     QSet<ClassOrNamespace *> *processed,
                                                     bool searchInEnclosingScope)
{
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return nullptr;
    for (ClassOrNamespace *binding = this; binding; binding = binding->m_parent) {
        if (processed->contains(binding))
            break;
        processed->insert(binding);
        binding->flush();
        const QHash<Block *, ClassOrNamespace *> blocks = binding->m_blocks;
        if (ClassOrNamespace *found = blocks.value(block))
            return found;
        for (ClassOrNamespace *nested : blocks) {
            if (ClassOrNamespace *found = nested->findBlock_helper(block, processed, false))
                return found;
        }
        if (!searchInEnclosingScope)
            break;
    }
    return nullptr;
}

// Searches this binding first and then the enclosing ones, and stops at the first type found.
ClassOrNamespace *ClassOrNamespace::lookupType(const Name *name)
{
    if (!name)
        return nullptr;
    TypeSearch search;
    return lookupType_helper(name, &search, true, this);
}

// Does not climb for a plain name. The base of a qualified name may still be found in an enclosing
// scope.
ClassOrNamespace *ClassOrNamespace::memberType(const Name *name)
{
    if (!name)
        return nullptr;
    TypeSearch search;
    return lookupType_helper(name, &search, false, this);
}

// Finds the block among this binding's nested blocks and looks the name up from there outwards.
// Null can mean that the block is not here, that the name has no type, or that the budget is
// spent.
ClassOrNamespace *ClassOrNamespace::lookupType(const Name *name, Block *block)
{
    if (!name)
        return nullptr;
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return nullptr;
    flush();
    const QHash<Block *, ClassOrNamespace *> blocks = m_blocks;
    if (ClassOrNamespace *blockBinding = blocks.value(block)) {
        TypeSearch search;
        if (ClassOrNamespace *found = blockBinding->lookupType_helper(name, &search, true, this))
            return found;
    }
    for (ClassOrNamespace *nested : blocks) {
        if (ClassOrNamespace *found = nested->lookupType(name, block))
            return found;
    }
    return nullptr;
}

void ClassOrNamespace::debugLookingUp(const Name *name) const
{
    const Overview oo;
    qDebug() << "Looking up" << oo.prettyName(name) << "in" << oo.prettyName(m_name);
}

// A missing identifier on either side means no match, so two unnamed declarations do not count as
// the same.
static bool sameIdentifier(const Name *declared, const Identifier *id)
{
    const Identifier *declaredId = declared ? declared->identifier() : nullptr;
    return declaredId && id && declaredId->match(id);
}

// A binding also counts as visited if it is an indexed leaf that a walk has already gone past
// without entering. With an owner passed up to position 4, its leaf at position 3 counts and the
// one at 6 does not. The indexed walk thus skips the same bindings later on as a walk over all the
// usings would.
bool ClassOrNamespace::TypeSearch::contains(const ClassOrNamespace *binding) const
{
    if (m_visited.contains(binding))
        return true;
    for (const QPair<ClassOrNamespace *, int> &leafIn : binding->m_indexedAsLeafIn) {
        for (const QPair<const ClassOrNamespace *, int> &passed : m_passedUsings) {
            if (passed.first == leafIn.first && leafIn.second <= passed.second)
                return true;
        }
    }
    return false;
}

// Starts at -1, meaning that no using has been passed yet. The caller gets an index, which stays
// valid when nested searches append entries of their own.
int ClassOrNamespace::TypeSearch::startPassingUsings(ClassOrNamespace *owner)
{
    m_passedUsings.append(qMakePair(owner, -1));
    return m_passedUsings.size() - 1;
}

// The type the name denotes in the usings, in order.
ClassOrNamespace *ClassOrNamespace::usingsType(const Name *name, TypeSearch *search,
                                               ClassOrNamespace *origin)
{
    const QList<ClassOrNamespace *> usings = this->usings();
    const Identifier *id = name->identifier();
    // Without an identifier there is nothing to ask the index for, and a short list is cheaper to
    // walk.
    if (!id || name->isAnonymousNameId() || !mayIndexUsings()) {
        for (ClassOrNamespace *u : usings) {
            if (ClassOrNamespace *r = u->lookupType_helper(name, search, false, origin))
                return r;
        }
        return nullptr;
    }
    // A using passed by counts as visited from when a visit would have
    // reached it.
    const int entry = search->startPassingUsings(this);
    int last = -1;
    bool again = true;
    while (again) {
        again = false;
        const QVector<int> positions = usingsToPass(id);
        const int demotions = m_usingIndex->alwaysPassed.size();
        for (auto it = std::upper_bound(positions.cbegin(), positions.cend(), last);
             it != positions.cend() && *it < usings.size(); ++it) {
            last = *it;
            // The using about to be entered must not count as passed yet, or lookupType_helper()
            // would take it for visited and return at once. For position 3 the mark is 2.
            search->setPassedUpTo(entry, last - 1);
            if (ClassOrNamespace *r = usings.at(last)->lookupType_helper(name, search, false,
                                                                         origin)) {
                return r;
            }
            if (m_usingIndex->alwaysPassed.size() != demotions) {
                again = true;
                break;
            }
        }
    }
    // The usings behind the last position have been ruled out by the index as well, so all of them
    // count as visited for the rest of the search.
    search->setPassedUpTo(entry, usings.size() - 1);
    settleUsings();
    return nullptr;
}

namespace {

// Whether the template's own parameters are the arguments, in order, as in
// A<T> written inside template <class T> struct A.
bool ownParameters(const TemplateNameId *templateId, Symbol *klass)
{
    Template *templ = klass->enclosingScope() ? klass->enclosingScope()->asTemplate() : nullptr;
    // Fewer arguments than parameters are accepted. Inside template <class T, class U> struct A,
    // both A<T, U> and A<T> pass, while A<U> fails at the first argument and A<int> fails because
    // int is not a named type.
    if (!templ || templateId->templateArgumentCount() > templ->templateParameterCount())
        return false;
    for (int i = 0; i < templateId->templateArgumentCount(); ++i) {
        const FullySpecifiedType argument = templateId->templateArgumentAt(i);
        const NamedType *named = argument.isValid() ? argument->asNamedType() : nullptr;
        const Name *parameter = templ->templateParameterAt(i)->name();
        if (!named || !parameter || !named->name()->isNameId()
                || !sameIdentifier(named->name(), parameter->identifier())) {
            return false;
        }
    }
    return true;
}

// Whether, inside a class template or an instance, the template's name
// written with other arguments (A<U> in A<T> or A<int>) names another
// instance, not the class itself.
bool otherInstance(const Name *name, const ClassOrNamespace *binding, Symbol *klass)
{
    const TemplateNameId *templateId = name->asTemplateNameId();
    const TemplateNameId *own = binding->templateId();
    // A plain A written inside the template carries no arguments and means the class itself.
    if (!templateId || templateId == own)
        return false;
    if (!own)
        return !ownParameters(templateId, klass);
    // The two ids may be separate objects, so their arguments are compared: inside A<int>, another
    // A<int> is the same instance and A<char> is not.
    SafeMatcher matcher;
    return !Matcher::match(static_cast<const Name *>(templateId), static_cast<const Name *>(own),
                           &matcher);
}

} // namespace

// In each binding the order is: its own classes, its enums, nested types, the template behind an
// instance, then the usings; only after these comes the parent. The first hit wins, so changing
// the order changes which declaration hides another.
ClassOrNamespace *ClassOrNamespace::lookupType_helper(const Name *name,
                                                      TypeSearch *search,
                                                      bool searchInEnclosingScope,
                                                      ClassOrNamespace *origin)
{
    if (!name)
        return nullptr;
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return nullptr;
    if (debugLookupContext)
        debugLookingUp(name);

    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        // The last name gets a search of its own. The binding found for the base may have been
        // visited while looking for the base, and the shared search would then refuse to enter it.
        TypeSearch innerSearch;
        if (!qualified->base()) {
            return globalBinding()->lookupType_helper(qualified->name(), &innerSearch, true,
                                                      origin);
        }
        if (ClassOrNamespace *binding = lookupType_helper(qualified->base(), search, true,
                                                          origin)) {
            return binding->lookupType_helper(qualified->name(), &innerSearch, false, origin);
        }
        return nullptr;
    }

    const bool typeName = name->isNameId() || name->isTemplateNameId()
                          || name->isAnonymousNameId();
    const Identifier *id = name->identifier();
    for (ClassOrNamespace *binding = this; binding; binding = binding->m_parent) {
        if (binding != this && debugLookupContext)
            binding->debugLookingUp(name);
        // Meeting a visited binding ends the climb, not just this step, which is what stops cycles
        // of usings.
        if (search->contains(binding))
            return nullptr;
        search->insert(binding);

        if (typeName) {
            binding->flush();
            const QList<Symbol *> &classes = binding->classSymbols();
            m_factory->budget().addWork(classes.size());
            for (Symbol *symbol : classes) {
                if (sameIdentifier(symbol->name(), id)) {
                    if (!otherInstance(name, binding, symbol))
                        return binding;
                    // Inside A<int>, the name A<char> is not answered by this class. The search
                    // falls through to the nested types, the usings and the parents, where the
                    // template can be found.
                    break;
                }
            }
            // The result is the binding that holds the enum, since an enum has no binding of its
            // own here.
            for (Enum *e : binding->m_enums) {
                if (sameIdentifier(e->name(), id))
                    return binding;
            }
            if (ClassOrNamespace *nested = binding->nestedType(name, origin))
                return nested;
            if (binding->m_templateId) {
                // An instance searches its one using with that using's enclosing scopes included.
                // If this finds nothing, usingsType() below gets no further with it, as it now
                // counts as visited.
                if (binding->m_usings.size() == 1) {
                    ClassOrNamespace *delegate = binding->m_usings.first();
                    if (ClassOrNamespace *r = delegate->lookupType_helper(name, search, true,
                                                                          origin)) {
                        return r;
                    }
                } else if (debugLookupContext) {
                    qDebug() << "expected one using declaration. Number of using declarations is:"
                             << binding->m_usings.size();
                }
            }
            if (ClassOrNamespace *r = binding->usingsType(name, search, origin))
                return r;
        }

        if (!searchInEnclosingScope)
            break;
    }
    return nullptr;
}

ClassOrNamespace *ClassOrNamespace::findOrCreateNestedType(const Name *name,
                                                           ClassOrNamespace *origin,
                                                           Class *clazz)
{
    if (!name)
        return this;
    if (!origin)
        origin = this;

    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        if (!qualified->base())
            return globalBinding()->findOrCreateNestedType(qualified->name(), origin, clazz);
        // Missing bindings are created for the base too. For A::B with neither known, A is created
        // here and B inside it, and only B receives the class.
        ClassOrNamespace *binding = findOrCreateNestedType(qualified->base(), origin);
        return binding ? binding->findOrCreateNestedType(qualified->name(), origin, clazz)
                       : nullptr;
    }

    // Other kinds of name, such as operators, cannot name a nested type.
    if (!name->isNameId() && !name->isTemplateNameId() && !name->isAnonymousNameId())
        return nullptr;

    if (name->isNameId() && !m_templateId) {
        // The binder only adds to the binding: finding it through nestedType
        // would also bind the class and complete its bases, which every
        // forward declaration and definition met in a header then paid for.
        // A spent budget answers nothing, as a search cut short would.
        if (m_factory->budget().spent())
            return nullptr;
        // A queued member or a pending typedef may already provide this name. Both are dealt with
        // before the search so that no second binding is created beside it.
        flush();
        resolveTypedef(name);
        const auto found = m_classOrNamespaces.find(name);
        if (found != m_classOrNamespaces.end())
            return found->second;
    } else if (ClassOrNamespace *nested = nestedType(name, origin)) {
        return nested;
    }
    // The search may have been cut short; a second binding would hide the first.
    if (m_factory->budget().spent())
        return nullptr;
    // A specialization or explicit instantiation written around an inline
    // namespace belongs to the inline namespace's template; an entry here
    // would hide that template.
    if (name->isTemplateNameId()) {
        if (ClassOrNamespace *nested = inlineNamespaceTemplate(name, origin))
            return nested;
    }

    ClassOrNamespace *binding = m_factory->allocClassOrNamespace(this);
    binding->m_rootClass = clazz;
    if (debugLookupContext)
        binding->m_name = name;
    m_classOrNamespaces[name] = binding;
    // The new nested type is an identifier that users of this binding have not filed, so their
    // indexes have to be told.
    changed();
    return binding;
}

// Searches the inline namespaces among the usings depth first, so a template inside an inline
// namespace within another is found too. Null means that none has it or that the budget is spent.
ClassOrNamespace *ClassOrNamespace::inlineNamespaceTemplate(const Name *name,
                                                            ClassOrNamespace *origin)
{
    LookupBudget::Step step(m_factory->budget());
    if (step.spent())
        return nullptr;
    for (ClassOrNamespace *u : m_usings) {
        if (u == this)
            continue;
        // One definition marked inline is enough, since a later reopening may leave the keyword
        // out.
        const bool isInline = std::any_of(u->m_symbols.cbegin(), u->m_symbols.cend(),
                                          [](Symbol *symbol) {
                                              Namespace *ns = symbol->asNamespace();
                                              return ns && ns->isInlineNamespace();
                                          });
        if (!isInline)
            continue;
        if (ClassOrNamespace *nested = u->nestedType(name, origin))
            return nested;
        if (ClassOrNamespace *nested = u->inlineNamespaceTemplate(name, origin))
            return nested;
    }
    return nullptr;
}

// The name object itself is the key: the first call creates the binding and later calls with the
// same object return it. Having an anonymous type also stops this binding from being a leaf, so
// changed() is needed after the insertion.
ClassOrNamespace *ClassOrNamespace::anonymousNestedType(const AnonymousNameId *anonymousName)
{
    if (ClassOrNamespace *binding = m_anonymouses.value(anonymousName))
        return binding;
    ClassOrNamespace *binding = m_factory->allocClassOrNamespace(this);
    if (debugLookupContext)
        binding->m_name = anonymousName;
    m_anonymouses.insert(anonymousName, binding);
    changed();
    return binding;
}

} // namespace CPlusPlus
