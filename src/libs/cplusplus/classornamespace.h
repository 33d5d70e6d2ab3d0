#pragma once

#include "cplusplusfwd.h"
#include "names.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <QSharedPointer>

#include <map>
#include <memory>

namespace CPlusPlus {

class Clone;
class CreateBindings;
class LookupItem;
class Subst;

// Key of a binding's member cache: a fully qualified name as its list of
// names. Equal when the lists are the same names pairwise.
class QualifiedNameKey
{
public:
    QualifiedNameKey() = default;
    explicit QualifiedNameKey(const QList<const Name *> &names) : m_names(names) {}

    const QList<const Name *> &names() const { return m_names; }

    bool operator==(const QualifiedNameKey &other) const;
    bool operator!=(const QualifiedNameKey &other) const { return !operator==(other); }

private:
    QList<const Name *> m_names;
};

uint qHash(const QualifiedNameKey &key, uint seed = 0);

// A recursion guard of nested-type requests: the items under consideration
// and the first one inserted, which is the outermost request.
template <typename T>
class ConsideredSet
{
public:
    void insert(const T *item);
    // The item itself or one that matches it structurally.
    bool contains(const T *item) const;
    // Called when the request for item finishes.
    void clear(const T *item);

    bool isEmpty() const { return m_items.isEmpty(); }
    int size() const { return m_items.size(); }
    const T *first() const { return m_first; }

private:
    QSet<const T *> m_items;
    const T *m_first = nullptr;
};

extern template class ConsideredSet<Class>;
extern template class ConsideredSet<TemplateNameId>;

// One node of the binding graph: everything the program says about one
// class, namespace (all its definitions together), scoped enum, block that
// declares types, anonymous class, specialization or instantiation. Made and
// owned by a CreateBindings; contents are bound lazily (see flush).
class ClassOrNamespace
{
public:
    using NestedTypes = std::map<const Name *, ClassOrNamespace *, Name::Compare>;
    using Specializations = std::map<const TemplateNameId *, ClassOrNamespace *,
                                     TemplateNameId::Compare>;
    using Instantiations = std::map<const TemplateNameId *, ClassOrNamespace *>;
    using MemberCache = QHash<QualifiedNameKey, Symbol *>;

    ClassOrNamespace(CreateBindings *factory, ClassOrNamespace *parent);
    ClassOrNamespace(const ClassOrNamespace &) = delete;
    ClassOrNamespace &operator=(const ClassOrNamespace &) = delete;
    ~ClassOrNamespace();

    // These bind the queued members first.
    QList<Symbol *> symbols();
    QList<Enum *> enums();
    QList<ClassOrNamespace *> usings();

    ClassOrNamespace *parent() const { return m_parent; }
    const TemplateNameId *templateId() const { return m_templateId; }
    ClassOrNamespace *instantiationOrigin() const { return m_instantiationOrigin; }
    ClassOrNamespace *globalBinding() const;
    CreateBindings *factory() const { return m_factory; }
    Class *rootClass() const { return m_rootClass; }
    const Name *debugName() const { return m_name; }
    QSharedPointer<Control> control() const { return m_control; }

    // Name lookup: here, in the usings, the enums and the unnamed anonymous
    // types; find also walks the enclosing bindings.
    QList<LookupItem> lookup(const Name *name);
    QList<LookupItem> find(const Name *name);
    Symbol *memberByQualifiedName(const QList<const Name *> &fullName);
    ClassOrNamespace *blockBinding(Block *block);

    // Type lookup: lookupType also walks the enclosing bindings, memberType
    // does not.
    ClassOrNamespace *lookupType(const Name *name);
    ClassOrNamespace *memberType(const Name *name);
    ClassOrNamespace *lookupType(const Name *name, Block *block);

    ClassOrNamespace *findOrCreateNestedType(const Name *name, ClassOrNamespace *origin = nullptr,
                                             Class *clazz = nullptr);
    ClassOrNamespace *anonymousNestedType(const AnonymousNameId *anonymousName);
    // Nested types, specializations and template instantiations; only for
    // identifier, template and anonymous names.
    ClassOrNamespace *nestedType(const Name *name, ClassOrNamespace *origin);

    // What the factory records while binding.
    void addSymbol(Symbol *symbol);
    void addUsing(ClassOrNamespace *binding);
    void addEnum(Enum *e);
    void addTodo(Symbol *symbol);
    void addNestedType(const Name *alias, ClassOrNamespace *binding);
    // A typedef of a named type, looked up from here when the alias is first
    // asked for: most aliases in headers (flag types, standard library
    // helpers) are never used, and each would instantiate its template.
    void addTypedef(const Name *alias, const Name *type);
    void addNamedAnonymousType(const AnonymousNameId *anonymousName);
    void setRootClass(Class *clazz) { m_rootClass = clazz; }
    void setDebugName(const Name *name) { m_name = name; }

    // Read without binding the queued members.
    const NestedTypes &nestedTypes() const { return m_classOrNamespaces; }
    const QHash<Block *, ClassOrNamespace *> &blocks() const { return m_blocks; }
    const QHash<const AnonymousNameId *, ClassOrNamespace *> &anonymousTypes() const
    { return m_anonymouses; }
    bool hasTodo() const { return !m_todo.isEmpty(); }

    // The last using declaration in the scopes of the symbols that brings
    // in the identifier, and the scope holding it; null when none does.
    UsingDeclaration *lastUsingDeclaration(const Identifier *id, Scope **scope);
    // The scopes of the symbols, less each definition of a namespace after
    // the first with the same enclosing names: names resolve alike from all.
    QList<Scope *> distinctScopes();

    // Binds the queued members.
    void flush();
    // Looks up the types of the typedefs not yet asked for.
    void resolveTypedefs();

private:
    friend class CreateBindings;

    // Makes the instantiated nested classes of one class template instance.
    class NestedTypeInstantiator
    {
    public:
        NestedTypeInstantiator(CreateBindings *factory, Clone &cloner, Subst &subst);

        void instantiate(ClassOrNamespace *enclosingTemplateClass,
                         ClassOrNamespace *enclosingTemplateClassInstantiation);

    private:
        bool needsInstantiation(const QList<Symbol *> &symbols) const;
        static bool isMemberTemplate(const QList<Symbol *> &symbols,
                                     const QList<Symbol *> &enclosingClasses);
        static bool mayReparent(ClassOrNamespace *nestedInstantiation,
                                ClassOrNamespace *enclosingTemplateClass);
        static const NamedType *namedTypeBehindPointers(const FullySpecifiedType &type);

        QSet<ClassOrNamespace *> m_alreadyConsideredNestedClassInstantiations;
        CreateBindings *m_factory;
        Clone &m_cloner;
        Subst &m_subst;
    };

    // What the lookups ask of the symbols' scopes on every call, gathered
    // once; the symbols are only ever appended, so it catches up with them.
    struct ScopeIndex
    {
        int indexedSymbols = 0;
        QHash<QByteArray, QPair<UsingDeclaration *, Scope *>> usingDeclarations;
        QList<Scope *> distinctScopes;
        QSet<QByteArray> namespacePaths;
        // The symbols (by index) whose scope declares the identifier or that
        // are a class of that name, in order.
        QHash<QByteArray, QVector<int>> declaringSymbols;
    };

    const ScopeIndex &scopeIndex();
    const QList<Symbol *> &classSymbols();

    // The bindings one type search has been through: those it visited and
    // the usings an index let it pass by unvisited, up to the last position
    // passed of each binding whose usings it went through.
    class TypeSearch
    {
    public:
        bool contains(const ClassOrNamespace *binding) const;
        void insert(ClassOrNamespace *binding) { m_visited.insert(binding); }
        int startPassingUsings(ClassOrNamespace *owner);
        void setPassedUpTo(int entry, int position) { m_passedUsings[entry].second = position; }

    private:
        QSet<const ClassOrNamespace *> m_visited;
        QVector<QPair<const ClassOrNamespace *, int>> m_passedUsings;
    };

    ClassOrNamespace *lookupType_helper(const Name *name, TypeSearch *search,
                                        bool searchInEnclosingScope, ClassOrNamespace *origin);
    ClassOrNamespace *usingsType(const Name *name, TypeSearch *search, ClassOrNamespace *origin);

    // Which usings a lookup of an identifier, of a name or of a type, must
    // pass, by their positions in order. A using that has nothing beyond its
    // own members and nested types (all bound, no usings or anonymous types
    // of its own) is passed only for the identifiers it declares; one that
    // changes afterwards, or may reach further, is always passed. The usings
    // are only ever appended here.
    struct UsingIndex
    {
        int indexedUsings = 0;
        QVector<int> unsettled;
        QVector<int> alwaysPassed;
        QHash<QByteArray, QVector<int>> declaring;
    };

    bool mayIndexUsings() const;
    QVector<int> usingsToPass(const Identifier *id);
    void settleUsings();
    void demoteUsing(int position);
    bool isLeafUsing() const;
    void changed();

    QList<LookupItem> lookupName(const Name *name, bool searchInEnclosingScope);
    void collectMatches(const Name *name, ClassOrNamespace *binding, QList<LookupItem> *result,
                        QSet<ClassOrNamespace *> *processed, const TemplateNameId *templateId);
    ClassOrNamespace *lookupTypeInBlocks(const Name *name, Block *block);
    ClassOrNamespace *findBlock_helper(Block *block, QSet<ClassOrNamespace *> *processed,
                                       bool searchInEnclosingScope);
    void debugLookingUp(const Name *name) const;
    void resolveTypedef(const Name *alias);
    // The nested type of the name in an inline namespace used here, or null.
    ClassOrNamespace *inlineNamespaceTemplate(const Name *name, ClassOrNamespace *origin);

    CreateBindings *m_factory;
    ClassOrNamespace *m_parent;
    QList<Symbol *> m_symbols;
    QList<ClassOrNamespace *> m_usings;
    NestedTypes m_classOrNamespaces;
    std::map<const Name *, const Name *, Name::Compare> m_typedefs;
    QHash<Block *, ClassOrNamespace *> m_blocks;
    QList<Enum *> m_enums;
    QList<Symbol *> m_todo;
    QSharedPointer<Control> m_control;
    Specializations m_specializations;
    Instantiations m_instantiations;
    QHash<const AnonymousNameId *, ClassOrNamespace *> m_anonymouses;
    QSet<const AnonymousNameId *> m_declaredOrTypedefedAnonymouses;
    std::unique_ptr<MemberCache> m_memberCache;
    std::unique_ptr<ScopeIndex> m_scopeIndex;
    std::unique_ptr<UsingIndex> m_usingIndex;
    // The bindings whose using index takes this one as declaring only its
    // own members, with its position there.
    QVector<QPair<ClassOrNamespace *, int>> m_indexedAsLeafIn;
    QList<Symbol *> m_classSymbols;
    int m_classSymbolsIndexed = 0;
    const TemplateNameId *m_templateId = nullptr;
    ClassOrNamespace *m_instantiationOrigin = nullptr;
    ConsideredSet<Class> m_alreadyConsideredClasses;
    ConsideredSet<TemplateNameId> m_alreadyConsideredTemplates;
    Class *m_rootClass = nullptr;
    const Name *m_name = nullptr;
};

} // namespace CPlusPlus
