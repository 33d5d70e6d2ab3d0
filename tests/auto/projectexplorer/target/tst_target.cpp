/*
 * Exercises ProjectExplorer::Target and the ProjectConfiguration classes it holds. One set of
 * managers is created for the whole run, and three fake factories are registered with the plugin
 * manager, where the target finds them when it restores or creates configurations. Before each
 * test a kit, a project and a target are made anew; the test then changes the target, the kit or
 * the factories' lists and checks the resulting configurations, the active one and often the exact
 * order of signals through SignalLog. The factories are shared, so a test that unregisters one
 * must register it again before it can fail.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildtargetinfo.h>
#include <projectexplorer/deployablefile.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/deploymentdata.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/deviceenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/messagelog.h>

#include <QImage>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

const char BUILD_ID[] = "Test.BuildConfiguration";
const char DEPLOY_ID[] = "Test.DeployConfiguration";

// Compares only the start of the stored id, so an id with a suffix still belongs to the factory.
// "Unknown.Build" matches neither prefix and stands for an entry that no build factory takes.
bool hasPrefix(const QVariantMap &map, const char *prefix)
{
    return idFromMap(map).name().startsWith(prefix);
}

// What a factory's restore does: a configuration of the stored id, kept when its map reads.
template <typename Configuration, typename Parent>
Configuration *restored(Parent *parent, const QVariantMap &map)
{
    auto configuration = new Configuration(parent, idFromMap(map));
    if (configuration->fromMap(map))
        return configuration;
    // The caller gets null for an unreadable map, for example one with an empty id, and the
    // half-made object has to go here because nobody else holds it apart from its parent.
    delete configuration;
    return nullptr;
}

class TestConfiguration : public ProjectConfiguration
{
public:
    TestConfiguration() : ProjectConfiguration(nullptr, Core::Id("Test.Configuration")) {}
    explicit TestConfiguration(const TestConfiguration *source)
        : ProjectConfiguration(nullptr, source) {}
};

class TestBuildConfiguration : public BuildConfiguration
{
public:
    TestBuildConfiguration(Target *target, Core::Id id) : BuildConfiguration(target, id) {}
    NamedWidget *createConfigWidget() override { return nullptr; }
    BuildType buildType() const override { return Debug; }
};

class TestBuildConfigurationFactory : public IBuildConfigurationFactory
{
public:
    // The same priority for each kit and target makes this factory apply everywhere. A test that
    // wants none unregisters the factory instead.
    int priority(const Kit *, const QString &) const override { return 0; }
    int priority(const Target *) const override { return 0; }
    QList<BuildInfo *> availableBuilds(const Target *) const override { return {}; }
    QList<BuildInfo *> availableSetups(const Kit *, const QString &) const override { return {}; }
    BuildConfiguration *create(Target *parent, const BuildInfo *) const override
    {
        return new TestBuildConfiguration(parent, BUILD_ID);
    }
    bool canRestore(const Target *, const QVariantMap &map) const override
    {
        return hasPrefix(map, BUILD_ID);
    }
    BuildConfiguration *restore(Target *parent, const QVariantMap &map) override
    {
        return restored<TestBuildConfiguration>(parent, map);
    }
    bool canClone(const Target *, BuildConfiguration *) const override { return false; }
    BuildConfiguration *clone(Target *, BuildConfiguration *) override { return nullptr; }
};

class TestDeployConfiguration : public DeployConfiguration
{
public:
    TestDeployConfiguration(Target *target, Core::Id id) : DeployConfiguration(target, id) {}
};

class TestDeployConfigurationFactory : public DeployConfigurationFactory
{
public:
    // One fixed id is offered for any target, which is why an update of the defaults ends with
    // exactly one deploy configuration.
    QList<Core::Id> availableCreationIds(Target *) const override { return {Core::Id(DEPLOY_ID)}; }
    QString displayNameForId(Core::Id) const override { return QString(); }
    bool canCreate(Target *, Core::Id id) const override { return id == Core::Id(DEPLOY_ID); }
    DeployConfiguration *create(Target *parent, Core::Id id) override
    {
        return new TestDeployConfiguration(parent, id);
    }
    bool canRestore(Target *, const QVariantMap &map) const override
    {
        return hasPrefix(map, DEPLOY_ID);
    }
    DeployConfiguration *restore(Target *parent, const QVariantMap &map) override
    {
        return restored<TestDeployConfiguration>(parent, map);
    }
    bool canClone(Target *, DeployConfiguration *) const override { return false; }
    DeployConfiguration *clone(Target *, DeployConfiguration *) override { return nullptr; }
};

// Configured unless its id is one of the factory's unconfigured ids.
class TestRunConfiguration : public RunConfiguration
{
public:
    TestRunConfiguration(Target *target, Core::Id id, bool configured)
        : RunConfiguration(target, id), m_configured(configured)
    {
        // The id doubles as the default name, so a test picks the name through the id: two
        // configurations with id "Debug" start out with the same name.
        setDefaultDisplayName(id.toString());
    }
    bool isConfigured() const override { return m_configured; }
    QWidget *createConfigurationWidget() override { return nullptr; }

private:
    bool m_configured;
};

// Any id it is asked about counts as its own; the test sets what it offers.
class TestRunConfigurationFactory : public IRunConfigurationFactory
{
public:
    // The mode picks the list: ids a user could create come from available, ids to be created
    // without asking from automatic.
    QList<Core::Id> availableCreationIds(Target *, CreationMode mode) const override
    {
        return ids(mode == CreatedByUser ? available : automatic);
    }
    QString displayNameForId(Core::Id id) const override { return id.toString(); }
    bool canCreate(Target *, Core::Id id) const override
    {
        // Looks at available only, so an id listed just in automatic would be offered but not
        // creatable. The rows therefore repeat their automatic ids in available.
        return available.contains(id.toString());
    }
    bool canRestore(Target *, const QVariantMap &) const override { return true; }
    bool canClone(Target *, RunConfiguration *) const override { return false; }
    RunConfiguration *clone(Target *, RunConfiguration *) override { return nullptr; }

    RunConfiguration *make(Target *parent, Core::Id id)
    {
        // The configured state is fixed here; a later change of unconfigured does not reach
        // configurations that already exist.
        return new TestRunConfiguration(parent, id, !unconfigured.contains(id.toString()));
    }

    // These lists are shared by the whole run; init() empties them so that no row inherits the
    // offers of the one before.
    QStringList available;
    QStringList automatic;
    QStringList unconfigured;

private:
    static QList<Core::Id> ids(const QStringList &names)
    {
        QList<Core::Id> result;
        for (const QString &name : names)
            result << Core::Id::fromString(name);
        return result;
    }
    RunConfiguration *doCreate(Target *parent, Core::Id id) override { return make(parent, id); }
    RunConfiguration *doRestore(Target *parent, const QVariantMap &map) override
    {
        return make(parent, idFromMap(map));
    }
};

// Records the target's own signals by name, in the order they arrive.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    explicit SignalLog(QObject *sender)
    {
        // Starting at methodOffset() leaves out what Target inherits, so displayNameChanged and
        // destroyed are not recorded.
        const QMetaObject *mo = &Target::staticMetaObject;
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            if (mo->method(i).methodType() == QMetaMethod::Signal)
                connect(sender, mo->method(i), this, slot);
        }
    }

    QStringList names;

public slots:
    void record()
    {
        // sender() and senderSignalIndex() mean something only while a signal is being delivered,
        // so record() must not be called directly. The index counts from the top of the sender's
        // class chain and is therefore resolved through its own meta object.
        names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }
};

// A device whose information list the tool tip shows.
class InfoDevice : public TestLib::TestDevice
{
public:
    using TestLib::TestDevice::TestDevice;
    DeviceInfo deviceInformation() const override
    {
        return {DeviceInfoEntry("Host", "board<1>"), DeviceInfoEntry("State", "ok")};
    }
    // A copy made by the base class would lose the information list, so the clone keeps the
    // derived type.
    Ptr clone() const override { return Ptr(new InfoDevice(*this)); }
};

QVariantMap configurationMap(const QString &id)
{
    // The empty display name means that the default name shows, and the default is the id itself.
    // With "Run" the restored configuration is called Run unless a test overwrites the entry.
    return {{"ProjectExplorer.ProjectConfiguration.Id", id},
            {"ProjectExplorer.ProjectConfiguration.DisplayName", QString()},
            {"ProjectExplorer.ProjectConfiguration.DefaultDisplayName", id}};
}

QStringList ids(const QList<RunConfiguration *> &rcs)
{
    QStringList result;
    for (const RunConfiguration *rc : rcs)
        result << rc->id().toString();
    return result;
}

} // namespace

class tst_Target : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayNameRules();
    void configurationCloneAndMap();
    void firstConfigurationSignals_data();
    void firstConfigurationSignals();
    void uniqueNames_data();
    void uniqueNames();
    void restoreActiveBuildConfiguration_data();
    void restoreActiveBuildConfiguration();
    void restoreStopsAtMissingRunConfiguration();
    void updateDefaultRunConfigurations_data();
    void updateDefaultRunConfigurations();
    void nothingOffered_data();
    void nothingOffered();
    void kitRemoval_data();
    void kitRemoval();
    void buildDirectory_data();
    void buildDirectory();
    void activationAndRemovalSignals_data();
    void activationAndRemovalSignals();
    void managerDataComparedAsSet();
    void forwardsOnlyActiveChanges();
    void storeAndRestoreRoundTrip();
    void restoreFailsWithoutAnyBuildConfiguration();
    void deployConfigurationsFollowFactories();
    void kitUpdateOrder();
    void deviceState_data();
    void deviceState();
    void projectCreatesTargetWithDefaults();
    void projectSetupFromBuildInfos();

private:
    QVariantMap targetMap(const QVariantMap &extra) const;

    // Declared first and so destroyed last: the settings files of the plugin manager lie in this
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<KitManager> m_kitManager;
    std::unique_ptr<DeviceManager> m_deviceManager;
    std::unique_ptr<SessionManager> m_sessionManager;
    std::unique_ptr<BuildManager> m_buildManager;
    TestBuildConfigurationFactory m_buildFactory;
    TestDeployConfigurationFactory m_deployFactory;
    TestRunConfigurationFactory m_runFactory;

    // Of these three only the project is deleted by the test: the kit is left to the kit manager
    // and the target goes with its project.
    Kit *m_kit = nullptr;
    TestLib::FakeProject *m_project = nullptr;
    Target *m_target = nullptr;
};

void tst_Target::initTestCase()
{
    // deviceState() loads the badge images from these resources, under :/projectexplorer/images/.
    Q_INIT_RESOURCE(projectexplorer);
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Comes before the other managers and the settings, since the settings and later the factories
    // are handed to it.
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    // The plugin manager owns its settings.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user/vortane.ini"), QSettings::IniFormat));
    ExtensionSystem::PluginManager::setGlobalSettings(
        new QSettings(m_dir.filePath("install/vortane.ini"), QSettings::IniFormat));

    m_deviceManager = std::make_unique<DeviceManager>(true);
    m_deviceManager->load();
    m_kitManager = std::make_unique<KitManager>();
    KitManager::restoreKits();
    QVERIFY(KitManager::isLoaded());
    m_sessionManager = std::make_unique<SessionManager>();
    m_buildManager = std::make_unique<BuildManager>();

    ExtensionSystem::PluginManager::addObject(&m_buildFactory);
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
    ExtensionSystem::PluginManager::addObject(&m_runFactory);
}

void tst_Target::init()
{
    m_kit = new Kit(Core::Id("Test.Kit"));
    m_kit->setUnexpandedDisplayName("Test Kit");
    QVERIFY(KitManager::registerKit(m_kit));
    m_project = new TestLib::FakeProject("Proj");
    m_project->ownsTree = true;
    // Built on the project but not entered in its list of targets, so targets() starts empty.
    // Tests that need it listed call addTarget() first.
    m_target = new Target(m_project, m_kit);
    m_runFactory.available.clear();
    m_runFactory.automatic.clear();
    m_runFactory.unconfigured.clear();
}

void tst_Target::cleanup()
{
    // The project goes before the kit, so that the target is gone when the kit is deregistered and
    // cannot react to it.
    delete m_project;
    m_project = nullptr;
    m_target = nullptr;
    KitManager::deregisterKit(KitManager::find(Core::Id("Test.Kit")));
    m_kit = nullptr;
}

// Starts from a map that carries the kit's id, as a target is stored, and lays the extra entries
// over it; an extra entry with the same key wins.
QVariantMap tst_Target::targetMap(const QVariantMap &extra) const
{
    QVariantMap map = configurationMap("Test.Kit");
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Follows the rule that a display name equal to the default is not stored as a name of its own.
// The signal count is 1 after the first default, still 1 after naming it Debug, 2 after Mine,
// still 2 after a new default hidden behind Mine, 3 when Release drops the own name, and 4 when
// the default that now shows becomes Profile.
void tst_Target::displayNameRules()
{
    TestConfiguration configuration;
    QSignalSpy changed(&configuration, &ProjectConfiguration::displayNameChanged);
    configuration.setDefaultDisplayName("Debug");

    configuration.setDisplayName("Debug");
    QCOMPARE(changed.count(), 1);
    QVERIFY(configuration.usesDefaultDisplayName());

    configuration.setDisplayName("Mine");
    configuration.setDefaultDisplayName("Release");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(configuration.displayName(), QString("Mine"));

    configuration.setDisplayName("Release");
    QVERIFY(configuration.usesDefaultDisplayName());
    configuration.setDefaultDisplayName("Profile");
    QCOMPARE(changed.count(), 4);
    QCOMPARE(configuration.displayName(), QString("Profile"));
    // An empty entry is how a map says that the default name is in use.
    QCOMPARE(configuration.toMap().value("ProjectExplorer.ProjectConfiguration.DisplayName"),
             QVariant(QString()));

    TestConfiguration restored;
    QVERIFY(restored.fromMap({{"ProjectExplorer.ProjectConfiguration.Id", "X"},
                              {"ProjectExplorer.ProjectConfiguration.DisplayName", "Shown"}}));
    // This object had no default yet, so the shown name becomes the default as well.
    QCOMPARE(restored.toMap().value("ProjectExplorer.ProjectConfiguration.DefaultDisplayName"),
             QVariant("Shown"));
    const QVariantMap noId{{"ProjectExplorer.ProjectConfiguration.Id", QString()}};
    QVERIFY(!restored.fromMap(noId));
    QVERIFY(!idFromMap(noId).isValid());
}

void tst_Target::configurationCloneAndMap()
{
    TestConfiguration source;
    QCOMPARE(source.objectName(), QString("Test.Configuration"));
    source.setDefaultDisplayName("Debug");
    TestConfiguration clone(&source);
    QCOMPARE(clone.id(), source.id());
    // The clone gets a name of its own and keeps the source's default, so it no longer follows
    // later default changes.
    QCOMPARE(clone.displayName(), QString("Clone of Debug"));
    QVERIFY(!clone.usesDefaultDisplayName());
    // Unlike the id, the object name is not carried over, and restoring another id does not set it
    // either.
    QVERIFY(clone.objectName().isEmpty());
    QCOMPARE(clone.toMap(),
             QVariantMap({{"ProjectExplorer.ProjectConfiguration.Id", "Test.Configuration"},
                          {"ProjectExplorer.ProjectConfiguration.DisplayName", "Clone of Debug"},
                          {"ProjectExplorer.ProjectConfiguration.DefaultDisplayName", "Debug"}}));

    // A map without a default keeps the default the object has; no signal.
    QSignalSpy changed(&clone, &ProjectConfiguration::displayNameChanged);
    QVERIFY(clone.fromMap({{"ProjectExplorer.ProjectConfiguration.Id", "Other"},
                           {"ProjectExplorer.ProjectConfiguration.DisplayName", "Shown"}}));
    QCOMPARE(clone.id(), Core::Id("Other"));
    QCOMPARE(clone.toMap().value("ProjectExplorer.ProjectConfiguration.DefaultDisplayName"),
             QVariant("Debug"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(clone.objectName(), QString());
}

// The first configuration of a kind becomes the active one, so its signal for being added is
// followed by the ones for the change of the active one. The second is only added. Deploy and run
// configurations also refresh the badge and the tool tip, while build configurations announce
// environment and build directory instead.
void tst_Target::firstConfigurationSignals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    QTest::newRow("build") << "build"
                           << QStringList{"addedBuildConfiguration",
                                          "activeBuildConfigurationChanged", "environmentChanged",
                                          "buildConfigurationEnabledChanged",
                                          "buildDirectoryChanged"}
                           << QStringList{"addedBuildConfiguration"};
    QTest::newRow("deploy") << "deploy"
                            << QStringList{"addedDeployConfiguration",
                                           "activeDeployConfigurationChanged",
                                           "deployConfigurationEnabledChanged",
                                           "overlayIconChanged", "toolTipChanged"}
                            << QStringList{"addedDeployConfiguration"};
    QTest::newRow("run") << "run"
                         << QStringList{"addedRunConfiguration", "activeRunConfigurationChanged",
                                        "runConfigurationEnabledChanged", "overlayIconChanged",
                                        "toolTipChanged"}
                         << QStringList{"addedRunConfiguration"};
}

void tst_Target::firstConfigurationSignals()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);

    const auto add = [&] {
        if (kind == "build")
            m_target->addBuildConfiguration(new TestBuildConfiguration(m_target, BUILD_ID));
        else if (kind == "deploy")
            m_target->addDeployConfiguration(new TestDeployConfiguration(m_target, DEPLOY_ID));
        else
            m_target->addRunConfiguration(new TestRunConfiguration(m_target, "Run", true));
    };

    SignalLog log(m_target);
    add();
    QCOMPARE(log.names, first);
    log.names.clear();
    add();
    QCOMPARE(log.names, second);
    // Without a device the badge is the disconnected one and there is no tool tip.
    QVERIFY(m_target->toolTip().isEmpty());
}

void tst_Target::uniqueNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("userName");
    QTest::addColumn<bool>("usesDefault");

    // The second Debug becomes Debug2 in all rows, but the new name lands in different places. A
    // build configuration that shows its default gets a new default; a run configuration gets a
    // name of its own, so it stops using the default although the clash was between defaults.
    QTest::newRow("build-default-name") << "build" << false << true;
    QTest::newRow("build-user-name") << "build" << true << false;
    QTest::newRow("run-default-name") << "run" << false << false;
}

void tst_Target::uniqueNames()
{
    QFETCH(QString, kind);
    QFETCH(bool, userName);
    QFETCH(bool, usesDefault);

    ProjectConfiguration *added = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (kind == "build") {
            auto bc = new TestBuildConfiguration(m_target, BUILD_ID);
            if (userName) {
                // The default has to differ from Debug, because a display name equal to the
                // default would be dropped and this row would turn into the one before.
                bc->setDefaultDisplayName("Default");
                bc->setDisplayName("Debug");
            } else {
                bc->setDefaultDisplayName("Debug");
            }
            m_target->addBuildConfiguration(bc);
            added = bc;
        } else {
            auto rc = new TestRunConfiguration(m_target, "Debug", true);
            m_target->addRunConfiguration(rc);
            added = rc;
        }
    }
    QCOMPARE(added->displayName(), QString("Debug2"));
    QCOMPARE(added->usesDefaultDisplayName(), usesDefault);
}

void tst_Target::restoreActiveBuildConfiguration_data()
{
    QTest::addColumn<QVariant>("active");
    QTest::addColumn<int>("unknownEntry");
    QTest::addColumn<int>("restored");
    QTest::addColumn<QString>("expectedActive");

    QTest::newRow("active-1") << QVariant(1) << -1 << 3 << "B";
    // Valid indexes for three entries are 0 to 2; 3, 5 and -1 fall back to the first
    // configuration.
    QTest::newRow("active-equals-count") << QVariant(3) << -1 << 3 << "A";
    QTest::newRow("active-beyond-count") << QVariant(5) << -1 << 3 << "A";
    QTest::newRow("active-none") << QVariant(-1) << -1 << 3 << "A";
    // Text that is no number converts to 0, which is A as well.
    QTest::newRow("active-not-a-number") << QVariant("x") << -1 << 3 << "A";
    // Entry 1 has no factory, so A and C remain. The index refers to the stored position, not to
    // the shortened list, so the first one, A, becomes active and not C, which now sits at 1.
    QTest::newRow("active-without-factory") << QVariant(1) << 1 << 2 << "A";
}

void tst_Target::restoreActiveBuildConfiguration()
{
    QFETCH(QVariant, active);
    QFETCH(int, unknownEntry);
    QFETCH(int, restored);
    QFETCH(QString, expectedActive);

    QVariantMap extra{{"ProjectExplorer.Target.BuildConfigurationCount", 3},
                      {"ProjectExplorer.Target.ActiveBuildConfiguration", active}};
    const QStringList names{"A", "B", "C"};
    for (int i = 0; i < names.size(); ++i) {
        QVariantMap bc = configurationMap(i == unknownEntry ? "Unknown.Build" : BUILD_ID);
        // Replaces the default name taken from the id, as the ids are equal and only the names
        // tell the entries apart.
        bc.insert("ProjectExplorer.ProjectConfiguration.DefaultDisplayName", names.at(i));
        extra.insert("ProjectExplorer.Target.BuildConfiguration." + QString::number(i), bc);
    }
    if (unknownEntry >= 0)
        QTest::ignoreMessage(QtWarningMsg, "No factory found to restore build configuration!");

    QVERIFY(m_target->fromMap(targetMap(extra)));
    QCOMPARE(m_target->buildConfigurations().count(), restored);
    QCOMPARE(m_target->activeBuildConfiguration()->displayName(), expectedActive);
    QCOMPARE(m_target->displayName(), QString("Test Kit"));
}

void tst_Target::restoreStopsAtMissingRunConfiguration()
{
    // The map promises two run configurations but holds only number 0. The temporary deploy
    // configuration is gone once the map is built; just its map form stays in it.
    const QVariantMap extra{
        {"ProjectExplorer.Target.BuildConfigurationCount", 1},
        {"ProjectExplorer.Target.BuildConfiguration.0", configurationMap(BUILD_ID)},
        {"ProjectExplorer.Target.DeployConfigurationCount", 1},
        // A deploy configuration restores only with its step list.
        {"ProjectExplorer.Target.DeployConfiguration.0",
         TestDeployConfiguration(m_target, DEPLOY_ID).toMap()},
        {"ProjectExplorer.Target.RunConfigurationCount", 2},
        {"ProjectExplorer.Target.RunConfiguration.0", configurationMap("Run")},
        {"ProjectExplorer.Target.PluginSettings", QVariantMap{{"Plugin.Key", 1}}}};

    // Run configurations are restored after build and deploy configurations, and the gap ends the
    // restore with false. What was read by then stays in the target, whereas the plugin settings,
    // which come later, are not taken over.
    QVERIFY(!m_target->fromMap(targetMap(extra)));
    QCOMPARE(m_target->buildConfigurations().count(), 1);
    QCOMPARE(m_target->deployConfigurations().count(), 1);
    QCOMPARE(ids(m_target->runConfigurations()), QStringList{"Run"});
    QVERIFY(m_target->pluginSettings().isEmpty());
}

void tst_Target::updateDefaultRunConfigurations_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("automatic");
    QTest::addColumn<QStringList>("unconfigured");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("expectedActive");

    // C can be created by a user but is not automatic, so it is left out.
    QTest::newRow("creates-automatic-ids")
        << QStringList() << QStringList{"A", "B", "C"} << QStringList{"A", "B"} << QStringList()
        << QStringList{"A", "B"} << "A";
    QTest::newRow("keeps-offered-configured")
        << QStringList{"B"} << QStringList{"A", "B"} << QStringList{"A", "B"} << QStringList()
        << QStringList{"B", "A"} << "B";
    QTest::newRow("active-withdrawn-first-remaining-existing")
        << QStringList{"A", "B"} << QStringList{"B"} << QStringList{"B"} << QStringList()
        << QStringList{"B"} << "B";
    // The project made in init() is called Proj, so the run configuration of that name is chosen
    // although Other comes first.
    QTest::newRow("active-withdrawn-prefers-project-name")
        << QStringList{"A"} << QStringList{"Other", "Proj"} << QStringList{"Other", "Proj"}
        << QStringList() << QStringList{"Other", "Proj"} << "Proj";
    QTest::newRow("configured-replaces-unconfigured")
        << QStringList{"U"} << QStringList{"A"} << QStringList{"A"} << QStringList{"U"}
        << QStringList{"A"} << "A";
    // U is no longer offered, yet it stays: V is unconfigured too, so there is no configured one
    // to replace it, and V itself is not kept.
    QTest::newRow("unconfigured-stays-when-nothing-configured")
        << QStringList{"U"} << QStringList{"V"} << QStringList{"V"} << QStringList{"U", "V"}
        << QStringList{"U"} << "U";
    // The same V is kept here, because the target would otherwise have no run configuration at
    // all.
    QTest::newRow("unconfigured-created-when-nothing-exists")
        << QStringList() << QStringList{"V"} << QStringList{"V"} << QStringList{"V"}
        << QStringList{"V"} << "V";
    // B is available without being automatic, which is enough to stay. As it existed before, it is
    // preferred to the new D when A goes.
    QTest::newRow("active-withdrawn-existing-before-new")
        << QStringList{"A", "B"} << QStringList{"B", "D"} << QStringList{"D"} << QStringList()
        << QStringList{"B", "D"} << "B";
    // Removing only the first B from the automatic ids would leave the second to create a
    // duplicate.
    QTest::newRow("present-id-taken-out-of-automatic-every-time")
        << QStringList{"B"} << QStringList{"B"} << QStringList{"B", "B"} << QStringList()
        << QStringList{"B"} << "B";
}

void tst_Target::updateDefaultRunConfigurations()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, available);
    QFETCH(QStringList, automatic);
    QFETCH(QStringList, unconfigured);
    QFETCH(QStringList, expected);
    QFETCH(QString, expectedActive);

    // make() reads this list, so it has to be filled before the existing configurations are made.
    m_runFactory.unconfigured = unconfigured;
    // Guarded pointers turn null when the target deletes a configuration, which the last loop
    // checks.
    QList<QPointer<RunConfiguration>> before;
    for (const QString &id : existing) {
        RunConfiguration *rc = m_runFactory.make(m_target, Core::Id::fromString(id));
        m_target->addRunConfiguration(rc);
        before << rc;
    }
    m_runFactory.available = available;
    m_runFactory.automatic = automatic;

    // Records which configuration is active while a removal is announced: the replacement must be
    // in charge by then, or listeners would see one that is being removed. Stays null when a row
    // removes nothing.
    RunConfiguration *activeAtRemoval = nullptr;
    connect(m_target, &Target::removedRunConfiguration, this,
            [&] { activeAtRemoval = m_target->activeRunConfiguration(); });

    m_target->updateDefaultRunConfigurations();

    QCOMPARE(ids(m_target->runConfigurations()), expected);
    QCOMPARE(m_target->activeRunConfiguration()->id().toString(), expectedActive);
    if (activeAtRemoval)
        QCOMPARE(activeAtRemoval->id().toString(), expectedActive);
    // What stays is never recreated; what goes is deleted.
    for (RunConfiguration *rc : m_target->runConfigurations()) {
        const int i = existing.indexOf(rc->id().toString());
        if (i >= 0)
            QCOMPARE(rc, before.at(i).data());
    }
    for (int i = 0; i < existing.size(); ++i)
        QCOMPARE(before.at(i).isNull(), !expected.contains(existing.at(i)));
}

void tst_Target::nothingOffered_data()
{
    QTest::addColumn<bool>("withFactory");
    QTest::addColumn<QStringList>("warnings");

    // A project that makes its own, or one not parsed yet.
    QTest::newRow("factory-offers-nothing") << true << QStringList();
    QTest::newRow("no-factory")
        << false << QStringList("No run configuration factory found for target id 'Test.Kit'.");
}

// Nothing offered changes nothing; only a missing factory is worth a warning.
void tst_Target::nothingOffered()
{
    QFETCH(bool, withFactory);
    QFETCH(QStringList, warnings);

    RunConfiguration *own = m_runFactory.make(m_target, Core::Id("Own"));
    m_target->addRunConfiguration(own);
    if (!withFactory)
        ExtensionSystem::PluginManager::removeObject(&m_runFactory);
    // Copied out of the log's scope, so that the log has ended and the factory is back before
    // anything is compared; a failed comparison leaves the method at once and would otherwise
    // leave later tests without the factory.
    QStringList written;
    {
        TestLib::MessageLog log;
        m_target->updateDefaultRunConfigurations();
        written = log.warnings();
    }
    if (!withFactory)
        ExtensionSystem::PluginManager::addObject(&m_runFactory);

    QCOMPARE(written, warnings);
    QCOMPARE(m_target->runConfigurations(), QList<RunConfiguration *>({own}));
    QCOMPARE(m_target->activeRunConfiguration(), own);
}

void tst_Target::kitRemoval_data()
{
    QTest::addColumn<bool>("building");

    QTest::newRow("idle") << false;
    QTest::newRow("building") << true;
}

void tst_Target::kitRemoval()
{
    QFETCH(bool, building);

    m_project->addTarget(m_target);
    m_target->addBuildConfiguration(new TestBuildConfiguration(m_target, BUILD_ID));
    QPointer<Target> target = m_target;
    // Counts the target as being built, which keeps it alive when its kit goes.
    if (building)
        BuildManager::incrementActiveBuildSteps(m_target);

    // An idle target is deleted together with its kit. One that is being built stays in the
    // project with its configurations, but without a kit, and its empty map means it has nothing
    // to store.
    KitManager::deregisterKit(m_kit);
    m_kit = nullptr;

    if (building) {
        QVERIFY(target);
        QCOMPARE(m_project->targets().count(), 1);
        QVERIFY(!target->kit());
        QCOMPARE(target->buildConfigurations().count(), 1);
        QCOMPARE(target->toMap(), QVariantMap());
        // Gives back the step counted above, since the build manager is shared by the tests that
        // follow.
        BuildManager::decrementActiveBuildSteps(m_target);
    } else {
        QVERIFY(!target);
        QVERIFY(m_project->targets().isEmpty());
    }
}

void tst_Target::buildDirectory_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("resolved");

    // Relative paths start at the directory of /work/Proj.pro, so build gives /work/build. Dots
    // are folded as well: /work/../out/./debug becomes /out/debug, and an absolute path is folded
    // without that directory.
    QTest::newRow("beside-project-file") << "build" << "/work/build";
    QTest::newRow("parent") << "../out/./debug" << "/out/debug";
    QTest::newRow("absolute") << "/tmp/x/../y" << "/tmp/y";
}

void tst_Target::buildDirectory()
{
    QFETCH(QString, stored);
    QFETCH(QString, resolved);

    TestLib::FakeProject project("Proj", {}, "/work/Proj.pro");
    project.ownsTree = true;
    auto target = new Target(&project, m_kit);
    project.addTarget(target);
    auto bc = new TestBuildConfiguration(target, BUILD_ID);
    QSignalSpy changed(bc, &BuildConfiguration::buildDirectoryChanged);
    bc->setBuildDirectory(Utils::FileName::fromString(stored));
    bc->setBuildDirectory(Utils::FileName::fromString(stored));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bc->buildDirectory().toString(), resolved);

    TestBuildConfiguration copy(target, BUILD_ID);
    QVERIFY(copy.fromMap(bc->toMap()));
    // The map keeps the path as it was entered, so ../out/./debug is not resolved when stored and
    // still follows the project file after a restore.
    QCOMPARE(copy.rawBuildDirectory().toString(), stored);
    // Never added to the target's list, so the test removes it while project and target still
    // exist.
    delete bc;
}


void tst_Target::activationAndRemovalSignals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");

    // A removal first settles which configuration is active and announces the removed one last,
    // whether a second one remains or not.
    QTest::newRow("remove-last-run")
        << "remove-last-run"
        << QStringList{"activeRunConfigurationChanged", "runConfigurationEnabledChanged",
                       "overlayIconChanged", "toolTipChanged", "removedRunConfiguration"};
    QTest::newRow("remove-active-run-of-two")
        << "remove-active-run-of-two"
        << QStringList{"activeRunConfigurationChanged", "runConfigurationEnabledChanged",
                       "overlayIconChanged", "toolTipChanged", "removedRunConfiguration"};
    // Choosing the active run configuration again refreshes badge and tool tip but is no change of
    // the active one; for a build configuration the same step sends nothing.
    QTest::newRow("run-already-active")
        << "run-already-active" << QStringList{"overlayIconChanged", "toolTipChanged"};
    QTest::newRow("build-already-active") << "build-already-active" << QStringList();
    // None is refused as the active configuration while the list has one. On an empty list it is
    // accepted, and both calls of the next row send the full set although nothing was active
    // before.
    QTest::newRow("build-none-while-listed") << "build-none-while-listed" << QStringList();
    QTest::newRow("build-none-on-empty-twice")
        << "build-none-on-empty-twice"
        << QStringList{"activeBuildConfigurationChanged", "environmentChanged",
                       "buildConfigurationEnabledChanged", "buildDirectoryChanged",
                       "activeBuildConfigurationChanged", "environmentChanged",
                       "buildConfigurationEnabledChanged", "buildDirectoryChanged"};
    QTest::newRow("build-foreign") << "build-foreign" << QStringList();
}

void tst_Target::activationAndRemovalSignals()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);

    auto run1 = new TestRunConfiguration(m_target, "Run1", true);
    m_target->addRunConfiguration(run1);
    RunConfiguration *run2 = nullptr;
    if (action == "remove-active-run-of-two") {
        run2 = new TestRunConfiguration(m_target, "Run2", true);
        m_target->addRunConfiguration(run2);
    }
    BuildConfiguration *build = nullptr;
    // This one row needs the target without build configurations; the other build rows need an
    // active one.
    if (action.startsWith("build-") && action != "build-none-on-empty-twice") {
        build = new TestBuildConfiguration(m_target, BUILD_ID);
        m_target->addBuildConfiguration(build);
    }
    // A second target with the same kit, whose configuration m_target must not accept.
    Target other(m_project, m_kit);
    auto foreign = new TestBuildConfiguration(&other, BUILD_ID);
    other.addBuildConfiguration(foreign);

    SignalLog log(m_target);
    if (action == "remove-last-run" || action == "remove-active-run-of-two") {
        QPointer<RunConfiguration> removed(run1);
        m_target->removeRunConfiguration(run1);
        QVERIFY(removed.isNull());
        // run2 is null when only one was added, so the same check covers both the next active one
        // and none.
        QCOMPARE(m_target->activeRunConfiguration(), run2);
        QCOMPARE(m_target->runConfigurations().count(), run2 ? 1 : 0);
    } else if (action == "run-already-active") {
        m_target->setActiveRunConfiguration(run1);
    } else if (action == "build-already-active") {
        m_target->setActiveBuildConfiguration(build);
    } else if (action == "build-none-while-listed") {
        m_target->setActiveBuildConfiguration(nullptr);
        QCOMPARE(m_target->activeBuildConfiguration(), build);
    } else if (action == "build-none-on-empty-twice") {
        m_target->setActiveBuildConfiguration(nullptr);
        m_target->setActiveBuildConfiguration(nullptr);
    } else if (action == "build-foreign") {
        m_target->setActiveBuildConfiguration(foreign);
        QCOMPARE(m_target->activeBuildConfiguration(), build);
    }
    QCOMPARE(log.names, expected);
}

// Both setters compare their data without regard to order or repetition and signal only a real
// difference. The list a, b followed by b, a, b is silent, while a going to /opt/y instead of
// /opt/x is a change. The targets app, lib followed by lib, app, app are silent too, and dropping
// app signals again. With the first assignment of each, that makes two signals per kind.
void tst_Target::managerDataComparedAsSet()
{
    SignalLog log(m_target);
    const DeployableFile a("/src/a", "/opt/x");
    const DeployableFile b("/src/b", "/opt/x");
    DeploymentData data;
    data.setFileList({a, b});
    m_target->setDeploymentData(data);
    data.setFileList({b, a, b});
    m_target->setDeploymentData(data);
    data.setFileList({b, DeployableFile("/src/a", "/opt/y")});
    m_target->setDeploymentData(data);

    const Utils::FileName pro = Utils::FileName::fromString("/src/p.pro");
    const BuildTargetInfo app("app", Utils::FileName::fromString("/build/app"), pro);
    const BuildTargetInfo lib("lib", Utils::FileName::fromString("/build/lib"), pro);
    m_target->setApplicationTargets({{app, lib}});
    m_target->setApplicationTargets({{lib, app, app}});
    m_target->setApplicationTargets({{lib}});

    QCOMPARE(log.names, QStringList({"deploymentDataChanged", "deploymentDataChanged",
                                     "applicationTargetsChanged", "applicationTargetsChanged"}));
    QCOMPARE(m_target->applicationTargets().list.count(), 1);
}

void tst_Target::forwardsOnlyActiveChanges()
{
    auto active = new TestBuildConfiguration(m_target, BUILD_ID);
    auto other = new TestBuildConfiguration(m_target, BUILD_ID);
    m_target->addBuildConfiguration(active);
    m_target->addBuildConfiguration(other);
    auto activeRun = new TestRunConfiguration(m_target, "Run1", true);
    auto otherRun = new TestRunConfiguration(m_target, "Run2", true);
    m_target->addRunConfiguration(activeRun);
    m_target->addRunConfiguration(otherRun);

    SignalLog log(m_target);
    // The configurations added first are active, so the four signals of the others must not reach
    // the target's listeners.
    emit other->environmentChanged();
    emit other->enabledChanged();
    emit other->buildDirectoryChanged();
    emit otherRun->enabledChanged();
    QCOMPARE(log.names, QStringList());
    // Four signals give five entries, because the first one brings buildDirectoryChanged ahead of
    // environmentChanged.
    emit active->environmentChanged();
    emit active->enabledChanged();
    emit active->buildDirectoryChanged();
    emit activeRun->enabledChanged();
    // A build configuration announces its build directory along with its environment.
    QCOMPARE(log.names, QStringList({"buildDirectoryChanged", "environmentChanged",
                                     "buildConfigurationEnabledChanged", "buildDirectoryChanged",
                                     "runConfigurationEnabledChanged"}));
}

void tst_Target::storeAndRestoreRoundTrip()
{
    for (int i = 0; i < 2; ++i) {
        m_target->addBuildConfiguration(new TestBuildConfiguration(m_target, BUILD_ID));
        m_target->addDeployConfiguration(new TestDeployConfiguration(m_target, DEPLOY_ID));
        m_target->addRunConfiguration(
            new TestRunConfiguration(m_target, Core::Id::fromString(QString("Run%1").arg(i)),
                                     true));
    }
    // Index 1 is chosen since 0 would also be the fallback of a failed lookup and would prove
    // nothing.
    m_target->setActiveBuildConfiguration(m_target->buildConfigurations().at(1));
    m_target->setActiveDeployConfiguration(m_target->deployConfigurations().at(1));
    m_target->setActiveRunConfiguration(m_target->runConfigurations().at(1));
    QVariantMap map = m_target->toMap();
    const QVariantMap plugins{{"Some.Plugin", 42}};
    map.insert("ProjectExplorer.Target.PluginSettings", plugins);
    map.insert("ProjectExplorer.ProjectConfiguration.DisplayName", "Stored Name");
    map.insert("ProjectExplorer.ProjectConfiguration.DefaultDisplayName", "Stored Default");

    Target restored(m_project, m_kit);
    QVERIFY(restored.fromMap(map));
    QCOMPARE(restored.buildConfigurations().count(), 2);
    QCOMPARE(restored.activeBuildConfiguration(), restored.buildConfigurations().at(1));
    QCOMPARE(restored.deployConfigurations().count(), 2);
    QCOMPARE(restored.activeDeployConfiguration(), restored.deployConfigurations().at(1));
    QCOMPARE(ids(restored.runConfigurations()), QStringList({"Run0", "Run1"}));
    QCOMPARE(restored.activeRunConfiguration(), restored.runConfigurations().at(1));
    QCOMPARE(restored.pluginSettings(), plugins);
    const QVariantMap again = restored.toMap();
    QCOMPARE(again.value("ProjectExplorer.Target.PluginSettings").toMap(), plugins);
    QCOMPARE(again.value("ProjectExplorer.Target.ActiveRunConfiguration"), QVariant(1));
    // The names follow the kit, whatever was stored.
    QCOMPARE(restored.displayName(), QString("Test Kit"));
    QCOMPARE(again.value("ProjectExplorer.ProjectConfiguration.DefaultDisplayName"),
             QVariant("Test Kit"));
}

// The counterpart to the row active-without-factory: there two of three entries were left and the
// restore succeeded, here the only entry is lost and it fails.
void tst_Target::restoreFailsWithoutAnyBuildConfiguration()
{
    QVariantMap extra{{"ProjectExplorer.Target.BuildConfigurationCount", 1},
                      {"ProjectExplorer.Target.BuildConfiguration.0",
                       configurationMap("Unknown.Build")}};
    QTest::ignoreMessage(QtWarningMsg, "No factory found to restore build configuration!");
    QVERIFY(!m_target->fromMap(targetMap(extra)));
    QVERIFY(m_target->buildConfigurations().isEmpty());
}

void tst_Target::deployConfigurationsFollowFactories()
{
    QPointer<DeployConfiguration> foreign
        = new TestDeployConfiguration(m_target, "Other.Deploy");
    m_target->addDeployConfiguration(foreign);
    m_target->updateDefaultDeployConfigurations();
    QVERIFY(foreign.isNull());
    QCOMPARE(m_target->deployConfigurations().count(), 1);
    QCOMPARE(m_target->activeDeployConfiguration()->id(), Core::Id(DEPLOY_ID));
    // An id already present is not created again.
    m_target->updateDefaultDeployConfigurations();
    QCOMPARE(m_target->deployConfigurations().count(), 1);

    // Without any deploy configuration factory nothing is added.
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    auto orphan = new TestDeployConfiguration(m_target, DEPLOY_ID);
    m_target->addDeployConfiguration(orphan);
    // Registered again before the comparisons, as a failing one would return and leave later tests
    // without it.
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
    QCOMPARE(m_target->deployConfigurations().count(), 1);
    QVERIFY(!m_target->deployConfigurations().contains(orphan));
    // A refused configuration keeps the target as its parent and so is deleted along with it.
    QCOMPARE(orphan->parent(), m_target);
}

void tst_Target::kitUpdateOrder()
{
    SignalLog log(m_target);
    QStringList shownNames;
    // displayNameChanged comes from the base class, which SignalLog leaves out, so it is caught
    // separately. The name is read while the signal is delivered, to see that it is already the
    // new one.
    connect(m_target, &ProjectConfiguration::displayNameChanged, this,
            [&] { shownNames << m_target->displayName(); });
    m_kit->setUnexpandedDisplayName("Renamed Kit");

    QCOMPARE(m_target->displayName(), QString("Renamed Kit"));
    QCOMPARE(shownNames.value(0), QString("Renamed Kit"));
    // The target had no deploy configuration, so the kit's update creates one and activates it,
    // which accounts for the five entries after iconChanged. The second pair of badge and tool tip
    // belongs to the update itself, and kitChanged comes last.
    QCOMPARE(log.names, QStringList({"iconChanged", "addedDeployConfiguration",
                                     "activeDeployConfigurationChanged",
                                     "deployConfigurationEnabledChanged", "overlayIconChanged",
                                     "toolTipChanged", "overlayIconChanged", "toolTipChanged",
                                     "kitChanged"}));
}

void tst_Target::deviceState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("badge");

    QTest::newRow("ready") << int(IDevice::StateReadyToUse) << "DeviceReadyToUse";
    QTest::newRow("connected") << int(IDevice::StateConnected) << "DeviceConnected";
    QTest::newRow("disconnected") << int(IDevice::StateDisconnected) << "DeviceDisconnected";
    QTest::newRow("unknown") << int(IDevice::StateUnknown) << QString();
    // -1 marks the row that sets no device; it shows the same badge as a disconnected one, whereas
    // an unknown state shows none.
    QTest::newRow("no-device") << -1 << "DeviceDisconnected";
}

void tst_Target::deviceState()
{
    QFETCH(int, state);
    QFETCH(QString, badge);

    // Manually added devices stay; each row adds its own.
    const Core::Id deviceId = Core::Id::fromString(QString("Test.InfoDevice.%1").arg(state));
    if (state >= 0) {
        IDevice::Ptr device(new InfoDevice("Board", deviceId));
        device->setDeviceState(IDevice::DeviceState(state));
        // Added before the kit refers to its id, so the id can be resolved as soon as the kit
        // changes.
        m_deviceManager->addDevice(device);
        DeviceKitInformation::setDeviceId(m_kit, deviceId);
    }
    // Created after the kit was changed, because that change alone sends a whole series of
    // signals, as kitUpdateOrder() shows.
    SignalLog log(m_target);
    emit m_deviceManager->updated();
    QCOMPARE(log.names, QStringList({"overlayIconChanged", "toolTipChanged"}));

    if (badge.isEmpty()) {
        QVERIFY(m_target->overlayIcon().isNull());
    } else {
        const QPixmap image(":/projectexplorer/images/" + badge + ".png");
        QVERIFY(!image.isNull());
        // Rebuilds the expected icon: a transparent 32 by 32 square with the badge in the lower
        // right corner. A badge of 12 by 12 would be drawn at 20, 20.
        QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.drawPixmap(32 - image.width(), 32 - image.height(), image);
        painter.end();
        // Brought to the same format as the expected image, since QImage's comparison takes the
        // format into account.
        const QImage shown = m_target->overlayIcon().pixmap(32, 32).toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, expected);
    }
    if (state < 0 || state == IDevice::StateUnknown)
        QVERIFY(m_target->toolTip().isEmpty());
    else
        // What the device tells is shown as written, not as markup.
        QCOMPARE(m_target->toolTip(), QString("<b>Host:</b> board&lt;1&gt;<br><b>State:</b> ok"));

}

void tst_Target::projectCreatesTargetWithDefaults()
{
    m_runFactory.available = QStringList{"A"};
    m_runFactory.automatic = QStringList{"A"};
    // The project only makes the target and does not list it, so the test owns it.
    std::unique_ptr<Target> created(m_project->createTarget(m_kit));
    QVERIFY(created);
    QVERIFY(!m_project->targets().contains(created.get()));
    QCOMPARE(created->deployConfigurations().count(), 1);
    QCOMPARE(ids(created->runConfigurations()), QStringList("A"));
}

void tst_Target::projectSetupFromBuildInfos()
{
    m_runFactory.available = QStringList{"A"};
    m_runFactory.automatic = QStringList{"A"};
    BuildInfo first(&m_buildFactory);
    first.kitId = m_kit->id();
    BuildInfo second(&m_buildFactory);
    second.kitId = m_kit->id();
    // Its kit does not exist; setup() must pass over it without losing the info that follows.
    BuildInfo unknownKit(&m_buildFactory);
    unknownKit.kitId = Core::Id("No.Such.Kit");

    m_project->setup({&first, &unknownKit, &second});
    // Both infos of one kit go to one new target, set up once and made active.
    QCOMPARE(m_project->targets().count(), 1);
    Target *t = m_project->activeTarget();
    QVERIFY(t);
    QCOMPARE(t->kit(), m_kit);
    QCOMPARE(t->buildConfigurations().count(), 2);
    QCOMPARE(t->deployConfigurations().count(), 1);
    QCOMPARE(ids(t->runConfigurations()), QStringList("A"));
    // Depends on a factory being found for the active target: true now, false once the build
    // factory is taken out.
    QVERIFY(m_project->hasActiveBuildSettings());
    ExtensionSystem::PluginManager::removeObject(&m_buildFactory);
    // Kept in a variable so that the factory is registered again before the check can leave the
    // method.
    const bool withoutFactory = m_project->hasActiveBuildSettings();
    ExtensionSystem::PluginManager::addObject(&m_buildFactory);
    QVERIFY(!withoutFactory);
}

QTEST_MAIN(tst_Target)

#include "tst_target.moc"
