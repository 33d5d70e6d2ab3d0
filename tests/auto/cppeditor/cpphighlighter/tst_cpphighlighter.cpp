/*
 * Checks a C++ highlighter by turning what it leaves on a document's blocks into short strings and
 * comparing those with expected ones. init() gives every data row a fresh document, layout and
 * highlighter, then load() fills the document, highlights it and zeroes the call counter. From
 * there formatMap() reads colours back as letters, while describeBlock() reads block state,
 * folding and parentheses. Two tests go on to edit the loaded text and count highlighting calls,
 * so they depend on load() having reset the counter last.
 */
#include <cppeditor/cpphighlighter.h>

#include <texteditor/colorscheme.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textstyles.h>

#include <testlib/countinghighlighter.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using CppEditor::Internal::CppHighlighter;
using Highlighter = TestLib::CountingHighlighter<CppHighlighter>;

namespace {

// One letter per style the highlighter uses; a character without format is '.'.
const struct {
    TextStyle style;
    char letter;
} styleLetters[] = {
    {C_NUMBER, 'N'},         {C_STRING, 'S'},          {C_TYPE, 'T'},
    {C_KEYWORD, 'K'},        {C_PRIMITIVE_TYPE, 'P'},  {C_OPERATOR, 'O'},
    {C_PREPROCESSOR, '#'},   {C_LABEL, 'L'},           {C_COMMENT, 'C'},
    {C_DOXYGEN_COMMENT, 'D'}, {C_DOXYGEN_TAG, '@'},    {C_VISUAL_WHITESPACE, 'w'},
};

const QColor commentBackground(0, 0, 200);

// Each style's foreground tells which style painted a character; comments
// have a background of their own, so white space on it shows as '~'.
FontSettings letteredFonts()
{
    ColorScheme scheme;
    // The letter's character code becomes the red channel, from which formatMap() reads it back:
    // 'N' is 78, so a number is painted with QColor(78, 1, 1). Letters must therefore be unique
    // and have codes no greater than 255.
    for (const auto &entry : styleLetters)
        scheme.formatFor(entry.style).setForeground(QColor(entry.letter, 1, 1));
    scheme.formatFor(C_COMMENT).setBackground(commentBackground);
    FontSettings fonts;
    fonts.setColorScheme(scheme);
    return fonts;
}

QString formatMap(const QTextBlock &block)
{
    // QTextBlock::length() counts the block separator too, so "x;" has length 3 but gets a map of
    // two characters.
    QString map(block.length() - 1, QLatin1Char('.'));
    const QVector<QTextLayout::FormatRange> ranges = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &range : ranges) {
        QChar letter = QLatin1Char(char(range.format.foreground().color().red()));
        if (letter == QLatin1Char('w') && range.format.background().color() == commentBackground)
            letter = QLatin1Char('~');
        // Ranges count UTF-16 units, as QString does, so a character outside the basic plane fills
        // two places in the map. The second bound keeps a range that reaches past the text from
        // writing outside the map.
        for (int i = range.start; i < range.start + range.length && i < map.size(); ++i)
            map[i] = letter;
    }
    return map;
}

// "state/folding indent, s(tart) and e(nd) included:parentheses", with each
// parenthesis as o(pened) or c(losed), its character and its position.
QString describeBlock(const QTextBlock &block)
{
    QString flags;
    QStringList parentheses;
    // A block without user data gets no flags and no parentheses, which reads the same as data
    // with nothing set, as in "0/0:".
    if (const TextBlockUserData *data = TextDocumentLayout::testUserData(block)) {
        if (data->foldingStartIncluded())
            flags += QLatin1Char('s');
        if (data->foldingEndIncluded())
            flags += QLatin1Char('e');
        for (const Parenthesis &p : data->parentheses()) {
            parentheses << QString("%1%2%3")
                               .arg(p.type == Parenthesis::Opened ? 'o' : 'c')
                               .arg(p.chr)
                               .arg(p.pos);
        }
    }
    return QString("%1/%2%3:%4")
        .arg(block.userState())
        .arg(TextDocumentLayout::foldingIndent(block))
        .arg(flags, parentheses.join(QLatin1Char(' ')));
}

} // namespace

class tst_CppHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formats_data();
    void formats();
    void blockData_data();
    void blockData();
    void ifdefedOutBlockKeepsDepth();
    void braceBalanceEditShiftsLaterStates();
    void shiftBelowDepthZero();

private:
    void load(const QStringList &lines);
    QStringList allBlockData() const;

    std::unique_ptr<QTextDocument> m_doc;
    Highlighter *m_highlighter = nullptr;
};

// Qt Test calls this before each test function and each data row, so no block state leaks from one
// row to the next. Assigning m_doc destroys the previous document, and m_highlighter is then
// pointed at a highlighter for the new one.
void tst_CppHighlighter::init()
{
    m_doc = std::make_unique<QTextDocument>();
    m_doc->setDocumentLayout(new TextDocumentLayout(m_doc.get()));
    m_highlighter = new Highlighter(m_doc.get());
    m_highlighter->setFontSettings(letteredFonts());
}

// The explicit rehighlight() makes the results available on return, without an event loop. The
// counter is cleared last so that calls made while loading don't count towards a later edit.
void tst_CppHighlighter::load(const QStringList &lines)
{
    m_doc->setPlainText(lines.join(QLatin1Char('\n')));
    m_highlighter->rehighlight();
    m_highlighter->calls = 0;
}

QStringList tst_CppHighlighter::allBlockData() const
{
    QStringList data;
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
        data << describeBlock(block);
    return data;
}

void tst_CppHighlighter::formats_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("lastLineMap");

    // Each row compares the map of the last line alone; earlier lines are there to set the state
    // in which that line starts.
    auto row = [](const char *name, const QStringList &lines, const char *map) {
        QTest::newRow(name) << lines << QString::fromLatin1(map);
    };
    row("include", {"#include <a.h>"}, "########wSSSSS");
    row("blanks before the directive name", {"#  define X 1"}, "#ww######w.wN");
    row("line directive", {"#line 7"}, "#....wN");
    row("error shows only comments", {"#error a \"b\" /* c */"}, "######w.w...wCC~C~CC");
    row("warning", {"#warning 1"}, "########w.");
    row("pragma", {"#pragma once"}, "#######w....");
    row("define colours the rest", {"#define N 1 // c"}, "#######w.wNwCC~C");
    row("hash after the first token", {"a # b"}, ".wOw.");
    row("label", {"foo: x;"}, "LLLOw.O");
    row("scope is no label", {"foo::x;"}, "...OO.O");
    row("conditional is no label", {"a ? b : c;"}, ".wOw.wOw.O");
    row("case label", {"case 1: x;"}, "KKKKwNOw.O");
    row("Qt macros", {"Q_OBJECT QT_BEGIN_NAMESPACE QObject Q_ Q_foo"},
        "TTTTTTTTwTTTTTTTTTTTTTTTTTTw.......w..w.....");
    row("Qt keywords", {"emit signals foreach"}, "KKKKwKKKKKKKwKKKKKKK");
    row("keyword, primitive type, number", {"const int x = 0x1F;"}, "KKKKKwPPPw.wOwNNNNO");
    row("white space inside a string", {"\"a b\""}, "SSwSS");
    row("doxygen tags", {"/** \\brief b @foo */"}, "DDDw@@@@@@wDwDDDDwDD");
    row("blank line inside a comment", {"/* a", "  "}, "~~");
    row("code after a comment's end", {"/* a", "b */ x;"}, "C~CCw.O");
    row("doxygen comment's end", {"/*! a", " \\param x */"}, "w@@@@@@wDwDD");
    row("trailing blanks", {"x;  "}, ".Oww");
    // The emoji is one character but two UTF-16 units, hence "SSS" for the quote and the emoji. A
    // highlighter that counted it as one would shift every later format left by one.
    row("astral character in a string", {QString::fromUtf8("\"\xF0\x9F\x98\x80 a\" x;")},
        "SSSwSSw.O");
    row("astral character in a comment", {QString::fromUtf8("/* \xF0\x9F\x98\x80 */ x;")},
        "CC~CC~CCw.O");
    row("non-ascii label", {QString::fromUtf8("\xC3\xA9: x;")}, "LOw.O");
    row("doxygen line comment", {"/// \\return x"}, "DDDw@@@@@@@wD");
    row("non-ascii upper-case macro", {QString::fromUtf8("Q_\xC3\x89")}, "TTT");
    row("astral identifier", {QString::fromUtf8("\xF0\x9D\x90\x80 = 1;")}, "..wOwNO");
}

void tst_CppHighlighter::formats()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, lastLineMap);

    load(lines);
    QCOMPARE(formatMap(m_doc->lastBlock()), lastLineMap);
}

void tst_CppHighlighter::blockData_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first block") << QStringList{"x;"} << QStringList{"0/0:"};
    // The state is depth times 256 plus a low part, which is 4 inside this comment. The brace and
    // the open comment each add one level, so the value is 2 * 256 + 4 = 516.
    QTest::newRow("depth 2 inside a comment is 516")
        << QStringList{"{", "/* a", "b"} << QStringList{"256/1s:o{0", "516/1:o+0", "516/2:"};
    QTest::newRow("brace at line start folds")
        << QStringList{"{", "}"} << QStringList{"256/1s:o{0", "0/1e:c}0"};
    QTest::newRow("indented brace folds")
        << QStringList{"  {"} << QStringList{"256/1s:o{2"};
    // With code before the brace the line keeps indent 0 and has no 's', unlike the rows above,
    // where the brace comes first and its own line already has indent 1.
    QTest::newRow("brace after code")
        << QStringList{"void f() {", "}"} << QStringList{"256/0:o(6 c)7 o{9", "0/1e:c}0"};
    QTest::newRow("closing brace and semicolon")
        << QStringList{"struct A {", "};"} << QStringList{"256/0:o{9", "0/1e:c}0"};
    QTest::newRow("closing brace before code")
        << QStringList{"{", "} else {"} << QStringList{"256/1s:o{0", "256/0:c}0 o{7"};
    // Depth may drop below zero and must recover by plain arithmetic: -1, -2, then back to -1
    // gives -256, -512, -256.
    QTest::newRow("negative depth")
        << QStringList{"}", "}", "{"} << QStringList{"-256/0e:c}0", "-512/-1e:c}0", "-256/-1s:o{0"};
    QTest::newRow("comment markers")
        << QStringList{"x; /* a", "b", "c */ y;"}
        << QStringList{"260/0:o+3", "260/1:", "0/0:c-3"};
    // A line holding nothing after the comment's end still belongs to the fold, so it keeps indent
    // 1 with 'e'. In the row above, code follows the end and the indent is 0.
    QTest::newRow("comment ends alone")
        << QStringList{"/* a", "b */"} << QStringList{"260/0:o+0", "0/1e:c-3"};
    QTest::newRow("continuation after a closed comment opens nothing")
        << QStringList{"#define A /* c */ \\", "  1"} << QStringList{"128/0:", "0/0:"};
    // The brace in the second line is part of the continued comment, so it yields neither a
    // parenthesis nor a deeper state.
    QTest::newRow("continued line comment")
        << QStringList{"// a \\", "b {", "x;"} << QStringList{"130/0:", "0/0:", "0/0:"};
}

void tst_CppHighlighter::blockData()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);

    load(lines);
    QCOMPARE(allBlockData(), expected);
}

void tst_CppHighlighter::ifdefedOutBlockKeepsDepth()
{
    load({"{", "#if 0", "{ ( }}", "#endif", "x;"});
    // The mark has to be set before the second pass, which is the one that sees it. The braces of
    // "{ ( }}" add up to -1, yet the state stays 256 and the parentheses are still recorded.
    TextDocumentLayout::setIfdefedOut(m_doc->findBlockByNumber(2));
    m_highlighter->rehighlight();

    QCOMPARE(allBlockData(),
             QStringList({"256/1s:o{0", "256/1:", "256/1se:o{0 o(2 c}4 c}5", "256/1:", "256/1:"}));
}

void tst_CppHighlighter::braceBalanceEditShiftsLaterStates()
{
    QStringList lines{"void f()", "{", "    a;"};
    for (int i = 0; i < 8; ++i)
        lines << "    if (x) {" << "    }";
    lines << "}";
    load(lines);
    const int lineCount = m_doc->blockCount();
    QVector<int> before;
    for (int i = 0; i < lineCount; ++i)
        before << m_doc->findBlockByNumber(i).userState();

    // A block never highlighted ends the shift.
    const int neverHighlighted = 12;
    m_doc->findBlockByNumber(neverHighlighted).setUserState(-1);

    QTextCursor cursor(m_doc->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" {");

    // The edited block, then its successor, already shifted, stops the pass.
    QCOMPARE(m_highlighter->calls, 2);
    for (int i = 0; i < lineCount; ++i) {
        const int state = m_doc->findBlockByNumber(i).userState();
        if (i < 2 || i > neverHighlighted)
            QCOMPARE(state, before.at(i));
        else if (i == neverHighlighted)
            QCOMPARE(state, -1);
        else
            QCOMPARE(state, before.at(i) + 256);
    }
    // Folding indents have to move along with the states: block 5 was one level deep before the
    // edit and is two deep now.
    QCOMPARE(TextDocumentLayout::foldingIndent(m_doc->findBlockByNumber(5)), 2);
}

void tst_CppHighlighter::shiftBelowDepthZero()
{
    load({"a;", "/* b", "c */", "d;"});
    QTextCursor cursor(m_doc->begin());
    // The new brace takes one level from every block: the comment's 260 becomes 4, so its low part
    // survives, and the plain blocks go from 0 to -256.
    cursor.insertText("}");

    QCOMPARE(m_highlighter->calls, 2);
    QCOMPARE(allBlockData(),
             QStringList({"-256/-1:c}0", "4/-1:o+0", "-256/0e:c-3", "-256/-1:"}));
}

QTEST_MAIN(tst_CppHighlighter)

#include "tst_cpphighlighter.moc"
