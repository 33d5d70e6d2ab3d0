/*
 * Feeds short texts to the TARN lexer and checks the kind, text and position of the tokens, the
 * messages logged and the reading from files. The largest test is a table whose rows are run by
 * tokens(), which sets the mode and the logger, collects all tokens as one string through lexAll()
 * and compares it. The other tests call the lexer directly to check token names, the packing of a
 * token into words, looking ahead and the length limit. A lexer is set up before its first token
 * is taken and has to be freed by the test that created it.
 */
#include "../tarnlexertest.h"

#include <QTemporaryDir>
#include <QtTest>

#include <testlib/capturefd.h>

#include <cstdio>

#include <unistd.h>

using namespace TarnLexerTest;

namespace {

// Bits that a row can combine; Skip is the absence of both. Comments makes the lexer return
// comments as tokens, and Lenient makes it accept unterminated ones.
enum Mode { Skip = 0, Comments = 1, Lenient = 2 };

// All tokens up to the end (invalid ones included, as the highlighter sees them).
QString lexAll(TNLexer *lexer)
{
    QStringList tokens;
    // Ends the loop even if the lexer never reports the end. A row with 100 tokens or more would
    // lose its <eof>, so the texts have to stay short.
    for (int guard = 0; guard < 100; ++guard) {
        const TNToken t = tn_nextToken(lexer);
        tokens.append(describe(t));
        if (t.tok == Tok_Eof)
            break;
    }
    return tokens.join(QLatin1Char(' '));
}

} // namespace

class tst_TarnLexer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void tokenNames_data();
    void tokenNames();
    void everyKindScans();
    void tokenWordPacking();
    void peekThenNext();
    void overlongToken();
    void fromFile();
    void fileErrors();
};

// An expected token reads kind(text)@row:column, without the text for operators and keywords. Rows
// count from 1. Columns count from 0 on the first row but from 1 on later ones. A message is
// prefixed with the source name and, apart from the one about invalid UTF-8, a position.
void tst_TarnLexer::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    auto row = [](const char *name, const QByteArray &text, int mode, const char *tokens,
                  const QStringList &messages) {
        QTest::newRow(name) << text << mode << QString::fromUtf8(tokens) << messages;
    };

    // positions
    row("columns-first-line", "x = 1", Skip, "ident(x)@1:0 =@1:2 integer(1)@1:4 <eof>@1:5", none);
    // The same text as before, one row down: x moves from column 0 to column 1.
    row("columns-second-line", "\nx = 1", Skip,
        "ident(x)@2:1 =@2:3 integer(1)@2:5 <eof>@2:6", none);
    // Columns count characters and not bytes: the first word has five bytes but three columns, the
    // blank and the tab take one each, and x lands at 5.
    row("columns-count-characters", "\xC3\xA9t\xC3\xA9 \tx", Skip,
        "ident(\xC3\xA9t\xC3\xA9)@1:0 ident(x)@1:5 <eof>@1:6", none);
    // A break inside a string advances the row as well. On row 2 the b is column 1, the quote 2,
    // the blank 3 and c 4.
    row("string-line-breaks", "\"a\nb\" c", Skip, "string(\"a\nb\")@1:0 ident(c)@2:4 <eof>@2:5",
        none);
    // The mark is dropped before counting, so x is still at column 0.
    row("byte-order-mark", "\xEF\xBB\xBFx", Skip, "ident(x)@1:0 <eof>@1:1", none);

    // white space and comments
    row("only-comments", " # one\n/* two */ ", Skip, "<eof>@2:11", none);
    row("only-comments-returned", " # one\n/* two */ ", Comments,
        "#(# one)@1:1 /*(/* two */)@2:1 <eof>@2:11", none);
    row("nested-comment", "/* a /* b */ c */x", Skip, "ident(x)@1:17 <eof>@1:18", none);
    row("unterminated-comment", "/* a", Skip, "<eof>@1:4",
        {QStringLiteral("src:1:4 non-terminated comment\n")});
    // With comments returned, the open one becomes an invalid token; without, as in the row above,
    // only the message is left of it.
    row("unterminated-comment-returned", "/* a", Comments, "<invalid>(/* a)@1:0 <eof>@1:4",
        {QStringLiteral("src:1:4 non-terminated comment\n")});
    // Two comments are opened and one is closed, so the outer one is still open at the end.
    // Lenient returns it as a normal comment and logs nothing.
    row("unterminated-comment-lenient", "x /* a /* b */", Lenient | Comments,
        "ident(x)@1:0 /*(/* a /* b */)@1:2 <eof>@1:14", none);
    // A no-break space separates tokens and takes one column for its two bytes. The literal is
    // split because b would otherwise be read as a further hex digit of the escape.
    row("unicode-space", "a\xC2\xA0" "b", Skip, "ident(a)@1:0 ident(b)@1:2 <eof>@1:3", none);

    // identifiers and keywords
    row("keywords-need-whole-word", "if ifx in inc include", Skip,
        "if@1:0 ident(ifx)@1:3 in@1:7 ident(inc)@1:10 include@1:14 <eof>@1:21", none);
    row("identifier-underscore-digits", "_a1 b_2", Skip,
        "ident(_a1)@1:0 ident(b_2)@1:4 <eof>@1:7", none);

    // numbers
    row("hex", "0x1F 0X", Skip, "integer(0x1F)@1:0 integer(0X)@1:5 <eof>@1:7", none);
    row("reals", "1.5e3 2e-1 3E+2", Skip,
        "real(1.5e3)@1:0 real(2e-1)@1:6 real(3E+2)@1:11 <eof>@1:15", none);
    // The token keeps its kind in spite of the message, so a caller cannot recognize this error by
    // an invalid token.
    row("dot-without-digit", "1. x", Skip, "real(1.)@1:0 ident(x)@1:3 <eof>@1:4",
        {QStringLiteral("src:1:2 expecting a digit after '.'\n")});
    row("exponent-without-digit", "2e+", Skip, "real(2e+)@1:0 <eof>@1:3",
        {QStringLiteral("src:1:3 expecting a digit after exponent\n")});
    // Digits of other scripts count as digits: two characters, four bytes, one integer.
    row("arabic-indic-digits", "\xD9\xA1\xD9\xA2", Skip, "integer(\xD9\xA1\xD9\xA2)@1:0 <eof>@1:2",
        none);
    // A number cannot start with a dot, so ".5" gives two tokens.
    row("member-and-leading-dot", "a.b .5", Skip,
        "ident(a)@1:0 .@1:1 ident(b)@1:2 .@1:4 integer(5)@1:5 <eof>@1:6", none);
    // integers are Lua numbers: a literal must stay below 2^63 once converted
    row("largest-integers", "9223372036854775295 0x7FFFFFFFFFFFFDFF 0000000000000000000000001",
        Skip,
        "integer(9223372036854775295)@1:0 integer(0x7FFFFFFFFFFFFDFF)@1:20 "
        "integer(0000000000000000000000001)@1:39 <eof>@1:64",
        none);
    // This is 2^63 - 1, which rounds up to 2^63 as a double. The value 2^63 - 513 in the row above
    // rounds down to 2^63 - 1024 and is accepted. The lexer goes on after the invalid token and
    // still finds x.
    row("integer-out-of-range", "9223372036854775807 x", Skip,
        "<invalid>(9223372036854775807)@1:0 ident(x)@1:20 <eof>@1:21",
        {QStringLiteral("src:1:19 integer literal out of range\n")});
    // Exactly 2^63, the first value outside the range.
    row("hex-out-of-range", "0x8000000000000000", Skip,
        "<invalid>(0x8000000000000000)@1:0 <eof>@1:18",
        {QStringLiteral("src:1:18 integer literal out of range\n")});

    // strings and symbols
    row("string-escapes", "\"a\\\"b\\\\\" x", Skip,
        "string(\"a\\\"b\\\\\")@1:0 ident(x)@1:9 <eof>@1:10", none);
    row("unterminated-string", "\"abc", Skip, "<invalid>(\"abc)@1:0 <eof>@1:4",
        {QStringLiteral("src:1:4 non-terminated string\n")});
    // The lenient switch covers strings too, although the function that sets it speaks only of
    // comments.
    row("unterminated-string-lenient", "\"abc", Lenient, "string(\"abc)@1:0 <eof>@1:4", none);
    row("symbols", "$ab_1 `c $", Skip,
        "symbol($ab_1)@1:0 symbol(`c)@1:6 symbol($)@1:9 <eof>@1:10", none);

    // paths
    row("relative-path", "./a/b.c x", Skip, "path(./a/b.c)@1:0 ident(x)@1:8 <eof>@1:9", none);
    row("path-then-paren", "./a.c )", Skip, "path(./a.c)@1:0 )@1:6 <eof>@1:7", none);
    // The token runs on to the blank and becomes invalid as a whole, so the rest of the path is
    // not read as separate tokens. The message points at the character itself, column 5.
    row("path-forbidden-char", "./a.c; x", Skip, "<invalid>(./a.c;)@1:0 ident(x)@1:7 <eof>@1:8",
        {QStringLiteral("src:1:5 cannot use ';' in a path\n")});
    // Quotes are what allows a blank inside a path.
    row("quoted-path-with-space", "'my dir/x.c' y", Skip,
        "path('my dir/x.c')@1:0 ident(y)@1:13 <eof>@1:14", none);
    row("quoted-relative", "'abc'", Skip, "path('abc')@1:0 <eof>@1:5", none);
    row("quoted-dots", "'.' '..' '../x'", Skip,
        "path('.')@1:0 path('..')@1:4 path('../x')@1:9 <eof>@1:15", none);
    // A missing end quote is accepted here without a message, unlike the missing end of a string.
    row("quoted-unterminated", "'a b", Skip, "path('a b)@1:0 <eof>@1:4", none);
    // Nothing follows the quote, so the complaint is about an empty path and not about the missing
    // quote.
    row("lone-quote-at-end", "x '", Skip, "ident(x)@1:0 <invalid>(')@1:2 <eof>@1:3",
        {QStringLiteral("src:1:3 empty paths not allowed\n")});
    row("empty-path", "'' x", Skip, "<invalid>('')@1:0 ident(x)@1:3 <eof>@1:4",
        {QStringLiteral("src:1:1 empty paths not allowed\n")});
    row("quoted-dot-bad", "'.x'", Skip, "<invalid>('.x')@1:0 <eof>@1:4",
        {QStringLiteral("src:1:2 expecting '.' or './path'\n")});
    row("quoted-dotdot-bad", "'..x'", Skip, "<invalid>('..x')@1:0 <eof>@1:5",
        {QStringLiteral("src:1:3 expecting '..' or '../path'\n")});
    row("quoted-root-bad", "'/x'", Skip, "<invalid>('/x')@1:0 <eof>@1:4",
        {QStringLiteral("src:1:2 expecting '//' in the root of an absolute path\n")});
    // The drive alone is a complete path, with and without quotes.
    row("drive-path", "//c:/x //c: '//c:'", Skip,
        "path(//c:/x)@1:0 path(//c:)@1:7 path('//c:')@1:12 <eof>@1:18", none);
    row("drive-colon-bad", "//c:x", Skip, "<invalid>(//c:x)@1:0 <eof>@1:5",
        {QStringLiteral("src:1:3 ':' can only be used in the root of an absolute path like //c:\n")});
    row("colon-elsewhere", "./a:b", Skip, "<invalid>(./a:b)@1:0 <eof>@1:5",
        {QStringLiteral("src:1:3 ':' can only be used in the root of an absolute path like //c:\n")});
    row("double-slash", "./a//b", Skip, "<invalid>(./a//b)@1:0 <eof>@1:6",
        {QStringLiteral("src:1:4 '//' only allowed at the beginning of an absolute path\n")});
    row("slash-dot-slash", "./a/./b", Skip, "<invalid>(./a/./b)@1:0 <eof>@1:7",
        {QStringLiteral("src:1:5 '/./' not allowed in a path\n")});
    // A run of ".." is accepted at the start of a path only. The next two rows place it after a
    // name and after "./", and both are refused.
    row("leading-dotdot-run", "../../x", Skip, "path(../../x)@1:0 <eof>@1:7", none);
    row("dotdot-inside", "./a/../b", Skip, "<invalid>(./a/../b)@1:0 <eof>@1:8",
        {QStringLiteral("src:1:5 pairs of '..' not allowed in a path\n")});
    row("dotdot-after-dot", "./../x", Skip, "<invalid>(./../x)@1:0 <eof>@1:6",
        {QStringLiteral("src:1:3 pairs of '..' not allowed in a path\n")});
    row("trailing-slash", "./a/ x", Skip, "<invalid>(./a/)@1:0 ident(x)@1:5 <eof>@1:6",
        {QStringLiteral("src:1:4 trailing '/' not allowed\n")});
    // only "//" and "./" are short enough to end with "/"
    row("trailing-slash-three", "../ x", Skip, "<invalid>(../)@1:0 ident(x)@1:4 <eof>@1:5",
        {QStringLiteral("src:1:3 trailing '/' not allowed\n")});
    row("short-paths-with-slash", "// ./ . ..\n", Skip,
        "path(//)@1:0 path(./)@1:3 path(.)@1:6 path(..)@1:8 <eof>@2:1", none);
    // Here the invalid token ends after the two dots, and x is read as an identifier of its own.
    row("dotdot-without-slash", "..x", Skip, "<invalid>(..)@1:0 ident(x)@1:2 <eof>@1:3",
        {QStringLiteral("src:1:2 expecting '/' after '..'\n")});
    // The token still reaches to the last quote, columns 0 to 5, so x at column 7 is read
    // normally.
    row("quoted-forbidden-backslash", "'a\\'b' x", Skip,
        "<invalid>('a\\'b')@1:0 ident(x)@1:7 <eof>@1:8",
        {QStringLiteral("src:1:2 cannot use '\\' in a path\n")});
    // Lenient silences the message, but the token stays invalid.
    row("path-error-lenient", "./a;b x", Lenient, "<invalid>(./a;b)@1:0 ident(x)@1:6 <eof>@1:7",
        none);

    // operators
    row("longest-match", "*= * [] [ ] := : x!= a*=", Skip,
        "*=@1:0 *@1:3 []@1:5 [@1:8 ]@1:10 :=@1:12 :@1:15 ident(x)@1:17 !=@1:18 ident(a)@1:21 "
        "*=@1:22 <eof>@1:24",
        none);
    row("unexpected-symbol", "a | b", Skip, "ident(a)@1:0 <invalid>(|)@1:2 ident(b)@1:4 <eof>@1:5",
        {QStringLiteral("src:1:2 unexpected symbol: |\n")});
    // The character is reported as U+FFFD, yet all three of its bytes are consumed and count as
    // one column, which puts a at 1.
    row("unexpected-multibyte", "\xE2\x82\xAC" "a", Skip,
        "<invalid>(\xEF\xBF\xBD)@1:0 ident(a)@1:1 <eof>@1:2",
        {QString::fromUtf8("src:1:0 unexpected symbol: \xEF\xBF\xBD\n")});

    // invalid UTF-8 ends the text
    row("invalid-utf8", "ab \xF8 cd", Skip, "ident(ab)@1:0 <eof>@1:3",
        {QStringLiteral("file has invalid utf-8 format: src\n")});
    row("invalid-utf8-at-start", "\xF8x", Skip, "<eof>@1:0",
        {QStringLiteral("file has invalid utf-8 format: src\n")});
    // The text ends at the bad byte in this mode too; only the message is missing.
    row("invalid-utf8-at-start-lenient", "\xF8x", Lenient, "<eof>@1:0", none);
    row("invalid-utf8-lenient", "ab \xF8 cd", Lenient, "ident(ab)@1:0 <eof>@1:3", none);
    // A sequence cut off by the end of the text is treated like an invalid one.
    row("truncated-utf8", "ab\xE2\x82", Skip, "ident(ab)@1:0 <eof>@1:2",
        {QStringLiteral("file has invalid utf-8 format: src\n")});
}

void tst_TarnLexer::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(QString, tokens);
    QFETCH(QStringList, messages);

    // The lexer holds a pointer to this list, so the list is declared first and outlives it.
    QStringList logged;
    TNLexer *lexer = tn_createLexerFromString(text.constData(), text.size(), "src");
    QVERIFY(lexer);
    // Set before the first token is read, as errors are logged while the lexer scans.
    lexer->logger = collectingLogger;
    lexer->loggerData = &logged;
    if (mode & Comments)
        tn_lexerReturnComments(lexer);
    if (mode & Lenient)
        tn_lexerAllowUnterminatedComments(lexer);
    const QString actual = lexAll(lexer);
    // Freed before the comparisons, because a failing QCOMPARE returns at once and would leave the
    // lexer behind.
    tn_freeLexer(lexer);
    QCOMPARE(actual, tokens);
    QCOMPARE(logged, messages);
}

// Several rows use plain numbers to pin the numbering itself: 41, 43, 62, 64 and 70 have names,
// while 1, 42 and 63 lie in gaps between the groups. Gaps and numbers outside the range have an
// empty name.
void tst_TarnLexer::tokenNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");

    QTest::newRow("invalid") << 0 << QStringLiteral("<invalid>");
    QTest::newRow("gap-1") << 1 << QString();
    QTest::newRow("quote") << int(Tok_Quote) << QStringLiteral("\"");
    QTest::newRow("double-hash") << int(Tok_DoubleHash) << QStringLiteral("##");
    QTest::newRow("backquote") << int(Tok_Backquote) << QStringLiteral("`");
    QTest::newRow("rbrace") << 41 << QStringLiteral("}");
    QTest::newRow("gap-42") << 42 << QString();
    QTest::newRow("begin") << 43 << QStringLiteral("begin");
    QTest::newRow("var") << 62 << QStringLiteral("var");
    QTest::newRow("gap-63") << 63 << QString();
    QTest::newRow("ident") << 64 << QStringLiteral("ident");
    QTest::newRow("symbol") << 69 << QStringLiteral("symbol");
    QTest::newRow("eof") << 70 << QStringLiteral("<eof>");
    QTest::newRow("beyond") << 71 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void tst_TarnLexer::tokenNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    // A null name would pass for an empty one, since QString treats the two as equal.
    QCOMPARE(QString::fromLatin1(tn_tokenName(kind)), name);
}

// Every kind the lexer produces, scanned from its own text, comes back with
// that kind: the operator table, the keywords and the name table agree.
void tst_TarnLexer::everyKindScans()
{
    for (int kind = Tok_Bang; kind <= Tok_Var; ++kind) {
        const QByteArray name = tn_tokenName(kind);
        // Leaves out the gaps and those kinds whose text starts something else when scanned, such
        // as a string, a comment or a symbol.
        if (name.isEmpty() || kind == Tok_Quote || kind == Tok_Hash || kind == Tok_DoubleHash
            || kind == Tok_Dollar || kind == Tok_Backquote || kind == Tok_CommentStart
            || kind == Tok_Dot) // "." before a blank is the path "."
            continue;
        // The blank ends a keyword or an operator, so nothing else can be joined to it.
        const QByteArray text = name + ' ';
        TNLexer *lexer = tn_createLexerFromString(text.constData(), text.size(), "src");
        const TNToken t = tn_nextToken(lexer);
        // The end must follow directly; a name split into two tokens would show here.
        const TNToken eof = tn_nextToken(lexer);
        tn_freeLexer(lexer);
        QVERIFY2(t.tok == unsigned(kind) && t.len == unsigned(name.size()), name.constData());
        QCOMPARE(int(eof.tok), int(Tok_Eof));
    }
}

// The IDE side reads kind and length from one word and the position as
// row | column << 20.
void tst_TarnLexer::tokenWordPacking()
{
    // Two line breaks and three blanks put the word at row 3, column 4. The two numbers differ, so
    // swapped fields would be noticed.
    const QByteArray text = "\n\n   abcdef";
    TNLexer *lexer = tn_createLexerFromString(text.constData(), text.size(), "src");
    TNToken t = tn_nextToken(lexer);
    tn_freeLexer(lexer);
    uint32_t word;
    static_assert(sizeof(word) <= sizeof(TNToken), "token too small");
    // Copying the bytes avoids reading the token through a pointer of another type. The assertion
    // above keeps the copy inside the token.
    memcpy(&word, &t, sizeof(word));
    QCOMPARE(word & 0xFF, uint32_t(Tok_Ident));
    // The length fills the 24 bits above the kind: 6 for "abcdef".
    QCOMPARE(word >> 8, uint32_t(6));
    // 3 + 4 * 2^20 = 4194307.
    QCOMPARE(t.loc, uint32_t(3) | (uint32_t(4) << 20));
}

void tst_TarnLexer::peekThenNext()
{
    const QByteArray text = "a b c d e";
    TNLexer *lexer = tn_createLexerFromString(text.constData(), text.size(), "src");
    // The count starts at 1 for the next token. Looking three ahead queues a, b and c but consumes
    // none, so the two calls to tn_nextToken() below start at a again.
    QCOMPARE(describe(tn_peekToken(lexer, 3)), QStringLiteral("ident(c)@1:4"));
    QCOMPARE(describe(tn_peekToken(lexer, 1)), QStringLiteral("ident(a)@1:0"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("ident(a)@1:0"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("ident(b)@1:2"));
    // the freed nodes are reused behind the queued token
    QCOMPARE(describe(tn_peekToken(lexer, 3)), QStringLiteral("ident(e)@1:8"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("ident(c)@1:4"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("ident(d)@1:6"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("ident(e)@1:8"));
    QCOMPARE(describe(tn_nextToken(lexer)), QStringLiteral("<eof>@1:9"));
    // The end can be asked for repeatedly, also when looking further ahead, and keeps its
    // position.
    QCOMPARE(describe(tn_peekToken(lexer, 2)), QStringLiteral("<eof>@1:9"));
    tn_freeLexer(lexer);
}

// A token's length has 24 bits; a longer token cannot be described.
void tst_TarnLexer::overlongToken()
{
    // The quotes add two bytes, which makes a token of 16777217 bytes where 16777215 is the
    // largest length that fits.
    const QByteArray text = '"' + QByteArray(0xFFFFFF, 'a') + "\" x";
    QStringList logged;
    TNLexer *lexer = tn_createLexerFromString(text.constData(), text.size(), "src");
    lexer->logger = collectingLogger;
    lexer->loggerData = &logged;
    const TNToken t = tn_nextToken(lexer);
    const TNToken x = tn_nextToken(lexer);
    tn_freeLexer(lexer);
    QCOMPARE(int(t.tok), int(Tok_Invalid));
    // The length is capped at the maximum and does not wrap around to a small number.
    QCOMPARE(int(t.len), 0xFFFFFF);
    // x stands 0xFFFFFF + 3 characters into the line. The position has 12 bits for the column, so
    // it wraps at 4096: 16777218 % 4096 = 2.
    QCOMPARE(describe(x), QStringLiteral("ident(x)@1:%1").arg((0xFFFFFF + 3) % 4096));
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().endsWith(QLatin1String(" token too long\n")), qPrintable(logged.first()));
}

void tst_TarnLexer::fromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("TARN"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts with a byte order mark and ends with a Windows line break, neither of which may
    // disturb the positions or become a token.
    file.write("\xEF\xBB\xBFlet x = \"\xE2\x82\xAC\"\r\n");
    file.close();

    const QByteArray nativePath = path.toUtf8();
    // Without a source name, the path itself serves as one.
    TNLexer *lexer = tn_createLexerFromFile(nativePath.constData(), nullptr);
    QVERIFY(lexer);
    QCOMPARE(QByteArray(lexer->source), nativePath);
    QCOMPARE(lexAll(lexer), QString::fromUtf8("let@1:0 ident(x)@1:4 =@1:6 string(\"\xE2\x82\xAC\")@1:8 "
                                              "<eof>@2:1"));
    tn_freeLexer(lexer);

    lexer = tn_createLexerFromFile(nativePath.constData(), "proj");
    QVERIFY(lexer);
    // The given name replaces the path in the tokens. It is read before the lexer is freed.
    QCOMPARE(QByteArray(tn_nextToken(lexer).source), QByteArray("proj"));
    tn_freeLexer(lexer);
}

void tst_TarnLexer::fileErrors()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray missing = dir.filePath(QStringLiteral("none")).toUtf8();
    // the message goes to the standard error stream
    TestLib::CaptureFd capture(stderr);
    TNLexer *lexer = tn_createLexerFromFile(missing.constData(), "proj");
    // Ends the capture right after the call, so that the checks below run with the normal error
    // stream.
    const QByteArray err = capture.finish();

    QVERIFY(!lexer);
    // The message names the path that could not be opened, not the source name "proj".
    QCOMPARE(err, "cannot open file for reading " + missing + '\n');

    // a directory may open and report a size near 2^63, which is never allocated
    const QByteArray folder = dir.path().toUtf8();
    TestLib::CaptureFd captureFolder(stderr);
    QVERIFY(!tn_createLexerFromFile(folder.constData(), "proj"));
    // Whether opening the folder or taking its size fails depends on the system, so only the end
    // of the message, with the path, is fixed.
    QVERIFY(captureFolder.finish().endsWith(' ' + folder + '\n'));
}

QTEST_GUILESS_MAIN(tst_TarnLexer)

#include "tst_tarnlexer.moc"
