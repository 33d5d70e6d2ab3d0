#include "parser_p.h"

// Rules that the parser already calls but that are not written yet. Each
// answers "not recognised" and consumes nothing; a rule leaves this file when
// its real definition lands in its own parser_*.cpp.

namespace CPlusPlus {

bool Parser::parseTranslationUnit(TranslationUnitAST *&)
{
    return false;
}

bool Parser::parseDeclaration(DeclarationAST *&)
{
    return false;
}

bool Parser::parseDeclarator(DeclaratorAST *&, SpecifierListAST *, ClassSpecifierAST *)
{
    return false;
}

bool Parser::parseStatement(StatementAST *&, bool)
{
    return false;
}

bool Parser::parseCompoundStatement(StatementAST *&)
{
    return false;
}

bool Parser::parseDeclSpecifierSeq(SpecifierListAST *&, bool, bool)
{
    return false;
}

bool Parser::parsePtrOperator(PtrOperatorListAST *&)
{
    return false;
}

bool Parser::parseParameterDeclaration(ParameterDeclarationAST *&)
{
    return false;
}

bool Parser::parseTypeId(ExpressionAST *&)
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

} // namespace CPlusPlus
