#include "parser_p.h"

#include "keywords.h"
#include "translationunit.h"

// The Qt meta-object words as grammar. The lexer makes their tokens only
// with the Qt feature bits, so nothing here tests a bit: a token that
// arrives is read by its rule.

namespace CPlusPlus {

// Q_PROPERTY "(" type-id name items ")"; Q_PRIVATE_PROPERTY puts the
// private-data expression and "," before the type-id. A declaration cut off
// early gives no node but still answers true, so that the class body goes
// on after what was consumed.
bool Parser::parseQtPropertyDeclaration(DeclarationAST *&node)
{
    if (LA() != T_Q_PROPERTY && LA() != T_Q_PRIVATE_PROPERTY)
        return false;
    const bool privateProperty = LA() == T_Q_PRIVATE_PROPERTY;
    QtPropertyDeclarationAST *ast = new (pool) QtPropertyDeclarationAST;
    ast->property_specifier_token = consumeToken();
    if (LA() != T_LPAREN)
        return true;
    ast->open_paren_token = consumeToken();
    if (privateProperty) {
        if (!parsePostfixExpression(ast->expression)) {
            error(tokenIndex, "expected expression before `%s'", tok().spell());
            return true;
        }
        match(T_COMMA, &ast->comma_token);
    }
    parseTypeId(ast->type_id);

    // Keywords make names here: «Q_PROPERTY(bool default READ isDefault)».
    SimpleNameAST *name = new (pool) SimpleNameAST;
    if (LA() >= T_ALIGNAS && LA() <= T_AT_TRY)
        name->identifier_token = consumeToken();
    else
        match(T_IDENTIFIER, &name->identifier_token);
    ast->property_name = name;

    QtPropertyDeclarationItemListAST **tail = &ast->property_declaration_item_list;
    while (LA() != T_RPAREN) {
        const int attribute = peekQtPropertyAttribute();
        if (attribute == QtPropertyFinal || attribute == QtPropertyConstant) {
            QtPropertyDeclarationItemAST *item = new (pool) QtPropertyDeclarationItemAST;
            item->item_name_token = consumeToken();
            append(tail, item);
        } else if (attribute != QtPropertyNoAttribute) {
            const unsigned word = consumeToken();
            ExpressionAST *value = nullptr;
            if (parsePostfixExpression(value)) {
                QtPropertyDeclarationItemAST *item = new (pool) QtPropertyDeclarationItemAST;
                item->item_name_token = word;
                item->expression = value;
                append(tail, item);
            } else {
                error(tokenIndex, "expected expression before `%s'", tok().spell());
            }
        } else if (LA() == T_EOF_SYMBOL) {
            return true;
        } else {
            error(tokenIndex, "expected `)' before `%s'", tok().spell());
            consumeToken();
        }
    }
    ast->close_paren_token = consumeToken();
    node = ast;
    return true;
}

namespace {

// The names of Q_ENUMS and Q_FLAGS (templates allowed), which need no
// separator, up to ")", the end or a name that fails.
void parseQtNameList(Parser *parser, MemoryPool *pool, NameListAST *&list)
{
    NameListAST **tail = &list;
    while (parser->LA() != T_RPAREN && parser->LA() != T_EOF_SYMBOL) {
        NameAST *name = nullptr;
        if (!parser->parseName(name, true))
            return;
        *tail = new (pool) NameListAST(name);
        tail = &(*tail)->next;
    }
}

} // namespace

bool Parser::parseQtEnumDeclaration(DeclarationAST *&node)
{
    if (LA() != T_Q_ENUMS)
        return false;
    QtEnumDeclarationAST *ast = new (pool) QtEnumDeclarationAST;
    ast->enums_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    parseQtNameList(this, pool, ast->enumerator_list);
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

bool Parser::parseQtFlags(DeclarationAST *&node)
{
    if (LA() != T_Q_FLAGS)
        return false;
    QtFlagsDeclarationAST *ast = new (pool) QtFlagsDeclarationAST;
    ast->flags_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    parseQtNameList(this, pool, ast->flag_enums_list);
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// Q_INTERFACES "(" (name (":" name)*)* ")": each interface with the names
// after its colons as constraints.
bool Parser::parseQtInterfaces(DeclarationAST *&node)
{
    if (LA() != T_Q_INTERFACES)
        return false;
    QtInterfacesDeclarationAST *ast = new (pool) QtInterfacesDeclarationAST;
    ast->interfaces_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    QtInterfaceNameListAST **tail = &ast->interface_name_list;
    while (LA() != T_RPAREN && LA() != T_EOF_SYMBOL) {
        NameAST *name = nullptr;
        if (!parseName(name, true))
            break;
        QtInterfaceNameAST *interfaceName = new (pool) QtInterfaceNameAST;
        interfaceName->interface_name = name;
        NameListAST **constraints = &interfaceName->constraint_list;
        while (LA() == T_COLON) {
            consumeToken();
            NameAST *constraint = nullptr;
            if (!parseName(constraint, true))
                break;
            append(constraints, constraint);
        }
        append(tail, interfaceName);
    }
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// Q_PRIVATE_SLOT "(" d-pointer ("(" ")")? "," type-specifiers declarator ")".
bool Parser::parseQtPrivateSlot(DeclarationAST *&node)
{
    if (LA() != T_Q_PRIVATE_SLOT)
        return false;
    QtPrivateSlotAST *ast = new (pool) QtPrivateSlotAST;
    ast->private_slot_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    match(T_IDENTIFIER, &ast->dptr_token);
    if (LA() == T_LPAREN) {
        ast->dptr_open_paren_token = consumeToken();
        match(T_RPAREN, &ast->dptr_close_paren_token);
    }
    match(T_COMMA, &ast->comma_token);
    parseDeclSpecifierSeq(ast->type_specifier_list, true);
    parseDeclarator(ast->declarator, ast->type_specifier_list);
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

// SIGNAL "(" function-declarator ")" and SLOT likewise, as in connect calls.
bool Parser::parseQtMethod(ExpressionAST *&node)
{
    if (LA() != T_SIGNAL && LA() != T_SLOT)
        return false;
    QtMethodAST *ast = new (pool) QtMethodAST;
    ast->method_token = consumeToken();
    match(T_LPAREN, &ast->open_paren_token);
    if (!parseDeclarator(ast->declarator, nullptr))
        error(tokenIndex, "expected a function declarator before token `%s'", tok().spell());
    match(T_RPAREN, &ast->close_paren_token);
    node = ast;
    return true;
}

} // namespace CPlusPlus
