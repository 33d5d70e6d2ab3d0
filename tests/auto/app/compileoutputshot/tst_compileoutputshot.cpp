/*
 * Builds a project that is meant to break, inside a complete program started by the test, and
 * records what the output pane, the issues list and the build settings show. The build reports
 * through signals, so the listeners are connected before it starts and the event loop is spun
 * until it has ended. All results are copied into a BuildLook, which is checked once the program
 * has exited. A kit, a project and a factory exist just for this run and are taken down in reverse
 * order of need.
 */
#include "startup.h"

#include <testlib/buildqueueenvironment.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/ioutputpane.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsettingspropertiespage.h>
#include <projectexplorer/kitmanager.h>
#include <core/outputwindow.h>
#include <projectexplorer/taskhub.h>

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// The defaults contradict the expected results: succeeded starts as true because the build has to
// fail, and the counters start at -1. An early return from lookAtBuild() therefore cannot pass the
// checks.
struct BuildLook
{
    bool commandRegistered = false;
    QStringList toolTips;
    float zoom = -1;
    bool paneShown = false;
    bool issuesShown = false;
    bool succeeded = true;
    QStringList lines;
    int errors = -1;
    int warnings = -1;
    QString errorFile;
    bool panelMade = false;
};

// Serves the fixture's target, so that its build settings show.
class ShotBuildFactory : public IBuildConfigurationFactory
{
public:
    // Kits are turned down with -1, while the overload for targets answers 0 and so takes them.
    // The rest offers nothing: each can... function says false and its partner returns null.
    int priority(const Kit *, const QString &) const override { return -1; }
    int priority(const Target *) const override { return 0; }
    QList<BuildInfo *> availableBuilds(const Target *) const override { return {}; }
    QList<BuildInfo *> availableSetups(const Kit *, const QString &) const override { return {}; }
    BuildConfiguration *create(Target *, const BuildInfo *) const override { return nullptr; }
    bool canRestore(const Target *, const QVariantMap &) const override { return false; }
    BuildConfiguration *restore(Target *, const QVariantMap &) override { return nullptr; }
    bool canClone(const Target *, BuildConfiguration *) const override { return false; }
    BuildConfiguration *clone(Target *, BuildConfiguration *) override { return nullptr; }
};

// Finds the pane by its displayed name among the registered objects, and returns null if there is
// none.
Core::IOutputPane *compileOutputPane()
{
    for (Core::IOutputPane *pane : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        if (pane->displayName() == "Compile Output")
            return pane;
    }
    return nullptr;
}

// Builds the fixture with make and g++ in a project of its own, shows the
// pane and takes its picture, then one of the target's build settings.
BuildLook lookAtBuild(const QString &tree, const QString &shotPath, const QString &panelPath)
{
    // Each early return hands back what was gathered so far.
    BuildLook look;
    look.commandRegistered = Core::ActionManager::command("Vortane.Pane.CompileOutput") != nullptr;
    Core::IOutputPane *pane = compileOutputPane();
    if (!pane)
        return look;
    for (QWidget *widget : pane->toolBarWidgets())
        look.toolTips << widget->toolTip();
    auto view = qobject_cast<Core::OutputWindow *>(pane->outputWidget(nullptr));
    if (!view)
        return look;
    look.zoom = view->fontZoom();

    // Registered with the KitManager, and deregistered at the end after the project that uses it
    // is gone.
    auto kit = new Kit(Core::Id("Shot.Kit"));
    kit->setUnexpandedDisplayName("Shot Kit");
    DeviceTypeKitInformation::setDeviceTypeId(kit, "Desktop");
    KitManager::registerKit(kit);
    TestLib::useCompiler(kit, "/usr/bin/g++");
    // Absolute, because the files named in the issues are compared with this exact string.
    const QString badFile = tree + "/sub/bad.cpp";
    auto project = std::make_unique<TestLib::BuildProject>(
        "Fixture", kit, QStringList{tree + "/Makefile", badFile});
    TestLib::addProcessStep(project->stepList, "make", QString(), tree);

    QList<Task> tasks;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, qApp,
                     [&tasks](const Task &task) { tasks << task; });
    // Connected before the build starts; a build that ends quickly could otherwise be over unseen,
    // and the wait below would time out.
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    Core::ICore::mainWindow()->resize(1000, 900);
    pane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);
    if (!BuildManager::buildList(project->stepList, "Build"))
        return look;
    // Two waits, since the end of the queue and the closing line in the pane need not come at the
    // same moment. The text is the sign that the output is complete.
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000)
        || !QTest::qWaitFor([&] { return view->toPlainText().contains("Elapsed time: "); })) {
        return look;
    }
    QTest::qWait(200);

    // The first argument of the first recorded signal tells whether the build succeeded.
    look.succeeded = finished.at(0).at(0).toBool();
    // A failed build with issues brings up the Issues pane in its place.
    for (Core::IOutputPane *other : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        // Has to be looked at before the popup below, which puts this pane back in front. Both
        // halves count: the output is hidden and the issues are visible.
        if (other->displayName() == "Issues")
            look.issuesShown = !view->isVisible() && other->outputWidget(nullptr)->isVisible();
    }
    pane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);
    QTest::qWait(100);
    look.paneShown = view->isVisible();
    look.lines = view->toPlainText().split('\n');
    // From here on the counters are real: 0 means that no issue was found, -1 that this point was
    // not reached.
    look.errors = look.warnings = 0;
    for (const Task &task : qAsConst(tasks)) {
        // Leaves out issues without this file, such as one about make itself, so that the counts
        // cover the compiler's messages on bad.cpp.
        if (task.file.toString() != badFile)
            continue;
        if (task.type == Task::Error) {
            ++look.errors;
            look.errorFile = task.file.toString();
        } else if (task.type == Task::Warning) {
            ++look.warnings;
        }
    }
    view->grab().save(shotPath);

    {
        ShotBuildFactory factory;
        // Registered before the panel is built, so that the panel can find a factory for the
        // target. The block also limits both lifetimes: the panel is destroyed before the factory,
        // being declared after it.
        ExtensionSystem::PluginManager::addObject(&factory);
        Internal::BuildSettingsWidget panel(project->target);
        panel.resize(700, 500);
        panel.show();
        QTest::qWait(100);
        look.panelMade = panel.grab().save(panelPath);
        ExtensionSystem::PluginManager::removeObject(&factory);
    }
    // The project goes before its kit, which it refers to.
    project.reset();
    KitManager::deregisterKit(kit);
    return look;
}

} // namespace

// Starts the whole program in this process, builds the broken fixture and
// looks at "Compile Output".
class tst_CompileOutputShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void testCompileOutput();

private:
    QTemporaryDir m_root;
};

void tst_CompileOutputShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CompileOutputShot::testCompileOutput()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/make"), "make");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // Symbolic links are resolved so that paths in the compiler's output equal those built from
    // this string.
    const QString tree = QFileInfo(m_root.path()).canonicalFilePath() + "/build-errors";
    // Works on a copy, which keeps the files made by the build out of the test's data folder.
    QVERIFY(TestLib::copyFolder(DATA_DIR "/build-errors", tree));
    const QString settingsPath = m_root.filePath("settings");
    // Written before the start, so the zoom of 1.0 checked below is read from the settings and
    // does not rest on a default.
    QVERIFY(TestLib::writeUserSettings(settingsPath, {{"ProjectExplorer/CompileOutput/Zoom", 1.0}}));
    const QString shotPath = m_root.filePath("compileoutput.png");
    const QString panelPath = m_root.filePath("buildsettings.png");

    BuildLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_compileoutputshot", {"-settingspath", settingsPath}, [&] {
            // The work waits for the main window to open plus 200 ms. The references held by these
            // nested callbacks stay valid because the run ends before this function does.
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    look = lookAtBuild(tree, shotPath, panelPath);
                    QCoreApplication::exit(0);
                });
            });
            // A run that gets stuck ends after 60 seconds with code 2, which the check for 0 turns
            // into a failure.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Compile Output picture:" << shotPath;
    qInfo().noquote() << "Build settings picture:" << panelPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.commandRegistered);
    QCOMPARE(look.toolTips, QStringList({"Cancel Build", "Increase Font Size", "Decrease Font Size"}));
    QCOMPARE(look.zoom, 1.0f);
    QVERIFY(look.issuesShown);
    QVERIFY(look.paneShown);
    QVERIFY(!look.succeeded);
    const QString text = look.lines.join('\n');
    // Compares the end of the line only, so text in front of it does not matter. value(0) gives an
    // empty string when there are no lines.
    QVERIFY2(look.lines.value(0).endsWith("Running steps for project Fixture..."), qPrintable(text));
    QVERIFY2(text.contains("bad.cpp:9:12: error: "), qPrintable(text));
    QVERIFY2(text.contains("The process \"/usr/bin/make\" exited with code 2."), qPrintable(text));
    // The fixture yields exactly one error and one warning in bad.cpp; an issue reported twice
    // would show up here as a count of 2.
    QCOMPARE(look.errors, 1);
    QCOMPARE(look.warnings, 1);
    QVERIFY(QFileInfo::exists(shotPath));
    QVERIFY(look.panelMade);
}

QTEST_APPLESS_MAIN(tst_CompileOutputShot)

#include "tst_compileoutputshot.moc"
