/*
 * Checks the lexer wrapper, which gives out the engine's tokens as Token values with type, text,
 * packed location and length. Whole strings go through tokens() and describe(), which prints one
 * line per token, while nextToken() and peekToken() are tried step by step after setStream(). The
 * engine's own lexer is used once directly, to check the location it reports itself.
 */
#include <tarntools/lexer.h>

#include <TARN/tnlex.h>

#include <QStandardPaths>
#include <QtTest>

using namespace tarn;

namespace {

// "kind(text)@row:col:len" per token.
QStringList describe(const QList<Token> &tokens)
{
    QStringList result;
    for (const Token &t : tokens) {
        // The row sits in the low 19 bits of loc and the column above them, so 3 | 5 << 19 prints
        // as 3:5.
        result.append(QStringLiteral("%1(%2)@%3:%4:%5")
                          .arg(QString::fromLatin1(tn_tokenName(t.type)),
                               QString::fromUtf8(t.val))
                          .arg(t.loc & 0x7FFFFu)
                          .arg(t.loc >> 19)
                          .arg(t.len));
    }
    return result;
}

} // namespace

class tst_TarnLexerWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void tokens_data();
    void tokens();
    void packedLocation();
    void withoutText();
    void peekDoesNotConsume();
};

void tst_TarnLexerWrapper::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    // The list leaves out the end token, which nextToken() does return.
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("let")
        << QByteArray("let a")
        << QStringList({"let(let)@1:1:3", "ident(a)@1:5:1"});
    // Two quotes and two letters of two bytes each make 6 bytes but a length of 4.
    QTest::newRow("utf8-counted-as-characters")
        << QByteArray("\"\xc3\xa4\xc3\xb6\"")
        << QStringList({"string(\"\xc3\xa4\xc3\xb6\")@1:1:4"});
    QTest::newRow("unterminated-comment")
        << QByteArray("a /* open")
        << QStringList({"ident(a)@1:1:1", "/*(/* open)@1:3:7"});
    // The list ends before the invalid character: neither it nor the b behind it appears.
    QTest::newRow("stops-at-invalid") << QByteArray("a ~ b") << QStringList({"ident(a)@1:1:1"});
}

void tst_TarnLexerWrapper::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    Lexer lexer;
    const QList<Token> tokens = lexer.tokens(text, QStringLiteral("/p/TARN"));
    QCOMPARE(describe(tokens), expected);
    for (const Token &t : tokens)
        QCOMPARE(t.sourcePath, QStringLiteral("/p/TARN"));
}

void tst_TarnLexerWrapper::packedLocation()
{
    const QByteArray text = "\n\n    x";
    TNLexer *raw = tn_createLexerFromString(text.constData(), text.size(), "t");
    // Two line breaks and four blanks put x on row 3, column 5, both counted from 1.
    const TNToken engineToken = tn_nextToken(raw);
    QCOMPARE(engineToken.loc, TN_LOC(3, 5));
    tn_freeLexer(raw);

    Lexer lexer;
    lexer.setStream(text, QStringLiteral("t"));
    const Token t = lexer.nextToken();
    QCOMPARE(t.type, quint16(Tok_Ident));
    QCOMPARE(t.loc, quint32(3 | 6 << 19));
}

void tst_TarnLexerWrapper::withoutText()
{
    Lexer lexer;
    // Before setStream() the calls return a token with type and location 0 instead of failing.
    QCOMPARE(lexer.nextToken().type, quint16(0));
    QCOMPARE(lexer.peekToken(1).type, quint16(0));
    QCOMPARE(lexer.nextToken().loc, quint32(0));
    lexer.setStream("a", QString());
    // There is no token before the next one.
    QCOMPARE(lexer.peekToken(0).type, quint16(0));
    QCOMPARE(lexer.peekToken(-1).type, quint16(0));
    QCOMPARE(lexer.nextToken().val, QByteArray("a"));
    QCOMPARE(lexer.nextToken().type, quint16(Tok_Eof));
}

void tst_TarnLexerWrapper::peekDoesNotConsume()
{
    Lexer lexer;
    lexer.setStream("a b", QString());
    // Offsets count from 1. Looking two ahead first means that a has to be kept for the later
    // calls.
    QCOMPARE(lexer.peekToken(2).val, QByteArray("b"));
    QCOMPARE(lexer.peekToken(1).val, QByteArray("a"));
    QCOMPARE(lexer.nextToken().val, QByteArray("a"));
    QCOMPARE(lexer.nextToken().val, QByteArray("b"));
    QCOMPARE(lexer.nextToken().type, quint16(Tok_Eof));
}

QTEST_GUILESS_MAIN(tst_TarnLexerWrapper)

#include "tst_tarnlexerwrapper.moc"
