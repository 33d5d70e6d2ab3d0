/*
 * Drives a TarnProject through opening, parsing, building, cleaning, closing and reopening, using
 * real files in a temporary folder. TarnEnvironment supplies the manager, the kit and the opened
 * project. A parse runs either inside parseActiveBuildConfiguration(), whose return value then
 * tells success, or beside the GUI thread, where the call returns false at once and
 * projectParsingDone brings the outcome through the event loop. Tests choose the second way with a
 * ParseBeside guard. Signal spies and recorded orders then show how often and in what sequence the
 * project announced itself.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>
#include <testlib/testprojectmanager.h>

#include <core/editormanager/documentmodel.h>
#include <core/icore.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager_p.h>
#include <utils/theme.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>

#include <tarnprojectmanager/tarnprojectnodes.h>
#include <tarntools/tarnjobs.h>

#include <QDateTime>
#include <QPointer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::readFile;
using TarnProjectTest::writeFile;

namespace {

// Sends every parse of its lifetime beside the GUI thread.
struct ParseBeside
{
    // The budget is shared by all projects, so it has to be put back when the guard goes. As a
    // destructor does this, it also happens when a failed check leaves the test early.
    ParseBeside() : before(TarnProject::setInlineParseBudget(0)) {}
    ~ParseBeside() { TarnProject::setInlineParseBudget(before); }
    const int before;
};

// Both texts use the same source file, so going from one to the other adds the product tool and no
// file.
const QByteArray oneProgram = "let app! : Executable { .sources += ./main.cpp }\n";
const QByteArray twoPrograms = "let app! : Executable { .sources += ./main.cpp }\n"
                               "let tool! : Executable { .sources += ./main.cpp }\n";

// The project of one program in the folder, parsed.
TarnProject *openOneProgram(TarnProjectTest::TarnEnvironment &env, const QString &root)
{
    // The environment keeps the project; the caller gets a plain pointer, or null when writing or
    // parsing failed. Call this before creating a ParseBeside: with the budget at 0 the parse
    // would return false and a good project would look like a failure.
    if (!writeFile(root + "/TARN", oneProgram) || !writeFile(root + "/main.cpp", "\n"))
        return nullptr;
    TarnProject *project = env.open(root + "/TARN");
    return project && project->parseActiveBuildConfiguration() ? project : nullptr;
}

} // namespace

// Each test creates its own TarnEnvironment as a local, so project and manager are gone before
// cleanup() deletes the folder they work in.
class tst_TarnProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openProject_data();
    void openProject();
    void delayedParsesCoalesce();
    void parseOutcome_data();
    void parseOutcome();
    void progressEntry();
    void parseBesideKeepsOldModel();
    void reparsesCoalesce();
    void closedDuringParse_data();
    void closedDuringParse();
    void buildWaitsForParse_data();
    void buildWaitsForParse();
    void cleanAfterFailedParse_data();
    void cleanAfterFailedParse();
    void buildProducts_data();
    void buildProducts();
    void buildAfterSettingsChange();
    void productNames();
    void watchedFilesFollowParses();
    void files();
    void profileForKit();
    void logLevel_data();
    void logLevel();
    void outsideChanges_data();
    void outsideChanges();
    void buildDirectorySurvivesReopening();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TarnProject::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnProject::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_TarnProject::cleanup()
{
    m_dir.reset();
}

void tst_TarnProject::openProject_data()
{
    // An empty name marks the row in which opening must fail. TARN and TARN.tarn take the name of
    // their folder, while another file name gives its own base name: app/main.tarn becomes "main".
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("TARN") << "app/TARN" << "app";
    QTest::newRow("TARN.tarn") << "app/TARN.tarn" << "app";
    QTest::newRow("other-file") << "app/main.tarn" << "main";
    QTest::newRow("directory") << "app" << "";
}

void tst_TarnProject::openProject()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // The three files are written for each row. That also creates the folder "app", which the last
    // row tries to open as a project.
    for (const char *f : {"app/TARN", "app/TARN.tarn", "app/main.tarn"})
        QVERIFY(writeFile(m_dir->filePath(f), "\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    QString error;
    std::unique_ptr<Project> project(env.manager->openProject(m_dir->filePath(file), &error));
    if (name.isEmpty()) {
        QVERIFY(!project);
        QCOMPARE(error, QString("Failed opening project \"%1\": Project is not a file.")
                            .arg(m_dir->filePath(file)));
        return;
    }
    QVERIFY(project);
    QCOMPARE(project->displayName(), name);
    QCOMPARE(project->id().toString(), QString("Tarn.TarnProject"));
    QCOMPARE(project->projectFilePath().toString(), m_dir->filePath(file));
    QCOMPARE(project->projectManager(), env.manager.get());
    QVERIFY(project->rootProjectNode());
    QVERIFY(project->requiresSpecialDeployment());
    // Opening does not parse. The project has a root node for the tree, but no model and hence
    // nothing to install.
    auto tarnProject = static_cast<TarnProject *>(project.get());
    QVERIFY(!tarnProject->lastParseSucceeded());
    QVERIFY(!tarnProject->hasRootModule());
    QVERIFY(!tarnProject->createInstallJob({}));
}

void tst_TarnProject::delayedParsesCoalesce()
{
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), "let hello! : Executable { .sources += ./m.cpp }\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(m_dir->filePath("app/TARN"));
    QVERIFY(project);
    QSignalSpy started(project, &TarnProject::projectParsingStarted);
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    QElapsedTimer timer;
    timer.start();
    // The delay is about a second and starts again with each request. Without that, the first
    // request would parse at about 1000 ms, which is 400 ms after the second one; with it the
    // parse comes at about 1600 ms.
    project->delayParsing();
    QTest::qWait(600);
    project->delayParsing();
    const qint64 second = timer.elapsed();
    QVERIFY(done.wait(3000));
    // The bound is a little below a full second because timers may fire slightly early.
    QVERIFY2(timer.elapsed() - second >= 950, qPrintable(QString::number(timer.elapsed() - second)));
    // Longer than the delay, so that a second parse left over from the first request would be
    // counted.
    QTest::qWait(1300);
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);
}

void tst_TarnProject::parseOutcome_data()
{
    QTest::addColumn<QByteArray>("tarn");
    // An empty compiler gives a kit without one. An empty issue means that none may appear, "*"
    // accepts one or more with any text, and other text must match the single issue exactly.
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("issue");
    QTest::addColumn<bool>("beside"); // the parse goes on beside the GUI thread
    // The source m.cpp is not created, and the parse succeeds all the same.
    const QByteArray good = "let hello! : Executable { .sources += ./m.cpp }\n";
    const QByteArray broken = "let hello! : Executable {\n";
    QTest::newRow("parsed") << good << "/usr/bin/g++" << true << QString() << false;
    QTest::newRow("syntax-error") << broken << "/usr/bin/g++" << false << "*" << false;
    // An issue is plain text: the kit's name stands as it is.
    QTest::newRow("no-tool-chain") << good << QString() << false
                                   << "The kit \"Desk & <b>top</b>\" has no compiler." << false;
    QTest::newRow("parsed-beside") << good << "/usr/bin/g++" << true << QString() << true;
    QTest::newRow("syntax-error-beside") << broken << "/usr/bin/g++" << false << "*" << true;
}

// Every parse, whatever its end, leaves the parsing state and announces
// itself in order, with the build-system issues of the parse alone.
void tst_TarnProject::parseOutcome()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QString, compiler);
    QFETCH(bool, success);
    QFETCH(QString, issue);
    QFETCH(bool, beside);
    if (!compiler.isEmpty())
        VORTANE_REQUIRE_TOOL(QFileInfo::exists(compiler), "g++");
    // Holds the guard just for the rows that need it. Declared before the environment, it stays in
    // force until the project is gone.
    std::optional<ParseBeside> parseBeside;
    if (beside)
        parseBeside.emplace();
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), tarn));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"), compiler);
    env.kit->setUnexpandedDisplayName("Desk & <b>top</b>");
    TarnProject *project = env.open(m_dir->filePath("app/TARN"));
    QVERIFY(project);
    QStringList order;
    // A failed check inside the lambda leaves the lambda alone; the test is still marked as
    // failed, but it runs on.
    connect(project, &TarnProject::projectParsingStarted, this, [&] {
        order << "started";
        QVERIFY(project->isParsing());
    });
    connect(project, &TarnProject::projectParsingDone, this,
            [&](bool ok) { order << QString("done %1").arg(ok); });
    QList<Task> tasks;
    connect(TaskHub::instance(), &TaskHub::taskAdded, this, [&](const Task &t) { tasks << t; });
    // An old issue of the build-system category gives the first parse something to clear. The
    // handler above records it like any other, so the list is emptied before the rounds begin.
    TaskHub::addTask(Task(Task::Error, "stale", Utils::FileName(), -1,
                          ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
    QSignalSpy cleared(TaskHub::instance(), &TaskHub::tasksCleared);
    tasks.clear();

    // The second round shows that a project can parse again after either outcome, and that signals
    // and issues do not pile up.
    for (int round = 0; round < 2; ++round) {
        order.clear();
        tasks.clear();
        const bool parsed = project->parseActiveBuildConfiguration();
        if (beside) {
            // False here says nothing about success. At this point the start has been announced,
            // and the end arrives while the wait below runs the event loop.
            QVERIFY(!parsed);
            QVERIFY(project->isParsing());
            QCOMPARE(order, QStringList({"started"}));
            QVERIFY(QTest::qWaitFor([&] { return order.size() > 1; }, 20000));
        } else {
            QCOMPARE(parsed, success);
        }
        QCOMPARE(order, QStringList({"started", QString("done %1").arg(success)}));
        QVERIFY(!project->isParsing());
        QCOMPARE(project->hasRootModule(), success);
        // One clearing per parse, so the old issues go once and those of this parse are not wiped
        // at its end.
        QCOMPARE(cleared.count(), round + 1);
        if (issue.isEmpty()) {
            // value(0) yields a default task for an empty list, where first() must not be called;
            // the message may be evaluated even when the check holds.
            QVERIFY2(tasks.isEmpty(), qPrintable(tasks.value(0).description));
            continue;
        }
        QVERIFY(!tasks.isEmpty());
        if (issue != "*") {
            QCOMPARE(tasks.size(), 1);
            QCOMPARE(tasks.first().description, issue);
            // An issue about the kit belongs to no file, which shows as an empty name and line -1.
            QVERIFY(tasks.first().file.isEmpty());
            QCOMPARE(tasks.first().line, -1);
        }
        for (const Task &task : qAsConst(tasks)) {
            QCOMPARE(task.type, Task::Error);
            QCOMPARE(task.category, Core::Id("Task.Category.Buildsystem"));
        }
    }

    // invalidate() enters the parsing state and clears the issues without a parse being run: two
    // clearings came from the rounds, this is the third.
    project->invalidate();
    QVERIFY(project->isParsing());
    QCOMPARE(cleared.count(), 3);
}

// The parse shows an indefinite entry of its own type while it runs, gone
// when it is done; an entry without a parse stays.
void tst_TarnProject::progressEntry()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), "let hello! : Executable { .sources += ./m.cpp }\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // Core, theme and progress manager have to exist before the project can show an entry, and
    // they are taken down after the project has gone.
    Core::ICore core(nullptr);
    Utils::setGlobalTheme(new Utils::Theme("test"));
    auto progress = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    progress->init();
    TarnProject *project = env.open(m_dir->filePath("app/TARN"));
    QVERIFY(project);
    QSignalSpy started(progress.get(), &Core::ProgressManager::taskStarted);
    QStringList seen;
    // The entries are noted inside the signal, because the entry must already be there when the
    // start is announced. The running count follows the titles, so one entry gives exactly two
    // strings.
    connect(project, &TarnProject::projectParsingStarted, this, [&] {
        for (Core::FutureProgress *task : progress->taskList())
            seen << task->title() + '|' + task->type().toString();
        seen << QString::number(progress->runningTaskCount());
    });
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(seen, QStringList({"Reading Project \"app\"|Tarn.TarnEvaluate", "1"}));
    // The code model's indexing of the new files has an entry of its own.
    QStringList types;
    // The first argument of taskStarted is compared as the type of the entry. Counting by type
    // keeps the indexing entry out of the result, and the check on the first type shows that
    // reading came before it.
    for (const QList<QVariant> &arguments : qAsConst(started))
        types << arguments.first().value<Core::Id>().toString();
    QCOMPARE(types.count("Tarn.TarnEvaluate"), 1);
    QCOMPARE(types.first(), QStringLiteral("Tarn.TarnEvaluate"));
    // The entry goes through the event loop, so the count is polled instead of read once.
    QTRY_COMPARE(progress->runningTaskCount(), 0);

    project->invalidate();
    QTRY_COMPARE(progress->runningTaskCount(), 1);
    // No parse will end this entry, so the project's destruction has to remove it.
    env.project.reset();
    QTRY_COMPARE(progress->runningTaskCount(), 0);
    progress.reset();
    Utils::setGlobalTheme(nullptr);
}

// Until a parse beside the GUI thread is done, the old model and tree stay
// and answer; what would change the project hears that it parses.
void tst_TarnProject::parseBesideKeepsOldModel()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // This first parse runs in place and gives the project an old model to keep. The guard follows
    // later for that reason.
    TarnProject *project = openOneProgram(env, root);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    // The pointer is compared again during and after the second parse, to show that the node is
    // kept and not replaced by an equal one.
    TarnProductNode *app = rootNode->findProductNode("app");
    QVERIFY(app);

    ParseBeside beside;
    QVERIFY(writeFile(root + "/TARN", twoPrograms));
    QSignalSpy started(project, &TarnProject::projectParsingStarted);
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    QVERIFY(!project->parseActiveBuildConfiguration());
    QCOMPARE(started.count(), 1);
    QVERIFY(project->isParsing());
    QVERIFY(project->hasPendingParse());
    // The answer is still that of the previous parse. files() and canEditProjectFiles() behave
    // differently: they give nothing while a parse is pending, although the tree and the model
    // stay readable.
    QVERIFY(project->lastParseSucceeded());
    QVERIFY(project->files(Project::AllFiles).isEmpty());
    QVERIFY(!project->canEditProjectFiles());
    QCOMPARE(rootNode->findProductNode("app"), app);
    QVERIFY(!rootNode->findProductNode("tool"));
    QVERIFY(app->isEnabled());
    QCOMPARE(project->rootModule().getProducts(true).size(), 1);

    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(started.count(), 1);
    QVERIFY(!project->isParsing());
    QVERIFY(!project->hasPendingParse());
    // The new result is merged into the tree: app keeps its node and tool is added beside it.
    QCOMPARE(rootNode->findProductNode("app"), app);
    QVERIFY(rootNode->findProductNode("tool"));
    QCOMPARE(project->rootModule().getProducts(true).size(), 2);
    QVERIFY(project->files(Project::AllFiles).contains(root + "/main.cpp"));
}

// Requests while a parse runs end in one parse after it, of the newest
// files; the project announces one parse.
void tst_TarnProject::reparsesCoalesce()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openOneProgram(env, root);
    QVERIFY(project);

    ParseBeside beside;
    QSignalSpy started(project, &TarnProject::projectParsingStarted);
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    // This parse starts with one program in the file. The change comes after it, and the two
    // further requests arrive while it is still running.
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(writeFile(root + "/TARN", twoPrograms));
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(done.wait(20000));
    QVERIFY(!project->isParsing());
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    // The product tool is in the newer text, so the model must come from a file read after the
    // change.
    QVERIFY(rootNode->findProductNode("tool"));
    // Long enough for a second parse of the little project to end.
    QTest::qWait(500);
    // The parse that follows the running one is part of the same announcement: three requests, one
    // start and one end.
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);
}

void tst_TarnProject::closedDuringParse_data()
{
    QTest::addColumn<bool>("inSession");
    QTest::newRow("deleted") << false;
    QTest::newRow("removed-from-session") << true;
}

// A project that goes while its parse runs waits for the engine, lets go of
// what the parse built and says nothing more.
void tst_TarnProject::closedDuringParse()
{
    QFETCH(bool, inSession);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    // Forty products with twenty sources each make 800 files, enough work for the parse to be
    // still running when the project goes.
    QByteArray tarn;
    for (int p = 0; p < 40; ++p) {
        const QByteArray name = "p" + QByteArray::number(p);
        tarn += "let " + name + "! : Library { .sources += [";
        for (int s = 0; s < 20; ++s) {
            const QByteArray file = name + "/" + QByteArray::number(s) + ".cpp";
            tarn += " ./" + file;
            QVERIFY(writeFile(root + '/' + QString::fromUtf8(file), "\n"));
        }
        tarn += " ]\n}\n";
    }
    QVERIFY(writeFile(root + "/TARN", tarn));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // Declared after the environment, so session and tree are destroyed before the manager and the
    // kit.
    std::unique_ptr<SessionManager> session;
    std::unique_ptr<ProjectTree> tree;
    if (inSession) {
        session = std::make_unique<SessionManager>();
        tree = std::make_unique<ProjectTree>();
    }
    // The guarded pointer turns null when the project is deleted, which is how the test sees that
    // the deletion has happened.
    QPointer<TarnProject> project = env.open(root + "/TARN");
    QVERIFY(project);
    // The session takes over the project, so the environment has to release it or it would be
    // deleted twice.
    if (inSession)
        SessionManager::addProject(env.project.release());

    ParseBeside beside;
    int done = 0;
    connect(project, &TarnProject::projectParsingDone, this, [&done] { ++done; });
    int issues = 0;
    connect(TaskHub::instance(), &TaskHub::taskAdded, this, [&issues] { ++issues; });
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(project->isParsing());
    if (inSession)
        SessionManager::removeProject(project);
    else
        env.project.reset();
    // Checked without returning to the event loop: both ways of closing must delete the project
    // before they return.
    QVERIFY(!project);
    // Anything the gone parse still had queued would arrive now.
    QTest::qWait(300);
    QCOMPARE(done, 0);
    QCOMPARE(issues, 0);
}

void tst_TarnProject::buildWaitsForParse_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("builds") << false;
    QTest::newRow("canceled-while-waiting") << true;
}

// A build step whose run meets a pending parse starts it, waits for it and
// builds what it found; canceled meanwhile, it ends at once and builds
// nothing.
void tst_TarnProject::buildWaitsForParse()
{
    QFETCH(bool, cancel);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(TarnProjectTest::writeFullProject(m_dir->filePath("src")));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(m_dir->filePath("src/TARN"));
    QVERIFY(project);
    // The first parse runs in place, so that the project has a model and the step is set up before
    // the guard sends later parses aside.
    QVERIFY(project->parseActiveBuildConfiguration());
    QVERIFY(env.configuration());
    TarnBuildStep *step = env.configuration()->tarnStep();
    QVERIFY(step);

    ParseBeside beside;
    QStringList order;
    connect(project, &TarnProject::projectParsingDone, this, [&order] { order << "parsed"; });
    TarnProjectTest::StepRun run(step);
    connect(step, &BuildStep::finished, this, [&order] { order << "finished"; });
    // This leaves a parse pending without starting it. The step's run must start it at once and
    // not wait for the delay to pass.
    project->delayParsing();
    QVERIFY(step->init());
    step->run(run.fi);
    QVERIFY(project->isParsing());
    QCOMPARE(run.finished, 0);
    // cancel() ends the step before it returns, with a false result. The parse is not stopped by
    // it and ends later, so the order is "finished", then "parsed".
    if (cancel) {
        step->cancel();
        QCOMPARE(run.finished, 1);
        QVERIFY(!run.result());
        QVERIFY(QTest::qWaitFor([&] { return !project->isParsing(); }, 20000));
        QCOMPARE(order, QStringList({"finished", "parsed"}));
        // The end of the parse must not finish the canceled step a second time.
        QCOMPARE(run.finished, 1);
        return;
    }
    QVERIFY(run.wait());
    QVERIFY2(run.result(), qPrintable(run.output.join('\n')));
    // The step ends after the parse, so it built from the new model.
    QCOMPARE(order, QStringList({"parsed", "finished"}));
}

void tst_TarnProject::cleanAfterFailedParse_data()
{
    QTest::addColumn<bool>("beside");
    QTest::newRow("parsed-here") << false;
    QTest::newRow("parsed-beside") << true;
}

// A failed parse leaves nothing to build, but a clean still deletes what the
// last good parse built.
void tst_TarnProject::cleanAfterFailedParse()
{
    QFETCH(bool, beside);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openOneProgram(env, root);
    QVERIFY(project);
    // Taken after a good parse as the yardstick. The job is not run; its list of files is all that
    // the test needs.
    std::unique_ptr<tarn::CleanJob> clean(project->createCleanJob());
    QVERIFY(clean);
    const QStringList outputs = clean->files;
    QVERIFY(!outputs.isEmpty());

    std::optional<ParseBeside> parseBeside;
    if (beside)
        parseBeside.emplace();
    QVERIFY(writeFile(root + "/TARN", "let app! : Executable {\n"));
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    project->parseActiveBuildConfiguration();
    // A parse in place has signalled by now, and waiting for another signal would time out. A
    // parse beside still needs the event loop, so the wait is entered just for that case.
    QVERIFY(!done.isEmpty() || done.wait(20000));
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(!project->hasRootModule());
    // With no model there is no job. The null in the last place shows that a caller may do without
    // the message.
    QVERIFY(!project->buildProducts({true, false, 2}, {}, nullptr));
    clean.reset(project->createCleanJob());
    QVERIFY(clean);
    // The list has to be the same as before the failure, although the current file describes no
    // products.
    QCOMPARE(clean->files, outputs);
}

void tst_TarnProject::buildProducts_data()
{
    // An empty list asks for everything. The value -1 in the last column means that no job may be
    // returned, so it is told apart from a job with nothing to compile.
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("compiles");
    QTest::newRow("everything") << QStringList() << QString() << 7;
    QTest::newRow("one-program") << QStringList({"two"}) << QString() << 6;
    QTest::newRow("library") << QStringList({"core.stat"}) << QString() << 3;
    // One missing name is enough to refuse the whole request, even though "one" exists.
    QTest::newRow("gone") << QStringList({"one", "gone"})
                          << "Cannot build: Selected products do not exist anymore." << -1;
}

void tst_TarnProject::buildProducts()
{
    QFETCH(QStringList, products);
    QFETCH(QString, error);
    QFETCH(int, compiles);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(TarnProjectTest::writeFullProject(m_dir->filePath("src")));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(m_dir->filePath("src/TARN"));
    QVERIFY(project);

    // A pending reparse runs first.
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    project->delayParsing();
    QString message;
    std::unique_ptr<tarn::BuildJob> job(project->buildProducts({true, false, 2}, products, &message));
    // Checked right after the call, with no event loop in between: buildProducts() ran the pending
    // parse itself and waited for its end.
    QCOMPARE(done.count(), 1);
    QVERIFY(project->lastParseSucceeded());
    QCOMPARE(message, error);
    QCOMPARE(bool(job), compiles >= 0);
    if (job) {
        const QList<tarn::Builder::Operation> ops = job->operations();
        // The cast is needed because the comparison macro wants the same type on both sides, and
        // count_if returns a wider one.
        QCOMPARE(int(std::count_if(ops.begin(), ops.end(), [](const tarn::Builder::Operation &op) {
                     return op.op == tarn::Builder::Compile;
                 })),
                 compiles);
    }
    std::unique_ptr<tarn::CleanJob> clean(project->createCleanJob());
    QVERIFY(clean);
}

// A request within the delay after a change of the Tarn settings parses with
// the new settings before it builds.
void tst_TarnProject::buildAfterSettingsChange()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(TarnProjectTest::writeFullProject(m_dir->filePath("src")));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(m_dir->filePath("src/TARN"));
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    // Created after the first parse, so it counts just what the change of settings causes.
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    QVERIFY(env.configuration());
    QVariantMap config = env.configuration()->tarnConfiguration();
    // The setting narrows the default targets to "two". An empty product list then gives 6 compile
    // steps, the number buildProducts_data() expects for that program, and not the 7 for
    // everything.
    config.insert("tarn.targets", "two");
    env.configuration()->tarnStep()->setTarnConfiguration(config);
    // Still within the delay: the change waits for its parse.
    QCOMPARE(done.count(), 0);
    std::unique_ptr<tarn::BuildJob> job(project->buildProducts({true, false, 2}, {}, nullptr));
    QCOMPARE(done.count(), 1);
    QVERIFY(job);
    const QList<tarn::Builder::Operation> ops = job->operations();
    QCOMPARE(int(std::count_if(ops.begin(), ops.end(), [](const tarn::Builder::Operation &op) {
                 return op.op == tarn::Builder::Compile;
             })),
             6);
}

// Designators name products in build requests, executable names their
// programs: the instance's name when it has one.
void tst_TarnProject::productNames()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    // app has a name of its own, so its designator stays "app" while its program is called "prog".
    // The product in the submodule shows the other difference: designator "net.n", program "n".
    QVERIFY(writeFile(root + "/TARN",
                      "submod net\n"
                      "let app! : Executable { .name = \"prog\" .sources += ./main.cpp }\n"
                      "let tool! : Executable { .sources += ./main.cpp }\n"));
    QVERIFY(writeFile(root + "/net/TARN", "let n* : Library { .sources += ./n.cpp }\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(root + "/TARN");
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    QStringList names;
    for (const tarn::Product &product : project->tarnProject().getProducts(0, false)) {
        names << TarnProject::productDesignator(product) + '='
                     + TarnProject::executableName(product);
    }
    // Sorted, because the order in which the engine lists the products is not what is tested.
    names.sort();
    QCOMPARE(names, QStringList({"app=prog", "net.n=n", "tool=tool"}));

    QString message;
    std::unique_ptr<tarn::BuildJob> job(
        project->buildProducts({true, false, 2}, {"net.n", "tool"}, &message));
    QVERIFY(job);
    QVERIFY(message.isEmpty());
    // A product renamed since the last parse is gone, even beside one that
    // is still there.
    job.reset(project->buildProducts({true, false, 2}, {"tool", "prog"}, &message));
    // "prog" is the name of a program and not a designator, so it is not found. The valid "tool"
    // beside it does not lead to a smaller job.
    QVERIFY(!job);
    QCOMPARE(message, QString("Cannot build: Selected products do not exist anymore."));
}

// The watched documents are children of the project, so they can be collected without a function
// made for it. Cutting the root and one slash gives names such as "net/TARN"; a file outside the
// root would come out garbled.
static QStringList watchedFiles(TarnProject *project, const QString &root)
{
    QStringList files;
    for (Core::IDocument *document : project->findChildren<Core::IDocument *>())
        files << document->filePath().toString().mid(root.size() + 1);
    files.sort();
    return files;
}

// The watched documents follow the module files of each parse; without a
// model the files stay watched, and fixing the broken include parses again.
void tst_TarnProject::watchedFilesFollowParses()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    const QByteArray withNet = "submod net\nlet app! : Executable { .sources += ./main.cpp }\n";
    const QByteArray net = "let net* : Library { .sources += ./n.cpp }\n";
    QVERIFY(writeFile(root + "/TARN", "let app! : Executable { .sources += ./main.cpp }\n"));
    QVERIFY(writeFile(root + "/net/TARN", net));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // The last step relies on a change on disk being noticed. The tests that do so show and
    // activate a window before they open the project.
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TarnProject *project = env.open(root + "/TARN");
    QVERIFY(project);
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN"}));
    // Kept to check that a parse adds and removes the documents of submodules but leaves the
    // project's own document in place.
    Core::IDocument *projectDocument = project->document();

    QVERIFY(writeFile(root + "/TARN", withNet));
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN", "net/TARN"}));
    QCOMPARE(project->document(), projectDocument);

    QVERIFY(writeFile(root + "/TARN", "let app! : Executable { .sources += ./main.cpp }\n"));
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN"}));

    QVERIFY(writeFile(root + "/TARN", withNet));
    QVERIFY(project->parseActiveBuildConfiguration());
    // The submodule breaks, not the root file. If its document were dropped along with the model,
    // nothing would notice the repair further down.
    QVERIFY(writeFile(root + "/net/TARN", "let net* : Library {\n"));
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(!project->hasRootModule());
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN", "net/TARN"}));
    QVERIFY(project->files(Project::AllFiles).isEmpty());

    // From here on the test calls no parse itself. The one that is counted must come from the
    // watched file.
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    QVERIFY(writeFile(root + "/net/TARN", net));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN", "net/TARN"}));
}

// Every module file, product file and existing header once; nothing while
// a parse runs or without a model.
void tst_TarnProject::files()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString root = m_dir->filePath("app");
    // The two modules share no file, but app and lib both use src/a.cpp, which must still appear
    // once. The header src/a.h is named nowhere and has to be found on disk.
    QVERIFY(writeFile(root + "/TARN",
                      "submod net\n"
                      "let app! : Executable { .sources += [ ./main.cpp ./src/a.cpp ] }\n"
                      "let lib* : Library { .sources += ./src/a.cpp }\n"));
    QVERIFY(writeFile(root + "/net/TARN", "let net* : Library { .sources += ./n.cpp }\n"));
    for (const char *file : {"main.cpp", "src/a.cpp", "src/a.h", "net/n.cpp"})
        QVERIFY(writeFile(root + '/' + file, "\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(root + "/TARN");
    QVERIFY(project);
    QVERIFY(project->files(Project::AllFiles).isEmpty());
    // The starting value is not empty, so the check below fails if the handler did not run at all.
    QStringList whileParsing{"not asked"};
    connect(project, &TarnProject::projectParsingStarted, this,
            [&] { whileParsing = project->files(Project::AllFiles); });
    QVERIFY(project->parseActiveBuildConfiguration());
    QVERIFY(whileParsing.isEmpty());
    QStringList files;
    for (const QString &file : project->files(Project::AllFiles))
        files << file.mid(root.size() + 1);
    // Sorted for the comparison, so the order of files() is left open. A repeated name would still
    // show.
    files.sort();
    QCOMPARE(files, QStringList({"TARN", "main.cpp", "net/TARN", "net/n.cpp", "src/a.cpp",
                                 "src/a.h"}));
}

void tst_TarnProject::profileForKit()
{
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    QCOMPARE(env.manager->profileForKit(nullptr), QString());
    QCOMPARE(env.manager->profileForKit(env.kit), env.kit->id().toString());
    // Asked a second time on purpose: the answer for a kit must not change between calls.
    QCOMPARE(env.manager->profileForKit(env.kit), env.kit->id().toString());
    QCOMPARE(env.manager->mimeType(), QString("text/x-tarn-project"));
    QCOMPARE(env.manager->objectName(), QString("TarnProjectManager"));
    QCOMPARE(TarnManager::instance(), env.manager.get());
}

void tst_TarnProject::logLevel_data()
{
    QTest::addColumn<QByteArray>("value"); // null: unset
    QTest::addColumn<int>("level");
    // The level is held between 0 and 4: 7 becomes 4 and -1 becomes 0. Without a usable number, as
    // with "abc", it is 2.
    QTest::newRow("unset") << QByteArray() << 2;
    QTest::newRow("empty") << QByteArray("") << 2;
    QTest::newRow("above") << QByteArray("7") << 4;
    QTest::newRow("negative") << QByteArray("-1") << 0;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("trace") << QByteArray("4") << 4;
    QTest::newRow("word") << QByteArray("abc") << 2;
}

void tst_TarnProject::logLevel()
{
    QFETCH(QByteArray, value);
    QFETCH(int, level);
    // The variable has to be set before the environment creates the manager. It is removed again
    // right after that, so that later tests do not inherit it.
    if (value.isNull())
        qunsetenv("TARN_LOG_LEVEL");
    else
        qputenv("TARN_LOG_LEVEL", value);
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    qunsetenv("TARN_LOG_LEVEL");
    QVERIFY(TarnManager::logSink());
    QCOMPARE(TarnManager::logSink()->level, level);
}

void tst_TarnProject::outsideChanges_data()
{
    QTest::addColumn<QString>("change");
    // The number of parses expected after the change. Removing the file counts as a change too,
    // and the parse then ends with its signal like any other.
    QTest::addColumn<int>("parses");
    QTest::newRow("touch") << "touch" << 1;
    QTest::newRow("chmod") << "chmod" << 0;
    QTest::newRow("rm") << "rm" << 1;
}

// The document manager sees the project file change outside; the project
// parses once after its delay, and not at all for a permissions change.
void tst_TarnProject::outsideChanges()
{
    QFETCH(QString, change);
    QFETCH(int, parses);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QString file = m_dir->filePath("app/TARN");
    QVERIFY(writeFile(file, "let hello! : Executable { .sources += ./m.cpp }\n"));
    {
        // File times have a coarse clock: the touch must give another one.
        QFile written(file);
        // The inner block closes the file before the project opens it, so the older time is in
        // place by then.
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                                    QFileDevice::FileModificationTime));
    }
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // Set up before the project has documents, and destroyed at the end after the project has been
    // reset.
    Core::DocumentModel::init();
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TarnProject *project = env.open(file);
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    Core::IDocument *document = project->document();
    QVERIFY(document);
    QCOMPARE(document->id(), Core::Id("Tarn.ProjectFile"));
    QVERIFY(!document->isModified());
    QVERIFY(!Core::DocumentManager::modifiedDocuments().contains(document));

    // Created after the first parse, so that the count starts at zero for the change.
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    if (change == "touch")
        QVERIFY(QProcess::execute("touch", {file}) == 0);
    else if (change == "chmod")
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    else
        QVERIFY(QFile::remove(file));
    // Without an expected parse there is nothing to wait for, and the quiet period below makes the
    // check alone.
    if (parses)
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), parses, 10000);
    // Nothing else follows, however long the change's reports keep coming.
    QTest::qWait(2500);
    // The wait was more than twice the parse delay, so a second parse set off by a late report
    // would have been counted.
    QCOMPARE(done.count(), parses);
    env.project.reset();
    Core::DocumentModel::destroy();
}

void tst_TarnProject::buildDirectorySurvivesReopening()
{
    const QString file = m_dir->filePath("app/TARN");
    QVERIFY(writeFile(file, "let hello! : Executable { .sources += ./m.cpp }\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    // Opening by file name finds the manager through the file's type, so the type is registered
    // and the manager is put into the plugin manager's pool. The default kit gives the new project
    // its target.
    QVERIFY(TestLib::addMimeTypes(m_dir->filePath("tarn.xml"), {{"text/x-tarn-project", "TARN"}}));
    ExtensionSystem::PluginManager::addObject(env.manager.get());
    KitManager::setDefaultKit(env.kit);
    auto session = std::make_unique<SessionManager>();
    auto tree = std::make_unique<ProjectTree>();

    // Gives null when a link is missing: no project, no active target, or a build configuration of
    // another kind.
    const auto activeConfiguration = [](Project *project) {
        return project && project->activeTarget()
                   ? qobject_cast<TarnBuildConfiguration *>(
                       project->activeTarget()->activeBuildConfiguration())
                   : nullptr;
    };
    const Utils::FileName changed = Utils::FileName::fromString(m_dir->filePath("elsewhere"));
    Project *project = ProjectExplorerPlugin::openProject(file).project();
    TarnBuildConfiguration *bc = activeConfiguration(project);
    QVERIFY(bc);
    // Makes sure that the directory set next differs from the default. Otherwise reopening could
    // pass without anything having been stored.
    QVERIFY(bc->buildDirectory() != changed);
    bc->setBuildDirectory(changed);
    ProjectExplorerPlugin::unloadProject(project);
    QVERIFY(SessionManager::projects().isEmpty());
    // Unloading has to write the settings file beside the project file, as the reopened project
    // can learn the directory from nowhere else.
    QVERIFY(readFile(file + ".user").contains(changed.toString().toUtf8()));

    // The old pointers are dead after the unloading, so both are fetched again.
    project = ProjectExplorerPlugin::openProject(file).project();
    bc = activeConfiguration(project);
    QVERIFY(bc);
    QCOMPARE(bc->buildDirectory(), changed);
    // The stored target is restored, and no second one is set up for the default kit.
    QCOMPARE(project->targets().size(), 1);

    // Projects go first, then the tree and the session that refer to them. The manager leaves the
    // pool last, before the environment destroys it.
    SessionManager::closeAllProjects();
    tree.reset();
    session.reset();
    ExtensionSystem::PluginManager::removeObject(env.manager.get());
}

// The tests create widgets, which need a full QApplication.
QTEST_MAIN(tst_TarnProject)

#include "tst_tarnproject.moc"
