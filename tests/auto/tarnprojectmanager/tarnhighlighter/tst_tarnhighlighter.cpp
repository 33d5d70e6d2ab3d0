/*
 * Checks what TarnProjectManager::Highlighter leaves behind in a document: the state a line passes
 * to the next, the colour at a position, and the brackets and folding depth stored with a block.
 * Highlighted builds a document with the editor's layout, runs the highlighter over it and offers
 * these results for reading. The data-driven tests feed it whole texts; later ones also edit the
 * document through a cursor and read again without asking for a new pass. Lines and positions
 * count from 0, positions in UTF-16 units.
 */
#include <tarnprojectmanager/tarnhighlighter.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using TarnProjectManager::Highlighter;
using TextEditor::Parenthesis;
using TextEditor::TextDocumentLayout;

namespace {

// Packs what a line carries over into one int: comment level in the low 8 bits, brace depth in the
// next 8, an open string from bit 16 up. Three open braces give state(0, 3, 0) = 768, and state(1,
// 212, 0) is 65536 + 54272 = 119808. Nothing is masked, so depth and level have to be within 0 to
// 255 already.
int state(int stringOpen, int braceDepth, int commentLevel)
{
    return stringOpen * 65536 + braceDepth * 256 + commentLevel;
}

// A document laid out as the editor's, highlighted through.
struct Highlighted
{
    explicit Highlighted(const QStringList &lines)
    {
        // The document takes ownership of the layout. It has to be in place before highlighting,
        // since the results are read back through TextDocumentLayout.
        document.setDocumentLayout(new TextDocumentLayout(&document));
        document.setPlainText(lines.join('\n'));
        highlighter = std::make_unique<Highlighter>(&document);
        highlighter->rehighlight();
    }

    QTextBlock block(int i) const { return document.findBlockByNumber(i); }

    QList<int> states() const
    {
        QList<int> result;
        // A block that was never highlighted has the state -1, which state() does not give for
        // arguments in range, so a skipped line shows up as a mismatch.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            result.append(b.userState());
        return result;
    }

    // The foreground at that place of the line, or none when unformatted.
    QColor colourAt(int line, int position) const
    {
        // Ranges are half open: start 0 and length 3 cover positions 0 to 2. The first range that
        // covers the position decides.
        for (const QTextLayout::FormatRange &range : TextDocumentLayout::formats(block(line))) {
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color();
        }
        return QColor();
    }

    QString parentheses(int line) const
    {
        // Writes sign, character and position for each bracket, so "( y )" becomes "+(0 -)4". A
        // line without brackets gives an empty string.
        QString result;
        for (const Parenthesis &p : TextDocumentLayout::parentheses(block(line))) {
            result += QString("%1%2%3 ").arg(p.type == Parenthesis::Opened ? '+' : '-')
                          .arg(p.chr).arg(p.pos);
        }
        return result.trimmed();
    }

    // Declared before the highlighter and so destroyed after it, as the highlighter works on this
    // document through a pointer.
    QTextDocument document;
    std::unique_ptr<Highlighter> highlighter;
};

const QColor number(0, 255, 255);
const QColor string(35, 145, 35);
const QColor keyword(147, 147, 39);
const QColor symbol(131, 7, 131);
// Black is a valid colour and differs from the QColor() returned for unformatted text, so a row
// can tell an identifier from a blank.
const QColor identifier(0, 0, 0);
const QColor op(0, 0, 128);
const QColor path(143, 31, 31);
const QColor comment(153, 153, 136);

} // namespace

class tst_TarnHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void states_data();
    void states();
    void colours_data();
    void colours();
    void formatsIgnoreColourScheme();
    void foldingAndParentheses();
    void editCarriesState();
    void sameTextAfterOtherStarts();
};

void tst_TarnHighlighter::states_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("states");

    QTest::newRow("hash-comment-hides-braces")
        << QStringList{"let a = 1 # { /* \"", "{"} << QList<int>{0, state(0, 1, 0)};
    QTest::newRow("double-slash-is-a-path")
        << QStringList{"p = //usr/lib {"} << QList<int>{state(0, 1, 0)};
    QTest::newRow("block-comment-continues")
        << QStringList{"a /* open {", "still {", "x */ b {", "c"}
        << QList<int>{state(0, 0, 1), state(0, 0, 1), state(0, 1, 0), state(0, 1, 0)};
    // Comments nest: one of two is closed on the first line, so level 1 remains and hides the
    // brace on the second. The third line closes the rest, and its brace counts.
    QTest::newRow("two-open-one-closed")
        << QStringList{"/* /* */", "more {", "*/ {"}
        << QList<int>{state(0, 0, 1), state(0, 0, 1), state(0, 1, 0)};
    QTest::newRow("slash-star-slash-star-opens-two")
        << QStringList{"/*/*", "*/", "*/"} << QList<int>{state(0, 0, 2), state(0, 0, 1), 0};
    QTest::newRow("slash-two-stars-slash-closes")
        << QStringList{"/**/ {"} << QList<int>{state(0, 1, 0)};
    QTest::newRow("doc-comment-on-one-line")
        << QStringList{"/** doc */ {"} << QList<int>{state(0, 1, 0)};
    QTest::newRow("continued-string")
        << QStringList{"s = \"abc {", "def \\\" still {", "end\" {"}
        << QList<int>{state(1, 0, 0), state(1, 0, 0), state(0, 1, 0)};
    QTest::newRow("escaped-quote-inside")
        << QStringList{"s = \"a\\\"b\" {"} << QList<int>{state(0, 1, 0)};
    QTest::newRow("escaped-backslash-ends")
        << QStringList{"s = \"a\\\\\" {"} << QList<int>{state(0, 1, 0)};
    QTest::newRow("lone-quote-opens")
        << QStringList{"s = \"", "x\" {"} << QList<int>{state(1, 0, 0), state(0, 1, 0)};
    // The last quote is escaped, so the string is still open at the end of the line and x on the
    // next line belongs to it.
    QTest::newRow("final-escaped-quote-opens")
        << QStringList{"s = \"abc\\\"", "x\" {"} << QList<int>{state(1, 0, 0), state(0, 1, 0)};
    // The second line starts with an escaped backslash, so the quote after it does end the string.
    // The comment opened next hides the brace.
    QTest::newRow("continued-string-ends-then-lexes")
        << QStringList{"s = \"a", "\\\\\" /* {"} << QList<int>{state(1, 0, 0), state(0, 0, 1)};
    QTest::newRow("braces-counted")
        << QStringList{"a {", "b { {", "}", "c"}
        << QList<int>{state(0, 1, 0), state(0, 3, 0), state(0, 2, 0), state(0, 2, 0)};
    // The depth wraps within its 8 bits and does not stop at 0: -1 is kept as 255 and -2 as 254,
    // and one opening brace leads back to 255.
    QTest::newRow("more-closed-than-opened")
        << QStringList{"}", "} /*", "*/ {"}
        << QList<int>{state(0, 255, 0), state(0, 254, 1), state(0, 255, 0)};
    // 256 opening braces wrap to 0. The 300 closing ones make -300, and -300 + 512 = 212; the open
    // string is kept beside that depth.
    QTest::newRow("depth-modulo-256")
        << QStringList{QString(256, '{'), QString(300, '}') + " \"x"}
        << QList<int>{0, state(1, 212, 0)};
    // Unlike the depth, the comment level stops at 255. If it wrapped, 300 would become 44, and a
    // level of 256 would look like no comment at all.
    QTest::newRow("deep-comment-stays-open")
        << QStringList{QString("/*").repeated(300), "x"}
        << QList<int>{state(0, 0, 255), state(0, 0, 255)};
    // One of the four braces counts, the one after `a; the others are inside a comment, a string
    // and a hash comment.
    QTest::newRow("braces-in-comment-and-string")
        << QStringList{"/* { */ \"{\" `a { # {"} << QList<int>{state(0, 1, 0)};
}

void tst_TarnHighlighter::states()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, states);
    const Highlighted h(lines);
    QCOMPARE(h.states(), states);
}

void tst_TarnHighlighter::colours_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QColor>("colour");

    // The positions in the rows below are counted in this line, so a change to it shifts them. The
    // brace is at 13, 42 covers 20 and 21, and 29 is the point within 1.5, which has to belong to
    // the number.
    const QStringList decl{"let a* : Lib { .n = 42 .r = 1.5 .s = \"t\" .f = $x .p = ./a.cpp }"};
    QTest::newRow("keyword") << decl << 0 << 1 << keyword;
    QTest::newRow("identifier") << decl << 0 << 4 << identifier;
    QTest::newRow("operator-brace") << decl << 0 << 13 << op;
    QTest::newRow("integer") << decl << 0 << 21 << number;
    QTest::newRow("real") << decl << 0 << 29 << number;
    QTest::newRow("string") << decl << 0 << 37 << string;
    QTest::newRow("symbol") << decl << 0 << 47 << symbol;
    QTest::newRow("path") << decl << 0 << 56 << path;
    QTest::newRow("blank-unformatted") << decl << 0 << 3 << QColor();
    QTest::newRow("hash-comment-to-end")
        << QStringList{"a # let \"x"} << 0 << 9 << comment;
    QTest::newRow("double-slash-path")
        << QStringList{"a = //usr/let"} << 0 << 11 << path;
    QTest::newRow("comment-closed-on-next-line")
        << QStringList{"/* a", "x */ let"} << 1 << 3 << comment;
    QTest::newRow("keyword-after-closed-comment")
        << QStringList{"/* a", "x */ let"} << 1 << 5 << keyword;
    QTest::newRow("blank-after-closed-comment")
        << QStringList{"/* a", "x */ let"} << 1 << 4 << QColor();
    QTest::newRow("whole-line-in-comment")
        << QStringList{"/* a", "let { x"} << 1 << 4 << comment;
    QTest::newRow("whole-line-in-string")
        << QStringList{"\"a", "let { x"} << 1 << 4 << string;
    QTest::newRow("keyword-after-continued-string")
        << QStringList{"\"a", "b\" let"} << 1 << 3 << keyword;
    QTest::newRow("stray-comment-end-is-operator")
        << QStringList{"a */ b"} << 0 << 3 << op;
    // The lexer gives up at @, and the rest of the line stays without format, even a keyword. What
    // stands before it keeps its colour, as the next row shows.
    QTest::newRow("nothing-after-invalid")
        << QStringList{"a @ let"} << 0 << 4 << QColor();
    QTest::newRow("before-invalid")
        << QStringList{"let @ b"} << 0 << 0 << keyword;
    // The lexer counts characters, the block UTF-16 units.
    QTest::newRow("after-non-bmp")
        << QStringList{QString::fromUtf8("\"\xF0\x9F\x98\x80\" let")} << 0 << 5 << keyword;
    // The character in the string takes units 1 and 2, so let begins at 5, where a count of
    // characters would say 4. Position 2 is the second half of the pair and must have the string's
    // colour too.
    QTest::newRow("non-bmp-in-string")
        << QStringList{QString::fromUtf8("\"\xF0\x9F\x98\x80\" let")} << 0 << 2 << string;
    QTest::newRow("byte-order-mark")
        << QStringList{QString(QChar(0xFEFF)) + "let"} << 0 << 1 << keyword;
    // The engine wraps columns past 4095.
    QTest::newRow("far-right")
        << QStringList{QString("a ").repeated(2500) + "let"} << 0 << 5001 << keyword;
    QTest::newRow("far-right-after-long-blank")
        << QStringList{"a" + QString(5000, ' ') + "let"} << 0 << 5002 << keyword;
    // Here let begins at 5001, and 5001 - 4096 = 905 is where a wrapped column would put it. A
    // colour at 905 would mean that the wrap was not undone.
    QTest::newRow("long-blank-unformatted")
        << QStringList{"a" + QString(5000, ' ') + "let"} << 0 << 905 << QColor();
    // The run is exactly two wraps long: let begins at 8193, and 8193 - 2 * 4096 = 1 is the column
    // right after the brace, so columns alone show no gap between the two.
    QTest::newRow("long-tab-run")
        << QStringList{"{" + QString(8192, '\t') + "let"} << 0 << 8194 << keyword;
}

void tst_TarnHighlighter::colours()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(int, position);
    QFETCH(QColor, colour);
    const Highlighted h(lines);
    QCOMPARE(h.colourAt(line, position), colour);
}

void tst_TarnHighlighter::formatsIgnoreColourScheme()
{
    const Highlighted h({"let x"});
    TextEditor::FontSettings scheme;
    scheme.setFontSize(30);
    h.highlighter->setFontSettings(scheme);
    // The formats have to be made anew after the change of settings, as those of the first pass
    // would say nothing about it.
    h.highlighter->rehighlight();
    QCOMPARE(h.colourAt(0, 0), keyword);
    const QVector<QTextLayout::FormatRange> formats = TextDocumentLayout::formats(h.block(0));
    // One range for let and one for x; the blank at 3 has none.
    QCOMPARE(formats.size(), 2);
    for (const QTextLayout::FormatRange &range : formats) {
        QCOMPARE(range.format.fontWeight(), int(QFont::Normal));
        QCOMPARE(range.format.background().color().alpha(), 0);
        QCOMPARE(range.format.foreground().style(), Qt::SolidPattern);
    }
    QCOMPARE(formats.at(0).start, 0);
    QCOMPARE(formats.at(0).length, 3);
    QCOMPARE(formats.at(1).start, 4);
    QCOMPARE(formats.at(1).length, 1);
}

void tst_TarnHighlighter::foldingAndParentheses()
{
    Highlighted h({"a {", "  ( b ) [ ]", "}", "x"});
    QCOMPARE(h.parentheses(0), QString("+{2"));
    QCOMPARE(h.parentheses(1), QString("+(2 -)6 +[8 -]10"));
    QCOMPARE(h.parentheses(2), QString("-}0"));
    // The indent is the brace depth at the start of a line, so the line with the closing brace
    // still has 1 and the one after it is back at 0.
    const QList<int> indents{0, 1, 1, 0};
    for (int i = 0; i < indents.size(); ++i)
        QCOMPARE(TextDocumentLayout::foldingIndent(h.block(i)), indents.at(i));

    // Folding flags of an earlier pass do not survive the next one.
    TextEditor::TextBlockUserData *data = TextDocumentLayout::userData(h.block(1));
    // Set by hand first, so that finding both false afterwards shows the new pass cleared them.
    data->setFoldingStartIncluded(true);
    data->setFoldingEndIncluded(true);
    h.highlighter->rehighlightBlock(h.block(1));
    QVERIFY(!data->foldingStartIncluded());
    QVERIFY(!data->foldingEndIncluded());
}

void tst_TarnHighlighter::editCarriesState()
{
    Highlighted h({"{", "x", "( y )", "*/ z"});
    QCOMPARE(h.parentheses(2), QString("+(0 -)4"));
    QCOMPARE(h.states(), (QList<int>{state(0, 1, 0), state(0, 1, 0), state(0, 1, 0),
                                     state(0, 1, 0)}));

    // Opening a comment re-colours the lines below up to its end; what they
    // held no longer matches, and they still fold with their braces.
    QTextCursor cursor(h.block(1));
    cursor.insertText("/* ");
    QCOMPARE(h.states(), (QList<int>{state(0, 1, 0), state(0, 1, 1), state(0, 1, 1),
                                     state(0, 1, 0)}));
    QCOMPARE(h.parentheses(2), QString());
    QCOMPARE(TextDocumentLayout::foldingIndent(h.block(2)), 1);
    QCOMPARE(h.colourAt(2, 0), comment);
    QCOMPARE(h.colourAt(3, 3), identifier);

    // insertText() leaves the cursor behind the new text, so it has to go back before deleting.
    // Two deletions remove the comment's opening; the blank stays.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.deleteChar();
    cursor.deleteChar();
    QCOMPARE(h.parentheses(2), QString("+(0 -)4"));
    QCOMPARE(h.states().at(3), state(0, 1, 0));
}

// Lines of the same text after a closed comment, a closed string or
// nothing are lexed once; each keeps its own positions and carried state.
void tst_TarnHighlighter::sameTextAfterOtherStarts()
{
    Highlighted h({"/* a", "*/x ( b", "\"s", "\"x ( b", "x ( b", "x ( b {"});
    QCOMPARE(h.parentheses(1), QString("+(4"));
    QCOMPARE(h.parentheses(3), QString("+(3"));
    QCOMPARE(h.parentheses(4), QString("+(2"));
    QCOMPARE(h.colourAt(1, 2), identifier);
    QCOMPARE(h.colourAt(3, 1), identifier);
    QCOMPARE(h.colourAt(3, 0), string);

    QTextCursor cursor(h.block(0));
    cursor.insertText("{ ");
    QCOMPARE(h.states().mid(3), (QList<int>{state(0, 1, 0), state(0, 1, 0), state(0, 2, 0)}));
    QCOMPARE(TextDocumentLayout::foldingIndent(h.block(5)), 1);
    QCOMPARE(h.parentheses(0), QString("+{0"));
    QCOMPARE(h.parentheses(4), QString("+(2"));
}

QTEST_MAIN(tst_TarnHighlighter)

#include "tst_tarnhighlighter.moc"
