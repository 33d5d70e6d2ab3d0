/*
 * Walks the global symbols of a parsed document and turns them into a tree of index items below a
 * root item for the file. The walk carries two pieces of state, _parent and _scope: classes and
 * enums move both down for their members and back afterwards, while a namespace changes just the
 * scope. The visit methods filter by symbolsToSearchFor and return false because they walk members
 * themselves where that is wanted. Items below the root are made in addChildItem, which interns
 * their strings in the shared table.
 */
#include "searchsymbols.h"

#include "stringtable.h"

#include <cplusplus/name.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <utils/orbassert.h>

using namespace CPlusPlus;

namespace CppTools {

// Declarations are not in the default set, so variables and ordinary function declarations stay
// out until setSymbolsToSearchFor adds that flag.
SearchSymbols::SearchSymbols(Internal::StringTable &stringTable)
    : strings(stringTable)
    , symbolsToSearchFor(SymbolSearcher::Classes | SymbolSearcher::Functions
                         | SymbolSearcher::Enums)
{
}

void SearchSymbols::setSymbolsToSearchFor(const SymbolTypes &types)
{
    symbolsToSearchFor = types;
}

IndexItem::Ptr SearchSymbols::operator()(Document::Ptr doc, const QString &scope)
{
    IndexItem::Ptr root = IndexItem::create(findOrInsert(doc->fileName()), 100);

    // Put back on every way out.
    struct Restore {
        // Holds the old parent by value. Once the call returns, _parent no longer refers to the
        // new root, so this object does not keep a finished tree alive.
        SearchSymbols *self;
        IndexItem::Ptr parent;
        QString scope;
        ~Restore() { self->_parent = parent; self->_scope = scope; }
    } restore{this, _parent, _scope};

    // Set after the guard has copied the old values; the other way round it would restore the new
    // ones.
    _parent = root;
    _scope = scope;

    ORB_ASSERT(_parent, return IndexItem::Ptr());
    ORB_ASSERT(root, return IndexItem::Ptr());
    ORB_ASSERT(_parent->fileName() == findOrInsert(doc->fileName()), return IndexItem::Ptr());

    for (int i = 0, count = doc->globalSymbolCount(); i != count; ++i)
        accept(doc->globalSymbolAt(i));

    // Restarts the table's single-shot countdown of ten seconds, so indexing many documents in
    // quick succession leads to one collection after the last of them, not one per document.
    strings.scheduleGC();
    // The keys are addresses of literals that belong to the document. Kept beyond this run, an
    // entry could match a different literal that later gets the same address and yield the wrong
    // path.
    m_paths.clear();

    root->squeeze();
    return root;
}

bool SearchSymbols::visit(Enum *symbol)
{
    // With Enums off the members are skipped too, unlike those of a class, which are walked even
    // when Classes is off.
    if (!(symbolsToSearchFor & SymbolSearcher::Enums))
        return false;
    processClass(symbol, IndexItem::Enum);
    return false;
}

bool SearchSymbols::visit(Function *symbol)
{
    // Returning false afterwards keeps the walk out of arguments and the function body.
    processFunction(symbol);
    return false;
}

bool SearchSymbols::visit(Namespace *symbol)
{
    // _parent stays as it is, so the contents of a namespace become children of the enclosing item
    // and show their namespace only in the scope text, such as "A::B" for a function in B inside
    // A.
    const QString previousScope = _scope;
    _scope = scopedSymbolName(symbol);
    for (int i = 0, count = symbol->memberCount(); i != count; ++i)
        accept(symbol->memberAt(i));
    _scope = previousScope;
    return false;
}

// Without Declarations, only what a function search shows besides
// functions: signals and Objective-C methods.
bool SearchSymbols::visit(Declaration *symbol)
{
    // With Declarations set this whole filter is bypassed, so function declarations are listed
    // even if Functions is off.
    if (!(symbolsToSearchFor & SymbolSearcher::Declarations)) {
        if (!(symbolsToSearchFor & SymbolSearcher::Functions))
            return false;
        const FullySpecifiedType type = symbol->type();
        if (const Function *function = type->asFunctionType()) {
            if (!function->isSignal())
                return false;
        } else if (!type->isObjCMethodType()) {
            return false;
        }
    }

    if (symbol->name()) {
        const FullySpecifiedType type = symbol->type();
        // An Objective-C method that passed the filter above has no function type and is therefore
        // filed as a Declaration.
        addChildItem(overview.prettyName(symbol->name()), overview.prettyType(type),
                     _scope,
                     type->asFunctionType() ? IndexItem::Function : IndexItem::Declaration,
                     symbol);
    }
    return false;
}

bool SearchSymbols::visit(Class *symbol)
{
    processClass(symbol, IndexItem::Class);
    return false;
}

bool SearchSymbols::visit(ObjCPropertyDeclaration *symbol)
{
    // A property follows the Functions flag and is filed as a function.
    processFunction(symbol);
    return false;
}

bool SearchSymbols::visit(ObjCMethod *symbol)
{
    processFunction(symbol);
    return false;
}

bool SearchSymbols::visit(ObjCProtocol *symbol)
{
    // Protocols have no item type of their own here: they count as classes, for the flag as well.
    processClass(symbol, IndexItem::Class);
    return false;
}

bool SearchSymbols::visit(ObjCClass *symbol)
{
    processClass(symbol, IndexItem::Class);
    return false;
}

// Joins the current scope and the symbol's own segment: "A" and "B" give "A::B", and an empty
// scope gives plain "B". It reads _scope, so call it before moving _scope down.
QString SearchSymbols::scopedSymbolName(const QString &symbolName, const Symbol *symbol) const
{
    QString name = _scope;
    if (!name.isEmpty())
        name += QLatin1String("::");
    name += scopeName(symbolName, symbol);
    return name;
}

QString SearchSymbols::scopedSymbolName(const Symbol *symbol) const
{
    return scopedSymbolName(printedName(symbol), symbol);
}

// The printer spells an unnamed class or enum with its token index; here it
// has no name, so that its scope reads "<anonymous struct>" and so on.
QString SearchSymbols::printedName(const Symbol *symbol) const
{
    const Name *name = symbol->name();
    if (!name || name->isAnonymousNameId())
        return QString();
    return overview.prettyName(name);
}

// The placeholder keeps members of unnamed scopes recognizable: a function in an unnamed struct
// inside A gets the scope "A::<anonymous struct>".
QString SearchSymbols::scopeName(const QString &name, const Symbol *symbol) const
{
    if (!name.isEmpty())
        return name;

    if (symbol->isNamespace())
        return QLatin1String("<anonymous namespace>");
    if (symbol->isEnum())
        return QLatin1String("<anonymous enum>");
    if (const Class *c = symbol->asClass()) {
        if (c->isUnion())
            return QLatin1String("<anonymous union>");
        if (c->isStruct())
            return QLatin1String("<anonymous struct>");
        return QLatin1String("<anonymous class>");
    }
    return QLatin1String("<anonymous symbol>");
}

IndexItem::Ptr SearchSymbols::addChildItem(const QString &symbolName, const QString &symbolType,
                                           const QString &symbolScope,
                                           IndexItem::ItemType itemType, Symbol *symbol)
{
    // Callers must expect null here; processClass then keeps the enclosing parent.
    if (!symbol->name() || symbol->name()->isAnonymousNameId() || symbol->isGenerated())
        return IndexItem::Ptr();

    // Decodes a file name once per run and file. The reference points into the hash, so nothing
    // may be inserted into m_paths before its last use below.
    QString &path = m_paths[symbol->fileId()];
    if (path.isEmpty())
        path = QString::fromUtf8(symbol->fileName());

    // The stored column is one less than the symbol's, so 5 becomes 4.
    const IndexItem::Ptr newItem = IndexItem::create(findOrInsert(symbolName),
                                                     findOrInsert(symbolType),
                                                     findOrInsert(symbolScope),
                                                     itemType,
                                                     findOrInsert(path),
                                                     int(symbol->line()),
                                                     int(symbol->column()) - 1,
                                                     icons.iconForSymbol(symbol));
    _parent->addChild(newItem);
    return newItem;
}

void SearchSymbols::processClass(Scope *clazz, IndexItem::ItemType itemType)
{
    const QString name = printedName(clazz);

    IndexItem::Ptr newParent;
    const bool wanted = itemType == IndexItem::Enum
            || (symbolsToSearchFor & SymbolSearcher::Classes);
    // Added while _scope is still the enclosing one: class B in A is stored with scope "A", its
    // members with "A::B".
    if (wanted)
        newParent = addChildItem(name, QString(), _scope, itemType, clazz);
    // Unwanted and unnamed classes have no item, so their members move up to the nearest enclosing
    // item instead of being lost.
    if (!newParent)
        newParent = _parent;

    const IndexItem::Ptr previousParent = _parent;
    const QString previousScope = _scope;
    _parent = newParent;
    _scope = scopedSymbolName(name, clazz);
    for (int i = 0, count = clazz->memberCount(); i != count; ++i)
        accept(clazz->memberAt(i));
    // Without this, the siblings that follow would end up inside this class.
    _parent = previousParent;
    _scope = previousScope;
}

void SearchSymbols::processFunction(Symbol *function)
{
    if (!(symbolsToSearchFor & SymbolSearcher::Functions) || !function->name())
        return;
    addChildItem(overview.prettyName(function->name()), overview.prettyType(function->type()),
                 _scope, IndexItem::Function, function);
}

// Equal texts come back sharing one buffer. An empty string is returned as it is and never enters
// the table.
QString SearchSymbols::findOrInsert(const QString &s)
{
    return strings.insert(s);
}

} // namespace CppTools
