/*
 * Runs the build, rebuild, clean and deploy commands on fake projects and compares the log their
 * steps leave, such as "Build A", with the expected order. The tests share one
 * CommandsEnvironment: settings are reset before each test and the environment is cleared after
 * it. A test triggers a command by its id or calls queue() directly, which gives -1 when refused
 * or cancelled, 0 when there was nothing to do and a positive count otherwise. The build goes on
 * in the event loop, so waitForBuild() has to come before the log is read. Dialogs block inside
 * these calls and are answered by timers or answerers set up beforehand.
 */
#include <testlib/commandsenvironment.h>
#include <testlib/dialoganswerer.h>

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/waitforstopdialog.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using TestLib::CommandsEnvironment;
using TestLib::CommandsProject;

namespace {


// The least a run configuration needs. Its use is to tie a fake program to a target, and through
// it to a project, so that stopping by project can tell programs apart.
class PlainRunConfiguration : public RunConfiguration
{
public:
    explicit PlainRunConfiguration(Target *target) : RunConfiguration(target, "Test.Plain") {}
    QWidget *createConfigurationWidget() override { return nullptr; }
};

// Stands for a project that is loaded but cannot be built, which the queue has to skip and
// projectBuildState() has to explain.
class UnconfiguredProject : public TestLib::FakeProject
{
public:
    using FakeProject::FakeProject;
    bool isUnconfigured() const override { return true; }
};

// A step that cannot start, so the build manager refuses its list.
class RefusingStep : public BuildStep
{
public:
    explicit RefusingStep(BuildStepList *list) : BuildStep(list, Core::Id("Test.Refusing")) {}
    bool init() override { return false; }
    // Reports failure, so a list that got past init() by mistake would still not end as a success.
    void run(QFutureInterface<bool> &fi) override { fi.reportResult(false); }
    BuildStepConfigWidget *createConfigWidget() override { return nullptr; }
};

// A program of the project, shown in the Application Output pane.
TestLib::FakeRunControl *startProgram(const CommandsProject &project, int stopDelayMs = -1)
{
    auto rc = new PlainRunConfiguration(project.target);
    // The target has to know the configuration before a program is started from it. Each call adds
    // a new one, so programs never share a configuration.
    project.target->addRunConfiguration(rc);
    auto control = new TestLib::FakeRunControl(rc, stopDelayMs);
    ProjectExplorerPlugin::startRunControl(control, "RunConfiguration.NormalRunMode");
    return control;
}

} // namespace

class tst_BuildCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void buildOrder_data();
    void buildOrder();
    void emptyCleanList();
    void nothingCollectedStillSaves();
    void askToSave_data();
    void askToSave();
    void unconfiguredProjectIsSkipped();
    void refusedListsQueueNothing();
    void finishedProgramKeepsItsTab();
    void deploySteps();
    void delayedRunStartsAfterTheQueueReturns();
    void stopBeforeBuild_data();
    void stopBeforeBuild();
    void waitForPendingStop_data();
    void waitForPendingStop();
    void projectBuildState_data();
    void projectBuildState();
    void sessionBuildState_data();
    void sessionBuildState();
    void stepDisplayName_data();
    void stepDisplayName();

private:
    // Declared before the environment, so it is destroyed after it: the directory outlives the
    // object that works in it.
    QTemporaryDir m_dir;
    // Held by pointer because it can be made only after initTestCase() has switched on test mode
    // and checked the directory.
    std::unique_ptr<CommandsEnvironment> m_env;
};

void tst_BuildCommands::initTestCase()
{
    // Comes first, so that paths looked up while the environment is being made already lead to the
    // test locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_env = std::make_unique<CommandsEnvironment>(m_dir.path());
}

void tst_BuildCommands::init()
{
    // QtTest calls this before each data row as well, so a setting changed by one row does not
    // reach the next.
    CommandsEnvironment::resetSettings();
}

void tst_BuildCommands::cleanup()
{
    // A failure here is charged to the test that has just run, which points to the one that left
    // something behind.
    QVERIFY(m_env->clear());
}

void tst_BuildCommands::cleanupTestCase()
{
    m_env.reset();
}

void tst_BuildCommands::buildOrder_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("buildBeforeDeploy");
    QTest::addColumn<QStringList>("log");

    // A depends on B, so B comes first in both halves. All cleaning is done before any building,
    // not project by project.
    const QStringList rebuild = {"Clean B", "Clean A", "Build B", "Build A"};
    QTest::newRow("rebuild") << QByteArray("ProjectExplorer.Rebuild") << true << rebuild;
    QTest::newRow("rebuild-all") << QByteArray("ProjectExplorer.RebuildSession") << true
                                 << QStringList({"Clean C", "Clean B", "Clean A", "Build C",
                                                 "Build B", "Build A"});
    // The commands for one project leave its dependencies out, so B does not appear.
    QTest::newRow("rebuild-alone") << QByteArray("ProjectExplorer.RebuildProjectOnly") << true
                                   << QStringList({"Clean A", "Build A"});
    QTest::newRow("build") << QByteArray("ProjectExplorer.Build") << true
                           << QStringList({"Build B", "Build A"});
    QTest::newRow("build-alone") << QByteArray("ProjectExplorer.BuildProjectOnly") << true
                                 << QStringList({"Build A"});
    QTest::newRow("clean") << QByteArray("ProjectExplorer.Clean") << true
                           << QStringList({"Clean B", "Clean A"});
    // With buildBeforeDeploy set, the build lists of all projects concerned go ahead of the first
    // deploy list. The order is not Build B, Deploy B, Build A, Deploy A.
    QTest::newRow("deploy-builds-all-first")
            << QByteArray("ProjectExplorer.Deploy") << true
            << QStringList({"Build B", "Build A", "Deploy B", "Deploy A"});
    // The one row with the setting off: the same command then only deploys.
    QTest::newRow("deploy-only") << QByteArray("ProjectExplorer.Deploy") << false
                                 << QStringList({"Deploy B", "Deploy A"});
    QTest::newRow("deploy-alone") << QByteArray("ProjectExplorer.DeployProjectOnly") << true
                                  << QStringList({"Build A", "Deploy A"});
    const QStringList all = {"C", "B", "A"};
    // Puts the list name before each project: each("Build", {"C", "B", "A"}) gives "Build C",
    // "Build B", "Build A".
    const auto each = [](const QString &list, const QStringList &names) {
        QStringList lines;
        for (const QString &name : names)
            lines << list + ' ' + name;
        return lines;
    };
    QTest::newRow("build-all") << QByteArray("ProjectExplorer.BuildSession") << true
                               << each("Build", all);
    QTest::newRow("clean-all") << QByteArray("ProjectExplorer.CleanSession") << true
                               << each("Clean", all);
    QTest::newRow("clean-alone") << QByteArray("ProjectExplorer.CleanProjectOnly") << true
                                 << QStringList({"Clean A"});
    // Six lines are expected here: three builds followed by three deploys.
    QTest::newRow("deploy-all") << QByteArray("ProjectExplorer.DeploySession") << true
                                << each("Build", all) + each("Deploy", all);
    // Without a current node the tree's project is the startup project.
    QTest::newRow("context-build") << QByteArray("ProjectExplorer.BuildDependenciesCM") << true
                                   << QStringList({"Build B", "Build A"});
    QTest::newRow("context-build-alone") << QByteArray("ProjectExplorer.BuildCM") << true
                                         << QStringList({"Build A"});
    QTest::newRow("context-rebuild") << QByteArray("ProjectExplorer.RebuildDependenciesCM")
                                     << true << rebuild;
    QTest::newRow("context-rebuild-alone") << QByteArray("ProjectExplorer.RebuildCM") << true
                                           << QStringList({"Clean A", "Build A"});
    QTest::newRow("context-clean") << QByteArray("ProjectExplorer.CleanDependenciesCM") << true
                                   << QStringList({"Clean B", "Clean A"});
    QTest::newRow("context-clean-alone") << QByteArray("ProjectExplorer.CleanCM") << true
                                         << QStringList({"Clean A"});
    // The tree's Deploy leaves the dependencies out.
    QTest::newRow("context-deploy") << QByteArray("ProjectExplorer.DeployCM") << true
                                    << QStringList({"Build A", "Deploy A"});
}

void tst_BuildCommands::buildOrder()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, buildBeforeDeploy);
    QFETCH(QStringList, log);

    // Changes one setting on top of the defaults that init() has restored.
    CommandsEnvironment::changeSettings([buildBeforeDeploy](ProjectExplorerSettings &settings) {
        settings.buildBeforeDeploy = buildBeforeDeploy;
    });
    // "C" stands apart; the session's build order puts it first.
    const CommandsProject b = m_env->addProject("B");
    const CommandsProject a = m_env->addProject("A");
    m_env->addProject("C");
    // Makes A depend on B. Without this, the commands on A would not take B along.
    QVERIFY(SessionManager::addDependency(a.project, b.project));
    // The commands that name no project act on the startup project, so A is the one built here.
    SessionManager::setStartupProject(a.project);

    CommandsEnvironment::trigger(command.constData());
    // Triggering only fills the queue; until it has run empty the log may be incomplete.
    QVERIFY(CommandsEnvironment::waitForBuild());
    QCOMPARE(m_env->logLines(), log);
}

void tst_BuildCommands::emptyCleanList()
{
    const CommandsProject a = m_env->addProject("A");
    BuildStepList *clean = a.configuration->stepList("ProjectExplorer.BuildSteps.Clean");
    // The fake project's clean list has this one step, so removing it leaves an empty list.
    clean->removeStep(0);
    // Two lists are requested but only the build list has a step, so the result is 1. The empty
    // list must not stop the one after it.
    QCOMPARE(queue({a.project}, {"ProjectExplorer.BuildSteps.Clean",
                                 "ProjectExplorer.BuildSteps.Build"}), 1);
    QVERIFY(CommandsEnvironment::waitForBuild());
    QCOMPARE(m_env->logLines(), QStringList({"Build A"}));
}

void tst_BuildCommands::nothingCollectedStillSaves()
{
    CommandsEnvironment::changeSettings([](ProjectExplorerSettings &settings) {
        // With this set the document is saved without a question, so the test needs nobody to
        // answer a dialog.
        settings.saveBeforeBuild = true;
    });
    TestLib::FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(m_dir.filePath("edited.txt")));
    document.contents = "saved";
    // Only a modified document needs saving, and the cleared flag is later the proof that the save
    // took place.
    document.setModified(true);
    Core::DocumentManager::addDocument(&document, false);

    const CommandsProject a = m_env->addProject("A");
    a.configuration->stepList("ProjectExplorer.BuildSteps.Clean")->removeStep(0);
    // A missing project is skipped like one without lists.
    QCOMPARE(queue({nullptr, a.project}, {"ProjectExplorer.BuildSteps.Clean"}), 0);
    // Saving comes before the decision that there is nothing to build, so the document is saved
    // even though 0 was returned.
    QVERIFY(!document.isModified());
    QVERIFY(!BuildManager::isBuilding());
    // The document is a local variable, while the manager lives on after this test.
    Core::DocumentManager::removeDocument(&document);
}

void tst_BuildCommands::askToSave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("saved");
    // What the stored setting must be afterwards, not what the dialog shows.
    QTest::addColumn<bool>("alwaysSave");

    QTest::newRow("save") << "save" << false << 1 << true << false;
    // Ticking the box together with Save turns the setting on, so later builds would save without
    // asking.
    QTest::newRow("save-always") << "save" << true << 1 << true << true;
    // What the user chose not to save does not stop the build.
    QTest::newRow("do-not-save") << "discard" << false << 1 << false << false;
    // Cancelling gives -1, which differs from declining to save: that one still builds and gives
    // 1.
    QTest::newRow("cancel") << "cancel" << false << -1 << false << false;
    // A cancelled save does not look at the check box.
    QTest::newRow("cancel-ticked") << "cancel" << true << -1 << false << false;
}

void tst_BuildCommands::askToSave()
{
    QFETCH(QString, answer);
    QFETCH(bool, tick);
    QFETCH(int, queued);
    QFETCH(bool, saved);
    QFETCH(bool, alwaysSave);

    TestLib::FakeDocument document;
    document.setFilePath(Utils::FileName::fromString(m_dir.filePath("asked.txt")));
    document.contents = "saved";
    document.setModified(true);
    Core::DocumentManager::addDocument(&document, false);
    const CommandsProject a = m_env->addProject("A");

    QStringList checkBoxes;
    QTimer watcher;
    // queue() blocks in the dialog, so the answer has to come from a timer that ticks in the
    // dialog's event loop.
    connect(&watcher, &QTimer::timeout, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The mark stays on the dialog itself. A tick that comes while it is still open skips it,
        // but a second dialog would be handled and would add its check box to the list.
        if (!dialog || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
            checkBoxes << box->text();
            box->setChecked(tick);
        }
        auto buttons = dialog->findChild<QDialogButtonBox *>();
        if (answer == "save" && buttons) {
            buttons->button(QDialogButtonBox::Save)->click();
        } else if (answer == "discard" && buttons) {
            // This button is found by its text, so a new wording makes the row fall through to the
            // rejection below.
            for (QAbstractButton *button : buttons->buttons()) {
                if (button->text() == "Do not Save")
                    button->click();
            }
        }
        // Serves the cancel rows, and also ends a dialog whose expected button was not found, so
        // that the test fails on its checks and does not hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    watcher.start(5);
    const int result = queue({a.project}, {"ProjectExplorer.BuildSteps.Build"});
    watcher.stop();
    // Done ahead of the checks, because a failing QCOMPARE leaves the function at once and would
    // skip it.
    Core::DocumentManager::removeDocument(&document);

    // Exactly one entry: the dialog came up once and had one check box.
    QCOMPARE(checkBoxes, QStringList({"Always save files before build"}));
    QCOMPARE(result, queued);
    QCOMPARE(!document.isModified(), saved);
    QCOMPARE(ProjectExplorerPlugin::projectExplorerSettings().saveBeforeBuild, alwaysSave);
    QVERIFY(CommandsEnvironment::waitForBuild());
    // A cancelled queue leaves an empty log, while declining to save still builds A.
    QCOMPARE(m_env->logLines(), queued > 0 ? QStringList({"Build A"}) : QStringList());
}

void tst_BuildCommands::unconfiguredProjectIsSkipped()
{
    auto unconfigured = new UnconfiguredProject("U", {}, m_dir.filePath("U.testproj"));
    SessionManager::addProject(unconfigured);
    const CommandsProject a = m_env->addProject("A");

    // Of the two projects only A is queued, hence 1. The unconfigured one is neither an error nor
    // a reason to stop.
    QCOMPARE(queue({unconfigured, a.project}, {"ProjectExplorer.BuildSteps.Build"}), 1);
    QVERIFY(CommandsEnvironment::waitForBuild());
    QCOMPARE(m_env->logLines(), QStringList({"Build A"}));
    // The skip has to be visible to the user; if the line is missing, the whole output is printed
    // to show what came instead.
    QVERIFY2(m_env->outputLines().contains("T: The project U is not configured, skipping it."),
             qPrintable(m_env->outputLines().join('\n')));
}

void tst_BuildCommands::refusedListsQueueNothing()
{
    const CommandsProject a = m_env->addProject("A");
    BuildStepList *build = a.configuration->stepList("ProjectExplorer.BuildSteps.Build");
    // Placed before the step that logs. The empty log below shows that the list was refused as a
    // whole and did not run in part.
    build->insertStep(0, new RefusingStep(build));
    QCOMPARE(queue({a.project}, {"ProjectExplorer.BuildSteps.Build"}), -1);
    QVERIFY(!BuildManager::isBuilding());
    QVERIFY(m_env->logLines().isEmpty());
}

// A program that has ended is not stopped again, and there is nothing to ask.
void tst_BuildCommands::finishedProgramKeepsItsTab()
{
    CommandsEnvironment::changeSettings([](ProjectExplorerSettings &settings) {
        // The settings most likely to cause a stop and a question, so only the ended program can
        // be the reason why neither happens.
        settings.stopBeforeBuild = ProjectExplorerSettings::StopAll;
        settings.promptToStopRunControl = true;
    });
    const CommandsProject a = m_env->addProject("A");
    TestLib::FakeRunControl *program = startProgram(a);
    program->finish();

    // An answer is ready although none should be needed: an unwanted prompt would then be recorded
    // and not block the test.
    TestLib::DialogAnswerer answerer({"Yes"});
    QCOMPARE(queue({a.project}, {"ProjectExplorer.BuildSteps.Build"}), 1);
    QVERIFY(CommandsEnvironment::waitForBuild());
    QCOMPARE(program->stops, 0);
    QCOMPARE(answerer.titles, QStringList());
}

void tst_BuildCommands::deploySteps()
{
    const CommandsProject b = m_env->addProject("B");
    const CommandsProject a = m_env->addProject("A");
    QVERIFY(SessionManager::addDependency(a.project, b.project));
    QVERIFY(projectsHaveDeploySteps(a.project));
    // No single project is named here. The answer is true while A or B has a deploy step and turns
    // false once both lists are empty.
    QVERIFY(projectsHaveDeploySteps(nullptr));
    // An empty list deploys nothing; the dependency's list still counts for A.
    a.deployConfiguration->stepList()->removeStep(0);
    QVERIFY(projectsHaveDeploySteps(a.project));
    b.deployConfiguration->stepList()->removeStep(0);
    // Both lists are empty by now: A has no step of its own and none from B.
    QVERIFY(!projectsHaveDeploySteps(a.project));
    QVERIFY(!projectsHaveDeploySteps(nullptr));
    // Deploy steps and build configurations are separate questions; losing the former leaves the
    // latter unchanged.
    QVERIFY(projectsHaveBuildConfiguration(a.project));
}

// The end of the queue is handled from the event loop: whoever else follows
// the signal has seen it before the delayed run starts.
void tst_BuildCommands::delayedRunStartsAfterTheQueueReturns()
{
    // The end of an earlier test's queue is handled first, or it would start
    // this run while its build is still going.
    QCoreApplication::sendPostedEvents();
    CommandsProject a = m_env->addProject("A");
    // The program may end at once, so the test must not depend on catching it while it runs.
    RunConfiguration *helper = a.addRunConfiguration("/bin/true", QString());
    SessionManager::setStartupProject(a.project);
    const auto started = [this, helper] {
        for (RunControl *rc : m_env->pane->runControls()) {
            // Looks for the configuration in the pane, whatever the state of its program, so a run
            // that is already over still counts as started.
            if (rc->runConfiguration() == helper)
                return true;
        }
        return false;
    };
    QList<bool> startedAtTheEnd;
    // Records at each end of a queue whether the run had begun by then. The lambda refers to local
    // variables, so the connection is cut by hand below.
    const QMetaObject::Connection connection = connect(
            BuildManager::instance(), &BuildManager::buildQueueFinished,
            [&] { startedAtTheEnd << started(); });
    ProjectExplorerPlugin::runStartupProject("RunConfiguration.NormalRunMode");
    // Runs the event loop until the program appears; 20000 ms is only the upper limit.
    QVERIFY(QTest::qWaitFor(started, 20000));
    disconnect(connection);
    // A single false says two things: build and deploy ended as one queue, and the run had not
    // started when that end was announced.
    QCOMPARE(startedAtTheEnd, QList<bool>({false}));
    QCOMPARE(m_env->logLines(), QStringList({"Build A", "Deploy A"}));
}

void tst_BuildCommands::stopBeforeBuild_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("stopBeforeBuild");
    QTest::addColumn<QString>("answer");  // empty: no prompt
    QTest::addColumn<bool>("stopsA");
    QTest::addColumn<bool>("stopsB");

    // Copied to int because the column has that type; the test casts it back.
    const int same = ProjectExplorerSettings::StopSameProject;
    const int all = ProjectExplorerSettings::StopAll;
    QTest::newRow("same-project") << QByteArray("ProjectExplorer.Build") << same << QString()
                                  << true << false;
    QTest::newRow("all") << QByteArray("ProjectExplorer.Build") << all << QString()
                         << true << true;
    QTest::newRow("none") << QByteArray("ProjectExplorer.Build")
                          << int(ProjectExplorerSettings::StopNone) << QString() << false << false;
    // Cleaning does not stop programs, even with the setting that stops them all; the same goes
    // for a plain deploy.
    QTest::newRow("clean-never") << QByteArray("ProjectExplorer.Clean") << all << QString()
                                 << false << false;
    QTest::newRow("deploy-never") << QByteArray("ProjectExplorer.Deploy") << all << QString()
                                  << false << false;
    QTest::newRow("prompt-yes") << QByteArray("ProjectExplorer.Build") << all << "Yes"
                                << true << true;
    // "No" keeps both programs running and does not cancel the build.
    QTest::newRow("prompt-no") << QByteArray("ProjectExplorer.Build") << all << "No"
                               << false << false;
}

void tst_BuildCommands::stopBeforeBuild()
{
    QFETCH(QByteArray, command);
    QFETCH(int, stopBeforeBuild);
    QFETCH(QString, answer);
    QFETCH(bool, stopsA);
    QFETCH(bool, stopsB);

    CommandsEnvironment::changeSettings([&](ProjectExplorerSettings &settings) {
        settings.stopBeforeBuild = ProjectExplorerSettings::StopBeforeBuild(stopBeforeBuild);
        // The prompt is switched on only for rows that have an answer, so the other rows must get
        // by without a dialog.
        settings.promptToStopRunControl = !answer.isEmpty();
        // A deploy that builds first stops like a build.
        settings.buildBeforeDeploy = false;
    });
    const CommandsProject a = m_env->addProject("A");
    const CommandsProject b = m_env->addProject("B");
    // Makes A the project being built, so stopping the same project means program A and leaves B
    // running.
    SessionManager::setStartupProject(a.project);
    TestLib::FakeRunControl *programA = startProgram(a);
    TestLib::FakeRunControl *programB = startProgram(b);

    TestLib::DialogAnswerer answerer({answer});
    CommandsEnvironment::trigger(command.constData());
    QVERIFY(CommandsEnvironment::waitForBuild());
    // Compared with exactly 1, so a program that is asked to stop twice fails as well.
    QCOMPARE(programA->stops, stopsA ? 1 : 0);
    QCOMPARE(programB->stops, stopsB ? 1 : 0);
    QVERIFY(!m_env->logLines().isEmpty());  // answering No still builds
    if (!answer.isEmpty()) {
        // One dialog covers both programs; it does not ask once for each.
        QCOMPARE(answerer.titles, QStringList({"Stop Applications"}));
        QCOMPARE(answerer.texts,
                 QStringList({"Stop these applications before building?\n\nA\nB"}));
        // The names are the programs' own.
        QCOMPARE(answerer.textFormats, QList<Qt::TextFormat>({Qt::PlainText}));
    } else {
        QCOMPARE(answerer.titles, QStringList());
    }
}

void tst_BuildCommands::waitForPendingStop_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("waits") << false;
    QTest::newRow("cancel") << true;
}

void tst_BuildCommands::waitForPendingStop()
{
    QFETCH(bool, cancel);

    CommandsEnvironment::changeSettings([](ProjectExplorerSettings &settings) {
        settings.stopBeforeBuild = ProjectExplorerSettings::StopSameProject;
    });
    const CommandsProject a = m_env->addProject("A");
    // The program ends 100 ms after it is asked to stop, so the queue has something to wait for.
    TestLib::FakeRunControl *program = startProgram(a, 100);

    QStringList titles;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        // The cast leaves dialogs of other types alone, so only the waiting dialog is recorded and
        // cancelled.
        auto dialog = qobject_cast<WaitForStopDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        titles << dialog->windowTitle();
        if (cancel)
            dialog->reject();
    });
    watcher.start(5);
    QElapsedTimer timer;
    timer.start();
    // Blocks until the waiting is over, so the time around this call shows how long the dialog
    // stayed up.
    const int queued = queue({a.project}, {"ProjectExplorer.BuildSteps.Build"});
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(titles, QStringList({"Waiting for Applications to Stop"}));
    // Holds for both rows: cancelling gives up the waiting, but the request to stop has already
    // been made.
    QCOMPARE(program->stops, 1);
    if (cancel) {
        QCOMPARE(queued, -1);
        QVERIFY(!BuildManager::isBuilding());
        QVERIFY(m_env->logLines().isEmpty());
        // A cancelled dialog closes at once, so the minimum time below does not apply to it.
        return;
    }
    // The program ended after 100 ms; the dialog stays up for a second.
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(queued, 1);
    QVERIFY(CommandsEnvironment::waitForBuild());
    QCOMPARE(m_env->logLines(), QStringList({"Build A"}));
}

void tst_BuildCommands::projectBuildState_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no-project") << "none" << false << "No project loaded.";
    QTest::newRow("no-build-settings") << "no-configuration" << false
                                       << "Project has no build settings.";
    QTest::newRow("building") << "building" << false << "Currently building the active project.";
    // The reason is rich text, so the name "<U>" has to appear escaped, or it would be taken for a
    // tag.
    QTest::newRow("unconfigured") << "unconfigured" << false
                                  << "The project &lt;U&gt; is not configured.";
    // Both reasons are listed, the dependency first and each ended by a line break. The name
    // "<B&>" becomes "&lt;B&amp;&gt;".
    QTest::newRow("dependency-disabled")
            << "disabled" << false
            << "Building \"&lt;B&amp;&gt;\" is disabled: off<br>"
               "Building \"A\" is disabled: also off<br>";
    QTest::newRow("buildable") << "ok" << true << QString();
}

void tst_BuildCommands::projectBuildState()
{
    QFETCH(QString, situation);
    QFETCH(bool, enabled);
    QFETCH(QString, reason);

    // Stays null for "none", which stands for having no project at all.
    Project *project = nullptr;
    if (situation == "no-configuration") {
        // Added without a target, so there is no build configuration to ask.
        auto bare = new TestLib::FakeProject("Bare", {}, m_dir.filePath("Bare.testproj"));
        SessionManager::addProject(bare);
        project = bare;
    } else if (situation == "unconfigured") {
        auto unconfigured = new UnconfiguredProject("<U>", {}, m_dir.filePath("U.testproj"));
        SessionManager::addProject(unconfigured);
        project = unconfigured;
    } else if (situation != "none") {
        const CommandsProject b = m_env->addProject("<B&>");
        const CommandsProject a = m_env->addProject("A");
        // The dependency is what brings B's reason into the state of A.
        QVERIFY(SessionManager::addDependency(a.project, b.project));
        project = a.project;
        if (situation == "disabled") {
            b.configuration->disabledBecause = "off";
            a.configuration->disabledBecause = "also off";
        } else if (situation == "building") {
            // Only starts the build. The state is read below without going back to the event loop,
            // so the build is still under way.
            QVERIFY(BuildManager::buildList(
                    a.configuration->stepList("ProjectExplorer.BuildSteps.Build"), "Build"));
        }
    }
    // The qualifier is needed: inside this class the plain name finds the test method, which hides
    // the function under test.
    const BuildState state = Internal::projectBuildState(project);
    QCOMPARE(state.enabled, enabled);
    QCOMPARE(state.reason, reason);
}

void tst_BuildCommands::sessionBuildState_data()
{
    QTest::addColumn<QString>("situation");
    // Only the reason's form differs from the project state: the line ends in a newline where the
    // other has a break tag.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no-project") << "none" << false << "No project loaded.";
    QTest::newRow("building") << "building" << false << "A build is in progress.";
    // A plain tool tip line: the name stays as it is.
    QTest::newRow("disabled") << "disabled" << false
                              << "Building \"<B&>\" is disabled: off\n";
    QTest::newRow("buildable") << "ok" << true << QString();
}

void tst_BuildCommands::sessionBuildState()
{
    QFETCH(QString, situation);
    QFETCH(bool, enabled);
    QFETCH(QString, reason);

    if (situation != "none") {
        // No dependency and no startup project are set here; B being disabled is enough to disable
        // building the session.
        const CommandsProject b = m_env->addProject("<B&>");
        const CommandsProject a = m_env->addProject("A");
        if (situation == "disabled") {
            b.configuration->disabledBecause = "off";
        } else if (situation == "building") {
            QVERIFY(BuildManager::buildList(
                    a.configuration->stepList("ProjectExplorer.BuildSteps.Build"), "Build"));
        }
    }
    // Without the qualifier this would call the test method itself.
    const BuildState state = Internal::sessionBuildState();
    QCOMPARE(state.enabled, enabled);
    QCOMPARE(state.reason, reason);
}

void tst_BuildCommands::stepDisplayName_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("build") << QByteArray("ProjectExplorer.BuildSteps.Build") << "Build";
    QTest::newRow("clean") << QByteArray("ProjectExplorer.BuildSteps.Clean") << "Clean";
    QTest::newRow("deploy") << QByteArray("ProjectExplorer.BuildSteps.Deploy") << "Deploy";
    // An id that is none of the three known lists falls back to "Build".
    QTest::newRow("other") << QByteArray("Test.Steps") << "Build";
}

void tst_BuildCommands::stepDisplayName()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, name);
    QCOMPARE(ProjectExplorerPlugin::stepDisplayName(Core::Id(id.constData())), name);
}

QTEST_MAIN(tst_BuildCommands)

#include "tst_buildcommands.moc"
