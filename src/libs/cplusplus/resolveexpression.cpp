#include "resolveexpression.h"

#include "lookupcontext.h"

namespace CPlusPlus {

ResolveExpression::ResolveExpression(const LookupContext &context,
                                     const QSet<const Declaration *> &autoDeclarationsBeingResolved)
    : ASTVisitor(context.expressionDocument()->translationUnit())
    , _context(context)
    , _bind(context.expressionDocument()->translationUnit())
    , _autoDeclarationsBeingResolved(autoDeclarationsBeingResolved)
{
}

ResolveExpression::~ResolveExpression() = default;

QList<LookupItem> ResolveExpression::operator()(ExpressionAST *ast, Scope *scope)
{
    return resolve(ast, scope, false);
}

QList<LookupItem> ResolveExpression::resolveReference(ExpressionAST *ast, Scope *scope)
{
    return resolve(ast, scope, true);
}

QList<LookupItem> ResolveExpression::resolve(ExpressionAST *, Scope *, bool)
{
    return {};
}

ClassOrNamespace *ResolveExpression::baseExpression(const QList<LookupItem> &, int, bool *) const
{
    return nullptr;
}

int ResolveExpression::argumentMatchScore(const FullySpecifiedType &, const FullySpecifiedType &)
{
    return 0;
}

} // namespace CPlusPlus
