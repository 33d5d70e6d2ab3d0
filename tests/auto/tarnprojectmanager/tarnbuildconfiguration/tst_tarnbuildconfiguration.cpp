/*
 * Checks how build configurations of a Tarn project are offered, created, restored, cloned,
 * enabled and edited. init() gives a test its own temporary directory and environment, and tests
 * that need a project open a small one through openHello(). They then read the target and
 * configuration from the environment, or make further configurations through its factory. Much of
 * what a configuration reports comes from the Tarn build step in its build list, so several tests
 * change or remove that step and watch the configuration's signals and answers.
 */
#include <tarnprojectmanager/tarnbuildconfigurationwidget.h>

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>

#include <projectexplorer/buildinfo.h>
#include <projectexplorer/buildsteplist.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

class tst_TarnBuildConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every data row as well as every plain test, so no
    // row sees files or settings objects left by another.
    void init();
    void cleanup();

    void priority_data();
    void priority();
    void setupsAndBuilds();
    void defaultBuildDirectory_data();
    void defaultBuildDirectory();
    void releaseConfiguration();
    void enabledFollowsParse();
    void restoredForwardsChanges();
    void insertedStepForwardsChanges();
    void widgetEditsBuildDirectory();

private:
    // Returns null when one of the two files cannot be written, so callers check for an opened
    // project before they use target() or configuration().
    TarnProject *openHello();

    // Declared before m_env because the environment's files lie inside this directory: members are
    // destroyed in reverse order, so the directory goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
};

void tst_TarnBuildConfiguration::initTestCase()
{
    // Redirects the standard locations to test directories, so a run does not touch the user's own
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    // Registers the resource explicitly, because the next line reads a file from it and resources
    // linked in from a static library do not register themselves.
    Q_INIT_RESOURCE(tarnprojectmanager);
    Utils::MimeDatabase::addMimeTypes(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml");
}

void tst_TarnBuildConfiguration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    // The pattern is global and defaultBuildDirectory() overwrites it, so it is set again before
    // each test. The expected directories in the other tests follow from it: for a project in app/
    // and a build named Debug it gives ../build-app-Debug, next to app/.
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentProject:Name}-%{CurrentBuild:Name}");
}

void tst_TarnBuildConfiguration::cleanup()
{
    // The environment has to go before the directory that holds its files.
    m_env.reset();
    m_dir.reset();
}

TarnProject *tst_TarnBuildConfiguration::openHello()
{
    // The directory name matters: %{CurrentProject:Name} expands to "app", which the tests expect
    // to find in names such as build-app-Debug.
    const QString file = m_dir->filePath("app/TARN");
    if (!writeFile(file, "let hello! : Executable { .sources += ./main.cpp }\n")
        || !writeFile(m_dir->filePath("app/main.cpp"), "int main() { return 0; }\n")) {
        return nullptr;
    }
    return m_env->open(file);
}

void tst_TarnBuildConfiguration::priority_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withKit");
    QTest::addColumn<int>("expected");
    // 0 means that the factory takes the file and -1 that it refuses. The suffix alone does not
    // decide: TARN.tarn is a project file, while rules.tarn is refused although it ends the same
    // way.
    QTest::newRow("TARN") << "TARN" << true << 0;
    QTest::newRow("TARN.tarn") << "TARN.tarn" << true << 0;
    QTest::newRow("no-kit") << "TARN" << false << -1;
    QTest::newRow("include-file") << "rules.tarn" << true << -1;
    QTest::newRow("other") << "app.pro" << true << -1;
}

void tst_TarnBuildConfiguration::priority()
{
    QFETCH(QString, fileName);
    QFETCH(bool, withKit);
    QFETCH(int, expected);
    const QString path = m_dir->filePath("p/" + fileName);
    QVERIFY(writeFile(path, "\n"));
    // The "no-kit" row passes a null kit with a file name that is accepted in the first row, so
    // only the missing kit can cause its -1.
    QCOMPARE(m_env->buildConfigurationFactory.priority(withKit ? m_env->kit : nullptr, path),
             expected);
}

void tst_TarnBuildConfiguration::setupsAndBuilds()
{
    TarnProject *project = openHello();
    QVERIFY(project);
    TarnBuildConfigurationFactory &factory = m_env->buildConfigurationFactory;
    QCOMPARE(factory.priority(m_env->target()), 0);

    // The infos are raw pointers owned by the caller, which is why qDeleteAll() follows once they
    // have been compared.
    const QList<BuildInfo *> setups
        = factory.availableSetups(m_env->kit, project->projectFilePath().toString());
    QCOMPARE(setups.size(), 2);
    QCOMPARE(setups.at(0)->displayName, QString("Debug"));
    QCOMPARE(setups.at(0)->buildType, BuildConfiguration::Debug);
    // The relative pattern starts at the project's directory, so m_dir/app plus ../build-app-Debug
    // comes out as m_dir/build-app-Debug, already cleaned of the "..".
    QCOMPARE(setups.at(0)->buildDirectory.toString(), m_dir->filePath("build-app-Debug"));
    QCOMPARE(setups.at(1)->displayName, QString("Release"));
    QCOMPARE(setups.at(1)->buildType, BuildConfiguration::Release);
    QCOMPARE(setups.at(1)->buildDirectory.toString(), m_dir->filePath("build-app-Release"));
    for (const BuildInfo *info : setups) {
        QCOMPARE(info->typeName, QString("Build"));
        QCOMPARE(info->kitId, m_env->kit->id());
        QVERIFY(info->factory() == &factory);
    }
    qDeleteAll(setups);

    // The caller names a build before it can be made.
    const QList<BuildInfo *> builds = factory.availableBuilds(m_env->target());
    QCOMPARE(builds.size(), 1);
    BuildInfo *info = builds.first();
    QCOMPARE(info->buildType, BuildConfiguration::Debug);
    QVERIFY(info->displayName.isEmpty());
    QVERIFY(info->buildDirectory.isEmpty());
    // Has to be announced before the call that logs it. It also works as a check, since Qt Test
    // fails a test whose expected message never arrives.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!info->displayName.isEmpty\\(\\)\""));
    QVERIFY(!factory.create(m_env->target(), info));
    info->displayName = "Mine";
    // The name is filled in by now, so the foreign kit id is the only thing left for create() to
    // refuse.
    info->kitId = "Other.Kit";
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"info->kitId == parent->kit\\(\\)->id\\(\\)\""));
    QVERIFY(!factory.create(m_env->target(), info));
    info->kitId = m_env->kit->id();
    std::unique_ptr<BuildConfiguration> made(factory.create(m_env->target(), info));
    QVERIFY(made);
    QCOMPARE(made->displayName(), QString("Mine"));
    QVERIFY(made->usesDefaultDisplayName()); // the name is also the default one
    // The info still has no build directory, so create() works one out from the pattern and the
    // new name: "Mine" gives build-app-Mine.
    QCOMPARE(made->rawBuildDirectory().toString(), m_dir->filePath("build-app-Mine"));
    QCOMPARE(TestLib::stepIds(made->stepList("ProjectExplorer.BuildSteps.Build")),
             QStringList({"Tarn.BuildStep"}));
    qDeleteAll(builds);
}

void tst_TarnBuildConfiguration::defaultBuildDirectory_data()
{
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Traced from /work/app: the project name is "app", so the pattern becomes ../b-app/./x, and
    // resolving ".." and "." leaves /work/b-app/x.
    QTest::newRow("relative") << "/work/app/TARN" << "../b-%{CurrentProject:Name}/./x"
                              << "/work/b-app/x";
    // A project file directly under the root has no directory to take a name from, so a fixed
    // fallback name stands in for the project. The type variable expands in lower case.
    QTest::newRow("root-level") << "/TARN" << "%{CurrentProject:Name}-%{CurrentBuild:Type}"
                                << "/VortaneBuild-debug";
    // An absolute pattern ignores the project's directory, and the doubled and trailing slashes
    // are removed.
    QTest::newRow("absolute") << "/work/app/TARN" << "/out//%{CurrentBuild:Name}/" << "/out/Dbg";
    // An empty pattern stays empty instead of turning into the project's directory.
    QTest::newRow("empty") << "/work/app/TARN" << "" << "";
}

void tst_TarnBuildConfiguration::defaultBuildDirectory()
{
    QFETCH(QString, projectFile);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    Core::DocumentManager::setBuildDirectory(pattern);
    // The function is static and works on the path text, so the project files named in the rows
    // need not exist. "Dbg" feeds the build name variable and the Debug type feeds the type
    // variable.
    QCOMPARE(TarnBuildConfigurationFactory::defaultBuildDirectory(projectFile, m_env->kit, "Dbg",
                                                                  BuildConfiguration::Debug)
                 .toString(),
             expected);
}

void tst_TarnBuildConfiguration::releaseConfiguration()
{
    QVERIFY(openHello());
    // Opening the project is enough to get both configurations. The first one is active, so
    // Release is reached by index.
    const QList<BuildConfiguration *> configurations = m_env->target()->buildConfigurations();
    QCOMPARE(configurations.size(), 2);
    QCOMPARE(m_env->target()->activeBuildConfiguration(), configurations.first());
    auto release = qobject_cast<TarnBuildConfiguration *>(configurations.at(1));
    QVERIFY(release);
    QCOMPARE(release->displayName(), QString("Release"));
    QCOMPARE(release->buildType(), BuildConfiguration::Release);
    QCOMPARE(release->tarnConfiguration().value("tarn.buildVariant").toString(), QString("release"));
    QCOMPARE(release->tarnConfiguration().value("tarn.profile").toString(),
             m_env->kit->id().toString());
    QCOMPARE(TestLib::stepIds(release->stepList("ProjectExplorer.BuildSteps.Clean")),
             QStringList({"Tarn.CleanStep"}));

    // Without a Tarn build step nothing is known.
    BuildStepList *steps = release->stepList("ProjectExplorer.BuildSteps.Build");
    // Type, settings and step are all looked up through the build list, so taking out the step
    // changes the three answers at once.
    QVERIFY(steps->removeStep(0));
    QCOMPARE(release->buildType(), BuildConfiguration::Unknown);
    QVERIFY(release->tarnConfiguration().isEmpty());
    QVERIFY(!release->tarnStep());
}

void tst_TarnBuildConfiguration::enabledFollowsParse()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    TarnBuildConfiguration *bc = m_env->configuration();
    QVERIFY(bc);
    // Created after the project was opened, so that only signals from the parse below are counted.
    QSignalSpy enabled(bc, &BuildConfiguration::enabledChanged);

    QVERIFY2(project->parseActiveBuildConfiguration(),
             qPrintable(tarn::formatMessages(project->tarnProject().getErrors())));
    QCOMPARE(enabled.count(), 2); // started and done
    QVERIFY(bc->isEnabled());
    QCOMPARE(bc->disabledReason(), QString());

    // Invalidating is enough to disable the configuration, with the reason of a parse in progress,
    // before another parse is requested here.
    project->invalidate();
    QVERIFY(!bc->isEnabled());
    QCOMPARE(bc->disabledReason(), QString("Parsing the Tarn project."));

    // The missing closing brace makes the parse fail. The configuration stays disabled as it was
    // after invalidate(), but the reason changes because the project is no longer parsing.
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), "let hello! : Executable {\n"));
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(!project->isParsing());
    QVERIFY(!bc->isEnabled());
    QCOMPARE(bc->disabledReason(), QString("Parsing of Tarn project has failed."));
}

void tst_TarnBuildConfiguration::restoredForwardsChanges()
{
    QVERIFY(openHello());
    const QVariantMap map = m_env->configuration()->toMap();
    TarnBuildConfigurationFactory &factory = m_env->buildConfigurationFactory;
    QVERIFY(factory.canRestore(m_env->target(), map));
    QVERIFY(!factory.canRestore(m_env->target(), TestLib::storedMap("Other.Configuration")));
    // The restored configuration is a second object beside the active one and belongs to the test,
    // so the settings of the two can be compared.
    std::unique_ptr<BuildConfiguration> restored(factory.restore(m_env->target(), map));
    auto bc = qobject_cast<TarnBuildConfiguration *>(restored.get());
    QVERIFY(bc);
    QVERIFY(bc->tarnStep());
    QCOMPARE(bc->tarnConfiguration(), m_env->configuration()->tarnConfiguration());

    QSignalSpy changed(bc, &TarnBuildConfiguration::tarnConfigurationChanged);
    QSignalSpy typeChanged(bc, &BuildConfiguration::buildTypeChanged);
    // The step came out of the map, not out of create(), so this shows that restoring also
    // connects it. Going from debug to release changes both the settings and the build type, hence
    // one signal of each kind.
    bc->tarnStep()->setBuildVariant("release");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(typeChanged.count(), 1);
    QCOMPARE(bc->buildType(), BuildConfiguration::Release);

    // A clone keeps the steps' settings but none of the build's selections.
    bc->setProducts({"hello"});
    std::unique_ptr<BuildConfiguration> copy(factory.clone(m_env->target(), bc));
    auto clone = qobject_cast<TarnBuildConfiguration *>(copy.get());
    QVERIFY(clone);
    QCOMPARE(clone->tarnConfiguration(), bc->tarnConfiguration());
    QVERIFY(clone->products().isEmpty());

    // Only Tarn build configurations are cloned.
    TestLib::FakeBuildConfiguration foreign(m_env->target(), "Other.Configuration");
    QVERIFY(!factory.canClone(m_env->target(), &foreign));
    QVERIFY(!factory.clone(m_env->target(), &foreign));
}

void tst_TarnBuildConfiguration::insertedStepForwardsChanges()
{
    QVERIFY(openHello());
    // Made directly instead of through the factory, so the test itself decides which steps go into
    // the list and when.
    TarnBuildConfiguration bc(m_env->target());
    BuildStepList *list = bc.stepList("ProjectExplorer.BuildSteps.Build");
    QSignalSpy changed(&bc, &TarnBuildConfiguration::tarnConfigurationChanged);
    list->insertStep(0, new TarnCleanStep(list)); // not a Tarn build step
    QCOMPARE(changed.count(), 0);
    auto step = new TarnBuildStep(list);
    list->insertStep(1, step);
    // Inserting the Tarn build step already counts as a change, because the configuration takes
    // its settings from that step. The later variant change is the second signal, which brings the
    // count to 2.
    QCOMPARE(changed.count(), 1);
    step->setBuildVariant("release");
    QCOMPARE(changed.count(), 2);
}

void tst_TarnBuildConfiguration::widgetEditsBuildDirectory()
{
    QVERIFY(openHello());
    TarnBuildConfiguration *bc = m_env->configuration();
    TarnBuildConfigurationWidget widget(bc);
    Utils::PathChooser *chooser = widget.pathChooser();
    QCOMPARE(chooser->path(), bc->rawBuildDirectory().toString());

    // Edits travel both ways: a path set in the chooser reaches the configuration at once, and a
    // directory set on the configuration shows up in the chooser.
    chooser->setPath(m_dir->filePath("elsewhere"));
    QCOMPARE(bc->rawBuildDirectory().toString(), m_dir->filePath("elsewhere"));

    bc->setBuildDirectory(Utils::FileName::fromString(m_dir->filePath("again")));
    QCOMPARE(chooser->path(), m_dir->filePath("again"));

    // Relative to the project, variables from the build environment; the typed
    // text stays as typed.
    chooser->setPath("rel");
    QCOMPARE(bc->rawBuildDirectory().toString(), m_dir->filePath("app/rel"));
    // Set before the path is typed, so that the expansion finds the variable: ${TARN_TEST_OUT}/x
    // becomes out/x under the temporary directory.
    bc->setUserEnvironmentChanges({Utils::EnvironmentItem("TARN_TEST_OUT", m_dir->filePath("out"))});
    chooser->setPath("${TARN_TEST_OUT}/x");
    QCOMPARE(bc->rawBuildDirectory().toString(), m_dir->filePath("out/x"));
    QCOMPARE(chooser->rawFileName().toString(), QString("${TARN_TEST_OUT}/x"));
}

// Supplies main() with an application object, which the widget test needs. The .moc include below
// is required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_TarnBuildConfiguration)

#include "tst_tarnbuildconfiguration.moc"
