/*
 * Feeds lines as make and gcc print them into a GnuMakeParser and compares the tasks and passed-on
 * text that come out. OutputParserTester wraps the parser chain, takes lines as standard output or
 * error, and records the results in events, tasks and passedOutput. Two tests are table-driven:
 * the _data method fills rows and the method of the same name runs once per row. Tests that need
 * compiler messages append a GccParser behind the make parser.
 */
#include <projectexplorer/gccparser.h>
#include <projectexplorer/gnumakeparser.h>

#include <testlib/outputparsertester.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

class tst_GnuMakeParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void makeMessages_data();
    void makeMessages();
    void issuesSuppressedAfterFirstError();
    void warningsDoNotSuppress();
    void completesRelativeFileNames_data();
    void completesRelativeFileNames();
    void emptyDirectoryIsNoSearchDirectory();
    void workingDirectoryPassedOn();
};

void tst_GnuMakeParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_GnuMakeParser::makeMessages_data()
{
    QTest::addColumn<QString>("line");
    // Expected events, in order. A task reads as kind, file:line and text, so a message without a
    // file shows an empty name and line -1; "err" marks a line the parser did not claim and passed
    // on.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("fatal");

    QTest::newRow("fatal-error")
        << "make: *** [all] Error 2\n" << QStringList{"task error :-1 1/0: [all] Error 2"} << true;
    QTest::newRow("recursion-level")
        << "make[1]: *** [sub] Error 1" << QStringList{"task error :-1 1/0: [sub] Error 1"}
        << true;
    QTest::newRow("mingw-no-rule")
        << "mingw32-make.exe: *** No rule to make target 'x'.  Stop."
        << QStringList{"task error :-1 1/0: No rule to make target 'x'.  Stop."} << true;
    // An error task and a fatal error are separate things: this row is reported as an error yet
    // leaves the chain non-fatal. The rows expected to be fatal are those with "***".
    QTest::newRow("program-with-directory")
        << "/usr/bin/gmake: Nothing to be done for 'all'."
        << QStringList{"task error :-1 1/0: Nothing to be done for 'all'."} << false;
    QTest::newRow("warning-any-case")
        << "make[2]: Warning: File 'x' has modification time in the future"
        << QStringList{"task warning :-1 1/0: File 'x' has modification time in the future"}
        << false;
    QTest::newRow("makefile-warning")
        << "Makefile:12: warning: overriding recipe for target"
        << QStringList{"task warning Makefile:12 1/0: overriding recipe for target"} << false;
    QTest::newRow("makefile-with-directory-and-extension")
        << "sub/Makefile.am:3: *** missing separator.  Stop."
        << QStringList{"task error sub/Makefile.am:3 1/0: missing separator.  Stop."} << true;
    QTest::newRow("other-line-passed") << "cc -c a.c" << QStringList{"err cc -c a.c"} << false;
    // The word ends in "make", as gmake does, but is not a make program, so the line goes on
    // unchanged.
    QTest::newRow("make-as-word-passed")
        << "automake: error" << QStringList{"err automake: error"} << false;
}

void tst_GnuMakeParser::makeMessages()
{
    QFETCH(QString, line);
    QFETCH(QStringList, events);
    QFETCH(bool, fatal);

    OutputParserTester tester(new GnuMakeParser);
    tester.stdError(line);
    tester.flush();
    QCOMPARE(tester.events, events);
    QCOMPARE(tester.chain()->hasFatalErrors(), fatal);
    for (const TestLib::ReceivedTask &received : qAsConst(tester.tasks))
        QCOMPARE(received.task.category, Core::Id("Task.Category.Buildsystem"));
}

// After a compile error, make's messages about the failed targets still
// count as fatal but are no longer issues of their own.
void tst_GnuMakeParser::issuesSuppressedAfterFirstError()
{
    auto make = new GnuMakeParser;
    make->appendOutputParser(new GccParser);
    OutputParserTester tester(make);
    tester.stdError({"Makefile:3: warning: w", "a.c:1:1: error: boom"});
    tester.flush();
    // The compiler error becomes a task but does not make the chain fatal; the "***" lines below
    // do that.
    QVERIFY(!tester.chain()->hasFatalErrors());
    tester.stdError({"make[1]: *** [a.o] Error 1", "make: *** [all] Error 2"});
    // Neither of the two "***" lines adds a task. The Makefile warning is listed because it came
    // before the first error.
    QCOMPARE(tester.events, (QStringList{"task warning Makefile:3 1/0: w",
                                         "task error a.c:1 1/1: boom"}));
    QVERIFY(tester.chain()->hasFatalErrors());
}

void tst_GnuMakeParser::warningsDoNotSuppress()
{
    auto make = new GnuMakeParser;
    make->appendOutputParser(new GccParser);
    OutputParserTester tester(make);
    tester.stdError("a.c:1:1: warning: wide");
    tester.flush();
    tester.stdError("make: *** [all] Error 2");
    QCOMPARE(tester.events, (QStringList{"task warning a.c:1 1/1: wide",
                                         "task error :-1 1/0: [all] Error 2"}));
}

void tst_GnuMakeParser::completesRelativeFileNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("workingDirectory");
    // Lines sent as standard output before the compiler message. "%1" in these and in the expected
    // name stands for the temporary directory, known only at run time.
    QTest::addColumn<QStringList>("makeOutput");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("expected");

    const QString enterLib = "make[1]: Entering directory '%1/lib'";
    QTest::newRow("working-directory") << QStringList{"x.cpp"} << "" << QStringList{}
                                       << "x.cpp" << "%1/x.cpp";
    QTest::newRow("entered-directory") << QStringList{"lib/x.cpp"} << "" << QStringList{enterLib}
                                       << "x.cpp" << "%1/lib/x.cpp";
    // Both the working directory and lib hold an x.cpp, so the name is ambiguous and stays as
    // reported.
    QTest::newRow("two-candidates") << QStringList{"x.cpp", "lib/x.cpp"} << ""
                                    << QStringList{enterLib} << "x.cpp" << "x.cpp";
    // The directory is searched as working directory and again as entered one. Both lead to one
    // file, which counts as a single candidate, so the name is completed.
    QTest::newRow("same-file-twice")
        << QStringList{"x.cpp"} << "" << QStringList{"make: Entering directory '%1'"} << "x.cpp"
        << "%1/x.cpp";
    QTest::newRow("left-directory")
        << QStringList{"lib/x.cpp"} << ""
        << QStringList{enterLib, "make[1]: Leaving directory '%1/lib'"} << "x.cpp" << "x.cpp";
    QTest::newRow("leaving-unknown-directory-keeps-list")
        << QStringList{"lib/x.cpp"} << ""
        << QStringList{enterLib, "make[1]: Leaving directory '%1/other'"} << "x.cpp"
        << "%1/lib/x.cpp";
    // A verb other than "Leaving" is treated as entering: lib joins the search and x.cpp is found
    // in it.
    QTest::newRow("other-verb-enters")
        << QStringList{"lib/x.cpp"} << "" << QStringList{"make[1]: Left directory '%1/lib'"}
        << "x.cpp" << "%1/lib/x.cpp";
    QTest::newRow("mingw-make") << QStringList{"lib/x.cpp"} << ""
                                << QStringList{"mingw32-make.exe[2]: Entering directory '%1/lib'"}
                                << "x.cpp" << "%1/lib/x.cpp";
    QTest::newRow("no-candidate") << QStringList{} << "" << QStringList{} << "x.cpp" << "x.cpp";
    // The .keep file is there to create the build folder. From that folder the name leads to
    // %1/build/../src/a.cpp, and the expected path has the ".." resolved.
    QTest::newRow("parent-folder-cleaned")
        << QStringList{"src/a.cpp", "build/.keep"} << "build" << QStringList{} << "../src/a.cpp"
        << "%1/src/a.cpp";
    QTest::newRow("absolute-untouched")
        << QStringList{"x.cpp"} << "" << QStringList{} << "/nowhere/x.cpp" << "/nowhere/x.cpp";
}

void tst_GnuMakeParser::completesRelativeFileNames()
{
    QFETCH(QStringList, files);
    QFETCH(QString, workingDirectory);
    QFETCH(QStringList, makeOutput);
    QFETCH(QString, reported);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : qAsConst(files)) {
        // path() of a bare name such as x.cpp is ".", which exists already; for lib/x.cpp this
        // makes lib. The files stay empty, as the test needs only their existence.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(file).path()));
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    auto make = new GnuMakeParser;
    make->appendOutputParser(new GccParser);
    OutputParserTester tester(make);
    make->setWorkingDirectory(workingDirectory.isEmpty() ? dir.path()
                                                         : dir.filePath(workingDirectory));
    for (const QString &line : qAsConst(makeOutput))
        tester.stdOutput(line.arg(dir.path()) + '\n');
    tester.stdError(reported + ":3:1: error: boom");
    tester.flush();

    // The Entering and Leaving lines are consumed by the parser: none is passed on as ordinary
    // output.
    QCOMPARE(tester.passedOutput, QStringList());
    QCOMPARE(tester.tasks.size(), 1);
    QCOMPARE(tester.tasks.first().task.file.toString(), expected.arg(dir.path()));
}

// An empty working directory adds no search directory, which would make
// every relative name a name below the root.
void tst_GnuMakeParser::emptyDirectoryIsNoSearchDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // For /tmp/abc this is tmp/abc. Joined to an empty directory with a slash it would be /tmp/abc
    // again, which exists, so an empty search directory would show up as a completed name.
    const QString belowRoot = dir.path().mid(1);
    QVERIFY(QFileInfo(dir.path()).isAbsolute() && QFileInfo(belowRoot).isRelative());

    auto make = new GnuMakeParser;
    make->appendOutputParser(new GccParser);
    OutputParserTester tester(make);
    make->setWorkingDirectory(QString());
    tester.stdError(belowRoot + ":3:1: error: boom");
    tester.flush();
    QCOMPARE(tester.tasks.size(), 1);
    QCOMPARE(tester.tasks.first().task.file.toString(), belowRoot);
}

void tst_GnuMakeParser::workingDirectoryPassedOn()
{
    // Stands behind the make parser and records each directory it is given. It does not call the
    // base method, so the list holds just what the make parser hands on.
    class Probe : public IOutputParser
    {
    public:
        explicit Probe(QStringList *seen) : m_seen(seen) {}
        void setWorkingDirectory(const QString &directory) override { *m_seen << directory; }

    private:
        QStringList *m_seen;
    };

    // Declared before make and so destroyed after it, which keeps the probe's pointer valid as
    // long as the parser exists.
    QStringList seen;
    GnuMakeParser make;
    make.appendOutputParser(new Probe(&seen));
    make.setWorkingDirectory("/build");
    QCOMPARE(seen, QStringList{"/build"});
}

QTEST_MAIN(tst_GnuMakeParser)

#include "tst_gnumakeparser.moc"
