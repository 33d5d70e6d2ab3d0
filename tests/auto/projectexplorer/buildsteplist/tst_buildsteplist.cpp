/*
 * Checks how build step lists and their steps are created, stored, restored, cloned, changed and
 * destroyed. Every test gets a new build configuration and works on its build list or on lists of
 * its own, with fake steps that a factory in the object pool can recreate from their ids. The
 * program also serves as its own child process: one test starts it again with a special argument,
 * and main() then builds an object without its owner, which must stop that process.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildstep.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <testlib/buildfixture.h>
#include <testlib/messagelog.h>

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

using namespace ProjectExplorer;
using TestLib::FakeBuildStep;
using TestLib::stepIds;
using TestLib::storedMap;

namespace {

const char STEP_A[] = "Test.Step.A";
const char STEP_B[] = "Test.Step.B";
const char STEP_C[] = "Test.Step.C";

// Shared by nullOwnerStops(), which passes it, and main(), which looks for it, so that both sides
// agree.
const char nullOwnerArgument[] = "--null-owner-child";

// Run as a child: builds one object without its owner; the check must stop
// the program before "survived" is printed.
int nullOwnerChild(const char *which)
{
    const Core::Id id("Test.Null");
    // Gives the list of the clone case a valid parent, so that the null source is the only thing
    // left to stop the program.
    QObject owner;
    if (!std::strcmp(which, "step"))
        new FakeBuildStep(nullptr, id);
    else if (!std::strcmp(which, "list"))
        new BuildStepList(nullptr, id);
    else if (!std::strcmp(which, "clone-source"))
        (new BuildStepList(&owner, id))->cloneSteps(nullptr);
    else if (!std::strcmp(which, "build-configuration"))
        new TestLib::FakeBuildConfiguration(nullptr, id);
    // Also reached when the argument matches no case, so a mistyped name in the test data fails
    // the test and does not pass unnoticed.
    std::puts("survived");
    return 0;
}

} // namespace

class tst_BuildStepList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stepFromMap_data();
    void stepFromMap();
    void setEnabledEmitsOnChange();
    void copiedStepKeepsName();
    void stepOwners();

    void restore_data();
    void restore();
    void invalidListIdReadsNoSteps();
    void destroyingListDeletesSteps();
    void removeStep();
    void moveStepUp();
    void cloneSteps();
    void nullOwnerStops_data();
    void nullOwnerStops();

private:
    void fillList(BuildStepList *list, const QStringList &ids);

    QTemporaryDir m_dir;
    std::unique_ptr<TestLib::TargetFixture> m_fixture;
    std::unique_ptr<TestLib::FakeBuildStepFactory> m_factory;
    TestLib::FakeBuildConfiguration *m_bc = nullptr;
    // Obtained from m_bc and not deleted separately; it is valid only as long as that
    // configuration exists.
    BuildStepList *m_list = nullptr;
};

void tst_BuildStepList::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_fixture = std::make_unique<TestLib::TargetFixture>(m_dir.path());
    m_factory = std::make_unique<TestLib::FakeBuildStepFactory>(
        QList<Core::Id>{STEP_A, STEP_B, STEP_C});
    ExtensionSystem::PluginManager::addObject(m_factory.get());
}

void tst_BuildStepList::init()
{
    // The factory serves the whole run, so the ids that cloneSteps() marks as uncloneable must not
    // carry over into the next test.
    m_factory->uncloneable.clear();
    m_bc = new TestLib::FakeBuildConfiguration(m_fixture->target, "Test.BuildConfiguration");
    m_list = m_bc->stepList(Constants::BUILDSTEPS_BUILD);
    QVERIFY(m_list);
}

void tst_BuildStepList::cleanup()
{
    delete m_bc;
    m_bc = nullptr;
    m_list = nullptr;
}

void tst_BuildStepList::fillList(BuildStepList *list, const QStringList &ids)
{
    // Inserting at count() appends, so the list ends up in the order of the ids.
    for (const QString &id : ids)
        list->insertStep(list->count(), new FakeBuildStep(list, Core::Id::fromString(id)));
}

void tst_BuildStepList::stepFromMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("enabled");

    QVariantMap disabled = storedMap(STEP_A);
    disabled.insert("ProjectExplorer.BuildStep.Enabled", false);
    // Built from the disabled map on purpose. Reading reports failure because of the id, yet the
    // step must come out disabled, which shows that the flag is taken over even then.
    QVariantMap invalidId = disabled;
    invalidId.insert("ProjectExplorer.ProjectConfiguration.Id", QString());

    // Without a stored flag a step counts as enabled.
    QTest::newRow("enabled-missing") << storedMap(STEP_A) << true << true;
    QTest::newRow("disabled") << disabled << true << false;
    QTest::newRow("invalid-id-still-reads-enabled") << invalidId << false << false;
}

void tst_BuildStepList::stepFromMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, result);
    QFETCH(bool, enabled);

    FakeBuildStep step(m_list, STEP_A);
    QCOMPARE(step.fromMap(map), result);
    QCOMPARE(step.enabled(), enabled);
    // The flag is written in both states, not just when it differs from the default.
    QCOMPARE(step.toMap().value("ProjectExplorer.BuildStep.Enabled"), QVariant(enabled));
}

void tst_BuildStepList::setEnabledEmitsOnChange()
{
    FakeBuildStep step(m_list, STEP_A);
    QSignalSpy changed(&step, &BuildStep::enabledChanged);
    // A new step is already enabled, so this changes nothing and must stay silent. Of the two
    // calls with false below, only the first is a change.
    step.setEnabled(true);
    QCOMPARE(changed.count(), 0);
    step.setEnabled(false);
    step.setEnabled(false);
    QCOMPARE(changed.count(), 1);
}

void tst_BuildStepList::copiedStepKeepsName()
{
    FakeBuildStep source(m_list, STEP_A);
    source.setDisplayName("make all");
    source.setEnabled(false);
    FakeBuildStep copy(m_list, &source);
    QCOMPARE(copy.displayName(), QString("make all"));
    QVERIFY(!copy.enabled());
}

void tst_BuildStepList::stepOwners()
{
    // Never inserted into the list: the step finds its configuration, target and project through
    // the list handed to its constructor.
    FakeBuildStep buildStep(m_list, STEP_A);
    QCOMPARE(buildStep.projectConfiguration(), m_bc);
    QCOMPARE(buildStep.buildConfiguration(), m_bc);
    QCOMPARE(buildStep.target(), m_fixture->target);
    QCOMPARE(buildStep.project(), m_fixture->project.get());

    DefaultDeployConfiguration dc(m_fixture->target, "Test.DeployConfiguration");
    FakeBuildStep deployStep(dc.stepList(), STEP_A);
    QCOMPARE(deployStep.projectConfiguration(), &dc);
    // The list belongs to a deploy configuration, so there is no build configuration to return,
    // while the target is still found.
    QCOMPARE(deployStep.buildConfiguration(), nullptr);
    QCOMPARE(deployStep.target(), m_fixture->target);
    QCOMPARE(dc.stepList()->target(), m_fixture->target);
}

void tst_BuildStepList::restore_data()
{
    QTest::addColumn<QVariantMap>("steps");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("count-missing") << QVariantMap() << QStringList() << QStringList();
    QTest::newRow("count-zero")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 0}}
            << QStringList() << QStringList();
    // Count 3 with entries 0 and 2: index 1 is reported and skipped, and reading goes on to B.
    QTest::newRow("gap-at-1")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 3},
                           {"ProjectExplorer.BuildStepList.Step.0", storedMap(STEP_A)},
                           {"ProjectExplorer.BuildStepList.Step.2", storedMap(STEP_B)}}
            << QStringList{STEP_A, STEP_B}
            << QStringList{"No step data found for 1 (continuing)."};
    // An unknown step does not end the reading either: C from index 1 is restored and becomes the
    // first step of the list.
    QTest::newRow("no-factory")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 2},
                           {"ProjectExplorer.BuildStepList.Step.0", storedMap("Test.Step.Unknown")},
                           {"ProjectExplorer.BuildStepList.Step.1", storedMap(STEP_C)}}
            << QStringList{STEP_C}
            << QStringList{"No factory for step 0 in list \"Stored Build\" found (continuing)."};
    // No warning for each of the two thousand million missing indexes.
    QTest::newRow("damaged-count")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 2000000000},
                           {"ProjectExplorer.BuildStepList.Step.0", storedMap(STEP_A)},
                           {"ProjectExplorer.BuildStepList.Step.1999999999", storedMap(STEP_B)}}
            << QStringList{STEP_A, STEP_B} << QStringList();
    // Valid indexes run from 0 to the count minus one. 1999999999 in the row above is the last
    // valid one and is read; 2000000000 here equals the count and is ignored.
    QTest::newRow("damaged-count-entry-at-count")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 2000000000},
                           {"ProjectExplorer.BuildStepList.Step.0", storedMap(STEP_A)},
                           {"ProjectExplorer.BuildStepList.Step.2000000000", storedMap(STEP_B)}}
            << QStringList{STEP_A} << QStringList();
    // An entry that is present but empty is treated like a missing one, with the same warning.
    QTest::newRow("empty-step-map")
            << QVariantMap{{"ProjectExplorer.BuildStepList.StepsCount", 1},
                           {"ProjectExplorer.BuildStepList.Step.0", QVariantMap()}}
            << QStringList() << QStringList{"No step data found for 0 (continuing)."};
}

// Restores, saves and restores again: skipped steps leave no gap.
void tst_BuildStepList::restore()
{
    QFETCH(QVariantMap, steps);
    QFETCH(QStringList, restored);
    QFETCH(QStringList, warnings);

    QVariantMap map = steps;
    // Without a valid id the list would read no steps at all. The display name below is the one
    // quoted in the warning about a missing factory.
    map.insert("ProjectExplorer.ProjectConfiguration.Id", Constants::BUILDSTEPS_BUILD);
    map.insert("ProjectExplorer.ProjectConfiguration.DisplayName", "Stored Build");

    std::unique_ptr<BuildStepList> list;
    {
        // Must exist before the list is built, because the warnings appear during construction.
        // The inner scope ends this log before the second reading gets its own.
        TestLib::MessageLog log;
        list = std::make_unique<BuildStepList>(m_bc, map);
        QCOMPARE(log.warnings(), warnings);
    }
    QVERIFY(!list->isNull());
    QCOMPARE(stepIds(list.get()), restored);

    const QVariantMap saved = list->toMap();
    QCOMPARE(saved.value("ProjectExplorer.BuildStepList.StepsCount").toInt(), restored.count());
    // Entries are numbered anew when saving: steps restored from 0 and 2 are stored as 0 and 1
    // with a count of 2, which is why the second reading has nothing to warn about.
    for (int i = 0; i < restored.count(); ++i) {
        const QVariantMap entry = saved.value("ProjectExplorer.BuildStepList.Step."
                                              + QString::number(i)).toMap();
        QCOMPARE(idFromMap(entry).toString(), restored.at(i));
    }

    TestLib::MessageLog log;
    BuildStepList again(m_bc, saved);
    QCOMPARE(stepIds(&again), restored);
    QCOMPARE(log.warnings(), QStringList());
}

void tst_BuildStepList::destroyingListDeletesSteps()
{
    // Gone before the list's base parts go, not only with its children.
    QPointer<BuildStep> step;
    bool goneFirst = false;
    {
        BuildStepList list(m_bc, Core::Id(Constants::BUILDSTEPS_BUILD));
        step = new FakeBuildStep(&list, Core::Id(STEP_A));
        list.insertStep(0, step);
        // QObject emits destroyed() before it deletes its children. If the step is already gone at
        // that moment, the list's own destructor deleted it and not the parent relation.
        connect(&list, &QObject::destroyed, this, [&] { goneFirst = step.isNull(); });
    }
    QVERIFY(goneFirst);
}

void tst_BuildStepList::invalidListIdReadsNoSteps()
{
    // The count promises two steps but only one is stored. Even so no warning may appear, since an
    // invalid list id must end the reading before any step is looked at.
    const QVariantMap map{{"ProjectExplorer.ProjectConfiguration.Id", QString()},
                          {"ProjectExplorer.BuildStepList.StepsCount", 2},
                          {"ProjectExplorer.BuildStepList.Step.0", storedMap(STEP_A)}};
    TestLib::MessageLog log;
    BuildStepList list(m_bc, map);
    QVERIFY(list.isNull());
    QVERIFY(list.isEmpty());
    QCOMPARE(log.warnings(), QStringList());
}

void tst_BuildStepList::removeStep()
{
    fillList(m_list, {STEP_A, STEP_B});
    QPointer<BuildStep> running = m_list->at(0);
    QSignalSpy aboutToRemove(m_list, &BuildStepList::aboutToRemoveStep);
    QSignalSpy removed(m_list, &BuildStepList::stepRemoved);

    // A step that counts as running cannot be removed: the call returns false, neither signal is
    // sent and both steps stay.
    BuildManager::incrementActiveBuildSteps(running);
    QVERIFY(!m_list->removeStep(0));
    BuildManager::decrementActiveBuildSteps(running);
    QCOMPARE(aboutToRemove.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(m_list->count(), 2);

    // The step still exists when the first signal arrives.
    connect(m_list, &BuildStepList::aboutToRemoveStep, this, [&] { QVERIFY(running); });
    QVERIFY(m_list->removeStep(0));
    QCOMPARE(aboutToRemove.takeFirst().at(0).toInt(), 0);
    QCOMPARE(removed.takeFirst().at(0).toInt(), 0);
    // The step is deleted by the time removeStep() returns, not left to an event loop, so pointers
    // to it must not be used after the call.
    QVERIFY(running.isNull());
    QCOMPARE(stepIds(m_list), QStringList{STEP_B});
}

void tst_BuildStepList::moveStepUp()
{
    fillList(m_list, {STEP_A, STEP_B, STEP_C});
    QSignalSpy moved(m_list, &BuildStepList::stepMoved);
    m_list->moveStepUp(1);
    QCOMPARE(moved.count(), 1);
    // The arguments are the old and the new position. Moving index 1 up swaps it with index 0, so
    // A, B, C becomes B, A, C.
    QCOMPARE(moved.at(0), (QVariantList{1, 0}));
    QCOMPARE(stepIds(m_list), (QStringList{STEP_B, STEP_A, STEP_C}));
}

void tst_BuildStepList::cloneSteps()
{
    fillList(m_list, {STEP_A, STEP_B, STEP_C});
    m_list->at(2)->setDisplayName("third");
    m_list->setDisplayName("My Build");
    m_factory->uncloneable = {STEP_B};

    // The constructor takes over id and display name but no steps; copying those is left to the
    // separate call of cloneSteps().
    BuildStepList copy(m_bc, m_list);
    QCOMPARE(copy.displayName(), QString("My Build"));
    QCOMPARE(copy.id(), m_list->id());
    QVERIFY(copy.isEmpty());

    QSignalSpy inserted(&copy, &BuildStepList::stepInserted);
    TestLib::MessageLog log;
    copy.cloneSteps(m_list);
    // B is refused by the factory and left out without a warning, so C moves from index 2 to index
    // 1.
    QCOMPARE(stepIds(&copy), (QStringList{STEP_A, STEP_C}));
    QCOMPARE(copy.at(1)->displayName(), QString("third"));
    // The clones belong to the new list and do not depend on the source staying alive.
    QCOMPARE(copy.at(1)->parent(), &copy);
    // Cloning fills the list without announcing the steps one by one, so whoever needs them has to
    // read the list afterwards.
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(log.warnings(), QStringList());
}

void tst_BuildStepList::nullOwnerStops_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("condition");

    // The second column is the text of the failed condition as the message quotes it, followed by
    // "in file". It has to change along with the expression in the check.
    QTest::newRow("step-without-list") << "step" << "bsl";
    QTest::newRow("list-without-parent") << "list" << "parent";
    QTest::newRow("clone-from-null-source") << "clone-source" << "source";
    QTest::newRow("build-configuration-without-target") << "build-configuration" << "target";
}

// The shipped build has no Q_ASSERT: the stop must hold there too.
void tst_BuildStepList::nullOwnerStops()
{
    QFETCH(QString, which);
    QFETCH(QString, condition);

    QProcess child;
    // Runs in a process of its own, because the expected outcome is a crash that would otherwise
    // end the whole test run.
    child.start(QCoreApplication::applicationFilePath(), {nullOwnerArgument, which});
    QVERIFY(child.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(err.contains('"' + condition + "\" in file "), qPrintable(err));
    QVERIFY(!child.readAllStandardOutput().contains("survived"));
}

// Written out in place of a ready-made test macro, so that the child call can be caught before any
// test is set up.
int main(int argc, char **argv)
{
    // Three arguments: the program, the marker and the name of the case. Anything else goes to the
    // test library as usual.
    if (argc == 3 && std::strcmp(argv[1], nullOwnerArgument) == 0) {
        QCoreApplication app(argc, argv);
        return nullOwnerChild(argv[2]);
    }
    QApplication app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    tst_BuildStepList test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_buildsteplist.moc"
