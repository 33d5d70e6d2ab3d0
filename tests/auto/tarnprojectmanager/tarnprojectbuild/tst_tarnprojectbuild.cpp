/*
 * Builds a fixture project inside the running program, breaks one source and builds again, then
 * cleans, and checks what these runs showed. The work has two halves: lookAtBuilds runs from a
 * timer inside the event loop and only records results in a Look, and the test function compares
 * them after the program has ended. Both builds and the clean go through runList, which reads its
 * text from the Compile Output pane. Their order matters, since the broken build starts from the
 * outputs of the first and the clean has to remove what both left.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <core/ioutputpane.h>
#include <core/outputwindow.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::readFile;
using TarnProjectTest::writeFile;

namespace {

// The defaults describe a run that never started. If the output pane is not found or the list is
// not queued, they stay as they are and lines is empty, so a test should check queued and finished
// before it reads the rest.
struct BuildRun
{
    bool queued = false;
    bool finished = false;
    bool success = false;
    QStringList lines;
    QList<Task> tasks;
};

// What one build, a broken build and a clean of the fixture showed.
struct Look
{
    QString openError;
    bool parsed = false;
    QString parseErrors;
    QString buildDirectory;
    BuildRun build;
    // The result of maxOverlap on the wrappers' log of the first build. It is read before the
    // broken build adds to that log.
    int overlap = 0;
    QByteArray programOutput;
    BuildRun broken;
    BuildRun clean;
    QStringList leftOver;
    QVariantMap stepMap;
    QVariantMap restoredStepMap;
    bool shotSaved = false;
};

// Finds the pane by its display name among the registered objects and returns null when none has
// that name. runList turns the null into a run that was not queued.
Core::IOutputPane *compileOutputPane()
{
    for (Core::IOutputPane *pane : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        if (pane->displayName() == "Compile Output")
            return pane;
    }
    return nullptr;
}

// Queues one step list and waits in a nested event loop until the queue has finished and its
// closing text is in the pane. Tasks are collected from the hub's signal during the run, while the
// lines are a copy of the pane's text at the end.
BuildRun runList(BuildStepList *list, const QString &name)
{
    BuildRun run;
    Core::IOutputPane *pane = compileOutputPane();
    auto view = pane ? qobject_cast<Core::OutputWindow *>(pane->outputWidget(nullptr)) : nullptr;
    if (!view)
        return run;
    // Limits the connection below to this call. The lambda holds a reference to run, so a
    // connection that outlived the function would write to a dead object at the next task.
    QObject context;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, &context,
                     [&run](const Task &task) { run.tasks << task; });
    // The spy has to exist before the list is queued, or a queue that ends at once would go unseen
    // and the wait below would last its full four minutes.
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    run.queued = BuildManager::buildList(list, name);
    if (!run.queued)
        return run;
    // Two waits, because the signal and the pane's text need not arrive together. The second uses
    // the default limit of five seconds; if the text does not show up by then, finished stays
    // false although the queue has ended.
    run.finished = QTest::qWaitFor([&] { return !finished.isEmpty(); }, 240000)
                   && QTest::qWaitFor([&] { return view->toPlainText().contains("Elapsed time: "); });
    if (run.finished)
        run.success = finished.at(0).at(0).toBool();
    run.lines = view->toPlainText().split('\n');
    return run;
}

// Results are returned rather than checked here because QVERIFY and QCOMPARE leave a function with
// a plain return, which does not fit one that returns a Look. An early exit sets openError or
// leaves it at the project's message, and the later fields keep their defaults.
Look lookAtBuilds(const QString &root, const QString &shotPath)
{
    Look look;
    const QString src = root + "/src";
    const QString log = root + "/tools.log";

    auto kit = new Kit(Core::Id("Tarn.Test.Kit"));
    kit->setUnexpandedDisplayName("Tarn Kit");
    DeviceTypeKitInformation::setDeviceTypeId(kit, "Desktop");
    KitManager::registerKit(kit);
    TarnProjectTest::useGcc(kit, root + "/wrap/g++");
    KitManager::setDefaultKit(kit);

    const ProjectExplorerPlugin::OpenProjectResult opened
        = ProjectExplorerPlugin::openProject(src + "/TARN");
    auto project = qobject_cast<TarnProject *>(opened.project());
    if (!project) {
        look.openError = opened.errorMessage();
        return look;
    }
    auto bc = qobject_cast<TarnBuildConfiguration *>(
        project->activeTarget() ? project->activeTarget()->activeBuildConfiguration() : nullptr);
    if (!bc || !bc->tarnStep()) {
        look.openError = "no Tarn build configuration";
        return look;
    }
    look.buildDirectory = bc->buildDirectory().toString();
    // The same 4 is expected under Tarn.MaxJobs in the saved step map at the end of the test, so
    // the two numbers change together.
    bc->tarnStep()->setMaxJobs(4);
    look.parsed = project->parseActiveBuildConfiguration();
    look.parseErrors = tarn::formatMessages(project->tarnProject().getErrors());

    Core::IOutputPane *pane = compileOutputPane();
    Core::ICore::mainWindow()->resize(1100, 800);
    pane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);

    // Starts the log afresh, so that the overlap measured below comes from this build alone.
    QFile::remove(log);
    look.build = runList(bc->stepList("ProjectExplorer.BuildSteps.Build"), "Build");
    look.overlap = TarnProjectTest::maxOverlap(log);
    for (const tarn::Product &program : project->tarnProject().getProducts(1, true)) {
        if (program.getName() == "one")
            look.programOutput = TarnBackendTest::runProcess(src, program.getRunFile(true), {}).out;
    }
    if (auto view = pane->outputWidget(nullptr))
        look.shotSaved = view->grab().save(shotPath);

    // A compile error in a library source; everything else stays up to date.
    // Equal seconds count as up to date, so the outputs go back in time.
    QDirIterator outputs(look.buildDirectory, QDir::Files, QDirIterator::Subdirectories);
    while (outputs.hasNext()) {
        QFile file(outputs.next());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTime().addSecs(-100), QFileDevice::FileModificationTime);
    }
    writeFile(src + "/core/s2.cpp", "#include \"shared.h\"\nint s2(void) {\n  return nothing;\n}\n");
    look.broken = runList(bc->stepList("ProjectExplorer.BuildSteps.Build"), "Build");

    look.clean = runList(bc->stepList("ProjectExplorer.BuildSteps.Clean"), "Clean");
    QDirIterator it(look.buildDirectory, QDir::Files, QDirIterator::Subdirectories);
    // Only objects, libraries and the two programs count as left over. Other files in the build
    // directory may survive the clean without failing the test.
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(".o") || file.endsWith(".a") || file.endsWith(".so")
            || file.endsWith("/one") || file.endsWith("/two")) {
            look.leftOver << file;
        }
    }

    // Saves the step, builds a second one from the saved map and saves that too. Equal maps then
    // show that the settings survive a round trip, including the job count set above.
    look.stepMap = bc->tarnStep()->toMap();
    TarnBuildStepFactory factory;
    std::unique_ptr<BuildStep> restored(
        factory.restore(bc->stepList("ProjectExplorer.BuildSteps.Build"), look.stepMap));
    if (restored)
        look.restoredStepMap = restored->toMap();
    restored.reset(); // a child of the step list, which goes with the project

    SessionManager::removeProject(project);
    return look;
}

} // namespace

// The fixture built in the whole program through the build manager, with
// the kit's g++ behind logging wrappers and four parallel jobs.
class tst_TarnProjectBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildThroughBuildManager();

private:
    QTemporaryDir m_root;
};

void tst_TarnProjectBuild::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_TarnProjectBuild::buildThroughBuildManager()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/ar"), "ar");
    // Links in the temporary path are resolved because the file of the error task is later
    // compared with this root as text.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath();
    QVERIFY(TarnProjectTest::writeFullProject(root + "/src"));
    QVERIFY(TarnProjectTest::writeWrappers(root + "/wrap", root + "/tools.log"));
    const QString shotPath = m_root.filePath("tarnprojectbuild.png");

    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_tarnprojectbuild", {"-settingspath", m_root.filePath("settings")}, [&] {
            // The timer lets the emission of coreOpened return before the builds start, since
            // lookAtBuilds runs event loops of its own. The lambdas capture look and the paths by
            // reference, which works because runVortaneWith returns the exit code only after the
            // program is done.
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(100, qApp, [&] {
                    look = lookAtBuilds(root, shotPath);
                    QCoreApplication::exit(0);
                });
            });
            // Ends the event loop with code 2 if the program never reports that it is open, so the
            // test does not hang.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    qInfo().noquote() << "Compile Output picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.openError.isEmpty(), qPrintable(look.openError));
    QVERIFY2(look.parsed, qPrintable(look.parseErrors));

    const QString text = look.build.lines.join('\n');
    QVERIFY(look.build.queued);
    QVERIFY(look.build.finished);
    QVERIFY2(look.build.success, qPrintable(text));
    QVERIFY2(look.build.lines.filter(QRegularExpression("^    # running ")).size() == 4,
             qPrintable(text));
    // Matches lines with exactly four spaces of indent that contain a compile command, which
    // leaves out archive and link commands without " -c -o ".
    const QStringList compiles = look.build.lines.filter(QRegularExpression("^    \\S.* -c -o "));
    QVERIFY2(compiles.size() == 7, qPrintable(text));
    // Two tools running at the same time are enough to show that work was parallel. Four jobs are
    // allowed, but reaching four would depend on timing.
    QVERIFY2(look.overlap >= 2, qPrintable(readFile(root + "/tools.log")));
    QCOMPARE(look.programOutput, QByteArray("36\n"));
    QVERIFY(look.shotSaved);

    // The error arrives with the source's absolute path and its line.
    QVERIFY(look.broken.finished);
    QVERIFY(!look.broken.success);
    // Takes the first task of type Error, so warnings that arrive earlier do not matter. The check
    // against cend has to come before the iterator is used.
    const auto error = std::find_if(look.broken.tasks.cbegin(), look.broken.tasks.cend(),
                                    [](const Task &task) { return task.type == Task::Error; });
    QVERIFY2(error != look.broken.tasks.cend(), qPrintable(look.broken.lines.join('\n')));
    QCOMPARE(error->file.toString(), root + "/src/core/s2.cpp");
    QCOMPARE(error->line, 3);
    QVERIFY2(look.broken.lines.join('\n').contains("error:"), qPrintable(look.broken.lines.join('\n')));

    QVERIFY(look.clean.finished);
    QVERIFY2(look.clean.success, qPrintable(look.clean.lines.join('\n')));
    QVERIFY2(look.leftOver.isEmpty(), qPrintable(look.leftOver.join('\n')));

    QCOMPARE(look.restoredStepMap, look.stepMap);
    QCOMPARE(look.stepMap.value("Tarn.MaxJobs").toInt(), 4);
}

// No application object is made here, because the test starts the whole program itself through
// runVortaneWith.
QTEST_APPLESS_MAIN(tst_TarnProjectBuild)

#include "tst_tarnprojectbuild.moc"
