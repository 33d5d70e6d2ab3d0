#pragma once

#include "astvisitor.h"
#include "bind.h"
#include "fullyspecifiedtype.h"
#include "lookupitem.h"

#include <QList>
#include <QSet>

namespace CPlusPlus {

class ClassOrNamespace;
class Declaration;
class Identifier;
class LookupContext;
class Scope;

// What an expression denotes: the possible meanings of an expression tree
// seen from a scope. An approximation that follows a fixed set of rules and
// never reports errors; what it cannot type gives an empty list. The context
// must outlive the resolver.
class ResolveExpression : protected ASTVisitor
{
public:
    explicit ResolveExpression(const LookupContext &context,
                               const QSet<const Declaration *> &autoDeclarationsBeingResolved = {});
    ~ResolveExpression() override;

    QList<LookupItem> operator()(ExpressionAST *ast, Scope *scope);
    // Calls are answered with the called functions, best match first.
    QList<LookupItem> resolveReference(ExpressionAST *ast, Scope *scope);
    QList<LookupItem> resolve(ExpressionAST *ast, Scope *scope, bool ref = false);

    // The binding whose members follow "." or "->" on objects of the given
    // results. replacedDotOperator, when given, tells whether a "." was
    // written where the object is a pointer (the caller may offer "->").
    ClassOrNamespace *baseExpression(const QList<LookupItem> &baseResults,
                                     int accessOp,
                                     bool *replacedDotOperator = nullptr) const;

    const LookupContext &context() const { return _context; }

    // How well an actual argument's type fits a formal parameter: 2 for a
    // match with the same constness, 1 for one without, 0 for none.
    static int argumentMatchScore(const FullySpecifiedType &actual,
                                  const FullySpecifiedType &formal);

private:
    Scope *_scope = nullptr;
    const LookupContext &_context;
    Bind _bind;
    QList<LookupItem> _results;
    QSet<const Declaration *> _autoDeclarationsBeingResolved;
    bool _reference = false;
};

// Looks through typedefs: a named type, or a pointer to one, becomes the type
// the typedef stands for, and the scope moves with it, so that members of a
// class behind a typedef chain are found. Chains that loop stop at the first
// repeated typedef, long ones after a fixed number of steps.
class TypedefsResolver
{
public:
    static constexpr int MaxSteps = 15;

    explicit TypedefsResolver(const LookupContext &context);

    void resolve(FullySpecifiedType *type, Scope **scope, ClassOrNamespace *binding);

private:
    const LookupContext &_context;
    ClassOrNamespace *_binding = nullptr;
};

// Walks an initializer's tree and tells whether it names the variable being
// deduced (the member name after "." or "->" does not count).
class DeduceAutoCheck : public ASTVisitor
{
public:
    DeduceAutoCheck(const Identifier *id, TranslationUnit *unit);

    bool preVisit(AST *) override;
    bool visit(SimpleNameAST *ast) override;
    bool visit(MemberAccessAST *ast) override;

    const Identifier *_id;
    bool _blocked = false;
};

} // namespace CPlusPlus
