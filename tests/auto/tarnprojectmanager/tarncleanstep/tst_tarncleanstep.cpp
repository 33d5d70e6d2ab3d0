/*
 * Tests the Tarn clean step from creation to deletion: how its factory makes, restores and clones
 * it, when init() refuses, what run() deletes and reports, and how the widget treats the fixed
 * options. Every test function and data row starts with a fresh temporary folder and
 * TarnEnvironment from init(), then opens a small project with openHello(). Tests that delete
 * files must parse the project first, because outputFiles() takes the paths from the project's
 * clean job and writes a dummy file at each. Run then executes the step and keeps its result and
 * signals for the checks.
 */
#include <tarnprojectmanager/tarncleanstep.h>

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>
#include <testlib/unprivileged.h>

#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/deployconfiguration.h>
#include <tarntools/tarnjobs.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

const char CLEAN_LIST[] = "ProjectExplorer.BuildSteps.Clean";

// Builds the map that the factory's restore() reads. The id has to be there in addition to the
// options: factory() checks that a map with another id restores nothing.
QVariantMap cleanStepMap(bool cleanAll, bool dryRun, bool keepGoing)
{
    return {{"ProjectExplorer.ProjectConfiguration.Id", "Tarn.CleanStep"},
            {"Tarn.CleanAll", cleanAll},
            {"Tarn.DryRun", dryRun},
            {"Tarn.DryKeepGoing", keepGoing}};
}

// The step's result and what it reported, for a run that ends within run().
struct Run
{
    // The spies are connected before the body calls run(), so signals sent during that call are
    // recorded. A step that finished later would leave the result and the counts incomplete when
    // the constructor returns.
    explicit Run(TarnCleanStep *step)
        : finished(step, &BuildStep::finished), tasks(step, &BuildStep::addTask),
          output(step, &BuildStep::addOutput)
    {
        fi.reportStarted();
        step->run(fi);
    }

    // The count is tested first because resultAt(0) waits for a result that has not been reported
    // yet, which would hang the test. A run without a result therefore counts as failed.
    bool result() { return fi.resultCount() == 1 && fi.future().resultAt(0); }

    QFutureInterface<bool> fi;
    QSignalSpy finished;
    QSignalSpy tasks;
    QSignalSpy output;
};

} // namespace

class tst_TarnCleanStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedOptionsAreFixed_data();
    void storedOptionsAreFixed();
    void factory();
    void cloneHasNoDisplayName();
    void initRefusesWhileParsing();
    void initRefusesWithoutBuildConfiguration();
    void cleanRemovesOutputs();
    void undeletableOutputFails();
    void widgetKeepsFixedOptions();

private:
    TarnProject *openHello();
    TarnCleanStep *cleanStep() const;
    QStringList outputFiles() const;

    // Declared before m_env so that the environment, whose files lie inside this folder, is also
    // destroyed first when the members go without cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
};

void tst_TarnCleanStep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Has to run before the next line, which reads the MIME type file through its ":/" resource
    // path.
    Q_INIT_RESOURCE(tarnprojectmanager);
    Utils::MimeDatabase::addMimeTypes(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml");
}

void tst_TarnCleanStep::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentBuild:Name}");
}

void tst_TarnCleanStep::cleanup()
{
    // The environment goes before the folder it works in, the reverse of the order in init().
    m_env.reset();
    m_dir.reset();
}

TarnProject *tst_TarnCleanStep::openHello()
{
    // Two sources are named so that a clean has several files to delete: one object for each and
    // the program, three in all. Nothing is parsed by this function itself, and a null return
    // means that a file could not be written or the project not opened.
    const QString file = m_dir->filePath("app/TARN");
    if (!writeFile(file, "let hello! : Executable { .sources += [ ./main.cpp ./other.cpp ] }\n")
        || !writeFile(m_dir->filePath("app/main.cpp"), "int main() { return 0; }\n")
        || !writeFile(m_dir->filePath("app/other.cpp"), "int other() { return 0; }\n")) {
        return nullptr;
    }
    return m_env->open(file);
}

// The configuration's clean step, made when the set-up gave none.
TarnCleanStep *tst_TarnCleanStep::cleanStep() const
{
    BuildStepList *list = m_env->configuration()->stepList(CLEAN_LIST);
    for (BuildStep *step : list->steps()) {
        if (auto clean = qobject_cast<TarnCleanStep *>(step))
            return clean;
    }
    // Putting the new step into the list lets a later call find it in the loop above instead of
    // making a second one.
    auto step = new TarnCleanStep(list);
    list->insertStep(list->count(), step);
    return step;
}

// What a clean of the parsed project deletes, written so that there is
// something to delete.
QStringList tst_TarnCleanStep::outputFiles() const
{
    // The job only supplies the paths here and is dropped without being run. Without a job, or
    // when a file cannot be written, the list comes back empty, and the callers' checks on it then
    // fail.
    std::unique_ptr<tarn::CleanJob> job(m_env->project->createCleanJob());
    if (!job)
        return {};
    for (const QString &file : qAsConst(job->files)) {
        if (!writeFile(file, "built"))
            return {};
    }
    return job->files;
}

// The first row stores the opposite of all three expected values, the second the expected values
// themselves and the third none of them. All have to end up the same.
void tst_TarnCleanStep::storedOptionsAreFixed_data()
{
    QTest::addColumn<QVariantMap>("stored");

    QTest::newRow("opposite-values") << cleanStepMap(false, true, true);
    QTest::newRow("written-values") << cleanStepMap(true, false, false);
    QTest::newRow("missing-keys")
        << QVariantMap{{"ProjectExplorer.ProjectConfiguration.Id", "Tarn.CleanStep"}};
}

void tst_TarnCleanStep::storedOptionsAreFixed()
{
    QFETCH(QVariantMap, stored);
    QVERIFY(openHello());
    BuildStepList *list = m_env->configuration()->stepList(CLEAN_LIST);

    // The restored step is held here, not inserted into the list. Writing it out again with
    // toMap() shows the values it really uses: the first row goes in as false, true, true and has
    // to come out as true, false, false.
    std::unique_ptr<BuildStep> step(m_env->cleanStepFactory.restore(list, stored));
    QVERIFY(step);
    const QVariantMap map = step->toMap();
    QCOMPARE(map.value("Tarn.CleanAll"), QVariant(true));
    QCOMPARE(map.value("Tarn.DryRun"), QVariant(false));
    QCOMPARE(map.value("Tarn.DryKeepGoing"), QVariant(false));
}

void tst_TarnCleanStep::factory()
{
    QVERIFY(openHello());
    TarnCleanStepFactory &factory = m_env->cleanStepFactory;
    BuildStepList *clean = m_env->configuration()->stepList(CLEAN_LIST);
    BuildStepList *build = m_env->configuration()->stepList("ProjectExplorer.BuildSteps.Build");

    QCOMPARE(factory.availableCreationIds(clean), QList<Core::Id>{"Tarn.CleanStep"});
    QVERIFY(factory.availableCreationIds(build).isEmpty());
    QVERIFY(factory.canCreate(clean, "Tarn.CleanStep"));
    QVERIFY(!factory.canCreate(clean, "Tarn.BuildStep"));
    QVERIFY(!factory.create(build, "Tarn.CleanStep"));
    // A clean list that no Tarn build configuration holds.
    Target bare(m_env->project.get(), m_env->kit);
    DefaultDeployConfiguration dc(&bare, "Test.Deploy");
    // This list has the same id as the real clean list, so the empty answer below shows that the
    // id alone is not enough for the factory to offer its step.
    BuildStepList foreign(&dc, Core::Id(CLEAN_LIST));
    QVERIFY(factory.availableCreationIds(&foreign).isEmpty());
    QVERIFY(!factory.restore(clean, {{"ProjectExplorer.ProjectConfiguration.Id", "Other"}}));
    QCOMPARE(factory.displayNameForId("Tarn.CleanStep"), QString("Tarn Clean"));
    QCOMPARE(factory.displayNameForId("Tarn.BuildStep"), QString());

    std::unique_ptr<BuildStep> made(factory.create(clean, "Tarn.CleanStep"));
    QVERIFY(qobject_cast<TarnCleanStep *>(made.get()));
    QCOMPARE(made->displayName(), QString("Tarn Clean"));
    QVERIFY(!made->immutable());
    QVERIFY(made->runInGuiThread());
}

// Only a step made by create() carries the name "Tarn Clean", as factory() checks. A clone keeps
// the id but has an empty display name.
void tst_TarnCleanStep::cloneHasNoDisplayName()
{
    QVERIFY(openHello());
    BuildStepList *list = m_env->configuration()->stepList(CLEAN_LIST);
    std::unique_ptr<BuildStep> clone(m_env->cleanStepFactory.clone(list, cleanStep()));
    QVERIFY(clone);
    QCOMPARE(clone->id(), Core::Id("Tarn.CleanStep"));
    QCOMPARE(clone->displayName(), QString());
}

void tst_TarnCleanStep::initRefusesWhileParsing()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    TarnCleanStep *step = cleanStep();

    QList<bool> whileParsing;
    QSignalSpy output(step, &BuildStep::addOutput);
    // Calls init() from inside the parse, at the moment it is announced. The one entry expected
    // below shows both that the signal came once and that init() refused.
    connect(project, &TarnProject::projectParsingStarted,
            this, [&] { whileParsing.append(step->init()); });
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(whileParsing, QList<bool>{false});
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toString(), QString("The project is still being parsed."));
    QCOMPARE(output.at(0).at(1).value<BuildStep::OutputFormat>(), BuildStep::ErrorMessageOutput);
    QVERIFY(step->init());
    // Still one message: the successful init() after the parse added none.
    QCOMPARE(output.count(), 1);
}

void tst_TarnCleanStep::initRefusesWithoutBuildConfiguration()
{
    TarnProject *project = openHello();
    QVERIFY(project);
    // Outside a build configuration, in a target that has none.
    Target bare(project, m_env->kit);
    DefaultDeployConfiguration dc(&bare, "Test.Deploy");
    // Declared after the configuration whose list it is given, so it is destroyed before that
    // list.
    TarnCleanStep step(dc.stepList());

    QSignalSpy output(&step, &BuildStep::addOutput);
    QVERIFY(!step.init());
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toString(), QString("The project has no build configuration."));
}

void tst_TarnCleanStep::cleanRemovesOutputs()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    const QStringList files = outputFiles();
    // The exact count matters: with an empty list the deletion loop at the end would pass without
    // checking a file.
    QCOMPARE(files.size(), 3); // two objects and the program

    TarnCleanStep *step = cleanStep();
    QVERIFY(step->init());
    Run run(step);
    QCOMPARE(run.finished.count(), 1);
    QVERIFY(run.result());
    QCOMPARE(run.tasks.count(), 0);
    QCOMPARE(run.output.count(), 0);
    QCOMPARE(run.fi.progressMaximum(), files.size());
    QVERIFY(run.fi.progressValue() > 0);
    for (const QString &file : files)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    // A finished run leaves the step ready, so it can be initialised again although its outputs
    // are gone.
    QVERIFY(step->init());
}

void tst_TarnCleanStep::undeletableOutputFails()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openHello();
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    const QStringList files = outputFiles();
    QVERIFY(!files.isEmpty());

    // Nobody may change the folders that hold the outputs, but everybody may
    // look into them.
    const QFile::Permissions listable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QStringList folders{m_dir->path()};
    for (const QString &file : files) {
        // Collects every folder between an output and the temporary folder. The walk stops once
        // the path is no longer than that of the temporary folder, which is in the list from the
        // start. It relies on the outputs lying below it.
        for (QString dir = QFileInfo(file).path(); dir.size() > m_dir->path().size();
             dir = QFileInfo(dir).path()) {
            if (!folders.contains(dir))
                folders.append(dir);
        }
    }
    // QTemporaryDir creates its folder for the owner alone. Without these rights another user
    // could not even reach the outputs, and the failure would not come from the locked folder.
    for (const QString &folder : qAsConst(folders))
        QVERIFY(QFile::setPermissions(folder, listable | QFile::WriteOwner));
    // Deleting a file takes write permission on its folder, not on the file, so the folder is what
    // gets locked. Other outputs in the same folder are locked with it, hence the check for at
    // least one task instead of exactly one.
    const QString locked = QFileInfo(files.first()).path();
    QVERIFY(QFile::setPermissions(locked, listable));

    TarnCleanStep *step = cleanStep();
    QVERIFY(step->init());
    QList<bool> initDuringRun;
    // The task is reported while the step is still running, so this tries init() in the middle of
    // a run, which has to be refused.
    connect(step, &BuildStep::addTask, this, [&] { initDuringRun.append(step->init()); });
    // Kept outside the block so that the result and the recorded signals can be checked after the
    // user's rights are back.
    std::unique_ptr<Run> run;
    {
        const TestLib::Unprivileged unprivileged;
        if (!unprivileged.isEffective())
            QSKIP("Permissions are not enforced for this user");
        run = std::make_unique<Run>(step);
    }
    // Done before the checks, because a failing one leaves the function at once and the temporary
    // folder could then not be removed.
    QVERIFY(QFile::setPermissions(locked, listable | QFile::WriteOwner));

    QCOMPARE(run->finished.count(), 1);
    QVERIFY(!run->result());
    QVERIFY(run->tasks.count() >= 1);
    // value(0) also gives false for an empty list. The check on the task count above rules that
    // out, since the same signal fills both.
    QCOMPARE(initDuringRun.value(0), false);
    const auto task = run->tasks.first().at(0).value<Task>();
    const QString message = "cannot delete " + files.first();
    QCOMPARE(task.type, Task::Error);
    QCOMPARE(task.description, message);
    QCOMPARE(task.file.toString(), files.first());
    QCOMPARE(task.category, Core::Id("Task.Category.Compile"));
    QCOMPARE(run->tasks.first().at(1).toInt(), 1);
    // The text of the task is sent a second time as output, and as normal output, not as an error
    // message.
    QCOMPARE(run->output.first().at(0).toString(), message);
    QCOMPARE(run->output.first().at(1).value<BuildStep::OutputFormat>(), BuildStep::NormalOutput);
    QVERIFY(QFile::exists(files.first()));
}

void tst_TarnCleanStep::widgetKeepsFixedOptions()
{
    QVERIFY(openHello());
    TarnCleanStep *step = cleanStep();
    std::unique_ptr<BuildStepConfigWidget> widget(step->createConfigWidget());
    QCOMPARE(widget->summaryText(), QString("<b>TARN:</b> lua build.lua ..."));
    QCOMPARE(widget->displayName(), QString("Tarn Clean"));
    QVERIFY(widget->showWidget());

    auto cleanAll = widget->findChild<QCheckBox *>("cleanAllCheckBox");
    auto dryRun = widget->findChild<QCheckBox *>("dryRunCheckBox");
    QVERIFY(cleanAll && dryRun);
    QVERIFY(cleanAll->isChecked());
    QVERIFY(!dryRun->isChecked());
    QVERIFY(cleanAll->isHidden());

    QSignalSpy changed(step, &TarnCleanStep::changed);
    // The box springs back, yet only one change is counted: putting the old value back does not
    // report another.
    dryRun->setChecked(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!dryRun->isChecked());
    cleanAll->setChecked(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(cleanAll->isChecked());
}

QTEST_MAIN(tst_TarnCleanStep)

#include "tst_tarncleanstep.moc"
