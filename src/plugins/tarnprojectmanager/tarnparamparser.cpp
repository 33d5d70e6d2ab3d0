/*
 * Turns the two texts into name and value pairs or target names, over the token stream of the Tarn
 * lexer. Parameters go through Imp, a recursive descent parser with one token of look-ahead in
 * m_next, whose methods pass tokens on through take and leave by an exception at an error. Targets
 * are a flat run of identifiers, so parseTargets loops over the lexer directly. Both report the
 * place of an error by unpacking the token's location.
 */
#include "tarnparamparser.h"

#include <TARN/tnlex.h>
#include <tarntools/lexer.h>

namespace TarnProjectManager::Internal {

namespace {

// A location packs the row into the low 19 bits and the column above them: 1572865 is 3 * 524288 +
// 1, so row 1 and column 3.
int tokenRow(const tarn::Token &token)
{
    return int(token.loc & 0x7FFFFu);
}

int tokenColumn(const tarn::Token &token)
{
    return int(token.loc >> 19);
}

// Unwinds the parse to its top level once the first error is recorded.
struct ParseError
{
};

} // namespace

class TarnParamParser::Imp
{
public:
    explicit Imp(const QString &text)
        : m_text(text.toUtf8())
    {
        m_lexer.setStream(m_text, QString());
        // The look-ahead has to be filled before the first statement, since the grammar methods
        // test m_next before they take it.
        m_next = m_lexer.nextToken();
    }

    // params ::= { statement }
    void parameters()
    {
        try {
            for (;;) {
                if (m_next.type == Tok_Eof || m_next.type == Tok_Invalid)
                    return;
                statement();
            }
        } catch (const ParseError &) {
        }
    }

    ParamsResult result;

private:
    // statement ::= designator [ ( '=' | ':=' ) factor ] [ ';' ]
    void statement()
    {
        const QByteArray name = designator();
        // A name without a value counts as switched on: "a.b = 1; c" gives a.b with "1" and c with
        // "true".
        QByteArray value = "true";
        if (m_next.type == Tok_Assign || m_next.type == Tok_ColonEqual) {
            take();
            value = factor();
        }
        if (m_next.type == Tok_Semicolon)
            take();
        // Appended last, so a statement that fails in its name or value adds nothing, while those
        // before it stay in the result.
        result.params.append({name, value});
    }

    // designator ::= ident { '.' ident }
    QByteArray designator()
    {
        const tarn::Token first = take();
        if (first.type != Tok_Ident)
            fail(tr("expecting identifier"), first);
        QByteArray name = first.val;
        while (m_next.type == Tok_Dot) {
            take();
            const tarn::Token part = take();
            if (part.type != Tok_Ident)
                fail(tr("invalid designator"), part);
            name += '.' + part.val;
        }
        return name;
    }

    // factor ::= 'true' | 'false' | string | integer | real | path | symbol
    QByteArray factor()
    {
        const tarn::Token token = take();
        switch (token.type) {
        case Tok_False:
            return "false";
        case Tok_True:
            return "true";
        case Tok_String:
        case Tok_Integer:
        case Tok_Real:
        case Tok_Path:
        case Tok_Symbol:
            return token.val;
        default:
            fail(tr("invalid factor"), token);
        }
        // Not reached, since fail does not return.
        return {};
    }

    // The engine lexer does not queue an invalid token that it peeked at, so
    // the look-ahead is kept here.
    tarn::Token take()
    {
        const tarn::Token token = m_next;
        // The end and an invalid token stay in m_next, so the lexer is not asked to read past
        // them.
        if (token.type != Tok_Eof && token.type != Tok_Invalid)
            m_next = m_lexer.nextToken();
        return token;
    }

    [[noreturn]] void fail(const QString &message, const tarn::Token &token)
    {
        // The result is filled before the throw because parameters catches the exception and
        // carries nothing over from it.
        result.error = message;
        result.row = tokenRow(token);
        result.col = tokenColumn(token);
        result.len = token.val.size();
        throw ParseError();
    }

    QByteArray m_text;
    tarn::Lexer m_lexer;
    tarn::Token m_next;
};

TarnParamParser::ParamsResult TarnParamParser::parseParams(const QString &text)
{
    Imp imp(text);
    imp.parameters();
    return imp.result;
}

TarnParamParser::TargetsResult TarnParamParser::parseTargets(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    tarn::Lexer lexer;
    lexer.setStream(utf8, QString());
    TargetsResult result;
    for (;;) {
        const tarn::Token token = lexer.nextToken();
        if (token.type == Tok_Eof)
            return result;
        // For "a ; b" the result holds "a" and the error describes the semicolon; b is not read.
        if (token.type == Tok_Ident) {
            result.targets.append(token.val);
            continue;
        }
        const QString rest = QString::fromUtf8(utf8.mid(tokenColumn(token)));
        result.error = token.type == Tok_Invalid ? tr("invalid syntax: %1").arg(rest)
                                                 : tr("invalid identifier: %1").arg(rest);
        result.row = tokenRow(token);
        result.col = tokenColumn(token);
        result.len = token.val.size();
        return result;
    }
}

} // namespace TarnProjectManager::Internal
