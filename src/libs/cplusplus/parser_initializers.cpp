#include "parser_p.h"

namespace CPlusPlus {

// braced-init-list: "{" initializer-list? ","? "}"
bool Parser::parseBracedInitList(ExpressionAST *&node)
{
    if (LA() != T_LBRACE)
        return false;
    NestingGuard guard(this, "initializer list");
    BracedInitializerAST *ast = new (pool) BracedInitializerAST;
    if (guard.exceeded()) {
        passOverBraces(&ast->open_brace_token, &ast->close_brace_token);
        node = ast;
        return true;
    }
    ast->open_brace_token = consumeToken();
    parseInitializerListCxx11(ast->expression_list);
    if (LA() == T_COMMA && LA(2) == T_RBRACE)
        ast->trailing_comma_token = consumeToken();
    match(T_RBRACE, &ast->close_brace_token);
    node = ast;
    return true;
}

// initializer-list: clauses separated by ",", each may be a pack expansion.
bool Parser::parseInitializerListCxx11(ExpressionListAST *&node)
{
    auto skipPackExpansion = [this] {
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT
            && (LA(2) == T_COMMA || LA(2) == T_RBRACE || LA(2) == T_RPAREN)) {
            consumeToken();
        }
    };

    ExpressionAST *clause = nullptr;
    if (!parseInitializerClauseCxx11(clause))
        return true;
    ExpressionListAST **tail = &node;
    append(tail, clause);
    skipPackExpansion();

    // A trailing comma is the braced list's.
    while (LA() == T_COMMA && LA(2) != T_RBRACE) {
        consumeToken();
        clause = nullptr;
        if (parseInitializerClauseCxx11(clause))
            append(tail, clause);
        skipPackExpansion();
    }
    return true;
}

// A clause that must be there (after "=", "," or an operator) is reported
// missing; the first one after "(" or "{" may be left out, as in «f()» and
// in the trials that read «new (int)».
bool Parser::parseInitializerClauseCxx11(ExpressionAST *&node)
{
    if (LA() == T_LBRACE)
        return parseBracedInitList(node);
    const int previous = tok(0).kind;
    if (parseAssignmentExpression(node) || parseDesignatedInitializer(node))
        return true;
    // «(pack , ...)» is a fold, which the nested expression reads.
    if (previous != T_LPAREN && previous != T_LBRACE && LA() != T_DOT_DOT_DOT)
        reportMissingExpression(this);
    return false;
}

// The clause of a compound literal: an expression or a nested brace list.
bool Parser::parseInitializerClause(ExpressionAST *&node)
{
    if (LA() != T_LBRACE)
        return parseAssignmentExpression(node) || parseDesignatedInitializer(node);
    NestingGuard guard(this, "initializer list");
    ArrayInitializerAST *ast = new (pool) ArrayInitializerAST;
    if (guard.exceeded()) {
        passOverBraces(&ast->open_brace_token, &ast->close_brace_token);
        node = ast;
        return true;
    }
    ast->open_brace_token = consumeToken();
    parseInitializerList(ast->expression_list);
    match(T_RBRACE, &ast->close_brace_token);
    node = ast;
    return true;
}

bool Parser::parseInitializerList(ExpressionListAST *&node)
{
    ExpressionListAST **tail = &node;
    ExpressionAST *clause = nullptr;
    if (parseInitializerClause(clause)) {
        append(tail, clause);
        // A failed clause still takes its cell, so «{1,}» ends in a null.
        while (LA() == T_COMMA) {
            consumeToken();
            clause = nullptr;
            parseInitializerClause(clause);
            append(tail, clause);
        }
    }
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        consumeToken();
    return true;
}

// designated-initializer: designator+ "=" value, as in C99.
bool Parser::parseDesignatedInitializer(ExpressionAST *&node)
{
    if (!languageFeatures.c99DesignatedInitializers || (LA() != T_DOT && LA() != T_LBRACKET))
        return false;
    const unsigned start = tokenIndex;
    DesignatedInitializerAST *ast = new (pool) DesignatedInitializerAST;
    DesignatorListAST **tail = &ast->designator_list;
    DesignatorAST *designator = nullptr;
    while (parseDesignator(designator)) {
        append(tail, designator);
        designator = nullptr;
    }
    if (tokenIndex != start && LA() == T_EQUAL) {
        ast->assign_token = consumeToken();
        const bool parsed = LA() == T_LBRACE ? parseBracedInitList(ast->initializer)
                                             : parseAssignmentExpression(ast->initializer);
        if (parsed) {
            node = ast;
            return true;
        }
    }
    rewind(start);
    return false;
}

bool Parser::parseDesignator(DesignatorAST *&node)
{
    const unsigned start = tokenIndex;
    if (LA() == T_DOT) {
        DotDesignatorAST *ast = new (pool) DotDesignatorAST;
        ast->dot_token = consumeToken();
        match(T_IDENTIFIER, &ast->identifier_token);
        node = ast;
        return true;
    }
    if (LA() == T_LBRACKET) {
        BracketDesignatorAST *ast = new (pool) BracketDesignatorAST;
        ast->open_bracket_token = consumeToken();
        if (parseConditionalExpression(ast->index_expression)) {
            match(T_RBRACKET, &ast->close_bracket_token);
            node = ast;
            return true;
        }
    }
    rewind(start);
    return false;
}

// lambda-expression, memoised: a body left open runs to the end of the
// input, and each reading around it (a declaration, then the expression
// statement of its recovery) would read it, and the lambdas in it, again.
bool Parser::parseLambdaExpression(ExpressionAST *&node)
{
    const unsigned start = tokenIndex;
    if (const ASTCacheEntry *entry = findLambdaExpression(start)) {
        node = static_cast<ExpressionAST *>(entry->node);
        rewind(entry->endIndex);
        return true;
    }
    LambdaIntroducerAST *introducer = nullptr;
    if (!parseLambdaIntroducer(introducer))
        return false;
    const bool blocked = translationUnit->errorsBlocked();
    const ASTCacheKind kind = lambdaCacheKind(blocked);
    LambdaExpressionAST *ast = new (pool) LambdaExpressionAST;
    ast->lambda_introducer = introducer;
    if (LA() == T_LPAREN)
        parseLambdaDeclarator(ast->lambda_declarator);
    parseCompoundStatement(ast->statement);
    // A template-id trial given up inside it read the body another way.
    if (!abandonTemplateIdTrials)
        storeCached(kind, start, ast, tokenIndex, true);
    node = ast;
    return true;
}

// The caller rewinds on failure (an Objective-C message may start alike).
bool Parser::parseLambdaIntroducer(LambdaIntroducerAST *&node)
{
    if (LA() != T_LBRACKET)
        return false;
    LambdaIntroducerAST *ast = new (pool) LambdaIntroducerAST;
    ast->open_bracket_token = consumeToken();
    if (LA() != T_RBRACKET)
        parseLambdaCapture(ast->lambda_capture);
    if (LA() != T_RBRACKET)
        return false;
    ast->close_bracket_token = consumeToken();
    if (LA() != T_LPAREN && LA() != T_LBRACE)
        return false;
    node = ast;
    return true;
}

bool Parser::parseLambdaCapture(LambdaCaptureAST *&node)
{
    LambdaCaptureAST *ast = new (pool) LambdaCaptureAST;
    if ((LA() == T_AMPER || LA() == T_EQUAL) && (LA(2) == T_COMMA || LA(2) == T_RBRACKET)) {
        ast->default_capture_token = consumeToken();
        if (LA() == T_COMMA) {
            consumeToken();
            parseCaptureList(ast->capture_list);
        }
    } else if (LA() != T_RBRACKET) {
        parseCaptureList(ast->capture_list);
    }
    node = ast;
    return true;
}

bool Parser::parseCaptureList(CaptureListAST *&node)
{
    CaptureAST *capture = nullptr;
    if (!parseCapture(capture))
        return false;
    CaptureListAST **tail = &node;
    // The first capture takes a cell even as «this», which makes no node.
    append(tail, capture);
    while (LA() == T_COMMA) {
        consumeToken();
        capture = nullptr;
        if (parseCapture(capture) && capture)
            append(tail, capture);
    }
    return true;
}

bool Parser::parseCapture(CaptureAST *&node)
{
    if (LA() == T_THIS) {
        consumeToken();
        return true;
    }
    unsigned ampToken = 0;
    if (LA() == T_AMPER)
        ampToken = consumeToken();
    if (LA() != T_IDENTIFIER)
        return false;
    SimpleNameAST *name = new (pool) SimpleNameAST;
    name->identifier_token = consumeToken();
    CaptureAST *ast = new (pool) CaptureAST;
    ast->amp_token = ampToken;
    ast->identifier = name;
    // An init-capture declares its name: «x = std::move(y)», «&r = z», «x{y}».
    if (languageFeatures.cxx14) {
        if (LA() == T_EQUAL) {
            ast->equal_token = consumeToken();
            if (!parseInitializerClauseCxx11(ast->initializer))
                return false;
        } else if (LA() == T_LBRACE) {
            if (!parseBracedInitList(ast->initializer))
                return false;
        } else if (LA() == T_LPAREN) {
            if (!parseExpressionListParen(ast->initializer))
                return false;
        }
    }
    node = ast;
    return true;
}

bool Parser::parseLambdaDeclarator(LambdaDeclaratorAST *&node)
{
    if (LA() != T_LPAREN)
        return false;
    LambdaDeclaratorAST *ast = new (pool) LambdaDeclaratorAST;
    ast->open_paren_token = consumeToken();
    parseParameterDeclarationClause(ast->parameter_declaration_clause);
    match(T_RPAREN, &ast->close_paren_token);
    SpecifierListAST **attributes = &ast->attribute_list;
    while (LA() == T___ATTRIBUTE__ && parseGnuAttributeSpecifier(*attributes)) {
        while (*attributes)
            attributes = &(*attributes)->next;
    }
    if (LA() == T_MUTABLE)
        ast->mutable_token = consumeToken();
    parseExceptionSpecification(ast->exception_specification);
    parseTrailingReturnType(ast->trailing_return_type);
    node = ast;
    return true;
}

} // namespace CPlusPlus
