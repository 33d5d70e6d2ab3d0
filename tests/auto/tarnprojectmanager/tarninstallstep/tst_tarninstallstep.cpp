/*
 * Exercises the Tarn install step, its factory and the deploy configuration factory on a small
 * project written to a temporary directory. init() builds a fresh environment and puts both
 * factories into the plugin manager's object pool, and cleanup() undoes this, so test functions do
 * not share a project. Functions that need the project call openHello() first;
 * addDeployConfiguration() then works on the target of that environment. The expected results
 * describe a step that can be initialised and shown but whose run fails, and factories that turn
 * down projects of another kind.
 */
#include <tarnprojectmanager/tarndeployconfigurationfactory.h>
#include <tarnprojectmanager/tarninstallstep.h>

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/buildfixture.h>
#include <testlib/requiretool.h>

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicekitinformation.h>
#include <utils/fancylineedit.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

const char DEPLOY_LIST[] = "ProjectExplorer.BuildSteps.Deploy";

} // namespace

class tst_TarnInstallStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoredRootIsDropped();
    void runAlwaysFails();
    void initRefusesWhileParsing();
    void stepFactory();
    void typedRootStaysUntilParsed();
    void hiddenFlagsStayOff();
    void deployOffered_data();
    void deployOffered();
    void deployForOtherProject();
    void newDeployConfiguration();

private:
    TarnProject *openHello();
    TarnDeployConfiguration *addDeployConfiguration();

    // The environment lives inside this directory, so it is declared after it and released before
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    // The object pool gets plain pointers to these two members, which is why they must be taken
    // out again in cleanup().
    TarnInstallStepFactory m_stepFactory;
    TarnDeployConfigurationFactory m_deployFactory;
};

void tst_TarnInstallStep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The resource has to be registered before the next line reads the MIME type file through its
    // ":/" path.
    Q_INIT_RESOURCE(tarnprojectmanager);
    Utils::MimeDatabase::addMimeTypes(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml");
}

// Runs before every test function and every data row. The directory must exist before the
// environment, and the environment before its kit can be given a device.
void tst_TarnInstallStep::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    // The deploy factory offers its configuration for the desktop device, so the shared kit gets
    // that one; deployOffered() builds its own kit for the other cases.
    DeviceKitInformation::setDeviceId(m_env->kit, "Desktop Device");
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentBuild:Name}");
    // Cloning a deploy configuration clones its steps through the pool.
    ExtensionSystem::PluginManager::addObject(&m_stepFactory);
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
}

void tst_TarnInstallStep::cleanup()
{
    // Takes the factories out of the pool before the environment goes, then releases the
    // environment while its directory still exists.
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    ExtensionSystem::PluginManager::removeObject(&m_stepFactory);
    m_env.reset();
    m_dir.reset();
}

// Writes a one-target project with its source file and opens it. The result is null if either file
// can't be written, so callers check it before going on.
TarnProject *tst_TarnInstallStep::openHello()
{
    const QString file = m_dir->filePath("app/TARN");
    if (!writeFile(file, "let hello! : Executable { .sources += ./main.cpp }\n")
        || !writeFile(m_dir->filePath("app/main.cpp"), "int main() { return 0; }\n")) {
        return nullptr;
    }
    return m_env->open(file);
}

// A Tarn deploy configuration with one install step, made active.
TarnDeployConfiguration *tst_TarnInstallStep::addDeployConfiguration()
{
    // Needs an opened project. The step is put into the list before the configuration joins the
    // target, so the target receives a configuration that already has its install step.
    Target *target = m_env->target();
    auto dc = static_cast<TarnDeployConfiguration *>(m_deployFactory.create(target, "Tarn.Deploy"));
    BuildStepList *list = dc->stepList();
    list->insertStep(0, m_stepFactory.create(list, "Tarn.InstallStep"));
    target->addDeployConfiguration(dc);
    target->setActiveDeployConfiguration(dc);
    return dc;
}

// A stored install root and stored flags do not survive loading. Dropping "/opt/app" emits
// changed() once; loading the step's own map again finds an empty root and emits nothing, so the
// count stays at 1.
void tst_TarnInstallStep::restoredRootIsDropped()
{
    QVERIFY(openHello());
    BuildStepList *list = addDeployConfiguration()->stepList();
    // This step only has the list as its parent and is never inserted, so it ends with the scope
    // and the configuration's own step is left alone.
    TarnInstallStep step(list);
    QSignalSpy changed(&step, &TarnInstallStep::changed);
    QVERIFY(step.fromMap({{"ProjectExplorer.ProjectConfiguration.Id", "Tarn.InstallStep"},
                          {"Tarn.InstallRoot", "/opt/app"},
                          {"Tarn.RemoveFirst", true},
                          {"Tarn.DryRun", true},
                          {"Tarn.DryKeepGoing", true}}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(step.installRoot(), QString());
    QVERIFY(step.fromMap(step.toMap())); // an empty root changes nothing
    QCOMPARE(changed.count(), 1);

    // Saving again writes the three flags as false although they were loaded as true, so the old
    // values are gone from the settings after one round trip.
    const QVariantMap map = step.toMap();
    QCOMPARE(map.value("Tarn.InstallRoot"), QVariant(QString()));
    QCOMPARE(map.value("Tarn.RemoveFirst"), QVariant(false));
    QCOMPARE(map.value("Tarn.DryRun"), QVariant(false));
    QCOMPARE(map.value("Tarn.DryKeepGoing"), QVariant(false));
}

// init() succeeds, yet run() reports a single false result and emits finished() once, without a
// task or any output to explain it.
void tst_TarnInstallStep::runAlwaysFails()
{
    QVERIFY(openHello());
    TarnInstallStep *step = addDeployConfiguration()->installStep();
    QVERIFY(step);
    QVERIFY(step->init());

    QSignalSpy finished(step, &BuildStep::finished);
    QSignalSpy tasks(step, &BuildStep::addTask);
    QSignalSpy output(step, &BuildStep::addOutput);
    QFutureInterface<bool> fi;
    // The test plays the part of the caller here and marks the future as started itself.
    fi.reportStarted();
    step->run(fi);
    // The counts are read directly after run() without an event loop in between, so the step has
    // to report before it returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fi.resultCount(), 1);
    QCOMPARE(fi.future().resultAt(0), false);
    QCOMPARE(tasks.count(), 0);
    QCOMPARE(output.count(), 0);
    // A failed run leaves the step usable: it can be initialised again.
    QVERIFY(step->init());
}

// Calls init() from within a parse, by hooking the signal that the project emits when parsing
// starts. The same step must refuse at that moment and accept once the parse is over.
void tst_TarnInstallStep::initRefusesWhileParsing()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    TarnInstallStep *step = addDeployConfiguration()->installStep();

    QList<bool> whileParsing;
    QSignalSpy output(step, &BuildStep::addOutput);
    connect(project, &TarnProject::projectParsingStarted, this, [&] {
        // The refusal also logs a soft assert. Announcing it just before the call keeps it out of
        // the log, and the test fails if the message does not come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: .*tarninstallstep"));
        whileParsing.append(step->init());
    });
    QVERIFY(project->parseActiveBuildConfiguration());
    // A list with exactly one false shows that parsing started once and that init() refused then;
    // an empty list would mean the slot never ran.
    QCOMPARE(whileParsing, QList<bool>{false});
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toString(), QString("The project is still being parsed."));
    QCOMPARE(output.at(0).at(1).value<BuildStep::OutputFormat>(), BuildStep::ErrorMessageOutput);
    QVERIFY(step->init());
}

// The factory decides by the list it is given: it must be the step list of a deploy configuration,
// and that configuration must belong to a Tarn project. The kind of deploy configuration does not
// matter.
void tst_TarnInstallStep::stepFactory()
{
    QVERIFY(openHello());
    Target *target = m_env->target();
    BuildStepList *build = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Build");
    BuildStepList *clean = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Clean");
    const QList<Core::Id> install{"Tarn.InstallStep"};

    // Any kind of deploy configuration of a Tarn project.
    auto other = new DefaultDeployConfiguration(target, "Test.Deploy");
    target->addDeployConfiguration(other);
    QCOMPARE(m_stepFactory.availableCreationIds(other->stepList()), install);
    TarnDeployConfiguration *tarnDc = addDeployConfiguration();
    QCOMPARE(m_stepFactory.availableCreationIds(tarnDc->stepList()), install);
    QVERIFY(m_stepFactory.availableCreationIds(build).isEmpty());
    QVERIFY(m_stepFactory.availableCreationIds(clean).isEmpty());
    // A deploy list that no deploy configuration holds, and one of another project.
    BuildStepList stray(m_env->configuration(), Core::Id("ProjectExplorer.BuildSteps.Deploy"));
    QVERIFY(m_stepFactory.availableCreationIds(&stray).isEmpty());
    // The foreign project uses the same kit, so only the project can be the reason for the
    // refusal.
    TestLib::BuildProject foreign("other", m_env->kit);
    DefaultDeployConfiguration foreignDc(foreign.target, "Test.Deploy");
    QVERIFY(m_stepFactory.availableCreationIds(foreignDc.stepList()).isEmpty());
    // create() itself returns null for a list that is not supported, so a caller that did not ask
    // canCreate() first must check the result.
    QVERIFY(!m_stepFactory.create(build, "Tarn.InstallStep"));
    QVERIFY(!m_stepFactory.canCreate(other->stepList(), "Tarn.CleanStep"));
    QCOMPARE(m_stepFactory.displayNameForId("Tarn.InstallStep"), QString("Tarn Install"));
    QCOMPARE(m_stepFactory.displayNameForId("Tarn.CleanStep"), QString());

    BuildStep *source = tarnDc->stepList()->at(0);
    QCOMPARE(source->displayName(), QString("Tarn Install"));
    // Clone and restore place the step under a different configuration than the source's. Neither
    // result is inserted into a list, so the unique_ptr owns it.
    std::unique_ptr<BuildStep> clone(m_stepFactory.clone(other->stepList(), source));
    QVERIFY(qobject_cast<TarnInstallStep *>(clone.get()));
    // The display name is not carried over: the source is called "Tarn Install" while its clone
    // has an empty name.
    QCOMPARE(clone->displayName(), QString());
    std::unique_ptr<BuildStep> restored(m_stepFactory.restore(other->stepList(), source->toMap()));
    QVERIFY(qobject_cast<TarnInstallStep *>(restored.get()));
}

// Text typed into the root chooser stays while the user types and is cleared by the next parse.
// That clearing must not emit changed() again.
void tst_TarnInstallStep::typedRootStaysUntilParsed()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    TarnInstallStep *step = addDeployConfiguration()->installStep();
    std::unique_ptr<BuildStepConfigWidget> widget(step->createConfigWidget());
    QCOMPARE(widget->summaryText(), QString("<b>TARN:</b> lua build.lua ..."));
    // Child widgets are looked up by object name, so renaming one in the step's widget breaks this
    // test.
    auto chooser = widget->findChild<Utils::PathChooser *>("installRootChooser");
    QVERIFY(chooser);

    QSignalSpy changed(step, &TarnInstallStep::changed);
    // Each insert() is one edit and gives one changed(). The second part ends up behind the first,
    // "/o" and then "/opt", which only works if the first edit did not reset the field.
    chooser->lineEdit()->insert("/o");
    chooser->lineEdit()->insert("pt");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(chooser->rawFileName().toString(), QString("/opt"));

    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(chooser->rawFileName().toString(), QString());
    QCOMPARE(changed.count(), 2);
}

// The flag check boxes exist but are hidden, and checking one in code does not last: the change is
// announced and the box is unchecked again before setChecked() returns.
void tst_TarnInstallStep::hiddenFlagsStayOff()
{
    QVERIFY(openHello());
    TarnInstallStep *step = addDeployConfiguration()->installStep();
    std::unique_ptr<BuildStepConfigWidget> widget(step->createConfigWidget());
    auto chooser = widget->findChild<Utils::PathChooser *>("installRootChooser");
    QVERIFY(chooser);
    // The widget is never shown, so isVisible() would be false for each child; isHidden() tells
    // the hidden ones from those that would appear with their parent.
    QVERIFY(!chooser->isHidden());
    QCOMPARE(chooser->baseDirectory(),
             m_env->target()->activeBuildConfiguration()->buildDirectory().toString());

    QSignalSpy changed(step, &TarnInstallStep::changed);
    int expected = 0;
    for (const char *name : {"removeFirstCheckBox", "dryRunCheckBox", "keepGoingCheckBox"}) {
        auto box = widget->findChild<QCheckBox *>(name);
        QVERIFY2(box, name);
        QVERIFY2(box->isHidden(), name);
        box->setChecked(true);
        // The count goes up by one per box, 1, 2 and 3, so putting a box back must not emit a
        // second changed().
        QCOMPARE(changed.count(), ++expected);
        QVERIFY2(!box->isChecked(), name); // put back by the refresh
    }
    QVERIFY(widget->findChild<QWidget *>("commandLineTextEdit")->isHidden());
}

void tst_TarnInstallStep::deployOffered_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<bool>("offered");

    QTest::newRow("desktop") << "Desktop Device" << true;
    QTest::newRow("other-device") << "Test.Device" << false;
    QTest::newRow("no-device") << QString() << false;
}

// Asks the factory to create, restore and clone for a target whose kit has the row's device. All
// three must agree, and an unsupported target must give null.
void tst_TarnInstallStep::deployOffered()
{
    QFETCH(QString, deviceId);
    QFETCH(bool, offered);

    QVERIFY(openHello());
    // Set silently: the device information puts a kit whose device is unknown
    // back on the desktop.
    Kit kit;
    kit.setValueSilently(DeviceKitInformation::id(), deviceId);
    // The target uses the environment's project and differs only in its kit, so the device alone
    // decides. It is declared after the kit and therefore destroyed before it.
    std::unique_ptr<Target> target(new Target(m_env->project.get(), &kit));
    const QList<Core::Id> expected = offered ? QList<Core::Id>{"Tarn.Deploy"} : QList<Core::Id>();
    QCOMPARE(m_deployFactory.availableCreationIds(target.get()), expected);
    QCOMPARE(m_deployFactory.canCreate(target.get(), "Tarn.Deploy"), offered);

    // Made on the environment's own desktop target, so every row has a valid source and a valid
    // map, even where the tested target is refused.
    std::unique_ptr<DeployConfiguration> made(m_deployFactory.create(m_env->target(), "Tarn.Deploy"));
    const QVariantMap map = made->toMap();
    QCOMPARE(m_deployFactory.canRestore(target.get(), map), offered);
    std::unique_ptr<DeployConfiguration> restored(m_deployFactory.restore(target.get(), map));
    // qobject_cast passes null through, so a refused restore compares as false here.
    QCOMPARE(bool(qobject_cast<TarnDeployConfiguration *>(restored.get())), offered);

    QCOMPARE(m_deployFactory.canClone(target.get(), made.get()), offered);
    std::unique_ptr<DeployConfiguration> cloned(m_deployFactory.clone(target.get(), made.get()));
    QCOMPARE(bool(qobject_cast<TarnDeployConfiguration *>(cloned.get())), offered);
}

void tst_TarnInstallStep::deployForOtherProject()
{
    // Sharing the kit rules out the device as the reason: the factory turns this target down
    // because of its project.
    TestLib::BuildProject other("other", m_env->kit);
    QVERIFY(m_deployFactory.availableCreationIds(other.target).isEmpty());
    QVERIFY(!m_deployFactory.canRestore(
        other.target, {{"ProjectExplorer.ProjectConfiguration.Id", "Tarn.Deploy"}}));
}

void tst_TarnInstallStep::newDeployConfiguration()
{
    QVERIFY(openHello());
    Target *target = m_env->target();
    QCOMPARE(m_deployFactory.displayNameForId("Tarn.Deploy"), QString("Tarn Install"));
    QCOMPARE(m_deployFactory.displayNameForId("Other"), QString());
    QCOMPARE(m_deployFactory.objectName(), QString("TarnDeployConfiguration"));

    // The new configuration is not added to the target, so the unique_ptr keeps ownership. Its
    // step list starts out empty, and installStep() returns null until a step is inserted.
    std::unique_ptr<DeployConfiguration> made(m_deployFactory.create(target, "Tarn.Deploy"));
    auto dc = qobject_cast<TarnDeployConfiguration *>(made.get());
    QVERIFY(dc);
    QCOMPARE(dc->displayName(), QString("Tarn Install"));
    QCOMPARE(dc->stepList()->count(), 0);
    QVERIFY(!dc->installStep());

    BuildStepList *list = dc->stepList();
    BuildStep *first = m_stepFactory.create(list, "Tarn.InstallStep");
    BuildStep *second = m_stepFactory.create(list, "Tarn.InstallStep");
    // Inserting at 0 each time reverses the order, so the list ends as other step, first, second.
    // installStep() must pass over the foreign step and return the earlier of the two install
    // steps.
    list->insertStep(0, second);
    list->insertStep(0, first);
    list->insertStep(0, new TestLib::FakeBuildStep(list, "Other.Step"));
    QCOMPARE(dc->installStep(), first);

    // A stored configuration without its step list is refused, not half made.
    QVariantMap broken = dc->toMap();
    broken.insert("ProjectExplorer.BuildConfiguration.BuildStepListCount", 0);
    // canRestore() accepts this map although restore() then fails, so a true answer does not
    // promise a result and callers must handle null.
    QVERIFY(m_deployFactory.canRestore(target, broken));
    QCOMPARE(m_deployFactory.restore(target, broken), nullptr);

    std::unique_ptr<DeployConfiguration> clone(m_deployFactory.clone(target, dc));
    auto copy = qobject_cast<TarnDeployConfiguration *>(clone.get());
    QVERIFY(copy);
    // The other step has no factory to clone it.
    QCOMPARE(copy->stepList()->count(), 2);
    QVERIFY(copy->installStep());
    // The copy must find its own cloned step and not point back into the source's list.
    QVERIFY(copy->installStep() != first);
}

QTEST_MAIN(tst_TarnInstallStep)

#include "tst_tarninstallstep.moc"
