/*
 * Checks the two static entry points of TarnParamParser, one for lists of "name = value" settings
 * and one for lists of target names, against tables of input text. Both return a result struct
 * with what was read, an error text and the place of the error as row, column and length. Places
 * count from 1, so zeros stand for "no error". What was read before an error stays in the result,
 * which is why many failing rows expect a partly filled list as well as a message.
 */
#include <tarnprojectmanager/tarnparamparser.h>

#include <QStandardPaths>
#include <QtTest>

using namespace TarnProjectManager::Internal;

using Pairs = QList<QPair<QByteArray, QByteArray>>;

class tst_TarnParamParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void params_data();
    void params();
    void targets_data();
    void targets();
};

void tst_TarnParamParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnParamParser::params_data()
{
    // An empty error goes with row, col and len 0. The values are compared as the text that was
    // read, so quotes and number formats stay as typed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("len");

    QTest::newRow("empty") << QString() << Pairs() << QString() << 0 << 0 << 0;
    QTest::newRow("blanks") << QString("  \t\n ") << Pairs() << QString() << 0 << 0 << 0;
    // A name without "=" is a statement of its own and gets the value "true".
    QTest::newRow("bare-name") << QString("a") << Pairs{{"a", "true"}} << QString() << 0 << 0
                               << 0;
    QTest::newRow("two-statements")
        << QString("m.x = 3; b := false;") << Pairs{{"m.x", "3"}, {"b", "false"}} << QString()
        << 0 << 0 << 0;
    QTest::newRow("blanks-in-designator")
        << QString("m.x\t.y=true") << Pairs{{"m.x.y", "true"}} << QString() << 0 << 0 << 0;
    // The semicolon is optional. In "a b = 1.5 c" the b after a cannot continue a's statement, so
    // a ends as "true", b takes 1.5 and c ends as "true".
    QTest::newRow("no-separator")
        << QString("a b = 1.5 c") << Pairs{{"a", "true"}, {"b", "1.5"}, {"c", "true"}}
        << QString() << 0 << 0 << 0;
    QTest::newRow("literals-as-lexed")
        << QString("s = \"x y\"; p = ./dir/f.c\nq = $sym; r = 0x1F")
        << Pairs{{"s", "\"x y\""}, {"p", "./dir/f.c"}, {"q", "$sym"}, {"r", "0x1F"}} << QString()
        << 0 << 0 << 0;
    QTest::newRow("number-as-name")
        << QString("3 = 1") << Pairs() << QString("expecting identifier") << 1 << 1 << 1;
    // The error sits on the "=" in column 3, where a name part was due after the dot. The
    // unfinished a is not reported as a pair.
    QTest::newRow("dot-before-equals")
        << QString("a.= 1") << Pairs() << QString("invalid designator") << 1 << 3 << 1;
    // A dot before a blank is the path ".".
    QTest::newRow("dot-before-blank")
        << QString("a. = 1") << Pairs{{"a", "true"}} << QString("expecting identifier") << 1 << 2
        << 1;
    // The first "=" is in column 3 and the second, where a value is due, in column 5. The pair is
    // dropped because it has no value yet.
    QTest::newRow("second-equals")
        << QString("a = = 1") << Pairs() << QString("invalid factor") << 1 << 5 << 1;
    // The pair cc is complete at 12, so it is kept and the next "=" is read as the start of a new
    // statement. That "=" is the 11th character of its line; the expected 12 comes from the extra
    // one that columns get after the first row.
    QTest::newRow("pairs-before-error-kept")
        << QString("a = 1;\nbb := true;\n  cc = 12 = 1")
        << Pairs{{"a", "1"}, {"bb", "true"}, {"cc", "12"}} << QString("expecting identifier") << 3
        << 12 << 1;
    QTest::newRow("keyword-as-factor")
        << QString("a = if") << Pairs() << QString("invalid factor") << 1 << 5 << 2;
    // The length counts bytes, not characters.
    QTest::newRow("non-ascii-token")
        << QString::fromUtf8("a = 1; \"\u00e9\" = 2") << Pairs{{"a", "1"}}
        << QString("expecting identifier") << 1 << 8 << 4;
    // Past the first row the lexer counts the first column as 1, so one more.
    QTest::newRow("row-past-16-bits")
        << QString(70000, '\n') + "a = =" << Pairs() << QString("invalid factor") << 70001 << 6
        << 1;
    // A character the lexer does not know ends the reading like the end of the text: a is kept, b
    // is not reached and there is no error.
    QTest::newRow("invalid-token-ends-quietly")
        << QString("a = 1 | b") << Pairs{{"a", "1"}} << QString() << 0 << 0 << 0;
}

void tst_TarnParamParser::params()
{
    QFETCH(QString, text);
    // The alias is needed here: the comma inside the written-out template type would split the
    // macro's arguments.
    QFETCH(Pairs, pairs);
    QFETCH(QString, error);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, len);

    const TarnParamParser::ParamsResult result = TarnParamParser::parseParams(text);
    QCOMPARE(result.params, pairs);
    QCOMPARE(result.error, error);
    QCOMPARE(result.row, row);
    QCOMPARE(result.col, col);
    QCOMPARE(result.len, len);
}

void tst_TarnParamParser::targets_data()
{
    // There is no row column, since each text is a single line; targets() derives the row from the
    // error.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("len");

    QTest::newRow("empty") << QString() << QByteArrayList() << QString() << 0 << 0;
    QTest::newRow("blank-separated")
        << QString("app  lib\ttool") << QByteArrayList{"app", "lib", "tool"} << QString() << 0
        << 0;
    // The message quotes the text that starts one character after the beginning of the offending
    // token. For "a,b" the token is the comma in column 2, which leaves "b".
    QTest::newRow("comma") << QString("a,b") << QByteArrayList{"a"}
                           << QString("invalid identifier: b") << 2 << 1;
    QTest::newRow("dotted") << QString("lib.app x") << QByteArrayList{"lib"}
                            << QString("invalid identifier: app x") << 4 << 1;
    // A keyword is not accepted as a target name. The token starts in column 5 and is 4 long,
    // while the quoted text starts at its second character.
    QTest::newRow("keyword") << QString("app true") << QByteArrayList{"app"}
                             << QString("invalid identifier: rue") << 5 << 4;
    // The length is 4 again for three characters, as the accented letter takes two bytes in UTF-8.
    QTest::newRow("non-ascii-token")
        << QString::fromUtf8("app \"\u00e9\"") << QByteArrayList{"app"}
        << QString::fromUtf8("invalid identifier: \u00e9\"") << 5 << 4;
    // Unlike in parseParams(), an unknown character is an error here. The second blank in the
    // message belongs to the quoted text " x".
    QTest::newRow("invalid-token") << QString("app | x") << QByteArrayList{"app"}
                                   << QString("invalid syntax:  x") << 5 << 1;
}

void tst_TarnParamParser::targets()
{
    QFETCH(QString, text);
    QFETCH(QByteArrayList, names);
    QFETCH(QString, error);
    QFETCH(int, col);
    QFETCH(int, len);

    const TarnParamParser::TargetsResult result = TarnParamParser::parseTargets(text);
    QCOMPARE(result.targets, names);
    QCOMPARE(result.error, error);
    // The texts have one line, so a failure must be in row 1 and a success leaves 0.
    QCOMPARE(result.row, error.isEmpty() ? 0 : 1);
    QCOMPARE(result.col, col);
    QCOMPARE(result.len, len);
}

QTEST_GUILESS_MAIN(tst_TarnParamParser)

#include "tst_tarnparamparser.moc"
