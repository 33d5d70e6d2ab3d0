/*
 * Splits Tarn text into Token values with the engine's lexer, copying each one out, where
 * setStream must run before nextToken or peekToken give anything but an invalid token.
 */
#include "lexer.h"

#include <TARN/tnlex.h>
#include <TARN/tnunicode.h>

namespace tarn {

namespace {

Token convert(const TNToken &engineToken, const QString &sourcePath)
{
    Token token;
    token.type = quint16(engineToken.tok);
    if (engineToken.val)
        token.val = QByteArray(engineToken.val, int(engineToken.len));
    token.len = quint16(tn_countUtf8Chars(token.val.constData(), token.val.size()));
    token.sourcePath = sourcePath;
    // Row 0 means no place and leaves loc at 0; row 3 with engine column 4 packs to 3 | 5 << 19,
    // that is 2621443.
    const quint32 row = TN_LOC_ROW(engineToken.loc);
    if (row != 0)
        token.loc = (row & 0x7FFFFu) | ((TN_LOC_COL(engineToken.loc) + 1) << 19);
    return token;
}

} // namespace

Lexer::~Lexer()
{
    if (m_lex)
        tn_freeLexer(m_lex);
}

void Lexer::setStream(const QByteArray &text, const QString &path)
{
    // The old lexer goes before m_text and m_pathBytes change, since it still points into them.
    if (m_lex) {
        tn_freeLexer(m_lex);
        m_lex = nullptr;
    }
    m_text = text;
    m_sourcePath = path;
    m_pathBytes = path.toUtf8();
    m_lex = tn_createLexerFromString(m_text.constData(), m_text.size(), m_pathBytes.constData());
}

Token Lexer::nextToken()
{
    if (!m_lex)
        return {};
    return convert(tn_nextToken(m_lex), m_sourcePath);
}

Token Lexer::peekToken(int offset)
{
    if (!m_lex || offset < 1)
        return {};
    return convert(tn_peekToken(m_lex, offset), m_sourcePath);
}

QList<Token> Lexer::tokens(const QByteArray &text, const QString &path)
{
    setStream(text, path);
    QList<Token> result;
    if (!m_lex)
        return result;
    tn_lexerAllowUnterminatedComments(m_lex);
    tn_lexerReturnComments(m_lex);
    for (;;) {
        Token token = nextToken();
        // An invalid token ends the list too, and neither end marker is appended.
        if (token.type == Tok_Eof || token.type == Tok_Invalid)
            break;
        result.append(token);
    }
    return result;
}

} // namespace tarn
