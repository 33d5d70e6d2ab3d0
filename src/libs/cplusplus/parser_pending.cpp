#include "parser_p.h"

// Rules that the parser already calls but that are not written yet. Each
// answers "not recognised" and consumes nothing; a rule leaves this file when
// its real definition lands in its own parser_*.cpp.

namespace CPlusPlus {

bool Parser::parseQtMethod(ExpressionAST *&)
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

} // namespace CPlusPlus
