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

bool Parser::parseBlockDeclaration(DeclarationAST *&)
{
    return false;
}

bool Parser::parseSimpleDeclaration(DeclarationAST *&, ClassSpecifierAST *)
{
    return false;
}

bool Parser::parseCtorInitializer(CtorInitializerAST *&)
{
    return false;
}

bool Parser::parseGnuAttributeSpecifier(SpecifierListAST *&)
{
    return false;
}

bool Parser::parseDeclaratorOrAbstractDeclarator(DeclaratorAST *&, SpecifierListAST *)
{
    return false;
}

bool Parser::parseParameterDeclarationClause(ParameterDeclarationClauseAST *&)
{
    return false;
}

bool Parser::parseExceptionSpecification(ExceptionSpecificationAST *&)
{
    return false;
}

bool Parser::parseTrailingReturnType(TrailingReturnTypeAST *&)
{
    return false;
}

bool Parser::parseInitDeclarator(DeclaratorAST *&, SpecifierListAST *, ClassSpecifierAST *)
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

bool Parser::parseQtMethod(ExpressionAST *&)
{
    return false;
}

bool Parser::parseObjCExpression(ExpressionAST *&)
{
    return false;
}

} // namespace CPlusPlus
