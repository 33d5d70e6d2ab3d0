/*
 * Reads the Objective-C constructs by recursive descent over the parser's shared token cursor,
 * building nodes in its memory pool. A rule typically looks at the current token, answers false if
 * its construct does not start there, and otherwise consumes it and hands a node out through its
 * reference parameter. Interfaces and protocols run a member loop up to "@end", while
 * implementations run a definition loop; both reach the same method prototype rule. Message
 * expressions are tried speculatively and rewind the cursor when they do not fit. Several rules
 * answer true with a null node: the input was consumed, but there is nothing to put in the tree,
 * so callers must accept that.
 */
#include "parser_p.h"

#include "keywords.h"
#include "literals.h"
#include "translationunit.h"

// The Objective-C rules: interfaces, implementations and protocols with their
// members, properties, message expressions, selectors and the @-statements.

namespace CPlusPlus {

namespace {

// The context word an identifier token stands for, ObjCQualifierNone for
// other words and tokens.
int contextWord(const Token &token)
{
    // Only an identifier that carries a literal has text to classify; the second test also
    // protects the dereference below.
    if (token.kind != T_IDENTIFIER || !token.literal)
        return ObjCQualifierNone;
    const Literal *word = token.literal;
    return classifyObjCTypeQualifier(word->chars(), int(word->size()));
}

// contextWord() also recognises property words such as copy and getter. This keeps the ones that
// may stand before a parameter or return type, so that in «(copy)» the word is left for the
// type-id.
bool isParameterQualifier(int word)
{
    switch (word) {
    case ObjCQualifierIn:
    case ObjCQualifierOut:
    case ObjCQualifierByRef:
    case ObjCQualifierInOut:
    case ObjCQualifierByCopy:
    case ObjCQualifierOneWay:
        return true;
    default:
        return false;
    }
}

// A node that holds no token (a name whose identifier was missing, an
// argument without a value) is left out: its range would be taken for one
// that ends at the first token.
template<typename T>
T *withTokens(T *node)
{
    return node && node->firstToken() ? node : nullptr;
}

// Gives null when the identifier is missing, so callers must be ready for a null name or a list
// element with a null value.
SimpleNameAST *matchSimpleName(Parser &parser, MemoryPool *pool)
{
    SimpleNameAST *name = new (pool) SimpleNameAST;
    parser.match(T_IDENTIFIER, &name->identifier_token);
    return withTokens(name);
}

// Appends a name for each further «, identifier».
void matchMoreSimpleNames(Parser &parser, MemoryPool *pool, NameListAST **tail)
{
    // The caller's list may already hold names, as in parseObjCProtocol(), so go to its end first;
    // writing at the head would drop them.
    while (*tail)
        tail = &(*tail)->next;
    while (parser.LA() == T_COMMA) {
        // A comma always adds an element, even when no identifier follows it; the element's value
        // is then null.
        parser.consumeToken();
        *tail = new (pool) NameListAST(matchSimpleName(parser, pool));
        tail = &(*tail)->next;
    }
}

// identifier { "," identifier }
NameListAST *matchSimpleNames(Parser &parser, MemoryPool *pool)
{
    NameListAST *list = new (pool) NameListAST(matchSimpleName(parser, pool));
    matchMoreSimpleNames(parser, pool, &list);
    return list;
}

// Appends the GNU attribute specifiers that follow.
void parseGnuAttributes(Parser &parser, SpecifierListAST **tail)
{
    // Move to the empty link at the end, so that the specifier rule writes behind the attributes
    // already there.
    while (*tail)
        tail = &(*tail)->next;
    while (parser.parseGnuAttributeSpecifier(*tail)) {
        // One successful call may have linked more than one node, so walk to the end again instead
        // of taking a single step.
        while (*tail)
            tail = &(*tail)->next;
    }
}

// Leading GNU attributes, read unless the caller has them, then `kind`: false
// (and back where it started) when `kind` does not follow.
bool attributesBefore(Parser &parser, int kind, SpecifierListAST **attributes)
{
    // Two kinds of caller meet here. One has consumed the attributes already and passes them in,
    // so the cursor should be on the keyword; the other passes null and stands before the
    // attributes, if there are any.
    const unsigned start = parser.cursor();
    const bool given = *attributes;
    if (!given)
        parseGnuAttributes(parser, attributes);
    if (parser.LA() == kind)
        return true;
    // Attributes read here are forgotten together with the rewind, so that another rule can read
    // them again from the start. Attributes that were passed in belong to the caller and stay.
    if (!given)
        *attributes = nullptr;
    parser.rewind(start);
    return false;
}

// Interface members up to the first that fails, then "@end".
void parseMembersToEnd(Parser &parser, MemoryPool *pool, DeclarationListAST **tail,
                       unsigned *endToken)
{
    // The member is set back to null for each round because some members, such as ";" or
    // "@optional", succeed without setting it. Otherwise the previous declaration would be linked
    // a second time. Such a member leaves a list element with a null value.
    for (DeclarationAST *member = nullptr; parser.parseObjCInterfaceMemberDeclaration(member);
         member = nullptr) {
        *tail = new (pool) DeclarationListAST(member);
        tail = &(*tail)->next;
    }
    // The loop also stops at a member that cannot be parsed. Nothing is skipped in that case, so
    // the match then meets that token instead of "@end".
    parser.match(T_AT_END, endToken);
}

// Wraps a single argument as a whole selector. It gives null if the argument holds no token, as
// for «getter=» without a name, so users of the result must allow for a missing selector.
ObjCSelectorAST *selectorOf(MemoryPool *pool, ObjCSelectorArgumentAST *argument)
{
    if (!withTokens(argument))
        return nullptr;
    ObjCSelectorAST *selector = new (pool) ObjCSelectorAST;
    selector->selector_argument_list = new (pool) ObjCSelectorArgumentListAST(argument);
    return selector;
}

} // namespace

// objc-class-forward-declaration: "@class" identifier-list ";"
bool Parser::parseObjCClassForwardDeclaration(DeclarationAST *&node)
{
    if (LA() != T_AT_CLASS)
        return false;
    ObjCClassForwardDeclarationAST *ast = new (pool) ObjCClassForwardDeclarationAST;
    ast->class_token = consumeToken();
    ast->identifier_list = matchSimpleNames(*this, pool);
    match(T_SEMICOLON, &ast->semicolon_token);
    node = ast;
    return true;
}

// objc-interface: attributes? "@interface" identifier
//     ( "(" identifier? ")" protocol-refs? | (":" identifier)? protocol-refs? ivars? )
//     interface-members "@end"
bool Parser::parseObjCInterface(DeclarationAST *&node, SpecifierListAST *attributes)
{
    if (!attributesBefore(*this, T_AT_INTERFACE, &attributes))
        return false;
    // Implementations use the same node type; which of interface_token and implementation_token is
    // set tells the two apart.
    ObjCClassDeclarationAST *ast = new (pool) ObjCClassDeclarationAST;
    ast->attribute_list = attributes;
    ast->interface_token = consumeToken();
    ast->class_name = matchSimpleName(*this, pool);
    if (LA() == T_LPAREN) {
        // This is only a report: the attributes stay on the node and the category is parsed as
        // usual.
        if (attributes)
            error(attributes->firstToken(), "invalid attributes for category interface declaration");
        match(T_LPAREN, &ast->open_paren_token);
        // The name is optional here, so «@interface Foo ()» is accepted without an error. It has
        // its parentheses set and category_name null, which distinguishes it from both a plain
        // class and a named category.
        if (LA() == T_IDENTIFIER) {
            SimpleNameAST *category = new (pool) SimpleNameAST;
            category->identifier_token = consumeToken();
            ast->category_name = category;
        }
        match(T_RPAREN, &ast->close_paren_token);
        parseObjCProtocolRefs(ast->protocol_refs);
    } else {
        // Superclass and instance variables are read only in this branch. The order is fixed:
        // colon and superclass, then "<...>", then "{...}".
        if (LA() == T_COLON) {
            ast->colon_token = consumeToken();
            ast->superclass = matchSimpleName(*this, pool);
        }
        parseObjCProtocolRefs(ast->protocol_refs);
        parseObjCClassInstanceVariables(ast->instance_variables);
    }
    parseMembersToEnd(*this, pool, &ast->member_declaration_list, &ast->end_token);
    node = ast;
    return true;
}

// objc-protocol: attributes? "@protocol" identifier protocol-refs? members "@end"
//              | attributes? "@protocol" identifier-list ";"
bool Parser::parseObjCProtocol(DeclarationAST *&node, SpecifierListAST *attributes)
{
    if (!attributesBefore(*this, T_AT_PROTOCOL, &attributes))
        return false;
    // Kept in a local because the node type is not known until the token after the first name has
    // been seen.
    const unsigned protocolToken = consumeToken();
    SimpleNameAST *name = matchSimpleName(*this, pool);

    // The token after the first name decides. «@protocol A;» and «@protocol A, B;» are forward
    // declarations, while «@protocol A <B>» or a member after the name starts a full declaration
    // that runs to "@end".
    if (LA() == T_COMMA || LA() == T_SEMICOLON) {
        ObjCProtocolForwardDeclarationAST *ast = new (pool) ObjCProtocolForwardDeclarationAST;
        ast->attribute_list = attributes;
        ast->protocol_token = protocolToken;
        // The first name has been consumed already, so it starts the list and only the names after
        // commas are still to be read.
        ast->identifier_list = new (pool) NameListAST(name);
        matchMoreSimpleNames(*this, pool, &ast->identifier_list);
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
        return true;
    }

    ObjCProtocolDeclarationAST *ast = new (pool) ObjCProtocolDeclarationAST;
    ast->attribute_list = attributes;
    ast->protocol_token = protocolToken;
    ast->name = name;
    parseObjCProtocolRefs(ast->protocol_refs);
    parseMembersToEnd(*this, pool, &ast->member_declaration_list, &ast->end_token);
    node = ast;
    return true;
}

// objc-implementation: "@implementation" identifier
//     ( "(" identifier ")" | (":" identifier)? ivars? ) method-definitions "@end"
bool Parser::parseObjCImplementation(DeclarationAST *&node)
{
    if (LA() != T_AT_IMPLEMENTATION)
        return false;
    ObjCClassDeclarationAST *ast = new (pool) ObjCClassDeclarationAST;
    ast->implementation_token = consumeToken();
    ast->class_name = matchSimpleName(*this, pool);
    if (LA() == T_LPAREN) {
        match(T_LPAREN, &ast->open_paren_token);
        // Unlike in an interface, the category name is required between the parentheses.
        ast->category_name = matchSimpleName(*this, pool);
        match(T_RPAREN, &ast->close_paren_token);
    } else {
        if (LA() == T_COLON) {
            ast->colon_token = consumeToken();
            ast->superclass = matchSimpleName(*this, pool);
        }
        parseObjCClassInstanceVariables(ast->instance_variables);
    }
    // The list rule stops only at "@end" or at the end of input, so this match can miss only when
    // the input ran out.
    parseObjCMethodDefinitionList(ast->member_declaration_list);
    match(T_AT_END, &ast->end_token);
    node = ast;
    return true;
}

// objc-interface-member: method-prototype ";" | ";" | "@optional" | "@required"
//                      | property | simple-declaration
// Fails at "@end", which ends the member list.
bool Parser::parseObjCInterfaceMemberDeclaration(DeclarationAST *&node)
{
    switch (LA()) {
    case T_MINUS:
    case T_PLUS: {
        ObjCMethodPrototypeAST *prototype = nullptr;
        // The prototype rule succeeds on every "-" or "+", even without a selector, so an
        // incomplete method still becomes a member.
        if (!parseObjCMethodPrototype(prototype))
            return false;
        ObjCMethodDeclarationAST *ast = new (pool) ObjCMethodDeclarationAST;
        ast->method_prototype = prototype;
        match(T_SEMICOLON, &ast->semicolon_token);
        node = ast;
        return true;
    }
    case T_AT_END:
        return false;
    case T_SEMICOLON:
    case T_AT_OPTIONAL:
    case T_AT_REQUIRED:
        // The node stays null, and the tree does not record which methods come after "@optional"
        // or "@required".
        consumeToken();
        return true;
    case T_AT_PROPERTY:
        return parseObjCPropertyDeclaration(node);
    default: {
        // A failed declaration may have moved the cursor. Going back lets the caller's match for
        // "@end" look at the token where the member started.
        const unsigned start = tokenIndex;
        if (parseSimpleDeclaration(node))
            return true;
        rewind(start);
        return false;
    }
    }
}

// objc-instance-variables: "{" { visibility | simple-declaration } "}"
// Fails where no "{" is current: a class without instance variables.
bool Parser::parseObjCClassInstanceVariables(ObjCInstanceVariablesDeclarationAST *&node)
{
    if (LA() != T_LBRACE)
        return false;
    ObjCInstanceVariablesDeclarationAST *ast = new (pool) ObjCInstanceVariablesDeclarationAST;
    match(T_LBRACE, &ast->open_brace_token);
    DeclarationListAST **tail = &ast->instance_variable_list;
    while (LA() != T_EOF_SYMBOL && LA() != T_RBRACE) {
        const unsigned start = tokenIndex;
        // The element is linked before its value is parsed, and stays in the list with whatever
        // the rule left in it. Readers of the list must therefore allow for a null value.
        DeclarationListAST *element = new (pool) DeclarationListAST(nullptr);
        *tail = element;
        tail = &element->next;
        parseObjCInstanceVariableDeclaration(element->value);
        // Each round has to consume something or the loop would not end. A declaration that fails
        // after consuming tokens is not rewound; the next round goes on from where it stopped.
        if (tokenIndex == start) {
            error(tokenIndex, "skip stray token `%s'", tok().spell());
            consumeToken();
        }
    }
    match(T_RBRACE, &ast->close_brace_token);
    node = ast;
    return true;
}

// objc-instance-variable: "@package" | "@private" | "@protected" | "@public"
//                       | simple-declaration
bool Parser::parseObjCInstanceVariableDeclaration(DeclarationAST *&node)
{
    switch (LA()) {
    case T_AT_PACKAGE:
    case T_AT_PRIVATE:
    case T_AT_PROTECTED:
    case T_AT_PUBLIC: {
        // The label is an element of its own among the variables. Its position in the list is what
        // shows which variables come after it, so the order must be kept.
        ObjCVisibilityDeclarationAST *ast = new (pool) ObjCVisibilityDeclarationAST;
        ast->visibility_token = consumeToken();
        node = ast;
        return true;
    }
    default:
        return parseSimpleDeclaration(node);
    }
}

// objc-method-definitions: { method-definition | ";" | "@dynamic" names ";"
//     | "@synthesize" properties ";" | linkage | block-declaration } up to "@end"
bool Parser::parseObjCMethodDefinitionList(DeclarationListAST *&node)
{
    DeclarationListAST **tail = &node;
    while (LA() != T_EOF_SYMBOL && LA() != T_AT_END) {
        const unsigned start = tokenIndex;
        DeclarationAST *declaration = nullptr;
        switch (LA()) {
        case T_MINUS:
        case T_PLUS:
            // The result can be ignored: on "-" or "+" the rule always succeeds and consumes at
            // least that sign.
            parseObjCMethodDefinition(declaration);
            break;
        case T_SEMICOLON:
            consumeToken();
            break;
        case T_AT_DYNAMIC: {
            ObjCDynamicPropertiesDeclarationAST *ast = new (pool) ObjCDynamicPropertiesDeclarationAST;
            ast->dynamic_token = consumeToken();
            ast->property_identifier_list = matchSimpleNames(*this, pool);
            match(T_SEMICOLON, &ast->semicolon_token);
            declaration = ast;
            break;
        }
        case T_AT_SYNTHESIZE: {
            ObjCSynthesizedPropertiesDeclarationAST *ast
                = new (pool) ObjCSynthesizedPropertiesDeclarationAST;
            ast->synthesize_token = consumeToken();
            ObjCSynthesizedPropertyListAST **properties = &ast->property_identifier_list;
            // «@synthesize a, b = _b;» gives two elements: a without an alias, and b with
            // assign_token and the alias _b. A comma leads to one more round, so an identifier is
            // required after it.
            for (;;) {
                ObjCSynthesizedPropertyAST *property = new (pool) ObjCSynthesizedPropertyAST;
                match(T_IDENTIFIER, &property->property_identifier_token);
                if (LA() == T_EQUAL) {
                    property->assign_token = consumeToken();
                    match(T_IDENTIFIER, &property->alias_identifier_token);
                }
                append(properties, withTokens(property));
                if (LA() != T_COMMA)
                    break;
                consumeToken();
            }
            match(T_SEMICOLON, &ast->semicolon_token);
            declaration = ast;
            break;
        }
        case T_EXTERN:
            // Only «extern "C"» and the like, with a string as the second token, are linkage
            // declarations. Any other extern is left to the block declaration rule below.
            if (LA(2) == T_STRING_LITERAL) {
                parseDeclaration(declaration);
                break;
            }
            Q_FALLTHROUGH();
        default:
            if (!parseBlockDeclaration(declaration)) {
                // Discard what the failed rule built and return to its first token. The error then
                // names that token, and only that one is skipped; the next round tries again right
                // after it.
                declaration = nullptr;
                rewind(start);
                error(tokenIndex, "skip token `%s'", tok().spell());
                consumeToken();
            }
            break;
        }
        // A round that took nothing would hold the loop in place.
        if (tokenIndex == start)
            consumeToken();
        // A lone ";" or a skipped token adds no element here, unlike in the member list of an
        // interface.
        if (declaration)
            append(tail, declaration);
    }
    return true;
}

// objc-method-definition: method-prototype ";"? function-body
bool Parser::parseObjCMethodDefinition(DeclarationAST *&node)
{
    ObjCMethodPrototypeAST *prototype = nullptr;
    if (!parseObjCMethodPrototype(prototype))
        return false;
    ObjCMethodDeclarationAST *ast = new (pool) ObjCMethodDeclarationAST;
    ast->method_prototype = prototype;
    // A ";" between prototype and body is accepted and recorded, so «- (void)run; { }» is still
    // one definition.
    if (LA() == T_SEMICOLON)
        ast->semicolon_token = consumeToken();
    parseFunctionBody(ast->function_body);
    node = ast;
    return true;
}

// objc-method-prototype: ("-" | "+") type-name? selector attributes?
bool Parser::parseObjCMethodPrototype(ObjCMethodPrototypeAST *&node)
{
    if (LA() != T_MINUS && LA() != T_PLUS)
        return false;
    ObjCMethodPrototypeAST *ast = new (pool) ObjCMethodPrototypeAST;
    ast->method_type_token = consumeToken();
    // The type is optional, so a false answer is no error: type_name stays null and the selector
    // comes next.
    parseObjCTypeName(ast->type_name);

    // Two tokens of lookahead separate the forms. In «- add:(int)a» the name is followed by a
    // colon, so keywords with parameters are read; in «- count» it is not, so the name is the
    // whole selector. A bare ":" also starts a keyword, one without a name.
    if (LA() == T_COLON || (lookAtObjCSelectorName() && LA(2) == T_COLON)) {
        ObjCSelectorAST *selector = new (pool) ObjCSelectorAST;
        ObjCSelectorArgumentListAST **selectorTail = &selector->selector_argument_list;
        ObjCMessageArgumentDeclarationListAST **argumentTail = &ast->argument_list;
        ObjCSelectorArgumentAST *argument = nullptr;
        ObjCMessageArgumentDeclarationAST *declaration = nullptr;
        while (parseObjCKeywordDeclaration(argument, declaration)) {
            // The two lists grow in step, one element for each keyword. «- add:(int)a to:(int)b»
            // gives the selector parts add: and to: beside the parameters a and b, so a parameter
            // can be found by the position of its keyword.
            append(selectorTail, argument);
            append(argumentTail, withTokens(declaration));
            // Both are set back to null so that no round starts out with the nodes of the one
            // before.
            argument = nullptr;
            declaration = nullptr;
        }
        ast->selector = selector;
        // C-style parameters after the keywords are read and dropped.
        while (LA() == T_COMMA) {
            consumeToken();
            // The ellipsis ends the parameters, so a comma after it is not read here.
            if (LA() == T_DOT_DOT_DOT) {
                ast->ellipsis_token = consumeToken();
                break;
            }
            ParameterDeclarationAST *parameter = nullptr;
            parseParameterDeclaration(parameter);
        }
    } else if (lookAtObjCSelectorName()) {
        ObjCSelectorArgumentAST *argument = new (pool) ObjCSelectorArgumentAST;
        argument->name_token = consumeToken();
        ast->selector = selectorOf(pool, argument);
    } else {
        // Parsing goes on with selector left null, and the rule still succeeds. The sign has been
        // consumed by now, so callers make progress.
        error(tokenIndex, "expected a selector");
    }

    parseGnuAttributes(*this, &ast->attribute_list);
    node = ast;
    return true;
}

// objc-keyword-declaration: selector-name? ":" type-name? attributes? identifier
bool Parser::parseObjCKeywordDeclaration(ObjCSelectorArgumentAST *&argument,
                                         ObjCMessageArgumentDeclarationAST *&node)
{
    // This test ends the caller's loop: at ",", ";", "{" or a name without a colon nothing is
    // consumed.
    if (LA() != T_COLON && !(lookAtObjCSelectorName() && LA(2) == T_COLON))
        return false;
    argument = new (pool) ObjCSelectorArgumentAST;
    // The name may be absent after any keyword. In «- move:(int)x :(int)y» the second part has a
    // colon_token but no name_token.
    if (LA() != T_COLON)
        argument->name_token = consumeToken();
    match(T_COLON, &argument->colon_token);

    node = new (pool) ObjCMessageArgumentDeclarationAST;
    parseObjCTypeName(node->type_name);
    parseGnuAttributes(*this, &node->attribute_list);
    node->param_name = matchSimpleName(*this, pool);
    return true;
}

// objc-type-name: "(" parameter-qualifier? type-id ")"
bool Parser::parseObjCTypeName(ObjCTypeNameAST *&node)
{
    // Callers use this for optional types as well, so a missing "(" is not reported here.
    if (LA() != T_LPAREN)
        return false;
    ObjCTypeNameAST *ast = new (pool) ObjCTypeNameAST;
    match(T_LPAREN, &ast->open_paren_token);
    // These words are ordinary identifiers to the lexer and have a meaning only at this position,
    // hence the check of the word's text rather than of a token kind.
    if (isParameterQualifier(contextWord(tok())))
        ast->type_qualifier_token = consumeToken();
    parseTypeId(ast->type_id);
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// objc-property: attributes? "@property" ("(" property-attributes ")")? simple-declaration
bool Parser::parseObjCPropertyDeclaration(DeclarationAST *&node, SpecifierListAST *attributes)
{
    // Attributes are not read here: a caller that has consumed some passes them in, otherwise the
    // cursor must be on the keyword itself.
    if (LA() != T_AT_PROPERTY)
        return false;
    ObjCPropertyDeclarationAST *ast = new (pool) ObjCPropertyDeclarationAST;
    ast->attribute_list = attributes;
    ast->property_token = consumeToken();
    if (LA() == T_LPAREN) {
        match(T_LPAREN, &ast->open_paren_token);
        ObjCPropertyAttributeAST *attribute = nullptr;
        // If the first attribute fails, the list stays empty without a message from here, so
        // «@property () int x;» passes. An unknown word is left unconsumed and is then met by the
        // match for ")".
        if (parseObjCPropertyAttribute(attribute)) {
            ObjCPropertyAttributeListAST **tail = &ast->property_attribute_list;
            append(tail, attribute);
            while (LA() == T_COMMA) {
                consumeToken();
                // Linked before the attribute is parsed, so the element remains in the list even
                // if the word turns out not to be an attribute.
                ObjCPropertyAttributeListAST *element
                    = new (pool) ObjCPropertyAttributeListAST(nullptr);
                *tail = element;
                tail = &element->next;
                if (!parseObjCPropertyAttribute(element->value)) {
                    error(tokenIndex, "expected token `%s' got `%s'", "<identifier>", tok().spell());
                    break;
                }
            }
        }
        match(T_RPAREN, &ast->close_paren_token);
    }
    if (parseSimpleDeclaration(ast->simple_declaration)) {
        node = ast;
    } else {
        // No node is handed out, but the rule still answers true: "@property" has been consumed,
        // and a false answer would end the caller's member loop early.
        ast->simple_declaration = nullptr;
        error(tokenIndex, "expected a simple declaration");
    }
    return true;
}

// objc-property-attribute: copy | assign | retain | readonly | nonatomic
//     | readwrite | "getter" "=" identifier | "setter" "=" identifier ":"
// The node is handed out before the word is checked.
bool Parser::parseObjCPropertyAttribute(ObjCPropertyAttributeAST *&node)
{
    if (LA() != T_IDENTIFIER)
        return false;
    node = new (pool) ObjCPropertyAttributeAST;
    // Saved now because tok() refers to another token once the word is consumed, and the setter
    // test further down still needs it.
    const int word = contextWord(tok());
    switch (word) {
    case ObjCQualifierCopy:
    case ObjCQualifierAssign:
    case ObjCQualifierRetain:
    case ObjCQualifierReadOnly:
    case ObjCQualifierNonAtomic:
    case ObjCQualifierReadWrite:
        node->attribute_identifier_token = consumeToken();
        return true;
    case ObjCQualifierGetter:
    case ObjCQualifierSetter: {
        node->attribute_identifier_token = consumeToken();
        match(T_EQUAL, &node->assign_token);
        ObjCSelectorArgumentAST *argument = new (pool) ObjCSelectorArgumentAST;
        match(T_IDENTIFIER, &argument->name_token);
        // A setter takes one argument, so its selector ends in a colon: «setter=setName:» against
        // «getter=isNamed».
        if (word == ObjCQualifierSetter)
            match(T_COLON, &argument->colon_token);
        node->method_selector = selectorOf(pool, argument);
        return true;
    }
    default:
        return false;
    }
}

// objc-protocol-refs: "<" identifier-list ">"
bool Parser::parseObjCProtocolRefs(ObjCProtocolRefsAST *&node)
{
    // No "<" simply means that no protocols are listed: the reference stays null and nothing is
    // consumed.
    if (LA() != T_LESS)
        return false;
    ObjCProtocolRefsAST *ast = new (pool) ObjCProtocolRefsAST;
    match(T_LESS, &ast->less_token);
    ast->identifier_list = matchSimpleNames(*this, pool);
    match(T_GREATER, &ast->greater_token);
    node = ast;
    return true;
}

// objc-expression: @-strings | message-expression | "@encode" type-name
//     | "@protocol" "(" identifier ")" | selector-expression
bool Parser::parseObjCExpression(ExpressionAST *&node)
{
    switch (LA()) {
    case T_AT_STRING_LITERAL:
        return parseObjCStringLiteral(node);
    case T_LBRACKET:
        return parseObjCMessageExpression(node);
    case T_AT_ENCODE: {
        ObjCEncodeExpressionAST *ast = new (pool) ObjCEncodeExpressionAST;
        ast->encode_token = consumeToken();
        // The result is not checked. Without a "(" the expression is still made, with type_name
        // null.
        parseObjCTypeName(ast->type_name);
        node = ast;
        return true;
    }
    // In an expression "@protocol" names a protocol in parentheses. The declarations that start
    // with the same token are read by parseObjCProtocol().
    case T_AT_PROTOCOL: {
        ObjCProtocolExpressionAST *ast = new (pool) ObjCProtocolExpressionAST;
        ast->protocol_token = consumeToken();
        match(T_LPAREN, &ast->open_paren_token);
        match(T_IDENTIFIER, &ast->identifier_token);
        match(T_RPAREN, &ast->close_paren_token);
        node = ast;
        return true;
    }
    case T_AT_SELECTOR:
        return parseObjCSelectorExpression(node);
    default:
        return false;
    }
}

// objc-message-expression: "[" receiver message-arguments "]"
bool Parser::parseObjCMessageExpression(ExpressionAST *&node)
{
    if (LA() != T_LBRACKET)
        return false;
    // A "[" does not prove that a message follows, so the position is kept. When receiver or
    // arguments do not fit, the cursor goes back to the bracket and the caller may try another
    // rule; nodes made on the way are simply left in the pool.
    const unsigned start = tokenIndex;
    const unsigned openBracket = consumeToken();
    ExpressionAST *receiver = nullptr;
    ObjCSelectorAST *selector = nullptr;
    ObjCMessageArgumentListAST *arguments = nullptr;
    if (parseExpression(receiver) && parseObjCMessageArguments(selector, arguments)) {
        ObjCMessageExpressionAST *ast = new (pool) ObjCMessageExpressionAST;
        ast->open_bracket_token = openBracket;
        ast->receiver_expression = receiver;
        ast->selector = selector;
        ast->argument_list = arguments;
        match(T_RBRACKET, &ast->close_bracket_token);
        node = ast;
        return true;
    }
    rewind(start);
    return false;
}

// message-arguments: selector-name | keyword-argument { keyword-argument } { "," expression }
bool Parser::parseObjCMessageArguments(ObjCSelectorAST *&selector,
                                       ObjCMessageArgumentListAST *&arguments)
{
    // A receiver alone, as in «[x]», is not a message; failing here makes the caller rewind.
    if (LA() == T_RBRACKET)
        return false;
    unsigned start = tokenIndex;
    ObjCSelectorArgumentAST *selectorArgument = nullptr;
    ObjCMessageArgumentAST *argument = nullptr;
    if (!parseObjCKeywordArgument(selectorArgument, argument)) {
        // The keyword rule may have consumed a name before it found no colon. For «[x count]» it
        // takes count, sees "]" and fails; after the rewind count is read again as a selector
        // without arguments.
        rewind(start);
        if (!lookAtObjCSelectorName())
            return false;
        ObjCSelectorArgumentAST *name = new (pool) ObjCSelectorArgumentAST;
        name->name_token = consumeToken();
        selector = selectorOf(pool, name);
        return true;
    }

    selector = new (pool) ObjCSelectorAST;
    ObjCSelectorArgumentListAST **selectorTail = &selector->selector_argument_list;
    ObjCMessageArgumentListAST **argumentTail = &arguments;
    ObjCMessageArgumentAST *last = nullptr;
    do {
        append(selectorTail, selectorArgument);
        append(argumentTail, argument);
        // Remembers the final keyword's argument for the comma loop below. The do loop runs at
        // least once, so it is set by then.
        last = argument;
        selectorArgument = nullptr;
        argument = nullptr;
        start = tokenIndex;
    } while (parseObjCKeywordArgument(selectorArgument, argument));
    // The attempt that ended the loop may have consumed a name. In «[x a:1 b]» it took b, which
    // must be current again so that the match for "]" sees it.
    rewind(start);

    // Variadic arguments: «[s format:f, a, b]».
    while (LA() == T_COMMA) {
        // The extra values are folded into the last argument as comma expressions nested to the
        // left: f, a, b becomes ((f , a) , b). The argument list thus keeps one element for each
        // keyword.
        BinaryExpressionAST *comma = new (pool) BinaryExpressionAST;
        comma->left_expression = last->parameter_value_expression;
        comma->operator_token = consumeToken();
        parseAssignmentExpression(comma->right_expression);
        last->parameter_value_expression = comma;
    }
    // Arguments without a value are dropped only now, because the comma loop may still have given
    // the last one its tokens. The list elements stay, so positions still agree with the selector.
    for (ObjCMessageArgumentListAST *it = arguments; it; it = it->next)
        it->value = withTokens(it->value);
    return true;
}

// keyword-argument: selector-name ":" assignment-expression
// Fails with the name consumed; the caller rewinds.
bool Parser::parseObjCKeywordArgument(ObjCSelectorArgumentAST *&selectorArgument,
                                      ObjCMessageArgumentAST *&argument)
{
    if (!lookAtObjCSelectorName())
        return false;
    // Consumed before the colon is checked; the token index is needed for the node only if the
    // colon is there.
    const unsigned name = consumeToken();
    if (LA() != T_COLON)
        return false;
    selectorArgument = new (pool) ObjCSelectorArgumentAST;
    selectorArgument->name_token = name;
    selectorArgument->colon_token = consumeToken();

    argument = new (pool) ObjCMessageArgumentAST;
    // The position just after the colon, so that the value can be read a second time without
    // repeating the selector part.
    const unsigned valueStart = tokenIndex;
    ExpressionAST *&value = argument->parameter_value_expression;
    parseAssignmentExpression(value);
    // In «[x a:(T)b c:d]» the cast took the next keyword as its operand.
    if (LA() == T_COLON && value && value->asCastExpression()) {
        // In «[x a:(b) c:d]» the first attempt reads «(b) c» as a cast and stops at the colon.
        // Reading again as a unary expression, which does not include casts, takes only «(b)» and
        // leaves c to be the next keyword.
        rewind(valueStart);
        value = nullptr;
        parseUnaryExpression(value);
    }
    return true;
}

// selector-expression: "@selector" "(" identifier { identifier? ":" } ")"
bool Parser::parseObjCSelectorExpression(ExpressionAST *&node)
{
    if (LA() != T_AT_SELECTOR)
        return false;
    ObjCSelectorExpressionAST *ast = new (pool) ObjCSelectorExpressionAST;
    ast->selector_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    ObjCSelectorArgumentAST *first = new (pool) ObjCSelectorArgumentAST;
    match(T_IDENTIFIER, &first->name_token);
    if (LA() == T_COLON)
        first->colon_token = consumeToken();
    ObjCSelectorAST *selector = selectorOf(pool, first);
    // Only a first part with a colon can have more parts. «@selector(a:b:)» gives a: from above
    // and b: from the loop; «@selector(count)» skips the loop.
    if (first->colon_token) {
        // The list already holds the first part, so the others are linked behind it.
        ObjCSelectorArgumentListAST **tail = &selector->selector_argument_list->next;
        while (LA() == T_IDENTIFIER && LA(2) == T_COLON) {
            ObjCSelectorArgumentAST *argument = new (pool) ObjCSelectorArgumentAST;
            argument->name_token = consumeToken();
            argument->colon_token = consumeToken();
            append(tail, argument);
        }
    }
    ast->selector = selector;
    // A last word without its colon, as b in «@selector(a:b)». The error is placed at the ")",
    // where the colon is missing, but names the word. The word is then consumed so that the ")"
    // still matches; it does not become part of the selector.
    if (LA() == T_IDENTIFIER && LA(2) == T_RPAREN) {
        error(tokenIndex + 1, "missing ':' after '%s'", tok().spell());
        consumeToken();
    }
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// A run of adjacent @-strings, linked through `next`.
bool Parser::parseObjCStringLiteral(ExpressionAST *&node)
{
    if (LA() != T_AT_STRING_LITERAL)
        return false;
    StringLiteralAST *first = nullptr;
    // The check above ensures at least one round, so the node handed out is not null. «@"a" @"b"»
    // gives the node for the first string, whose next is the second.
    for (StringLiteralAST **tail = &first; LA() == T_AT_STRING_LITERAL; tail = &(*tail)->next) {
        *tail = new (pool) StringLiteralAST;
        (*tail)->literal_token = consumeToken();
    }
    node = first;
    return true;
}

// objc-statement: "@synchronized" "(" expression ")" statement
//     | "@throw" expression ";"
//     | "@try" compound { "@catch" "(" ("..." | parameter) ")" compound }
//       ("@finally" compound)?
// Only @synchronized makes a node; the others are read and dropped.
bool Parser::parseObjCStatement(StatementAST *&node)
{
    // Without the language feature nothing is consumed, whatever the token.
    if (!languageFeatures.objectiveC)
        return false;
    switch (LA()) {
    case T_AT_SYNCHRONIZED: {
        ObjCSynchronizedStatementAST *ast = new (pool) ObjCSynchronizedStatementAST;
        ast->synchronized_token = consumeToken();
        match(T_LPAREN, &ast->open_paren_token);
        parseExpression(ast->synchronized_object);
        match(T_RPAREN, &ast->close_paren_token);
        parseStatement(ast->statement);
        node = ast;
        return true;
    }
    case T_AT_THROW: {
        consumeToken();
        ExpressionAST *expression = nullptr;
        parseExpression(expression);
        // The token index is not kept; the variable only gives the match somewhere to write.
        unsigned semicolon = 0;
        match(T_SEMICOLON, &semicolon);
        // True with the node untouched: the statement was consumed, so callers must not take a
        // null node for a failure.
        return true;
    }
    case T_AT_TRY: {
        consumeToken();
        // One variable serves every block of the statement. Each result is overwritten or dropped,
        // since no node is made for "@try".
        StatementAST *block = nullptr;
        parseCompoundStatement(block);
        // Any number of handlers is read, including none, and a "@try" with neither handler nor
        // "@finally" is accepted without a message.
        while (LA() == T_AT_CATCH) {
            consumeToken();
            unsigned token = 0;
            match(T_LPAREN, &token);
            if (LA() == T_DOT_DOT_DOT) {
                consumeToken();
            } else {
                ParameterDeclarationAST *parameter = nullptr;
                parseParameterDeclaration(parameter);
            }
            // A missing ")" is reported without skipping anything, and the handler's block is then
            // tried at the same token.
            if (LA() == T_RPAREN)
                consumeToken();
            else
                error(tokenIndex, "expected token `%s' got `%s'", ")", tok().spell());
            parseCompoundStatement(block);
        }
        // Checked once and after the handlers, so a "@catch" that follows "@finally" is not part
        // of this statement.
        if (LA() == T_AT_FINALLY) {
            consumeToken();
            parseCompoundStatement(block);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace CPlusPlus
