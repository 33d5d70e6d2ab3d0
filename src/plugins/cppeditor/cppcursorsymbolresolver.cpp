/*
 * Finds the symbol meant at a text cursor in two steps: scopeAndExpressionAt reads the text for a
 * scope and an expression, and resolveInScope types that expression and chooses one declaration
 * from the results. The call operator joins the steps with the resolver's own m_typeOfExpression,
 * so context() afterwards describes that resolution. The first step needs the document; without
 * one it gives a null scope and the call ends there.
 */
#include "cppcursorsymbolresolver.h"

#include <cplusplus/expressionundercursor.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/literals.h>
#include <cplusplus/name.h>
#include <cplusplus/symbols.h>
#include <cpptools/cpptoolsreuse.h>
#include <texteditor/convenience.h>

#include <QTextCursor>
#include <QTextDocument>

using namespace CPlusPlus;

namespace CppEditor::Internal {

CursorSymbolResolver::CursorSymbolResolver(const Document::Ptr &document,
                                           const Snapshot &snapshot)
    : m_document(document)
    , m_snapshot(snapshot)
{
    m_typeOfExpression.init(m_document, m_snapshot);
    m_typeOfExpression.setExpandTemplates(true);
}

CursorSymbolResolver::~CursorSymbolResolver() = default;

const LookupContext &CursorSymbolResolver::context() const
{
    return m_typeOfExpression.context();
}

Scope *CursorSymbolResolver::scopeAndExpressionAt(const QTextCursor &cursor, QString *expression)
{
    if (!m_document)
        return nullptr;

    QTextDocument *textDocument = cursor.document();
    int pos = cursor.position();
    int line = 0;
    int column = 0;
    TextEditor::Convenience::convertPosition(textDocument, pos, &line, &column);
    ++column;

    // A cursor right behind the name counts as well: in "foo;" with the cursor before the
    // semicolon, the character at pos fails but the one before it passes.
    if (!CppTools::isValidIdentifierChar(textDocument->characterAt(pos))
            && !(pos > 0 && CppTools::isValidIdentifierChar(textDocument->characterAt(pos - 1)))) {
        return nullptr;
    }

    // Line and column were taken above, before pos moves, so the scope is the cursor's own while
    // the expression reaches to the end of the identifier.
    while (CppTools::isValidIdentifierChar(textDocument->characterAt(pos)))
        ++pos;
    QTextCursor end(cursor);
    end.setPosition(pos);

    ExpressionUnderCursor expressionUnderCursor(m_document->languageFeatures());
    *expression = expressionUnderCursor(end);
    return m_document->scopeAt(line, column);
}

Symbol *CursorSymbolResolver::resolveInScope(Scope *scope, const QString &expression,
                                              TypeOfExpression &typeOfExpression)
{
    const QList<LookupItem> results = typeOfExpression(expression.toUtf8(), scope,
                                                       TypeOfExpression::Preprocess);

    // Runs from the back: of two virtual results the later one is returned.
    for (int i = results.size() - 1; i >= 0; --i) {
        Symbol *declaration = results.at(i).declaration();
        // Ends the search for a virtual function altogether, even if earlier results remain; the
        // loop below then takes the first result with a declaration.
        if (!declaration || !declaration->enclosingScope())
            break;
        if (Class *classScope = declaration->enclosingScope()->asClass()) {
            const Identifier *declarationId = declaration->name()
                    ? declaration->name()->identifier() : nullptr;
            const Identifier *classId = classScope->name() ? classScope->name()->identifier()
                                                           : nullptr;
            // Constructors and destructors carry the class's identifier.
            if (declarationId && classId && declarationId->match(classId))
                continue;
            if (Function *function = declaration->type()->asFunctionType()) {
                if (function->isVirtual())
                    return declaration;
            }
        }
    }

    for (const LookupItem &result : results) {
        if (result.declaration())
            return result.declaration();
    }
    return nullptr;
}

Symbol *CursorSymbolResolver::operator()(const QTextCursor &cursor)
{
    QString expression;
    Scope *scope = scopeAndExpressionAt(cursor, &expression);
    if (!scope)
        return nullptr;
    return resolveInScope(scope, expression, m_typeOfExpression);
}

} // namespace CppEditor::Internal
