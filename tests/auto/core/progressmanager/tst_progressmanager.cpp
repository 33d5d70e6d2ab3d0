/*
 * Exercises the progress manager through its static entry points and checks the outcome on its
 * task list, summary bar and details view. A test builds the manager with createManager(), feeds
 * it hand-driven futures through addTask(), then finishes or cancels them and inspects the
 * widgets. Effects of direct calls are compared at once, while the end or progress of a future
 * arrives through the event loop and is waited for with the QTRY macros. PluginManager and ICore
 * live for the whole run; ActionManager and the progress manager are rebuilt for the tests, the
 * manager going first on teardown.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressbar.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/progressmanager/progressview.h>
#include <core/statusbarwidget.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/theme.h>

#include <QAction>
#include <QBoxLayout>
#include <QFutureInterface>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// A future driven by hand, as a worker thread would drive it.
class Task
{
public:
    // The start is reported in the constructor, so the future already counts as running when
    // addTask() hands it to the manager.
    Task() { m_fi.reportStarted(); }
    ~Task()
    {
        // Tests may leave a task running or may have called finish() themselves, so the end is
        // reported here just for the first case. Tasks are locals of a test and die before
        // cleanup() destroys the manager, which therefore still exists at this point.
        if (!m_fi.isFinished())
            m_fi.reportFinished();
    }
    QFuture<void> future() { return m_fi.future(); }
    void finish() { m_fi.reportFinished(); }
    void setProgress(int min, int max, int value)
    {
        // The range goes first so that the value is reported against the range it belongs to.
        m_fi.setProgressRange(min, max);
        m_fi.setProgressValue(value);
    }

private:
    QFutureInterface<void> m_fi;
};

// Qt Test runs the private slots in their declared order and feeds a test from the slot with the
// same name plus _data. init() and cleanup() wrap a single data row, not the whole function, so
// rows share no manager and no tasks.
class tst_ProgressManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void statusBarContainer();
    void cancelTasks_data();
    void cancelTasks();
    void allTasksFinishedAfterLastOfType();
    void closingCancelsEverythingSilently();
    void eviction_data();
    void eviction();
    void newTaskRemovesFinishedOfItsType();
    void removedTaskTakesOlderFinishedWithIt();
    void newTaskRemovesEndedNewestOfItsType_data();
    void newTaskRemovesEndedNewestOfItsType();
    void summaryProgress_data();
    void summaryProgress();
    void summaryHiddenWhenAllDone_data();
    void summaryHiddenWhenAllDone();
    void detailsPinned_data();
    void detailsPinned();
    void replacedStatusBarWidget();
    void statusBarClick_data();
    void statusBarClick();
    void hoverShowsDetails();

private:
    void createManager();
    // Without flags a finished task's widget fades and leaves the list by itself. Tests that need
    // the widget to stay pass KeepWhenFinished.
    FutureProgress *addTask(Task &task, const QString &type,
                            ProgressManager::ProgressFlags flags = {});

    // Declared first and thus destroyed last: the settings file lies in this directory and has to
    // outlast the objects below.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<ActionManager> m_actionManager;
    // Tests add and cancel through static ProgressManager functions and look at the result through
    // this object, which also exposes the widgets and the running task count.
    std::unique_ptr<ProgressManagerPrivate> m_manager;
};

void tst_ProgressManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The settings go to a file in the temporary directory, so a run neither reads nor changes the
    // settings of the user who starts it.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new ICore(nullptr));
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_ProgressManager::init()
{
    // Removes the whole "Progress" group. detailsPinned() leaves a pinned state behind, and a
    // manager created with it would hide the summary that other tests expect to see.
    ICore::settings()->remove("Progress");
    m_actionManager.reset(new ActionManager);
}

// Kept apart from init() because detailsPinned() has to write its setting before the manager
// exists.
void tst_ProgressManager::createManager()
{
    m_manager.reset(new ProgressManagerPrivate);
    m_manager->init();
}

void tst_ProgressManager::cleanup()
{
    // The manager goes before the ActionManager that holds its toggle command. After
    // statusBarContainer() the pointer is already empty and the reset does nothing. The check that
    // follows makes sure that the destructor cleared the static instance, so the next
    // createManager() starts from none.
    m_manager.reset();
    QVERIFY(!ProgressManager::instance());
    m_actionManager.reset();
}

void tst_ProgressManager::cleanupTestCase()
{
    m_core.reset();
    m_pluginManager.reset();
}

// The type string becomes the id that groups tasks: two calls with the same string are two tasks
// of one type. The returned widget belongs to the manager, and a later addTask() can delete it, so
// a test that looks at a widget after that needs a QPointer.
FutureProgress *tst_ProgressManager::addTask(Task &task, const QString &type,
                                             ProgressManager::ProgressFlags flags)
{
    return ProgressManager::addTask(task.future(), type + " task", Id::fromString(type), flags);
}

void tst_ProgressManager::statusBarContainer()
{
    createManager();
    StatusBarWidget *container = m_manager->statusBarContainer();
    QVERIFY(container);
    QCOMPARE(container->position(), 3);
    QCOMPARE(container->widget(), m_manager->statusBarWidget());
    // The container is found through the plugin manager's object pool, so being created is not
    // enough; it has to be registered there as well.
    QVERIFY(PluginManager::objectsOfType<StatusBarWidget>().contains(container));
    QCOMPARE(m_manager->summaryProgressBar()->sizeHint(), QSize(50, 19));
    QVERIFY(m_manager->summaryProgressBar()->minimumWidth() >= 70);
    QVERIFY(m_manager->statusBarWidget()->findChild<ToggleButton *>());
    QVERIFY(ActionManager::command("Vortane.ToggleProgressDetails"));

    // Destroying the manager must also take the container out of the pool, or the pool would go on
    // handing out a dangling pointer.
    m_manager.reset();
    QVERIFY(PluginManager::objectsOfType<StatusBarWidget>().isEmpty());
}

void tst_ProgressManager::cancelTasks_data()
{
    // The first column is the number of running tasks of the canceled type, the second the number
    // of allTasksFinished signals. The signal belongs to the type and not to the task, so two
    // running tasks still give one signal, and a type with nothing running gives none.
    QTest::addColumn<int>("runningOfType");
    QTest::addColumn<int>("emitted");

    QTest::newRow("no-running-task") << 0 << 0;
    QTest::newRow("one-running-task") << 1 << 1;
    QTest::newRow("two-running-tasks") << 2 << 1;
}

void tst_ProgressManager::cancelTasks()
{
    QFETCH(int, runningOfType);
    QFETCH(int, emitted);

    createManager();
    QSignalSpy finishedSpy(m_manager.get(), &ProgressManager::allTasksFinished);
    QSignalSpy startedSpy(m_manager.get(), &ProgressManager::taskStarted);
    std::vector<std::unique_ptr<Task>> tasks;
    for (int i = 0; i < runningOfType; ++i) {
        tasks.emplace_back(new Task);
        addTask(*tasks.back(), "Find.Task.Search");
    }
    // A task of another type shows that canceling stays within the given type: it must neither be
    // canceled nor leave the running count.
    Task other;
    addTask(other, "CppTools.Task.Index");
    // taskStarted comes once per added task, whatever its type: two searches and the index task
    // give three signals.
    QCOMPARE(startedSpy.count(), runningOfType + 1);
    QCOMPARE(startedSpy.last().at(0).value<Id>(), Id("CppTools.Task.Index"));

    ProgressManager::cancelTasks("Find.Task.Search");
    // Compared without waiting: cancelTasks() sends the signal before it returns, although no
    // worker has reported its end.
    QCOMPARE(finishedSpy.count(), emitted);
    if (emitted)
        QCOMPARE(finishedSpy.at(0).at(0).value<Id>(), Id("Find.Task.Search"));
    for (const auto &task : tasks)
        QVERIFY(task->future().isCanceled());
    QVERIFY(!other.future().isCanceled());
    // Canceled tasks leave the running count right away, so just the index task is left even
    // though the search futures are unfinished.
    QCOMPARE(m_manager->runningTaskCount(), 1);

    // The workers end later; their widgets show the cancellation, no second signal.
    for (const auto &task : tasks)
        task->finish();
    // The list keeps the order in which tasks were added. The searches therefore have the indexes
    // 0 to runningOfType - 1, and the index task comes last.
    QList<FutureProgress *> widgets = m_manager->taskList();
    QCOMPARE(widgets.size(), runningOfType + 1);
    for (int i = 0; i < runningOfType; ++i)
        QTRY_VERIFY(widgets.at(i)->hasError());
    QCOMPARE(finishedSpy.count(), emitted);
    // One canceled task is enough to put the summary bar into its error state; without any it
    // stays clear of it.
    QCOMPARE(m_manager->summaryProgressBar()->hasError(), runningOfType > 0);
}

void tst_ProgressManager::allTasksFinishedAfterLastOfType()
{
    createManager();
    QSignalSpy finishedSpy(m_manager.get(), &ProgressManager::allTasksFinished);
    Task first;
    Task second;
    addTask(first, "ProjectExplorer.Task.Build");
    addTask(second, "ProjectExplorer.Task.Build");

    first.finish();
    // Waiting for the count to drop proves that the manager has handled the first end. Without
    // this, the zero signals checked next would prove nothing, as the event might still be queued.
    QTRY_COMPARE(m_manager->runningTaskCount(), 1);
    QCOMPARE(finishedSpy.count(), 0);
    second.finish();
    QTRY_COMPARE(finishedSpy.count(), 1);
    QCOMPARE(finishedSpy.at(0).at(0).value<Id>(), Id("ProjectExplorer.Task.Build"));
}

// Closing differs from cancelTasks(): futures of all types are canceled and the running count
// drops to zero, but no allTasksFinished signal is sent.
void tst_ProgressManager::closingCancelsEverythingSilently()
{
    createManager();
    QSignalSpy finishedSpy(m_manager.get(), &ProgressManager::allTasksFinished);
    Task index;
    Task search;
    addTask(index, "CppTools.Task.Index");
    addTask(search, "Find.Task.Search");

    // The test emits the core's signal itself. The manager reacts within the emit, so the checks
    // below need no event loop.
    emit ICore::instance()->coreAboutToClose();
    QVERIFY(index.future().isCanceled());
    QVERIFY(search.future().isCanceled());
    QCOMPARE(m_manager->runningTaskCount(), 0);
    QCOMPARE(finishedSpy.count(), 0);
}

void tst_ProgressManager::eviction_data()
{
    // Ten widgets are in the list and an eleventh is added, which pushes one out. "types" gives
    // the ten types in order, "finished" the indexes of the tasks ended before, and "evicted" the
    // index of the widget that must go.
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<int>>("finished");
    QTest::addColumn<int>("evicted");

    QStringList distinct;
    for (int i = 0; i < 10; ++i)
        distinct << QString("Type.%1").arg(i);
    QStringList twoSearches = distinct;
    twoSearches[4] = "Find.Task.Search";
    twoSearches[7] = "Find.Task.Search";

    // Finished tasks go first, the oldest by place in the list and not by time of ending: 5 ends
    // before 3, yet 3 is evicted. With nothing finished, the older of two tasks of one type goes,
    // here 4 of 4 and 7. If all types differ as well, index 0 goes.
    QTest::newRow("oldest-finished") << distinct << QList<int>{5, 3} << 3;
    QTest::newRow("older-of-two-searches") << twoSearches << QList<int>() << 4;
    QTest::newRow("oldest-of-ten-types") << distinct << QList<int>() << 0;
}

void tst_ProgressManager::eviction()
{
    QFETCH(QStringList, types);
    QFETCH(QList<int>, finished);
    QFETCH(int, evicted);

    createManager();
    std::vector<std::unique_ptr<Task>> tasks;
    QList<FutureProgress *> widgets;
    for (const QString &type : types) {
        tasks.emplace_back(new Task);
        // KeepWhenFinished stops finished widgets from fading out on their own, which would make
        // room before the eleventh task arrives.
        widgets << addTask(*tasks.back(), type, ProgressManager::KeepWhenFinished);
    }
    for (int i : finished)
        tasks.at(i)->finish();
    QTRY_COMPARE(m_manager->runningTaskCount(), 10 - finished.size());

    // The list loses the victim at once, but the widget may be deleted later, hence the QPointer
    // and the waiting check. An evicted task that still runs keeps counting: with nothing finished
    // the count ends at 11, with two finished at 9.
    QPointer<FutureProgress> victim = widgets.at(evicted);
    Task eleventh;
    FutureProgress *newest = addTask(eleventh, "Type.New");

    QList<FutureProgress *> expected = widgets;
    expected.removeAt(evicted);
    expected << newest;
    QCOMPARE(m_manager->taskList(), expected);
    QTRY_VERIFY(!victim);
    // Running tasks lose only their widgets.
    QCOMPARE(m_manager->runningTaskCount(), 11 - finished.size());
}

void tst_ProgressManager::newTaskRemovesFinishedOfItsType()
{
    createManager();
    Task done;
    Task running;
    Task other;
    addTask(done, "Find.Task.Search", ProgressManager::KeepWhenFinished);
    FutureProgress *runningWidget = addTask(running, "Find.Task.Search");
    FutureProgress *otherWidget = addTask(other, "CppTools.Task.Index",
                                          ProgressManager::KeepWhenFinished);
    done.finish();
    other.finish();
    // The manager has to know of both ends before the next task is added, since it is the addition
    // that clears finished tasks.
    QTRY_COMPARE(m_manager->runningTaskCount(), 1);

    Task next;
    // Of the three older widgets just the first search goes. The second search is still running,
    // and the index task, though finished, has another type.
    FutureProgress *nextWidget = addTask(next, "Find.Task.Search");
    QCOMPARE(m_manager->taskList(),
             (QList<FutureProgress *>{runningWidget, otherWidget, nextWidget}));
}

// The list starts as oldest, middle, newest, other, with all but newest finished and kept. When
// newest is removed, the first finished task of its type goes along, which leaves middle and
// other: four widgets become two.
void tst_ProgressManager::removedTaskTakesOlderFinishedWithIt()
{
    createManager();
    Task oldest;
    Task middle;
    Task newest;
    Task other;
    addTask(oldest, "Find.Task.Search", ProgressManager::KeepWhenFinished);
    FutureProgress *middleWidget = addTask(middle, "Find.Task.Search",
                                           ProgressManager::KeepWhenFinished);
    addTask(newest, "Find.Task.Search");
    FutureProgress *otherWidget = addTask(other, "CppTools.Task.Index",
                                          ProgressManager::KeepWhenFinished);
    oldest.finish();
    middle.finish();
    other.finish();
    QTRY_COMPARE(m_manager->runningTaskCount(), 1);

    // The newest fades a second after it finishes and asks to be removed.
    newest.finish();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->taskList().size(), 2, 3000);
    QCOMPARE(m_manager->taskList(), (QList<FutureProgress *>{middleWidget, otherWidget}));
}

void tst_ProgressManager::newTaskRemovesEndedNewestOfItsType_data()
{
    QTest::addColumn<bool>("canceledStillRunning");

    QTest::newRow("finished") << false;
    // Canceled by type while the worker has not finished yet.
    QTest::newRow("canceled-unfinished") << true;
}

void tst_ProgressManager::newTaskRemovesEndedNewestOfItsType()
{
    QFETCH(bool, canceledStillRunning);

    createManager();
    Task ended;
    Task other;
    addTask(ended, "Find.Task.Search", ProgressManager::KeepWhenFinished);
    FutureProgress *otherWidget = addTask(other, "CppTools.Task.Index");
    if (canceledStillRunning) {
        // Canceling does not end the future; that takes finish(). The row shows that a canceled
        // task counts as ended when the next one of its type is added.
        ProgressManager::cancelTasks("Find.Task.Search");
        QVERIFY(!ended.future().isFinished());
    } else {
        ended.finish();
        // The index task keeps running throughout, so a count of one means that the search has
        // ended.
        QTRY_COMPARE(m_manager->runningTaskCount(), 1);
    }

    Task next;
    FutureProgress *nextWidget = addTask(next, "Find.Task.Search");
    QCOMPARE(m_manager->taskList(), (QList<FutureProgress *>{otherWidget, nextWidget}));
}

void tst_ProgressManager::summaryProgress_data()
{
    // A task adds 100 to the maximum and its own percentage to the value. 3 of 0..10 gives 30 and
    // 100 of 0..200 gives 50, together 80 of 200. The empty range 5..5 still adds 100 to the
    // maximum but nothing to the value. In 10..30 the value 15 is 5 of 20 steps, so 25.
    QTest::addColumn<QList<int>>("progress"); // min, max, value per task
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    QTest::newRow("one-task") << QList<int>{0, 10, 3} << 100 << 30;
    QTest::newRow("two-tasks") << QList<int>{0, 10, 3, 0, 200, 100} << 200 << 80;
    QTest::newRow("empty-range-adds-nothing")
        << QList<int>{0, 10, 3, 0, 200, 100, 5, 5, 5} << 300 << 80;
    QTest::newRow("offset-range") << QList<int>{10, 30, 15} << 100 << 25;
    // Progress counted in bytes of a large file, and a range wider than an int.
    QTest::newRow("large-range") << QList<int>{0, 1000000000, 500000000} << 100 << 50;
    // The span is 4000000000, beyond the largest 32-bit int of 2147483647, and the value lies
    // 3000000000 above the minimum, which gives 75. In the row before, the span fits, but
    // 500000000 times 100 does not, so the scaling needs a wider type too.
    QTest::newRow("wider-than-int")
        << QList<int>{-2000000000, 2000000000, 1000000000} << 100 << 75;
}

void tst_ProgressManager::summaryProgress()
{
    QFETCH(QList<int>, progress);
    QFETCH(int, maximum);
    QFETCH(int, value);

    createManager();
    std::vector<std::unique_ptr<Task>> tasks;
    // Three numbers describe one task. The index i goes into the type name, so the tasks have
    // distinct types (Type.0, Type.3, Type.6) and do not replace one another.
    for (int i = 0; i < progress.size(); i += 3) {
        tasks.emplace_back(new Task);
        addTask(*tasks.back(), QString("Type.%1").arg(i));
        tasks.back()->setProgress(progress.at(i), progress.at(i + 1), progress.at(i + 2));
    }
    ProgressBar *summary = m_manager->summaryProgressBar();
    // Progress reports come through the event loop, so the value is waited for before the range is
    // compared.
    QTRY_COMPARE(summary->value(), value);
    QCOMPARE(summary->minimum(), 0);
    QCOMPARE(summary->maximum(), maximum);
    QVERIFY(!summary->isFinished());
    QVERIFY(!m_manager->summaryProgressWidget()->isHidden());
}

void tst_ProgressManager::summaryHiddenWhenAllDone_data()
{
    QTest::addColumn<bool>("keepWhenFinished");
    QTest::addColumn<bool>("summaryVisible");

    // A fading task takes the summary with it when its widget is gone. A kept widget still waits
    // for the user, so the summary stays although nothing is running.
    QTest::newRow("fading") << false << false;
    QTest::newRow("waiting-for-input") << true << true;
}

void tst_ProgressManager::summaryHiddenWhenAllDone()
{
    QFETCH(bool, keepWhenFinished);
    QFETCH(bool, summaryVisible);

    createManager();
    Task task;
    addTask(task, "ProjectExplorer.Task.Build",
            keepWhenFinished ? ProgressManager::KeepWhenFinished : ProgressManager::ProgressFlags());
    // isHidden() asks about the widget itself. isVisible() would also need its parents on screen,
    // and this test does not show them.
    QVERIFY(!m_manager->summaryProgressWidget()->isHidden());
    task.finish();
    QTRY_COMPARE(m_manager->runningTaskCount(), 0);
    QVERIFY(m_manager->summaryProgressBar()->isFinished());
    // The fading case ends when the list is empty. The kept case has no event to wait for, so it
    // waits longer than the one second after which an unkept widget fades, to show that nothing
    // disappears.
    if (!keepWhenFinished)
        QTRY_VERIFY_WITH_TIMEOUT(m_manager->taskList().isEmpty(), 3000);
    else
        QTest::qWait(1300);
    QCOMPARE(!m_manager->summaryProgressWidget()->isHidden(), summaryVisible);
}

void tst_ProgressManager::detailsPinned_data()
{
    QTest::addColumn<bool>("pinned");

    QTest::newRow("pinned") << true;
    QTest::newRow("not-pinned") << false;
}

void tst_ProgressManager::detailsPinned()
{
    QFETCH(bool, pinned);

    // The manager takes up the setting when it is created, so it has to be written before that.
    ICore::settings()->setValue("Progress/DetailsPinned", pinned);
    createManager();
    QCOMPARE(m_manager->isPinned(), pinned);
    QCOMPARE(!m_manager->progressView()->isHidden(), pinned);
    Task task;
    addTask(task, "CppTools.Task.Index");
    // Summary and details view exclude each other: pinned shows the view and hides the summary,
    // not pinned the reverse.
    QCOMPARE(!m_manager->summaryProgressWidget()->isHidden(), !pinned);
    QCOMPARE(!m_manager->progressView()->isHidden(), pinned);

    auto toggle = m_manager->findChild<QAction *>();
    QVERIFY(toggle);
    QCOMPARE(toggle->text(), QString("Toggle Progress Details"));
    QCOMPARE(toggle->isChecked(), pinned);
    QCOMPARE(ActionManager::command("Vortane.ToggleProgressDetails")->defaultKeySequence(),
             QKeySequence("Alt+Shift+0"));
    // Toggling takes effect at once: the new state is stored in the settings, and view and summary
    // swap visibility.
    toggle->toggle();
    QCOMPARE(ICore::settings()->value("Progress/DetailsPinned").toBool(), !pinned);
    QCOMPARE(!m_manager->progressView()->isHidden(), !pinned);
    QCOMPARE(!m_manager->summaryProgressWidget()->isHidden(), pinned);
}

void tst_ProgressManager::replacedStatusBarWidget()
{
    createManager();
    Task older;
    Task newer;
    FutureProgress *olderWidget = addTask(older, "Type.A");
    FutureProgress *newerWidget = addTask(newer, "Type.B");

    // FutureProgress deletes a details widget when it is replaced, so the test watches the labels
    // through QPointers.
    QPointer<QLabel> olderDetails = new QLabel("older");
    olderWidget->setStatusBarWidget(olderDetails);
    QCOMPARE(m_manager->statusDetailsWidget(), olderDetails.data());
    auto summaryLayout = static_cast<QBoxLayout *>(m_manager->summaryProgressWidget()->layout());
    QCOMPARE(summaryLayout->indexOf(olderDetails), 0);

    // The newest task with a widget wins.
    QPointer<QLabel> newerDetails = new QLabel("newer");
    newerWidget->setStatusBarWidget(newerDetails);
    QCOMPARE(m_manager->statusDetailsWidget(), newerDetails.data());
    // The older label is hidden and taken out of the layout but not deleted, because its task
    // still holds it and the manager returns to it below.
    QVERIFY(olderDetails->isHidden());
    QCOMPARE(summaryLayout->indexOf(olderDetails), -1);

    // Replacing deletes the old widget; the manager must not keep using it.
    QPointer<QLabel> replacement = new QLabel("replacement");
    newerWidget->setStatusBarWidget(replacement);
    QVERIFY(!newerDetails);
    QCOMPARE(m_manager->statusDetailsWidget(), replacement.data());
    QCOMPARE(summaryLayout->indexOf(replacement), 0);

    // Clearing the newest task's widget makes the manager fall back to the next task that has one,
    // and the older label returns to the first place in the layout.
    newerWidget->setStatusBarWidget(nullptr);
    QVERIFY(!replacement);
    QCOMPARE(m_manager->statusDetailsWidget(), olderDetails.data());
    QCOMPARE(summaryLayout->indexOf(olderDetails), 0);
}

void tst_ProgressManager::statusBarClick_data()
{
    // Button and modifiers travel as int and are cast back in the test. The only row that expects
    // a click is the plain left button with a task present.
    QTest::addColumn<bool>("withTask");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clicks");

    QTest::newRow("left-button") << true << int(Qt::LeftButton) << int(Qt::NoModifier) << true;
    QTest::newRow("with-ctrl") << true << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
    QTest::newRow("right-button") << true << int(Qt::RightButton) << int(Qt::NoModifier) << false;
    QTest::newRow("no-task") << false << int(Qt::LeftButton) << int(Qt::NoModifier) << false;
}

void tst_ProgressManager::statusBarClick()
{
    QFETCH(bool, withTask);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, clicks);

    createManager();
    Task older;
    Task newer;
    QSignalSpy olderClicked(addTask(older, "Type.A"), &FutureProgress::clicked);
    FutureProgress *newerWidget = addTask(newer, "Type.B");
    QSignalSpy newerClicked(newerWidget, &FutureProgress::clicked);
    if (!withTask) {
        ProgressManager::cancelTasks("Type.A");
        ProgressManager::cancelTasks("Type.B");
        // Emitting removeMe makes the manager change its own list, so the loop runs over a local
        // copy. The signal is emitted by hand to avoid waiting for the widgets to fade.
        const QList<FutureProgress *> widgets = m_manager->taskList();
        for (FutureProgress *widget : widgets)
            emit widget->removeMe();
        QVERIFY(m_manager->taskList().isEmpty());
    }

    QWidget *statusBarWidget = m_manager->statusBarWidget();
    statusBarWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(statusBarWidget));
    QTest::mouseClick(statusBarWidget, Qt::MouseButton(button),
                      Qt::KeyboardModifiers(modifiers), QPoint(2, 2));
    // Leaves time for a click that is passed on late; a count of zero taken straight away would
    // say little.
    QTest::qWait(50);
    // No task has a details widget yet, so the click goes to the newest task.
    QCOMPARE(newerClicked.count(), clicks ? 1 : 0);
    QCOMPARE(olderClicked.count(), 0);

    if (!clicks)
        return;
    // The task that supplied the status details comes first.
    m_manager->taskList().first()->setStatusBarWidget(new QLabel("details"));
    // The older task now supplies the details and gets the click; the count of the newer one stays
    // at the 1 from the first click.
    QTest::mouseClick(statusBarWidget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTRY_COMPARE(olderClicked.count(), 1);
    QCOMPARE(newerClicked.count(), 1);
}

void tst_ProgressManager::hoverShowsDetails()
{
    createManager();
    Task task;
    addTask(task, "Find.Task.Search");
    QWidget *statusBarWidget = m_manager->statusBarWidget();
    ProgressView *view = m_manager->progressView();
    QVERIFY(view->isHidden());

    // Enter and leave are sent as events instead of moving the real pointer. sendEvent() delivers
    // them before it returns, so the view must already be open on the next line.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(statusBarWidget, &enter);
    QVERIFY(!view->isHidden());

    // The mouse travels from the status bar into the view: it stays open.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(statusBarWidget, &leave);
    QEvent enterView(QEvent::Enter);
    QCoreApplication::sendEvent(view, &enterView);
    // Hiding after a leave may be delayed, so the test waits to show that entering the view has
    // called it off. The last check waits for the same reason.
    QTest::qWait(400);
    QVERIFY(!view->isHidden());

    QEvent leaveView(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leaveView);
    QTRY_VERIFY(view->isHidden());
}

// The macro provides main() with an application object, which the widgets need. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ProgressManager)

#include "tst_progressmanager.moc"
