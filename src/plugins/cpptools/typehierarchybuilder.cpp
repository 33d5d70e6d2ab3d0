/*
 * Builds the tree of derived classes by looking, file by file, for classes that name the searched
 * class as a direct base, then repeating the search for each class found. The visitor handles one
 * document at a time; the builder chooses the documents from the include graph and recurses. Two
 * caches cut the work: the include graph, kept for the builder's lifetime, and the base names met
 * per file, kept for one build. Symbols are raw pointers into documents, so they are usable only
 * while something, such as the builder's snapshot, keeps those documents alive.
 */
#include "typehierarchybuilder.h"

#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/types.h>

#include <algorithm>

using namespace CPlusPlus;

namespace CppTools {

namespace {

// "A::B::C" gives "C"; a name without "::" comes back unchanged.
QString unqualifiedNameOf(const QString &qualifiedName)
{
    const int at = qualifiedName.lastIndexOf(QLatin1String("::"));
    return at < 0 ? qualifiedName : qualifiedName.mid(at + 2);
}

// The classes of one document that have the searched class as a direct
// base, and the other base names met on the way.
class DerivedHierarchyVisitor : public SymbolVisitor
{
public:
    explicit DerivedHierarchyVisitor(const QString &qualifiedName)
        : m_qualifiedName(qualifiedName)
        , m_unqualifiedName(unqualifiedNameOf(qualifiedName))
    {
    }

    void execute(const Document::Ptr &document, const Snapshot &snapshot)
    {
        // Results belong to one document and are dropped here, while m_actualBases is kept, so one
        // visitor can run over many documents without resolving a known base again.
        m_derived.clear();
        m_otherBases.clear();
        m_context = LookupContext(document, snapshot);
        for (int i = 0; i < document->globalSymbolCount(); ++i)
            accept(document->globalSymbolAt(i));
    }

    bool visit(Class *symbol) override
    {
        for (int i = 0; i < symbol->baseClassCount(); ++i) {
            BaseClass *baseSymbol = symbol->baseClassAt(i);
            QString baseName = m_actualBases.value(baseSymbol);
            if (baseName.isEmpty()) {
                // The base is looked up from the scope around the class, since that is where a
                // base clause finds its names. A base that cannot be resolved is skipped and
                // appears in neither list.
                Symbol *declaration = resolvedBase(baseSymbol, symbol->enclosingScope());
                if (!declaration)
                    continue;
                baseName = m_overview.prettyNameList(LookupContext::fullyQualifiedName(declaration));
                m_actualBases.insert(baseSymbol, baseName);
            }
            if (baseName == m_qualifiedName)
                m_derived.append(symbol);
            else
                m_otherBases.append(baseName);
        }
        // Goes on into the class body, so nested classes are examined as well.
        return true;
    }

    QList<Symbol *> derived() const { return m_derived; }
    QStringList otherBases() const { return m_otherBases; }

private:
    Symbol *firstDeclaration(const Name *name, Scope *scope) const
    {
        const QList<LookupItem> items = m_context.lookup(name, scope);
        return items.isEmpty() ? nullptr : items.first().declaration();
    }

    // A typedef naming the searched class stands for the class; any other
    // typedef stands for itself.
    Symbol *resolvedBase(BaseClass *baseSymbol, Scope *scope) const
    {
        Symbol *declaration = firstDeclaration(baseSymbol->name(), scope);
        if (!declaration || !declaration->isTypedef())
            return declaration;
        // Only a typedef of a named type can lead to the searched class.
        const NamedType *namedType = declaration->type()->asNamedType();
        if (!namedType)
            return nullptr; // a typedef of a nameless aggregate
        const QString name = m_overview.prettyName(namedType->name());
        // The typedef may spell the class with or without its scope. A match on the short name
        // alone is not final: the declaration found below is compared by its fully qualified name
        // in visit().
        if (name != m_unqualifiedName && name != m_qualifiedName)
            return declaration;
        return firstDeclaration(namedType->name(), declaration->enclosingScope());
    }

    LookupContext m_context;
    const QString m_qualifiedName;
    const QString m_unqualifiedName;
    Overview m_overview;
    // Resolved qualified name per base clause. An empty string means not resolved yet, so failed
    // lookups are tried again.
    QHash<Symbol *, QString> m_actualBases;
    QStringList m_otherBases;
    QList<Symbol *> m_derived;
};

} // namespace

TypeHierarchy::TypeHierarchy() = default;

TypeHierarchy::TypeHierarchy(Symbol *symbol)
    : m_symbol(symbol)
{
}

TypeHierarchyBuilder::TypeHierarchyBuilder(Symbol *symbol, const Snapshot &snapshot)
    : m_symbol(symbol)
    , m_snapshot(snapshot)
{
}

TypeHierarchy TypeHierarchyBuilder::buildDerivedTypeHierarchy()
{
    // Lets the same builder run again. The include graph survives the reset because it depends on
    // the snapshot alone, which this code does not change after construction.
    reset();
    TypeHierarchy hierarchy(m_symbol);
    buildDerived(&hierarchy, dependencies(m_symbol));
    return hierarchy;
}

void TypeHierarchyBuilder::reset()
{
    m_visited.clear();
    m_candidates.clear();
}

// Straight from the documents' includes: the snapshot's dependency table
// would stat every file of a fresh snapshot copy first.
QStringList TypeHierarchyBuilder::dependencies(Symbol *symbol)
{
    if (!symbol)
        return {};
    if (m_fileOrder.isEmpty() && !m_snapshot.isEmpty()) {
        int index = 0;
        // All positions must be known before the second loop, which uses them to ignore includes
        // of files outside the snapshot.
        for (auto it = m_snapshot.begin(); it != m_snapshot.end(); ++it)
            m_fileOrder.insert(it.key().toString(), index++);
        for (auto it = m_snapshot.begin(); it != m_snapshot.end(); ++it) {
            const QString includer = it.key().toString();
            // A file may include the same header twice; it is still listed once as an includer of
            // it.
            QSet<QString> seen;
            for (const QString &included : it.value()->includedFiles()) {
                if (m_fileOrder.contains(included) && !seen.contains(included)) {
                    seen.insert(included);
                    m_includers[included].append(includer);
                }
            }
        }
    }

    const QString file = QString::fromUtf8(symbol->fileName());
    QSet<QString> reached;
    QStringList pending{file};
    QList<QPair<int, QString>> found;
    // Walks from the class's file to its direct and indirect includers. If b.h includes a.h and
    // c.cpp includes b.h, a class in a.h yields b.h and c.cpp. An includer is queued just once, so
    // circular includes cannot keep the loop running.
    while (!pending.isEmpty()) {
        for (const QString &includer : m_includers.value(pending.takeLast())) {
            if (!reached.contains(includer)) {
                reached.insert(includer);
                found.append({m_fileOrder.value(includer), includer});
                pending.append(includer);
            }
        }
    }
    // Sorts by snapshot position, which makes the result independent of the order of the walk.
    std::sort(found.begin(), found.end());
    QStringList files{file};
    for (const auto &entry : qAsConst(found))
        files.append(entry.second);
    return files;
}

void TypeHierarchyBuilder::buildDerived(TypeHierarchy *typeHierarchy,
                                        const QStringList &dependencies)
{
    Symbol *symbol = typeHierarchy->m_symbol;
    // Stops endless recursion and repeated work. A class reached again through a second base is
    // still appended by the caller, but without its subtree.
    if (!symbol || m_visited.contains(symbol))
        return;
    m_visited.insert(symbol);

    const Name *name = symbol->name();
    const Identifier *id = name ? name->identifier() : nullptr;
    if (!id)
        return;
    const QString qualifiedName = m_overview.prettyNameList(LookupContext::fullyQualifiedName(symbol));
    DerivedHierarchyVisitor visitor(qualifiedName);

    for (const QString &fileName : dependencies) {
        // A file searched earlier in this build is visited again only if this name was among the
        // other bases recorded there.
        const auto candidates = m_candidates.constFind(fileName);
        if (candidates != m_candidates.constEnd() && !candidates->contains(qualifiedName))
            continue;
        const Document::Ptr document = m_snapshot.document(fileName);
        // A cheap test before the costly lookups: documents whose identifier table lacks the
        // class's own name are passed over.
        if (!document || !document->control()->findIdentifier(id->chars(), id->size()))
            continue;

        visitor.execute(document, m_snapshot);
        // Filled before the recursion below, which consults these sets and may insert into the
        // hash, invalidating this reference.
        QSet<QString> &bases = m_candidates[fileName];
        bases.clear();
        for (const QString &base : visitor.otherBases())
            bases.insert(base);

        for (Symbol *derived : visitor.derived()) {
            TypeHierarchy derivedHierarchy(derived);
            // The parameter hides the method of the same name, hence this->. The node is completed
            // before the append, which stores a copy.
            buildDerived(&derivedHierarchy, this->dependencies(derived));
            typeHierarchy->m_hierarchy.append(derivedHierarchy);
        }
    }
}

} // namespace CppTools
