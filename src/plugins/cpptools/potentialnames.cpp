/*
 * Gathers the identifiers that a document and its includes declare, sorted into types, fields,
 * functions and statics, and answers whether a name is spelled like one of them. CollectSymbols
 * reads one document, and NamesCache keeps its result as well as the union over a list of included
 * documents. A PotentialNames object holds shared pointers to both results, so its queries need no
 * lock. The match is by spelling alone: a field "size" in one included class makes isField true
 * for any name with that identifier.
 */
#include "potentialnames.h"

#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>

#include <QHash>
#include <QVector>
#include <QWeakPointer>

#include <mutex>

using namespace CPlusPlus;

namespace CppTools {
namespace Internal {

namespace {

using Spellings = PotentialNames::Spellings;

// The names one document declares, at namespace level and below.
class CollectSymbols : protected SymbolVisitor
{
public:
    // The constructor does the whole collection. Without a global namespace the sets stay empty.
    explicit CollectSymbols(const Document::Ptr &doc)
    {
        if (Namespace *global = doc->globalNamespace()) {
            for (int i = 0; i < global->memberCount(); ++i)
                accept(global->memberAt(i));
        }
    }

    Spellings names;

protected:
    static void addIdentifier(QSet<QByteArray> *set, const Identifier *id)
    {
        // Copies the characters, because the sets may outlive the document that owns the
        // identifier.
        if (id)
            set->insert(QByteArray(id->chars(), int(id->size())));
    }

    void addType(const Name *name)
    {
        if (!name)
            return;
        // For "class A::B" both A and B are added. A template name is added by its identifier,
        // without the arguments.
        if (const QualifiedNameId *q = name->asQualifiedNameId()) {
            addType(q->base());
            addType(q->name());
        } else if (name->isNameId() || name->isTemplateNameId()) {
            addIdentifier(&names.types, name->identifier());
        }
    }

    void addPlain(QSet<QByteArray> *set, const Name *name)
    {
        // Qualified names are skipped. The definition "void A::f() {}" adds nothing here, while
        // the declaration of f inside class A adds f.
        if (name && name->isNameId())
            addIdentifier(set, name->identifier());
    }

    void addStatic(const Name *name)
    {
        if (name && (name->isNameId() || name->isTemplateNameId()))
            addIdentifier(&names.statics, name->identifier());
    }

    bool visit(UsingNamespaceDirective *) override { return true; }
    bool visit(UsingDeclaration *) override { return true; }
    bool visit(NamespaceAlias *symbol) override { addType(symbol->name()); return true; }
    bool visit(Declaration *symbol) override
    {
        // Enumerators count as statics. Their enclosing scope is the enum and not a class, so they
        // do not become fields as well.
        if (symbol->enclosingEnum())
            addStatic(symbol->name());
        const bool isFunction = symbol->type()->asFunctionType();
        if (isFunction)
            addPlain(&names.functions, symbol->name());
        // A typedef of a function type lands among both the functions and the types. A typedef
        // inside a class is not a field.
        if (symbol->isTypedef())
            addType(symbol->name());
        else if (!isFunction && symbol->enclosingScope()->asClass())
            addPlain(&names.fields, symbol->name());
        return true;
    }
    bool visit(Function *symbol) override
    {
        addPlain(&names.functions, symbol->name());
        return true;
    }
    bool visit(Namespace *symbol) override { addType(symbol->name()); return true; }
    bool visit(Class *symbol) override { addType(symbol->name()); return true; }
    bool visit(Enum *symbol) override { addType(symbol->name()); return true; }
    bool visit(ForwardClassDeclaration *symbol) override { addType(symbol->name()); return true; }
    bool visit(TypenameArgument *symbol) override { addType(symbol->name()); return true; }
    bool visit(ObjCClass *symbol) override { addType(symbol->name()); return true; }
    bool visit(ObjCForwardClassDeclaration *symbol) override
    { addType(symbol->name()); return true; }
    bool visit(ObjCProtocol *symbol) override { addType(symbol->name()); return true; }
    bool visit(ObjCForwardProtocolDeclaration *symbol) override
    { addType(symbol->name()); return true; }
};

void unite(Spellings *into, const Spellings &from)
{
    into->types.unite(from.types);
    into->fields.unite(from.fields);
    into->functions.unite(from.functions);
    into->statics.unite(from.statics);
}

// Documents are immutable once parsed, so what one declares holds for as
// long as it lives; a weak pointer tells whether the one cached is the one
// asked for.
class NamesCache
{
public:
    QSharedPointer<const Spellings> ofDocument(const Document::Ptr &doc)
    {
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            const auto it = m_documents.constFind(doc.data());
            // A new document can get the address of one that is gone. The entry found then belongs
            // to the old document and fails this test, and the insert below replaces it.
            if (it != m_documents.constEnd() && it->document == doc)
                return it->names;
        }
        // Collected without the lock, so a large document does not hold up other threads. Two
        // threads may collect the same document at once; they get equal names, and the later
        // insert stays.
        auto names = QSharedPointer<Spellings>::create(CollectSymbols(doc).names);
        std::lock_guard<std::mutex> locker(m_mutex);
        m_documents.insert(doc.data(), {doc.toWeakRef(), names});
        // The threshold grows with the number of live entries, so pruning does not run on each
        // insert. It first runs at 257 entries; if 200 survive, it next runs at 657.
        if (m_documents.size() > 2 * m_liveAfterPruning + 256)
            prune();
        return names;
    }

    // The union over documents, shared by passes over the same ones.
    QSharedPointer<const Spellings> ofDocuments(const QVector<Document::Ptr> &docs)
    {
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            for (int i = 0; i < m_unions.size(); ++i) {
                if (sameDocuments(m_unions.at(i).documents, docs)) {
                    // Moving a hit to the front keeps the list in order of last use, so the
                    // trimming below drops the union unused for longest.
                    m_unions.move(i, 0);
                    return m_unions.first().names;
                }
            }
        }
        auto names = QSharedPointer<Spellings>::create();
        QVector<QWeakPointer<Document>> key;
        key.reserve(docs.size());
        for (const Document::Ptr &doc : docs) {
            // ofDocument takes the mutex itself. It must not be held here, since std::mutex is not
            // recursive and the thread would block itself.
            unite(names.data(), *ofDocument(doc));
            key.append(doc.toWeakRef());
        }
        std::lock_guard<std::mutex> locker(m_mutex);
        m_unions.prepend({key, names});
        // A few sets of headers cover the files of one session.
        while (m_unions.size() > 4)
            m_unions.removeLast();
        return names;
    }

private:
    struct DocumentNames
    {
        QWeakPointer<Document> document;
        QSharedPointer<const Spellings> names;
    };
    struct UnionNames
    {
        // Weak pointers, so that a cached union does not keep its documents alive.
        QVector<QWeakPointer<Document>> documents;
        QSharedPointer<const Spellings> names;
    };

    static bool sameDocuments(const QVector<QWeakPointer<Document>> &cached,
                              const QVector<Document::Ptr> &docs)
    {
        if (cached.size() != docs.size())
            return false;
        // The order counts: the same documents in another order are a miss, and the union is built
        // again.
        for (int i = 0; i < docs.size(); ++i) {
            if (cached.at(i) != docs.at(i))
                return false;
        }
        return true;
    }

    // The caller must hold m_mutex.
    void prune()
    {
        for (auto it = m_documents.begin(); it != m_documents.end();) {
            if (it->document.isNull())
                it = m_documents.erase(it);
            else
                ++it;
        }
        m_liveAfterPruning = m_documents.size();
    }

    // Guards the members below. The name sets handed out are const and are read without it.
    std::mutex m_mutex;
    QHash<const Document *, DocumentNames> m_documents;
    int m_liveAfterPruning = 0;
    QList<UnionNames> m_unions;
};

NamesCache &namesCache()
{
    // One cache for all callers. Initialization of a local static is thread-safe, so the first
    // calls may come from several threads.
    static NamesCache cache;
    return cache;
}

// Every document doc includes, directly or not, each once, in a stable order.
QVector<Document::Ptr> includedDocuments(const Document::Ptr &doc, const Snapshot &snapshot)
{
    QVector<Document::Ptr> result;
    // Starting with doc itself ends include cycles that lead back to it.
    QSet<const Document *> seen{doc.data()};
    QVector<Document::Ptr> pending{doc};
    while (!pending.isEmpty()) {
        const Document::Ptr current = pending.takeLast();
        const QList<Document::Include> includes = current->resolvedIncludes();
        // The list is read backwards because pending is taken from its end, so the first include
        // is expanded first. If doc includes a and b, and a includes c, the result is b, a, c.
        for (auto it = includes.crbegin(); it != includes.crend(); ++it) {
            const Document::Ptr included = snapshot.document(it->resolvedFileName());
            // Files that are not in the snapshot are skipped, and so are their includes.
            if (!included || seen.contains(included.data()))
                continue;
            seen.insert(included.data());
            result.append(included);
            pending.append(included);
        }
    }
    return result;
}

} // namespace

PotentialNames::PotentialNames(const Document::Ptr &doc, const Snapshot &snapshot)
{
    // Both pointers stay null, and contains then answers false for each name.
    if (!doc)
        return;
    m_own = namesCache().ofDocument(doc);
    m_included = namesCache().ofDocuments(includedDocuments(doc, snapshot));
}

bool PotentialNames::contains(QSet<QByteArray> Spellings::*set, const Name *name) const
{
    const Identifier *id = name ? name->identifier() : nullptr;
    if (!id || !m_own)
        return false;
    // Wraps the characters without copying them. That is enough for a lookup, but such an array
    // must not be stored in a set, as it depends on the identifier's memory.
    const QByteArray spelling = QByteArray::fromRawData(id->chars(), int(id->size()));
    return (m_own.data()->*set).contains(spelling) || (m_included.data()->*set).contains(spelling);
}

bool PotentialNames::isType(const Name *name) const
{
    return contains(&Spellings::types, name);
}

bool PotentialNames::isField(const Name *name) const
{
    return contains(&Spellings::fields, name);
}

bool PotentialNames::isFunction(const Name *name) const
{
    return contains(&Spellings::functions, name);
}

bool PotentialNames::isStatic(const Name *name) const
{
    return contains(&Spellings::statics, name);
}

} // namespace Internal
} // namespace CppTools
