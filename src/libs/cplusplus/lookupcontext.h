#pragma once

#include "document.h"
#include "lookupitem.h"
#include "snapshot.h"

#include <QList>
#include <QSet>
#include <QSharedPointer>

namespace CPlusPlus {

class ClassOrNamespace;
class Control;
class CreateBindings;
class Declaration;
class Name;
class Scope;
class Symbol;

// What names mean at a place of one document of a snapshot. Copies share
// the binding graph, which grows as lookups reach into it, so a context and
// its copies serve one thread at a time.
class LookupContext
{
public:
    // Usable only after assignment from a real context.
    LookupContext();
    // Binds the document and everything it includes before returning.
    LookupContext(const Document::Ptr &thisDocument, const Snapshot &snapshot);
    LookupContext(const Document::Ptr &expressionDocument, const Document::Ptr &thisDocument,
                  const Snapshot &snapshot, const QSharedPointer<CreateBindings> &bindings);
    LookupContext(const LookupContext &other);
    LookupContext &operator=(const LookupContext &other);
    ~LookupContext();

    Document::Ptr expressionDocument() const { return m_expressionDocument; }
    Document::Ptr thisDocument() const { return m_thisDocument; }
    Snapshot snapshot() const { return m_snapshot; }
    QSharedPointer<CreateBindings> bindings() const { return m_bindings; }
    ClassOrNamespace *globalBinding() const;

    bool expandTemplates() const { return m_expandTemplates; }
    void setExpandTemplates(bool expand);

    QList<LookupItem> lookup(const Name *name, Scope *scope) const;
    ClassOrNamespace *lookupType(const Name *name, Scope *scope,
                                 ClassOrNamespace *enclosingBinding = nullptr,
                                 QSet<const Declaration *> typedefsBeingResolved
                                 = QSet<const Declaration *>()) const;
    ClassOrNamespace *lookupType(Symbol *symbol,
                                 ClassOrNamespace *enclosingBinding = nullptr) const;
    ClassOrNamespace *parentBinding(Symbol *symbol) const;
    QList<LookupItem> lookupThroughUsingDeclarations(const Name *name,
                                                     ClassOrNamespace *binding) const;

    // Names of the classes and namespaces around the symbol, outermost
    // first, with the symbol itself when it is one of them.
    static QList<const Name *> enclosingPath(Symbol *symbol);
    static QList<const Name *> fullyQualifiedName(Symbol *symbol);
    // The fewest qualifiers with which the symbol is still found from the
    // target; the fully qualified form without a target.
    // Found through an instance, the classes of the instance (and of those
    // around it) keep its arguments.
    static const Name *shortestName(Symbol *symbol, ClassOrNamespace *target, Control *control,
                                    ClassOrNamespace *instance = nullptr);
    // A qualified name as its parts; operator, conversion, destructor and
    // selector names only with keepAll.
    static void appendNameParts(const Name *name, QList<const Name *> *names, bool keepAll);

    // The graph a context or a typer of the document makes for itself. The
    // count is of those made on the calling thread, so that a test can bound
    // how many one request makes.
    static QSharedPointer<CreateBindings> createBindings(const Document::Ptr &thisDocument,
                                                         const Snapshot &snapshot);
    static long long bindingsCreatedOnThisThread();

private:
    Document::Ptr m_expressionDocument;
    Document::Ptr m_thisDocument;
    Snapshot m_snapshot;
    QSharedPointer<CreateBindings> m_bindings;
    bool m_expandTemplates = false;
};

bool isSameSymbol(const Symbol *a, const Symbol *b);
bool sameName(const Name *a, const Name *b);
bool sameQualifiedName(const QList<const Name *> &a, const QList<const Name *> &b);

} // namespace CPlusPlus
