/*
 * Turns the part of a declaration after its specifiers into trees: pointer operators, names,
 * function and array suffixes, parameters, initializers and type-ids. The methods share one token
 * cursor, look ahead with LA, allocate nodes from the pool and hand their result back through a
 * reference argument. parseInitDeclarator calls parseDeclarator, which reads a core and then loops
 * over suffixes; parameters lead back into parseDeclarator, so a NestingGuard bounds the
 * recursion. Ambiguous text is settled by trying one reading, rewinding the cursor and trying
 * another, with diagnostics blocked where a trial may be dropped. Parameter clauses and failed
 * type-ids are cached by start token, which keeps repeated trials cheap.
 */
#include "parser_p.h"

#include "control.h"
#include "literals.h"
#include "translationunit.h"

namespace CPlusPlus {

namespace {

// Tests the token kind behind each simple specifier, so «const auto» is found although «auto»
// comes second. A null list gives false, and null entries are passed over.
bool hasAutoSpecifier(TranslationUnit *unit, SpecifierListAST *specifiers)
{
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        SimpleSpecifierAST *simple = it->value ? it->value->asSimpleSpecifier() : nullptr;
        if (simple && unit->tokenAt(simple->specifier_token).kind == T_AUTO)
            return true;
    }
    return false;
}

// The last suffix decides: «f(int)» is a function, «a[3]» is not. Suffixes inside a nested
// declarator are not looked at, so «(*p)(int)» counts too, through its outer parameter list.
bool isFunctionDeclarator(DeclaratorAST *declarator)
{
    if (!declarator)
        return false;
    PostfixDeclaratorAST *last = nullptr;
    for (PostfixDeclaratorListAST *it = declarator->postfix_declarator_list; it; it = it->next) {
        if (it->value)
            last = it->value;
    }
    return last && last->asFunctionDeclarator();
}

// ptr-operators "(" declarator ")"
DeclaratorAST *nestedDeclarator(MemoryPool *pool, PtrOperatorListAST *ptrOperators,
                                unsigned openParen, DeclaratorAST *inner, unsigned closeParen)
{
    // Two levels keep the operators apart: in «int *(*p)(int)» the first star goes to the outer
    // declarator and the second belongs to the inner one. The caller later hangs «(int)» on the
    // outer one.
    NestedDeclaratorAST *nested = new (pool) NestedDeclaratorAST;
    nested->open_paren_token = openParen;
    nested->declarator = inner;
    nested->close_paren_token = closeParen;
    DeclaratorAST *ast = new (pool) DeclaratorAST;
    ast->ptr_operator_list = ptrOperators;
    ast->core_declarator = nested;
    return ast;
}

} // namespace

// ptr-operator: "&", "&&", "*" cv-qualifiers, or a pointer to member
// nested-name-specifier "*" cv-qualifiers.
bool Parser::parsePtrOperator(PtrOperatorListAST *&node)
{
    if (LA() == T_AMPER || (languageFeatures.cxx11 && LA() == T_AMPER_AMPER)) {
        ReferenceAST *ast = new (pool) ReferenceAST;
        ast->reference_token = consumeToken();
        // «T &__restrict p»: GNU's restrict lexes as volatile and leaves the
        // reference's meaning alone; the node has no place for it.
        while (LA() == T_VOLATILE)
            consumeToken();
        node = new (pool) PtrOperatorListAST(ast);
        return true;
    }
    if (LA() == T_STAR) {
        // Qualifiers belong to the star before them: «* const *» makes two nodes, and the const
        // sits on the first.
        PointerAST *ast = new (pool) PointerAST;
        ast->star_token = consumeToken();
        parseCvQualifiers(ast->cv_qualifier_list);
        node = new (pool) PtrOperatorListAST(ast);
        return true;
    }
    if (LA() != T_COLON_COLON && LA() != T_IDENTIFIER)
        return false;

    // «A::*» and «A::b» begin alike, so the qualifier is read on trial. When no star follows, the
    // cursor returns to the start; otherwise the declarator-id read next would have lost its
    // qualifier.
    const unsigned start = tokenIndex;
    PointerToMemberAST *ast = new (pool) PointerToMemberAST;
    if (LA() == T_COLON_COLON)
        ast->global_scope_token = consumeToken();
    if (!parseNestedNameSpecifier(ast->nested_name_specifier_list) || LA() != T_STAR) {
        rewind(start);
        return false;
    }
    ast->star_token = consumeToken();
    parseCvQualifiers(ast->cv_qualifier_list);
    node = new (pool) PtrOperatorListAST(ast);
    return true;
}

// core-declarator: attributes ptr-operators (declarator-id | "(" declarator ")")
bool Parser::parseCoreDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                                 ClassSpecifierAST *)
{
    // Taken before the attributes, so that a failure gives back attributes and pointer operators
    // as well, and the abstract reading can start from the same token.
    const unsigned start = tokenIndex;
    SpecifierListAST *attributes = nullptr;
    parseOptionalAttributeSpecifierSequence(attributes);
    PtrOperatorListAST *ptrOperators = nullptr;
    parsePtrOperators(ptrOperators);

    // An ellipsis is taken here only when a name follows directly, as in «Args... args». In
    // «(Args...)» it stays unread and the parameter clause picks it up.
    const bool packedId = languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT
                          && (LA(2) == T_COLON_COLON || LA(2) == T_IDENTIFIER);
    if (LA() == T_COLON_COLON || LA() == T_IDENTIFIER || LA() == T_TILDE || LA() == T_OPERATOR
        || packedId) {
        DeclaratorIdAST *declaratorId = new (pool) DeclaratorIdAST;
        if (LA() == T_DOT_DOT_DOT)
            declaratorId->ellipsis_token = consumeToken();
        if (!parseName(declaratorId->name, true)) {
            rewind(start);
            return false;
        }
        DeclaratorAST *ast = new (pool) DeclaratorAST;
        ast->attribute_list = attributes;
        ast->ptr_operator_list = ptrOperators;
        ast->core_declarator = declaratorId;
        node = ast;
        return true;
    }

    // «auto [a, b]», «const auto &[k, v]»: a structured binding.
    if (languageFeatures.cxx17 && LA() == T_LBRACKET && LA(2) == T_IDENTIFIER
        && hasAutoSpecifier(translationUnit, declSpecifiers)) {
        // Without «auto» among the specifiers, «[n» is no binding: the unnamed parameter «int [n]»
        // has to fail here and be read as an abstract array.
        StructuredBindingAST *binding = new (pool) StructuredBindingAST;
        binding->open_bracket_token = consumeToken();
        NameListAST **tail = &binding->name_list;
        while (LA() == T_IDENTIFIER) {
            SimpleNameAST *name = new (pool) SimpleNameAST;
            name->identifier_token = consumeToken();
            append(tail, static_cast<NameAST *>(name));
            // The comma is consumed only when another name follows. «[a, ]» therefore stops at the
            // comma, misses the "]" test below and is rewound as a failure.
            if (LA() != T_COMMA || LA(2) != T_IDENTIFIER)
                break;
            consumeToken();
        }
        if (LA() == T_RBRACKET) {
            binding->close_bracket_token = consumeToken();
            DeclaratorAST *ast = new (pool) DeclaratorAST;
            ast->attribute_list = attributes;
            ast->ptr_operator_list = ptrOperators;
            ast->core_declarator = binding;
            node = ast;
            return true;
        }
        rewind(start);
        return false;
    }

    // A parenthesized declarator needs specifiers before it; a caller that passes null gets a
    // failure at "(" instead.
    if (declSpecifiers && LA() == T_LPAREN) {
        if (attributes && attributes->value)
            warning(attributes->value->firstToken(), "unexpected attribtues");
        const unsigned openParen = consumeToken();
        DeclaratorAST *inner = nullptr;
        if (parseDeclarator(inner, declSpecifiers) && LA() == T_RPAREN) {
            node = nestedDeclarator(pool, ptrOperators, openParen, inner, consumeToken());
            return true;
        }
    }
    rewind(start);
    return false;
}

// declarator: core-declarator followed by function and array suffixes.
bool Parser::parseDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                             ClassSpecifierAST *declaringClass)
{
    // Parentheses and parameter lists both lead back here. A refusal comes before the core
    // declarator is read, so to the caller it looks like any failed declarator.
    NestingGuard guard(this, "declarator");
    if (guard.exceeded())
        return false;
    DeclaratorAST *ast = nullptr;
    if (!parseCoreDeclarator(ast, declSpecifiers, declaringClass))
        return false;
    // The names of a structured binding take no suffixes.
    if (ast->core_declarator->asStructuredBinding()) {
        node = ast;
        return true;
    }

    // Suffixes are appended in source order, «a[2][3]» giving 2 and then 3. isFunctionDeclarator
    // relies on that order, since it judges by the last one.
    PostfixDeclaratorListAST **tail = &ast->postfix_declarator_list;
    for (;;) {
        const unsigned loopStart = tokenIndex;
        DeclaratorIdAST *declaratorId = ast->core_declarator->asDeclaratorId();
        // The ambiguity is limited to a plain, unqualified name without pointer operators, outside
        // a class, with something between the parentheses. «T x()» goes straight to the function
        // reading below.
        if (LA() == T_LPAREN && !declaringClass && LA(2) != T_RPAREN && !ast->ptr_operator_list
            && declaratorId && declaratorId->name && declaratorId->name->asSimpleName()) {
            // «T x(a);» reads as a function and as a direct initialization.
            const unsigned openParen = tokenIndex;
            // The blocker lasts to the end of this block, so it silences both the expression trial
            // and the parameter trial after it.
            ErrorBlocker blocker(translationUnit);
            ExpressionAST *initializer = nullptr;
            parseInitializer(initializer, nullptr);
            ExpressionListParenAST *parenthesized = initializer ? initializer->asExpressionListParen()
                                                                : nullptr;
            // The expression reading counts only if the list is non-empty, closed and followed by
            // "," or ";". «T f(a) {» fails this test and is read as a function below.
            if (parenthesized && parenthesized->expression_list && parenthesized->close_paren_token
                && (LA() == T_COMMA || LA() == T_SEMICOLON)) {
                rewind(openParen);
                FunctionDeclaratorAST *function = new (pool) FunctionDeclaratorAST;
                function->open_paren_token = consumeToken();
                // For «T x(a);» this succeeds too, and the function node keeps both readings, with
                // the expression list in direct_initializer. For «T x(1);» the clause stops before
                // 1, so the declarator ends without a suffix and parseInitDeclarator reads «(1)»
                // as the initializer.
                parseParameterDeclarationClause(function->parameter_declaration_clause);
                if (LA() != T_RPAREN) {
                    // The initializer is read again by the init-declarator.
                    rewind(openParen);
                    node = ast;
                    return true;
                }
                function->close_paren_token = consumeToken();
                function->direct_initializer = parenthesized;
                append(tail, static_cast<PostfixDeclaratorAST *>(function));
                node = ast;
                return true;
            }
            // The expression reading did not hold, so the same "(" is read again below as a
            // function suffix, this time outside the blocker.
            rewind(openParen);
        }

        if (LA() == T_LPAREN) {
            FunctionDeclaratorAST *function = new (pool) FunctionDeclaratorAST;
            function->open_paren_token = consumeToken();
            parseParameterDeclarationClause(function->parameter_declaration_clause);
            // What stands in the parentheses is no parameter clause, as in «T *p(0);». The "(" is
            // given back and the loop ends, so that the caller can read it as an initializer.
            if (LA() != T_RPAREN) {
                rewind(loopStart);
                break;
            }
            function->close_paren_token = consumeToken();
            // The order of these calls is the order of the grammar: cv-qualifiers, ref-qualifier,
            // exception specification, trailing return type, then «override» and «final». Each one
            // takes nothing when its part is absent.
            parseCvQualifiers(function->cv_qualifier_list);
            parseRefQualifier(function->ref_qualifier_token);
            parseExceptionSpecification(function->exception_specification);
            if (languageFeatures.cxx11 && !ast->ptr_operator_list && LA() == T_ARROW
                && hasAutoSpecifier(translationUnit, declSpecifiers)) {
                parseTrailingReturnType(function->trailing_return_type);
            }
            // These share the list with the cv-qualifiers and are added behind them.
            parseOverrideFinalQualifiers(function->cv_qualifier_list);
            append(tail, static_cast<PostfixDeclaratorAST *>(function));
        } else if (LA() == T_LBRACKET && !(languageFeatures.cxx11 && LA(2) == T_LBRACKET)) {
            // In C++11 «[[» opens an attribute, not an array, so the test above leaves it for the
            // attribute sequence read after the loop.
            ArrayDeclaratorAST *array = new (pool) ArrayDeclaratorAST;
            array->open_bracket_token = consumeToken();
            // «a[]» is valid, so an expression is demanded only when something other than "]"
            // follows.
            if (LA() != T_RBRACKET)
                parseRequiredExpression(this, array->size_expression,
                                        &Parser::parseConditionalExpression);
            match(T_RBRACKET, &array->close_bracket_token);
            append(tail, static_cast<PostfixDeclaratorAST *>(array));
        } else {
            break;
        }
    }

    // The label has to go first: in «int x asm("y") __attribute__((unused))» it stands between the
    // declarator and its attributes.
    skipAsmLabel(false);
    parseOptionalAttributeSpecifierSequence(ast->post_attribute_list);
    node = ast;
    return true;
}

// A GCC asm label such as «asm("name")» between a declarator and what follows.
// Balanced, it stops before a brace, a ";" or the end.
void Parser::skipAsmLabel(bool balanced)
{
    // The label is dropped without leaving a node in the tree.
    if (LA() != T_ASM || LA(2) != T_LPAREN)
        return;
    // The unbalanced form ends at the first ")". Parentheses inside the string do not matter,
    // because a string literal is a single token.
    if (!balanced) {
        consumeToken();
        consumeToken();
        while (LA() != T_EOF_SYMBOL && LA() != T_RPAREN)
            consumeToken();
        if (LA() == T_RPAREN)
            consumeToken();
        return;
    }
    consumeToken();
    int depth = 0;
    for (;;) {
        const int kind = LA();
        // These kinds are tested before the token is consumed, so a label without its ")" leaves
        // the ";" or brace for the caller.
        if (kind == T_EOF_SYMBOL || kind == T_LBRACE || kind == T_RBRACE || kind == T_SEMICOLON)
            return;
        consumeToken();
        if (kind == T_LPAREN) {
            // The opening parenthesis raises the depth from 0 to 1, so the return below is reached
            // at its own partner: «(("a"))» goes 1, 2, 1, 0.
            ++depth;
        } else if (kind == T_RPAREN && --depth == 0) {
            return;
        }
    }
}

// abstract-core-declarator: ptr-operators ("(" abstract-declarator ")")?;
// never fails, and may make nothing.
bool Parser::parseAbstractCoreDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers)
{
    PtrOperatorListAST *ptrOperators = nullptr;
    parsePtrOperators(ptrOperators);
    // Taken after the pointer operators, so they survive when the parentheses turn out not to
    // nest. In «int *(int)» the inner declarator reads nothing, "int" is not ")", and the "(" is
    // given back to be read as a parameter list.
    const unsigned start = tokenIndex;
    if (LA() == T_LPAREN && LA(2) != T_RPAREN) {
        const unsigned openParen = consumeToken();
        DeclaratorAST *inner = nullptr;
        if (parseAbstractDeclarator(inner, declSpecifiers) && LA() == T_RPAREN) {
            node = nestedDeclarator(pool, ptrOperators, openParen, inner, consumeToken());
            return true;
        }
    }
    rewind(start);
    // With neither operators nor parentheses the node is left as it came in; a null one then means
    // a bare type such as «int».
    if (ptrOperators) {
        DeclaratorAST *ast = new (pool) DeclaratorAST;
        ast->ptr_operator_list = ptrOperators;
        node = ast;
    }
    return true;
}

// abstract-declarator: abstract-core-declarator followed by suffixes; never
// fails.
bool Parser::parseAbstractDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers)
{
    // Reaching the limit still returns true, in keeping with a method that does not fail; the node
    // stays as it was.
    NestingGuard guard(this, "declarator");
    if (guard.exceeded())
        return true;
    DeclaratorAST *declarator = node;
    parseAbstractCoreDeclarator(declarator, declSpecifiers);

    // Collected apart from the declarator, which may still be null. One is made only when a suffix
    // turns up, so «int[3]» gets a declarator without a core and «int» gets none.
    PostfixDeclaratorListAST *postfix = nullptr;
    PostfixDeclaratorListAST **tail = &postfix;
    for (;;) {
        if (LA() == T_LPAREN) {
            FunctionDeclaratorAST *function = new (pool) FunctionDeclaratorAST;
            function->open_paren_token = consumeToken();
            if (LA() != T_RPAREN)
                parseParameterDeclarationClause(function->parameter_declaration_clause);
            // Unlike parseDeclarator, a missing ")" does not undo the suffix: the node is kept and
            // reading goes on from the current token.
            if (LA() == T_RPAREN)
                function->close_paren_token = consumeToken();
            parseCvQualifiers(function->cv_qualifier_list);
            parseRefQualifier(function->ref_qualifier_token);
            parseExceptionSpecification(function->exception_specification);
            append(tail, static_cast<PostfixDeclaratorAST *>(function));
        } else if (LA() == T_LBRACKET) {
            ArrayDeclaratorAST *array = new (pool) ArrayDeclaratorAST;
            array->open_bracket_token = consumeToken();
            if (LA() != T_RBRACKET)
                parseRequiredExpression(this, array->size_expression,
                                        &Parser::parseConditionalExpression);
            if (LA() == T_RBRACKET)
                array->close_bracket_token = consumeToken();
            append(tail, static_cast<PostfixDeclaratorAST *>(array));
        } else {
            break;
        }
    }
    if (postfix) {
        if (!declarator)
            declarator = new (pool) DeclaratorAST;
        declarator->postfix_declarator_list = postfix;
    }
    node = declarator;
    return true;
}

// Tries the named form first, silently, because an unnamed parameter such as «int» makes it fail
// as a matter of course. The abstract form then starts from the same token.
bool Parser::parseDeclaratorOrAbstractDeclarator(DeclaratorAST *&node,
                                                 SpecifierListAST *declSpecifiers)
{
    const unsigned start = tokenIndex;
    // A call already under a blocker does not read twice; the outermost unblocked call does that
    // for the nested ones.
    const bool wasBlocked = translationUnit->errorsBlocked();
    const unsigned blockedBefore = translationUnit->blockedDiagnosticCount();
    bool parsed;
    {
        ErrorBlocker blocker(translationUnit);
        parsed = parseDeclarator(node, declSpecifiers);
    }
    if (parsed) {
        // The named reading is taken: read it again with its diagnostics on
        // when it met any («int a[1 + ]»). Nested parameter clauses answer
        // from the cache, so that the work stays linear in the depth.
        if (!wasBlocked && translationUnit->blockedDiagnosticCount() != blockedBefore) {
            const unsigned end = tokenIndex;
            rewind(start);
            DeclaratorAST *again = nullptr;
            // The second tree replaces the first only if it ends at the same token. The cursor is
            // set to that end either way, so the caller continues at one place whatever the repeat
            // did.
            if (parseDeclarator(again, declSpecifiers) && tokenIndex == end)
                node = again;
            rewind(end);
        }
        return true;
    }
    rewind(start);
    return parseAbstractDeclarator(node, declSpecifiers);
}

// parameter-declaration-clause (memoised): parameters and an ellipsis, or
// nothing; always true.
bool Parser::parseParameterDeclarationClause(ParameterDeclarationClauseAST *&node)
{
    // An empty clause is answered without the cache and leaves the node untouched.
    if (LA() == T_RPAREN)
        return true;
    const unsigned start = tokenIndex;
    bool result = false;
    if (takeCached(ParameterDeclarationClause, node, &result))
        return result;
    ++m_ruleEntries;

    ParameterDeclarationListAST *parameters = nullptr;
    // Zero stands for no ellipsis and is tested as such below.
    unsigned ellipsisToken = 0;
    if (LA() == T_DOT_DOT_DOT) {
        ellipsisToken = consumeToken();
    } else {
        // The result is not needed: a list that fails rewinds itself and leaves parameters null.
        // With «(1)» nothing is read, the clause still succeeds, and the caller notices that ")"
        // does not follow.
        parseParameterDeclarationList(parameters);
        if (LA() == T_DOT_DOT_DOT) {
            ellipsisToken = consumeToken();
            // «(Args... ...)», «(Args......)»: a pack and then C's variadic
            // ellipsis, which the clause keeps.
            if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
                ellipsisToken = consumeToken();
        } else if (LA() == T_COMMA && LA(2) == T_DOT_DOT_DOT) {
            // In «(int, ...)» the list has already consumed the comma, so the branch above handles
            // it. This one serves «(, ...)», where the list declines at once and leaves the comma
            // in place.
            consumeToken();
            ellipsisToken = consumeToken();
        }
    }
    if (!parameters && !ellipsisToken) {
        // Nothing is also an answer worth keeping: it is stored as a success with a null node,
        // ending where the cursor stands.
        storeCached(ParameterDeclarationClause, start, nullptr, tokenIndex, true);
        return true;
    }
    ParameterDeclarationClauseAST *ast = new (pool) ParameterDeclarationClauseAST;
    ast->parameter_declaration_list = parameters;
    ast->ellipsis_token = ellipsisToken;
    storeCached(ParameterDeclarationClause, start, ast, tokenIndex, true);
    node = ast;
    return true;
}

// The first parameter must parse, or the cursor is rewound and the list fails. Later ones that
// fail are left out: «(int, 1)» gives one parameter and stops on 1, where parseDeclarator finds no
// ")" and gives up the suffix.
bool Parser::parseParameterDeclarationList(ParameterDeclarationListAST *&node)
{
    if (LA() == T_DOT_DOT_DOT || (LA() == T_COMMA && LA(2) == T_DOT_DOT_DOT))
        return false;
    NestingGuard guard(this, "parameter list");
    if (guard.exceeded())
        return false;
    const unsigned start = tokenIndex;
    ParameterDeclarationListAST *list = nullptr;
    ParameterDeclarationListAST **tail = &list;
    ParameterDeclarationAST *parameter = nullptr;
    if (!parseParameterDeclaration(parameter)) {
        rewind(start);
        return false;
    }
    append(tail, parameter);
    while (LA() == T_COMMA) {
        consumeToken();
        // The comma is gone by now, and the ellipsis is left for the clause to record.
        if (LA() == T_DOT_DOT_DOT)
            break;
        parameter = nullptr;
        if (parseParameterDeclaration(parameter))
            append(tail, parameter);
    }
    node = list;
    return true;
}

// parameter-declaration: specifiers declarator-or-abstract-declarator
// ("=" default)?; fails without rewinding.
bool Parser::parseParameterDeclaration(ParameterDeclarationAST *&node)
{
    SpecifierListAST *specifiers = nullptr;
    if (!parseDeclSpecifierSeq(specifiers))
        return false;
    ParameterDeclarationAST *ast = new (pool) ParameterDeclarationAST;
    ast->type_specifier_list = specifiers;
    // The result is ignored because the specifiers alone make a complete parameter, as in «void
    // f(int)»; the declarator then stays null.
    parseDeclaratorOrAbstractDeclarator(ast->declarator, specifiers);
    if (LA() == T_EQUAL) {
        ast->assign_token = consumeToken();
        if (languageFeatures.cxx11)
            parseInitializerClauseCxx11(ast->expression);
        else
            parseRequiredExpression(this, ast->expression, &Parser::parseLogicalOrExpression);
    }
    node = ast;
    return true;
}

// False means that no specification is present, not an error; both declarator loops ignore it.
bool Parser::parseExceptionSpecification(ExceptionSpecificationAST *&node)
{
    if (LA() == T_THROW) {
        DynamicExceptionSpecificationAST *ast = new (pool) DynamicExceptionSpecificationAST;
        ast->throw_token = consumeToken();
        if (LA() == T_LPAREN)
            ast->open_paren_token = consumeToken();
        // «throw()» also comes this way: the type list fails on ")" and leaves its node unset, and
        // the ")" is consumed next.
        if (LA() == T_DOT_DOT_DOT)
            ast->ellipsis_token = consumeToken();
        else
            parseTypeIdList(ast->type_id_list);
        if (LA() == T_RPAREN)
            ast->close_paren_token = consumeToken();
        node = ast;
        return true;
    }
    if (languageFeatures.cxx11 && LA() == T_NOEXCEPT) {
        NoExceptSpecificationAST *ast = new (pool) NoExceptSpecificationAST;
        ast->noexcept_token = consumeToken();
        // «noexcept» alone is complete, so a condition is required only after "(".
        if (LA() == T_LPAREN) {
            ast->open_paren_token = consumeToken();
            parseRequiredExpression(this, ast->expression, &Parser::parseConditionalExpression);
            match(T_RPAREN, &ast->close_paren_token);
        }
        node = ast;
        return true;
    }
    return false;
}

// Without a qualifier, or before C++11, the argument is not written to and no token is consumed.
bool Parser::parseRefQualifier(unsigned &refQualifier)
{
    if (!languageFeatures.cxx11 || (LA() != T_AMPER && LA() != T_AMPER_AMPER))
        return false;
    refQualifier = consumeToken();
    return true;
}

// "override" and "final" after a function declarator, appended to the list.
bool Parser::parseOverrideFinalQualifiers(SpecifierListAST *&node)
{
    if (!languageFeatures.cxx11)
        return false;
    // The list may already hold cv-qualifiers; starting at its end makes «const override final»
    // three entries in that order.
    SpecifierListAST **tail = &node;
    while (*tail)
        tail = &(*tail)->next;
    bool consumed = false;
    while (LA() == T_IDENTIFIER) {
        // Both words are ordinary identifiers to the lexer, so they are recognised by comparing
        // the identifier's address with the two that control holds. Any other identifier ends the
        // loop unread.
        const Identifier *id = static_cast<const Identifier *>(tok().literal);
        if (!id || (id != control->overrideIdentifier() && id != control->finalIdentifier()))
            break;
        SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
        ast->specifier_token = consumeToken();
        append(tail, static_cast<SpecifierAST *>(ast));
        consumed = true;
    }
    return consumed;
}

// trailing-return-type: "->" attributes type-specifiers abstract-declarator
bool Parser::parseTrailingReturnType(TrailingReturnTypeAST *&node)
{
    if (LA() != T_ARROW)
        return false;
    TrailingReturnTypeAST *ast = new (pool) TrailingReturnTypeAST;
    ast->arrow_token = consumeToken();
    // Each round fills the empty slot at the end of the list. One specifier may add several
    // entries, so the inner loop walks to the new end; otherwise the next round would overwrite
    // them.
    for (SpecifierListAST **tail = &ast->attribute_list; parseGnuAttributeSpecifier(*tail);) {
        while (*tail)
            tail = &(*tail)->next;
    }
    parseDeclSpecifierSeq(ast->type_specifier_list, true);
    // For «-> int» this leaves the declarator null; for «-> int *» it holds the star.
    parseAbstractDeclarator(ast->declarator, ast->type_specifier_list);
    node = ast;
    return true;
}

// init-declarator: declarator with its initializer, a bit-field width or a
// pure, deleted or defaulted marker.
bool Parser::parseInitDeclarator(DeclaratorAST *&node, SpecifierListAST *declSpecifiers,
                                 ClassSpecifierAST *declaringClass)
{
    DeclaratorAST *declarator = nullptr;
    // A class member that starts with ":" is an unnamed bit-field such as «int : 3;», which has no
    // declarator to read.
    if (!(declaringClass && LA() == T_COLON)) {
        if (!parseDeclarator(declarator, declSpecifiers, declaringClass))
            return false;
    }
    skipAsmLabel(true);
    // Set before the branches below, several of which return true without touching the node again.
    node = declarator;

    if (declaringClass && LA() == T_COLON
        && (!declarator || !declarator->postfix_declarator_list)) {
        const unsigned colon = consumeToken();
        ExpressionAST *width = nullptr;
        // The width is read on trial. Unless "," or ";" follows, the cursor goes back to the colon
        // and the declarator is returned without a width, leaving the colon to the caller.
        const bool parsed = parseConditionalExpression(width);
        if (LA() != T_COMMA && LA() != T_SEMICOLON) {
            rewind(colon);
            return true;
        }
        // «int b : ;» is a bit-field without its width.
        if (!parsed)
            reportMissingExpression(this);
        // An unnamed bit-field gets a declarator without a core, made only to carry the width in
        // its initializer.
        if (!declarator)
            declarator = new (pool) DeclaratorAST;
        declarator->initializer = width;
        node = declarator;
        return true;
    }

    const bool function = isFunctionDeclarator(declarator);
    // A member defined outside its class («X::X() = default;») has no
    // declaring class here but is defaulted or deleted all the same.
    const bool defaultedOrDeleted = languageFeatures.cxx11
            && (LA(2) == T_DEFAULT || LA(2) == T_DELETE);
    // The marker is exactly "=", one token and ";", so all three are checked before anything is
    // consumed. «= 0;» passes this test in a class as well and goes to parseInitializer.
    if (function && (declaringClass || defaultedOrDeleted) && declarator->core_declarator
        && LA() == T_EQUAL && LA(3) == T_SEMICOLON) {
        if (languageFeatures.cxx11 && LA(2) != T_NUMERIC_LITERAL) {
            // «= default» and «= delete».
            declarator->assign_token = consumeToken();
            // The keyword is wrapped as a name expression, so the marker sits in the initializer
            // like any other expression and its token tells which one it is.
            SimpleNameAST *name = new (pool) SimpleNameAST;
            name->identifier_token = consumeToken();
            IdExpressionAST *id = new (pool) IdExpressionAST;
            id->name = name;
            declarator->initializer = id;
        } else {
            parseInitializer(declarator->initializer, &declarator->assign_token);
        }
        return true;
    }

    if (!declarator || !declarator->core_declarator)
        return true;

    // After a function declarator "{" opens the body, so braces initialize only non-functions:
    // «int x{1}» but not «int f() {». The "(" branch reads what parseDeclarator gave back, such as
    // «(1)» in «T x(1);».
    if (LA() == T_EQUAL || (languageFeatures.cxx11 && !function && LA() == T_LBRACE))
        parseInitializer(declarator->initializer, &declarator->assign_token);
    else if (!declaringClass && LA() == T_LPAREN)
        parseInitializer(declarator->initializer, &declarator->assign_token);
    return true;
}

// initializer: brace-or-equal initializer or "(" expression-list ")"; the
// "=" goes to *equalToken when given.
bool Parser::parseInitializer(ExpressionAST *&node, unsigned *equalToken)
{
    if ((languageFeatures.cxx11 && LA() == T_LBRACE) || LA() == T_EQUAL) {
        // Only the position is noted here; parseBraceOrEqualInitializer consumes the token.
        // parseDeclarator passes null because it merely tries the expression reading.
        if (LA() == T_EQUAL && equalToken)
            *equalToken = tokenIndex;
        return parseBraceOrEqualInitializer(node);
    }
    if (LA() == T_LPAREN)
        return parseExpressionListParen(node);
    return false;
}

// After "=" the result is true whatever the clause made of the rest, so true does not promise a
// node. The language version is not checked for "{" here; parseInitializer does that before
// calling.
bool Parser::parseBraceOrEqualInitializer(ExpressionAST *&node)
{
    if (LA() == T_EQUAL) {
        consumeToken();
        parseInitializerClauseCxx11(node);
        return true;
    }
    if (LA() == T_LBRACE)
        return parseBracedInitList(node);
    return false;
}

// type-id: type-specifiers abstract-declarator; a failed cast at the same
// token answers from the cache. Fails without rewinding.
bool Parser::parseTypeId(ExpressionAST *&node)
{
    const unsigned start = tokenIndex;
    bool result = false;
    // Only failures are stored by this method, so a type-id that parsed is read anew each time. A
    // stored failure may stem from the nesting limit, hence the report before returning.
    if (takeCached(TypeId, node, &result)) {
        if (!result)
            reportCachedLimit(TypeId, start, "type");
        return result;
    }
    // Types nest through «__typeof__(», «alignas(» and template arguments.
    NestingGuard guard(this, "type");
    if (guard.exceeded()) {
        // The flag records whether diagnostics were on when the limit was met, which separates a
        // failure met openly from one met during a silent trial.
        storeLimitFailure(TypeId, start, !translationUnit->errorsBlocked());
        return false;
    }
    SpecifierListAST *specifiers = nullptr;
    if (!parseDeclSpecifierSeq(specifiers, true)) {
        // Not tried again here: «__typeof__(» reads its operand as a type
        // and then as an expression, each of which meets the next level.
        storeCached(TypeId, start, nullptr, start, false);
        return false;
    }
    TypeIdAST *ast = new (pool) TypeIdAST;
    ast->type_specifier_list = specifiers;
    parseAbstractDeclarator(ast->declarator, specifiers);
    node = ast;
    return true;
}

// The first type-id must parse, while later failures are skipped: «int, , char» gives two entries.
// Each round consumes a comma, so the loop ends. The ellipsis of a pack is consumed but not kept
// in the list.
bool Parser::parseTypeIdList(ExpressionListAST *&node)
{
    ExpressionListAST *list = nullptr;
    ExpressionListAST **tail = &list;
    ExpressionAST *typeId = nullptr;
    if (!parseTypeId(typeId))
        return false;
    append(tail, typeId);
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        consumeToken();
    while (LA() == T_COMMA) {
        consumeToken();
        typeId = nullptr;
        if (!parseTypeId(typeId))
            continue;
        append(tail, typeId);
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
            consumeToken();
    }
    node = list;
    return true;
}

} // namespace CPlusPlus
