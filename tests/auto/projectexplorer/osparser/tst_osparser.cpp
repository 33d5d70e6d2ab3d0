/*
 * Feeds single lines to an OsParser and checks the events that come out and whether the chain then
 * reports a fatal error. The data rows give the channel, the line and whether a task is expected;
 * one test function serves them all.
 */
#include <projectexplorer/osparser.h>

#include <testlib/outputparsertester.h>

#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::OutputParserTester;

class tst_OsParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lockedFile_data();
    void lockedFile();
};

void tst_OsParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OsParser::lockedFile_data()
{
    QTest::addColumn<bool>("standardError");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("reported");

    const QString locked =
        "The process cannot access the file because it is being used by another process.";
    // Blanks around the sentence and the CRLF behind it must not prevent a match, while the row
    // with "x " in front shows that the sentence has to be the whole line.
    QTest::newRow("locked-with-blanks") << false << "  " + locked + " \r\n" << true;
    QTest::newRow("locked-on-standard-error") << true << locked << false;
    QTest::newRow("locked-inside-longer-line") << false << "x " + locked << false;
    QTest::newRow("other-line") << false << "make: all" << false;
}

void tst_OsParser::lockedFile()
{
    QFETCH(bool, standardError);
    QFETCH(QString, line);
    QFETCH(bool, reported);

    OutputParserTester tester(new OsParser);
    if (standardError)
        tester.stdError(line);
    else
        tester.stdOutput(line);

    QStringList events;
    if (reported) {
        events << "task error :-1 0/0: The process can not access the file because it is being "
                  "used by another process.\nPlease close all running instances of your "
                  "application before starting a build.";
    }
    // The line itself must arrive unchanged on its own channel in each row, after the task if
    // there is one: swallowing a reported line or passing it on first would fail here.
    events << QString(standardError ? "err " : "out ") + line;
    QCOMPARE(tester.events, events);
    QCOMPARE(tester.chain()->hasFatalErrors(), reported);
    if (reported)
        QCOMPARE(tester.tasks.first().task.category, Core::Id("Task.Category.Compile"));
}

QTEST_GUILESS_MAIN(tst_OsParser)

#include "tst_osparser.moc"
