/*
 * Runs the plugin's run commands from start to finish: saving, building, deploying, configuring,
 * starting a run control, showing its output and shutting down. One CommandsEnvironment with
 * plugin, pane and session serves all tests; init() resets its settings and cleanup() clears what
 * a test has added. Tests make projects with addProject(), trigger a command or call the run
 * functions directly, then look at the log, the pane's tabs, recorded dialogs and emitted signals.
 * Much of this finishes in the event loop, so checks of output wait for a text with a time limit,
 * and checks that nothing happened wait briefly first.
 */
#include <testlib/commandsenvironment.h>
#include <testlib/dialoganswerer.h>

#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>

#include <core/outputwindow.h>
#include <utils/outputformat.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using TestLib::CommandsEnvironment;
using TestLib::CommandsProject;
using TestLib::HelperRunConfiguration;

namespace {

// An upper limit for waits on real processes. The waits end as soon as their condition holds, so a
// passing test does not take this long.
const int timeoutMs = 20000;
const char NORMAL_RUN[] = "RunConfiguration.NormalRunMode";
// A mode of its own keeps FailingFactory out of the other tests, though it is registered during
// the whole run.
const char FAIL_MODE[] = "Test.FailingRunMode";

// Runs nothing: for its mode it fails to create a run control with the message given.
class FailingFactory : public IRunControlFactory
{
public:
    bool canRun(RunConfiguration *, Core::Id mode) const override { return mode == FAIL_MODE; }
    RunControl *create(RunConfiguration *, Core::Id, QString *errorMessage) override
    {
        *errorMessage = message;
        // A null run control together with the message is the failure that runErrorMessage()
        // examines. Whether the message is null or merely empty makes a difference there.
        return nullptr;
    }

    QString message;
};

// Configures itself later, or not at all when it has a message for that.
class LateRunConfiguration : public HelperRunConfiguration
{
public:
    using HelperRunConfiguration::HelperRunConfiguration;

    bool isConfigured() const override { return configured; }
    // With no failure text the answer is Waiting, and the test later emits configurationFinished()
    // itself, with configured set or not. With a text the attempt ends at once as Unconfigured.
    ConfigurationState ensureConfigured(QString *errorMessage) override
    {
        if (failure.isEmpty())
            return Waiting;
        *errorMessage = failure;
        return Unconfigured;
    }

    bool configured = false;
    QString failure;
};

class UnconfiguredProject : public TestLib::FakeProject
{
public:
    using FakeProject::FakeProject;
    bool isUnconfigured() const override { return true; }
};

} // namespace

class tst_RunCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void buildsAndDeploysFirst_data();
    void buildsAndDeploysFirst();
    void everyRunOffersToSave_data();
    void everyRunOffersToSave();
    void runningConfigurationGetsSecondTab();
    void disabledConfigurationRunsNothing_data();
    void disabledConfigurationRunsNothing();
    void startShowsTheNewTab_data();
    void startShowsTheNewTab();
    void buildErrorsBeforeRun_data();
    void buildErrorsBeforeRun();
    void checkRunnable_data();
    void checkRunnable();
    void configuresFirst();
    void configurationFails();
    void runErrorMessage_data();
    void runErrorMessage();
    void paneSignalsReachPlugin();
    void shutDownWaitsForPendingStops_data();
    void shutDownWaitsForPendingStops();

private:
    // Looked up anew on each call through the pane's widget, because the pane has no accessor for
    // its tabs that the tests could use.
    QTabWidget *tabs() const
    {
        return m_env->pane->outputWidget(nullptr)->findChild<QTabWidget *>();
    }
    // Gives the text of the current tab, and an empty string while there is no tab. That lets it
    // be polled in qWaitFor() before the run has started.
    QString currentOutput() const
    {
        auto window = qobject_cast<Core::OutputWindow *>(tabs()->currentWidget());
        return window ? window->toPlainText() : QString();
    }

    // Declared before the environment, which works in this folder, so the folder is removed after
    // the environment is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<CommandsEnvironment> m_env;
    FailingFactory m_failingFactory;
};

void tst_RunCommands::initTestCase()
{
    // Must come before the environment is created, so that standard locations looked up during its
    // set-up already point to the test directories and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_env = std::make_unique<CommandsEnvironment>(m_dir.path());
    ExtensionSystem::PluginManager::addObject(&m_failingFactory);
}

void tst_RunCommands::init()
{
    CommandsEnvironment::resetSettings();
}

void tst_RunCommands::cleanup()
{
    QVERIFY(m_env->clear());
    QTest::qWait(10);  // the pane's finish handling is queued
}

void tst_RunCommands::cleanupTestCase()
{
    // The factory is a member of the test and the plugin manager just refers to it, so it is taken
    // out while the environment still exists.
    ExtensionSystem::PluginManager::removeObject(&m_failingFactory);
    m_env.reset();
}

void tst_RunCommands::buildsAndDeploysFirst_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("deployBeforeRun");
    QTest::addColumn<bool>("buildBeforeDeploy");
    QTest::addColumn<QStringList>("logBeforeRun");

    // A depends on B, so B comes first in each phase, and every build comes before the first
    // deployment.
    QTest::newRow("build-and-deploy")
            << QByteArray("ProjectExplorer.Run") << true << true
            << QStringList({"Build B", "Build A", "Deploy B", "Deploy A"});
    QTest::newRow("deploy-only") << QByteArray("ProjectExplorer.Run") << true << false
                                 << QStringList({"Deploy B", "Deploy A"});
    // Building hangs on deploying: with deployment off nothing is built, even though building
    // before deploying is on.
    QTest::newRow("no-deploy") << QByteArray("ProjectExplorer.Run") << false << true
                               << QStringList();
    QTest::newRow("without-deployment") << QByteArray("ProjectExplorer.RunWithoutDeploy")
                                        << true << true << QStringList();
}

void tst_RunCommands::buildsAndDeploysFirst()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, deployBeforeRun);
    QFETCH(bool, buildBeforeDeploy);
    QFETCH(QStringList, logBeforeRun);

    CommandsEnvironment::changeSettings([&](ProjectExplorerSettings &settings) {
        settings.deployBeforeRun = deployBeforeRun;
        settings.buildBeforeDeploy = buildBeforeDeploy;
    });
    const CommandsProject b = m_env->addProject("B");
    CommandsProject a = m_env->addProject("A");
    // Makes A depend on B. This is what brings B into the log although A alone is the startup
    // project.
    QVERIFY(SessionManager::addDependency(a.project, b.project));
    a.addRunConfiguration(RUN_HELPER, QString());
    SessionManager::setStartupProject(a.project);

    QStringList logWhenRun;
    QList<Project *> runProjects;
    // The handler uses this function's locals: a failed check returning
    // early takes the connection with it.
    QObject context;
    // The log is copied at the moment the run is announced. Looking at it after the run could not
    // tell whether building and deploying came first.
    connect(m_env->plugin.get(), &ProjectExplorerPlugin::aboutToExecuteProject, &context,
            [&](Project *project, Core::Id mode) {
                // A failed check leaves the handler before the project is noted, so the comparison
                // of runProjects fails as well.
                QCOMPARE(mode, Core::Id(NORMAL_RUN));
                runProjects << project;
                logWhenRun = m_env->logLines();
            });
    CommandsEnvironment::trigger(command.constData());
    QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("hello"); }, timeoutMs));
    disconnect(m_env->plugin.get(), &ProjectExplorerPlugin::aboutToExecuteProject, &context,
               nullptr);
    QCOMPARE(runProjects, QList<Project *>({a.project}));
    // The helper's output has appeared by now, so this handler has certainly run.
    QCOMPARE(logWhenRun, logBeforeRun);
    QCOMPARE(tabs()->count(), 1);
    QCOMPARE(tabs()->tabText(0), QString("helper"));
}

void tst_RunCommands::everyRunOffersToSave_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("runs");

    // Cancel must stop both commands. Discarding the changes lets the run go on with the document
    // still modified.
    QTest::newRow("run-cancel") << QByteArray("ProjectExplorer.Run") << "Cancel" << false;
    QTest::newRow("without-deployment-cancel") << QByteArray("ProjectExplorer.RunWithoutDeploy")
                                               << "Cancel" << false;
    QTest::newRow("without-deployment-discard")
            << QByteArray("ProjectExplorer.RunWithoutDeploy") << "Do not Save" << true;
}

void tst_RunCommands::everyRunOffersToSave()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, answer);
    QFETCH(bool, runs);

    CommandsProject a = m_env->addProject("A");
    a.addRunConfiguration(RUN_HELPER, QString());
    SessionManager::setStartupProject(a.project);
    TestLib::FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(m_dir.filePath("edited.txt")));
    document.setModified(true);
    Core::DocumentManager::addDocument(&document, false);

    {
        // Has to exist before the command is triggered: the dialog is modal, and without an answer
        // the command would not return.
        TestLib::DialogAnswerer answerer({answer});
        CommandsEnvironment::trigger(command.constData());
        QCOMPARE(answerer.titles, QStringList({"Save Changes"}));
    }
    Core::DocumentManager::removeDocument(&document);
    if (runs)
        QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("hello"); }, timeoutMs));
    // Gives a run or build that was wrongly started time to show itself. The empty log then proves
    // that Cancel also stopped the steps before the run, not just the run.
    QTest::qWait(50);
    QVERIFY(m_env->logLines().isEmpty());
    QCOMPARE(tabs()->count(), runs ? 1 : 0);
}

void tst_RunCommands::runningConfigurationGetsSecondTab()
{
    CommandsEnvironment::changeSettings([](ProjectExplorerSettings &settings) {
        settings.deployBeforeRun = false;
    });
    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, "sleep");
    SessionManager::setStartupProject(a.project);

    CommandsEnvironment::trigger("ProjectExplorer.Run");
    // The second command must come while the first run is known to have started, or the test would
    // not be about a configuration already in use.
    QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("ready"); }, timeoutMs));
    CommandsEnvironment::trigger("ProjectExplorer.Run");
    // Reads the current tab, which by now should be the second run's. The count below makes sure
    // that the text did not come from the first one.
    QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("ready"); }, timeoutMs));
    QCOMPARE(tabs()->count(), 2);
    QCOMPARE(m_env->pane->runControls().size(), 2);
    // Both runs belong to the same configuration; the first is neither replaced nor reused.
    for (RunControl *control : m_env->pane->runControls())
        QCOMPARE(control->runConfiguration(), rc);
}

void tst_RunCommands::buildErrorsBeforeRun_data()
{
    QTest::addColumn<QString>("answer");  // of "Ignore All Errors?"; empty: no errors
    QTest::addColumn<bool>("removeRunConfiguration");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("runs");

    QTest::newRow("no-errors") << QString() << false << QStringList() << true;
    QTest::newRow("ignore") << "Yes" << false << QStringList({"Ignore All Errors?"}) << true;
    QTest::newRow("do-not-ignore") << "No" << false << QStringList({"Ignore All Errors?"})
                                   << false;
    // The empty answer stands for a build without errors, so the dialog that appears here is the
    // notice about the removal, answered with "OK".
    QTest::newRow("removed-meanwhile") << QString() << true
                                       << QStringList({"Run Configuration Removed"}) << false;
}

void tst_RunCommands::buildErrorsBeforeRun()
{
    QFETCH(QString, answer);
    QFETCH(bool, removeRunConfiguration);
    QFETCH(QStringList, titles);
    QFETCH(bool, runs);

    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    SessionManager::setStartupProject(a.project);

    TestLib::DialogAnswerer answerer({answer.isEmpty() ? QString("OK") : answer});
    CommandsEnvironment::trigger("ProjectExplorer.Run");
    // The command returns while the build is still going. The error and the removal below have to
    // happen in that time, since the run looks at them once the build is over.
    QVERIFY(BuildManager::isBuilding());
    // The build succeeds but reports an error on the way.
    if (!answer.isEmpty()) {
        TaskHub::addTask(Task(Task::Error, "broken", Utils::FileName(), -1,
                              "Task.Category.Compile"));
    }
    if (removeRunConfiguration)
        a.target->removeRunConfiguration(rc);
    QVERIFY(CommandsEnvironment::waitForBuild());
    // The question and the notice appear after the build has ended, so the event loop gets a
    // moment before the titles are compared.
    QTest::qWait(100);
    QCOMPARE(answerer.titles, titles);
    if (runs)
        QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("hello"); }, timeoutMs));
    QCOMPARE(tabs()->count(), runs ? 1 : 0);
    // Otherwise the reported error would still be in the hub when the next row builds.
    TaskHub::clearTasks();
}

void tst_RunCommands::disabledConfigurationRunsNothing_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::newRow("disabled") << true;
    QTest::newRow("enabled-builds-first") << false;
}

// A disabled configuration neither builds nor runs; an enabled one waits for
// its build.
void tst_RunCommands::disabledConfigurationRunsNothing()
{
    QFETCH(bool, disabled);
    CommandsEnvironment::changeSettings([](ProjectExplorerSettings &settings) {
        settings.deployBeforeRun = true;
        settings.buildBeforeDeploy = true;
    });
    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    if (disabled)
        rc->disabledBecause = "Not today.";
    QSignalSpy executing(m_env->plugin.get(), &ProjectExplorerPlugin::aboutToExecuteProject);
    QSignalSpy updates(m_env->plugin.get(), &ProjectExplorerPlugin::updateRunActions);

    runProject(rc, NORMAL_RUN);
    // Holds in both rows right after the call, for different reasons: the disabled configuration
    // will not run at all, and the enabled one is still being built.
    QCOMPARE(executing.count(), 0);
    // The build state is what tells the two rows apart at this point.
    QCOMPARE(BuildManager::isBuilding(), !disabled);
    if (disabled) {
        QCOMPARE(updates.count(), 0);
        QCOMPARE(tabs()->count(), 0);
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("hello"); }, timeoutMs));
    QCOMPARE(executing.count(), 1);
}

void tst_RunCommands::startShowsTheNewTab_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("showRunOutput");
    QTest::addColumn<bool>("showDebugOutput");
    QTest::addColumn<bool>("popUp");
    // The two settings are always opposites, so a mode that looked at the wrong one would give the
    // opposite result and fail its row.
    QTest::newRow("run, shown") << QByteArray(NORMAL_RUN) << true << false << true;
    QTest::newRow("run, not shown") << QByteArray(NORMAL_RUN) << false << true << false;
    QTest::newRow("debug, shown") << QByteArray(Constants::DEBUG_RUN_MODE) << false << true
                                  << true;
    QTest::newRow("debug, not shown") << QByteArray(Constants::DEBUG_RUN_MODE) << true << false
                                      << false;
    // Breaking on main counts as debugging and follows showDebugOutput.
    QTest::newRow("break on main, shown")
            << QByteArray(Constants::DEBUG_RUN_MODE_WITH_BREAK_ON_MAIN) << false << true << true;
}

// A started run control gets the current tab and a flash; its output pops
// the pane up only when the settings for its mode say so.
void tst_RunCommands::startShowsTheNewTab()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, showRunOutput);
    QFETCH(bool, showDebugOutput);
    QFETCH(bool, popUp);
    CommandsEnvironment::changeSettings([&](ProjectExplorerSettings &settings) {
        settings.showRunOutput = showRunOutput;
        settings.showDebugOutput = showDebugOutput;
    });
    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    // An earlier run gives the pane a first tab. Without it the new tab would be current anyway,
    // and the check of index 1 below would mean nothing.
    ProjectExplorerPlugin::startRunControl(new TestLib::FakeRunControl(rc), NORMAL_RUN);
    tabs()->setCurrentIndex(0);
    // Created after the first start, so that the flash and any page shown for it are not counted.
    QSignalSpy flashes(m_env->pane.get(), &Core::IOutputPane::flashButton);
    QSignalSpy popUps(m_env->pane.get(), &Core::IOutputPane::showPage);

    auto control = new TestLib::FakeRunControl(rc);
    ProjectExplorerPlugin::startRunControl(control, Core::Id(mode.constData()));
    QCOMPARE(tabs()->count(), 2);
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(flashes.count(), 1);
    // Starting alone does not bring up the pane, whatever the settings say. That is left to the
    // first output.
    QCOMPARE(popUps.count(), 0);

    m_env->pane->appendMessage(control, QStringLiteral("out\n"), Utils::StandardOutput);
    QCOMPARE(popUps.count(), popUp ? 1 : 0);
    // Output that opens the pane needs no flash, so the one from the start remains. When the pane
    // stays closed, the output flashes the button a second time.
    QCOMPARE(flashes.count(), popUp ? 1 : 2);
}

void tst_RunCommands::checkRunnable_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no-project") << "none" << QByteArray(NORMAL_RUN) << "No active project.";
    QTest::newRow("unconfigured") << "unconfigured" << QByteArray(NORMAL_RUN)
                                  << "The project \"U\" is not configured.";
    QTest::newRow("no-kit") << "no-target" << QByteArray(NORMAL_RUN)
                            << "The project \"Bare\" has no active kit.";
    QTest::newRow("no-run-configuration")
            << "no-run-configuration" << QByteArray(NORMAL_RUN)
            << "The kit \"Test Kit\" for the project \"A\" has no active run configuration.";
    QTest::newRow("disabled") << "disabled" << QByteArray(NORMAL_RUN) << "Not today.";
    QTest::newRow("build-disabled") << "build-disabled" << QByteArray(NORMAL_RUN)
                                    << "Building \"A\" is disabled: off<br>";
    QTest::newRow("no-factory") << "ok" << QByteArray("Test.NoSuchMode")
                                << "Cannot run \"helper\".";
    // The build that is running belongs to another project, and it still keeps A from running.
    QTest::newRow("other-build-running") << "building" << QByteArray(NORMAL_RUN)
                                         << "A build is still in progress.";
    // With two reasons to refuse, the missing factory is the one reported, so it takes precedence
    // over the running build.
    QTest::newRow("build-running-no-factory") << "building" << QByteArray("Test.NoSuchMode")
                                              << "Cannot run \"helper\".";
    QTest::newRow("runnable") << "ok" << QByteArray(NORMAL_RUN) << QString();
}

void tst_RunCommands::checkRunnable()
{
    QFETCH(QString, situation);
    QFETCH(QByteArray, mode);
    QFETCH(QString, reason);

    // Stays null for "none". The situations "ok" and "building" have no special project and end up
    // with a plain, runnable A.
    Project *project = nullptr;
    if (situation == "unconfigured") {
        project = new UnconfiguredProject("U", {}, m_dir.filePath("U.testproj"));
        SessionManager::addProject(project);
    } else if (situation == "no-target") {
        project = new TestLib::FakeProject("Bare", {}, m_dir.filePath("Bare.testproj"));
        SessionManager::addProject(project);
    } else if (situation != "none") {
        CommandsProject a = m_env->addProject("A");
        project = a.project;
        if (situation != "no-run-configuration") {
            HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
            if (situation == "disabled")
                rc->disabledBecause = "Not today.";
        }
        if (situation == "build-disabled")
            a.configuration->disabledBecause = "off";
        if (situation == "building") {
            const CommandsProject other = m_env->addProject("Other");
            // Sleeping for five seconds keeps the build in progress while checkRunnable() is
            // called.
            TestLib::addProcessStep(
                    other.configuration->stepList("ProjectExplorer.BuildSteps.Build"),
                    "/bin/sleep", "5", m_dir.path());
            QVERIFY(BuildManager::buildList(
                    other.configuration->stepList("ProjectExplorer.BuildSteps.Build"),
                    "Build"));
        }
    }
    QString whyNot;
    // An empty expected reason means that the project can be run.
    QCOMPARE(ProjectExplorerPlugin::checkRunnable(project, Core::Id(mode.constData()), &whyNot),
             reason.isEmpty());
    QCOMPARE(whyNot, reason);
    // Without the out-argument the answer is the same.
    QCOMPARE(ProjectExplorerPlugin::checkRunnable(project, Core::Id(mode.constData())),
             reason.isEmpty());
}

void tst_RunCommands::configuresFirst()
{
    CommandsProject a = m_env->addProject("A");
    auto rc = new LateRunConfiguration(a.target, RUN_HELPER, QString());
    a.target->addRunConfiguration(rc);
    QSignalSpy executing(m_env->plugin.get(), &ProjectExplorerPlugin::aboutToExecuteProject);

    // The configuration answers Waiting, so the call returns without a run or an error and the
    // rest depends on configurationFinished().
    executeRunConfiguration(rc, NORMAL_RUN);
    QCOMPARE(executing.count(), 0);
    // Still not configured: the wait ends without a run.
    emit rc->configurationFinished();
    QCOMPARE(executing.count(), 0);

    executeRunConfiguration(rc, NORMAL_RUN);
    // Set between the call and the signal, because the configuration is asked again when the
    // signal arrives.
    rc->configured = true;
    emit rc->configurationFinished();
    // A count of one also shows that the first wait has ended. Had it still been listening, this
    // signal would have started two runs.
    QCOMPARE(executing.count(), 1);
    QVERIFY(QTest::qWaitFor([&] { return currentOutput().contains("hello"); }, timeoutMs));
    // Each wait runs once.
    emit rc->configurationFinished();
    QCOMPARE(executing.count(), 1);
}

void tst_RunCommands::configurationFails()
{
    CommandsProject a = m_env->addProject("A");
    auto rc = new LateRunConfiguration(a.target, RUN_HELPER, QString());
    rc->failure = "No way.";
    a.target->addRunConfiguration(rc);
    // One answer is enough: the failure is reported in a single dialog, with the configuration's
    // own message as its text.
    TestLib::DialogAnswerer answerer({"OK"});
    executeRunConfiguration(rc, NORMAL_RUN);
    QCOMPARE(answerer.titles, QStringList({"Could Not Run"}));
    QCOMPARE(answerer.texts, QStringList({"No way."}));
    QCOMPARE(tabs()->count(), 0);
}

void tst_RunCommands::runErrorMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("titles");

    // The null string and the empty one are told apart. Null brings up a dialog titled "Unknown
    // error", empty brings up none at all, and a real text appears under "Could Not Run".
    QTest::newRow("null") << QString() << QStringList({"Unknown error"});
    QTest::newRow("empty") << QString("") << QStringList();
    QTest::newRow("text") << "It broke." << QStringList({"Could Not Run"});
}

void tst_RunCommands::runErrorMessage()
{
    QFETCH(QString, message);
    QFETCH(QStringList, titles);

    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    // The factory is shared by all rows, so its message is set anew in each.
    m_failingFactory.message = message;
    TestLib::DialogAnswerer answerer({"OK"});
    executeRunConfiguration(rc, FAIL_MODE);
    QCOMPARE(answerer.titles, titles);
    // For the null message this compares with an empty text, since QString treats null and empty
    // as equal.
    if (!titles.isEmpty())
        QCOMPARE(answerer.texts, QStringList({message}));
    QCOMPARE(tabs()->count(), 0);
}

void tst_RunCommands::paneSignalsReachPlugin()
{
    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    QSignalSpy started(m_env->plugin.get(), &ProjectExplorerPlugin::runControlStarted);
    QSignalSpy finished(m_env->plugin.get(), &ProjectExplorerPlugin::runControlFinished);
    QSignalSpy updates(m_env->plugin.get(), &ProjectExplorerPlugin::updateRunActions);
    executeRunConfiguration(rc, NORMAL_RUN);
    // wait() notices just what is emitted while it waits. The count covers a run that finished
    // before the wait began.
    QVERIFY(finished.wait(timeoutMs) || finished.count() == 1);
    QCOMPARE(started.count(), 1);
    RunControl *control = m_env->pane->runControls().value(0);
    // The signal must carry the same run control that the pane lists, not merely arrive.
    QCOMPARE(finished.at(0).at(0).value<RunControl *>(), control);
    // One from the start, one from the finish.
    QCOMPARE(updates.count(), 2);
}

void tst_RunCommands::shutDownWaitsForPendingStops_data()
{
    QTest::addColumn<int>("stopDelayMs");  // -1: stops at once
    QTest::newRow("stops-now") << -1;
    QTest::newRow("stops-later") << 100;
}

void tst_RunCommands::shutDownWaitsForPendingStops()
{
    QFETCH(int, stopDelayMs);

    CommandsProject a = m_env->addProject("A");
    HelperRunConfiguration *rc = a.addRunConfiguration(RUN_HELPER, QString());
    auto control = new TestLib::FakeRunControl(rc, stopDelayMs);
    ProjectExplorerPlugin::startRunControl(control, NORMAL_RUN);
    QSignalSpy finished(m_env->plugin.get(),
                        &ExtensionSystem::IPlugin::asynchronousShutdownFinished);

    // The return value says whether everything was closed at once. If not, the end is announced
    // later by the plugin's asynchronousShutdownFinished().
    const bool now = closeOutputTabsForShutdown(m_env->plugin.get());
    QCOMPARE(now, stopDelayMs < 0);
    if (now) {
        QCOMPARE(tabs()->count(), 0);
        // After an immediate close the signal must not follow as well, so the event loop gets a
        // chance to deliver one.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 0);
        return;
    }
    // The tab stays as long as its run control is still stopping, here for 100 ms, and is gone
    // once the signal has come.
    QCOMPARE(tabs()->count(), 1);
    QVERIFY(finished.wait(timeoutMs));
    QCOMPARE(tabs()->count(), 0);
    // The pane and plugin outlive this test. With the connection left in place, run controls
    // finishing later would announce a shutdown again.
    disconnect(m_env->pane.get(), &AppOutputPane::allRunControlsFinished, m_env->plugin.get(),
               &ExtensionSystem::IPlugin::asynchronousShutdownFinished);
}

QTEST_MAIN(tst_RunCommands)

#include "tst_runcommands.moc"
