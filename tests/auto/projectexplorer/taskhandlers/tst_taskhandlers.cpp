/*
 * Runs the task handlers against a fake editor environment and a fake version control, checking
 * which tasks they accept, what handling does and how their actions look. One TaskHub and one
 * environment with its folder of files are set up in initTestCase and shared by all tests. Version
 * control is local instead: a test that needs it creates its own VcsManager and puts the fake into
 * the plugin manager's object pool just around the calls. Accepting and handling are tested apart,
 * because conditions can change between enabling an action and triggering it.
 */
#include <projectexplorer/configtaskhandler.h>
#include <projectexplorer/copytaskhandler.h>
#include <projectexplorer/removetaskhandler.h>
#include <projectexplorer/showineditortaskhandler.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/vcsannotatetaskhandler.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeversioncontrol.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

class tst_TaskHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void copy_data();
    void copy();
    void showInEditorFileCheck_data();
    void showInEditorFileCheck();
    void showInEditorOpensMovedLine();
    void annotate();
    void removeDropsOnlyThatTask();
    void configureMatchesPatternTask();
    void actions();

private:
    Task fileTask(const QString &file) const;

    TestLib::FakeEditorEnvironment m_env;
    // Held by pointer so that the hub can be created after the expected messages are announced and
    // destroyed before the environment is torn down.
    std::unique_ptr<TaskHub> m_hub;
    QString m_file;
};

void tst_TaskHandlers::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-handler-fake", "*.fake"));
    // Each call covers a single message, hence the pair. Both must be in place before the hub code
    // below can log anything, and an announced message that never comes fails the test.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_hub = std::make_unique<TaskHub>();
    // The tasks that removeDropsOnlyThatTask adds to the hub carry this category.
    TaskHub::addCategory("Task.Category.Compile", "Compile");
    m_file = m_env.writeFile("main.fake");
    QVERIFY(!m_file.isEmpty());
    // mkfifo returns 0 on success and fails if the path already exists. Opening a pipe for reading
    // normally blocks until a writer appears, so a handler that opened this one instead of
    // refusing it could hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(m_env.dir.filePath("pipe.fake")).constData(), 0600), 0);
}

void tst_TaskHandlers::cleanupTestCase()
{
    // Editors opened by the tests are closed while the hub and the environment still exist.
    Core::EditorManager::closeAllEditors(false);
    m_hub.reset();
    m_env.tearDown();
}

// The line is fixed at 3, so a test that sets movedLine to 5 or 7 can tell which of the two fields
// a handler used. Each call makes a task with a new id.
Task tst_TaskHandlers::fileTask(const QString &file) const
{
    return Task(Task::Warning, "unused variable", Utils::FileName::fromString(file), 3,
                "Task.Category.Compile");
}

void tst_TaskHandlers::copy_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("copied");
    QTest::newRow("warning") << int(Task::Warning) << "a.cpp" << 3 << "unused variable"
                             << "a.cpp:3: warning: unused variable";
    QTest::newRow("error") << int(Task::Error) << "/work/main.cpp" << 12
                           << "expected a semicolon"
                           << QDir::toNativeSeparators("/work/main.cpp")
                                  + ":12: error: expected a semicolon";
    // The missing file and the -1 are written out as they are, and an unknown type adds no word of
    // its own: nothing, then ":-1: ", then "note".
    QTest::newRow("unknown-without-file") << int(Task::Unknown) << QString() << -1 << "note"
                                          << ":-1: note";
}

void tst_TaskHandlers::copy()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, description);
    QFETCH(QString, copied);
    CopyTaskHandler handler;
    const Task task(Task::TaskType(type), description, Utils::FileName::fromString(file), line,
                    "Task.Category.Compile");
    // Holds for every row, even the one with neither file nor line.
    QVERIFY(handler.canHandle(task));
    handler.handle(task);
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), copied);
}

void tst_TaskHandlers::showInEditorFileCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("handled");
    QTest::newRow("no-file") << QString() << false;
    QTest::newRow("missing") << "missing.fake" << false;
    QTest::newRow("directory") << "." << false;
    // Exists and is not a directory, but is no plain file either.
    QTest::newRow("fifo") << "pipe.fake" << false;
    QTest::newRow("device") << "/dev/null" << false;
    QTest::newRow("plain-file") << "main.fake" << true;
}

// The annotate handler tests the file the same way before it asks the
// version control.
void tst_TaskHandlers::showInEditorFileCheck()
{
    QFETCH(QString, file);
    QFETCH(bool, handled);
    // QDir::filePath joins a relative name to the test folder but returns an absolute one
    // unchanged, so /dev/null stays as it is. The empty name bypasses it, as it would otherwise
    // become the folder itself.
    const Task task = fileTask(file.isEmpty() ? file : m_env.dir.filePath(file));
    QCOMPARE(ShowInEditorTaskHandler().canHandle(task), handled);

    Core::VcsManager vcsManager;
    TestLib::FakeVersionControl vc("Fake", {QFileInfo(m_env.dir.path()).absoluteFilePath()});
    // The fake covers the whole folder and can annotate, so for files inside it a refusal can only
    // come from the file check.
    vc.supported << Core::IVersionControl::AnnotateOperation;
    ExtensionSystem::PluginManager::addObject(&vc);
    // The result is stored so that the fake leaves the pool before the comparison. A failing
    // QCOMPARE returns at once, which would leave a pointer to a dead stack object registered.
    const bool annotates = VcsAnnotateTaskHandler().canHandle(task);
    ExtensionSystem::PluginManager::removeObject(&vc);
    QCOMPARE(annotates, handled);
}

void tst_TaskHandlers::showInEditorOpensMovedLine()
{
    Task task = fileTask(m_file);
    // The constructor set movedLine to 3 along with line. Changing only this field shows that the
    // editor opens at the moved position.
    task.movedLine = 7;
    ShowInEditorTaskHandler handler;
    QVERIFY(handler.isDefaultHandler());
    handler.handle(task);
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), m_file);
    QCOMPARE(editor->currentLine(), 7);
}

void tst_TaskHandlers::annotate()
{
    Task task = fileTask(m_file);
    task.movedLine = 5;
    VcsAnnotateTaskHandler handler;

    // Without any version control the action stays disabled.
    {
        // Confined to this block so that this manager is gone before the next one is created
        // below.
        Core::VcsManager vcsManager;
        QVERIFY(!handler.canHandle(task));
        // Triggered anyway, as when the version control vanished meanwhile.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"vc\""));
        handler.handle(task);
    }

    Core::VcsManager vcsManager;
    TestLib::FakeVersionControl vc("Fake", {QFileInfo(m_env.dir.path()).absoluteFilePath()});
    ExtensionSystem::PluginManager::addObject(&vc);
    // The fake is now registered and covers the folder, but does not yet offer annotation, so
    // being found is not enough.
    QVERIFY(!handler.canHandle(task));
    vc.supported << Core::IVersionControl::AnnotateOperation;
    QVERIFY(handler.canHandle(task));
    handler.handle(task);
    ExtensionSystem::PluginManager::removeObject(&vc);
    // The logged line is 5, from movedLine, and not the 3 the task was built with. The fake is out
    // of the pool before this check can end the test early.
    QCOMPARE(vc.calls, QStringList{QString("annotate %1:5").arg(QFileInfo(m_file).absoluteFilePath())});

    // Support lost between enabling the action and triggering it.
    ExtensionSystem::PluginManager::addObject(&vc);
    vc.supported.clear();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"vc->supportsOperation"));
    handler.handle(task);
    ExtensionSystem::PluginManager::removeObject(&vc);
    // Still just the earlier call: handle() tests for support itself and gives up, without relying
    // on a previous canHandle().
    QCOMPARE(vc.calls.size(), 1);
}

void tst_TaskHandlers::removeDropsOnlyThatTask()
{
    // The two tasks agree in type, text, file and line, so the id is all that can single out the
    // one to remove.
    const Task kept = fileTask(m_file);
    const Task removed = fileTask(m_file);
    TaskHub::addTask(kept);
    TaskHub::addTask(removed);
    QSignalSpy spy(TaskHub::instance(), &TaskHub::taskRemoved);
    RemoveTaskHandler handler;
    QVERIFY(handler.canHandle(removed));
    handler.handle(removed);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Task>().taskId, removed.taskId);
    // The hub is shared by the whole test class, so the task that was kept is cleared away here.
    TaskHub::clearTasks();
}

void tst_TaskHandlers::configureMatchesPatternTask()
{
    ConfigTaskHandler handler(Task::compilerMissingTask(), "D.ProjectExplorer.KitsOptions");
    // This call makes a new task with another id than the pattern's, so the match cannot rest on
    // Task equality. It needs the same description and the same category, and the two refusals
    // below vary one of these at a time.
    QVERIFY(handler.canHandle(Task::compilerMissingTask()));
    // Same category, other description.
    QVERIFY(!handler.canHandle(Task::buildConfigurationMissingTask()));
    Task otherCategory = Task::compilerMissingTask();
    otherCategory.category = "Task.Category.Compile";
    QVERIFY(!handler.canHandle(otherCategory));
}

void tst_TaskHandlers::actions()
{
    struct Expected
    {
        // Points to one of the local handlers below; nothing is owned here.
        ITaskHandler *handler;
        QString text;
        QString toolTip;
        QKeySequence shortcut;
    };
    CopyTaskHandler copy;
    ShowInEditorTaskHandler show;
    VcsAnnotateTaskHandler annotate;
    RemoveTaskHandler remove;
    ConfigTaskHandler configure(Task::compilerMissingTask(), "D.ProjectExplorer.KitsOptions");
    // The copy action is expected blank, without text, tooltip or shortcut. The key for removal
    // depends on the platform, and value(0) gives an empty sequence if the platform defines none.
    const QList<Expected> expected{
        {&copy, QString(), QString(), QKeySequence()},
        {&show, "Show in Editor", "Show task location in an editor.", QKeySequence(Qt::Key_Return)},
        {&annotate, "&Annotate", "Annotate using version control system.", QKeySequence()},
        {&remove, "Remove", "Remove task from the task list.",
         QKeySequence::keyBindings(QKeySequence::Delete).value(0)},
        {&configure, "Configure...", "Open Options dialog.", QKeySequence()}};
    for (const Expected &e : expected) {
        // Created without a parent, the action has no other owner and is deleted at the end of
        // each round.
        std::unique_ptr<QAction> action(e.handler->createAction(nullptr));
        QCOMPARE(action->text(), e.text);
        QCOMPARE(action->toolTip(), e.toolTip);
        QCOMPARE(action->shortcut(), e.shortcut);
        // This context limits Return and Delete to the time when the focus is in the action's
        // widget or one of its children. Actions without a shortcut are not checked for it.
        if (!e.shortcut.isEmpty())
            QCOMPARE(action->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    }
    // Copy is identified by an action id while its action stays blank; the editor handler has no
    // valid id and brings its own text and shortcut.
    QCOMPARE(copy.actionId(), Core::Id("Vortane.Copy"));
    QVERIFY(!show.actionId().isValid());
}

QTEST_MAIN(tst_TaskHandlers)

#include "tst_taskhandlers.moc"
