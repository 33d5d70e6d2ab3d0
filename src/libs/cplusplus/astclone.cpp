/*
 * Makes deep copies of syntax trees: a clone creates a node in the target pool, takes over the
 * token indexes unchanged and copies the children through cloneNode and cloneList. These helpers
 * call clone again by virtual dispatch, so a copy runs by mutual recursion from the node asked
 * down to its leaves. Postfix chains, left-leaning operator chains and adjacent string literals
 * are copied in loops instead, so their length costs no stack. Within a clone the order of the
 * lines sets the order of nodes in the pool. Missing children and empty lists come out as null.
 */
#include "ast.h"

#include "memorypool.h"

#include <utility>
#include <vector>

// Deep copies into another pool. Tokens are shared with the source, since they
// index the same translation unit; nodes and list cells never are, so the
// source's pool may be reset once the copy is made. Semantic slots stay null
// until the copy is bound again.

namespace CPlusPlus {

namespace {

// No depth limit of the walks here: the parser copies only trees it built
// itself, by a recursion at least as deep and with larger frames (chains it
// reads in a loop are copied in a loop below), and a limit would drop what it
// read, as deeply nested operands past it.
template <typename T>
T *cloneNode(const T *node, MemoryPool *pool)
{
    // The null test lets the clone bodies pass optional children unchecked. Because clone is
    // virtual, a slot typed ExpressionAST gets a copy of the node's real class, and because each
    // class narrows the return type, the result fits T without a cast.
    return node ? node->clone(pool) : nullptr;
}

// One cell per source cell, null values included, appended at the tail.
// A new-expression allocates before it evaluates its initializer, so each
// cell comes before its value and a copy lies in its pool in walk order.
template <typename T>
List<T> *cloneList(const List<T> *list, MemoryPool *pool)
{
    // With two cells x and y, the first copy is stored through tail into this variable and becomes
    // the head; tail then moves to its next, where the copy of y is stored. The last cell's next
    // is not written, so its end mark comes from the constructor of List.
    List<T> *copy = nullptr;
    // Address of the slot that takes the next cell. With it the first cell needs no special case,
    // and appending needs no search for the end.
    List<T> **tail = &copy;
    for (; list; list = list->next) {
        *tail = new (pool) List<T>(cloneNode(list->value, pool));
        // Must follow the store above, since it reads the cell that was just put into the slot.
        tail = &(*tail)->next;
    }
    // Still null for an empty source, so code that tests a list pointer for null gets the same
    // answer on the copy.
    return copy;
}

// The base that a postfix chain «a.f().g()[0]» continues through, or null
// for a node that is no postfix node.
ExpressionAST **postfixBase(ExpressionAST *node)
{
    // Gives the address of the slot rather than the base itself, because clonePostfixChain uses it
    // both ways: to read the base of a source node and to fill the base of a new one. The node
    // must not be null; the caller tests that first.
    if (CallAST *call = node->asCall())
        return &call->base_expression;
    if (ArrayAccessAST *access = node->asArrayAccess())
        return &access->base_expression;
    if (MemberAccessAST *member = node->asMemberAccess())
        return &member->base_expression;
    if (PostIncrDecrAST *increment = node->asPostIncrDecr())
        return &increment->base_expression;
    // Anything else ends the chain. A name or a parenthesised expression is thus a base that is
    // cloned whole.
    return nullptr;
}

// A postfix node with its tokens and no children.
ExpressionAST *copyPostfixTokens(ExpressionAST *node, MemoryPool *pool)
{
    // Covers the same four kinds as postfixBase. A further kind has to be added to both functions,
    // and to copyPostfixChildren if it has children besides its base; otherwise it would fall
    // through to the last branch here.
    if (CallAST *call = node->asCall()) {
        auto ast = new (pool) CallAST;
        ast->open_paren_token = call->open_paren_token;
        ast->close_paren_token = call->close_paren_token;
        return ast;
    }
    if (ArrayAccessAST *access = node->asArrayAccess()) {
        auto ast = new (pool) ArrayAccessAST;
        ast->open_bracket_token = access->open_bracket_token;
        ast->close_bracket_token = access->close_bracket_token;
        return ast;
    }
    if (MemberAccessAST *member = node->asMemberAccess()) {
        auto ast = new (pool) MemberAccessAST;
        ast->access_token = member->access_token;
        ast->template_token = member->template_token;
        return ast;
    }
    // Only a PostIncrDecrAST gets this far: clonePostfixChain calls this function after
    // postfixBase has accepted the node, and the other three kinds have returned above. That is
    // why the result of asPostIncrDecr is used without a test.
    auto ast = new (pool) PostIncrDecrAST;
    ast->incr_decr_token = node->asPostIncrDecr()->incr_decr_token;
    return ast;
}

// The children of a postfix node other than its base.
void copyPostfixChildren(ExpressionAST *node, ExpressionAST *copy, MemoryPool *pool)
{
    // The copy was made from this very node by copyPostfixTokens, so it has the same class and the
    // as-call on it cannot give null. A PostIncrDecrAST matches no branch, as it has nothing to
    // copy besides its token and base.
    if (CallAST *call = node->asCall())
        copy->asCall()->argument_list = cloneList(call->argument_list, pool);
    else if (ArrayAccessAST *access = node->asArrayAccess())
        copy->asArrayAccess()->index_expression = cloneNode(access->index_expression, pool);
    else if (MemberAccessAST *member = node->asMemberAccess())
        copy->asMemberAccess()->member_name = cloneNode(member->member_name, pool);
}

// The parser reads a postfix chain in a loop, however long: it is copied in
// a loop too, in walk order: the nodes from the outermost in, the innermost
// base, then the other children from the innermost node out.
template <typename T>
T *clonePostfixChain(const T *outermost, MemoryPool *pool)
{
    // Pairs of source node and copy, outermost first. «a.f().g()[0]» gives five: the access «[0]»,
    // the call of g, «.g», the call of f and «.f». The name «a» is left over as the base.
    std::vector<std::pair<ExpressionAST *, ExpressionAST *>> spine;
    // postfixBase takes a non-const pointer, hence the cast. The source is only read through it;
    // all writes go to the copies.
    ExpressionAST *source = const_cast<T *>(outermost);
    // The base slot of the previous copy, waiting for the next node inwards. It is null just for
    // the outermost node, which has no parent in the chain and is the result instead.
    ExpressionAST **link = nullptr;
    // Runs at least once, since the callers pass a node of one of the four kinds. The code after
    // the loop depends on that: link is then set and spine is not empty. A null base also ends the
    // loop and is copied as null.
    while (source && postfixBase(source)) {
        ExpressionAST *copy = copyPostfixTokens(source, pool);
        if (link)
            *link = copy;
        // Points into the new node, so the next round, or the clone of the innermost base after
        // the loop, completes the copy and leaves the source as it is.
        link = postfixBase(copy);
        spine.emplace_back(source, copy);
        source = *postfixBase(source);
    }
    *link = cloneNode(source, pool);
    // Backwards through the spine, because the innermost node stands first in the text. In
    // «a.f().g()[0]» this copies «f», the arguments of its call, «g», the arguments of its call
    // and then «0». A chain inside an argument starts a walk of its own through cloneNode.
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        copyPostfixChildren(it->first, it->second, pool);
    // The front pair holds the copy of outermost itself, which has class T, so the downcast is
    // valid.
    return static_cast<T *>(spine.front().second);
}

} // namespace

AccessDeclarationAST *AccessDeclarationAST::clone(MemoryPool *pool) const
{
    // The usual form of a clone: a node with default fields, then one assignment per field. A
    // field left out here would silently stay 0 or null in the copy. slots_token is what separates
    // «public slots:» from «public:».
    auto ast = new (pool) AccessDeclarationAST;
    ast->access_specifier_token = access_specifier_token;
    ast->slots_token = slots_token;
    ast->colon_token = colon_token;
    return ast;
}

AliasDeclarationAST *AliasDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) AliasDeclarationAST;
    ast->using_token = using_token;
    // Allocated when this line runs, so after its parent and before type_id. Moving the lines
    // would change the order of nodes in the pool, though not the tree.
    ast->name = cloneNode(name, pool);
    ast->assign_token = assign_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

AlignmentSpecifierAST *AlignmentSpecifierAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) AlignmentSpecifierAST;
    ast->alignas_token = alignas_token;
    ast->open_paren_token = open_paren_token;
    // One slot serves both «alignas(8)» and «alignas(double)». cloneNode keeps the real class of
    // the argument, so no case distinction is needed.
    ast->argument = cloneNode(argument, pool);
    ast->ellipsis_token = ellipsis_token;
    ast->close_paren_token = close_paren_token;
    return ast;
}

AlignofExpressionAST *AlignofExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) AlignofExpressionAST;
    ast->alignof_token = alignof_token;
    ast->open_paren_token = open_paren_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

AnonymousNameAST *AnonymousNameAST::clone(MemoryPool *pool) const
{
    // There is no identifier to copy, so the token of the keyword is all that places the unnamed
    // entity in the source.
    auto ast = new (pool) AnonymousNameAST;
    ast->class_token = class_token;
    return ast;
}

ArrayAccessAST *ArrayAccessAST::clone(MemoryPool *pool) const
{
    // The copy starts at this node and goes inwards. Nodes of the chain that lie further out are
    // not reached, since the walk follows base slots only.
    return clonePostfixChain(this, pool);
}

ArrayDeclaratorAST *ArrayDeclaratorAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ArrayDeclaratorAST;
    ast->open_bracket_token = open_bracket_token;
    // Null for «int a[]», where the two bracket tokens alone show that there is an array.
    ast->size_expression = cloneNode(size_expression, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

ArrayInitializerAST *ArrayInitializerAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ArrayInitializerAST;
    ast->open_brace_token = open_brace_token;
    ast->expression_list = cloneList(expression_list, pool);
    ast->close_brace_token = close_brace_token;
    return ast;
}

AsmDefinitionAST *AsmDefinitionAST::clone(MemoryPool *pool) const
{
    // Tokens only: what stands between the parentheses has no child node here. In the copy, too,
    // it can be found only as the tokens between the two parenthesis indexes.
    auto ast = new (pool) AsmDefinitionAST;
    ast->asm_token = asm_token;
    ast->volatile_token = volatile_token;
    ast->open_paren_token = open_paren_token;
    ast->close_paren_token = close_paren_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

BaseSpecifierAST *BaseSpecifierAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) BaseSpecifierAST;
    ast->virtual_token = virtual_token;
    ast->access_specifier_token = access_specifier_token;
    ast->name = cloneNode(name, pool);
    // Set when the base is a pack expansion, as in «struct S : Bases...», and 0 for an ordinary
    // base.
    ast->ellipsis_token = ellipsis_token;
    return ast;
}

// A left-leaning chain «a + b + c ...» is no nesting (the parser reads it in
// a loop and keeps every operator), so it is copied in a loop too, in walk
// order: the operators from the outermost in, the first operand, then the
// right operands from the innermost out.
BinaryExpressionAST *BinaryExpressionAST::clone(MemoryPool *pool) const
{
    // Each operator node with its copy, outermost first. In «a + b + c» the second «+» is the
    // outer node and has the first «+» as its left side, so spine gets two entries in that order.
    std::vector<std::pair<const BinaryExpressionAST *, BinaryExpressionAST *>> spine;
    // Starting at this node guarantees at least one entry, which the calls of back and front below
    // need.
    for (const BinaryExpressionAST *source = this; source;) {
        auto ast = new (pool) BinaryExpressionAST;
        ast->operator_token = source->operator_token;
        // The outermost copy has no parent here and becomes the result. Each later one is hung in
        // as the left side of the copy made one round earlier, which is still the last entry
        // because the new pair is added afterwards.
        if (!spine.empty())
            spine.back().second->left_expression = ast;
        spine.emplace_back(source, ast);
        // Just a direct operator node continues the loop. In «(a + b) + c» the left side is a
        // NestedExpressionAST, so the loop ends there and the parenthesised part is copied by
        // cloneNode.
        ExpressionAST *left = source->left_expression;
        source = left ? left->asBinaryExpression() : nullptr;
    }
    // The first operand of the chain, «a» in «a + b + c». It is cloned ahead of the right sides
    // because it stands before them in the text; a missing operand stays null.
    spine.back().second->left_expression = cloneNode(spine.back().first->left_expression, pool);
    // For «a + b + c» this copies «b» and then «c». A right side that is itself an operator, as in
    // «a = b = c», goes through cloneNode and so takes one level of recursion per operator.
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        it->second->right_expression = cloneNode(it->first->right_expression, pool);
    return spine.front().second;
}

BoolLiteralAST *BoolLiteralAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) BoolLiteralAST;
    ast->literal_token = literal_token;
    return ast;
}

BracedInitializerAST *BracedInitializerAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) BracedInitializerAST;
    ast->open_brace_token = open_brace_token;
    ast->expression_list = cloneList(expression_list, pool);
    // The last comma in «{1, 2,}» separates no elements and so belongs to no list cell. Without
    // this index the copy could not tell that form from «{1, 2}».
    ast->trailing_comma_token = trailing_comma_token;
    ast->close_brace_token = close_brace_token;
    return ast;
}

BracketDesignatorAST *BracketDesignatorAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) BracketDesignatorAST;
    ast->open_bracket_token = open_bracket_token;
    ast->index_expression = cloneNode(index_expression, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

BreakStatementAST *BreakStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) BreakStatementAST;
    ast->break_token = break_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

CallAST *CallAST::clone(MemoryPool *pool) const
{
    // Arguments wait until the whole spine exists. For «f(x)(y)» both call nodes and «f» are
    // allocated first, then «x», then «y».
    return clonePostfixChain(this, pool);
}

CaptureAST *CaptureAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) CaptureAST;
    // «[&r = x]» fills all four fields. For «[r]» the identifier alone is set, and the others are
    // copied as 0 and null.
    ast->amp_token = amp_token;
    ast->identifier = cloneNode(identifier, pool);
    ast->equal_token = equal_token;
    ast->initializer = cloneNode(initializer, pool);
    return ast;
}

CaseStatementAST *CaseStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) CaseStatementAST;
    ast->case_token = case_token;
    ast->expression = cloneNode(expression, pool);
    ast->colon_token = colon_token;
    // Consecutive labels nest through this slot, so copying «case 1: case 2: f();» recurses once
    // per label before it reaches the call.
    ast->statement = cloneNode(statement, pool);
    return ast;
}

CastExpressionAST *CastExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) CastExpressionAST;
    ast->open_paren_token = open_paren_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

CatchClauseAST *CatchClauseAST::clone(MemoryPool *pool) const
{
    // symbol is left out on purpose of the copying rule above: the Block belongs to the binding of
    // the source, and this node needs one of its own.
    auto ast = new (pool) CatchClauseAST;
    ast->catch_token = catch_token;
    ast->open_paren_token = open_paren_token;
    ast->exception_declaration = cloneNode(exception_declaration, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

ClassSpecifierAST *ClassSpecifierAST::clone(MemoryPool *pool) const
{
    // The copy takes in the entire body, member functions and nested classes included, since the
    // member list is cloned in depth. For a class without bases colon_token is 0 and
    // base_clause_list is null.
    auto ast = new (pool) ClassSpecifierAST;
    ast->class_key_token = class_key_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->name = cloneNode(name, pool);
    ast->final_token = final_token;
    ast->colon_token = colon_token;
    ast->base_clause_list = cloneList(base_clause_list, pool);
    ast->ellipsis_token = ellipsis_token;
    ast->open_brace_token = open_brace_token;
    ast->member_specifier_list = cloneList(member_specifier_list, pool);
    ast->close_brace_token = close_brace_token;
    return ast;
}

CompoundExpressionAST *CompoundExpressionAST::clone(MemoryPool *pool) const
{
    // The form «({ ... })», a block used as a value. Here the copying of an expression passes into
    // the statement clones, so a whole block may hang below an operand.
    auto ast = new (pool) CompoundExpressionAST;
    ast->open_paren_token = open_paren_token;
    ast->statement = cloneNode(statement, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

CompoundLiteralAST *CompoundLiteralAST::clone(MemoryPool *pool) const
{
    // Has the shape of a cast up to the closing parenthesis. In «(T){1, 2}» the braces are the
    // initializer child, so no brace tokens are copied here.
    auto ast = new (pool) CompoundLiteralAST;
    ast->open_paren_token = open_paren_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    ast->initializer = cloneNode(initializer, pool);
    return ast;
}

CompoundStatementAST *CompoundStatementAST::clone(MemoryPool *pool) const
{
    // The block's symbol stays null in the copy. An empty block yields a null list, and the brace
    // tokens still give its extent.
    auto ast = new (pool) CompoundStatementAST;
    ast->open_brace_token = open_brace_token;
    ast->statement_list = cloneList(statement_list, pool);
    ast->close_brace_token = close_brace_token;
    return ast;
}

ConditionAST *ConditionAST::clone(MemoryPool *pool) const
{
    // For a condition that declares a variable, as in «if (T *p = next())». The initial value is
    // not missing: it sits in the declarator, which has its own initializer slot.
    auto ast = new (pool) ConditionAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    return ast;
}

ConditionalExpressionAST *ConditionalExpressionAST::clone(MemoryPool *pool) const
{
    // Further conditionals usually hang on the right: «a ? b : c ? d : e» has the second one in
    // right_expression. They are copied by recursion, one level each, and not by a loop as in
    // BinaryExpressionAST.
    auto ast = new (pool) ConditionalExpressionAST;
    ast->condition = cloneNode(condition, pool);
    ast->question_token = question_token;
    ast->left_expression = cloneNode(left_expression, pool);
    ast->colon_token = colon_token;
    ast->right_expression = cloneNode(right_expression, pool);
    return ast;
}

ContinueStatementAST *ContinueStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ContinueStatementAST;
    ast->continue_token = continue_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

ConversionFunctionIdAST *ConversionFunctionIdAST::clone(MemoryPool *pool) const
{
    // In «operator char *()» the type word is in the first list and the star in ptr_operator_list.
    // Both are needed, or the copy would name a conversion to another type.
    auto ast = new (pool) ConversionFunctionIdAST;
    ast->operator_token = operator_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->ptr_operator_list = cloneList(ptr_operator_list, pool);
    return ast;
}

CppCastExpressionAST *CppCastExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) CppCastExpressionAST;
    // The named casts share one node shape, so this token is the sole difference between, say,
    // «static_cast» and «const_cast».
    ast->cast_token = cast_token;
    ast->less_token = less_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->greater_token = greater_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

CtorInitializerAST *CtorInitializerAST::clone(MemoryPool *pool) const
{
    // Initializers keep their written order in the list, even where C++ runs them in the order of
    // the members' declaration.
    auto ast = new (pool) CtorInitializerAST;
    ast->colon_token = colon_token;
    ast->member_initializer_list = cloneList(member_initializer_list, pool);
    ast->ellipsis_token = ellipsis_token;
    return ast;
}

DeclarationStatementAST *DeclarationStatementAST::clone(MemoryPool *pool) const
{
    // No semicolon is copied here, because it belongs to the declaration below.
    auto ast = new (pool) DeclarationStatementAST;
    ast->declaration = cloneNode(declaration, pool);
    return ast;
}

DeclaratorAST *DeclaratorAST::clone(MemoryPool *pool) const
{
    // For «*a[3] = x» the star goes to ptr_operator_list, «a» to core_declarator, «[3]» to
    // postfix_declarator_list and «x» to initializer, with assign_token set. For «a{1}» there is
    // an initializer but assign_token is 0, so the two fields are not tested as one.
    auto ast = new (pool) DeclaratorAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->ptr_operator_list = cloneList(ptr_operator_list, pool);
    ast->core_declarator = cloneNode(core_declarator, pool);
    ast->postfix_declarator_list = cloneList(postfix_declarator_list, pool);
    ast->post_attribute_list = cloneList(post_attribute_list, pool);
    ast->assign_token = assign_token;
    ast->initializer = cloneNode(initializer, pool);
    return ast;
}

DeclaratorIdAST *DeclaratorIdAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) DeclaratorIdAST;
    ast->ellipsis_token = ellipsis_token;
    ast->name = cloneNode(name, pool);
    return ast;
}

DecltypeSpecifierAST *DecltypeSpecifierAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) DecltypeSpecifierAST;
    ast->decltype_token = decltype_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

DeleteExpressionAST *DeleteExpressionAST::clone(MemoryPool *pool) const
{
    // The bracket tokens are the sole mark of «delete[] p»; at 0 they mean plain «delete p».
    // scope_token does the same for a leading «::».
    auto ast = new (pool) DeleteExpressionAST;
    ast->scope_token = scope_token;
    ast->delete_token = delete_token;
    ast->open_bracket_token = open_bracket_token;
    ast->close_bracket_token = close_bracket_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

DesignatedInitializerAST *DesignatedInitializerAST::clone(MemoryPool *pool) const
{
    // Designators may be chained: «.a[2] = x» has two cells, a DotDesignatorAST and then a
    // BracketDesignatorAST. Their order is the path to the member, and cloneList keeps it.
    auto ast = new (pool) DesignatedInitializerAST;
    ast->designator_list = cloneList(designator_list, pool);
    ast->assign_token = assign_token;
    ast->initializer = cloneNode(initializer, pool);
    return ast;
}

DestructorNameAST *DestructorNameAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) DestructorNameAST;
    // The class name after the tilde is a child and may be more than an identifier, for instance a
    // template id.
    ast->tilde_token = tilde_token;
    ast->unqualified_name = cloneNode(unqualified_name, pool);
    return ast;
}

DoStatementAST *DoStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) DoStatementAST;
    ast->do_token = do_token;
    ast->statement = cloneNode(statement, pool);
    ast->while_token = while_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

DotDesignatorAST *DotDesignatorAST::clone(MemoryPool *pool) const
{
    // The member is named by a token index and not by a name node, so this copy needs no child.
    auto ast = new (pool) DotDesignatorAST;
    ast->dot_token = dot_token;
    ast->identifier_token = identifier_token;
    return ast;
}

DynamicExceptionSpecificationAST *DynamicExceptionSpecificationAST::clone(MemoryPool *pool) const
{
    // Three forms must stay apart: «throw()» has neither ellipsis nor list, «throw(...)» has
    // ellipsis_token set, and «throw(A, B)» has a list of two cells.
    auto ast = new (pool) DynamicExceptionSpecificationAST;
    ast->throw_token = throw_token;
    ast->open_paren_token = open_paren_token;
    ast->ellipsis_token = ellipsis_token;
    ast->type_id_list = cloneList(type_id_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

ElaboratedTypeSpecifierAST *ElaboratedTypeSpecifierAST::clone(MemoryPool *pool) const
{
    // Names a type as in «struct S» without a body. ClassSpecifierAST is the node that has braces
    // and members.
    auto ast = new (pool) ElaboratedTypeSpecifierAST;
    ast->class_key_token = class_key_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->name = cloneNode(name, pool);
    return ast;
}

EmptyDeclarationAST *EmptyDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) EmptyDeclarationAST;
    ast->semicolon_token = semicolon_token;
    return ast;
}

EnumSpecifierAST *EnumSpecifierAST::clone(MemoryPool *pool) const
{
    // key_token is set for «enum class» or «enum struct». A declaration such as «enum E : int;»
    // has no braces, so open_brace_token and not a null enumerator_list tells it from «enum E :
    // int {}».
    auto ast = new (pool) EnumSpecifierAST;
    ast->enum_token = enum_token;
    ast->key_token = key_token;
    ast->name = cloneNode(name, pool);
    ast->colon_token = colon_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->open_brace_token = open_brace_token;
    ast->enumerator_list = cloneList(enumerator_list, pool);
    ast->trailing_comma_token = trailing_comma_token;
    ast->close_brace_token = close_brace_token;
    return ast;
}

EnumeratorAST *EnumeratorAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) EnumeratorAST;
    // The name is a plain token. assign_token and expression go together: both are unset for an
    // enumerator that takes the value after its predecessor.
    ast->identifier_token = identifier_token;
    ast->assign_token = assign_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

ExceptionDeclarationAST *ExceptionDeclarationAST::clone(MemoryPool *pool) const
{
    // For «catch (...)» ellipsis_token is set, while the specifiers and the declarator are null
    // and are copied as null.
    auto ast = new (pool) ExceptionDeclarationAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->ellipsis_token = ellipsis_token;
    return ast;
}

ExpressionListParenAST *ExpressionListParenAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ExpressionListParenAST;
    ast->open_paren_token = open_paren_token;
    ast->expression_list = cloneList(expression_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

ExpressionOrDeclarationStatementAST *ExpressionOrDeclarationStatementAST::clone(
    MemoryPool *pool) const
{
    // Each reading gets its own subtree, so a source token can be named by nodes in both. Neither
    // reading is preferred here; the copy stays as undecided as the source.
    auto ast = new (pool) ExpressionOrDeclarationStatementAST;
    ast->expression = cloneNode(expression, pool);
    ast->declaration = cloneNode(declaration, pool);
    return ast;
}

ExpressionStatementAST *ExpressionStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ExpressionStatementAST;
    ast->expression = cloneNode(expression, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

FoldExpressionAST *FoldExpressionAST::clone(MemoryPool *pool) const
{
    // A unary fold has one operand: «(args + ...)» fills left_expression, «(... + args)»
    // right_expression, and the other is null. A binary fold such as «(0 + ... + args)» fills both
    // and has second_operator_token set.
    auto ast = new (pool) FoldExpressionAST;
    ast->open_paren_token = open_paren_token;
    ast->left_expression = cloneNode(left_expression, pool);
    ast->operator_token = operator_token;
    ast->ellipsis_token = ellipsis_token;
    ast->second_operator_token = second_operator_token;
    ast->right_expression = cloneNode(right_expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

ForStatementAST *ForStatementAST::clone(MemoryPool *pool) const
{
    // The first semicolon is copied inside the initializer statement and the second as
    // semicolon_token. In «for (;;)» condition and expression are null. The node's symbol is not
    // copied.
    auto ast = new (pool) ForStatementAST;
    ast->for_token = for_token;
    ast->open_paren_token = open_paren_token;
    ast->initializer = cloneNode(initializer, pool);
    ast->condition = cloneNode(condition, pool);
    ast->semicolon_token = semicolon_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

ForeachStatementAST *ForeachStatementAST::clone(MemoryPool *pool) const
{
    // One of two forms is in use: specifiers and declarator for a new variable, or initializer for
    // an existing one. All three slots are cloned without asking which, since the unused ones are
    // null. symbol stays null.
    auto ast = new (pool) ForeachStatementAST;
    ast->foreach_token = foreach_token;
    ast->open_paren_token = open_paren_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->initializer = cloneNode(initializer, pool);
    ast->comma_token = comma_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

FunctionDeclaratorAST *FunctionDeclaratorAST::clone(MemoryPool *pool) const
{
    // Copies what follows the declared name, from the parameters to a trailing return type. The
    // lines keep source order, so a qualifier such as «const» is allocated before the exception
    // specification.
    auto ast = new (pool) FunctionDeclaratorAST;
    ast->open_paren_token = open_paren_token;
    ast->parameter_declaration_clause = cloneNode(parameter_declaration_clause, pool);
    ast->close_paren_token = close_paren_token;
    ast->cv_qualifier_list = cloneList(cv_qualifier_list, pool);
    ast->ref_qualifier_token = ref_qualifier_token;
    ast->exception_specification = cloneNode(exception_specification, pool);
    ast->trailing_return_type = cloneNode(trailing_return_type, pool);
    ast->direct_initializer = cloneNode(direct_initializer, pool);
    return ast;
}

FunctionDefinitionAST *FunctionDefinitionAST::clone(MemoryPool *pool) const
{
    // A definition has a single declarator, unlike SimpleDeclarationAST with its list.
    // ctor_initializer is null for anything but a constructor with a «: member(value)» part.
    auto ast = new (pool) FunctionDefinitionAST;
    ast->qt_tag_token = qt_tag_token;
    ast->decl_specifier_list = cloneList(decl_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->ctor_initializer = cloneNode(ctor_initializer, pool);
    ast->function_body = cloneNode(function_body, pool);
    return ast;
}

GnuAttributeAST *GnuAttributeAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) GnuAttributeAST;
    ast->identifier_token = identifier_token;
    ast->open_paren_token = open_paren_token;
    // In «format(printf, 1, 2)» the first argument is a bare word kept as a token, and
    // expression_list holds just «1» and «2». A walk of the list alone would miss the word.
    ast->identifier_argument_token = identifier_argument_token;
    ast->expression_list = cloneList(expression_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

GnuAttributeSpecifierAST *GnuAttributeSpecifierAST::clone(MemoryPool *pool) const
{
    // GNU attributes have double parentheses, «__attribute__((a, b))», so two opening and two
    // closing tokens are copied. The second of each pair is the one later in the text.
    auto ast = new (pool) GnuAttributeSpecifierAST;
    ast->attribute_token = attribute_token;
    ast->first_open_paren_token = first_open_paren_token;
    ast->second_open_paren_token = second_open_paren_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->first_close_paren_token = first_close_paren_token;
    ast->second_close_paren_token = second_close_paren_token;
    return ast;
}

GotoStatementAST *GotoStatementAST::clone(MemoryPool *pool) const
{
    // A leaf made of tokens. The label is found by name, so the copy has no pointer back into the
    // source tree.
    auto ast = new (pool) GotoStatementAST;
    ast->goto_token = goto_token;
    ast->identifier_token = identifier_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

IdExpressionAST *IdExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) IdExpressionAST;
    ast->name = cloneNode(name, pool);
    return ast;
}

IfStatementAST *IfStatementAST::clone(MemoryPool *pool) const
{
    // Without an else branch else_token is 0 and else_statement null. An «else if» chain is copied
    // by recursion through else_statement, one level per condition. symbol is not taken over.
    auto ast = new (pool) IfStatementAST;
    ast->if_token = if_token;
    ast->constexpr_token = constexpr_token;
    ast->open_paren_token = open_paren_token;
    ast->initializer = cloneNode(initializer, pool);
    ast->condition = cloneNode(condition, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    ast->else_token = else_token;
    ast->else_statement = cloneNode(else_statement, pool);
    return ast;
}

LabeledStatementAST *LabeledStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) LabeledStatementAST;
    ast->label_token = label_token;
    ast->colon_token = colon_token;
    // Several labels before one statement nest here, as the case labels do, and are copied by
    // recursion.
    ast->statement = cloneNode(statement, pool);
    return ast;
}

LambdaCaptureAST *LambdaCaptureAST::clone(MemoryPool *pool) const
{
    // «[=]» and «[&]» give a default_capture_token and a null list; «[&, x]» gives both the token
    // and one cell.
    auto ast = new (pool) LambdaCaptureAST;
    ast->default_capture_token = default_capture_token;
    ast->capture_list = cloneList(capture_list, pool);
    return ast;
}

LambdaDeclaratorAST *LambdaDeclaratorAST::clone(MemoryPool *pool) const
{
    // mutable_token is 0 unless the keyword was written. It has to be carried over, since without
    // it the call operator of the lambda is const.
    auto ast = new (pool) LambdaDeclaratorAST;
    ast->open_paren_token = open_paren_token;
    ast->parameter_declaration_clause = cloneNode(parameter_declaration_clause, pool);
    ast->close_paren_token = close_paren_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->mutable_token = mutable_token;
    ast->exception_specification = cloneNode(exception_specification, pool);
    ast->trailing_return_type = cloneNode(trailing_return_type, pool);
    return ast;
}

LambdaExpressionAST *LambdaExpressionAST::clone(MemoryPool *pool) const
{
    // lambda_declarator is null for the short form «[] { ... }». The introducer and the body are
    // copied as separate children, so captures come before the statements that use them.
    auto ast = new (pool) LambdaExpressionAST;
    ast->lambda_introducer = cloneNode(lambda_introducer, pool);
    ast->lambda_declarator = cloneNode(lambda_declarator, pool);
    ast->statement = cloneNode(statement, pool);
    return ast;
}

LambdaIntroducerAST *LambdaIntroducerAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) LambdaIntroducerAST;
    ast->open_bracket_token = open_bracket_token;
    ast->lambda_capture = cloneNode(lambda_capture, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

LinkageBodyAST *LinkageBodyAST::clone(MemoryPool *pool) const
{
    // The braces belong to this node and not to its parents, so «namespace N { }» and «extern "C"
    // { }» can both hold one as a child.
    auto ast = new (pool) LinkageBodyAST;
    ast->open_brace_token = open_brace_token;
    ast->declaration_list = cloneList(declaration_list, pool);
    ast->close_brace_token = close_brace_token;
    return ast;
}

LinkageSpecificationAST *LinkageSpecificationAST::clone(MemoryPool *pool) const
{
    // In «extern "C" int f();» the child is that one declaration; in the braced form it is a
    // LinkageBodyAST. cloneNode keeps the real class, so both take the same line.
    auto ast = new (pool) LinkageSpecificationAST;
    ast->extern_token = extern_token;
    ast->extern_type_token = extern_type_token;
    ast->declaration = cloneNode(declaration, pool);
    return ast;
}

MemInitializerAST *MemInitializerAST::clone(MemoryPool *pool) const
{
    // Has no parentheses or braces of its own: the expression child carries them, so that «m(1)»
    // and «m{1}» differ by the class of that child.
    auto ast = new (pool) MemInitializerAST;
    ast->name = cloneNode(name, pool);
    ast->expression = cloneNode(expression, pool);
    return ast;
}

MemberAccessAST *MemberAccessAST::clone(MemoryPool *pool) const
{
    // access_token, copied with the spine, is the sole difference between «.» and «->». The member
    // name follows after the base has been copied.
    return clonePostfixChain(this, pool);
}

NamedTypeSpecifierAST *NamedTypeSpecifierAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) NamedTypeSpecifierAST;
    ast->name = cloneNode(name, pool);
    return ast;
}

NamespaceAST *NamespaceAST::clone(MemoryPool *pool) const
{
    // For an unnamed namespace identifier_token is 0. The attributes stand between name and body
    // and are copied in that place.
    auto ast = new (pool) NamespaceAST;
    ast->inline_token = inline_token;
    ast->namespace_token = namespace_token;
    ast->identifier_token = identifier_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->linkage_body = cloneNode(linkage_body, pool);
    return ast;
}

NamespaceAliasDefinitionAST *NamespaceAliasDefinitionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) NamespaceAliasDefinitionAST;
    ast->namespace_token = namespace_token;
    // The new name is a mere token, while the target is a name node, because «namespace a = b::c;»
    // allows a qualified name on the right side alone.
    ast->namespace_name_token = namespace_name_token;
    ast->assign_token = assign_token;
    ast->name = cloneNode(name, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

NestedDeclaratorAST *NestedDeclaratorAST::clone(MemoryPool *pool) const
{
    // The parentheses change the meaning and so need a node: «(*f)(int)» declares a pointer to a
    // function, «*f(int)» a function that returns a pointer.
    auto ast = new (pool) NestedDeclaratorAST;
    ast->open_paren_token = open_paren_token;
    ast->declarator = cloneNode(declarator, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

NestedExpressionAST *NestedExpressionAST::clone(MemoryPool *pool) const
{
    // Parentheses in an expression are kept as a node. This also stops the loop in
    // BinaryExpressionAST::clone at a parenthesised left operand.
    auto ast = new (pool) NestedExpressionAST;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

NestedNameSpecifierAST *NestedNameSpecifierAST::clone(MemoryPool *pool) const
{
    // One step before a «::». It is named either by class_or_namespace_name or by «decltype(x)»;
    // the slot that does not apply is null and stays so.
    auto ast = new (pool) NestedNameSpecifierAST;
    ast->class_or_namespace_name = cloneNode(class_or_namespace_name, pool);
    ast->decltype_specifier = cloneNode(decltype_specifier, pool);
    ast->scope_token = scope_token;
    return ast;
}

NewArrayDeclaratorAST *NewArrayDeclaratorAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) NewArrayDeclaratorAST;
    ast->open_bracket_token = open_bracket_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

NewExpressionAST *NewExpressionAST::clone(MemoryPool *pool) const
{
    // The type stands in one of two slots: type_id in «new (T)», with the parentheses copied here,
    // or new_type_id in «new T». The parentheses of a placement belong to the new_placement child,
    // not to open_paren_token.
    auto ast = new (pool) NewExpressionAST;
    ast->scope_token = scope_token;
    ast->new_token = new_token;
    ast->new_placement = cloneNode(new_placement, pool);
    ast->open_paren_token = open_paren_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    ast->new_type_id = cloneNode(new_type_id, pool);
    ast->new_initializer = cloneNode(new_initializer, pool);
    return ast;
}

NewTypeIdAST *NewTypeIdAST::clone(MemoryPool *pool) const
{
    // In «new T *[n][3]» the star is in ptr_operator_list and the two dimensions are cells of the
    // last list, in the written order. Swapped dimensions would mean another type.
    auto ast = new (pool) NewTypeIdAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->ptr_operator_list = cloneList(ptr_operator_list, pool);
    ast->new_array_declarator_list = cloneList(new_array_declarator_list, pool);
    return ast;
}

NoExceptOperatorExpressionAST *NoExceptOperatorExpressionAST::clone(MemoryPool *pool) const
{
    // The operator «noexcept(x)», which yields a value. It has no parenthesis tokens of its own,
    // unlike NoExceptSpecificationAST below.
    auto ast = new (pool) NoExceptOperatorExpressionAST;
    ast->noexcept_token = noexcept_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

NoExceptSpecificationAST *NoExceptSpecificationAST::clone(MemoryPool *pool) const
{
    // A bare «noexcept» has both parentheses at 0 and a null expression, and «noexcept(false)» has
    // all of them set. The copy must keep the two apart, as they mean opposite things.
    auto ast = new (pool) NoExceptSpecificationAST;
    ast->noexcept_token = noexcept_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

NumericLiteralAST *NumericLiteralAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) NumericLiteralAST;
    ast->literal_token = literal_token;
    return ast;
}

ObjCClassDeclarationAST *ObjCClassDeclarationAST::clone(MemoryPool *pool) const
{
    // One node for both «@interface» and «@implementation», told apart by which of the two tokens
    // is set. A category has its name in parentheses, and a superclass follows a colon; the parts
    // that do not apply stay 0 or null.
    auto ast = new (pool) ObjCClassDeclarationAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->interface_token = interface_token;
    ast->implementation_token = implementation_token;
    ast->class_name = cloneNode(class_name, pool);
    ast->open_paren_token = open_paren_token;
    ast->category_name = cloneNode(category_name, pool);
    ast->close_paren_token = close_paren_token;
    ast->colon_token = colon_token;
    ast->superclass = cloneNode(superclass, pool);
    ast->protocol_refs = cloneNode(protocol_refs, pool);
    ast->instance_variables = cloneNode(instance_variables, pool);
    ast->member_declaration_list = cloneList(member_declaration_list, pool);
    ast->end_token = end_token;
    return ast;
}

ObjCClassForwardDeclarationAST *ObjCClassForwardDeclarationAST::clone(MemoryPool *pool) const
{
    // «@class A, B;» is one node with two cells in identifier_list.
    auto ast = new (pool) ObjCClassForwardDeclarationAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->class_token = class_token;
    ast->identifier_list = cloneList(identifier_list, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

ObjCDynamicPropertiesDeclarationAST *ObjCDynamicPropertiesDeclarationAST::clone(
    MemoryPool *pool) const
{
    // The names after «@dynamic» form a list, so one declaration may cover several properties and
    // is copied as one node.
    auto ast = new (pool) ObjCDynamicPropertiesDeclarationAST;
    ast->dynamic_token = dynamic_token;
    ast->property_identifier_list = cloneList(property_identifier_list, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

ObjCEncodeExpressionAST *ObjCEncodeExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCEncodeExpressionAST;
    ast->encode_token = encode_token;
    ast->type_name = cloneNode(type_name, pool);
    return ast;
}

ObjCFastEnumerationAST *ObjCFastEnumerationAST::clone(MemoryPool *pool) const
{
    // Like ForeachStatementAST it has a pair of slots for a declared variable and initializer for
    // an existing one. Here the word «in» takes the place of the comma.
    auto ast = new (pool) ObjCFastEnumerationAST;
    ast->for_token = for_token;
    ast->open_paren_token = open_paren_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->initializer = cloneNode(initializer, pool);
    ast->in_token = in_token;
    ast->collection_expression = cloneNode(collection_expression, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

ObjCInstanceVariablesDeclarationAST *ObjCInstanceVariablesDeclarationAST::clone(
    MemoryPool *pool) const
{
    // Holds the braces of the variable block, so a null instance_variables in the class node means
    // no block at all, and a null list here means an empty one.
    auto ast = new (pool) ObjCInstanceVariablesDeclarationAST;
    ast->open_brace_token = open_brace_token;
    ast->instance_variable_list = cloneList(instance_variable_list, pool);
    ast->close_brace_token = close_brace_token;
    return ast;
}

ObjCMessageArgumentAST *ObjCMessageArgumentAST::clone(MemoryPool *pool) const
{
    // A wrapper around one argument value, with no token. The selector words it belongs to are not
    // reached from here but from the selector of the message.
    auto ast = new (pool) ObjCMessageArgumentAST;
    ast->parameter_value_expression = cloneNode(parameter_value_expression, pool);
    return ast;
}

ObjCMessageArgumentDeclarationAST *ObjCMessageArgumentDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCMessageArgumentDeclarationAST;
    ast->type_name = cloneNode(type_name, pool);
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->param_name = cloneNode(param_name, pool);
    return ast;
}

ObjCMessageExpressionAST *ObjCMessageExpressionAST::clone(MemoryPool *pool) const
{
    // «[obj put:x at:y]» is split: the words «put:» and «at:» go to selector, «x» and «y» to
    // argument_list. They match by position, so both lists must keep their order.
    auto ast = new (pool) ObjCMessageExpressionAST;
    ast->open_bracket_token = open_bracket_token;
    ast->receiver_expression = cloneNode(receiver_expression, pool);
    ast->selector = cloneNode(selector, pool);
    ast->argument_list = cloneList(argument_list, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

ObjCMethodDeclarationAST *ObjCMethodDeclarationAST::clone(MemoryPool *pool) const
{
    // A method in an interface ends with a semicolon and has a null function_body; a method with a
    // body has the body instead. Both slots are copied as they are.
    auto ast = new (pool) ObjCMethodDeclarationAST;
    ast->method_prototype = cloneNode(method_prototype, pool);
    ast->function_body = cloneNode(function_body, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

ObjCMethodPrototypeAST *ObjCMethodPrototypeAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCMethodPrototypeAST;
    // The token of the leading «-» or «+», which is all that separates an instance method from a
    // class method.
    ast->method_type_token = method_type_token;
    ast->type_name = cloneNode(type_name, pool);
    ast->selector = cloneNode(selector, pool);
    ast->argument_list = cloneList(argument_list, pool);
    ast->ellipsis_token = ellipsis_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    return ast;
}

ObjCPropertyAttributeAST *ObjCPropertyAttributeAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCPropertyAttributeAST;
    // In «getter=isOn» the first token is the word, and the name after the sign is cloned as a
    // selector. For a single word such as «nonatomic» the last two fields are unset.
    ast->attribute_identifier_token = attribute_identifier_token;
    ast->assign_token = assign_token;
    ast->method_selector = cloneNode(method_selector, pool);
    return ast;
}

ObjCPropertyDeclarationAST *ObjCPropertyDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCPropertyDeclarationAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->property_token = property_token;
    ast->open_paren_token = open_paren_token;
    ast->property_attribute_list = cloneList(property_attribute_list, pool);
    ast->close_paren_token = close_paren_token;
    // The type and name of the property form an ordinary declaration, which brings its own
    // semicolon; none is copied here.
    ast->simple_declaration = cloneNode(simple_declaration, pool);
    return ast;
}

ObjCProtocolDeclarationAST *ObjCProtocolDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCProtocolDeclarationAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->protocol_token = protocol_token;
    ast->name = cloneNode(name, pool);
    ast->protocol_refs = cloneNode(protocol_refs, pool);
    ast->member_declaration_list = cloneList(member_declaration_list, pool);
    ast->end_token = end_token;
    return ast;
}

ObjCProtocolExpressionAST *ObjCProtocolExpressionAST::clone(MemoryPool *pool) const
{
    // The expression «@protocol(Name)». It has tokens only, unlike the two declarations that begin
    // with the same keyword.
    auto ast = new (pool) ObjCProtocolExpressionAST;
    ast->protocol_token = protocol_token;
    ast->open_paren_token = open_paren_token;
    ast->identifier_token = identifier_token;
    ast->close_paren_token = close_paren_token;
    return ast;
}

ObjCProtocolForwardDeclarationAST *ObjCProtocolForwardDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCProtocolForwardDeclarationAST;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->protocol_token = protocol_token;
    ast->identifier_list = cloneList(identifier_list, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

ObjCProtocolRefsAST *ObjCProtocolRefsAST::clone(MemoryPool *pool) const
{
    // The angle brackets with the names, as in «<A, B>». They are a node of their own, so class
    // and protocol declarations share it.
    auto ast = new (pool) ObjCProtocolRefsAST;
    ast->less_token = less_token;
    ast->identifier_list = cloneList(identifier_list, pool);
    ast->greater_token = greater_token;
    return ast;
}

ObjCSelectorAST *ObjCSelectorAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCSelectorAST;
    ast->selector_argument_list = cloneList(selector_argument_list, pool);
    return ast;
}

ObjCSelectorArgumentAST *ObjCSelectorArgumentAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCSelectorArgumentAST;
    ast->name_token = name_token;
    // Tells «count» from «count:», which are different selectors in Objective-C. It is 0 in the
    // first, so the index must be copied even though the name is the same.
    ast->colon_token = colon_token;
    return ast;
}

ObjCSelectorExpressionAST *ObjCSelectorExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCSelectorExpressionAST;
    ast->selector_token = selector_token;
    ast->open_paren_token = open_paren_token;
    ast->selector = cloneNode(selector, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

ObjCSynchronizedStatementAST *ObjCSynchronizedStatementAST::clone(MemoryPool *pool) const
{
    // Contains an arbitrary statement, so it returns from Objective-C syntax into the general
    // statement clones.
    auto ast = new (pool) ObjCSynchronizedStatementAST;
    ast->synchronized_token = synchronized_token;
    ast->open_paren_token = open_paren_token;
    ast->synchronized_object = cloneNode(synchronized_object, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

ObjCSynthesizedPropertiesDeclarationAST *ObjCSynthesizedPropertiesDeclarationAST::clone(
    MemoryPool *pool) const
{
    auto ast = new (pool) ObjCSynthesizedPropertiesDeclarationAST;
    ast->synthesize_token = synthesize_token;
    ast->property_identifier_list = cloneList(property_identifier_list, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

ObjCSynthesizedPropertyAST *ObjCSynthesizedPropertyAST::clone(MemoryPool *pool) const
{
    // For «x = _x» all three tokens are set. For a plain «x» the last two are 0.
    auto ast = new (pool) ObjCSynthesizedPropertyAST;
    ast->property_identifier_token = property_identifier_token;
    ast->assign_token = assign_token;
    ast->alias_identifier_token = alias_identifier_token;
    return ast;
}

ObjCTypeNameAST *ObjCTypeNameAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCTypeNameAST;
    ast->open_paren_token = open_paren_token;
    ast->type_qualifier_token = type_qualifier_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

ObjCVisibilityDeclarationAST *ObjCVisibilityDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ObjCVisibilityDeclarationAST;
    ast->visibility_token = visibility_token;
    return ast;
}

OperatorAST *OperatorAST::clone(MemoryPool *pool) const
{
    // An operator of one token fills operator_token, while those written with brackets, such as
    // «()» and «[]», need open_token and close_token as well.
    auto ast = new (pool) OperatorAST;
    ast->operator_token = operator_token;
    ast->open_token = open_token;
    ast->close_token = close_token;
    return ast;
}

OperatorFunctionIdAST *OperatorFunctionIdAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) OperatorFunctionIdAST;
    ast->operator_token = operator_token;
    ast->op = cloneNode(op, pool);
    return ast;
}

ParameterDeclarationAST *ParameterDeclarationAST::clone(MemoryPool *pool) const
{
    // assign_token and expression hold a default argument and are unset without one. The
    // declarator may be null too, as in «void f(int);».
    auto ast = new (pool) ParameterDeclarationAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->assign_token = assign_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

ParameterDeclarationClauseAST *ParameterDeclarationClauseAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ParameterDeclarationClauseAST;
    ast->parameter_declaration_list = cloneList(parameter_declaration_list, pool);
    // The C-style «...» at the end is no parameter and has no list cell. In «f(...)» the list is
    // null and this token alone is set.
    ast->ellipsis_token = ellipsis_token;
    return ast;
}

PointerAST *PointerAST::clone(MemoryPool *pool) const
{
    // Qualifiers after the star belong to the pointer: in «int *const p» the «const» is copied
    // here and not with the type specifiers.
    auto ast = new (pool) PointerAST;
    ast->star_token = star_token;
    ast->cv_qualifier_list = cloneList(cv_qualifier_list, pool);
    return ast;
}

PointerLiteralAST *PointerLiteralAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) PointerLiteralAST;
    ast->literal_token = literal_token;
    return ast;
}

PointerToMemberAST *PointerToMemberAST::clone(MemoryPool *pool) const
{
    // For «int A::*p» the list holds the step «A::», and star_token follows it. The steps come
    // first because they stand before the star.
    auto ast = new (pool) PointerToMemberAST;
    ast->global_scope_token = global_scope_token;
    ast->nested_name_specifier_list = cloneList(nested_name_specifier_list, pool);
    ast->star_token = star_token;
    ast->cv_qualifier_list = cloneList(cv_qualifier_list, pool);
    ast->trailing_qualifier_token = trailing_qualifier_token;
    return ast;
}

PostIncrDecrAST *PostIncrDecrAST::clone(MemoryPool *pool) const
{
    // A run such as «p++--» is a chain as well and is copied in the loop. The prefix forms are not
    // postfix nodes and do not come here.
    return clonePostfixChain(this, pool);
}

QtEnumDeclarationAST *QtEnumDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtEnumDeclarationAST;
    ast->enums_token = enums_token;
    ast->open_paren_token = open_paren_token;
    ast->enumerator_list = cloneList(enumerator_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtFlagsDeclarationAST *QtFlagsDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtFlagsDeclarationAST;
    ast->flags_token = flags_token;
    ast->open_paren_token = open_paren_token;
    ast->flag_enums_list = cloneList(flag_enums_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtInterfaceNameAST *QtInterfaceNameAST::clone(MemoryPool *pool) const
{
    // The name comes first, then the constraints that follow it. Each interface in
    // QtInterfacesDeclarationAST can have constraints of its own, which is why they are grouped
    // per name.
    auto ast = new (pool) QtInterfaceNameAST;
    ast->interface_name = cloneNode(interface_name, pool);
    ast->constraint_list = cloneList(constraint_list, pool);
    return ast;
}

QtInterfacesDeclarationAST *QtInterfacesDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtInterfacesDeclarationAST;
    ast->interfaces_token = interfaces_token;
    ast->open_paren_token = open_paren_token;
    ast->interface_name_list = cloneList(interface_name_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtMemberDeclarationAST *QtMemberDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtMemberDeclarationAST;
    ast->q_token = q_token;
    ast->open_paren_token = open_paren_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtMethodAST *QtMethodAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtMethodAST;
    ast->method_token = method_token;
    ast->open_paren_token = open_paren_token;
    ast->declarator = cloneNode(declarator, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtObjectTagAST *QtObjectTagAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtObjectTagAST;
    ast->q_object_token = q_object_token;
    return ast;
}

QtPrivateSlotAST *QtPrivateSlotAST::clone(MemoryPool *pool) const
{
    // The first argument of the macro is copied as tokens, with its optional call parentheses, and
    // what follows the comma as specifiers and declarator. Without the call both dptr parenthesis
    // indexes are 0.
    auto ast = new (pool) QtPrivateSlotAST;
    ast->private_slot_token = private_slot_token;
    ast->open_paren_token = open_paren_token;
    ast->dptr_token = dptr_token;
    ast->dptr_open_paren_token = dptr_open_paren_token;
    ast->dptr_close_paren_token = dptr_close_paren_token;
    ast->comma_token = comma_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtPropertyDeclarationAST *QtPropertyDeclarationAST::clone(MemoryPool *pool) const
{
    // expression and comma_token are a pair for the form with a leading argument; in the usual
    // form they are null and 0. The items come after type and name, as in the source.
    auto ast = new (pool) QtPropertyDeclarationAST;
    ast->property_specifier_token = property_specifier_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->comma_token = comma_token;
    ast->type_id = cloneNode(type_id, pool);
    ast->property_name = cloneNode(property_name, pool);
    ast->property_declaration_item_list = cloneList(property_declaration_item_list, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

QtPropertyDeclarationItemAST *QtPropertyDeclarationItemAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) QtPropertyDeclarationItemAST;
    // The word of the item is a token and what follows it an expression, null if nothing was read
    // for it.
    ast->item_name_token = item_name_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

QualifiedNameAST *QualifiedNameAST::clone(MemoryPool *pool) const
{
    // «A::B::c» gives two steps in the list and «c» as unqualified_name. «::c» gives a null list
    // with global_scope_token set, so a null list alone does not mean an unqualified name.
    auto ast = new (pool) QualifiedNameAST;
    ast->global_scope_token = global_scope_token;
    ast->nested_name_specifier_list = cloneList(nested_name_specifier_list, pool);
    ast->unqualified_name = cloneNode(unqualified_name, pool);
    return ast;
}

RangeBasedForStatementAST *RangeBasedForStatementAST::clone(MemoryPool *pool) const
{
    // Declarator and range are copied before the body, as they are written. The loop's symbol
    // stays null until the copy is bound.
    auto ast = new (pool) RangeBasedForStatementAST;
    ast->for_token = for_token;
    ast->open_paren_token = open_paren_token;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    ast->colon_token = colon_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

ReferenceAST *ReferenceAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ReferenceAST;
    // «&» and «&&» share this class, so the kind of reference can be told by the token alone.
    ast->reference_token = reference_token;
    return ast;
}

ReturnStatementAST *ReturnStatementAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ReturnStatementAST;
    ast->return_token = return_token;
    ast->expression = cloneNode(expression, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

SimpleDeclarationAST *SimpleDeclarationAST::clone(MemoryPool *pool) const
{
    // «int a, *b;» has one specifier list and two declarators, and the star belongs to the second
    // declarator. With no declarators, as in «struct S;», that list is null.
    auto ast = new (pool) SimpleDeclarationAST;
    ast->qt_tag_token = qt_tag_token;
    ast->decl_specifier_list = cloneList(decl_specifier_list, pool);
    ast->declarator_list = cloneList(declarator_list, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

SimpleNameAST *SimpleNameAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) SimpleNameAST;
    ast->identifier_token = identifier_token;
    return ast;
}

SimpleSpecifierAST *SimpleSpecifierAST::clone(MemoryPool *pool) const
{
    // One word per node, so «unsigned long» is two cells in a specifier list and two of these
    // copies.
    auto ast = new (pool) SimpleSpecifierAST;
    ast->specifier_token = specifier_token;
    return ast;
}

SizeofExpressionAST *SizeofExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) SizeofExpressionAST;
    ast->sizeof_token = sizeof_token;
    // Set for «sizeof...(args)», which counts the elements of a pack; at 0 the node is the
    // ordinary «sizeof».
    ast->ellipsis_token = ellipsis_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

StaticAssertDeclarationAST *StaticAssertDeclarationAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) StaticAssertDeclarationAST;
    ast->static_assert_token = static_assert_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    // The message is optional: without it both the comma index and string_literal are unset.
    ast->comma_token = comma_token;
    ast->string_literal = cloneNode(string_literal, pool);
    ast->close_paren_token = close_paren_token;
    ast->semicolon_token = semicolon_token;
    return ast;
}

// Adjacent literals are a list, however long: copied in a loop.
StringLiteralAST *StringLiteralAST::clone(MemoryPool *pool) const
{
    // Built through tail as in cloneList, but the literals link to each other directly, so there
    // are no cells and no separate values.
    StringLiteralAST *copy = nullptr;
    StringLiteralAST **tail = &copy;
    // Starting from a later literal copies that one and those after it; the ones before it cannot
    // be reached from there.
    for (const StringLiteralAST *literal = this; literal; literal = literal->next) {
        *tail = new (pool) StringLiteralAST;
        (*tail)->literal_token = literal->literal_token;
        // next is handled here and not by cloneNode, which would recurse once per literal.
        tail = &(*tail)->next;
    }
    // Never null, since the loop runs at least for this node.
    return copy;
}

StructuredBindingAST *StructuredBindingAST::clone(MemoryPool *pool) const
{
    // The names of «auto [a, b]» alone; the «auto» is not part of this node. They bind by
    // position, so the list order has to be kept.
    auto ast = new (pool) StructuredBindingAST;
    ast->open_bracket_token = open_bracket_token;
    ast->name_list = cloneList(name_list, pool);
    ast->close_bracket_token = close_bracket_token;
    return ast;
}

SwitchStatementAST *SwitchStatementAST::clone(MemoryPool *pool) const
{
    // An optional first statement brings its own semicolon, as in IfStatementAST. symbol is left
    // null.
    auto ast = new (pool) SwitchStatementAST;
    ast->switch_token = switch_token;
    ast->open_paren_token = open_paren_token;
    ast->initializer = cloneNode(initializer, pool);
    ast->condition = cloneNode(condition, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

TemplateDeclarationAST *TemplateDeclarationAST::clone(MemoryPool *pool) const
{
    // An empty parameter list is null, so the angle bracket tokens alone separate the
    // specialization «template <>» from the explicit instantiation «template», where they are 0.
    auto ast = new (pool) TemplateDeclarationAST;
    ast->export_token = export_token;
    ast->template_token = template_token;
    ast->less_token = less_token;
    ast->template_parameter_list = cloneList(template_parameter_list, pool);
    ast->greater_token = greater_token;
    ast->declaration = cloneNode(declaration, pool);
    return ast;
}

TemplateIdAST *TemplateIdAST::clone(MemoryPool *pool) const
{
    // «T<>» has a null argument list but both angle brackets set. Code that looks at the list
    // alone would take it for a node without arguments in any form.
    auto ast = new (pool) TemplateIdAST;
    ast->template_token = template_token;
    ast->identifier_token = identifier_token;
    ast->less_token = less_token;
    ast->template_argument_list = cloneList(template_argument_list, pool);
    ast->greater_token = greater_token;
    return ast;
}

TemplateTypeParameterAST *TemplateTypeParameterAST::clone(MemoryPool *pool) const
{
    // A template that is itself a parameter, as in «template <typename> class C = D». Its
    // parameter list is cloned in depth and may contain nodes of this class again.
    auto ast = new (pool) TemplateTypeParameterAST;
    ast->template_token = template_token;
    ast->less_token = less_token;
    ast->template_parameter_list = cloneList(template_parameter_list, pool);
    ast->greater_token = greater_token;
    ast->class_token = class_token;
    ast->ellipsis_token = ellipsis_token;
    ast->name = cloneNode(name, pool);
    ast->assign_token = assign_token;
    ast->type_id = cloneNode(type_id, pool);
    return ast;
}

ThisExpressionAST *ThisExpressionAST::clone(MemoryPool *pool) const
{
    auto ast = new (pool) ThisExpressionAST;
    ast->this_token = this_token;
    return ast;
}

ThrowExpressionAST *ThrowExpressionAST::clone(MemoryPool *pool) const
{
    // A bare «throw», which passes on the current exception, has a null expression.
    auto ast = new (pool) ThrowExpressionAST;
    ast->throw_token = throw_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

TrailingReturnTypeAST *TrailingReturnTypeAST::clone(MemoryPool *pool) const
{
    // The type after «->» is split into specifiers and declarator as elsewhere, so in «-> int *»
    // the star is found in the declarator.
    auto ast = new (pool) TrailingReturnTypeAST;
    ast->arrow_token = arrow_token;
    ast->attribute_list = cloneList(attribute_list, pool);
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    return ast;
}

TranslationUnitAST *TranslationUnitAST::clone(MemoryPool *pool) const
{
    // The root of a tree. Cloning it copies everything below, yet the result still needs the
    // tokens of the source's translation unit, since it holds only their indexes.
    auto ast = new (pool) TranslationUnitAST;
    ast->declaration_list = cloneList(declaration_list, pool);
    return ast;
}

TryBlockStatementAST *TryBlockStatementAST::clone(MemoryPool *pool) const
{
    // The handlers keep their order, which decides in C++ which of them catches an exception. Each
    // clause is copied without its symbol.
    auto ast = new (pool) TryBlockStatementAST;
    ast->try_token = try_token;
    ast->statement = cloneNode(statement, pool);
    ast->catch_clause_list = cloneList(catch_clause_list, pool);
    return ast;
}

TypeConstructorCallAST *TypeConstructorCallAST::clone(MemoryPool *pool) const
{
    // For a call on a built-in type, as in «int(x)». It is no CallAST, so it is not part of a
    // postfix chain and ends the loop there as the base.
    auto ast = new (pool) TypeConstructorCallAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->expression = cloneNode(expression, pool);
    return ast;
}

TypeIdAST *TypeIdAST::clone(MemoryPool *pool) const
{
    // The declarator is null for a plain type such as «int» and holds the pointer part for «int
    // *».
    auto ast = new (pool) TypeIdAST;
    ast->type_specifier_list = cloneList(type_specifier_list, pool);
    ast->declarator = cloneNode(declarator, pool);
    return ast;
}

TypeidExpressionAST *TypeidExpressionAST::clone(MemoryPool *pool) const
{
    // One slot takes either a type or an expression, since «typeid» accepts both; cloneNode keeps
    // which it was.
    auto ast = new (pool) TypeidExpressionAST;
    ast->typeid_token = typeid_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

TypenameCallExpressionAST *TypenameCallExpressionAST::clone(MemoryPool *pool) const
{
    // For «typename T::type(x)». The keyword is a field and the parentheses belong to the
    // expression child.
    auto ast = new (pool) TypenameCallExpressionAST;
    ast->typename_token = typename_token;
    ast->name = cloneNode(name, pool);
    ast->expression = cloneNode(expression, pool);
    return ast;
}

TypenameTypeParameterAST *TypenameTypeParameterAST::clone(MemoryPool *pool) const
{
    // A type parameter such as «typename... Ts» or «class T = int». A parameter without a name has
    // a null name, and assign_token with type_id is set only for a default.
    auto ast = new (pool) TypenameTypeParameterAST;
    ast->class_key_token = class_key_token;
    ast->ellipsis_token = ellipsis_token;
    ast->name = cloneNode(name, pool);
    ast->assign_token = assign_token;
    ast->type_id = cloneNode(type_id, pool);
    return ast;
}

TypeofSpecifierAST *TypeofSpecifierAST::clone(MemoryPool *pool) const
{
    // The GNU keyword may be used with or without parentheses, and without them both indexes are
    // 0.
    auto ast = new (pool) TypeofSpecifierAST;
    ast->typeof_token = typeof_token;
    ast->open_paren_token = open_paren_token;
    ast->expression = cloneNode(expression, pool);
    ast->close_paren_token = close_paren_token;
    return ast;
}

UnaryExpressionAST *UnaryExpressionAST::clone(MemoryPool *pool) const
{
    // Prefix operators nest in the operand, so «!!x» is two nodes and is copied by recursion, one
    // level per operator.
    auto ast = new (pool) UnaryExpressionAST;
    ast->unary_op_token = unary_op_token;
    ast->expression = cloneNode(expression, pool);
    return ast;
}

UsingAST *UsingAST::clone(MemoryPool *pool) const
{
    // typename_token is 0 unless written, as in «using typename B::type;». Aliases with «=» have
    // their own class, AliasDeclarationAST.
    auto ast = new (pool) UsingAST;
    ast->using_token = using_token;
    ast->typename_token = typename_token;
    ast->name = cloneNode(name, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

UsingDirectiveAST *UsingDirectiveAST::clone(MemoryPool *pool) const
{
    // Differs from UsingAST by the «namespace» keyword in the place of «typename».
    auto ast = new (pool) UsingDirectiveAST;
    ast->using_token = using_token;
    ast->namespace_token = namespace_token;
    ast->name = cloneNode(name, pool);
    ast->semicolon_token = semicolon_token;
    return ast;
}

WhileStatementAST *WhileStatementAST::clone(MemoryPool *pool) const
{
    // As with the other loops, the condition is copied before the body and symbol stays null.
    auto ast = new (pool) WhileStatementAST;
    ast->while_token = while_token;
    ast->open_paren_token = open_paren_token;
    ast->condition = cloneNode(condition, pool);
    ast->close_paren_token = close_paren_token;
    ast->statement = cloneNode(statement, pool);
    return ast;
}

} // namespace CPlusPlus
