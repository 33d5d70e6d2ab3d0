#include "simplelexer.h"

#include "lexer.h"

namespace CPlusPlus {

SimpleLexer::SimpleLexer() = default;

Tokens SimpleLexer::operator()(const QString &text, int state)
{
    Q_UNUSED(text)
    Q_UNUSED(state)
    return Tokens();
}

int SimpleLexer::tokenAt(const Tokens &tokens, int utf16Offset)
{
    Q_UNUSED(tokens)
    Q_UNUSED(utf16Offset)
    return -1;
}

int SimpleLexer::tokenBefore(const Tokens &tokens, int utf16Offset)
{
    Q_UNUSED(tokens)
    Q_UNUSED(utf16Offset)
    return -1;
}

Token SimpleLexer::tokenAt(const QString &text, int utf16Offset, int state,
                           LanguageFeatures languageFeatures)
{
    Q_UNUSED(text)
    Q_UNUSED(utf16Offset)
    Q_UNUSED(state)
    Q_UNUSED(languageFeatures)
    return Token();
}

} // namespace CPlusPlus
