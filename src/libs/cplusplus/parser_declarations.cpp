/*
 * Parses the declarations of C++ source, with the Qt and Objective-C additions, into tree nodes
 * taken from the parser's pool. parseTranslationUnit and parseLinkageBody loop over
 * parseDeclaration, which picks a method by the first tokens and falls back on
 * parseSimpleDeclaration; class members come in through parseMemberSpecification and follow
 * similar paths. The methods share one token cursor, where LA(1) is the current token and LA(0)
 * the one just consumed. A method may fail with tokens already consumed, so the loops note the
 * start of a declaration and recover from there. The flags inFunctionBody and
 * m_memberTemplateClass carry context between the methods.
 */
#include "parser_p.h"

#include "control.h"
#include "literals.h"
#include "translationunit.h"
#include <utility>

namespace CPlusPlus {

namespace {

// «friend class A;», «enum E { a };»: an elaborated, enum or class specifier,
// after leading "friend"s and followed only by attributes; in C++11 also a
// named type after a "friend" («friend T;», «friend C<T>;»).
bool allowsDeclarationWithoutDeclarator(TranslationUnit *unit, SpecifierListAST *specifiers,
                                        bool cxx11)
{
    // Three steps over one list: pass the leading "friend"s, test the specifier after them, then
    // accept nothing but attributes. «friend class A;» stops at the elaborated specifier and
    // succeeds, while a lone «friend;» runs off the list and fails below.
    SpecifierListAST *it = specifiers;
    bool befriended = false;
    for (; it; it = it->next) {
        SimpleSpecifierAST *simple = it->value ? it->value->asSimpleSpecifier() : nullptr;
        if (!simple || unit->tokenAt(simple->specifier_token).kind != T_FRIEND)
            break;
        befriended = true;
    }
    if (!it || !it->value)
        return false;
    SpecifierAST *first = it->value;
    // Without a "friend" before it a named type does not count, so a plain «T;» is still refused.
    const bool namedFriend = cxx11 && befriended && first->asNamedTypeSpecifier();
    if (!first->asElaboratedTypeSpecifier() && !first->asEnumSpecifier() && !first->asClassSpecifier()
        && !namedFriend) {
        return false;
    }
    // Goes on from the specifier after the type, so «class A const;» fails on the "const".
    for (it = it->next; it; it = it->next) {
        if (!it->value || !it->value->asAttributeSpecifier())
            return false;
    }
    return true;
}

// "typedef" is not among the kinds, which is how isAnonymousUnionDeclaration turns down a typedef
// of a union without a name.
bool isStorageClassOrCvQualifier(int kind)
{
    switch (kind) {
    case T_CONST:
    case T_VOLATILE:
    case T_EXTERN:
    case T_MUTABLE:
    case T_REGISTER:
    case T_STATIC:
    case T___THREAD:
    case T_THREAD_LOCAL:
        return true;
    default:
        return false;
    }
}

// «static union { int u; };»: an anonymous union takes a storage class and
// cv-qualifiers, before or after it, without a declarator; a typedef needs
// a name.
bool isAnonymousUnionDeclaration(TranslationUnit *unit, SpecifierListAST *specifiers)
{
    // Serves twice: a second class specifier fails once it is set, and as the result it refuses a
    // list of qualifiers alone, such as «static;».
    bool unionSeen = false;
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        SpecifierAST *specifier = it->value;
        if (!specifier)
            return false;
        if (ClassSpecifierAST *klass = specifier->asClassSpecifier()) {
            if (unionSeen || unit->tokenAt(klass->class_key_token).kind != T_UNION
                || !klass->name || !klass->name->asAnonymousName()) {
                return false;
            }
            unionSeen = true;
        } else if (SimpleSpecifierAST *simple = specifier->asSimpleSpecifier()) {
            if (!isStorageClassOrCvQualifier(unit->tokenAt(simple->specifier_token).kind))
                return false;
        } else if (!specifier->asAttributeSpecifier()) {
            return false;
        }
    }
    return unionSeen;
}

} // namespace

// Succeeds on every input: a declaration that fails is reported and passed over, and an empty
// source gives a node with no declarations.
bool Parser::parseTranslationUnit(TranslationUnitAST *&node)
{
    TranslationUnitAST *ast = new (pool) TranslationUnitAST;
    DeclarationListAST **tail = &ast->declaration_list;
    while (LA() != T_EOF_SYMBOL) {
        const unsigned start = tokenIndex;
        DeclarationAST *declaration = nullptr;
        if (parseDeclaration(declaration)) {
            append(tail, declaration);
            skipRestAfterLimit();
        } else {
            error(start, "expected a declaration");
            // The failed attempt may have stopped anywhere, so recovery starts from its first
            // token. Going one past that token keeps the loop from trying the same declaration
            // again.
            rewind(start + 1);
            skipUntilDeclaration();
        }
        // The processor is also called after a failed declaration, where the pointer can be null.
        // When it returns false the parse ends early, and the declarations read so far stay in the
        // tree.
        TopLevelDeclarationProcessor *processor = control->topLevelDeclarationProcessor();
        const bool stop = processor && !processor->processDeclaration(declaration);
        clearTemplateArgumentListMemo();
        if (stop)
            break;
    }
    node = ast;
    return true;
}

// Tries the forms that can be told by one or two tokens first, and the general simple declaration
// last. Failure may leave the cursor in the middle of the declaration; the caller has to restore
// it.
bool Parser::parseDeclaration(DeclarationAST *&node)
{
    // Only the declaration right after the heads is the member.
    ClassSpecifierAST *const memberOf = std::exchange(m_memberTemplateClass, nullptr);
    switch (LA()) {
    case T_SEMICOLON:
        return parseEmptyDeclaration(node);
    case T_ASM:
        return parseAsmDefinition(node);
    case T_EXPORT:
    case T_TEMPLATE:
        // Another template head follows, so the class is handed on to it. In «template<class T>
        // template<class U> void f();» inside a class, it passes the second head here and reaches
        // parseSimpleDeclaration with "void".
        m_memberTemplateClass = memberOf;
        return parseTemplateDeclaration(node);
    case T_INLINE:
        if (languageFeatures.cxx11 && LA(2) == T_NAMESPACE)
            return parseNamespace(node);
        // A plain «inline int f();» leaves the switch and has its "inline" read as a specifier.
        break;
    case T_NAMESPACE:
        return parseNamespace(node);
    case T_STATIC_ASSERT:
        if (languageFeatures.cxx11)
            return parseStaticAssertDeclaration(node);
        break;
    case T_USING:
        return parseUsing(node);
    case T_AT_CLASS:
        return parseObjCClassForwardDeclaration(node);
    case T_AT_END:
        error(tokenIndex, "skip stray token `%s'", tok().spell());
        // Returning false sends the calling loop into its recovery, which starts one past this
        // token, the same place the cursor is now.
        consumeToken();
        return false;
    case T_AT_IMPLEMENTATION:
        return parseObjCImplementation(node);
    case T_AT_INTERFACE:
        return parseObjCInterface(node);
    case T_AT_PROTOCOL:
        return parseObjCProtocol(node);
    case T_Q_DECLARE_INTERFACE: {
        // The macro call is checked and consumed but not kept: node stays as it was passed in,
        // although the result is true. A caller must allow for success without a declaration.
        consumeToken();
        unsigned token = 0;
        match(T_LPAREN, &token);
        NameAST *name = nullptr;
        parseName(name, true);
        match(T_COMMA, &token);
        match(T_STRING_LITERAL, &token);
        match(T_RPAREN, &token);
        return true;
    }
    default:
        break;
    }

    if (languageFeatures.objectiveC && LA() == T___ATTRIBUTE__) {
        // Attributes may stand before an Objective-C declaration, and only the token after them
        // tells which. If none of the three keywords follows, the cursor goes back so that
        // parseSimpleDeclaration reads the attributes as ordinary specifiers.
        const unsigned start = tokenIndex;
        SpecifierListAST *attributes = nullptr;
        for (SpecifierListAST **tail = &attributes; parseGnuAttributeSpecifier(*tail);) {
            // One call may add more than one node, so the tail is moved to the end of the list
            // before the next call writes to it.
            while (*tail)
                tail = &(*tail)->next;
        }
        switch (LA()) {
        case T_AT_INTERFACE:
            return parseObjCInterface(node, attributes);
        case T_AT_PROTOCOL:
            return parseObjCProtocol(node, attributes);
        case T_AT_PROPERTY:
            return parseObjCPropertyDeclaration(node, attributes);
        default:
            rewind(start);
        }
    }
    // "extern" alone is a storage class, so the second token decides: «extern template» is a
    // template declaration, «extern "C"» a linkage specification, and «extern int x;» goes on to
    // parseSimpleDeclaration.
    if (LA() == T_EXTERN && LA(2) == T_TEMPLATE)
        return parseTemplateDeclaration(node);
    if (LA() == T_EXTERN && LA(2) == T_STRING_LITERAL)
        return parseLinkageSpecification(node);
    // On failure the simple declaration is read from wherever this leaves the cursor, so
    // parseDeductionGuide has to put it back.
    if (parseDeductionGuide(node))
        return true;
    return parseSimpleDeclaration(node, memberOf);
}

bool Parser::parseEmptyDeclaration(DeclarationAST *&node)
{
    if (LA() != T_SEMICOLON)
        return false;
    EmptyDeclarationAST *ast = new (pool) EmptyDeclarationAST;
    ast->semicolon_token = consumeToken();
    node = ast;
    return true;
}

// extern "C" linkage: "extern" string-literal (declaration | "{" ... "}")
bool Parser::parseLinkageSpecification(DeclarationAST *&node)
{
    if (LA() != T_EXTERN || LA(2) != T_STRING_LITERAL)
        return false;
    // The form without braces recurses through parseDeclaration, as in «extern "C" extern "C" int
    // x;», so each level is counted here and not only in parseLinkageBody.
    NestingGuard guard(this, "extern \"C\" block");
    if (guard.exceeded())
        return false;
    LinkageSpecificationAST *ast = new (pool) LinkageSpecificationAST;
    ast->extern_token = consumeToken();
    ast->extern_type_token = consumeToken();
    // The result of either call is not looked at: the specification is kept even when what follows
    // could not be parsed.
    if (LA() == T_LBRACE)
        parseLinkageBody(ast->declaration);
    else
        parseDeclaration(ast->declaration);
    node = ast;
    return true;
}

// Reads the braces of a namespace or a linkage specification. The loop recovers like the one in
// parseTranslationUnit, but ends at the closing brace as well as at the end of the source.
bool Parser::parseLinkageBody(DeclarationAST *&node)
{
    if (LA() != T_LBRACE)
        return false;
    NestingGuard guard(this, "declarations");
    if (guard.exceeded()) {
        // The whole group is passed over before failing, so that the caller goes on after it and
        // the contents are not taken for declarations of the enclosing level.
        skipBraceGroup();
        return false;
    }
    LinkageBodyAST *ast = new (pool) LinkageBodyAST;
    ast->open_brace_token = consumeToken();
    DeclarationListAST **tail = &ast->declaration_list;
    while (LA() != T_EOF_SYMBOL && LA() != T_RBRACE) {
        const unsigned start = tokenIndex;
        DeclarationAST *declaration = nullptr;
        if (parseDeclaration(declaration)) {
            append(tail, declaration);
            skipRestAfterLimit();
        } else {
            error(start, "expected a declaration");
            rewind(start + 1);
            skipUntilDeclaration();
        }
        clearTemplateArgumentListMemo();
    }
    match(T_RBRACE, &ast->close_brace_token);
    node = ast;
    return true;
}

// namespace: "inline"? "namespace" identifier? attributes body, or an alias.
bool Parser::parseNamespace(DeclarationAST *&node)
{
    const bool inlined = languageFeatures.cxx11 && LA() == T_INLINE && LA(2) == T_NAMESPACE;
    // Nothing is consumed before this test, so a failure leaves the cursor in place.
    if (LA() != T_NAMESPACE && !inlined)
        return false;
    const unsigned inlineToken = inlined ? consumeToken() : 0;
    const unsigned namespaceToken = consumeToken();

    if (LA() == T_IDENTIFIER && LA(2) == T_EQUAL) {
        // Only a warning: the alias is still built, without a place for the "inline".
        if (inlineToken)
            warning(inlineToken, "namespace alias cannot be inline");
        NamespaceAliasDefinitionAST *ast = new (pool) NamespaceAliasDefinitionAST;
        ast->namespace_token = namespaceToken;
        ast->namespace_name_token = consumeToken();
        ast->assign_token = consumeToken();
        parseName(ast->name, true);
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
        return true;
    }

    NamespaceAST *ast = new (pool) NamespaceAST;
    ast->inline_token = inlineToken;
    ast->namespace_token = namespaceToken;
    // «namespace [[deprecated]] N {»
    if (languageFeatures.cxx17)
        parseOptionalAttributeSpecifierSequence(ast->attribute_list);
    if (LA() == T_IDENTIFIER)
        ast->identifier_token = consumeToken();
    // Set before the loop below, which moves ast inwards. The caller gets the outermost namespace,
    // while ast ends as the innermost one, which takes the attributes and the body.
    node = ast;
    // «namespace a::b::c {»: one namespace per name, each the only member of
    // the one before, so that each is declared as if written out in full.
    // Each counts as a level of nesting; past the limit the names left are
    // dropped and the body's own guard skips it.
    int nestedNames = 0;
    // For «namespace a::b::c {», "a" is already read; the first pass hangs "b" into a body made
    // for "a", and the second hangs "c" into one made for "b". Then nestedNames is 2, and the
    // braces are parsed into "c".
    while (languageFeatures.cxx17 && ast->identifier_token && LA() == T_COLON_COLON
           && LA(2) == T_IDENTIFIER) {
        consumeToken();
        if (nestingDepth >= MaxNestingDepth) {
            // The "::" is consumed above and the name here, so the loop still moves on when no
            // namespace is made for it.
            consumeToken();
            continue;
        }
        ++nestingDepth;
        ++nestedNames;
        NamespaceAST *inner = new (pool) NamespaceAST;
        inner->identifier_token = consumeToken();
        // This body has no braces in the source, so its brace tokens are not set.
        LinkageBodyAST *body = new (pool) LinkageBodyAST;
        body->declaration_list = new (pool) DeclarationListAST(inner);
        ast->linkage_body = body;
        ast = inner;
    }
    // Attributes may also stand after the name, as in «namespace N __attribute__((x)) {».
    parseOptionalAttributeSpecifierSequence(ast->attribute_list);
    if (LA() == T_LBRACE) {
        parseLinkageBody(ast->linkage_body);
    } else {
        // Macros between the name and the body: «namespace N EXPORT(x) {».
        const unsigned skipStart = tokenIndex;
        // Passes over tokens a macro call could consist of, up to the first that is not in the
        // list. They are given up only if a body follows; otherwise the cursor goes back to the
        // first of them, and the namespace is returned without a body.
        for (;; consumeToken()) {
            const int kind = LA();
            if (kind == T_IDENTIFIER || kind == T_LPAREN || kind == T_RPAREN || kind == T_POUND
                || kind == T_POUND_POUND || kind == T_DEFAULT || kind == T_PRIVATE
                || kind == T_PROTECTED || kind == T_PUBLIC || kind == T___ATTRIBUTE__
                || tok().isLiteral()) {
                continue;
            }
            break;
        }
        if (LA() == T_LBRACE && parseLinkageBody(ast->linkage_body))
            warning(skipStart, "expected '{' before '%s'", translationUnit->tokenAt(skipStart).spell());
        else
            rewind(skipStart);
    }
    // Undoes the levels counted by hand in the loop over nested names. No path between that loop
    // and this line returns, and a new one would have to do the same subtraction.
    nestingDepth -= nestedNames;
    return true;
}

// The alias form alone, for parseBlockDeclaration. All three tokens are tested before any is
// consumed, so «namespace N {» fails with the cursor unmoved.
bool Parser::parseNamespaceAliasDefinition(DeclarationAST *&node)
{
    if (LA() != T_NAMESPACE || LA(2) != T_IDENTIFIER || LA(3) != T_EQUAL)
        return false;
    NamespaceAliasDefinitionAST *ast = new (pool) NamespaceAliasDefinitionAST;
    ast->namespace_token = consumeToken();
    ast->namespace_name_token = consumeToken();
    ast->assign_token = consumeToken();
    parseName(ast->name, true);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// Tells three forms apart: «using namespace N;», «using T = int;» and «using N::f;».
bool Parser::parseUsing(DeclarationAST *&node)
{
    if (LA() != T_USING)
        return false;
    if (LA(2) == T_NAMESPACE)
        return parseUsingDirective(node);
    // The alias is tried first because «using T» begins like a using-declaration.
    // parseAliasDeclaration makes its checks before it consumes anything, so after a failure the
    // code below still starts at "using".
    if (languageFeatures.cxx11 && LA(2) == T_IDENTIFIER && parseAliasDeclaration(node))
        return true;
    UsingAST *ast = new (pool) UsingAST;
    ast->using_token = consumeToken();
    if (LA() == T_TYPENAME)
        ast->typename_token = consumeToken();
    parseName(ast->name, true);
    // «using Base<T>::f...;»: the expansion over the bases is not kept.
    if (languageFeatures.cxx17 && LA() == T_DOT_DOT_DOT)
        consumeToken();
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

bool Parser::parseUsingDirective(DeclarationAST *&node)
{
    if (LA() != T_USING || LA(2) != T_NAMESPACE)
        return false;
    UsingDirectiveAST *ast = new (pool) UsingDirectiveAST;
    ast->using_token = consumeToken();
    ast->namespace_token = consumeToken();
    // A missing name is only a warning, and the directive is kept in the tree.
    if (!parseName(ast->name, true))
        warning(tokenIndex, "expected `namespace name' before `%s'", tok().spell());
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// alias-declaration: "using" identifier ... "=" type-id ";"
bool Parser::parseAliasDeclaration(DeclarationAST *&node)
{
    if (LA() != T_USING || LA(2) != T_IDENTIFIER)
        return false;
    // A position in the numbering of LA, counted from "using" as 1: for «using T = int;» it is 3.
    // Zero means that a semicolon or the end of the source came before any "=".
    const int assign = findAliasAssign();
    // «using Base::operator=;» names the base's assignment operator.
    if (!assign || LA(assign - 1) == T_OPERATOR)
        return false;
    AliasDeclarationAST *ast = new (pool) AliasDeclarationAST;
    ast->using_token = consumeToken();
    SimpleNameAST *name = new (pool) SimpleNameAST;
    name->identifier_token = consumeToken();
    ast->name = name;
    // Whatever stands between the name and "=" (attributes) is passed over.
    rewind(ast->using_token + unsigned(assign) - 1);
    ast->assign_token = consumeToken();
    ExpressionAST *typeId = nullptr;
    // The alias is kept even if no type follows the "="; its type_id is then not set.
    if (parseTypeId(typeId) && typeId)
        ast->type_id = typeId->asTypeId();
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// find(T_EQUAL, T_SEMICOLON), answered from the last scan where the cursor
// lies within it.
int Parser::findAliasAssign()
{
    // The scan stops at the first "=", ";" or end of source, so every position between its start
    // and its stop has the same answer, and a later call from there need not scan again. With
    // "using" at token 10 and "=" at 12 the result is 3; asked from token 11 it is 2. A scan that
    // splitLog reports as stale is repeated, as its indices may no longer fit the tokens.
    const unsigned start = tokenIndex;
    if (!m_aliasScan.known || start < m_aliasScan.from || start > m_aliasScan.to
        || splitLog.isStale(m_aliasScan.splitCount, m_aliasScan.to)) {
        unsigned end = start;
        for (;; ++end) {
            ++m_scannedTokens;
            const int kind = translationUnit->tokenKind(end);
            if (kind == T_EOF_SYMBOL || kind == T_SEMICOLON || kind == T_EQUAL)
                break;
        }
        // A scan that found no "=" is remembered too, so a run of using-declarations does not
        // search the same stretch again and again.
        m_aliasScan = AliasScan{start, end, splitLog.count(), true};
    }
    if (translationUnit->tokenKind(m_aliasScan.to) != T_EQUAL)
        return 0;
    return int(m_aliasScan.to - start) + 1;
}

bool Parser::parseStaticAssertDeclaration(DeclarationAST *&node)
{
    if (LA() != T_STATIC_ASSERT)
        return false;
    StaticAssertDeclarationAST *ast = new (pool) StaticAssertDeclarationAST;
    ast->static_assert_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    // A conditional expression and not a full one, because the comma after it separates the
    // message and must not be read as an operator.
    parseRequiredExpression(this, ast->expression, &Parser::parseConditionalExpression);
    // The message may be left out since C++17.
    if (!languageFeatures.cxx17 || LA() != T_RPAREN) {
        match(T_COMMA, &ast->comma_token);
        parseStringLiteral(ast->string_literal);
    }
    match(T_RPAREN, &ast->close_paren_token);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// asm-definition: "asm" "volatile"? "(" strings operand sections ")" ";";
// the operands are checked but not kept.
bool Parser::parseAsmDefinition(DeclarationAST *&node)
{
    if (LA() != T_ASM)
        return false;
    AsmDefinitionAST *ast = new (pool) AsmDefinitionAST;
    ast->asm_token = consumeToken();
    if (LA() == T_VOLATILE)
        ast->volatile_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    unsigned token = 0;
    // One string is required; the strings next to it are parts of the same text and are consumed
    // by the loop.
    match(T_STRING_LITERAL, &token);
    while (LA() == T_STRING_LITERAL)
        consumeToken();

    // A section may be empty, as the outputs are in «asm("nop" : : "r"(x));», so anything but a
    // string means no operands and is no error.
    auto parseOperands = [this] {
        if (LA() != T_STRING_LITERAL)
            return;
        for (;;) {
            unsigned ignored = 0;
            match(T_STRING_LITERAL, &ignored);
            if (LA() == T_LBRACKET) {
                consumeToken();
                match(T_STRING_LITERAL, &ignored);
                match(T_RBRACKET, &ignored);
            }
            match(T_LPAREN, &ignored);
            ExpressionAST *expression = nullptr;
            parseRequiredExpression(this, expression);
            match(T_RPAREN, &ignored);
            if (LA() != T_COMMA)
                break;
            consumeToken();
        }
    };
    auto parseClobbers = [this] {
        if (LA() != T_STRING_LITERAL)
            return;
        consumeToken();
        // Looks past the comma before taking it; a comma without a string after it is left for the
        // match of ")" to deal with.
        while (LA() == T_COMMA && LA(2) == T_STRING_LITERAL) {
            consumeToken();
            consumeToken();
        }
    };

    // The sections are outputs, inputs and clobbers, each after a colon. Two colons in a row
    // arrive as one "::" token, which stands for an empty section, so it needs its own branches:
    // in «asm("nop" :: "r"(x) : "cc")» the outputs are empty, and in «asm("nop" : "=r"(x) ::
    // "cc")» the inputs are.
    if (LA() == T_COLON) {
        consumeToken();
        parseOperands();
        if (LA() == T_COLON) {
            consumeToken();
            parseOperands();
            if (LA() == T_COLON) {
                consumeToken();
                parseClobbers();
            }
        } else if (LA() == T_COLON_COLON) {
            consumeToken();
            parseClobbers();
        }
    } else if (LA() == T_COLON_COLON) {
        consumeToken();
        parseOperands();
        if (LA() == T_COLON) {
            consumeToken();
            parseClobbers();
        }
    }
    match(T_RPAREN, &ast->close_paren_token);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// The declarations of block scope. Unlike parseDeclaration it takes "namespace" only as an alias
// and knows no templates or linkage specifications.
bool Parser::parseBlockDeclaration(DeclarationAST *&node)
{
    switch (LA()) {
    case T_ASM:
        return parseAsmDefinition(node);
    case T_NAMESPACE:
        return parseNamespaceAliasDefinition(node);
    case T_STATIC_ASSERT:
        if (languageFeatures.cxx11)
            return parseStaticAssertDeclaration(node);
        break;
    case T_USING:
        return parseUsing(node);
    default:
        break;
    }
    return parseSimpleDeclaration(node);
}

// simple-declaration: specifiers init-declarators ";", or a function
// definition. Fails without rewinding; the caller rewinds or recovers.
bool Parser::parseSimpleDeclaration(DeclarationAST *&node, ClassSpecifierAST *declaringClass)
{
    // The first clause of «for (...)» is no function definition, even where
    // statements are read outside a function body.
    const bool forHeader = LA(0) == T_LPAREN && LA(-1) == T_FOR;
    // The Qt tags count only for members; without a class the token is left where it is.
    unsigned qtTag = 0;
    if (declaringClass && (LA() == T_Q_SIGNAL || LA() == T_Q_SLOT || LA() == T_Q_INVOKABLE))
        qtTag = consumeToken();

    SpecifierListAST *specifiers = nullptr;
    SpecifierListAST **tail = &specifiers;
    // The specifier parsers may add several nodes at once, and this moves the tail past them so
    // that the next one is not written over them.
    auto toEnd = [&tail] {
        while (*tail)
            tail = &(*tail)->next;
    };
    // Set once a type is known, after which an identifier is no longer a type but starts the
    // declarator: in «T x» the "T" is a named type and "x" ends the loop.
    bool typeSeen = false;
    // Set by an enum or class specifier that is parsed as a definition. It also lets the
    // declaration be kept further down when no comma or semicolon follows the definition.
    bool complexSeen = false;
    NameAST *namedType = nullptr;
    unsigned namedTypeStart = 0;
    // The link that holds the named type, kept so that the type can be cut off again if it turns
    // out to be the name of a constructor.
    SpecifierListAST **namedTypeLink = nullptr;
    for (;;) {
        // Tested before typeSeen, since these may also follow the type, as in «int const x».
        if (lookAtCvQualifier() || lookAtFunctionSpecifier() || lookAtStorageClassSpecifier()) {
            SimpleSpecifierAST *ast = new (pool) SimpleSpecifierAST;
            ast->specifier_token = consumeToken();
            append(tail, static_cast<SpecifierAST *>(ast));
        } else if (parseAttributeSpecifier(*tail)) {
            toEnd();
        } else if (skipComplexSpecifier()) {
        } else if (!namedType && !complexSeen && lookAtBuiltinTypeSpecifier()) {
            // Reached again after a first built-in word, so that «long const int» is read whole; a
            // named type or a definition before it closes this branch.
            if (!parseBuiltinTypeSpecifier(*tail))
                break;
            toEnd();
            typeSeen = true;
        } else if (typeSeen) {
            break;
        } else if (LA() == T_COLON_COLON || LA() == T_IDENTIFIER) {
            const unsigned start = tokenIndex;
            NameAST *name = nullptr;
            if (!parseName(name, true)) {
                rewind(start);
                break;
            }
            // A constructor: the name repeats the class («X(int)» inside X,
            // «X::X()» outside).
            const Identifier *className = nullptr;
            if (QualifiedNameAST *qualified = name->asQualifiedName()) {
                NestedNameSpecifierAST *last = nullptr;
                for (NestedNameSpecifierListAST *it = qualified->nested_name_specifier_list; it;
                     it = it->next) {
                    // For «N::X::X()» the last qualifier is "X", and the name after it is compared
                    // with that one, not with "N".
                    if (it->value)
                        last = it->value;
                }
                if (last)
                    className = identifierOfName(last->class_or_namespace_name);
            } else if (declaringClass) {
                className = identifierOfName(declaringClass->name);
            }
            // Only a "(" makes it a constructor, so «X x;» inside X still reads X as a type. The
            // test compares addresses and so relies on equal spellings sharing one Identifier. The
            // name is given back to be read as the declarator, with no type before it.
            if (LA() == T_LPAREN && className && className == identifierOfName(name)) {
                rewind(start);
                break;
            }
            NamedTypeSpecifierAST *ast = new (pool) NamedTypeSpecifierAST;
            ast->name = name;
            namedTypeLink = tail;
            append(tail, static_cast<SpecifierAST *>(ast));
            namedType = name;
            namedTypeStart = start;
            typeSeen = true;
        } else if (LA() == T_ENUM) {
            const unsigned start = tokenIndex;
            // «enum E x» is complete as an elaborated specifier. If a "{" follows, or a ":" in
            // C++11, as in «enum E : int {», it was the head of a definition: the node just made
            // is dropped and the tokens are read again by parseEnumSpecifier.
            if (!parseElaboratedTypeSpecifier(*tail) || LA() == T_LBRACE
                || (languageFeatures.cxx11 && LA() == T_COLON)) {
                rewind(start);
                *tail = nullptr;
                if (!parseEnumSpecifier(*tail)) {
                    error(start, "expected an enum specifier");
                    rewind(start);
                    break;
                }
                complexSeen = true;
            }
            toEnd();
            typeSeen = true;
        } else if (LA() == T_TYPENAME) {
            const unsigned start = tokenIndex;
            if (!parseElaboratedTypeSpecifier(*tail)) {
                error(start, "expected an elaborated type specifier");
                rewind(start);
                break;
            }
            toEnd();
            typeSeen = true;
        } else if (lookAtClassKey()) {
            const unsigned start = tokenIndex;
            // First read as a mere mention of the class, as in «struct A x»; the tokens after it
            // then show whether a definition has begun. In «class EXPORT Name {» this call takes
            // EXPORT for the class name, which leaves it in tok(0), with Name as the current token
            // and the brace second.
            const bool elaborated = parseElaboratedTypeSpecifier(*tail);
            auto bodyFollows = [this](int n) { return LA(n) == T_COLON || LA(n) == T_LBRACE; };
            // «class EXPORT Name {» and «class EXPORT1 EXPORT2 Name {» are
            // class specifiers.
            const bool exportMacro = tok(0).kind == T_IDENTIFIER && LA() == T_IDENTIFIER
                                     && (bodyFollows(2) || (LA(2) == T_IDENTIFIER && bodyFollows(3)));
            // «struct A<T> final : B {», «struct N::C final {»
            const bool finalClass = LA() == T_IDENTIFIER
                                    && tok().literal == control->finalIdentifier() && bodyFollows(2);
            // As with the enum, the tokens are read again from the class key and the first result
            // is dropped.
            if (!elaborated || bodyFollows(1) || exportMacro || finalClass) {
                rewind(start);
                *tail = nullptr;
                if (!parseClassSpecifier(*tail)) {
                    error(start, "wrong type specifier");
                    rewind(start);
                    break;
                }
                complexSeen = true;
            }
            toEnd();
            typeSeen = true;
        } else {
            break;
        }
    }

    DeclaratorAST *declarator = nullptr;
    if (LA() != T_SEMICOLON) {
        // In «X(a) : b(0) {}» the name may have been read as a type and "(a)" as a declarator in
        // parentheses, if no class was known to compare it with. A failed declarator, or a token
        // that can only follow a constructor, shows the mistake; the code then returns to the
        // name, takes it out of the specifiers and reads it again as the declarator.
        const bool maybeConstructor = LA() == T_LPAREN && namedType;
        const bool parsed = parseInitDeclarator(declarator, specifiers, declaringClass);
        // «T(x) noexcept» declares no variable either: a constructor with an
        // unnamed parameter of type x, in a member template.
        const bool constructorFollows = LA() == T_COLON
                                        || (languageFeatures.cxx11 && LA() == T_NOEXCEPT);
        if (maybeConstructor && (!parsed || constructorFollows)) {
            // The named type was the constructor's declarator.
            rewind(namedTypeStart);
            *namedTypeLink = nullptr;
            declarator = nullptr;
            if (!parseInitDeclarator(declarator, specifiers, declaringClass))
                return false;
        }
    }
    // «int;» ends here as a failure, while «class A;» and «static union { int u; };» go on with an
    // empty declarator list.
    if (!declarator
        && !allowsDeclarationWithoutDeclarator(translationUnit, specifiers, languageFeatures.cxx11)
        && !isAnonymousUnionDeclaration(translationUnit, specifiers))
        return false;

    // A function definition is looked for only when neither a comma nor a semicolon follows and no
    // class or enum was defined in the specifiers. After such a definition a missing semicolon is
    // left to the match at the end.
    if (LA() != T_COMMA && LA() != T_SEMICOLON && !complexSeen) {
        // In «for (int x : v)» the colon belongs to the loop and must not start a constructor
        // initializer, hence forHeader.
        if (!inFunctionBody && !forHeader && declarator
            && (LA() == T_COLON || LA() == T_LBRACE || LA() == T_TRY)) {
            FunctionDefinitionAST *ast = new (pool) FunctionDefinitionAST;
            ast->qt_tag_token = qtTag;
            ast->decl_specifier_list = specifiers;
            ast->declarator = declarator;
            if (LA() == T_TRY) {
                // A function try block is a body too: no definitions nested in it.
                inFunctionBody = true;
                // The initializer of a function try block comes after the "try", as in «X() try :
                // a(0) {», so the statement parser has to fill it in.
                parseTryBlockStatement(ast->function_body, &ast->ctor_initializer);
                // Cleared rather than restored, which is enough because this branch is entered
                // only while the flag is false.
                inFunctionBody = false;
                node = ast;
                return true;
            }
            if (LA() == T_COLON) {
                parseCtorInitializer(ast->ctor_initializer);
                const unsigned skipStart = tokenIndex;
                // After a broken initializer list, skips ahead to the body if there is one. The
                // error is given only when no brace is found; parseFunctionBody is called in both
                // cases.
                if (LA() != T_LBRACE && !skipToLeftBrace())
                    error(skipStart, "unexpected token `%s'", tok().spell());
            }
            parseFunctionBody(ast->function_body);
            node = ast;
            return true;
        }
        error(tokenIndex, "unexpected token `%s'", tok().spell());
        return false;
    }

    DeclaratorListAST *declarators = nullptr;
    DeclaratorListAST **declaratorTail = &declarators;
    if (declarator)
        append(declaratorTail, declarator);
    // Each further declarator of «int a, *b;» shares the same specifier list. One that fails is
    // left out, and the loop goes on if a comma follows.
    while (LA() == T_COMMA) {
        consumeToken();
        DeclaratorAST *next = nullptr;
        if (parseInitDeclarator(next, specifiers, declaringClass) && next)
            append(declaratorTail, next);
    }
    SimpleDeclarationAST *ast = new (pool) SimpleDeclarationAST;
    ast->qt_tag_token = qtTag;
    ast->decl_specifier_list = specifiers;
    ast->declarator_list = declarators;
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// function-body: a compound statement, or with skipped bodies the braces
// only.
bool Parser::parseFunctionBody(StatementAST *&node)
{
    if (!translationUnit->skipFunctionBodies()) {
        // While this is set, parseSimpleDeclaration takes no function definitions. It is cleared
        // afterwards, not restored, so the call has to come from outside a function body.
        inFunctionBody = true;
        const bool parsed = parseCompoundStatement(node);
        inFunctionBody = false;
        return parsed;
    }
    unsigned openBrace = 0;
    match(T_LBRACE, &openBrace);
    // A token index of zero means that the brace was not there.
    if (!openBrace)
        return false;
    // Jumps forward to the closing brace, so nothing inside is parsed. Zero means that no partner
    // is known; the cursor then stays after the opening brace and the match below looks for "}"
    // there. The function counts as parsed, but node is left unset.
    if (const unsigned closeBrace = translationUnit->matchingBraceIndex(openBrace))
        rewind(closeBrace);
    unsigned closeBraceToken = 0;
    match(T_RBRACE, &closeBraceToken);
    return true;
}

bool Parser::parseCtorInitializer(CtorInitializerAST *&node)
{
    if (LA() != T_COLON)
        return false;
    CtorInitializerAST *ast = new (pool) CtorInitializerAST;
    ast->colon_token = consumeToken();
    // The result is not tested: even without a valid initializer the node is returned with its
    // colon.
    parseMemInitializerList(ast->member_initializer_list);
    // The expansion of a pack of bases, as in «X(T... t) : T(t)... {»; parseMemInitializerList
    // stops in front of it when the body follows.
    if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT)
        ast->ellipsis_token = consumeToken();
    node = ast;
    return true;
}

bool Parser::parseMemInitializerList(MemInitializerListAST *&node)
{
    MemInitializerListAST **tail = &node;
    if (!parseMemInitializer(*tail))
        return false;
    // Valid because parseMemInitializer stores a list node before it returns true.
    tail = &(*tail)->next;
    while (LA() != T_LBRACE) {
        if (languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT && LA(2) == T_LBRACE)
            break;
        // Recognizes an initializer after a missing comma: «: a(1) b(2) {» gives an error at "b",
        // and both are kept.
        const bool nextInitializer = LA() == T_IDENTIFIER
                                     && (LA(2) == T_LPAREN || LA(2) == T_COLON_COLON
                                         || (languageFeatures.cxx11 && LA(2) == T_LBRACE));
        if (LA() != T_COMMA && !nextInitializer)
            break;
        if (LA() == T_COMMA)
            consumeToken();
        else
            error(tokenIndex, "expected `,'");
        // After a failure the tail stays where it is, so the next good initializer takes that
        // place in the list.
        if (parseMemInitializer(*tail))
            tail = &(*tail)->next;
        else
            error(tokenIndex, "expected a member initializer");
    }
    // Looks past the "..." that is left for parseCtorInitializer. A missing brace is reported but
    // does not undo the list.
    const int n = languageFeatures.cxx11 && LA() == T_DOT_DOT_DOT ? 2 : 1;
    if (LA(n) != T_LBRACE)
        error(tokenIndex, "expected `{'");
    return true;
}

// mem-initializer: name ("(" expressions ")" | braced-init-list); fails
// without rewinding.
bool Parser::parseMemInitializer(MemInitializerListAST *&node)
{
    NameAST *name = nullptr;
    if (!parseName(name, true))
        return false;
    // From here on the name is consumed, also when the function returns false. Braces are accepted
    // from C++11 on, so «a{1}» is an error before that.
    MemInitializerAST *ast = new (pool) MemInitializerAST;
    ast->name = name;
    if (LA() == T_LPAREN) {
        parseExpressionListParen(ast->expression);
    } else if (!languageFeatures.cxx11) {
        error(tokenIndex, "expected '('");
        return false;
    } else if (LA() == T_LBRACE) {
        parseBracedInitList(ast->expression);
    } else {
        error(tokenIndex, "expected '(' or '{'");
        return false;
    }
    // Written only on success, so a failed initializer leaves the caller's link as it was.
    node = new (pool) MemInitializerListAST(ast);
    return true;
}

bool Parser::parseMemberSpecification(DeclarationAST *&node, ClassSpecifierAST *declaringClass)
{
    switch (LA()) {
    case T_SEMICOLON:
        return parseEmptyDeclaration(node);
    case T_PRIVATE:
    case T_PROTECTED:
    case T_PUBLIC:
    case T_Q_SIGNALS:
    case T_Q_SLOTS:
        return parseAccessDeclaration(node);
    case T_STATIC_ASSERT:
        if (languageFeatures.cxx11)
            return parseStaticAssertDeclaration(node);
        break;
    case T_TEMPLATE: {
        // Carries the class over the template heads to parseDeclaration, which takes it and clears
        // it, so that a constructor template is recognized by name. The old value is put back
        // because a class within a member template can have member templates of its own.
        ClassSpecifierAST *const outer = std::exchange(m_memberTemplateClass, declaringClass);
        const bool parsed = parseTemplateDeclaration(node);
        m_memberTemplateClass = outer;
        return parsed;
    }
    case T_USING:
        return parseUsing(node);
    case T_Q_PROPERTY:
    case T_Q_PRIVATE_PROPERTY:
        return parseQtPropertyDeclaration(node);
    case T_Q_INTERFACES:
        return parseQtInterfaces(node);
    case T_Q_ENUMS:
        return parseQtEnumDeclaration(node);
    case T_Q_FLAGS:
        return parseQtFlags(node);
    case T_Q_PRIVATE_SLOT:
        return parseQtPrivateSlot(node);
    case T_Q_OBJECT:
    case T_Q_GADGET: {
        // The tag stands alone: no semicolon is asked for, and one that follows becomes an empty
        // declaration.
        QtObjectTagAST *ast = new (pool) QtObjectTagAST;
        ast->q_object_token = consumeToken();
        node = ast;
        return true;
    }
    default:
        break;
    }
    // The guide of a member class template stands in the class.
    if (parseDeductionGuide(node))
        return true;
    // With the class passed on, its constructors are told from types and the Qt tags before a
    // member are accepted.
    return parseSimpleDeclaration(node, declaringClass);
}

// access-declaration: ("public" | "protected" | "private") "slots"? ":",
// "signals" ":" or "slots" ":".
bool Parser::parseAccessDeclaration(DeclarationAST *&node)
{
    switch (LA()) {
    case T_PUBLIC:
    case T_PROTECTED:
    case T_PRIVATE:
    case T_Q_SIGNALS:
    case T_Q_SLOTS:
        break;
    default:
        return false;
    }
    AccessDeclarationAST *ast = new (pool) AccessDeclarationAST;
    // Kept before the token is consumed, since the test below needs it: "slots" may follow an
    // access keyword, as in «public slots:», but not "signals". For a plain «slots:» that word
    // itself fills access_specifier_token.
    const int kind = LA();
    ast->access_specifier_token = consumeToken();
    if (kind != T_Q_SIGNALS && LA() == T_Q_SLOTS)
        ast->slots_token = consumeToken();
    match(T_COLON, &ast->colon_token);
    node = ast;
    return true;
}

} // namespace CPlusPlus
