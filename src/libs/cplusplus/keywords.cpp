#include "keywords.h"

#include "lexer.h"

namespace CPlusPlus {

int Lexer::classify(const char *, int, LanguageFeatures)
{
    return T_IDENTIFIER;
}

int Lexer::classifyObjCAtKeyword(const char *, int)
{
    return T_ERROR;
}

int Lexer::classifyOperator(const char *, int)
{
    return T_IDENTIFIER;
}

int classifyObjCTypeQualifier(const char *, int)
{
    return ObjCQualifierNone;
}

int classifyQtPropertyAttribute(const char *, int)
{
    return QtPropertyNoAttribute;
}

} // namespace CPlusPlus
