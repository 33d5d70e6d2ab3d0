/*
 * Feeds compiler, linker and driver lines to an MsvcParser inside an OutputParserTester and
 * compares what comes out: tasks, and lines passed on unchanged. The table-driven test sends its
 * rows through feed(), flushes, and compares the tester's recorded events as strings. The other
 * two tests read the recorded tasks directly, because the italic ranges and the text of very long
 * messages do not show in those strings. A message stays open for indented continuation lines
 * until a different line or a flush ends it, so each test flushes before it checks.
 */
#include <projectexplorer/msvcparser.h>

#include <testlib/outputparsertester.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

namespace {

// Lines that begin with "2>" go to standard error without that mark.
void feed(OutputParserTester *tester, const QStringList &lines)
{
    // Order matters here: a continuation belongs to the message before it, so the lines go in one
    // at a time, whichever channel they are for.
    for (const QString &line : lines) {
        // The mark is cut off before the parser sees the line, so "2>other" arrives as "other" on
        // standard error.
        if (line.startsWith("2>"))
            tester->stdError(line.mid(2));
        else
            tester->stdOutput(line);
    }
}

// Eight blanks put in front of a line make it a continuation or additional information instead of
// a message of its own.
const QString indent(8, ' ');

} // namespace

class tst_MsvcParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void continuationsAreItalic();
    void manyContinuations();
};

void tst_MsvcParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_MsvcParser::parse_data()
{
    // Both columns are lists because one row may need several lines and may yield several events,
    // or none at all.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("events");

    // An event reads kind, file:line, a pair of counts, then the description. The row also shows
    // that the line end is trimmed and that "error" itself is not part of the description.
    QTest::newRow("compile-error")
        << QStringList{"main.cpp(12) : error C2065: 'x' : undeclared identifier\r\n"}
        << QStringList{"task error main.cpp:12 1/1: C2065: 'x' : undeclared identifier"};
    QTest::newRow("compile-error-newer-form")
        << QStringList{"main.cpp(12): error C2065: 'x': undeclared identifier"}
        << QStringList{"task error main.cpp:12 1/1: C2065: 'x': undeclared identifier"};
    QTest::newRow("compile-error-on-standard-error")
        << QStringList{"2>main.cpp(12): warning C4100: 'a': unreferenced parameter"}
        << QStringList{"task warning main.cpp:12 1/1: C4100: 'a': unreferenced parameter"};
    // With no source file to point at, the file part stays empty and the line is -1, hence ":-1".
    QTest::newRow("cl-command-line-warning")
        << QStringList{"cl : Command line warning D9002 : ignoring unknown option '-x'"}
        << QStringList{"task warning :-1 1/1: D9002 : ignoring unknown option '-x'"};
    QTest::newRow("link-fatal-error")
        << QStringList{"LINK : fatal error LNK1104: cannot open file 'x.lib'"}
        << QStringList{"task error :-1 1/1: LNK1104: cannot open file 'x.lib'"};
    QTest::newRow("object-without-line")
        << QStringList{"foo.obj : error LNK2019: unresolved external symbol f"}
        << QStringList{"task error foo.obj:-1 1/1: LNK2019: unresolved external symbol f"};
    // Parentheses count as a line number only if they hold a number, so "(bar)" stays in the file
    // name and the line is -1.
    QTest::newRow("parentheses-without-number-are-the-file")
        << QStringList{"foo(bar) : error LNK2019: unresolved external symbol f"}
        << QStringList{"task error foo(bar):-1 1/1: LNK2019: unresolved external symbol f"};
    QTest::newRow("file-name-with-parentheses")
        << QStringList{"a(1).cpp(3) : error C2001: x"}
        << QStringList{"task error a(1).cpp:3 1/1: C2001: x"};
    // "client.cpp" begins with "cl" and, in the next row, "linker.cpp" with "link"; a tool name
    // matched as a mere prefix would lose file and line.
    QTest::newRow("file-beginning-with-cl-keeps-location")
        << QStringList{"client.cpp(3) : warning C4101: 'y' : unreferenced local variable"}
        << QStringList{"task warning client.cpp:3 1/1: C4101: 'y' : unreferenced local variable"};
    QTest::newRow("file-beginning-with-link-keeps-location")
        << QStringList{"linker.cpp(7): error C2143: syntax error"}
        << QStringList{"task error linker.cpp:7 1/1: C2143: syntax error"};
    // Three input lines make one task, which is why the first count is 3. Indentation and trailing
    // blanks are removed, and the parts are joined by newlines.
    QTest::newRow("continuations")
        << QStringList{"a.cpp(1) : error C2664: 'f' : cannot convert", indent + "Types differ",
                       indent + "second  \r\n"}
        << QStringList{"task error a.cpp:1 3/1: C2664: 'f' : cannot convert\nTypes differ\nsecond"};
    // An indented line with its own location closes the open error and becomes a second task of
    // unknown kind.
    QTest::newRow("additional-information")
        << QStringList{"a.cpp(1) : error C2668: 'f' : ambiguous call",
                       indent + "c:\\inc\\a.h(10) : see declaration of 'f'"}
        << QStringList{"task error a.cpp:1 1/1: C2668: 'f' : ambiguous call",
                       "task unknown c:\\inc\\a.h:10 1/1: see declaration of 'f'"};
    // The location is taken out of the quoted text and the quotes go with it, leaving "could be "
    // and the signature.
    QTest::newRow("candidate")
        << QStringList{indent + "could be 'c:\\a.h(10) : void f(int)'"}
        << QStringList{"task unknown c:\\a.h:10 1/1: could be void f(int)"};
    QTest::newRow("continuation-without-message-dropped")
        << QStringList{indent + "lonely"} << QStringList{};
    QTest::newRow("driver-error")
        << QStringList{"2>Error: no input files"} << QStringList{"task error :-1 1/1: no input files"};
    QTest::newRow("driver-warning-on-standard-output")
        << QStringList{"Warning: ignored"} << QStringList{"task warning :-1 1/1: ignored"};
    // The channel decides: the same "Warning:" text is a task on standard output but is passed
    // through on standard error.
    QTest::newRow("driver-warning-on-standard-error-passed")
        << QStringList{"2>Warning: ignored"} << QStringList{"err Warning: ignored"};
    // The order of events is checked too: the pending error must come out before the line that
    // ended it.
    QTest::newRow("other-line-flushes-and-passes")
        << QStringList{"a.cpp(2) : error C2001: x", "2>other"}
        << QStringList{"task error a.cpp:2 1/1: C2001: x", "err other"};
    QTest::newRow("lower-case-code-is-no-message")
        << QStringList{"a.cpp(2) : error c2001: x"}
        << QStringList{"out a.cpp(2) : error c2001: x"};
}

void tst_MsvcParser::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, events);

    OutputParserTester tester(new MsvcParser);
    feed(&tester, lines);
    // Without this, a message in the last line would still be waiting for continuations and its
    // task would be missing.
    tester.flush();
    QCOMPARE(tester.events, events);
}

void tst_MsvcParser::continuationsAreItalic()
{
    OutputParserTester tester(new MsvcParser);
    tester.stdOutput("a.cpp(1) : error C2664: message");
    tester.stdOutput(indent + "two");
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
    Task task = tester.tasks.first().task;
    QCOMPARE(task.formats.size(), 1);
    // "C2664: message" has 14 characters and the newline is one more, so the italic part starts at
    // 15 and covers "two".
    QCOMPARE(task.formats.first().start, 15);
    QCOMPARE(task.formats.first().length, 3);
    QVERIFY(task.formats.first().format.fontItalic());

    tester.stdOutput("a.cpp(1) : error C2664: message");
    tester.stdOutput(indent + "two");
    tester.stdOutput(indent + "three");
    tester.flush();
    QCOMPARE(tester.tasks.size(), 2);
    task = tester.tasks.last().task;
    QCOMPARE(tester.tasks.last().linkedOutputLines, 3);
    QCOMPARE(task.formats.size(), 1);
    QCOMPARE(task.formats.first().start, 15);
    // One range spans all continuations with the newline between them: "two\nthree" is 3 + 1 + 5 =
    // 9.
    QCOMPARE(task.formats.first().length, 9);

    // A blank continuation leaves the first line upright.
    tester.stdOutput("a.cpp(1) : error C2664: message");
    // The blank line adds no text and no format, yet it still counts as output linked to the task,
    // so two lines are expected.
    tester.stdOutput(indent + "   ");
    tester.flush();
    QCOMPARE(tester.tasks.size(), 3);
    QCOMPARE(tester.tasks.last().task.description, QString("C2664: message"));
    QCOMPARE(tester.tasks.last().task.formats.size(), 0);
    QCOMPARE(tester.tasks.last().linkedOutputLines, 2);
}

// Lines arrive with their line ends: trimming the description may not copy
// all of it for every continuation.
void tst_MsvcParser::manyContinuations()
{
    // Large enough that work proportional to the whole description for each line would make the
    // run extremely slow.
    const int count = 1200000;
    OutputParserTester tester(new MsvcParser);
    tester.stdOutput("a.cpp(1) : error C2664: message\r\n");
    const QString more = indent + "more\r\n";
    for (int i = 0; i < count; ++i)
        tester.stdOutput(more);
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
    const TestLib::ReceivedTask &received = tester.tasks.first();
    QCOMPARE(received.linkedOutputLines, count + 1);
    const QString &description = received.task.description;
    // 14 characters for the first line, then 5 for each "\nmore", which gives 6000014 in total.
    QCOMPARE(description.length(), 14 + 5 * count);
    QVERIFY(description.startsWith("C2664: message\nmore\nmore\n"));
    QVERIFY(description.endsWith("\nmore\nmore"));
    QCOMPARE(received.task.formats.size(), 1);
    QCOMPARE(received.task.formats.first().start, 15);
    // All but the first line and its newline is italic, again as a single range instead of one per
    // continuation.
    QCOMPARE(received.task.formats.first().length, description.length() - 15);
}

// Only a core application is created, since nothing here needs a window system.
QTEST_GUILESS_MAIN(tst_MsvcParser)

#include "tst_msvcparser.moc"
