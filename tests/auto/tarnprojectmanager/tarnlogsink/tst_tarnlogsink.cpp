/*
 * Checks how the log sink turns engine messages into lines of the general messages pane and into
 * tasks for the issues list. Plain messages become prefixed lines and located messages become
 * tasks; both show up only once the event loop runs, so the tests wait with QTRY macros. The pane,
 * the task hub and the plugin manager live for the whole run, while each test function and data
 * row gets its own sink. The last test feeds the sink from a real parse.
 */
#include <tarnprojectmanager/tarnlogsink.h>

#include <auto/tarntools/tarntoolstest.h>
#include <testlib/generalmessages.h>

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/taskhub.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

using namespace ProjectExplorer;
using TarnProjectManager::Internal::TarnLogSink;

class tst_TarnLogSink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void textMessages_data();
    void textMessages();
    void postsFromWorkerKeepOrder();
    void locatedMessages_data();
    void locatedMessages();
    void parseErrorNamesPlace_data();
    void parseErrorNamesPlace();

private:
    // Splitting an empty string gives a list with one empty entry. Without the special case an
    // empty pane would count as one line, m_linesBefore would be 1, and newLines() would hide the
    // first line written.
    QStringList lines() const
    {
        const QString text = m_messages->text();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // Only what this test wrote: the pane keeps the earlier functions' lines.
    QStringList newLines() const { return lines().mid(m_linesBefore); }

    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<TestLib::GeneralMessages> m_messages;
    std::unique_ptr<TaskHub> m_hub;
    std::unique_ptr<TarnLogSink> m_sink;
    // Filled by the connection made in initTestCase(), which stays for the whole run, so init()
    // has to empty it.
    QList<Task> m_tasks;
    int m_linesBefore = 0;
};

// The order matters: the plugin manager exists before its settings are set, and the hub exists
// before its category is added and its signal is connected.
void tst_TarnLogSink::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_messages = std::make_unique<TestLib::GeneralMessages>();
    m_hub = std::make_unique<TaskHub>();
    TaskHub::addCategory(ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM, "Build System");
    connect(m_hub.get(), &TaskHub::taskAdded, this, [this](const Task &task) { m_tasks << task; });
}

// Tears down in the reverse order of initTestCase(), with the plugin manager last.
void tst_TarnLogSink::cleanupTestCase()
{
    m_hub.reset();
    m_messages.reset();
    m_pluginManager.reset();
}

void tst_TarnLogSink::init()
{
    m_sink = std::make_unique<TarnLogSink>();
    m_tasks.clear();
    // Taken before the test writes anything; newLines() skips this many lines from the pane.
    m_linesBefore = lines().size();
}

void tst_TarnLogSink::cleanup()
{
    m_sink.reset();
}

void tst_TarnLogSink::textMessages_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("line");
    QTest::newRow("error") << 0 << "error: it broke";
    QTest::newRow("warning") << 1 << "warning: it broke";
    QTest::newRow("info") << 2 << "it broke";
    QTest::newRow("debug") << 3 << "debug: it broke";
    QTest::newRow("trace") << 4 << "trace: it broke";
    // Levels outside 0 to 4, on either side, are written without a prefix, just like info.
    QTest::newRow("above-trace") << 5 << "it broke";
    QTest::newRow("negative") << -1 << "it broke";
}

// The sink writes its own prefix; the engine's is not used.
void tst_TarnLogSink::textMessages()
{
    QFETCH(int, level);
    QFETCH(QString, line);
    m_sink->log(level, "it broke", "ENGINE: ");
    QTRY_COMPARE(newLines(), QStringList(line));
    // A message without a location must not reach the issues list.
    QVERIFY(m_tasks.isEmpty());
}

// Posted from another thread before the GUI thread writes: the lines come in
// posting order, and a later post adds a line at the end.
void tst_TarnLogSink::postsFromWorkerKeepOrder()
{
    // A plain thread: the thread sanitizer sees its join, not QThread's wait.
    std::thread worker([this] {
        m_sink->log(tarn::ILogSink::Info, "one", QString());
        m_sink->reportTasks({{"located", "/p/TARN", 3, 5}});
        m_sink->log(tarn::ILogSink::Warning, "two", QString());
    });
    // The GUI thread is blocked in join() and handles no events, so the two checks below show that
    // the worker's calls only queued their messages.
    worker.join();
    QVERIFY(newLines().isEmpty());
    QVERIFY(m_tasks.isEmpty());
    // The located message between the two leaves no line here; it arrives as a task.
    QTRY_COMPARE(newLines(), QStringList({"one", "warning: two"}));
    QTRY_COMPARE(m_tasks.size(), 1);
    QCOMPARE(m_tasks.first().description, QString("located"));

    m_sink->log(tarn::ILogSink::Error, "three", QString());
    QTRY_COMPARE(newLines(), QStringList({"one", "warning: two", "error: three"}));
}

void tst_TarnLogSink::locatedMessages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::newRow("with-file") << "/p/sub/TARN" << 12;
    QTest::newRow("without-file") << QString() << 7;
    QTest::newRow("without-line") << "/p/TARN" << 0;
}

void tst_TarnLogSink::locatedMessages()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    // Watches the sink's own signal, because the line number has to be checked before the hub
    // handles the task.
    QSignalSpy made(m_sink.get(), &TarnLogSink::newTask);
    m_sink->reportTasks({{"first", file, line, 4}, {"second", file, line + 1, 1}});
    // Issues reach the pane through the event loop only.
    QVERIFY(m_tasks.isEmpty());
    QTRY_COMPARE(m_tasks.size(), 2);
    QCOMPARE(m_tasks.at(0).description, QString("first"));
    QCOMPARE(m_tasks.at(1).description, QString("second"));
    for (int i = 0; i < 2; ++i) {
        const Task &task = m_tasks.at(i);
        QCOMPARE(task.type, Task::Warning);
        QCOMPARE(task.category, Core::Id("Task.Category.Buildsystem"));
        QCOMPARE(task.file.toString(), file);
        // The sink keeps the line; the issues list drops one without a file.
        QCOMPARE(made.at(i).at(0).value<Task>().line, line + i);
    }
    // Located messages go to the issues list only and add no line to the pane.
    QVERIFY(newLines().isEmpty());
}

void tst_TarnLogSink::parseErrorNamesPlace_data()
{
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QString>("line");

    // The error belongs to the sixth line, where four spaces and the dot put the name "sources" at
    // column 6. The %1 is replaced by the path of the written file.
    QTest::newRow("designator-wraps")
        << QByteArray("let config : Config {\n  .defines += \"X\"\n}\n"
                      "let app! : Executable {\n  .configs += config\n"
                      "    .sources += ./x.cpp\n}\n")
        << "error: %1:6:6 unknown identifier";
    QTest::newRow("unexpected-token")
        << QByteArray("let app! : Executable {\n  .sources += ./main.cpp\n}\n}\n")
        << "error: %1:4:1 unexpected '}'";
}

// An error of the parse names its file and line in the general messages too.
void tst_TarnLogSink::parseErrorNamesPlace()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QString, line);

    const QString file = m_dir.filePath("src/TARN");
    QVERIFY(QDir().mkpath(m_dir.filePath("src")));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(tarn), qint64(tarn.size()));
    // Closing flushes the text to disk before the parse reads the file.
    out.close();

    tarn::Project project(file);
    QVERIFY(!project.parse(TarnToolsTest::gccParams(m_dir.filePath("build")), m_sink.get()));
    // Waits for the first error line and then compares the whole filtered list, so a second error
    // would fail the test while lines without the error prefix are ignored.
    QTRY_VERIFY(!newLines().filter(QRegularExpression("^error: ")).isEmpty());
    QCOMPARE(newLines().filter(QRegularExpression("^error: ")), QStringList(line.arg(file)));
}

QTEST_MAIN(tst_TarnLogSink)

#include "tst_tarnlogsink.moc"
