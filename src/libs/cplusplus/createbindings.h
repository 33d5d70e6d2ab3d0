#pragma once

#include "classornamespace.h"
#include "lookupbudget.h"
#include "snapshot.h"
#include "symbolvisitor.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <QSet>
#include <QSharedPointer>

namespace CPlusPlus {

class Environment;

// Builds and owns the binding graph of one lookup context: the global
// namespaces of a document and of everything it includes, with the members
// of namespaces and classes queued on their bindings until first read.
class CreateBindings : public SymbolVisitor
{
public:
    using Ptr = QSharedPointer<CreateBindings>;

    CreateBindings(Document::Ptr thisDocument, const Snapshot &snapshot);
    ~CreateBindings() override;

    ClassOrNamespace *globalBinding() const { return m_globalNamespace; }
    ClassOrNamespace *globalNamespace() const { return m_globalNamespace; }
    QSharedPointer<Control> control() const { return m_control; }
    const Snapshot &snapshot() const { return m_snapshot; }

    bool expandTemplates() const { return m_expandTemplates; }
    void setExpandTemplates(bool expandTemplates) { m_expandTemplates = expandTemplates; }

    // Shared by every query on this graph, whichever context copy asks.
    LookupBudget &budget() { return m_budget; }
    // The «decltype(e)» names whose operands are being typed: one that
    // comes back while its own operand is typed has no type.
    QSet<const Name *> &decltypesBeingTyped() { return m_decltypesBeingTyped; }

    // The macros the document sees, for preprocessing expressions: those of
    // its include closure, the document's own definitions winning. Made once
    // per document and shared by every typer on this graph, so that typing
    // many expressions of a big file does not bind its macros each time.
    // Like the graph, used by one thread at a time.
    QSharedPointer<Environment> macroEnvironment(Document::Ptr document);

    // What the graph learns may be keyed on the names of any expression
    // typed on it (an instantiation on its template-id), so it keeps the
    // expression's document as long as it lives, which may be longer than
    // the typer's.
    void keepAlive(const Document::Ptr &expressionDocument);
    int keptDocumentCount() const { return m_keptDocuments.size(); }

    // The binding a path of names leads to, from the enclosing binding when
    // one is given, else from the global binding.
    ClassOrNamespace *lookupType(const QList<const Name *> &path,
                                 ClassOrNamespace *enclosingBinding = nullptr);
    ClassOrNamespace *lookupType(Symbol *symbol, ClassOrNamespace *enclosingBinding = nullptr);

    // Appends the items for the members of one scope that the name denotes.
    void lookupInScope(const Name *name, Scope *scope, QList<LookupItem> *result,
                       const TemplateNameId *templateId = nullptr,
                       ClassOrNamespace *binding = nullptr);

    // The function template cloned with its type parameters bound to the
    // name's arguments, or to their defaults.
    Symbol *instantiateFunctionTemplate(const TemplateNameId *templateName,
                                        Template *specialization);
    // The same with the arguments in the parameters' order; an invalid one
    // takes the parameter's default, or leaves the parameter as it is. Made
    // once for equal arguments.
    Symbol *instantiateFunctionTemplate(Template *functionTemplate,
                                        const QVector<FullySpecifiedType> &arguments);

    ClassOrNamespace *allocClassOrNamespace(ClassOrNamespace *parent);

    void processDocument(Document::Ptr document);

protected:
    ClassOrNamespace *switchCurrentClassOrNamespace(ClassOrNamespace *classOrNamespace);
    // Make the symbol's binding current and answer the previous current one;
    // null when no binding could be had (the current one stays).
    ClassOrNamespace *enterNestedBinding(Symbol *symbol);
    ClassOrNamespace *enterGlobalBinding(Symbol *symbol);

    using SymbolVisitor::visit;
    bool visit(ObjCMethod *) override;
    bool visit(ObjCForwardProtocolDeclaration *proto) override;
    bool visit(ObjCProtocol *proto) override;
    bool visit(ObjCForwardClassDeclaration *klass) override;
    bool visit(ObjCClass *klass) override;
    bool visit(ObjCBaseProtocol *b) override;
    bool visit(ObjCBaseClass *b) override;
    bool visit(ForwardClassDeclaration *klass) override;
    bool visit(Block *block) override;
    bool visit(Class *klass) override;
    bool visit(Template *templ) override;
    bool visit(Namespace *ns) override;
    bool visit(Function *function) override;
    bool visit(Enum *e) override;
    bool visit(BaseClass *b) override;
    bool visit(Declaration *decl) override;
    bool visit(NamespaceAlias *a) override;
    bool visit(UsingDeclaration *u) override;
    bool visit(UsingNamespaceDirective *u) override;

private:
    friend class ClassOrNamespace;

    ClassOrNamespace *enterBinding(ClassOrNamespace *enclosing, Symbol *symbol);
    // Visits one symbol with the binding current; false when the visit was
    // postponed, having changed nothing.
    bool process(Symbol *symbol, ClassOrNamespace *binding);
    // A visit whose lookups ran out of budget may have missed what it looked
    // for; it changes nothing and is tried again at a later flush.
    bool postponeWhenSpent();
    // Appends to the current binding's to-do list.
    void queue(Symbol *symbol);
    void queueMembers(Scope *scope);
    // Appends the binding the name leads to, from lookupFrom, to the
    // current binding's usings.
    void addUsingOf(const Name *name, ClassOrNamespace *lookupFrom);
    // The indices of the members of a large scope whose hash code is
    // first's, in order; with identifier, only those that a lookup of an
    // identifier can find. Empty for a small scope, which is scanned.
    QVector<int> membersWithHashOf(Scope *scope, Symbol *first, bool identifier);
    void collectMacros(Document::Ptr document, Environment *environment,
                       QSet<QString> *processed);

    static constexpr int IndexedMembersFrom = 16;
    // The members are only ever appended, so the index catches up with them.
    struct MembersByHash
    {
        int indexedMembers = 0;
        QHash<unsigned, QVector<int>> members;
        QHash<unsigned, QVector<int>> foundByIdentifier;
    };

    Snapshot m_snapshot;
    QSharedPointer<Control> m_control;
    QSet<Namespace *> m_processed;
    QList<ClassOrNamespace *> m_entities;
    ClassOrNamespace *m_globalNamespace = nullptr;
    ClassOrNamespace *m_currentClassOrNamespace = nullptr;
    bool m_expandTemplates = false;
    bool m_postponed = false;
    LookupBudget m_budget;
    QSet<const Name *> m_decltypesBeingTyped;
    QHash<QPair<Template *, const TemplateNameId *>, Symbol *> m_functionInstances;
    QHash<const Scope *, MembersByHash> m_membersByHash;
    // Keyed by the document itself, which the entry keeps alive: an edited
    // document and the snapshot's copy of it share a file name.
    QHash<const Document *, QPair<Document::Ptr, QSharedPointer<Environment>>>
        m_macroEnvironments;
    QSet<Document::Ptr> m_keptDocuments;
};

} // namespace CPlusPlus
