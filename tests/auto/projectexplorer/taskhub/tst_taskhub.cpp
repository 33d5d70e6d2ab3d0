/*
 * Drives TaskHub through its static calls and checks the signals it sends and the marks that tasks
 * put into an open text document. One hub, one mark registry and one category are set up once and
 * shared, so whatever a test registers in the hub stays there for the tests after it. Tests of
 * marks pass a task through announced() and hold on to the copy that comes back, because the mark
 * lives only as long as some copy of its task. Refused calls are recognised by the exact text of
 * their debug message and by the lack of a signal.
 */
#include <projectexplorer/taskhub.h>

#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <texteditor/textmarkregistry.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/texteditorfactory.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using Core::EditorManager;

static const char editorId[] = "TaskHubTest.Editor";
// The environment and the factory must be given the same mime type, so that the *.tht files
// written here open as text documents.
static const char mimeType[] = "text/x-taskhub-test";
static const char category[] = "TaskHubTest.Category";

// The whole report: the condition, then the hub's source as its users know it.
static QString softAssertion(const QString &condition, int line)
{
    // QTest::ignoreMessage() compares this text in full and fails the test if the message never
    // comes. The line numbers passed in therefore have to follow when the asserting lines move in
    // the hub's source.
    return QString("SOFT ASSERT: \"%1\" in file projectexplorer/taskhub, line %2")
        .arg(condition).arg(line);
}

// The line updates the hub reported for one task, in order.
static QList<int> linesOf(const QSignalSpy &spy, unsigned int id)
{
    QList<int> lines;
    for (const QList<QVariant> &args : spy) {
        // The first signal argument is the task id, the second the new line. From the updates (7,
        // 14), (8, 3), (7, -1), id 7 gets 14, -1.
        if (args.at(0).toUInt() == id)
            lines << args.at(1).toInt();
    }
    return lines;
}

class tst_TaskHub : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void categories();
    void refusedTasksEmitNothing_data();
    void refusedTasksEmitNothing();
    void linesWithoutMark_data();
    void linesWithoutMark();
    void markFollowsEdits();
    void markFollowsRename();
    void markClickShowsTask();
    void markOfUnknownTaskIsHidden();
    void clearAndRemove();
    void queuedTasksArrive();

private:
    QString writeFile(const QString &name, int lineCount);
    Task announced(const Task &task);

    // Members are destroyed in reverse order: hub, registry, factory, environment.
    // cleanupTestCase() takes them down in the same order.
    TestLib::FakeEditorEnvironment m_env;
    TestLib::TextEditorFactory m_factory{editorId, {QLatin1String(mimeType)}};
    std::unique_ptr<TextEditor::Internal::TextMarkRegistry> m_registry;
    std::unique_ptr<TaskHub> m_hub;
};

QString tst_TaskHub::writeFile(const QString &name, int lineCount)
{
    // The numbered text lets a test recognise a line after edits have moved it. The file is
    // closed, and so flushed, when the function returns, before an editor reads it. An empty name
    // is returned if the file can't be opened.
    const QString path = m_env.dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int line = 1; line <= lineCount; ++line)
        file.write("line " + QByteArray::number(line) + '\n');
    return path;
}

// The copy the hub announced for the task; null when it announced none.
Task tst_TaskHub::announced(const Task &task)
{
    // The spy has to exist before the task is added, as it records only what is sent after that.
    // It holds a copy of the task too, but the return value is made before the spy is destroyed,
    // so the mark survives into the caller's copy.
    QSignalSpy added(m_hub.get(), &TaskHub::taskAdded);
    TaskHub::addTask(task);
    return added.isEmpty() ? Task() : added.first().first().value<Task>();
}

void tst_TaskHub::initTestCase()
{
    // Test mode moves the standard paths away from the user's own settings, so it has to be on
    // before anything asks for them.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    QVERIFY(m_env.setUp(QLatin1String(mimeType), QLatin1String("*.tht")));
    // With its own list emptied, the environment's factory no longer competes with m_factory for
    // the test mime type.
    m_env.factory->setMimeTypes({});
    ExtensionSystem::PluginManager::addObject(&m_factory);
    // The registry is made before the hub and destroyed after it, so it is there for the hub's
    // whole life.
    m_registry.reset(new TextEditor::Internal::TextMarkRegistry);
    m_hub.reset(new TaskHub);
    QCOMPARE(TaskHub::instance(), m_hub.get());
    // Tasks and lists of tasks travel through queued connections and variants by these names.
    QVERIFY(QMetaType::type("ProjectExplorer::Task") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<ProjectExplorer::Task>") != QMetaType::UnknownType);
    QSignalSpy categoryAdded(m_hub.get(), &TaskHub::categoryAdded);
    TaskHub::addCategory(category, "Test Issues");
    QCOMPARE(categoryAdded.count(), 1);
}

void tst_TaskHub::cleanupTestCase()
{
    // The hub has to go first, and its destructor has to reset the instance pointer, which the
    // next line checks.
    m_hub.reset();
    QVERIFY(!TaskHub::instance());
    m_registry.reset();
    // The plugin manager's pool must let go of the factory while it still exists, because this
    // test object owns it.
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_env.tearDown();
}

// Runs after every test function and every data row, so each row of linesWithoutMark() opens its
// file afresh. False suppresses the question about unsaved changes, which the document edited in
// markFollowsEdits() could otherwise raise.
void tst_TaskHub::cleanup()
{
    EditorManager::closeAllEditors(false);
}

void tst_TaskHub::categories()
{
    QSignalSpy categoryAdded(m_hub.get(), &TaskHub::categoryAdded);
    // The expected message is announced before the call that causes it. The category is known
    // since initTestCase(), so the second registration must be refused without a signal.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(softAssertion("!m_registeredCategories.contains(categoryId)", 117)));
    TaskHub::addCategory(category, "Again");
    QCOMPARE(categoryAdded.count(), 0);

    // An empty name is reported, the category still registered.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(softAssertion("!displayName.isEmpty()", 116)));
    TaskHub::addCategory("TaskHubTest.Nameless", QString(), false);
    QCOMPARE(categoryAdded.count(), 1);
    QCOMPARE(categoryAdded.first().at(0).value<Core::Id>(), Core::Id("TaskHubTest.Nameless"));
    // The signal's third argument passes on the false given to addCategory().
    QCOMPARE(categoryAdded.first().at(2).toBool(), false);

    // The marks of errors and warnings have their theme colours.
    QCOMPARE(TextEditor::TextMark::categoryColor("Task.Mark.Error"),
             Utils::Theme::ProjectExplorer_TaskError_TextMarkColor);
    QCOMPARE(TextEditor::TextMark::categoryColor("Task.Mark.Warning"),
             Utils::Theme::ProjectExplorer_TaskWarn_TextMarkColor);
}

void tst_TaskHub::refusedTasksEmitNothing_data()
{
    QTest::addColumn<QString>("categoryName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    // Each row breaks one condition only: here the text is fine and the category unknown, in the
    // next row it is the other way round. That way each message can be tied to its own check.
    QTest::newRow("unregistered-category")
        << "TaskHubTest.Unregistered" << "text"
        << softAssertion("m_registeredCategories.contains(task.category)", 134);
    QTest::newRow("empty-description")
        << category << QString() << softAssertion("!task.description.isEmpty()", 135);
}

void tst_TaskHub::refusedTasksEmitNothing()
{
    QFETCH(QString, categoryName);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    const Task task(Task::Error, description, Utils::FileName(), -1,
                    Core::Id::fromString(categoryName));
    // A null task means that taskAdded was not sent.
    QVERIFY(announced(task).isNull());
}

void tst_TaskHub::linesWithoutMark_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("line");
    QTest::newRow("line-0") << true << 0;
    QTest::newRow("negative-line") << true << -5;
    QTest::newRow("no-file") << false << 12;
}

void tst_TaskHub::linesWithoutMark()
{
    QFETCH(bool, withFile);
    QFETCH(int, line);
    const QString fileName = writeFile("nomark.tht", 20);
    // The document is open before the task is added, so a mark created by mistake would appear in
    // its list.
    TextEditor::TextDocument *document = qobject_cast<TextEditor::TextDocument *>(
                EditorManager::openEditor(fileName)->document());
    QVERIFY(document);
    const Task task(Task::Error, "text",
                    withFile ? Utils::FileName::fromString(fileName) : Utils::FileName(), line,
                    category);
    const Task result = announced(task);
    // The announced copy is the same task by id, but with corrected lines: -5, for instance,
    // becomes -1 in both line and movedLine.
    QCOMPARE(result.taskId, task.taskId);
    QCOMPARE(result.line, -1);
    QCOMPARE(result.movedLine, -1);
    QVERIFY(document->marks().isEmpty());
}

void tst_TaskHub::markFollowsEdits()
{
    const QString fileName = writeFile("edited.tht", 20);
    Core::IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    QVERIFY(document);

    QSignalSpy lineUpdates(m_hub.get(), &TaskHub::taskLineNumberUpdated);
    Task task = announced(Task(Task::Error, "text", Utils::FileName::fromString(fileName), 12,
                               category));
    QCOMPARE(task.movedLine, 12);
    QCOMPARE(document->marks().size(), 1);
    TextEditor::TextMark *mark = document->marks().first();
    QCOMPARE(mark->category(), Core::Id("Task.Mark.Error"));
    QCOMPARE(mark->lineNumber(), 12);
    QCOMPARE(mark->priority(), 0);
    QVERIFY(mark->isVisible());
    QVERIFY(mark->isClickable());
    // Equal cache keys show that the mark uses the task's own icon.
    QCOMPARE(mark->icon().cacheKey(), task.icon.cacheKey());

    QTextCursor cursor(document->document()->findBlockByNumber(2));
    cursor.insertText("new 1\nnew 2\n");
    QCOMPARE(mark->lineNumber(), 14);
    QVERIFY(linesOf(lineUpdates, task.taskId).contains(14));
    // Updates on the way to 14 are allowed, but the last one must give the final position.
    QCOMPARE(linesOf(lineUpdates, task.taskId).last(), 14);

    // Deleting the line removes the mark from the editor, not from the task.
    lineUpdates.clear();
    const QTextBlock block = document->document()->findBlockByNumber(13);
    QCOMPARE(block.text(), QString("line 12"));
    cursor = QTextCursor(block.previous());
    cursor.movePosition(QTextCursor::EndOfBlock);
    // A block's length includes its separator, so length - 1 is the end of the text. The selection
    // runs from the end of the previous line to there and takes one line break along, which
    // removes the whole block instead of leaving an empty line.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QVERIFY(linesOf(lineUpdates, task.taskId).contains(-1));
    QVERIFY(document->marks().isEmpty());
}

// A renamed file takes the marks along, and the hub tells the issues list.
void tst_TaskHub::markFollowsRename()
{
    const QString fileName = writeFile("renamed.tht", 5);
    Core::IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    QVERIFY(document);
    const Task task = announced(Task(Task::Error, "text", Utils::FileName::fromString(fileName),
                                     2, category));
    QCOMPARE(document->marks().size(), 1);
    TextEditor::TextMark *mark = document->marks().first();

    const QString newName = m_env.dir.filePath("moved.tht");
    // The file is moved on disk before the document manager is told, so the new name exists by the
    // time anyone reacts to it.
    QVERIFY(QFile::rename(fileName, newName));
    QSignalSpy renamed(m_hub.get(), &TaskHub::taskFileNameUpdated);
    Core::DocumentManager::notifyFileRenamed(fileName, newName);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().at(0).toUInt(), task.taskId);
    QCOMPARE(renamed.first().at(1).toString(), newName);
    QCOMPARE(mark->fileName(), newName);
}

void tst_TaskHub::markClickShowsTask()
{
    const QString fileName = writeFile("clicked.tht", 5);
    Core::IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    const Task task = announced(Task(Task::Warning, "text", Utils::FileName::fromString(fileName),
                                     3, category));
    QCOMPARE(document->marks().size(), 1);
    TextEditor::TextMark *mark = document->marks().first();
    QCOMPARE(mark->category(), Core::Id("Task.Mark.Warning"));

    QSignalSpy shown(m_hub.get(), &TaskHub::showTask);
    // The click is made by a direct call, without a mouse event. It must come back through the hub
    // with the id of the mark's task.
    mark->clicked();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toUInt(), task.taskId);
}

void tst_TaskHub::markOfUnknownTaskIsHidden()
{
    const QString fileName = writeFile("unknown.tht", 5);
    Core::IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    // Not const, since the task is overwritten below. The spy inside announced() is gone by then,
    // which leaves this as the last copy.
    Task task = announced(Task(Task::Unknown, "text", Utils::FileName::fromString(fileName), 2,
                               category));
    QCOMPARE(document->marks().size(), 1);
    TextEditor::TextMark *mark = document->marks().first();
    // A task of unknown type still gets a mark in the document, but one that is hidden and has no
    // category.
    QVERIFY(!mark->isVisible());
    QVERIFY(!mark->category().isValid());

    // The mark goes with the last copy of its task.
    task = Task();
    QVERIFY(document->marks().isEmpty());
}

void tst_TaskHub::clearAndRemove()
{
    QSignalSpy cleared(m_hub.get(), &TaskHub::tasksCleared);
    TaskHub::clearTasks();
    QCOMPARE(cleared.count(), 1);
    // Clearing without a category sends an invalid id, which stands for all categories. Taking the
    // entry out of the spy leaves it empty for the next step.
    QVERIFY(!cleared.takeFirst().first().value<Core::Id>().isValid());

    TaskHub::clearTasks(category);
    QCOMPARE(cleared.takeFirst().first().value<Core::Id>(), Core::Id(category));

    QTest::ignoreMessage(QtDebugMsg, qPrintable(softAssertion(
        "!categoryId.isValid() || m_registeredCategories.contains(categoryId)", 156)));
    TaskHub::clearTasks("TaskHubTest.Unregistered");
    QCOMPARE(cleared.count(), 0);

    QSignalSpy removed(m_hub.get(), &TaskHub::taskRemoved);
    const Task task(Task::Error, "text", Utils::FileName(), -1, category);
    // This task was never added, yet its removal is announced all the same: the hub passes it on
    // without checking.
    TaskHub::removeTask(task);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().value<Task>().taskId, task.taskId);

    QSignalSpy opened(m_hub.get(), &TaskHub::openTask);
    // The id belongs to no task made here; the hub hands it on as it is.
    TaskHub::openTaskInEditor(42);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toUInt(), 42u);
}

// Producers on other threads hand tasks to the slot through a queued connection.
void tst_TaskHub::queuedTasksArrive()
{
    QSignalSpy added(m_hub.get(), &TaskHub::taskAdded);
    const Task task(Task::Warning, "queued", Utils::FileName(), -1, category);
    // The slot is looked up by name and the argument copied by its type name, so this works only
    // while addTask is known to the meta-object system and Task is registered under its full name.
    QVERIFY(QMetaObject::invokeMethod(m_hub.get(), "addTask", Qt::QueuedConnection,
                                      Q_ARG(ProjectExplorer::Task, task)));
    // A queued call does nothing until the event loop runs, which happens in wait(), for at most a
    // second.
    QCOMPARE(added.count(), 0);
    QVERIFY(added.wait(1000));
    QCOMPARE(added.first().first().value<Task>().description, QString("queued"));
}

QTEST_MAIN(tst_TaskHub)

#include "tst_taskhub.moc"
