/*
 * Checks the build configurations and make steps of a generic project, first as objects that are
 * created, stored, cloned and edited, then by running processes through the build queue. One
 * environment with a kit and one pair of factories serve the whole run, while init() gives each
 * test a new project and target. Tests mostly start with addConfiguration(), which goes from the
 * factory's setups to an active configuration, and pick a step with makeStepOf(). Tests that run a
 * queue attach a spy before they start it and then read the output through waitForBuildEnd().
 * cleanup() cancels the queue before it drops the project, and clears the kit's tool chain, so a
 * test that needs one sets it itself.
 */
#include <genericprojectmanager/genericbuildconfiguration.h>
#include <genericprojectmanager/genericbuildconfigurationfactory.h>
#include <genericprojectmanager/genericmakestep.h>
#include <genericprojectmanager/genericmakestepfactory.h>

#include <testlib/buildqueueenvironment.h>
#include <testlib/requiretool.h>

#include <projectexplorer/buildinfo.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/namedwidget.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <utils/fancylineedit.h>
#include <utils/hostosinfo.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace GenericProjectManager::Internal;

namespace {

// Plain character arrays, because the same value serves as a list id for stepList() and as QString
// test data in stepInList_data().
const char BUILD_LIST[] = "ProjectExplorer.BuildSteps.Build";
const char CLEAN_LIST[] = "ProjectExplorer.BuildSteps.Clean";

// The factories know a generic project by its id.
class IdProject : public TestLib::FakeProject
{
public:
    // Both defaults describe an ordinary generic project without files. otherProjectsRefused()
    // passes another id to get a project that the factories must turn down.
    IdProject(const QString &projectFile, const QStringList &files = {},
              Core::Id id = "GenericProjectManager.GenericProject")
        : FakeProject("app", files, projectFile)
    {
        setId(id);
        ownsTree = true;
    }
};

// Creates the parent folders first, so a caller may name a nested path such as "p/app.orbelin". An
// existing file is replaced. The result is true only if the whole content was accepted, and the
// QFile closes on return, so the next reader finds the complete file.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Returns null if the list does not exist, if it holds no step or several, or if its one step is
// of another class. A non-null result therefore also proves that the list has exactly one step,
// which the tests on default steps, restoring and cloning rely on.
GenericMakeStep *makeStepOf(BuildConfiguration *bc, const char *list)
{
    BuildStepList *steps = bc->stepList(list);
    return steps && steps->count() == 1 ? qobject_cast<GenericMakeStep *>(steps->at(0)) : nullptr;
}

} // namespace

class tst_GenericBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test calls the _data slot once and then the test once for each row, with init() and
    // cleanup() around every row. A row thus never sees the project or target of the row before
    // it.
    void priority_data();
    void priority();
    void setupsAndCreate();
    void createRefuses_data();
    void createRefuses();
    void otherProjectsRefused();
    void restoreAndClone();
    void settingsWidgetStoresRawDirectory();

    void stepInList_data();
    void stepInList();
    void storedStep_data();
    void storedStep();
    void widgetEditsStep();
    void initPreparesProcess_data();
    void initPreparesProcess();
    void faultyConfiguration_data();
    void faultyConfiguration();
    void exitCodeOfClean_data();
    void exitCodeOfClean();
    void targetsReachMake_data();
    void targetsReachMake();
    void brokenSourceGivesCompilerIssue();

private:
    // Null if the factory offers no setup, refuses to create, or creates another class. The
    // configuration has been added to m_target and made active, so callers must not delete it.
    GenericBuildConfiguration *addConfiguration();
    QStringList waitForBuildEnd(QSignalSpy &finished);

    // Declared before the environment and the project, and so destroyed after them: the
    // environment's folder lies inside this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::BuildQueueEnvironment> m_env;
    std::unique_ptr<IdProject> m_project;
    // Valid only between init() and cleanup(). The project it was added to is reset first, then
    // this pointer is cleared.
    Target *m_target = nullptr;
    // One instance for the whole run, since a build info carries the address of its factory and
    // create() compares that address with its own.
    GenericBuildConfigurationFactory m_configurationFactory;
    GenericMakeStepFactory m_stepFactory;
    QString m_projectDir;
};

void tst_GenericBuild::initTestCase()
{
    // Moves the standard locations to Qt's test folders, so the run does not touch the settings of
    // the user who starts it. It has to come before anything asks for such a location.
    QStandardPaths::setTestModeEnabled(true);
    // A signal argument of a custom type can be queued or recorded by a spy only after the type is
    // registered.
    qRegisterMetaType<Task>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString mimeFile = m_dir->filePath("generic.mimetypes.xml");
    // Gives the suffix .orbelin a type of its own. The rows "generic" and "other-type" of
    // priority_data() differ in nothing but the suffix, so the expected 0 and -1 depend on this
    // entry being loaded before the first query.
    QVERIFY(writeFile(mimeFile,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns='http://www.freedesktop.org/standards/shared-mime-info'>\n"
                      "  <mime-type type=\"text/x-generic-project\">\n"
                      "    <sub-class-of type=\"text/plain\"/>\n"
                      "    <glob pattern=\"*.orbelin\"/>\n"
                      "  </mime-type>\n"
                      "</mime-info>\n"));
    Utils::MimeDatabase::addMimeTypes(mimeFile);

    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // Each call swallows one message, so two expected messages take two calls. They stand before
    // the environment is built because only later messages are matched, and a message that never
    // comes fails the test.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    m_env = std::make_unique<TestLib::BuildQueueEnvironment>(m_dir->filePath("env"));
    // Restoring and cloning configurations finds the step factory in the pool.
    ExtensionSystem::PluginManager::addObject(&m_stepFactory);
    // Resolves symbolic links in the temporary path, as the tests compare paths as text.
    // canonicalFilePath() is empty for a path that does not exist, so it is asked of the existing
    // folder and "/src/app" is appended before that folder is made.
    m_projectDir = QFileInfo(m_dir->path()).canonicalFilePath() + "/src/app";
    QVERIFY(QDir().mkpath(m_projectDir));
}

void tst_GenericBuild::init()
{
    // Neither the project file nor bad.cpp is written here; the paths alone are enough for most
    // tests. brokenSourceGivesCompilerIssue() writes the source itself.
    m_project = std::make_unique<IdProject>(m_projectDir + "/app.orbelin",
                                                     QStringList{m_projectDir + "/bad.cpp"});
    m_target = new Target(m_project.get(), m_env->kit);
    m_project->addTarget(m_target);
}

void tst_GenericBuild::cleanup()
{
    // The queue is stopped while the steps it may be running still exist. Dropping the project
    // first would leave it with steps of a deleted target.
    BuildManager::cancel();
    // Runs the events that are already queued, again while the objects they refer to are alive.
    QTest::qWait(0);
    m_project.reset();
    m_target = nullptr;
    // The kit lets go of its tool chain before the loop below deregisters them, so it does not
    // refer to one that is going away. Tests such as exitCodeOfClean() register a new one for each
    // row.
    ToolChainKitInformation::setToolChain(m_env->kit, nullptr);
    for (ToolChain *tc : ToolChainManager::toolChains())
        ToolChainManager::deregisterToolChain(tc);
}

GenericBuildConfiguration *tst_GenericBuild::addConfiguration()
{
    // Takes the same route as a new project: the factory proposes setups for kit and project file,
    // and the first one is created. An empty list skips create(), as first() must not be called on
    // it.
    const QList<BuildInfo *> setups = m_configurationFactory.availableSetups(
        m_env->kit, m_project->projectFilePath().toString());
    BuildConfiguration *bc = setups.isEmpty()
                                 ? nullptr
                                 : m_configurationFactory.create(m_target, setups.first());
    // The infos belong to the caller. They are freed before the null check, so the early return
    // does not leak them.
    qDeleteAll(setups);
    if (!bc)
        return nullptr;
    m_target->addBuildConfiguration(bc);
    // Steps outside the configuration's own lists, such as a deploy step, build with the target's
    // active configuration, so adding it alone would not do.
    m_target->setActiveBuildConfiguration(bc);
    return qobject_cast<GenericBuildConfiguration *>(bc);
}

QStringList tst_GenericBuild::waitForBuildEnd(QSignalSpy &finished)
{
    // The QTRY macros leave with a plain return, which does not compile in a function that returns
    // a value, hence the lambdas. A timeout only leaves the lambda: the test is marked as failed,
    // and this function goes on and still returns the lines it has.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000); }();
    // The finished signal may come before the last output. The elapsed time line closes the log,
    // so the lines are complete once it stands last.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(m_env->outputLines().last().startsWith("T: Elapsed time: "),
                                 30000);
    }();
    return m_env->outputLines();
}

void tst_GenericBuild::priority_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withKit");
    QTest::addColumn<int>("expected");
    // The result 0 means that the factory takes the project and -1 that it does not. Both refusing
    // rows change one thing from the first row: the kit or the file name.
    QTest::newRow("generic") << "app.orbelin" << true << 0;
    QTest::newRow("no-kit") << "app.orbelin" << false << -1;
    QTest::newRow("other-type") << "app.pro" << true << -1;
}

void tst_GenericBuild::priority()
{
    QFETCH(QString, fileName);
    QFETCH(bool, withKit);
    QFETCH(int, expected);
    const QString path = m_dir->filePath("p/" + fileName);
    QVERIFY(writeFile(path, "\n"));
    // The null kit of the "no-kit" row goes straight into the factory, which has to answer -1 for
    // it.
    QCOMPARE(m_configurationFactory.priority(withKit ? m_env->kit : nullptr, path), expected);
    // The overload for a target is not affected by the row, since m_target always belongs to a
    // generic project with a kit.
    QCOMPARE(m_configurationFactory.priority(m_target), 0);
}

void tst_GenericBuild::setupsAndCreate()
{
    // The build directory is proposed from the project file's path alone: "/src/app/app.orbelin"
    // gives its folder "/src/app".
    const QList<BuildInfo *> setups
        = m_configurationFactory.availableSetups(m_env->kit, "/src/app/app.orbelin");
    QCOMPARE(setups.size(), 1);
    QCOMPARE(setups.first()->displayName, QString("Default"));
    QCOMPARE(setups.first()->typeName, QString("Build"));
    QCOMPARE(setups.first()->buildDirectory.toString(), QString("/src/app"));
    QCOMPARE(setups.first()->kitId, m_env->kit->id());
    QVERIFY(setups.first()->factory() == &m_configurationFactory);
    qDeleteAll(setups);

    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    QCOMPARE(bc->id().toString(), QString("GenericProjectManager.GenericBuildConfiguration"));
    QCOMPARE(bc->displayName(), QString("Default"));
    QCOMPARE(bc->rawBuildDirectory().toString(), m_projectDir);
    QCOMPARE(bc->buildType(), BuildConfiguration::Unknown);

    // The two lists come with one make step each, which differ in target and clean flag: "all" and
    // false for building, "clean" and true for cleaning.
    GenericMakeStep *build = makeStepOf(bc, BUILD_LIST);
    GenericMakeStep *clean = makeStepOf(bc, CLEAN_LIST);
    QVERIFY(build && clean);
    QCOMPARE(build->buildTargets(), QStringList{"all"});
    QVERIFY(!build->isClean());
    QCOMPARE(clean->buildTargets(), QStringList{"clean"});
    QVERIFY(clean->isClean());
    QCOMPARE(build->displayName(), QString("Make"));

    // An added build is named by the user before it is made.
    const QList<BuildInfo *> builds = m_configurationFactory.availableBuilds(m_target);
    QCOMPARE(builds.size(), 1);
    QVERIFY(builds.first()->displayName.isEmpty());
    QCOMPARE(builds.first()->buildDirectory.toString(), m_projectDir);
    // create() refuses an empty name, see the "empty-name" row below, so the name has to be filled
    // in first.
    builds.first()->displayName = "Mine";
    // This configuration is not added to the target, so the unique_ptr is its owner.
    std::unique_ptr<BuildConfiguration> mine(m_configurationFactory.create(m_target,
                                                                           builds.first()));
    QVERIFY(mine);
    QCOMPARE(mine->displayName(), QString("Mine"));
    qDeleteAll(builds);
}

void tst_GenericBuild::createRefuses_data()
{
    // The first column says which part of a good info gets spoiled, the second is the text of the
    // soft assert expected for it. Comparing the text proves that the refusal comes from the
    // intended check and not from another one.
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("condition");
    QTest::newRow("foreign-info") << "factory" << "info->factory() == this";
    QTest::newRow("other-kit") << "kit" << "info->kitId == parent->kit()->id()";
    QTest::newRow("empty-name") << "name" << "!info->displayName.isEmpty()";
}

void tst_GenericBuild::createRefuses()
{
    QFETCH(QString, broken);
    QFETCH(QString, condition);
    GenericBuildConfigurationFactory otherFactory;
    // For the "factory" row the info is made by otherFactory and then given to
    // m_configurationFactory. Both have the same class, so only the identity of the object can
    // tell them apart.
    const QList<BuildInfo *> builds
        = (broken == "factory" ? otherFactory : m_configurationFactory).availableBuilds(m_target);
    QCOMPARE(builds.size(), 1);
    BuildInfo *info = builds.first();
    // availableBuilds() leaves the name empty. It is filled in for the other rows, so that each
    // info has just the one defect its row is about.
    if (broken != "name")
        info->displayName = "Named";
    if (broken == "kit")
        info->kitId = "Other.Kit";

    // The condition holds characters that are special in a pattern, such as parentheses, and is
    // therefore escaped. The line number stays open, so that edits to the factory's source do not
    // break the test. The call must precede create(), which prints the message.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"" + QRegularExpression::escape(condition)
                                            + "\" in file genericprojectmanager/"
                                              "genericbuildconfiguration, line \\d+$"));
    QVERIFY(!m_configurationFactory.create(m_target, info));
    // init() adds no configuration, so an empty list shows that the refused create() left nothing
    // behind.
    QVERIFY(m_target->buildConfigurations().isEmpty());
    qDeleteAll(builds);
}

// A target of another kind of project gets nothing from either factory.
void tst_GenericBuild::otherProjectsRefused()
{
    // Has the same kit as the generic project. Below, the stored maps and step ids are those of
    // the generic plugin, so a refusal can only come from the kind of project.
    IdProject other(m_dir->filePath("other.pro"), {}, "Other.Project");
    auto target = new Target(&other, m_env->kit);
    other.addTarget(target);
    auto foreignBc = new TestLib::FakeBuildConfiguration(target, "Other.BuildConfiguration");
    target->addBuildConfiguration(foreignBc);
    BuildStepList *list = foreignBc->stepList(BUILD_LIST);

    QCOMPARE(m_configurationFactory.priority(target), -1);
    const QVariantMap stored
        = TestLib::storedMap("GenericProjectManager.GenericBuildConfiguration");
    QVERIFY(!m_configurationFactory.canRestore(target, stored));
    QVERIFY(!m_configurationFactory.restore(target, stored));
    QVERIFY(m_stepFactory.availableCreationIds(list).isEmpty());
    QVERIFY(!m_stepFactory.create(list, "GenericProjectManager.GenericMakeStep"));
    QVERIFY(!m_stepFactory.restore(list, TestLib::storedMap("GenericProjectManager.GenericMakeStep")));

    // On a generic target the foreign kinds are refused instead.
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    // Now the target is right and the kind of configuration or step is wrong, which checks the
    // other half of the condition. Restoring, cloning and creating each have to look at the id
    // they are given.
    auto fakeBc = new TestLib::FakeBuildConfiguration(m_target, "Other.BuildConfiguration");
    m_target->addBuildConfiguration(fakeBc);
    QVERIFY(!m_configurationFactory.canRestore(m_target, fakeBc->toMap()));
    QVERIFY(!m_configurationFactory.clone(m_target, fakeBc));
    QVERIFY(!m_stepFactory.canCreate(bc->stepList(BUILD_LIST), "Other.Step"));
    QCOMPARE(m_stepFactory.displayNameForId("Other.Step"), QString());
}

void tst_GenericBuild::restoreAndClone()
{
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    // Directory and arguments both differ from the defaults, so a copy that merely got default
    // values would fail the comparisons below.
    bc->setBuildDirectory(Utils::FileName::fromString(m_projectDir + "/out"));
    makeStepOf(bc, BUILD_LIST)->setMakeArguments("-j4");

    // The map takes the way through a file, so the restored copy is built from what survives
    // storing and not from the values in memory.
    const QVariantMap stored = TestLib::throughUserFile(bc->toMap(), m_dir->filePath("user.xml"));
    QVERIFY(m_configurationFactory.canRestore(m_target, stored));
    std::unique_ptr<BuildConfiguration> restored(m_configurationFactory.restore(m_target, stored));
    std::unique_ptr<BuildConfiguration> cloned(m_configurationFactory.clone(m_target, bc));
    QCOMPARE(restored->displayName(), QString("Default"));
    QCOMPARE(cloned->displayName(), QString("Clone of Default"));
    // Restored and cloned copies must agree in everything but the name. makeStepOf() finds a step
    // only if a list has exactly one, so this also shows that copying does not put the stored
    // steps next to the default ones.
    for (BuildConfiguration *copy : {restored.get(), cloned.get()}) {
        QVERIFY(qobject_cast<GenericBuildConfiguration *>(copy));
        QCOMPARE(copy->rawBuildDirectory().toString(), m_projectDir + "/out");
        GenericMakeStep *build = makeStepOf(copy, BUILD_LIST);
        GenericMakeStep *clean = makeStepOf(copy, CLEAN_LIST);
        QVERIFY(build && clean);
        // The user's arguments come first and the targets after them: "-j4" and "all" make "-j4
        // all".
        QCOMPARE(build->allArguments(), QString("-j4 all"));
        QVERIFY(!build->isClean());
        QCOMPARE(clean->allArguments(), QString("clean"));
        QVERIFY(clean->isClean());
    }
}

void tst_GenericBuild::settingsWidgetStoresRawDirectory()
{
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    // Defines the variable only in this configuration's environment, so a path that expands
    // correctly must have been expanded with that environment.
    bc->setUserEnvironmentChanges({Utils::EnvironmentItem("OUTROOT", "/tmp/outroot")});
    std::unique_ptr<NamedWidget> widget(bc->createConfigWidget());
    QCOMPARE(widget->displayName(), QString("Generic Manager"));
    auto chooser = widget->findChild<Utils::PathChooser *>();
    QVERIFY(chooser);
    QCOMPARE(chooser->rawFileName().toString(), m_projectDir);

    // Typed key by key, since the widget has to react to edits by the user and not to a text set
    // by the program.
    chooser->lineEdit()->clear();
    QTest::keyClicks(chooser->lineEdit(), "${OUTROOT}/b");
    // The typed text is stored as it stands and expanded only on request: the raw directory stays
    // "${OUTROOT}/b", while buildDirectory() gives "/tmp/outroot/b".
    QCOMPARE(bc->rawBuildDirectory().toString(), QString("${OUTROOT}/b"));
    QCOMPARE(bc->buildDirectory().toString(), QString("/tmp/outroot/b"));
    // Each keystroke is stored, without waiting for the end of the edit.
    QTest::keyClick(chooser->lineEdit(), 'x');
    QCOMPARE(bc->rawBuildDirectory().toString(), QString("${OUTROOT}/bx"));

    // A second widget starts from the stored raw text. The chooser must be looked up again,
    // because the old one is deleted together with the old widget.
    widget.reset(bc->createConfigWidget());
    chooser = widget->findChild<Utils::PathChooser *>();
    QCOMPARE(chooser->lineEdit()->text(), QString("${OUTROOT}/bx"));
}

void tst_GenericBuild::stepInList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("build") << BUILD_LIST << QStringList{"all"} << false << "-j4 all";
    QTest::newRow("clean") << CLEAN_LIST << QStringList{"clean"} << true << "-j4 clean";
    // A list that is neither for building nor for cleaning gives a step without targets, so only
    // the user's "-j4" is left on the command line.
    QTest::newRow("deploy") << "ProjectExplorer.BuildSteps.Deploy" << QStringList() << false
                            << "-j4";
}

void tst_GenericBuild::stepInList()
{
    QFETCH(QString, list);
    QFETCH(QStringList, targets);
    QFETCH(bool, clean);
    QFETCH(QString, arguments);
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    auto dc = new DefaultDeployConfiguration(m_target, "Test.Deploy");
    m_target->addDeployConfiguration(dc);
    // The deploy list hangs on the deploy configuration, the other two on the build configuration,
    // so the id alone does not find it.
    BuildStepList *steps = list == "ProjectExplorer.BuildSteps.Deploy"
                               ? dc->stepList()
                               : bc->stepList(Core::Id::fromString(list));
    QVERIFY(steps);
    QCOMPARE(m_stepFactory.availableCreationIds(steps),
             QList<Core::Id>{"GenericProjectManager.GenericMakeStep"});

    // create() hands over a step without putting it into the list, so the test owns and deletes
    // it. The list matters all the same: the default target and the clean flag are chosen by it.
    std::unique_ptr<BuildStep> created(
        m_stepFactory.create(steps, "GenericProjectManager.GenericMakeStep"));
    auto step = qobject_cast<GenericMakeStep *>(created.get());
    QVERIFY(step);
    step->setMakeArguments("-j4");
    QCOMPARE(step->buildTargets(), targets);
    QCOMPARE(step->isClean(), clean);
    QCOMPARE(step->allArguments(), arguments);
    // A deploy step builds with the target's active configuration.
    QCOMPARE(step->effectiveBuildConfiguration(), bc);
}

void tst_GenericBuild::storedStep_data()
{
    QTest::addColumn<QVariantMap>("extra");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("clean");
    // Absent keys mean no targets, no arguments and no clean flag. The step is restored into the
    // build list, where a newly created one would get "all", so this row shows that restoring does
    // not fill in that default.
    QTest::newRow("no-keys") << QVariantMap() << "" << "" << false;
    // A target the panel does not list is kept and quoted for make.
    QTest::newRow("foreign-target")
        << QVariantMap{{"GenericProjectManager.GenericMakeStep.BuildTargets",
                        QStringList{"all", "my target"}},
                       {"GenericProjectManager.GenericMakeStep.MakeArguments", "-k"},
                       {"GenericProjectManager.GenericMakeStep.MakeCommand", " gmake "},
                       {"GenericProjectManager.GenericMakeStep.Clean", true}}
        << (Utils::HostOsInfo::isWindowsHost() ? "-k all \"my target\"" : "-k all 'my target'")
        << " gmake " << true;
}

void tst_GenericBuild::storedStep()
{
    QFETCH(QVariantMap, extra);
    QFETCH(QString, arguments);
    QFETCH(QString, command);
    QFETCH(bool, clean);
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    BuildStepList *list = bc->stepList(BUILD_LIST);
    const QVariantMap map = TestLib::storedMap("GenericProjectManager.GenericMakeStep", extra);
    QVERIFY(m_stepFactory.canRestore(list, map));
    std::unique_ptr<BuildStep> restored(m_stepFactory.restore(list, map));
    auto step = qobject_cast<GenericMakeStep *>(restored.get());
    QVERIFY(step);
    // For "foreign-target" the stored "-k" comes first, then "all", then "my target" in the host's
    // quotes, so that the blank does not split it into two arguments.
    QCOMPARE(step->allArguments(), arguments);
    // The blanks around " gmake " are part of the stored command and are not trimmed.
    QCOMPARE(step->makeCommandOverride(), command);
    QCOMPARE(step->isClean(), clean);

    // Written and read again it stays the same.
    std::unique_ptr<BuildStep> again(m_stepFactory.restore(
        list, TestLib::throughUserFile(step->toMap(), m_dir->filePath("step.xml"))));
    // The second step is made from the first one's toMap(), so a key that is read but not written
    // would show up here as a difference.
    auto copy = qobject_cast<GenericMakeStep *>(again.get());
    QVERIFY(copy);
    QCOMPARE(copy->buildTargets(), step->buildTargets());
    QCOMPARE(copy->allArguments(), arguments);
    QCOMPARE(copy->makeCommandOverride(), command);
    QCOMPARE(copy->isClean(), clean);
}

void tst_GenericBuild::widgetEditsStep()
{
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    GenericMakeStep *step = makeStepOf(bc, BUILD_LIST);
    // Set before the widget exists, so the widget has to pick it up from the step when it is
    // built.
    step->setMakeArguments("-j4");
    std::unique_ptr<BuildStepConfigWidget> widget(step->createConfigWidget());
    QCOMPARE(widget->displayName(), QString("Make"));
    // The children are found by object name. Renaming one in the form makes the lookup null and
    // stops the test at the check below.
    auto targets = widget->findChild<QListWidget *>("targetsList");
    auto makeEdit = widget->findChild<QLineEdit *>("makeLineEdit");
    auto argumentsEdit = widget->findChild<QLineEdit *>("makeArgumentsLineEdit");
    auto makeLabel = widget->findChild<QLabel *>("makeLabel");
    QVERIFY(targets && makeEdit && argumentsEdit && makeLabel);
    QCOMPARE(targets->count(), 2);
    QCOMPARE(targets->item(0)->text(), QString("all"));
    QCOMPARE(targets->item(0)->checkState(), Qt::Checked);
    QCOMPARE(targets->item(1)->text(), QString("clean"));
    QCOMPARE(targets->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(argumentsEdit->text(), QString("-j4"));
    QCOMPARE(makeLabel->text(), QString("Override make:"));

    // Counts from here on. The three changes of a check state that follow must each announce a new
    // summary.
    QSignalSpy summaries(widget.get(), &BuildStepConfigWidget::updateSummary);
    targets->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(step->allArguments(), QString("-j4 all clean"));
    // Checked again, "all" goes behind "clean".
    targets->item(0)->setCheckState(Qt::Unchecked);
    // Unchecking removes "all" from the step's targets and checking appends it, so the order is
    // that of the clicks and not that of the list: "clean all".
    targets->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(step->allArguments(), QString("-j4 clean all"));
    QCOMPARE(summaries.count(), 3);

    QTest::keyClicks(makeEdit, "gmake ");
    QCOMPARE(step->makeCommandOverride(), QString("gmake "));
    // Selected first, so that typing "-k" replaces "-j4" instead of being added to it.
    argumentsEdit->selectAll();
    QTest::keyClicks(argumentsEdit, "-k");
    QCOMPARE(step->makeArguments(), QString("-k"));
    // The command was typed with a blank at its end. It is kept, and the summary quotes the
    // command to show it.
    QCOMPARE(widget->summaryText(), QString("<b>Make:</b> 'gmake ' -k clean all"));
    // Only the user's edits reach the step.
    argumentsEdit->setText("-j1");
    // QLineEdit reports typing through textEdited, which setText() does not emit, so the step
    // still holds "-k".
    QCOMPARE(step->makeArguments(), QString("-k"));

    // The label follows the kit and the environment, not the typing.
    QCOMPARE(makeLabel->text(), QString("Override make:"));
    // Nothing about the kit has changed; the signal alone makes the widget compute the label
    // again, and only then does the typed command show up in it.
    emit m_target->kitChanged();
    QCOMPARE(makeLabel->text(), QString("Override gmake :"));
    // A command is free text. As plain text it is shown character by character, where a QLabel
    // left to detect the format could take it for markup.
    QCOMPARE(makeLabel->textFormat(), Qt::PlainText);
}

void tst_GenericBuild::initPreparesProcess_data()
{
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("command");
    // An empty command stands for the make in the test's own bin folder, which the test fills in.
    QTest::newRow("tool-chain") << "" << "";
    QTest::newRow("override") << "C:/tools/gmake.exe" << "C:/tools/gmake.exe";
}

// The build environment asks for German messages; make gets "C" all the same.
void tst_GenericBuild::initPreparesProcess()
{
    QFETCH(QString, override);
    QFETCH(QString, command);
    TestLib::useCompiler(m_env->kit, "/usr/bin/g++");
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    // The tool chain's make is found on the build environment's path.
    const QString bin = m_dir->filePath("bin");
    QVERIFY(writeFile(bin + "/make", "#!/bin/sh\n"));
    // A new file is not executable, and a search of the path passes over files that cannot be run.
    QVERIFY(QFile::setPermissions(bin + "/make", QFile::ReadOwner | QFile::WriteOwner
                                                     | QFile::ExeOwner));
    // The path is replaced and not extended, so the make of the host cannot be found in place of
    // the one written above.
    bc->setUserEnvironmentChanges({Utils::EnvironmentItem("LC_ALL", "de_DE.UTF-8"),
                                   Utils::EnvironmentItem("PATH", bin)});
    if (command.isEmpty())
        command = bin + "/make";
    GenericMakeStep *step = makeStepOf(bc, BUILD_LIST);
    step->setMakeCommandOverride(override);
    step->setMakeArguments("-j4");

    // init() fills in the process parameters, so they may be read only after it.
    QVERIFY(step->init());
    const ProcessParameters *pp = step->processParameters();
    QCOMPARE(pp->command(), command);
    QCOMPARE(pp->effectiveArguments(), QString("-j4 all"));
    QCOMPARE(pp->effectiveWorkingDirectory(), m_projectDir);
    // The override applies to the environment handed to make. The configuration's own environment
    // still says "de_DE.UTF-8", so other users of it are not affected.
    QCOMPARE(pp->environment().value("LC_ALL"), QString("C"));
    QCOMPARE(bc->environment().value("LC_ALL"), QString("de_DE.UTF-8"));
    QCOMPARE(step->makeCommand(bc->environment()), command);
}

void tst_GenericBuild::faultyConfiguration_data()
{
    QTest::addColumn<bool>("withConfiguration");
    QTest::addColumn<QStringList>("tasks");
    // The expected texts are taken from the functions that make these tasks, so a reworded message
    // does not break the rows.
    const QString compiler = Task::compilerMissingTask().description;
    const QString configuration = Task::buildConfigurationMissingTask().description;
    QTest::newRow("no-tool-chain") << true << QStringList{compiler};
    // Without a configuration both problems are reported, the configuration first. The comparison
    // is on the whole list, so order and number count.
    QTest::newRow("nothing") << false << QStringList{configuration, compiler};
}

void tst_GenericBuild::faultyConfiguration()
{
    QFETCH(bool, withConfiguration);
    QFETCH(QStringList, tasks);
    if (withConfiguration)
        QVERIFY(addConfiguration());
    auto dc = new DefaultDeployConfiguration(m_target, "Test.Deploy");
    m_target->addDeployConfiguration(dc);
    // Without a build configuration there is no build list to take, so the step goes into the
    // deploy list, which exists on its own.
    BuildStepList *list = withConfiguration
                              ? m_target->activeBuildConfiguration()->stepList(BUILD_LIST)
                              : dc->stepList();
    if (!withConfiguration) {
        list->insertStep(0, m_stepFactory.create(list, "GenericProjectManager.GenericMakeStep"));
        // Even a command that exists does not let it run.
        qobject_cast<GenericMakeStep *>(list->at(0))->setMakeCommandOverride("/bin/true");
    }

    QStringList added;
    // Collects the descriptions in a local list through a reference, hence the disconnect before
    // the function ends.
    QMetaObject::Connection c = connect(TaskHub::instance(), &TaskHub::taskAdded, this,
                                        [&added](const Task &task) { added << task.description; });
    // The steps are checked before anything runs, so the refusal is known at once from the return
    // value and there is no end of a build to wait for.
    QVERIFY(!BuildManager::buildList(list, "Build"));
    disconnect(c);
    QCOMPARE(added, tasks);
    QVERIFY2(m_env->outputLines().contains(
                 "T: Configuration is faulty. Check the Issues view for details."),
             qPrintable(m_env->outputLines().join('\n')));
}

void tst_GenericBuild::exitCodeOfClean_data()
{
    QTest::addColumn<bool>("clean");
    QTest::newRow("clean") << true;
    QTest::newRow("build") << false;
}

// make exiting 2 stops the queue, unless it cleans.
void tst_GenericBuild::exitCodeOfClean()
{
    QFETCH(bool, clean);
    // The step needs a tool chain even though the command is overridden, as faultyConfiguration()
    // shows; without one the queue would not start.
    auto tc = new TestLib::TestToolChain("Test");
    QVERIFY(ToolChainManager::registerToolChain(tc));
    ToolChainKitInformation::setToolChain(m_env->kit, tc);
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    BuildStepList *cleanList = bc->stepList(CLEAN_LIST);
    BuildStepList *buildList = bc->stepList(BUILD_LIST);
    GenericMakeStep *step = makeStepOf(bc, clean ? CLEAN_LIST : BUILD_LIST);
    step->setMakeCommandOverride("/bin/sh");
    // The step appends its target, so the shell is called with -c "exit 2" all. A word after the
    // command string only becomes $0, and the exit code stays 2.
    step->setMakeArguments("-c \"exit 2\"");
    // In the clean row the failing step is in the clean list, and the default make step of the
    // build list is taken out so that just the echo remains there. In the build row the failing
    // step stays and the echo follows it.
    if (clean)
        buildList->removeStep(0);
    TestLib::addProcessStep(buildList, "/bin/echo", "next step ran", m_projectDir);

    // Attached before the start, as the signal would otherwise be lost if it came early.
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    const QList<BuildStepList *> lists = clean ? QList<BuildStepList *>{cleanList, buildList}
                                               : QList<BuildStepList *>{buildList};
    // One name is needed per list, so "Build" is repeated: twice for the clean row, once for the
    // other.
    QVERIFY(BuildManager::buildLists(lists, QVector<QString>(lists.size(), "Build").toList()));
    const QStringList lines = waitForBuildEnd(finished);
    QCOMPARE(finished.first().first().toBool(), clean);
    // The echo runs behind the failing step. Its output therefore appears exactly if the exit code
    // did not stop the queue.
    QCOMPARE(lines.contains("next step ran"), clean);
    // The code is reported in both rows; cleaning tolerates the failure but does not hide it.
    QVERIFY2(lines.contains("T: The process \"/bin/sh\" exited with code 2."),
             qPrintable(lines.join('\n')));
}

void tst_GenericBuild::targetsReachMake_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("apostrophe") << "it's";
    QTest::newRow("double-quote") << "a\"b";
    QTest::newRow("variable") << "$HOME";
    // Run by a shell, this would create the file "ran" in the temporary folder, whose absence is
    // checked at the end. %D stands for that folder and is replaced in the test.
    QTest::newRow("command") << "$(touch %D/ran)";
    QTest::newRow("backquotes") << "`touch %D/ran`;x";
}

// A stored target is one argument of make, whatever its characters; no
// shell sees it.
void tst_GenericBuild::targetsReachMake()
{
    QFETCH(QString, target);
    target.replace("%D", m_dir->path());
    auto tc = new TestLib::TestToolChain("Test");
    QVERIFY(ToolChainManager::registerToolChain(tc));
    ToolChainKitInformation::setToolChain(m_env->kit, tc);
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);
    const QString script = m_dir->filePath("arguments.sh");
    // Prints one line per argument in brackets. A target that was split, expanded or stripped of
    // its quotes would be seen at once: "$HOME" has to come back as argument[$HOME].
    QVERIFY(writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"argument[$a]\"; done\n"));
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner
                                              | QFile::ExeOwner));
    BuildStepList *list = bc->stepList(BUILD_LIST);
    // Goes through a stored map, since the settings widget offers just "all" and "clean" and could
    // not produce such a target.
    const QVariantMap map = TestLib::storedMap(
        "GenericProjectManager.GenericMakeStep",
        {{"GenericProjectManager.GenericMakeStep.BuildTargets", QStringList{"all", target}},
         {"GenericProjectManager.GenericMakeStep.MakeArguments", "-k"},
         {"GenericProjectManager.GenericMakeStep.MakeCommand", script}});
    BuildStep *step = m_stepFactory.restore(list, map);
    QVERIFY(step);
    // The default step makes room first, so that the restored one is the only step that runs.
    list->removeStep(0);
    list->insertStep(0, step);

    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    QVERIFY(BuildManager::buildList(list, "Build"));
    const QStringList lines = waitForBuildEnd(finished);
    QStringList arguments;
    // The log also holds messages of the queue itself, so just the script's own lines are picked
    // out.
    for (const QString &line : lines) {
        if (line.startsWith("argument["))
            arguments << line;
    }
    QCOMPARE(arguments, QStringList({"argument[-k]", "argument[all]",
                                     "argument[" + target + "]"}));
    QVERIFY(finished.first().first().toBool());
    QVERIFY(!QFile::exists(m_dir->filePath("ran")));
}

// Real make and g++: the compiler's error becomes an issue on the source.
void tst_GenericBuild::brokenSourceGivesCompilerIssue()
{
    const QString make = QStandardPaths::findExecutable("make");
    const QString gpp = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!make.isEmpty(), "make");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");
    // The recipe lines begin with a tab, as make requires. The compiler runs in the build
    // directory with a relative file name, which has to be resolved to a full path for the issue.
    QVERIFY(writeFile(m_projectDir + "/Makefile", "all:\n\tg++ -c bad.cpp -o bad.o\n"
                                                  "clean:\n\trm -f bad.o\n"));
    // The undefined name stands on the third line, which is the line the issue must carry.
    QVERIFY(writeFile(m_projectDir + "/bad.cpp", "int main()\n{\n    return undefinedThing;\n}\n"));
    TestLib::useCompiler(m_env->kit, gpp);
    GenericBuildConfiguration *bc = addConfiguration();
    QVERIFY(bc);

    QList<Task> tasks;
    QMetaObject::Connection c = connect(TaskHub::instance(), &TaskHub::taskAdded, this,
                                        [&tasks](const Task &task) { tasks << task; });
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    QVERIFY(BuildManager::buildList(bc->stepList(BUILD_LIST), "Build"));
    const QStringList lines = waitForBuildEnd(finished);
    disconnect(c);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY2(lines.contains("T: Starting: \"" + make + "\" all"), qPrintable(lines.join('\n')));

    // Looks for one matching issue and does not compare the whole list, because compilers differ
    // in how many further messages they print. Type, line, full path and name must all fit the
    // same task.
    const auto error = std::find_if(tasks.cbegin(), tasks.cend(), [this](const Task &task) {
        return task.type == Task::Error && task.line == 3
               && task.file.toString() == m_projectDir + "/bad.cpp"
               && task.description.contains("undefinedThing");
    });
    QVERIFY2(error != tasks.cend(), qPrintable(lines.join('\n')));
}

// Starts a QApplication, which the widget tests need. The .moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_GenericBuild)

#include "tst_genericbuild.moc"
