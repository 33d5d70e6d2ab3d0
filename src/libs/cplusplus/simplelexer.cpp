#include "simplelexer.h"

#include "lexer.h"

#include <cstring>

namespace CPlusPlus {

// Bit 7 of the lexer's state: a backslash escaped the line break.
enum : int { EscapedLineBreakState = 0x80 };

static bool spells(const QByteArray &bytes, const Token &tok, const char *word)
{
    const size_t length = std::strlen(word);
    return tok.byteLength == length && std::memcmp(bytes.constData() + tok.byteStart, word, length) == 0;
}

SimpleLexer::SimpleLexer() = default;

Tokens SimpleLexer::operator()(const QString &text, int state)
{
    // The lexer ends at a NUL byte; a NUL in an editor's line is one blank
    // wide, so the tokens after it keep their offsets.
    QByteArray bytes = text.toUtf8();
    bytes.replace('\0', ' ');
    Lexer lex(bytes.constData(), bytes.constData() + bytes.size());
    lex.setLanguageFeatures(m_languageFeatures);
    lex.setStartsOnNewLine(true);
    lex.setReportComments(!m_skipComments);
    lex.setPreprocessorNumbers(m_preprocessorMode);
    if (state != -1)
        lex.setState(state & 0xff);

    Tokens tokens;
    bool inDirective = false;
    Token tok;
    for (;;) {
        lex.scan(&tok);
        if (tok.kind == T_EOF_SYMBOL)
            break;
        // A file name in angle brackets only right after the directive name.
        lex.setAngleStrings(false);
        if (tok.atLineStart && tok.kind == T_POUND) {
            inDirective = true;
        } else if (inDirective && tokens.size() == 1 && tok.kind == T_IDENTIFIER
                   && (spells(bytes, tok, "include") || spells(bytes, tok, "include_next")
                       || (m_languageFeatures.objectiveC && spells(bytes, tok, "import")))) {
            lex.setAngleStrings(true);
        }
        tokens.append(tok);
    }

    m_endedJoined = tok.continuesLine || (lex.state() & EscapedLineBreakState);
    m_lastState = lex.state();
    return tokens;
}

int SimpleLexer::tokenAt(const Tokens &tokens, int utf16Offset)
{
    for (int index = tokens.size() - 1; index >= 0; --index) {
        const Token &tok = tokens.at(index);
        if (int(tok.utf16Start) <= utf16Offset && int(tok.utf16End()) >= utf16Offset)
            return index;
    }
    return -1;
}

int SimpleLexer::tokenBefore(const Tokens &tokens, int utf16Offset)
{
    for (int index = tokens.size() - 1; index >= 0; --index) {
        if (int(tokens.at(index).utf16Start) <= utf16Offset)
            return index;
    }
    return -1;
}

Token SimpleLexer::tokenAt(const QString &text, int utf16Offset, int state,
                           LanguageFeatures languageFeatures)
{
    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(languageFeatures);
    const Tokens tokens = tokenize(text, state);
    const int index = tokenAt(tokens, utf16Offset);
    return index == -1 ? Token() : tokens.at(index);
}

} // namespace CPlusPlus
