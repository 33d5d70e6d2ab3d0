/*
 * Types C++ text, or an already parsed expression, by running ResolveExpression over it. The text
 * overloads meet in evaluateText, which may expand macros, then parses and checks the text as a
 * document and joins the AST overloads in evaluate. There a new LookupContext is built from that
 * document, the typer's document, the snapshot and the bindings, and the lookup budget of the
 * bindings is consulted before resolving. init has to come before an evaluation, as evaluate
 * asserts that bindings exist; preprocess alone also works without it.
 */
#include "typeofexpression.h"

#include "ast.h"
#include "createbindings.h"
#include "environment.h"
#include "lookupbudget.h"
#include "macro.h"
#include "preprocessor.h"
#include "resolveexpression.h"
#include "translationunit.h"

#include <utils/orbassert.h>

namespace CPlusPlus {

namespace {

// Tests the first non-blank character of each line: "  #define A 1" counts, "a # b" does not. A
// line of a comment that starts with '#' counts too, which costs preprocessed no more than a
// needless copy of the macro table.
bool hasDirective(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed().startsWith('#'))
            return true;
    }
    return false;
}

// The records in binding order, so that every #undef hides what it hid.
QSharedPointer<Environment> copied(const Environment &environment)
{
    const QSharedPointer<Environment> copy = QSharedPointer<Environment>::create();
    for (int i = 0; i < environment.size(); ++i)
        copy->bind(*environment.macroAt(i));
    return copy;
}

} // namespace

TypeOfExpression::TypeOfExpression() = default;

TypeOfExpression::~TypeOfExpression() = default;

void TypeOfExpression::init(Document::Ptr thisDocument, const Snapshot &snapshot,
                            QSharedPointer<CreateBindings> bindings,
                            const QSet<const Declaration *> &autoDeclarationsBeingResolved)
{
    // Bindings are taken over further down and no method clears them, so non-null bindings mean
    // that init has already run.
    ORB_HARD_ASSERT(m_bindings.isNull());
    m_thisDocument = thisDocument;
    m_snapshot = snapshot;
    m_ast = nullptr;
    m_scope = nullptr;
    m_lookupContext = LookupContext();
    m_bindings = bindings;
    if (m_bindings.isNull())
        m_bindings = LookupContext::createBindings(thisDocument, snapshot);
    // A preprocess call before init caches an empty table. Dropping it makes the next one ask the
    // new bindings for the document's macros.
    m_environment.reset();
    m_autoDeclarationsBeingResolved = autoDeclarationsBeingResolved;
}

void TypeOfExpression::setExpandTemplates(bool expandTemplates)
{
    // Shared bindings show the new flag to their other users as well. The typer keeps its own copy
    // because evaluate builds a new context each time and has to set the flag on it again.
    if (m_bindings)
        m_bindings->setExpandTemplates(expandTemplates);
    m_expandTemplates = expandTemplates;
}

QList<LookupItem> TypeOfExpression::operator()(const QByteArray &utf8code, Scope *scope,
                                               PreprocessMode mode)
{
    return evaluateText(utf8code, scope, mode, false);
}

QList<LookupItem> TypeOfExpression::resolveReference(const QByteArray &utf8code, Scope *scope,
                                                     PreprocessMode mode)
{
    return evaluateText(utf8code, scope, mode, true);
}

QList<LookupItem> TypeOfExpression::operator()(ExpressionAST *expression, Document::Ptr document,
                                               Scope *scope)
{
    return evaluate(expression, document, scope, false);
}

QList<LookupItem> TypeOfExpression::resolveReference(ExpressionAST *expression,
                                                     Document::Ptr document, Scope *scope)
{
    return evaluate(expression, document, scope, true);
}

QList<LookupItem> TypeOfExpression::resolveArgument(const QByteArray &utf8code, int index,
                                                    Scope *scope, PreprocessMode mode)
{
    // A negative index is raised to 0, because evaluate takes a value below 0 to mean that no
    // argument was asked for: -1 passed on would type the whole expression.
    return evaluateText(utf8code, scope, mode, false, qMax(index, 0));
}

QList<LookupItem> TypeOfExpression::evaluateText(const QByteArray &utf8code, Scope *scope,
                                                 PreprocessMode mode, bool reference,
                                                 int argument)
{
    const QByteArray code = mode == Preprocess ? preprocessed(utf8code) : utf8code;
    Document::Ptr document = expressionDocumentFor(code);
    // expressionDocumentFor only parses, so the check is made here, before the expression is
    // resolved.
    document->check(Document::CheckWithBodies);
    return evaluate(extractExpression(document), document, scope, reference, argument);
}

QList<LookupItem> TypeOfExpression::evaluate(ExpressionAST *expression, Document::Ptr document,
                                             Scope *scope, bool reference, int argument)
{
    m_ast = expression;
    m_scope = scope;
    // Entries are not removed, not even by init, so a long-lived typer holds one document per
    // evaluation.
    m_documents.append(document);
    m_lookupContext = LookupContext(document, m_thisDocument, m_snapshot, m_bindings);
    ORB_HARD_ASSERT(!m_bindings.isNull());
    m_lookupContext.setExpandTemplates(m_expandTemplates);

    // The members above are already set, so context(), expressionAST() and scope() describe this
    // call even when the budget is spent. For the caller, an empty list can therefore mean a spent
    // budget as well as an expression without a result.
    LookupBudget::Step step(m_bindings->budget());
    if (step.spent())
        return QList<LookupItem>();
    ResolveExpression resolve(m_lookupContext, m_autoDeclarationsBeingResolved);
    // An argument index wins over the reference flag; the default of -1 leaves the choice to that
    // flag.
    if (argument >= 0)
        return resolve.resolveArgument(m_ast, argument, scope);
    return reference ? resolve.resolveReference(m_ast, scope) : resolve(m_ast, scope);
}

ExpressionAST *TypeOfExpression::lastExpressionAST() const
{
    // Starts again from the document's root, so after an AST overload was given a subexpression
    // this can differ from expressionAST().
    return extractExpression(m_lookupContext.expressionDocument());
}

QByteArray TypeOfExpression::preprocess(const QByteArray &utf8code) const
{
    return preprocessed(utf8code);
}

QByteArray TypeOfExpression::preprocessed(const QByteArray &utf8code) const
{
    if (utf8code.trimmed().isEmpty())
        return utf8code;
    // Before init there is no document, hence no macros.
    if (!m_environment) {
        m_environment = m_bindings ? m_bindings->macroEnvironment(m_thisDocument)
                                   : QSharedPointer<Environment>::create();
    }
    // The table is shared by all typers of the document: a text's own
    // directives apply to that text only.
    const QSharedPointer<Environment> environment
            = hasDirective(utf8code) ? copied(*m_environment) : m_environment;
    Preprocessor preprocessor(nullptr, environment.data());
    return preprocessor.run(QStringLiteral("<expression>"), utf8code, false, true);
}

ExpressionAST *TypeOfExpression::extractExpression(Document::Ptr document)
{
    // Null covers a missing document or unit, a unit without a tree and a tree that is not an
    // expression; evaluateText passes it on to evaluate unchanged.
    if (!document || !document->translationUnit())
        return nullptr;
    AST *ast = document->translationUnit()->ast();
    return ast ? ast->asExpression() : nullptr;
}

Document::Ptr TypeOfExpression::expressionDocumentFor(const QByteArray &utf8code)
{
    Document::Ptr document = Document::create(QStringLiteral("<completion>"));
    document->setUtf8Source(utf8code);
    document->parse(Document::ParseExpression);
    return document;
}

} // namespace CPlusPlus
