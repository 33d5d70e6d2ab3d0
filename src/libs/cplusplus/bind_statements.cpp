/*
 * Binds statements, expressions and names, the parts found inside function bodies. Statements that
 * introduce names open a Block, switch into it, bind their parts in a fixed order and restore the
 * previous scope. Expression visitors mainly descend so that nested names, types and lambdas get
 * bound; a type-id hands its type back through m_expressionValue. Name visitors store their result
 * both on the node and in m_currentName, which they set after binding any nested names, as those
 * overwrite it.
 */
#include "bind.h"

#include "control.h"
#include "literals.h"
#include "names.h"
#include "symbols.h"
#include "translationunit.h"
#include "types.h"

#include <string>
#include <vector>

namespace CPlusPlus {

// Statements

Block *Bind::openBlock(StatementAST *ast, unsigned parenOrBrace, bool compound)
{
    // Creates the block and enters it in the current scope without making it current. The caller
    // has to switch into it and back again.
    Block *block = control()->newBlock(ast->firstToken());
    // The scope starts behind the opening parenthesis or brace. A token index of 0 means it is
    // absent, and the statement's first token is used instead.
    block->setStartOffset(tokenEnd(parenOrBrace ? parenOrBrace : ast->firstToken()));
    // A compound block ends right behind its closing brace. Any other block reaches to the start
    // of the token after the statement: in «if (a) b;  c;» the two spaces before «c» still belong
    // to the block of the if.
    if (compound)
        block->setEndOffset(tokenEnd(ast->lastToken() - 1));
    else
        block->setEndOffset(tokenStart(ast->lastToken()));
    enterSymbol(block);
    return block;
}

// A braced body always gets a block of its own, so «while (x) { }» yields one block inside
// another.
bool Bind::visit(CompoundStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_brace_token, true);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    for (StatementListAST *it = ast->statement_list; it; it = it->next)
        bindStatement(it->value);
    switchScope(previous);
    return false;
}

// The block spans the whole statement, including the else branch, so a name declared in the
// initializer or the condition is in scope in both branches.
bool Bind::visit(IfStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    bindStatement(ast->initializer);
    bindExpression(ast->condition);
    bindStatement(ast->statement);
    bindStatement(ast->else_statement);
    switchScope(previous);
    return false;
}

// Usable for a statement node that has a parenthesis token, a condition, a body and a symbol
// field. The condition goes first because it may declare a name that the body uses.
template <typename Statement>
bool Bind::bindConditionalBlock(Statement *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    bindExpression(ast->condition);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

bool Bind::visit(WhileStatementAST *ast)
{
    return bindConditionalBlock(ast);
}

// Differs from the while form by its initializer, which is bound ahead of the condition so that
// its names come first in the block.
bool Bind::visit(SwitchStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    bindStatement(ast->initializer);
    bindExpression(ast->condition);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// The parts are bound in the order they are written, all in one block: names from the initializer
// are visible to the condition, the step expression and the body.
bool Bind::visit(ForStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    bindStatement(ast->initializer);
    bindExpression(ast->condition);
    bindExpression(ast->expression);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// Declares the variable or the structured binding of a loop in the current block. The result tells
// whether the range expression was bound here: on false the caller still has to bind it, on true
// it must not.
bool Bind::bindLoopVariable(StatementAST *ast, SpecifierListAST *specifiers,
                            DeclaratorAST *declarator, ExpressionAST *range, bool deduce)
{
    DeclaratorIdAST *declaratorId = nullptr;
    FullySpecifiedType type = bindSpecifiers(specifiers, FullySpecifiedType());
    List<Symbol *> *bindingNames = nullptr;
    // The tail pointer lets the names be appended in order, starting from the empty list above.
    List<Symbol *> **bindingTail = &bindingNames;
    if (declareStructuredBinding(declarator, type, &bindingTail)) {
        // The names are elements of what the range's iterator points to.
        if (deduce && range && isCxx11()) {
            // Builds the source text of an expression for one element. For «for (auto [k, v] :
            // map)» the text is «*map.begin()», and the names take their initializers from it.
            std::string text = "*";
            if (const StringLiteral *rangeText = tokenTextLiteral(range))
                text.append(rangeText->chars(), rangeText->size());
            text += ".begin()";
            setStructuredBindingInitializers(
                    control(), bindingNames,
                    control()->stringLiteral(text.data(), quint32(text.size())));
        }
        // The range was used as text and not bound, hence false.
        return false;
    }
    type = bindDeclarator(declarator, type, &declaratorId);
    const StringLiteral *initializer = nullptr;
    bool rangeBound = false;
    // A written type needs no help from the range. Deduction applies to auto in C++11 or later.
    if (deduce && type.isAuto() && isCxx11()) {
        const FullySpecifiedType rangeType = bindExpression(range);
        rangeBound = true;
        // When the range's type is known to be an array, its element type replaces auto and no
        // initializer is needed.
        if (ArrayType *array = rangeType->asArrayType()) {
            type = array->elementType();
        } else if (range) {
            // Otherwise the type stays auto and the text stands in as initializer: «for (auto x :
            // list)» declares x as if by «auto x = *list.begin()».
            std::string text = "*";
            if (const StringLiteral *rangeText = tokenTextLiteral(range))
                text.append(rangeText->chars(), rangeText->size());
            text += ".begin()";
            initializer = control()->stringLiteral(text.data(), quint32(text.size()));
        }
    }
    // Without a declared name no symbol is made, but the result below still reports whether the
    // range was bound.
    if (declaratorId && declaratorId->name) {
        Declaration *declaration = control()->newDeclaration(
            nameLocation(declaratorId->name, ast->firstToken()), declaratorId->name->name);
        declaration->setType(type);
        declaration->setInitializer(initializer);
        enterSymbol(declaration);
    }
    return rangeBound;
}

// Covers both forms of the macro: one that declares its variable and one that names an existing
// variable, which arrives as the initializer expression.
bool Bind::visit(ForeachStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    const bool rangeBound = bindLoopVariable(ast, ast->type_specifier_list, ast->declarator,
                                             ast->expression, true);
    bindExpression(ast->initializer);
    // The range is bound here unless bindLoopVariable did so while deducing the type.
    if (!rangeBound)
        bindExpression(ast->expression);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// The loop variable, the range and the body share one block. The body comes last, when the
// variable has already been declared.
bool Bind::visit(RangeBasedForStatementAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    // Binding the range twice would make its lambdas twice.
    if (!bindLoopVariable(ast, ast->type_specifier_list, ast->declarator, ast->expression, true))
        bindExpression(ast->expression);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// The caught exception is declared in the clause's own block, so two clauses may use the same
// name.
bool Bind::visit(CatchClauseAST *ast)
{
    Block *block = openBlock(ast, ast->open_paren_token, false);
    ast->symbol = block;
    Scope *previous = switchScope(block);
    bindDeclaration(ast->exception_declaration);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// Handles a condition that declares a variable, as in «if (auto p = find())». The symbol goes into
// the current scope, which is the block opened by the enclosing statement.
bool Bind::visit(ConditionAST *ast)
{
    DeclaratorIdAST *declaratorId = nullptr;
    FullySpecifiedType type = bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    type = bindDeclarator(ast->declarator, type, &declaratorId);
    if (declaratorId && declaratorId->name) {
        Declaration *declaration = control()->newDeclaration(
            nameLocation(declaratorId->name, ast->firstToken()), declaratorId->name->name);
        declaration->setType(type);
        // The initializer's text is kept for auto alone, since a written type already says what
        // the variable is. In the example above the kept text is that of the declarator's
        // initializer.
        if (type.isAuto() && isCxx11() && ast->declarator && ast->declarator->initializer)
            declaration->setInitializer(tokenTextLiteral(ast->declarator->initializer));
        enterSymbol(declaration);
    }
    return false;
}

bool Bind::visit(DeclarationStatementAST *ast)
{
    bindDeclaration(ast->declaration);
    return false;
}

bool Bind::visit(ExpressionStatementAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

// For source that can be read both as an expression and as a declaration, such as «a * b;», both
// readings are bound, the expression first.
bool Bind::visit(ExpressionOrDeclarationStatementAST *ast)
{
    bindStatement(ast->expression);
    bindStatement(ast->declaration);
    return false;
}

bool Bind::visit(ReturnStatementAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(LabeledStatementAST *ast)
{
    bindStatement(ast->statement);
    return false;
}

bool Bind::visit(CaseStatementAST *ast)
{
    bindExpression(ast->expression);
    bindStatement(ast->statement);
    return false;
}

// The condition follows the body in the source and is bound outside the body's block, so names
// declared between the braces are not in scope for it.
bool Bind::visit(DoStatementAST *ast)
{
    bindStatement(ast->statement);
    bindExpression(ast->expression);
    return false;
}

// The catch clauses are statements too; each one opens its block through its own visitor.
bool Bind::visit(TryBlockStatementAST *ast)
{
    bindStatement(ast->statement);
    for (CatchClauseListAST *it = ast->catch_clause_list; it; it = it->next)
        bindStatement(it->value);
    return false;
}

bool Bind::visit(GotoStatementAST *)
{
    return false;
}

bool Bind::visit(BreakStatementAST *)
{
    return false;
}

bool Bind::visit(ContinueStatementAST *)
{
    return false;
}

// Expressions

bool Bind::visit(BinaryExpressionAST *ast)
{
    // The operands' types are dropped. They are bound for what they contain, and this holds for
    // the operator expressions below as well.
    bindExpression(ast->left_expression);
    bindExpression(ast->right_expression);
    return false;
}

bool Bind::visit(ConditionalExpressionAST *ast)
{
    bindExpression(ast->condition);
    bindExpression(ast->left_expression);
    bindExpression(ast->right_expression);
    return false;
}

bool Bind::visit(ArrayAccessAST *ast)
{
    bindExpression(ast->base_expression);
    bindExpression(ast->index_expression);
    return false;
}

bool Bind::visit(CallAST *ast)
{
    bindExpression(ast->base_expression);
    bindExpressionList(ast->argument_list);
    return false;
}

// The object is bound before the member name; the name is not looked up in the object's type here.
bool Bind::visit(MemberAccessAST *ast)
{
    bindExpression(ast->base_expression);
    bindName(ast->member_name);
    return false;
}

bool Bind::visit(PostIncrDecrAST *ast)
{
    bindExpression(ast->base_expression);
    return false;
}

bool Bind::visit(UnaryExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(NestedExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(FoldExpressionAST *ast)
{
    bindExpression(ast->left_expression);
    bindExpression(ast->right_expression);
    return false;
}

bool Bind::visit(ThrowExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(TypeidExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(SizeofExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(DeleteExpressionAST *ast)
{
    bindExpression(ast->expression);
    return false;
}

// Adjacent literals form a chain through next, so «"a" "b"» is walked one link at a time.
bool Bind::visit(StringLiteralAST *ast)
{
    bindExpression(ast->next);
    return false;
}

// The target type is bound for the names and types inside it; its value is not passed on as the
// type of the cast.
bool Bind::visit(CastExpressionAST *ast)
{
    bindExpression(ast->type_id);
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(CppCastExpressionAST *ast)
{
    bindExpression(ast->type_id);
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(CompoundLiteralAST *ast)
{
    bindExpression(ast->type_id);
    bindExpression(ast->initializer);
    return false;
}

// The statement inside the expression is bound like any other, so its braces open a block in the
// scope where the expression stands.
bool Bind::visit(CompoundExpressionAST *ast)
{
    bindStatement(ast->statement);
    return false;
}

// An empty list is a null pointer, for which the loop does nothing.
void Bind::bindExpressionList(ExpressionListAST *list)
{
    for (ExpressionListAST *it = list; it; it = it->next)
        bindExpression(it->value);
}

bool Bind::visit(ExpressionListParenAST *ast)
{
    bindExpressionList(ast->expression_list);
    return false;
}

bool Bind::visit(BracedInitializerAST *ast)
{
    bindExpressionList(ast->expression_list);
    return false;
}

bool Bind::visit(ArrayInitializerAST *ast)
{
    bindExpressionList(ast->expression_list);
    return false;
}

bool Bind::visit(IdExpressionAST *ast)
{
    bindName(ast->name);
    return false;
}

bool Bind::visit(TypenameCallExpressionAST *ast)
{
    bindName(ast->name);
    bindExpression(ast->expression);
    return false;
}

bool Bind::visit(TypeConstructorCallAST *ast)
{
    bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    bindExpression(ast->expression);
    return false;
}

// The type may come in parentheses, as a type-id, or bare, as a new-type-id. Both fields are
// handed on, and the parts are bound in source order.
bool Bind::visit(NewExpressionAST *ast)
{
    bindExpression(ast->new_placement);
    bindExpression(ast->type_id);
    bindNewTypeId(ast->new_type_id);
    bindExpression(ast->new_initializer);
    return false;
}

// Builds the type from the specifiers and then wraps it in each pointer operator from left to
// right. The result for «int *[n]» is a pointer to int.
FullySpecifiedType Bind::bindNewTypeId(NewTypeIdAST *ast)
{
    if (!ast)
        return FullySpecifiedType();
    FullySpecifiedType type = bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    for (PtrOperatorListAST *it = ast->ptr_operator_list; it; it = it->next)
        type = bindPtrOperator(it->value, type);
    // Array bounds are bound for the names in them, but they add no array type to the result.
    for (NewArrayDeclaratorListAST *it = ast->new_array_declarator_list; it; it = it->next) {
        if (it->value)
            bindExpression(it->value->expression);
    }
    return type;
}

bool Bind::visit(TypeIdAST *ast)
{
    FullySpecifiedType type = bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    // Assigned last, because binding the specifiers or the declarator can visit other type-ids
    // that write the same member. Callers of bindExpression receive the type from here, as
    // bindObjCTypeName and bindNewTypeId's neighbours do.
    m_expressionValue = bindDeclarator(ast->declarator, type, nullptr);
    return false;
}

bool Bind::visit(NumericLiteralAST *)
{
    return false;
}

bool Bind::visit(BoolLiteralAST *)
{
    return false;
}

bool Bind::visit(PointerLiteralAST *)
{
    return false;
}

bool Bind::visit(ThisExpressionAST *)
{
    return false;
}

// Captures are bound in the surrounding scope, then the declarator, and finally the body. The
// body's scope is the declarator's function, a block made for captures with initializers, or,
// lacking both, simply the current scope.
bool Bind::visit(LambdaExpressionAST *ast)
{
    CaptureListAST *captures = ast->lambda_introducer && ast->lambda_introducer->lambda_capture
                                   ? ast->lambda_introducer->lambda_capture->capture_list
                                   : nullptr;
    bool initCaptures = false;
    for (CaptureListAST *it = captures; it; it = it->next) {
        if (!it->value)
            continue;
        bindName(it->value->identifier);
        // The initializer is read where the lambda stands.
        if (it->value->initializer) {
            bindExpression(it->value->initializer);
            // Remembered because such a capture introduces a new name, which needs a scope to live
            // in.
            initCaptures = true;
        }
    }
    Scope *scope = bindLambdaDeclarator(ast->lambda_declarator);
    if (!scope && initCaptures) {
        // Without a parameter list a block holds the captured names; it
        // starts after the captures, whose initializers read the names
        // around the lambda, as a parameter list's function does.
        Block *block = control()->newBlock(ast->firstToken());
        // For «[x = 1] { }» the block runs from behind «]» to the end of the body.
        block->setStartOffset(tokenEnd(ast->lambda_introducer->close_bracket_token));
        block->setEndOffset(tokenEnd(ast->lastToken() - 1));
        ast->symbol = block;
        scope = block;
    }
    // There is nothing to declare around the body, so its own braces supply the only block.
    if (!scope) {
        bindStatement(ast->statement);
        return false;
    }
    // The function or block is entered in the surrounding scope before it becomes current.
    enterSymbol(scope);
    Scope *previous = switchScope(scope);
    // Declared only now, with the new scope current, so the names are visible in the body and do
    // not leak out of the lambda. Parameters, if there are any, were bound earlier with the
    // declarator.
    for (CaptureListAST *it = captures; it; it = it->next)
        declareInitCapture(it->value);
    bindStatement(ast->statement);
    switchScope(previous);
    return false;
}

// «x = e» and «&r = e» declare x and r as variables typed from e, as an
// «auto» variable is.
void Bind::declareInitCapture(CaptureAST *capture)
{
    // Plain captures such as «[x]» or «[this]» have no initializer and declare nothing; the body
    // refers to the outer name.
    if (!capture || !capture->initializer || !capture->identifier || !capture->identifier->name)
        return;
    Declaration *declaration = control()->newDeclaration(
        nameLocation(capture->identifier, capture->firstToken()), capture->identifier->name);
    FullySpecifiedType type;
    // An auto type plus the initializer's text is how the other auto variables in this file are
    // recorded: «[n = a + b]» yields an auto variable n with the text «a + b».
    type.setAuto(true);
    declaration->setType(type);
    declaration->setInitializer(tokenTextLiteral(capture->initializer));
    enterSymbol(declaration);
}

// Makes an unnamed function symbol for the lambda's parameter list and returns it without entering
// it; the lambda visitor does that. Null means the lambda has no declarator.
Function *Bind::bindLambdaDeclarator(LambdaDeclaratorAST *ast)
{
    if (!ast)
        return nullptr;
    Function *function = control()->newFunction(0, nullptr);
    // The range begins at the declarator's first token, so the parameters lie inside the
    // function's scope while the captures stay outside.
    function->setStartOffset(tokenStart(ast->firstToken()));
    function->setEndOffset(tokenEnd(ast->lastToken() - 1));
    FullySpecifiedType returnType;
    if (ast->trailing_return_type)
        returnType = bindTrailingReturnType(ast->trailing_return_type, returnType);
    ast->symbol = function;
    bindParameterClause(ast->parameter_declaration_clause, ast->open_paren_token, function);
    // Attributes are added to whatever return type has been found so far, so they must follow the
    // trailing type.
    returnType = bindSpecifiers(ast->attribute_list, returnType);
    bindExceptionSpecification(ast->exception_specification);
    // With no trailing return type the function is given void; the return statements in the body
    // are not consulted.
    if (!returnType.isValid())
        returnType.setType(control()->voidType());
    function->setReturnType(returnType);
    return function;
}

// Names

bool Bind::visit(SimpleNameAST *ast)
{
    // The name is kept on the node for later readers, such as declareInitCapture and
    // bindLoopVariable, and in m_currentName as the result of this visit.
    const Identifier *id = identifier(ast->identifier_token);
    ast->name = id;
    m_currentName = id;
    return false;
}

// Binding the inner name sets m_currentName to «Foo»; the assignment below then replaces it with
// the name for «~Foo».
bool Bind::visit(DestructorNameAST *ast)
{
    const Name *name = control()->destructorNameId(bindName(ast->unqualified_name));
    ast->name = name;
    m_currentName = name;
    return false;
}

// The class token serves as the identity, so unnamed classes at different places in the source get
// different names.
bool Bind::visit(AnonymousNameAST *ast)
{
    const Name *name = control()->anonymousNameId(ast->class_token);
    ast->name = name;
    m_currentName = name;
    return false;
}

// Maps the operator's first token to its kind. A null node or a token that cannot be overloaded
// gives InvalidOp.
int Bind::operatorKind(OperatorAST *ast) const
{
    if (!ast)
        return OperatorNameId::InvalidOp;
    // Separates «new[]» from «new» and «delete[]» from «delete». The other cases are settled by
    // the token kind alone.
    const bool brackets = ast->open_token != 0;
    switch (tokenKind(ast->operator_token)) {
    case T_NEW: return brackets ? OperatorNameId::NewArrayOp : OperatorNameId::NewOp;
    case T_DELETE: return brackets ? OperatorNameId::DeleteArrayOp : OperatorNameId::DeleteOp;
    case T_LPAREN: return OperatorNameId::FunctionCallOp;
    case T_LBRACKET: return OperatorNameId::ArrayAccessOp;
    case T_PLUS: return OperatorNameId::PlusOp;
    case T_MINUS: return OperatorNameId::MinusOp;
    case T_STAR: return OperatorNameId::StarOp;
    case T_SLASH: return OperatorNameId::SlashOp;
    case T_PERCENT: return OperatorNameId::PercentOp;
    case T_CARET: return OperatorNameId::CaretOp;
    case T_AMPER: return OperatorNameId::AmpOp;
    case T_PIPE: return OperatorNameId::PipeOp;
    case T_TILDE: return OperatorNameId::TildeOp;
    case T_EXCLAIM: return OperatorNameId::ExclaimOp;
    case T_EQUAL: return OperatorNameId::EqualOp;
    case T_LESS: return OperatorNameId::LessOp;
    case T_GREATER: return OperatorNameId::GreaterOp;
    case T_PLUS_EQUAL: return OperatorNameId::PlusEqualOp;
    case T_MINUS_EQUAL: return OperatorNameId::MinusEqualOp;
    case T_STAR_EQUAL: return OperatorNameId::StarEqualOp;
    case T_SLASH_EQUAL: return OperatorNameId::SlashEqualOp;
    case T_PERCENT_EQUAL: return OperatorNameId::PercentEqualOp;
    case T_CARET_EQUAL: return OperatorNameId::CaretEqualOp;
    case T_AMPER_EQUAL: return OperatorNameId::AmpEqualOp;
    case T_PIPE_EQUAL: return OperatorNameId::PipeEqualOp;
    case T_LESS_LESS: return OperatorNameId::LessLessOp;
    case T_GREATER_GREATER: return OperatorNameId::GreaterGreaterOp;
    case T_LESS_LESS_EQUAL: return OperatorNameId::LessLessEqualOp;
    case T_GREATER_GREATER_EQUAL: return OperatorNameId::GreaterGreaterEqualOp;
    case T_EQUAL_EQUAL: return OperatorNameId::EqualEqualOp;
    case T_EXCLAIM_EQUAL: return OperatorNameId::ExclaimEqualOp;
    case T_LESS_EQUAL: return OperatorNameId::LessEqualOp;
    case T_GREATER_EQUAL: return OperatorNameId::GreaterEqualOp;
    case T_AMPER_AMPER: return OperatorNameId::AmpAmpOp;
    case T_PIPE_PIPE: return OperatorNameId::PipePipeOp;
    case T_PLUS_PLUS: return OperatorNameId::PlusPlusOp;
    case T_MINUS_MINUS: return OperatorNameId::MinusMinusOp;
    case T_COMMA: return OperatorNameId::CommaOp;
    case T_ARROW_STAR: return OperatorNameId::ArrowStarOp;
    case T_ARROW: return OperatorNameId::ArrowOp;
    default: return OperatorNameId::InvalidOp;
    }
}

bool Bind::visit(OperatorFunctionIdAST *ast)
{
    // The name is created even for InvalidOp, so a broken operator still has a name on its node.
    const Name *name
        = control()->operatorNameId(OperatorNameId::Kind(operatorKind(ast->op)));
    ast->name = name;
    m_currentName = name;
    return false;
}

// The name of a conversion function is its target type: «operator const char *()» is named by the
// type pointer to const char, made from the specifiers and then the pointer operators.
bool Bind::visit(ConversionFunctionIdAST *ast)
{
    FullySpecifiedType type = bindSpecifiers(ast->type_specifier_list, FullySpecifiedType());
    for (PtrOperatorListAST *it = ast->ptr_operator_list; it; it = it->next)
        type = bindPtrOperator(it->value, type);
    const Name *name = control()->conversionNameId(type);
    ast->name = name;
    m_currentName = name;
    return false;
}

// Collects the arguments as types, since that is what a template name is made of. In «C<int, 3>»
// the first argument is the type int and the second a named type whose identifier is the text «3».
bool Bind::visit(TemplateIdAST *ast)
{
    std::vector<FullySpecifiedType> arguments;
    for (ExpressionListAST *it = ast->template_argument_list; it; it = it->next) {
        FullySpecifiedType argument = bindExpression(it->value);
        // A value argument keeps its text, so that «C<false>» and «C<true>»
        // are two names and the value can be read back.
        if (!argument.isValid() && it->value && !it->value->asTypeId()) {
            if (const StringLiteral *text = tokenTextLiteral(it->value))
                argument = control()->namedType(control()->identifier(text->chars(),
                                                                       text->size()));
        }
        // The parser leaves a pack expansion's "..." after the argument.
        if (it->value && tokenKind(it->value->lastToken()) == T_DOT_DOT_DOT)
            argument.setPackExpansion(true);
        arguments.push_back(argument);
    }
    const int before = tokenKind(ast->identifier_token - 1);
    // A template name directly after class or struct, as in «struct C<int> { };», counts as a
    // specialization; the same name in «C<int> c;» does not.
    const bool isSpecialization = ast->identifier_token > 0
                                  && (before == T_CLASS || before == T_STRUCT);
    const Name *name = control()->templateNameId(identifier(ast->identifier_token),
                                                 isSpecialization,
                                                 arguments.empty() ? nullptr : arguments.data(),
                                                 int(arguments.size()));
    ast->name = name;
    m_currentName = name;
    return false;
}

// Folds the qualifiers from left to right. «A::B::c» starts with A, becomes (A, B) and ends as
// ((A, B), c).
bool Bind::visit(QualifiedNameAST *ast)
{
    const Name *prefix = nullptr;
    for (NestedNameSpecifierListAST *it = ast->nested_name_specifier_list; it; it = it->next) {
        const Name *part = bindQualifier(it->value);
        // A leading «::» forces a qualified name with a null prefix, so «::A» stays distinct from
        // «A».
        if (prefix || ast->global_scope_token)
            prefix = control()->qualifiedNameId(prefix, part);
        else
            prefix = part;
    }
    const Name *name = bindName(ast->unqualified_name);
    // This also covers «::c», where the loop never ran and the prefix is still null.
    if (prefix || ast->global_scope_token)
        name = control()->qualifiedNameId(prefix, name);
    ast->name = name;
    // Must follow bindQualifier and bindName, which leave the parts of the name in m_currentName.
    m_currentName = name;
    return false;
}

// Joins the parts of a selector into one name. «setX:y:» gives the identifiers setX and y with
// arguments, while «count» gives one identifier without.
bool Bind::visit(ObjCSelectorAST *ast)
{
    std::vector<const Name *> identifiers;
    bool hasArguments = false;
    for (ObjCSelectorArgumentListAST *it = ast->selector_argument_list; it; it = it->next) {
        if (!it->value || !it->value->name_token)
            continue;
        // Checked ahead of the identifier, so a part that is dropped below still marks the
        // selector as taking arguments.
        if (it->value->colon_token)
            hasArguments = true;
        // A keyword spelled as a selector part has no identifier to keep.
        if (const Identifier *id = identifier(it->value->name_token))
            identifiers.push_back(id);
    }
    // The name stays null if no part had an identifier; the method declaration visitor then
    // declares nothing for a bare prototype.
    const Name *name = nullptr;
    if (!identifiers.empty()) {
        name = control()->selectorNameId(identifiers.data(), int(identifiers.size()),
                                         hasArguments);
    }
    ast->name = name;
    // Assigned even when null, so that a name left by an earlier visit is not taken for this
    // selector.
    m_currentName = name;
    return false;
}

} // namespace CPlusPlus
