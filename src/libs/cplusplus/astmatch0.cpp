/*
 * Compares two syntax trees by double dispatch. A call enters through one of the two match
 * functions, the node's own match0 settles the first type, and the pattern's as...() query settles
 * the second. When both are of one kind, the pair goes to the ASTMatcher with exact static types,
 * and its answer is returned unchanged; otherwise the result is false and the matcher is not
 * called. No override looks at a node's contents, so tokens and children are left to the matcher.
 * Null handling, the identity shortcut and the depth limit sit only in the three-pointer match,
 * which makes it the entry for child pointers that may be null.
 */
#include "ast.h"

#include "astmatcher.h"
#include "lookupbudget.h"

namespace CPlusPlus {

// Goes straight to the override, without the checks of the three-pointer overload. The pattern
// must not be null here, because the overrides call a query on it at once. This call also takes no
// depth level and does not short-cut a node compared with itself: the matcher is asked even then.
bool AST::match(AST *pattern, ASTMatcher *matcher)
{
    return match0(pattern, matcher);
}

// Works on its two pointers alone, so either may be null. A matcher that compares optional
// children through this overload needs no null checks of its own, and gets a depth check at each
// such step.
bool AST::match(AST *ast, AST *pattern, ASTMatcher *matcher)
{
    // Covers two cases: both pointers null, as with two absent optional children, and both naming
    // the same node. In neither is the matcher called, so a matcher that records the pairs it sees
    // will not see a shared subtree.
    if (ast == pattern)
        return true;
    // Two nulls have already returned true, so this catches exactly one null: a child present on
    // one side and absent on the other is a difference. It must stay ahead of the match0 call,
    // which needs both pointers.
    if (!ast || !pattern)
        return false;
    // Too deep to compare is taken as different.
    const WalkDepth::Guard level;
    // The guard is a named local, so it lives until match0 below has returned, including any
    // nested comparisons made inside that call. As an unnamed temporary it would be destroyed
    // before the descent began. Callers cannot tell this false from a real mismatch, so false
    // means "not shown to match", not "proved different".
    if (level.exceeded())
        return false;
    // The first argument picks the override and the pattern is only queried, so the two roles are
    // not interchangeable: the matcher receives the node from ast first and the one from pattern
    // second.
    return ast->match0(pattern, matcher);
}

// Model for the overrides below. The body looks the same in each class but cannot move up into
// AST: there, this would be a plain AST pointer, and overload resolution could not choose the
// matcher function for the concrete class. A new node class needs its own override, its own query
// and a matcher overload for the pair.
bool AccessDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    // The query doubles as type test and cast: a non-null result is the pattern with its concrete
    // type, and null means another kind. The variable exists only inside the if, so the typed
    // pointer cannot be used after a failed test.
    if (auto other = pattern->asAccessDeclaration())
        return matcher->match(this, other);
    // Reached when the kinds differ. The matcher is not told about it, so one that collects
    // differences has to notice this from the false result.
    return false;
}

// Alias declarations, using declarations, using directives and namespace aliases are four kinds
// here, each with its own query. `using T = int;` is therefore not compared with a typedef, which
// is no alias declaration.
bool AliasDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asAliasDeclaration())
        return matcher->match(this, other);
    return false;
}

bool AlignmentSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asAlignmentSpecifier())
        return matcher->match(this, other);
    return false;
}

// Tests for the alignof expression, not for the alignment specifier handled just above. The two
// names are close, and each override must ask for its own class or the matcher call would be given
// a mismatched pair.
bool AlignofExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asAlignofExpression())
        return matcher->match(this, other);
    return false;
}

// An unnamed entity gets no wildcard treatment: it is passed on only against another anonymous
// name, and a pattern with a simple name gives false.
bool AnonymousNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asAnonymousName())
        return matcher->match(this, other);
    return false;
}

// Element access, array declarator and array initializer share a prefix but are separate kinds, so
// the `a[3]` of an expression is not matched with the `a[3]` of a declaration.
bool ArrayAccessAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asArrayAccess())
        return matcher->match(this, other);
    return false;
}

bool ArrayDeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asArrayDeclarator())
        return matcher->match(this, other);
    return false;
}

bool ArrayInitializerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asArrayInitializer())
        return matcher->match(this, other);
    return false;
}

bool AsmDefinitionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asAsmDefinition())
        return matcher->match(this, other);
    return false;
}

bool BaseSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBaseSpecifier())
        return matcher->match(this, other);
    return false;
}

// Only the node kind is tested, not the operator. With `a + b` against `a - b`, both sides are
// binary expressions, so the pair reaches the matcher, and it is there that + and - must be told
// apart.
bool BinaryExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBinaryExpression())
        return matcher->match(this, other);
    return false;
}

// `true` and `false` are the same kind of node, so this test passes for both; the value is the
// matcher's concern.
bool BoolLiteralAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBoolLiteral())
        return matcher->match(this, other);
    return false;
}

bool BracedInitializerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBracedInitializer())
        return matcher->match(this, other);
    return false;
}

// Handles the `[0]` form of a designator. The `.x` form has its own override further down, and the
// two do not match each other.
bool BracketDesignatorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBracketDesignator())
        return matcher->match(this, other);
    return false;
}

// Even a statement this small is handed over instead of being answered with true here. That leaves
// the matcher the final word on same-kind pairs, which matters to one that records or rejects
// them.
bool BreakStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asBreakStatement())
        return matcher->match(this, other);
    return false;
}

// Covers the plain call node. Type constructor calls and typename calls are other kinds, so `T(x)`
// held as one of those is not equal to a call node, however alike the source text looks.
bool CallAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCall())
        return matcher->match(this, other);
    return false;
}

// One captured item, as opposed to the lambda capture and lambda introducer nodes, which have
// overrides of their own below.
bool CaptureAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCapture())
        return matcher->match(this, other);
    return false;
}

bool CaseStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCaseStatement())
        return matcher->match(this, other);
    return false;
}

// Comparison is by form, not by meaning: `(int)x` does not match `static_cast<int>(x)`, since the
// latter is the C++ cast kind with its own query.
bool CastExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCastExpression())
        return matcher->match(this, other);
    return false;
}

bool CatchClauseAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCatchClause())
        return matcher->match(this, other);
    return false;
}

// A class with its body is one kind, and a mention such as `class Foo` is an elaborated type
// specifier, so a definition does not match a mere reference to the same class.
bool ClassSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asClassSpecifier())
        return matcher->match(this, other);
    return false;
}

// This and the next two overrides differ only in the last word of their names. Expression, literal
// and statement have separate matcher overloads, so the query has to agree with the class in each.
bool CompoundExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCompoundExpression())
        return matcher->match(this, other);
    return false;
}

bool CompoundLiteralAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCompoundLiteral())
        return matcher->match(this, other);
    return false;
}

bool CompoundStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCompoundStatement())
        return matcher->match(this, other);
    return false;
}

// The condition node is not the conditional expression that follows: one can stand in the head of
// an if or while, the other is the `a ? b : c` operator.
bool ConditionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCondition())
        return matcher->match(this, other);
    return false;
}

bool ConditionalExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asConditionalExpression())
        return matcher->match(this, other);
    return false;
}

bool ContinueStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asContinueStatement())
        return matcher->match(this, other);
    return false;
}

bool ConversionFunctionIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asConversionFunctionId())
        return matcher->match(this, other);
    return false;
}

bool CppCastExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCppCastExpression())
        return matcher->match(this, other);
    return false;
}

// Holds for the initializer list as a whole; a single entry such as `x(1)` is a MemInitializerAST
// with its own override.
bool CtorInitializerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asCtorInitializer())
        return matcher->match(this, other);
    return false;
}

// A statement stored as ExpressionOrDeclarationStatementAST is not unwrapped here. Compared with a
// plain declaration statement it gives false, even if one of its readings is that same
// declaration.
bool DeclarationStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDeclarationStatement())
        return matcher->match(this, other);
    return false;
}

bool DeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDeclarator())
        return matcher->match(this, other);
    return false;
}

bool DeclaratorIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDeclaratorId())
        return matcher->match(this, other);
    return false;
}

// `decltype(x)` and `typeof(x)` are kept apart as two kinds, even where both would name the same
// type.
bool DecltypeSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDecltypeSpecifier())
        return matcher->match(this, other);
    return false;
}

bool DeleteExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDeleteExpression())
        return matcher->match(this, other);
    return false;
}

bool DesignatedInitializerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDesignatedInitializer())
        return matcher->match(this, other);
    return false;
}

bool DestructorNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDestructorName())
        return matcher->match(this, other);
    return false;
}

// `do ... while` has its own kind, so it does not match a while loop with the same body and
// condition.
bool DoStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDoStatement())
        return matcher->match(this, other);
    return false;
}

bool DotDesignatorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDotDesignator())
        return matcher->match(this, other);
    return false;
}

// The `throw(...)` form. It is not equated with noexcept, so `throw()` and `noexcept` count as
// different although both promise that nothing is thrown.
bool DynamicExceptionSpecificationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asDynamicExceptionSpecification())
        return matcher->match(this, other);
    return false;
}

bool ElaboratedTypeSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asElaboratedTypeSpecifier())
        return matcher->match(this, other);
    return false;
}

bool EmptyDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asEmptyDeclaration())
        return matcher->match(this, other);
    return false;
}

// The specifier for the whole enum; the enumerators inside it are nodes of another kind, handled
// next.
bool EnumSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asEnumSpecifier())
        return matcher->match(this, other);
    return false;
}

bool EnumeratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asEnumerator())
        return matcher->match(this, other);
    return false;
}

bool ExceptionDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asExceptionDeclaration())
        return matcher->match(this, other);
    return false;
}

// Stands for a parenthesised list of expressions. It is not interchangeable with a braced
// initializer, so `T a(1)` and `T a{1}` part ways at this level.
bool ExpressionListParenAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asExpressionListParen())
        return matcher->match(this, other);
    return false;
}

bool ExpressionOrDeclarationStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asExpressionOrDeclarationStatement())
        return matcher->match(this, other);
    return false;
}

bool ExpressionStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asExpressionStatement())
        return matcher->match(this, other);
    return false;
}

// A fold such as `(args + ...)` is not treated as a binary expression, though both carry an
// operator.
bool FoldExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asFoldExpression())
        return matcher->match(this, other);
    return false;
}

// The classic for, foreach, range-based for and Objective-C fast enumeration are four kinds. A
// loop rewritten from one form to another no longer matches, whatever its body.
bool ForStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asForStatement())
        return matcher->match(this, other);
    return false;
}

bool ForeachStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asForeachStatement())
        return matcher->match(this, other);
    return false;
}

// The declarator part of a function, not its definition; the definition, with its body, is handled
// by the next override.
bool FunctionDeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asFunctionDeclarator())
        return matcher->match(this, other);
    return false;
}

bool FunctionDefinitionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asFunctionDefinition())
        return matcher->match(this, other);
    return false;
}

// One attribute within a GNU attribute specifier. The specifier around it is a separate node with
// the next override.
bool GnuAttributeAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asGnuAttribute())
        return matcher->match(this, other);
    return false;
}

bool GnuAttributeSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asGnuAttributeSpecifier())
        return matcher->match(this, other);
    return false;
}

bool GotoStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asGotoStatement())
        return matcher->match(this, other);
    return false;
}

bool IdExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asIdExpression())
        return matcher->match(this, other);
    return false;
}

// Whether an else branch exists is not tested here. `if (a) f();` and `if (a) f(); else g();` are
// both if statements, so the pair goes on and the matcher has to find the difference.
bool IfStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asIfStatement())
        return matcher->match(this, other);
    return false;
}

bool LabeledStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLabeledStatement())
        return matcher->match(this, other);
    return false;
}

bool LambdaCaptureAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLambdaCapture())
        return matcher->match(this, other);
    return false;
}

bool LambdaDeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLambdaDeclarator())
        return matcher->match(this, other);
    return false;
}

// The outer node of a lambda; its introducer and declarator are nodes with overrides of their own
// just around this one.
bool LambdaExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLambdaExpression())
        return matcher->match(this, other);
    return false;
}

bool LambdaIntroducerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLambdaIntroducer())
        return matcher->match(this, other);
    return false;
}

bool LinkageBodyAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLinkageBody())
        return matcher->match(this, other);
    return false;
}

bool LinkageSpecificationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asLinkageSpecification())
        return matcher->match(this, other);
    return false;
}

bool MemInitializerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asMemInitializer())
        return matcher->match(this, other);
    return false;
}

// `a.b` and `a->b` are both member accesses, so the access operator is not told apart at this
// point.
bool MemberAccessAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asMemberAccess())
        return matcher->match(this, other);
    return false;
}

bool NamedTypeSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNamedTypeSpecifier())
        return matcher->match(this, other);
    return false;
}

bool NamespaceAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNamespace())
        return matcher->match(this, other);
    return false;
}

bool NamespaceAliasDefinitionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNamespaceAliasDefinition())
        return matcher->match(this, other);
    return false;
}

bool NestedDeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNestedDeclarator())
        return matcher->match(this, other);
    return false;
}

// Parentheses are not looked through. A node for `(a)` compared with a pattern for plain `a` gives
// false, so redundant parentheses make two trees differ.
bool NestedExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNestedExpression())
        return matcher->match(this, other);
    return false;
}

bool NestedNameSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNestedNameSpecifier())
        return matcher->match(this, other);
    return false;
}

// The array part of a new expression, such as `[n]` in `new int[n]`. It is a different kind from
// the declarator for `int a[3]`.
bool NewArrayDeclaratorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNewArrayDeclarator())
        return matcher->match(this, other);
    return false;
}

bool NewExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNewExpression())
        return matcher->match(this, other);
    return false;
}

bool NewTypeIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNewTypeId())
        return matcher->match(this, other);
    return false;
}

// noexcept used as an operator, as in `noexcept(f())`. The exception specification on a function
// is the next kind, despite the shared keyword.
bool NoExceptOperatorExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNoExceptOperatorExpression())
        return matcher->match(this, other);
    return false;
}

bool NoExceptSpecificationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNoExceptSpecification())
        return matcher->match(this, other);
    return false;
}

// Two numbers pass this test whatever their values or spelling: `10` against `0xA` or against `7`
// is decided in the matcher.
bool NumericLiteralAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asNumericLiteral())
        return matcher->match(this, other);
    return false;
}

// A full Objective-C class declaration. The forward form `@class Foo;` is the next kind, so a
// class does not match its own forward declaration.
bool ObjCClassDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCClassDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCClassForwardDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCClassForwardDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCDynamicPropertiesDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCDynamicPropertiesDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCEncodeExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCEncodeExpression())
        return matcher->match(this, other);
    return false;
}

bool ObjCFastEnumerationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCFastEnumeration())
        return matcher->match(this, other);
    return false;
}

bool ObjCInstanceVariablesDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCInstanceVariablesDeclaration())
        return matcher->match(this, other);
    return false;
}

// An argument in a message send, while the argument declaration below belongs to a method's
// signature; the long names differ in a single word.
bool ObjCMessageArgumentAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCMessageArgument())
        return matcher->match(this, other);
    return false;
}

bool ObjCMessageArgumentDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCMessageArgumentDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCMessageExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCMessageExpression())
        return matcher->match(this, other);
    return false;
}

// Method declaration and method prototype are two nodes with two queries, so neither can stand in
// for the other in a comparison.
bool ObjCMethodDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCMethodDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCMethodPrototypeAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCMethodPrototype())
        return matcher->match(this, other);
    return false;
}

bool ObjCPropertyAttributeAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCPropertyAttribute())
        return matcher->match(this, other);
    return false;
}

bool ObjCPropertyDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCPropertyDeclaration())
        return matcher->match(this, other);
    return false;
}

// Protocols appear as four kinds: declaration, expression, forward declaration and reference list.
// Each query must name the right one, because the matcher is called with that exact type.
bool ObjCProtocolDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCProtocolDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCProtocolExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCProtocolExpression())
        return matcher->match(this, other);
    return false;
}

bool ObjCProtocolForwardDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCProtocolForwardDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCProtocolRefsAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCProtocolRefs())
        return matcher->match(this, other);
    return false;
}

// The selector itself, apart from the `@selector(...)` expression two overrides below and from the
// single selector argument between them.
bool ObjCSelectorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSelector())
        return matcher->match(this, other);
    return false;
}

bool ObjCSelectorArgumentAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSelectorArgument())
        return matcher->match(this, other);
    return false;
}

bool ObjCSelectorExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSelectorExpression())
        return matcher->match(this, other);
    return false;
}

bool ObjCSynchronizedStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSynchronizedStatement())
        return matcher->match(this, other);
    return false;
}

// Plural: the declaration that groups the properties. The singular class that follows is one entry
// in it, and the two names are easily confused.
bool ObjCSynthesizedPropertiesDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSynthesizedPropertiesDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ObjCSynthesizedPropertyAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCSynthesizedProperty())
        return matcher->match(this, other);
    return false;
}

bool ObjCTypeNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCTypeName())
        return matcher->match(this, other);
    return false;
}

bool ObjCVisibilityDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asObjCVisibilityDeclaration())
        return matcher->match(this, other);
    return false;
}

// The bare operator node. A function name such as `operator+` is an OperatorFunctionIdAST, the
// next kind.
bool OperatorAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asOperator())
        return matcher->match(this, other);
    return false;
}

bool OperatorFunctionIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asOperatorFunctionId())
        return matcher->match(this, other);
    return false;
}

// A single parameter; the clause holding the parameter list is the next override.
bool ParameterDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asParameterDeclaration())
        return matcher->match(this, other);
    return false;
}

bool ParameterDeclarationClauseAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asParameterDeclarationClause())
        return matcher->match(this, other);
    return false;
}

bool PointerAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asPointer())
        return matcher->match(this, other);
    return false;
}

// Handles `nullptr`. The literal `0` is a numeric literal, so the two do not match even where both
// mean a null pointer.
bool PointerLiteralAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asPointerLiteral())
        return matcher->match(this, other);
    return false;
}

bool PointerToMemberAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asPointerToMember())
        return matcher->match(this, other);
    return false;
}

// `i++` and `i--` both arrive here as one kind, so the matcher has to compare the operator.
bool PostIncrDecrAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asPostIncrDecr())
        return matcher->match(this, other);
    return false;
}

// From here to the property items come the Qt macro forms. They are compared like ordinary nodes,
// so a Q_ENUM declaration does not match a plain enum.
bool QtEnumDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtEnumDeclaration())
        return matcher->match(this, other);
    return false;
}

bool QtFlagsDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtFlagsDeclaration())
        return matcher->match(this, other);
    return false;
}

bool QtInterfaceNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtInterfaceName())
        return matcher->match(this, other);
    return false;
}

bool QtInterfacesDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtInterfacesDeclaration())
        return matcher->match(this, other);
    return false;
}

bool QtMemberDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtMemberDeclaration())
        return matcher->match(this, other);
    return false;
}

bool QtMethodAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtMethod())
        return matcher->match(this, other);
    return false;
}

bool QtObjectTagAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtObjectTag())
        return matcher->match(this, other);
    return false;
}

bool QtPrivateSlotAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtPrivateSlot())
        return matcher->match(this, other);
    return false;
}

bool QtPropertyDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtPropertyDeclaration())
        return matcher->match(this, other);
    return false;
}

bool QtPropertyDeclarationItemAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQtPropertyDeclarationItem())
        return matcher->match(this, other);
    return false;
}

// Names are not resolved: `std::vector` is a qualified name and `vector` a simple one, so they
// differ even if lookup would find the same class.
bool QualifiedNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asQualifiedName())
        return matcher->match(this, other);
    return false;
}

bool RangeBasedForStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asRangeBasedForStatement())
        return matcher->match(this, other);
    return false;
}

// Nothing here separates `&` from `&&`; two reference nodes go to the matcher whichever token they
// were written with.
bool ReferenceAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asReference())
        return matcher->match(this, other);
    return false;
}

bool ReturnStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asReturnStatement())
        return matcher->match(this, other);
    return false;
}

bool SimpleDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asSimpleDeclaration())
        return matcher->match(this, other);
    return false;
}

bool SimpleNameAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asSimpleName())
        return matcher->match(this, other);
    return false;
}

bool SimpleSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asSimpleSpecifier())
        return matcher->match(this, other);
    return false;
}

bool SizeofExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asSizeofExpression())
        return matcher->match(this, other);
    return false;
}

bool StaticAssertDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asStaticAssertDeclaration())
        return matcher->match(this, other);
    return false;
}

// The text is not compared here, so `"a"` and `"b"` pass the kind test and are left to the
// matcher.
bool StringLiteralAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asStringLiteral())
        return matcher->match(this, other);
    return false;
}

bool StructuredBindingAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asStructuredBinding())
        return matcher->match(this, other);
    return false;
}

bool SwitchStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asSwitchStatement())
        return matcher->match(this, other);
    return false;
}

bool TemplateDeclarationAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTemplateDeclaration())
        return matcher->match(this, other);
    return false;
}

// A name with template arguments, such as `QList<int>`. It is not matched with the bare name
// `QList`, and the template declaration above is a different kind again.
bool TemplateIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTemplateId())
        return matcher->match(this, other);
    return false;
}

// The template type parameter is kept apart from the typename type parameter, which has its own
// override and query near the end.
bool TemplateTypeParameterAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTemplateTypeParameter())
        return matcher->match(this, other);
    return false;
}

bool ThisExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asThisExpression())
        return matcher->match(this, other);
    return false;
}

bool ThrowExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asThrowExpression())
        return matcher->match(this, other);
    return false;
}

bool TrailingReturnTypeAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTrailingReturnType())
        return matcher->match(this, other);
    return false;
}

// Root of a whole tree. Starting with the three-pointer match also puts the root under the null,
// identity and depth checks, which the member match skips.
bool TranslationUnitAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTranslationUnit())
        return matcher->match(this, other);
    return false;
}

bool TryBlockStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTryBlockStatement())
        return matcher->match(this, other);
    return false;
}

bool TypeConstructorCallAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypeConstructorCall())
        return matcher->match(this, other);
    return false;
}

// A type used as an operand or argument. The next class differs mainly in letter case and stands
// for the `typeid(...)` expression, so take care over which query is named.
bool TypeIdAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypeId())
        return matcher->match(this, other);
    return false;
}

bool TypeidExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypeidExpression())
        return matcher->match(this, other);
    return false;
}

bool TypenameCallExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypenameCallExpression())
        return matcher->match(this, other);
    return false;
}

bool TypenameTypeParameterAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypenameTypeParameter())
        return matcher->match(this, other);
    return false;
}

bool TypeofSpecifierAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asTypeofSpecifier())
        return matcher->match(this, other);
    return false;
}

// Prefix operators of one operand share this kind, so `-a` against `!a` reaches the matcher; the
// postfix `a++` has its own class.
bool UnaryExpressionAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asUnaryExpression())
        return matcher->match(this, other);
    return false;
}

// `using A::b;` is this kind and `using namespace A;` the next, so the two never reach the matcher
// as a pair.
bool UsingAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asUsing())
        return matcher->match(this, other);
    return false;
}

bool UsingDirectiveAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asUsingDirective())
        return matcher->match(this, other);
    return false;
}

bool WhileStatementAST::match0(AST *pattern, ASTMatcher *matcher)
{
    if (auto other = pattern->asWhileStatement())
        return matcher->match(this, other);
    return false;
}

} // namespace CPlusPlus
