/*
 * Checks how chained output parsers work together: lines, directories and flushes go from the
 * first parser down to the last, tasks and output come up to the first one's signals, and the
 * fatal state is gathered from the whole chain. A fresh chain of five recording parsers is built
 * before each test. They write into one shared log, so the order of its entries is the order of
 * the calls. Deleting the first parser frees the rest.
 */
#include <projectexplorer/ioutputparser.h>
#include <projectexplorer/task.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Records what reaches it; has no meta-object of its own, so needs no moc.
class RecordingParser : public IOutputParser
{
public:
    // The log is borrowed, not owned, and has to outlive the parser.
    RecordingParser(const QString &name, QStringList *log) : m_name(name), m_log(log) {}

    // Logs before calling the base class, which hands the line to the child. The other way round,
    // the deepest parser would log first and the order that linesTravelDown() expects would be
    // reversed.
    void stdOutput(const QString &line) override
    {
        *m_log << m_name + " out " + line;
        IOutputParser::stdOutput(line);
    }
    void stdError(const QString &line) override
    {
        *m_log << m_name + " err " + line;
        IOutputParser::stdError(line);
    }
    void setWorkingDirectory(const QString &directory) override
    {
        *m_log << m_name + " dir " + directory;
        IOutputParser::setWorkingDirectory(directory);
    }
    // The base class asks the rest of the chain, so p0 answers true even if only p4 has its flag
    // set.
    bool hasFatalErrors() const override { return fatal || IOutputParser::hasFatalErrors(); }

    void emitTask(const Task &task, int linked, int skip) { emit addTask(task, linked, skip); }
    void emitOutput(const QString &text) { emit addOutput(text, BuildStep::ErrorOutput); }

    bool fatal = false;

private:
    // Calls nothing further, because flush() itself walks down the chain.
    void doFlush() override { *m_log << m_name + " flush"; }

    QString m_name;
    QStringList *m_log;
};

} // namespace

class tst_OutputParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appendNullKeepsChain();
    void linesTravelDown_data();
    void linesTravelDown();
    void tasksAndOutputTravelUp();
    void flushCallsEachParserOnce();
    void fatalErrorsAnywhere_data();
    void fatalErrorsAnywhere();
    void destroyingFirstDestroysChain();
    void rightTrimmed_data();
    void rightTrimmed();

private:
    RecordingParser *parser(int i) const { return m_parsers.at(i); }

    QStringList m_log;
    QList<RecordingParser *> m_parsers;
};

void tst_OutputParser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy keeps signal arguments as QVariants and can do so only for types known to the
    // meta-type system; reading them back with value() relies on this.
    qRegisterMetaType<Task>("ProjectExplorer::Task");
    qRegisterMetaType<BuildStep::OutputFormat>("ProjectExplorer::BuildStep::OutputFormat");
}

// A chain of five: p0 -> p1 -> ... -> p4.
void tst_OutputParser::init()
{
    m_log.clear();
    m_parsers.clear();
    for (int i = 0; i < 5; ++i) {
        m_parsers << new RecordingParser("p" + QString::number(i), &m_log);
        // Appending goes through p0 each time, so the call has to find the end of the chain
        // itself: p3 must land behind p2, not replace p1.
        if (i > 0)
            m_parsers.first()->appendOutputParser(m_parsers.last());
    }
}

void tst_OutputParser::cleanup()
{
    // value(0) gives null for an empty list, so this also works after
    // destroyingFirstDestroysChain(), which has already deleted the chain.
    delete m_parsers.value(0);
    m_parsers.clear();
}

void tst_OutputParser::appendNullKeepsChain()
{
    parser(0)->appendOutputParser(nullptr);
    QCOMPARE(parser(3)->childParser(), parser(4));
    QCOMPARE(parser(4)->childParser(), nullptr);
}

void tst_OutputParser::linesTravelDown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("standard-output") << "out";
    QTest::newRow("standard-error") << "err";
    QTest::newRow("working-directory") << "dir";
}

void tst_OutputParser::linesTravelDown()
{
    QFETCH(QString, kind);
    if (kind == "out")
        parser(0)->stdOutput("line\n");
    else if (kind == "err")
        parser(0)->stdError("line\n");
    else
        parser(0)->setWorkingDirectory("line\n");
    // The directory is sent with the same text as the lines, line feed included, so one pattern
    // serves the three kinds: "p0 err line\n", "p1 err line\n" and so on to p4.
    QStringList expected;
    for (int i = 0; i < 5; ++i)
        expected << QString("p%1 %2 line\n").arg(i).arg(kind);
    QCOMPARE(m_log, expected);
}

void tst_OutputParser::tasksAndOutputTravelUp()
{
    QSignalSpy tasks(parser(0), &IOutputParser::addTask);
    QSignalSpy output(parser(0), &IOutputParser::addOutput);
    const Task task(Task::Error, "boom", Utils::FileName::fromString("/a.c"), 3,
                    "Task.Category.Compile");

    // Sent from the far end so that the task has to pass the four parsers above it. The two
    // numbers differ, so swapping them on the way would show.
    parser(4)->emitTask(task, 2, 1);
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.at(0).at(0).value<Task>(), task);
    QCOMPARE(tasks.at(0).at(1).toInt(), 2);
    QCOMPARE(tasks.at(0).at(2).toInt(), 1);

    parser(2)->emitOutput("text");
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toString(), QString("text"));
    QCOMPARE(output.at(0).at(1).value<BuildStep::OutputFormat>(), BuildStep::ErrorOutput);
}

void tst_OutputParser::flushCallsEachParserOnce()
{
    parser(0)->flush();
    QCOMPARE(m_log, (QStringList{"p0 flush", "p1 flush", "p2 flush", "p3 flush", "p4 flush"}));
}

void tst_OutputParser::fatalErrorsAnywhere_data()
{
    QTest::addColumn<int>("fatalParser");
    QTest::addColumn<bool>("expected");

    QTest::newRow("none") << -1 << false;
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 4 << true;
}

void tst_OutputParser::fatalErrorsAnywhere()
{
    QFETCH(int, fatalParser);
    QFETCH(bool, expected);

    if (fatalParser >= 0)
        parser(fatalParser)->fatal = true;
    QCOMPARE(parser(0)->hasFatalErrors(), expected);
}

void tst_OutputParser::destroyingFirstDestroysChain()
{
    QList<QPointer<IOutputParser>> alive;
    for (RecordingParser *p : qAsConst(m_parsers))
        alive << QPointer<IOutputParser>(p);
    delete m_parsers.takeFirst();
    // p0 has been taken out, so p1 is now first; left in the list, it would be deleted a second
    // time by cleanup().
    m_parsers.clear();
    for (const QPointer<IOutputParser> &p : qAsConst(alive))
        QVERIFY(p.isNull());
}

void tst_OutputParser::rightTrimmed_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    QTest::newRow("crlf") << "  word \r\n" << "  word";
    QTest::newRow("white-space-only") << " \t\r\n" << "";
    // Both characters lie outside ASCII but count as white space in Unicode, so trimming a fixed
    // set such as blank, tab, CR and LF would not be enough.
    QTest::newRow("nbsp-and-nel") << QString("x") + QChar(0x00a0) + QChar(0x0085) << "x";
    QTest::newRow("inner-space-kept") << "a b" << "a b";
}

void tst_OutputParser::rightTrimmed()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(IOutputParser::rightTrimmed(in), out);
}

QTEST_GUILESS_MAIN(tst_OutputParser)

#include "tst_outputparser.moc"
