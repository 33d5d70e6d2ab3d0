/*
 * Reads C++ expressions by recursive descent and builds their syntax tree from nodes allocated in
 * the parser's pool. Control runs from the comma level through precedence climbing over the binary
 * operators down to cast, unary, postfix and primary expressions, and back to the top wherever
 * parentheses or brackets hold a nested expression. Ambiguous forms are settled by trial: the code
 * notes tokenIndex, tries a reading, often with diagnostics blocked, and rewinds if it does not
 * fit. Several rules leave their tokens consumed on failure, so a caller with another reading to
 * try must do the rewinding. A cache keyed by rule and start token, together with depth limits,
 * bounds the cost of such repeated trials.
 */
#include "parser_p.h"

#include "literals.h"
#include "translationunit.h"

#include <cstring>

namespace CPlusPlus {

// expression: the memoised entry to every expression, bounded in depth.
bool Parser::parseExpression(ExpressionAST *&node)
{
    // Taken before anything is consumed, because the cache is keyed by the token where the rule
    // starts, while tokenIndex at the end is stored as the place where it stopped.
    const unsigned start = tokenIndex;
    bool result = false;
    // A hit ends the rule whether the earlier reading succeeded or failed; result tells which.
    // This comes before the depth check, so a stored result is used at whatever depth it is asked
    // for.
    if (takeCached(Expression, node, &result)) {
        if (!result)
            reportCachedLimit(Expression, start, "expression");
        return result;
    }
    // Past the limit the rule fails and stores its failure, so that the
    // trials around it (functional casts, decltype) do not read it again.
    if (expressionDepth > MaxExpressionDepth) {
        // The depth is raised only below this test, so the outermost expression sees 0 and
        // MaxExpressionDepth + 1 nested levels are read before the next one fails here.
        storeLimitFailure(Expression, start, reportLimit(start, "expression"));
        return false;
    }
    ++m_ruleEntries;
    ExpressionAST *expression = nullptr;
    ++expressionDepth;
    // No return may be put between the increment and the decrement, or the depth would stay raised
    // for the rest of the parse.
    result = parseCommaExpression(expression);
    --expressionDepth;
    if (result)
        node = expression;
    // Failures are stored too, with a null node, so a second trial at the same token costs one
    // lookup.
    storeCached(Expression, start, result ? expression : nullptr, tokenIndex, result);
    return result;
}

// Reads one operand, then folds in the operators whose precedence is at least minPrecedence. Only
// a missing first operand makes it fail: for «a +» it still returns true with «a» as the node and
// the «+» consumed, which parseNestedExpression relies on to recognise folds.
bool Parser::parseOperandWithOperators(ExpressionAST *&node, int minPrecedence)
{
    ExpressionAST *operand = nullptr;
    // A throw stands where an operand would, and it is tested here since parseCastExpression has
    // no case for it.
    if (LA() == T_THROW) {
        if (!parseThrowExpression(operand))
            return false;
    } else if (!parseCastExpression(operand)) {
        return false;
    }
    parseExpressionWithOperatorPrecedence(operand, minPrecedence);
    node = operand;
    return true;
}

// The number passed here and in the three methods below is the weakest operator accepted. 1 takes
// the comma as well, 2 stops before a comma, 3 also leaves assignments alone, and 4 leaves out the
// conditional operator too.
bool Parser::parseCommaExpression(ExpressionAST *&node)
{
    return parseOperandWithOperators(node, 1);
}

// This is the level for list elements: in «f(a = 1, b)» it stops at the comma, which the list loop
// then consumes itself.
bool Parser::parseAssignmentExpression(ExpressionAST *&node)
{
    return parseOperandWithOperators(node, 2);
}

// constant-expression
bool Parser::parseConditionalExpression(ExpressionAST *&node)
{
    return parseOperandWithOperators(node, 3);
}

// With 4 as the minimum, the «?» in «a || b ? c : d» is left unread for the caller.
bool Parser::parseLogicalOrExpression(ExpressionAST *&node)
{
    return parseOperandWithOperators(node, 4);
}

// Precedence climbing over the binary operators, the conditional operator
// included; ">" and ">>" end the operand inside template arguments.
void Parser::parseExpressionWithOperatorPrecedence(ExpressionAST *&lhs, int minPrecedence)
{
    // Tokens that are not binary operators also end here, and lhs then stays the plain operand.
    // This test guards the first pass of the loop below, which checks its condition only at the
    // end.
    if (precedenceOf(LA(), inTemplateArguments) < minPrecedence)
        return;
    do {
        const int precedence = precedenceOf(LA(), inTemplateArguments);
        // The operator is consumed before it is known whether an operand follows, and the early
        // returns below do not give it back. lhs is changed only after the right side has been
        // read, so on those returns it still holds the tree built so far.
        const unsigned operatorToken = consumeToken();

        ConditionalExpressionAST *conditional = nullptr;
        if (precedence == 3) {
            conditional = new (pool) ConditionalExpressionAST;
            conditional->question_token = operatorToken;
            // «a ?: b» leaves the middle operand out.
            if (LA() != T_COLON)
                parseRequiredExpression(this, conditional->left_expression);
            match(T_COLON, &conditional->colon_token);
        }

        ExpressionAST *rhs = nullptr;
        {
            // The block limits the guard to one right operand. Operators chained side by side, as
            // in «a + b + c», go round the outer loop and do not add up, whereas operands nested
            // to the right do.
            NestingGuard guard(this, "expression");
            if (guard.exceeded())
                return;
            bool parsed;
            // The C++11 clause reports a missing operand itself.
            const bool clause = precedence <= 3 && languageFeatures.cxx11;
            // Operators above 3 take a cast expression, and the loop below then adds whatever
            // binds tighter. From 3 down, the right side may itself hold an assignment, as in «a ?
            // b : c = d», where «c = d» is the right operand.
            if (precedence > 3)
                parsed = parseCastExpression(rhs);
            else if (clause)
                parsed = parseInitializerClauseCxx11(rhs);
            else
                parsed = parseAssignmentExpression(rhs);
            if (!parsed) {
                // «(pack + ...)» is a fold, which the nested expression reads.
                if (!clause && LA() != T_DOT_DOT_DOT)
                    reportMissingExpression(this);
                return;
            }

            // Lets the right operand grow while the next operator binds tighter than the one just
            // read. In «a - b * c» the «*» is stronger, so rhs becomes «b * c» before the
            // subtraction is built. In «a - b - c» the second «-» is equal, so the loop ends and
            // the outer loop makes «(a - b) - c».
            for (;;) {
                // Two readings of the same token are needed: next is its precedence in the current
                // context, while plain ignores template arguments and so tells which operator it
                // really is.
                const int next = precedenceOf(LA(), inTemplateArguments);
                const int plain = precedenceOf(LA(), false);
                // Equal precedence joins to the right only for assignments and the conditional
                // operator, levels 2 and 3; the others group to the left.
                const bool binds = (precedence < next && plain != 0)
                                   || (precedence == next && (plain == 2 || plain == 3));
                if (!binds)
                    break;
                parseExpressionWithOperatorPrecedence(rhs, next);
            }
        }

        if (conditional) {
            // lhs becomes a child of the new node and is then replaced by that node, so the next
            // round of the loop takes the whole tree so far as its left operand.
            conditional->condition = lhs;
            conditional->right_expression = rhs;
            lhs = conditional;
        } else {
            BinaryExpressionAST *binary = new (pool) BinaryExpressionAST;
            binary->left_expression = lhs;
            binary->operator_token = operatorToken;
            binary->right_expression = rhs;
            lhs = binary;
        }
    } while (precedenceOf(LA(), inTemplateArguments) >= minPrecedence);
}

// expression-list (memoised): the arguments of a call or an initializer.
bool Parser::parseExpressionList(ExpressionListAST *&node)
{
    const unsigned start = tokenIndex;
    // Starts as false because takeCached reports the outcome of a hit through it.
    bool result = false;
    if (takeCached(ExpressionList, node, &result)) {
        if (!result)
            reportCachedLimit(ExpressionList, start, "expression list");
        return result;
    }
    // A list has a guard of its own, and like parseExpression it stores the failure when the limit
    // is met, so that another trial of the same list ends at the cache.
    NestingGuard guard(this, "expression list");
    if (guard.exceeded()) {
        storeLimitFailure(ExpressionList, start, !translationUnit->errorsBlocked());
        return false;
    }
    ++m_ruleEntries;

    // Every list is inside "(" or "{", where ">" compares again: «f<g(a >> b)>».
    const bool wasInTemplateArguments = inTemplateArguments;
    // Set only after the early returns above and restored on the single path below; a return in
    // between would leave the flag cleared for the enclosing template arguments.
    inTemplateArguments = false;
    ExpressionListAST *list = nullptr;
    if (languageFeatures.cxx11) {
        result = parseInitializerListCxx11(list);
    } else {
        ExpressionListAST **tail = &list;
        ExpressionAST *expression = nullptr;
        result = parseAssignmentExpression(expression);
        if (result) {
            append(tail, expression);
            // Only a missing first element makes the list fail. After a comma the element is
            // required, but its absence is just reported: «a, )» gives a list holding «a», an
            // error and a true result.
            while (LA() == T_COMMA) {
                consumeToken();
                expression = nullptr;
                if (parseAssignmentExpression(expression))
                    append(tail, expression);
                else
                    reportMissingExpression(this);
            }
        }
    }
    inTemplateArguments = wasInTemplateArguments;
    if (result)
        node = list;
    storeCached(ExpressionList, start, result ? list : nullptr, tokenIndex, result);
    return result;
}

// "(" expression-list ")"; fails without giving the "(" back.
bool Parser::parseExpressionListParen(ExpressionAST *&node)
{
    // parseNewExpression uses this for a trial reading of the placement and rewinds by itself when
    // it fails.
    if (LA() != T_LPAREN)
        return false;
    const unsigned openParen = consumeToken();
    ExpressionListAST *list = nullptr;
    // The list has to reach the «)» exactly. In «(a b)» it stops at «b» and the whole form fails.
    if (!parseExpressionList(list) || LA() != T_RPAREN)
        return false;
    ExpressionListParenAST *ast = new (pool) ExpressionListParenAST;
    ast->open_paren_token = openParen;
    ast->expression_list = list;
    ast->close_paren_token = consumeToken();
    node = ast;
    return true;
}

// cast-expression: "(" type-id ")" cast-expression, or a unary expression.
bool Parser::parseCastExpression(ExpressionAST *&node)
{
    // Prefix operators and casts take their operands through this method, so guarding it bounds
    // runs such as «!!!!x» or «(A)(B)(C)x», which never enter parseExpression.
    NestingGuard guard(this, "expression");
    if (guard.exceeded())
        return false;
    if (LA() != T_LPAREN)
        return parseUnaryExpression(node);

    // The index of «(» is both the rewind point and, plus one, the cache key of the type-id that
    // follows it.
    const unsigned openParen = consumeToken();
    ExpressionAST *typeId = nullptr;
    bool compoundLiteralAhead = false;
    if (parseTypeId(typeId) && LA() == T_RPAREN) {
        // parseTypeId has stopped at the «)», so LA(2) is the token behind it. The answer is kept
        // because it is needed after the cast has been given up and the type-id must stay readable
        // for parseCorePostfixExpression.
        compoundLiteralAhead = LA(2) == T_LBRACE;
        bool isCast = true;
        TypeIdAST *plainTypeId = typeId->asTypeId();
        if (plainTypeId && plainTypeId->type_specifier_list
            && !plainTypeId->type_specifier_list->next && plainTypeId->type_specifier_list->value
            && plainTypeId->type_specifier_list->value->asNamedTypeSpecifier()) {
            // «(T)» may as well be a parenthesised expression.
            switch (LA(2)) {
            // «(a)[0]» is a subscript: the cast is dropped, the tokens are read again from «(»,
            // and the postfix loop attaches «[0]» to the parenthesised name.
            case T_LBRACKET:
                isCast = false;
                break;
            case T_PLUS_PLUS:
            case T_MINUS_MINUS:
                // «(T)++x» casts an increment, while «(a)++» increments a parenthesised name. Only
                // reading on past the «++» can tell them apart.
                isCast = castsIncrement();
                break;
            // With another token after the «)» the cast is tried and stands if an operand follows,
            // so «(T) - b» becomes a cast of «- b». In «((a))» no operand follows «(a)», and it
            // falls through to a parenthesised expression.
            default:
                break;
            }
        }
        if (isCast) {
            const unsigned closeParen = consumeToken();
            ExpressionAST *operand = nullptr;
            // The operand that castsIncrement already read is taken over when possible; otherwise
            // it is parsed here. The order matters, since parsing first would repeat the work that
            // the cache is meant to save.
            if (takeIncrementOperand(closeParen, operand) || parseCastExpression(operand)) {
                CastExpressionAST *ast = new (pool) CastExpressionAST;
                ast->open_paren_token = openParen;
                ast->type_id = typeId;
                ast->close_paren_token = closeParen;
                ast->expression = operand;
                node = ast;
                return true;
            }
        }
    }

    // Not a cast: the type-id after this "(" is not tried again, unless a
    // compound literal «(struct P){1, 2}» needs it.
    if (!compoundLiteralAhead)
        storeCached(TypeId, openParen + 1, nullptr, tokenIndex, false);
    // With the failure stored at the token after «(», the compound literal trial in
    // parseCorePostfixExpression, which asks for the same type-id, gives up at once and leaves the
    // tokens to parseNestedExpression.
    rewind(openParen);
    return parseUnaryExpression(node);
}

// Memoised: in «(a)++ + (b)++ + ...» the operand read here holds the next
// «(T)++», which the cast's own reading of the operand meets again, so that
// each one more would double the work.
bool Parser::castsIncrement()
{
    // Must be called with the current token at the «)» and «++» or «--» next. It returns with
    // tokenIndex unchanged, because the caller still has to consume the «)» itself.
    const unsigned closeParen = tokenIndex;
    if (const ASTCacheEntry *entry = findCached(castsIncrementKind(), closeParen))
        return entry->result;
    consumeToken();
    ExpressionAST *operand = nullptr;
    bool parsed;
    {
        ErrorBlocker blocker(translationUnit);
        parsed = parseUnaryExpression(operand);
    }
    UnaryExpressionAST *unary = operand ? operand->asUnaryExpression() : nullptr;
    // parseUnaryExpression succeeds even when the operand of the «++» is missing and then leaves
    // expression null. For «(a)++;» the trial thus gives a unary node without an operand, which
    // means no cast; for «(T)++x» the operand is «x», which means a cast.
    const bool casts = parsed && (!unary || unary->expression);
    // A trial given up inside it read the operand another way.
    if (!abandonTemplateIdTrials)
        storeCached(castsIncrementKind(), closeParen, casts ? operand : nullptr, tokenIndex, casts);
    rewind(closeParen);
    return casts;
}

// The operand was read with diagnostics blocked: a reading with them on
// reads it again.
bool Parser::takeIncrementOperand(unsigned closeParen, ExpressionAST *&node)
{
    if (!translationUnit->errorsBlocked())
        return false;
    // closeParen is the same key that castsIncrement stores under. For a cast such as «(T)x» it
    // was not asked, so without an entry the caller parses the operand normally.
    const ASTCacheEntry *entry = findCached(castsIncrementKind(), closeParen);
    if (!entry || !entry->result || !entry->node)
        return false;
    node = static_cast<ExpressionAST *>(entry->node);
    // Here rewind moves forward, to the end of the stored operand, as if it had just been read.
    rewind(entry->endIndex);
    return true;
}

// unary-expression
bool Parser::parseUnaryExpression(ExpressionAST *&node)
{
    if (skipGnuExtension())
        return parseCastExpression(node);
    switch (LA()) {
    case T_TILDE:
        // «~X()» is a destructor call.
        if (LA(2) == T_IDENTIFIER && LA(3) == T_LPAREN)
            break;
        // Other uses, such as «~x» and «~(a)», are complements and share the prefix operator case.
        [[fallthrough]];
    case T_AMPER:
    case T_EXCLAIM:
    case T_MINUS:
    case T_MINUS_MINUS:
    case T_PLUS:
    case T_PLUS_PLUS:
    case T_STAR: {
        UnaryExpressionAST *ast = new (pool) UnaryExpressionAST;
        ast->unary_op_token = consumeToken();
        // A missing operand is reported, but the node is still returned with a null expression.
        // Users of the tree must expect that, and castsIncrement depends on it.
        if (!parseCastExpression(ast->expression)) {
            error(ast->unary_op_token, "expected expression after token `%s'",
                  translationUnit->spell(ast->unary_op_token));
        }
        node = ast;
        return true;
    }

    case T_ALIGNOF: {
        if (!languageFeatures.cxx11)
            break;
        AlignofExpressionAST *ast = new (pool) AlignofExpressionAST;
        ast->alignof_token = consumeToken();
        match(T_LPAREN, &ast->open_paren_token);
        ExpressionAST *typeId = nullptr;
        // If no type can be read, type_id stays as it was and the node is still returned; the two
        // match calls look for the parentheses.
        if (parseTypeId(typeId))
            ast->type_id = typeId->asTypeId();
        match(T_RPAREN, &ast->close_paren_token);
        node = ast;
        return true;
    }

    case T_NOEXCEPT:
        if (!languageFeatures.cxx11)
            break;
        return parseNoExceptOperatorExpression(node);

    case T_SIZEOF: {
        SizeofExpressionAST *ast = new (pool) SizeofExpressionAST;
        ast->sizeof_token = consumeToken();
        // The «...» is taken only before a name or a parenthesised single name, as in
        // «sizeof...(Args)».
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT
            && (LA(2) == T_IDENTIFIER
                || (LA(2) == T_LPAREN && LA(3) == T_IDENTIFIER && LA(4) == T_RPAREN))) {
            ast->ellipsis_token = consumeToken();
        }
        // «sizeof sizeof x» nests without a cast expression between.
        NestingGuard guard(this, "expression");
        // The keyword is already consumed, so the rule succeeds with an empty operand rather than
        // fail halfway.
        if (guard.exceeded()) {
            node = ast;
            return true;
        }
        if (LA() == T_LPAREN) {
            const unsigned openParen = consumeToken();
            bool parsed;
            {
                // The type reading comes first and its errors are hidden, since an expression is
                // just as valid. «sizeof (x)» is therefore recorded as a type-id. In «sizeof (a +
                // b)» the type-id ends at «+» instead of «)», so the tokens are read again as a
                // unary expression.
                ErrorBlocker blocker(translationUnit);
                parsed = parseTypeId(ast->expression);
            }
            if (parsed && LA() == T_RPAREN) {
                ast->open_paren_token = openParen;
                ast->close_paren_token = consumeToken();
                node = ast;
                return true;
            }
            // The failed trial may have set the operand, so it is cleared before the second
            // reading.
            ast->expression = nullptr;
            rewind(openParen);
        }
        if (!parseUnaryExpression(ast->expression))
            reportMissingExpression(this);
        node = ast;
        return true;
    }

    // Only «::new» and «::delete» are handled here; any other «::» begins a qualified name and
    // goes on to the postfix rule.
    case T_COLON_COLON:
        if (LA(2) == T_NEW)
            return parseNewExpression(node);
        if (LA(2) == T_DELETE)
            return parseDeleteExpression(node);
        break;

    case T_NEW:
        return parseNewExpression(node);

    case T_DELETE:
        return parseDeleteExpression(node);

    default:
        break;
    }
    return parsePostfixExpression(node);
}

namespace {

// The unqualified names of GCC's built-in type traits, which take types.
bool isTypeTraitName(const Identifier *id)
{
    // The prefixes have 5 and 6 characters, so shorter names cannot name a trait. A null
    // identifier also ends here, which lets callers pass the result of a name lookup unchecked.
    if (!id || id->size() < 6)
        return false;
    const char *chars = id->chars();
    return std::strncmp(chars, "__is_", 5) == 0 || std::strncmp(chars, "__has_", 6) == 0
           || (id->size() == 17 && std::strncmp(chars, "__underlying_type", 17) == 0);
}

// A type-id that no expression spells: one with a specifier other than a
// name («const T», «int», «typename T::x»), a pointer or reference («T &»)
// or a parenthesised declarator («R (*)(A)»). A lone name, a call or a
// subscript stays an expression.
bool isTypeOnly(ExpressionAST *typeId)
{
    TypeIdAST *ast = typeId ? typeId->asTypeId() : nullptr;
    if (!ast || !ast->type_specifier_list)
        return false;
    // More than one specifier, or a single one that is not a plain name, settles the matter; only
    // for a lone name does the declarator have to decide.
    if (ast->type_specifier_list->next || !ast->type_specifier_list->value
        || !ast->type_specifier_list->value->asNamedTypeSpecifier()) {
        return true;
    }
    const DeclaratorAST *declarator = ast->declarator;
    return declarator
           && (declarator->ptr_operator_list
               || (declarator->core_declarator && declarator->core_declarator->asNestedDeclarator()));
}

} // namespace

// Reads the arguments of a built-in trait call one by one, as a type where isTypeOnly says so and
// as an assignment expression otherwise. It has its own cache kind, since parseExpressionList may
// read the same tokens into different nodes.
bool Parser::parseTypeTraitArguments(ExpressionListAST *&node)
{
    const unsigned start = tokenIndex;
    bool result = false;
    if (takeCached(TypeTraitArguments, node, &result)) {
        if (!result)
            reportCachedLimit(TypeTraitArguments, start, "expression list");
        return result;
    }
    NestingGuard guard(this, "expression list");
    if (guard.exceeded()) {
        storeLimitFailure(TypeTraitArguments, start, !translationUnit->errorsBlocked());
        return false;
    }
    ++m_ruleEntries;

    const bool wasInTemplateArguments = inTemplateArguments;
    inTemplateArguments = false;
    ExpressionListAST *list = nullptr;
    ExpressionListAST **tail = &list;
    for (;;) {
        const unsigned argumentStart = tokenIndex;
        ExpressionAST *argument = nullptr;
        bool typeOnly;
        {
            // Only the type trial is silent. The expression reading below runs outside this block,
            // so its errors can be reported.
            ErrorBlocker blocker(translationUnit);
            typeOnly = parseTypeId(argument) && isTypeOnly(argument);
        }
        if (typeOnly) {
            // A type has to fill the whole argument. For «int{3}» the type-id ends at «{» rather
            // than at «,» or «)», so the argument is read again as an expression. n is 2 when a
            // «...» stands between the type and that token.
            const int n = languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT ? 2 : 1;
            typeOnly = LA(n) == T_COMMA || LA(n) == T_RPAREN;
        }
        if (!typeOnly) {
            rewind(argumentStart);
            argument = nullptr;
            if (!parseAssignmentExpression(argument))
                break;
        }
        append(tail, argument);
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
            consumeToken();
        if (LA() != T_COMMA)
            break;
        consumeToken();
    }
    inTemplateArguments = wasInTemplateArguments;
    // One argument is enough for success; the list stays null only when the first one could not be
    // read.
    result = list != nullptr;
    if (result)
        node = list;
    storeCached(TypeTraitArguments, start, list, tokenIndex, result);
    return result;
}

// postfix-expression: calls, subscripts, member access, increments.
bool Parser::parsePostfixExpression(ExpressionAST *&node)
{
    ExpressionAST *base = nullptr;
    if (!parseCorePostfixExpression(base))
        return false;
    // Each suffix wraps what was read before it, so «a.b[0]()» becomes a call of a subscript of a
    // member access. A continue looks for the next suffix, while a break leaves only the switch
    // and reaches the break below it, which ends the loop.
    for (;;) {
        switch (LA()) {
        case T_LPAREN: {
            CallAST *ast = new (pool) CallAST;
            ast->base_expression = base;
            ast->open_paren_token = consumeToken();
            // Only a direct call by an unqualified name can be a trait; «(f)(x)» or «N::f(x)»
            // takes the ordinary list. An empty call is left to that path as well.
            IdExpressionAST *id = base->asIdExpression();
            if (id && id->name && id->name->asSimpleName() && LA() != T_RPAREN
                && isTypeTraitName(identifierOfName(id->name))) {
                parseTypeTraitArguments(ast->argument_list);
            } else {
                // The result is not tested, because a call may have no arguments; the match for
                // «)» then checks that the call is closed.
                parseExpressionList(ast->argument_list);
            }
            match(T_RPAREN, &ast->close_paren_token);
            base = ast;
            continue;
        }
        case T_LBRACKET: {
            ArrayAccessAST *ast = new (pool) ArrayAccessAST;
            ast->base_expression = base;
            ast->open_bracket_token = consumeToken();
            const bool wasInTemplateArguments = inTemplateArguments;
            // Inside «[ ]» a «>» compares again, as in «f<a[b > c]>», and the old setting is
            // needed once the bracket is closed.
            inTemplateArguments = false;
            parseRequiredExpression(this, ast->index_expression);
            inTemplateArguments = wasInTemplateArguments;
            match(T_RBRACKET, &ast->close_bracket_token);
            base = ast;
            continue;
        }
        case T_LBRACE: {
            // «T{1}»
            IdExpressionAST *id = base->asIdExpression();
            if (!languageFeatures.cxx11 || !id)
                break;
            ExpressionAST *braced = nullptr;
            if (!parseBracedInitList(braced))
                break;
            TypenameCallExpressionAST *ast = new (pool) TypenameCallExpressionAST;
            // Shares its node type with «typename T::x{1}»; here typename_token is not set. The
            // id-expression itself is dropped and only its name is kept.
            ast->name = id->name;
            ast->expression = braced;
            base = ast;
            continue;
        }
        case T_PLUS_PLUS:
        case T_MINUS_MINUS: {
            PostIncrDecrAST *ast = new (pool) PostIncrDecrAST;
            ast->base_expression = base;
            ast->incr_decr_token = consumeToken();
            base = ast;
            continue;
        }
        case T_DOT:
        case T_ARROW: {
            MemberAccessAST *ast = new (pool) MemberAccessAST;
            ast->base_expression = base;
            ast->access_token = consumeToken();
            if (LA() == T_TEMPLATE)
                ast->template_token = consumeToken();
            // After «p->» without a name the access node is kept with no member name, and the loop
            // goes on with the next token.
            if (!parseNameId(ast->member_name))
                error(tokenIndex, "expected unqualified-id before token `%s'", tok().spell());
            base = ast;
            continue;
        }
        default:
            break;
        }
        break;
    }
    node = base;
    return true;
}

// Settles the forms that begin like something else: the keyword casts by their first token, then
// functional casts and compound literals by trial, and what is left as a primary expression.
bool Parser::parseCorePostfixExpression(ExpressionAST *&node)
{
    switch (LA()) {
    case T_CONST_CAST:
    case T_DYNAMIC_CAST:
    case T_REINTERPRET_CAST:
    case T_STATIC_CAST:
        return parseCppCastExpression(node);
    case T_TYPEID:
        return parseTypeidExpression(node);
    case T_TYPENAME:
        return parseTypenameCallExpression(node);
    default:
        break;
    }

    const unsigned start = tokenIndex;
    CompoundLiteralAST *compoundLiteral = nullptr;
    {
        ErrorBlocker blocker(translationUnit);

        // Functional cast: «int(3)», «int{3}»; an attribute starts none
        // (nested in its own arguments it would be read once per level),
        // nor «decltype(e)::», read as a name.
        SpecifierListAST *specifiers = nullptr;
        if (lookAtBuiltinTypeSpecifier() && LA() != T___ATTRIBUTE__ && !lookAtDecltypeQualifier()
            && parseDeclSpecifierSeq(specifiers, true, true)
            && (LA() == T_LPAREN || (languageFeatures.cxx11 && LA() == T_LBRACE))) {
            ExpressionAST *expression = nullptr;
            // Either form must be read to its closing token; otherwise the whole trial is undone
            // by the rewind below, including the specifiers.
            const bool parsed = LA() == T_LPAREN ? parseExpressionListParen(expression)
                                                 : parseBracedInitList(expression);
            if (parsed) {
                TypeConstructorCallAST *ast = new (pool) TypeConstructorCallAST;
                ast->type_specifier_list = specifiers;
                ast->expression = expression;
                node = ast;
                return true;
            }
        }

        // Compound literal: «(T){...}».
        rewind(start);
        // The specifier trial may have moved on, so this test relies on the rewind just above to
        // see the first token again.
        if (LA() == T_LPAREN) {
            const unsigned openParen = consumeToken();
            ExpressionAST *typeId = nullptr;
            // Only a «{» right after the «)» makes a compound literal. The node doubles as the
            // sign of success, so that the initializer can be read after the blocker has ended and
            // its errors are not hidden by it.
            if (parseTypeId(typeId) && LA() == T_RPAREN && LA(2) == T_LBRACE) {
                compoundLiteral = new (pool) CompoundLiteralAST;
                compoundLiteral->open_paren_token = openParen;
                compoundLiteral->type_id = typeId;
                compoundLiteral->close_paren_token = consumeToken();
            } else {
                // parsePrimaryExpression has to find the «(» again to read a nested expression.
                rewind(start);
            }
        }
    }
    if (compoundLiteral) {
        parseInitializerClause(compoundLiteral->initializer);
        node = compoundLiteral;
        return true;
    }
    return parsePrimaryExpression(node);
}

bool Parser::parsePrimaryExpression(ExpressionAST *&node)
{
    switch (LA()) {
    case T_STRING_LITERAL:
    case T_WIDE_STRING_LITERAL:
    case T_UTF8_STRING_LITERAL:
    case T_UTF16_STRING_LITERAL:
    case T_UTF32_STRING_LITERAL:
    case T_RAW_STRING_LITERAL:
    case T_RAW_WIDE_STRING_LITERAL:
    case T_RAW_UTF8_STRING_LITERAL:
    case T_RAW_UTF16_STRING_LITERAL:
    case T_RAW_UTF32_STRING_LITERAL:
        return parseStringLiteral(node);

    case T_LBRACKET: {
        // The lambda trial can stop after consuming tokens, so the Objective-C reading starts over
        // from the «[».
        const unsigned start = tokenIndex;
        if (languageFeatures.cxx11 && parseLambdaExpression(node))
            return true;
        if (!languageFeatures.objectiveC)
            return false;
        rewind(start);
        return parseObjCExpression(node);
    }

    case T_AT_STRING_LITERAL:
    case T_AT_ENCODE:
    case T_AT_PROTOCOL:
    case T_AT_SELECTOR:
        return parseObjCExpression(node);

    case T_LPAREN: {
        if (LA(2) != T_LBRACE)
            return parseNestedExpression(node);
        // GNU statement expression «({ ... })».
        CompoundExpressionAST *ast = new (pool) CompoundExpressionAST;
        ast->open_paren_token = consumeToken();
        parseCompoundStatement(ast->statement);
        match(T_RPAREN, &ast->close_paren_token);
        node = ast;
        return true;
    }

    case T_TRUE:
    case T_FALSE:
        return parseBoolLiteral(node);

    case T_NULLPTR:
        // The token alone is not enough: without C++11 the rule fails without consuming it.
        return languageFeatures.cxx11 && parsePointerLiteral(node);

    case T_NUMERIC_LITERAL:
    case T_CHAR_LITERAL:
    case T_WIDE_CHAR_LITERAL:
    case T_UTF16_CHAR_LITERAL:
    case T_UTF32_CHAR_LITERAL:
        return parseNumericLiteral(node);

    case T_THIS:
        return parseThisExpression(node);

    case T_SIGNAL:
    case T_SLOT:
        return parseQtMethod(node);

    // Whatever has no case of its own must be a name; if none can be read, there is no expression
    // here.
    default: {
        NameAST *name = nullptr;
        if (!parseNameId(name))
            return false;
        IdExpressionAST *ast = new (pool) IdExpressionAST;
        ast->name = name;
        node = ast;
        return true;
    }
    }
}

namespace {

// A positive precedence selects the binary operators. Passing false keeps «>» among them even
// inside template arguments.
bool isFoldOperator(int kind)
{
    return kind != T_QUESTION && kind != T_TILDE_EQUAL && Parser::precedenceOf(kind, false) > 0;
}

} // namespace

// The rest of a fold expression after its left operand and first operator,
// at the "...": «... )» or «... op operand )».
bool Parser::parseFoldExpressionRest(FoldExpressionAST *ast)
{
    ast->ellipsis_token = consumeToken();
    // Both operators of a fold must be the same: «(a + ... + b)» is read to the end, while «(a +
    // ... - b)» stops at «-» and fails the test for «)». The caller must have set operator_token
    // before this.
    if (LA() == translationUnit->tokenKind(ast->operator_token)) {
        ast->second_operator_token = consumeToken();
        if (!parseCastExpression(ast->right_expression))
            return false;
    }
    if (LA() != T_RPAREN)
        return false;
    ast->close_paren_token = consumeToken();
    return true;
}

// "(" expression ")" and the fold expressions; fails without giving the "("
// back.
bool Parser::parseNestedExpression(ExpressionAST *&node)
{
    if (LA() != T_LPAREN)
        return false;
    const unsigned openParen = consumeToken();
    // Inside parentheses ">" compares again: «f<(a > b)>».
    const bool wasInTemplateArguments = inTemplateArguments;
    inTemplateArguments = false;
    if (languageFeatures.cxx17 && LA() == T_DOT_DOT_DOT && isFoldOperator(LA(2))) {
        // «(... op pack)»
        FoldExpressionAST *ast = new (pool) FoldExpressionAST;
        ast->open_paren_token = openParen;
        ast->ellipsis_token = consumeToken();
        ast->second_operator_token = consumeToken();
        const bool parsed = parseCastExpression(ast->right_expression) && LA() == T_RPAREN;
        // Restored before the failure check, so both ways out leave the flag as it was found; the
        // other two paths below keep the same order.
        inTemplateArguments = wasInTemplateArguments;
        if (!parsed)
            return false;
        ast->close_paren_token = consumeToken();
        node = ast;
        return true;
    }
    ExpressionAST *expression = nullptr;
    bool parsed = parseExpression(expression);
    // The operand before «op ...» was read and the operator taken, as no
    // operand follows it.
    if (parsed && languageFeatures.cxx17 && LA() == T_DOT_DOT_DOT && isFoldOperator(tok(0).kind)
        && expression->lastToken() == tokenIndex - 1) {
        FoldExpressionAST *ast = new (pool) FoldExpressionAST;
        ast->open_paren_token = openParen;
        ast->left_expression = expression;
        // The operator is the token just before the «...», as the test above has established.
        ast->operator_token = tokenIndex - 1;
        parsed = parseFoldExpressionRest(ast);
        inTemplateArguments = wasInTemplateArguments;
        if (!parsed)
            return false;
        node = ast;
        return true;
    }
    inTemplateArguments = wasInTemplateArguments;
    if (!parsed || LA() != T_RPAREN)
        return false;
    NestedExpressionAST *ast = new (pool) NestedExpressionAST;
    ast->open_paren_token = openParen;
    ast->expression = expression;
    ast->close_paren_token = consumeToken();
    node = ast;
    return true;
}

// static_cast "<" type-id ">" "(" expression ")" and its siblings.
bool Parser::parseCppCastExpression(ExpressionAST *&node)
{
    switch (LA()) {
    case T_CONST_CAST:
    case T_DYNAMIC_CAST:
    case T_REINTERPRET_CAST:
    case T_STATIC_CAST:
        break;
    default:
        return false;
    }
    // Once the keyword is seen the rule cannot fail; missing parts are left to the match calls and
    // the node is returned with what was found.
    CppCastExpressionAST *ast = new (pool) CppCastExpressionAST;
    ast->cast_token = consumeToken();
    match(T_LESS, &ast->less_token);
    // Holds the position of the «<» while the type-id is read, or the current token if the «<» is
    // missing, so that something is pushed in both cases and the pop below stays paired.
    openAngleBrackets.push_back(ast->less_token ? ast->less_token : tokenIndex);
    parseTypeId(ast->type_id);
    openAngleBrackets.pop_back();
    match(T_GREATER, &ast->greater_token);
    match(T_LPAREN, &ast->open_paren_token);
    parseRequiredExpression(this, ast->expression);
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// typeid "(" type-id-or-expression ")"
bool Parser::parseTypeidExpression(ExpressionAST *&node)
{
    if (LA() != T_TYPEID)
        return false;
    TypeidExpressionAST *ast = new (pool) TypeidExpressionAST;
    ast->typeid_token = consumeToken();
    if (LA() == T_LPAREN)
        ast->open_paren_token = consumeToken();
    const unsigned start = tokenIndex;
    ExpressionAST *typeId = nullptr;
    // A type is tried first, so «typeid(x)» is recorded as a type-id. In «typeid(a.b)» the type-id
    // ends at «.», and the operand is read again as an expression.
    if (parseTypeId(typeId) && LA() == T_RPAREN) {
        ast->expression = typeId;
    } else {
        rewind(start);
        parseRequiredExpression(this, ast->expression);
    }
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// typename name "(" expression-list ")" or typename name braced-init-list;
// fails without giving back what it consumed.
bool Parser::parseTypenameCallExpression(ExpressionAST *&node)
{
    if (LA() != T_TYPENAME)
        return false;
    const unsigned typenameToken = consumeToken();
    NameAST *name = nullptr;
    if (!parseName(name, true))
        return false;
    ExpressionAST *expression = nullptr;
    // The result is not tested: once a «(» or «{» follows the name the node is made, and
    // expression stays null if the list could not be read.
    if (LA() == T_LPAREN)
        parseExpressionListParen(expression);
    else if (languageFeatures.cxx11 && LA() == T_LBRACE)
        parseBracedInitList(expression);
    else
        return false;
    TypenameCallExpressionAST *ast = new (pool) TypenameCallExpressionAST;
    ast->typename_token = typenameToken;
    ast->name = name;
    ast->expression = expression;
    node = ast;
    return true;
}

// new-expression: placement, new-type-id or "(" type-id ")", initializer.
bool Parser::parseNewExpression(ExpressionAST *&node)
{
    if (!(LA() == T_NEW || (LA() == T_COLON_COLON && LA(2) == T_NEW)))
        return false;
    NewExpressionAST *ast = new (pool) NewExpressionAST;
    if (LA() == T_COLON_COLON)
        ast->scope_token = consumeToken();
    ast->new_token = consumeToken();
    // Both the placement trial and the reading without placement start here. For «new (T)(1)» the
    // trial takes «(T)» as placement, finds no type in «(1)» and comes back, after which «(T)» is
    // the type and «(1)» the initializer.
    const unsigned afterNew = tokenIndex;

    ExpressionAST *placement = nullptr;
    if (parseExpressionListParen(placement)) {
        const unsigned afterPlacement = tokenIndex;
        NewTypeIdAST *newTypeId = nullptr;
        if (parseNewTypeId(newTypeId)) {
            // The placement enters the node only after a type has been found behind it, so a trial
            // given up leaves nothing of it in the node reused below.
            ast->new_placement = placement;
            ast->new_type_id = newTypeId;
            parseNewInitializer(ast->new_initializer);
            node = ast;
            return true;
        }
        // Keeps the placement and tries the other spelling of the type, as in «new (p) (T)»; the
        // failed new-type-id may have consumed tokens.
        rewind(afterPlacement);
        if (LA() == T_LPAREN) {
            const unsigned openParen = consumeToken();
            ExpressionAST *typeId = nullptr;
            if (parseTypeId(typeId) && LA() == T_RPAREN) {
                ast->new_placement = placement;
                ast->open_paren_token = openParen;
                ast->type_id = typeId;
                ast->close_paren_token = consumeToken();
                parseNewInitializer(ast->new_initializer);
                node = ast;
                return true;
            }
        }
    }

    rewind(afterNew);
    if (LA() == T_LPAREN) {
        const unsigned openParen = consumeToken();
        ExpressionAST *typeId = nullptr;
        if (parseTypeId(typeId) && LA() == T_RPAREN) {
            ast->open_paren_token = openParen;
            ast->type_id = typeId;
            ast->close_paren_token = consumeToken();
        } else {
            parseNewTypeId(ast->new_type_id);
        }
    } else {
        parseNewTypeId(ast->new_type_id);
    }
    // The initializer is optional, so a false result, as for «new T», is ignored.
    parseNewInitializer(ast->new_initializer);
    node = ast;
    return true;
}

// new-type-id: type specifiers, pointer operators, array bounds.
bool Parser::parseNewTypeId(NewTypeIdAST *&node)
{
    // Does not rewind on failure; the placement trial in parseNewExpression does that for itself.
    SpecifierListAST *specifiers = nullptr;
    if (!parseDeclSpecifierSeq(specifiers, true, false))
        return false;
    NewTypeIdAST *ast = new (pool) NewTypeIdAST;
    ast->type_specifier_list = specifiers;
    parsePtrOperators(ast->ptr_operator_list);
    // tail points to the empty link at the end of the list, so «[2][3]» is stored in source order
    // and the loop ends at the first token that is not «[».
    for (NewArrayDeclaratorListAST **tail = &ast->new_array_declarator_list;
         parseNewArrayDeclarator(*tail);) {
        tail = &(*tail)->next;
    }
    node = ast;
    return true;
}

// Leaves list as it is when no pointer operator follows, which is valid for a plain type.
void Parser::parsePtrOperators(PtrOperatorListAST *&list)
{
    for (PtrOperatorListAST **tail = &list; parsePtrOperator(*tail);) {
        // One call may add several links, so tail walks to the real end before the next one is
        // stored.
        while (*tail)
            tail = &(*tail)->next;
    }
}

// "[" expression "]"
bool Parser::parseNewArrayDeclarator(NewArrayDeclaratorListAST *&node)
{
    if (LA() != T_LBRACKET)
        return false;
    NewArrayDeclaratorAST *ast = new (pool) NewArrayDeclaratorAST;
    ast->open_bracket_token = consumeToken();
    // The bound may be missing, as in «new int[]{1, 2}»; expression is then not set.
    parseExpression(ast->expression);
    match(T_RBRACKET, &ast->close_bracket_token);
    node = new (pool) NewArrayDeclaratorListAST(ast);
    return true;
}

// False can simply mean that no initializer follows, so the caller does not treat it as an error.
bool Parser::parseNewInitializer(ExpressionAST *&node)
{
    if (LA() == T_LPAREN)
        return parseExpressionListParen(node);
    if (languageFeatures.cxx11 && LA() == T_LBRACE)
        return parseBracedInitList(node);
    return false;
}

// delete-expression: "::"? delete ("[" "]")? cast-expression
bool Parser::parseDeleteExpression(ExpressionAST *&node)
{
    if (!(LA() == T_DELETE || (LA() == T_COLON_COLON && LA(2) == T_DELETE)))
        return false;
    DeleteExpressionAST *ast = new (pool) DeleteExpressionAST;
    if (LA() == T_COLON_COLON)
        ast->scope_token = consumeToken();
    ast->delete_token = consumeToken();
    // A «[» after delete is taken as the array form without any trial.
    if (LA() == T_LBRACKET) {
        ast->open_bracket_token = consumeToken();
        match(T_RBRACKET, &ast->close_bracket_token);
    }
    if (!parseCastExpression(ast->expression))
        reportMissingExpression(this);
    node = ast;
    return true;
}

// throw assignment-expression?
bool Parser::parseThrowExpression(ExpressionAST *&node)
{
    if (LA() != T_THROW)
        return false;
    // «throw throw x» nests through parseAssignmentExpression without passing a cast expression,
    // so it needs a guard of its own.
    NestingGuard guard(this, "expression");
    if (guard.exceeded())
        return false;
    ThrowExpressionAST *ast = new (pool) ThrowExpressionAST;
    ast->throw_token = consumeToken();
    // The operand is optional: «throw;» rethrows, and expression is then not set.
    parseAssignmentExpression(ast->expression);
    node = ast;
    return true;
}

// noexcept expression; the parentheses belong to the operand.
bool Parser::parseNoExceptOperatorExpression(ExpressionAST *&node)
{
    if (LA() != T_NOEXCEPT)
        return false;
    NoExceptOperatorExpressionAST *ast = new (pool) NoExceptOperatorExpressionAST;
    ast->noexcept_token = consumeToken();
    parseExpression(ast->expression);
    node = ast;
    return true;
}

// Character literals share the node type with numbers, so only the kind of literal_token tells
// them apart.
bool Parser::parseNumericLiteral(ExpressionAST *&node)
{
    switch (LA()) {
    case T_NUMERIC_LITERAL:
    case T_CHAR_LITERAL:
    case T_WIDE_CHAR_LITERAL:
    case T_UTF16_CHAR_LITERAL:
    case T_UTF32_CHAR_LITERAL:
        break;
    default:
        return false;
    }
    NumericLiteralAST *ast = new (pool) NumericLiteralAST;
    ast->literal_token = consumeToken();
    node = ast;
    return true;
}

// Adjacent string literals make one chain linked through `next`.
bool Parser::parseStringLiteral(ExpressionAST *&node)
{
    // The range test needs the string token kinds to be contiguous in the enumeration. A kind
    // added there must also be listed in parsePrimaryExpression, or a string starting with it
    // never gets here.
    auto isString = [this] { return LA() >= T_STRING_LITERAL && LA() <= T_RAW_UTF32_STRING_LITERAL; };
    if (!isString())
        return false;
    StringLiteralAST *first = nullptr;
    // For «"a" "b"» this makes two nodes, and node receives the first. tail moves to the next link
    // only after the current one has been filled.
    for (StringLiteralAST **tail = &first; isString(); tail = &(*tail)->next) {
        *tail = new (pool) StringLiteralAST;
        (*tail)->literal_token = consumeToken();
    }
    node = first;
    return true;
}

// The node keeps just the token index, so whether it is true or false must be read from that
// token.
bool Parser::parseBoolLiteral(ExpressionAST *&node)
{
    if (LA() != T_TRUE && LA() != T_FALSE)
        return false;
    BoolLiteralAST *ast = new (pool) BoolLiteralAST;
    ast->literal_token = consumeToken();
    node = ast;
    return true;
}

// Tests only the token; the C++11 condition is checked by parsePrimaryExpression before the call.
bool Parser::parsePointerLiteral(ExpressionAST *&node)
{
    if (LA() != T_NULLPTR)
        return false;
    PointerLiteralAST *ast = new (pool) PointerLiteralAST;
    ast->literal_token = consumeToken();
    node = ast;
    return true;
}

bool Parser::parseThisExpression(ExpressionAST *&node)
{
    if (LA() != T_THIS)
        return false;
    ThisExpressionAST *ast = new (pool) ThisExpressionAST;
    ast->this_token = consumeToken();
    node = ast;
    return true;
}

} // namespace CPlusPlus
