/*
 * Feeds output lines holding terminal escape sequences through an AnsiFilterParser and compares
 * what comes out with the expected text. The table in filter_data() drives filter(), which makes a
 * new parser for a row and passes it the row's lines in order. Two further tests check how far an
 * unfinished sequence reaches: from one output stream to the other within a parser, but not from
 * one parser to the next.
 */
#include <projectexplorer/ansifilterparser.h>

#include <testlib/outputparsertester.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

namespace {

// Joined to the text at run time because a hex escape in a literal takes in following hex digits:
// "\x1bc" would be one number, not escape and c.
const QString esc(QChar(0x1b));
const QString bel(QChar(0x07));

} // namespace

class tst_AnsiFilterParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filter_data();
    void filter();
    void streamsShareState();
    void stateIsPerFilter();
};

void tst_AnsiFilterParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_AnsiFilterParser::filter_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("filtered");

    QTest::newRow("colour") << QStringList{esc + "[01;31merror" + esc + "[0m\n"}
                            << QStringList{"error\n"};
    // 0x9b alone does the work of escape plus "[". It is built as a QChar because that byte by
    // itself in a narrow literal is not valid UTF-8.
    QTest::newRow("single-character-introducer")
        << QStringList{QChar(0x9b) + QString("1mX")} << QStringList{"X"};
    QTest::newRow("title-string") << QStringList{esc + "]0;title" + bel + "text"}
                                  << QStringList{"text"};
    QTest::newRow("string-ended-by-escape-backslash")
        << QStringList{esc + "Pdata" + esc + "\\text"} << QStringList{"text"};
    // The escape before x does not end the string, so "a", "xb" and the escape are dropped up to
    // the bell, and "c" is left.
    QTest::newRow("escape-inside-string-without-backslash")
        << QStringList{esc + "_a" + esc + "xb" + bel + "c"} << QStringList{"c"};
    QTest::newRow("privacy-string") << QStringList{esc + "^secret" + esc + "\\x"}
                                    << QStringList{"x"};
    QTest::newRow("at-sign-ends-control-sequence") << QStringList{esc + "[2@x"}
                                                   << QStringList{"x"};
    // Lower-case a does not end this kind of sequence but B does, so "(aB" goes and x stays.
    QTest::newRow("lower-case-inside-other-escape") << QStringList{esc + "(aBx"}
                                                    << QStringList{"x"};
    QTest::newRow("two-character-escape") << QStringList{esc + "Mx"} << QStringList{"x"};
    QTest::newRow("intermediate-then-final") << QStringList{esc + "(Bx"} << QStringList{"x"};
    // "[1" is still open when the first line ends; ";2m" on the next line completes it, leaving
    // "b".
    QTest::newRow("sequence-across-lines") << QStringList{"a" + esc + "[1", ";2mb"}
                                           << QStringList{"a", "b"};
    // A line swallowed whole still comes out as an empty one, so three lines in give three out.
    QTest::newRow("unterminated-string-swallows-later-lines")
        << QStringList{esc + "]0;t", "more", "x" + bel + "y"} << QStringList{"", "", "y"};
    QTest::newRow("plain") << QStringList{"a.c:1:1: error: x"}
                           << QStringList{"a.c:1:1: error: x"};
}

void tst_AnsiFilterParser::filter()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, filtered);

    OutputParserTester tester(new AnsiFilterParser);
    for (const QString &line : qAsConst(lines))
        tester.stdOutput(line);
    QCOMPARE(tester.passedOutput, filtered);
}

void tst_AnsiFilterParser::streamsShareState()
{
    OutputParserTester tester(new AnsiFilterParser);
    tester.stdOutput(esc + "]0;a");
    // The bell on standard error ends the string begun on standard output, so "b" is dropped too.
    tester.stdError("b" + bel + "c");
    QCOMPARE(tester.events, (QStringList{"out ", "err c"}));
}

// An unterminated string of one build never swallows the next build's output.
void tst_AnsiFilterParser::stateIsPerFilter()
{
    OutputParserTester first(new AnsiFilterParser);
    first.stdOutput(esc + "]0;never ended");
    // The first parser is still alive with its string open, so state shared between instances
    // would swallow "text" here.
    OutputParserTester second(new AnsiFilterParser);
    second.stdOutput("text");
    QCOMPARE(second.passedOutput, QStringList{"text"});
}

QTEST_GUILESS_MAIN(tst_AnsiFilterParser)

#include "tst_ansifilterparser.moc"
