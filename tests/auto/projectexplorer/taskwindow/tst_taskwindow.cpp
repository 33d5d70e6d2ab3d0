/*
 * Drives one TaskWindow through TaskHub's signals and static functions and checks what the pane
 * makes of them in its view, tool buttons, painted text and own signals. The plugin manager,
 * action manager, session, hub and window are built once, in that order, and shared by the test
 * functions, so tasks, filters, the current row and recorded ids have to be reset after each test.
 * Four recording handlers in the plugin manager's pool take the place of real task handlers and
 * show which task reached them. Two tests add a second window on the same hub, one to read back
 * stored filters and one to start with an empty list of categories.
 */
#include <projectexplorer/itaskhandler.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/taskmodel.h>
#include <projectexplorer/taskwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/textrecorder.h>

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Both ids are registered with the hub in initTestCase; addTask uses this one unless a test names
// another.
const char compileCategory[] = "Task.Category.Compile";
const char buildsystemCategory[] = "Task.Category.Buildsystem";

// Records the tasks it handles; without an action text it makes no action.
class RecordingHandler : public ITaskHandler
{
    Q_OBJECT

public:
    // The predicate is copied into the handler, so the lambda passed in may be a temporary. With
    // the two default arguments the handler is neither a default handler nor tied to a command id.
    RecordingHandler(const QString &actionText, std::function<bool(const Task &)> canHandle,
                     bool isDefault = false, Core::Id actionId = Core::Id())
        : m_actionText(actionText), m_canHandle(canHandle), m_isDefault(isDefault),
          m_actionId(actionId)
    {}

    bool isDefaultHandler() const override { return m_isDefault; }
    bool canHandle(const Task &task) const override { return m_canHandle(task); }
    // Notes just the id, in call order, so a test can compare a whole sequence of calls at once.
    void handle(const Task &task) override { handled << task.taskId; }
    Core::Id actionId() const override { return m_actionId; }
    QAction *createAction(QObject *parent) const override
    {
        // The new action belongs to the parent it is given, so the handler keeps no pointer to it.
        return m_actionText.isEmpty() ? nullptr : new QAction(m_actionText, parent);
    }

    QList<unsigned int> handled;

private:
    const QString m_actionText;
    const std::function<bool(const Task &)> m_canHandle;
    const bool m_isDefault;
    const Core::Id m_actionId;
};

// Finds a button by the text its user sees and returns null when no tool button has exactly that
// tool tip. Callers dereference the result directly, so the text they pass must match the window's
// tool tip to the letter.
QToolButton *buttonWithToolTip(const QList<QWidget *> &widgets, const QString &toolTip)
{
    for (QWidget *widget : widgets) {
        // The cast gives null for widgets of other kinds, which are passed over.
        auto button = qobject_cast<QToolButton *>(widget);
        if (button && button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

} // namespace

// The slots run in the order declared here, on one window and one hub. That is why
// equalCategoryNamesKeepTheLastOne has to stay at the end: the shared window would list its "Twin"
// categories too, and categoriesMenu expects "Build System" and "Compile" alone.
class tst_TaskWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void paneLook();
    void badgeIsFilterRowCount();
    void onlyShownErrorsFlash();
    void filtersSurviveSession();
    void navigationWrapsAndSkipsFilelessTasks();
    void missingFileIsNoted();
    void lineColumn_data();
    void lineColumn();
    void currentRowShowsWholeDescription();
    void longFileNameLeavesRoomForText();
    void handlerActionsFollowCurrentTask();
    void markClickSelectsTask();
    void openTaskOfClearedTaskDoesNothing();
    void categoriesMenu();
    void countsAndClear();
    void tasksChangedOnEveryChange();
    void focusKeepsCurrentRow();
    void equalCategoryNamesKeepTheLastOne();

private:
    // A line of -1 means that the task has no line, and an empty file name that it has no file.
    Task addTask(Task::TaskType type, const QString &description, const QString &file = QString(),
                 int line = -1, const char *category = compileCategory);
    QAbstractItemView *view() const;
    QStringList paintedTexts(TestLib::TextRecorder *recorder = nullptr) const;

    // Holds the settings file and the source files that tests create. Being declared first it is
    // destroyed last, after the objects below that use it.
    QTemporaryDir m_dir;
    // These five are declared in the order in which they are built. Members are destroyed in
    // reverse, so the managers outlive the window and the hub, which cleanupTestCase has already
    // reset by then.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<TaskHub> m_hub;
    std::unique_ptr<TaskWindow> m_window;
    // Opens what exists, as the show-in-editor handler does.
    RecordingHandler m_openingHandler{"Open", [](const Task &task) { return task.file.exists(); },
                                      true};
    // A second default handler: the first one in the pool stays the default.
    RecordingHandler m_brokenHandler{QString(), [](const Task &) { return true; }, true};
    // The one handler whose canHandle looks at the task's type, so its action has to switch on and
    // off as the current row changes.
    RecordingHandler m_errorHandler{"Errors Only",
                                    [](const Task &task) { return task.type == Task::Error; }};
    // Registered as a command of the pane's context.
    RecordingHandler m_commandHandler{"Command", [](const Task &) { return true; }, false,
                                      "TaskWindowTest.Command"};
};

// The task is const, so its id is fixed on construction and the returned copy carries the same id
// as the one given to the hub. Tests use it to address the task in later hub signals and to
// compare it with the ids in a handler's list.
Task tst_TaskWindow::addTask(Task::TaskType type, const QString &description, const QString &file,
                             int line, const char *category)
{
    const Task task(type, description, Utils::FileName::fromString(file), line, category);
    TaskHub::addTask(task);
    return task;
}

// The pane's output widget is itself the item view. The tests ask for it again and again and rely
// on getting the same widget each time, since a current row set through one call is read through
// the next.
QAbstractItemView *tst_TaskWindow::view() const
{
    return qobject_cast<QAbstractItemView *>(m_window->outputWidget(nullptr));
}

void tst_TaskWindow::initTestCase()
{
    // Sends QStandardPaths to its test locations, so the run does not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Qt needs this call when the resources are linked in from a static library, where they are
    // not registered by themselves.
    Q_INIT_RESOURCE(core);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The action manager reads the user's shortcuts from there.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager = std::make_unique<Core::ActionManager>();
    m_session = std::make_unique<SessionManager>();
    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // Each call covers one message, and an expected message that does not come fails the test. The
    // two calls therefore demand two asserts while the hub and the window are built.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_hub = std::make_unique<TaskHub>();
    m_window = std::make_unique<TaskWindow>();
    // The window has to exist before the categories are added: its menu lists the ones announced
    // during its lifetime, as the single entry in equalCategoryNamesKeepTheLastOne shows.
    TaskHub::addCategory(compileCategory, "Compile");
    TaskHub::addCategory(buildsystemCategory, "Build System");

    // The order of this list becomes the order of the pool. It decides which of the two default
    // handlers is used and the order of the actions that handlerActionsFollowCurrentTask compares.
    for (RecordingHandler *handler :
         {&m_openingHandler, &m_brokenHandler, &m_errorHandler, &m_commandHandler}) {
        ExtensionSystem::PluginManager::addObject(handler);
    }

    QWidget *widget = m_window->outputWidget(nullptr);
    // longFileNameLeavesRoomForText narrows the view and then returns to this width of 600, so the
    // two numbers have to agree.
    widget->resize(600, 300);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    // m_brokenHandler has no action text and returns a null action. The assert is awaited while
    // visibilityChanged below turns the handlers of the pool into actions.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"action\""));
    m_window->visibilityChanged(true);
    // Nothing is current yet, so no handler's action is enabled.
    for (QAction *action : widget->actions())
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
}

// The handlers are plain members of this class, so they are taken out of the pool before they are
// destroyed with it.
void tst_TaskWindow::cleanupTestCase()
{
    for (RecordingHandler *handler :
         {&m_openingHandler, &m_brokenHandler, &m_errorHandler, &m_commandHandler}) {
        ExtensionSystem::PluginManager::removeObject(handler);
    }
    // The window listens to the hub's signals, so it goes first.
    m_window.reset();
    m_hub.reset();
}

// Qt Test calls this after each test function, also after a failed one. The build system category
// is shown again here, while a test that hides the compile category has to show it again itself,
// as badgeIsFilterRowCount and categoriesMenu do.
void tst_TaskWindow::cleanup()
{
    TaskHub::clearTasks();
    TaskHub::instance()->categoryVisibilityChanged(buildsystemCategory, true);
    QToolButton *warnings = buttonWithToolTip(m_window->toolBarWidgets(), "Show Warnings");
    warnings->setChecked(true);
    // Navigation and setFocus start from the current row, so the next test has to find none.
    view()->setCurrentIndex(QModelIndex());
    // Only the lists of these two handlers are compared by tests; the other two may keep what they
    // recorded.
    m_openingHandler.handled.clear();
    m_errorHandler.handled.clear();
}

// Renders the viewport into a recorder and returns the texts drawn. A caller that passes its own
// recorder can ask it afterwards for the colour or the slant of a text; otherwise the local one
// serves for this call alone.
QStringList tst_TaskWindow::paintedTexts(TestLib::TextRecorder *recorder) const
{
    TestLib::TextRecorder own(view()->viewport()->size());
    TestLib::TextRecorder *target = recorder ? recorder : &own;
    // Rows added since the last layout are laid out on a timer otherwise.
    view()->doItemsLayout();
    view()->viewport()->render(target);
    return target->texts();
}

// Relies on an empty task list: canNavigate is true for the pane as such, while canNext and
// canFocus are false as long as there are no rows.
void tst_TaskWindow::paneLook()
{
    QCOMPARE(m_window->displayName(), QString("Issues"));
    QCOMPARE(m_window->priorityInStatusBar(), 90);
    QVERIFY(m_window->canNavigate());
    QVERIFY(!m_window->canNext());
    QVERIFY(!m_window->canFocus());
    const QList<QWidget *> tools = m_window->toolBarWidgets();
    // The buttons are taken by position here, not through buttonWithToolTip, so their order in the
    // tool bar is checked as well.
    QCOMPARE(tools.size(), 2);
    auto warnings = qobject_cast<QToolButton *>(tools.at(0));
    auto categories = qobject_cast<QToolButton *>(tools.at(1));
    QVERIFY(warnings && categories);
    QCOMPARE(warnings->toolTip(), QString("Show Warnings"));
    QVERIFY(warnings->isCheckable() && warnings->isChecked());
    QCOMPARE(categories->toolTip(), QString("Filter by categories"));
    QCOMPARE(categories->popupMode(), QToolButton::InstantPopup);
    QVERIFY(categories->menu());
    QCOMPARE(view()->windowTitle(), QString("Issues"));
    QCOMPARE(view()->model()->rowCount(), 0);
}

// The badge follows the rows left by the filter, not the tasks in the hub. Three tasks give 3,
// switching warnings off leaves 1, hiding the compile category leaves 0, and showing it again
// gives 1 and not 3, because the warnings filter still holds.
void tst_TaskWindow::badgeIsFilterRowCount()
{
    QSignalSpy badge(m_window.get(), &Core::IOutputPane::setBadgeNumber);
    addTask(Task::Error, "one");
    addTask(Task::Warning, "two");
    addTask(Task::Unknown, "three");
    QCOMPARE(badge.last().first().toInt(), 3);

    // The button starts checked, so a click switches it off. The count falls from 3 to 1, which
    // means that tasks of unknown type are hidden together with the warnings.
    buttonWithToolTip(m_window->toolBarWidgets(), "Show Warnings")->click();
    QCOMPARE(view()->model()->rowCount(), 1);
    QCOMPARE(badge.last().first().toInt(), 1);

    TaskHub::instance()->categoryVisibilityChanged(compileCategory, false);
    QCOMPARE(badge.last().first().toInt(), 0);
    TaskHub::instance()->categoryVisibilityChanged(compileCategory, true);
    QCOMPARE(badge.last().first().toInt(), 1);

    TaskHub::clearTasks();
    QCOMPARE(badge.last().first().toInt(), 0);
}

// A flash needs an error that gets a row: the count is 0 after the warning, 1 after the error, and
// still 1 after an error whose category is hidden.
void tst_TaskWindow::onlyShownErrorsFlash()
{
    QSignalSpy flashes(m_window.get(), &Core::IOutputPane::flashButton);
    addTask(Task::Warning, "warning");
    QCOMPARE(flashes.count(), 0);
    addTask(Task::Error, "error");
    QCOMPARE(flashes.count(), 1);
    // Hidden before the error arrives, so that error has no row at the moment it is added.
    TaskHub::instance()->categoryVisibilityChanged(buildsystemCategory, false);
    addTask(Task::Error, "hidden error", QString(), -1, buildsystemCategory);
    QCOMPARE(flashes.count(), 1);
}

// The filters travel through the session's values: the shared window writes them on
// aboutToSaveSession, and a second window takes them over on sessionLoaded.
void tst_TaskWindow::filtersSurviveSession()
{
    buttonWithToolTip(m_window->toolBarWidgets(), "Show Warnings")->setChecked(false);
    TaskHub::instance()->categoryVisibilityChanged(buildsystemCategory, false);
    emit SessionManager::instance()->aboutToSaveSession();
    // What is stored are the ids of the hidden categories, not of the shown ones.
    QCOMPARE(SessionManager::value("TaskWindow.Categories").toStringList(),
             QStringList(buildsystemCategory));
    QCOMPARE(SessionManager::value("TaskWindow.IncludeWarnings"), QVariant(false));

    // Built only after the save, so its own default filters cannot end up in the stored values. It
    // shows all four tasks until the session is loaded, which makes the drop to one row below the
    // work of the loaded filters.
    TaskWindow loaded;
    addTask(Task::Warning, "warning");
    addTask(Task::Unknown, "unknown");
    addTask(Task::Error, "build system", QString(), -1, buildsystemCategory);
    addTask(Task::Error, "compile");
    auto loadedView = qobject_cast<QAbstractItemView *>(loaded.outputWidget(nullptr));
    QCOMPARE(loadedView->model()->rowCount(), 4);

    emit SessionManager::instance()->sessionLoaded("default");
    // The warnings filter takes away the warning and the unknown task, and the category filter the
    // build system error, which leaves "compile".
    QCOMPARE(loadedView->model()->rowCount(), 1);
    QCOMPARE(loadedView->model()->index(0, 0).data(TaskModel::DescriptionRole).toString(),
             QString("compile"));
    QVERIFY(!buttonWithToolTip(loaded.toolBarWidgets(), "Show Warnings")->isChecked());

    // Shown again, saved as shown.
    buttonWithToolTip(loaded.toolBarWidgets(), "Show Warnings")->setChecked(true);
    // The build system category is still hidden, so three of the four tasks come back.
    QCOMPARE(loadedView->model()->rowCount(), 3);
}

// Rows 0 and 2 have a file and row 1 has none. Going forward visits 0, 2 and 0 again, and one step
// back from row 0 wraps round to row 2.
void tst_TaskWindow::navigationWrapsAndSkipsFilelessTasks()
{
    const QString a = m_dir.filePath("a.cpp");
    const QString c = m_dir.filePath("c.cpp");
    // The files must exist, because m_openingHandler accepts a task only if its file does;
    // otherwise its list would stay empty below.
    for (const QString &name : {a, c}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const Task first = addTask(Task::Error, "first", a, 1);
    addTask(Task::Error, "no file");
    const Task last = addTask(Task::Warning, "last", c, 2);
    QVERIFY(m_window->canNext());
    QVERIFY(m_window->canPrevious());

    // Without a current row the first row is taken.
    m_window->goToNext();
    QCOMPARE(view()->currentIndex().row(), 0);
    m_window->goToNext();
    QCOMPARE(view()->currentIndex().row(), 2);
    m_window->goToNext();
    QCOMPARE(view()->currentIndex().row(), 0);
    m_window->goToPrev();
    QCOMPARE(view()->currentIndex().row(), 2);
    // Each step also hands its task to the default handler, so four steps leave four ids, and the
    // task without a file is not among them.
    QCOMPARE(m_openingHandler.handled,
             (QList<unsigned int>{first.taskId, last.taskId, first.taskId, last.taskId}));
}

// m_openingHandler is the default handler but refuses a file that does not exist. Activating the
// row therefore opens nothing and sets FileNotFoundRole instead, which is then painted as a red
// note.
void tst_TaskWindow::missingFileIsNoted()
{
    const QString gone = m_dir.filePath("gone.cpp");
    // A hidden row before it: the note goes to the task shown, not to the
    // task model's row of the same number.
    buttonWithToolTip(m_window->toolBarWidgets(), "Show Warnings")->setChecked(false);
    addTask(Task::Warning, "hidden", m_dir.filePath("hidden.cpp"), 2);
    addTask(Task::Error, "about a gone file", gone, 4);
    // This is row 0 of the filter model but row 1 of the task model, since the hidden warning was
    // added first.
    const QModelIndex index = view()->model()->index(0, 0);
    view()->setCurrentIndex(index);
    emit view()->activated(index);
    QVERIFY(m_openingHandler.handled.isEmpty());
    QCOMPARE(index.data(TaskModel::FileNotFoundRole).toBool(), true);

    TestLib::TextRecorder recorder(view()->viewport()->size());
    // Called for what it leaves in the recorder, which knows the colour too; the returned list is
    // not needed.
    paintedTexts(&recorder);
    const QString note = "File not found: " + QDir::toNativeSeparators(gone);
    QVERIFY2(recorder.texts().contains(note), qPrintable(recorder.texts().join('|')));
    QCOMPARE(recorder.find(note).color, QColor(Qt::red));
}

// The columns hold the line the task is added with, the line reported for it later, the text
// expected and whether it is drawn in italics. A task moved from 12 to 14 shows 14, and one whose
// line is gone, reported as -1, keeps its old number in brackets.
void tst_TaskWindow::lineColumn_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("movedLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("italic");
    QTest::newRow("unmoved") << 12 << 12 << "12" << false;
    QTest::newRow("moved") << 12 << 14 << "14" << true;
    QTest::newRow("deleted") << 12 << -1 << "(12)" << true;
    QTest::newRow("no line") << -1 << -1 << QString() << false;
}

void tst_TaskWindow::lineColumn()
{
    QFETCH(int, line);
    QFETCH(int, movedLine);
    QFETCH(QString, text);
    QFETCH(bool, italic);
    const Task task = addTask(Task::Error, "issue", "/src/file.cpp", line);
    // Equal numbers send no update, so "unmoved" and "no line" test the task just as it was added.
    if (movedLine != line)
        emit TaskHub::instance()->taskLineNumberUpdated(task.taskId, movedLine);

    TestLib::TextRecorder recorder(view()->viewport()->size());
    paintedTexts(&recorder);
    const QString all = recorder.texts().join('|');
    // A task without a line has no text to look for. Searching the joined texts also finds a -1
    // that was painted as part of a longer text.
    if (text.isEmpty()) {
        QVERIFY2(!all.contains("-1"), qPrintable(all));
    } else {
        QVERIFY2(recorder.texts().contains(text), qPrintable(all));
        QCOMPARE(recorder.find(text).italic, italic);
    }
    // The bare file name is expected because the row is not current; a current row shows the whole
    // path, as the next test checks.
    QVERIFY(recorder.texts().contains("file.cpp"));
}

// A row shows the first line of its description until it becomes current; then it grows to show
// the other lines and the full path.
void tst_TaskWindow::currentRowShowsWholeDescription()
{
    addTask(Task::Error, "first line\nsecond line\nthird line", "/src/three.cpp", 3);
    addTask(Task::Warning, "other", "/src/other.cpp", 5);
    QAbstractItemModel *model = view()->model();
    const int collapsed = view()->visualRect(model->index(0, 0)).height();

    QStringList texts = paintedTexts();
    QVERIFY(texts.contains("first line"));
    QVERIFY(!texts.join('|').contains("second line"));

    view()->setCurrentIndex(model->index(0, 0));
    // Three lines of description and one of path make four, so more than twice the collapsed
    // height leaves room for margins. The height is polled, as the new layout may come after the
    // change of row.
    QTRY_VERIFY(view()->visualRect(model->index(0, 0)).height() > 2 * collapsed);
    // Only the current row grows; its neighbour keeps the collapsed height.
    QCOMPARE(view()->visualRect(model->index(1, 0)).height(), collapsed);
    texts = paintedTexts();
    const QString all = texts.join('|');
    QVERIFY2(all.contains("second line") && all.contains("third line"), qPrintable(all));
    QVERIFY(texts.contains(QDir::toNativeSeparators("/src/three.cpp")));
}

// The file name takes at most half of the row, so the description still
// wraps at words that fit beside it.
void tst_TaskWindow::longFileNameLeavesRoomForText()
{
    // A name of more than 400 characters would fill the 600 pixel row by itself if its share were
    // not limited.
    addTask(Task::Error, "one two three four five", "/src/" + QString(400, 'n') + ".cpp", 3);
    QAbstractItemModel *model = view()->model();
    const int collapsed = view()->visualRect(model->index(0, 0)).height();
    view()->setCurrentIndex(model->index(0, 0));
    // The growth is awaited first, because the upper bound checked next would also hold for a row
    // that has not been laid out anew.
    QTRY_VERIFY(view()->visualRect(model->index(0, 0)).height() > collapsed);
    // The description's line and the path's line.
    QVERIFY2(view()->visualRect(model->index(0, 0)).height() < 3 * collapsed,
             qPrintable(QString::number(view()->visualRect(model->index(0, 0)).height())));

    // A description wider than the row wraps.
    QStringList words;
    // A hundred words joined by blanks make 499 characters, too many for one line of this view.
    for (int i = 0; i < 100; ++i)
        words << "word";
    addTask(Task::Error, words.join(' '), "/src/a.cpp", 4);
    view()->setCurrentIndex(model->index(1, 0));
    // Row 0 falls back once row 1 is current. Waiting for that makes sure the new layout is in
    // place before row 1 is measured.
    QTRY_VERIFY(view()->visualRect(model->index(0, 0)).height() == collapsed);
    QVERIFY2(view()->visualRect(model->index(1, 0)).height() > 3 * collapsed,
             qPrintable(QString::number(view()->visualRect(model->index(1, 0)).height())));

    // A narrower pane wraps the expanded row anew.
    const int wide = view()->visualRect(model->index(1, 0)).height();
    // Half the width needs more lines for the same words, so the row must become higher without
    // any change of the current row.
    view()->resize(300, view()->height());
    QTRY_VERIFY(view()->visualRect(model->index(1, 0)).height() > wide);
    // The view is shared with the tests that follow, so it gets its old width back.
    view()->resize(600, view()->height());
}

void tst_TaskWindow::handlerActionsFollowCurrentTask()
{
    const QList<QAction *> actions = view()->actions();
    QStringList names;
    for (QAction *action : actions)
        names << action->text();
    // In pool order; the handler without an action is skipped.
    QCOMPARE(names, QStringList({"Open", "Errors Only", "Command"}));
    // No row is current at this point, so there is no task the handler could be asked about.
    QVERIFY(!actions.at(1)->isEnabled());
    // A handler with a command id is listed through the command's action.
    Core::Command *command = Core::ActionManager::command("TaskWindowTest.Command");
    QVERIFY(command);
    QCOMPARE(actions.at(2), command->action());

    const Task warning = addTask(Task::Warning, "warning");
    const Task error = addTask(Task::Error, "error");
    // Row 0 is the warning and row 1 the error, in the order added. The action has to stay off for
    // the first and come on for the second.
    view()->setCurrentIndex(view()->model()->index(0, 0));
    QVERIFY(!actions.at(1)->isEnabled());
    view()->setCurrentIndex(view()->model()->index(1, 0));
    QVERIFY(actions.at(1)->isEnabled());
    // The action passes the current task on to its handler, so the id recorded is that of row 1.
    actions.at(1)->trigger();
    QCOMPARE(m_errorHandler.handled, QList<unsigned int>{error.taskId});
    Q_UNUSED(warning)
}

// The hub's showTask signal is what a click on a text mark leads to. The pane asks to be shown
// each time, with counts of 1, 2 and 3, even when the task has no row to select.
void tst_TaskWindow::markClickSelectsTask()
{
    addTask(Task::Error, "first");
    const Task second = addTask(Task::Error, "second", QString(), -1, buildsystemCategory);
    QSignalSpy shown(m_window.get(), &Core::IOutputPane::showPage);
    emit TaskHub::instance()->showTask(second.taskId);
    QCOMPARE(view()->currentIndex().row(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toInt(), 1);

    // Hidden by the filter: nothing current.
    TaskHub::instance()->categoryVisibilityChanged(buildsystemCategory, false);
    // Row 1 was current when its category was hidden, and an item view may then move to a
    // neighbouring row. After showTask no row may be current at all.
    emit TaskHub::instance()->showTask(second.taskId);
    QVERIFY(!view()->currentIndex().isValid());
    QCOMPARE(shown.count(), 2);

    // A task no longer listed selects none of its neighbours.
    const Task gone = addTask(Task::Error, "gone");
    // This task moves up into the row of the removed one, so a lookup that takes the place for the
    // task would select it.
    addTask(Task::Error, "after");
    TaskHub::removeTask(gone);
    emit TaskHub::instance()->showTask(gone.taskId);
    QVERIFY(!view()->currentIndex().isValid());
    QCOMPARE(shown.count(), 3);
}

// The list of m_openingHandler is the witness: it holds one id after the first call and must not
// grow with the later ones.
void tst_TaskWindow::openTaskOfClearedTaskDoesNothing()
{
    const QString a = m_dir.filePath("open.cpp");
    QFile file(a);
    // Opening for writing creates the file, so m_openingHandler accepts the task. When nothing is
    // opened later, the reason is that the task is gone, not its file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    const Task task = addTask(Task::Error, "opened", a, 1);
    TaskHub::openTaskInEditor(task.taskId);
    QCOMPARE(m_openingHandler.handled, QList<unsigned int>{task.taskId});
    TaskHub::clearTasks(compileCategory);
    TaskHub::openTaskInEditor(task.taskId);
    QCOMPARE(m_openingHandler.handled, QList<unsigned int>{task.taskId});
    QVERIFY(!view()->currentIndex().isValid());

    // Removed between two listed tasks: the next one is not opened instead.
    const Task removed = addTask(Task::Error, "removed", a, 2);
    addTask(Task::Error, "kept", a, 3);
    TaskHub::removeTask(removed);
    TaskHub::openTaskInEditor(removed.taskId);
    QCOMPARE(m_openingHandler.handled, QList<unsigned int>{task.taskId});
}

void tst_TaskWindow::categoriesMenu()
{
    QToolButton *button = buttonWithToolTip(m_window->toolBarWidgets(), "Filter by categories");
    QMenu *menu = button->menu();
    // The entries are filled in when aboutToShow fires. Invoking it by name does that without
    // popping up the menu.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QStringList names;
    for (QAction *action : menu->actions()) {
        names << action->text();
        QVERIFY(action->isChecked());
    }
    // This is not the order of registration: "Compile" was added first and is listed second.
    QCOMPARE(names, QStringList({"Build System", "Compile"}));

    addTask(Task::Error, "compile");
    // Entry 1 is "Compile"; unchecking it hides its only task.
    menu->actions().at(1)->trigger();
    QCOMPARE(view()->model()->rowCount(), 0);
    // The menu is filled again from the filter's state, so "Compile" has to come back unchecked.
    // Its second trigger shows the task again and leaves the filter as it was found.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!menu->actions().at(1)->isChecked());
    menu->actions().at(1)->trigger();
    QCOMPARE(view()->model()->rowCount(), 1);

    // The invalid id is no category to hide.
    auto filter = qobject_cast<TaskFilterModel *>(view()->model());
    QVERIFY(filter);
    TaskHub::instance()->categoryVisibilityChanged(Core::Id(), false);
    QCOMPARE(filter->filteredCategories(), QList<Core::Id>());
}

// Without an argument the counts cover all categories, so e1 and e2 make two errors. With a
// category they cover that one alone, where w1 is the only warning and e1 the only error.
void tst_TaskWindow::countsAndClear()
{
    addTask(Task::Error, "e1");
    addTask(Task::Warning, "w1", QString(), -1, buildsystemCategory);
    addTask(Task::Error, "e2", QString(), -1, buildsystemCategory);
    QCOMPARE(m_window->taskCount(), 3);
    QCOMPARE(m_window->errorTaskCount(), 2);
    QCOMPARE(m_window->warningTaskCount(buildsystemCategory), 1);
    QCOMPARE(m_window->errorTaskCount(compileCategory), 1);

    QSignalSpy cleared(m_window.get(), &TaskWindow::tasksCleared);
    m_window->clearContents();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(m_window->taskCount(), 0);
    QCOMPARE(view()->model()->rowCount(), 0);
}

// Adding, a new file name, a new line, removing, adding again and clearing each send one signal,
// which brings the running count to 6.
void tst_TaskWindow::tasksChangedOnEveryChange()
{
    QSignalSpy changed(m_window.get(), &TaskWindow::tasksChanged);
    const Task task = addTask(Task::Error, "changing", "/src/a.cpp", 3);
    QCOMPARE(changed.count(), 1);
    emit TaskHub::instance()->taskFileNameUpdated(task.taskId, "/src/b.cpp");
    QCOMPARE(changed.count(), 2);
    emit TaskHub::instance()->taskLineNumberUpdated(task.taskId, 5);
    QCOMPARE(changed.count(), 3);
    TaskHub::removeTask(task);
    QCOMPARE(changed.count(), 4);
    addTask(Task::Error, "cleared");
    TaskHub::clearTasks();
    QCOMPARE(changed.count(), 6);
}

// In an empty pane setFocus selects nothing, with rows but no current one it takes the first, and
// a row that is already current stays so.
void tst_TaskWindow::focusKeepsCurrentRow()
{
    m_window->setFocus();
    QVERIFY(!view()->currentIndex().isValid());
    addTask(Task::Error, "first");
    addTask(Task::Error, "second");
    m_window->setFocus();
    QCOMPARE(view()->currentIndex().row(), 0);
    view()->setCurrentIndex(view()->model()->index(1, 0));
    m_window->setFocus();
    QCOMPARE(view()->currentIndex().row(), 1);
}

// Last: the categories stay registered with the hub.
void tst_TaskWindow::equalCategoryNamesKeepTheLastOne()
{
    // A window of its own, so the filter set at the end does not stay behind in the shared one.
    TaskWindow local;
    TaskHub::addCategory("TaskWindowTest.First", "Twin");
    TaskHub::addCategory("TaskWindowTest.Second", "Twin");
    QMenu *menu = buttonWithToolTip(local.toolBarWidgets(), "Filter by categories")->menu();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    // The two equal names share one entry, and the categories registered before this window was
    // built are not listed.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QString("Twin"));

    // The one met last in the model's order of ids stands for both.
    auto localView = qobject_cast<QAbstractItemView *>(local.outputWidget(nullptr));
    auto filter = qobject_cast<TaskFilterModel *>(localView->model());
    QVERIFY(filter);
    Core::Id last;
    // There is no break after a match, so the variable ends on the later of the two ids.
    for (Core::Id id : filter->taskModel()->categoryIds()) {
        if (filter->taskModel()->categoryDisplayName(id) == "Twin")
            last = id;
    }
    // One trigger hides only the id that stands for the entry; the other "Twin" category is not
    // filtered.
    menu->actions().at(0)->trigger();
    QCOMPARE(filter->filteredCategories(), QList<Core::Id>{last});
}

// The include below brings in the meta-object code for the Q_OBJECT classes defined in this source
// file, which moc writes to a .moc file.
QTEST_MAIN(tst_TaskWindow)

#include "tst_taskwindow.moc"
