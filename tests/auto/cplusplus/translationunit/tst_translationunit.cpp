/*
 * Checks, through Qt Test, how a TranslationUnit turns preprocessed text into tokens, comments,
 * brace partners, source positions and reports, and what parsing and releasing leave behind. The
 * tests wrap a text in Unit, tokenize or parse it, and compare the unit's answers with expected
 * values, often rows of the matching _data slot. Index 0 is a zero token and the last index is the
 * end token, so loops over real tokens start at 1 and stop one short of tokenCount(). Positions
 * follow the line markers in the text, which is why many sources begin with a marker for main.cpp.
 * RecordingClient, set on the control before tokenizing, receives the reports that otherwise go to
 * stderr.
 */
#include <cplusplus/ast.h>
#include <cplusplus/control.h>
#include <cplusplus/diagnosticclient.h>
#include <cplusplus/environment.h>
#include <cplusplus/literals.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/capturefd.h>

#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace CPlusPlus;

namespace {

// A control and a unit over a copy of the text, named main.cpp.
struct Unit
{
    // The initialisers lean on the declaration order below: the file name literal and the unit
    // both need a control that already exists. 8 is the length of "main.cpp", which is passed
    // along with the characters.
    explicit Unit(const QByteArray &source)
        : text(source)
        , unit(&control, control.stringLiteral("main.cpp", 8))
    {
        // Points at the member copy and not at the argument, so a caller may pass a temporary such
        // as the result of preprocessor.run().
        unit.setSource(text.constData(), std::size_t(text.size()));
    }

    // Cuts by byte offset and byte length, not by the UTF-16 ones, which differ as soon as a
    // character takes more than one byte. In "int x;" token 2 starts at byte 4 with length 1,
    // which gives "x".
    QByteArray tokenText(unsigned index) const
    {
        const Token &token = unit.tokenAt(index);
        return text.mid(int(token.byteStart), int(token.byteLength));
    }

    // Index of the first token with this text, 0 when there is none.
    unsigned find(const QByteArray &spelling) const
    {
        // Skips the zero token, which frees 0 to mean "not found", so a plain QVERIFY(index)
        // catches a missing token. With duplicates the first one wins: a test that needs a later
        // one must use its index.
        for (unsigned i = 1; i < unit.tokenCount(); ++i) {
            if (tokenText(i) == spelling)
                return i;
        }
        return 0;
    }

    // Line, column and file of a token's start as "line:column file".
    QByteArray position(unsigned index) const
    {
        // No expected position holds -1, so an output the call left unwritten shows up in the
        // compared string. Likewise a null file turns into the six characters "(null)" and fails
        // the comparison instead of being dereferenced.
        int line = -1;
        int column = -1;
        const StringLiteral *file = nullptr;
        unit.getTokenStartPosition(index, &line, &column, &file);
        return QByteArray::number(line) + ':' + QByteArray::number(column) + ' '
               + QByteArray(file ? file->chars() : "(null)", file ? int(file->size()) : 6);
    }

    // Keep this order. The unit is built from the control and reads the text, and since members
    // are destroyed in reverse, the unit goes first while both are still there.
    Control control;
    QByteArray text;
    TranslationUnit unit;
};

struct Diagnostic
{
    // 0 for a warning, 1 for an error and 2 for a fatal report, as the tests below expect them.
    int level;
    QByteArray file;
    unsigned line;
    unsigned column;
    QByteArray message;
};

// Keeps the reports in the order they arrive, each with its own copy of the file name and the
// finished message, so that a test can look at them after the calls that caused them.
class RecordingClient : public DiagnosticClient
{
public:
    void report(int level, const StringLiteral *fileName, unsigned line, unsigned column,
                const char *format, va_list ap) override
    {
        // Formatted at once, because the argument list is valid only while the call runs.
        // vsnprintf cuts the message after 255 characters and adds the terminating zero, so a
        // message compared in full has to be shorter than that.
        char buffer[256];
        std::vsnprintf(buffer, sizeof buffer, format, ap);
        diagnostics.push_back({level, QByteArray(fileName->chars(), int(fileName->size())),
                               line, column, QByteArray(buffer)});
    }

    std::vector<Diagnostic> diagnostics;
};

} // namespace

class tst_TranslationUnit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots through the meta object and runs initTestCase before the tests.
    // For a slot with a partner ending in _data it calls the partner first and then runs the slot
    // once per row, so the names of a pair must stay in step.
    void initTestCase();
    void tokens_data();
    void tokens();
    void braces_data();
    void braces();
    void expansionMarkers_data();
    void expansionMarkers();
    void expansionUseLines_data();
    void expansionUseLines();
    void offsetPositions_data();
    void offsetPositions();
    void positionsOnLinesOfAnyLength();
    void positions_data();
    void positions();
    void splitShiftRight();
    void splitsInAnyOrder_data();
    void splitsInAnyOrder();
    void splitCostGrowsLinearly();
    void caretReport_data();
    void caretReport();
    void diagnosticClient();
    void diagnosticLimit();
    void sourceTooLarge_data();
    void sourceTooLarge();
    void longString();
    void preprocessorRoundTrip_data();
    void preprocessorRoundTrip();
    void parseAndRelease();
    void currentUnitOfControl();
};

void tst_TranslationUnit::initTestCase()
{
    // Sends the standard paths to test locations, so that nothing run from here reads or writes
    // the user's own files there.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TranslationUnit::tokens_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QByteArrayList>("comments");

    // "(none)" is not source text but a sign to tokens(), which then replaces the text by a null
    // pointer of size 0. The row "empty" differs in that its text is set, though it has no bytes.
    QTest::newRow("no-source-set") << QByteArray("(none)") << QByteArrayList()
                                   << QByteArrayList();
    QTest::newRow("one-line") << QByteArray("int x;") << QByteArrayList{"int", "x", ";"}
                              << QByteArrayList();
    QTest::newRow("empty") << QByteArray() << QByteArrayList() << QByteArrayList();
    QTest::newRow("pragma-leaves-nothing")
        << QByteArray("#pragma once\nint") << QByteArrayList{"int"} << QByteArrayList();
    QTest::newRow("directive-lines-leave-nothing")
        << QByteArray("a\n#define X 1\n  #  include <b>\nc") << QByteArrayList{"a", "c"}
        << QByteArrayList();
    QTest::newRow("marker-line-with-flags")
        << QByteArray("# 3 \"f.h\" 1 2\nx") << QByteArrayList{"x"} << QByteArrayList();
    // A # starts a directive only as the first token of its line. Here a comes before it, so both
    // # and ## arrive as ordinary tokens.
    QTest::newRow("pound-inside-a-line-stays")
        << QByteArray("a # b ## c") << QByteArrayList{"a", "#", "b", "##", "c"}
        << QByteArrayList();
    QTest::newRow("expansion-lines-leave-nothing")
        << QByteArray("# expansion begin 0,1 ~2\n1 +\n# expansion end\n;")
        << QByteArrayList{"1", "+", ";"} << QByteArrayList();
    // The # and the word expansion are used up before the next word shows that this is neither a
    // begin nor an end. The rest of the line is then kept, so "other" becomes a token.
    QTest::newRow("expansion-word-then-other-word-stays")
        << QByteArray("# expansion other\nx") << QByteArrayList{"other", "x"}
        << QByteArrayList();
    // Comments go to a list of their own in source order and take no token index: b is token 2
    // although a comment stands before it.
    QTest::newRow("comments-beside")
        << QByteArray("a /* c */ b // d\n/** e */")
        << QByteArrayList{"a", "b"} << QByteArrayList{"/* c */", "// d", "/** e */"};
    QTest::newRow("comment-in-marker-line-dropped")
        << QByteArray("# 2 \"x.h\" /* c */\ny") << QByteArrayList{"y"} << QByteArrayList();
    QTest::newRow("trigraph-ends-the-stream")
        << QByteArray("a ?\?= b") << QByteArrayList{"a"} << QByteArrayList();
}

void tst_TranslationUnit::tokens()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArrayList, texts);
    QFETCH(QByteArrayList, comments);

    Unit u(source);
    // Takes back the text that Unit's constructor has set, so tokenize() meets a unit with a null
    // source.
    if (source == "(none)")
        u.unit.setSource(nullptr, 0);
    u.unit.tokenize();
    QVERIFY(u.unit.isTokenized());
    // The zero token, the texts and the end.
    QCOMPARE(u.unit.tokenCount(), unsigned(texts.size() + 2));
    QCOMPARE(int(u.unit.tokenKind(0)), int(T_EOF_SYMBOL));
    QCOMPARE(u.unit.tokenAt(0).byteLength, 0u);
    QByteArrayList seen;
    // Written as i + 1 < count because the count is unsigned: count - 1 would wrap round to a huge
    // number if the count were 0. The bound leaves out the end token, which is checked after the
    // loop.
    for (unsigned i = 1; i + 1 < u.unit.tokenCount(); ++i)
        seen << u.tokenText(i);
    QCOMPARE(seen, texts);
    QCOMPARE(int(u.unit.tokenKind(u.unit.tokenCount() - 1)), int(T_EOF_SYMBOL));

    QByteArrayList seenComments;
    for (unsigned i = 0; i < u.unit.commentCount(); ++i) {
        const Token &comment = u.unit.commentAt(i);
        QVERIFY(comment.isComment());
        seenComments << source.mid(int(comment.byteStart), int(comment.byteLength));
    }
    QCOMPARE(seenComments, comments);

    // A second call changes nothing.
    u.unit.tokenize();
    // Had the second call appended its tokens to the first ones, the count would have grown; a
    // tokenized unit has to keep what it has.
    QCOMPARE(u.unit.tokenCount(), unsigned(texts.size() + 2));
}

void tst_TranslationUnit::braces_data()
{
    QTest::addColumn<QByteArray>("source");
    // For each "{" in order, the index its matchingBraceIndex holds.
    QTest::addColumn<QList<unsigned>>("matches");

    // Tokens: 1 "{", 2 "{", 3 "}", 4 end; the open one points past the end.
    QTest::newRow("one-unclosed") << QByteArray("{ { }") << QList<unsigned>{5, 3};
    // Tokens: 1 "{", 2 a, 3 "{", 4 b, 5 "}", 6 c, 7 "}". The inner brace closes first, so token 3
    // gets 5 and token 1 gets 7; the list is in the order of the opening braces, hence 7, 5.
    QTest::newRow("nested") << QByteArray("{ a { b } c }") << QList<unsigned>{7, 5};
    QTest::newRow("siblings") << QByteArray("{}{}") << QList<unsigned>{2, 4};
    // The "}" is token 1 with nothing open and must not be paired with the later brace. Token 2
    // stays unclosed, and with the end at index 3 the count is 4, which is its partner.
    QTest::newRow("stray-close-ignored") << QByteArray("} {") << QList<unsigned>{4};
    QTest::newRow("two-unclosed") << QByteArray("{ {") << QList<unsigned>{4, 4};
    QTest::newRow("across-a-marker")
        << QByteArray("{\n# 2 \"a.h\"\n}") << QList<unsigned>{2};
    // <% and %> are the standard's alternative spellings of the braces, so they have to get the
    // same kinds and be paired in the same way.
    QTest::newRow("digraphs") << QByteArray("<% %>") << QList<unsigned>{2};
}

void tst_TranslationUnit::braces()
{
    QFETCH(QByteArray, source);
    QFETCH(QList<unsigned>, matches);

    Unit u(source);
    u.unit.tokenize();
    QList<unsigned> seen;
    for (unsigned i = 1; i < u.unit.tokenCount(); ++i) {
        const Token &token = u.unit.tokenAt(i);
        if (token.kind == T_LBRACE) {
            seen << token.matchingBraceIndex;
            // The stored field and the method agree as long as nothing has been split. After a
            // split the method counts the added tokens while the field keeps its old index, as
            // splitShiftRight() shows.
            QCOMPARE(u.unit.matchingBraceIndex(i), token.matchingBraceIndex);
        } else {
            QCOMPARE(u.unit.matchingBraceIndex(i), 0u);
        }
    }
    QCOMPARE(seen, matches);
}

void tst_TranslationUnit::expansionMarkers_data()
{
    QTest::addColumn<QByteArray>("source");
    // Per token: its text, "g" generated, "e" expanded with its position, "-" neither.
    QTest::addColumn<QByteArrayList>("tokens");

    QTest::newRow("generated-then-placed")
        << QByteArray("# expansion begin 10,3 ~1 4:7\na b\nc\n# expansion end\nd\n")
        << QByteArrayList{"a g", "b e 4:8", "c -", "d -"};
    QTest::newRow("hex-and-octal-counts")
        << QByteArray("# expansion begin 0,1 ~0x2 010:3\nx y z\n# expansion end\n")
        << QByteArrayList{"x g", "y g", "z e 8:4"};
    // ~5 would cover four more tokens than the body has. The end line has to throw the rest away,
    // or b would count as generated.
    QTest::newRow("end-empties-the-list")
        << QByteArray("# expansion begin 0,1 ~5\na\n# expansion end\nb\n")
        << QByteArrayList{"a g", "b -"};
    // If the comment used up the entry 2:0, b would be left without a place and show "-" instead
    // of "e 2:1".
    QTest::newRow("comment-takes-no-entry")
        << QByteArray("# expansion begin 0,1 ~1 2:0\na /* c */ b\n# expansion end\n")
        << QByteArrayList{"a g", "b e 2:1"};
    // The ";" ends the list, so 9:9 after it is dropped with the rest of the line and b gets no
    // entry. The ~1 read before the cut still holds for a.
    QTest::newRow("list-cut-by-other-token")
        << QByteArray("# expansion begin 0,1 ~1 ; 9:9\na b\n") << QByteArrayList{"a g", "b -"};
    // A begin line that breaks off must not go on reading into the next line, or x would be
    // swallowed as part of the marker.
    QTest::newRow("cut-begin-line-keeps-the-next")
        << QByteArray("# expansion begin 0\nx y\n") << QByteArrayList{"x -", "y -"};
    QTest::newRow("cut-entry-keeps-the-next")
        << QByteArray("# expansion begin 0,1 ~\nx\n") << QByteArrayList{"x -"};
    // Inside an expansion a # at the start of a line may come from the macro's body. While the
    // list still has entries it is a token and takes one: ~2 covers # and x. After the end line
    // the same shape is a line marker again and leaves nothing.
    QTest::newRow("pound-of-a-body-stays")
        << QByteArray("# expansion begin 0,1 ~2\n# x\n# expansion end\n# 3 \"main.cpp\"\n;")
        << QByteArrayList{"# g", "x g", "; -"};
    QTest::newRow("lone-pound-of-a-body-stays")
        << QByteArray("# expansion begin 0,1 ~1\n#\n# expansion end\n;")
        << QByteArrayList{"# g", "; -"};
    // The words of a marker have to stand on one line. Here begin is on the next one, so it is an
    // ordinary token and opens no expansion.
    QTest::newRow("begin-without-line")
        << QByteArray("# expansion\nbegin") << QByteArrayList{"begin -"};
}

void tst_TranslationUnit::expansionMarkers()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArrayList, tokens);

    Unit u("# 1 \"main.cpp\"\n" + source);
    u.unit.tokenize();
    QByteArrayList seen;
    for (unsigned i = 1; i + 1 < u.unit.tokenCount(); ++i) {
        const Token &token = u.unit.tokenAt(i);
        QByteArray entry = u.tokenText(i);
        if (token.generatedByExpansion) {
            // Generated is the narrower flag: a token that has it must have fromExpansion as well.
            // That is why it is tested first here; the other way round, generated tokens would be
            // listed as placed ones.
            QVERIFY(token.fromExpansion);
            entry += " g";
        } else if (token.fromExpansion) {
            int line = 0;
            int column = 0;
            u.unit.getTokenStartPosition(i, &line, &column);
            entry += " e " + QByteArray::number(line) + ':' + QByteArray::number(column);
        } else {
            entry += " -";
        }
        seen << entry;
    }
    QCOMPARE(seen, tokens);
}

void tst_TranslationUnit::expansionUseLines_data()
{
    QTest::addColumn<QByteArray>("source");
    // Each token's text and line.
    QTest::addColumn<QByteArrayList>("tokens");

    // The use of the macro whose name is at byte 2 is on line 5.
    QTest::newRow("generated-on-the-use-line")
        << QByteArray("a\n# expansion begin 2,3 ~1 7:4 ~1\nx y z\nw\n# expansion end\n"
                      "# 9 \"main.cpp\"\nb\n")
        << QByteArrayList{"a 1", "x 5", "y 7", "z 5", "w 4", "b 9"};
    QTest::newRow("unknown-use")
        << QByteArray("a\n# expansion begin 3,3 ~1 7:4 ~1\nx y z\n# expansion end\n")
        << QByteArrayList{"a 1", "x 3", "y 7", "z 3"};
    QTest::newRow("two-lines-and-no-end")
        << QByteArray("# expansion begin 2,3 ~2\nx\ny\nz\n") << QByteArrayList{"x 5", "y 5", "z 4"};
    QTest::newRow("begin-without-offset")
        << QByteArray("# expansion begin ~1\nx\n") << QByteArrayList{"x 2"};
}

// Tokens that an expansion makes count as on the line of its use, known by
// the offset of the macro's name; placed tokens keep their place.
void tst_TranslationUnit::expansionUseLines()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArrayList, tokens);

    Unit u("# 1 \"main.cpp\"\n" + source);
    u.unit.setMacroUseLines({{2, 5}});
    u.unit.tokenize();
    QByteArrayList seen;
    for (unsigned i = 1; i + 1 < u.unit.tokenCount(); ++i) {
        int line = 0;
        u.unit.getTokenStartPosition(i, &line, nullptr, nullptr);
        seen << u.tokenText(i) + ' ' + QByteArray::number(line);
    }
    QCOMPARE(seen, tokens);
}

void tst_TranslationUnit::offsetPositions_data()
{
    // Any offset is asked, as for the ends of scopes: the one at "at" plus
    // "delta", with "line:column" expected.
    QTest::addColumn<QByteArray>("at");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QByteArray>("position");

    QTest::newRow("before-the-expansions") << QByteArray("a\n") << 1 << QByteArray("1:2");
    QTest::newRow("space-in-a-known-use") << QByteArray("x  y") << 1 << QByteArray("5:2");
    QTest::newRow("placed-in-a-known-use") << QByteArray("x  y") << 3 << QByteArray("7:5");
    QTest::newRow("end-of-a-known-use") << QByteArray("x  y") << 4 << QByteArray("3:5");
    QTest::newRow("placed-in-an-unknown-use") << QByteArray("p  q") << 0 << QByteArray("3:3");
    QTest::newRow("space-in-an-unknown-use") << QByteArray("p  q") << 1 << QByteArray("6:2");
    // The marker puts ">>" at 9:4, reported as 9:5. The second half starts one byte later and has
    // to answer 9:6, although the marker names no such place.
    QTest::newRow("end-of-a-split-half") << QByteArray(">>") << 1 << QByteArray("9:6");
    QTest::newRow("past-the-list") << QByteArray("r s") << 2 << QByteArray("9:3");
    QTest::newRow("after-a-marker") << QByteArray("b\n") << 0 << QByteArray("20:1");
    // The text ends right after c. Starting at the line break, an offset of 3 is one past that
    // end, and the column simply counts on to 3.
    QTest::newRow("past-the-end") << QByteArray("\nc") << 3 << QByteArray("21:3");
}

// Offsets in an expansion take the place its marker gives, then the line
// of its use; offsets out of every expansion only their line and column.
void tst_TranslationUnit::offsetPositions()
{
    QFETCH(QByteArray, at);
    QFETCH(int, delta);
    QFETCH(QByteArray, position);

    Unit u("# 1 \"main.cpp\"\na\n# expansion begin 2,3 ~1 7:4\nx  y\n# expansion end\n"
           "# expansion begin 9,1 3:2 ~1 9:4\np  q >>\n# expansion end\n"
           "# expansion begin 12,1 ~1\nr s\n# expansion end\n# 20 \"main.cpp\"\nb\nc");
    u.unit.setMacroUseLines({{2, 5}, {12, 6}});
    u.unit.tokenize();
    // Done before any question, so that the offset of the second ">" belongs to a token of its own
    // in every row.
    u.unit.splitShiftRight(u.find(">>"));
    const int offset = u.text.indexOf(at);
    QVERIFY(offset >= 0);
    int line = -1;
    int column = -1;
    u.unit.getPosition(unsigned(offset + delta), &line, &column);
    QCOMPARE(QByteArray::number(line) + ':' + QByteArray::number(column), position);
}

// The line search starts from the block of the offset: lines shorter and
// longer than a block, and lines ending on a block's edge, give every offset
// the line and column that counting the line breaks before it gives.
void tst_TranslationUnit::positionsOnLinesOfAnyLength()
{
    QByteArray source = "# 1 \"main.cpp\"\n";
    // Very short lines, long ones, and lengths just around 256 and 512, so that line breaks fall
    // right before, on and after such a boundary. The blank put in the middle gives the longer
    // lines more than one token.
    for (int length : {0, 1, 40, 0, 0, 300, 255, 256, 257, 511, 2, 1000, 0, 7})
        source += QByteArray(length, 'x').replace(length / 2, 1, " ") + '\n';
    // Many tiny lines, every third one empty, so that one stretch of text holds a large number of
    // line breaks.
    for (int i = 0; i < 600; ++i)
        source += i % 3 ? "a\n" : "\n";
    Unit u(source);
    u.unit.tokenize();
    int lineBreaks = 0;
    int lineStart = 0;
    // Goes 300 offsets beyond the text: there the last line goes on and only the column grows.
    for (int offset = 0; offset <= source.size() + 300; ++offset) {
        int line = -1;
        int column = -1;
        u.unit.getPosition(unsigned(offset), &line, &column);
        // A break belongs to the line it ends; the marker's line is 0.
        const int expectedLine = lineBreaks;
        // Column 0 is the line break before a line, so the first character after it has column 1.
        // The first line has no break before it and counts from 0; the column of offset 0 itself
        // is left unchecked.
        if (line != expectedLine || (offset && column != offset - lineStart)) {
            QFAIL(qPrintable(QString("offset %1: %2:%3, expected %4:%5").arg(offset).arg(line)
                             .arg(column).arg(expectedLine).arg(offset - lineStart)));
        }
        // Counted only after the check, because the break still belongs to the line it ends. Moved
        // above the check, each "\n" would be expected one line too late.
        if (offset < source.size() && source.at(offset) == '\n') {
            ++lineBreaks;
            lineStart = offset;
        }
    }
}

void tst_TranslationUnit::positions_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("position");

    QTest::newRow("no-marker-first-line") << QByteArray("int x;") << QByteArray("x")
                                          << QByteArray("0:4 main.cpp");
    QTest::newRow("no-marker-first-char") << QByteArray("int x;") << QByteArray("int")
                                          << QByteArray("0:0 main.cpp");
    // The break is at offset 1 and b at offset 4, so the column is 4 - 1 = 3. On the first line,
    // in the rows above, x at offset 4 gives 4, because nothing is taken off there.
    QTest::newRow("no-marker-second-line") << QByteArray("a\n  b") << QByteArray("b")
                                           << QByteArray("1:3 main.cpp");
    QTest::newRow("marker-with-file") << QByteArray("# 5 \"x.h\"\na") << QByteArray("a")
                                      << QByteArray("5:1 x.h");
    QTest::newRow("marker-without-file") << QByteArray("# 5\na") << QByteArray("a")
                                         << QByteArray("1:1 main.cpp");
    // The marker names the line after it, so the empty line is 7 and b is on 8.
    QTest::newRow("line-word") << QByteArray("#line 7 \"y.h\"\n\nb") << QByteArray("b")
                               << QByteArray("8:1 y.h");
    QTest::newRow("second-marker")
        << QByteArray("# 1 \"m.c\"\na\n# 20 \"m.c\"\nb\n c") << QByteArray("c")
        << QByteArray("21:2 m.c");
    QTest::newRow("back-to-the-first-file")
        << QByteArray("# 1 \"m.c\"\n# 1 \"h.h\"\nh\n# 2 \"m.c\"\nm") << QByteArray("m")
        << QByteArray("2:1 m.c");
    // Nothing follows the marker, so the end token sits on the marker's own line. The text has 9
    // characters and a first line counts from 0, hence column 9; the file is already the one the
    // marker names.
    QTest::newRow("end-on-a-line-zero-marker") << QByteArray("# 0 \"z.h\"") << QByteArray()
                                               << QByteArray("0:9 z.h");
    // Columns count UTF-16 units: the first letter takes one, the emoji two and the two blanks one
    // each, so x is in column 6. Counted in bytes it would be 9.
    QTest::newRow("utf16-columns") << QByteArray("# 1 \"f\"\n\xc3\xa4 \xf0\x9f\x98\x80 x")
                                   << QByteArray("x") << QByteArray("1:6 f");
    // In this and the following rows the name in the marker is written with C escapes, and the
    // file name must come back decoded, including line breaks and control characters.
    QTest::newRow("escaped-quote") << QByteArray("# 3 \"a\\\"b.h\"\nx") << QByteArray("x")
                                   << QByteArray("3:1 a\"b.h");
    QTest::newRow("escaped-backslash") << QByteArray("# 3 \"C:\\\\x.h\"\nx") << QByteArray("x")
                                       << QByteArray("3:1 C:\\x.h");
    QTest::newRow("escaped-newline") << QByteArray("# 3 \"a\\nb\"\nx") << QByteArray("x")
                                     << QByteArray("3:1 a\nb");
    QTest::newRow("octal-control") << QByteArray("# 3 \"a\\012\\tb\"\nx") << QByteArray("x")
                                   << QByteArray("3:1 a\n\tb");
    QTest::newRow("hexadecimal-control") << QByteArray("# 3 \"a\\x7f\"\nx") << QByteArray("x")
                                         << QByteArray("3:1 a\x7f");
}

void tst_TranslationUnit::positions()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, position);

    Unit u(source);
    u.unit.tokenize();
    // An empty text names the end token.
    const unsigned index = token.isEmpty() ? u.unit.tokenCount() - 1 : u.find(token);
    QVERIFY(index);
    QCOMPARE(u.position(index), position);

    // Null out-parameters are not written.
    u.unit.getTokenStartPosition(index, nullptr, nullptr, nullptr);
}

void tst_TranslationUnit::splitShiftRight()
{
    Unit u("# 1 \"main.cpp\"\n{ x >> y }\n# expansion begin 0,1 5:6\n>>\n"
           "# expansion end\n{");
    u.unit.tokenize();
    // 1 "{", 2 x, 3 >>, 4 y, 5 "}", 6 >> (expanded), 7 "{", 8 end.
    QCOMPARE(u.unit.tokenCount(), 9u);
    QCOMPARE(u.unit.tokenAt(1).matchingBraceIndex, 5u);
    QCOMPARE(u.unit.tokenAt(7).matchingBraceIndex, 9u);

    // Token 1 is a brace and index 100 is past the end. Both must be refused without changing the
    // tokens, which the count below confirms.
    QVERIFY(!u.unit.splitShiftRight(1));
    QVERIFY(!u.unit.splitShiftRight(100));
    QCOMPARE(u.unit.tokenCount(), 9u);

    // A copy and not a reference, because the split rewrites the token at index 3 and the start
    // values are needed afterwards.
    const Token before = u.unit.tokenAt(3);
    QVERIFY(u.unit.splitShiftRight(3));
    QCOMPARE(u.unit.tokenCount(), 10u);
    for (unsigned i : {3u, 4u}) {
        const Token &half = u.unit.tokenAt(i);
        QCOMPARE(int(half.kind), int(T_GREATER));
        QCOMPARE(half.byteLength, 1u);
        QCOMPARE(half.utf16Length, 1u);
    }
    QCOMPARE(u.unit.tokenAt(4).byteStart, before.byteStart + 1);
    QCOMPARE(u.unit.tokenAt(4).utf16Start, before.utf16Start + 1);
    // The second half directly follows the first, so it must not inherit the flags for a line
    // start or a space before it.
    QVERIFY(!u.unit.tokenAt(4).atLineStart);
    QVERIFY(!u.unit.tokenAt(4).precededBySpace);
    QCOMPARE(u.position(3), QByteArray("1:5 main.cpp"));
    QCOMPARE(u.position(4), QByteArray("1:6 main.cpp"));
    QCOMPARE(u.tokenText(5), QByteArray("y"));
    // The braces still name their partners; the tokens keep the indices
    // they had before the split.
    QCOMPARE(u.unit.matchingBraceIndex(1), 6u);
    QCOMPARE(int(u.unit.tokenKind(6)), int(T_RBRACE));
    QCOMPARE(u.unit.matchingBraceIndex(8), 10u);
    QCOMPARE(u.unit.tokenAt(1).matchingBraceIndex, 5u);

    // Inside an expansion both halves keep a position of their own.
    QVERIFY(u.unit.splitShiftRight(7));
    QCOMPARE(u.unit.tokenCount(), 11u);
    for (unsigned i : {7u, 8u}) {
        QVERIFY(u.unit.tokenAt(i).fromExpansion);
        QVERIFY(!u.unit.tokenAt(i).generatedByExpansion);
    }
    QCOMPARE(u.position(7), QByteArray("5:7 main.cpp"));
    QCOMPARE(u.position(8), QByteArray("5:8 main.cpp"));
    QCOMPARE(u.unit.matchingBraceIndex(9), 11u);
    QCOMPARE(int(u.unit.tokenKind(10)), int(T_EOF_SYMBOL));

    // Joining gives back the ">>" as it was; only a split pair joins.
    QVERIFY(!u.unit.joinShiftRight(4));
    QVERIFY(!u.unit.joinShiftRight(5));
    // The later pair is joined first, so index 3 still names the earlier pair. Each join takes one
    // index back from the tokens behind it: the last "{" goes from 9 to 8 and then to 7.
    QVERIFY(u.unit.joinShiftRight(7));
    QCOMPARE(u.unit.tokenCount(), 10u);
    QCOMPARE(int(u.unit.tokenKind(7)), int(T_GREATER_GREATER));
    QCOMPARE(u.unit.tokenAt(7).byteLength, 2u);
    QCOMPARE(u.position(7), QByteArray("5:7 main.cpp"));
    QCOMPARE(u.unit.matchingBraceIndex(8), 10u);
    QVERIFY(u.unit.joinShiftRight(3));
    QCOMPARE(u.unit.tokenCount(), 9u);
    QCOMPARE(u.unit.tokenAt(3).byteStart, before.byteStart);
    QCOMPARE(u.unit.tokenAt(3).utf16Length, 2u);
    QCOMPARE(u.tokenText(4), QByteArray("y"));
    QCOMPARE(u.unit.matchingBraceIndex(1), 5u);
    QCOMPARE(u.unit.matchingBraceIndex(7), 9u);
}

// Splits in any order give the tokens and brace partners of inserting each
// second half into a plain list.
void tst_TranslationUnit::splitsInAnyOrder_data()
{
    QTest::addColumn<int>("seed");
    QTest::newRow("reading-order") << 0;
    QTest::newRow("reverse") << -1;
    QTest::newRow("shuffled-1") << 1;
    QTest::newRow("shuffled-2") << 2;
}

void tst_TranslationUnit::splitsInAnyOrder()
{
    QFETCH(int, seed);

    QByteArray source;
    // Multiples of 7 leave one brace open, and the other multiples of 5 add a lone "}". The one
    // from 5 closes the brace from 0, while the one from 20 is stray, since 15 has already closed
    // the brace from 14. Partners thus lie across many splits.
    for (int i = 0; i < 300; ++i)
        source += i % 7 == 0 ? "{ a >> b { >> } " : i % 5 == 0 ? "} >> " : ">> x ";
    Unit u(source);
    u.unit.tokenize();
    // The model: a plain vector that starts as a copy of the unit's tokens and gets each change by
    // simple insertion or removal.
    std::vector<Token> expected;
    for (unsigned i = 0; i < u.unit.tokenCount(); ++i)
        expected.push_back(u.unit.tokenAt(i));

    std::vector<unsigned> shifts; // byte offsets, which do not move
    for (const Token &token : expected) {
        if (token.kind == T_GREATER_GREATER)
            shifts.push_back(token.byteStart);
    }
    if (seed < 0)
        std::reverse(shifts.begin(), shifts.end());
    else if (seed > 0)
        std::shuffle(shifts.begin(), shifts.end(), std::mt19937(unsigned(seed)));

    // Looks the token up again before each split, because earlier splits have moved the indices. A
    // miss gives 0, the zero token, and splitting that fails the QVERIFY in the loop.
    auto indexOf = [&expected](unsigned byteStart) {
        for (unsigned i = 0; i < expected.size(); ++i) {
            if (expected[i].byteStart == byteStart)
                return i;
        }
        return 0u;
    };
    // The unit grows by a gap share at times, so that the moves are checked
    // across growths too.
    std::vector<unsigned> splitAt; // the indices when split, for the joins
    for (unsigned byteStart : shifts) {
        const unsigned index = indexOf(byteStart);
        splitAt.push_back(index);
        QVERIFY(u.unit.splitShiftRight(index));
        Token first = expected[index];
        first.kind = T_GREATER;
        first.byteLength = first.utf16Length = 1;
        Token second;
        second.kind = T_GREATER;
        second.byteLength = second.utf16Length = 1;
        second.byteStart = first.byteStart + 1;
        second.utf16Start = first.utf16Start + 1;
        // The first half is written back before the insertion, which may move the vector's storage
        // and shifts everything after the index.
        expected[index] = first;
        expected.insert(expected.begin() + index + 1, second);
    }

    auto compare = [&u, &expected] {
        QCOMPARE(u.unit.tokenCount(), unsigned(expected.size()));
        std::vector<unsigned> open;
        // 0 is the expected answer for each token that is not an opening brace. Partners are
        // worked out afresh from the model with a stack, without using the indices stored in the
        // unit's tokens.
        std::vector<unsigned> partner(expected.size(), 0);
        for (unsigned i = 1; i < expected.size(); ++i) {
            if (expected[i].kind == T_LBRACE) {
                open.push_back(i);
            } else if (expected[i].kind == T_RBRACE && !open.empty()) {
                partner[open.back()] = i;
                open.pop_back();
            }
        }
        for (unsigned i : open)
            partner[i] = unsigned(expected.size());
        for (unsigned i = 0; i < expected.size(); ++i) {
            const Token &token = u.unit.tokenAt(i);
            QCOMPARE(int(token.kind), int(expected[i].kind));
            QCOMPARE(token.byteStart, expected[i].byteStart);
            QCOMPARE(token.byteLength, expected[i].byteLength);
            QCOMPARE(token.utf16Start, expected[i].utf16Start);
            QCOMPARE(u.unit.matchingBraceIndex(i), partner[i]);
        }
    };
    compare();
    // QCOMPARE in the lambda returns from the lambda only. Without this check the test would go on
    // to join tokens in a unit already known to differ.
    if (QTest::currentTestFailed())
        return;

    // The newest half of the splits joined back, newest first, as dropped
    // readings undo theirs.
    for (std::size_t k = splitAt.size(); k-- > splitAt.size() / 2;) {
        const unsigned index = splitAt[k];
        QVERIFY(u.unit.joinShiftRight(index));
        expected.erase(expected.begin() + index + 1);
        expected[index].kind = T_GREATER_GREATER;
        expected[index].byteLength = expected[index].utf16Length = 2;
    }
    compare();
    QCOMPARE(int(u.unit.tokenKind(u.unit.tokenCount())), int(T_EOF_SYMBOL));
}

// Each split once cost a pass over the whole unit: ten times the splits
// (and the text) took a hundred times the work.
void tst_TranslationUnit::splitCostGrowsLinearly()
{
    // The results go out through pointers because QVERIFY and QCOMPARE leave with a bare return,
    // which needs a function returning void. Each line of the source holds one ">>" that closes
    // two template argument lists, so the count is also the number of splits.
    auto parseWithSplits = [](int count, quint64 *moves, unsigned *tokens) {
        QByteArray source = "# 1 \"main.cpp\"\n";
        for (int i = 0; i < count; ++i)
            source += "A<B<int>> x" + QByteArray::number(i) + "; void f" + QByteArray::number(i)
                      + "() { g(); }\n";
        Unit u(source);
        RecordingClient client;
        u.control.setDiagnosticClient(&client);
        // To skip a body the parser has to find its "}" by index. A partner that ignored the
        // splits before it would land in the wrong place, and the diagnostics or the number of
        // declarations would show it.
        u.unit.setSkipFunctionBodies(true);
        QVERIFY(u.unit.parse());
        QVERIFY(client.diagnostics.empty());
        // Both declarations of every line, the bodies skipped by their
        // brace partners after the splits before them.
        int declarations = 0;
        for (DeclarationListAST *it = u.unit.ast()->asTranslationUnit()->declaration_list; it;
             it = it->next) {
            ++declarations;
        }
        QCOMPARE(declarations, 2 * count);
        *moves = u.unit.splitTokenMoves();
        qInfo("%d splits: %llu tokens moved", count, static_cast<unsigned long long>(*moves));
        *tokens = u.unit.tokenCount();
    };
    quint64 smallMoves = 0, largeMoves = 0;
    unsigned smallTokens = 0, largeTokens = 0;
    parseWithSplits(2000, &smallMoves, &smallTokens);
    parseWithSplits(20000, &largeMoves, &largeTokens);
    // Besides the first and the end token, ten times the lines.
    QCOMPARE(largeTokens - 2, 10 * (smallTokens - 2));
    // Allows some slack over a factor of ten but stays far below the hundred that quadratic work
    // would give. The next check bounds the cost itself at fewer than eight moves per token, so a
    // steady but high cost fails too.
    QVERIFY2(largeMoves < 30 * smallMoves,
             qPrintable(QString::number(smallMoves) + " and " + QString::number(largeMoves)));
    QVERIFY2(largeMoves < 8 * quint64(largeTokens), qPrintable(QString::number(largeMoves)));
}

void tst_TranslationUnit::caretReport_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("expected");

    // The ";" is the tenth character of its line, so nine blanks stand before the caret.
    QTest::newRow("error") << QByteArray("# 1 \"main.cpp\"\nint  x = ;\n") << QByteArray(";")
                           << 1
                           << QByteArray("main.cpp:1: error: unexpected `;'\n"
                                         "int  x = ;\n"
                                         "         ^\n");
    // Tabs of the source line are copied into the caret line and other characters become blanks.
    // The caret then stands under x whatever width the terminal gives a tab.
    QTest::newRow("warning-keeps-tabs")
        << QByteArray("# 1 \"main.cpp\"\n\tint\tx;\n") << QByteArray("x") << 0
        << QByteArray("main.cpp:1: warning: unexpected `x'\n"
                      "\tint\tx;\n"
                      "\t   \t^\n");
    QTest::newRow("header-line") << QByteArray("# 41 \"dir/a.h\"\na\nb c") << QByteArray("c")
                                 << 1
                                 << QByteArray("dir/a.h:42: error: unexpected `c'\n"
                                               "b c\n"
                                               "  ^\n");
    // spell() gives a string literal without its quotes, and the percent signs in it must come out
    // as plain text. The spelling is an argument and never the format; used as the format, %s and
    // %n would be carried out.
    QTest::newRow("percent-in-spelling-is-text")
        << QByteArray("# 1 \"m.c\"\n\"%s%n\"") << QByteArray("\"%s%n\"") << 1
        << QByteArray("m.c:1: error: unexpected `%s%n'\n"
                      "\"%s%n\"\n"
                      "^\n");
    QTest::newRow("fatal-goes-on") << QByteArray("# 1 \"m.c\"\nz") << QByteArray("z") << 2
                                   << QByteArray("m.c:1: fatal: unexpected `z'\n"
                                                 "z\n"
                                                 "^\n");
}

void tst_TranslationUnit::caretReport()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, token);
    QFETCH(int, level);
    QFETCH(QByteArray, expected);

    Unit u(source);
    u.unit.tokenize();
    const unsigned index = u.find(token);
    QVERIFY(index);

    TestLib::CaptureFd capture(stderr);
    if (level == 0) {
        u.unit.warning(index, "unexpected `%s'", u.unit.spell(index));
    } else if (level == 1) {
        u.unit.error(index, "unexpected `%s'", u.unit.spell(index));
    } else {
        // report() takes a va_list, which needs a function with variable arguments to make one.
        // The level 2 is passed straight through here, since warning() and error() stand for the
        // lower ones.
        struct Fatal
        {
            static void report(TranslationUnit &unit, unsigned index, const char *format, ...)
            {
                va_list ap;
                va_start(ap, format);
                unit.report(2, index, format, ap);
                va_end(ap);
            }
        };
        Fatal::report(u.unit, index, "unexpected `%s'", u.unit.spell(index));
    }
    const QByteArray written = capture.finish();
    // The process is still here after a fatal report.
    QCOMPARE(written, expected);
}

void tst_TranslationUnit::diagnosticClient()
{
    Unit u("# 1 \"main.cpp\"\nint x;\n  y\n");
    RecordingClient client;
    u.control.setDiagnosticClient(&client);
    u.unit.tokenize();

    // With a client set, nothing may reach stderr as well; the capture has to come out empty.
    TestLib::CaptureFd capture(stderr);
    u.unit.error(u.find("x"), "no `%s' here", u.unit.spell(u.find("x")));
    u.unit.warning(u.find("y"), "odd");
    QCOMPARE(u.unit.blockedDiagnosticCount(), 0u);
    // blockErrors() returns the former state, and handing that back instead of false lets blocked
    // stretches nest.
    const bool wasBlocked = u.unit.blockErrors(true);
    u.unit.error(1, "dropped");
    u.unit.warning(1, "dropped");
    u.unit.blockErrors(wasBlocked);
    // There are far fewer than 1000 tokens. The report is still delivered, at the end token, and
    // not dropped.
    u.unit.error(1000, "past the end");
    QCOMPARE(capture.finish(), QByteArray());
    // What a blocked trial met is counted, so that a reading taken can be
    // read again with the messages on.
    QCOMPARE(u.unit.blockedDiagnosticCount(), 2u);

    QCOMPARE(client.diagnostics.size(), std::size_t(3));
    const Diagnostic &error = client.diagnostics[0];
    QCOMPARE(error.level, 1);
    QCOMPARE(error.file, QByteArray("main.cpp"));
    QCOMPARE(error.line, 1u);
    QCOMPARE(error.column, 5u);
    QCOMPARE(error.message, QByteArray("no `x' here"));
    const Diagnostic &warning = client.diagnostics[1];
    QCOMPARE(warning.level, 0);
    QCOMPARE(warning.line, 2u);
    QCOMPARE(warning.column, 3u);
    // Clamped to the end token, after the last line break.
    const Diagnostic &clamped = client.diagnostics[2];
    QCOMPARE(clamped.line, 3u);
    QCOMPARE(clamped.column, 1u);
}

// Past the limit the client hears nothing more; the unit counts what it
// dropped. Blocked messages count for neither.
void tst_TranslationUnit::diagnosticLimit()
{
    Unit u("int x;");
    RecordingClient client;
    u.control.setDiagnosticClient(&client);
    u.unit.tokenize();
    const unsigned limit = TranslationUnit::MaxDiagnostics;
    // Sends one message less than the limit, so that the warning further down is exactly the last
    // to get through. Warnings and errors draw on the same count.
    for (unsigned i = 0; i + 1 < limit; ++i)
        u.unit.error(1, "error %u", i);
    u.unit.blockErrors(true);
    // If this blocked message used up a place, "the last one sent" would be the first one dropped.
    u.unit.error(1, "blocked");
    u.unit.blockErrors(false);
    u.unit.warning(2, "the last one sent");
    u.unit.warning(2, "dropped");
    u.unit.error(1, "dropped");
    QCOMPARE(client.diagnostics.size(), std::size_t(limit));
    QCOMPARE(client.diagnostics.back().message, QByteArray("the last one sent"));
    // The count stops at the limit, while the two messages after it appear only in the dropped
    // count.
    QCOMPARE(u.unit.diagnosticCount(), limit);
    QCOMPARE(u.unit.droppedDiagnosticCount(), 2u);
}

void tst_TranslationUnit::sourceTooLarge_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<bool>("withClient");

    // The low 32 bits of both sizes are zero, so a size cut to 32 bits would pass for an empty
    // text and give no report at all. That makes the report the thing to check.
    QTest::newRow("4GiB-to-client") << (quint64(1) << 32) << true;
    QTest::newRow("8GiB-to-client") << (quint64(1) << 33) << true;
    QTest::newRow("4GiB-to-stderr") << (quint64(1) << 32) << false;
}

void tst_TranslationUnit::sourceTooLarge()
{
    QFETCH(quint64, size);
    QFETCH(bool, withClient);

    // Only the size is large: nothing of the text may be read.
    static const char text[] = "int x;";
    Control control;
    RecordingClient client;
    if (withClient)
        control.setDiagnosticClient(&client);
    TranslationUnit unit(&control, control.stringLiteral("big.cpp", 7));
    unit.setSource(text, std::size_t(size));

    TestLib::CaptureFd capture(stderr);
    unit.tokenize();
    const QByteArray written = capture.finish();

    QVERIFY(unit.isTokenized());
    // Not even the zero token and the end token are there, unlike for an empty text, which has
    // both. Code that takes an end token for granted must cope with a count of 0, as parse() does
    // below.
    QCOMPARE(unit.tokenCount(), 0u);
    QCOMPARE(unit.commentCount(), 0u);
    // Without tokens the unit parses as empty.
    QVERIFY(unit.parse());
    QVERIFY(!unit.ast()->asTranslationUnit()->declaration_list);
    if (withClient) {
        QCOMPARE(written, QByteArray());
        QCOMPARE(client.diagnostics.size(), std::size_t(1));
        QCOMPARE(client.diagnostics[0].level, 2);
        QCOMPARE(client.diagnostics[0].file, QByteArray("big.cpp"));
        QCOMPARE(client.diagnostics[0].line, 0u);
    } else {
        QCOMPARE(written, QByteArray("big.cpp:0: fatal: source text of 4 GiB or more is not read\n"));
    }
}

void tst_TranslationUnit::longString()
{
    // Longer than 16 bits can count.
    const QByteArray body(70000, 'x');
    Unit u("# 1 \"main.cpp\"\nconst char *s = \"" + body + "\";\n/*" + body + "*/ z\n");
    u.unit.tokenize();
    const unsigned index = u.find('"' + body + '"');
    QVERIFY(index);
    const Token &string = u.unit.tokenAt(index);
    QCOMPARE(int(string.kind), int(T_STRING_LITERAL));
    // 70000 characters and two quotes. A 16-bit length would hold 70002 - 65536 = 4466. The
    // literal below leaves the quotes out and has 70000.
    QCOMPARE(string.byteLength, 70002u);
    QCOMPARE(string.utf16Length, 70002u);
    QCOMPARE(u.unit.literalAt(index)->size(), 70000u);
    QCOMPARE(QByteArray(u.unit.spell(index)), body);
    // The 16 characters before the string put it in column 17, and 17 + 70002 = 70019 is the ";"
    // after it.
    QCOMPARE(u.position(index + 1), QByteArray("1:70019 main.cpp"));

    QCOMPARE(u.unit.commentCount(), 1u);
    QCOMPARE(u.unit.commentAt(0).byteLength, 70004u);
    QCOMPARE(u.position(u.find("z")), QByteArray("2:70006 main.cpp"));
}

void tst_TranslationUnit::preprocessorRoundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("source");
    // Each token's text, line and file as the unit reads them back; a token
    // the macro body made has no place of its own.
    QTest::addColumn<QByteArrayList>("tokens");

    const QByteArray body(70000, 'y');
    const QByteArray gap(9, '\n'); // far enough for a line marker
    QTest::newRow("long-string")
        << QStringLiteral("main.cpp")
        << "#define S \"" + body + "\"\nconst char *s = S;\n" + gap + "\"" + body + "\" z\n"
        << QByteArrayList{"const 2 main.cpp", "char 2 main.cpp", "* 2 main.cpp", "s 2 main.cpp",
                          "= 2 main.cpp",     "\"" + body + "\" generated",   "; 2 main.cpp",
                          "\"" + body + "\" 12 main.cpp", "z 12 main.cpp"};
    QTest::newRow("quote-and-newline-in-name")
        << QStringLiteral("dir/a\"b\nc.h") << "int x;\n" + gap + "int y;\n"
        << QByteArrayList{"int 1 dir/a\"b\nc.h", "x 1 dir/a\"b\nc.h", "; 1 dir/a\"b\nc.h",
                          "int 11 dir/a\"b\nc.h", "y 11 dir/a\"b\nc.h", "; 11 dir/a\"b\nc.h"};
    // The # from the body of H must come through the preprocessed text as a token and not as the
    // start of a directive.
    QTest::newRow("pound-in-a-macro-body")
        << QStringLiteral("main.cpp") << QByteArray("#define H # x\nint a = H;\n")
        << QByteArrayList{"int 2 main.cpp", "a 2 main.cpp", "= 2 main.cpp", "# generated",
                          "x generated",    "; 2 main.cpp"};
    // The name has to survive being escaped into the marker by the preprocessor and decoded by the
    // unit, backslashes, tab and control character included.
    QTest::newRow("backslashes-and-controls-in-name")
        << QStringLiteral("C:\\x\\\t\x01.h") << QByteArray("a\n")
        << QByteArrayList{"a 1 C:\\x\\\t\x01.h"};
}

void tst_TranslationUnit::preprocessorRoundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, source);
    QFETCH(QByteArrayList, tokens);

    // A fresh environment for each row, so that the macros defined by one row are unknown to the
    // next.
    Environment environment;
    Preprocessor preprocessor(nullptr, &environment);
    Unit u(preprocessor.run(fileName, source));
    u.unit.tokenize();
    QByteArrayList seen;
    for (unsigned i = 1; i + 1 < u.unit.tokenCount(); ++i) {
        int line = 0;
        const StringLiteral *file = nullptr;
        u.unit.getTokenStartPosition(i, &line, nullptr, &file);
        // Checked before the position is written down: a generated token would show a line that
        // depends on its expansion and not a place of its own.
        if (u.unit.tokenAt(i).generatedByExpansion) {
            seen << u.tokenText(i) + " generated";
            continue;
        }
        seen << u.tokenText(i) + ' ' + QByteArray::number(line) + ' '
                    + QByteArray(file->chars(), int(file->size()));
    }
    QCOMPARE(seen, tokens);
}

void tst_TranslationUnit::parseAndRelease()
{
    Unit u("# 1 \"main.cpp\"\nint x;\n");
    QVERIFY(!u.unit.isTokenized());
    // Parsing tokenizes first; the tree is the unit's one declaration.
    QVERIFY(u.unit.parse());
    QVERIFY(u.unit.isTokenized());
    QVERIFY(u.unit.isParsed());
    QVERIFY(u.unit.ast() && u.unit.ast()->asTranslationUnit());
    // A unit parses once. A second call is refused, even in another mode, and leaves the five
    // tokens as they were: zero token, int, x, ";" and end.
    QVERIFY(!u.unit.parse(TranslationUnit::OneExpression));
    QCOMPARE(u.unit.tokenCount(), 5u);

    QVERIFY(!u.unit.spell(0));
    QCOMPARE(QByteArray(u.unit.spell(1)), QByteArray("int"));
    QCOMPARE(QByteArray(u.unit.spell(2)), QByteArray("x"));
    QCOMPARE(QByteArray(u.unit.spell(100)), QByteArray());
    QVERIFY(u.unit.literalAt(2));
    QVERIFY(!u.unit.literalAt(1)); // a keyword has none
    QVERIFY(!u.unit.literalAt(100));
    QVERIFY(u.unit.memoryPool());

    // Drops the pool with the tree, the tokens and their literals. Questions by index still get an
    // answer afterwards: an end token kind or a null literal, as for an index past the end.
    u.unit.releaseAst();
    QVERIFY(!u.unit.memoryPool());
    QCOMPARE(u.unit.tokenCount(), 0u);
    QCOMPARE(int(u.unit.tokenKind(2)), int(T_EOF_SYMBOL));
    QVERIFY(!u.unit.literalAt(2));
    // The line tables outlive the tokens.
    int line = 0;
    int column = 0;
    u.unit.getPosition(19, &line, &column);
    QCOMPARE(line, 1);
    QCOMPARE(column, 5);

    // Released before tokenizing, the unit still tokenizes.
    Unit early("a b");
    // With nothing to release yet, the call must not mark the unit as finished; a and b with the
    // zero and end tokens give 4.
    early.unit.releaseAst();
    early.unit.tokenize();
    QCOMPARE(early.unit.tokenCount(), 4u);
}

void tst_TranslationUnit::currentUnitOfControl()
{
    Control control;
    QVERIFY(!control.translationUnit());
    {
        TranslationUnit outer(&control, control.stringLiteral("a", 1));
        QCOMPARE(control.translationUnit(), &outer);
        {
            // A new unit becomes the control's current one and on destruction gives the place back
            // to the one before it. The inner scope makes the units die in reverse order, which
            // this handing back is shown for.
            TranslationUnit inner(&control, control.stringLiteral("b", 1));
            QCOMPARE(control.translationUnit(), &inner);
        }
        QCOMPARE(control.translationUnit(), &outer);
    }
    QVERIFY(!control.translationUnit());
}

// Builds a main() without a GUI application, so the test needs no display. The .moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header,
// and its meta object code has to be compiled here.
QTEST_GUILESS_MAIN(tst_TranslationUnit)

#include "tst_translationunit.moc"
