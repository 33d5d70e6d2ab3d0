/*
 * Runs the program once, leads it through a fixed chain of situations and records how its commands
 * and menus look in each. initTestCase() does the whole walk; takeSnapshot() copies the states
 * into the global snapshots table, and states() compares them after the program has ended. The
 * situation text is the only link between the two halves, so a row in states_data() must spell it
 * exactly as the walk does. The walk builds on itself: projects, dependencies, settings and the
 * current node left by one step are the starting point of the next. It asserts nothing on its own,
 * and a step that fails shows up as a situation that was not recorded.
 */
#include "startup.h"

#include <testlib/buildfixture.h>
#include <testlib/fakerunconfiguration.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/deployconfiguration.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/processstep.h>
#include <projectexplorer/projectexploreractions.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectexplorersettings.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/recentprojects.h>
#include <projectexplorer/sessionmanager.h>

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Holds plain copies instead of pointers to actions, because the comparison takes place when the
// program and its actions are gone. takeSnapshot() fills it by position, so the order of the
// fields matters; fields left out at the end keep their defaults.
struct Look
{
    bool enabled = false;
    bool visible = false;
    QString text;
    QString toolTip;
    QString data; // the display name of the run configuration it names
    bool hasData = false; // names some object, without looking at it
};

// Per situation: the commands by id, and the submenus as "menu:<id>" with
// their entries joined by '|' as the text ("-" for a separator, "*" before a
// checked one).
using Snapshot = QHash<QString, Look>;
// Keyed by situation. Taking the same situation twice replaces the earlier snapshot, so each text
// in the walk should be used for one moment only.
QHash<QString, Snapshot> snapshots;
// The run configurations a run was asked for, by display name.
QStringList askedToRun;

// Only commands named here are recorded; a row in states_data() about any other id fails with "not
// found".
const char *const commandIds[] = {
    "ProjectExplorer.NewProject", "ProjectExplorer.Unload", "ProjectExplorer.UnloadCM",
    "ProjectExplorer.ClearSession", "ProjectExplorer.Build", "ProjectExplorer.Rebuild",
    "ProjectExplorer.Clean", "ProjectExplorer.BuildCM", "ProjectExplorer.RebuildCM",
    "ProjectExplorer.CleanCM", "ProjectExplorer.BuildDependenciesCM",
    "ProjectExplorer.BuildProjectOnly", "ProjectExplorer.BuildSession",
    "ProjectExplorer.CancelBuild", "ProjectExplorer.SetStartup", "ProjectExplorer.Deploy",
    "ProjectExplorer.DeployProjectOnly", "ProjectExplorer.DeploySession",
    "ProjectExplorer.Run", "ProjectExplorer.RunWithoutDeploy", "ProjectExplorer.SelectTarget",
    "ProjectExplorer.SelectTargetQuick", "ProjectExplorer.RemoveFile",
    "ProjectExplorer.DeleteFile", "ProjectExplorer.RenameFile", "ProjectExplorer.RunContextMenu",
    "ProjectExplorer.AddNewFile", "ProjectExplorer.AddNewSubproject",
    "ProjectExplorer.RemoveProject", "ProjectExplorer.AddExistingFiles",
    "ProjectExplorer.AddExistingDirectory", "ProjectExplorer.ShowInGraphicalShell",
    "ProjectExplorer.OpenTerminalHere", "ProjectExplorer.SearchOnFileSystem"};

const char *const menuIds[] = {"ProjectExplorer.Menu.Unload", "ProjectExplorer.Menu.Recent",
                               "ProjectExplorer.Menu.Session", "Project.RunMenu",
                               "Project.Menu.File.OpenWith"};

// `readData` false: the object an action names may be gone, so it is not read.
void takeSnapshot(const QString &situation, bool readData = true)
{
    // The File menu's submenus are filled as it opens.
    if (Core::ActionContainer *file = Core::ActionManager::actionContainer("Vortane.Menu.File"))
        emit file->menu()->aboutToShow();
    Snapshot snapshot;
    for (const char *id : commandIds) {
        // An id without an action is left out of the snapshot rather than recorded as disabled, so
        // a command that disappears cannot pass for one that is merely off.
        QAction *action = Internal::projectExplorerAction(id);
        if (!action)
            continue;
        QObject *named = action->data().value<QObject *>();
        // qobject_cast looks into the object and thus needs one that still exists, while hasData
        // below only needs to know whether the pointer is null. An action naming something other
        // than a run configuration gives empty data with hasData true.
        auto rc = readData ? qobject_cast<RunConfiguration *>(named) : nullptr;
        snapshot.insert(id, {action->isEnabled(), action->isVisible(), action->text(),
                             action->toolTip(), rc ? rc->displayName() : QString(),
                             named != nullptr});
    }
    // What the mode bar's button shows.
    if (Core::Command *command = Core::ActionManager::command("ProjectExplorer.Build")) {
        // The command's own action stands in for the one read above and can differ from it: its
        // tool tip also carries the shortcut. The "proxy:" prefix keeps both under separate keys.
        const QAction *proxy = command->action();
        snapshot.insert("proxy:ProjectExplorer.Build", {proxy->isEnabled(), proxy->isVisible(),
                                                        proxy->text(), proxy->toolTip()});
    }
    for (const char *id : menuIds) {
        Core::ActionContainer *container = Core::ActionManager::actionContainer(id);
        if (!container)
            continue;
        QStringList entries;
        for (const QAction *entry : container->menu()->actions()) {
            // A menu holding a checked "default" and an unchecked "R&&D" becomes "*default|R&&D".
            // The text is taken raw, with mnemonic ampersands still doubled.
            const QString mark = entry->isChecked() ? QString("*") : QString();
            entries << (entry->isSeparator() ? QString("-") : mark + entry->text());
        }
        QMenu *menu = container->menu();
        // Visibility is read from the menu's action, which decides whether the submenu appears in
        // its parent. The menu widget itself is visible only while it is open.
        snapshot.insert(QString("menu:") + id, {menu->isEnabled(), menu->menuAction()->isVisible(),
                                                entries.join('|'), QString()});
    }
    // Every opening of the File menu refills the sessions menu; what the
    // earlier fillings made must not pile up.
    if (Core::ActionContainer *sessions
            = Core::ActionManager::actionContainer("ProjectExplorer.Menu.Session")) {
        // Counts the action groups living under the menu. The number is stored as text so that it
        // can be compared through the same "text" property as everything else.
        const int groups = sessions->menu()->findChildren<QActionGroup *>().size();
        snapshot.insert("groups:ProjectExplorer.Menu.Session",
                        {true, true, QString::number(groups), QString()});
    }
    snapshots.insert(situation, snapshot);
}

bool waitFor(const std::function<bool()> &condition)
{
    // Keeps the event loop running for up to ten seconds and returns false on timeout instead of
    // failing, so it is up to the caller whether the walk goes on.
    return QTest::qWaitFor(condition, 10000);
}

// Which of removing and erasing each file offers, by its name.
class MatrixFolder : public FolderNode
{
public:
    using FolderNode::FolderNode;

    // The prefix of the file name decides: "remove" gives removing, "erase" gives erasing and
    // renaming, "both" gives all three, and "neither" matches nothing and gives an empty list.
    QList<ProjectAction> supportedActions(Node *node) const override
    {
        const QString name = node->path().fileName();
        QList<ProjectAction> actions;
        if (name.startsWith("remove") || name.startsWith("both"))
            actions << RemoveFile;
        if (name.startsWith("erase") || name.startsWith("both"))
            actions << EraseFile << Rename;
        // Both actions are offered together with the hiding flags, so a command that is invisible
        // for this file is invisible because of the flags and not for lack of support.
        if (name.startsWith("hidden"))
            actions << RemoveFile << EraseFile << HideFileActions << HidePathActions;
        return actions;
    }
};

// Offers adding and removing, and runs what it is given.
class SubProjectNode : public ProjectNode
{
public:
    SubProjectNode(const QString &path, const QList<RunConfiguration *> &runConfigurations)
        : ProjectNode(Utils::FileName::fromString(path)), m_runConfigurations(runConfigurations)
    {}
    QList<ProjectAction> supportedActions(Node *) const override
    {
        QList<ProjectAction> actions = {AddNewFile, AddSubProject, RemoveSubProject,
                                        AddExistingFile, AddExistingDirectory};
        // Adding and removing remain in the list, so here too it is the flag alone that hides the
        // folder commands.
        if (path().fileName().startsWith("hidden"))
            actions << HideFolderActions;
        return actions;
    }
    // Hands out the pointers exactly as they were given. The list does not follow later deletions,
    // so once a configuration is deleted its entry may no longer be dereferenced.
    QList<RunConfiguration *> runConfigurations() const override { return m_runConfigurations; }

private:
    QList<RunConfiguration *> m_runConfigurations;
};

// Notes what it is asked to run and runs nothing.
class RecordingFactory : public IRunControlFactory
{
public:
    // Being asked is what gets noted, and the refusal keeps a run from starting. The method is
    // const, which is one reason the record lives in a global instead of a member.
    bool canRun(RunConfiguration *runConfiguration, Core::Id) const override
    {
        askedToRun << runConfiguration->displayName();
        return false;
    }
    RunControl *create(RunConfiguration *, Core::Id, QString *) override { return nullptr; }
};

void closeNewItemDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The dialog's class is matched by its name as text, so its internal header is not needed.
        // It is deleted outright, which closes it without any choice being made in it.
        if (widget->inherits("Core::Internal::NewDialog"))
            delete widget;
    }
}

// Opens the file in an editor, which makes its node the tree's current one.
bool makeCurrent(Node *node)
{
    // Creates the file, or empties it if it exists, because the editor needs something on disk to
    // open. The temporary QFile closes it again at the end of the statement.
    QFile(node->path().toString()).open(QIODevice::WriteOnly);
    Core::EditorManager::openEditor(node->path().toString());
    // The tree may follow the editor with a delay, hence the wait. On timeout the caller gets
    // false and skips its snapshot, and the rows for that situation then fail.
    return waitFor([node] { return ProjectTree::currentNode() == node; });
}

// Until the walk allows building again.
bool buildAllowed = false;

// Reads a global flag, and changing that flag notifies nobody. Whoever flips buildAllowed must
// also emit enabledChanged() on the configuration, after the change, for the commands to follow.
class DisabledBuildConfiguration : public TestLib::FakeBuildConfiguration
{
public:
    using FakeBuildConfiguration::FakeBuildConfiguration;
    bool isEnabled() const override { return buildAllowed; }
    QString disabledReason() const override { return "No compiler."; }
};

// A project in the folder with a target on the kit whose build list runs
// `command`; the session owns it once added.
TestLib::FakeProject *makeProject(const QString &name, const QString &folder, Kit *kit,
                                  const QString &command, const QString &arguments = QString(),
                                  bool buildEnabled = true)
{
    auto project = new TestLib::FakeProject(name, {}, folder + '/' + name + ".pro");
    auto target = new Target(project, kit);
    BuildConfiguration *bc = buildEnabled
            ? new TestLib::FakeBuildConfiguration(target, Core::Id("Test.BuildConfiguration"))
            : new DisabledBuildConfiguration(target, Core::Id("Test.BuildConfiguration"));
    // The walk later fetches this through activeBuildConfiguration() without ever setting it, so
    // it relies on the first configuration added becoming the active one.
    target->addBuildConfiguration(bc);
    auto step = new Internal::ProcessStep(bc->stepList("ProjectExplorer.BuildSteps.Build"));
    step->setCommand(command);
    step->setArguments(arguments);
    step->setWorkingDirectory(folder);
    bc->stepList("ProjectExplorer.BuildSteps.Build")->insertStep(0, step);
    // The target joins the project last, when its build configuration and step are already in
    // place, so that anything reacting to the new target finds it complete.
    project->addTarget(target);
    return project;
}

void addDeployStep(Project *project, const QString &folder)
{
    // Needs a project that already has an active target, as those from makeProject() do. Before
    // this call the Deploy command is expected to be disabled for lack of steps.
    Target *target = project->activeTarget();
    auto dc = new DefaultDeployConfiguration(target, Core::Id("Test.DeployConfiguration"));
    auto step = new Internal::ProcessStep(dc->stepList());
    step->setCommand("true");
    step->setWorkingDirectory(folder);
    dc->stepList()->insertStep(0, step);
    target->addDeployConfiguration(dc);
}

// Opens A, then B (A depends on B), builds A, opens the new-item dialog, and
// ends with a project whose build is disabled as the startup project.
void walkProjects(const QString &folder, Kit *kit)
{
    // Sleeping for 30 seconds keeps the build running long enough for the "building" snapshot; the
    // walk cancels it instead of waiting for it to end.
    TestLib::FakeProject *a = makeProject("A", folder, kit, "sleep", "30");
    SessionManager::addProject(a);
    SessionManager::setStartupProject(a);
    takeSnapshot("one project");

    TestLib::FakeProject *b = makeProject("B", folder, kit, "true");
    SessionManager::addProject(b);
    // A depends on B, but B on nothing. With B as startup project the context menu's build
    // commands are expected to be hidden, and with A they appear, so the startup project has to be
    // switched between the snapshots.
    SessionManager::addDependency(a, b);
    SessionManager::setStartupProject(b);
    takeSnapshot("two projects, B has no dependencies");
    SessionManager::setStartupProject(a);
    takeSnapshot("two projects, A depends on B");

    // Connected before the build starts, so that the finishing signal is caught even if the build
    // ends early.
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    // Building this one list directly leaves B out of it, although A depends on B.
    BuildStepList *list = a->activeTarget()->activeBuildConfiguration()->stepList(
            "ProjectExplorer.BuildSteps.Build");
    if (BuildManager::buildList(list, "Build")
            && waitFor([a] { return BuildManager::isBuilding(a); })) {
        takeSnapshot("building");
    }
    BuildManager::cancel();
    waitFor([&finished] { return !finished.isEmpty(); });
    // Gives events that are still queued after the signal a chance to be handled, so the snapshot
    // shows the commands after they have been brought up to date.
    QTest::qWait(0);
    takeSnapshot("build finished");

    // The call returns while the dialog is still open, which is what makes a snapshot in between
    // possible.
    Core::ICore::showNewItemDialog("New", {});
    takeSnapshot("new-item dialog open");
    closeNewItemDialog();
    takeSnapshot("new-item dialog closed");

    addDeployStep(a, folder);
    SessionManager::removeDependency(a, b);
    takeSnapshot("deploy steps");
    // The name holds characters that matter in two places: "<", ">" and "&" need escaping in
    // rich-text tool tips, and "&" marks a mnemonic in menu texts.
    TestLib::FakeProject *c = makeProject("<C&D>", folder, kit, "true", QString(), false);
    // With deploy steps present, a disabled Deploy command can only be due to the build being
    // disabled.
    addDeployStep(c, folder);
    SessionManager::addProject(c);
    SessionManager::setStartupProject(c);
    takeSnapshot("build disabled");

    // This is a copy; editing it has no effect until it is passed to
    // updateProjectExplorerSettings().
    Internal::ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    settings.deployBeforeRun = false;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    takeSnapshot("no deploy before run");
    settings.deployBeforeRun = true;
    ProjectExplorerPlugin::updateProjectExplorerSettings(settings);

    // The flag has to change before the signal goes out, since whoever receives the signal asks
    // isEnabled() again.
    buildAllowed = true;
    emit c->activeTarget()->activeBuildConfiguration()->enabledChanged();
    takeSnapshot("build allowed again");
    // Taken back, signal included, so that walkNodes() starts with a startup project that cannot
    // build, just as it was before this check.
    buildAllowed = false;
    emit c->activeTarget()->activeBuildConfiguration()->enabledChanged();
}

// The tree's commands for files and sub-projects of the project, each node
// current in turn.
void walkNodes(const QString &folder, Project *a)
{
    // The matrix of removing and erasing, each file current in turn.
    auto matrix = new MatrixFolder(Utils::FileName::fromString(folder + "/matrix"));
    // The pointers are kept here because the loop below still needs the nodes after they have been
    // handed to the folder.
    QList<FileNode *> files;
    for (const QString &name : {"remove", "erase", "neither", "both", "hidden"}) {
        const QString path = folder + "/matrix/" + name + ".txt";
        files << new FileNode(Utils::FileName::fromString(path), UnknownFileType, false);
    }
    a->rootProjectNode()->addFolderNodes({matrix});
    matrix->addFileNodes(files);
    for (FileNode *file : files) {
        // The situation is named after the file: "/matrix/remove.txt" has the base name "remove"
        // and is recorded as "file: remove".
        if (makeCurrent(file))
            takeSnapshot("file: " + file->path().toFileInfo().baseName());
    }
    Internal::ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();

    Target *target = a->activeTarget();
    // A sub-project would normally point to a project file; the .txt path lets makeCurrent() open
    // it in a plain text editor like the matrix files.
    auto one = new SubProjectNode(folder + "/one.txt",
                                  {new TestLib::FakeRunConfiguration(target, "solo")});
    // One configuration is expected to give a direct Run entry and two a submenu, so both numbers
    // are needed.
    auto two = new SubProjectNode(folder + "/two.txt",
                                  {new TestLib::FakeRunConfiguration(target, "first"),
                                   new TestLib::FakeRunConfiguration(target, "second")});
    a->rootProjectNode()->addProjectNodes({one, two});
    auto hidden = new SubProjectNode(folder + "/hidden.txt", {});
    a->rootProjectNode()->addProjectNodes({hidden});
    if (makeCurrent(hidden))
        takeSnapshot("sub-project, folder actions hidden");
    // The root node is of another class than the sub-projects: its Run entry is expected to be
    // shown but to name no configuration.
    if (makeCurrent(a->rootProjectNode()))
        takeSnapshot("root project");
    if (makeCurrent(one)) {
        takeSnapshot("sub-project, one run configuration");
        // Removed while the node stays current: the tree's Run must not name it.
        delete one->runConfigurations().first();
        takeSnapshot("sub-project, its run configuration deleted", false);
    }
    if (makeCurrent(two)) {
        takeSnapshot("sub-project, two run configurations");
        Core::ICore::showNewItemDialog("New", {});
        takeSnapshot("sub-project, new-item dialog open");
        closeNewItemDialog();
        takeSnapshot("sub-project, new-item dialog closed");

        // Without deploying first, a run neither builds nor waits.
        settings.deployBeforeRun = false;
        ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
        // Lives on the stack, so it must be taken out of the plugin manager's object pool before
        // this block ends; otherwise the pool would keep a pointer to a destroyed object.
        RecordingFactory factory;
        ExtensionSystem::PluginManager::addObject(&factory);
        const QList<QAction *> entries
                = Core::ActionManager::actionContainer("Project.RunMenu")->menu()->actions();
        // Cleared right before the trigger, so that questions asked while the factory was being
        // added do not count.
        askedToRun.clear();
        // Index 1 is "Run second". With any other number of entries nothing is triggered, the
        // record stays empty and runSubmenuEntry() fails, rather than at() reading past the end.
        if (entries.size() == 2)
            entries.at(1)->trigger();
        ExtensionSystem::PluginManager::removeObject(&factory);
        settings.deployBeforeRun = true;
        ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    }
    Core::EditorManager::closeAllEditors(false);
}

// Walks the situations in the running program, noting what the commands show.
void walkSituations(const QString &folder)
{
    // Taken before any kit or project is added, so it shows the commands as they are right after
    // the start.
    takeSnapshot("no project");

    auto kit = new Kit(Core::Id("States.Kit"));
    // This name appears in the tool tip of the Run command, which states_data() compares word for
    // word.
    kit->setUnexpandedDisplayName("States Kit");
    DeviceTypeKitInformation::setDeviceTypeId(kit, "Desktop");
    KitManager::registerKit(kit);
    walkProjects(folder, kit);
    // The first project has to be A, which was added first: the rows for files expect "A" as the
    // tree's project while the startup project is still "<C&D>".
    walkNodes(folder, SessionManager::projects().first());

    // A session name is shown as written, not as a mnemonic.
    SessionManager::createSession("R&D");
    takeSnapshot("session with an ampersand");

    // Session files are recent entries as well, but the menu is meant for projects. With just
    // these two it is expected to be empty and disabled, and adding A.pro must bring up that one
    // entry.
    Internal::addToRecentProjects(folder + "/first.qws", "first");
    Internal::addToRecentProjects(folder + "/second.qws", "second");
    takeSnapshot("recent: sessions only");
    Internal::addToRecentProjects(folder + "/A.pro", "A");
    takeSnapshot("recent: a project");

    SessionManager::removeProjects(SessionManager::projects());
    takeSnapshot("all closed");
    // Comes after the projects are removed, because their targets were created on this kit.
    KitManager::deregisterKit(kit);
}

} // namespace

// Starts the whole program in this process, walks the situations once, then
// compares the commands' states row by row.
class tst_ActionStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void states_data();
    void states();
    void runSubmenuEntry();

private:
    // Has to outlive the walk, since states_data() builds the expected path of the recent project
    // from it. The folder is deleted together with the test object.
    QTemporaryDir m_root;
};

void tst_ActionStates::initTestCase()
{
    // Must come before the program starts, as it looks up its folders while starting.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    // The temporary folder may be reached through a symbolic link. Using the resolved path here
    // and again in states_data() makes the path in the recent menu match.
    const QString folder = QFileInfo(m_root.path()).canonicalFilePath() + "/projects";
    // Creates "projects" and "matrix" in one call; makeCurrent() creates files but no folders.
    QVERIFY(QDir().mkpath(folder + "/matrix"));
    // Returns only when the program has ended, with the walk done on the way. The folder is
    // captured by value, so the callback does not depend on the local variable.
    const int exitCode = TestLib::runVortaneUntilOpened(
            "tst_actionstates", m_root.filePath("settings"), [folder] { walkSituations(folder); });
    // A failure in initTestCase() makes QtTest skip the test functions, so the rows are not
    // compared against an incomplete walk.
    QCOMPARE(exitCode, 0);
}

void tst_ActionStates::states_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const QString &situation, const QString &id, const QString &property,
                        const QVariant &expected) {
        // Shortens the id for the row name: "menu:ProjectExplorer.Menu.Unload" becomes "menu
        // Unload", and "ProjectExplorer.Build" becomes just "Build". Together with situation and
        // property this gives "no project: menu Unload visible".
        const QString what = id.contains(':') ? id.section(':', 0, 0) + ' ' + id.section('.', -1)
                                              : id.section('.', -1);
        const QString name = situation + ": " + what + ' ' + property;
        QTest::newRow(qPrintable(name)) << situation << id << property << expected;
    };
    const QString build = "ProjectExplorer.Build";
    const QString unload = "ProjectExplorer.Unload";
    const QString unloadMenu = "menu:ProjectExplorer.Menu.Unload";
    const QString recentMenu = "menu:ProjectExplorer.Menu.Recent";

    QString s = "no project";
    row(s, "ProjectExplorer.RunWithoutDeploy", "enabled", false);
    // Up to one project, the plain entry is shown and the submenu hidden; from two projects on
    // they swap. With no project the entry stays visible but disabled.
    row(s, unload, "visible", true);
    row(s, unload, "enabled", false);
    row(s, unload, "text", "Close Project");
    row(s, unloadMenu, "visible", false);
    row(s, "ProjectExplorer.ClearSession", "enabled", false);
    row(s, "ProjectExplorer.SelectTarget", "enabled", false);
    row(s, "ProjectExplorer.SelectTargetQuick", "enabled", false);
    row(s, build, "enabled", false);
    row(s, build, "text", "Build Project");
    row(s, build, "toolTip", "No project loaded.");
    row(s, "ProjectExplorer.BuildSession", "toolTip", "No project loaded.");
    row(s, "ProjectExplorer.DeploySession", "enabled", false);
    row(s, "ProjectExplorer.CancelBuild", "enabled", false);
    row(s, "ProjectExplorer.Run", "enabled", false);
    row(s, "ProjectExplorer.Run", "toolTip", "No active project.");
    row(s, "ProjectExplorer.NewProject", "enabled", true);
    row(s, "menu:ProjectExplorer.Menu.Session", "text", "*default");
    row(s, "proxy:" + build, "enabled", false);
    // The tool tip of the underlying action followed by the shortcut in small grey type, which is
    // how the mode bar's button shows it.
    row(s, "proxy:" + build, "toolTip",
        "No project loaded. <span style=\"color: gray; font-size: small\">Ctrl+B</span>");

    s = "one project";
    row(s, unload, "visible", true);
    row(s, unload, "enabled", true);
    row(s, unload, "text", "Close Project \"A\"");
    row(s, unloadMenu, "visible", false);
    row(s, "ProjectExplorer.UnloadCM", "enabled", true);
    row(s, "ProjectExplorer.ClearSession", "enabled", true);
    row(s, "ProjectExplorer.SelectTarget", "enabled", true);
    row(s, build, "enabled", true);
    row(s, build, "text", "Build Project \"A\"");
    row(s, "ProjectExplorer.Rebuild", "text", "Rebuild Project \"A\"");
    row(s, "ProjectExplorer.BuildCM", "visible", false);
    row(s, "ProjectExplorer.Deploy", "enabled", false);
    row(s, "ProjectExplorer.Deploy", "text", "Deploy Project \"A\"");
    row(s, "ProjectExplorer.Run", "toolTip",
        "The kit \"States Kit\" for the project \"A\" has no active run configuration.");

    s = "two projects, B has no dependencies";
    row(s, unload, "visible", false);
    row(s, unloadMenu, "visible", true);
    row(s, unloadMenu, "text", "Close Project \"A\"|Close Project \"B\"");
    row(s, "ProjectExplorer.SetStartup", "text", "Set \"B\" as Active Project");
    row(s, "ProjectExplorer.BuildCM", "visible", false);
    row(s, "ProjectExplorer.RebuildCM", "visible", false);
    row(s, "ProjectExplorer.CleanCM", "visible", false);

    s = "two projects, A depends on B";
    row(s, "ProjectExplorer.BuildCM", "visible", true);
    row(s, "ProjectExplorer.RebuildCM", "visible", true);
    row(s, "ProjectExplorer.CleanCM", "visible", true);
    row(s, "ProjectExplorer.BuildCM", "enabled", true);
    row(s, build, "text", "Build Project \"A\"");

    s = "building";
    row(s, build, "enabled", false);
    // The project commands and the session command give different reasons for the same running
    // build, so each text is checked by itself.
    row(s, build, "toolTip", "Currently building the active project.");
    row(s, "ProjectExplorer.BuildProjectOnly", "enabled", false);
    row(s, "ProjectExplorer.BuildDependenciesCM", "enabled", false);
    row(s, "ProjectExplorer.BuildCM", "toolTip", "Currently building the active project.");
    row(s, "ProjectExplorer.BuildSession", "enabled", false);
    row(s, "ProjectExplorer.BuildSession", "toolTip", "A build is in progress.");
    row(s, "ProjectExplorer.CancelBuild", "enabled", true);

    s = "build finished";
    row(s, build, "enabled", true);
    row(s, "ProjectExplorer.BuildSession", "enabled", true);
    row(s, "ProjectExplorer.CancelBuild", "enabled", false);

    s = "new-item dialog open";
    row(s, "ProjectExplorer.NewProject", "enabled", false);
    s = "new-item dialog closed";
    row(s, "ProjectExplorer.NewProject", "enabled", true);

    s = "deploy steps";
    row(s, "ProjectExplorer.Deploy", "enabled", true);
    row(s, "ProjectExplorer.DeployProjectOnly", "enabled", true);
    row(s, "ProjectExplorer.DeploySession", "enabled", true);

    // Building comes first, and the project cannot build.
    s = "build disabled";
    row(s, build, "enabled", false);
    // Only the name is escaped here, so the quotation marks around it stay as they are; in the
    // session's version below they turn into &quot; too.
    row(s, build, "toolTip", "Building \"&lt;C&amp;D&gt;\" is disabled: No compiler.<br>");
    // The session's reason is plain text, made rich for the tool tip.
    row(s, "ProjectExplorer.BuildSession", "toolTip",
        "Building &quot;&lt;C&amp;D&gt;&quot; is disabled: No compiler.<br>");
    row(s, "ProjectExplorer.Deploy", "enabled", false);
    row(s, "ProjectExplorer.DeployProjectOnly", "enabled", false);
    row(s, "ProjectExplorer.DeploySession", "enabled", false);
    row(s, "ProjectExplorer.RunWithoutDeploy", "visible", true);
    // The ampersand is doubled so that the menu shows it instead of a mnemonic.
    row(s, unloadMenu, "text", "Close Project \"A\"|Close Project \"B\"|Close Project \"<C&&D>\"");
    row(s, unload, "text", "Close Project \"<C&&D>\"");

    s = "no deploy before run";
    row(s, "ProjectExplorer.RunWithoutDeploy", "visible", false);
    // The project says so itself; nothing else changed.
    s = "build allowed again";
    row(s, build, "enabled", true);
    // Without a reason the tool tip is the action's text.
    row(s, build, "toolTip", "Build Project \"<C&D>\"");

    const QString removeFile = "ProjectExplorer.RemoveFile";
    const QString deleteFile = "ProjectExplorer.DeleteFile";
    s = "file: remove";
    // The tree's entries follow the current project A, the others the startup project.
    row(s, "ProjectExplorer.SetStartup", "text", "Set \"A\" as Active Project");
    row(s, build, "text", "Build Project \"<C&&D>\"");
    row(s, "ProjectExplorer.BuildCM", "toolTip", "Build Without Dependencies");
    row(s, "ProjectExplorer.ShowInGraphicalShell", "visible", true);
    row(s, "ProjectExplorer.OpenTerminalHere", "visible", true);
    row(s, "ProjectExplorer.SearchOnFileSystem", "visible", true);
    // Which editors are offered depends on the program's plugins, so this looks for one entry in
    // the list instead of comparing the whole menu.
    row(s, "menu:Project.Menu.File.OpenWith", "entry", "Plain Text Editor");
    row(s, removeFile, "visible", true);
    row(s, removeFile, "enabled", true);
    row(s, deleteFile, "visible", false);
    row(s, "ProjectExplorer.RenameFile", "enabled", false);
    s = "file: erase";
    row(s, deleteFile, "visible", true);
    row(s, deleteFile, "enabled", true);
    row(s, removeFile, "visible", false);
    row(s, "ProjectExplorer.RenameFile", "enabled", true);
    // When neither action is possible, Remove remains as a disabled entry and Delete is hidden, so
    // the menu still has one of the two. Compare "file: erase", where Delete takes the place of
    // Remove.
    s = "file: neither";
    row(s, removeFile, "visible", true);
    row(s, removeFile, "enabled", false);
    row(s, deleteFile, "visible", false);
    s = "file: both";
    row(s, removeFile, "visible", true);
    row(s, removeFile, "enabled", true);
    row(s, deleteFile, "visible", true);
    row(s, deleteFile, "enabled", true);

    s = "file: hidden";
    row(s, removeFile, "visible", false);
    row(s, deleteFile, "visible", false);
    row(s, "ProjectExplorer.ShowInGraphicalShell", "visible", false);
    row(s, "ProjectExplorer.OpenTerminalHere", "visible", false);
    row(s, "ProjectExplorer.SearchOnFileSystem", "visible", false);

    const QString runContextMenu = "ProjectExplorer.RunContextMenu";
    const QString runMenu = "menu:Project.RunMenu";
    // Goes back to an earlier situation. Rows may come in any order, since they look up finished
    // snapshots and do not replay the walk.
    s = "file: both";
    row(s, runContextMenu, "visible", false);
    row(s, runMenu, "visible", false);
    s = "sub-project, one run configuration";
    row(s, runContextMenu, "visible", true);
    row(s, runContextMenu, "data", "solo");
    row(s, runMenu, "visible", false);
    s = "sub-project, its run configuration deleted";
    row(s, runContextMenu, "hasData", false);
    s = "sub-project, folder actions hidden";
    for (const char *id : {"ProjectExplorer.AddNewFile", "ProjectExplorer.AddNewSubproject",
                           "ProjectExplorer.RemoveProject", "ProjectExplorer.AddExistingFiles",
                           "ProjectExplorer.AddExistingDirectory"}) {
        row(s, id, "visible", false);
    }
    row(s, runContextMenu, "visible", false);
    s = "root project";
    row(s, runContextMenu, "visible", true);
    // Visible with empty data: the entry is offered for the root project without naming a
    // particular run configuration.
    row(s, runContextMenu, "data", QString());
    s = "sub-project, two run configurations";
    row(s, "ProjectExplorer.AddExistingFiles", "visible", true);
    row(s, "ProjectExplorer.AddExistingFiles", "enabled", true);
    row(s, runContextMenu, "visible", false);
    row(s, runMenu, "visible", true);
    row(s, runMenu, "text", "Run first|Run second");
    row(s, "ProjectExplorer.AddNewFile", "enabled", true);
    row(s, "ProjectExplorer.AddNewSubproject", "enabled", true);
    row(s, "ProjectExplorer.RemoveProject", "enabled", true);
    s = "sub-project, new-item dialog open";
    row(s, "ProjectExplorer.NewProject", "enabled", false);
    row(s, "ProjectExplorer.AddNewFile", "enabled", false);
    row(s, "ProjectExplorer.AddNewSubproject", "enabled", false);
    // The open dialog blocks only the commands that would open it again; removing a sub-project
    // does not need it.
    row(s, "ProjectExplorer.RemoveProject", "enabled", true);
    s = "sub-project, new-item dialog closed";
    row(s, "ProjectExplorer.AddNewFile", "enabled", true);
    row(s, "ProjectExplorer.AddNewSubproject", "enabled", true);

    s = "session with an ampersand";
    // The new session is listed but "default" keeps its check mark, since creating a session does
    // not switch to it.
    row(s, "menu:ProjectExplorer.Menu.Session", "text", "*default|R&&D");

    s = "recent: sessions only";
    row(s, recentMenu, "enabled", false);
    row(s, recentMenu, "text", QString());
    s = "recent: a project";
    row(s, recentMenu, "enabled", true);
    // Menu entries use the platform's separators, so the expected path is converted as well. The
    // "-" is the separator before "Clear Menu".
    row(s, recentMenu, "text", QDir::toNativeSeparators(QFileInfo(m_root.path()).canonicalFilePath()
                                                        + "/projects/A.pro")
                                   + "|-|Clear Menu");

    s = "all closed";
    row(s, unload, "visible", true);
    row(s, unload, "enabled", false);
    row(s, unloadMenu, "visible", false);
    row(s, build, "toolTip", "No project loaded.");
    // By now the File menu has been opened once for each snapshot, so a group left behind by every
    // refill would give a much higher number.
    row(s, "groups:ProjectExplorer.Menu.Session", "text", "1");
}

void tst_ActionStates::states()
{
    QFETCH(QString, situation);
    QFETCH(QString, id);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    // Tells a step the walk did not get to from a command that was not found in a recorded step,
    // which the next check reports.
    QVERIFY2(snapshots.contains(situation), qPrintable("never reached: " + situation));
    const Snapshot snapshot = snapshots.value(situation);
    QVERIFY2(snapshot.contains(id), qPrintable("not found: " + id));
    const Look look = snapshot.value(id);
    // Property names not listed in this chain end in the last branch and are compared with the
    // tool tip, so a new property needs its own branch here.
    if (property == "enabled")
        QCOMPARE(look.enabled, expected.toBool());
    else if (property == "visible")
        QCOMPARE(look.visible, expected.toBool());
    else if (property == "text")
        QCOMPARE(look.text, expected.toString());
    else if (property == "data")
        QCOMPARE(look.data, expected.toString());
    else if (property == "hasData")
        QCOMPARE(look.hasData, expected.toBool());
    else if (property == "entry")
        QVERIFY2(look.text.split('|').contains(expected.toString()), qPrintable(look.text));
    else
        QCOMPARE(look.toolTip, expected.toString());
}

// An entry of a sub-project's "Run" submenu runs its own configuration.
void tst_ActionStates::runSubmenuEntry()
{
    // The trigger took place during the walk; only its record is checked here. Comparing the whole
    // list also rules out a second question and one about "first".
    QCOMPARE(askedToRun, QStringList("second"));
}

// No application object is created here, because the program started in initTestCase() needs its
// own and Qt allows just one at a time. The later comparisons work on plain values and need none.
QTEST_APPLESS_MAIN(tst_ActionStates)

#include "tst_actionstates.moc"
