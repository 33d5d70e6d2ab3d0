#include "parser_p.h"

#include "literals.h"
#include "translationunit.h"

#include <algorithm>

namespace CPlusPlus {

namespace {

bool isOpener(int kind)
{
    return kind == T_LPAREN || kind == T_LBRACKET || kind == T_LBRACE;
}

bool isCloser(int kind)
{
    return kind == T_RPAREN || kind == T_RBRACKET || kind == T_RBRACE;
}

// The group open after the token at index: the "(", "[" or "{" innermost
// not closed by then, or the last closer that closed nothing, or 0. The
// tokens between two positions close every bracket they open exactly when
// the groups before the two are the same. The answers are memoised in the
// group-closer memo at the tokens that are not openers (its entries are at
// openers only), each fresh until a split before its token, so that the
// check of each ">>" in a long list reads each token about once. (Templates,
// as the memo's types are private to the parser.)
template<typename Memo, typename Log>
unsigned groupAfter(const TranslationUnit *unit, Memo &memo, const Log &log,
                    unsigned long long &scanned, unsigned index)
{
    // Tokens whose answer waits for the one before them or, at a closer
    // known to close a group, for the one before the group's opener.
    struct Pending
    {
        unsigned index;
        bool closesGroup;
    };
    std::vector<Pending> pending;
    unsigned position = index;
    for (;;) {
        unsigned group = 0;
        while (position) {
            if (isOpener(unit->tokenKind(position))) {
                group = position;
                break;
            }
            if (position < memo.size() && memo[position].known
                && !log.isStale(memo[position].splitCount, position)) {
                group = memo[position].end;
                break;
            }
            ++scanned;
            pending.push_back({position, false});
            --position;
        }
        bool resumed = false;
        while (!pending.empty()) {
            Pending &next = pending.back();
            if (!next.closesGroup && isCloser(unit->tokenKind(next.index))) {
                if (group && isOpener(unit->tokenKind(group))) {
                    next.closesGroup = true;
                    position = group - 1;
                    resumed = true;
                    break;
                }
                group = next.index;
            }
            if (next.index >= memo.size())
                memo.resize(std::max<std::size_t>(unit->tokenCount() + 1, next.index + 1));
            memo[next.index] = {group, log.count(), true, false, false};
            pending.pop_back();
        }
        if (!resumed)
            return group;
    }
}

// Whether the tokens in [first, last) close every "(", "[" and "{" they open.
template<typename Memo, typename Log>
bool closesWhatItOpens(const TranslationUnit *unit, Memo &memo, const Log &log,
                       unsigned long long &scanned, unsigned first, unsigned last)
{
    return first >= last
           || groupAfter(unit, memo, log, scanned, first - 1)
                  == groupAfter(unit, memo, log, scanned, last - 1);
}

} // namespace

// A ">>" that closes the innermost list may close the enclosing one only
// when it is not inside brackets opened since that list's "<".
bool Parser::mayCloseEnclosingList(unsigned shiftIndex) const
{
    if (openAngleBrackets.empty())
        return false;
    // Only the memo and the count of read tokens change.
    Parser *self = const_cast<Parser *>(this);
    return closesWhatItOpens(translationUnit, self->groupCloser, splitLog, self->m_scannedTokens,
                             openAngleBrackets.back() + 1, shiftIndex);
}

// name: "::"? nested-name-specifier? unqualified-name. Fails without giving
// back a consumed "::" or qualifier; callers rewind.
bool Parser::parseName(NameAST *&node, bool acceptTemplateId)
{
    const std::size_t mark = liveSplitCount();
    const bool parsed = parseNameParts(node, acceptTemplateId);
    // A ">>" split past the name's end was made by a template-id trial that
    // was dropped (a qualifier without "::", a template-id not taken).
    joinSplitsSince(mark, tokenIndex);
    return parsed;
}

bool Parser::parseNameParts(NameAST *&node, bool acceptTemplateId)
{
    switch (LA()) {
    case T_IDENTIFIER:
    case T_COLON_COLON:
    case T_TILDE:
    case T_OPERATOR:
    case T_TEMPLATE:
        break;
    case T_DECLTYPE:
        if (lookAtDecltypeQualifier())
            break;
        return false;
    default:
        return false;
    }
    unsigned globalScopeToken = 0;
    if (LA() == T_COLON_COLON)
        globalScopeToken = consumeToken();

    NestedNameSpecifierListAST *nestedNameSpecifiers = nullptr;
    NestedNameSpecifierListAST **tail = &nestedNameSpecifiers;
    NestedNameSpecifierAST *decltypeQualifier = nullptr;
    if (!globalScopeToken && parseDecltypeQualifier(decltypeQualifier))
        append(tail, decltypeQualifier);
    const unsigned start = tokenIndex;
    if (!parseNestedNameSpecifier(*tail))
        rewind(start);

    NameAST *unqualifiedName = nullptr;
    if (!parseUnqualifiedName(unqualifiedName, acceptTemplateId || nestedNameSpecifiers))
        return false;

    if (!globalScopeToken && !nestedNameSpecifiers) {
        node = unqualifiedName;
        return true;
    }
    QualifiedNameAST *ast = new (pool) QualifiedNameAST;
    ast->global_scope_token = globalScopeToken;
    ast->nested_name_specifier_list = nestedNameSpecifiers;
    ast->unqualified_name = unqualifiedName;
    node = ast;
    return true;
}

// nested-name-specifier: (class-or-namespace-name "::")+
bool Parser::parseNestedNameSpecifier(NestedNameSpecifierListAST *&node)
{
    NestingGuard guard(this, "name");
    if (guard.exceeded())
        return false;
    const unsigned start = tokenIndex;
    NameAST *name = nullptr;
    if (!parseClassOrNamespaceName(name) || LA() != T_COLON_COLON) {
        rewind(start);
        return false;
    }
    NestedNameSpecifierListAST *list = nullptr;
    NestedNameSpecifierListAST **tail = &list;
    for (;;) {
        NestedNameSpecifierAST *ast = new (pool) NestedNameSpecifierAST;
        ast->class_or_namespace_name = name;
        ast->scope_token = consumeToken();
        append(tail, ast);

        const unsigned next = tokenIndex;
        name = nullptr;
        if (!parseClassOrNamespaceName(name) || LA() != T_COLON_COLON) {
            rewind(next);
            break;
        }
    }
    node = list;
    return true;
}

// decltype-specifier "::", the first part of a nested-name-specifier.
bool Parser::parseDecltypeQualifier(NestedNameSpecifierAST *&node)
{
    if (!lookAtDecltypeQualifier())
        return false;
    const unsigned start = tokenIndex;
    DecltypeSpecifierAST *specifier = nullptr;
    if (!parseDecltypeSpecifier(specifier) || LA() != T_COLON_COLON) {
        rewind(start);
        return false;
    }
    NestedNameSpecifierAST *ast = new (pool) NestedNameSpecifierAST;
    ast->decltype_specifier = specifier;
    ast->scope_token = consumeToken();
    node = ast;
    return true;
}

bool Parser::lookAtDecltypeQualifier()
{
    if (LA() != T_DECLTYPE || LA(2) != T_LPAREN)
        return false;
    const unsigned close = closingParenthesis(tokenIndex + 1);
    return close && translationUnit->tokenKind(close + 1) == T_COLON_COLON;
}

// class-or-namespace-name: identifier, template-id or "template" template-id,
// each only when a "::" follows.
bool Parser::parseClassOrNamespaceName(NameAST *&node)
{
    const unsigned start = tokenIndex;
    if (LA() == T_IDENTIFIER && LA(2) == T_LESS) {
        NameAST *templateId = nullptr;
        bool parsed;
        {
            ErrorBlocker blocker(translationUnit);
            parsed = parseTemplateId(templateId);
        }
        if (parsed && LA() == T_COLON_COLON) {
            node = templateId;
            return true;
        }
        rewind(start);
        return false;
    }
    if (LA() == T_IDENTIFIER && LA(2) == T_COLON_COLON) {
        SimpleNameAST *ast = new (pool) SimpleNameAST;
        ast->identifier_token = consumeToken();
        node = ast;
        return true;
    }
    if (LA() == T_TEMPLATE) {
        const unsigned templateToken = consumeToken();
        NameAST *templateId = nullptr;
        if (parseTemplateId(templateId, templateToken) && LA() == T_COLON_COLON) {
            node = templateId;
            return true;
        }
        rewind(start);
    }
    return false;
}

// unqualified-name: identifier, template-id, destructor, operator or
// conversion-function name.
bool Parser::parseUnqualifiedName(NameAST *&node, bool acceptTemplateId)
{
    const unsigned start = tokenIndex;
    switch (LA()) {
    case T_TILDE: {
        if (LA(2) != T_IDENTIFIER)
            return false;
        DestructorNameAST *ast = new (pool) DestructorNameAST;
        ast->tilde_token = consumeToken();
        parseUnqualifiedName(ast->unqualified_name, true);
        node = ast;
        return true;
    }

    case T_OPERATOR:
        if (parseOperatorFunctionId(node))
            return true;
        rewind(start);
        return parseConversionFunctionId(node);

    case T_IDENTIFIER: {
        if (acceptTemplateId && LA(2) == T_LESS) {
            NameAST *templateId = nullptr;
            bool parsed;
            {
                ErrorBlocker blocker(translationUnit);
                parsed = parseTemplateId(templateId);
            }
            if (parsed && (!inTemplateArguments || isTemplateArgumentFollower())) {
                node = templateId;
                return true;
            }
            rewind(start);
        }
        SimpleNameAST *ast = new (pool) SimpleNameAST;
        ast->identifier_token = consumeToken();
        node = ast;
        return true;
    }

    case T_TEMPLATE: {
        const unsigned templateToken = consumeToken();
        if (parseTemplateId(node, templateToken))
            return true;
        rewind(start);
        return false;
    }

    default:
        return false;
    }
}

// Inside template arguments a template-id is kept only where one may end;
// the flag is also set across a template parameter, where a type goes on
// with a name, a default, qualifiers or declarator tokens («X<T> N = 0»,
// «tuple<T...> &&», «X<T>...»).
bool Parser::isTemplateArgumentFollower()
{
    switch (LA()) {
    case T_GREATER_GREATER:
    case T_COMMA:
    case T_GREATER:
    case T_LPAREN:
    case T_RPAREN:
    case T_STAR:
    case T_AMPER:
    case T_COLON_COLON:
    case T_EQUAL:
    case T_IDENTIFIER:
    case T_AMPER_AMPER:
    case T_DOT_DOT_DOT:
    case T_CONST:
    case T_VOLATILE:
        return true;
    case T_LBRACE: {
        // A braced temporary «B<C>{}» is an argument of its own; after a
        // base class's list «{» opens the class body instead.
        if (!languageFeatures.cxx11)
            return false;
        const unsigned closeBrace = translationUnit->matchingBraceIndex(tokenIndex);
        const int after = closeBrace ? translationUnit->tokenKind(closeBrace + 1) : T_EOF_SYMBOL;
        return after == T_COMMA || after == T_GREATER || after == T_GREATER_GREATER;
    }
    default:
        return false;
    }
}

// A name in an expression: keeps a template-id reading only where the
// tokens after it fit a template-id better than a comparison.
bool Parser::parseNameId(NameAST *&node)
{
    const unsigned start = tokenIndex;
    const std::size_t mark = liveSplitCount();
    NameAST *name = nullptr;
    if (!parseName(name, true)) {
        rewind(start);
        return false;
    }
    // Inside template arguments a ">" after it closes the enclosing list
    // («bool = is_integral_v<T>>»).
    if (LA() == T_RPAREN || LA() == T_COMMA
        || (inTemplateArguments && (LA() == T_GREATER || LA() == T_GREATER_GREATER))) {
        node = name;
        return true;
    }

    NameAST *unqualifiedName = name;
    if (QualifiedNameAST *qualified = name->asQualifiedName())
        unqualifiedName = qualified->unqualified_name;
    TemplateIdAST *templateId = unqualifiedName ? unqualifiedName->asTemplateId() : nullptr;
    if (!templateId) {
        node = name;
        return true;
    }

    auto parseWithoutTemplateId = [&] {
        rewind(start);
        const bool parsed = parseName(node, false);
        // The dropped template-id's splits lie past the plain name.
        joinSplitsSince(mark, parsed ? tokenIndex : start);
        return parsed;
    };

    // «x < y + 1 > (int) z» compares when a complete cast follows.
    ExpressionListAST *arguments = templateId->template_argument_list;
    if (LA() == T_LPAREN && arguments && !arguments->next && arguments->value
        && arguments->value->asBinaryExpression() && completeCastFollows()) {
        return parseWithoutTemplateId();
    }

    const int kind = LA();
    switch (kind) {
    case T_IDENTIFIER:
    case T_CONST_CAST:
    case T_DYNAMIC_CAST:
    case T_REINTERPRET_CAST:
    case T_STATIC_CAST:
    case T_THIS:
        return parseWithoutTemplateId();
    // «a < b > -c» compares; an operator that cannot begin an operand
    // («w<T> && x») leaves the template-id.
    case T_AMPER:
    case T_COLON_COLON:
    case T_EXCLAIM:
    case T_MINUS:
    case T_MINUS_MINUS:
    case T_PLUS:
    case T_PLUS_PLUS:
    case T_STAR:
    case T_TILDE:
        return parseWithoutTemplateId();
    default:
        if (tok().isLiteral())
            return parseWithoutTemplateId();
        node = name;
        return true;
    }
}

// Memoised: the cast's operand of «a < b + 1 > (int) a < b + 1 > (int) ...»
// holds the check at the next "(", which the reading of the chain meets
// again, so that each check would read the rest of the chain once more.
bool Parser::completeCastFollows()
{
    const unsigned openParen = tokenIndex;
    const ASTCacheKind kind = ASTCacheKind(CompleteCast + (inTemplateArguments ? 1 : 0)
                                           + (inFunctionBody ? 2 : 0));
    if (const ASTCacheEntry *entry = findCached(kind, openParen))
        return entry->result;
    ExpressionAST *expression = nullptr;
    bool parsed;
    {
        ErrorBlocker blocker(translationUnit);
        parsed = parseCastExpression(expression);
    }
    CastExpressionAST *cast = parsed && expression ? expression->asCastExpression() : nullptr;
    const bool complete = cast && cast->open_paren_token && cast->type_id
                          && cast->close_paren_token && cast->expression;
    // A trial given up inside it read the operand another way.
    if (!abandonTemplateIdTrials)
        storeCached(kind, openParen, nullptr, tokenIndex, complete);
    rewind(openParen);
    return complete;
}

// operator-function-id: "operator" overloadable-operator; fails without
// giving the "operator" back.
bool Parser::parseOperatorFunctionId(NameAST *&node)
{
    if (LA() != T_OPERATOR)
        return false;
    const unsigned operatorToken = consumeToken();
    OperatorAST *op = nullptr;
    if (!parseOverloadableOperator(op))
        return false;
    OperatorFunctionIdAST *ast = new (pool) OperatorFunctionIdAST;
    ast->operator_token = operatorToken;
    ast->op = op;
    node = ast;
    return true;
}

bool Parser::parseOverloadableOperator(OperatorAST *&node)
{
    switch (LA()) {
    case T_AMPER:
    case T_AMPER_AMPER:
    case T_AMPER_EQUAL:
    case T_ARROW:
    case T_ARROW_STAR:
    case T_CARET:
    case T_CARET_EQUAL:
    case T_COMMA:
    case T_SLASH:
    case T_SLASH_EQUAL:
    case T_DOT_STAR:
    case T_EQUAL:
    case T_EQUAL_EQUAL:
    case T_EXCLAIM:
    case T_EXCLAIM_EQUAL:
    case T_GREATER:
    case T_GREATER_EQUAL:
    case T_GREATER_GREATER:
    case T_GREATER_GREATER_EQUAL:
    case T_LESS:
    case T_LESS_EQUAL:
    case T_LESS_LESS:
    case T_LESS_LESS_EQUAL:
    case T_MINUS:
    case T_MINUS_EQUAL:
    case T_MINUS_MINUS:
    case T_PERCENT:
    case T_PERCENT_EQUAL:
    case T_PIPE:
    case T_PIPE_EQUAL:
    case T_PIPE_PIPE:
    case T_PLUS:
    case T_PLUS_EQUAL:
    case T_PLUS_PLUS:
    case T_STAR:
    case T_STAR_EQUAL:
    case T_TILDE:
    case T_TILDE_EQUAL: {
        OperatorAST *ast = new (pool) OperatorAST;
        ast->operator_token = consumeToken();
        node = ast;
        return true;
    }

    case T_NEW:
    case T_DELETE: {
        OperatorAST *ast = new (pool) OperatorAST;
        ast->operator_token = consumeToken();
        if (LA() == T_LBRACKET) {
            ast->open_token = consumeToken();
            match(T_RBRACKET, &ast->close_token);
        }
        node = ast;
        return true;
    }

    case T_LPAREN:
    case T_LBRACKET: {
        const int closeKind = LA() == T_LPAREN ? T_RPAREN : T_RBRACKET;
        if (LA(2) != closeKind)
            return false;
        OperatorAST *ast = new (pool) OperatorAST;
        ast->operator_token = ast->open_token = consumeToken();
        ast->close_token = consumeToken();
        node = ast;
        return true;
    }

    default: {
        // A literal operator: «operator "" _km»; the suffix token, when it is
        // one of its own, is the node's close token. C++14 also takes the
        // joined form («""_km», one user-defined literal) and the standard
        // library's suffixes without "_" («operator""s», read as "" and s).
        if (!languageFeatures.cxx11 || LA() < T_STRING_LITERAL || LA() > T_RAW_UTF32_STRING_LITERAL)
            return false;
        const Token &literal = tok();
        if (!literal.literal || literal.literal->size() != 0)
            return false;
        if (literal.hasUserSuffix) {
            if (!languageFeatures.cxx14)
                return false;
            OperatorAST *ast = new (pool) OperatorAST;
            ast->operator_token = consumeToken();
            node = ast;
            return true;
        }
        const Token &suffix = tok(2);
        if (suffix.kind != T_IDENTIFIER || !suffix.literal)
            return false;
        if (!languageFeatures.cxx14
            && (suffix.literal->size() < 2 || suffix.literal->chars()[0] != '_')) {
            return false;
        }
        OperatorAST *ast = new (pool) OperatorAST;
        ast->operator_token = consumeToken();
        ast->close_token = consumeToken();
        node = ast;
        return true;
    }
    }
}

// conversion-function-id: "operator" type-specifiers ptr-operators; fails
// without giving the "operator" back.
bool Parser::parseConversionFunctionId(NameAST *&node)
{
    if (LA() != T_OPERATOR)
        return false;
    // «operator a::operator b::...» nests through the type's name.
    NestingGuard guard(this, "name");
    if (guard.exceeded())
        return false;
    const unsigned operatorToken = consumeToken();
    SpecifierListAST *specifiers = nullptr;
    if (!parseDeclSpecifierSeq(specifiers, true))
        return false;
    ConversionFunctionIdAST *ast = new (pool) ConversionFunctionIdAST;
    ast->operator_token = operatorToken;
    ast->type_specifier_list = specifiers;
    parsePtrOperators(ast->ptr_operator_list);
    node = ast;
    return true;
}

// template-id: identifier "<" template-argument-list? ">" (memoised).
bool Parser::parseTemplateId(NameAST *&node, unsigned templateToken)
{
    const unsigned start = tokenIndex;
    const std::size_t mark = liveSplitCount();
    bool result = false;
    if (takeCached(TemplateId, node, &result))
        return result;
    if (LA() != T_IDENTIFIER || LA(2) != T_LESS)
        return false;
    if (abandonTemplateIdTrials || !templateListMayClose(tokenIndex + 1))
        return false;
    ++m_ruleEntries;

    TemplateIdAST *ast = new (pool) TemplateIdAST;
    ast->template_token = templateToken;
    ast->identifier_token = consumeToken();
    ast->less_token = consumeToken();
    openAngleBrackets.push_back(ast->less_token);
    ++templateIdTrials;
    runInnerTemplateIdTrials(ast->less_token);
    bool parsed = LA() == T_GREATER || LA() == T_GREATER_GREATER
                  || parseTemplateArgumentList(ast->template_argument_list);
    if (--templateIdTrials == 0 && abandonTemplateIdTrials) {
        abandonTemplateIdTrials = false;
        parsed = false;
    }
    parsed = parsed && !abandonTemplateIdTrials;
    openAngleBrackets.pop_back();
    // Split only once the list is known to close, so that a failed trial
    // leaves the tokens as they were: «a < b >> c» stays a shift.
    if (parsed && LA() == T_GREATER_GREATER && mayCloseEnclosingList(tokenIndex))
        splitShiftRight(tokenIndex);
    // A list left before a ">>" closes where an enclosing list may take its
    // second ">": that failure holds only here (the list itself is memoised).
    const bool endsBeforeShift = parsed && LA() == T_GREATER_GREATER;
    parsed = parsed && LA() == T_GREATER;
    if (!parsed) {
        const unsigned end = tokenIndex;
        rewind(start);
        joinSplitsSince(mark, start);
        if (!endsBeforeShift)
            storeCached(TemplateId, start, nullptr, end, false);
        return false;
    }
    ast->greater_token = consumeToken();
    storeCached(TemplateId, start, ast, tokenIndex, true);
    node = ast;
    return true;
}

// Called inside the trial at lessIndex: when its list holds many "name <"
// before the first ">" that may close it, their trials run first, from
// the last one back, each finding the ones after it memoised. In order,
// each would run inside the one before: «f<a0 < b, a1 < b, ..., z> x;»
// would nest a trial per argument, up to the nesting limit.
void Parser::runInnerTemplateIdTrials(unsigned lessIndex)
{
    if (lessIndex < innerTrialsRun.size() && innerTrialsRun[lessIndex])
        return;
    if (innerTrialsRun.size() <= translationUnit->tokenCount())
        innerTrialsRun.resize(translationUnit->tokenCount() + 1);
    std::vector<unsigned> names;
    unsigned index = lessIndex + 1;
    for (;;) {
        ++m_scannedTokens;
        const int kind = translationUnit->tokenKind(index);
        if (kind == T_LPAREN || kind == T_LBRACKET || kind == T_LBRACE) {
            // The scan of templateListMayClose closed the groups before the
            // ">" it found.
            const ScanEntry *entry = freshScanEntry(groupCloser, index);
            if (!entry || entry->toEnd)
                break;
            index = entry->end + 1;
            continue;
        }
        if (kind == T_EOF_SYMBOL || kind == T_SEMICOLON || kind == T_GREATER
            || kind == T_GREATER_GREATER || kind == T_RPAREN || kind == T_RBRACKET
            || kind == T_RBRACE) {
            break;
        }
        if (kind == T_IDENTIFIER && translationUnit->tokenKind(index + 1) == T_LESS) {
            names.push_back(index);
            // Its own trial scans no further: this scan covers its list.
            innerTrialsRun[index + 1] = true;
        }
        ++index;
    }
    if (names.size() < MinInnerTemplateIdTrials)
        return;
    const unsigned start = tokenIndex;
    // Work in proportion to the list: where the trials read more (each
    // reading the ones after it again, as comparisons), the rest is left to
    // its turn and to the nesting limit.
    const unsigned long long budget = m_consumedTokens + 8ull * (index - lessIndex) + 256;
    for (auto it = names.rbegin();
         it != names.rend() && !abandonTemplateIdTrials && m_consumedTokens < budget; ++it) {
        const std::size_t mark = liveSplitCount();
        rewind(*it);
        ErrorBlocker blocker(translationUnit);
        NameAST *name = nullptr;
        const bool parsed = parseTemplateId(name);
        // A trial that split a ">>" is left to its turn too: the split
        // holds only in its context.
        if (liveSplitCount() != mark) {
            joinSplitsSince(mark, *it);
            break;
        }
        // A template-id that an argument around it may take ends the run:
        // the ones before are left to their turn, so that template-ids
        // still nest within the limits. Before a name («a1<b, z> x») none
        // takes it, as a type or as a name.
        if (parsed && LA() != T_IDENTIFIER)
            break;
    }
    rewind(start);
}

// template-argument-list, memoised by its first token until the end of the
// current top-level declaration.
bool Parser::parseTemplateArgumentList(ExpressionListAST *&node)
{
    const unsigned start = tokenIndex;
    const auto memo = templateArgumentListMemo.find(start);
    if (memo != templateArgumentListMemo.end()) {
        tokenIndex = memo->second.endIndex;
        if (!memo->second.list)
            return false;
        node = memo->second.list;
        return true;
    }
    NestingGuard guard(this, "template argument list");
    if (guard.exceeded()) {
        templateArgumentListMemo.emplace(start, TemplateArgumentListEntry{start, nullptr});
        return false;
    }
    ++m_ruleEntries;

    ExpressionListAST *list = nullptr;
    ExpressionListAST **tail = &list;
    ExpressionAST *argument = nullptr;
    // The first token of each argument after a comma, with the rest of the
    // list from there (taken from the memo or read here).
    std::vector<unsigned> argumentStarts;
    ExpressionListAST *rest = nullptr;
    bool parsed = parseTemplateArgument(argument);
    if (parsed) {
        append(tail, argument);
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
            consumeToken();
        while (LA() == T_COMMA && !abandonTemplateIdTrials) {
            consumeToken();
            // The arguments from here were read as the rest of another list:
            // the trial at each "<" of «f<a0 < b, a1 < b, ..., z>» reads
            // the same arguments after its first.
            const auto memo = templateArgumentListMemo.find(tokenIndex);
            if (memo != templateArgumentListMemo.end() && memo->second.list
                && memo->second.inTemplateArguments == inTemplateArguments) {
                rest = memo->second.list;
                tokenIndex = memo->second.endIndex;
                break;
            }
            const unsigned argumentStart = tokenIndex;
            argument = nullptr;
            if (!parseTemplateArgument(argument))
                continue;
            append(tail, argument);
            argumentStarts.push_back(argumentStart);
            if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
                consumeToken();
        }
        // The memo outlives an expression statement's scratch pool (a rest
        // from the memo is in the unit's pool already).
        MemoryPool *unitPool = translationUnit->memoryPool();
        if (pool != unitPool) {
            ExpressionListAST *copy = nullptr;
            ExpressionListAST **copyTail = &copy;
            for (ExpressionListAST *it = list; it; it = it->next) {
                *copyTail = new (unitPool) ExpressionListAST(
                    it->value ? static_cast<ExpressionAST *>(it->value->clone(unitPool)) : nullptr);
                copyTail = &(*copyTail)->next;
            }
            list = copy;
            tail = copyTail;
        }
        *tail = rest;
    }
    if (abandonTemplateIdTrials) {
        parsed = false;
        rewind(start);
    }
    templateArgumentListMemo.emplace(start, TemplateArgumentListEntry{tokenIndex, parsed ? list : nullptr,
                                                                      inTemplateArguments});
    if (parsed) {
        ExpressionListAST *cell = list;
        for (unsigned argumentStart : argumentStarts) {
            cell = cell->next;
            templateArgumentListMemo.emplace(argumentStart, TemplateArgumentListEntry{tokenIndex, cell,
                                                                                      inTemplateArguments});
        }
        node = list;
    }
    return parsed;
}

// template-argument: a type-id where one ends at ",", ">" or ">>";
// otherwise a constant expression in which ">" closes the list. A type-id
// whose declarator left a "(" open («g(a» of «g(a >> b)») does not end
// there: the ">" or ">>" is inside the parentheses.
bool Parser::parseTemplateArgument(ExpressionAST *&node)
{
    const unsigned start = tokenIndex;
    ExpressionAST *typeId = nullptr;
    const bool parsedTypeId = parseTypeId(typeId);
    if (abandonTemplateIdTrials)
        return false;
    if (parsedTypeId) {
        const int n = languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT ? 2 : 1;
        if ((LA(n) == T_COMMA || LA(n) == T_GREATER || LA(n) == T_GREATER_GREATER)
            && closesWhatItOpens(translationUnit, groupCloser, splitLog, m_scannedTokens, start,
                                 tokenIndex)) {
            node = typeId;
            return true;
        }
    }
    rewind(start);
    const bool wasInTemplateArguments = inTemplateArguments;
    inTemplateArguments = true;
    const bool parsed = parseConditionalExpression(node);
    inTemplateArguments = wasInTemplateArguments;
    return parsed;
}

// The scan memoises the groups it closes, as templateListMayClose's does:
// the recovery after a failed declaration comes back to the same "(".
unsigned Parser::closingParenthesis(unsigned open)
{
    if (const ScanEntry *entry = freshScanEntry(groupCloser, open)) {
        return !entry->toEnd && translationUnit->tokenKind(entry->end) == T_RPAREN ? entry->end
                                                                                 : 0;
    }
    std::vector<unsigned> openGroups{open};
    unsigned index = open + 1;
    auto unclosed = [&] {
        for (unsigned opener : openGroups)
            storeScanEntry(groupCloser, opener, index, true, true);
        return 0u;
    };
    for (;;) {
        ++m_scannedTokens;
        const int kind = translationUnit->tokenKind(index);
        if (kind == T_EOF_SYMBOL)
            return unclosed();
        if (isOpener(kind)) {
            if (const ScanEntry *entry = freshScanEntry(groupCloser, index)) {
                if (entry->toEnd)
                    return unclosed();
                index = entry->end + 1;
                continue;
            }
            openGroups.push_back(index++);
            continue;
        }
        if (isCloser(kind)) {
            storeScanEntry(groupCloser, openGroups.back(), index, true);
            openGroups.pop_back();
            if (openGroups.empty())
                return translationUnit->tokenKind(index) == T_RPAREN ? index : 0u;
        }
        ++index;
    }
}

// deduction-guide: "explicit"? template-name "(" parameters ")" "->"
// template-id ";", after "template <...>" or on its own. Read as a
// declaration whose type is the class template's name, with an unnamed
// function declarator: a function named like the class template would hide
// it from lookup.
bool Parser::parseDeductionGuide(DeclarationAST *&node)
{
    if (!languageFeatures.cxx17)
        return false;
    const unsigned start = tokenIndex;
    const unsigned nameIndex = LA() == T_EXPLICIT ? start + 1 : start;
    if (translationUnit->tokenKind(nameIndex) != T_IDENTIFIER
        || translationUnit->tokenKind(nameIndex + 1) != T_LPAREN) {
        return false;
    }
    const unsigned closeParen = closingParenthesis(nameIndex + 1);
    if (!closeParen || translationUnit->tokenKind(closeParen + 1) != T_ARROW)
        return false;
    const unsigned explicitToken = LA() == T_EXPLICIT ? consumeToken() : 0;
    const unsigned nameToken = consumeToken();
    const unsigned openParen = consumeToken();
    ParameterDeclarationClauseAST *parameters = nullptr;
    parseParameterDeclarationClause(parameters);
    if (LA() != T_RPAREN || LA(2) != T_ARROW) {
        rewind(start);
        return false;
    }
    SimpleDeclarationAST *declaration = new (pool) SimpleDeclarationAST;
    SpecifierListAST **specifiers = &declaration->decl_specifier_list;
    if (explicitToken) {
        SimpleSpecifierAST *specifier = new (pool) SimpleSpecifierAST;
        specifier->specifier_token = explicitToken;
        append(specifiers, static_cast<SpecifierAST *>(specifier));
    }
    SimpleNameAST *name = new (pool) SimpleNameAST;
    name->identifier_token = nameToken;
    NamedTypeSpecifierAST *type = new (pool) NamedTypeSpecifierAST;
    type->name = name;
    append(specifiers, static_cast<SpecifierAST *>(type));
    FunctionDeclaratorAST *function = new (pool) FunctionDeclaratorAST;
    function->open_paren_token = openParen;
    function->parameter_declaration_clause = parameters;
    function->close_paren_token = consumeToken();
    parseTrailingReturnType(function->trailing_return_type);
    DeclaratorAST *declarator = new (pool) DeclaratorAST;
    declarator->postfix_declarator_list = new (pool) PostfixDeclaratorListAST(function);
    declaration->declarator_list = new (pool) DeclaratorListAST(declarator);
    match(T_SEMICOLON, &declaration->semicolon_token);
    node = declaration;
    return true;
}

// template-declaration: ("export" | "extern")? "template" "<" parameters ">"
// declaration
bool Parser::parseTemplateDeclaration(DeclarationAST *&node)
{
    if (!(LA() == T_TEMPLATE || ((LA() == T_EXPORT || LA() == T_EXTERN) && LA(2) == T_TEMPLATE)))
        return false;
    NestingGuard guard(this, "template declaration");
    if (guard.exceeded())
        return false;
    TemplateDeclarationAST *ast = new (pool) TemplateDeclarationAST;
    if (LA() == T_EXPORT || LA() == T_EXTERN)
        ast->export_token = consumeToken();
    ast->template_token = consumeToken();

    if (LA() == T_LESS) {
        ast->less_token = consumeToken();
        if (LA() == T_GREATER_GREATER)
            splitShiftRight(tokenIndex);
        if (LA() == T_GREATER) {
            match(T_GREATER, &ast->greater_token);
        } else {
            openAngleBrackets.push_back(ast->less_token);
            const bool parsed = parseTemplateParameterList(ast->template_parameter_list);
            openAngleBrackets.pop_back();
            if (parsed)
                match(T_GREATER, &ast->greater_token);
        }
    }

    while (LA() != T_EOF_SYMBOL) {
        const unsigned start = tokenIndex;
        if (parseDeclaration(ast->declaration))
            break;
        error(start, "expected a declaration");
        rewind(start + 1);
        skipUntilDeclaration();
    }
    node = ast;
    return true;
}

bool Parser::parseTemplateParameterList(DeclarationListAST *&node)
{
    NestingGuard guard(this, "template parameter list");
    if (guard.exceeded())
        return false;
    DeclarationListAST *list = nullptr;
    DeclarationListAST **tail = &list;
    DeclarationAST *parameter = nullptr;
    if (!parseTemplateParameter(parameter))
        return false;
    append(tail, parameter);
    while (LA() == T_COMMA) {
        consumeToken();
        parameter = nullptr;
        if (parseTemplateParameter(parameter))
            append(tail, parameter);
    }
    node = list;
    return true;
}

// template-parameter: a type parameter, a template template parameter or a
// parameter declaration (in which ">" closes the list).
bool Parser::parseTemplateParameter(DeclarationAST *&node)
{
    const unsigned start = tokenIndex;
    if (lookAtTypeParameter()) {
        if (parseTypenameTypeParameter(node))
            return true;
        rewind(start);
    } else if (LA() == T_TEMPLATE) {
        if (parseTemplateTypeParameter(node))
            return true;
        rewind(start);
    }
    const bool wasInTemplateArguments = inTemplateArguments;
    inTemplateArguments = true;
    ParameterDeclarationAST *parameter = nullptr;
    const bool parsed = parseParameterDeclaration(parameter);
    inTemplateArguments = wasInTemplateArguments;
    if (!parsed)
        return false;
    // An unnamed pack «template<size_t...>»: the "..." has no place in the
    // tree, as after a type in a template argument list.
    DeclaratorAST *declarator = parameter->declarator;
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT
        && (!declarator || !declarator->core_declarator)) {
        consumeToken();
    }
    node = parameter;
    return true;
}

// ("class" | "typename") "..."? name? ("=" type-id)?
bool Parser::parseTypenameTypeParameter(DeclarationAST *&node)
{
    if (LA() != T_CLASS && LA() != T_TYPENAME)
        return false;
    TypenameTypeParameterAST *ast = new (pool) TypenameTypeParameterAST;
    ast->class_key_token = consumeToken();
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        ast->ellipsis_token = consumeToken();
    parseName(ast->name, true);
    if (LA() == T_EQUAL) {
        ast->assign_token = consumeToken();
        parseTypeId(ast->type_id);
    }
    node = ast;
    return true;
}

// "template" "<" template-parameter-list ">" "class" "..."? name? ("=" type-id)?
bool Parser::parseTemplateTypeParameter(DeclarationAST *&node)
{
    if (LA() != T_TEMPLATE)
        return false;
    TemplateTypeParameterAST *ast = new (pool) TemplateTypeParameterAST;
    ast->template_token = consumeToken();
    if (LA() == T_LESS)
        ast->less_token = consumeToken();
    openAngleBrackets.push_back(ast->less_token ? ast->less_token : tokenIndex);
    parseTemplateParameterList(ast->template_parameter_list);
    openAngleBrackets.pop_back();
    if (LA() == T_GREATER_GREATER)
        splitShiftRight(tokenIndex);
    if (LA() == T_GREATER)
        ast->greater_token = consumeToken();
    if (LA() == T_CLASS)
        ast->class_token = consumeToken();
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        ast->ellipsis_token = consumeToken();
    parseName(ast->name, true);
    if (LA() == T_EQUAL) {
        ast->assign_token = consumeToken();
        parseTypeId(ast->type_id);
    }
    node = ast;
    return true;
}

} // namespace CPlusPlus
