/*
 * Checks how the programs of a Tarn project turn into run configurations, and how these follow
 * parses, builds and deploy settings up to a real launch. A test first calls openPair(), which
 * writes a small two-program project into a temporary folder and opens it, then parse(), which
 * reads it with the active build configuration. After that runConfiguration() finds what the parse
 * put on the target. init() makes a new folder and environment for each test or data row, and
 * cleanup() takes them down again. The factories belong to the test object and outlive these
 * environments.
 */
#include <tarnprojectmanager/tarndeployconfigurationfactory.h>
#include <tarnprojectmanager/tarninstallstep.h>
#include <tarnprojectmanager/tarnrunconfiguration.h>

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>

#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/localenvironmentaspect.h>
#include <projectexplorer/runconfigurationaspects.h>
#include <tarntools/tarnjobs.h>
#include <utils/environment.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

// An id reads PREFIX, unique product name, SEPARATOR, display name:
// "Tarn.RunConfiguration:one---Tarn.RC.NameSeparator---first" is product "one", shown as "first".
// Both parts are spelled out here, so the tests fail when the stored form of an id changes. As
// they are char arrays, one side of a "+" has to be a QString.
const char PREFIX[] = "Tarn.RunConfiguration:";
const char SEPARATOR[] = "---Tarn.RC.NameSeparator---";

// Strings instead of ids let QCOMPARE show the names that differ. The order is kept, so the
// comparisons check the order of the offered ids too.
QStringList idNames(const QList<Core::Id> &ids)
{
    QStringList names;
    for (Core::Id id : ids)
        names.append(id.toString());
    return names;
}

} // namespace

class tst_TarnRunConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idParts_data();
    void idParts();
    void offeredIds();
    void notOffered_data();
    void notOffered();
    void enabledFollowsParse();
    void terminalFollowsUntilUserSet();
    void inactiveProductStillResolves();
    void followsInstallStep();
    void runsBuiltProgram();

private:
    TarnProject *openPair(const QString &mainSource = QString());
    bool parse(const QString &targets = QString());
    TarnRunConfiguration *runConfiguration(const QString &designator) const;

    // Declared before m_env, so that the folder also outlives the environment working in it when
    // the members are destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    // Of the three factories, this one and m_deployFactory are registered with the plugin manager
    // for the length of a test. m_installFactory is not; the tests call it directly.
    TarnRunConfigurationFactory m_factory;
    TarnDeployConfigurationFactory m_deployFactory;
    TarnInstallStepFactory m_installFactory;
};

void tst_TarnRunConfiguration::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Has to come before the next line, which reads the XML from its ":/" path. Resources linked
    // in from a static library may not register themselves.
    Q_INIT_RESOURCE(tarnprojectmanager);
    Utils::MimeDatabase::addMimeTypes(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml");
}

void tst_TarnRunConfiguration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    DeviceKitInformation::setDeviceId(m_env->kit, "Desktop Device");
    // A static setter that works on the document manager made by the environment, so it has to
    // stay below the creation of m_env.
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentBuild:Name}");
    ExtensionSystem::PluginManager::addObject(&m_factory);
    ExtensionSystem::PluginManager::addObject(&m_deployFactory);
}

// Undoes init() backwards. The plugin manager holds plain pointers to the factories, so they are
// taken out while the environment still stands; the environment then closes the project before the
// folder with its files is deleted. Run configurations that a test holds itself are gone by now,
// as they end with the test function, before their target does.
void tst_TarnRunConfiguration::cleanup()
{
    ExtensionSystem::PluginManager::removeObject(&m_deployFactory);
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_env.reset();
    m_dir.reset();
}

// Two programs, "one" named "first" on disk, and "two".
TarnProject *tst_TarnRunConfiguration::openPair(const QString &mainSource)
{
    const QString file = m_dir->filePath("app/TARN");
    // The given source replaces the first program alone; the second stays a bare "return 2".
    const QByteArray program = mainSource.isEmpty() ? QByteArray("int main() { return 0; }\n")
                                                    : mainSource.toUtf8();
    if (!writeFile(file,
                   "let one! : Executable { .sources += ./one.cpp .name = \"first\" }\n"
                   "let two! : Executable { .sources += ./two.cpp }\n")
        || !writeFile(m_dir->filePath("app/one.cpp"), program)
        || !writeFile(m_dir->filePath("app/two.cpp"), "int main() { return 2; }\n")) {
        // A failed write gives null just like a project that does not open, so callers check one
        // result for both.
        return nullptr;
    }
    return m_env->open(file);
}

// Takes the settings of the active build configuration and overrides the targets: an empty text
// leaves both programs active, "one" just that product. The configuration is used unchecked, so
// openPair() must have succeeded. Gives false when the TARN file cannot be parsed.
bool tst_TarnRunConfiguration::parse(const QString &targets)
{
    TarnBuildConfiguration *bc = m_env->configuration();
    QVariantMap config = bc->tarnConfiguration();
    config.insert("tarn.targets", targets);
    return m_env->project->parse(config, bc->environment(), bc->buildDirectory().toString());
}

// Searches by the unique name, so the first program is found as "one", not as "first". The result
// belongs to the target; null means that the target has no such run configuration.
TarnRunConfiguration *tst_TarnRunConfiguration::runConfiguration(const QString &designator) const
{
    for (RunConfiguration *rc : m_env->target()->runConfigurations()) {
        auto tarnRc = qobject_cast<TarnRunConfiguration *>(rc);
        if (tarnRc && tarnRc->uniqueProductName() == designator)
            return tarnRc;
    }
    return nullptr;
}

void tst_TarnRunConfiguration::idParts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("uniqueName");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("both-parts") << QString(PREFIX) + "lib.app" + SEPARATOR + "apprun"
                                << "lib.app" << "apprun";
    QTest::newRow("no-separator") << QString(PREFIX) + "lib.app" << "lib.app" << "lib.app";
    // The cut is made at the first separator, and later ones stay in the display name: "a",
    // SEPARATOR, "b", SEPARATOR, "c" gives "a" and the whole rest from "b" on.
    QTest::newRow("first-separator-splits")
        << QString(PREFIX) + "a" + SEPARATOR + "b" + SEPARATOR + "c" << "a"
        << QString("b") + SEPARATOR + "c";
    // Without the exact prefix, upper and lower case included, both parts come back empty instead
    // of a piece of the foreign id.
    QTest::newRow("other-prefix") << "Other.RunConfiguration:app" << "" << "";
    QTest::newRow("prefix-case-matters") << "tarn.runconfiguration:app" << "" << "";
}

void tst_TarnRunConfiguration::idParts()
{
    QFETCH(QString, id);
    QFETCH(QString, uniqueName);
    QFETCH(QString, displayName);

    const Core::Id rcId = Core::Id::fromString(id);
    QCOMPARE(TarnRunConfiguration::uniqueProductNameFromId(rcId), uniqueName);
    QCOMPARE(TarnRunConfiguration::productDisplayNameFromId(rcId), displayName);
    QCOMPARE(m_factory.displayNameForId(rcId), displayName);

    QVERIFY(openPair());
    // Built straight from the id, without a parse, so the names can come from nowhere but the id.
    // A foreign id, with two empty parts, still gives a usable object that shows the general name.
    TarnRunConfiguration rc(m_env->target(), rcId);
    QCOMPARE(rc.uniqueProductName(), uniqueName);
    QCOMPARE(rc.displayName(), displayName.isEmpty() ? QString("Tarn Run Configuration")
                                                     : displayName);
}

void tst_TarnRunConfiguration::offeredIds()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(openPair());
    Target *target = m_env->target();
    QVERIFY(m_factory.availableCreationIds(target).isEmpty()); // not parsed yet

    QVERIFY(parse());
    const QStringList expected{QString(PREFIX) + "one" + SEPARATOR + "first",
                               QString(PREFIX) + "two" + SEPARATOR + "two"};
    // The ids stay on offer although the parse has already put run configurations for both
    // products on the target.
    QCOMPARE(idNames(m_factory.availableCreationIds(target)), expected);
    QCOMPARE(idNames(m_factory.availableCreationIds(target, IRunConfigurationFactory::CreatedAutomatically)),
             expected);
    // The parse brought the target's run configurations in line.
    QVERIFY(runConfiguration("one"));
    QVERIFY(runConfiguration("two"));
    QCOMPARE(runConfiguration("one")->displayName(), QString("first"));

    QVERIFY(m_factory.canCreate(target, Core::Id::fromString(expected.first())));
    // Creating needs a product that the project knows, and "three" is none. Restoring below goes
    // by the prefix: "gone" is accepted without such a product, so saved settings are not refused
    // because a product is missing at the moment.
    QVERIFY(!m_factory.canCreate(target, Core::Id::fromString(QString(PREFIX) + "three")));
    QVERIFY(m_factory.canRestore(target, {{"ProjectExplorer.ProjectConfiguration.Id",
                                           QString(PREFIX) + "gone"}}));
    QVERIFY(!m_factory.canRestore(target, {{"ProjectExplorer.ProjectConfiguration.Id",
                                            "Other.RunConfiguration"}}));

    // The clone is not added to the target, so it belongs to the test and is deleted at the end of
    // this function.
    std::unique_ptr<RunConfiguration> clone(m_factory.clone(target, runConfiguration("one")));
    auto copy = qobject_cast<TarnRunConfiguration *>(clone.get());
    QVERIFY(copy);
    QCOMPARE(copy->uniqueProductName(), QString("one"));
    QCOMPARE(copy->executable(), runConfiguration("one")->executable());
}

void tst_TarnRunConfiguration::notOffered_data()
{
    QTest::addColumn<QString>("deviceType");

    QTest::newRow("other-device-type") << "Test.DeviceType";
    QTest::newRow("no-device-type") << QString();
}

void tst_TarnRunConfiguration::notOffered()
{
    QFETCH(QString, deviceType);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(openPair());
    QVERIFY(parse());
    Target *target = m_env->target();
    // Changed after the parse, when both products are known, which leaves the device type as the
    // reason why nothing is offered.
    DeviceTypeKitInformation::setDeviceTypeId(m_env->kit, Core::Id::fromString(deviceType));
    const Core::Id id = Core::Id::fromString(QString(PREFIX) + "one" + SEPARATOR + "first");
    QVERIFY(m_factory.availableCreationIds(target).isEmpty());
    QVERIFY(!m_factory.canCreate(target, id));
    QVERIFY(!m_factory.canRestore(target, {{"ProjectExplorer.ProjectConfiguration.Id", id.toString()}}));

    TestLib::BuildProject other("other", m_env->kit);
    // Back to the desktop type, so that the refusals below come from the other project not being a
    // Tarn project, and not from the kit they share.
    DeviceTypeKitInformation::setDeviceTypeId(m_env->kit, "Desktop");
    QVERIFY(m_factory.availableCreationIds(other.target).isEmpty());
    QVERIFY(!m_factory.canRestore(other.target, {{"ProjectExplorer.ProjectConfiguration.Id",
                                                  id.toString()}}));
}

void tst_TarnRunConfiguration::enabledFollowsParse()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openPair();
    QVERIFY(project);
    QVERIFY(parse());
    TarnRunConfiguration *rc = runConfiguration("one");
    QVERIFY(rc);
    QVERIFY(rc->isEnabled());
    QCOMPARE(rc->disabledReason(), QString());

    QSignalSpy enabled(rc, &RunConfiguration::enabledChanged);
    QVERIFY(parse());
    QCOMPARE(enabled.count(), 2); // started and done

    // Leaves the project in its parsing state with no parse under way. The reason in between can
    // so be checked without a race, until the next parse() ends it.
    project->invalidate();
    QVERIFY(!rc->isEnabled());
    QCOMPARE(rc->disabledReason(), QString("The TARN files are currently being parsed."));

    std::unique_ptr<QWidget> widget(rc->createConfigurationWidget());
    QVERIFY(QTest::qWaitFor([&] {
        return widget->findChild<QLabel *>()
               && !widget->findChildren<QLabel *>().isEmpty();
    }));
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    QVERIFY2(texts.contains("The TARN files are currently being parsed."), qPrintable(texts.join('|')));

    // The block is left open, which makes the parse fail. The widget was made before this, so its
    // label has to follow the state by itself.
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), "let one! : Executable {\n"));
    QVERIFY(!parse());
    // The same object as before the broken parse: a failure disables the run configuration but
    // must not remove it, or rc would dangle here and below.
    QVERIFY(!rc->isEnabled());
    QCOMPARE(rc->disabledReason(), QString("Parsing of TARN files has failed."));
    texts.clear();
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    QVERIFY2(texts.contains("Parsing of TARN files has failed."), qPrintable(texts.join('|')));
    // The label is picked by its text while the message stands there; the pointer is kept to see
    // it disappear after the next good parse.
    QLabel *reason = nullptr;
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (label->text() == "Parsing of TARN files has failed.")
            reason = label;
    }
    QVERIFY(reason);
    // The widget is not shown, so isVisible() would be false in either state; isHidden() tells
    // what was set on the label itself.
    QVERIFY(!reason->isHidden());

    // A build of this project that ends refreshes the state; one of another
    // project does not.
    enabled.clear();
    // Emitted by hand, which stands in for a real build.
    emit BuildManager::instance()->buildStateChanged(project);
    QCOMPARE(enabled.count(), 1);
    TestLib::BuildProject other("other", m_env->kit);
    emit BuildManager::instance()->buildStateChanged(other.project.get());
    QCOMPARE(enabled.count(), 1);

    QVERIFY(writeFile(m_dir->filePath("app/TARN"),
                      "let one! : Executable { .sources += ./one.cpp .name = \"first\" }\n"
                      "let two! : Executable { .sources += ./two.cpp }\n"));
    QVERIFY(parse());
    QVERIFY(rc->isEnabled());
    QVERIFY(reason->isHidden());

    // The queued refresh puts the default working directory back.
    auto aspect = rc->extraAspect<WorkingDirectoryAspect>();
    // A marker that no refresh would set by itself. As the refresh is queued, the event loop has
    // to run before the marker can be replaced, hence the wait instead of a direct comparison.
    aspect->setDefaultWorkingDirectory("/elsewhere");
    emit rc->targetInformationChanged();
    QVERIFY(QTest::qWaitFor([&] { return aspect->defaultWorkingDirectory() != "/elsewhere"; }));
    QCOMPARE(aspect->defaultWorkingDirectory(), rc->baseWorkingDirectory());
}

void tst_TarnRunConfiguration::terminalFollowsUntilUserSet()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(openPair());
    QVERIFY(parse());
    TarnRunConfiguration *rc = runConfiguration("one");
    QVERIFY(rc);
    QVERIFY(!rc->isConsoleApplication()); // Tarn products carry no properties
    auto terminal = rc->extraAspect<TerminalAspect>();
    QVERIFY(!terminal->isUserSet());
    QCOMPARE(rc->runMode(), ApplicationLauncher::Gui);

    // A value set from code does not count as the user's choice, so the next parse puts it back to
    // what the product says, which is no terminal.
    terminal->setUseTerminal(true);
    QCOMPARE(rc->runMode(), ApplicationLauncher::Console);
    QVERIFY(parse());
    QVERIFY(!terminal->useTerminal());

    // A stored choice stays.
    QVariantMap map = rc->toMap();
    // The key in the stored map is what makes the choice the user's: after restoring, isUserSet()
    // is true and the parse below keeps the terminal, where the one above reset it.
    map.insert("Tarn.RunConfiguration.UseTerminal", true);
    std::unique_ptr<RunConfiguration> restored(m_factory.restore(m_env->target(), map));
    auto restoredRc = qobject_cast<TarnRunConfiguration *>(restored.get());
    QVERIFY(restoredRc);
    QVERIFY(restoredRc->extraAspect<TerminalAspect>()->isUserSet());
    QVERIFY(parse());
    QVERIFY(restoredRc->extraAspect<TerminalAspect>()->useTerminal());
    QCOMPARE(restoredRc->runMode(), ApplicationLauncher::Console);
}

void tst_TarnRunConfiguration::inactiveProductStillResolves()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(openPair());
    QVERIFY(parse());
    const Core::Id twoId = Core::Id::fromString(QString(PREFIX) + "two" + SEPARATOR + "two");
    // Made and owned by the test instead of taken from the target, because the parse for "one"
    // brings the target's own run configurations in line and may drop the one for "two".
    std::unique_ptr<RunConfiguration> made(m_factory.create(m_env->target(), twoId));
    auto two = qobject_cast<TarnRunConfiguration *>(made.get());
    QVERIFY(two);
    const QString executable = two->executable();
    QVERIFY(!executable.isEmpty());

    // Narrows the project to "one". Product "two" is then no longer offered, but its id can still
    // be created and its executable stays the same as before.
    QVERIFY(parse("one"));
    QCOMPARE(idNames(m_factory.availableCreationIds(m_env->target())),
             QStringList{QString(PREFIX) + "one" + SEPARATOR + "first"});
    QVERIFY(m_factory.canCreate(m_env->target(), twoId));
    QCOMPARE(two->executable(), executable);

    // A product that is gone: nothing to run, the environment left alone.
    TarnRunConfiguration gone(m_env->target(), Core::Id::fromString(QString(PREFIX) + "three"));
    QCOMPARE(gone.executable(), QString());
    QCOMPARE(gone.baseWorkingDirectory(), QString());
    // Starts out empty, so the check for exactly "KEPT" shows that nothing was added. For a known
    // product TARN_RUN_FILE_PATH would appear, as followsInstallStep() checks.
    Utils::Environment env;
    env.set("KEPT", "1");
    gone.addToBaseEnvironment(env);
    QCOMPARE(env.toProcessEnvironment().keys(), QStringList{"KEPT"});
}

void tst_TarnRunConfiguration::followsInstallStep()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(openPair());
    QVERIFY(parse());
    TarnRunConfiguration *rc = runConfiguration("one");
    QVERIFY(rc);
    Target *target = m_env->target();
    QSignalSpy info(rc, &TarnRunConfiguration::targetInformationChanged);

    // Another kind of deploy configuration: nothing to follow.
    auto other = new DefaultDeployConfiguration(target, "Test.Deploy");
    target->addDeployConfiguration(other);
    target->setActiveDeployConfiguration(other);
    // The same kind of step as further down, so the silence after its changed() is due to the kind
    // of deploy configuration. The list takes over the step.
    other->stepList()->insertStep(0, m_installFactory.create(other->stepList(), "Tarn.InstallStep"));
    info.clear();
    emit static_cast<TarnInstallStep *>(other->stepList()->at(0))->changed();
    QCOMPARE(info.count(), 0);

    auto dc = static_cast<TarnDeployConfiguration *>(m_deployFactory.create(target, "Tarn.Deploy"));
    target->addDeployConfiguration(dc);
    target->setActiveDeployConfiguration(dc);
    // Adding and activating may each report a change, so the exact number is left open here; from
    // the next clear() on, each action has to report exactly once.
    QVERIFY(info.count() >= 1);

    BuildStepList *list = dc->stepList();
    info.clear();
    list->insertStep(0, m_installFactory.create(list, "Tarn.InstallStep"));
    QCOMPARE(info.count(), 1);
    auto step = static_cast<TarnInstallStep *>(list->at(0));
    info.clear();
    emit step->changed();
    QCOMPARE(info.count(), 1);

    // Removed: the step is forgotten before it is destroyed.
    info.clear();
    QVERIFY(list->removeStep(0));
    QCOMPARE(info.count(), 1);
    Utils::Environment env;
    // Asked for after the removal, as a run configuration that still held the destroyed step could
    // reach for it here.
    rc->addToBaseEnvironment(env);
    QVERIFY(env.toProcessEnvironment().contains("TARN_RUN_FILE_PATH"));
}

void tst_TarnRunConfiguration::runsBuiltProgram()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // The program prints the TARN_RUN_FILE_PATH variable, its first argument and its working
    // directory, joined by "|", so one line of output covers the three things a launch has to hand
    // over.
    TarnProject *project = openPair("#include <stdio.h>\n#include <stdlib.h>\n#include <unistd.h>\n"
                                    "int main(int argc, char **argv) {\n"
                                    "  char cwd[4096];\n"
                                    "  printf(\"%s|%s|%s\\n\", getenv(\"TARN_RUN_FILE_PATH\"),\n"
                                    "         argc > 1 ? argv[1] : \"-\", getcwd(cwd, sizeof cwd));\n"
                                    "  return 0;\n"
                                    "}\n");
    QVERIFY(project);
    QVERIFY(parse());
    TarnRunConfiguration *rc = runConfiguration("one");
    QVERIFY(rc);

    QString error;
    std::unique_ptr<tarn::BuildJob> job(project->buildProducts({true, false, 2}, {}, &error));
    QVERIFY2(job, qPrintable(error));
    QSignalSpy done(job.get(), &tarn::AbstractJob::taskFinished);
    job->start();
    // The job may finish inside start(); waiting for a further signal would then run into the time
    // limit, so the count is looked at first.
    QVERIFY(done.count() == 1 || done.wait(120000));
    QVERIFY2(done.at(0).at(0).toBool(), qPrintable(tarn::formatMessages(job->errors)));

    const QString executable = rc->executable();
    QVERIFY2(QFileInfo(executable).isExecutable(), qPrintable(executable));
    // The file takes its name from .name in the TARN file, not from the product "one".
    QCOMPARE(QFileInfo(executable).fileName(), QString("first"));
    QCOMPARE(rc->baseWorkingDirectory(), QFileInfo(executable).absolutePath());

    rc->extraAspect<ArgumentsAspect>()->setArguments("hello");
    std::unique_ptr<QWidget> widget(rc->createConfigurationWidget());
    QTRY_COMPARE(rc->workingDirectory(), rc->baseWorkingDirectory());

    QProcess process;
    // Takes the environment from the aspect, as a launch from the program would, so that the
    // variable added by the run configuration reaches the process.
    process.setProcessEnvironment(
        rc->extraAspect<LocalEnvironmentAspect>()->environment().toProcessEnvironment());
    process.setWorkingDirectory(rc->workingDirectory());
    process.start(executable, QStringList{rc->commandLineArguments()});
    QVERIFY(process.waitForFinished(30000));
    // For an executable /x/first the line is "/x/first|hello|/x".
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
             executable + "|hello|" + QFileInfo(executable).absolutePath());
}

// The widgets made by the tests need the full application object that this macro sets up.
QTEST_MAIN(tst_TarnRunConfiguration)

#include "tst_tarnrunconfiguration.moc"
