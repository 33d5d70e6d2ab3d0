#pragma once

#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/typeofexpression.h>

#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {
class Scope;
class Symbol;
}

namespace CppEditor::Internal {

// The declaration the identifier at a text cursor denotes. Made per
// request on the GUI thread; only resolveInScope may run elsewhere.
class CursorSymbolResolver
{
public:
    CursorSymbolResolver(const CPlusPlus::Document::Ptr &document,
                         const CPlusPlus::Snapshot &snapshot);
    ~CursorSymbolResolver();

    // Null when nothing resolves.
    CPlusPlus::Symbol *operator()(const QTextCursor &cursor);

    // The innermost scope at the cursor and the expression that ends at its
    // identifier; null when the cursor touches no identifier.
    CPlusPlus::Scope *scopeAndExpressionAt(const QTextCursor &cursor, QString *expression);

    // Prefers the last virtual member function among the results; touches
    // only its arguments and the snapshot's immutable documents.
    static CPlusPlus::Symbol *resolveInScope(CPlusPlus::Scope *scope, const QString &expression,
                                             CPlusPlus::TypeOfExpression &typeOfExpression);

    // The context of the last resolution, for the usage search.
    const CPlusPlus::LookupContext &context() const;

private:
    CPlusPlus::Document::Ptr m_document;
    CPlusPlus::Snapshot m_snapshot;
    CPlusPlus::TypeOfExpression m_typeOfExpression;
};

} // namespace CppEditor::Internal
