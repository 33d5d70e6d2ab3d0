/*
 * Turns type specifiers into AST nodes: built-in, named, decltype and elaborated types, class and
 * enum bodies, cv-qualifiers and attributes. The methods move the shared tokenIndex forward and
 * write pool-allocated list cells through a reference, often the empty end link of the caller's
 * list, so that several calls extend one list. parseDeclSpecifierSeq loops over the methods for
 * single specifiers, while parseClassSpecifier and parseEnumSpecifier read whole definitions. On
 * failure some methods give their tokens back and others leave that to the caller, so a new call
 * has to allow for the kind it uses.
 */
#include "parser_p.h"

#include "control.h"
#include "literals.h"
#include "translationunit.h"

namespace CPlusPlus {

namespace {

// Moves tail to the null link that ends the list. A callee may have linked in several cells or
// none, so the caller cannot simply step one cell on.
void toEnd(SpecifierListAST **&tail)
{
    while (*tail)
        tail = &(*tail)->next;
}

} // namespace

// decl-specifier-seq: storage classes (unless only type specifiers are
// wanted), cv-qualifiers, built-in types or one named type, and elaborated
// type specifiers (unless simplified).
bool Parser::parseDeclSpecifierSeq(SpecifierListAST *&node, bool onlyTypeSpecifiers,
                                   bool simplified)
{
    const unsigned start = tokenIndex;
    SpecifierListAST *list = nullptr;
    SpecifierListAST **tail = &list;
    // typeSeen shuts out a further named or elaborated type, namedTypeParsed also a built-in one.
    // So «unsigned long x» takes two built-in specifiers and leaves x to the declarator, and «Foo
    // x» takes only Foo.
    bool typeSeen = false;
    bool namedTypeParsed = false;
    for (;;) {
        if (!onlyTypeSpecifiers && !simplified && lookAtStorageClassSpecifier()) {
            SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
            ast->specifier_token = consumeToken();
            append(tail, static_cast<SpecifierAST *>(ast));
        } else if (lookAtCvQualifier()) {
            SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
            ast->specifier_token = consumeToken();
            append(tail, static_cast<SpecifierAST *>(ast));
        } else if (!onlyTypeSpecifiers && skipCxx11AttributeSpecifier()) {
            // «void f([[maybe_unused]] int x)»
        } else if (skipComplexSpecifier()) {
        } else if (!namedTypeParsed && lookAtBuiltinTypeSpecifier()) {
            // A specifier that fails here, such as a «__typeof__» without an operand, has given
            // its tokens back, so the sequence ends before it and keeps what it already holds.
            if (!parseBuiltinTypeSpecifier(*tail))
                break;
            toEnd(tail);
            typeSeen = true;
        } else if (!typeSeen && (LA() == T_COLON_COLON || LA() == T_IDENTIFIER)) {
            // This failure drops the whole sequence, including qualifiers read before the name,
            // and leaves node untouched.
            if (!parseNamedTypeSpecifier(*tail)) {
                rewind(start);
                return false;
            }
            toEnd(tail);
            typeSeen = namedTypeParsed = true;
        } else if (!simplified && !typeSeen
                   && (LA() == T_TYPENAME || LA() == T_ENUM || lookAtClassKey())) {
            // Unlike a bad named type, a bad elaborated one is reported and gives back only its
            // own tokens; specifiers read before it still make a sequence.
            const unsigned specifierStart = tokenIndex;
            if (!parseElaboratedTypeSpecifier(*tail)) {
                error(specifierStart, "expected an elaborated type specifier");
                rewind(specifierStart);
                break;
            }
            toEnd(tail);
            typeSeen = true;
        } else {
            break;
        }
    }
    // Skipped attributes leave no cell, so a sequence of nothing else counts as empty and its
    // tokens are given back.
    if (!list) {
        rewind(start);
        return false;
    }
    node = list;
    return true;
}

// Writes a list of one cell into node. The default case consumes a single token, so «unsigned
// long» takes two calls. On failure the position is where it was before the call.
bool Parser::parseBuiltinTypeSpecifier(SpecifierListAST *&node)
{
    switch (LA()) {
    case T___ATTRIBUTE__:
        return parseGnuAttributeSpecifier(node);

    case T___TYPEOF__: {
        // Operands can nest, «__typeof__(__typeof__(x))», with a recursion for each level. The
        // guard is asked before a token is consumed, so a refusal needs no rewind.
        NestingGuard guard(this, "type specifier");
        if (guard.exceeded())
            return false;
        const unsigned typeofToken = tokenIndex;
        TypeofSpecifierAST *ast = new (pool) TypeofSpecifierAST;
        ast->typeof_token = consumeToken();
        const unsigned openParen = tokenIndex;
        // A type in parentheses is tried first and counts only if the «)» follows at once. In
        // «__typeof__(a + b)» the type-id can read a, but «+» comes next, so the position returns
        // to the «(» and the operand is read as a unary expression.
        if (LA() == T_LPAREN) {
            consumeToken();
            ExpressionAST *typeId = nullptr;
            if (parseTypeId(typeId) && LA() == T_RPAREN) {
                ast->open_paren_token = openParen;
                ast->expression = typeId;
                ast->close_paren_token = consumeToken();
                node = new (pool) SpecifierListAST(ast);
                return true;
            }
            rewind(openParen);
        }
        // Without an operand it is no specifier: the sequence around it
        // would otherwise go on inside it, and read the nested ones again.
        if (!parseUnaryExpression(ast->expression)) {
            rewind(typeofToken);
            return false;
        }
        node = new (pool) SpecifierListAST(ast);
        return true;
    }

    case T_DECLTYPE: {
        // «decltype(e)::T» names a type.
        if (lookAtDecltypeQualifier()) {
            // parseNamedTypeSpecifier keeps its tokens on failure, but parseDeclSpecifierSeq goes
            // on from the current position when this method fails, so they are given back here.
            const unsigned start = tokenIndex;
            if (parseNamedTypeSpecifier(node))
                return true;
            rewind(start);
            return false;
        }
        DecltypeSpecifierAST *ast = nullptr;
        if (!parseDecltypeSpecifier(ast))
            return false;
        node = new (pool) SpecifierListAST(ast);
        return true;
    }

    default:
        if (!lookAtBuiltinTypeSpecifier())
            return false;
        SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
        ast->specifier_token = consumeToken();
        node = new (pool) SpecifierListAST(ast);
        return true;
    }
}

// A named type: a class, enum or typedef name, or «decltype(e)::T». Fails
// without giving back what it consumed.
bool Parser::parseNamedTypeSpecifier(SpecifierListAST *&node)
{
    NameAST *name = nullptr;
    if (!parseName(name, true))
        return false;
    NamedTypeSpecifierAST *ast = new (pool) NamedTypeSpecifierAST;
    ast->name = name;
    node = new (pool) SpecifierListAST(ast);
    return true;
}

// decltype-specifier: "decltype" "(" expression ")", or «decltype(auto)».
bool Parser::parseDecltypeSpecifier(DecltypeSpecifierAST *&node)
{
    if (LA() != T_DECLTYPE)
        return false;
    NestingGuard guard(this, "type specifier");
    if (guard.exceeded())
        return false;
    DecltypeSpecifierAST *ast = new (pool) DecltypeSpecifierAST;
    ast->decltype_token = consumeToken();
    // «decltype(auto)»: no expression, the type is left to deduction.
    if (languageFeatures.cxx14 && LA() == T_LPAREN && LA(2) == T_AUTO && LA(3) == T_RPAREN) {
        ast->open_paren_token = consumeToken();
        consumeToken();
        ast->close_paren_token = consumeToken();
        node = ast;
        return true;
    }
    match(T_LPAREN, &ast->open_paren_token);
    // As for «__typeof__»: without an operand no specifier.
    if (!parseExpression(ast->expression)) {
        rewind(ast->decltype_token);
        return false;
    }
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// elaborated-type-specifier: class-key attributes name; fails without giving
// the key back.
bool Parser::parseElaboratedTypeSpecifier(SpecifierListAST *&node)
{
    if (!lookAtClassKey() && LA() != T_ENUM && LA() != T_TYPENAME)
        return false;
    ElaboratedTypeSpecifierAST *ast = new (pool) ElaboratedTypeSpecifierAST;
    ast->class_key_token = consumeToken();
    parseOptionalAttributeSpecifierSequence(ast->attribute_list);
    if (!parseName(ast->name, true))
        return false;
    node = new (pool) SpecifierListAST(ast);
    return true;
}

// class-specifier: class-key attributes name? "final"? base-clause? "{"
// members "}"; fails without giving back what it consumed.
bool Parser::parseClassSpecifier(SpecifierListAST *&node)
{
    if (!lookAtClassKey())
        return false;
    bool memoised = false;
    if (parseClassSpecifierOnce(node, &memoised))
        return memoised;
    // The guard is taken before the head but asked only at the «{», so a class nested too deeply
    // still gets a node with its name and bases.
    NestingGuard guard(this, "class");
    ClassSpecifierAST *ast = new (pool) ClassSpecifierAST;
    ast->class_key_token = consumeToken();
    parseOptionalAttributeSpecifierSequence(ast->attribute_list);

    // Export macros: «class Q_DECL_EXPORT Widget».
    if (LA() == T_IDENTIFIER && LA(2) == T_IDENTIFIER
        && tok(2).literal != control->finalIdentifier()) {
        warning(tokenIndex, "skip identifier `%s'", tok().spell());
        consumeToken();
    }
    parseName(ast->name, true);

    // The members of a local class are not statements of the function around it, so the flag is
    // off while they are read. Each way out from here has to put the old value back.
    const bool wasInFunctionBody = inFunctionBody;
    inFunctionBody = false;
    if (LA() == T_IDENTIFIER && tok().literal == control->finalIdentifier())
        ast->final_token = consumeToken();
    if (LA() != T_COLON && LA() != T_LBRACE) {
        inFunctionBody = wasInFunctionBody;
        return false;
    }
    // From here on the class has a name node; that of an unnamed class refers to the class key.
    if (!ast->name) {
        AnonymousNameAST *anonymous = new (pool) AnonymousNameAST;
        anonymous->class_token = ast->class_key_token;
        ast->name = anonymous;
    }
    if (LA() == T_COLON) {
        // Only the index is noted, because parseBaseClause consumes the «:» itself and fails
        // without it.
        ast->colon_token = tokenIndex;
        parseBaseClause(ast->base_clause_list);
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
            ast->ellipsis_token = consumeToken();
        if (LA() != T_LBRACE) {
            error(tokenIndex, "expected `{' before `%s'", tok().spell());
            skipToLeftBrace();
        }
    }
    if (LA() == T_LBRACE && guard.exceeded()) {
        // Too deep: the body is passed over whole, with one message.
        skipBraceGroup();
        inFunctionBody = wasInFunctionBody;
        node = new (pool) SpecifierListAST(ast);
        return true;
    }
    if (LA() == T_LBRACE)
        ast->open_brace_token = consumeToken();

    DeclarationListAST **tail = &ast->member_specifier_list;
    while (LA() != T_EOF_SYMBOL) {
        if (LA() == T_RBRACE) {
            ast->close_brace_token = consumeToken();
            break;
        }
        // The loop must advance, so a member that was accepted without taking a token is skipped
        // like a failed one. The search for the next declaration starts one token after the
        // member's beginning, not where the attempt stopped.
        const unsigned start = tokenIndex;
        DeclarationAST *member = nullptr;
        if (parseMemberSpecification(member, ast)) {
            if (member)
                append(tail, member);
            if (tokenIndex != start)
                continue;
        } else {
            error(start, "expected a declaration");
        }
        rewind(start + 1);
        skipUntilDeclaration();
    }
    inFunctionBody = wasInFunctionBody;
    node = new (pool) SpecifierListAST(ast);
    return true;
}

// Passes over at most three stray tokens: in «class A : B x y {» it skips x and y and stops at the
// brace. With four of them the position goes back to where the search began.
bool Parser::skipToLeftBrace()
{
    const unsigned start = tokenIndex;
    for (int skipped = 0; skipped < 3 && LA() != T_LBRACE && LA() != T_EOF_SYMBOL; ++skipped)
        consumeToken();
    if (LA() == T_LBRACE)
        return true;
    rewind(start);
    return false;
}

// Expects the current token to be the «{». An answer of 0 is taken as a brace without a partner,
// and then the rest of the tokens is passed over. Here rewind moves forward.
void Parser::skipBraceGroup()
{
    const unsigned closeBrace = translationUnit->matchingBraceIndex(tokenIndex);
    rewind(closeBrace ? closeBrace + 1 : translationUnit->tokenCount());
}

// base-clause: ":" base-specifier ("," base-specifier)*
bool Parser::parseBaseClause(BaseSpecifierListAST *&node)
{
    if (LA() != T_COLON)
        return false;
    consumeToken();
    // A base specifier that yields no cell leaves the tail where it is, so the next one fills the
    // same link and the list has no gap.
    BaseSpecifierListAST **tail = &node;
    while (*tail)
        tail = &(*tail)->next;
    for (;;) {
        if (parseBaseSpecifier(*tail))
            tail = &(*tail)->next;
        if (LA() != T_COMMA)
            break;
        consumeToken();
    }
    return true;
}

bool Parser::parseBaseSpecifier(BaseSpecifierListAST *&node)
{
    auto isAccessSpecifier = [this] {
        return LA() == T_PUBLIC || LA() == T_PROTECTED || LA() == T_PRIVATE;
    };
    BaseSpecifierAST *ast = new (pool) BaseSpecifierAST;
    // «virtual public B» and «public virtual B» fill the same two slots, so the order is not kept
    // apart from the token indexes.
    if (LA() == T_VIRTUAL) {
        ast->virtual_token = consumeToken();
        if (isAccessSpecifier())
            ast->access_specifier_token = consumeToken();
    } else {
        if (isAccessSpecifier())
            ast->access_specifier_token = consumeToken();
        if (LA() == T_VIRTUAL)
            ast->virtual_token = consumeToken();
    }
    if (!parseName(ast->name, true))
        error(tokenIndex, "expected class-name");
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        ast->ellipsis_token = consumeToken();
    // One that read nothing («: B,» with no base after the comma) would
    // answer no range and, being last, hide the real bases from the class's.
    if (!ast->virtual_token && !ast->access_specifier_token && !ast->name
        && !ast->ellipsis_token) {
        return false;
    }
    node = new (pool) BaseSpecifierListAST(ast);
    return true;
}

// enum-specifier: "enum" ("class" | "struct")? name? (":" type)? ("{"
// enumerators "}")?; without a body only in C++11. Fails without giving back
// what it consumed.
bool Parser::parseEnumSpecifier(SpecifierListAST *&node)
{
    if (LA() != T_ENUM)
        return false;
    // Relies on the kinds from T_ALIGNAS to T_AT_TRY being one unbroken run of keywords. As the
    // name is optional, «enum while» would otherwise pass in C++11 for an unnamed enum without a
    // body.
    auto lookAtKeyword = [this] { return LA() >= T_ALIGNAS && LA() <= T_AT_TRY; };
    EnumSpecifierAST *ast = new (pool) EnumSpecifierAST;
    ast->enum_token = consumeToken();
    if (languageFeatures.cxx11 && (LA() == T_CLASS || LA() == T_STRUCT))
        ast->key_token = consumeToken();
    // The enum has no place for attributes: «enum [[deprecated]] E» keeps none.
    SpecifierListAST *attributes = nullptr;
    parseOptionalAttributeSpecifierSequence(attributes);
    if (lookAtKeyword()) {
        error(tokenIndex, "expected identifier before '%s'", tok().spell());
        return false;
    }
    parseName(ast->name, true);
    if (languageFeatures.cxx11 && LA() == T_COLON) {
        ast->colon_token = consumeToken();
        parseDeclSpecifierSeq(ast->type_specifier_list, true);
    }
    // C++11 allows «enum E : int;», so there the node stands without braces; in older modes the
    // missing body makes the method fail.
    if (LA() != T_LBRACE) {
        if (!languageFeatures.cxx11)
            return false;
        node = new (pool) SpecifierListAST(ast);
        return true;
    }
    ast->open_brace_token = consumeToken();
    EnumeratorListAST **tail = &ast->enumerator_list;
    while (LA() != T_EOF_SYMBOL && LA() != T_RBRACE) {
        if (LA() != T_IDENTIFIER) {
            error(tokenIndex, "expected identifier before '%s'", tok().spell());
            // Recovery stays inside the braces.
            while (LA() != T_EOF_SYMBOL && LA() != T_IDENTIFIER && LA() != T_RBRACE)
                consumeToken();
        }
        if (parseEnumerator(*tail))
            tail = &(*tail)->next;
        // In «{ A, B, }» the comma after A is matched below and not kept, while the one after B
        // has «}» behind it and is stored as the trailing comma.
        if (LA() == T_COMMA && LA(2) == T_RBRACE)
            ast->trailing_comma_token = consumeToken();
        if (LA() != T_RBRACE) {
            unsigned comma = 0;
            match(T_COMMA, &comma);
        }
    }
    match(T_RBRACE, &ast->close_brace_token);
    node = new (pool) SpecifierListAST(ast);
    return true;
}

bool Parser::parseEnumerator(EnumeratorListAST *&node)
{
    if (LA() != T_IDENTIFIER)
        return false;
    EnumeratorAST *ast = new (pool) EnumeratorAST;
    ast->identifier_token = consumeToken();
    // «A __attribute__((deprecated))», and «A [[deprecated]]» since C++17:
    // read and dropped, as the enumerator has no place for them.
    SpecifierListAST *attributes = nullptr;
    while (parseGnuAttributeSpecifier(attributes)
           || (languageFeatures.cxx17 && skipCxx11AttributeSpecifier())) {
        attributes = nullptr;
    }
    if (LA() == T_EQUAL) {
        ast->assign_token = consumeToken();
        // Read as a conditional expression, not a full one, so that in «A = 1, B» the comma is
        // left to separate the enumerators.
        parseRequiredExpression(this, ast->expression, &Parser::parseConditionalExpression);
    }
    node = new (pool) EnumeratorListAST(ast);
    return true;
}

// cv-qualifiers and attribute specifiers, appended in source order.
bool Parser::parseCvQualifiers(SpecifierListAST *&node)
{
    // Cells already in node are kept. The result tells whether tokens were consumed, which is also
    // true for a «[[...]]» that adds no cell.
    SpecifierListAST **tail = &node;
    toEnd(tail);
    bool consumed = false;
    for (;;) {
        if (lookAtCvQualifier()) {
            SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
            ast->specifier_token = consumeToken();
            append(tail, static_cast<SpecifierAST *>(ast));
        } else if (parseOptionalAttributeSpecifierSequence(*tail)) {
            toEnd(tail);
        } else {
            break;
        }
        consumed = true;
    }
    return consumed;
}

// «[[ ... ]]» makes no node; the brackets must close as a pair, so that an
// Objective-C message inside a subscript is left alone.
bool Parser::skipCxx11AttributeSpecifier()
{
    if (!languageFeatures.cxx11 || LA() != T_LBRACKET || LA(2) != T_LBRACKET)
        return false;
    const unsigned start = tokenIndex;
    consumeToken();
    consumeToken();
    int depth = 0;
    // The three kinds of brackets share one counter, which is 0 just inside «[[». In «[[a(b)]]»
    // the «)» takes it from 1 to 0, and the next «]» meets 0, so it has to be the first of the
    // closing pair. In «[[obj msg] x]» that «]» is followed by x, and the tokens are given back.
    for (;; consumeToken()) {
        const int kind = LA();
        if (kind == T_EOF_SYMBOL)
            break;
        if (kind == T_LBRACKET || kind == T_LPAREN || kind == T_LBRACE) {
            ++depth;
        } else if (kind == T_RBRACKET || kind == T_RPAREN || kind == T_RBRACE) {
            if (depth--)
                continue;
            if (kind == T_RBRACKET && LA(2) == T_RBRACKET) {
                consumeToken();
                consumeToken();
                return true;
            }
            break;
        }
    }
    rewind(start);
    return false;
}

// attribute-specifier: "alignas" "(" type-id-or-expression "..."? ")" or a
// run of "__attribute__" specifiers.
bool Parser::parseAttributeSpecifier(SpecifierListAST *&node)
{
    // Success means that tokens were consumed; node gains nothing here.
    if (skipCxx11AttributeSpecifier())
        return true;
    SpecifierListAST **tail = &node;
    toEnd(tail);
    if (LA() == T_ALIGNAS) {
        AlignmentSpecifierAST *ast = new (pool) AlignmentSpecifierAST;
        ast->alignas_token = consumeToken();
        match(T_LPAREN, &ast->open_paren_token);
        // The type-id counts only when it reaches the «)», with or without «...» before it. For
        // «alignas(8)» it does not, so the argument is read again from its start as an expression.
        const unsigned argumentStart = tokenIndex;
        ExpressionAST *typeId = nullptr;
        if (parseTypeId(typeId)
            && (LA() == T_RPAREN || (LA() == T_DOT_DOT_DOT && LA(2) == T_RPAREN))) {
            ast->argument = typeId;
        } else {
            rewind(argumentStart);
            parseRequiredExpression(this, ast->argument);
        }
        if (LA() == T_DOT_DOT_DOT)
            ast->ellipsis_token = consumeToken();
        match(T_RPAREN, &ast->close_paren_token);
        append(tail, static_cast<SpecifierAST *>(ast));
        return true;
    }
    if (LA() != T___ATTRIBUTE__)
        return false;
    while (LA() == T___ATTRIBUTE__) {
        parseGnuAttributeSpecifier(*tail);
        toEnd(tail);
    }
    return true;
}

// Passes the head of the list each time; parseAttributeSpecifier seeks the end itself, which keeps
// the source order. The loop ends because a success consumes at least one token.
bool Parser::parseOptionalAttributeSpecifierSequence(SpecifierListAST *&node)
{
    bool parsed = false;
    while (parseAttributeSpecifier(node))
        parsed = true;
    return parsed;
}

// "__attribute__" "(" "(" attribute-list ")" ")"
bool Parser::parseGnuAttributeSpecifier(SpecifierListAST *&node)
{
    if (LA() != T___ATTRIBUTE__)
        return false;
    GnuAttributeSpecifierAST *ast = new (pool) GnuAttributeSpecifierAST;
    ast->attribute_token = consumeToken();
    match(T_LPAREN, &ast->first_open_paren_token);
    match(T_LPAREN, &ast->second_open_paren_token);
    parseGnuAttributeList(ast->attribute_list);
    // The closers are numbered as they come, so the first one pairs with the second opener.
    match(T_RPAREN, &ast->first_close_paren_token);
    match(T_RPAREN, &ast->second_close_paren_token);
    node = new (pool) SpecifierListAST(ast);
    return true;
}

bool Parser::parseGnuAttributeList(GnuAttributeListAST *&node)
{
    GnuAttributeListAST **tail = &node;
    // «const» is a keyword but also an attribute name, «__attribute__((const))». An empty list is
    // accepted too.
    while (LA() == T_CONST || LA() == T_IDENTIFIER) {
        GnuAttributeAST *ast = new (pool) GnuAttributeAST;
        ast->identifier_token = consumeToken();
        // tok(0) is the name just consumed. Only an identifier takes arguments, so a «(» after
        // «const» is left alone.
        if (tok(0).kind == T_IDENTIFIER && LA() == T_LPAREN) {
            ast->open_paren_token = consumeToken();
            parseExpressionList(ast->expression_list);
            match(T_RPAREN, &ast->close_paren_token);
        }
        append(tail, ast);
        if (LA() != T_COMMA)
            break;
        consumeToken();
    }
    return true;
}

} // namespace CPlusPlus
