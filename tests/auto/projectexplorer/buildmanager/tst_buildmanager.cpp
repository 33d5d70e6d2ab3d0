/*
 * Queues build steps in BuildManager and checks the order of the output lines, the signals sent
 * and the issues that reach the task pane. Most tests use ScriptedStep, whose outcome they set
 * beforehand; two others run real processes through make and a shell. The manager is reached
 * through static calls and m_env is built once, so their state outlasts a test: init() makes new
 * projects P and Q and new spies for each row, and cleanup() cancels what still runs before the
 * projects go. A test usually starts a build, then calls waitForBuildEnd(), which runs the event
 * loop until the output is complete.
 */
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/compileoutputwindow.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/showoutputtaskhandler.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchainkitinformation.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/buildqueueenvironment.h>
#include <testlib/requiretool.h>
#include <testlib/rerunself.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// A step whose init, result and end the test decides. On the GUI thread it
// ends from the event loop, unless it hangs until it is ended or canceled.
class ScriptedStep : public BuildStep
{
public:
    // The step puts itself at the end of the list, so steps run in the order they are constructed
    // and a bare new is enough to queue one.
    ScriptedStep(BuildStepList *bsl, const QString &name, bool guiThread = true)
        : BuildStep(bsl, Core::Id("Test.ScriptedStep")), m_guiThread(guiThread)
    {
        setDefaultDisplayName(name);
        bsl->insertStep(bsl->count(), this);
    }

    // A refusal prints its own line first, which lets a test see that the step's output comes
    // before the manager's error text.
    bool init() override
    {
        ++inits;
        if (!initResult)
            emit addOutput("init of " + displayName() + " failed\n", ErrorOutput, DontAppendNewline);
        return initResult;
    }

    // A worker step is over when run() returns and sends no finished(). A GUI step only starts
    // here: it is over when end() emits finished(), and until then the manager counts it as
    // running.
    void run(QFutureInterface<bool> &fi) override
    {
        ++runs;
        if (!m_guiThread) {
            emit addOutput(displayName() + " ran\n", NormalOutput, DontAppendNewline);
            if (reportsResult)
                fi.reportResult(result);
            return;
        }
        // Copies of a QFutureInterface share one state, so a result reported later through m_fi
        // reaches the future the manager holds.
        m_fi = fi;
        // Even a zero timer fires only from the event loop, so run() and the call that started the
        // build return first. That leaves a test time to look at a build in progress. With the
        // step as context, the call is dropped if the step is destroyed before.
        if (!hangs)
            QTimer::singleShot(0, this, [this] { end(result, displayName() + " ran\n"); });
    }

    void cancel() override
    {
        // The delay makes the end arrive after cancel() has returned, so the manager has to wait
        // for it.
        QTimer::singleShot(20, this, [this] {
            end(false, "The process \"sleep\" was ended forcefully.\n");
        });
    }

    bool runInGuiThread() const override { return m_guiThread; }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }

    // Ends a GUI step, either from the timers above or called by a test on a step that hangs. The
    // line and the result must go out before finished(), since that signal moves the queue on and
    // the result decides whether the next step runs.
    void end(bool ok, const QString &line)
    {
        emit addOutput(line, NormalOutput, DontAppendNewline);
        if (reportsResult)
            m_fi.reportResult(ok);
        emit finished();
    }

    bool initResult = true;
    bool result = true;
    // When set, run() starts no timer and the step stays busy.
    bool hangs = false;
    // When false the future ends empty, which the manager takes as a failure whatever the value of
    // result.
    bool reportsResult = true;
    // Counted apart from runs, because all steps are initialized before the first one runs.
    int inits = 0;
    int runs = 0;

private:
    const bool m_guiThread;
    QFutureInterface<bool> m_fi;
};

// Lists the project names from a buildStateChanged spy in the order sent. The projects must still
// exist, as their names are read only now.
QStringList projectsOf(const QSignalSpy &spy)
{
    QStringList names;
    for (const QList<QVariant> &arguments : spy)
        names << arguments.at(0).value<Project *>()->displayName();
    return names;
}

} // namespace

class tst_BuildManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsRunInOrderWithProjectLines();
    void emptyQueueFinishesAtOnce();
    void disabledStepIsSkipped();
    void initFailureQueuesNothing();
    void failingStepDropsTheRest_data();
    void failingStepDropsTheRest();
    void cancelEndsWithCancelMessageThenElapsedTime();
    void appendingToRunningBuildKeepsOutput();
    void removingOtherProjectKeepsBuild();
    void taskPositionIsKnownBeforeTheHubAnnouncesIt();
    void buildFromIdleClearsOnlyBuildCategories();
    void showCompilerOutputSetting_data();
    void showCompilerOutputSetting();
    void elapsedTimeText_data();
    void elapsedTimeText();
    void timesReadTheSameInEveryLocale();
    void stepPercent_data();
    void stepPercent();
    void settingsRecord_data();
    void settingsRecord();
    void makeBuildReportsIssues_data();
    void makeBuildReportsIssues();
    void cancelKillsProcessThatIgnoresTerm();

private:
    QStringList waitForBuildEnd();

    QTemporaryDir m_dir;
    // Declared after m_dir and before the projects. Members are destroyed in reverse order, so the
    // projects go before the kit they use, and the folder goes last.
    std::unique_ptr<TestLib::BuildQueueEnvironment> m_env;
    std::unique_ptr<TestLib::BuildProject> m_p;
    std::unique_ptr<TestLib::BuildProject> m_q;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_stateChanged;
};

void tst_BuildManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Lets the spies record the Project pointer that projectsOf() reads back.
    qRegisterMetaType<Project *>();
    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // Each call swallows one message, and an expected message that never comes fails the test, so
    // the number of calls has to match.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_env = std::make_unique<TestLib::BuildQueueEnvironment>(m_dir.path());
}

void tst_BuildManager::init()
{
    m_p = std::make_unique<TestLib::BuildProject>("P", m_env->kit);
    m_q = std::make_unique<TestLib::BuildProject>("Q", m_env->kit);
    // New spies start from zero, which matters because waitForBuildEnd() waits for a count of
    // exactly one.
    m_finished = std::make_unique<QSignalSpy>(BuildManager::instance(),
                                              &BuildManager::buildQueueFinished);
    m_stateChanged = std::make_unique<QSignalSpy>(BuildManager::instance(),
                                                  &BuildManager::buildStateChanged);
}

void tst_BuildManager::cleanup()
{
    // A check that failed halfway may leave a step running, so the queue is emptied before the
    // projects that own the steps are deleted.
    BuildManager::cancel();
    // Lets the elapsed time of a canceled build arrive before the next test.
    QTest::qWait(0);
    m_p.reset();
    m_q.reset();
}

// The output once the queue ended and the elapsed time was printed.
QStringList tst_BuildManager::waitForBuildEnd()
{
    // On failure the QTRY macros execute a plain return, which a function with a return value does
    // not allow. The lambdas give them a void function to leave: the failure is recorded, yet the
    // output is still returned to the caller. The second wait is needed because the elapsed time
    // is printed only after buildQueueFinished.
    [&] { QTRY_COMPARE(m_finished->count(), 1); }();
    [&] { QTRY_VERIFY(m_env->outputLines().last().startsWith("T: Elapsed time: ")); }();
    return m_env->outputLines();
}

void tst_BuildManager::listsRunInOrderWithProjectLines()
{
    new ScriptedStep(m_p->stepList, "a");
    new ScriptedStep(m_p->stepList, "b");
    new ScriptedStep(m_q->stepList, "c");

    QVERIFY(BuildManager::buildLists({m_p->stepList, m_q->stepList}, {"Build", "Build"},
                                     {"Preamble\n"}));
    QVERIFY(BuildManager::isBuilding());
    // The step of Q is still waiting behind those of P, but a project, target or step counts as
    // building from the moment it is queued.
    QVERIFY(BuildManager::isBuilding(m_q->project.get()));
    QVERIFY(BuildManager::isBuilding(m_q->target));
    QVERIFY(BuildManager::isBuilding(m_q->stepList->at(0)));

    // The time is rounded to whole seconds, so 00:00 holds as long as the build takes less than
    // half a second.
    QCOMPARE(waitForBuildEnd(), QStringList({"T: Preamble",
                                             "T: Running steps for project P...",
                                             "a ran",
                                             "b ran",
                                             "T: Running steps for project Q...",
                                             "c ran",
                                             "T: Elapsed time: 00:00."}));
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    // A project is announced once when it turns busy and once when it turns idle. Both are queued
    // before any step ends, hence P, Q, P, Q; announcing Q only when its first step starts would
    // give P, P, Q, Q.
    QCOMPARE(projectsOf(*m_stateChanged), QStringList({"P", "Q", "P", "Q"}));
    QVERIFY(!BuildManager::isBuilding());
    QVERIFY(!BuildManager::isBuilding(m_p->project.get()));
    QVERIFY(!BuildManager::isBuilding(m_p->configuration));
}

void tst_BuildManager::emptyQueueFinishesAtOnce()
{
    // Leaves text in the pane to show that even a build without steps clears it.
    m_env->outputPane->appendText("old\n", BuildStep::NormalOutput);
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    // No event loop has run since buildList(), so the signal must have come from within that call.
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QVERIFY(!BuildManager::isBuilding());
    // Gives an elapsed time line the chance to arrive; the single empty line below proves that
    // none does.
    QTest::qWait(10);
    QCOMPARE(m_env->outputLines(), QStringList{QString()});
}

void tst_BuildManager::disabledStepIsSkipped()
{
    auto a = new ScriptedStep(m_p->stepList, "a");
    a->setEnabled(false);
    new ScriptedStep(m_p->stepList, "b");

    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    QCOMPARE(waitForBuildEnd(), QStringList({"T: Running steps for project P...",
                                             "T: Skipping disabled step a.",
                                             "b ran",
                                             "T: Elapsed time: 00:00."}));
    // The step is passed over before init(), not just before run(), and it does not make the build
    // fail.
    QCOMPARE(a->inits, 0);
    QCOMPARE(a->runs, 0);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
}

void tst_BuildManager::initFailureQueuesNothing()
{
    auto a = new ScriptedStep(m_p->stepList, "a");
    auto b = new ScriptedStep(m_p->stepList, "b");
    auto c = new ScriptedStep(m_p->stepList, "c");
    // The steps are asked in order: a agrees, b refuses, c is never asked. Nothing runs, not even
    // a.
    b->initResult = false;
    QSignalSpy shown(m_env->outputPane, &Core::IOutputPane::showPage);

    QVERIFY(!BuildManager::buildList(m_p->stepList, "Build"));
    QVERIFY(!BuildManager::isBuilding());
    QVERIFY(!BuildManager::isBuilding(m_p->project.get()));
    QCOMPARE(m_stateChanged->count(), 0);
    // The pane is brought up once so that the reason for the refusal is visible.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 0);
    QTest::qWait(10);
    // The queue never started, so it does not finish either: there is no signal, and the output
    // has neither a "Running steps" nor an elapsed time line.
    QCOMPARE(m_finished->count(), 0);
    QCOMPARE(a->inits, 1);
    QCOMPARE(c->inits, 0);
    QCOMPARE(a->runs, 0);
    QCOMPARE(m_env->outputLines(), QStringList({"init of b failed",
                                                "Error while building/deploying project P (kit: "
                                                "Test Kit)",
                                                "When executing step \"b\""}));

    // The failed request left no connection behind: a later build of the
    // same steps prints their output once.
    b->initResult = true;
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    const QStringList lines = waitForBuildEnd();
    QCOMPARE(lines.count("a ran"), 1);
    QCOMPARE(lines.count("b ran"), 1);
}

void tst_BuildManager::failingStepDropsTheRest_data()
{
    QTest::addColumn<bool>("guiThread");
    QTest::addColumn<bool>("reportsResult");
    QTest::newRow("gui-thread") << true << true;
    QTest::newRow("worker-thread") << false << true;
    // A step that ends without a result failed.
    QTest::newRow("gui-thread-no-result") << true << false;
    QTest::newRow("worker-thread-no-result") << false << false;
}

void tst_BuildManager::failingStepDropsTheRest()
{
    QFETCH(bool, guiThread);
    QFETCH(bool, reportsResult);
    new ScriptedStep(m_p->stepList, "a", guiThread);
    auto b = new ScriptedStep(m_p->stepList, "b", guiThread);
    auto c = new ScriptedStep(m_p->stepList, "c", guiThread);
    b->result = false;
    b->reportsResult = reportsResult;
    // Without a report the value must not matter, so it is set to success here. The failure can
    // then come only from the missing report.
    if (!reportsResult)
        b->result = true;

    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    QCOMPARE(waitForBuildEnd(), QStringList({"T: Running steps for project P...",
                                             "a ran",
                                             "b ran",
                                             "Error while building/deploying project P (kit: "
                                             "Test Kit)",
                                             "When executing step \"b\"",
                                             "T: Elapsed time: 00:00."}));
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);
    // c passed init() along with the others and is dropped from the queue before its turn.
    QCOMPARE(c->runs, 0);
    // One change to busy and one to idle, although c left the queue without running.
    QCOMPARE(projectsOf(*m_stateChanged), QStringList({"P", "P"}));
    QVERIFY(!BuildManager::isBuilding(m_p->project.get()));
    QVERIFY(!BuildManager::isBuilding(c));
}

void tst_BuildManager::cancelEndsWithCancelMessageThenElapsedTime()
{
    auto a = new ScriptedStep(m_p->stepList, "a");
    auto b = new ScriptedStep(m_p->stepList, "b");
    a->hangs = true;
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    // A GUI step is started within buildList(), so a is already hanging when the build is
    // canceled.
    QCOMPARE(a->runs, 1);

    // Blocks until the step has ended, here about 20 ms later when the timer in
    // ScriptedStep::cancel() fires.
    BuildManager::cancel();
    // Back from cancel() the manager is idle.
    QVERIFY(!BuildManager::isBuilding());
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);
    QCOMPARE(waitForBuildEnd(), QStringList({"T: Running steps for project P...",
                                             "The process \"sleep\" was ended forcefully.",
                                             "T: Canceled build/deployment.",
                                             "T: Elapsed time: 00:00."}));
    QCOMPARE(b->runs, 0);
}

void tst_BuildManager::appendingToRunningBuildKeepsOutput()
{
    auto a = new ScriptedStep(m_p->stepList, "a");
    a->hangs = true;
    new ScriptedStep(m_p->stepList, "b");
    new ScriptedStep(m_q->stepList, "c");
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    // The queue is busy, so this request joins it: the earlier output stays and the preamble is
    // dropped, as it is printed only for a build that starts from idle.
    QVERIFY(BuildManager::buildLists({m_q->stepList}, {"Build"}, {"Not printed\n"}));

    a->end(true, "a ended\n");
    QCOMPARE(waitForBuildEnd(), QStringList({"T: Running steps for project P...",
                                             "a ended",
                                             "b ran",
                                             "T: Running steps for project Q...",
                                             "c ran",
                                             "T: Elapsed time: 00:00."}));
    // The two requests share one queue and so end with one signal, which waitForBuildEnd() has
    // already checked.
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
}

void tst_BuildManager::removingOtherProjectKeepsBuild()
{
    auto a = new ScriptedStep(m_p->stepList, "a");
    a->hangs = true;
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));

    // Nothing of Q is queued, so its removal must leave the hanging step of P alone.
    BuildManager::aboutToRemoveProject(m_q->project.get());
    QVERIFY(BuildManager::isBuilding(m_p->project.get()));
    QCOMPARE(m_finished->count(), 0);

    // Removing the project that is being built cancels the build, and the manager is idle when the
    // call returns.
    BuildManager::aboutToRemoveProject(m_p->project.get());
    QVERIFY(!BuildManager::isBuilding());
    QCOMPARE(m_finished->count(), 1);
}

// A step reports an issue before it prints the line that caused it; the
// output pane knows the lines by the time any view hears of the issue.
void tst_BuildManager::taskPositionIsKnownBeforeTheHubAnnouncesIt()
{
    class IssueStep : public ScriptedStep
    {
    public:
        using ScriptedStep::ScriptedStep;
        // Does everything inside the call, finished() included, and uses fi directly instead of
        // m_fi.
        void run(QFutureInterface<bool> &fi) override
        {
            emit addOutput("first\n", NormalOutput, DontAppendNewline);
            // Sent between the two lines: the position has to land on the line printed after it,
            // not on "first".
            emit addTask(task, 1, 0);
            emit addOutput("a.cpp:3: warning: unused variable\n", ErrorOutput, DontAppendNewline);
            fi.reportResult(true);
            emit finished();
        }
        // A member, so that the test can ask about the same task once the build is over.
        Task task{Task::Warning, "unused variable", Utils::FileName::fromString("a.cpp"), 3,
                  "Task.Category.Compile"};
    };
    auto step = new IssueStep(m_p->stepList, "a");
    // The handler comes from the plugin manager's object pool; value(0) gives null if none is
    // registered.
    auto handler = ExtensionSystem::PluginManager::objectsOfType<Internal::ShowOutputTaskHandler>()
                       .value(0);
    QVERIFY(handler);
    QList<bool> knownOnArrival;
    // The handler uses this function's locals: a failed check returning
    // early takes the connection with it.
    auto context = std::make_unique<QObject>();
    connect(TaskHub::instance(), &TaskHub::taskAdded, context.get(), [&](const Task &task) {
        knownOnArrival << handler->canHandle(task);
    });

    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    waitForBuildEnd();
    context.reset();
    // Comparing the whole list also catches an issue that is announced twice or not at all.
    QCOMPARE(knownOnArrival, QList<bool>{true});
    QCOMPARE(m_env->taskPane->warningTaskCount("Task.Category.Compile"), 1);

    m_env->outputPane->showPositionOf(step->task);
    QCOMPARE(m_env->outputView()->textCursor().selectedText(),
             QString("a.cpp:3: warning: unused variable"));

    // A new build from idle forgets the old links.
    QVERIFY(BuildManager::buildList(m_q->stepList, "Build"));
    // Q has no steps, but starting from idle is enough to clear both the links and the old issues.
    QVERIFY(!handler->canHandle(step->task));
    QCOMPARE(m_env->taskPane->taskCount("Task.Category.Compile"), 0);
}

void tst_BuildManager::buildFromIdleClearsOnlyBuildCategories()
{
    // The first three categories belong to the build and are emptied; the last one is foreign and
    // keeps its task. The counts below follow this order.
    const QStringList categories = {"Task.Category.Compile", "Task.Category.Buildsystem",
                                    "Task.Category.Deploy", "Test.Other"};
    TaskHub::addCategory("Test.Other", "Other");
    for (const QString &category : categories) {
        TaskHub::addTask(Task(Task::Error, "old", Utils::FileName::fromString("a.cpp"), 1,
                              Core::Id::fromString(category)));
    }
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    QList<int> counts;
    for (const QString &category : categories)
        counts << m_env->taskPane->taskCount(Core::Id::fromString(category));
    QCOMPARE(counts, QList<int>({0, 0, 0, 1}));
    // The hub is shared by all tests, so the surviving task is removed by hand.
    TaskHub::clearTasks("Test.Other");
}

void tst_BuildManager::showCompilerOutputSetting_data()
{
    QTest::addColumn<bool>("show");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void tst_BuildManager::showCompilerOutputSetting()
{
    QFETCH(bool, show);
    ProjectExplorerPlugin plugin;
    Internal::ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    // Each row counts on the default, since the number of signals below depends on whether the
    // value really changes.
    QCOMPARE(settings.showCompilerOutput, false);
    settings.showCompilerOutput = show;
    QSignalSpy changed(&plugin, &ProjectExplorerPlugin::settingsChanged);
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    // Setting an equal record is silent, so the "off" row expects no signal.
    QCOMPARE(changed.count(), show ? 1 : 0);

    new ScriptedStep(m_p->stepList, "a");
    QSignalSpy shown(m_env->outputPane, &Core::IOutputPane::showPage);
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    // Read before waiting, because the setting brings the pane up when the build starts, not when
    // it ends.
    QCOMPARE(shown.count(), show ? 1 : 0);
    waitForBuildEnd();
}

void tst_BuildManager::elapsedTimeText_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "00:00";
    // Rounding goes to the nearest second: 59.4 s becomes 00:59, while 3599.6 s in the row after
    // next becomes 3600 s and gains an hour field.
    QTest::newRow("rounds-down") << qint64(59400) << "00:59";
    QTest::newRow("minute") << qint64(65000) << "01:05";
    QTest::newRow("rounds-up-to-hour") << qint64(3599600) << "1:00:00";
    QTest::newRow("hours") << qint64(3723000) << "1:02:03";
    // 86465000 ms is a day of 86400000 ms plus 65 s, and the whole day is dropped.
    QTest::newRow("wraps-after-a-day") << qint64(86465000) << "01:05";
    // The factor is a qint64 because 30 days in milliseconds, 2592000000, do not fit into an int.
    QTest::newRow("wraps-after-a-month") << qint64(30) * 86400000 + 65000 << "01:05";
}

void tst_BuildManager::elapsedTimeText()
{
    QFETCH(qint64, msecs);
    QFETCH(QString, text);
    QCOMPARE(Internal::elapsedTimeText(msecs), text);
}

void tst_BuildManager::stepPercent_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << 5 << 0 << 10 << 50;
    // A range of zero width gives 0 instead of dividing by zero.
    QTest::newRow("empty-range") << 3 << 3 << 3 << 0;
    // The minimum is taken off both numbers: (15 - 10) * 100 / (20 - 10) = 50.
    QTest::newRow("offset") << 15 << 10 << 20 << 50;
    // A step counting bytes of a large file.
    QTest::newRow("value-times-100-beyond-int") << 500000000 << 0 << 1000000000 << 50;
    // The width alone, 4000000000, is too large for an int, so the subtraction has to be done in a
    // wider type as well.
    QTest::newRow("range-beyond-int") << 0 << -2000000000 << 2000000000 << 50;
}

void tst_BuildManager::stepPercent()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, percent);
    QCOMPARE(Internal::stepPercent(value, minimum, maximum), percent);
}

// The system locale is read once at start, so the cases run again in a child
// whose locale writes other digits.
void tst_BuildManager::timesReadTheSameInEveryLocale()
{
    const QByteArray locale = "ar_EG.UTF-8";
    // Keeps the child, or a run started in this locale, from starting yet another child.
    if (qgetenv("LC_ALL") == locale)
        QSKIP("Already the child.");
    // One function checks the text directly, the other checks it in the output of a build. The
    // names must match the test slots, and the child's output becomes the message if it fails.
    const TestLib::SelfRun run = TestLib::rerunSelf(
            {"elapsedTimeText", "listsRunInOrderWithProjectLines"}, "LC_ALL", locale);
    QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
}

void tst_BuildManager::settingsRecord_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("showCompilerOutput");
    QTest::addColumn<bool>("wrapAppOutput");
    QTest::addColumn<bool>("useJom");
    QTest::newRow("defaults") << QVariantMap() << false << true << true;
    // Each value is the opposite of its default, so a key that is not read shows up as a wrong
    // field.
    QTest::newRow("stored") << QVariantMap{{"ProjectExplorer/Settings/ShowCompilerOutput", true},
                                           {"ProjectExplorer/Settings/WrapAppOutput", false},
                                           {"ProjectExplorer/Settings/UseJom", false}}
                            << true << false << false;
}

void tst_BuildManager::settingsRecord()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, showCompilerOutput);
    QFETCH(bool, wrapAppOutput);
    QFETCH(bool, useJom);
    // The file is named after the row, so "defaults" never sees the keys that "stored" has
    // written.
    QSettings settings(m_dir.filePath(QString("%1.ini").arg(QTest::currentDataTag())),
                       QSettings::IniFormat);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());

    const Internal::ProjectExplorerSettings read = Internal::readProjectExplorerSettings(&settings);
    QCOMPARE(read.showCompilerOutput, showCompilerOutput);
    QCOMPARE(read.wrapAppOutput, wrapAppOutput);
    QCOMPARE(read.useJom, useJom);

    // Written and read again, the record stays the same.
    QSettings other(m_dir.filePath(QString("%1-copy.ini").arg(QTest::currentDataTag())),
                    QSettings::IniFormat);
    Internal::writeProjectExplorerSettings(read, &other);
    QVERIFY(Internal::readProjectExplorerSettings(&other) == read);
    // Holds in the "defaults" row too: settings that still have their default value are written as
    // well.
    QCOMPARE(other.allKeys().size(), 15);
}

void tst_BuildManager::makeBuildReportsIssues_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::newRow("g++") << "/usr/bin/g++";
    QTest::newRow("clang++") << "/usr/bin/clang++";
}

// The fixture's make descends into sub/, where bad.cpp has a warning and an
// error; the kit's parsers turn them into issues on the absolute file.
void tst_BuildManager::makeBuildReportsIssues()
{
    QFETCH(QString, compiler);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/make"), "make");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists(compiler), qPrintable(compiler));
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    // The temporary path may lead through a symbolic link. Issues are matched by their full path
    // below, so the resolved form is used throughout.
    const QString root = QFileInfo(tree.path()).canonicalFilePath();
    QVERIFY(TestLib::copyFolder(DATA_DIR "/build-errors", root));
    const QString badFile = root + "/sub/bad.cpp";
    // The project knows the file, which the compiler names relative to sub/.
    TestLib::BuildProject project("P", m_env->kit, {root + "/Makefile", badFile});
    TestLib::useCompiler(m_env->kit, compiler);
    TestLib::addProcessStep(project.stepList, "make", "CXX=" + QFileInfo(compiler).fileName(),
                            root);

    QList<Task> tasks;
    // Its destruction ends the connection, so the lambda cannot touch the local list of tasks
    // after the test has left.
    auto context = std::make_unique<QObject>();
    connect(TaskHub::instance(), &TaskHub::taskAdded, context.get(),
            [&tasks](const Task &task) { tasks << task; });
    QVERIFY(BuildManager::buildList(project.stepList, "Build"));
    const QStringList lines = waitForBuildEnd();
    context.reset();
    // The kit is shared with the other tests, so the compiler is taken off again before the
    // results are checked.
    ToolChainKitInformation::setToolChain(m_env->kit, nullptr);
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);

    // In order, with the compiler's lines between start and exit.
    const QStringList expected{"T: Running steps for project P...",
                               "T: Starting: \"/usr/bin/make\" CXX=",
                               "bad.cpp:3:9: warning: unused variable",
                               "bad.cpp:9:12: error: ",
                               "T: The process \"/usr/bin/make\" exited with code 2.",
                               "Error while building/deploying project P (kit: Test Kit)",
                               "When executing step \"",
                               "T: Elapsed time: 00:0"};
    // Looks for each start at or after the line of the one before and passes over what the tools
    // print in between. The index stays on a matched line, which works because no entry is the
    // beginning of another. The positions 3:9 and 9:12 follow the layout of bad.cpp: code moved
    // there means new numbers here.
    int at = 0;
    for (const QString &start : expected) {
        while (at < lines.size() && !lines.at(at).startsWith(start))
            ++at;
        QVERIFY2(at < lines.size(), qPrintable(start + "\n---\n" + lines.join('\n')));
    }
    // The elapsed time must be the very last line, with nothing after it.
    QCOMPARE(at, lines.size() - 1);

    Task error;
    Task warning;
    // Other issues of the build are ignored. A Task stays null until a match is assigned, which
    // the check after the loop uses.
    for (const Task &task : qAsConst(tasks)) {
        if (task.type == Task::Error && task.file.toString() == badFile && task.line == 9)
            error = task;
        if (task.type == Task::Warning && task.file.toString() == badFile && task.line == 3)
            warning = task;
    }
    QVERIFY2(!error.isNull() && !warning.isNull(), qPrintable(lines.join('\n')));

    // A click on the error's output opens the error.
    QVERIFY(m_env->outputPane->knowsPositionOf(error));
    m_env->outputPane->showPositionOf(error);
    QPlainTextEdit *view = m_env->outputView();
    // The click needs real coordinates, so the view gets a size and must be on screen first.
    view->resize(800, 400);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTextCursor first = view->textCursor();
    // showPositionOf() left the text selected. Moving to the start drops the selection and makes
    // cursorRect() refer to the beginning of the error line.
    first.setPosition(first.selectionStart());
    view->setTextCursor(first);
    // Scrolls the line into the viewport, as a click outside it would hit nothing.
    view->centerCursor();
    QVERIFY(first.block().text().contains("error"));
    QSignalSpy opened(TaskHub::instance(), &TaskHub::openTask);
    // The small shift to the right moves the click from the left edge of the first character onto
    // it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->cursorRect(first).center() + QPoint(4, 0));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toUInt(), error.taskId);
}

// The polite stop is ignored; the step kills the process a few seconds
// later, and cancel() returns only then.
void tst_BuildManager::cancelKillsProcessThatIgnoresTerm()
{
    // The empty trap makes the shell ignore TERM, and the sleep that replaces it through exec
    // inherits that.
    TestLib::addProcessStep(m_p->stepList, "/bin/sh",
                            "-c 'trap \"\" TERM; echo trapped; exec sleep 30'", m_dir.path());
    QVERIFY(BuildManager::buildList(m_p->stepList, "Build"));
    // "trapped" is printed once the trap is set. Canceling earlier could still end the shell by
    // the polite stop.
    QTRY_VERIFY(m_env->outputLines().contains("trapped"));

    QElapsedTimer timer;
    timer.start();
    BuildManager::cancel();
    const qint64 waited = timer.elapsed();
    // More than 3 s shows that the process was given time after the polite stop; less than 10 s
    // shows that nobody waited for the 30 s sleep.
    QVERIFY2(waited > 3000 && waited < 10000, qPrintable(QString::number(waited)));
    QVERIFY(!BuildManager::isBuilding());

    const QStringList lines = waitForBuildEnd();
    // Checked first because the lines are then counted from the end, where a short list would put
    // the index out of range.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
    QVERIFY2(lines.at(lines.size() - 3).startsWith("T: The process \"/bin/sh\" "),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(lines.size() - 2), QString("T: Canceled build/deployment."));
    // The open last digit accepts any time below ten seconds.
    QVERIFY(lines.last().startsWith("T: Elapsed time: 00:0"));
}

QTEST_MAIN(tst_BuildManager)

#include "tst_buildmanager.moc"
