#include <cplusplus/control.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/token.h>

#include <QtTest>

Q_DECLARE_METATYPE(QList<QList<int>>)

using namespace CPlusPlus;

enum Option {
    ReportComments = 1,
    NoKeywords = 2,
    AngleStrings = 4,
    PreprocessorNumbers = 8,
    NotOnNewLine = 16,
    ScopeAfterLess = 32
};

static const quint32 QtMacros = 1;
static const quint32 Cxx11 = 8;
static const quint32 ObjectiveC = 16;
static const quint32 Cxx14 = 64;

static Lexer *newLexer(const QByteArray &text, int options, quint32 features)
{
    auto lexer = new Lexer(text.constData(), text.constData() + text.size());
    lexer->setReportComments(options & ReportComments);
    lexer->setClassifyKeywords(!(options & NoKeywords));
    lexer->setAngleStrings(options & AngleStrings);
    lexer->setPreprocessorNumbers(options & PreprocessorNumbers);
    if (options & NotOnNewLine)
        lexer->setStartsOnNewLine(false);
    lexer->setScopeAfterLess(options & ScopeAfterLess);
    LanguageFeatures f;
    f.flags = features;
    lexer->setLanguageFeatures(f);
    return lexer;
}

// The tokens up to the end of input; a T_EOF_SYMBOL that covers text (as
// "??=" makes) is kept as the last one.
static QVector<Token> lex(const QByteArray &text, int options = 0, quint32 features = 0,
                          Control *control = nullptr, int *state = nullptr)
{
    QScopedPointer<Lexer> lexer(newLexer(text, options, features));
    lexer->setControl(control);
    if (state)
        lexer->setState(*state);
    QVector<Token> tokens;
    for (;;) {
        Token tok;
        lexer->scan(&tok);
        if (tok.kind == T_EOF_SYMBOL) {
            if (tok.byteLength)
                tokens.append(tok);
            break;
        }
        tokens.append(tok);
    }
    if (state)
        *state = lexer->state();
    return tokens;
}

static QList<int> kinds(const QVector<Token> &tokens)
{
    QList<int> result;
    for (const Token &tok : tokens)
        result.append(int(tok.kind));
    return result;
}

static QList<QByteArray> texts(const QByteArray &text, const QVector<Token> &tokens)
{
    QList<QByteArray> result;
    for (const Token &tok : tokens)
        result.append(text.mid(int(tok.byteStart), int(tok.byteLength)));
    return result;
}

class tst_Lexer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void literalTexts_data();
    void literalTexts();
    void lineFlags_data();
    void lineFlags();
    void carriedState_data();
    void carriedState();
    void utf16Positions_data();
    void utf16Positions();
    void startLines();
    void longTokensKeepTheirLength_data();
    void longTokensKeepTheirLength();
    void spell();
};

void tst_Lexer::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<quint32>("features");
    QTest::addColumn<QList<int>>("expectedKinds");
    QTest::addColumn<QList<QByteArray>>("expectedTexts");

    auto row = [](const char *name, const QByteArray &text, int options, quint32 features,
                  const QList<int> &k, const QList<QByteArray> &t) {
        QTest::newRow(name) << text << options << features << k << t;
    };

    row("shift-right-assign", ">>=", 0, 0, {T_GREATER_GREATER_EQUAL}, {">>="});
    row("shift-right", ">> >", 0, 0, {T_GREATER_GREATER, T_GREATER}, {">>", ">"});
    row("shift-left-assign", "<<=<<", 0, 0, {T_LESS_LESS_EQUAL, T_LESS_LESS}, {"<<=", "<<"});
    row("arrows", "->*->-", 0, 0, {T_ARROW_STAR, T_ARROW, T_MINUS}, {"->*", "->", "-"});
    row("dots", "... .* .", 0, 0, {T_DOT_DOT_DOT, T_DOT_STAR, T_DOT}, {"...", ".*", "."});
    row("two-dots", "a..b", 0, 0, {T_IDENTIFIER, T_ERROR, T_IDENTIFIER}, {"a", "..", "b"});
    row("digraphs", "<: :> <% %> %: %=", 0, 0,
        {T_LBRACKET, T_RBRACKET, T_LBRACE, T_RBRACE, T_POUND, T_PERCENT_EQUAL},
        {"<:", ":>", "<%", "%>", "%:", "%="});
    // C++11 reads «<::» as «<» «::» unless a ":" or a ">" follows.
    row("less-before-scope", "V<::S> x", 0, Cxx11,
        {T_IDENTIFIER, T_LESS, T_COLON_COLON, T_IDENTIFIER, T_GREATER, T_IDENTIFIER},
        {"V", "<", "::", "S", ">", "x"});
    row("less-before-scope-at-the-end", "<::", 0, Cxx11, {T_LESS, T_COLON_COLON}, {"<", "::"});
    row("less-before-scope-by-flag", "V<::S", ScopeAfterLess | PreprocessorNumbers, 0,
        {T_IDENTIFIER, T_LESS, T_COLON_COLON, T_IDENTIFIER}, {"V", "<", "::", "S"});
    row("digraph-before-three-colons", "<:::S", 0, Cxx11, {T_LBRACKET, T_COLON_COLON, T_IDENTIFIER},
        {"<:", "::", "S"});
    row("digraph-before-colon-greater", "a<::>", 0, Cxx11, {T_IDENTIFIER, T_LBRACKET, T_RBRACKET},
        {"a", "<:", ":>"});
    row("digraph-before-scope-without-c++11", "V<::S", 0, 0,
        {T_IDENTIFIER, T_LBRACKET, T_COLON, T_IDENTIFIER}, {"V", "<:", ":", "S"});
    row("pound-pound", "##", 0, 0, {T_POUND_POUND}, {"##"});
    row("trigraph-brackets", "?\?(?\?)?\?<?\?>", 0, 0, {T_LBRACKET, T_RBRACKET, T_LBRACE, T_RBRACE},
        {"?\?(", "?\?)", "?\?<", "?\?>"});
    row("trigraph-other-ends-input", "?\?= x", 0, 0, {T_EOF_SYMBOL}, {"?\?"});
    row("question", "a ? b", 0, 0, {T_IDENTIFIER, T_QUESTION, T_IDENTIFIER}, {"a", "?", "b"});
    row("tilde-equal", "~=~", 0, 0, {T_TILDE_EQUAL, T_TILDE}, {"~=", "~"});
    row("slash", "/ /=", 0, 0, {T_SLASH, T_SLASH_EQUAL}, {"/", "/="});
    row("backquote-and-control", "`\x01", 0, 0, {T_ERROR, T_ERROR}, {"`", "\x01"});
    row("keywords", "int x;", 0, 0, {T_INT, T_IDENTIFIER, T_SEMICOLON}, {"int", "x", ";"});
    row("keywords-off", "int and", NoKeywords, 0, {T_IDENTIFIER, T_AND}, {"int", "and"});
    row("qt-word-by-feature", "Q_SIGNALS signals", 0, QtMacros, {T_Q_SIGNALS, T_IDENTIFIER},
        {"Q_SIGNALS", "signals"});
    row("word-characters", "a$b _c \xc3\xa9t\xc3\xa9", 0, 0, {T_IDENTIFIER, T_IDENTIFIER, T_IDENTIFIER},
        {"a$b", "_c", "\xc3\xa9t\xc3\xa9"});

    row("point-five", ".5", 0, 0, {T_NUMERIC_LITERAL}, {".5"});
    row("point-five-exponent-suffix", ".5e-3f;", 0, 0, {T_NUMERIC_LITERAL, T_SEMICOLON}, {".5e-3f", ";"});
    row("suffix-L-then-U", "10LU", 0, 0, {T_ERROR}, {"10LU"});
    row("suffix-U-then-L", "10UL", 0, 0, {T_NUMERIC_LITERAL}, {"10UL"});
    row("suffix-ull", "10ull", 0, 0, {T_NUMERIC_LITERAL}, {"10ull"});
    row("suffix-mixed-case-ll", "10lL", 0, 0, {T_ERROR}, {"10lL"});
    row("hexadecimal", "0x1Fu+0XaBl", 0, 0, {T_NUMERIC_LITERAL, T_PLUS, T_NUMERIC_LITERAL},
        {"0x1Fu", "+", "0XaBl"});
    row("binary-and-octal", "0b101 017 08", 0, 0, {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL},
        {"0b101", "017", "08"});
    // Leading zeros do not make a floating literal octal.
    row("floating-with-leading-zeros", "01.5 007e3 00.25f 017", 0, 0,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL},
        {"01.5", "007e3", "00.25f", "017"});
    row("floating-with-leading-zeros-c++14", "01.5_km 007e3", 0, Cxx11 | Cxx14,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL}, {"01.5_km", "007e3"});
    row("float", "1.5e+3L 2.f 3e5", 0, 0, {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL},
        {"1.5e+3L", "2.f", "3e5"});
    row("number-into-letters", "123abc_d;", 0, 0, {T_ERROR, T_SEMICOLON}, {"123abc_d", ";"});
    row("user-suffix", "12_km 1.5_x", 0, Cxx11, {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL}, {"12_km", "1.5_x"});
    row("user-suffix-without-c++11", "12_km", 0, 0, {T_ERROR}, {"12_km"});
    row("preprocessing-number", "1.2e+3x.y 0x1p-3", PreprocessorNumbers, 0,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_MINUS, T_NUMERIC_LITERAL}, {"1.2e+3x.y", "0x1p", "-", "3"});
    row("preprocessing-number-from-dot", ".5ab", PreprocessorNumbers, 0, {T_NUMERIC_LITERAL}, {".5ab"});
    row("digit-separators", "1'000'000 0x1'fF 0b1010'0101 01'7u", 0, Cxx11 | Cxx14,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL},
        {"1'000'000", "0x1'fF", "0b1010'0101", "01'7u"});
    row("digit-separators-in-fraction-and-exponent", "1'000.5e1'0 .2'5f", 0, Cxx11 | Cxx14,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL}, {"1'000.5e1'0", ".2'5f"});
    // Only between two digits of the base: the rest starts a character literal.
    row("digit-separator-not-between-digits", "1'a' 0b1'2' 0x'1'", 0, Cxx11 | Cxx14,
        {T_NUMERIC_LITERAL, T_CHAR_LITERAL, T_NUMERIC_LITERAL, T_CHAR_LITERAL, T_NUMERIC_LITERAL,
         T_CHAR_LITERAL},
        {"1", "'a'", "0b1", "'2'", "0x", "'1'"});
    row("digit-separator-without-c++14", "1'0'", 0, Cxx11, {T_NUMERIC_LITERAL, T_CHAR_LITERAL},
        {"1", "'0'"});
    row("preprocessing-number-separators", "1'000'000 0x1'ff", PreprocessorNumbers, Cxx14,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL}, {"1'000'000", "0x1'ff"});
    row("library-suffixes", "10ms 1.5if 0x1'0h \"a\"sv u8\"b\"s", 0, Cxx11 | Cxx14,
        {T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_NUMERIC_LITERAL, T_STRING_LITERAL,
         T_UTF8_STRING_LITERAL},
        {"10ms", "1.5if", "0x1'0h", "\"a\"sv", "u8\"b\"s"});
    row("library-suffix-without-c++14", "10ms \"a\"sv", 0, Cxx11,
        {T_ERROR, T_STRING_LITERAL, T_IDENTIFIER}, {"10ms", "\"a\"", "sv"});

    row("string", "\"a\\\"b\" 'c'", 0, 0, {T_STRING_LITERAL, T_CHAR_LITERAL}, {"\"a\\\"b\"", "'c'"});
    row("string-cut-at-line-break", "\"ab\nc", 0, 0, {T_STRING_LITERAL, T_IDENTIFIER}, {"\"ab", "c"});
    row("prefixed-strings", "L\"a\" u\"b\" U\"c\" u8\"d\"", 0, 0,
        {T_WIDE_STRING_LITERAL, T_UTF16_STRING_LITERAL, T_UTF32_STRING_LITERAL, T_UTF8_STRING_LITERAL},
        {"L\"a\"", "u\"b\"", "U\"c\"", "u8\"d\""});
    row("prefixed-chars", "L'a' u'b' U'c' u8'd' R'e'", 0, 0,
        {T_WIDE_CHAR_LITERAL, T_UTF16_CHAR_LITERAL, T_UTF32_CHAR_LITERAL, T_CHAR_LITERAL, T_CHAR_LITERAL},
        {"L'a'", "u'b'", "U'c'", "u8'd'", "R'e'"});
    row("raw-strings", "R\"(a)\" LR\"(b)\" uR\"(c)\" UR\"(d)\" u8R\"(e)\"", 0, 0,
        {T_RAW_STRING_LITERAL, T_RAW_WIDE_STRING_LITERAL, T_RAW_UTF16_STRING_LITERAL,
         T_RAW_UTF32_STRING_LITERAL, T_RAW_UTF8_STRING_LITERAL},
        {"R\"(a)\"", "LR\"(b)\"", "uR\"(c)\"", "UR\"(d)\"", "u8R\"(e)\""});
    row("raw-string-with-delimiter", "R\"x()\"b)x\";", 0, 0, {T_RAW_STRING_LITERAL, T_SEMICOLON},
        {"R\"x()\"b)x\"", ";"});
    row("raw-string-over-lines", "R\"(a\n)\" b", 0, 0, {T_RAW_STRING_LITERAL, T_IDENTIFIER}, {"R\"(a\n)\"", "b"});
    row("raw-string-bad-delimiter", "R\"a b", 0, 0, {T_RAW_STRING_LITERAL, T_IDENTIFIER}, {"R\"a", "b"});
    row("prefix-letters-as-words", "Rx u8x LRx u8", 0, 0,
        {T_IDENTIFIER, T_IDENTIFIER, T_IDENTIFIER, T_IDENTIFIER}, {"Rx", "u8x", "LRx", "u8"});
    row("string-user-suffix", "\"a\"_s 'b'_c", 0, Cxx11, {T_STRING_LITERAL, T_CHAR_LITERAL}, {"\"a\"_s", "'b'_c"});
    row("angle-string", "<vector> <a\nb>", AngleStrings, 0, {T_ANGLE_STRING_LITERAL, T_ANGLE_STRING_LITERAL},
        {"<vector>", "<a\nb>"});
    row("angle-string-to-the-end", "<abc", AngleStrings, 0, {T_ANGLE_STRING_LITERAL}, {"<abc"});

    row("at-keyword", "@end @interface", 0, ObjectiveC, {T_AT_END, T_AT_INTERFACE}, {"@end", "@interface"});
    row("at-unknown-word", "@foo", 0, ObjectiveC, {T_ERROR}, {"@foo"});
    row("at-string", "@\"s\"", 0, ObjectiveC, {T_STRING_LITERAL}, {"@\"s\""});
    row("at-without-objective-c", "@end", 0, 0, {T_ERROR, T_IDENTIFIER}, {"@", "end"});
    row("lone-at", "@ @1", 0, ObjectiveC, {T_ERROR, T_ERROR, T_NUMERIC_LITERAL}, {"@", "@", "1"});

    row("line-comments", "// a\n/// b\n//! c\nx", ReportComments, 0,
        {T_CPP_COMMENT, T_CPP_DOXY_COMMENT, T_CPP_DOXY_COMMENT, T_IDENTIFIER}, {"// a", "/// b", "//! c", "x"});
    row("line-comment-continued", "// a\\\n b\nc", ReportComments, 0, {T_CPP_COMMENT, T_IDENTIFIER},
        {"// a\\\n b", "c"});
    row("empty-block-comment", "/**/x", ReportComments, 0, {T_COMMENT, T_IDENTIFIER}, {"/**/", "x"});
    row("doxy-block-comments", "/** a */ /*! b */ /**< c */ /*!<\td*/", ReportComments, 0,
        {T_DOXY_COMMENT, T_DOXY_COMMENT, T_DOXY_COMMENT, T_DOXY_COMMENT},
        {"/** a */", "/*! b */", "/**< c */", "/*!<\td*/"});
    row("plain-block-comments", "/**x*/ /***/ /* a */ /*!x*/", ReportComments, 0,
        {T_COMMENT, T_COMMENT, T_COMMENT, T_COMMENT}, {"/**x*/", "/***/", "/* a */", "/*!x*/"});
    row("comments-skipped", "a /* b */ c // d\ne", 0, 0, {T_IDENTIFIER, T_IDENTIFIER, T_IDENTIFIER},
        {"a", "c", "e"});
    row("backslash-line-break", "a \\\nb", 0, 0, {T_IDENTIFIER, T_IDENTIFIER}, {"a", "b"});
    row("nul-ends-the-text", QByteArray("a\0b", 3), 0, 0, {T_IDENTIFIER}, {"a"});
}

void tst_Lexer::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(int, options);
    QFETCH(quint32, features);
    QFETCH(QList<int>, expectedKinds);
    QFETCH(QList<QByteArray>, expectedTexts);

    const QVector<Token> tokens = lex(text, options, features);
    QCOMPARE(kinds(tokens), expectedKinds);
    QCOMPARE(texts(text, tokens), expectedTexts);

    // With a Control the same tokens come out, and every identifier and
    // literal token has its text interned.
    Control control;
    const QVector<Token> interned = lex(text, options, features, &control);
    QCOMPARE(kinds(interned), expectedKinds);
    for (const Token &tok : interned) {
        if (tok.kind == T_IDENTIFIER || tok.isLiteral())
            QVERIFY(tok.literal);
    }
}

void tst_Lexer::literalTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<quint32>("features");
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<bool>("userSuffix");

    QTest::newRow("identifier") << QByteArray("value") << 0 << quint32(0) << QByteArray("value") << false;
    QTest::newRow("alternative-operator") << QByteArray("bitor") << 0 << quint32(0) << QByteArray("bitor") << false;
    QTest::newRow("number-with-suffix") << QByteArray("10ul") << 0 << quint32(0) << QByteArray("10ul") << false;
    QTest::newRow("number-with-user-suffix") << QByteArray("10_km") << 0 << Cxx11 << QByteArray("10_km") << true;
    QTest::newRow("number-with-separators") << QByteArray("1'000'000") << 0 << (Cxx11 | Cxx14)
                                            << QByteArray("1'000'000") << false;
    // The exponent after leading zeros is no suffix.
    QTest::newRow("leading-zeros-exponent") << QByteArray("007e3") << 0 << (Cxx11 | Cxx14)
                                            << QByteArray("007e3") << false;
    QTest::newRow("string-with-library-suffix") << QByteArray("\"ab\"sv") << 0 << (Cxx11 | Cxx14)
                                                << QByteArray("ab") << true;
    QTest::newRow("string") << QByteArray("\"a\\\"b\"") << 0 << quint32(0) << QByteArray("a\\\"b") << false;
    QTest::newRow("string-prefix-and-suffix") << QByteArray("u8\"ab\"_x") << 0 << Cxx11 << QByteArray("ab") << true;
    QTest::newRow("char") << QByteArray("L'c'") << 0 << quint32(0) << QByteArray("c") << false;
    QTest::newRow("unterminated-string") << QByteArray("\"abc\n") << 0 << quint32(0) << QByteArray("abc") << false;
    QTest::newRow("string-escaped-line-break") << QByteArray("\"ab\\\n cd\"") << 0 << quint32(0)
                                               << QByteArray("ab\\\n cd") << false;
    QTest::newRow("raw-string") << QByteArray("R\"x()\"b)x\"") << 0 << quint32(0) << QByteArray("x()\"b)x") << false;
    QTest::newRow("angle-string") << QByteArray("<vector>") << int(AngleStrings) << quint32(0) << QByteArray("vector") << false;
    QTest::newRow("at-string") << QByteArray("@\"s\"") << 0 << ObjectiveC << QByteArray("s") << false;
}

void tst_Lexer::literalTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, options);
    QFETCH(quint32, features);
    QFETCH(QByteArray, literal);
    QFETCH(bool, userSuffix);

    Control control;
    const QVector<Token> tokens = lex(text, options, features, &control);
    QCOMPARE(tokens.size(), 1);
    QVERIFY(tokens.first().literal);
    QCOMPARE(QByteArray(tokens.first().literal->chars()), literal);
    QCOMPARE(bool(tokens.first().hasUserSuffix), userSuffix);
    if (tokens.first().kind == T_IDENTIFIER || tokens.first().isLiteral())
        QCOMPARE(QByteArray(tokens.first().spell()), literal);
}

void tst_Lexer::lineFlags_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("options");
    // Per token: "L" first on its line, "S" preceded by space, "C" continues a line.
    QTest::addColumn<QStringList>("flags");

    QTest::newRow("first-token") << QByteArray("# a") << 0 << QStringList({"L", "S"});
    QTest::newRow("not-on-new-line") << QByteArray("#") << int(NotOnNewLine) << QStringList({"S"});
    QTest::newRow("not-on-new-line-no-space") << QByteArray("\n#") << int(NotOnNewLine) << QStringList({"LS"});
    QTest::newRow("next-line") << QByteArray("a\n  b c") << 0 << QStringList({"L", "LS", "S"});
    QTest::newRow("escaped-line-break") << QByteArray("a \\\nb") << 0 << QStringList({"L", "SC"});
    QTest::newRow("skipped-line-comment") << QByteArray("a // x\nb") << 0 << QStringList({"L", "LS"});
    // Line breaks inside a skipped comment do not count.
    QTest::newRow("skipped-block-comment") << QByteArray("a /*\n*/b") << 0 << QStringList({"L", "S"});
    QTest::newRow("carriage-return-is-space") << QByteArray("a\r\nb") << 0 << QStringList({"L", "LS"});
}

void tst_Lexer::lineFlags()
{
    QFETCH(QByteArray, text);
    QFETCH(int, options);
    QFETCH(QStringList, flags);

    QStringList actual;
    for (const Token &tok : lex(text, options)) {
        QString f;
        if (tok.atLineStart)
            f += 'L';
        if (tok.precededBySpace)
            f += 'S';
        if (tok.continuesLine)
            f += 'C';
        actual.append(f);
    }
    QCOMPARE(actual, flags);
}

void tst_Lexer::carriedState_data()
{
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<int>("options");
    // After each block: the state, and the kinds of the block's tokens.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QList<QList<int>>>("blockKinds");
    QTest::addColumn<QList<bool>>("firstContinues");

    const int escaped = 0x80;
    QTest::newRow("block-comment") << QList<QByteArray>({"x /* a", "b */ c"}) << int(ReportComments)
                                   << QList<int>({T_COMMENT, 0})
                                   << QList<QList<int>>({{T_IDENTIFIER, T_COMMENT}, {T_COMMENT, T_IDENTIFIER}})
                                   << QList<bool>({false, false});
    QTest::newRow("block-comment-state-4-carried")
        << QList<QByteArray>({"/* a", "b", "c */"}) << int(ReportComments) << QList<int>({4, 4, 0})
        << QList<QList<int>>({{T_COMMENT}, {T_COMMENT}, {T_COMMENT}}) << QList<bool>({false, false, false});
    QTest::newRow("block-comment-skipped") << QList<QByteArray>({"/* a", "b */ c"}) << 0 << QList<int>({4, 0})
                                           << QList<QList<int>>({{}, {T_IDENTIFIER}}) << QList<bool>({false, false});
    QTest::newRow("doxy-comment") << QList<QByteArray>({"/** a", "b */"}) << int(ReportComments)
                                  << QList<int>({T_DOXY_COMMENT, 0})
                                  << QList<QList<int>>({{T_DOXY_COMMENT}, {T_DOXY_COMMENT}})
                                  << QList<bool>({false, false});
    QTest::newRow("string-continued") << QList<QByteArray>({"\"ab\\", "cd\" x"}) << 0
                                      << QList<int>({T_STRING_LITERAL | escaped, 0})
                                      << QList<QList<int>>({{T_STRING_LITERAL}, {T_STRING_LITERAL, T_IDENTIFIER}})
                                      << QList<bool>({false, true});
    QTest::newRow("wide-string-continued") << QList<QByteArray>({"L\"ab\\  ", "cd\""}) << 0
                                           << QList<int>({T_WIDE_STRING_LITERAL | escaped, 0})
                                           << QList<QList<int>>({{T_WIDE_STRING_LITERAL}, {T_WIDE_STRING_LITERAL}})
                                           << QList<bool>({false, true});
    QTest::newRow("line-comment-continued")
        << QList<QByteArray>({"// a\\", "b", "c"}) << int(ReportComments)
        << QList<int>({T_CPP_COMMENT | escaped, 0, 0})
        << QList<QList<int>>({{T_CPP_COMMENT}, {T_CPP_COMMENT}, {T_IDENTIFIER}}) << QList<bool>({false, true, false});
    QTest::newRow("raw-string") << QList<QByteArray>({"R\"x(a", "b", ")x\" y"}) << 0
                                << QList<int>({T_RAW_STRING_LITERAL, T_RAW_STRING_LITERAL, 0})
                                << QList<QList<int>>({{T_RAW_STRING_LITERAL}, {T_RAW_STRING_LITERAL},
                                                      {T_RAW_STRING_LITERAL, T_IDENTIFIER}})
                                << QList<bool>({false, false, false});
    QTest::newRow("backslash-outside-literal") << QList<QByteArray>({"a \\", "b"}) << 0 << QList<int>({escaped, 0})
                                               << QList<QList<int>>({{T_IDENTIFIER}, {T_IDENTIFIER}})
                                               << QList<bool>({false, true});
    QTest::newRow("string-without-backslash-closes")
        << QList<QByteArray>({"\"ab", "cd"}) << 0 << QList<int>({0, 0})
        << QList<QList<int>>({{T_STRING_LITERAL}, {T_IDENTIFIER}}) << QList<bool>({false, false});
}

void tst_Lexer::carriedState()
{
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(int, options);
    QFETCH(QList<int>, states);
    QFETCH(QList<QList<int>>, blockKinds);
    QFETCH(QList<bool>, firstContinues);

    int state = 0;
    for (int i = 0; i < blocks.size(); ++i) {
        const QVector<Token> tokens = lex(blocks.at(i), options, 0, nullptr, &state);
        QCOMPARE(kinds(tokens), blockKinds.at(i));
        QCOMPARE(state, states.at(i));
        if (!tokens.isEmpty())
            QCOMPARE(bool(tokens.first().continuesLine), firstContinues.at(i));
    }
}

void tst_Lexer::utf16Positions_data()
{
    QTest::addColumn<QByteArray>("text");
    // Per token: byte start, byte length, UTF-16 start, UTF-16 length.
    QTest::addColumn<QList<QList<int>>>("positions");

    QTest::newRow("two-byte-characters") << QByteArray("a\xc3\xa9\xc3\xa9 b")
                                         << QList<QList<int>>({{0, 5, 0, 3}, {6, 1, 4, 1}});
    QTest::newRow("three-byte-character") << QByteArray("\xe2\x82\xac=")
                                          << QList<QList<int>>({{0, 3, 0, 1}, {3, 1, 1, 1}});
    QTest::newRow("four-byte-in-identifier") << QByteArray("x\xf0\x9f\x98\x80y;")
                                             << QList<QList<int>>({{0, 6, 0, 4}, {6, 1, 4, 1}});
    QTest::newRow("four-byte-in-string") << QByteArray("\"\xf0\x9f\x98\x80\" x")
                                         << QList<QList<int>>({{0, 6, 0, 4}, {7, 1, 5, 1}});
    QTest::newRow("four-byte-in-comment") << QByteArray("/*\xf0\x9f\x98\x80*/x")
                                          << QList<QList<int>>({{8, 1, 6, 1}});
    QTest::newRow("broken-sequence-stops-at-ascii") << QByteArray("\xf0" "ab")
                                                    << QList<QList<int>>({{0, 3, 0, 4}});
    // A lead byte promising more bytes than the text has left.
    QTest::newRow("lead-byte-at-the-end") << QByteArray("a\xff")
                                          << QList<QList<int>>({{0, 2, 0, 3}});
}

void tst_Lexer::utf16Positions()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QList<int>>, positions);

    QList<QList<int>> actual;
    for (const Token &tok : lex(text))
        actual.append({int(tok.byteStart), int(tok.byteLength), int(tok.utf16Start), int(tok.utf16Length)});
    QCOMPARE(actual, positions);
}

void tst_Lexer::startLines()
{
    const QByteArray text("a\nb /* x\n y */ c\n\n\"s\\\nt\" d\nR\"(\n)\" e");
    QList<int> lines;
    for (const Token &tok : lex(text))
        lines.append(int(tok.startLine));
    QCOMPARE(lines, QList<int>({1, 2, 3, 5, 6, 7, 8}));

    Lexer lexer(text.constData(), text.constData() + text.size());
    Token tok;
    do {
        lexer.scan(&tok);
    } while (tok.kind != T_EOF_SYMBOL);
    QCOMPARE(lexer.currentLine(), 8u);
}

void tst_Lexer::longTokensKeepTheirLength_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");

    const QByteArray body(70000, 'a');
    QTest::newRow("string") << ("\"" + body + "\"") << int(T_STRING_LITERAL);
    QTest::newRow("raw-string") << ("R\"(" + body + ")\"") << int(T_RAW_STRING_LITERAL);
    QTest::newRow("comment") << ("/*" + body + "*/") << int(T_COMMENT);
    QTest::newRow("identifier") << body << int(T_IDENTIFIER);
}

void tst_Lexer::longTokensKeepTheirLength()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);

    Control control;
    const QVector<Token> tokens = lex(text + " x", ReportComments, 0, &control);
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(int(tokens.at(0).kind), kind);
    QCOMPARE(tokens.at(0).byteLength, quint32(text.size()));
    QCOMPARE(tokens.at(0).utf16Length, quint32(text.size()));
    QCOMPARE(tokens.at(1).byteStart, quint32(text.size() + 1));
    QCOMPARE(tokens.at(1).utf16Start, quint32(text.size() + 1));
    if (tokens.at(0).kind != T_COMMENT)
        QVERIFY(tokens.at(0).literal->size() >= 70000);
}

void tst_Lexer::spell()
{
    Token tok;
    tok.kind = T_Q_SIGNALS;
    QCOMPARE(QByteArray(tok.spell()), QByteArray("signals"));
    tok.kind = T_Q_PRIVATE_PROPERTY;
    QCOMPARE(QByteArray(tok.spell()), QByteArray("Q_PRIVATE_PROPERTY"));
    tok.kind = T_EOF_SYMBOL;
    QCOMPARE(QByteArray(tok.spell()), QByteArray(""));
    tok.kind = T_GREATER_GREATER_EQUAL;
    QCOMPARE(QByteArray(tok.spell()), QByteArray(">>="));
    tok.kind = T_AT_NOT_KEYWORD;
    QCOMPARE(QByteArray(tok.spell()), QByteArray("@not_keyword"));
    QCOMPARE(QByteArray(Token::name(T_TYPEOF)), QByteArray("__typeof__"));
    QCOMPARE(QByteArray(Token::name(T_RAW_UTF8_STRING_LITERAL)), QByteArray("<raw utf8 string literal>"));
    QCOMPARE(QByteArray(Token::name(T_AT_STRING_LITERAL)), QByteArray("<@string literal>"));
    QCOMPARE(QByteArray(Token::name(T_WCHAR_T)), QByteArray("wchar_t"));

    // Without a unit a keyword keeps its start line; its spelling is the table's.
    Control control;
    const QVector<Token> tokens = lex("\nwhile and", 0, 0, &control);
    QCOMPARE(tokens.at(0).startLine, 2u);
    QCOMPARE(QByteArray(tokens.at(0).spell()), QByteArray("while"));
    QCOMPARE(QByteArray(tokens.at(1).spell()), QByteArray("&&"));
    QCOMPARE(tokens.at(1).literal, static_cast<const Literal *>(control.identifier("and")));

    tok.reset();
    QCOMPARE(int(tok.kind), int(T_EOF_SYMBOL));
    QVERIFY(!tok.literal);
    QCOMPARE(tok.byteLength, 0u);
}

QTEST_GUILESS_MAIN(tst_Lexer)

#include "tst_lexer.moc"
