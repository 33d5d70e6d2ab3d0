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

#include <tarntools/tarnjobs.h>

#include <QDateTime>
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
    project->delayParsing();
    QTest::qWait(600);
    project->delayParsing();
    const qint64 second = timer.elapsed();
    QVERIFY(done.wait(3000));
    QVERIFY2(timer.elapsed() - second >= 950, qPrintable(QString::number(timer.elapsed() - second)));
    QTest::qWait(1300);
    QCOMPARE(started.count(), 1);
    QCOMPARE(done.count(), 1);
}

void tst_TarnProject::parseOutcome_data()
{
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("issue");
    const QByteArray good = "let hello! : Executable { .sources += ./m.cpp }\n";
    QTest::newRow("parsed") << good << "/usr/bin/g++" << true << QString();
    QTest::newRow("syntax-error") << QByteArray("let hello! : Executable {\n") << "/usr/bin/g++"
                                  << false << "*";
    // An issue is plain text: the kit's name stands as it is.
    QTest::newRow("no-tool-chain") << good << QString() << false
                                   << "The kit \"Desk & <b>top</b>\" has no compiler.";
}

// Every parse, whatever its end, leaves the parsing state and announces
// itself in order, with the build-system issues of the parse alone.
void tst_TarnProject::parseOutcome()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QString, compiler);
    QFETCH(bool, success);
    QFETCH(QString, issue);
    if (!compiler.isEmpty())
        VORTANE_REQUIRE_TOOL(QFileInfo::exists(compiler), "g++");
    QVERIFY(writeFile(m_dir->filePath("app/TARN"), tarn));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"), compiler);
    env.kit->setUnexpandedDisplayName("Desk & <b>top</b>");
    TarnProject *project = env.open(m_dir->filePath("app/TARN"));
    QVERIFY(project);
    QStringList order;
    connect(project, &TarnProject::projectParsingStarted, this, [&] {
        order << "started";
        QVERIFY(project->isParsing());
    });
    connect(project, &TarnProject::projectParsingDone, this,
            [&](bool ok) { order << QString("done %1").arg(ok); });
    QList<Task> tasks;
    connect(TaskHub::instance(), &TaskHub::taskAdded, this, [&](const Task &t) { tasks << t; });
    TaskHub::addTask(Task(Task::Error, "stale", Utils::FileName(), -1,
                          ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
    QSignalSpy cleared(TaskHub::instance(), &TaskHub::tasksCleared);
    tasks.clear();

    for (int round = 0; round < 2; ++round) {
        order.clear();
        tasks.clear();
        QCOMPARE(project->parseActiveBuildConfiguration(), success);
        QCOMPARE(order, QStringList({"started", QString("done %1").arg(success)}));
        QVERIFY(!project->isParsing());
        QCOMPARE(project->hasRootModule(), success);
        QCOMPARE(cleared.count(), round + 1);
        if (issue.isEmpty()) {
            QVERIFY2(tasks.isEmpty(), qPrintable(tasks.value(0).description));
            continue;
        }
        QVERIFY(!tasks.isEmpty());
        if (issue != "*") {
            QCOMPARE(tasks.size(), 1);
            QCOMPARE(tasks.first().description, issue);
            QVERIFY(tasks.first().file.isEmpty());
            QCOMPARE(tasks.first().line, -1);
        }
        for (const Task &task : qAsConst(tasks)) {
            QCOMPARE(task.type, Task::Error);
            QCOMPARE(task.category, Core::Id("Task.Category.Buildsystem"));
        }
    }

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
    Core::ICore core(nullptr);
    Utils::setGlobalTheme(new Utils::Theme("test"));
    auto progress = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    progress->init();
    TarnProject *project = env.open(m_dir->filePath("app/TARN"));
    QVERIFY(project);
    QSignalSpy started(progress.get(), &Core::ProgressManager::taskStarted);
    QStringList seen;
    connect(project, &TarnProject::projectParsingStarted, this, [&] {
        for (Core::FutureProgress *task : progress->taskList())
            seen << task->title() + '|' + task->type().toString();
        seen << QString::number(progress->runningTaskCount());
    });
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(seen, QStringList({"Reading Project \"app\"|Tarn.TarnEvaluate", "1"}));
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().value<Core::Id>(), Core::Id("Tarn.TarnEvaluate"));
    QTRY_COMPARE(progress->runningTaskCount(), 0);

    project->invalidate();
    QTRY_COMPARE(progress->runningTaskCount(), 1);
    env.project.reset();
    QTRY_COMPARE(progress->runningTaskCount(), 0);
    progress.reset();
    Utils::setGlobalTheme(nullptr);
}

void tst_TarnProject::buildProducts_data()
{
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("compiles");
    QTest::newRow("everything") << QStringList() << QString() << 7;
    QTest::newRow("one-program") << QStringList({"two"}) << QString() << 6;
    QTest::newRow("library") << QStringList({"core.stat"}) << QString() << 3;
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
    QCOMPARE(done.count(), 1);
    QVERIFY(project->lastParseSucceeded());
    QCOMPARE(message, error);
    QCOMPARE(bool(job), compiles >= 0);
    if (job) {
        const QList<tarn::Builder::Operation> ops = job->operations();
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
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    QVERIFY(env.configuration());
    QVariantMap config = env.configuration()->tarnConfiguration();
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
    QVERIFY(!job);
    QCOMPARE(message, QString("Cannot build: Selected products do not exist anymore."));
}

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
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TarnProject *project = env.open(root + "/TARN");
    QVERIFY(project);
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN"}));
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
    QVERIFY(writeFile(root + "/net/TARN", "let net* : Library {\n"));
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(!project->hasRootModule());
    QCOMPARE(watchedFiles(project, root), QStringList({"TARN", "net/TARN"}));
    QVERIFY(project->files(Project::AllFiles).isEmpty());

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
    QStringList whileParsing{"not asked"};
    connect(project, &TarnProject::projectParsingStarted, this,
            [&] { whileParsing = project->files(Project::AllFiles); });
    QVERIFY(project->parseActiveBuildConfiguration());
    QVERIFY(whileParsing.isEmpty());
    QStringList files;
    for (const QString &file : project->files(Project::AllFiles))
        files << file.mid(root.size() + 1);
    files.sort();
    QCOMPARE(files, QStringList({"TARN", "main.cpp", "net/TARN", "net/n.cpp", "src/a.cpp",
                                 "src/a.h"}));
}

void tst_TarnProject::profileForKit()
{
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    QCOMPARE(env.manager->profileForKit(nullptr), QString());
    QCOMPARE(env.manager->profileForKit(env.kit), env.kit->id().toString());
    QCOMPARE(env.manager->profileForKit(env.kit), env.kit->id().toString());
    QCOMPARE(env.manager->mimeType(), QString("text/x-tarn-project"));
    QCOMPARE(env.manager->objectName(), QString("TarnProjectManager"));
    QCOMPARE(TarnManager::instance(), env.manager.get());
}

void tst_TarnProject::logLevel_data()
{
    QTest::addColumn<QByteArray>("value"); // null: unset
    QTest::addColumn<int>("level");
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
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                                    QFileDevice::FileModificationTime));
    }
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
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

    QSignalSpy done(project, &TarnProject::projectParsingDone);
    if (change == "touch")
        QVERIFY(QProcess::execute("touch", {file}) == 0);
    else if (change == "chmod")
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    else
        QVERIFY(QFile::remove(file));
    if (parses)
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), parses, 10000);
    // Nothing else follows, however long the change's reports keep coming.
    QTest::qWait(2500);
    QCOMPARE(done.count(), parses);
    env.project.reset();
    Core::DocumentModel::destroy();
}

void tst_TarnProject::buildDirectorySurvivesReopening()
{
    const QString file = m_dir->filePath("app/TARN");
    QVERIFY(writeFile(file, "let hello! : Executable { .sources += ./m.cpp }\n"));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    QVERIFY(TestLib::addMimeTypes(m_dir->filePath("tarn.xml"), {{"text/x-tarn-project", "TARN"}}));
    ExtensionSystem::PluginManager::addObject(env.manager.get());
    KitManager::setDefaultKit(env.kit);
    auto session = std::make_unique<SessionManager>();
    auto tree = std::make_unique<ProjectTree>();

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
    QVERIFY(bc->buildDirectory() != changed);
    bc->setBuildDirectory(changed);
    ProjectExplorerPlugin::unloadProject(project);
    QVERIFY(SessionManager::projects().isEmpty());
    QVERIFY(readFile(file + ".user").contains(changed.toString().toUtf8()));

    project = ProjectExplorerPlugin::openProject(file).project();
    bc = activeConfiguration(project);
    QVERIFY(bc);
    QCOMPARE(bc->buildDirectory(), changed);
    QCOMPARE(project->targets().size(), 1);

    SessionManager::closeAllProjects();
    tree.reset();
    session.reset();
    ExtensionSystem::PluginManager::removeObject(env.manager.get());
}

QTEST_MAIN(tst_TarnProject)

#include "tst_tarnproject.moc"
