#pragma once

#include "astvisitor.h"
#include "bind.h"
#include "fullyspecifiedtype.h"
#include "lookupitem.h"

#include <QList>
#include <QSet>
#include <QVector>

namespace CPlusPlus {

class ClassOrNamespace;
class Declaration;
class Enum;
class Identifier;
class LookupContext;
class Name;
class NamedType;
class Symbol;
class Scope;
class Function;
class Template;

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
    // The meanings of a call's argument, or of a cast's operand (index 0),
    // the one that the best fitting callee's parameter or the cast's type
    // takes first; empty when the expression is neither.
    QList<LookupItem> resolveArgument(ExpressionAST *ast, int index, Scope *scope);

    // The binding whose members follow "." or "->" on objects of the given
    // results. replacedDotOperator, when given, tells whether a "." was
    // written where the object is a pointer (the caller may offer "->").
    ClassOrNamespace *baseExpression(const QList<LookupItem> &baseResults,
                                     int accessOp,
                                     bool *replacedDotOperator = nullptr) const;

    // The binding of the class that the expression of «decltype(e)» has
    // where the name is written; null when it cannot be typed.
    static ClassOrNamespace *decltypeBinding(const LookupContext &context,
                                             const DecltypeNameId *name, Scope *scope);
    // The types of that expression, in the bindings' control.
    static QList<LookupItem> decltypeTypes(const LookupContext &context,
                                           const DecltypeNameId *name, Scope *scope);

    const LookupContext &context() const { return _context; }

protected:
    static QList<LookupItem> typedDecltype(const LookupContext &context,
                                           const DecltypeNameId *name, Scope *scope,
                                           ClassOrNamespace **binding);
    QList<LookupItem> expression(ExpressionAST *ast);
    QList<LookupItem> switchResults(const QList<LookupItem> &result);

    void thisObject();
    // The member function the expression stands in, and its class's name.
    Function *memberFunction(const Name **className) const;
    void addResult(const FullySpecifiedType &ty, Scope *scope, ClassOrNamespace *binding = nullptr);
    void addResults(const QList<LookupItem> &items);

    // Fills in a looked-up item's type from what an auto declaration's
    // initializer types to; further meanings go to extra.
    void deduceAuto(LookupItem *item, Declaration *declaration, const Name *name,
                    QList<LookupItem> *extra);
    // The initializer typed where the declaration stands, the types copied
    // into the bindings' control; for a lambda, what calling it returns.
    QList<LookupItem> typedInitializer(Declaration *declaration, const Name *name,
                                       bool lambdaCall);
    // A variable declared with a class template's name alone typed as the
    // instance its initializer deduces (C++17).
    void deduceClassTemplate(LookupItem *item, Declaration *declaration);
    // The class template's name written with the arguments that a
    // constructor or a deduction guide deduces from the arguments, those of
    // an initializer list's elements where braced; null if none does.
    const Name *deducedClassTemplateName(Template *templ, const Name *written,
                                         const QList<QList<LookupItem>> &arguments,
                                         bool braced) const;
    // Element index of a structured binding's initializers: an array's
    // element, a tuple's argument, what get<index> gives for a class with
    // one, else a data member in declaration order.
    QList<LookupItem> structuredBindingElements(const QList<LookupItem> &initializers,
                                                int index) const;
    QList<LookupItem> tupleLikeElement(ClassOrNamespace *binding, const LookupItem &initializer,
                                       int index) const;
    // An auto variable initialized with a lambda, not otherwise typed.
    static Declaration *lambdaVariable(const LookupItem &item);
    QList<LookupItem> lambdaCallResults(Declaration *declaration);

    ClassOrNamespace *bindingOfType(const FullySpecifiedType &type, Scope *scope,
                                    ClassOrNamespace *enclosingBinding = nullptr) const;
    ClassOrNamespace *bindingFromInstantiationOrigin(ClassOrNamespace *binding,
                                                     const FullySpecifiedType &type) const;
    // One level of an overloaded operator-> on an object of class type.
    ClassOrNamespace *arrowBinding(const LookupItem &result, const FullySpecifiedType &ty,
                                   Scope *scope, ClassOrNamespace *typedefBinding) const;
    // The return type of a zero-argument operator* of the class a type names.
    bool dereferenceThroughOperator(LookupItem *item, const FullySpecifiedType &ty, Scope *scope,
                                    ClassOrNamespace *typedefBinding) const;
    // A called function with how well the typed arguments fit it: the
    // count of arguments that fit no parameter, the summed conversion
    // scores and the count of defaulted parameters; whether it is a
    // template, and one whose enable_if the model cannot evaluate.
    struct RankedCallee
    {
        LookupItem item;
        Function *function;
        int mismatches;
        int score;
        int defaults;
        bool isTemplate;
        bool constrained;
        bool converts = false; // through a user-defined conversion
    };
    struct ConversionSide;
    ConversionSide conversionSide(const FullySpecifiedType &type, Scope *scope,
                                  ClassOrNamespace *binding) const;
    Enum *enumOf(const ConversionSide &side) const;
    ClassOrNamespace *classOf(const ConversionSide &side) const;
    // How well an argument converts to a parameter type: higher is better,
    // -1 for not at all. User-defined conversions (a converting
    // constructor of the parameter's class, a conversion operator of the
    // argument's) only where userDefined is set.
    int conversionScore(const LookupItem &actual, const FullySpecifiedType &formalType,
                        Scope *formalScope, ClassOrNamespace *formalBinding,
                        bool userDefined) const;
    bool convertsThroughConstructor(const LookupItem &actual, ClassOrNamespace *toBinding) const;
    bool convertsThroughOperator(ClassOrNamespace *fromBinding,
                                 const FullySpecifiedType &formalType, Scope *formalScope,
                                 ClassOrNamespace *formalBinding) const;
    // Whether some meaning of an argument can take the shape of a parameter
    // the deduction left open: a pointer to member, a pointer.
    bool isInstanceOf(const LookupItem &meaning, const Identifier *templ) const;
    bool lacksReturnedMemberType(Function *function, Template *templ, Scope *scope) const;
    bool fitsShape(const QList<LookupItem> &actual, const FullySpecifiedType &formalType,
                   Template *templ) const;
    static bool dependsOnParameters(const FullySpecifiedType &type, Template *templ);
    static Function *templateFunction(Template *templ);
    // The function template's function with the parameters the arguments
    // give bound, else the function as declared.
    Function *instantiateForCall(Template *templ,
                                 const QList<QList<LookupItem>> &arguments) const;
    Function *callee(const LookupItem &base, const QList<QList<LookupItem>> &arguments) const;
    // The results that may take the arguments, the best fit first.
    // rvalues tells, for the arguments it covers, which are rvalues.
    QList<RankedCallee> rankedCallees(const QList<LookupItem> &baseResults,
                                      const QList<QList<LookupItem>> &arguments,
                                      int argumentCount,
                                      const QVector<bool> &rvalues = {}) const;
    void rankCall(const QList<LookupItem> &baseResults, const QList<QList<LookupItem>> &arguments,
                  const QVector<bool> &rvalues);
    // The meanings in the order they convert to the type, the best first.
    QList<LookupItem> byFit(const QList<LookupItem> &meanings, const FullySpecifiedType &type,
                            Scope *scope, ClassOrNamespace *binding, Template *templ) const;
    // Lookup results of a name: a plain name names the primary templates,
    // not their specializations; a template-id names a class template typed
    // as written, specializations only for their very arguments.
    QList<LookupItem> templateResults(const QList<LookupItem> &items,
                                      const Name *written) const;
    // The partial specialization of a class template the written arguments
    // choose; null for the primary template.
    Symbol *chosenPartialSpecialization(const Name *written) const;
    void addCallResults(const QList<LookupItem> &baseResults, int argumentCount,
                        const QList<QList<LookupItem>> &arguments, const QVector<bool> &rvalues);
    // An operand's type with references and typedefs looked through.
    FullySpecifiedType arithmeticType(const LookupItem &item) const;
    void applyArithmeticConversions(ExpressionAST *right);

    // Whether the object expression before "." is a temporary or what a
    // call returns by value or as "&&".
    bool isRvalueObject(ExpressionAST *ast);

    bool visit(IdExpressionAST *ast) override;
    bool visit(BinaryExpressionAST *ast) override;
    bool visit(CastExpressionAST *ast) override;
    bool visit(ConditionAST *ast) override;
    bool visit(ConditionalExpressionAST *ast) override;
    bool visit(CppCastExpressionAST *ast) override;
    bool visit(DeleteExpressionAST *ast) override;
    bool visit(ArrayInitializerAST *ast) override;
    bool visit(NewExpressionAST *ast) override;
    bool visit(TypeidExpressionAST *ast) override;
    bool visit(TypenameCallExpressionAST *ast) override;
    bool visit(TypeConstructorCallAST *ast) override;
    bool visit(SizeofExpressionAST *ast) override;
    bool visit(PointerLiteralAST *ast) override;
    bool visit(NumericLiteralAST *ast) override;
    bool visit(BoolLiteralAST *ast) override;
    bool visit(ThisExpressionAST *ast) override;
    bool visit(NestedExpressionAST *ast) override;
    bool visit(StringLiteralAST *ast) override;
    bool visit(ThrowExpressionAST *ast) override;
    bool visit(TypeIdAST *ast) override;
    bool visit(UnaryExpressionAST *ast) override;
    bool visit(CompoundLiteralAST *ast) override;
    bool visit(CompoundExpressionAST *ast) override;
    bool visit(LambdaExpressionAST *ast) override;
    bool visit(ReturnStatementAST *ast) override;

    bool visit(QualifiedNameAST *ast) override;
    bool visit(OperatorFunctionIdAST *ast) override;
    bool visit(ConversionFunctionIdAST *ast) override;
    bool visit(SimpleNameAST *ast) override;
    bool visit(DestructorNameAST *ast) override;
    bool visit(TemplateIdAST *ast) override;

    bool visit(CallAST *ast) override;
    bool visit(ArrayAccessAST *ast) override;
    bool visit(PostIncrDecrAST *ast) override;
    bool visit(MemberAccessAST *ast) override;

    bool visit(ObjCMessageExpressionAST *ast) override;

private:
    Scope *_scope = nullptr;
    const LookupContext &_context;
    Bind _bind;
    QList<LookupItem> _results;
    QSet<const Declaration *> _autoDeclarationsBeingResolved;
    bool _reference = false;
};

// Looks through typedefs: a named type, or a pointer or reference to one,
// becomes the type the typedef stands for, and the scope moves with it, so
// that members of a class behind a typedef chain are found. Chains that loop stop at the first
// repeated typedef, long ones after a fixed number of steps.
class TypedefsResolver
{
public:
    static constexpr int MaxSteps = 15;

    explicit TypedefsResolver(const LookupContext &context);

    void resolve(FullySpecifiedType *type, Scope **scope, ClassOrNamespace *binding);
    // The binding the last typedef was found in, else the one given to resolve.
    ClassOrNamespace *binding() const { return _binding; }

private:
    bool takeTypedef(const QList<LookupItem> &candidates, const Name *name,
                     FullySpecifiedType *type, Scope **scope, QSet<Symbol *> *visited);
    FullySpecifiedType typedefType(Symbol *declaration, const Name *name, Scope *scope) const;
    static QList<LookupItem> localTypedefs(const Name *name, Scope *scope);
    QList<LookupItem> candidates(const Name *name, Scope *scope) const;
    bool takeInvokeResult(const Name *name, FullySpecifiedType *type, Scope **scope);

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
    bool visit(QualifiedNameAST *ast) override;

    const Identifier *_id;
    bool _blocked = false;
};

} // namespace CPlusPlus
