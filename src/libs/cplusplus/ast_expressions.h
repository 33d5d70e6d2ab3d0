/*
 * Models C++ expressions as a tree in which the nesting carries precedence and grouping, so a
 * reader needs no operator table. Operands are ExpressionAST pointers, and types can appear among
 * them because TypeIdAST derives from the same base. Literals and operators are kept as token
 * indexes, so a value or an operator kind has to be read from the token. Several nodes reach back
 * to declaration nodes: casts and «new» to types, conditions to a declarator, lambdas to a
 * parameter list. Tokens default to 0 and children to null, which is how an optional part shows as
 * absent.
 */
#pragma once

// Expressions. Included by ast.h after the node categories;
// include ast.h, not this file.

namespace CPlusPlus {

// «alignof(T)», a constant known at compile time.
class AlignofExpressionAST : public ExpressionAST
{
public:
    unsigned alignof_token = 0;
    unsigned open_paren_token = 0;
    // Typed as TypeIdAST, while the cast nodes hold their type as a plain ExpressionAST. Code
    // shared between them needs asTypeId() there but not here.
    TypeIdAST *type_id = nullptr;
    unsigned close_paren_token = 0;

    AlignofExpressionAST *asAlignofExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    AlignofExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «a[i]». Repeated access nests in the base: for «a[i][j]» the outer node has index «j» and its
// base is the node for «a[i]».
class ArrayAccessAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned open_bracket_token = 0;
    ExpressionAST *index_expression = nullptr;
    unsigned close_bracket_token = 0;

    ArrayAccessAST *asArrayAccess() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ArrayAccessAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A braced list like BracedInitializerAST, but with no field for a trailing comma. Code that
// handles braces in general has to test for both kinds.
class ArrayInitializerAST : public ExpressionAST
{
public:
    unsigned open_brace_token = 0;
    ExpressionListAST *expression_list = nullptr;
    unsigned close_brace_token = 0;

    ArrayInitializerAST *asArrayInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ArrayInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «a + b * c» has «+» at the top, with «b * c» as its right operand; «a - b - c» has «a - b» on
// the left. Rewriting operands can call for a NestedExpressionAST to keep the grouping once the
// tree is turned back into text.
class BinaryExpressionAST : public ExpressionAST
{
public:
    ExpressionAST *left_expression = nullptr;
    unsigned operator_token = 0;
    ExpressionAST *right_expression = nullptr;

    BinaryExpressionAST *asBinaryExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BinaryExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «true» or «false»; the two differ in the token, not in the node kind.
class BoolLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    BoolLiteralAST *asBoolLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BoolLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «{1, 2}» as a value or initializer. «{}» has a null list but is still meaningful: it
// value-initializes, so do not treat it as no initializer.
class BracedInitializerAST : public ExpressionAST
{
public:
    unsigned open_brace_token = 0;
    ExpressionListAST *expression_list = nullptr;
    // The last comma in «{1, 2,}». It adds no element, and an edit that appends one has to check
    // it to avoid writing two commas.
    unsigned trailing_comma_token = 0;
    unsigned close_brace_token = 0;

    BracedInitializerAST *asBracedInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    BracedInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «f(a, b)». The callee is an expression of its own, so «f(a)(b)» is a call whose base is another
// call, and «p->g()» has a MemberAccessAST as base.
class CallAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned open_paren_token = 0;
    // Null for «f()». The parentheses belong to this node, so the arguments are not wrapped in an
    // ExpressionListParenAST.
    ExpressionListAST *argument_list = nullptr;
    unsigned close_paren_token = 0;

    CallAST *asCall() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CallAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The C-style cast «(T)e». It binds tighter than binary operators: in «(int)a + b» the cast covers
// «a» alone and is the left operand of the sum.
class CastExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    ExpressionAST *expression = nullptr;

    CastExpressionAST *asCastExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CastExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The GNU form «({ int t = f(); t; })», a block used as an expression. Its value is that of the
// last expression statement, so statements here can be nested inside an expression.
class CompoundExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    StatementAST *statement = nullptr;
    unsigned close_paren_token = 0;

    CompoundExpressionAST *asCompoundExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CompoundExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «(T){1, 2}». It begins just like a cast; the brace after the closing parenthesis makes the
// difference. It creates an object and does not convert an operand.
class CompoundLiteralAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    ExpressionAST *initializer = nullptr;

    CompoundLiteralAST *asCompoundLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CompoundLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A declaration used as a condition, as in «if (T *p = f())»: «T» is in the specifiers, and the
// declarator holds «*», «p» and the initializer «f()». A condition that is a plain expression does
// not need this node.
class ConditionAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    DeclaratorAST *declarator = nullptr;

    ConditionAST *asCondition() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ConditionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «a ? b : c». It groups to the right: «a ? b : c ? d : e» has the second conditional as
// right_expression of the first.
class ConditionalExpressionAST : public ExpressionAST
{
public:
    ExpressionAST *condition = nullptr;
    unsigned question_token = 0;
    ExpressionAST *left_expression = nullptr;
    unsigned colon_token = 0;
    ExpressionAST *right_expression = nullptr;

    ConditionalExpressionAST *asConditionalExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ConditionalExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «static_cast<T>(e)» and its three relatives share this node; cast_token tells which one was
// written. The angle brackets and parentheses are required by the syntax, unlike those of
// «sizeof».
class CppCastExpressionAST : public ExpressionAST
{
public:
    unsigned cast_token = 0;
    unsigned less_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned greater_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    CppCastExpressionAST *asCppCastExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    CppCastExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «delete p», or «::delete [] p» with the leading tokens set.
class DeleteExpressionAST : public ExpressionAST
{
public:
    unsigned scope_token = 0;
    unsigned delete_token = 0;
    // Set for the array form. It has to agree with how the memory was obtained: storage from «new
    // T[n]» needs «delete []», so keep this token when rewriting.
    unsigned open_bracket_token = 0;
    unsigned close_bracket_token = 0;
    ExpressionAST *expression = nullptr;

    DeleteExpressionAST *asDeleteExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DeleteExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «.a[2] = x»: the list holds a DotDesignatorAST and then a BracketDesignatorAST, read from the
// outside in, and «x» is the initializer.
class DesignatedInitializerAST : public ExpressionAST
{
public:
    DesignatorListAST *designator_list = nullptr;
    // 0 when the value follows in braces without an equal sign, as in «.a{1}».
    unsigned assign_token = 0;
    ExpressionAST *initializer = nullptr;

    DesignatedInitializerAST *asDesignatedInitializer() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    DesignatedInitializerAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «(a, b)» as a list of arguments, for instance for a constructor. The commas separate elements;
// in a NestedExpressionAST a comma would be an operator within one expression.
class ExpressionListParenAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionListAST *expression_list = nullptr;
    unsigned close_paren_token = 0;

    ExpressionListParenAST *asExpressionListParen() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ExpressionListParenAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// Turns a NameAST into an expression. NameAST has other uses as well, so an identifier in an
// expression is reached through this wrapper.
class IdExpressionAST : public ExpressionAST
{
public:
    NameAST *name = nullptr;

    IdExpressionAST *asIdExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    IdExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A lambda in source order: «[x]», then «(int a) mutable -> T», then the body. The middle part may
// be missing, as in «[x] { }», so check lambda_declarator before reading parameters or its symbol.
class LambdaExpressionAST : public ExpressionAST
{
public:
    LambdaIntroducerAST *lambda_introducer = nullptr;
    LambdaDeclaratorAST *lambda_declarator = nullptr;
    StatementAST *statement = nullptr;
    // The scope of the init-captures of a lambda without a parameter list.
    Block *symbol = nullptr;

    LambdaExpressionAST *asLambdaExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    LambdaExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «a.b» or «p->b»; access_token tells which. Chains nest in the base, so «a.b.c» has member «c» on
// top of the node for «a.b».
class MemberAccessAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned access_token = 0;
    // The keyword in «p->template f<T>()», needed where the type of «p» depends on a template
    // parameter, since «<» would otherwise read as less-than. TemplateIdAST has a template_token
    // too.
    unsigned template_token = 0;
    NameAST *member_name = nullptr;

    MemberAccessAST *asMemberAccess() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    MemberAccessAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «(pack op ...)», «(... op pack)» and «(init op ... op pack)»; the
// operator before the ellipsis is operator_token, the one after it
// second_operator_token.
class FoldExpressionAST : public ExpressionAST
{
public:
    // In «(args + ...)» left_expression is «args», operator_token is «+», and the second operator
    // and the right side are unset. «(... + args)» is the reverse: second_operator_token and
    // right_expression are set. «(0 + ... + args)» fills both sides, and C++ requires its two
    // operators to be the same.
    unsigned open_paren_token = 0;
    ExpressionAST *left_expression = nullptr;
    unsigned operator_token = 0;
    unsigned ellipsis_token = 0;
    unsigned second_operator_token = 0;
    ExpressionAST *right_expression = nullptr;
    unsigned close_paren_token = 0;

    FoldExpressionAST *asFoldExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    FoldExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «(e)». The parentheses are kept as a node because they can matter beyond grouping:
// «decltype((x))» and «decltype(x)» may differ. Skip through it when looking for the real operand.
class NestedExpressionAST : public ExpressionAST
{
public:
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    NestedExpressionAST *asNestedExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NestedExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «::new (p) T(1)»: the global scope, placement «(p)», the type and the initializer «(1)». The
// type stands in one of two forms, type_id or new_type_id.
class NewExpressionAST : public ExpressionAST
{
public:
    unsigned scope_token = 0;
    unsigned new_token = 0;
    // Null without placement arguments. There are no separate token fields for its parentheses, so
    // they are not to be confused with the two that follow.
    ExpressionAST *new_placement = nullptr;
    // These parentheses surround type_id, as in «new (int *)», and stay 0 for «new int».
    unsigned open_paren_token = 0;
    ExpressionAST *type_id = nullptr;
    unsigned close_paren_token = 0;
    NewTypeIdAST *new_type_id = nullptr;
    // Null for «new T», which for a type like «int» leaves the value uninitialized, while «new
    // T()» sets it to zero. Keep the difference when copying or rewriting.
    ExpressionAST *new_initializer = nullptr;

    NewExpressionAST *asNewExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NewExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The operator «noexcept(e)», a compile-time bool. It has no parenthesis tokens of its own, in
// contrast to NoExceptSpecificationAST.
class NoExceptOperatorExpressionAST : public ExpressionAST
{
public:
    unsigned noexcept_token = 0;
    ExpressionAST *expression = nullptr;

    NoExceptOperatorExpressionAST *asNoExceptOperatorExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NoExceptOperatorExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// The token is not converted, so «10», «0xA» and «10u» remain distinct until someone reads their
// spelling.
class NumericLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    NumericLiteralAST *asNumericLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    NumericLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «nullptr». A «0» used as a null pointer is a numeric token and does not become this node merely
// by its use.
class PointerLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;

    PointerLiteralAST *asPointerLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PointerLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «i++» or «i--», with the operand ahead of the token. The prefix forms put the operator first, as
// UnaryExpressionAST does.
class PostIncrDecrAST : public PostfixAST
{
public:
    ExpressionAST *base_expression = nullptr;
    unsigned incr_decr_token = 0;

    PostIncrDecrAST *asPostIncrDecr() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    PostIncrDecrAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «SIGNAL(clicked(bool))» or «SLOT(...)»; method_token tells which. The argument is a signature
// and not a call, so it is a declarator: «clicked» is its core and «(bool)» a function part.
class QtMethodAST : public ExpressionAST
{
public:
    unsigned method_token = 0;
    unsigned open_paren_token = 0;
    DeclaratorAST *declarator = nullptr;
    unsigned close_paren_token = 0;

    QtMethodAST *asQtMethod() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    QtMethodAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «sizeof x», «sizeof(T)» and «sizeof...(Ts)» share this node. The first has no parentheses to
// record, and the last, marked by ellipsis_token, gives a count of pack elements and not a size in
// bytes.
class SizeofExpressionAST : public ExpressionAST
{
public:
    unsigned sizeof_token = 0;
    unsigned ellipsis_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    SizeofExpressionAST *asSizeofExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    SizeofExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// Adjacent literals form a chain: for «"a" "b" "c"» the first node leads to the second and that to
// the third, whose next is null. C++ joins them into one string, so code that wants the whole text
// must follow the chain itself.
class StringLiteralAST : public ExpressionAST
{
public:
    unsigned literal_token = 0;
    // The next adjacent literal; copied and matched, but not visited.
    StringLiteralAST *next = nullptr;

    StringLiteralAST *asStringLiteral() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    StringLiteralAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «this» is a keyword and not a name, so it needs a node apart from IdExpressionAST.
class ThisExpressionAST : public ExpressionAST
{
public:
    unsigned this_token = 0;

    ThisExpressionAST *asThisExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ThisExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// An expression of type void, which is why it can stand inside «c ? x : throw e».
class ThrowExpressionAST : public ExpressionAST
{
public:
    unsigned throw_token = 0;
    // Null for a bare «throw», which rethrows the exception being handled.
    ExpressionAST *expression = nullptr;

    ThrowExpressionAST *asThrowExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    ThrowExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «int(3)» or «unsigned{}». A keyword type is no expression that a CallAST could take as its base,
// so the type is held as a specifier list. The brackets belong to the expression, as there are no
// tokens for them here.
class TypeConstructorCallAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    ExpressionAST *expression = nullptr;

    TypeConstructorCallAST *asTypeConstructorCall() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeConstructorCallAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A type without a declared name: «const char *» gives the specifiers «const char» and a
// declarator with «*» and no core. Deriving from ExpressionAST lets it stand in template
// arguments, casts and «sizeof».
class TypeIdAST : public ExpressionAST
{
public:
    SpecifierListAST *type_specifier_list = nullptr;
    // Can be null, as for plain «int», which has nothing beyond its specifiers.
    DeclaratorAST *declarator = nullptr;

    TypeIdAST *asTypeId() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeIdAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «typeid(e)» or «typeid(T)». The operand kind matters at run time: an expression of polymorphic
// class type is evaluated, while a type is not.
class TypeidExpressionAST : public ExpressionAST
{
public:
    unsigned typeid_token = 0;
    unsigned open_paren_token = 0;
    ExpressionAST *expression = nullptr;
    unsigned close_paren_token = 0;

    TypeidExpressionAST *asTypeidExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypeidExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// «typename T::type(1)». The keyword tells C++ that the dependent name is a type, so this creates
// a value and does not call a function.
class TypenameCallExpressionAST : public ExpressionAST
{
public:
    unsigned typename_token = 0;
    NameAST *name = nullptr;
    ExpressionAST *expression = nullptr;

    TypenameCallExpressionAST *asTypenameCallExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    TypenameCallExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

// A prefix operator and its operand, as in «-a», «!a», «*p» or «&x». Repeated operators nest:
// «!!a» is two nodes, the outer one holding the inner. Many of these tokens also serve as binary
// operators, so the node kind, not the token alone, gives the meaning.
class UnaryExpressionAST : public ExpressionAST
{
public:
    unsigned unary_op_token = 0;
    ExpressionAST *expression = nullptr;

    UnaryExpressionAST *asUnaryExpression() override { return this; }

    unsigned firstToken() const override;
    unsigned lastToken() const override;
    UnaryExpressionAST *clone(MemoryPool *pool) const override;

protected:
    void accept0(ASTVisitor *visitor) override;
    bool match0(AST *pattern, ASTMatcher *matcher) override;
};

} // namespace CPlusPlus
