/*
 * Feeds lines of clang output to a ClangParser and checks which become tasks and which are passed
 * on as plain errors. The tester records both as text events in the order they occur, so a table
 * row can state the whole outcome. A message may take following lines into its task, so the tests
 * call flush() after the last line and before comparing. The last test runs the installed compiler
 * in place of prepared lines.
 */
#include <projectexplorer/clangparser.h>

#include <testlib/outputparsertester.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

class tst_ClangParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardError_data();
    void standardError();
    void snippetLinesAreMonospaced();
    void longLines();
    void realCompiler();
};

void tst_ClangParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ClangParser::standardError_data()
{
    QTest::addColumn<QStringList>("lines");
    // A task event holds the type, file and line, two numbers and the description; "err" marks a
    // line passed on. The first number matches the output lines gathered in the task, as in 3/1
    // for a message with two snippet lines.
    QTest::addColumn<QStringList>("events");

    QTest::newRow("message-snippet-summary")
        << QStringList{"a.cpp:3:9: warning: unused variable 'x' [-Wunused-variable]",
                       "    int x;", "        ^", "1 warning generated."}
        << QStringList{"task warning a.cpp:3 3/1: unused variable 'x' [-Wunused-variable]\n"
                       "    int x;\n        ^"};
    QTest::newRow("summary-with-both-counts")
        << QStringList{"a.c:1:1: error: e", "2 warnings and 1 error generated."}
        << QStringList{"task error a.c:1 1/1: e"};
    // The count line closes the task and vanishes, even with two digits in the second count. The
    // make and ninja lines after it must not join the task.
    QTest::newRow("summary-with-two-digit-second-count")
        << QStringList{"a.c:1:1: error: e", "2 warnings and 12 errors generated.",
                       "make: *** [Makefile:2: a.o] Error 1", "ninja: build stopped"}
        << QStringList{"task error a.c:1 1/1: e", "err make: *** [Makefile:2: a.o] Error 1",
                       "err ninja: build stopped"};
    QTest::newRow("parenthesis-form")
        << QStringList{"t.c(5) : error: x"} << QStringList{"task error t.c:5 1/1: x"};
    QTest::newRow("fatal-error")
        << QStringList{"a.c:1:10: fatal error: 'x.h' file not found"}
        << QStringList{"task error a.c:1 1/1: 'x.h' file not found"};
    QTest::newRow("note-is-unknown")
        << QStringList{"a.c:2:5: note: previous definition is here"}
        << QStringList{"task unknown a.c:2 1/1: previous definition is here"};
    // The tool's name is not a file, so the location stays empty with line -1.
    QTest::newRow("command")
        << QStringList{"clang++: error: no such file or directory: 'x.cpp'"}
        << QStringList{"task error :-1 1/1: no such file or directory: 'x.cpp'"};
    QTest::newRow("command-warning")
        << QStringList{"clang: warning: argument unused during compilation: '-s'"}
        << QStringList{"task warning :-1 1/1: argument unused during compilation: '-s'"};
    QTest::newRow("in-line-include")
        << QStringList{"In file included from a.cpp:1:"}
        << QStringList{"task unknown a.cpp:1 1/1: In file included from a.cpp:1:"};
    QTest::newRow("code-sign")
        << QStringList{"Code Sign error: No provisioning profile"}
        << QStringList{"task error :-1 1/1: No provisioning profile"};
    QTest::newRow("code-sign-takes-snippet")
        << QStringList{"Code Sign error: No profile", "  detail"}
        << QStringList{"task error :-1 2/1: No profile\n  detail"};
    QTest::newRow("in-line-include-takes-snippet")
        << QStringList{"In file included from a.cpp:1:", "  detail"}
        << QStringList{"task unknown a.cpp:1 2/1: In file included from a.cpp:1:\n  detail"};
    // Unlike the indented lines above, "other" arrives after the closing count line, so it is
    // passed on and not added to the description.
    QTest::newRow("line-after-summary-passed")
        << QStringList{"a.c:1:1: error: e", "1 error generated.", "other"}
        << QStringList{"task error a.c:1 1/1: e", "err other"};
    QTest::newRow("plain-line-passed-unflushed")
        << QStringList{"other"} << QStringList{"err other"};
    QTest::newRow("dotted-name-parenthesis-form")
        << QStringList{"dir.v2/a.b.c(5) : warning: w"}
        << QStringList{"task warning dir.v2/a.b.c:5 1/1: w"};
    // Nothing follows the last dot, yet the name must be accepted whole, dot included.
    QTest::newRow("name-ending-in-dot")
        << QStringList{"a.b.(5) : error: x"} << QStringList{"task error a.b.:5 1/1: x"};
    // The source file is taken from the second field, not the object file; the section offset is
    // no line number, so the line is -1.
    QTest::newRow("linker-behind")
        << QStringList{"main.o:main.cpp:(.text+0x15): undefined reference to foo"}
        << QStringList{"task error main.cpp:-1 1/0: undefined reference to foo"};
}

void tst_ClangParser::standardError()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, events);

    OutputParserTester tester(new ClangParser);
    tester.stdError(lines);
    // Closes a task that is still waiting for snippet lines when the input ends.
    tester.flush();
    QCOMPARE(tester.events, events);
}

void tst_ClangParser::snippetLinesAreMonospaced()
{
    OutputParserTester tester(new ClangParser);
    tester.stdError({"a.c:1:1: error: e", "x;", "^"});
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
    const Task task = tester.tasks.first().task;
    QCOMPARE(task.formats.size(), 2);
    // The description is "e\nx;\n^", with x at position 2 and the caret at 5. There is one format
    // range for each snippet line, and the second must start at the caret.
    QCOMPARE(task.formats.at(1).start, 5);
    QCOMPARE(task.formats.at(1).format.font().styleHint(), QFont::Monospace);
}

// A process step hands on lines of any length: the message expression may not
// try every dot of a name against every place the name could end.
void tst_ClangParser::longLines()
{
    // Resembles the "name(5) :" form but has no digits, so it can only fail to match. Pairing each
    // of the 400,000 dots with each of the 400,000 spaces would take 160 billion attempts.
    const QString line = QString(".").repeated(400000) + '(' + QString(" ").repeated(400000) + ':';
    OutputParserTester tester(new ClangParser);
    tester.stdError(line);
    tester.flush();
    QVERIFY(tester.tasks.isEmpty());
    QCOMPARE(tester.passedErrors.size(), 1);
    // QVERIFY prints just the expression on failure, not a line of 800,002 characters.
    QVERIFY(tester.passedErrors.first() == line);
}

void tst_ClangParser::realCompiler()
{
    const QString compiler = QStandardPaths::findExecutable("clang++");
    VORTANE_REQUIRE_TOOL(!compiler.isEmpty(), "clang++");

    OutputParserTester tester(new ClangParser);
    QVERIFY(tester.compile(compiler, "void f()\n{\n    int unused = 0;\n}\n"
                                     "int main() { return undeclared; }\n"));
    QCOMPARE(tester.issueLocations(), (QStringList{"error bad.cpp:5", "warning bad.cpp:3"}));
    // Snippets and the closing count must be consumed too, so nothing the compiler prints may be
    // passed on. The joined text names what was left.
    QVERIFY2(tester.passedErrors.isEmpty(), qPrintable(tester.passedErrors.join('|')));
}

QTEST_MAIN(tst_ClangParser)

#include "tst_clangparser.moc"
