// Hostile and unusual inputs through the whole road of a document: the
// preprocessor, the translation unit and the parser (C++11). None may crash
// or hang; the tree's ranges stay ordered and nested, and every token that
// kept its place in the file points back at its spelling.

#include "corpusclient.h"
#include "positioncheck.h"

#include <cplusplus/control.h>
#include <cplusplus/translationunit.h>

#include <testlib/astrangecheck.h>
#include <testlib/diagnosticrecorder.h>

#include <QtTest>

using namespace CPlusPlus;

namespace {

const char fileName[] = "input.cpp";

struct Result
{
    int tokens = 0;      // of the unit, without the zero and end tokens
    int placed = 0;      // that keep a place in the file
    int checked = 0;     // whose place the position check looked at
    QByteArray misplaced;
    QByteArray rangeFaults;
    QByteArray output;   // of the preprocessor
};

Result run(const QByteArray &source)
{
    Result result;
    CorpusSupport::CorpusClient client{CorpusSupport::GccConfiguration()};
    result.output = client.preprocess(QLatin1String(fileName), source);

    Control control;
    TestLib::DiagnosticRecorder diagnostics; // the messages do not matter here
    control.setDiagnosticClient(&diagnostics);
    TranslationUnit unit(&control, control.stringLiteral(fileName, unsigned(qstrlen(fileName))));
    LanguageFeatures features;
    features.cxx11 = true;
    unit.setLanguageFeatures(features);
    unit.setSource(result.output.constData(), std::size_t(result.output.size()));
    unit.parse();
    if (unit.ast())
        result.rangeFaults = TestLib::AstRangeCheck::check(unit.ast(), &unit);
    result.misplaced = CorpusSupport::PositionCheck::check(
        unit,
        [&](const QByteArray &name) { return name == fileName ? source : QByteArray(); },
        &result.checked);
    for (unsigned i = 1; i + 1 < unit.tokenCount(); ++i) {
        const Token &token = unit.tokenAt(i);
        ++result.tokens;
        if (!token.generatedByExpansion && token.byteLength)
            ++result.placed;
    }
    return result;
}

QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

} // namespace

class tst_CorpusInputs : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void crlfLineEnds_data() { positions_data(); }
    void crlfLineEnds();
    void malformedUtf8_data();
    void malformedUtf8();
    void hugeString_data();
    void hugeString();
};

void tst_CorpusInputs::positions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("minTokens");

    QTest::newRow("empty call") << QByteArray("#define E(x)\nvoid f() {\n\tE(n); int a;\n}\n") << 10;
    QTest::newRow("empty call over lines")
        << QByteArray("#define E(x, y)\nvoid f() {\n\tE(n,\n\t  m) ; int a;\n\tE(n, m)}\n") << 10;
    QTest::newRow("empty after an expansion")
        << QByteArray("#define D(x) x\n#define E\n#define F(x)\nD(int) E a;\nD(int) F(1) b;\n")
        << 6;
    QTest::newRow("comments skipped")
        << QByteArray("int /* a */b; int c/**/;\nvoid f(int /*unused*/) { /* x */ }\n"
                      "/* at the start */ int d;\n/* over\n   lines */ int e;\nint g/**//* b */;\n")
        << 20;
    QTest::newRow("tokens meeting in an expansion")
        << QByteArray("#define T(x) q<x>()\n#define N(x) -x\n#define S(x) x+\n"
                      "int a = T(Q<int>);\nint b = N(-1);\nint c = S(1)+2;\nint d = T(Q<Q<int>>) ;\n")
        << 40;
    QTest::newRow("arguments over lines")
        << QByteArray("#define P(a, b) (a + b)\nint x = P(1,\n          2) + P(\n3, 4);\n") << 15;
    QTest::newRow("digraphs and trigraphs")
        << QByteArray("int a<::> = <% 1 %>;\n%:define X 1\nint b?\?(?\?) = ?\?< X ?\?>;\n") << 16;
    QTest::newRow("line splices")
        << QByteArray("int a = 1 + \\\n  2;\nconst char *s = \"ab\\\ncd\"; int b;\n"
                      "#define L(x) \\\n  (x \\\n  + 1)\nint c = L(\n 2);\n// note \\\n int z;\nint d;\n")
        << 20;
    QTest::newRow("raw strings")
        << QByteArray("const char *r = R\"x(one\n)\" two\n)x\"; int a;\nconst char *t = u8R\"(\\)\"; int b;\n")
        << 10;
    QTest::newRow("UTF-8 columns")
        << QByteArray("const char *s = \"\xc3\xa9t\xc3\xa9\"; int \xc3\xa9t\xc3\xa9 = 1;\n"
                      "const char *e = \"\xf0\x9f\x98\x80\xe2\x82\xac\"; int b = 2;\n"
                      "/* \xf0\x9f\x98\x80 */ int c;\n")
        << 20;
    QTest::newRow("include, skipped lines, a gap")
        << QByteArray("#include \"missing.h\"\nint a;\n#if 0\nint hidden;\n#endif\nint b;\n"
                      "\n\n\n\n\n\n\n\n\n\n\nint c;\n")
        << 9;
    // Texts cut off in the middle of something.
    QTest::newRow("backslash at the end") << QByteArray("int a;\n\\") << 3;
    QTest::newRow("continued string at the end") << QByteArray("int a;\nconst char *s = \"x\\") << 8;
    QTest::newRow("raw string at the end") << QByteArray("int a;\nconst char *s = R\"x(ab\nc") << 8;
    QTest::newRow("raw string with a bad delimiter")
        << QByteArray("const char *s = R\"a b(x)a b\"; int c;\nint d;\n") << 6;
    QTest::newRow("call open at the end") << QByteArray("#define M(x) x\nint a;\nint b = M(1, ") << 3;
    QTest::newRow("conditional open at the end") << QByteArray("#if 1\nint a;\n#if 0\nint b;") << 3;
    QTest::newRow("directive at the end") << QByteArray("int a;\n#define") << 3;
    QTest::newRow("question marks at the end") << QByteArray("int a;\n?\?") << 3;
    // The text is read up to the first NUL, as the lexer's end.
    QTest::newRow("NUL between declarations") << QByteArray("int a;\n\0int b;\n", 15) << 3;
    QTest::newRow("NUL in a line") << QByteArray("int a; int\0 b;\nint c;\n", 22) << 4;
    QTest::newRow("NUL in a string") << QByteArray("int a; const char *s = \"x\0y\"; int b;\n", 38) << 8;
    QTest::newRow("NUL in a comment") << QByteArray("int a; /* x\0 */ int b;\n", 23) << 3;
    QTest::newRow("NUL in a directive") << QByteArray("int a;\n#define X \0 1\nint b = X;\n", 31) << 3;
    QTest::newRow("NUL in macro arguments")
        << QByteArray("#define M(x) x\nint a;\nint b = M(1\0 2);\n", 36) << 3;
}

void tst_CorpusInputs::positions()
{
    QFETCH(QByteArray, source);
    QFETCH(int, minTokens);
    const Result result = run(source);
    QVERIFY2(result.rangeFaults.isEmpty(), result.rangeFaults.constData());
    QVERIFY2(result.misplaced.isEmpty(), (result.misplaced + result.output).constData());
    QVERIFY2(result.tokens >= minTokens, result.output.constData());
    QCOMPARE(result.checked, result.placed);
}

void tst_CorpusInputs::crlfLineEnds()
{
    QFETCH(QByteArray, source);
    QFETCH(int, minTokens);
    const Result plain = run(source);
    const Result result = run(crlf(source));
    QVERIFY2(result.misplaced.isEmpty(), (result.misplaced + result.output).constData());
    QVERIFY2(result.rangeFaults.isEmpty(), result.rangeFaults.constData());
    QCOMPARE(result.checked, result.placed);
    // A carriage return is white space: the same tokens as with line feeds,
    // except in raw strings, which keep it.
    QCOMPARE(result.tokens, plain.tokens);
    QVERIFY(result.tokens >= minTokens);
}

void tst_CorpusInputs::malformedUtf8_data()
{
    QTest::addColumn<QByteArray>("source");

    // A lone continuation byte, an overlong "/", a surrogate, bytes that
    // never start a sequence, a lead byte without its continuations.
    const QByteArray bad[] = {"\x80", "\xbf\xbf", "\xc0\xaf", "\xed\xa0\x80", "\xff\xfe",
                              "\xf8\x88\x80\x80\x80", "\xe2\x82"};
    for (const QByteArray &bytes : bad) {
        const QByteArray hex = bytes.toHex();
        QTest::newRow(("identifier " + hex).constData())
            << "int a" + bytes + "b = 1;\nint c;\n";
        QTest::newRow(("string " + hex).constData())
            << "const char *s = \"" + bytes + "\"; int a;\nint c;\n";
        QTest::newRow(("comment " + hex).constData())
            << "int a; /* " + bytes + " */ int b;\n// " + bytes + "\nint c;\n";
        QTest::newRow(("macro " + hex).constData())
            << "#define M(x) x " + bytes + "\nint a = M(1" + bytes + ");\nint c;\n";
        QTest::newRow(("end of file " + hex).constData()) << "int a;\nint c;\n" + bytes;
        QTest::newRow(("end of a string at the end " + hex).constData())
            << "int c;\nconst char *s = \"" + bytes;
    }
}

void tst_CorpusInputs::malformedUtf8()
{
    QFETCH(QByteArray, source);
    const Result result = run(source);
    QVERIFY2(result.rangeFaults.isEmpty(), result.rangeFaults.constData());
    QVERIFY2(result.misplaced.isEmpty(), (result.misplaced + result.output).constData());
    // The lines without broken bytes are checked at least.
    QVERIFY2(result.checked >= 3, result.output.constData());
}

void tst_CorpusInputs::hugeString_data()
{
    // "@" in the source stands for the unit repeated to about 70 kB.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<bool>("keepsColumns");
    QTest::newRow("string") << QByteArray("const char *s = \"@\"; int a;\nint b;\n") << QByteArray("x") << true;
    QTest::newRow("unterminated string") << QByteArray("const char *s = \"@\nint b;\n")
                                         << QByteArray("x") << true;
    QTest::newRow("raw string over lines")
        << QByteArray("const char *s = R\"(@\n@)\"; int a;\nint b;\n") << QByteArray("x") << true;
    // Far out on a line, tokens after an expansion give up their columns.
    QTest::newRow("string through a macro")
        << QByteArray("#define S(x) x\nconst char *s = S(\"@\")\n; int a;\nint b;\n")
        << QByteArray("x") << true;
    QTest::newRow("tokens after an expansion")
        << QByteArray("#define E(x) x\nint a = E(1)@;\nint b;\n") << QByteArray(" + E(b) + c")
        << false;
    QTest::newRow("stringified") << QByteArray("#define Q(x) #x\nconst char *s = Q(@)\n;\nint b;\n")
                                 << QByteArray("x") << true;
    QTest::newRow("unterminated comment") << QByteArray("int a;\n/* @") << QByteArray("x") << true;
}

// The work is bounded through what every later stage reads whole: the
// preprocessor's output and the unit's tokens grow in step with the input,
// so twice the input gives at most twice of each, where blanks kept for
// columns far out on a line would give four times.
void tst_CorpusInputs::hugeString()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, unit);
    QFETCH(bool, keepsColumns);
    const auto sized = [&source, &unit](int bytes) {
        return QByteArray(source).replace('@', unit.repeated(bytes / unit.size()));
    };
    const QByteArray once = sized(70 * 1024);
    const Result result = run(once);
    QVERIFY2(result.rangeFaults.isEmpty(), result.rangeFaults.constData());
    if (keepsColumns)
        QVERIFY2(result.misplaced.isEmpty(), result.misplaced.constData());
    QCOMPARE(result.checked, result.placed);
    QVERIFY(result.tokens >= 2);

    const Result twice = run(sized(140 * 1024));
    QCOMPARE(twice.checked, twice.placed);
    const QByteArray sizes = QByteArray::number(result.output.size()) + " then "
            + QByteArray::number(twice.output.size()) + " bytes, " + QByteArray::number(result.tokens)
            + " then " + QByteArray::number(twice.tokens) + " tokens";
    QVERIFY2(twice.output.size() <= 2 * result.output.size() + 256, sizes.constData());
    QVERIFY2(twice.tokens <= 2 * result.tokens + 16, sizes.constData());
}

QTEST_GUILESS_MAIN(tst_CorpusInputs)

#include "tst_corpusinputs.moc"
