/*
 * Exercises a build configuration's environment, build directory, step lists, saving, restoring
 * and cloning, along with the search for a factory by priority. One target and kit serve the whole
 * run, while init() puts the kit's environment back and makes a new configuration before a test
 * function or data row starts. Changes enter through a setter or through the kit, and the tests
 * compare the resulting values and the signals sent on the way. Tests that need a configuration
 * factory put it both in the plugin manager's pool and in a list that cleanup() empties, also
 * after a failed check.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/environmentkitinformation.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/buildfixture.h>
#include <testlib/messagelog.h>

#include <utils/macroexpander.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using TestLib::FakeBuildConfiguration;
using TestLib::FakeBuildStep;
using TestLib::stepIds;
using TestLib::storedMap;

namespace {

// Shared by init(), PriorityFactory and restoreProblems(): the factory accepts just this id, so a
// configuration made with another one would not be found.
const char BC_ID[] = "Test.BuildConfiguration";
const char STEP_A[] = "Test.Step.A";
const char STEP_B[] = "Test.Step.B";

// Answers a fixed priority; restores and clones configurations of its id.
class PriorityFactory : public IBuildConfigurationFactory
{
public:
    // The priority is fixed at construction and returned for targets and kits alike; refusing a
    // map or a configuration goes through the accepts flag instead.
    explicit PriorityFactory(int priority) : m_priority(priority) {}

    int priority(const Kit *, const QString &) const override { return m_priority; }
    int priority(const Target *) const override { return m_priority; }
    QList<BuildInfo *> availableBuilds(const Target *) const override { return {}; }
    QList<BuildInfo *> availableSetups(const Kit *, const QString &) const override { return {}; }
    BuildConfiguration *create(Target *, const BuildInfo *) const override { return nullptr; }
    bool canRestore(const Target *, const QVariantMap &map) const override
    {
        return accepts && idFromMap(map) == BC_ID;
    }
    BuildConfiguration *restore(Target *parent, const QVariantMap &map) override
    {
        // The id has to be read before the object exists, because the constructor takes it;
        // fromMap() then fills in the rest. A map that fromMap() rejects yields null and leaves no
        // half-restored object behind. On success the caller owns the result.
        auto bc = new FakeBuildConfiguration(parent, idFromMap(map));
        if (bc->fromMap(map))
            return bc;
        delete bc;
        return nullptr;
    }
    bool canClone(const Target *, BuildConfiguration *product) const override
    {
        return accepts && product->id() == BC_ID;
    }
    BuildConfiguration *clone(Target *parent, BuildConfiguration *product) override
    {
        // Uses the copying constructor, so what a clone contains is decided by the configuration
        // classes and not by this factory.
        return new FakeBuildConfiguration(parent, product);
    }

    // Cleared by find() to make one factory refuse. It affects canRestore() and canClone() but not
    // priority(), so a refusing factory can still win a search that passes neither a map nor a
    // configuration.
    bool accepts = true;

private:
    int m_priority;
};

// Records the signals of a configuration by name, in the order they arrive.
QStringList *recordSignals(BuildConfiguration *bc, QObject *context)
{
    // The list lives on the heap because the lambdas outlive this call. It belongs to the context
    // object, so the returned pointer is valid only while the context lives.
    auto names = new QStringList;
    QObject::connect(context, &QObject::destroyed, [names] { delete names; });
    // Passing the context as receiver ends the connection when the context is destroyed, so a
    // later signal cannot write to the deleted list.
    QObject::connect(bc, &BuildConfiguration::environmentChanged, context,
                     [names] { *names << "environmentChanged"; });
    QObject::connect(bc, &BuildConfiguration::buildDirectoryChanged, context,
                     [names] { *names << "buildDirectoryChanged"; });
    return names;
}

} // namespace

// QtTest runs the private slots as tests, in order of declaration. A slot ending in _data supplies
// the rows for the slot of the same name, which then runs once per row with init() and cleanup()
// around it.
class tst_BuildConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newConfiguration();
    void systemEnvironmentSwitch();
    void userChangesCompareInOrder();
    void buildDirectory_data();
    void buildDirectory();
    void kitChangeMovesBuildDirectory_data();
    void kitChangeMovesBuildDirectory();
    void xmlRoundTrip();
    void restoreProblems_data();
    void restoreProblems();
    void find_data();
    void find();
    void cloneCopiesSettingsAndSteps();
    void cloneFromItselfKeepsSteps();
    void buildDirectoryTemplate_data();
    void buildDirectoryTemplate();
    void buildVariablesInChooser();

private:
    void setKitEnvironment(const QList<Utils::EnvironmentItem> &changes);
    void fillSteps(BuildConfiguration *bc);

    // Declared before the fixture that is built on its path, so it is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
    std::unique_ptr<TestLib::FakeBuildStepFactory> m_stepFactory;
    // Owns the factories a test has registered; they are appended in registration order, which
    // lets find() refer to them by index.
    QList<PriorityFactory *> m_factories;
    // Made by init() and deleted by cleanup(). Its parent is the target, but it is not added to
    // the target's own configurations here.
    FakeBuildConfiguration *m_bc = nullptr;
};

void tst_BuildConfiguration::initTestCase()
{
    // Sends QStandardPaths to test locations, away from the user's real settings. It comes first
    // so that the fixture is already built under these paths.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
    m_stepFactory = std::make_unique<TestLib::FakeBuildStepFactory>(
        QList<Core::Id>{STEP_A, STEP_B});
    ExtensionSystem::PluginManager::addObject(m_stepFactory.get());
}

void tst_BuildConfiguration::init()
{
    // The kit outlives a single test, and kitChangeMovesBuildDirectory() leaves KIT_VAR at
    // "other". Resetting it before the configuration is made gives it the same starting
    // environment whatever ran before.
    setKitEnvironment({{"KIT_VAR", "kit"}});
    m_bc = new FakeBuildConfiguration(m_fixture->target, BC_ID);
}

void tst_BuildConfiguration::cleanup()
{
    delete m_bc;
    m_bc = nullptr;
    // Factories leave the pool before they are deleted, so the pool never holds a pointer to a
    // deleted one.
    for (PriorityFactory *factory : qAsConst(m_factories))
        ExtensionSystem::PluginManager::removeObject(factory);
    qDeleteAll(m_factories);
    m_factories.clear();
}

void tst_BuildConfiguration::setKitEnvironment(const QList<Utils::EnvironmentItem> &changes)
{
    EnvironmentKitInformation::setEnvironmentChanges(m_fixture->kit, changes);
}

void tst_BuildConfiguration::fillSteps(BuildConfiguration *bc)
{
    // The two lists get different contents, A and B for build but only B for clean, so a mix-up of
    // the lists shows in the comparisons. The step order matters too, as stepIds() results are
    // compared in sequence.
    BuildStepList *build = bc->stepList(Constants::BUILDSTEPS_BUILD);
    build->insertStep(0, new FakeBuildStep(build, STEP_A));
    build->insertStep(1, new FakeBuildStep(build, STEP_B));
    BuildStepList *clean = bc->stepList(Constants::BUILDSTEPS_CLEAN);
    clean->insertStep(0, new FakeBuildStep(clean, STEP_B));
}

void tst_BuildConfiguration::newConfiguration()
{
    QCOMPARE(m_bc->knownStepLists(),
             (QList<Core::Id>{Constants::BUILDSTEPS_BUILD, Constants::BUILDSTEPS_CLEAN}));
    QCOMPARE(m_bc->stepList(Constants::BUILDSTEPS_BUILD)->displayName(), QString("Build"));
    QCOMPARE(m_bc->stepList(Constants::BUILDSTEPS_CLEAN)->displayName(), QString("Clean"));
    // Asking for a list the configuration does not have gives null and does not create one.
    QCOMPARE(m_bc->stepList(Constants::BUILDSTEPS_DEPLOY), nullptr);
    QCOMPARE(m_bc->environment().value("KIT_VAR"), QString("kit"));
    // 7 matches none of the build types, so this covers the fallback name for a value outside the
    // enumeration.
    QCOMPARE(BuildConfiguration::buildTypeName(BuildConfiguration::BuildType(7)),
             QString("unknown"));
}

void tst_BuildConfiguration::systemEnvironmentSwitch()
{
    // A precondition: the switch below changes the environment only if the system supplies
    // something to lose.
    QVERIFY(Utils::Environment::systemEnvironment().hasKey("PATH"));
    m_bc->setUserEnvironmentChanges({{"USER_VAR", "user"}});
    QSignalSpy changed(m_bc, &BuildConfiguration::environmentChanged);

    // The system environment is already in use on a new configuration, so setting it again must
    // stay silent.
    m_bc->setUseSystemEnvironment(true);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_bc->baseEnvironmentText(), QString("System Environment"));

    m_bc->setUseSystemEnvironment(false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_bc->baseEnvironmentText(), QString("Clean Environment"));
    // Without the system part, only the kit's change and the user's change remain, which makes an
    // exact comparison possible.
    QCOMPARE(m_bc->environment().toStringList(),
             (QStringList{"KIT_VAR=kit", "USER_VAR=user"}));
}

void tst_BuildConfiguration::userChangesCompareInOrder()
{
    const QList<Utils::EnvironmentItem> changes{{"A", "1"}, {"B", "2"}};
    m_bc->setUserEnvironmentChanges(changes);
    QSignalSpy changed(m_bc, &BuildConfiguration::environmentChanged);

    m_bc->setUserEnvironmentChanges(changes);
    QCOMPARE(changed.count(), 0);
    // Another order is another list, though it gives the same environment.
    m_bc->setUserEnvironmentChanges({{"B", "2"}, {"A", "1"}});
    // The reordered list was stored, yet no signal followed: storing depends on the list, the
    // signal on the resulting environment.
    QCOMPARE(m_bc->userEnvironmentChanges().first().name, QString("B"));
    QCOMPARE(changed.count(), 0);
    // Here A goes from 1 to 3, so the environment itself differs and is announced once.
    m_bc->setUserEnvironmentChanges({{"B", "2"}, {"A", "3"}});
    QCOMPARE(changed.count(), 1);
}

void tst_BuildConfiguration::buildDirectory_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("resolved");

    // Variables expand from the configuration's environment, to which the kit contributes
    // KIT_VAR=kit.
    QTest::newRow("kit-variable") << "/out/$KIT_VAR/x" << "/out/kit/x";
    // The test sets HOME to /h as a user change, which must win over the HOME of the running
    // program.
    QTest::newRow("user-change-over-program-environment") << "$HOME/b" << "/h/b";
    QTest::newRow("relative-to-project") << "build-debug" << "/work/build-debug";
    // Expansion comes before the path is made absolute and cleaned: ${KIT_VAR}/../b becomes
    // kit/../b, then /work/kit/../b, then /work/b.
    QTest::newRow("relative-variable") << "${KIT_VAR}/../b" << "/work/b";
    QTest::newRow("absolute") << "/tmp/x/../y" << "/tmp/y";
}

void tst_BuildConfiguration::buildDirectory()
{
    QFETCH(QString, stored);
    QFETCH(QString, resolved);

    // Set before the spy exists and before the directory is stored, so only the directory change
    // itself is counted.
    m_bc->setUserEnvironmentChanges({{"HOME", "/h"}});
    QSignalSpy changed(m_bc, &BuildConfiguration::buildDirectoryChanged);
    m_bc->setBuildDirectory(Utils::FileName::fromString(stored));
    QCOMPARE(m_bc->buildDirectory().toString(), resolved);
    // The raw value keeps the text as entered, with variables and relative parts; buildDirectory()
    // and the buildDir macro both give the resolved path.
    QCOMPARE(m_bc->rawBuildDirectory().toString(), stored);
    QCOMPARE(m_bc->macroExpander()->value("buildDir"), resolved);
    QCOMPARE(changed.count(), 1);

    // Another spelling of the same directory is no change.
    m_bc->setBuildDirectory(Utils::FileName::fromString(resolved));
    // Resolved paths are what is compared: after "build-debug", setting "/work/build-debug"
    // changes the raw text but not the directory, so the count stays at 1.
    QCOMPARE(changed.count(), 1);
}

void tst_BuildConfiguration::kitChangeMovesBuildDirectory_data()
{
    QTest::addColumn<bool>("copy");

    QTest::newRow("new") << false;
    QTest::newRow("copy") << true;
}

// A copy follows its environment with its build directory like a new one.
void tst_BuildConfiguration::kitChangeMovesBuildDirectory()
{
    QFETCH(bool, copy);

    // Starts out as /out/kit; the variable has to stay in the raw value for a later kit change to
    // move the directory.
    m_bc->setBuildDirectory(Utils::FileName::fromString("/out/$KIT_VAR"));
    std::unique_ptr<FakeBuildConfiguration> clone;
    BuildConfiguration *bc = m_bc;
    if (copy) {
        // Copied after the directory is set, so the copy takes over the unexpanded text and must
        // react to the kit by itself.
        clone = std::make_unique<FakeBuildConfiguration>(m_fixture->target, m_bc);
        bc = clone.get();
    }
    // Declared after the clone and thus destroyed before it, which disconnects the recorder before
    // the clone goes away.
    QObject context;
    QStringList *names = recordSignals(bc, &context);

    // The same value that init() set, so neither signal may be sent.
    setKitEnvironment({{"KIT_VAR", "kit"}});
    QCOMPARE(*names, QStringList());
    setKitEnvironment({{"KIT_VAR", "other"}});
    // The directory is announced from within the environment's signal, so a
    // late listener hears it first.
    QCOMPARE(*names, (QStringList{"buildDirectoryChanged", "environmentChanged"}));
    QCOMPARE(bc->buildDirectory().toString(), QString("/out/other"));

    // A change that leaves the directory alone announces the environment only.
    names->clear();
    // KIT_VAR keeps its value and only UNUSED is new: the environment differs, but the path still
    // resolves to /out/other.
    setKitEnvironment({{"KIT_VAR", "other"}, {"UNUSED", "1"}});
    QCOMPARE(*names, QStringList{"environmentChanged"});
}

void tst_BuildConfiguration::xmlRoundTrip()
{
    m_factories << new PriorityFactory(0);
    ExtensionSystem::PluginManager::addObject(m_factories.last());

    fillSteps(m_bc);
    m_bc->setDisplayName("Debug");
    m_bc->setUseSystemEnvironment(false);
    // An unset item removes a variable instead of giving it a value. In the stored list it is the
    // bare name "B", with no equals sign, next to "A=1".
    Utils::EnvironmentItem unsetB("B");
    unsetB.unset = true;
    m_bc->setUserEnvironmentChanges({{"A", "1"}, unsetB});
    m_bc->setBuildDirectory(Utils::FileName::fromString("$KIT_VAR/build"));

    // The map used from here on is the one that comes back from the file helper, not the one
    // toMap() returned, so values must survive that trip as well.
    const QVariantMap map = TestLib::throughUserFile(m_bc->toMap(), m_dir.filePath("bc.user"));
    QCOMPARE(map.value("ProjectExplorer.BuildConfiguration.BuildStepListCount").toInt(), 2);
    QCOMPARE(map.value("ProjectExplorer.BuildConfiguration.UserEnvironmentChanges").toStringList(),
             (QStringList{"A=1", "B"}));

    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(m_fixture->target, map);
    QCOMPARE(factory, m_factories.last());
    // Created before restore() so that warnings and soft assertions raised during it are caught.
    TestLib::MessageLog log;
    // The restored object is a second configuration beside m_bc, owned by this function and gone
    // before cleanup() runs.
    std::unique_ptr<BuildConfiguration> restored(factory->restore(m_fixture->target, map));
    QVERIFY(restored);
    QCOMPARE(log.warnings() + log.softAssertions(), QStringList());
    QCOMPARE(restored->displayName(), QString("Debug"));
    QVERIFY(!restored->useSystemEnvironment());
    QCOMPARE(restored->userEnvironmentChanges(), m_bc->userEnvironmentChanges());
    // The system environment stays off after restoring, so the list holds just A and the kit's
    // variable; B is unset and does not appear.
    QCOMPARE(restored->environment().toStringList(), (QStringList{"A=1", "KIT_VAR=kit"}));
    QCOMPARE(restored->rawBuildDirectory().toString(), QString("$KIT_VAR/build"));
    // The relative text expands to kit/build and is then placed under the project's /work.
    QCOMPARE(restored->buildDirectory().toString(), QString("/work/kit/build"));
    QCOMPARE(restored->knownStepLists(), m_bc->knownStepLists());
    QCOMPARE(stepIds(restored->stepList(Constants::BUILDSTEPS_BUILD)),
             (QStringList{STEP_A, STEP_B}));
    QCOMPARE(stepIds(restored->stepList(Constants::BUILDSTEPS_CLEAN)), QStringList{STEP_B});
    QCOMPARE(restored->stepList(Constants::BUILDSTEPS_CLEAN)->displayName(), QString("Clean"));
}

void tst_BuildConfiguration::restoreProblems_data()
{
    QTest::addColumn<QVariantMap>("lists");
    QTest::addColumn<bool>("result");
    // Holds the ids of the step lists expected to exist after the attempt, in order.
    QTest::addColumn<QStringList>("lists_");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("assertions");

    // These strings must match the text of the checked conditions letter for letter, so rewording
    // a condition means changing them here too.
    const QString buildCheck = "knownStepLists().contains(Core::Id(Constants::BUILDSTEPS_BUILD))";
    const QString cleanCheck = "knownStepLists().contains(Core::Id(Constants::BUILDSTEPS_CLEAN))";
    const QString prefix = "ProjectExplorer.BuildConfiguration.BuildStepList.";

    // With no lists stored, both checks complain, but restoring still counts as successful.
    QTest::newRow("count-zero")
            << QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStepListCount", 0}}
            << true << QStringList() << QStringList() << QStringList{buildCheck, cleanCheck};
    // A gap does not end the loop: index 0 is warned about and skipped, index 1 is still read.
    // Only the check for the build list then fails.
    QTest::newRow("index-0-missing")
            << QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStepListCount", 2},
                           {prefix + "1", storedMap(Constants::BUILDSTEPS_CLEAN)}}
            << true << QStringList{Constants::BUILDSTEPS_CLEAN}
            << QStringList{"No data for build step list 0 found!"} << QStringList{buildCheck};
    // A list that cannot be restored ends the attempt with false. List 0, read before it, stays,
    // and the checks for missing lists are not reached, hence no assertion although the clean list
    // is absent.
    QTest::newRow("list-with-invalid-id")
            << QVariantMap{{"ProjectExplorer.BuildConfiguration.BuildStepListCount", 2},
                           {prefix + "0", storedMap(Constants::BUILDSTEPS_BUILD)},
                           {prefix + "1", storedMap(QString())}}
            << false << QStringList{Constants::BUILDSTEPS_BUILD}
            << QStringList{"Failed to restore build step list 1"} << QStringList();
}

void tst_BuildConfiguration::restoreProblems()
{
    QFETCH(QVariantMap, lists);
    QFETCH(bool, result);
    QFETCH(QStringList, lists_);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, assertions);

    QVariantMap map = lists;
    // The rows hold only the step list part; the id is added here to complete the map.
    map.insert("ProjectExplorer.ProjectConfiguration.Id", BC_ID);
    TestLib::MessageLog log;
    // m_bc already has its build and clean lists from construction. That the zero-count row ends
    // with none shows that fromMap() replaces them and does not add to them.
    QCOMPARE(m_bc->fromMap(map), result);
    QCOMPARE(log.warnings(), warnings);
    QCOMPARE(log.softAssertions(), assertions);
    QStringList known;
    for (Core::Id id : m_bc->knownStepLists())
        known << id.toString();
    QCOMPARE(known, lists_);
}

void tst_BuildConfiguration::find_data()
{
    // The other three columns are indexes into this list, with -1 for no factory.
    QTest::addColumn<QList<int>>("priorities");
    QTest::addColumn<int>("refusing");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedAccepting");

    // Index 1 wins with priority 2. It also refuses, so a search by map or configuration falls to
    // index 2 with priority 1, ahead of index 0.
    QTest::newRow("highest-wins") << QList<int>{0, 2, 1} << 1 << 1 << 2;
    // Index 0 wins the tie by being registered first; once it refuses, index 1 is left.
    QTest::newRow("tie-goes-to-first") << QList<int>{1, 1} << 0 << 0 << 1;
    // Both factories accept here, so it is the priority of -1 alone that rules them out.
    QTest::newRow("minus-one-never") << QList<int>{-1, -1} << -1 << -1 << -1;
    QTest::newRow("none") << QList<int>{} << -1 << -1 << -1;
}

// find(target) and find(kit, path) by priority; with a map or a configuration
// only among the factories that accept it.
void tst_BuildConfiguration::find()
{
    QFETCH(QList<int>, priorities);
    QFETCH(int, refusing);
    QFETCH(int, expected);
    QFETCH(int, expectedAccepting);

    for (int priority : priorities) {
        m_factories << new PriorityFactory(priority);
        ExtensionSystem::PluginManager::addObject(m_factories.last());
    }
    if (refusing >= 0)
        m_factories.at(refusing)->accepts = false;

    // QList::value() returns null for an index out of range, which turns an expected -1 into "no
    // factory found".
    IBuildConfigurationFactory *best = m_factories.value(expected);
    IBuildConfigurationFactory *bestAccepting = m_factories.value(expectedAccepting);
    Target *target = m_fixture->target;
    // The first two searches ignore the refusal, since they have nothing to offer for acceptance.
    QCOMPARE(IBuildConfigurationFactory::find(target), best);
    QCOMPARE(IBuildConfigurationFactory::find(m_fixture->kit, "/work/Proj.pro"), best);
    QCOMPARE(IBuildConfigurationFactory::find(target, m_bc->toMap()), bestAccepting);
    QCOMPARE(IBuildConfigurationFactory::find(target, m_bc), bestAccepting);
}

void tst_BuildConfiguration::cloneCopiesSettingsAndSteps()
{
    m_factories << new PriorityFactory(0);
    ExtensionSystem::PluginManager::addObject(m_factories.last());
    fillSteps(m_bc);
    m_bc->setDisplayName("Debug");
    m_bc->setUseSystemEnvironment(false);
    m_bc->setUserEnvironmentChanges({{"A", "1"}});
    m_bc->setBuildDirectory(Utils::FileName::fromString("/b"));
    // Makes the step factory refuse A while it still offers B, to show that one step that cannot
    // be cloned does not spoil the rest.
    m_stepFactory->uncloneable = {STEP_A};

    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(m_fixture->target, m_bc);
    QVERIFY(factory);
    std::unique_ptr<BuildConfiguration> clone(factory->clone(m_fixture->target, m_bc));
    // The step factory is shared by the whole run, so the refusal is lifted right after cloning,
    // before the comparisons, which leave the function when they fail.
    m_stepFactory->uncloneable.clear();
    QCOMPARE(clone->displayName(), QString("Clone of Debug"));
    QCOMPARE(clone->environment(), m_bc->environment());
    QCOMPARE(clone->buildDirectory().toString(), QString("/b"));
    QCOMPARE(clone->knownStepLists(), m_bc->knownStepLists());
    // A is dropped and B moves up; the clone itself still succeeds.
    QCOMPARE(stepIds(clone->stepList(Constants::BUILDSTEPS_BUILD)), QStringList{STEP_B});
    QCOMPARE(stepIds(clone->stepList(Constants::BUILDSTEPS_CLEAN)), QStringList{STEP_B});
    // Equal contents are not enough: the clone needs list objects of its own, or both
    // configurations would own the same one.
    QVERIFY(clone->stepList(Constants::BUILDSTEPS_CLEAN)
            != m_bc->stepList(Constants::BUILDSTEPS_CLEAN));
}

// Cloning from itself must not delete the lists it would copy from.
void tst_BuildConfiguration::cloneFromItselfKeepsSteps()
{
    fillSteps(m_bc);
    BuildStepList *build = m_bc->stepList(Constants::BUILDSTEPS_BUILD);
    const QStringList before = stepIds(build);
    // Two empty lists would compare equal below and hide a loss of the steps.
    QVERIFY(!before.isEmpty());
    m_bc->cloneSteps(m_bc);
    // Compares the pointer first: if the list had been replaced, the function ends here and does
    // not read the old one.
    QCOMPARE(m_bc->stepList(Constants::BUILDSTEPS_BUILD), build);
    QCOMPARE(stepIds(build), before);
}

void tst_BuildConfiguration::buildDirectoryTemplate_data()
{
    // Stored as int so that a row can hold a number outside the enumeration.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << int(BuildConfiguration::Unknown) << "unknown";
    QTest::newRow("debug") << int(BuildConfiguration::Debug) << "debug";
    QTest::newRow("profile") << int(BuildConfiguration::Profile) << "profile";
    QTest::newRow("release") << int(BuildConfiguration::Release) << "release";
    QTest::newRow("out-of-range") << 7 << "unknown";
}

void tst_BuildConfiguration::buildDirectoryTemplate()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    const auto buildType = BuildConfiguration::BuildType(type);
    QCOMPARE(BuildConfiguration::buildTypeName(buildType), name);
    // The name and the type are independent inputs: the release row still passes "Debug" as the
    // name and expects Proj-Debug-release.
    const auto expander = buildDirectoryExpander("Proj", m_fixture->kit, "Debug", buildType);
    QCOMPARE(expander->expand(QString("%{CurrentProject:Name}-%{CurrentBuild:Name}-"
                                      "%{CurrentBuild:Type}")),
             "Proj-Debug-" + name);
}

// The configuration's own name is not offered in the variable chooser.
void tst_BuildConfiguration::buildVariablesInChooser()
{
    const QList<QByteArray> visible = m_bc->macroExpander()->visibleVariables();
    QVERIFY(visible.contains("buildDir"));
    QVERIFY(!visible.contains("CurrentBuild:Name"));
}

// Supplies main() and runs the slots. The .moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(tst_BuildConfiguration)

#include "tst_buildconfiguration.moc"
