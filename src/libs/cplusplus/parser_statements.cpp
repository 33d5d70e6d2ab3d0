/*
 * Parses statements: parseStatement looks at the next token and hands over to the method for that
 * form, which calls back for the statements it contains. Code that could be an expression or a
 * declaration is tried both ways with diagnostics blocked, and the reading taken is repeated when
 * its errors have to show. The trials share tokenIndex, the AST cache, the memory pool and the
 * error blocking, so a method that swaps one of these puts it back before it returns. When a
 * statement fails, the loop in parseCompoundStatement skips ahead and goes on inside the same
 * block.
 */
#include "parser_p.h"

#include "keywords.h"
#include "translationunit.h"

namespace CPlusPlus {

namespace {

// Whether the tokens from `first` end at a ";" at `semicolon` that lies
// outside every bracket they open.
bool endsAtItsSemicolon(const TranslationUnit *unit, unsigned first, unsigned semicolon)
{
    // The count stops as soon as it falls below 0, so that a closer followed by an opener, «) (»,
    // cannot bring it back to 0 and pass. In «f(a;» the depth is 1 at the «;», and the answer is
    // false.
    if (unit->tokenKind(semicolon) != T_SEMICOLON)
        return false;
    int depth = 0;
    for (unsigned index = first; index < semicolon && depth >= 0; ++index) {
        switch (unit->tokenKind(index)) {
        case T_LPAREN:
        case T_LBRACKET:
        case T_LBRACE:
            ++depth;
            break;
        case T_RPAREN:
        case T_RBRACKET:
        case T_RBRACE:
            --depth;
            break;
        default:
            break;
        }
    }
    return depth == 0;
}

} // namespace

// statement; with blockLabeledStatement a label cannot start it, so that a
// label directly after a label becomes a sibling.
bool Parser::parseStatement(StatementAST *&node, bool blockLabeledStatement)
{
    // Nesting that is too deep fails before a token is consumed; moving on is left to the caller.
    NestingGuard guard(this, "statement");
    if (guard.exceeded())
        return false;
    // Standard attributes before a statement («[[likely]]») make no node.
    while (skipCxx11AttributeSpecifier()) {
    }
    skipGnuExtension();

    switch (LA()) {
    case T_LBRACE:
        return parseCompoundStatement(node);

    case T_SEMICOLON: {
        ExpressionStatementAST *ast = new (pool) ExpressionStatementAST;
        ast->semicolon_token = consumeToken();
        node = ast;
        return true;
    }

    case T_ASM:
    case T_CLASS:
    case T_NAMESPACE:
    case T_STRUCT:
    case T_TEMPLATE:
    case T_UNION:
    case T_USING:
        return parseDeclarationStatement(node);

    case T_BREAK:
        return parseBreakStatement(node);
    case T_CONTINUE:
        return parseContinueStatement(node);
    case T_DO:
        return parseDoStatement(node);
    case T_FOR:
        return parseForStatement(node);
    case T_GOTO:
        return parseGotoStatement(node);
    case T_IF:
        return parseIfStatement(node);
    case T_RETURN:
        return parseReturnStatement(node);
    case T_SWITCH:
        return parseSwitchStatement(node);
    case T_WHILE:
        return parseWhileStatement(node);
    case T_TRY:
        return parseTryBlockStatement(node, nullptr);

    // Refused without consuming it, so that the block around the outer label reads this one as its
    // next statement.
    case T_CASE:
    case T_DEFAULT:
        if (blockLabeledStatement)
            return false;
        return parseLabeledStatement(node);

    case T_AT_SYNCHRONIZED:
    case T_AT_THROW:
    case T_AT_TRY:
        return parseObjCStatement(node);

    case T_EMIT:
    case T_Q_EMIT: {
        // The keyword's token is not recorded, so «emit changed(1);» becomes a plain expression
        // statement.
        consumeToken();
        ExpressionAST *expression = nullptr;
        if (!parsePostfixExpression(expression)) {
            error(tokenIndex, "expected statement");
            return false;
        }
        ExpressionStatementAST *ast = new (pool) ExpressionStatementAST;
        ast->expression = expression;
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
        return true;
    }

    case T_Q_FOREACH:
        return parseForeachStatement(node);

    case T_Q_D:
    case T_Q_Q: {
        // The ";" after it is a statement of its own.
        QtMemberDeclarationAST *ast = new (pool) QtMemberDeclarationAST;
        ast->q_token = consumeToken();
        match(T_LPAREN, &ast->open_paren_token);
        parseTypeId(ast->type_id);
        match(T_RPAREN, &ast->close_paren_token);
        node = ast;
        return true;
    }

    case T_IDENTIFIER:
        // «A::b» does not match here, since «::» is a token kind of its own.
        if (LA(2) == T_COLON) {
            if (blockLabeledStatement)
                return false;
            return parseLabeledStatement(node);
        }
        return parseExpressionOrDeclarationStatement(node);

    default:
        return parseExpressionOrDeclarationStatement(node);
    }
}

// compound-statement; past the depth limit it is passed over whole, with one
// message, so that its "}" does not close the block around it.
bool Parser::parseCompoundStatement(StatementAST *&node)
{
    if (LA() != T_LBRACE)
        return false;
    CompoundStatementAST *ast = new (pool) CompoundStatementAST;
    if (statementDepth > MaxStatementDepth) {
        reportLimit(tokenIndex, "block");
        passOverBraces(&ast->open_brace_token, &ast->close_brace_token);
        node = ast;
        return true;
    }
    // Paired with the decrement after the loop: a return added in between would leave the depth
    // too high for the statements that follow.
    ++statementDepth;
    ast->open_brace_token = consumeToken();
    StatementListAST **tail = &ast->statement_list;
    while (LA() != T_EOF_SYMBOL) {
        // The lexer's pairing decides where the block ends, so that a
        // statement that opened a brace and failed before its "}" does not
        // end the block, and the function or class around it, early. The
        // close moves with the ">>" splits, so it is asked each time.
        const unsigned close = closingBraceOf(ast->open_brace_token);
        // Going back to the paired «}» lets the match after the loop record it, even when a failed
        // statement was skipped to a point beyond it.
        if (close && tokenIndex >= close) {
            rewind(close);
            break;
        }
        if (!close && LA() == T_RBRACE)
            break;
        // This «}» comes before the block's own, so it is left over from a statement that failed,
        // and is stepped over.
        if (LA() == T_RBRACE) {
            consumeToken();
            continue;
        }
        const unsigned start = tokenIndex;
        StatementAST *statement = nullptr;
        // A statement that took no token would hold the loop in place.
        if (parseStatement(statement) && tokenIndex != start) {
            // Reading the statement may have split a «>>» and so moved the closing index, hence
            // the second query. A statement that ran past the block is dropped whole, and the next
            // turn of the loop ends the block.
            const unsigned newClose = closingBraceOf(ast->open_brace_token);
            if (newClose && tokenIndex > newClose) {
                // It read past this block's "}": what lies after is not its.
                rewind(newClose);
                continue;
            }
            append(tail, statement);
        } else {
            // Recovery starts one token after the beginning of the failed statement, wherever the
            // attempt stopped, so the loop advances.
            rewind(start + 1);
            skipUntilStatement();
        }
    }
    match(T_RBRACE, &ast->close_brace_token);
    --statementDepth;
    node = ast;
    return true;
}

// Returns 0 when the index found is out of range or its token is not a «}». Callers use 0 as the
// sign for no partner, which works because a real partner lies after openBrace.
unsigned Parser::closingBraceOf(unsigned openBrace) const
{
    const unsigned close = translationUnit->matchingBraceIndex(openBrace);
    if (close >= translationUnit->tokenCount() || translationUnit->tokenKind(close) != T_RBRACE)
        return 0;
    return close;
}

// Sets node to an expression, a declaration or both. Clear cases are settled by the first tokens;
// what starts with a name, such as «a * b;», is read as an expression and, unless that settles it,
// as a declaration from the same start.
bool Parser::parseExpressionOrDeclarationStatement(StatementAST *&node)
{
    if (LA() == T_SEMICOLON)
        return parseExpressionStatement(node);

    // «decltype(e)::» starts a name, as an identifier does.
    const bool qualifiedByDecltype = lookAtDecltypeQualifier();
    if (lookAtCvQualifier() || lookAtStorageClassSpecifier()
        || (lookAtBuiltinTypeSpecifier() && !qualifiedByDecltype) || LA() == T_TYPENAME
        || LA() == T_ENUM || lookAtClassKey()
        || (languageFeatures.cxx11 && (LA() == T_STATIC_ASSERT || LA() == T_ALIGNAS))) {
        return parseDeclarationStatement(node);
    }

    // Without a name in front there is no declaration to consider, so «++i;» goes straight to the
    // expression.
    if (LA() != T_IDENTIFIER && !(LA() == T_COLON_COLON && LA(2) == T_IDENTIFIER)
        && !qualifiedByDecltype) {
        return parseExpressionStatement(node);
    }

    const unsigned start = tokenIndex;
    // During the trials errors are only counted, and a change in the count later tells whether a
    // reading met any. The old state is kept because this method may itself run inside a blocked
    // trial.
    const bool wasBlocked = translationUnit->blockErrors(true);
    const unsigned blockedBefore = translationUnit->blockedDiagnosticCount();

    ExpressionAST *expression = nullptr;
    if (!parseExpression(expression)) {
        // With no expression to compare, the declaration is read under the old blocking state, so
        // its errors show unless the caller blocks them.
        rewind(start);
        translationUnit->blockErrors(wasBlocked);
        return parseDeclarationStatement(node);
    }
    const bool expressionMetErrors = translationUnit->blockedDiagnosticCount() != blockedBefore;

    ExpressionStatementAST *expressionStatement = new (pool) ExpressionStatementAST;
    expressionStatement->expression = expression;
    // The «;» is noted but not consumed. If the expression stopped at something else the index
    // stays 0, which later favours a declaration that can be read.
    if (LA() == T_SEMICOLON)
        expressionStatement->semicolon_token = tokenIndex;
    const unsigned semicolon = expressionStatement->semicolon_token;
    const unsigned expressionEnd = tokenIndex;

    // The readings were tried with diagnostics blocked: the one taken is
    // read again with them on when it met any, so that its errors show. In
    // a cache of its own, as the blocked readings stored theirs. Only one
    // that reads to a ";" of its own, outside the brackets it opened: one
    // that stops before is reported there, as the statement's recovery is.
    const auto readsToItsSemicolon = [this, start](unsigned semicolonIndex) {
        return endsAtItsSemicolon(translationUnit, start, semicolonIndex);
    };
    // Reads from the start again with an empty cache. The new tree is used only if it ends at the
    // same token. Either way the position is set to that end and the previous cache comes back,
    // which must happen before the local one goes out of scope.
    const auto rereadWithDiagnostics = [this, start](unsigned end, const auto &read) {
        ASTCache own;
        ASTCache *previousCache = astCache;
        astCache = &own;
        rewind(start);
        const bool sameReading = read() && tokenIndex == end;
        astCache = previousCache;
        rewind(end);
        return sameReading;
    };
    const auto reportExpression = [&] {
        if (wasBlocked || !expressionMetErrors || !readsToItsSemicolon(expressionEnd))
            return;
        ExpressionAST *again = nullptr;
        if (rereadWithDiagnostics(expressionEnd, [&] { return parseExpression(again); }))
            expressionStatement->expression = again;
    };

    // Readings that only an expression can have are taken at once.
    bool preferDeclaration = false;
    bool takeExpression = false;
    if (BinaryExpressionAST *binary = expression->asBinaryExpression()) {
        if (translationUnit->tokenKind(binary->operator_token) == T_EQUAL) {
            // The left side of the «=» decides: in «x = 1;» it is a plain name, while in «T *p =
            // q;» it is the product T * p, which points to a pointer with an initializer.
            if (binary->left_expression && binary->left_expression->asBinaryExpression())
                preferDeclaration = true; // «a * b = c;»
            else
                takeExpression = true;
        }
    } else if (CallAST *call = expression->asCall()) {
        // «f(x);» is taken as a call, although the grammar would also let it declare x with type
        // f.
        if (call->base_expression && call->base_expression->asIdExpression())
            takeExpression = true;
    }
    if (takeExpression) {
        translationUnit->blockErrors(wasBlocked);
        reportExpression();
        match(T_SEMICOLON, &expressionStatement->semicolon_token);
        node = expressionStatement;
        return true;
    }

    rewind(start);
    const unsigned blockedBeforeDeclaration = translationUnit->blockedDiagnosticCount();
    DeclarationAST *declaration = nullptr;
    if (!parseSimpleDeclaration(declaration)) {
        translationUnit->blockErrors(wasBlocked);
        reportExpression();
        // The failed declaration has moved the position, so it returns to the end of the
        // expression before the «;» is matched.
        rewind(expressionEnd);
        match(T_SEMICOLON, &expressionStatement->semicolon_token);
        node = expressionStatement;
        return true;
    }
    const bool declarationMetErrors
            = translationUnit->blockedDiagnosticCount() != blockedBeforeDeclaration;
    const unsigned declarationEnd = tokenIndex;

    DeclarationStatementAST *declarationStatement = new (pool) DeclarationStatementAST;
    declarationStatement->declaration = declaration;
    SimpleDeclarationAST *simple = declaration->asSimpleDeclaration();
    // The declaration stands alone if the expression did not end at the same «;», or if it has
    // both specifiers and declarators. «a * b;» has both, a and *b. A single name, «x;», cannot
    // fill both lists, so both readings are kept.
    const bool declarationAlone = !semicolon || preferDeclaration || !simple
                                  || simple->semicolon_token != semicolon
                                  || (simple->decl_specifier_list && simple->declarator_list);
    translationUnit->blockErrors(wasBlocked);
    // Where both readings end at the same ";", one without errors may be
    // the right one.
    if (!wasBlocked && declarationMetErrors && readsToItsSemicolon(declarationEnd - 1)
        && (declarationAlone || expressionMetErrors)) {
        DeclarationAST *again = nullptr;
        if (rereadWithDiagnostics(declarationEnd,
                                  [&] { return parseSimpleDeclaration(again); })) {
            declarationStatement->declaration = again;
        }
    }
    if (declarationAlone) {
        node = declarationStatement;
    } else {
        // Both readings end at the same ";": the semantic pass chooses.
        ExpressionOrDeclarationStatementAST *ast = new (pool) ExpressionOrDeclarationStatementAST;
        ast->expression = expressionStatement;
        ast->declaration = declarationStatement;
        node = ast;
    }
    rewind(declarationEnd);
    return true;
}

// The expression is built in the scratch pool, where rejected trials leave
// their garbage; only a clone of the result is kept.
bool Parser::parseExpressionStatement(StatementAST *&node)
{
    if (LA() == T_SEMICOLON) {
        ExpressionStatementAST *ast = new (pool) ExpressionStatementAST;
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
        return true;
    }

    // The flag, the pool and the cache are swapped together and restored at the end, so no return
    // may come between.
    const bool wasInExpressionStatement = inExpressionStatement;
    inExpressionStatement = true;
    MemoryPool *previousPool = pool;
    pool = &scratchPool;
    ASTCache *previousCache = astCache;
    astCache = &expressionStatementAstCache;

    ExpressionAST *expression = nullptr;
    const bool parsed = parseExpression(expression);
    if (parsed) {
        // The statement and the clone go to the pool that was current before, because the scratch
        // pool is reset below by the outermost call. In a nested call that earlier pool is the
        // scratch pool itself, so its result lives only while the outer statement is being read.
        ExpressionStatementAST *ast = new (previousPool) ExpressionStatementAST;
        ast->expression = expression->clone(previousPool);
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
    }

    inExpressionStatement = wasInExpressionStatement;
    // A statement nested in a lambda leaves the outer statement's nodes.
    if (!wasInExpressionStatement) {
        scratchPool.reset();
        expressionStatementAstCache.clear();
    }
    pool = previousPool;
    astCache = previousCache;
    return parsed;
}

bool Parser::parseDeclarationStatement(StatementAST *&node)
{
    const unsigned start = tokenIndex;
    DeclarationAST *declaration = nullptr;
    if (!parseBlockDeclaration(declaration))
        return false;
    // Without specifiers it is no declaration of a block («x;»).
    if (SimpleDeclarationAST *simple = declaration->asSimpleDeclaration()) {
        if (!simple->decl_specifier_list) {
            rewind(start);
            return false;
        }
    }
    DeclarationStatementAST *ast = new (pool) DeclarationStatementAST;
    ast->declaration = declaration;
    node = ast;
    return true;
}

// The statement after a label is parsed with labels blocked: «case 1: case 2:»
// gives two siblings, the first without a statement.
bool Parser::parseLabeledStatement(StatementAST *&node)
{
    switch (LA()) {
    case T_IDENTIFIER:
        if (LA(2) != T_COLON)
            return false;
        [[fallthrough]];
    case T_DEFAULT: {
        LabeledStatementAST *ast = new (pool) LabeledStatementAST;
        ast->label_token = consumeToken();
        match(T_COLON, &ast->colon_token);
        // The result is ignored: at a further label the call fails and the statement stays null.
        // For «case 1: case 2: f();» the first node has no statement, and the second, read by the
        // block's loop, has f().
        parseStatement(ast->statement, true);
        node = ast;
        return true;
    }
    case T_CASE: {
        CaseStatementAST *ast = new (pool) CaseStatementAST;
        ast->case_token = consumeToken();
        if (!parseConditionalExpression(ast->expression))
            reportMissingExpression(this);
        match(T_COLON, &ast->colon_token);
        parseStatement(ast->statement, true);
        node = ast;
        return true;
    }
    default:
        return false;
    }
}

bool Parser::parseIfStatement(StatementAST *&node)
{
    if (LA() != T_IF)
        return false;
    IfStatementAST *ast = new (pool) IfStatementAST;
    ast->if_token = consumeToken();
    if (languageFeatures.cxx17 && LA() == T_CONSTEXPR)
        ast->constexpr_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    // Takes the «;» with it if there is an init-statement; otherwise the position is unchanged and
    // the condition starts here.
    parseInitStatement(ast->initializer);
    parseCondition(ast->condition);
    match(T_RPAREN, &ast->close_paren_token);
    if (!parseStatement(ast->statement))
        error(tokenIndex, "expected statement");
    // An inner if looks for its «else» before it returns, so in «if (a) if (b) x; else y;» the
    // else goes to the test of b.
    if (LA() == T_ELSE) {
        ast->else_token = consumeToken();
        if (!parseStatement(ast->else_statement))
            error(tokenIndex, "expected statement");
    }
    node = ast;
    return true;
}

bool Parser::parseSwitchStatement(StatementAST *&node)
{
    if (LA() != T_SWITCH)
        return false;
    SwitchStatementAST *ast = new (pool) SwitchStatementAST;
    ast->switch_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    parseInitStatement(ast->initializer);
    parseCondition(ast->condition);
    match(T_RPAREN, &ast->close_paren_token);
    parseStatement(ast->statement);
    node = ast;
    return true;
}

bool Parser::parseWhileStatement(StatementAST *&node)
{
    if (LA() != T_WHILE)
        return false;
    WhileStatementAST *ast = new (pool) WhileStatementAST;
    ast->while_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    parseCondition(ast->condition);
    match(T_RPAREN, &ast->close_paren_token);
    parseStatement(ast->statement);
    node = ast;
    return true;
}

bool Parser::parseDoStatement(StatementAST *&node)
{
    if (LA() != T_DO)
        return false;
    DoStatementAST *ast = new (pool) DoStatementAST;
    ast->do_token = consumeToken();
    parseStatement(ast->statement);
    match(T_WHILE, &ast->while_token);
    match(T_LPAREN, &ast->open_paren_token);
    // Only an expression is read here, unlike the condition of a while, which may also declare a
    // variable.
    parseRequiredExpression(this, ast->expression);
    match(T_RPAREN, &ast->close_paren_token);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// The init-statement of an if or a switch, «if (auto it = find(); it)»: read
// when a ";" ends the first part of the parentheses.
bool Parser::parseInitStatement(StatementAST *&node)
{
    // The look ahead for the «;» comes first, so that a plain condition such as «if (a * b)» is
    // not tried as a declaration statement.
    if (!languageFeatures.cxx17 || !initStatementFollows())
        return false;
    const unsigned start = tokenIndex;
    if (parseExpressionOrDeclarationStatement(node))
        return true;
    // The failed attempt may have written to node, and the condition has to be read from the same
    // place.
    node = nullptr;
    rewind(start);
    return false;
}

// Whether a ";" comes before the closer at the start's depth. Memoised as
// templateListMayClose is, so that a run of conditions left open
// («if (if (if (...») reads each token about once.
bool Parser::initStatementFollows()
{
    // A «;» within nested brackets, as in the body of a lambda in the condition, lies deeper than
    // the start and does not count.
    return scanAtStartDepth(initStatementFrom, tokenIndex, [](int kind) {
        return kind == T_SEMICOLON ? ScanFound : ScanGoesOn;
    });
}

// condition: a declaration with a "=" initializer, or an expression.
bool Parser::parseCondition(ExpressionAST *&node)
{
    const unsigned start = tokenIndex;
    {
        // Errors are blocked only inside these braces. The expression below is read under the
        // caller's state, so its errors can show.
        ErrorBlocker blocker(translationUnit);
        SpecifierListAST *specifiers = nullptr;
        if (parseDeclSpecifierSeq(specifiers, true)) {
            DeclaratorAST *declarator = nullptr;
            // Both an initializer and its «=» are required. «if (a * b)» can be read as a
            // declarator *b of type a, but without a «=» it falls through to the expression; «if
            // (T *p = f())» makes a ConditionAST.
            if (parseInitDeclarator(declarator, specifiers, nullptr) && declarator
                && declarator->initializer && declarator->assign_token) {
                ConditionAST *ast = new (pool) ConditionAST;
                ast->type_specifier_list = specifiers;
                ast->declarator = declarator;
                node = ast;
                return true;
            }
        }
    }
    rewind(start);
    if (parseExpression(node))
        return true;
    // Missing before the ")"; a for's may be left out: «for (;;)».
    if (LA() == T_RPAREN)
        reportMissingExpression(this);
    return false;
}

// for, range-based for and Objective-C fast enumeration share their start.
bool Parser::parseForStatement(StatementAST *&node)
{
    if (LA() != T_FOR)
        return false;
    const unsigned forToken = consumeToken();
    unsigned openParen = 0;
    match(T_LPAREN, &openParen);
    const unsigned start = tokenIndex;
    // The forms differ only after the loop variable, so the first ones are tried from start with
    // errors blocked. The old state returns as soon as a form is settled, so that errors in the
    // rest of the head and in the body show.
    const bool wasBlocked = translationUnit->blockErrors(true);

    // Type specifiers with a declarator, as a loop variable is declared.
    auto parseLoopVariable = [this](SpecifierListAST *&specifiers, DeclaratorAST *&declarator) {
        if (parseDeclSpecifierSeq(specifiers, true))
            parseDeclarator(declarator, specifiers);
    };

    if (languageFeatures.objectiveC) {
        ObjCFastEnumerationAST *ast = new (pool) ObjCFastEnumerationAST;
        ast->for_token = forToken;
        ast->open_paren_token = openParen;
        parseLoopVariable(ast->type_specifier_list, ast->declarator);
        // In «for (x in list)» no variable is declared before «in», so slots that were partly
        // filled are cleared and x is read again as an expression.
        if (!ast->type_specifier_list || !ast->declarator
            || !lookAtObjCContextKeyword(ObjCQualifierIn)) {
            ast->type_specifier_list = nullptr;
            ast->declarator = nullptr;
            rewind(start);
            parseAssignmentExpression(ast->initializer);
        }
        if (lookAtObjCContextKeyword(ObjCQualifierIn)) {
            ast->in_token = consumeToken();
            translationUnit->blockErrors(wasBlocked);
            parseExpression(ast->collection_expression);
            match(T_RPAREN, &ast->close_paren_token);
            parseStatement(ast->statement);
            node = ast;
            return true;
        }
        rewind(start);
    }

    if (languageFeatures.cxx11) {
        RangeBasedForStatementAST *ast = new (pool) RangeBasedForStatementAST;
        ast->for_token = forToken;
        ast->open_paren_token = openParen;
        parseLoopVariable(ast->type_specifier_list, ast->declarator);
        // One of the two is enough before the «:», so that «for (x : v)» is still taken as a
        // range-based loop; the missing part is reported once the body has been read.
        if ((ast->type_specifier_list || ast->declarator) && LA() == T_COLON) {
            ast->colon_token = consumeToken();
            translationUnit->blockErrors(wasBlocked);
            if (LA() == T_LBRACE)
                parseBracedInitList(ast->expression);
            else
                parseRequiredExpression(this, ast->expression);
            match(T_RPAREN, &ast->close_paren_token);
            parseStatement(ast->statement);
            if (!ast->type_specifier_list || !ast->declarator)
                error(forToken, "expected declaration with type specifier");
            node = ast;
            return true;
        }
        rewind(start);
    }

    translationUnit->blockErrors(wasBlocked);
    ForStatementAST *ast = new (pool) ForStatementAST;
    ast->for_token = forToken;
    ast->open_paren_token = openParen;
    // The initializer is a whole statement and takes the first «;» with it; the second is matched
    // after the condition. In «for (;;)» this call reads just a «;», and the condition and the
    // last expression stay null.
    parseExpressionOrDeclarationStatement(ast->initializer);
    parseCondition(ast->condition);
    match(T_SEMICOLON, &ast->semicolon_token);
    parseExpression(ast->expression);
    match(T_RPAREN, &ast->close_paren_token);
    parseStatement(ast->statement);
    node = ast;
    return true;
}

bool Parser::parseForeachStatement(StatementAST *&node)
{
    if (LA() != T_Q_FOREACH)
        return false;
    ForeachStatementAST *ast = new (pool) ForeachStatementAST;
    ast->foreach_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    const unsigned start = tokenIndex;
    {
        ErrorBlocker blocker(translationUnit);
        // «foreach (const T &x, list)» declares its variable. In «foreach (x, list)» x can be read
        // as a type, but no declarator follows, so the slots are cleared and x is read as an
        // expression. It is an assignment expression because a full one would take the comma as an
        // operator.
        if (parseDeclSpecifierSeq(ast->type_specifier_list, true))
            parseDeclarator(ast->declarator, ast->type_specifier_list);
        if (!ast->type_specifier_list || !ast->declarator) {
            ast->type_specifier_list = nullptr;
            ast->declarator = nullptr;
            rewind(start);
            parseAssignmentExpression(ast->initializer);
        }
    }
    match(T_COMMA, &ast->comma_token);
    parseRequiredExpression(this, ast->expression);
    match(T_RPAREN, &ast->close_paren_token);
    parseStatement(ast->statement);
    node = ast;
    return true;
}

bool Parser::parseBreakStatement(StatementAST *&node)
{
    if (LA() != T_BREAK)
        return false;
    BreakStatementAST *ast = new (pool) BreakStatementAST;
    ast->break_token = consumeToken();
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

bool Parser::parseContinueStatement(StatementAST *&node)
{
    if (LA() != T_CONTINUE)
        return false;
    ContinueStatementAST *ast = new (pool) ContinueStatementAST;
    ast->continue_token = consumeToken();
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

bool Parser::parseGotoStatement(StatementAST *&node)
{
    if (LA() != T_GOTO)
        return false;
    GotoStatementAST *ast = new (pool) GotoStatementAST;
    ast->goto_token = consumeToken();
    match(T_IDENTIFIER, &ast->identifier_token);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

bool Parser::parseReturnStatement(StatementAST *&node)
{
    if (LA() != T_RETURN)
        return false;
    ReturnStatementAST *ast = new (pool) ReturnStatementAST;
    ast->return_token = consumeToken();
    // For «return;» the call to parseExpression fails and the expression stays null; the result is
    // not checked, as a return needs no value.
    if (languageFeatures.cxx11 && LA() == T_LBRACE)
        parseBracedInitList(ast->expression);
    else
        parseExpression(ast->expression);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// A constructor's function-try-block hands its initializer to the target;
// inside a body there is none to take it.
bool Parser::parseTryBlockStatement(StatementAST *&node, CtorInitializerAST **ctorInitializer)
{
    if (LA() != T_TRY)
        return false;
    TryBlockStatementAST *ast = new (pool) TryBlockStatementAST;
    ast->try_token = consumeToken();

    if (LA() == T_COLON) {
        const unsigned colon = tokenIndex;
        // Parsed even where it is not allowed, so that the position reaches the «{» of the block.
        // Whether it is kept or reported is decided afterwards.
        CtorInitializerAST *initializer = nullptr;
        parseCtorInitializer(initializer);
        if (LA() != T_LBRACE) {
            const unsigned afterInitializer = tokenIndex;
            // Passes over at most three stray tokens, silently if the «{» is then found. Otherwise
            // the first of them is reported and the position goes back to it.
            for (int skipped = 0; skipped < 3 && LA() != T_LBRACE && LA() != T_EOF_SYMBOL;
                 ++skipped)
                consumeToken();
            if (LA() != T_LBRACE) {
                error(afterInitializer, "unexpected token `%s'",
                      translationUnit->tokenAt(afterInitializer).spell());
                rewind(afterInitializer);
            }
        }
        if (ctorInitializer)
            *ctorInitializer = initializer;
        else
            error(colon, "constructor initializer not allowed inside function body");
    }

    parseCompoundStatement(ast->statement);
    // parseCatchClause fails without consuming anything at a token other than «catch», which ends
    // the list; a try with several handlers gets them in source order.
    CatchClauseListAST **tail = &ast->catch_clause_list;
    while (parseCatchClause(*tail))
        tail = &(*tail)->next;
    node = ast;
    return true;
}

// Writes a list of one cell.
bool Parser::parseCatchClause(CatchClauseListAST *&node)
{
    if (LA() != T_CATCH)
        return false;
    CatchClauseAST *ast = new (pool) CatchClauseAST;
    ast->catch_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    ExceptionDeclarationAST *declaration = nullptr;
    // On failure, as for «catch ()», the declaration stays null and the handler itself is still
    // kept.
    if (parseExceptionDeclaration(declaration))
        ast->exception_declaration = declaration;
    match(T_RPAREN, &ast->close_paren_token);
    parseCompoundStatement(ast->statement);
    node = new (pool) CatchClauseListAST(ast);
    return true;
}

bool Parser::parseExceptionDeclaration(ExceptionDeclarationAST *&node)
{
    // A node with just the ellipsis set stands for «catch (...)», apart from a declaration that
    // could not be read, which gives no node.
    if (LA() == T_DOT_DOT_DOT) {
        ExceptionDeclarationAST *ast = new (pool) ExceptionDeclarationAST;
        ast->ellipsis_token = consumeToken();
        node = ast;
        return true;
    }
    SpecifierListAST *specifiers = nullptr;
    if (!parseDeclSpecifierSeq(specifiers, true))
        return false;
    ExceptionDeclarationAST *ast = new (pool) ExceptionDeclarationAST;
    ast->type_specifier_list = specifiers;
    // The variable's name is optional here, so «catch (const E &e)» and «catch (const E &)» are
    // both accepted.
    parseDeclaratorOrAbstractDeclarator(ast->declarator, specifiers);
    node = ast;
    return true;
}

} // namespace CPlusPlus
