/*
 * Compares a syntax tree with a pattern tree and fills the pattern in with what it finds. For each
 * child or list, matchField either captures the node's pointer into an empty pattern field or
 * passes both sides to AST::match, along with the matcher so that nested nodes can come back to
 * it. Token fields are copied from node to pattern and never compared, so these methods decide on
 * the shape of the tree, and a caller that cares about a spelling or an operator must look at the
 * captured token. Results are stored in the pattern itself, which makes it output as well as
 * input. Fields are handled one after another, and the first child that does not match ends the
 * method with false while earlier captures stay in place.
 */
#include "astmatcher.h"

#include "ast.h"

namespace CPlusPlus {

namespace {

// A null pattern field, child or list, is a wildcard: it captures the node's
// field, null or not. Anything else must match; null elements inside a list
// are no wildcards.
template <typename T>
bool matchField(T *node, T *&pattern, ASTMatcher *matcher)
{
    // The test looks at the pattern alone, before the node's child is considered, so an empty
    // field accepts a subtree of any kind or size without walking it.
    if (!pattern) {
        // The parameter is a reference to the pointer inside the pattern node, so this assignment
        // is what the caller later reads; with a plain pointer the capture would be lost on
        // return. Only the pointer is stored. The pattern then shares the subtree with the matched
        // tree, so the captured pointer is usable only as long as that tree exists.
        pattern = node;
        // Success does not prove that the child exists. If the node has none, the capture is null
        // and the match still holds, so callers must test a captured optional child before using
        // it. For the same reason a pattern cannot demand that a child be absent; that has to be
        // checked after the match.
        return true;
    }
    // A field filled by an earlier match is no longer empty and arrives here. After a pattern
    // captured the name in "a + 1", matching it against "f() + 1" compares the call with that
    // captured name instead of accepting it. The captured node also belongs to the first tree, and
    // the methods below write tokens into whatever pattern they get, so use a fresh pattern for
    // each attempt.
    return AST::match(node, pattern, matcher);
}

} // namespace

// The matcher has no results to release: captures are written into the pattern nodes, and no
// method here allocates or keeps one.
ASTMatcher::~ASTMatcher() = default;

// There is no child to compare, so two access declarations match whatever they say: a pattern made
// for "public:" also accepts "private slots:". The copied access_specifier_token and slots_token
// are how a caller tells them apart.
bool ASTMatcher::match(AccessDeclarationAST *node, AccessDeclarationAST *pattern)
{
    pattern->access_specifier_token = node->access_specifier_token;
    pattern->slots_token = node->slots_token;
    pattern->colon_token = node->colon_token;
    return true;
}

bool ASTMatcher::match(AliasDeclarationAST *node, AliasDeclarationAST *pattern)
{
    pattern->using_token = node->using_token;
    // The using_token above is already overwritten when this comparison fails, while assign_token
    // and semicolon_token still hold the pattern's old values. A pattern is therefore a mixture
    // after a failed match, and its contents should be used only when the result was true.
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->assign_token = node->assign_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(AlignmentSpecifierAST *node, AlignmentSpecifierAST *pattern)
{
    pattern->alignas_token = node->alignas_token;
    pattern->open_paren_token = node->open_paren_token;
    // One argument field is compared here whatever it holds. A pattern that leaves it null accepts
    // any argument, and the caller can look at the captured node to see what was written between
    // the parentheses.
    if (!matchField(node->argument, pattern->argument, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(AlignofExpressionAST *node, AlignofExpressionAST *pattern)
{
    pattern->alignof_token = node->alignof_token;
    pattern->open_paren_token = node->open_paren_token;
    // The operand is compared as a type id, so a pattern can require a certain form of type here,
    // but the names inside that type are still captured, not compared.
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

// Any two anonymous names match, since class_token is merely copied over.
bool ASTMatcher::match(AnonymousNameAST *node, AnonymousNameAST *pattern)
{
    pattern->class_token = node->class_token;
    return true;
}

bool ASTMatcher::match(ArrayAccessAST *node, ArrayAccessAST *pattern)
{
    // The base comes before the index, following the source. In "a[i][j]" the base of the outer
    // node is itself the access "a[i]", so a pattern with an array access as its base needs at
    // least two subscripts, while an empty base accepts one or more.
    if (!matchField(node->base_expression, pattern->base_expression, this))
        return false;
    pattern->open_bracket_token = node->open_bracket_token;
    if (!matchField(node->index_expression, pattern->index_expression, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(ArrayDeclaratorAST *node, ArrayDeclaratorAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    // An empty size_expression in the pattern matches both "int a[4]" and "int a[]". The first
    // leaves the size's node in the pattern and the second leaves null, so a caller that needs a
    // bound must check the field.
    if (!matchField(node->size_expression, pattern->size_expression, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(ArrayInitializerAST *node, ArrayInitializerAST *pattern)
{
    pattern->open_brace_token = node->open_brace_token;
    // Here null stands for the whole list, not for one element. An empty pattern list accepts the
    // initializer with any number of values and captures the list from its head.
    if (!matchField(node->expression_list, pattern->expression_list, this))
        return false;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

// Only tokens are transferred, so any asm definition matches any other. The text between the
// parentheses takes no part in the result and is not captured as a node; what the caller gets is
// the positions of the surrounding tokens.
bool ASTMatcher::match(AsmDefinitionAST *node, AsmDefinitionAST *pattern)
{
    pattern->asm_token = node->asm_token;
    pattern->volatile_token = node->volatile_token;
    pattern->open_paren_token = node->open_paren_token;
    pattern->close_paren_token = node->close_paren_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(BaseSpecifierAST *node, BaseSpecifierAST *pattern)
{
    // Copied without a test, so a pattern for "public Base" also accepts "virtual private Base".
    // Whether the base is virtual, and with which access, must be read from the two tokens after a
    // match.
    pattern->virtual_token = node->virtual_token;
    pattern->access_specifier_token = node->access_specifier_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    return true;
}

bool ASTMatcher::match(BinaryExpressionAST *node, BinaryExpressionAST *pattern)
{
    // The left operand decides first. If it fails, operator_token and right_expression in the
    // pattern are untouched; if the right operand fails later, the left capture and the operator
    // have already been written.
    if (!matchField(node->left_expression, pattern->left_expression, this))
        return false;
    // The operator is captured, not required. A binary pattern with two empty operands matches "a
    // + b", "a == b" and "a = b" alike, so a caller looking for one operator must inspect this
    // token before acting on the match.
    pattern->operator_token = node->operator_token;
    return matchField(node->right_expression, pattern->right_expression, this);
}

// Both "true" and "false" match; the copied token is the only thing that says which one was found.
bool ASTMatcher::match(BoolLiteralAST *node, BoolLiteralAST *pattern)
{
    pattern->literal_token = node->literal_token;
    return true;
}

bool ASTMatcher::match(BracedInitializerAST *node, BracedInitializerAST *pattern)
{
    pattern->open_brace_token = node->open_brace_token;
    if (!matchField(node->expression_list, pattern->expression_list, this))
        return false;
    // The trailing comma is recorded separately from the list, so "{1, 2}" and "{1, 2,}" do not
    // differ in the result. Code that rewrites the initializer can read this token to see whether
    // a comma is already there.
    pattern->trailing_comma_token = node->trailing_comma_token;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(BracketDesignatorAST *node, BracketDesignatorAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    // The index is compared as an expression, but a literal in it is matched by kind. A pattern
    // with a numeric literal here accepts "[0]" as well as "[5]".
    if (!matchField(node->index_expression, pattern->index_expression, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(BreakStatementAST *node, BreakStatementAST *pattern)
{
    pattern->break_token = node->break_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(CallAST *node, CallAST *pattern)
{
    // The callee is matched before the arguments, so a pattern can insist on a member access as
    // callee and reject a plain "f(x)" here, before argument_list is captured.
    if (!matchField(node->base_expression, pattern->base_expression, this))
        return false;
    pattern->open_paren_token = node->open_paren_token;
    // With an empty pattern list, both "f()" and "f(1, 2)" match. The captured list is null when
    // the node has no argument list, so a caller should check it before reading a first argument.
    if (!matchField(node->argument_list, pattern->argument_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(CaptureAST *node, CaptureAST *pattern)
{
    // The ampersand is only recorded, so "[x]" and "[&x]" give the same result. A caller that
    // treats capture by copy and by reference differently must test amp_token.
    pattern->amp_token = node->amp_token;
    if (!matchField(node->identifier, pattern->identifier, this))
        return false;
    pattern->equal_token = node->equal_token;
    // Last step for a capture such as "[n = f()]". For a plain "[n]" there is no initializer: an
    // empty pattern field accepts that, while a pattern that sets one rejects it.
    return matchField(node->initializer, pattern->initializer, this);
}

bool ASTMatcher::match(CaseStatementAST *node, CaseStatementAST *pattern)
{
    pattern->case_token = node->case_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->colon_token = node->colon_token;
    // The statement under the label is a child of the case node. For "case 1: case 2: f();" the
    // first case therefore has the second as its statement, and a pattern for grouped labels has
    // to be nested in the same way.
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(CastExpressionAST *node, CastExpressionAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    // The target type is checked before the operand. This overload is for the parenthesised cast;
    // the keyword casts have a node type and an overload of their own.
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(CatchClauseAST *node, CatchClauseAST *pattern)
{
    pattern->catch_token = node->catch_token;
    pattern->open_paren_token = node->open_paren_token;
    // An empty exception_declaration in the pattern accepts every handler. To tell "catch (...)"
    // from a typed handler, the caller has to look inside the captured declaration, where the
    // ellipsis token is kept.
    if (!matchField(node->exception_declaration, pattern->exception_declaration, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(ClassSpecifierAST *node, ClassSpecifierAST *pattern)
{
    // The class key is copied, so "struct", "class" and "union" are interchangeable for the match.
    pattern->class_key_token = node->class_key_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->final_token = node->final_token;
    pattern->colon_token = node->colon_token;
    // An empty base_clause_list matches classes with and without bases. The colon_token copied
    // just above belongs to this clause, so the two should be read together.
    if (!matchField(node->base_clause_list, pattern->base_clause_list, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    pattern->open_brace_token = node->open_brace_token;
    // This is the last comparison, and for a large class it can be the costly one. Leaving the
    // pattern's list empty captures all members in a single assignment; a list given by the
    // pattern is compared through AST::match.
    if (!matchField(node->member_specifier_list, pattern->member_specifier_list, this))
        return false;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(CompoundExpressionAST *node, CompoundExpressionAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    // The child is a statement inside parentheses, as in the GNU form "({ f(); 1; })", so a
    // pattern has to supply a statement here and not an expression.
    if (!matchField(node->statement, pattern->statement, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(CompoundLiteralAST *node, CompoundLiteralAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    // The braces are not among the tokens copied here; what follows the closing parenthesis is
    // reached through the initializer child and captured with it.
    return matchField(node->initializer, pattern->initializer, this);
}

bool ASTMatcher::match(CompoundStatementAST *node, CompoundStatementAST *pattern)
{
    pattern->open_brace_token = node->open_brace_token;
    // An empty list in the pattern accepts any block, including "{}". To look for a block with
    // particular contents, the pattern must supply the list together with a node for its elements,
    // because an element left null does not act as a wildcard.
    if (!matchField(node->statement_list, pattern->statement_list, this))
        return false;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(ConditionAST *node, ConditionAST *pattern)
{
    // Specifiers and declarator are compared separately. For "if (int n = f())" a pattern can fix
    // the form of the declarator and leave the specifiers open, and it then receives the type as a
    // capture.
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    return matchField(node->declarator, pattern->declarator, this);
}

bool ASTMatcher::match(ConditionalExpressionAST *node, ConditionalExpressionAST *pattern)
{
    // The three operands are compared in source order with the two tokens copied between them. If
    // the middle operand fails, the condition and question_token are already captured, while
    // colon_token and the last operand are as before.
    if (!matchField(node->condition, pattern->condition, this))
        return false;
    pattern->question_token = node->question_token;
    if (!matchField(node->left_expression, pattern->left_expression, this))
        return false;
    pattern->colon_token = node->colon_token;
    return matchField(node->right_expression, pattern->right_expression, this);
}

bool ASTMatcher::match(ContinueStatementAST *node, ContinueStatementAST *pattern)
{
    pattern->continue_token = node->continue_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ConversionFunctionIdAST *node, ConversionFunctionIdAST *pattern)
{
    pattern->operator_token = node->operator_token;
    // The type is split into specifiers and pointer operators. For "operator const char *()" the
    // words "const char" belong to the first list and the star to the second, so a pattern that
    // cares about the pointer must fill ptr_operator_list.
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    return matchField(node->ptr_operator_list, pattern->ptr_operator_list, this);
}

bool ASTMatcher::match(CppCastExpressionAST *node, CppCastExpressionAST *pattern)
{
    // The keyword of the cast is captured and not compared, so a pattern built for static_cast
    // also accepts reinterpret_cast. A caller interested in one of them must check this token.
    pattern->cast_token = node->cast_token;
    pattern->less_token = node->less_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->greater_token = node->greater_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(CtorInitializerAST *node, CtorInitializerAST *pattern)
{
    pattern->colon_token = node->colon_token;
    // The initializers are compared as one list in the order they are written. A pattern that
    // supplies the list is tied to that order, so "a(1), b(2)" cannot be found with nodes set up
    // for the opposite order if their shapes differ.
    if (!matchField(node->member_initializer_list, pattern->member_initializer_list, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    return true;
}

// The node is a plain wrapper with no token of its own, so the result is that of the declaration
// inside.
bool ASTMatcher::match(DeclarationStatementAST *node, DeclarationStatementAST *pattern)
{
    return matchField(node->declaration, pattern->declaration, this);
}

bool ASTMatcher::match(DeclaratorAST *node, DeclaratorAST *pattern)
{
    // Attributes can stand on either side of the declarator and have two fields: this one in front
    // and post_attribute_list near the end. A pattern that requires an attribute must put it in
    // the matching list; one placed here is not found when the source has it behind.
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    if (!matchField(node->ptr_operator_list, pattern->ptr_operator_list, this))
        return false;
    // The core declarator holds the name, or a nested declarator for forms such as "(*f)(int)".
    // Requiring a declarator id here keeps the nested forms out; leaving it empty lets both
    // through.
    if (!matchField(node->core_declarator, pattern->core_declarator, this))
        return false;
    // Array and function parts are in this list, not in the core. For "int a[2][3]" the core is
    // "a" and the two bracket pairs are list elements, so an empty list field matches scalars,
    // arrays and functions alike.
    if (!matchField(node->postfix_declarator_list, pattern->postfix_declarator_list, this))
        return false;
    if (!matchField(node->post_attribute_list, pattern->post_attribute_list, this))
        return false;
    pattern->assign_token = node->assign_token;
    // An initializer can be present without an equals sign, as in "int n{3}". Testing the captured
    // initializer, and not assign_token, therefore answers whether the variable is initialized.
    return matchField(node->initializer, pattern->initializer, this);
}

bool ASTMatcher::match(DeclaratorIdAST *node, DeclaratorIdAST *pattern)
{
    pattern->ellipsis_token = node->ellipsis_token;
    return matchField(node->name, pattern->name, this);
}

bool ASTMatcher::match(DecltypeSpecifierAST *node, DecltypeSpecifierAST *pattern)
{
    pattern->decltype_token = node->decltype_token;
    pattern->open_paren_token = node->open_paren_token;
    // The operand is compared like any other expression, so an empty field accepts every decltype
    // specifier of this form and returns its operand.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(DeleteExpressionAST *node, DeleteExpressionAST *pattern)
{
    pattern->scope_token = node->scope_token;
    pattern->delete_token = node->delete_token;
    // The brackets are optional tokens and have no influence on the result: "delete p" and
    // "delete[] p" both match. A caller that must tell the array form apart reads the two bracket
    // tokens.
    pattern->open_bracket_token = node->open_bracket_token;
    pattern->close_bracket_token = node->close_bracket_token;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(DesignatedInitializerAST *node, DesignatedInitializerAST *pattern)
{
    // The designators form a list because they can be chained, as in ".a[2] = 1", where the dot
    // part and the bracket part are separate elements.
    if (!matchField(node->designator_list, pattern->designator_list, this))
        return false;
    pattern->assign_token = node->assign_token;
    return matchField(node->initializer, pattern->initializer, this);
}

bool ASTMatcher::match(DestructorNameAST *node, DestructorNameAST *pattern)
{
    pattern->tilde_token = node->tilde_token;
    // The name after the tilde is a child node, so it is compared by its kind. A pattern with a
    // simple name here accepts any class name written that way.
    return matchField(node->unqualified_name, pattern->unqualified_name, this);
}

bool ASTMatcher::match(DoStatementAST *node, DoStatementAST *pattern)
{
    pattern->do_token = node->do_token;
    // The body stands before the condition in a do loop and is compared first. When the body does
    // not match, while_token and expression are not captured.
    if (!matchField(node->statement, pattern->statement, this))
        return false;
    pattern->while_token = node->while_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

// The member name is kept as a token and not as a name node, so ".x" matches ".y", and the name
// can only be checked through identifier_token.
bool ASTMatcher::match(DotDesignatorAST *node, DotDesignatorAST *pattern)
{
    pattern->dot_token = node->dot_token;
    pattern->identifier_token = node->identifier_token;
    return true;
}

bool ASTMatcher::match(DynamicExceptionSpecificationAST *node,
                       DynamicExceptionSpecificationAST *pattern)
{
    pattern->throw_token = node->throw_token;
    pattern->open_paren_token = node->open_paren_token;
    pattern->ellipsis_token = node->ellipsis_token;
    // The list is empty for "throw()", and an empty pattern field accepts that as well as
    // "throw(A, B)". The ellipsis copied above marks the "throw(...)" form, so look at both fields
    // to tell the three apart.
    if (!matchField(node->type_id_list, pattern->type_id_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ElaboratedTypeSpecifierAST *node, ElaboratedTypeSpecifierAST *pattern)
{
    pattern->class_key_token = node->class_key_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    // Reached only after the attributes have matched. The class key was just copied, so "struct S"
    // and "enum S" are told apart by class_key_token and not by the result.
    return matchField(node->name, pattern->name, this);
}

bool ASTMatcher::match(EmptyDeclarationAST *node, EmptyDeclarationAST *pattern)
{
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(EnumSpecifierAST *node, EnumSpecifierAST *pattern)
{
    pattern->enum_token = node->enum_token;
    // This token separates "enum class E" from "enum E". It is copied and never required, so a
    // search for scoped enums has to test it afterwards.
    pattern->key_token = node->key_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->colon_token = node->colon_token;
    // For "enum E : int" the list holds the underlying type. When the enum names none, an empty
    // pattern field receives null, and a caller can use that to see that the type was left out.
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    pattern->open_brace_token = node->open_brace_token;
    if (!matchField(node->enumerator_list, pattern->enumerator_list, this))
        return false;
    pattern->trailing_comma_token = node->trailing_comma_token;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(EnumeratorAST *node, EnumeratorAST *pattern)
{
    pattern->identifier_token = node->identifier_token;
    pattern->assign_token = node->assign_token;
    // The value is optional. An empty pattern field accepts both "A" and "A = 1", and the captured
    // expression is null for the first.
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(ExceptionDeclarationAST *node, ExceptionDeclarationAST *pattern)
{
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    // A handler may leave out the variable, as in "catch (const E &)". What is captured here can
    // then be null or a declarator without a name, so neither should be taken for a variable.
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    return true;
}

bool ASTMatcher::match(ExpressionListParenAST *node, ExpressionListParenAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression_list, pattern->expression_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ExpressionOrDeclarationStatementAST *node,
                       ExpressionOrDeclarationStatementAST *pattern)
{
    // The node keeps two readings of one statement, as for "a * b;", which can be a product or the
    // declaration of a pointer. The readings are joined by "and": if the pattern sets both, both
    // must match, and if it sets one, the other is captured for the caller to examine.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    return matchField(node->declaration, pattern->declaration, this);
}

bool ASTMatcher::match(ExpressionStatementAST *node, ExpressionStatementAST *pattern)
{
    // A lone ";" has no expression. An empty pattern field accepts it and stays null, so check the
    // capture before looking into the expression.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(FoldExpressionAST *node, FoldExpressionAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    // A fold can have an operand on one side or on both. With both pattern fields empty, "(p +
    // ...)", "(... + p)" and "(0 + ... + p)" all match, and the captured pointers show which sides
    // were written.
    if (!matchField(node->left_expression, pattern->left_expression, this))
        return false;
    pattern->operator_token = node->operator_token;
    pattern->ellipsis_token = node->ellipsis_token;
    // A binary fold such as "(0 + ... + p)" repeats its operator, hence the second token. The two
    // are not compared with each other here.
    pattern->second_operator_token = node->second_operator_token;
    if (!matchField(node->right_expression, pattern->right_expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ForStatementAST *node, ForStatementAST *pattern)
{
    pattern->for_token = node->for_token;
    pattern->open_paren_token = node->open_paren_token;
    // The initializer is a child statement, so only one semicolon is copied in this method
    // although "for (i = 0; i < n; ++i)" has two; the one below sits between the condition and the
    // last expression.
    if (!matchField(node->initializer, pattern->initializer, this))
        return false;
    if (!matchField(node->condition, pattern->condition, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    // Each of the three header parts can be missing. A pattern that leaves them empty accepts "for
    // (;;)" and a full loop alike, and any of the captures may be null afterwards.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(ForeachStatementAST *node, ForeachStatementAST *pattern)
{
    pattern->foreach_token = node->foreach_token;
    pattern->open_paren_token = node->open_paren_token;
    // The loop variable is either declared in place, as specifiers and declarator, or given as an
    // expression in initializer. All three fields are compared, so a pattern that fills only the
    // declaration still captures the initializer, and the reverse holds too.
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    if (!matchField(node->initializer, pattern->initializer, this))
        return false;
    pattern->comma_token = node->comma_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(FunctionDeclaratorAST *node, FunctionDeclaratorAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    // For "f()" the clause can be missing. An empty pattern field accepts functions with and
    // without parameters, and the capture needs a null check before its parameter list is read.
    if (!matchField(node->parameter_declaration_clause, pattern->parameter_declaration_clause,
                    this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    // Qualifiers behind the parameter list, such as the const in "int f() const", are in this
    // list. Left empty, it matches const and non-const functions; with a node supplied, it still
    // does not tell const from volatile, since that is a token.
    if (!matchField(node->cv_qualifier_list, pattern->cv_qualifier_list, this))
        return false;
    pattern->ref_qualifier_token = node->ref_qualifier_token;
    if (!matchField(node->exception_specification, pattern->exception_specification, this))
        return false;
    if (!matchField(node->trailing_return_type, pattern->trailing_return_type, this))
        return false;
    return matchField(node->direct_initializer, pattern->direct_initializer, this);
}

bool ASTMatcher::match(FunctionDefinitionAST *node, FunctionDefinitionAST *pattern)
{
    pattern->qt_tag_token = node->qt_tag_token;
    // Return type and words such as "static" or "inline" share this list, so a pattern that spells
    // it out must account for all of them in order. Leaving it empty is the way to match a
    // function regardless of them.
    if (!matchField(node->decl_specifier_list, pattern->decl_specifier_list, this))
        return false;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    if (!matchField(node->ctor_initializer, pattern->ctor_initializer, this))
        return false;
    // With an empty pattern field the whole body is captured without being visited. The body is
    // compared last, so a declarator of the wrong shape is rejected before any work is done on it.
    return matchField(node->function_body, pattern->function_body, this);
}

bool ASTMatcher::match(GnuAttributeAST *node, GnuAttributeAST *pattern)
{
    pattern->identifier_token = node->identifier_token;
    pattern->open_paren_token = node->open_paren_token;
    pattern->identifier_argument_token = node->identifier_argument_token;
    // The leading identifier argument was copied as a token above and is not part of this list.
    // For an attribute such as "format(printf, 1, 2)", code that examines the arguments has to
    // read both places.
    if (!matchField(node->expression_list, pattern->expression_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(GnuAttributeSpecifierAST *node, GnuAttributeSpecifierAST *pattern)
{
    // The double parentheses of "__attribute__((...))" are four separate tokens. The two opening
    // ones are copied before the list and the two closing ones after it, so a failed list leaves
    // the closing pair unchanged.
    pattern->attribute_token = node->attribute_token;
    pattern->first_open_paren_token = node->first_open_paren_token;
    pattern->second_open_paren_token = node->second_open_paren_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->first_close_paren_token = node->first_close_paren_token;
    pattern->second_close_paren_token = node->second_close_paren_token;
    return true;
}

// The target label is a token, so every goto matches every other, and the label has to be read
// from identifier_token.
bool ASTMatcher::match(GotoStatementAST *node, GotoStatementAST *pattern)
{
    pattern->goto_token = node->goto_token;
    pattern->identifier_token = node->identifier_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(IdExpressionAST *node, IdExpressionAST *pattern)
{
    // The result depends on the kind of name alone: a pattern with a simple name accepts "x" and
    // "y" but rejects "N::x", which is a qualified name.
    return matchField(node->name, pattern->name, this);
}

bool ASTMatcher::match(IfStatementAST *node, IfStatementAST *pattern)
{
    pattern->if_token = node->if_token;
    pattern->constexpr_token = node->constexpr_token;
    pattern->open_paren_token = node->open_paren_token;
    // This is the optional first part of "if (init; cond)". An empty pattern field lets both forms
    // through and receives null for the usual one.
    if (!matchField(node->initializer, pattern->initializer, this))
        return false;
    if (!matchField(node->condition, pattern->condition, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    if (!matchField(node->statement, pattern->statement, this))
        return false;
    pattern->else_token = node->else_token;
    // A null else_statement in the pattern does not mean "without else": the branch is captured if
    // there is one. To find only an if without else, test this field after the match. An "else if"
    // appears here as another if statement, so chains are matched by nesting patterns.
    return matchField(node->else_statement, pattern->else_statement, this);
}

bool ASTMatcher::match(LabeledStatementAST *node, LabeledStatementAST *pattern)
{
    pattern->label_token = node->label_token;
    pattern->colon_token = node->colon_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(LambdaCaptureAST *node, LambdaCaptureAST *pattern)
{
    // Holds the default capture of "[=]" or "[&]". It is copied without a check and is kept apart
    // from capture_list, so "[=, &x]" has information in both.
    pattern->default_capture_token = node->default_capture_token;
    return matchField(node->capture_list, pattern->capture_list, this);
}

bool ASTMatcher::match(LambdaDeclaratorAST *node, LambdaDeclaratorAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    // A pattern that reaches this point has supplied a declarator, so the lambda must have one as
    // well. To accept "[] { }" too, leave the declarator itself empty in the enclosing lambda
    // pattern.
    if (!matchField(node->parameter_declaration_clause, pattern->parameter_declaration_clause,
                    this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->mutable_token = node->mutable_token;
    if (!matchField(node->exception_specification, pattern->exception_specification, this))
        return false;
    return matchField(node->trailing_return_type, pattern->trailing_return_type, this);
}

bool ASTMatcher::match(LambdaExpressionAST *node, LambdaExpressionAST *pattern)
{
    if (!matchField(node->lambda_introducer, pattern->lambda_introducer, this))
        return false;
    // The declarator can be left out of a lambda. An empty field accepts both forms, but the
    // caller must check the captured pointer before asking for parameters or a return type.
    if (!matchField(node->lambda_declarator, pattern->lambda_declarator, this))
        return false;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(LambdaIntroducerAST *node, LambdaIntroducerAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    if (!matchField(node->lambda_capture, pattern->lambda_capture, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(LinkageBodyAST *node, LinkageBodyAST *pattern)
{
    pattern->open_brace_token = node->open_brace_token;
    // The braces are copied around the list, so for "extern \"C\" { }" or an empty namespace body
    // the block is still known by its tokens even when the captured list is null.
    if (!matchField(node->declaration_list, pattern->declaration_list, this))
        return false;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(LinkageSpecificationAST *node, LinkageSpecificationAST *pattern)
{
    pattern->extern_token = node->extern_token;
    // The language string is a token, so "extern \"C\"" and "extern \"C++\"" both match and must
    // be told apart by the caller.
    pattern->extern_type_token = node->extern_type_token;
    return matchField(node->declaration, pattern->declaration, this);
}

bool ASTMatcher::match(MemInitializerAST *node, MemInitializerAST *pattern)
{
    if (!matchField(node->name, pattern->name, this))
        return false;
    // The arguments are captured together with their brackets as one expression node, which is why
    // no parenthesis tokens are copied here.
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(MemberAccessAST *node, MemberAccessAST *pattern)
{
    if (!matchField(node->base_expression, pattern->base_expression, this))
        return false;
    // Tells "a.b" from "a->b". Both match the same pattern, so a rewrite that depends on the base
    // being a pointer has to look at this token first.
    pattern->access_token = node->access_token;
    pattern->template_token = node->template_token;
    return matchField(node->member_name, pattern->member_name, this);
}

bool ASTMatcher::match(NamedTypeSpecifierAST *node, NamedTypeSpecifierAST *pattern)
{
    return matchField(node->name, pattern->name, this);
}

bool ASTMatcher::match(NamespaceAST *node, NamespaceAST *pattern)
{
    pattern->inline_token = node->inline_token;
    pattern->namespace_token = node->namespace_token;
    // The name is a token and not a child, so namespaces match whatever they are called, including
    // one without a name.
    pattern->identifier_token = node->identifier_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    return matchField(node->linkage_body, pattern->linkage_body, this);
}

bool ASTMatcher::match(NamespaceAliasDefinitionAST *node, NamespaceAliasDefinitionAST *pattern)
{
    pattern->namespace_token = node->namespace_token;
    pattern->namespace_name_token = node->namespace_name_token;
    pattern->assign_token = node->assign_token;
    // The aliased namespace is a name node and takes part in the match, while the new name was
    // copied above as a token. A pattern can therefore ask for a qualified target but not for a
    // certain alias.
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(NestedDeclaratorAST *node, NestedDeclaratorAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(NestedExpressionAST *node, NestedExpressionAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(NestedNameSpecifierAST *node, NestedNameSpecifierAST *pattern)
{
    // A specifier is either a name or a decltype, as in "N::" or "decltype(x)::". Both fields are
    // compared, so a pattern that sets one captures the other, which is null when the node does
    // not use it.
    if (!matchField(node->class_or_namespace_name, pattern->class_or_namespace_name, this))
        return false;
    if (!matchField(node->decltype_specifier, pattern->decltype_specifier, this))
        return false;
    pattern->scope_token = node->scope_token;
    return true;
}

bool ASTMatcher::match(NewArrayDeclaratorAST *node, NewArrayDeclaratorAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(NewExpressionAST *node, NewExpressionAST *pattern)
{
    pattern->scope_token = node->scope_token;
    pattern->new_token = node->new_token;
    if (!matchField(node->new_placement, pattern->new_placement, this))
        return false;
    pattern->open_paren_token = node->open_paren_token;
    // The type is found in one of two places: type_id for "new (int)" and new_type_id for "new
    // int". A pattern that sets one of them accepts only that way of writing, so a caller that
    // wants both leaves them empty and looks at which was captured.
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    if (!matchField(node->new_type_id, pattern->new_type_id, this))
        return false;
    return matchField(node->new_initializer, pattern->new_initializer, this);
}

bool ASTMatcher::match(NewTypeIdAST *node, NewTypeIdAST *pattern)
{
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    if (!matchField(node->ptr_operator_list, pattern->ptr_operator_list, this))
        return false;
    // The bounds of "new int[3][4]" are in this list and not among the specifiers. A null capture
    // means that the node has no array part.
    return matchField(node->new_array_declarator_list, pattern->new_array_declarator_list, this);
}

bool ASTMatcher::match(NoExceptOperatorExpressionAST *node, NoExceptOperatorExpressionAST *pattern)
{
    pattern->noexcept_token = node->noexcept_token;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(NoExceptSpecificationAST *node, NoExceptSpecificationAST *pattern)
{
    pattern->noexcept_token = node->noexcept_token;
    pattern->open_paren_token = node->open_paren_token;
    // The condition is optional, so an empty field accepts "noexcept" and "noexcept(false)" alike.
    // These mean opposite things, so the captured expression must be examined before concluding
    // that a function does not throw.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

// Any number matches any number: a pattern built from "0" also accepts "42". To look for a certain
// value, read literal_token after the match.
bool ASTMatcher::match(NumericLiteralAST *node, NumericLiteralAST *pattern)
{
    pattern->literal_token = node->literal_token;
    return true;
}

bool ASTMatcher::match(ObjCClassDeclarationAST *node, ObjCClassDeclarationAST *pattern)
{
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->interface_token = node->interface_token;
    // Interface and implementation share one node type and differ in which of the two tokens is
    // set. Both are copied without a test, so a caller who wants only one of them must check.
    pattern->implementation_token = node->implementation_token;
    if (!matchField(node->class_name, pattern->class_name, this))
        return false;
    pattern->open_paren_token = node->open_paren_token;
    // A category, as in "@interface A (B)", is optional. An empty pattern field accepts the class
    // with and without it, and the parentheses copied around it belong to this part.
    if (!matchField(node->category_name, pattern->category_name, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    pattern->colon_token = node->colon_token;
    if (!matchField(node->superclass, pattern->superclass, this))
        return false;
    if (!matchField(node->protocol_refs, pattern->protocol_refs, this))
        return false;
    if (!matchField(node->instance_variables, pattern->instance_variables, this))
        return false;
    if (!matchField(node->member_declaration_list, pattern->member_declaration_list, this))
        return false;
    pattern->end_token = node->end_token;
    return true;
}

bool ASTMatcher::match(ObjCClassForwardDeclarationAST *node,
                       ObjCClassForwardDeclarationAST *pattern)
{
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->class_token = node->class_token;
    if (!matchField(node->identifier_list, pattern->identifier_list, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ObjCDynamicPropertiesDeclarationAST *node,
                       ObjCDynamicPropertiesDeclarationAST *pattern)
{
    pattern->dynamic_token = node->dynamic_token;
    if (!matchField(node->property_identifier_list, pattern->property_identifier_list, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ObjCEncodeExpressionAST *node, ObjCEncodeExpressionAST *pattern)
{
    pattern->encode_token = node->encode_token;
    // The type name node includes its own parentheses, so only the keyword is copied at this
    // level.
    return matchField(node->type_name, pattern->type_name, this);
}

bool ASTMatcher::match(ObjCFastEnumerationAST *node, ObjCFastEnumerationAST *pattern)
{
    pattern->for_token = node->for_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    // The loop variable can be declared in the header or given through initializer, just as in the
    // foreach statement above. Fill in at most the form you want to require and read the other
    // field as a capture.
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    if (!matchField(node->initializer, pattern->initializer, this))
        return false;
    pattern->in_token = node->in_token;
    if (!matchField(node->collection_expression, pattern->collection_expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(ObjCInstanceVariablesDeclarationAST *node,
                       ObjCInstanceVariablesDeclarationAST *pattern)
{
    pattern->open_brace_token = node->open_brace_token;
    if (!matchField(node->instance_variable_list, pattern->instance_variable_list, this))
        return false;
    pattern->close_brace_token = node->close_brace_token;
    return true;
}

bool ASTMatcher::match(ObjCMessageArgumentAST *node, ObjCMessageArgumentAST *pattern)
{
    return matchField(node->parameter_value_expression, pattern->parameter_value_expression, this);
}

bool ASTMatcher::match(ObjCMessageArgumentDeclarationAST *node,
                       ObjCMessageArgumentDeclarationAST *pattern)
{
    if (!matchField(node->type_name, pattern->type_name, this))
        return false;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    return matchField(node->param_name, pattern->param_name, this);
}

bool ASTMatcher::match(ObjCMessageExpressionAST *node, ObjCMessageExpressionAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    if (!matchField(node->receiver_expression, pattern->receiver_expression, this))
        return false;
    // The receiver is compared first, then the selector, then the arguments. For "[obj set:1
    // to:2]" the selector describes "set:to:" and the arguments hold 1 and 2, so the caller has to
    // combine two captures to pair a label with its value.
    if (!matchField(node->selector, pattern->selector, this))
        return false;
    if (!matchField(node->argument_list, pattern->argument_list, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(ObjCMethodDeclarationAST *node, ObjCMethodDeclarationAST *pattern)
{
    if (!matchField(node->method_prototype, pattern->method_prototype, this))
        return false;
    // Declarations have a semicolon and definitions a body, yet both use this node. An empty
    // pattern field accepts either, and a null capture then means there was no body.
    if (!matchField(node->function_body, pattern->function_body, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ObjCMethodPrototypeAST *node, ObjCMethodPrototypeAST *pattern)
{
    // The leading "+" or "-" is copied and not compared, so class methods and instance methods
    // match each other.
    pattern->method_type_token = node->method_type_token;
    if (!matchField(node->type_name, pattern->type_name, this))
        return false;
    if (!matchField(node->selector, pattern->selector, this))
        return false;
    if (!matchField(node->argument_list, pattern->argument_list, this))
        return false;
    pattern->ellipsis_token = node->ellipsis_token;
    return matchField(node->attribute_list, pattern->attribute_list, this);
}

bool ASTMatcher::match(ObjCPropertyAttributeAST *node, ObjCPropertyAttributeAST *pattern)
{
    pattern->attribute_identifier_token = node->attribute_identifier_token;
    pattern->assign_token = node->assign_token;
    // A selector is present only for attributes that name a method, such as "getter=isOn". An
    // empty pattern field accepts "readonly" as well and stays null for it.
    return matchField(node->method_selector, pattern->method_selector, this);
}

bool ASTMatcher::match(ObjCPropertyDeclarationAST *node, ObjCPropertyDeclarationAST *pattern)
{
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->property_token = node->property_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->property_attribute_list, pattern->property_attribute_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->simple_declaration, pattern->simple_declaration, this);
}

bool ASTMatcher::match(ObjCProtocolDeclarationAST *node, ObjCProtocolDeclarationAST *pattern)
{
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->protocol_token = node->protocol_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    if (!matchField(node->protocol_refs, pattern->protocol_refs, this))
        return false;
    if (!matchField(node->member_declaration_list, pattern->member_declaration_list, this))
        return false;
    pattern->end_token = node->end_token;
    return true;
}

bool ASTMatcher::match(ObjCProtocolExpressionAST *node, ObjCProtocolExpressionAST *pattern)
{
    pattern->protocol_token = node->protocol_token;
    pattern->open_paren_token = node->open_paren_token;
    pattern->identifier_token = node->identifier_token;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ObjCProtocolForwardDeclarationAST *node,
                       ObjCProtocolForwardDeclarationAST *pattern)
{
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    pattern->protocol_token = node->protocol_token;
    if (!matchField(node->identifier_list, pattern->identifier_list, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ObjCProtocolRefsAST *node, ObjCProtocolRefsAST *pattern)
{
    pattern->less_token = node->less_token;
    if (!matchField(node->identifier_list, pattern->identifier_list, this))
        return false;
    pattern->greater_token = node->greater_token;
    return true;
}

bool ASTMatcher::match(ObjCSelectorAST *node, ObjCSelectorAST *pattern)
{
    return matchField(node->selector_argument_list, pattern->selector_argument_list, this);
}

// One piece of a selector, such as "to:". Name and colon are both tokens, so all pieces match and
// a selector pattern can check how its list is built but not the words in it.
bool ASTMatcher::match(ObjCSelectorArgumentAST *node, ObjCSelectorArgumentAST *pattern)
{
    pattern->name_token = node->name_token;
    pattern->colon_token = node->colon_token;
    return true;
}

bool ASTMatcher::match(ObjCSelectorExpressionAST *node, ObjCSelectorExpressionAST *pattern)
{
    pattern->selector_token = node->selector_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->selector, pattern->selector, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ObjCSynchronizedStatementAST *node, ObjCSynchronizedStatementAST *pattern)
{
    pattern->synchronized_token = node->synchronized_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->synchronized_object, pattern->synchronized_object, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(ObjCSynthesizedPropertiesDeclarationAST *node,
                       ObjCSynthesizedPropertiesDeclarationAST *pattern)
{
    pattern->synthesize_token = node->synthesize_token;
    if (!matchField(node->property_identifier_list, pattern->property_identifier_list, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(ObjCSynthesizedPropertyAST *node, ObjCSynthesizedPropertyAST *pattern)
{
    pattern->property_identifier_token = node->property_identifier_token;
    pattern->assign_token = node->assign_token;
    // For "@synthesize a = b" this is the "b" part. It is a token like the rest, so properties
    // with and without an alias match, and the caller distinguishes them by this field.
    pattern->alias_identifier_token = node->alias_identifier_token;
    return true;
}

bool ASTMatcher::match(ObjCTypeNameAST *node, ObjCTypeNameAST *pattern)
{
    pattern->open_paren_token = node->open_paren_token;
    pattern->type_qualifier_token = node->type_qualifier_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(ObjCVisibilityDeclarationAST *node, ObjCVisibilityDeclarationAST *pattern)
{
    pattern->visibility_token = node->visibility_token;
    return true;
}

bool ASTMatcher::match(OperatorAST *node, OperatorAST *pattern)
{
    pattern->operator_token = node->operator_token;
    // Some operators are written with more than one token, as in "operator()" and "operator[]";
    // the extra ones are copied here. No operator is compared, so an operator pattern accepts
    // every overloadable one.
    pattern->open_token = node->open_token;
    pattern->close_token = node->close_token;
    return true;
}

bool ASTMatcher::match(OperatorFunctionIdAST *node, OperatorFunctionIdAST *pattern)
{
    pattern->operator_token = node->operator_token;
    return matchField(node->op, pattern->op, this);
}

bool ASTMatcher::match(ParameterDeclarationAST *node, ParameterDeclarationAST *pattern)
{
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->assign_token = node->assign_token;
    // The default argument comes last, after its equals sign. An empty field accepts parameters
    // with and without a default and receives null for the latter.
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(ParameterDeclarationClauseAST *node, ParameterDeclarationClauseAST *pattern)
{
    if (!matchField(node->parameter_declaration_list, pattern->parameter_declaration_list, this))
        return false;
    // Marks a variadic list such as "(const char *, ...)". It is not part of the parameter list
    // compared above, so the result does not show whether the function takes further arguments.
    pattern->ellipsis_token = node->ellipsis_token;
    return true;
}

bool ASTMatcher::match(PointerAST *node, PointerAST *pattern)
{
    pattern->star_token = node->star_token;
    // Holds the qualifiers of the pointer itself, as in "int *const p". The const in "const int
    // *p" belongs to the specifiers and does not show up here.
    return matchField(node->cv_qualifier_list, pattern->cv_qualifier_list, this);
}

bool ASTMatcher::match(PointerLiteralAST *node, PointerLiteralAST *pattern)
{
    pattern->literal_token = node->literal_token;
    return true;
}

bool ASTMatcher::match(PointerToMemberAST *node, PointerToMemberAST *pattern)
{
    pattern->global_scope_token = node->global_scope_token;
    if (!matchField(node->nested_name_specifier_list, pattern->nested_name_specifier_list, this))
        return false;
    pattern->star_token = node->star_token;
    if (!matchField(node->cv_qualifier_list, pattern->cv_qualifier_list, this))
        return false;
    pattern->trailing_qualifier_token = node->trailing_qualifier_token;
    return true;
}

bool ASTMatcher::match(PostIncrDecrAST *node, PostIncrDecrAST *pattern)
{
    if (!matchField(node->base_expression, pattern->base_expression, this))
        return false;
    // Covers both "i++" and "i--"; read the token to find the direction.
    pattern->incr_decr_token = node->incr_decr_token;
    return true;
}

bool ASTMatcher::match(QtEnumDeclarationAST *node, QtEnumDeclarationAST *pattern)
{
    pattern->enums_token = node->enums_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->enumerator_list, pattern->enumerator_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtFlagsDeclarationAST *node, QtFlagsDeclarationAST *pattern)
{
    pattern->flags_token = node->flags_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->flag_enums_list, pattern->flag_enums_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtInterfaceNameAST *node, QtInterfaceNameAST *pattern)
{
    if (!matchField(node->interface_name, pattern->interface_name, this))
        return false;
    // The constraints follow the interface name, as in "Q_INTERFACES(A:B)". An empty pattern list
    // accepts names with and without them.
    return matchField(node->constraint_list, pattern->constraint_list, this);
}

bool ASTMatcher::match(QtInterfacesDeclarationAST *node, QtInterfacesDeclarationAST *pattern)
{
    pattern->interfaces_token = node->interfaces_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->interface_name_list, pattern->interface_name_list, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtMemberDeclarationAST *node, QtMemberDeclarationAST *pattern)
{
    pattern->q_token = node->q_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtMethodAST *node, QtMethodAST *pattern)
{
    pattern->method_token = node->method_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtObjectTagAST *node, QtObjectTagAST *pattern)
{
    pattern->q_object_token = node->q_object_token;
    return true;
}

// The expression for the private object is held only as tokens: its name and an optional pair of
// parentheses, as in "Q_PRIVATE_SLOT(d_func(), void f())". It cannot cause a mismatch; only the
// specifiers and the declarator of the slot can.
bool ASTMatcher::match(QtPrivateSlotAST *node, QtPrivateSlotAST *pattern)
{
    pattern->private_slot_token = node->private_slot_token;
    pattern->open_paren_token = node->open_paren_token;
    pattern->dptr_token = node->dptr_token;
    pattern->dptr_open_paren_token = node->dptr_open_paren_token;
    pattern->dptr_close_paren_token = node->dptr_close_paren_token;
    pattern->comma_token = node->comma_token;
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtPropertyDeclarationAST *node, QtPropertyDeclarationAST *pattern)
{
    pattern->property_specifier_token = node->property_specifier_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->comma_token = node->comma_token;
    if (!matchField(node->type_id, pattern->type_id, this))
        return false;
    if (!matchField(node->property_name, pattern->property_name, this))
        return false;
    // The items after the property name, such as "READ x", are compared as a list in written
    // order. With an empty field the caller gets them all and can look for a keyword in any
    // position.
    if (!matchField(node->property_declaration_item_list, pattern->property_declaration_item_list,
                    this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(QtPropertyDeclarationItemAST *node, QtPropertyDeclarationItemAST *pattern)
{
    pattern->item_name_token = node->item_name_token;
    // The keyword copied above is not compared, so an item pattern built for "READ x" also accepts
    // "WRITE setX".
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(QualifiedNameAST *node, QualifiedNameAST *pattern)
{
    pattern->global_scope_token = node->global_scope_token;
    // The qualifiers are compared before the last name. For "A::B::c" the list holds "A::" and
    // "B::" while unqualified_name is "c", so a pattern has to give the list a node for each level
    // or leave it empty to accept any depth.
    if (!matchField(node->nested_name_specifier_list, pattern->nested_name_specifier_list, this))
        return false;
    return matchField(node->unqualified_name, pattern->unqualified_name, this);
}

bool ASTMatcher::match(RangeBasedForStatementAST *node, RangeBasedForStatementAST *pattern)
{
    pattern->for_token = node->for_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    if (!matchField(node->declarator, pattern->declarator, this))
        return false;
    pattern->colon_token = node->colon_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(ReferenceAST *node, ReferenceAST *pattern)
{
    // An lvalue and an rvalue reference both match; only the token shows whether it was "&" or
    // "&&".
    pattern->reference_token = node->reference_token;
    return true;
}

bool ASTMatcher::match(ReturnStatementAST *node, ReturnStatementAST *pattern)
{
    pattern->return_token = node->return_token;
    // An empty field also accepts a bare "return;". The capture is null in that case, so check it
    // before using the returned expression.
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(SimpleDeclarationAST *node, SimpleDeclarationAST *pattern)
{
    pattern->qt_tag_token = node->qt_tag_token;
    if (!matchField(node->decl_specifier_list, pattern->decl_specifier_list, this))
        return false;
    // One declaration can introduce several variables: "int a, *b;" gives two list elements. A
    // caller that captured the list and reads only its first element must first make sure that
    // there is no second.
    if (!matchField(node->declarator_list, pattern->declarator_list, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

// Identifiers are not compared. A simple name in a pattern means "some plain identifier here", and
// using the same pattern shape in two places does not require the same name in both. The caller
// compares the captured tokens if that matters.
bool ASTMatcher::match(SimpleNameAST *node, SimpleNameAST *pattern)
{
    pattern->identifier_token = node->identifier_token;
    return true;
}

bool ASTMatcher::match(SimpleSpecifierAST *node, SimpleSpecifierAST *pattern)
{
    // "int", "const" and "static" are all matched by one simple specifier node, so a pattern can
    // ask that a specifier be of this kind but not which word it is.
    pattern->specifier_token = node->specifier_token;
    return true;
}

bool ASTMatcher::match(SizeofExpressionAST *node, SizeofExpressionAST *pattern)
{
    pattern->sizeof_token = node->sizeof_token;
    // Set for "sizeof...(Ts)". The token has no influence on the result, so an ordinary sizeof
    // matches the same pattern.
    pattern->ellipsis_token = node->ellipsis_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(StaticAssertDeclarationAST *node, StaticAssertDeclarationAST *pattern)
{
    pattern->static_assert_token = node->static_assert_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->comma_token = node->comma_token;
    // The message is optional since C++17. An empty pattern field accepts both forms and is null
    // for the short one.
    if (!matchField(node->string_literal, pattern->string_literal, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(StringLiteralAST *node, StringLiteralAST *pattern)
{
    pattern->literal_token = node->literal_token;
    // Adjacent literals are chained through next, and each piece is matched in turn. For "\"a\"
    // \"b\" \"c\"" a single pattern node accepts the first piece and captures the chain from the
    // second on. Two linked pattern nodes need at least two pieces, and the second one captures
    // the third.
    return matchField(node->next, pattern->next, this);
}

bool ASTMatcher::match(StructuredBindingAST *node, StructuredBindingAST *pattern)
{
    pattern->open_bracket_token = node->open_bracket_token;
    if (!matchField(node->name_list, pattern->name_list, this))
        return false;
    pattern->close_bracket_token = node->close_bracket_token;
    return true;
}

bool ASTMatcher::match(SwitchStatementAST *node, SwitchStatementAST *pattern)
{
    pattern->switch_token = node->switch_token;
    pattern->open_paren_token = node->open_paren_token;
    // An initializer as in "switch (init; value)" is optional, so an empty field matches with or
    // without it and the caller checks the capture.
    if (!matchField(node->initializer, pattern->initializer, this))
        return false;
    if (!matchField(node->condition, pattern->condition, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

bool ASTMatcher::match(TemplateDeclarationAST *node, TemplateDeclarationAST *pattern)
{
    pattern->export_token = node->export_token;
    pattern->template_token = node->template_token;
    pattern->less_token = node->less_token;
    // The list is empty for the explicit specialization "template <>". An empty pattern field
    // accepts that along with ordinary templates, so a caller that wants only one kind has to look
    // at the captured list.
    if (!matchField(node->template_parameter_list, pattern->template_parameter_list, this))
        return false;
    pattern->greater_token = node->greater_token;
    return matchField(node->declaration, pattern->declaration, this);
}

bool ASTMatcher::match(TemplateIdAST *node, TemplateIdAST *pattern)
{
    pattern->template_token = node->template_token;
    // The template's name is a token, so "QList<int>" and "QVector<int>" match the same pattern;
    // only the arguments below can cause a mismatch.
    pattern->identifier_token = node->identifier_token;
    pattern->less_token = node->less_token;
    if (!matchField(node->template_argument_list, pattern->template_argument_list, this))
        return false;
    pattern->greater_token = node->greater_token;
    return true;
}

bool ASTMatcher::match(TemplateTypeParameterAST *node, TemplateTypeParameterAST *pattern)
{
    pattern->template_token = node->template_token;
    pattern->less_token = node->less_token;
    if (!matchField(node->template_parameter_list, pattern->template_parameter_list, this))
        return false;
    pattern->greater_token = node->greater_token;
    pattern->class_token = node->class_token;
    pattern->ellipsis_token = node->ellipsis_token;
    // The name may be missing, as in "template <template <class> class>". Like the default type
    // below, it is captured as null then.
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->assign_token = node->assign_token;
    return matchField(node->type_id, pattern->type_id, this);
}

bool ASTMatcher::match(ThisExpressionAST *node, ThisExpressionAST *pattern)
{
    pattern->this_token = node->this_token;
    return true;
}

bool ASTMatcher::match(ThrowExpressionAST *node, ThrowExpressionAST *pattern)
{
    pattern->throw_token = node->throw_token;
    // A bare "throw" rethrows and has no operand, so an empty field accepts it and stays null.
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(TrailingReturnTypeAST *node, TrailingReturnTypeAST *pattern)
{
    pattern->arrow_token = node->arrow_token;
    if (!matchField(node->attribute_list, pattern->attribute_list, this))
        return false;
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    return matchField(node->declarator, pattern->declarator, this);
}

bool ASTMatcher::match(TranslationUnitAST *node, TranslationUnitAST *pattern)
{
    // The root has only its declarations. With the pattern's list empty the match succeeds for any
    // unit and captures the first list node.
    return matchField(node->declaration_list, pattern->declaration_list, this);
}

bool ASTMatcher::match(TryBlockStatementAST *node, TryBlockStatementAST *pattern)
{
    pattern->try_token = node->try_token;
    if (!matchField(node->statement, pattern->statement, this))
        return false;
    // The handlers are compared in their order in the source, after the block. An empty field
    // captures them all without looking into any of them.
    return matchField(node->catch_clause_list, pattern->catch_clause_list, this);
}

bool ASTMatcher::match(TypeConstructorCallAST *node, TypeConstructorCallAST *pattern)
{
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(TypeIdAST *node, TypeIdAST *pattern)
{
    if (!matchField(node->type_specifier_list, pattern->type_specifier_list, this))
        return false;
    // The declarator carries pointers, references and arrays of the type. For "const char *" the
    // specifiers are "const char" and the star is in the declarator, so a pattern that fixes only
    // the specifiers accepts the pointer type too.
    return matchField(node->declarator, pattern->declarator, this);
}

bool ASTMatcher::match(TypeidExpressionAST *node, TypeidExpressionAST *pattern)
{
    pattern->typeid_token = node->typeid_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(TypenameCallExpressionAST *node, TypenameCallExpressionAST *pattern)
{
    pattern->typename_token = node->typename_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(TypenameTypeParameterAST *node, TypenameTypeParameterAST *pattern)
{
    // "typename T" and "class T" mean the same in a template parameter list, and copying the word
    // without a test lets one pattern cover both.
    pattern->class_key_token = node->class_key_token;
    pattern->ellipsis_token = node->ellipsis_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->assign_token = node->assign_token;
    return matchField(node->type_id, pattern->type_id, this);
}

bool ASTMatcher::match(TypeofSpecifierAST *node, TypeofSpecifierAST *pattern)
{
    pattern->typeof_token = node->typeof_token;
    pattern->open_paren_token = node->open_paren_token;
    if (!matchField(node->expression, pattern->expression, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return true;
}

bool ASTMatcher::match(UnaryExpressionAST *node, UnaryExpressionAST *pattern)
{
    // The operator is captured only, so "!p", "*p" and "-p" all match. A caller that removes or
    // inverts the operator must check this token first.
    pattern->unary_op_token = node->unary_op_token;
    return matchField(node->expression, pattern->expression, this);
}

bool ASTMatcher::match(UsingAST *node, UsingAST *pattern)
{
    pattern->using_token = node->using_token;
    pattern->typename_token = node->typename_token;
    // The optional "typename" was copied above without a test, so the name alone decides whether
    // the two declarations match.
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(UsingDirectiveAST *node, UsingDirectiveAST *pattern)
{
    pattern->using_token = node->using_token;
    pattern->namespace_token = node->namespace_token;
    if (!matchField(node->name, pattern->name, this))
        return false;
    pattern->semicolon_token = node->semicolon_token;
    return true;
}

bool ASTMatcher::match(WhileStatementAST *node, WhileStatementAST *pattern)
{
    pattern->while_token = node->while_token;
    pattern->open_paren_token = node->open_paren_token;
    // The condition is compared before the body, so a pattern for a certain kind of condition
    // rejects other loops without going into their statements.
    if (!matchField(node->condition, pattern->condition, this))
        return false;
    pattern->close_paren_token = node->close_paren_token;
    return matchField(node->statement, pattern->statement, this);
}

} // namespace CPlusPlus
