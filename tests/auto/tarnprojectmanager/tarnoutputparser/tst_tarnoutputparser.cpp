/*
 * Feeds single lines of compiler output through a chain of two parsers, TarnParser at the head and
 * another parser behind it, and compares what comes out with expected text. OutputParserTester
 * turns each task or passed-on line into one string in its events list, so a whole run is checked
 * with one comparison. The working directory is set on the chain before a line goes in, because
 * relative file names are resolved against it. A small recording parser takes the second place in
 * the test that follows the directory itself down the chain.
 */
#include <tarnprojectmanager/tarnparser.h>

#include <projectexplorer/gccparser.h>

#include <testlib/outputparsertester.h>

#include <QStandardPaths>
#include <QtTest>

using namespace TarnProjectManager::Internal;
using TestLib::OutputParserTester;

namespace {

// Records the working directories that reach it from the parser in front.
class WorkingDirectoryRecorder : public ProjectExplorer::IOutputParser
{
public:
    void setWorkingDirectory(const QString &workingDirectory) override
    {
        // Each call is kept, repeats included, so the list shows order and number. The base class
        // call after it leaves the normal handling of the directory in place.
        directories.append(workingDirectory);
        IOutputParser::setWorkingDirectory(workingDirectory);
    }

    QStringList directories;
};

} // namespace

class tst_TarnOutputParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void objectName();
    void filePaths_data();
    void filePaths();
    void unknownLinesPassOn();
    void workingDirectoryPassesOn();
};

void tst_TarnOutputParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnOutputParser::objectName()
{
    QCOMPARE(TarnParser().objectName(), QString("TarnParser"));
}

void tst_TarnOutputParser::filePaths_data()
{
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("relative-name")
        << QString("/work/build/app")
        << QString("src/main.cpp:12:5: error: expected ';' before '}' token")
        << QStringList{"task error /work/build/app/src/main.cpp:12 1/1: expected ';' before '}' "
                       "token"};
    // Two steps up from /work/build/app lead to /work, so ../../lib/a.c becomes /work/lib/a.c with
    // no dots left in it.
    QTest::newRow("climbing-name")
        << QString("/work/build/app") << QString("../../lib/a.c:3:1: warning: unused")
        << QStringList{"task warning /work/lib/a.c:3 1/1: unused"};
    // An absolute name ignores the working directory but is still cleaned: the double slash goes
    // and x/.. cancels out.
    QTest::newRow("absolute-name-cleaned")
        << QString("/work/build") << QString("/src//x/../main.cpp:1:1: error: bad")
        << QStringList{"task error /src/main.cpp:1 1/1: bad"};
    // A linker summary names no file, so the task has an empty file, line -1 and the whole text as
    // its description.
    QTest::newRow("no-file-name")
        << QString("/work/build") << QString("collect2: error: ld returned 1 exit status")
        << QStringList{"task error :-1 1/0: collect2: error: ld returned 1 exit status"};
}

void tst_TarnOutputParser::filePaths()
{
    QFETCH(QString, workingDirectory);
    QFETCH(QString, line);
    QFETCH(QStringList, events);

    auto parser = new TarnParser;
    parser->appendOutputParser(new ProjectExplorer::GccParser);
    OutputParserTester tester(parser);
    tester.chain()->setWorkingDirectory(workingDirectory);
    // The rows hold the line without its end, so the newline is added here. The flush must come
    // before the comparison, or output still held back would be absent from the events.
    tester.stdError(line + '\n');
    tester.flush();
    QCOMPARE(tester.events, events);
}

void tst_TarnOutputParser::unknownLinesPassOn()
{
    auto parser = new TarnParser;
    parser->appendOutputParser(new ProjectExplorer::GccParser);
    OutputParserTester tester(parser);
    tester.chain()->setWorkingDirectory("/work/build");
    tester.stdOutput("# running app\n");
    tester.stdError("just a line\n");
    tester.flush();
    // Neither parser claims these lines: they come out unchanged, newline included, and still
    // marked with the channel they arrived on.
    QCOMPARE(tester.events, QStringList({"out # running app\n", "err just a line\n"}));
}

// The parsers behind the head get each tool run's directory too.
void tst_TarnOutputParser::workingDirectoryPassesOn()
{
    auto parser = new TarnParser;
    auto recorder = new WorkingDirectoryRecorder;
    parser->appendOutputParser(recorder);
    OutputParserTester tester(parser);
    tester.chain()->setWorkingDirectory("/work/build/app");
    tester.chain()->setWorkingDirectory("/work/build/lib");
    QCOMPARE(recorder->directories, QStringList({"/work/build/app", "/work/build/lib"}));
}

QTEST_GUILESS_MAIN(tst_TarnOutputParser)

#include "tst_tarnoutputparser.moc"
