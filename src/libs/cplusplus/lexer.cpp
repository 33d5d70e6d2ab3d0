#include "lexer.h"

#include "control.h"
#include "literals.h"

#if __has_include("translationunit.h")
#include "translationunit.h"
#define CPLUSPLUS_HAVE_TRANSLATIONUNIT
#endif

namespace CPlusPlus {

Lexer::Lexer(TranslationUnit *unit)
    : m_translationUnit(unit)
{
#ifdef CPLUSPLUS_HAVE_TRANSLATIONUNIT
    m_control = unit->control();
    init(unit->sourceBegin(), unit->sourceEnd());
#endif
}

Lexer::Lexer(const char *firstChar, const char *lastChar)
{
    init(firstChar, lastChar);
}

Lexer::~Lexer() = default;

void Lexer::init(const char *firstChar, const char *lastChar)
{
    m_firstChar = firstChar;
    m_end = lastChar;
    m_pos = firstChar - 1;
    m_tokenStart = m_pos;
}

void Lexer::setStartsOnNewLine(bool on)
{
    m_current = on ? '\n' : ' ';
}

void Lexer::scan(Token *tok)
{
    tok->reset();
    tok->utf16Length = 0;
}

} // namespace CPlusPlus
