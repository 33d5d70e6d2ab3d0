#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/buildfixture.h>
#include <testlib/messagelog.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <utils/macroexpander.h>

#include <QtTest>

using namespace ProjectExplorer;
using TestLib::FakeBuildStep;
using TestLib::stepIds;
using TestLib::storedMap;

namespace {

const char DEFAULT_ID[] = "ProjectExplorer.DefaultDeployConfiguration";
const char STEP_A[] = "Test.Step.A";
const char STEP_B[] = "Test.Step.B";

class RuledProject : public TestLib::FakeProject
{
public:
    RuledProject(bool supported, bool special)
        : FakeProject("Ruled"), m_supported(supported), m_special(special)
    {
        ownsTree = true;
    }
    bool supportsKit(Kit *, QString * = nullptr) const override { return m_supported; }
    bool requiresSpecialDeployment() const override { return m_special; }

private:
    bool m_supported;
    bool m_special;
};

} // namespace

class tst_DeployConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newDefaultConfiguration();
    void xmlRoundTrip();
    void restoreProblems_data();
    void restoreProblems();
    void onlyDesktopKits();
    void projectRules_data();
    void projectRules();
    void restoreNeedsStoredId();
    void foreignIdsRefused();
    void firstAcceptingFactoryWins();
    void cloneDropsUncloneableSteps();

private:
    std::unique_ptr<DeployConfiguration> create(Target *target) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
    std::unique_ptr<TestLib::FakeBuildStepFactory> m_stepFactory;
    std::unique_ptr<DefaultDeployConfigurationFactory> m_factory;
};

void tst_DeployConfiguration::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
    m_stepFactory = std::make_unique<TestLib::FakeBuildStepFactory>(
        QList<Core::Id>{STEP_A, STEP_B});
    ExtensionSystem::PluginManager::addObject(m_stepFactory.get());
    m_factory = std::make_unique<DefaultDeployConfigurationFactory>();
    ExtensionSystem::PluginManager::addObject(m_factory.get());
}

void tst_DeployConfiguration::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(m_factory.get());
    ExtensionSystem::PluginManager::removeObject(m_stepFactory.get());
}

std::unique_ptr<DeployConfiguration> tst_DeployConfiguration::create(Target *target) const
{
    return std::unique_ptr<DeployConfiguration>(m_factory->create(target, DEFAULT_ID));
}

void tst_DeployConfiguration::newDefaultConfiguration()
{
    Target *target = m_fixture->target;
    QCOMPARE(m_factory->objectName(), QString("DeployConfigurationFactory"));
    QCOMPARE(m_factory->availableCreationIds(target), QList<Core::Id>{DEFAULT_ID});
    QCOMPARE(m_factory->displayNameForId(DEFAULT_ID), QString("Deploy Configuration"));
    QCOMPARE(m_factory->displayNameForId("Other"), QString());
    QCOMPARE(m_factory->create(target, "Other"), nullptr);

    const std::unique_ptr<DeployConfiguration> dc = create(target);
    QVERIFY(qobject_cast<DefaultDeployConfiguration *>(dc.get()));
    QCOMPARE(dc->displayName(), QString("Deploy locally"));
    QCOMPARE(dc->stepList()->id(), Core::Id(Constants::BUILDSTEPS_DEPLOY));
    QCOMPARE(dc->stepList()->displayName(), QString("Deploy"));
    QVERIFY(dc->stepList()->isEmpty());
    QVERIFY(!dc->isEnabled());
    QCOMPARE(dc->createConfigWidget(), nullptr);
    QCOMPARE(dc->macroExpander()->displayName(), QString("Deploy Settings"));
    QVERIFY(dc->macroExpander()->isAccumulating());
    const QString projectName = dc->macroExpander()->expand(QString("%{CurrentProject:Name}"));
    QVERIFY(!projectName.contains("%{"));
    QCOMPARE(projectName,
             m_fixture->target->macroExpander()->expand(QString("%{CurrentProject:Name}")));

    // Cloning its own steps into itself keeps the list.
    BuildStepList *list = dc->stepList();
    dc->cloneSteps(dc.get());
    QCOMPARE(dc->stepList(), list);
}

void tst_DeployConfiguration::xmlRoundTrip()
{
    const std::unique_ptr<DeployConfiguration> dc = create(m_fixture->target);
    BuildStepList *list = dc->stepList();
    list->insertStep(0, new FakeBuildStep(list, STEP_A));
    list->insertStep(1, new FakeBuildStep(list, STEP_B));

    const QVariantMap map = TestLib::throughUserFile(dc->toMap(), m_dir.filePath("dc.user"));
    QCOMPARE(map.value("ProjectExplorer.BuildConfiguration.BuildStepListCount").toInt(), 1);
    QCOMPARE(idFromMap(map.value("ProjectExplorer.BuildConfiguration.BuildStepList.0").toMap()),
             Core::Id(Constants::BUILDSTEPS_DEPLOY));

    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target, map), m_factory.get());
    TestLib::MessageLog log;
    std::unique_ptr<DeployConfiguration> restored(m_factory->restore(m_fixture->target, map));
    QVERIFY(restored);
    QCOMPARE(log.warnings(), QStringList());
    QCOMPARE(restored->displayName(), QString("Deploy locally"));
    QCOMPARE(restored->stepList()->displayName(), QString("Deploy"));
    QCOMPARE(stepIds(restored->stepList()), (QStringList{STEP_A, STEP_B}));
}

void tst_DeployConfiguration::restoreProblems_data()
{
    QTest::addColumn<QVariantMap>("lists");
    QTest::addColumn<QStringList>("warnings");

    const QString count = "ProjectExplorer.BuildConfiguration.BuildStepListCount";
    const QString first = "ProjectExplorer.BuildConfiguration.BuildStepList.0";
    const QVariantMap deploy = storedMap(Constants::BUILDSTEPS_DEPLOY);

    QTest::newRow("count-missing") << QVariantMap{{first, deploy}} << QStringList();
    QTest::newRow("count-2")
            << QVariantMap{{count, 2}, {first, deploy},
                           {"ProjectExplorer.BuildConfiguration.BuildStepList.1", deploy}}
            << QStringList();
    QTest::newRow("no-index-0")
            << QVariantMap{{count, 1}, {"ProjectExplorer.BuildConfiguration.BuildStepList.1", deploy}}
            << QStringList{"No data for deploy step list found!"};
    QTest::newRow("invalid-list-id")
            << QVariantMap{{count, 1}, {first, storedMap(QString())}}
            << QStringList{"Failed to restore deploy step list"};
    QTest::newRow("build-list") << QVariantMap{{count, 1}, {first, storedMap(Constants::BUILDSTEPS_BUILD)}}
                                << QStringList();
}

void tst_DeployConfiguration::restoreProblems()
{
    QFETCH(QVariantMap, lists);
    QFETCH(QStringList, warnings);

    QVariantMap map = lists;
    map.insert("ProjectExplorer.ProjectConfiguration.Id", DEFAULT_ID);
    TestLib::MessageLog log;
    QCOMPARE(m_factory->restore(m_fixture->target, map), nullptr);
    QCOMPARE(log.warnings(), warnings);
}

void tst_DeployConfiguration::onlyDesktopKits()
{
    auto kit = new Kit(Core::Id("Test.Kit.Device"));
    DeviceTypeKitInformation::setDeviceTypeId(kit, "Test.DeviceType");
    Target target(m_fixture->project.get(), kit);

    QCOMPARE(m_factory->availableCreationIds(&target), QList<Core::Id>());
    QVERIFY(!DeployConfigurationFactory::find(&target).contains(m_factory.get()));
    QVERIFY(DeployConfigurationFactory::find(m_fixture->target).contains(m_factory.get()));
    QCOMPARE(m_factory->create(&target, DEFAULT_ID), nullptr);

    const std::unique_ptr<DeployConfiguration> dc = create(m_fixture->target);
    QCOMPARE(m_factory->restore(&target, dc->toMap()), nullptr);
    QCOMPARE(m_factory->clone(&target, dc.get()), nullptr);
    delete kit;
}

void tst_DeployConfiguration::projectRules_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("special");
    QTest::addColumn<bool>("offered");
    QTest::newRow("plain") << true << false << true;
    QTest::newRow("kit-unsupported") << false << false << false;
    QTest::newRow("own-deployment") << true << true << false;
}

void tst_DeployConfiguration::projectRules()
{
    QFETCH(bool, supported);
    QFETCH(bool, special);
    QFETCH(bool, offered);
    RuledProject project(supported, special);
    Target target(&project, m_fixture->kit);
    QCOMPARE(m_factory->availableCreationIds(&target).isEmpty(), !offered);
    QCOMPARE(DeployConfigurationFactory::find(&target).contains(m_factory.get()), offered);
    std::unique_ptr<DeployConfiguration> created(m_factory->create(&target, DEFAULT_ID));
    QCOMPARE(bool(created), offered);
}

void tst_DeployConfiguration::restoreNeedsStoredId()
{
    const QVariantMap lists{{"ProjectExplorer.BuildConfiguration.BuildStepListCount", 1},
                            {"ProjectExplorer.BuildConfiguration.BuildStepList.0",
                             storedMap(Constants::BUILDSTEPS_DEPLOY)}};
    // A stored list without names still gets the list's default name.
    std::unique_ptr<DeployConfiguration> restored(
        m_factory->restore(m_fixture->target, storedMap(DEFAULT_ID, lists)));
    QVERIFY(restored);
    QCOMPARE(restored->stepList()->displayName(), QString("Deploy"));

    const std::unique_ptr<DeployConfiguration> dc = create(m_fixture->target);
    QVERIFY(!dc->fromMap(lists));
}

void tst_DeployConfiguration::foreignIdsRefused()
{
    // Another factory's configuration, as a subclass would make it.
    DefaultDeployConfiguration foreign(m_fixture->target, Core::Id("Test.OtherDeploy"));
    QVERIFY(!m_factory->canClone(m_fixture->target, &foreign));
    QCOMPARE(m_factory->clone(m_fixture->target, &foreign), nullptr);
    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target, &foreign), nullptr);

    const QVariantMap map = foreign.toMap();
    QVERIFY(!m_factory->canRestore(m_fixture->target, map));
    QCOMPARE(m_factory->restore(m_fixture->target, map), nullptr);
    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target, map), nullptr);
}

void tst_DeployConfiguration::firstAcceptingFactoryWins()
{
    DefaultDeployConfigurationFactory second;
    ExtensionSystem::PluginManager::addObject(&second);
    const std::unique_ptr<DeployConfiguration> dc = create(m_fixture->target);
    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target, dc->toMap()), m_factory.get());
    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target, dc.get()), m_factory.get());
    QCOMPARE(DeployConfigurationFactory::find(m_fixture->target),
             (QList<DeployConfigurationFactory *>{m_factory.get(), &second}));
    ExtensionSystem::PluginManager::removeObject(&second);
}

void tst_DeployConfiguration::cloneDropsUncloneableSteps()
{
    const std::unique_ptr<DeployConfiguration> dc = create(m_fixture->target);
    BuildStepList *list = dc->stepList();
    list->insertStep(0, new FakeBuildStep(list, STEP_A));
    list->insertStep(1, new FakeBuildStep(list, STEP_B));
    m_stepFactory->uncloneable = {STEP_A};

    std::unique_ptr<DeployConfiguration> clone(m_factory->clone(m_fixture->target, dc.get()));
    m_stepFactory->uncloneable.clear();
    QVERIFY(clone);
    QCOMPARE(clone->displayName(), QString("Clone of Deploy locally"));
    QVERIFY(clone->stepList() != list);
    QCOMPARE(clone->stepList()->parent(), clone.get());
    QCOMPARE(clone->stepList()->displayName(), QString("Deploy"));
    QCOMPARE(stepIds(clone->stepList()), QStringList{STEP_B});
}

QTEST_MAIN(tst_DeployConfiguration)

#include "tst_deployconfiguration.moc"
