#pragma once

#include "document.h"
#include "lookupcontext.h"
#include "lookupitem.h"
#include "snapshot.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSharedPointer>

namespace CPlusPlus {

class CreateBindings;
class Declaration;
class Environment;
class ExpressionAST;
class Scope;

// Types a piece of C++ text in a scope of one document: the text becomes a
// small document of its own (optionally preprocessed with the macros the
// document sees), is parsed as an expression and resolved. Every expression
// document stays alive as long as the typer, because results point into it.
class TypeOfExpression
{
public:
    using Ptr = QSharedPointer<TypeOfExpression>;

    enum PreprocessMode {
        NoPreprocess = 0,
        Preprocess = 1
    };

    TypeOfExpression();
    ~TypeOfExpression();
    TypeOfExpression(const TypeOfExpression &) = delete;
    TypeOfExpression &operator=(const TypeOfExpression &) = delete;

    // Once per typer; a second call is a broken contract. Null bindings make
    // new ones for (document, snapshot); given ones are shared.
    void init(Document::Ptr thisDocument, const Snapshot &snapshot,
              QSharedPointer<CreateBindings> bindings = QSharedPointer<CreateBindings>(),
              const QSet<const Declaration *> &autoDeclarationsBeingResolved
                  = QSet<const Declaration *>());

    // Also sets the flag of the bindings, when there are any.
    void setExpandTemplates(bool expandTemplates);
    bool expandTemplates() const { return m_expandTemplates; }

    QList<LookupItem> operator()(const QByteArray &utf8code, Scope *scope,
                                 PreprocessMode mode = NoPreprocess);
    // Ranks call candidates instead of yielding return types.
    QList<LookupItem> resolveReference(const QByteArray &utf8code, Scope *scope,
                                       PreprocessMode mode = NoPreprocess);
    // The meanings of the call's argument at the index, or of the cast's
    // operand (index 0), the one the call or the cast takes first.
    QList<LookupItem> resolveArgument(const QByteArray &utf8code, int index, Scope *scope,
                                      PreprocessMode mode = NoPreprocess);

    QList<LookupItem> operator()(ExpressionAST *expression, Document::Ptr document,
                                 Scope *scope);
    QList<LookupItem> resolveReference(ExpressionAST *expression, Document::Ptr document,
                                       Scope *scope);

    // The text after preprocessing with the macros of the document's include
    // closure; the document's own definitions win.
    QByteArray preprocess(const QByteArray &utf8code) const;

    // The context of the last evaluation; valid until the next one or init.
    const LookupContext &context() const { return m_lookupContext; }
    ExpressionAST *expressionAST() const { return m_ast; }
    Scope *scope() const { return m_scope; }
    ExpressionAST *lastExpressionAST() const;

    Document::Ptr thisDocument() const { return m_thisDocument; }
    Snapshot snapshot() const { return m_snapshot; }
    QSharedPointer<CreateBindings> bindings() const { return m_bindings; }
    QSet<const Declaration *> autoDeclarationsBeingResolved() const
    {
        return m_autoDeclarationsBeingResolved;
    }

    static ExpressionAST *extractExpression(Document::Ptr document);
    // A new "<completion>" document parsed as an expression, not checked.
    static Document::Ptr expressionDocumentFor(const QByteArray &utf8code);

private:
    // A reference is resolved as such; an argument index at or above 0 asks
    // for that argument.
    QList<LookupItem> evaluateText(const QByteArray &utf8code, Scope *scope,
                                   PreprocessMode mode, bool reference, int argument = -1);
    QList<LookupItem> evaluate(ExpressionAST *expression, Document::Ptr document, Scope *scope,
                               bool reference, int argument = -1);
    QByteArray preprocessed(const QByteArray &utf8code) const;

    Document::Ptr m_thisDocument;
    Snapshot m_snapshot;
    QSharedPointer<CreateBindings> m_bindings;
    ExpressionAST *m_ast = nullptr;
    Scope *m_scope = nullptr;
    LookupContext m_lookupContext;
    // The bindings' environment of the document, taken at the first
    // preprocessing and kept until the next init.
    mutable QSharedPointer<Environment> m_environment;
    bool m_expandTemplates = false;
    QList<Document::Ptr> m_documents;
    QSet<const Declaration *> m_autoDeclarationsBeingResolved;
};

} // namespace CPlusPlus
