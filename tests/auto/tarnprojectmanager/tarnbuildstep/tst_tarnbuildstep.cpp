/*
 * Exercises the Tarn build step from its defaults through storing, running and cancelling to its
 * settings widget and factory. init() writes wrapper tools and a full project, then opens it, and
 * the tests mostly work on the step of the active configuration. A StepRun attached to a step
 * collects its output, tasks and finish signals, and supplies the future interface handed to
 * run(). A step has to pass its own init() before run(), and it takes over the selected products
 * at that point.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <tarntools/tarnjobs.h>
#include <utils/fancylineedit.h>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

using TarnProjectTest::StepRun;

class tst_TarnBuildStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newStepDefaults();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void sameVariantTwiceEmitsOnce();
    void refusedBuilds_data();
    void refusedBuilds();
    void refusedInitSaysWhy();
    void cancelWhileBuilding();
    void processResults_data();
    void processResults();
    void widgetStoresDefaultJobCount();
    void parameterMarking_data();
    void parameterMarking();
    void targetsValidation_data();
    void targetsValidation();
    void factoryServesTarnBuildListsOnly();

private:
    // Looks the step up anew on each call, so it is usable only after init() has opened the
    // project and while the configuration still has a Tarn build step.
    TarnBuildStep *step() const { return m_env->configuration()->tarnStep(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    // Refers to the project opened through m_env and must not be used once the environment is
    // reset, so cleanup() clears it first.
    TarnProject *m_project = nullptr;
    // Path handed to the wrapper tools for their log. cancelWhileBuilding() reads it to see that a
    // tool has started.
    QString m_log;
};

void tst_TarnBuildStep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Lets Task values travel through queued connections and be recorded by signal spies.
    qRegisterMetaType<Task>();
}

void tst_TarnBuildStep::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log = m_dir->filePath("tools.log");
    // The wrappers must be on disk before the environment is built, because it is given the path
    // of the wrapped g++ below.
    QVERIFY(TarnProjectTest::writeWrappers(m_dir->filePath("wrap"), m_log));
    QVERIFY(TarnProjectTest::writeFullProject(m_dir->filePath("src")));
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"),
                                                                m_dir->filePath("wrap/g++"));
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentBuild:Name}");
    m_project = m_env->open(m_dir->filePath("src/TARN"));
    QVERIFY(m_project);
    QVERIFY(m_env->configuration());
}

void tst_TarnBuildStep::cleanup()
{
    m_project = nullptr;
    m_env.reset();
    m_dir.reset();
}

void tst_TarnBuildStep::newStepDefaults()
{
    BuildStepList *list = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Build");
    // The list is only the parent here. The step is never inserted, so the configuration's own
    // step stays as it was.
    TarnBuildStep fresh(list);
    QCOMPARE(fresh.id().toString(), QString("Tarn.BuildStep"));
    QCOMPARE(fresh.displayName(), QString("Tarn Build"));
    // A new step is complete without any stored settings: it starts as a debug build, and its
    // profile is the id of the kit.
    QCOMPARE(fresh.tarnConfiguration(),
             QVariantMap({{"tarn.buildVariant", "debug"},
                          {"tarn.profile", m_env->kit->id().toString()}}));
    QVERIFY(fresh.stopOnError());
    QVERIFY(fresh.trackHeaders());
    QCOMPARE(fresh.maxJobs(), 0);
    // run() may be called in the GUI thread because it returns while the job is still working, as
    // cancelWhileBuilding() shows.
    QVERIFY(fresh.runInGuiThread());
    QVERIFY(!fresh.immutable());
}

void tst_TarnBuildStep::settingsRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("maxJobs");
    QTest::addColumn<bool>("stopOnError");
    QTest::addColumn<bool>("trackHeaders");
    // With no keys stored, the step falls back to the defaults that newStepDefaults() checks.
    QTest::newRow("absent") << QVariantMap() << 0 << true << true;
    // Only the low eight bits of the stored number survive: 300 - 256 = 44.
    QTest::newRow("max-jobs-300") << QVariantMap({{"Tarn.MaxJobs", 300}}) << 44 << true << true;
    QTest::newRow("flags") << QVariantMap({{"Tarn.MaxJobs", 4}, {"Tarn.StopOnErrors", false},
                                           {"Tarn.TrackHeaders", false}})
                           << 4 << false << false;
    // These keys are accepted in a stored map but have no effect. The test below also expects them
    // to be saved as false, although they were true here.
    QTest::newRow("old-flags-ignored")
        << QVariantMap({{"Tarn.ShowCommandLines", true}, {"Tarn.Install", true},
                        {"Tarn.CleanInstallRoot", true}})
        << 0 << true << true;
}

void tst_TarnBuildStep::settingsRoundTrip()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, maxJobs);
    QFETCH(bool, stopOnError);
    QFETCH(bool, trackHeaders);
    QVariantMap map = TestLib::storedMap("Tarn.BuildStep", stored);
    // "stale" stands for a profile saved under another kit. It has to be replaced on restoring,
    // while the variant and the parameters are kept.
    map.insert("Tarn.Configuration",
               QVariantMap({{"tarn.buildVariant", "release"}, {"tarn.params", "a = 1"},
                            {"tarn.profile", "stale"}}));
    BuildStepList *list = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Build");
    std::unique_ptr<BuildStep> restored(m_env->buildStepFactory.restore(list, map));
    auto tarnStep = qobject_cast<TarnBuildStep *>(restored.get());
    QVERIFY(tarnStep);
    QCOMPARE(tarnStep->maxJobs(), maxJobs);
    QCOMPARE(tarnStep->stopOnError(), stopOnError);
    QCOMPARE(tarnStep->trackHeaders(), trackHeaders);
    // The profile is always the kit's.
    QCOMPARE(tarnStep->tarnConfiguration(),
             QVariantMap({{"tarn.buildVariant", "release"}, {"tarn.params", "a = 1"},
                          {"tarn.profile", m_env->kit->id().toString()}}));

    // The map goes by way of a settings file, so the values compared are those a later session
    // would read back.
    const QVariantMap saved = TestLib::throughUserFile(tarnStep->toMap(), m_dir->filePath("u.user"));
    QCOMPARE(saved.value("Tarn.MaxJobs").toInt(), maxJobs);
    QCOMPARE(saved.value("Tarn.StopOnErrors").toBool(), stopOnError);
    QCOMPARE(saved.value("Tarn.TrackHeaders").toBool(), trackHeaders);
    for (const char *key : {"Tarn.ShowCommandLines", "Tarn.Install", "Tarn.CleanInstallRoot"}) {
        // Presence is checked first because value() on a missing key also converts to false, which
        // would let the next comparison pass.
        QVERIFY2(saved.contains(key), key);
        QCOMPARE(saved.value(key).toBool(), false);
    }
    QCOMPARE(saved.value("Tarn.Configuration").toMap(), tarnStep->tarnConfiguration());
}

void tst_TarnBuildStep::sameVariantTwiceEmitsOnce()
{
    // The three spies follow one change upwards: from the step to its configuration, and from
    // there to the build type.
    QSignalSpy changed(step(), &TarnBuildStep::tarnConfigurationChanged);
    QSignalSpy forwarded(m_env->configuration(), &TarnBuildConfiguration::tarnConfigurationChanged);
    QSignalSpy typeChanged(m_env->configuration(), &BuildConfiguration::buildTypeChanged);
    step()->setBuildVariant("release");
    // The variant is already "release", so nothing may be emitted. Otherwise listeners would be
    // told of a change that did not happen.
    step()->setBuildVariant("release");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(forwarded.count(), 1);
    QCOMPARE(typeChanged.count(), 1);
    // Assigning the settings the step already has is no change either, so the count stays at 1.
    step()->setTarnConfiguration(step()->tarnConfiguration());
    QCOMPARE(changed.count(), 1);
}

void tst_TarnBuildStep::refusedBuilds_data()
{
    QTest::addColumn<bool>("breakProject");
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("message");
    QTest::newRow("parse-failed")
        << true << QStringList()
        << "cannot start build with TARN errors; reparse and fix the TARN files";
    // The project parses and "one" exists, but a single unknown name in the selection is enough to
    // refuse the whole build.
    QTest::newRow("product-gone") << false << QStringList({"one", "gone"})
                                  << "Cannot build: Selected products do not exist anymore.";
}

void tst_TarnBuildStep::refusedBuilds()
{
    QFETCH(bool, breakProject);
    QFETCH(QStringList, products);
    QFETCH(QString, message);
    if (breakProject)
        QVERIFY(writeFile(m_dir->filePath("src/TARN"), "let one! : Executable {\n"));
    // The project was opened by init() with intact files, so the broken text only takes effect
    // through this new parse. Its result is the opposite of breakProject.
    QCOMPARE(m_project->parseActiveBuildConfiguration(), !breakProject);

    m_env->configuration()->setProducts(products);
    // init() succeeds even for these builds and copies the product selection into the step, so
    // setProducts() has to come first. The refusal itself comes from run().
    QVERIFY(step()->init());
    QCOMPARE(step()->products(), products);
    StepRun run(step());
    step()->run(run.fi);
    // No event loop has run since run() was called, so a refused build reports its end before
    // run() returns.
    QCOMPARE(run.finished, 1);
    QVERIFY(!run.result());
    QCOMPARE(run.output, QStringList({message}));
    QCOMPARE(run.formats, QList<BuildStep::OutputFormat>({BuildStep::ErrorMessageOutput}));
    step()->cancel(); // no job: nothing more happens
    // Gives a late second finish signal time to arrive. A run must finish exactly once, whatever
    // cancel() does.
    QTest::qWait(50);
    QCOMPARE(run.finished, 1);
}

void tst_TarnBuildStep::refusedInitSaysWhy()
{
    // Attached before the parse so that it catches the message which init() emits from inside it.
    StepRun parsing(step());
    QList<bool> whileParsing;
    // The slot runs during parseActiveBuildConfiguration(), so init() meets a project that is
    // still parsing. One parse start gives one entry in the list, and it has to be false.
    connect(m_project, &TarnProject::projectParsingStarted,
            this, [&] { whileParsing.append(step()->init()); });
    QVERIFY(m_project->parseActiveBuildConfiguration());
    QCOMPARE(whileParsing, QList<bool>{false});
    QCOMPARE(parsing.output, QStringList({"The project is still being parsed."}));
    QCOMPARE(parsing.formats, QList<BuildStep::OutputFormat>({BuildStep::ErrorMessageOutput}));

    // Outside a build configuration, in a target that has none.
    Target bare(m_project, m_env->kit);
    DefaultDeployConfiguration dc(&bare, "Test.Deploy");
    TarnBuildStep orphan(dc.stepList());
    StepRun refused(&orphan);
    QVERIFY(!orphan.init());
    QCOMPARE(refused.output, QStringList({"The project has no build configuration."}));
    QCOMPARE(refused.formats, QList<BuildStep::OutputFormat>({BuildStep::ErrorMessageOutput}));
}

void tst_TarnBuildStep::cancelWhileBuilding()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(m_project->parseActiveBuildConfiguration());
    step()->setMaxJobs(2);
    // Has to exist before run() starts the tools, as the test depends on the job still being busy
    // when cancel() is called.
    QVERIFY(writeFile(m_log + ".slow", "3"));

    QVERIFY(step()->init());
    StepRun run(step());
    step()->run(run.fi);
    QCOMPARE(run.finished, 0); // returned while the job runs
    // One step has at most one job. Until the current one has ended, init() refuses, which keeps a
    // second run from replacing it.
    QVERIFY(!step()->init()); // a second start waits for the job
    // Waits until the log shows a started tool, so that the cancel falls into a running build and
    // not into its preparation.
    QVERIFY(QTest::qWaitFor([&] { return TarnBackendTest::readFile(m_log).contains("start"); },
                            20000));
    // The job's task set the range of the build manager's progress.
    QVERIFY(QTest::qWaitFor([&] { return run.fi.progressMaximum() > 0; }, 20000));
    step()->cancel();
    // Cancelling only asks the job to stop, and the end is reported later through the event loop.
    // The extra wait afterwards would reveal a second finish signal.
    QVERIFY(run.wait());
    QTest::qWait(100);
    QCOMPARE(run.finished, 1);
    QVERIFY(!run.result());
    QVERIFY(step()->init()); // the job is gone
}

void tst_TarnBuildStep::processResults_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QStringList>("stdErr");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("taskFile");
    const QString error = "main.cpp:3:5: error: boom";
    QTest::newRow("clean-run") << true << QStringList() << QStringList() << "";
    // A failure without any error text adds neither output nor a task.
    QTest::newRow("silent-failure") << false << QStringList() << QStringList() << "";
    // The compiler names the file relative to its working directory, so main.cpp together with
    // /tmp/wd gives the task file /tmp/wd/main.cpp.
    QTest::newRow("failure") << false << QStringList({error}) << QStringList({error})
                             << "/tmp/wd/main.cpp";
    // Success does not silence the tools: a warning is still shown and still becomes a task.
    QTest::newRow("warning-of-good-run")
        << true << QStringList({"util.cpp:1:1: warning: odd"})
        << QStringList({"util.cpp:1:1: warning: odd"}) << "/tmp/wd/util.cpp";
}

void tst_TarnBuildStep::processResults()
{
    QFETCH(bool, success);
    QFETCH(QStringList, stdErr);
    QFETCH(QStringList, output);
    QFETCH(QString, taskFile);
    QVERIFY(step()->init());
    StepRun run(step());
    tarn::ProcessResult result;
    result.success = success;
    result.workingDir = "/tmp/wd";
    result.stdErr = stdErr;
    // The slot is called by name, so no job has to run. A changed slot name or argument type would
    // still compile, but invokeMethod() would then return false and the check would fail here.
    QVERIFY(QMetaObject::invokeMethod(step(), "handleProcessResultReport",
                                      Q_ARG(tarn::ProcessResult, result)));
    QCOMPARE(run.output, output);
    // The issue comes out of this run, with its file made absolute.
    QCOMPARE(run.tasks.size(), taskFile.isEmpty() ? 0 : 1);
    if (!taskFile.isEmpty())
        QCOMPARE(run.tasks.first().file.toString(), taskFile);
}

void tst_TarnBuildStep::widgetStoresDefaultJobCount()
{
    QCOMPARE(step()->maxJobs(), 0);
    // Creating the widget already changes the step: a job count of 0, meaning none chosen, is
    // replaced by the number the spin box shows and is saved from then on.
    std::unique_ptr<BuildStepConfigWidget> widget(step()->createConfigWidget());
    QCOMPARE(widget->displayName(), QString("Tarn Build"));
    QCOMPARE(widget->summaryText(), QString("<b>TARN:</b> lua build.lua ..."));
    QVERIFY(widget->showWidget());
    // The lower bound of 1 covers systems where Qt cannot determine the number of processors.
    const int ideal = qMax(1, QThread::idealThreadCount());
    QCOMPARE(step()->maxJobs(), ideal);
    QCOMPARE(widget->findChild<QSpinBox *>()->value(), ideal);
    QCOMPARE(step()->toMap().value("Tarn.MaxJobs").toInt(), ideal);
}

void tst_TarnBuildStep::parameterMarking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("marked");
    QTest::newRow("dotted-assignment") << "m.x = 3" << "" << "";
    // A name is expected after the dot, so the error sits on the "=" that follows it, and the
    // marked text is ".=".
    QTest::newRow("name-dot-equals") << "a.= 1" << "invalid designator" << "=";
    // The first statement is valid. In the second, a value should follow the first "=", so the
    // second "=" is the one marked.
    QTest::newRow("second-equals") << "a = 1; b = = 2" << "invalid factor" << "=";
}

void tst_TarnBuildStep::parameterMarking()
{
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, marked);
    std::unique_ptr<BuildStepConfigWidget> widget(step()->createConfigWidget());
    auto edit = widget->findChild<QPlainTextEdit *>();
    QVERIFY(edit);
    // Created after the widget, so that anything the widget stores while it is being built is not
    // counted.
    QSignalSpy changed(step(), &TarnBuildStep::tarnConfigurationChanged);
    edit->setPlainText(text);
    QCOMPARE(edit->toolTip(), toolTip);
    // The text is stored even when it is invalid, so that nothing typed is lost. The tooltip and
    // the marking only point at the error.
    QCOMPARE(step()->tarnConfiguration().value("tarn.params").toString(), text);
    QCOMPARE(changed.count(), 1);
    const QList<QTextEdit::ExtraSelection> selections = edit->extraSelections();
    QCOMPARE(selections.size(), marked.isEmpty() ? 0 : 1);
    if (!marked.isEmpty())
        QVERIFY2(selections.first().cursor.selectedText().endsWith(marked), // with the character before
                 qPrintable(selections.first().cursor.selectedText()));
}

void tst_TarnBuildStep::targetsValidation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blank-separated") << "one two" << true;
    // Targets are separated by blanks. A comma cannot be part of an identifier, so "one,two" is
    // rejected as a whole.
    QTest::newRow("comma") << "one,two" << false;
}

void tst_TarnBuildStep::targetsValidation()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    std::unique_ptr<BuildStepConfigWidget> widget(step()->createConfigWidget());
    auto edit = widget->findChild<Utils::FancyLineEdit *>();
    QVERIFY(edit);
    edit->setText(text);
    // Called explicitly so that isValid() and errorMessage() reflect the text just set.
    edit->validate();
    QCOMPARE(edit->isValid(), valid);
    if (!valid)
        QVERIFY2(edit->errorMessage().startsWith("invalid identifier: "), qPrintable(edit->errorMessage()));
    // Stored either way; the parse meets the same error.
    QCOMPARE(step()->tarnConfiguration().value("tarn.targets").toString(), text);
}

void tst_TarnBuildStep::factoryServesTarnBuildListsOnly()
{
    TarnBuildStepFactory &factory = m_env->buildStepFactory;
    BuildStepList *build = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Build");
    BuildStepList *clean = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Clean");
    QCOMPARE(factory.availableCreationIds(build), QList<Core::Id>({"Tarn.BuildStep"}));
    QVERIFY(factory.availableCreationIds(clean).isEmpty());
    QCOMPARE(factory.displayNameForId("Tarn.BuildStep"), QString("Tarn Build"));
    QVERIFY(factory.displayNameForId("Other.Step").isEmpty());
    // create() applies the same limit as availableCreationIds(): a clean list gets a null pointer
    // even though the id is known.
    QVERIFY(!factory.create(clean, "Tarn.BuildStep"));
    // The clone is not inserted into the list, so the test owns it and deletes it at the end.
    std::unique_ptr<BuildStep> cloned(factory.clone(build, step()));
    auto copy = qobject_cast<TarnBuildStep *>(cloned.get());
    QVERIFY(copy);
    QCOMPARE(copy->tarnConfiguration(), step()->tarnConfiguration());
}

QTEST_MAIN(tst_TarnBuildStep)

#include "tst_tarnbuildstep.moc"
