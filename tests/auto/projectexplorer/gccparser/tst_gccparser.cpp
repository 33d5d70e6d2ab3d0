/*
 * Feeds compiler and linker output to a GccParser and compares what comes out with an expected
 * list of events. In that list "task" is a recognised issue with its type, file, line and text,
 * while "err" and "out" are lines the parser passed on. The parser holds a task back until a later
 * line or a flush shows that no continuation follows, so the tests flush before they look at the
 * final result. Further tests check text formats, the task category, very long lines and the
 * output of a real g++.
 */
#include <projectexplorer/gccparser.h>
#include <projectexplorer/ldparser.h>

#include <testlib/outputparsertester.h>
#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

class tst_GccParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardError_data();
    void standardError();
    void pendingUntilNextLine_data();
    void pendingUntilNextLine();
    void continuationsAreMonospaced();
    void categoryIsCompile();
    void longLines_data();
    void longLines();
    void realCompiler();
};

void tst_GccParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Each row gives raw input lines and the events they must produce, in order. A file that is not
// known is written as an empty name and an unknown line as -1, which together read ":-1". In these
// rows compiler messages of one line show 1/1 and those of the linker parser 1/0.
void tst_GccParser::standardError_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("error")
        << QStringList{"main.cpp:12:5: error: expected ';' before '}' token"}
        << QStringList{"task error main.cpp:12 1/1: expected ';' before '}' token"};
    // The carriage return and line feed at the end must not reach the description, and a missing
    // column must not hide the line number.
    QTest::newRow("warning-without-column")
        << QStringList{"a.c:4: warning: unused variable 'x'\r\n"}
        << QStringList{"task warning a.c:4 1/1: unused variable 'x'"};
    // Lines that begin with a blank join the open task: three input lines give one task, shown as
    // 3/1, with their indentation kept so that the caret stays below its column.
    QTest::newRow("continuations")
        << QStringList{"a.c:4:9: warning: unused variable 'x'", "    4 |     int x;",
                       "      |         ^"}
        << QStringList{"task warning a.c:4 3/1: unused variable 'x'\n    4 |     int x;\n"
                       "      |         ^"};
    QTest::newRow("note-is-unknown")
        << QStringList{"foo.c:3: note: declared here"}
        << QStringList{"task unknown foo.c:3 1/1: declared here"};
    // Without a severity word the text decides: an undefined reference counts as an error, and so
    // does a multiple definition in the next row.
    QTest::newRow("undefined-reference-without-severity")
        << QStringList{"foo.c:7: undefined reference to bar"}
        << QStringList{"task error foo.c:7 1/1: undefined reference to bar"};
    QTest::newRow("multiple-definition-without-severity")
        << QStringList{"foo.c:7: multiple definition of bar"}
        << QStringList{"task error foo.c:7 1/1: multiple definition of bar"};
    QTest::newRow("hash-warning-keeps-directive")
        << QStringList{"a.c:2:2: #warning look here"}
        << QStringList{"task warning a.c:2 1/1: #warning look here"};
    // The words "fatal error: " set the type and do not appear in the description when the message
    // has a file and a line.
    QTest::newRow("fatal-error-keeps-severity-word")
        << QStringList{"a.c:1:10: fatal error: x.h: No such file or directory"}
        << QStringList{"task error a.c:1 1/1: x.h: No such file or directory"};
    QTest::newRow("drive-letter")
        << QStringList{"C:/src/a.cpp:4:1: error: boom"}
        << QStringList{"task error C:/src/a.cpp:4 1/1: boom"};
    QTest::newRow("file-name-cleaned")
        << QStringList{"./src/../a.cpp:4:1: error: boom"}
        << QStringList{"task error a.cpp:4 1/1: boom"};
    // For a message of the compiler driver itself, "fatal error: " stays in the text, whereas the
    // "fatal: " and "warning: " of the two rows below are dropped.
    QTest::newRow("compiler-fatal-error")
        << QStringList{"g++: fatal error: no input files"}
        << QStringList{"task error :-1 1/1: fatal error: no input files"};
    QTest::newRow("compiler-fatal-prefix-dropped")
        << QStringList{"/usr/bin/gcc-12: fatal: bad option"}
        << QStringList{"task error :-1 1/1: bad option"};
    QTest::newRow("cross-compiler-warning")
        << QStringList{"arm-linux-gnueabi-gcc: warning: foo"}
        << QStringList{"task warning :-1 1/1: foo"};
    // The underscore keeps x86_64-linux-gnu-gcc from matching as a compiler name, so the line is
    // passed on. The name arm-linux-gnueabi-gcc in the row above does match.
    QTest::newRow("underscore-target-prefix-is-no-compiler")
        << QStringList{"x86_64-linux-gnu-gcc: warning: foo"}
        << QStringList{"err x86_64-linux-gnu-gcc: warning: foo"};
    QTest::newRow("included-from")
        << QStringList{"In file included from a.h:3:"}
        << QStringList{"task unknown a.h:3 1/1: In file included from a.h:3:"};
    // The second line begins with blanks but is a task of its own, since it names a file and a
    // line. It is not appended to the first one, and its indentation is trimmed.
    QTest::newRow("included-from-chain")
        << QStringList{"In file included from /x/a.h:3:5,", "                 from main.cpp:1:"}
        << QStringList{"task unknown /x/a.h:3 1/1: In file included from /x/a.h:3:5,",
                       "task unknown main.cpp:1 1/1: from main.cpp:1:"};
    QTest::newRow("cpp-failed")
        << QStringList{"* cpp failed"}
        << QStringList{"task error :-1 1/1: * cpp failed"};
    QTest::newRow("error-prefix")
        << QStringList{"ERROR: something broke"}
        << QStringList{"task error :-1 1/1: ERROR: something broke"};
    // An indented line with no task open is swallowed: it gives neither a task nor a passed line.
    QTest::newRow("continuation-without-task-consumed")
        << QStringList{"  stray"} << QStringList{};
    QTest::newRow("distributed-build-line-passed")
        << QStringList{"distcc[42] ERROR: compile a.c failed"}
        << QStringList{"err distcc[42] ERROR: compile a.c failed"};
    // A line that no parser knows ends the open task, and the task has to come out before the
    // line, so that the order of the output is kept.
    QTest::newRow("unknown-line-flushes-then-passes")
        << QStringList{"a.c:1:1: error: boom", "make: nothing"}
        << QStringList{"task error a.c:1 1/1: boom", "err make: nothing"};
    // With a single letter after "error: " the severity is not split off, so the type is unknown
    // and the word stays in the text.
    QTest::newRow("one-letter-text-is-no-severity")
        << QStringList{"a.c:1:1: error: x"}
        << QStringList{"task unknown a.c:1 1/1: error: x"};

    // The linker parser behind the compiler parser.
    QTest::newRow("ld-undefined-reference-in-source")
        << QStringList{"main.o:main.cpp:(.text+0x15): undefined reference to foo"}
        << QStringList{"task error main.cpp:-1 1/0: undefined reference to foo"};
    QTest::newRow("ld-source-line")
        << QStringList{"main.o:main.cpp:42: undefined reference to foo"}
        << QStringList{"task error main.cpp:42 1/0: undefined reference to foo"};
    // The parenthesis after the colon is a section and not a source file, so the object file
    // itself is named. In the "ld-undefined-reference-in-source" row a source stands between the
    // two and is preferred.
    QTest::newRow("ld-section-name-is-no-source")
        << QStringList{"main.o:(.data+0x0): undefined reference to foo"}
        << QStringList{"task error main.o:-1 1/0: undefined reference to foo"};
    QTest::newRow("ld-first-defined-here")
        << QStringList{"a.o:a.cpp:(.text+0x0): first defined here"}
        << QStringList{"task unknown a.cpp:-1 1/0: first defined here"};
    QTest::newRow("ld-in-function")
        << QStringList{"/usr/lib/crt1.o: In function _start:"}
        << QStringList{"task unknown /usr/lib/crt1.o:-1 1/0: In function _start:"};
    QTest::newRow("ld-warning")
        << QStringList{"ld: warning: cannot find entry symbol _start"}
        << QStringList{"task warning :-1 1/0: cannot find entry symbol _start"};
    QTest::newRow("ld-object-warning-any-case")
        << QStringList{"a.o: Warning: section mismatch"}
        << QStringList{"task warning a.o:-1 1/0: section mismatch"};
    QTest::newRow("gold-with-path")
        << QStringList{"/usr/bin/x86-linux-gnu-gold-2.40: error: a.o: bad"}
        << QStringList{"task error :-1 1/0: error: a.o: bad"};
    QTest::newRow("collect2")
        << QStringList{"collect2: error: ld returned 1 exit status"}
        << QStringList{"task error :-1 1/0: collect2: error: ld returned 1 exit status"};
    QTest::newRow("ranlib-no-symbols")
        << QStringList{"ranlib: file: libx.a(a.o) has no symbols"}
        << QStringList{"task warning :-1 1/0: file: libx.a(a.o) has no symbols"};
    // The text begins after the last "ranlib: " that leads to the message, so "x ranlib: " is not
    // part of the description.
    QTest::newRow("ranlib-after-ranlib")
        << QStringList{"ranlib: x ranlib: file: a.a has no symbols"}
        << QStringList{"task warning :-1 1/0: file: a.a has no symbols"};
    QTest::newRow("ranlib-after-line-feed")
        << QStringList{"ranlib: file: a.a\nranlib: file: b.a has no symbols"}
        << QStringList{"task warning :-1 1/0: file: b.a has no symbols"};
    QTest::newRow("ar-creating-passed")
        << QStringList{"ar: creating libfoo.a"} << QStringList{"err ar: creating libfoo.a"};
    QTest::newRow("ld-at-global-scope")
        << QStringList{"a.o:a.cpp: At global scope:"}
        << QStringList{"task unknown a.cpp:-1 1/0: At global scope:"};
    QTest::newRow("ld-at-top-level")
        << QStringList{"a.o:a.c: At top level:"}
        << QStringList{"task unknown a.c:-1 1/0: At top level:"};
    QTest::newRow("ld-instantiated-from")
        << QStringList{"a.o:a.h:12: instantiated from here"}
        << QStringList{"task unknown a.h:12 1/0: instantiated from here"};
    // The rest of the line has the form of a compiler error, but the word in front makes the
    // parser pass it on whole.
    QTest::newRow("own-distributed-build-line-passed")
        << QStringList{"orbdist a.c:1:1: error: boom"}
        << QStringList{"err orbdist a.c:1:1: error: boom"};
    QTest::newRow("ld-dotted-archive-and-source")
        << QStringList{"lib.a.b(x.o):src.v1.cpp:12: undefined reference to f"}
        << QStringList{"task error src.v1.cpp:12 1/0: undefined reference to f"};
    QTest::newRow("ld-name-ending-in-dot")
        << QStringList{"a.b.:c.d.:(.text+0x1): undefined reference to f"}
        << QStringList{"task error c.d.:-1 1/0: undefined reference to f"};

    // The file of an included-from line begins at the first "from".
    QTest::newRow("included-from-first-from-wins")
        << QStringList{"In file included from from a.h:3:"}
        << QStringList{"task unknown from a.h:3 1/1: In file included from from a.h:3:"};
    QTest::newRow("included-from-drive-after-failed-start")
        << QStringList{"x from y from C:/a.h:3"}
        << QStringList{"task unknown C:/a.h:3 1/1: x from y from C:/a.h:3"};
    QTest::newRow("included-from-drive-column-and-colon")
        << QStringList{"In file included from C:/a.h:3:5:"}
        << QStringList{"task unknown C:/a.h:3 1/1: In file included from C:/a.h:3:5:"};
    // "ab:" has no number behind its colon and is given up. The next "from" then takes all up to
    // ":4", so the file is "b from c.h".
    QTest::newRow("included-from-later-colon-run")
        << QStringList{"from ab: from b from c.h:4,"}
        << QStringList{"task unknown b from c.h:4 1/1: from ab: from b from c.h:4,"};
}

// Without the flush a task opened by the last input line would stay in the parser and be missing
// from the events.
void tst_GccParser::standardError()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, events);

    OutputParserTester tester(new GccParser);
    tester.stdError(lines);
    tester.flush();
    QCOMPARE(tester.events, events);
}

void tst_GccParser::pendingUntilNextLine_data()
{
    QTest::addColumn<bool>("standardOutput");

    QTest::newRow("standard-output") << true;
    QTest::newRow("standard-error") << false;
}

// The next line has to release the task whichever channel it comes on, and the task has to come
// first. The flush at the end must find nothing left, or the task would be reported twice.
void tst_GccParser::pendingUntilNextLine()
{
    QFETCH(bool, standardOutput);

    OutputParserTester tester(new GccParser);
    tester.stdError("main.cpp:12:5: error: expected ';' before '}' token");
    QVERIFY(tester.events.isEmpty());
    if (standardOutput)
        tester.stdOutput("next");
    else
        tester.stdError("next");
    QCOMPARE(tester.events,
             (QStringList{"task error main.cpp:12 1/1: expected ';' before '}' token",
                          QString(standardOutput ? "out" : "err") + " next"}));
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
}

void tst_GccParser::continuationsAreMonospaced()
{
    OutputParserTester tester(new GccParser);
    tester.stdError({"a.c:4:9: warning: wide", "  one", "  three"});
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
    const Task task = tester.tasks.first().task;
    QCOMPARE(task.formats.size(), 2);
    QCOMPARE(task.description, QString("wide\n  one\n  three"));
    // "wide" and its line feed fill positions 0 to 4, so the first range starts at 5. Its length
    // of 6 is the five characters of "  one" and a line feed, which puts the second range at 11.
    // That one has length 8, seven characters and again one for a line feed.
    QCOMPARE(task.formats.at(0).start, 5);
    QCOMPARE(task.formats.at(0).length, 6);
    QCOMPARE(task.formats.at(1).start, 11);
    QCOMPARE(task.formats.at(1).length, 8);
    QCOMPARE(task.formats.at(1).format.font().styleHint(), QFont::Monospace);
}

// The first line is taken by the compiler parser and the second by the linker parser behind it;
// both have to use the same category.
void tst_GccParser::categoryIsCompile()
{
    OutputParserTester tester(new GccParser);
    tester.stdError({"a.c:1:1: error: boom", "collect2: error: ld returned 1 exit status"});
    tester.flush();
    QCOMPARE(tester.tasks.size(), 2);
    for (const TestLib::ReceivedTask &received : qAsConst(tester.tasks))
        QCOMPARE(received.task.category, Core::Id("Task.Category.Compile"));
}

// A process step hands on lines of any length; no expression may try every
// start or every dot of a line against the rest of it.
void tst_GccParser::longLines_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("linker-names-full-of-dots")
        << QString("a.").repeated(20000) + ':' + QString("b.").repeated(20000) + ":x";
    // 400000 words of five characters make two million characters. An expression that reads on to
    // the colon from each "from" would need a number of steps that grows with the square of the
    // word count.
    QTest::newRow("many-from-words-before-a-colon") << QString("from ").repeated(400000) + ":x";
    QTest::newRow("many-from-words-in-colon-runs") << QString("from from a:").repeated(100000);
    QTest::newRow("many-ranlib-messages-not-ending-the-line")
        << QString("ranlib: file: ").repeated(40000) + " has no symbolsX";
    // The message is cut off by a line feed before " has no symbols", so none of the 40000
    // possible starts may match across it.
    QTest::newRow("many-ranlib-messages-before-line-feeds")
        << QString("ranlib: file: ").repeated(40000) + "\n has no symbols";
}

// No time is measured here; an expression with quadratic cost shows as a test that does not finish
// in reasonable time. The line must match nothing and come out unchanged, once for each of the
// four times it goes in.
void tst_GccParser::longLines()
{
    QFETCH(QString, line);

    OutputParserTester tester(new GccParser);
    tester.stdError(QStringList{line, line, line, line});
    tester.flush();
    QVERIFY(tester.tasks.isEmpty());
    QCOMPARE(tester.passedErrors.size(), 4);
    QVERIFY(tester.passedErrors.first() == line);
}

// The real compiler's layout of an error and a warning, with its source
// lines and carets, gives one issue each, at the right lines.
void tst_GccParser::realCompiler()
{
    const QString compiler = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!compiler.isEmpty(), "g++");

    OutputParserTester tester(new GccParser);
    QVERIFY(tester.compile(compiler, "void f()\n{\n    int unused = 0;\n}\n"
                                     "int main() { return undeclared; }\n"));
    QCOMPARE(tester.issueLocations(), (QStringList{"error bad.cpp:5", "warning bad.cpp:3"}));
}

QTEST_MAIN(tst_GccParser)

#include "tst_gccparser.moc"
