#include "parser_p.h"

// Rules that the parser already calls but that are not written yet. Each
// answers "not recognised" and consumes nothing; a rule leaves this file when
// its real definition lands in its own parser_*.cpp.

namespace CPlusPlus {

bool Parser::parseObjCExpression(ExpressionAST *&)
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
