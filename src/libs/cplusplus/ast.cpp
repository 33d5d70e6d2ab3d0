/*
 * Works out which tokens the text of a C++ syntax-tree node covers. firstToken gives the index of
 * the node's first token and lastToken the index one past its last; 0 stands for no token. Most
 * methods pass their fields to firstOf in source order and to lastOf in reverse, so an absent
 * optional field gives way to its neighbour, and child nodes are asked for their own ends in turn.
 * Postfix expressions, binary expressions and adjacent string literals follow their chains in
 * loops instead of recursing. A field added to a node has to go into both lists, at its place in
 * the grammar.
 */
#include "ast.h"
#include "astranges_p.h"

#include <algorithm>
#include <vector>

namespace CPlusPlus {

using namespace Internal;

namespace {

// The four kinds tested here must match those handled by postfixBase and postfixRestFirstToken. A
// kind missing from either of them would cut the chain short in postfixFirstToken or lose the
// tokens after its base.
bool isPostfix(AST *node)
{
    return node->asCall() || node->asArrayAccess() || node->asPostIncrDecr()
        || node->asMemberAccess();
}

// The base of a postfix expression, which comes first in its text.
AST *postfixBase(AST *node)
{
    // At most one of these casts succeeds for a node, so the order of the tests does not matter.
    // The base returned may itself be null when the node was built without one.
    if (CallAST *call = node->asCall())
        return call->base_expression;
    if (ArrayAccessAST *access = node->asArrayAccess())
        return access->base_expression;
    if (PostIncrDecrAST *incrDecr = node->asPostIncrDecr())
        return incrDecr->base_expression;
    if (MemberAccessAST *member = node->asMemberAccess())
        return member->base_expression;
    // Any other kind of node has no base, which ends a walk down the chain.
    return nullptr;
}

// The fields of a postfix expression after its base.
unsigned postfixRestFirstToken(AST *node)
{
    // For `f(1)` with `f` at token 5 this gives 6, the opening parenthesis. The arguments count
    // only when that parenthesis is absent.
    if (CallAST *call = node->asCall())
        return firstOf(call->open_paren_token, call->argument_list, call->close_paren_token);
    if (ArrayAccessAST *access = node->asArrayAccess())
        return firstOf(access->open_bracket_token, access->index_expression,
                       access->close_bracket_token);
    if (PostIncrDecrAST *incrDecr = node->asPostIncrDecr())
        return firstOf(incrDecr->incr_decr_token);
    // In `a.template b<int>()` the member access holds the dot, then `template`, then the name, so
    // they are tried in that order.
    if (MemberAccessAST *member = node->asMemberAccess())
        return firstOf(member->access_token, member->template_token, member->member_name);
    // Reached for a node that is not a postfix expression; 0 tells the caller that nothing was
    // found.
    return 0;
}

// A chain of postfix expressions leans left as deep as the text is long, so
// its innermost base is reached by a loop: a recursion as deep could overflow
// the stack.
unsigned postfixFirstToken(const AST *node)
{
    // The const_cast is there because the helpers take a plain AST pointer; the walk reads the
    // nodes and changes none of them.
    AST *at = postfixBase(const_cast<AST *>(node));
    // The common short case, such as `f(1)`, is settled here without allocating a vector. The base
    // is either missing or of a kind outside the chain, so asking it for its start does not come
    // straight back to this function.
    if (!at || !isPostfix(at)) {
        // The base can be null at this point, so this relies on startOf taking a null node and
        // answering 0 for it.
        if (const unsigned index = startOf(at))
            return index;
        // A base without any token leaves the node's own fields as the start, for example the
        // opening parenthesis of a call.
        return postfixRestFirstToken(const_cast<AST *>(node));
    }
    // The chain runs from the outermost node to the innermost. For `f(1)(2)` it holds the outer
    // call and then the inner one, and the loop below stops with the name `f` as the base.
    std::vector<AST *> chain{const_cast<AST *>(node)};
    for (; at && isPostfix(at); at = postfixBase(at))
        chain.push_back(at);
    // With `f` at token 5 in `f(1)(2)` this gives 5 and the loop that follows does not run.
    unsigned index = startOf(at);
    // Read backwards, the chain goes from the innermost node outwards, which is the order of the
    // text. If `f` had no token, the inner call would answer first with its parenthesis at 6,
    // before the outer call's at 9. The test of index ends the loop at the first hit.
    for (auto it = chain.rbegin(); !index && it != chain.rend(); ++it)
        index = postfixRestFirstToken(*it);
    return index;
}

} // namespace

unsigned AccessDeclarationAST::firstToken() const
{
    // In `public slots:` at tokens 3, 4 and 5 the start is 3. For a plain `public:` the slots
    // token is 0 and is passed over.
    return firstOf(access_specifier_token, slots_token, colon_token);
}

unsigned AccessDeclarationAST::lastToken() const
{
    // The same `public slots:` at tokens 3 to 5 ends at 6, one past the colon. If the colon is
    // missing, the end falls back to one past `slots`.
    return lastOf(colon_token, slots_token, access_specifier_token);
}

unsigned AliasDeclarationAST::firstToken() const
{
    return firstOf(using_token, name, assign_token, type_id, semicolon_token);
}

unsigned AliasDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, type_id, assign_token, name, using_token);
}

unsigned AlignmentSpecifierAST::firstToken() const
{
    // The ellipsis of a pack, as in `alignas(T...)`, stands between the argument and the closing
    // parenthesis.
    return firstOf(alignas_token, open_paren_token, argument, ellipsis_token, close_paren_token);
}

unsigned AlignmentSpecifierAST::lastToken() const
{
    return lastOf(close_paren_token, ellipsis_token, argument, open_paren_token, alignas_token);
}

unsigned AlignofExpressionAST::firstToken() const
{
    return firstOf(alignof_token, open_paren_token, type_id, close_paren_token);
}

unsigned AlignofExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, type_id, open_paren_token, alignof_token);
}

// An unnamed class has no name to point at.
unsigned AnonymousNameAST::firstToken() const
{
    // Answering 0 lets the enclosing node go on to its next field. In `struct { int x; }` the
    // class specifier then takes its start from `struct` and its end from the closing brace, and
    // the name adds nothing.
    return 0;
}

unsigned AnonymousNameAST::lastToken() const
{
    return 0;
}

unsigned ArrayAccessAST::firstToken() const
{
    // Must go through the shared loop rather than list its fields with firstOf: asking
    // base_expression for its first token would recurse once for every link of `a[0][1][2]`.
    return postfixFirstToken(this);
}

unsigned ArrayAccessAST::lastToken() const
{
    // The base comes last, so it matters just for a node that has neither brackets nor an index.
    // That keeps the usual lookup away from the long left-leaning chain.
    return lastOf(close_bracket_token, index_expression, open_bracket_token, base_expression);
}

unsigned ArrayDeclaratorAST::firstToken() const
{
    return firstOf(open_bracket_token, size_expression, close_bracket_token);
}

unsigned ArrayDeclaratorAST::lastToken() const
{
    return lastOf(close_bracket_token, size_expression, open_bracket_token);
}

unsigned ArrayInitializerAST::firstToken() const
{
    return firstOf(open_brace_token, expression_list, close_brace_token);
}

unsigned ArrayInitializerAST::lastToken() const
{
    return lastOf(close_brace_token, expression_list, open_brace_token);
}

unsigned AsmDefinitionAST::firstToken() const
{
    // The assembler text and its operands have no field here. They are covered by the tokens
    // around them, so the end depends on the closing parenthesis or the semicolon being present.
    return firstOf(asm_token, volatile_token, open_paren_token, close_paren_token, semicolon_token);
}

unsigned AsmDefinitionAST::lastToken() const
{
    return lastOf(semicolon_token, close_paren_token, open_paren_token, volatile_token, asm_token);
}

// The parser takes `virtual` and the access specifier in either order, so
// their indices are compared rather than read in field order.
unsigned BaseSpecifierAST::firstToken() const
{
    // In `public virtual Base` at tokens 7, 8 and 9 the smaller index, 7, is the start; `virtual
    // public Base` gives 7 as well. The comparison needs both tokens present, because an absent
    // one is 0 and would win the minimum.
    if (virtual_token && access_specifier_token)
        return std::min(virtual_token, access_specifier_token);
    if (virtual_token)
        return virtual_token;
    if (access_specifier_token)
        return access_specifier_token;
    // With no keyword before it, the base's own name starts the specifier.
    if (name)
        return name->firstToken();
    return 0;
}

unsigned BaseSpecifierAST::lastToken() const
{
    // A pack expansion such as `public Base...` ends with the ellipsis, so it is tested before the
    // name. The added 1 turns the index of a token into the index past it.
    if (ellipsis_token)
        return ellipsis_token + 1;
    // No 1 is added here, since the name's lastToken already points past its last token.
    if (name)
        return name->lastToken();
    // Without a name the specifier ends after whichever keyword comes later: with `public` at 7
    // and `virtual` at 8 the answer is 9.
    if (virtual_token && access_specifier_token)
        return std::max(virtual_token, access_specifier_token) + 1;
    if (virtual_token)
        return virtual_token + 1;
    if (access_specifier_token)
        return access_specifier_token + 1;
    return 0;
}

// A left-leaning chain «a + b + c ...» is as long as the text (the parser
// reads it in a loop), so its first operand is reached by a loop too.
unsigned BinaryExpressionAST::firstToken() const
{
    const BinaryExpressionAST *innermost = this;
    // For `a + b + c` the tree is `(a + b) + c`, so the loop goes from the outer node to the one
    // for `a + b`, whose left operand is not a binary expression. A parenthesized left operand is
    // a node of another kind and stops the walk.
    while (innermost->left_expression && innermost->left_expression->asBinaryExpression())
        innermost = innermost->left_expression->asBinaryExpression();
    // With `a` at token 5 the answer for `a + b + c` is 5, found without building a chain.
    if (const unsigned index = startOf(innermost->left_expression))
        return index;
    // Without a token in the first operand: the operators and right operands
    // from the innermost out.
    std::vector<const BinaryExpressionAST *> chain;
    // Each node before the innermost has a binary expression on its left, by the way the walk
    // above found it, so the cast in the step cannot give null. When this node is itself the
    // innermost, the loop does not run and the chain holds one entry.
    for (const BinaryExpressionAST *at = this; at != innermost;
         at = at->left_expression->asBinaryExpression()) {
        chain.push_back(at);
    }
    chain.push_back(innermost);
    // Going backwards visits the innermost node first. If `a` had no token in `a + b + c`, the
    // operator at 6 would be returned before the outer one at 8 is looked at.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The left operand is left out on purpose: for the innermost node it has just proved
        // empty, and for an outer one it is the node visited in the round before.
        if (const unsigned index = firstOf((*it)->operator_token, (*it)->right_expression))
            return index;
    }
    return 0;
}

unsigned BinaryExpressionAST::lastToken() const
{
    // No loop is needed here as in firstToken: the right operand and the operator stand before the
    // left one in the list, so the long left side is a last resort.
    return lastOf(right_expression, operator_token, left_expression);
}

unsigned BoolLiteralAST::firstToken() const
{
    return firstOf(literal_token);
}

unsigned BoolLiteralAST::lastToken() const
{
    return lastOf(literal_token);
}

unsigned BracedInitializerAST::firstToken() const
{
    // A comma left after the last element, as in `{1, 2,}`, is kept apart from the list. It would
    // count as the end if the closing brace were missing.
    return firstOf(open_brace_token, expression_list, trailing_comma_token, close_brace_token);
}

unsigned BracedInitializerAST::lastToken() const
{
    return lastOf(close_brace_token, trailing_comma_token, expression_list, open_brace_token);
}

unsigned BracketDesignatorAST::firstToken() const
{
    return firstOf(open_bracket_token, index_expression, close_bracket_token);
}

unsigned BracketDesignatorAST::lastToken() const
{
    return lastOf(close_bracket_token, index_expression, open_bracket_token);
}

unsigned BreakStatementAST::firstToken() const
{
    return firstOf(break_token, semicolon_token);
}

unsigned BreakStatementAST::lastToken() const
{
    return lastOf(semicolon_token, break_token);
}

unsigned CallAST::firstToken() const
{
    // Calls chain as in `a()()()`, so the start comes from the shared postfix loop and not from a
    // recursion into base_expression.
    return postfixFirstToken(this);
}

unsigned CallAST::lastToken() const
{
    return lastOf(close_paren_token, argument_list, open_paren_token, base_expression);
}

unsigned CaptureAST::firstToken() const
{
    // The fields follow `&x = y`. In a capture by value the ampersand is 0 and the identifier
    // starts it.
    return firstOf(amp_token, identifier, equal_token, initializer);
}

unsigned CaptureAST::lastToken() const
{
    return lastOf(initializer, equal_token, identifier, amp_token);
}

unsigned CaseStatementAST::firstToken() const
{
    // The statement after the label is part of the node. `case 1: return;` at tokens 10 to 14
    // therefore starts at 10 and ends at 15, not after the colon.
    return firstOf(case_token, expression, colon_token, statement);
}

unsigned CaseStatementAST::lastToken() const
{
    return lastOf(statement, colon_token, expression, case_token);
}

unsigned CastExpressionAST::firstToken() const
{
    // Unlike most expressions with parentheses, a cast goes on after the closing one: `(int) x`
    // ends with its operand, which is why lastToken asks the expression first.
    return firstOf(open_paren_token, type_id, close_paren_token, expression);
}

unsigned CastExpressionAST::lastToken() const
{
    return lastOf(expression, close_paren_token, type_id, open_paren_token);
}

unsigned CatchClauseAST::firstToken() const
{
    return firstOf(catch_token, open_paren_token, exception_declaration, close_paren_token,
                   statement);
}

unsigned CatchClauseAST::lastToken() const
{
    return lastOf(statement, close_paren_token, exception_declaration, open_paren_token,
                  catch_token);
}

unsigned ClassSpecifierAST::firstToken() const
{
    // `final` stands between the name and the colon that opens the base clause. Attributes come
    // after the class key, so they do not move the start of `struct __attribute__((packed)) A`.
    return firstOf(class_key_token, attribute_list, name, final_token, colon_token,
                   base_clause_list, ellipsis_token, open_brace_token, member_specifier_list,
                   close_brace_token);
}

unsigned ClassSpecifierAST::lastToken() const
{
    // A body that was not closed still has an end: the search moves back from the missing brace to
    // the last member, then to the opening brace and the head of the class.
    return lastOf(close_brace_token, member_specifier_list, open_brace_token, ellipsis_token,
                  base_clause_list, colon_token, final_token, name, attribute_list,
                  class_key_token);
}

unsigned CompoundExpressionAST::firstToken() const
{
    // The form is `({ ... })`, a compound statement used as an expression, so the parentheses lie
    // outside the braces of the statement.
    return firstOf(open_paren_token, statement, close_paren_token);
}

unsigned CompoundExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, statement, open_paren_token);
}

unsigned CompoundLiteralAST::firstToken() const
{
    // Laid out like a cast, but followed by an initializer, as in `(Point){1, 2}`; the end is that
    // of the initializer.
    return firstOf(open_paren_token, type_id, close_paren_token, initializer);
}

unsigned CompoundLiteralAST::lastToken() const
{
    return lastOf(initializer, close_paren_token, type_id, open_paren_token);
}

unsigned CompoundStatementAST::firstToken() const
{
    return firstOf(open_brace_token, statement_list, close_brace_token);
}

unsigned CompoundStatementAST::lastToken() const
{
    return lastOf(close_brace_token, statement_list, open_brace_token);
}

unsigned ConditionAST::firstToken() const
{
    return firstOf(type_specifier_list, declarator);
}

unsigned ConditionAST::lastToken() const
{
    return lastOf(declarator, type_specifier_list);
}

unsigned ConditionalExpressionAST::firstToken() const
{
    // The middle operand may be absent, as in the GNU form `a ?: b`. It is simply passed over and
    // the two ends still come from the outer operands.
    return firstOf(condition, question_token, left_expression, colon_token, right_expression);
}

unsigned ConditionalExpressionAST::lastToken() const
{
    return lastOf(right_expression, colon_token, left_expression, question_token, condition);
}

unsigned ContinueStatementAST::firstToken() const
{
    return firstOf(continue_token, semicolon_token);
}

unsigned ContinueStatementAST::lastToken() const
{
    return lastOf(semicolon_token, continue_token);
}

unsigned ConversionFunctionIdAST::firstToken() const
{
    // In `operator const char *` the type specifiers precede the pointer operators, so the end is
    // that of the `*`.
    return firstOf(operator_token, type_specifier_list, ptr_operator_list);
}

unsigned ConversionFunctionIdAST::lastToken() const
{
    return lastOf(ptr_operator_list, type_specifier_list, operator_token);
}

unsigned CppCastExpressionAST::firstToken() const
{
    return firstOf(cast_token, less_token, type_id, greater_token, open_paren_token, expression,
                   close_paren_token);
}

unsigned CppCastExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, greater_token, type_id,
                  less_token, cast_token);
}

unsigned CtorInitializerAST::firstToken() const
{
    return firstOf(colon_token, member_initializer_list, ellipsis_token);
}

unsigned CtorInitializerAST::lastToken() const
{
    return lastOf(ellipsis_token, member_initializer_list, colon_token);
}

unsigned DeclarationStatementAST::firstToken() const
{
    return firstOf(declaration);
}

unsigned DeclarationStatementAST::lastToken() const
{
    return lastOf(declaration);
}

unsigned DeclaratorAST::firstToken() const
{
    // Pointer operators come before the core declarator and array or parameter parts after it, so
    // `*p[3] = x` starts at the star. The two attribute lists are separate because one precedes
    // the whole declarator and the other follows its postfix part.
    return firstOf(attribute_list, ptr_operator_list, core_declarator, postfix_declarator_list,
                   post_attribute_list, assign_token, initializer);
}

unsigned DeclaratorAST::lastToken() const
{
    // The initializer is part of the declarator, so in `int a = 1;` the declarator ends after the
    // `1`. The semicolon belongs to the enclosing declaration.
    return lastOf(initializer, assign_token, post_attribute_list, postfix_declarator_list,
                  core_declarator, ptr_operator_list, attribute_list);
}

unsigned DeclaratorIdAST::firstToken() const
{
    // In a pack such as `...args` the ellipsis comes before the name and starts the declarator.
    return firstOf(ellipsis_token, name);
}

unsigned DeclaratorIdAST::lastToken() const
{
    return lastOf(name, ellipsis_token);
}

unsigned DecltypeSpecifierAST::firstToken() const
{
    return firstOf(decltype_token, open_paren_token, expression, close_paren_token);
}

unsigned DecltypeSpecifierAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, decltype_token);
}

unsigned DeleteExpressionAST::firstToken() const
{
    // The fields follow `::delete[] p`; without the scope token the node starts at `delete`.
    return firstOf(scope_token, delete_token, open_bracket_token, close_bracket_token, expression);
}

unsigned DeleteExpressionAST::lastToken() const
{
    return lastOf(expression, close_bracket_token, open_bracket_token, delete_token, scope_token);
}

unsigned DesignatedInitializerAST::firstToken() const
{
    return firstOf(designator_list, assign_token, initializer);
}

unsigned DesignatedInitializerAST::lastToken() const
{
    return lastOf(initializer, assign_token, designator_list);
}

unsigned DestructorNameAST::firstToken() const
{
    return firstOf(tilde_token, unqualified_name);
}

unsigned DestructorNameAST::lastToken() const
{
    return lastOf(unqualified_name, tilde_token);
}

unsigned DoStatementAST::firstToken() const
{
    // The body comes before the condition here, the reverse of a while statement, and the closing
    // semicolon belongs to the node.
    return firstOf(do_token, statement, while_token, open_paren_token, expression,
                   close_paren_token, semicolon_token);
}

unsigned DoStatementAST::lastToken() const
{
    return lastOf(semicolon_token, close_paren_token, expression, open_paren_token, while_token,
                  statement, do_token);
}

unsigned DotDesignatorAST::firstToken() const
{
    return firstOf(dot_token, identifier_token);
}

unsigned DotDesignatorAST::lastToken() const
{
    return lastOf(identifier_token, dot_token);
}

unsigned DynamicExceptionSpecificationAST::firstToken() const
{
    // The parentheses hold either an ellipsis, as in `throw(...)`, or a list of types. The order
    // of those two fields matters just when the closing parenthesis is absent.
    return firstOf(throw_token, open_paren_token, ellipsis_token, type_id_list, close_paren_token);
}

unsigned DynamicExceptionSpecificationAST::lastToken() const
{
    return lastOf(close_paren_token, type_id_list, ellipsis_token, open_paren_token, throw_token);
}

unsigned ElaboratedTypeSpecifierAST::firstToken() const
{
    return firstOf(class_key_token, attribute_list, name);
}

unsigned ElaboratedTypeSpecifierAST::lastToken() const
{
    return lastOf(name, attribute_list, class_key_token);
}

unsigned EmptyDeclarationAST::firstToken() const
{
    return firstOf(semicolon_token);
}

unsigned EmptyDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token);
}

unsigned EnumSpecifierAST::firstToken() const
{
    // The key token is the `class` or `struct` of a scoped enumeration. In `enum class E : int {
    // A, }` the underlying type stands between the colon and the brace.
    return firstOf(enum_token, key_token, name, colon_token, type_specifier_list, open_brace_token,
                   enumerator_list, trailing_comma_token, close_brace_token);
}

unsigned EnumSpecifierAST::lastToken() const
{
    return lastOf(close_brace_token, trailing_comma_token, enumerator_list, open_brace_token,
                  type_specifier_list, colon_token, name, key_token, enum_token);
}

unsigned EnumeratorAST::firstToken() const
{
    return firstOf(identifier_token, assign_token, expression);
}

unsigned EnumeratorAST::lastToken() const
{
    return lastOf(expression, assign_token, identifier_token);
}

unsigned ExceptionDeclarationAST::firstToken() const
{
    return firstOf(type_specifier_list, declarator, ellipsis_token);
}

unsigned ExceptionDeclarationAST::lastToken() const
{
    return lastOf(ellipsis_token, declarator, type_specifier_list);
}

unsigned ExpressionListParenAST::firstToken() const
{
    return firstOf(open_paren_token, expression_list, close_paren_token);
}

unsigned ExpressionListParenAST::lastToken() const
{
    return lastOf(close_paren_token, expression_list, open_paren_token);
}

unsigned ExpressionOrDeclarationStatementAST::firstToken() const
{
    // The start is asked of the expression first and the end of the declaration first, each with
    // the other as its fallback. A node that holds just one of the two therefore still has both
    // ends.
    return firstOf(expression, declaration);
}

unsigned ExpressionOrDeclarationStatementAST::lastToken() const
{
    return lastOf(declaration, expression);
}

unsigned ExpressionStatementAST::firstToken() const
{
    return firstOf(expression, semicolon_token);
}

unsigned ExpressionStatementAST::lastToken() const
{
    return lastOf(semicolon_token, expression);
}

unsigned FoldExpressionAST::firstToken() const
{
    // A fold over a pack with a start value, such as `(a + ... + b)`, fills all of these fields;
    // the other folds leave one side and one operator empty. The parentheses are part of the node.
    return firstOf(open_paren_token, left_expression, operator_token, ellipsis_token,
                   second_operator_token, right_expression, close_paren_token);
}

unsigned FoldExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, right_expression, second_operator_token, ellipsis_token,
                  operator_token, left_expression, open_paren_token);
}

unsigned ForStatementAST::firstToken() const
{
    // One semicolon is listed, the one between the condition and the step expression. The first
    // part of the header is a child node with a range of its own.
    return firstOf(for_token, open_paren_token, initializer, condition, semicolon_token, expression,
                   close_paren_token, statement);
}

unsigned ForStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, expression, semicolon_token, condition, initializer,
                  open_paren_token, for_token);
}

unsigned ForeachStatementAST::firstToken() const
{
    // The header has two forms: `foreach (int i, list)` uses the type specifiers and the
    // declarator, while `foreach (i, list)` uses the initializer. The unused fields are passed
    // over.
    return firstOf(foreach_token, open_paren_token, type_specifier_list, declarator, initializer,
                   comma_token, expression, close_paren_token, statement);
}

unsigned ForeachStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, expression, comma_token, initializer, declarator,
                  type_specifier_list, open_paren_token, foreach_token);
}

unsigned FunctionDeclaratorAST::firstToken() const
{
    return firstOf(open_paren_token, parameter_declaration_clause, close_paren_token,
                   cv_qualifier_list, ref_qualifier_token, exception_specification,
                   trailing_return_type, direct_initializer);
}

// «override» and «final» join the cv-qualifiers but may follow «noexcept»
// or «throw(...)» and the trailing return type.
unsigned FunctionDeclaratorAST::lastToken() const
{
    // The qualifier list is asked a second time because lastOf stops at the first field that
    // answers. In `() noexcept override` at tokens 4 to 7 the exception specification ends at 7
    // but the list ends at 8, and the maximum picks 8. In `() const &` at the same tokens the list
    // ends at 7 and the reference qualifier's 8 wins.
    return std::max(lastOf(direct_initializer, trailing_return_type, exception_specification,
                           ref_qualifier_token, cv_qualifier_list, close_paren_token,
                           parameter_declaration_clause, open_paren_token),
                    endOf(cv_qualifier_list));
}

unsigned FunctionDefinitionAST::firstToken() const
{
    // The tag token is listed before the declaration specifiers, so when it is present the
    // definition starts there and not at the return type.
    return firstOf(qt_tag_token, decl_specifier_list, declarator, ctor_initializer, function_body);
}

// A function try block holds the constructor initializer after its «try»,
// so a try block without a body ends before it.
unsigned FunctionDefinitionAST::lastToken() const
{
    // With `try` at token 9 and `: a(1)` at 10 to 14, a try block without a body ends at 10, while
    // the initializer ends at 15. The maximum gives 15. For an ordinary body the braces come after
    // the initializer, and the body's end is the larger one.
    return std::max(lastOf(function_body, ctor_initializer, declarator, decl_specifier_list,
                           qt_tag_token),
                    endOf(ctor_initializer));
}

unsigned GnuAttributeAST::firstToken() const
{
    // An attribute such as `format(printf, 1, 2)` keeps its leading identifier in a token of its
    // own, ahead of the list of expressions.
    return firstOf(identifier_token, open_paren_token, identifier_argument_token, expression_list,
                   close_paren_token);
}

unsigned GnuAttributeAST::lastToken() const
{
    return lastOf(close_paren_token, expression_list, identifier_argument_token, open_paren_token,
                  identifier_token);
}

// Starts at `__attribute__` or nowhere, whatever the parentheses hold.
unsigned GnuAttributeSpecifierAST::firstToken() const
{
    return attribute_token;
}

unsigned GnuAttributeSpecifierAST::lastToken() const
{
    // The two closing parentheses are separate fields, so an unfinished `__attribute__((packed)`
    // still ends after the one that is there.
    return lastOf(second_close_paren_token, first_close_paren_token, attribute_list,
                  second_open_paren_token, first_open_paren_token, attribute_token);
}

unsigned GotoStatementAST::firstToken() const
{
    return firstOf(goto_token, identifier_token, semicolon_token);
}

unsigned GotoStatementAST::lastToken() const
{
    return lastOf(semicolon_token, identifier_token, goto_token);
}

unsigned IdExpressionAST::firstToken() const
{
    return firstOf(name);
}

unsigned IdExpressionAST::lastToken() const
{
    return lastOf(name);
}

unsigned IfStatementAST::firstToken() const
{
    // `constexpr` stands between `if` and the parenthesis, and an initializer, as in `if (init;
    // cond)`, comes before the condition.
    return firstOf(if_token, constexpr_token, open_paren_token, initializer, condition,
                   close_paren_token, statement, else_token, else_statement);
}

unsigned IfStatementAST::lastToken() const
{
    // The else branch decides the end when there is one. In `if (a) b; else c;` at tokens 1 to 9
    // the result is 10; without the else part it would be 7, after the semicolon of `b;`.
    return lastOf(else_statement, else_token, statement, close_paren_token, condition, initializer,
                  open_paren_token, constexpr_token, if_token);
}

unsigned LabeledStatementAST::firstToken() const
{
    return firstOf(label_token, colon_token, statement);
}

unsigned LabeledStatementAST::lastToken() const
{
    return lastOf(statement, colon_token, label_token);
}

unsigned LambdaCaptureAST::firstToken() const
{
    return firstOf(default_capture_token, capture_list);
}

unsigned LambdaCaptureAST::lastToken() const
{
    return lastOf(capture_list, default_capture_token);
}

unsigned LambdaDeclaratorAST::firstToken() const
{
    // Attributes are expected after the parameter list and before `mutable`, so both methods keep
    // them at that place.
    return firstOf(open_paren_token, parameter_declaration_clause, close_paren_token,
                   attribute_list, mutable_token, exception_specification, trailing_return_type);
}

unsigned LambdaDeclaratorAST::lastToken() const
{
    return lastOf(trailing_return_type, exception_specification, mutable_token, attribute_list,
                  close_paren_token, parameter_declaration_clause, open_paren_token);
}

unsigned LambdaExpressionAST::firstToken() const
{
    // The declarator is optional: `[] { }` goes straight from the introducer to the body.
    return firstOf(lambda_introducer, lambda_declarator, statement);
}

unsigned LambdaExpressionAST::lastToken() const
{
    return lastOf(statement, lambda_declarator, lambda_introducer);
}

unsigned LambdaIntroducerAST::firstToken() const
{
    return firstOf(open_bracket_token, lambda_capture, close_bracket_token);
}

unsigned LambdaIntroducerAST::lastToken() const
{
    return lastOf(close_bracket_token, lambda_capture, open_bracket_token);
}

unsigned LinkageBodyAST::firstToken() const
{
    return firstOf(open_brace_token, declaration_list, close_brace_token);
}

unsigned LinkageBodyAST::lastToken() const
{
    return lastOf(close_brace_token, declaration_list, open_brace_token);
}

unsigned LinkageSpecificationAST::firstToken() const
{
    return firstOf(extern_token, extern_type_token, declaration);
}

unsigned LinkageSpecificationAST::lastToken() const
{
    return lastOf(declaration, extern_type_token, extern_token);
}

unsigned MemInitializerAST::firstToken() const
{
    return firstOf(name, expression);
}

unsigned MemInitializerAST::lastToken() const
{
    return lastOf(expression, name);
}

unsigned MemberAccessAST::firstToken() const
{
    return postfixFirstToken(this);
}

unsigned MemberAccessAST::lastToken() const
{
    return lastOf(member_name, template_token, access_token, base_expression);
}

unsigned NamedTypeSpecifierAST::firstToken() const
{
    return firstOf(name);
}

unsigned NamedTypeSpecifierAST::lastToken() const
{
    return lastOf(name);
}

unsigned NamespaceAST::firstToken() const
{
    // `inline` comes first when present, and an unnamed namespace has no identifier token. The
    // braces and the declarations between them lie in the linkage body, which gives the end.
    return firstOf(inline_token, namespace_token, identifier_token, attribute_list, linkage_body);
}

unsigned NamespaceAST::lastToken() const
{
    return lastOf(linkage_body, attribute_list, identifier_token, namespace_token, inline_token);
}

unsigned NamespaceAliasDefinitionAST::firstToken() const
{
    return firstOf(namespace_token, namespace_name_token, assign_token, name, semicolon_token);
}

unsigned NamespaceAliasDefinitionAST::lastToken() const
{
    return lastOf(semicolon_token, name, assign_token, namespace_name_token, namespace_token);
}

unsigned NestedDeclaratorAST::firstToken() const
{
    return firstOf(open_paren_token, declarator, close_paren_token);
}

unsigned NestedDeclaratorAST::lastToken() const
{
    return lastOf(close_paren_token, declarator, open_paren_token);
}

unsigned NestedExpressionAST::firstToken() const
{
    return firstOf(open_paren_token, expression, close_paren_token);
}

unsigned NestedExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token);
}

unsigned NestedNameSpecifierAST::firstToken() const
{
    // The qualifier is either a name, as in `A::`, or a decltype, as in `decltype(x)::`. The `::`
    // that follows belongs to this node, so `A::` at tokens 3 and 4 ends at 5.
    return firstOf(class_or_namespace_name, decltype_specifier, scope_token);
}

unsigned NestedNameSpecifierAST::lastToken() const
{
    return lastOf(scope_token, decltype_specifier, class_or_namespace_name);
}

unsigned NewArrayDeclaratorAST::firstToken() const
{
    return firstOf(open_bracket_token, expression, close_bracket_token);
}

unsigned NewArrayDeclaratorAST::lastToken() const
{
    return lastOf(close_bracket_token, expression, open_bracket_token);
}

unsigned NewExpressionAST::firstToken() const
{
    // The type is written in one of two ways: `new (T)` uses type_id with its parentheses, and
    // `new T` uses new_type_id. A placement argument precedes either form and the initializer
    // follows it.
    return firstOf(scope_token, new_token, new_placement, open_paren_token, type_id,
                   close_paren_token, new_type_id, new_initializer);
}

unsigned NewExpressionAST::lastToken() const
{
    return lastOf(new_initializer, new_type_id, close_paren_token, type_id, open_paren_token,
                  new_placement, new_token, scope_token);
}

unsigned NewTypeIdAST::firstToken() const
{
    return firstOf(type_specifier_list, ptr_operator_list, new_array_declarator_list);
}

unsigned NewTypeIdAST::lastToken() const
{
    return lastOf(new_array_declarator_list, ptr_operator_list, type_specifier_list);
}

unsigned NoExceptOperatorExpressionAST::firstToken() const
{
    return firstOf(noexcept_token, expression);
}

unsigned NoExceptOperatorExpressionAST::lastToken() const
{
    return lastOf(expression, noexcept_token);
}

unsigned NoExceptSpecificationAST::firstToken() const
{
    return firstOf(noexcept_token, open_paren_token, expression, close_paren_token);
}

unsigned NoExceptSpecificationAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, noexcept_token);
}

unsigned NumericLiteralAST::firstToken() const
{
    return firstOf(literal_token);
}

unsigned NumericLiteralAST::lastToken() const
{
    return lastOf(literal_token);
}

unsigned OperatorAST::firstToken() const
{
    // The open and close tokens serve operators written with brackets. `new[]` takes all three
    // fields in this order, while `+` needs the operator token alone.
    return firstOf(operator_token, open_token, close_token);
}

unsigned OperatorAST::lastToken() const
{
    return lastOf(close_token, open_token, operator_token);
}

unsigned OperatorFunctionIdAST::firstToken() const
{
    return firstOf(operator_token, op);
}

unsigned OperatorFunctionIdAST::lastToken() const
{
    return lastOf(op, operator_token);
}

unsigned ParameterDeclarationAST::firstToken() const
{
    return firstOf(type_specifier_list, declarator, assign_token, expression);
}

unsigned ParameterDeclarationAST::lastToken() const
{
    return lastOf(expression, assign_token, declarator, type_specifier_list);
}

unsigned ParameterDeclarationClauseAST::firstToken() const
{
    // In `(int a, ...)` the ellipsis ends the clause; the parentheses belong to the declarator
    // around it. A clause may consist of the ellipsis alone.
    return firstOf(parameter_declaration_list, ellipsis_token);
}

unsigned ParameterDeclarationClauseAST::lastToken() const
{
    return lastOf(ellipsis_token, parameter_declaration_list);
}

unsigned PointerAST::firstToken() const
{
    return firstOf(star_token, cv_qualifier_list);
}

unsigned PointerAST::lastToken() const
{
    return lastOf(cv_qualifier_list, star_token);
}

unsigned PointerLiteralAST::firstToken() const
{
    return firstOf(literal_token);
}

unsigned PointerLiteralAST::lastToken() const
{
    return lastOf(literal_token);
}

unsigned PointerToMemberAST::firstToken() const
{
    // The text has the form `::A::B::* const`: the scope qualifiers come before the star, and the
    // cv-qualifiers after it.
    return firstOf(global_scope_token, nested_name_specifier_list, star_token, cv_qualifier_list,
                   trailing_qualifier_token);
}

unsigned PointerToMemberAST::lastToken() const
{
    return lastOf(trailing_qualifier_token, cv_qualifier_list, star_token,
                  nested_name_specifier_list, global_scope_token);
}

unsigned PostIncrDecrAST::firstToken() const
{
    // Although the operator is the node's own token, `i++` starts at `i`, so the start has to come
    // from the base through the shared loop.
    return postfixFirstToken(this);
}

unsigned PostIncrDecrAST::lastToken() const
{
    // For `i++` at tokens 5 and 6 the end is 7; the base answers just when the operator token is
    // absent.
    return lastOf(incr_decr_token, base_expression);
}

unsigned QtEnumDeclarationAST::firstToken() const
{
    return firstOf(enums_token, open_paren_token, enumerator_list, close_paren_token);
}

unsigned QtEnumDeclarationAST::lastToken() const
{
    return lastOf(close_paren_token, enumerator_list, open_paren_token, enums_token);
}

unsigned QtFlagsDeclarationAST::firstToken() const
{
    return firstOf(flags_token, open_paren_token, flag_enums_list, close_paren_token);
}

unsigned QtFlagsDeclarationAST::lastToken() const
{
    return lastOf(close_paren_token, flag_enums_list, open_paren_token, flags_token);
}

unsigned QtInterfaceNameAST::firstToken() const
{
    // An entry of `Q_INTERFACES` can name further interfaces after colons, as in `A:B:C`. The
    // first name starts the entry and the constraint list, if there is one, ends it.
    return firstOf(interface_name, constraint_list);
}

unsigned QtInterfaceNameAST::lastToken() const
{
    return lastOf(constraint_list, interface_name);
}

unsigned QtInterfacesDeclarationAST::firstToken() const
{
    return firstOf(interfaces_token, open_paren_token, interface_name_list, close_paren_token);
}

unsigned QtInterfacesDeclarationAST::lastToken() const
{
    return lastOf(close_paren_token, interface_name_list, open_paren_token, interfaces_token);
}

unsigned QtMemberDeclarationAST::firstToken() const
{
    return firstOf(q_token, open_paren_token, type_id, close_paren_token);
}

unsigned QtMemberDeclarationAST::lastToken() const
{
    return lastOf(close_paren_token, type_id, open_paren_token, q_token);
}

unsigned QtMethodAST::firstToken() const
{
    return firstOf(method_token, open_paren_token, declarator, close_paren_token);
}

unsigned QtMethodAST::lastToken() const
{
    return lastOf(close_paren_token, declarator, open_paren_token, method_token);
}

unsigned QtObjectTagAST::firstToken() const
{
    return firstOf(q_object_token);
}

unsigned QtObjectTagAST::lastToken() const
{
    return lastOf(q_object_token);
}

unsigned QtPrivateSlotAST::firstToken() const
{
    // The first argument of the macro, written like `d_func()`, is held as three plain tokens and
    // not as an expression. The signature of the slot follows the comma.
    return firstOf(private_slot_token, open_paren_token, dptr_token, dptr_open_paren_token,
                   dptr_close_paren_token, comma_token, type_specifier_list, declarator,
                   close_paren_token);
}

unsigned QtPrivateSlotAST::lastToken() const
{
    return lastOf(close_paren_token, declarator, type_specifier_list, comma_token,
                  dptr_close_paren_token, dptr_open_paren_token, dptr_token, open_paren_token,
                  private_slot_token);
}

unsigned QtPropertyDeclarationAST::firstToken() const
{
    // The expression and the comma come before the type for the form that takes a leading
    // private-object argument. In a plain `Q_PROPERTY(int x READ x)` both are absent and the type
    // follows the parenthesis.
    return firstOf(property_specifier_token, open_paren_token, expression, comma_token, type_id,
                   property_name, property_declaration_item_list, close_paren_token);
}

unsigned QtPropertyDeclarationAST::lastToken() const
{
    return lastOf(close_paren_token, property_declaration_item_list, property_name, type_id,
                  comma_token, expression, open_paren_token, property_specifier_token);
}

unsigned QtPropertyDeclarationItemAST::firstToken() const
{
    return firstOf(item_name_token, expression);
}

unsigned QtPropertyDeclarationItemAST::lastToken() const
{
    return lastOf(expression, item_name_token);
}

unsigned QualifiedNameAST::firstToken() const
{
    // A leading `::` starts the name, then the qualifiers, then the last part. Since the
    // unqualified name comes last, lastToken asks it first.
    return firstOf(global_scope_token, nested_name_specifier_list, unqualified_name);
}

unsigned QualifiedNameAST::lastToken() const
{
    return lastOf(unqualified_name, nested_name_specifier_list, global_scope_token);
}

unsigned RangeBasedForStatementAST::firstToken() const
{
    // The colon takes the place of the semicolons in an ordinary for statement: the declaration
    // stands before it and the range expression after it.
    return firstOf(for_token, open_paren_token, type_specifier_list, declarator, colon_token,
                   expression, close_paren_token, statement);
}

unsigned RangeBasedForStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, expression, colon_token, declarator,
                  type_specifier_list, open_paren_token, for_token);
}

unsigned ReferenceAST::firstToken() const
{
    return firstOf(reference_token);
}

unsigned ReferenceAST::lastToken() const
{
    return lastOf(reference_token);
}

unsigned ReturnStatementAST::firstToken() const
{
    return firstOf(return_token, expression, semicolon_token);
}

unsigned ReturnStatementAST::lastToken() const
{
    return lastOf(semicolon_token, expression, return_token);
}

unsigned SimpleDeclarationAST::firstToken() const
{
    // A declaration without declarators, such as `struct A;`, goes from its specifiers straight to
    // the semicolon.
    return firstOf(qt_tag_token, decl_specifier_list, declarator_list, semicolon_token);
}

unsigned SimpleDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, declarator_list, decl_specifier_list, qt_tag_token);
}

unsigned SimpleNameAST::firstToken() const
{
    return firstOf(identifier_token);
}

unsigned SimpleNameAST::lastToken() const
{
    return lastOf(identifier_token);
}

unsigned SimpleSpecifierAST::firstToken() const
{
    return firstOf(specifier_token);
}

unsigned SimpleSpecifierAST::lastToken() const
{
    return lastOf(specifier_token);
}

unsigned SizeofExpressionAST::firstToken() const
{
    // The ellipsis of `sizeof...(Args)` precedes the parenthesis, unlike the ellipsis of a pack
    // expansion. `sizeof x` has no parentheses, and its operand gives the end.
    return firstOf(sizeof_token, ellipsis_token, open_paren_token, expression, close_paren_token);
}

unsigned SizeofExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, ellipsis_token, sizeof_token);
}

unsigned StaticAssertDeclarationAST::firstToken() const
{
    // The comma and the message are optional, as in `static_assert(ok);`, and are passed over when
    // absent.
    return firstOf(static_assert_token, open_paren_token, expression, comma_token, string_literal,
                   close_paren_token, semicolon_token);
}

unsigned StaticAssertDeclarationAST::lastToken() const
{
    return lastOf(semicolon_token, close_paren_token, string_literal, comma_token, expression,
                  open_paren_token, static_assert_token);
}

unsigned StringLiteralAST::firstToken() const
{
    // The first literal carries a token of its own, so the rest of the chain is a fallback and
    // normally is not asked.
    return firstOf(literal_token, next);
}

// Adjacent literals are as many as the text holds: the last one of the chain
// is found by a loop (a literal always answers a last token, so it decides).
unsigned StringLiteralAST::lastToken() const
{
    // For three adjacent literals at tokens 12, 13 and 14 the loop stops at the third and the
    // result is 15. Asking `next` for its lastToken instead would recurse once per literal.
    const StringLiteralAST *lastLiteral = this;
    while (lastLiteral->next)
        lastLiteral = lastLiteral->next;
    return lastOf(lastLiteral->literal_token);
}

unsigned StructuredBindingAST::firstToken() const
{
    return firstOf(open_bracket_token, name_list, close_bracket_token);
}

unsigned StructuredBindingAST::lastToken() const
{
    return lastOf(close_bracket_token, name_list, open_bracket_token);
}

unsigned SwitchStatementAST::firstToken() const
{
    return firstOf(switch_token, open_paren_token, initializer, condition, close_paren_token,
                   statement);
}

unsigned SwitchStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, condition, initializer, open_paren_token,
                  switch_token);
}

unsigned TemplateDeclarationAST::firstToken() const
{
    // The declaration being templated is part of the node, so its end is the end of the whole
    // template. An explicit instantiation such as `template class A<int>;` has no angle brackets,
    // and those fields are passed over.
    return firstOf(export_token, template_token, less_token, template_parameter_list, greater_token,
                   declaration);
}

unsigned TemplateDeclarationAST::lastToken() const
{
    return lastOf(declaration, greater_token, template_parameter_list, less_token, template_token,
                  export_token);
}

unsigned TemplateIdAST::firstToken() const
{
    // The leading token is the `template` of a dependent name, as in `a.template f<int>`;
    // otherwise the identifier starts the node.
    return firstOf(template_token, identifier_token, less_token, template_argument_list,
                   greater_token);
}

unsigned TemplateIdAST::lastToken() const
{
    return lastOf(greater_token, template_argument_list, less_token, identifier_token,
                  template_token);
}

unsigned TemplateTypeParameterAST::firstToken() const
{
    // For `template <typename> class C = D` the inner parameter list precedes the `class` token,
    // and the default argument comes last.
    return firstOf(template_token, less_token, template_parameter_list, greater_token, class_token,
                   ellipsis_token, name, assign_token, type_id);
}

unsigned TemplateTypeParameterAST::lastToken() const
{
    return lastOf(type_id, assign_token, name, ellipsis_token, class_token, greater_token,
                  template_parameter_list, less_token, template_token);
}

unsigned ThisExpressionAST::firstToken() const
{
    return firstOf(this_token);
}

unsigned ThisExpressionAST::lastToken() const
{
    return lastOf(this_token);
}

unsigned ThrowExpressionAST::firstToken() const
{
    return firstOf(throw_token, expression);
}

unsigned ThrowExpressionAST::lastToken() const
{
    return lastOf(expression, throw_token);
}

unsigned TrailingReturnTypeAST::firstToken() const
{
    return firstOf(arrow_token, attribute_list, type_specifier_list, declarator);
}

unsigned TrailingReturnTypeAST::lastToken() const
{
    return lastOf(declarator, type_specifier_list, attribute_list, arrow_token);
}

unsigned TranslationUnitAST::firstToken() const
{
    // The range is that of the declarations alone. A unit without any declaration has no token to
    // report, so both ends are 0.
    return firstOf(declaration_list);
}

unsigned TranslationUnitAST::lastToken() const
{
    return lastOf(declaration_list);
}

unsigned TryBlockStatementAST::firstToken() const
{
    return firstOf(try_token, statement, catch_clause_list);
}

unsigned TryBlockStatementAST::lastToken() const
{
    // The handlers follow the block, so the last of them gives the end; a try block without
    // handlers ends with its statement.
    return lastOf(catch_clause_list, statement, try_token);
}

unsigned TypeConstructorCallAST::firstToken() const
{
    return firstOf(type_specifier_list, expression);
}

unsigned TypeConstructorCallAST::lastToken() const
{
    return lastOf(expression, type_specifier_list);
}

unsigned TypeIdAST::firstToken() const
{
    return firstOf(type_specifier_list, declarator);
}

unsigned TypeIdAST::lastToken() const
{
    return lastOf(declarator, type_specifier_list);
}

unsigned TypeidExpressionAST::firstToken() const
{
    return firstOf(typeid_token, open_paren_token, expression, close_paren_token);
}

unsigned TypeidExpressionAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, typeid_token);
}

unsigned TypenameCallExpressionAST::firstToken() const
{
    return firstOf(typename_token, name, expression);
}

unsigned TypenameCallExpressionAST::lastToken() const
{
    return lastOf(expression, name, typename_token);
}

unsigned TypenameTypeParameterAST::firstToken() const
{
    // In `class... Args` the ellipsis stands between the key and the name, and a default, as in
    // `class T = int`, comes after the name.
    return firstOf(class_key_token, ellipsis_token, name, assign_token, type_id);
}

unsigned TypenameTypeParameterAST::lastToken() const
{
    return lastOf(type_id, assign_token, name, ellipsis_token, class_key_token);
}

unsigned TypeofSpecifierAST::firstToken() const
{
    return firstOf(typeof_token, open_paren_token, expression, close_paren_token);
}

unsigned TypeofSpecifierAST::lastToken() const
{
    return lastOf(close_paren_token, expression, open_paren_token, typeof_token);
}

unsigned UnaryExpressionAST::firstToken() const
{
    return firstOf(unary_op_token, expression);
}

unsigned UnaryExpressionAST::lastToken() const
{
    return lastOf(expression, unary_op_token);
}

unsigned UsingAST::firstToken() const
{
    // `typename` may follow `using`, as in `using typename Base::type;`, and so precedes the name
    // in this list.
    return firstOf(using_token, typename_token, name, semicolon_token);
}

unsigned UsingAST::lastToken() const
{
    return lastOf(semicolon_token, name, typename_token, using_token);
}

unsigned UsingDirectiveAST::firstToken() const
{
    return firstOf(using_token, namespace_token, name, semicolon_token);
}

unsigned UsingDirectiveAST::lastToken() const
{
    return lastOf(semicolon_token, name, namespace_token, using_token);
}

unsigned WhileStatementAST::firstToken() const
{
    // The condition comes before the body, so the body gives the end. A loop cut off after its
    // header ends past the closing parenthesis.
    return firstOf(while_token, open_paren_token, condition, close_paren_token, statement);
}

unsigned WhileStatementAST::lastToken() const
{
    return lastOf(statement, close_paren_token, condition, open_paren_token, while_token);
}

} // namespace CPlusPlus
