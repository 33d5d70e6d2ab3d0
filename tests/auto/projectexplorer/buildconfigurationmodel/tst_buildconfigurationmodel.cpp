/*
 * Checks that the list models for build and deploy configurations stay sorted by name while
 * configurations are added, renamed and removed. A test fills the target, builds a model on it,
 * changes the target or a configuration, and then compares the rows and, in places, the model's
 * signals. Cases the target does not produce itself are fed to the model by calling its slots by
 * name. The fixture is rebuilt around test functions and data rows, so configurations do not carry
 * over.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildconfigurationmodel.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/deployconfigurationmodel.h>
#include <projectexplorer/target.h>

#include <testlib/buildfixture.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

class tst_BuildConfigurationModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sortsPlainly();
    void addsAfterEqualNames();
    void rename_data();
    void rename();
    void removeAndLookups();
    void followsConfigurationsAddedLater();
    void deployModelFollowsItsSignals();

private:
    // Goes through the target, so a model that already exists hears of the new configuration by
    // signal.
    BuildConfiguration *add(const QString &name);
    static QStringList names(const QAbstractItemModel &model);

    // Must outlive the fixture, which is built on its path; members are destroyed in reverse order
    // of declaration.
    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
};

void tst_BuildConfigurationModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_BuildConfigurationModel::init()
{
    // Unlike a single fixture for the whole run, this starts with a target that holds none of the
    // configurations added by earlier tests.
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
}

void tst_BuildConfigurationModel::cleanup()
{
    m_fixture.reset();
}

BuildConfiguration *tst_BuildConfigurationModel::add(const QString &name)
{
    auto bc = new TestLib::FakeBuildConfiguration(m_fixture->target, Core::Id("Test.BC"));
    // Named before it is added, because the target checks names for duplicates and the model sorts
    // by them.
    bc->setDefaultDisplayName(name);
    m_fixture->target->addBuildConfiguration(bc);
    return bc;
}

QStringList tst_BuildConfigurationModel::names(const QAbstractItemModel &model)
{
    QStringList result;
    // Reads the display role through the public model interface, so it serves both the build and
    // the deploy model.
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

void tst_BuildConfigurationModel::sortsPlainly()
{
    // Added out of order and before the model exists, so the constructor has to collect and sort
    // them.
    for (const char *name : {"b", "A", "a", "Debug 2", "Debug 10"})
        add(name);
    BuildConfigurationModel model(m_fixture->target);
    // Plain character order: capitals come before small letters, and "Debug 10" before "Debug 2"
    // because 1 is less than 2; numbers are not compared as numbers.
    QCOMPARE(names(model), QStringList({"A", "Debug 10", "Debug 2", "a", "b"}));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole), QVariant());
    // The list is flat, so a row has no children.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// The target keeps names distinct; the model must still place an equal name
// after the existing one, so it is handed one directly.
void tst_BuildConfigurationModel::addsAfterEqualNames()
{
    BuildConfiguration *first = add("Debug");
    add("Release");
    BuildConfigurationModel model(m_fixture->target);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    auto second = new TestLib::FakeBuildConfiguration(m_fixture->target, Core::Id("Test.BC"));
    second->setDefaultDisplayName("Debug");
    // The slot is looked up by name and argument type, so renaming it would still compile; the
    // insertion count below would then stay at 0.
    QMetaObject::invokeMethod(&model, "addedBuildConfiguration",
                              Q_ARG(ProjectExplorer::BuildConfiguration *, second));
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row: 1, after the existing "Debug" at 0 and
    // before "Release".
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    // Equal names can only be told apart by pointer, which is why the rows are checked by object
    // as well as by name.
    QCOMPARE(model.configurationAt(0), first);
    QCOMPARE(model.configurationAt(1), second);
    QCOMPARE(names(model), QStringList({"Debug", "Debug", "Release"}));
    // Taken out of the model before it is deleted, so the model is not left with a pointer to a
    // deleted object.
    QMetaObject::invokeMethod(&model, "removedBuildConfiguration",
                              Q_ARG(ProjectExplorer::BuildConfiguration *, second));
    delete second;
}

void tst_BuildConfigurationModel::rename_data()
{
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("moves");
    // The row after any move. The starting order is Alpha, Beta, Gamma, at rows 0 to 2.
    QTest::addColumn<int>("changedRow");

    QTest::newRow("first-to-end") << "Alpha" << "Zulu"
                                  << QStringList({"Beta", "Gamma", "Zulu"}) << 1 << 2;
    QTest::newRow("last-to-top") << "Gamma" << "Aaa"
                                 << QStringList({"Aaa", "Alpha", "Beta"}) << 1 << 0;
    // Bravo still sorts between its neighbours, so no row moves, but the new text must be
    // announced.
    QTest::newRow("keeps-order") << "Beta" << "Bravo"
                                 << QStringList({"Alpha", "Bravo", "Gamma"}) << 0 << 1;
    QTest::newRow("second-to-top") << "Beta" << "Aaa"
                                   << QStringList({"Aaa", "Alpha", "Gamma"}) << 1 << 0;
    // Moving up, the row stops below the equal name: Gamma goes from row 2 to 1, behind the Alpha
    // already at 0.
    QTest::newRow("up-after-equal") << "Gamma" << "Alpha"
                                    << QStringList({"Alpha", "Alpha", "Beta"}) << 1 << 1;
    QTest::newRow("middle-to-end") << "Beta" << "Hotel"
                                   << QStringList({"Alpha", "Gamma", "Hotel"}) << 1 << 2;
    // Moving down, it stops above the equal name: Alpha goes from row 0 to 1, ahead of the Gamma
    // at 2. In both cases it passes no equal row.
    QTest::newRow("down-before-equal") << "Alpha" << "Gamma"
                                       << QStringList({"Beta", "Gamma", "Gamma"}) << 1 << 1;
}

void tst_BuildConfigurationModel::rename()
{
    QFETCH(QString, renamed);
    QFETCH(QString, newName);
    QFETCH(QStringList, expected);
    QFETCH(int, moves);
    QFETCH(int, changedRow);

    // Keyed by the original name, which still finds the object after it has been renamed.
    QHash<QString, BuildConfiguration *> byName;
    for (const char *name : {"Gamma", "Alpha", "Beta"})
        byName.insert(name, add(name));
    BuildConfigurationModel model(m_fixture->target);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    byName.value(renamed)->setDisplayName(newName);
    QCOMPARE(names(model), expected);
    QCOMPARE(moved.size(), moves);
    QCOMPARE(changed.size(), 1);
    // The changed index must name the new position, so views repaint the row where the
    // configuration now is.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), changedRow);
    QCOMPARE(model.modelIndexOf(byName.value(renamed)).row(), changedRow);
}

void tst_BuildConfigurationModel::removeAndLookups()
{
    BuildConfiguration *a = add("A");
    BuildConfiguration *b = add("B");
    BuildConfigurationModel model(m_fixture->target);
    QCOMPARE(model.configurationAt(-1), nullptr);
    // With two rows, 2 is the first index past the end; like -1 it gives null.
    QCOMPARE(model.configurationAt(2), nullptr);

    // The inactive one: there is no session here to pick a new active one.
    QVERIFY(m_fixture->target->removeBuildConfiguration(b));
    QCOMPARE(names(model), QStringList({"A"}));
    QCOMPARE(model.modelIndexOf(a).row(), 0);

    // A configuration the model never listed.
    auto stranger = new TestLib::FakeBuildConfiguration(m_fixture->target, Core::Id("Test.BC"));
    // An unlisted configuration gives an invalid index, whose row is -1.
    QCOMPARE(model.modelIndexOf(stranger).row(), -1);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QMetaObject::invokeMethod(&model, "removedBuildConfiguration",
                              Q_ARG(ProjectExplorer::BuildConfiguration *, stranger));
    // Removing an unlisted configuration must not announce a removed row, as views would drop one
    // that is still there.
    QCOMPARE(removed.size(), 0);
    delete stranger;
}

void tst_BuildConfigurationModel::followsConfigurationsAddedLater()
{
    add("Beta");
    BuildConfigurationModel model(m_fixture->target);
    BuildConfiguration *later = add("Zulu");
    BuildConfiguration *gone = add("Gamma");
    QCOMPARE(names(model), QStringList({"Beta", "Gamma", "Zulu"}));
    // Moves from row 2 to 0, which shows that the model also listens for renames of configurations
    // added after it was built.
    later->setDisplayName("Alpha");
    QCOMPARE(names(model), QStringList({"Alpha", "Beta", "Gamma"}));
    QCOMPARE(model.modelIndexOf(later).row(), 0);

    // One added later leaves the list the same way.
    QVERIFY(m_fixture->target->removeBuildConfiguration(gone));
    QCOMPARE(names(model), QStringList({"Alpha", "Beta"}));
}

void tst_BuildConfigurationModel::deployModelFollowsItsSignals()
{
    // Targets take deploy configurations only while a factory is in the pool.
    DefaultDeployConfigurationFactory factory;
    ExtensionSystem::PluginManager::addObject(&factory);
    // The counterpart of add() for deploy configurations, with the name again set before the
    // target takes it.
    auto deploy = [this](const QString &name) {
        auto dc = new DefaultDeployConfiguration(m_fixture->target, Core::Id("Test.DC"));
        dc->setDefaultDisplayName(name);
        m_fixture->target->addDeployConfiguration(dc);
        return dc;
    };
    deploy("b");
    DeployConfiguration *upper = deploy("A");
    DeployConfigurationModel model(m_fixture->target);
    DeployConfiguration *later = deploy("a");
    QCOMPARE(names(model), QStringList({"A", "a", "b"}));
    // Goes from row 0 to the end, past both "a" and "b".
    upper->setDisplayName("c");
    QCOMPARE(names(model), QStringList({"a", "b", "c"}));
    // This one joined after the model was built, so its rename must be followed too.
    later->setDisplayName("d");
    QCOMPARE(names(model), QStringList({"b", "c", "d"}));
    // Not the active one: there is no session to pick another.
    QVERIFY(m_fixture->target->activeDeployConfiguration() != upper);
    QVERIFY(m_fixture->target->removeDeployConfiguration(upper));
    QCOMPARE(names(model), QStringList({"b", "d"}));
    // A build configuration joins the same target, and the deploy model must not list it.
    add("Build");
    QCOMPARE(model.rowCount(), 2);
    ExtensionSystem::PluginManager::removeObject(&factory);
}

QTEST_MAIN(tst_BuildConfigurationModel)

#include "tst_buildconfigurationmodel.moc"
