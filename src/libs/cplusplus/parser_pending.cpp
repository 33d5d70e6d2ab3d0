#include "parser_p.h"

// Rules that the parser already calls but that are not written yet. Each
// answers "not recognised" and consumes nothing; a rule leaves this file when
// its real definition lands in its own parser_*.cpp.

namespace CPlusPlus {

bool Parser::parseStatement(StatementAST *&, bool)
{
    return false;
}

bool Parser::parseCompoundStatement(StatementAST *&)
{
    return false;
}

bool Parser::parseBracedInitList(ExpressionAST *&)
{
    return false;
}

bool Parser::parseInitializerListCxx11(ExpressionListAST *&)
{
    return false;
}

bool Parser::parseInitializerClauseCxx11(ExpressionAST *&)
{
    return false;
}

bool Parser::parseInitializerClause(ExpressionAST *&)
{
    return false;
}

bool Parser::parseLambdaExpression(ExpressionAST *&)
{
    return false;
}

bool Parser::parseQtMethod(ExpressionAST *&)
{
    return false;
}

bool Parser::parseObjCExpression(ExpressionAST *&)
{
    return false;
}

bool Parser::parseTryBlockStatement(StatementAST *&, CtorInitializerAST **)
{
    return false;
}

bool Parser::parseQtPropertyDeclaration(DeclarationAST *&)
{
    return false;
}

bool Parser::parseQtEnumDeclaration(DeclarationAST *&)
{
    return false;
}

bool Parser::parseQtFlags(DeclarationAST *&)
{
    return false;
}

bool Parser::parseQtInterfaces(DeclarationAST *&)
{
    return false;
}

bool Parser::parseQtPrivateSlot(DeclarationAST *&)
{
    return false;
}

bool Parser::parseObjCClassForwardDeclaration(DeclarationAST *&)
{
    return false;
}

bool Parser::parseObjCInterface(DeclarationAST *&, SpecifierListAST *)
{
    return false;
}

bool Parser::parseObjCProtocol(DeclarationAST *&, SpecifierListAST *)
{
    return false;
}

bool Parser::parseObjCImplementation(DeclarationAST *&)
{
    return false;
}

bool Parser::parseObjCPropertyDeclaration(DeclarationAST *&, SpecifierListAST *)
{
    return false;
}

} // namespace CPlusPlus
