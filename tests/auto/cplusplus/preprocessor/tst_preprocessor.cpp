/*
 * Runs small sources through the preprocessor and compares the text it writes, the tokens in that
 * text, the callbacks it makes, or the limits it reaches. Most tests go through preprocess(),
 * which builds a new environment for each source, and strip the line and expansion markers with
 * tokensOf(); tests about the exact layout compare the raw text instead. Tests that need state
 * after a run, or several runs on one environment, build the Preprocessor themselves. Nested macro
 * calls and conditions are also given to g++, so that the expected values in those tables are held
 * against a second reader.
 */
#include "recordingclient.h"

#include <testlib/requiretool.h>

#include <cplusplus/document.h>
#include <cplusplus/environment.h>
#include <cplusplus/macro.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/translationunit.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace CPlusPlus;

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is no test
// of its own: it fills the table for the slot with the same stem, which is then run once per row,
// so the two names must be changed together.
class tst_Preprocessor : public QObject
{
    Q_OBJECT

private slots:
    void output_data();
    void output();
    void tokensReadBackInPlace_data();
    void tokensReadBackInPlace();
    void conditionRunSpacing();
    void longTokensSurvive();
    void longLineWithManyExpansions();
    void fileNamesAreEscaped();
    void withoutClient();

    void preprocessedTokens_data();
    void preprocessedTokens();
    void nestedCalls_data();
    void nestedCalls();
    void builtinDateAndTime();
    void functionLikeExpansionOff();
    void qtKeywordNames();
    void pragmaOperator_data();
    void pragmaOperator();
    void digitSeparators_data();
    void digitSeparators();
    void scopeAfterLess_data();
    void scopeAfterLess();

    void conditions_data();
    void conditions();
    void defined_data();
    void defined();
    void hasInclude_data();
    void hasInclude();

    void clientCalls_data();
    void clientCalls();
    void includeGuard_data();
    void includeGuard();
    void includes_data();
    void includes();
    void configurationMacros();
    void levelLimit();
    void nestedRunsRestoreState();
    void selfIncludeStopsAtDepthLimit();
    void deepNestingIsRefused_data();
    void deepNestingIsRefused();
    void expansionBudget_data();
    void expansionBudget();
    void expansionWorkScales_data();
    void expansionWorkScales();
};

// Runs one source as "f.c" in an environment of its own, so no macro carries over from one call to
// the next. The name shows up in expected line markers and in __FILE__.
static QByteArray preprocess(const QByteArray &source, RecordingClient *client = nullptr,
                             bool keepComments = false)
{
    Environment env;
    Preprocessor pp(client, &env);
    pp.setCommentsKept(keepComments);
    // The client needs the preprocessor to run includes on it. The pointer is cleared again below
    // because pp ends with this function while the client lives on in the test.
    if (client)
        client->preprocessor = &pp;
    const QByteArray result = pp.run(QStringLiteral("f.c"), source);
    if (client)
        client->preprocessor = nullptr;
    return result;
}

// The tokens of an output without markers, blanks collapsed.
static QByteArray tokensOf(const QByteArray &output)
{
    // Markers are told by their leading "# ", so a line of real text that starts this way is
    // dropped as well. Lines are joined with a blank: a token that follows an expansion comes out
    // apart from it, as in "int m = 3 ;" for the source "int m = M;".
    QByteArray text;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith("# "))
            text += line + ' ';
    }
    return text.simplified();
}

// The tokens of the output for a text of the given language.
static QByteArray tokensIn(LanguageFeatures features, const QByteArray &source)
{
    // The features must be set before the run, which reads the text by them.
    Environment env;
    Preprocessor pp(nullptr, &env);
    pp.setLanguageFeatures(features);
    return tokensOf(pp.run(QStringLiteral("f.cpp"), source));
}


void tst_Preprocessor::tokensReadBackInPlace_data()
{
    // Each source gives two rows: with editor false the text comes from preprocess(), with editor
    // true from a snapshot's preprocessedDocument().
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("editor");

    // Three kinds of names: A is replaced at once, F only if a "(" follows, and G turns into F,
    // whose "(" then has to be looked for in the text after the expansion.
    const QByteArray head = "#define A 1\n#define F(a) [a]\n#define G F\n";
    const QList<QPair<const char *, QByteArray>> rows = {
        {"object-like", head + "int x = A; int y;\n"},
        {"call-across-lines", head + "int x = F(\n y\n) + z;\nw\n"},
        {"comment-before-arguments", head + "F /* c\n\n */ (1) q\nr\n"},
        {"line-comment-before-arguments", head + "F // c\n(1) q\nr\n"},
        {"raw-string-lines", head + "R\"(x\ny)\" A q\n"},
        {"tabs", head + "\tA\tq\n"},
        // The look for a "(" after a name out of an expansion goes on into
        // the file; what it finds there is the file's text.
        {"name-from-expansion-then-macro", head + "G\nA\n"},
        {"name-from-expansion-then-macro-same-line", head + "G A q\n r\n"},
        {"name-from-expansion-then-directive", head + "G\n#if 0\n#endif\nA q\n"},
        {"name-from-expansion-called", head + "G(A) q\n r\n"},
        {"name-from-expansion-comments-then-name", head + "G // c\n /* c\n */ F(A) q\n r\n"},
        // The editor drops calls that expand to nothing or to a declaration.
        {"empty-call-name-then-comment", "#define N(a)\nint x N // c\n;\nN /* c\n */ (1) q\nr\n"},
        {"declaring-call-across-lines",
         "#define D(a) struct a {}\nD /* c */ (\n S\n) ; D // c\nq\nr\n"},
        // Built-ins expand to text longer than their names.
        {"file-and-line-then-tokens", head + "log(__FILE__, __LINE__); q\n__FILE__ r\n"},
        {"name-from-expansion-comment-in-arguments",
         "#define F(a, b) [a b]\n#define G F\nG(x /* c\n */, y) q\nr\n"},
    };
    // The row name carries the path taken, so a failure tells which of the two lost the position.
    for (const auto &row : rows) {
        QTest::addRow("%s", row.first) << row.second << false;
        QTest::addRow("%s-editor", row.first) << row.second << true;
    }

    // Pieces in random order, the same each run.
    const QList<QByteArray> pieces = {
        "A", "F(x)", "F(\n y)", "/* c */", "/* c\n */", "// c\n", "\n", "\n\n\n\n\n\n\n\n\n",
        "q", "\t", "  ", "\"s\"", "E", "\n#if 0\nz\n#endif\n", "R\"(a\nb)\"", "G", "F(A)", "F",
        "(", ")", "\\\n", "#", "B", "\n#define A 2\n", "F(/*c*/x)", "F /* c */ (y)"};
    // The fixed seed keeps row names and sources together: "random-17" is the same text in each
    // run and can be picked on the command line. Changing the pieces or their number gives other
    // sources for the same names.
    QRandomGenerator random(7);
    for (int n = 0; n < 300; ++n) {
        // E expands to nothing and B to two tokens, so the pieces also cover expansions that are
        // shorter and longer than the name they replace.
        QByteArray source = head + "#define E\n#define B A A\n";
        // bounded(12) gives 0 to 11, so a source has 1 to 12 pieces.
        for (int k = 1 + random.bounded(12); k > 0; --k)
            source += pieces.at(random.bounded(pieces.size())) + ' ';
        // A token on a line of its own at the end: if lines were miscounted anywhere before it,
        // its position shows that even when the pieces leave no token behind.
        source += "\nlast\n";
        QTest::addRow("random-%d", n) << source << false;
        QTest::addRow("random-%d-editor", n) << source << true;
    }
}

// Each token that the translation unit reads back from the output, but
// those an expansion made, stands at its line and column in the source.
void tst_Preprocessor::tokensReadBackInPlace()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, editor);

    // Both ways end in a document whose text carries the markers; tokenizing it turns them back
    // into source positions, and those are what the test checks.
    Document::Ptr doc;
    if (editor) {
        doc = Snapshot().preprocessedDocument(source, Utils::FileName::fromString("f.c"));
    } else {
        doc = Document::create("f.c");
        doc->setUtf8Source(preprocess(source));
    }
    doc->tokenize();
    const TranslationUnit *unit = doc->translationUnit();
    // Split after decoding, so that columns are counted in UTF-16 units and not in bytes.
    const QStringList lines = QString::fromUtf8(source).split('\n');
    QStringList misplaced;
    for (unsigned i = 1; i < unit->tokenCount(); ++i) {
        const Token &tk = unit->tokenAt(i);
        // Tokens made by an expansion do not stand in the source, so there is nothing to compare
        // them with. Argument tokens are copied from the source and are checked when they are not
        // flagged.
        if (tk.kind == T_EOF_SYMBOL || tk.generatedByExpansion)
            continue;
        int line = 0;
        int column = 0;
        unit->getTokenStartPosition(i, &line, &column);
        // Line and column count from 1. A line outside the source gives an empty string, in which
        // no token text is found, so that token is reported instead of reading past the list.
        const QString at = line >= 1 && line <= lines.size() ? lines.at(line - 1).mid(column - 1)
                                                            : QString();
        // A string literal spells its contents.
        const QString text = QString::fromUtf8(unit->spell(i)).section('\n', 0, 0);
        // For a string the text found lies behind its opening characters: at offset 1 in "s" and
        // at 3 in R"(a. Offsets up to 3 are therefore accepted for strings, while other tokens
        // must start exactly at the position.
        const int found = at.indexOf(text);
        if (tk.isStringLiteral() ? found < 0 || found > 3 : found != 0)
            misplaced << QString("%1@%2:%3").arg(text).arg(line).arg(column);
    }
    // All misplaced tokens are collected first and shown along with the marked text, from which
    // the faulty marker can be read off.
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(", ") + "\n" + doc->utf8Source()));
}

// The exact text, markers and blanks included. "# expansion begin" is followed by byte offset and
// length of the macro's name, then by one entry for each argument token, "line:column", and "~n"
// for a run of n tokens that have no place in the source.
void tst_Preprocessor::output_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    // X stands at byte 24, that is 16 for the first line and 8 for "int a = ", and gives three
    // tokens. After the block a line marker resets the line, and 9 blanks put the ";" back at its
    // column.
    QTest::newRow("object-like")
            << QByteArray("#define X 1 + 2\nint a = X;\n")
            << QByteArray("# 1 \"f.c\"\n\nint a =\n# expansion begin 24,1 ~3\n1 + 2\n"
                          "# expansion end\n# 2 \"f.c\"\n         ;\n");
    QTest::newRow("arguments-have-positions")
            << QByteArray("#define F(a, b) a + b\nF(x, y)\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 22,1 2:2 ~1 2:5\nx + y\n"
                          "# expansion end\n# 3 \"f.c\"\n");
    QTest::newRow("gap-of-8-lines")
            << QByteArray("a\n\n\n\n\n\n\n\nb\n")
            << QByteArray("# 1 \"f.c\"\na\n\n\n\n\n\n\n\nb\n");
    QTest::newRow("gap-of-9-lines")
            << QByteArray("a\n\n\n\n\n\n\n\n\nb\n")
            << QByteArray("# 1 \"f.c\"\na\n# 10 \"f.c\"\nb\n");
    QTest::newRow("comment-gap-of-9-lines")
            << QByteArray("a /*\n\n\n\n\n\n\n\n*/\nb\n")
            << QByteArray("# 1 \"f.c\"\na\n# 10 \"f.c\"\nb\n");
    QTest::newRow("skipped-lines")
            << QByteArray("#if 0\n1\n2\n3\n4\n5\n6\n7\n8\n#endif\nb\n")
            << QByteArray("# 1 \"f.c\"\n# 11 \"f.c\"\nb\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // E is replaced by blanks of its own width and no expansion block is written: two blanks
    // before it, one for E and one after it make the four before "int".
    QTest::newRow("empty-macro-leaves-blanks")
            << QByteArray("#define E\n  E int x;\n")
            << QByteArray("# 1 \"f.c\"\n\n    int x;\n");
    QTest::newRow("empty-macro-after-comment-leaves-blanks")
            << QByteArray("#define E\na /*c*/ E(x);\n")
            << QByteArray("# 1 \"f.c\"\n\na        (x);\n");
    QTest::newRow("raw-string-counts-its-lines")
            << QByteArray("R\"(a\nb)\" x\ny\n")
            << QByteArray("# 1 \"f.c\"\nR\"(a\nb)\" x\ny\n");
    // Two expansions on one line follow each other without a line marker, as no token of the file
    // stands between them.
    QTest::newRow("two-expansions-in-a-row")
            << QByteArray("#define A 1\nA A\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 12,1 ~1\n1\n# expansion end\n"
                          "# expansion begin 14,1 ~1\n1\n# expansion end\n# 3 \"f.c\"\n");
    // The two B inside the body of A get no blocks of their own: the one block names A at byte 26
    // and counts both resulting tokens.
    QTest::newRow("nested-expansion-is-one-block")
            << QByteArray("#define A B B\n#define B 2\nA;\n")
            << QByteArray("# 1 \"f.c\"\n\n\n# expansion begin 26,1 ~2\n2 2\n"
                          "# expansion end\n# 3 \"f.c\"\n ;\n");
}

void tst_Preprocessor::output()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    RecordingClient client;
    QCOMPARE(preprocess(source, &client), expected);
    // An empty text must not reach the client at all.
    if (source.isEmpty())
        QCOMPARE(client.calls, QStringList());
}

void tst_Preprocessor::conditionRunSpacing()
{
    // Runs without line markers and expansion markers bridge any gap of
    // more than 8 lines with one blank.
    Environment env;
    Preprocessor pp(nullptr, &env);
    // Nine breaks shrink to one blank; the two breaks of the second source are kept, since a
    // shorter gap is still written line by line.
    QCOMPARE(pp.run(QStringLiteral("f.c"), QByteArray("a\n\n\n\n\n\n\n\n\nb"), true, false),
             QByteArray("a b"));
    QCOMPARE(pp.run(QStringLiteral("f.c"), QByteArray("a\n\nb"), true, false),
             QByteArray("a\n\nb"));
}

void tst_Preprocessor::longTokensSurvive()
{
    // 70000 bytes lie above 65535, so a token length held in 16 bits would come out short. The
    // three checks cover a token in the text, one out of a macro body, and a comment, which stays
    // in the output only because keepComments is set.
    const QByteArray text(70000, 'a');
    const QByteArray string = '"' + text + '"';
    QVERIFY(preprocess("char s[] = " + string + ";\n").contains(" " + string + ";"));
    QVERIFY(preprocess("#define S " + string + "\nS\n").contains("\n" + string + "\n"));
    const QByteArray comment = "/*" + text + "*/";
    QVERIFY(preprocess(comment + " x\n", nullptr, true).contains(comment + " x"));
}

void tst_Preprocessor::longLineWithManyExpansions()
{
    // Each argument's column is counted on a line of megabytes; counting
    // from the line's start every time would take minutes.
    const int count = 300000;
    const QByteArray head("#define F(a) a\n#define A 1\n");
    QByteArray line;
    for (int i = 0; i < count; ++i)
        line += "F(x" + QByteArray::number(i) + ") A ";
    const QByteArray out = preprocess(head + line + '\n');
    const QByteArray last = "x" + QByteArray::number(count - 1);
    const QByteArray entry = " 3:" + QByteArray::number(line.lastIndexOf(last)) + "\n" + last + "\n";
    QVERIFY(out.contains(entry));
    QCOMPARE(out.count("# expansion begin"), 2 * count);

    // A token after an expansion keeps its column with blanks, but not at
    // any cost: on a long line the output would grow with its square.
    QByteArray pairs;
    // The y of round k stands at column 4k + 2. Padding each one fully would take about 4 * (0 + 1
    // + ... + 9999), or 200 million blanks, for a source of 40000 bytes; the check allows 100
    // times the source.
    for (int i = 0; i < 10000; ++i)
        pairs += "A y ";
    const QByteArray pairsOut = preprocess(head + pairs + '\n');
    QVERIFY2(pairsOut.size() < 100 * pairs.size(), QByteArray::number(pairsOut.size()).constData());
    // The first y keeps its column with two blanks. The last one gets a single blank, which keeps
    // it apart but no longer gives its column.
    QVERIFY(pairsOut.contains("# expansion end\n# 3 \"f.c\"\n  y\n"));
    QVERIFY(pairsOut.endsWith("# expansion end\n# 3 \"f.c\"\n y\n"));
}

void tst_Preprocessor::fileNamesAreEscaped()
{
    Environment env;
    Preprocessor pp(nullptr, &env);
    // A quote or line break left as it is would end the name, or the marker line, too early. Quote
    // and backslash get a backslash, line break and tab become the octal escapes \012 and \011.
    QCOMPARE(pp.run(QStringLiteral("a\"b\\c\nd\t.h"), QByteArray("x\n")),
             QByteArray("# 1 \"a\\\"b\\\\c\\012d\\011.h\"\nx\n"));
    // Blanks and letters outside ASCII stay as they are, in UTF-8.
    QCOMPARE(pp.run(QStringLiteral("/usr/include/ä b.h"), QByteArray("x\n")),
             QStringLiteral("# 1 \"/usr/include/ä b.h\"\nx\n").toUtf8());
    // __FILE__ stays one well-formed string literal.
    QCOMPARE(pp.run(QStringLiteral("a\"b\\c\nd.h"), QByteArray("__FILE__\n"), true, false),
             QByteArray("\"a\\\"b\\\\c\\012d.h\"\n"));
}

void tst_Preprocessor::withoutClient()
{
    // The source touches a definition, #ifdef, a call, __LINE__ and an include, all of which
    // report to a client if there is one. The file "a.h" is not in the client's map, so no nested
    // run can change the text.
    const QByteArray source("#define F(x) x + __LINE__\n#ifdef F\nF(1)\n#endif\n#include \"a.h\"\n");
    RecordingClient client;
    QCOMPARE(preprocess(source), preprocess(source, &client));
    // Without this the comparison would also hold for a client that was never called.
    QVERIFY(!client.calls.isEmpty());
}

// Compares tokens alone, so that these rows do not depend on markers or spacing.
void tst_Preprocessor::preprocessedTokens_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tokens");

    // A name met again while its own body is being read stays as it is; expanding it once more
    // would not end.
    QTest::newRow("self-reference") << QByteArray("#define A A x\nA\n") << QByteArray("A x");
    // A gives "B a", B in it gives "A b", and that A is inside its own expansion and stays: "A b
    // a".
    QTest::newRow("mutual-reference")
            << QByteArray("#define A B a\n#define B A b\nA\n") << QByteArray("A b a");
    QTest::newRow("mutual-reference-at-end")
            << QByteArray("#define A B\n#define B A\nA B\n") << QByteArray("A B");
    QTest::newRow("function-like-without-call")
            << QByteArray("#define F(x) [x]\nF + 1\n") << QByteArray("F + 1");
    QTest::newRow("too-many-arguments")
            << QByteArray("#define F(x) [x]\nF(1, 2) end\n") << QByteArray("F) end");
    QTest::newRow("empty-call") << QByteArray("#define F() f\nF()\n") << QByteArray("f");
    QTest::newRow("nested-parentheses")
            << QByteArray("#define F(x, y) y x\nF((a, b), c)\n") << QByteArray("c (a, b)");
    QTest::newRow("variadic-one-argument")
            << QByteArray("#define V(x, ...) <x|__VA_ARGS__>\nV(1)\n") << QByteArray("<1|>");
    QTest::newRow("variadic-four-arguments")
            << QByteArray("#define V(x, ...) <x|__VA_ARGS__>\nV(1, 2, 3, 4)\n")
            << QByteArray("<1|2, 3, 4>");
    QTest::newRow("named-variadic")
            << QByteArray("#define V(x, rest...) <rest>\nV(1, 2, 3)\n") << QByteArray("<2, 3>");
    // Quotes and backslashes of a string argument are escaped, so that the result spells the
    // argument: S("a\b" c) gives "\"a\\b\" c".
    QTest::newRow("stringify-backslash-and-quote")
            << QByteArray("#define S(x) #x\nS(\"a\\b\" c)\n")
            << QByteArray("\"\\\"a\\\\b\\\" c\"");
    // A raw string may hold a real line break, which a plain literal cannot; it becomes the escape
    // \n. A backslash before that break belongs to the raw string and is kept, whereas in an
    // ordinary string the two are a line splice and vanish, as the two rows after this one show.
    QTest::newRow("stringify-raw-string-line-break")
            << QByteArray("#define S(x) #x\nS(R\"(a\nb)\")\n")
            << QByteArray("\"R\\\"(a\\nb)\\\"\"");
    QTest::newRow("stringify-raw-string-keeps-splice")
            << QByteArray("#define S(x) #x\nS(R\"(a\\\nb)\")\n")
            << QByteArray("\"R\\\"(a\\\\\\nb)\\\"\"");
    QTest::newRow("stringify-spliced-string")
            << QByteArray("#define S(x) #x\nS(\"a\\\nb\")\n") << QByteArray("\"\\\"ab\\\"\"");
    QTest::newRow("stringify-empty") << QByteArray("#define S(x) #x\nS()\n") << QByteArray("\"\"");
    QTest::newRow("paste-numbers")
            << QByteArray("#define P(a, b) a ## b\nP(1, 2)\n") << QByteArray("12");
    // The pasted name xy is read again and found to be a macro; without that second look the
    // result would be "xy".
    QTest::newRow("paste-is-rescanned")
            << QByteArray("#define P(a, b) a ## b\n#define xy done\nP(x, y)\n")
            << QByteArray("done");
    QTest::newRow("line-in-file") << QByteArray("a __LINE__\n\nb __LINE__\n")
                                  << QByteArray("a 1 b 3");
    QTest::newRow("line-in-object-like-body")
            << QByteArray("#define L __LINE__\n\nL\n") << QByteArray("1");
    QTest::newRow("line-in-function-like-body")
            << QByteArray("#define FL(x) x __LINE__\n\nFL(\nq)\n") << QByteArray("q 4");
    QTest::newRow("file") << QByteArray("__FILE__\n") << QByteArray("\"f.c\"");
    QTest::newRow("builtin-cannot-be-redefined")
            << QByteArray("#define __LINE__ 99\n__LINE__\n") << QByteArray("2");
    // The blank before "(" makes O object-like, so "(x) x" is its whole body.
    QTest::newRow("object-like-with-parenthesis")
            << QByteArray("#define O (x) x\n#define F(x) x\nO F(1)\n") << QByteArray("(x) x 1");
    // G leaves a bare F at the end of its expansion, so the "(" is taken from the text behind it.
    // In the next row the body even opens the call, "F(1,", and the text supplies the rest.
    QTest::newRow("call-parenthesis-after-expansion")
            << QByteArray("#define F(x) <x>\n#define G F\nG(1) z\n") << QByteArray("<1> z");
    QTest::newRow("call-continues-after-expansion")
            << QByteArray("#define F(x, y) <x y>\n#define G F(1,\nG 2) z\n")
            << QByteArray("<1 2> z");
    QTest::newRow("argument-is-expanded")
            << QByteArray("#define A 1\n#define F(x) <x>\nF(A)\n") << QByteArray("<1>");
    QTest::newRow("undef") << QByteArray("#define A 1\n#undef A\nA\n") << QByteArray("A");
    QTest::newRow("call-across-lines")
            << QByteArray("#define F(x) <x>\nF\n(1)\n") << QByteArray("<1>");
    // The end of the input closes an open call, so the argument read so far is used.
    QTest::newRow("unterminated-call") << QByteArray("#define F(x) <x>\nF(1") << QByteArray("<1>");
    // Each body opens a call of the other macro, and the end of the input closes each in turn. The
    // expansion has to come to an end on its own, which it does with a bare G.
    QTest::newRow("calls-fed-by-end-of-input")
            << QByteArray("#define F(x) G(\n#define G(x) F(\nF(1")
            << QByteArray("G");
    // Directives between the arguments are carried out while the call is being read: X is defined,
    // so 2 is the second argument.
    QTest::newRow("conditional-inside-arguments")
            << QByteArray("#define F(x, y) <x y>\n#define X\nF(1,\n#ifdef X\n2\n#else\n3\n#endif\n)\n")
            << QByteArray("<1 2>");
    // The "#" from the body starts no directive, so X is not defined and stands unchanged on the
    // next line. The written "# define" does not appear among the tokens because tokensOf() takes
    // that line for a marker.
    QTest::newRow("no-directive-from-a-body")
            << QByteArray("#define P # define\nP X 1\nX\n") << QByteArray("X 1 X");
    QTest::newRow("ifdef-of-builtin")
            << QByteArray("#ifdef __FILE__\na\n#endif\n#ifndef __FILE__\nb\n#endif\n")
            << QByteArray("a");
    // Without an #if the #elif acts as one: 1 keeps a and makes the #else skip b, and the #endif
    // closes the level before c.
    QTest::newRow("elif-without-if-opens-a-level")
            << QByteArray("#elif 1\na\n#else\nb\n#endif\nc\n") << QByteArray("a c");
    QTest::newRow("false-elif-without-if")
            << QByteArray("#elif 0\na\n#endif\nc\n") << QByteArray("c");
    // With no level open, #else and #endif have no effect, so both tokens stay.
    QTest::newRow("stray-else-and-endif") << QByteArray("#else\na\n#endif\nb\n")
                                          << QByteArray("a b");
    // The first branch that holds ends the search: the second "#elif 1" and the #else are skipped
    // although nothing else excludes them.
    QTest::newRow("elif-chain")
            << QByteArray("#if 0\na\n#elif 0\nb\n#elif 1\nc\n#elif 1\nd\n#else\ne\n#endif\n")
            << QByteArray("c");
    // Levels are counted inside a skipped block too. Otherwise the inner #else would be taken for
    // the outer one and b would be let through.
    QTest::newRow("nested-in-skipped")
            << QByteArray("#if 0\n#if 1\na\n#else\nb\n#endif\n#else\nc\n#endif\n")
            << QByteArray("c");
    QTest::newRow("unterminated-skipped-block") << QByteArray("#if 0\nx\n") << QByteArray();
    // The name is looked for on the directive's own line, so x is not used up as the name of a
    // macro.
    QTest::newRow("define-without-name-keeps-next-line")
            << QByteArray("#define\nx\n") << QByteArray("x");
}

void tst_Preprocessor::preprocessedTokens()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tokens);
    QCOMPARE(tokensOf(preprocess(source)), tokens);
}

// Rows must be acceptable to g++ as well, since nestedCalls() requires exit code 0 and the same
// tokens from it.
void tst_Preprocessor::nestedCalls_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("tokens");

    const QByteArray q = "#define q(x) x\n";
    // The inner q belongs to the argument, which is expanded before the body of the outer q is
    // read, so it is no self-reference.
    QTest::newRow("same-macro-in-argument") << q + "q(q(1))\n" << QByteArray("1");
    QTest::newRow("same-macro-three-deep") << q + "q(q(q(1)) q(2))\n" << QByteArray("1 2");
    QTest::newRow("call-through-parameter")
            << q + "#define CALL(f, a) f(a)\nCALL(q, CALL(q, 5))\n" << QByteArray("5");
    // The inner result ((a)<(b)?(a):(b)) is put in for each of the two uses of the outer a, inside
    // that body's own parentheses.
    QTest::newRow("min-of-min")
            << QByteArray("#define MIN(a,b) ((a)<(b)?(a):(b))\nMIN(MIN(a,b),c)\n")
            << QByteArray("((((a)<(b)?(a):(b)))<(c)?(((a)<(b)?(a):(b))):(c))");
    QTest::newRow("stringified-operand-stays")
            << q + "#define str(x) #x\nstr(q(1))\n" << QByteArray("\"q(1)\"");
    // Operands of ## are used as written, giving ONE2 and 2ONE; the ONE standing alone is expanded
    // to 1.
    QTest::newRow("pasted-operand-stays")
            << QByteArray("#define ONE 1\n#define cat(a, b) a ## b\ncat(ONE, 2) cat(2, ONE) ONE\n")
            << QByteArray("ONE2 2ONE 1");
    // The same F out of G is a call before "(A)", even over a line break, but a plain name before
    // A. A is then still expanded by itself, which gives the "F 1" in the middle.
    QTest::newRow("name-from-expansion")
            << QByteArray("#define A 1\n#define F(a) [a]\n#define G F\nG(A) G A G\n(A)\n")
            << QByteArray("[1] F 1 [1]");
    QTest::newRow("variadic-rest")
            << q + "#define V(...) [__VA_ARGS__]\nV(q(V(1)), q(2))\n" << QByteArray("[[1], 2]");
    // The arguments of a call out of a body are read as they stand, then
    // expanded: the commas their expansion brings are no separators.
    const QByteArray rest = "#define ID(x) x\n#define REST(a, ...) __VA_ARGS__\n"
                            "#define TAIL(...) ID(REST (__VA_ARGS__))\n";
    QTest::newRow("argument-brings-commas") << rest + "TAIL(1, 2, 3)\n" << QByteArray("2, 3");
    // NARG shows the principle: its single argument "STRIP args" expands to three items, so N_
    // gets short, int, char, 3, 2, 1, 0 and its fourth parameter n is 3. If the commas were
    // counted before the expansion, N_ would see two items fewer and pick another number.
    QTest::newRow("parenthesized-list-taken-apart")
            << rest + "#define FIRST(a, ...) a\n"
                      "#define HEAD(...) ID(FIRST (__VA_ARGS__))\n"
                      "#define N_(_1, _2, _3, n, ...) n\n"
                      "#define NARG(...) ID(N_ (__VA_ARGS__, 3, 2, 1, 0))\n"
                      "#define STRIP(...) __VA_ARGS__\n"
                      "#define MOCK(r, n, args) r n(STRIP args); NARG(STRIP args) "
                      "HEAD(STRIP args) TAIL(STRIP args)\n"
                      "MOCK(long, Ternary, (short, int, char))\n"
            << QByteArray("long Ternary(short, int, char); 3 short int, char");
    // S puts y into "str(x A)", and since str applies # to its operand, A is not replaced by 1 on
    // the way.
    QTest::newRow("stringified-operand-of-a-call-in-a-body")
            << QByteArray("#define str(x) #x\n#define A 1\n#define S(x) str(x A)\nS(y)\n")
            << QByteArray("\"y A\"");
}

// g++'s preprocessed output of the source; false when it could not run.
static bool preprocessedByGcc(const QByteArray &source, int *exitCode, QByteArray *output)
{
    // The directory is removed with its contents when the function returns, on each of the early
    // returns too.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    QFile file(dir.filePath("source.cpp"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(source);
    file.close();
    QProcess gcc;
    // -E stops after preprocessing, -P leaves out line markers, and -x c++ sets the language
    // whatever the file is called.
    gcc.start("g++", {"-std=gnu++17", "-E", "-P", "-x", "c++", file.fileName()});
    // Also false if g++ did not start. A source that g++ refuses is no failure here: the function
    // returns true and the exit code tells, while the messages on standard error are not
    // collected.
    if (!gcc.waitForFinished(60000))
        return false;
    *exitCode = gcc.exitCode();
    *output = gcc.readAllStandardOutput();
    return true;
}

// Each source also goes through the compiler, which must agree.
void tst_Preprocessor::nestedCalls()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, tokens);
    // The own result is compared before the tool is asked for, so this part of the test does not
    // depend on g++ being there.
    QCOMPARE(tokensOf(preprocess(source)), tokens);

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    // Starts at -1 so that a value that was not set cannot pass for success.
    int exitCode = -1;
    QByteArray output;
    QVERIFY(preprocessedByGcc(source, &exitCode, &output));
    QCOMPARE(exitCode, 0);
    QCOMPARE(tokensOf(output), tokens);
}

void tst_Preprocessor::builtinDateAndTime()
{
    const QByteArray out = tokensOf(preprocess("__DATE__ __TIME__\n"));
    // Only the form can be checked, as the values change from run to run. " +" before the day
    // allows for the padding blank of days below 10, though tokensOf() has already joined double
    // blanks.
    QVERIFY2(QRegularExpression("^\"\\w{3} \\w{3} +\\d+ \\d{4}\" \"\\d\\d:\\d\\d:\\d\\d\"$")
             .match(QString::fromUtf8(out)).hasMatch(), out.constData());
}

void tst_Preprocessor::functionLikeExpansionOff()
{
    Environment env;
    RecordingClient client;
    Preprocessor pp(&client, &env);
    pp.setFunctionLikeExpansion(false);
    const QByteArray out = pp.run(QStringLiteral("f.c"), QByteArray("#define F(x) x\nF(1)\n"));
    QCOMPARE(tokensOf(out), QByteArray("F(1)"));
    QCOMPARE(client.callsStartingWith("referenced"), QStringList("referenced F at 15/15:2"));
}

void tst_Preprocessor::qtKeywordNames()
{
    RecordingClient client;
    // These names have to reach the parser as they are. Their definitions are therefore recorded
    // with the macro's own head as body, "signals" and not "public", and the uses in the text are
    // unchanged.
    const QByteArray out = preprocess("#define signals public\n#define Q_SLOT(x, y)\nsignals: Q_SLOT\n",
                                      &client);
    QCOMPARE(tokensOf(out), QByteArray("signals: Q_SLOT"));
    QCOMPARE(client.callsStartingWith("recorded"),
             QStringList({"recorded #define signals signals at 8:1",
                          "recorded #define Q_SLOT(x, y) Q_SLOT(x, y) at 31:2"}));
}

void tst_Preprocessor::digitSeparators_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("cxx14");
    QTest::addColumn<QByteArray>("tokens");

    // Here each "'" stands between digits of a number. Read as separators they leave two calls
    // with two arguments each.
    const QByteArray call = "#define F(a, b) <a|b>\nF(1'000, 2) F(0xff'ff, 3)\n";
    QTest::newRow("argument-cxx14") << call << true << QByteArray("<1'000|2> <0xff'ff|3>");
    // 0'1 is octal 1 and 1'000 - 999 is 1, so both sides hold once the quotes are read as
    // separators.
    const QByteArray condition = "#if 0'1 && 1'000 - 999 == 1\nyes\n#else\nno\n#endif\n";
    QTest::newRow("condition-cxx14") << condition << true << QByteArray("yes");
    // The compiler keeps a suffix apart from a string when it names a macro.
    const QByteArray format = "#define PRIu64 \"llu\"\n\"%\"PRIu64 \"%\"_x\n";
    const QByteArray formatTokens = "\"%\" \"llu\" \"%\"_x";
    QTest::newRow("string-then-macro-cxx14") << format << true << formatTokens;
    QTest::newRow("string-then-macro-cxx11") << format << false << formatTokens;
    // Before C++14 a quote opens a character literal, as the compiler reads it.
    QTest::newRow("argument-cxx11") << call << false << QByteArray("<1 '000, 2) F(0xff' ff|3>");
    QTest::newRow("condition-cxx11") << condition << false << QByteArray("no");
}

// Of the text's language the preprocessor takes only the digit separators
// and the reading of «<::».
void tst_Preprocessor::digitSeparators()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, cxx14);
    QFETCH(QByteArray, tokens);
    // cxx11 is set in both cases, so that the rows differ in cxx14 alone.
    LanguageFeatures features;
    features.cxx11 = 1;
    features.cxx14 = cxx14;
    QCOMPARE(tokensIn(features, source), tokens);
    // Without features the output is the same as before C++14.
    if (!cxx14)
        QCOMPARE(tokensIn(LanguageFeatures(), source), tokens);
}

void tst_Preprocessor::scopeAfterLess_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("cxx11");
    QTest::addColumn<QByteArray>("tokens");

    // An expansion keeps apart what could join: «<» and «::» must come out
    // so that they are read back as two tokens, not as «<:» and «:».
    const QByteArray call = "#define T(x) x\nT(V<::S>) v;\n";
    // From C++11 on, "<::" not followed by ":" or ">" is "<" and "::"; the blank keeps "<:" from
    // being read. Before that, "<:" is the digraph for "[" and the blank goes between it and the
    // ":" left over.
    QTest::newRow("argument-cxx11") << call << true << QByteArray("V< ::S> v;");
    QTest::newRow("argument-before-cxx11") << call << false << QByteArray("V<: :S> v;");
    // Text outside an expansion is copied as written, so no blank is put in.
    QTest::newRow("text-cxx11") << QByteArray("V<::S> v;\n") << true << QByteArray("V<::S> v;");
}

void tst_Preprocessor::scopeAfterLess()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, cxx11);
    QFETCH(QByteArray, tokens);
    LanguageFeatures features;
    features.cxx11 = cxx11;
    QCOMPARE(tokensIn(features, source), tokens);
}

void tst_Preprocessor::pragmaOperator_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    // Gone from the text as a #pragma line is; what follows keeps its column.
    QTest::newRow("in-text")
            << QByteArray("_Pragma(\"once\") int x;\n")
            << QByteArray("# 1 \"f.c\"\n                int x;\n");
    QTest::newRow("in-text-after-expansion")
            << QByteArray("#define A 1\nA _Pragma(\"x\") b\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 12,1 ~1\n1\n# expansion end\n"
                          "# 2 \"f.c\"\n               b\n");
    QTest::newRow("over-lines-keeps-lines")
            << QByteArray("_Pragma(\n\"x\"\n) int a;\nb\n")
            << QByteArray("# 1 \"f.c\"\n\n\n  int a;\nb\n");
    QTest::newRow("raw-string-keeps-lines")
            << QByteArray("_Pragma(R\"(a\nb)\") c\nd\n")
            << QByteArray("# 1 \"f.c\"\n\n     c\nd\n");
    // "~1" counts int alone: the operator's tokens are gone before the marker is written, or the
    // count would not match the text.
    QTest::newRow("in-macro-body")
            << QByteArray("#define P _Pragma(\"GCC diagnostic push\") int\nP x;\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 45,1 ~1\nint\n# expansion end\n"
                          "# 2 \"f.c\"\n  x;\n");
    // Nothing is left of the body, yet the block stays, with no entries after offset and length.
    // An empty macro such as E in output_data() leaves no block.
    QTest::newRow("whole-macro-body")
            << QByteArray("#define P _Pragma(\"x\")\nP int a;\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 23,1\n# expansion end\n"
                          "# 2 \"f.c\"\n  int a;\n");
    // The operand becomes a string only when # has been applied inside DO, so the operator has to
    // be recognised after the substitution.
    QTest::newRow("stringified-operand")
            << QByteArray("#define DO(t) _Pragma(#t)\n#define PUSH DO(GCC diagnostic push)\n"
                          "{ PUSH int x; }\n")
            << QByteArray("# 1 \"f.c\"\n\n\n{\n# expansion begin 65,4\n"
                          "# expansion end\n# 3 \"f.c\"\n       int x; }\n");
    QTest::newRow("in-argument")
            << QByteArray("#define F(a) <a>\nF(_Pragma(\"x\") y)\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 17,1 ~1 2:15 ~1\n< y>\n"
                          "# expansion end\n# 3 \"f.c\"\n");
    // The name comes from P and the operand from the text behind it, which together still form an
    // operator. The 7 blanks cover P as well as its operand.
    QTest::newRow("name-from-macro")
            << QByteArray("#define P _Pragma\nP(\"x\") a\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 18,1\n# expansion end\n"
                          "# 2 \"f.c\"\n       a\n");
    QTest::newRow("after-comment")
            << QByteArray("a /*c*/ _Pragma(\"x\")b\n")
            << QByteArray("# 1 \"f.c\"\na                   b\n");
    // Anything else is no operator and stays as written.
    QTest::newRow("without-string")
            << QByteArray("_Pragma(x) _Pragma y; _Pragma(\"a\" \"b\") _Pragma\n")
            << QByteArray("# 1 \"f.c\"\n_Pragma(x) _Pragma y; _Pragma(\"a\" \"b\") _Pragma\n");
    // Looking for the "(" finds A instead. A must be given back unread, so that it is still
    // expanded in its own block at byte 22.
    QTest::newRow("without-string-after-expansion")
            << QByteArray("#define A 1\nA _Pragma A;\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 12,1 ~1\n1\n# expansion end\n"
                          "# 2 \"f.c\"\n  _Pragma\n# expansion begin 22,1 ~1\n1\n"
                          "# expansion end\n# 2 \"f.c\"\n           ;\n");
    QTest::newRow("directive-after-name-stays")
            << QByteArray("_Pragma\n#undef X\n(\"x\") a\n")
            << QByteArray("# 1 \"f.c\"\n_Pragma\n\n(\"x\") a\n");
    // The "(" has been read ahead and E follows instead of a string, so both go back to the text:
    // the name stands in P's block, "(" behind it, and E leaves its usual blank.
    QTest::newRow("name-from-macro-stays")
            << QByteArray("#define P _Pragma\n#define E\nP (E x\n")
            << QByteArray("# 1 \"f.c\"\n\n\n# expansion begin 28,1 ~1\n_Pragma\n"
                          "# expansion end\n# 3 \"f.c\"\n  (  x\n");
    // The operand is read as written, not expanded.
    QTest::newRow("operand-from-macro-stays")
            << QByteArray("#define S \"x\"\n_Pragma(S) a\n")
            << QByteArray("# 1 \"f.c\"\n\n_Pragma(\n# expansion begin 22,1 ~1\n\"x\"\n"
                          "# expansion end\n# 2 \"f.c\"\n         ) a\n");
    // An operand of # is spelled as it was written, so the operator ends up inside a string and
    // has no effect.
    QTest::newRow("stringified-stays")
            << QByteArray("#define S(x) #x\nS(_Pragma(\"a\"))\n")
            << QByteArray("# 1 \"f.c\"\n\n# expansion begin 16,1 ~1\n\"_Pragma(\\\"a\\\")\"\n"
                          "# expansion end\n# 3 \"f.c\"\n");
}

void tst_Preprocessor::pragmaOperator()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    QCOMPARE(preprocess(source), expected);
}

void tst_Preprocessor::conditions_data()
{
    // The column holds just the text behind "#if "; conditions() puts macros before it and tokens
    // after it.
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<bool>("holds");
    // The compiler stops with an error; here an erroneous condition does not
    // hold, but a malformed one is read as far as it goes.
    QTest::addColumn<bool>("rejected");

    // The compiler rejects an #if without a condition; here it does not hold and the #else branch
    // is taken.
    QTest::newRow("nothing") << QByteArray() << false << true;
    QTest::newRow("conditional-true") << QByteArray("1 ? 2 : 0") << true << false;
    QTest::newRow("conditional-false") << QByteArray("0 ? 1 : 0") << false << false;
    QTest::newRow("conditional-without-colon") << QByteArray("0 ? 1") << false << true;
    // The two results of "?:" share one type, so -1 becomes the largest unsigned value although
    // the unsigned branch is not the one chosen.
    QTest::newRow("conditional-unsigned") << QByteArray("(1 ? -1 : 0u) > 0") << true << false;
    QTest::newRow("conditional-nested") << QByteArray("0 ? 1 : 1 ? 0 : 1") << false << false;
    QTest::newRow("precedence") << QByteArray("2 + 3 * 4 == 14") << true << false;
    QTest::newRow("left-grouping") << QByteArray("1 - 1 - 1 == -1") << true << false;
    QTest::newRow("minus-one-is-true") << QByteArray("1 - 1 - 1") << true << false;
    QTest::newRow("or-binds-weaker") << QByteArray("1 || 0 && 0") << true << false;
    QTest::newRow("parentheses") << QByteArray("(1 || 0) && 0") << false << false;
    // Comparisons group to the left: 3 > 2 is 1, and 1 > 1 does not hold.
    QTest::newRow("chained-comparison") << QByteArray("3 > 2 > 1") << false << false;
    QTest::newRow("bit-operators") << QByteArray("(6 & 3) == 2 && (6 | 3) == 7 && (6 ^ 3) == 5")
                                   << true << false;
    // == binds tightest: 5 == 1 is 0, 3 & 0 is 0, 2 ^ 0 is 2 and 1 | 2 is 3, so the condition
    // holds.
    QTest::newRow("bit-precedence") << QByteArray("1 | 2 ^ 3 & 5 == 1") << true << false;
    QTest::newRow("shift-binds-weaker-than-plus") << QByteArray("1 << 2 + 1 == 8") << true << false;
    QTest::newRow("comparison-binds-tighter-than-equality")
            << QByteArray("1 < 2 == 2 > 1") << true << false;
    QTest::newRow("comma") << QByteArray("(1, 0)") << false << false;
    QTest::newRow("comma-top-level") << QByteArray("0, 1") << true << false;
    QTest::newRow("divide") << QByteArray("7 / 2 == 3") << true << false;
    QTest::newRow("divide-truncates") << QByteArray("-7 / 2 == -3") << true << false;
    QTest::newRow("remainder-sign") << QByteArray("-7 % 3 == -1") << true << false;
    QTest::newRow("divide-by-zero") << QByteArray("10 / 0") << false << true;
    QTest::newRow("remainder-by-zero") << QByteArray("10 % 0") << false << true;
    // The error belongs to the whole condition and not to a value. If the division just gave 0,
    // this row and the negated one after it would hold.
    QTest::newRow("divide-by-zero-compared") << QByteArray("1 / 0 == 0") << false << true;
    QTest::newRow("remainder-by-zero-negated") << QByteArray("!(1 % 0)") << false << true;
    // An operand that is not evaluated raises no error, and neither does the branch of "?:" that
    // is not taken, so these three conditions hold.
    QTest::newRow("divide-by-zero-skipped-by-or") << QByteArray("1 || 1 / 0") << true << false;
    QTest::newRow("divide-by-zero-skipped-by-and") << QByteArray("!(0 && 1 / 0)") << true << false;
    QTest::newRow("divide-by-zero-skipped-by-conditional")
            << QByteArray("0 ? 1 / 0 : 1") << true << false;
    // The macro divides 1 by the feature's value: on gives 1/1 == 1, off gives 1/-1 == -1, and an
    // unknown feature reads as 0. That last division by zero fails the condition, and the "!" does
    // not turn it into a success.
    QTest::newRow("qt-config") << QByteArray("QT_CONFIG(on)") << true << false;
    QTest::newRow("qt-config-off") << QByteArray("QT_CONFIG(off)") << false << false;
    QTest::newRow("qt-config-unknown") << QByteArray("!QT_CONFIG(unknown)") << false << true;
    // 5.15 gives 327680 + 3840 = 331520, more than the 327680 of 5.0.0; 4.8 in the next row gives
    // 264192, which is less.
    QTest::newRow("qt-deprecated-since") << QByteArray("QT_DEPRECATED_SINCE(5, 15)") << true << false;
    QTest::newRow("qt-deprecated-since-before")
            << QByteArray("QT_DEPRECATED_SINCE(4, 8)") << false << false;
    QTest::newRow("not-32-bits") << QByteArray("2147483647 + 1 > 0") << true << false;
    // Signed values wrap at 64 bits instead of stopping the evaluation.
    QTest::newRow("wraps") << QByteArray("9223372036854775807 + 1 < 0") << true << false;
    // The quotient 2^63 has no signed 64-bit value, and in C++ the plain division would be
    // undefined, so the pair of smallest value and -1 needs a result of its own: the value itself,
    // with remainder 0.
    QTest::newRow("min-divided-by-minus-one")
            << QByteArray("(-9223372036854775807 - 1) / -1 == -9223372036854775807 - 1") << true
            << false;
    QTest::newRow("min-remainder-minus-one")
            << QByteArray("(-9223372036854775807 - 1) % -1 == 0") << true << false;
    // 2^32 times 2^32 is 2^64, of which the lower 64 bits are 0.
    QTest::newRow("multiplication-wraps") << QByteArray("4294967296 * 4294967296 == 0") << true
                                          << false;
    QTest::newRow("wide-literal") << QByteArray("4294967295 == 0xffffffff && 4294967295 > 2147483647")
                                  << true << false;
    QTest::newRow("wide-negated") << QByteArray("-99999999999 < -2147483648") << true << false;
    // The literal does not fit a signed 64-bit value and becomes unsigned, so -1 is converted and
    // equals it. In the second half both sides are signed and -1 > 0 is 0.
    QTest::newRow("too-wide-is-unsigned") << QByteArray("18446744073709551615 == -1 && -1 > 0 == 0")
                                          << true << false;
    // One unsigned operand converts the other: -1 becomes 2^64 - 1, which is not less than 0.
    QTest::newRow("unsigned-comparison") << QByteArray("-1 < 0u") << false << false;
    QTest::newRow("unsigned-division") << QByteArray("-2 / 2u > 1") << true << false;
    QTest::newRow("unsigned-negation") << QByteArray("-1u > 0") << true << false;
    QTest::newRow("unsigned-complement") << QByteArray("~0u > 0") << true << false;
    // "!" gives a signed 1 even for an unsigned operand, so 1 - 2 is -1; the comparison in the
    // next row does the same.
    QTest::newRow("not-is-signed") << QByteArray("!0u - 2 < 0") << true << false;
    QTest::newRow("comparison-is-signed") << QByteArray("(1u == 1) - 2 < 0") << true << false;
    QTest::newRow("suffix") << QByteArray("10UL == 10") << true << false;
    QTest::newRow("suffixes") << QByteArray("1u == 1 && 0x10LL == 16 && 2ull == 2 && 3lu == 3")
                              << true << false;
    // "|| 1" would make the condition hold if the number were merely misread, so this row shows
    // that the literal fails the whole condition. The rows for a bad octal digit and for floating
    // numbers use the same means.
    QTest::newRow("bad-suffix") << QByteArray("1ulu == 1 || 1") << false << true;
    QTest::newRow("hexadecimal") << QByteArray("0x10 == 16") << true << false;
    QTest::newRow("octal") << QByteArray("010 == 8") << true << false;
    QTest::newRow("bad-octal-digit") << QByteArray("09 || 1") << false << true;
    QTest::newRow("binary") << QByteArray("0b101 == 5") << true << false;
    QTest::newRow("digit-separators") << QByteArray("1'000'000 == 1000000") << true << false;
    QTest::newRow("floating") << QByteArray("1.9 == 1 || 1") << false << true;
    QTest::newRow("floating-exponent") << QByteArray("1e3 || 1") << false << true;
    QTest::newRow("shift-past-32") << QByteArray("1 << 33 == 8589934592") << true << false;
    QTest::newRow("shift-into-sign") << QByteArray("1 << 63 < 0") << true << false;
    // All bits are shifted out, giving 0. To the right a negative value is filled with its sign,
    // so -1 >> 70 stays -1.
    QTest::newRow("shift-past-width") << QByteArray("1 << 64") << false << false;
    QTest::newRow("shift-negative-right-past-width") << QByteArray("-1 >> 70 == -1") << true << false;
    // A negative count shifts the other way: 8 << -1 is 8 >> 1, or 4, and 8 >> -1 is 16.
    QTest::newRow("shift-negative-count") << QByteArray("8 << -1 == 4 && 8 >> -1 == 16") << true
                                          << false;
    // The type of a shift is that of its left operand, so the unsigned count does not turn -1 into
    // a large positive value.
    QTest::newRow("shift-keeps-left-type") << QByteArray("-1 >> 1u == -1") << true << false;
    QTest::newRow("shift-unsigned-right") << QByteArray("-1u >> 63 == 1") << true << false;
    QTest::newRow("arithmetic-shift") << QByteArray("-16 >> 2 == -4") << true << false;
    QTest::newRow("unary-operators") << QByteArray("-(-3) == +3 && ~~5 == 5 && !!7 == 1") << true
                                     << false;
    QTest::newRow("complement") << QByteArray("~0 == -1") << true << false;
    QTest::newRow("not") << QByteArray("!0 && !UNKNOWN") << true << false;
    QTest::newRow("true-keyword") << QByteArray("true") << true << false;
    QTest::newRow("false-keyword") << QByteArray("!false && true + true == 2") << true << false;
    // Keywords other than true and false count as 0, like any unknown name.
    QTest::newRow("other-keyword") << QByteArray("!int") << true << false;
    QTest::newRow("named-operators") << QByteArray("1 and not 0 or 0") << true << false;
    QTest::newRow("character-literal") << QByteArray("'a'") << true << false;
    QTest::newRow("character-value") << QByteArray("'a' == 97 && '0' + 1 == '1'") << true << false;
    QTest::newRow("character-escapes")
            << QByteArray("'\\n' == 10 && '\\0' == 0 && '\\x41' == 65 && '\\101' == 65 && '\\'' == 39")
            << true << false;
    // A plain character literal is a signed char here, so '\377' is -1.
    QTest::newRow("character-signed") << QByteArray("'\\377' < 0") << true << false;
    // Each further character shifts the value by 8 bits: 97 * 256 + 98 = 24930.
    QTest::newRow("character-multi") << QByteArray("'ab' == 24930") << true << false;
    QTest::newRow("character-wide") << QByteArray("L'a' == 97 && u'a' == 97 && U'a' == 97")
                                    << true << false;
    // char16_t values are unsigned in a condition, so 97 - 98 wraps to a large positive number.
    QTest::newRow("character-char16-unsigned") << QByteArray("u'a' - 98 > 0") << true << false;
    QTest::newRow("unknown-identifier") << QByteArray("UNKNOWN") << false << false;
    QTest::newRow("unknown-identifier-is-zero") << QByteArray("UNKNOWN + 1 == 1") << true << false;
    QTest::newRow("macro") << QByteArray("ONE + ONE == 2") << true << false;
    QTest::newRow("function-like-macro") << QByteArray("TWICE(ONE) == 2") << true << false;
    QTest::newRow("line") << QByteArray("__LINE__ == 12") << true << false;
    QTest::newRow("continued-lines") << QByteArray("1 + \\\n  1 \\\n  == 2") << true << false;
    // Read as far as it goes, "(1" is 1 and "1 2 3" is its first number. These are the rows that
    // hold here although g++ refuses them.
    QTest::newRow("unmatched-parenthesis") << QByteArray("(1") << true << true;
    QTest::newRow("trailing-text") << QByteArray("1 2 3") << true << true;
    // The built-ins that keep declarations of the standard library visible.
    QTest::newRow("has-builtin-traits")
            << QByteArray("__has_builtin(__is_aggregate) && __has_builtin ( __builtin_launder )"
                          " && __has_builtin(__has_unique_object_representations)")
            << true << false;
    QTest::newRow("has-builtin-defined") << QByteArray("defined(__has_builtin)") << true << false;
    QTest::newRow("same-macro-in-argument")
            << QByteArray("TWICE(TWICE(ONE)) == 4") << true << false;
}

// Each condition also goes through the compiler, which must agree or reject it.
void tst_Preprocessor::conditions()
{
    QFETCH(QByteArray, condition);
    QFETCH(bool, holds);
    QFETCH(bool, rejected);
    RecordingClient client;
    // Lines must not be added or removed without the row "line", which counts them. QT_CONFIG and
    // QT_DEPRECATED_SINCE are built on division, pasting and shifts, so their rows test these
    // together.
    const QByteArray source = "#define ONE 1\n#define TWICE(x) (x + x)\n"
                              "#define QT_FEATURE_on 1\n#define QT_FEATURE_off -1\n"
                              "#define QT_CONFIG(feature) (1/QT_FEATURE_##feature == 1)\n"
                              "#define QT_VERSION_CHECK(major, minor, patch) "
                              "((major<<16)|(minor<<8)|(patch))\n"
                              "#define QT_DISABLE_DEPRECATED_BEFORE QT_VERSION_CHECK(5, 0, 0)\n"
                              "#define QT_DEPRECATED_SINCE(major, minor) "
                              "(QT_VERSION_CHECK(major, minor, 0) > QT_DISABLE_DEPRECATED_BEFORE)\n"
                              "\n\n\n"
                              "#if " + condition + "\nyes\n#else\nno\n#endif\n";
    QCOMPARE(tokensOf(preprocess(source, &client)), QByteArray(holds ? "yes" : "no"));
    // An #if with no condition keeps its first branch out of the text but does not report it as a
    // skipped block.
    if (condition.isEmpty())
        QCOMPARE(client.callsStartingWith("skip from"), QStringList());

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    int exitCode = -1;
    QByteArray output;
    QVERIFY(preprocessedByGcc(source, &exitCode, &output));
    // Rejected rows are held against g++ by exit code alone, since what it writes for a failed run
    // says nothing about the condition.
    QCOMPARE(exitCode != 0, rejected);
    if (!rejected)
        QCOMPARE(tokensOf(output), QByteArray(holds ? "yes" : "no"));
}

void tst_Preprocessor::defined_data()
{
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<bool>("holds");
    // Kinds and names of the definition checks in the order they come, without their positions.
    QTest::addColumn<QStringList>("checks");

    QTest::newRow("bare") << QByteArray("defined X") << true << QStringList("passed X");
    QTest::newRow("parenthesized") << QByteArray("defined(X)") << true << QStringList("passed X");
    QTest::newRow("spaced") << QByteArray("defined ( X )") << true << QStringList("passed X");
    // The operand may itself be pasted: X ## Y is looked up, and reported, as XY.
    QTest::newRow("pasted") << QByteArray("defined X ## Y") << true << QStringList("passed XY");
    QTest::newRow("pasted-parenthesized")
            << QByteArray("defined(X##Y)") << true << QStringList("passed XY");
    QTest::newRow("unknown") << QByteArray("defined NOPE") << false << QStringList("failed NOPE");
    // Built-ins do not count as defined here, while #ifdef of a built-in holds in
    // preprocessedTokens_data().
    QTest::newRow("builtin") << QByteArray("defined __LINE__") << false
                             << QStringList("failed __LINE__");
    // Z stands for NOPE, so expanding the operand would report "failed NOPE" and the condition
    // would not hold.
    QTest::newRow("operand-not-expanded") << QByteArray("defined Z") << true
                                          << QStringList("passed Z");
    // The value is 0 || 0, and the first operand already settles the "&&". X is checked
    // nevertheless, so the client hears of both names.
    QTest::newRow("no-short-circuit")
            << QByteArray("0 && defined X || defined(NOPE)") << false
            << QStringList({"passed X", "failed NOPE"});
    QTest::newRow("negated") << QByteArray("!defined(NOPE)") << true << QStringList("failed NOPE");
    QTest::newRow("from-macro") << QByteArray("HAS_X") << true << QStringList("passed X");
}

void tst_Preprocessor::defined()
{
    QFETCH(QByteArray, condition);
    QFETCH(bool, holds);
    QFETCH(QStringList, checks);
    RecordingClient client;
    const QByteArray source = "#define X\n#define XY\n#define Z NOPE\n#define HAS_X defined(X)\n"
                              "#if " + condition + "\nyes\n#else\nno\n#endif\n";
    QCOMPARE(tokensOf(preprocess(source, &client)), QByteArray(holds ? "yes" : "no"));
    // "passed X at 10/10:5" is cut after its second word, so that the table need not count
    // offsets.
    QStringList seen;
    for (const QString &call : client.calls) {
        if (call.startsWith("passed") || call.startsWith("failed"))
            seen << call.section(' ', 0, 1);
    }
    QCOMPARE(seen, checks);
}

void tst_Preprocessor::hasInclude_data()
{
    QTest::addColumn<QByteArray>("directive");
    QTest::addColumn<bool>("holds");
    // What the client is asked, in order; an empty list means the condition must be decided
    // without asking it.
    QTest::addColumn<QStringList>("queries");

    QTest::newRow("angle") << QByteArray("#if __has_include(<sys/b.h>)") << true
                           << QStringList("resolves angle sys/b.h");
    QTest::newRow("quoted") << QByteArray("#if __has_include(\"a.h\")") << true
                            << QStringList("resolves quoted a.h");
    QTest::newRow("missing") << QByteArray("#if __has_include(<missing.h>)") << false
                             << QStringList("resolves angle missing.h");
    QTest::newRow("missing-negated") << QByteArray("#if !__has_include(\"missing.h\")") << true
                                     << QStringList("resolves quoted missing.h");
    QTest::newRow("next") << QByteArray("#if __has_include_next(<a.h>)") << true
                          << QStringList("resolves next a.h");
    QTest::newRow("spaced") << QByteArray("#if __has_include ( \"a.h\" ) && 1") << true
                            << QStringList("resolves quoted a.h");
    // b is a macro for nope in this source, yet the client is asked for sys/b.h: a name written in
    // "<>" is taken character by character.
    QTest::newRow("header-name-not-expanded") << QByteArray("#if __has_include(<sys/b.h>)") << true
                                              << QStringList("resolves angle sys/b.h");
    QTest::newRow("macro-named-angle") << QByteArray("#if __has_include(ANGLE)") << true
                                       << QStringList("resolves angle a.h");
    // The same name out of a macro's body arrives as tokens, and b in it is expanded. The client
    // is asked for sys/nope.h, which its map lacks.
    QTest::newRow("macro-named-expanded") << QByteArray("#if __has_include(EXPANDED)") << false
                                          << QStringList("resolves angle sys/nope.h");
    QTest::newRow("macro-named-quoted") << QByteArray("#if __has_include(QUOTED)") << true
                                        << QStringList("resolves quoted a.h");
    QTest::newRow("in-macro") << QByteArray("#if HAS_A && !HAS_MISSING") << true
                              << QStringList({"resolves quoted a.h", "resolves angle missing.h"});
    QTest::newRow("in-elif") << QByteArray("#if 0\n#elif __has_include(\"a.h\")") << true
                             << QStringList("resolves quoted a.h");
    // Asking whether the operators exist names no file, so the client is not asked.
    QTest::newRow("defined") << QByteArray("#if defined(__has_include) && defined __has_include_next")
                             << true << QStringList();
    QTest::newRow("ifdef") << QByteArray("#ifdef __has_include") << true << QStringList();
    QTest::newRow("ifndef") << QByteArray("#ifndef __has_include") << false << QStringList();
    QTest::newRow("ifdef-has-builtin") << QByteArray("#ifdef __has_builtin") << true
                                       << QStringList();
    QTest::newRow("has-builtin-in-macro")
            << QByteArray("#if HAS_BUILTIN(__is_aggregate) && !HAS_BUILTIN(__no_such_builtin)")
            << true << QStringList();
}

void tst_Preprocessor::hasInclude()
{
    QFETCH(QByteArray, directive);
    QFETCH(bool, holds);
    QFETCH(QStringList, queries);
    RecordingClient client;
    client.files.insert("a.h", "int a;\n");
    client.files.insert("sys/b.h", "int b;\n");
    const QByteArray source = "#define ANGLE <a.h>\n#define EXPANDED <sys/b.h>\n#define QUOTED \"a.h\"\n#define b nope\n"
                              "#define HAS_A __has_include(\"a.h\")\n"
                              "#define HAS_MISSING __has_include(<missing.h>)\n"
                              "#define HAS_BUILTIN(B) __has_builtin(B)\n"
            + directive + "\nyes\n#else\nno\n#endif\n";
    QCOMPARE(tokensOf(preprocess(source, &client)), QByteArray(holds ? "yes" : "no"));
    QCOMPARE(client.callsStartingWith("resolves"), queries);
    // A query must not pull the file in.
    QCOMPARE(client.callsStartingWith("include"), QStringList());
    // Without a client no include is found.
    QCOMPARE(tokensOf(preprocess("#if __has_include(\"a.h\")\nyes\n#endif\n")), QByteArray());
}

void tst_Preprocessor::clientCalls_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("calls");

    // B is noted at 39, where a "(" follows, but not at 44, where it stands alone: a function-like
    // macro counts as referenced only with its call.
    QTest::newRow("references-in-body")
            << QByteArray("#define A 1\n#define B(x) x\n#define M A B(x) B + A\n")
            << "referenced"
            << QStringList({"referenced A at 37/37:3", "referenced B at 39/39:3",
                            "referenced A at 48/48:3"});
    // #undef of a known macro gives a reference and a record, both at the name. For the unknown B
    // the reference is missing but the #undef is still recorded. Two blanks precede "at" because
    // toString() leaves one after the name.
    QTest::newRow("undef-references-and-records")
            << QByteArray("#define A 1\n#undef A\n#undef B\n") << "re"
            << QStringList({"recorded #define A 1 at 8:1", "referenced A at 19/19:2",
                            "recorded #undef A  at 19:2", "recorded #undef B  at 28:3"});
    // The outer call is reported before the macro in its argument, with the argument's range,
    // although the argument is expanded first.
    QTest::newRow("expansion-inside-argument")
            << QByteArray("#define A 1\n#define F(x) x\nF(A)\n") << "started"
            << QStringList({"started F at 27/27:3 [29+1 29+1]", "started A at 29/29:3"});
    // A comes from the body of G and has no place in the text, so only G is reported.
    QTest::newRow("no-report-from-body")
            << QByteArray("#define A 1\n#define G A\nG\n") << "started"
            << QStringList("started G at 24/24:3");
    // The range runs from the first to the last token of the argument, with the blanks between
    // them: 4 for "x  y". An empty argument has no place and gives zeros.
    QTest::newRow("argument-ranges")
            << QByteArray("#define F(a, b) a b\nF(x  y, )\n") << "started"
            << QStringList("started F at 20/20:2 [22+4 22+4] [0+0 0+0]");
    QTest::newRow("finished-after-started")
            << QByteArray("#define A 1\nA\n") << "" 
            << QStringList({"recorded #define A 1 at 8:1", "started A at 12/12:2",
                            "finished A at 12"});
    // A block starts behind the line break of its directive and ends before the line break that
    // precedes the next one: "x" is 6 to 7, "z" is 24 to 25.
    QTest::newRow("skipped-block")
            << QByteArray("#if 0\nx\n#elif 1\ny\n#else\nz\n#endif\n") << "skip"
            << QStringList({"skip from 6", "skip to 7", "skip from 24", "skip to 25"});
    // The comment holds one character of one UTF-16 unit and one of two, so the next line starts
    // at 16; counted in bytes it would be 19.
    QTest::newRow("skipped-block-utf16")
            << QByteArray("#ifdef N // \xc3\xa4\xf0\x9f\x98\x80\nx\n#endif\n") << "skip"
            << QStringList({"skip from 16", "skip to 17"});
    QTest::newRow("conditions-in-skipped-blocks-are-reported")
            << QByteArray("#define A\n#if 0\n#ifdef A\n#endif\n#endif\n") << "passed"
            << QStringList("passed A at 23/23:3");
    // A "#" that starts the text of a directive line is no directive.
    QTest::newRow("no-directive-inside-condition")
            << QByteArray("#if #define X 1\n#endif\n#if 0\n#elif # undef Y\n#endif\n") << "re"
            << QStringList();
    QTest::newRow("no-directive-inside-include-name")
            << QByteArray("#if # include \"a.h\"\n#endif\n#include # include <b.h>\n")
            << "include" << QStringList();
    // The check reports a built-in as failed, although the block of such an #ifdef is kept.
    QTest::newRow("ifdef-builtin-fails-but-holds")
            << QByteArray("#ifdef __LINE__\nyes\n#endif\n") << "failed"
            << QStringList("failed __LINE__ at 7/7");
}

void tst_Preprocessor::clientCalls()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, prefix);
    QFETCH(QStringList, calls);
    RecordingClient client;
    preprocess(source, &client);
    // The prefix limits each row to the callbacks it is about; other callbacks may come or go
    // without touching it.
    QCOMPARE(client.callsStartingWith(prefix), calls);
}

void tst_Preprocessor::includeGuard_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("keepComments");
    QTest::addColumn<QString>("guard");

    // The form that counts: #ifndef, then an object-like #define of the same name, and no token
    // outside the block.
    const QByteArray guarded("#ifndef G\n#define G\nint x;\n#endif\n");
    QTest::newRow("plain") << guarded << false << "G";
    QTest::newRow("pragma-first") << "#pragma once\n" + guarded << false << QString();
    QTest::newRow("other-define-first") << "#define O 1\n" + guarded << false << "G";
    QTest::newRow("stray-endif-first") << "#endif\n" + guarded << false << "G";
    QTest::newRow("empty-directive-first") << "#\n" + guarded << false << "G";
    QTest::newRow("token-first") << "int y;\n" + guarded << false << QString();
    QTest::newRow("token-after") << guarded + "int y;\n" << false << QString();
    QTest::newRow("define-after") << guarded + "#define Y\n" << false << "G";
    // A second conditional behind the block ends the guard, though a plain #define there does not.
    QTest::newRow("second-conditional-after")
            << guarded + "#ifndef H\n#define H\n#endif\n" << false << QString();
    QTest::newRow("no-define") << QByteArray("#ifndef G\nint x;\n#endif\n") << false << QString();
    QTest::newRow("define-of-another-name")
            << QByteArray("#ifndef G\n#define H\n#endif\n") << false << QString();
    QTest::newRow("function-like-define")
            << QByteArray("#ifndef G\n#define G()\n#endif\n") << false << QString();
    QTest::newRow("missing-endif") << QByteArray("#ifndef G\n#define G\nint x;\n") << false << "G";
    // A kept line or documentation comment counts like a token before the guard; a plain block
    // comment does not. Without keepComments the comment is gone before it can matter.
    QTest::newRow("line-comment-first") << "// c\n" + guarded << true << QString();
    QTest::newRow("doxy-comment-first") << "/** c */\n" + guarded << true << QString();
    QTest::newRow("block-comment-first") << "/* c */\n" + guarded << true << "G";
    QTest::newRow("line-comment-first-not-kept") << "// c\n" + guarded << false << "G";
}

void tst_Preprocessor::includeGuard()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, keepComments);
    QFETCH(QString, guard);
    RecordingClient client;
    preprocess(source, &client, keepComments);
    // Also requires that the guard is reported once and no more.
    QCOMPARE(client.callsStartingWith("guard"),
             guard.isEmpty() ? QStringList() : QStringList("guard " + guard));
}

void tst_Preprocessor::includes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("quoted") << QByteArray("#include \"a.h\"\n") << QStringList("include quoted a.h at 1");
    QTest::newRow("angle") << QByteArray("\n#include <sys/a.h>\n")
                           << QStringList("include angle sys/a.h at 2");
    QTest::newRow("import") << QByteArray("#import <a.h>\n") << QStringList("include angle a.h at 1");
    QTest::newRow("next") << QByteArray("#include_next <vector>\n")
                          << QStringList("include next vector at 1");
    // The name is expanded before it is taken apart, and the position reported is the line of the
    // #include, not that of the definition.
    QTest::newRow("macro-named")
            << QByteArray("#define H \"inc.h\"\n#include H\n") << QStringList("include quoted inc.h at 2");
    QTest::newRow("macro-named-angle")
            << QByteArray("#define H <inc.h>\n#include H\n") << QStringList("include angle inc.h at 2");
    QTest::newRow("not-a-name") << QByteArray("#include foo\n") << QStringList();
    // The string stands on the next line, outside the directive, so nothing is included.
    QTest::newRow("nothing") << QByteArray("#include\n\"a.h\"\n") << QStringList();
    QTest::newRow("skipped") << QByteArray("#if 0\n#include \"a.h\"\n#endif\n") << QStringList();
}

void tst_Preprocessor::includes()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, calls);
    // Its map of files stays empty, so each include is noted and left at that.
    RecordingClient client;
    preprocess(source, &client);
    QCOMPARE(client.callsStartingWith("include"), calls);
}

void tst_Preprocessor::configurationMacros()
{
    Environment env;
    Preprocessor pp(nullptr, &env);
    // Both runs share env with the one below, so their macros are still defined when f.c is read.
    pp.run(QStringLiteral("<configuration>"), QByteArray("#define QT_NO_A 1\n#define OTHER_B 1\n"));
    pp.run(QStringLiteral("q.h"), QByteArray("#define QT_NO_C 1\n"));
    const QByteArray source("#ifndef QT_NO_A\na\n#endif\n#ifndef OTHER_B\nb\n#endif\n"
                            "#ifndef QT_NO_C\nc\n#endif\n#ifdef QT_NO_A\nd\n#endif\n");
    // QT_NO_A from "<configuration>" passes #ifndef as well as #ifdef, giving a and d. OTHER_B
    // lacks the prefix and QT_NO_C comes from an ordinary file name, so both count as defined for
    // #ifndef and drop b and c.
    QCOMPARE(tokensOf(pp.run(QStringLiteral("f.c"), source)), QByteArray("a d"));
}

void tst_Preprocessor::levelLimit()
{
    // Level 512 is never opened: its #endif closes the level around it.
    QByteArray source;
    // These are levels 1 to 510, all open. The "#if 0" below is level 511, and the "#if 1" inside
    // it would be 512.
    for (int i = 0; i < 510; ++i)
        source += "#if 1\n";
    source += "#if 0\n#if 1\nhidden\n#endif\nshown\n";
    // One #endif for each opened level. If level 512 had been opened, "shown" would still lie in
    // the skipped block and these would be one short.
    for (int i = 0; i < 510; ++i)
        source += "#endif\n";
    source += "end\n";
    QCOMPARE(tokensOf(preprocess(source)), QByteArray("shown end"));
}

void tst_Preprocessor::nestedRunsRestoreState()
{
    RecordingClient client;
    // Ends with two levels open and skipping. If that state leaked into the including text, "kept"
    // would be lost.
    client.files.insert(QStringLiteral("inc.h"), "#if 0\n#if 1\nint i;\n");
    // Has a guard of its own, to show that finding H does not end the search for G going on
    // outside.
    client.files.insert(QStringLiteral("g.h"), "#ifndef H\n#define H\n#endif\n");
    // F reads the "#" ahead and pushes it back: the include runs with a
    // token buffer pending.
    const QByteArray out = preprocess("#ifndef G\n#define G\n#define F(x) x\n#if 1\nF\n"
                                      "#include \"inc.h\"\nkept\n"
                                      "#else\ndropped\n#endif\n#include \"g.h\"\n#endif\n",
                                      &client);
    QCOMPARE(tokensOf(out), QByteArray("F kept"));
    QCOMPARE(client.outputs.value("inc.h"), QByteArray("# 1 \"inc.h\"\n\n\n\n"));
    // H comes first because the nested run ends before the outer one.
    QCOMPARE(client.callsStartingWith("guard"), QStringList({"guard H", "guard G"}));
}

void tst_Preprocessor::selfIncludeStopsAtDepthLimit()
{
    RecordingClient client;
    client.files.insert(QStringLiteral("self.h"), "#include \"self.h\"\nx\n");
    // Built by hand and not through preprocess(), since the run depth and the environment are
    // looked at after the run.
    Environment env;
    Preprocessor pp(&client, &env);
    client.preprocessor = &pp;
    pp.run(QStringLiteral("self.h"), client.files.value("self.h"));
    // The outer run and the nested ones each note the include once, up to the limit; the run
    // beyond it is refused before it reads its text.
    QCOMPARE(client.callsStartingWith("include").size(), Preprocessor::MaxRunDepth);
    QVERIFY(!client.refusals.isEmpty());
    // The innermost run returns first, so its refusal leads the list.
    QCOMPARE(client.refusals.first(), Preprocessor::RunDepthLimit);
    // Each run must undo its own depth and file name on the way back, the refused one included.
    QCOMPARE(pp.runDepth(), 0);
    QCOMPARE(env.currentFileName, QString());
}

void tst_Preprocessor::deepNestingIsRefused_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("limit");

    const int depth = 20000;
    // The 20000 calls stand in a body, each one the argument of the next. Expanding them one
    // inside the other would use stack for each, so the depth is cut and reported.
    QTest::newRow("calls-in-arguments")
            << "#define F(x) x\n#define D " + QByteArray("F(").repeated(depth) + "1"
               + QByteArray(")").repeated(depth) + "\nD\n"
            << int(Preprocessor::ExpansionDepthLimit);
    // Conditions are deeper still, 100000 parentheses or signs and 400000 alternatives, and have
    // to be read without reaching a limit. A reader that calls itself for each level would run out
    // of stack here.
    QTest::newRow("parentheses-in-condition")
            << "#if " + QByteArray("(").repeated(depth * 5) + "1\n#endif\n"
            << int(Preprocessor::NoDepthLimit);
    QTest::newRow("unary-operators-in-condition")
            << "#if " + QByteArray("-").repeated(depth * 5) + "1\n#endif\n"
            << int(Preprocessor::NoDepthLimit);
    QTest::newRow("nested-alternatives-in-condition")
            << "#if " + QByteArray("1 ? ").repeated(depth * 20) + "1"
               + QByteArray(" : 0").repeated(depth * 20) + "\n#endif\n"
            << int(Preprocessor::NoDepthLimit);
    QTest::newRow("chained-alternatives-in-condition")
            << "#if " + QByteArray("0 ? 0 : ").repeated(depth * 20) + "1\n#endif\n"
            << int(Preprocessor::NoDepthLimit);
}

void tst_Preprocessor::deepNestingIsRefused()
{
    QFETCH(QByteArray, source);
    QFETCH(int, limit);
    Environment env;
    Preprocessor pp(nullptr, &env);
    pp.run(QStringLiteral("f.c"), source);
    // Coming back from run() at all is the larger part of the test; the text it made is not looked
    // at.
    QCOMPARE(int(pp.depthLimitReached()), limit);
}

// Macros 0 to n, each made from the one before: in the text of the next
// ones "%1" stands for that one's number, "%0" for its own.
static QByteArray chain(int n, const char *first, const char *next)
{
    QByteArray text = QByteArray(first) + '\n';
    for (int i = 1; i <= n; ++i)
        text += QByteArray(next).replace("%1", QByteArray::number(i - 1))
                        .replace("%0", QByteArray::number(i)) + '\n';
    return text;
}

// A macro An stands for 2^n times x, so a definition list of n + 1 lines can ask for any amount of
// work.
static QByteArray doubling(int n)
{
    return chain(n, "#define A0 x", "#define A%0 A%1 A%1");
}

void tst_Preprocessor::expansionBudget_data()
{
    QTest::addColumn<QByteArray>("definitions");
    QTest::addColumn<QByteArray>("use");

    // 2^39 tokens, about 550 billion, if nothing cut the expansion short.
    QTest::newRow("object-like-doubling") << doubling(39) << QByteArray("int y = A39;");
    QTest::newRow("function-like-doubling")
            << chain(39, "#define F0(x) x", "#define F%0(x) F%1(x) F%1(x)")
            << QByteArray("int y = F39(a);");
    QTest::newRow("variadic-doubling")
            << chain(39, "#define V0(...) __VA_ARGS__",
                     "#define V%0(...) V%1(__VA_ARGS__) V%1(__VA_ARGS__)")
            << QByteArray("int y = V39(a, b);");
    // Gives no text at all, so a limit on what is written would not stop it: the replacements
    // themselves have to count.
    QTest::newRow("empty-doubling") << chain(39, "#define E0", "#define E%0 E%1 E%1")
                                    << QByteArray("E39");
    // Each step makes one token twice as long, 2^60 characters in the end. Counting tokens would
    // see just one.
    QTest::newRow("pasting-doubles-a-token")
            << chain(60, "#define C0(x) x", "#define C%0(x) C%1(x##x)")
            << QByteArray("int y = C60(a);");
    QTest::newRow("stringizing-doubles-a-token")
            << chain(60, "#define S0(x) x", "#define Q%1(x) #x\n#define S%0(x) S%1(Q%1(x) Q%1(x))")
            << QByteArray("S60(a)");
    // No doubling here: each use is a single token that goes through 15000 replacements, and it is
    // the number of steps that adds up.
    QTest::newRow("deep-chain")
            << chain(15000, "#define B0 x", "#define B%0 B%1")
            << QByteArray("B15000 B15000 B15000 B15000");
    // Expansions inside directives draw on the budget too, and the directive must still end where
    // its line ends.
    QTest::newRow("condition") << doubling(39) << QByteArray("#if A39\n#endif");
    QTest::newRow("include-name") << doubling(39) << QByteArray("#include A39");
}

// Past the budget the rest of the expansion is dropped with one message;
// the text after it, its directives and its includes are kept.
void tst_Preprocessor::expansionBudget()
{
    QFETCH(QByteArray, definitions);
    QFETCH(QByteArray, use);

    RecordingClient client;
    client.files.insert(QStringLiteral("after.h"), "#define M 3\nint m = M;\n");
    Environment env;
    Preprocessor pp(&client, &env);
    client.preprocessor = &pp;
    QStringList diagnostics;
    // The handler writes into a local list, which is fine because pp does not outlive this
    // function.
    pp.setDiagnosticHandler([&](unsigned line, const QString &text) {
        diagnostics << QStringLiteral("%1: %2").arg(line).arg(text);
    });
    // Behind the costly use stand a plain token, a new macro with its #ifdef, and an include, to
    // show that reading goes on as usual.
    const QByteArray source = definitions + use + "\nint after = 1;\n#define LATE\n#ifdef LATE\n"
                                                  "int late;\n#endif\n#include \"after.h\"\n";
    const QByteArray out = pp.run(QStringLiteral("f.c"), source);

    // The definitions end in a line break each, so the use stands on the line after them.
    const int useLine = definitions.count('\n') + 1;
    // The whole list is compared: one message, with the line of the use, however many expansions
    // are cut after it.
    QCOMPARE(diagnostics, QStringList{QStringLiteral("%1: Macro expansion exceeds the limit for "
                                                     "this file; rest of the expansion skipped")
                                              .arg(useLine)});
    // The whole output, markers and line breaks included, has to stay under twice the smallest
    // budget.
    QVERIFY(out.size() < 2 * Preprocessor::MinExpansionBudget);
    const QByteArray tokens = tokensOf(out);
    // The include's text is not in out, as the client keeps it in outputs; "late" is thus the last
    // thing written.
    QVERIFY2(tokens.endsWith("int after = 1; int late;"), tokens.right(200).constData());
    const int includeLine = source.left(source.indexOf("#include \"after.h\"")).count('\n') + 1;
    QCOMPARE(client.callsStartingWith("include"),
             QStringList{QStringLiteral("include quoted after.h at %1").arg(includeLine)});
    // M is defined and expanded in the nested run, although the including text has used up its
    // budget.
    QCOMPARE(tokensOf(client.outputs.value("after.h")), QByteArray("int m = 3 ;"));
}

void tst_Preprocessor::expansionWorkScales_data()
{
    QTest::addColumn<QByteArray>("small");
    QTest::addColumn<QByteArray>("large");
    // The lower bound shows that nothing was cut: where the large text must come out whole, it has
    // to be at least 3.5 times the small one. With 0.0 cutting is allowed.
    QTest::addColumn<double>("minimumRatio");

    // Either size ends at the budget's floor.
    QTest::newRow("doubling") << doubling(24) + "A24\n" << doubling(96) + "A96\n" << 0.0;
    QTest::newRow("doubling-calls")
            << chain(24, "#define F0(x) x", "#define F%0(x) F%1(x) F%1(x)") + "F24(a)\n"
            << chain(96, "#define F0(x) x", "#define F%0(x) F%1(x) F%1(x)") + "F96(a)\n" << 0.0;
    // Long chains that make a large text: nothing is cut.
    QTest::newRow("linear-chain")
            << chain(500, "#define L0 x", "#define L%0 L%1 x") + "L500\n"
            << chain(2000, "#define L0 x", "#define L%0 L%1 x") + "L2000\n" << 3.5;
    // Here the number of uses grows and the chain stays the same, 100 steps for each.
    const QByteArray used = chain(100, "#define U0 x", "#define U%0 U%1 x");
    QTest::newRow("chain-used-often")
            << used + QByteArray("U100\n").repeated(100)
            << used + QByteArray("U100\n").repeated(400) << 3.5;
}

// The text made for four times the input grows at most about four times.
void tst_Preprocessor::expansionWorkScales()
{
    QFETCH(QByteArray, small);
    QFETCH(QByteArray, large);
    QFETCH(double, minimumRatio);

    // Sizes stand in for the work done, as times would vary between machines. 4.5 leaves some room
    // above the factor of four for markers and line numbers with more digits.
    const double ratio = double(preprocess(large).size()) / preprocess(small).size();
    QVERIFY2(ratio <= 4.5 && ratio >= minimumRatio, QByteArray::number(ratio).constData());
}

// Starts the tests without a GUI application. The moc file below is needed because the class with
// Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_Preprocessor)

#include "tst_preprocessor.moc"
