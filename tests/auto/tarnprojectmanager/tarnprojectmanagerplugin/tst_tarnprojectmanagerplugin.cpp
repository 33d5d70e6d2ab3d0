/*
 * Starts the whole program once, drives the Tarn plugin through a fixed walk and afterwards
 * compares what was seen with tables of expected values. initTestCase writes a small project tree,
 * runs the program and, from inside its event loop, has lookAtPlugin and unwritableFileBox fill
 * the one Look that theLook() hands out. The test functions after it only read that record by key,
 * so a key in a data table must be spelled as in the walk. The steps of the walk build on each
 * other: the open editor, the tree node announced last and a running build decide what the next
 * step sees.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnprojectnodes.h>
#include <testlib/dialoganswerer.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>
#include <testlib/shownplaintext.h>
#include <testlib/unprivileged.h>
#include <testlib/useractions.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/textdocument.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::readFile;
using TarnProjectTest::writeFile;

namespace {

// The order matters: menuStates() writes its lines in this order, and the expected lists in
// buildMenu_data() are compared entry by entry.
const char *const menuCommands[] = {"Tarn.BuildFile", "Tarn.BuildProduct", "Tarn.BuildSubproduct"};

struct CommandLook
{
    // Stays false for an id the action manager does not know, so commands() fails on this before
    // it compares empty strings.
    bool registered = false;
    QString key;
    QString description;
    QString text;
};

// What one add of files answered and left behind.
struct AddLook
{
    bool result = false;
    // Filled by the product node's addFiles(); non-empty means that the add turned files away.
    QStringList notAdded;
    // The project file as read from disk right after the add, before the wait for a reparse.
    QByteArray tarnAfter;
    // Counts emissions of ProjectTree::filesAdded, not files.
    int filesAdded = 0;
    // One "title: text" entry per message box, over both the add and the reparse after it.
    QStringList boxes;
    // Only what the add and the reparse appended to the General Messages pane, or the parse errors
    // if there was no app node to add to.
    QString messages;
    bool hasNode = false;
    bool editorHasFile = false;
    int permissions = 0;
};

// Everything the walk records. The maps are keyed by the names that the data tables use in their
// first column.
struct Look
{
    // Names the step at which lookAtPlugin() gave up; empty when it got to its end. Entries for
    // later steps are then absent.
    QString failure;
    QMap<QString, CommandLook> commands;
    QStringList editorMenu; // command ids, "-" for a separator
    QMap<QString, QStringList> states; // one line per Build menu entry
    // What the build step was given, or a short phrase such as "nothing queued" when no build came
    // about.
    QMap<QString, QStringList> queued;
    QString actionsOfProduct;
    QString actionsWhileBuilding;
    QString actionsWhileParsing;
    QString actionsOfFolder;
    QMap<QString, AddLook> adds;
    QMap<QString, QStringList> contexts;
    // A picture that could not be taken leaves a null string here, which initTestCase() rejects.
    QStringList shots;
    QString unwritableFileBox;
};

// Packs a command's current look into one comparable string, for instance: Build File
// "main.cpp"|shown|on. The '|' separators let menuStates() cut out a single field.
QString menuState(const char *id)
{
    Core::Command *command = Core::ActionManager::command(id);
    if (!command)
        return QString("%1 missing").arg(id);
    QAction *action = command->action();
    return QString("%1|%2|%3").arg(action->text(), action->isVisible() ? "shown" : "hidden",
                                   action->isEnabled() ? "on" : "off");
}

QStringList menuStates()
{
    QStringList lines;
    for (const char *id : menuCommands)
        lines << menuState(id);
    // Field 2 is the enabled state: "Reparse TARN|shown|on" becomes "reparse on". Text and
    // visibility of this entry are left out here.
    lines << "reparse " + menuState("Tarn.Reparse").section('|', 2);
    return lines;
}

// Kept in a function of its own because the handler in softAssertions() must convert to a plain
// function pointer and so cannot capture anything; it reaches the earlier handler through this
// static.
QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// How many soft assertions were reported since the first call.
int softAssertions()
{
    static int count = 0;
    // A null previous handler means that ours is not installed yet, so later calls only read the
    // count. Installing twice would make the handler forward to itself without end.
    if (!previousHandler()) {
        previousHandler() = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (text.startsWith("SOFT ASSERT"))
                    ++count;
                // Passed on, so messages still reach the log as before.
                previousHandler()(type, context, text);
            });
    }
    return count;
}

// The project tree's context-menu entries for the node selected in the tree.
QStringList contextStates(Node *node, Project *project)
{
    // Announces a selection through the tree's own signal instead of clicking in the tree. Slots
    // connected directly have run by the time emit returns, so the states read below are already
    // those for this node.
    emit ProjectTree::instance()->currentNodeChanged(node, project);
    QStringList lines;
    // The expected lists in contextMenus_data() follow this order. Three of the entries share the
    // text "Build", so only their position tells them apart.
    for (const char *id : {"Tarn.ReparseCtx", "Tarn.BuildFileCtx", "Tarn.BuildProductCtx",
                           "Tarn.BuildSubprojectCtx"}) {
        lines << menuState(id);
    }
    return lines;
}

// Gives the actions as enum numbers joined by commas. No actions give an empty string, which
// treeActions() expects for folders, during a build and during a parse.
QString actionText(const QList<ProjectAction> &actions)
{
    QStringList names;
    for (ProjectAction action : actions)
        names << QString::number(int(action));
    return names.join(',');
}

// Keeps events running while it waits, as the build needs them to advance. Returns false if a
// build still runs after two minutes.
bool waitForBuild()
{
    return QTest::qWaitFor([] { return !BuildManager::isBuilding(); }, 120000);
}

// Triggers the command for the editor of the file and notes what its build
// step took from the build configuration.
QStringList triggerBuild(TarnProject *project, const char *id, Look &look, const QString &state)
{
    Core::Command *command = Core::ActionManager::command(id);
    if (!command)
        return {"no command"};
    command->action()->trigger();
    // Looked at without returning to the event loop, so the command has to start its build within
    // trigger(). A subproject with only libraries ends here, and no menu state is recorded for it.
    if (!BuildManager::isBuilding(project))
        return {"nothing queued"};
    // Taken while the build runs, so that buildMenu() can check that the entries are disabled
    // meanwhile.
    look.states.insert(state, menuStates());
    auto bc = qobject_cast<TarnBuildConfiguration *>(
        project->activeTarget()->activeBuildConfiguration());
    TarnBuildStep *step = bc ? bc->tarnStep() : nullptr;
    // A request for whole products leaves its names here, such as "app" or "net.netapp".
    QStringList queued = step ? step->products() : QStringList{"no step"};
    // A request for one file is told by its changed files. The file comes first and the tags after
    // it, so building main.cpp gives its path, "obj" and "hpp".
    if (step && !step->changedFiles().isEmpty())
        queued = step->changedFiles() + step->activeFileTags();
    // The next step would otherwise trigger its command while this build still disables the menu.
    // A timeout replaces the recorded request, so the comparison in queued() fails with the
    // reason.
    if (!waitForBuild())
        return {"build did not finish"};
    return queued;
}

// Adds the files to the product app and gathers the traces this leaves on disk, in the tree, in
// message boxes, in the message pane and in the open editor. With unprivileged set, only the add
// itself runs as the other user.
AddLook addFiles(TarnProject *project, const QString &tarnFile, const QStringList &files,
                 bool unprivileged = false)
{
    AddLook add;
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *app = rootNode->findProductNode("app");
    // The result stays false and the errors go into messages, so adding() can print why there was
    // nothing to add to.
    if (!app) {
        add.messages = "no app node: " + tarn::formatMessages(project->tarnProject().getErrors())
                       + readFile(tarnFile);
        return add;
    }
    // Set up before the add and alive until the end, so it gathers boxes raised by the add as well
    // as by the reparse.
    TestLib::DialogAnswerer answerer({"OK"});
    QSignalSpy filesAdded(ProjectTree::instance(), &ProjectTree::filesAdded);
    // The pane keeps text from earlier adds. With 40 characters here and 90 at the end, mid(40)
    // leaves the 50 that belong to this add.
    const QString before = TestLib::outputPaneText("General Messages");
    {
        // Refused writes need a user that permissions apply to.
        std::unique_ptr<TestLib::Unprivileged> user;
        // The pointer stays empty for ordinary adds. The closing brace destroys the object, so the
        // file is read and its permissions are taken as the original user again.
        if (unprivileged)
            user = std::make_unique<TestLib::Unprivileged>();
        add.result = app->addFiles(files, &add.notAdded);
    }
    add.permissions = int(QFile::permissions(tarnFile));
    add.tarnAfter = readFile(tarnFile);
    add.filesAdded = filesAdded.count();
    // Looked up before the event loop runs again, so the node has to come from the add itself and
    // not from a later reparse.
    for (FileNode *file : app->fileNodes())
        add.hasNode = add.hasNode || files.contains(file->path().toString());
    // Whatever question a reload would raise comes within the reparse.
    QSignalSpy parsed(project, &TarnProject::projectParsingDone);
    // The outcome is ignored on purpose: an add that changed nothing need not cause a reparse, and
    // then simply uses up the three seconds.
    parsed.wait(3000);
    add.boxes = answerer.titles;
    // Titles and texts are parallel lists, which turns a box into "Failed!: Could not write
    // project file ...".
    for (int i = 0; i < answerer.texts.size(); ++i)
        add.boxes[i] += ": " + answerer.texts.at(i);
    add.messages = TestLib::outputPaneText("General Messages").mid(before.size()).trimmed();
    for (Core::IEditor *editor : Core::EditorManager::visibleEditors()) {
        auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
        // Checked after the wait, when an open editor has had time to reload. The test for an
        // empty list has to stand before files.first(), which needs at least one element.
        if (document && document->filePath().toString() == tarnFile && !files.isEmpty())
            add.editorHasFile = document->plainText().contains(QFileInfo(files.first()).fileName());
    }
    return add;
}

// The Build menu as it drops down.
QString shootBuildMenu(const QString &path)
{
    Core::ActionContainer *build = Core::ActionManager::actionContainer("ProjectExplorer.Menu.Build");
    QMenu *menu = build ? build->menu() : nullptr;
    if (!menu)
        return QString();
    // popup() returns at once, unlike exec(), so the menu can be waited for and grabbed while it
    // is open.
    menu->popup(Core::ICore::mainWindow()->mapToGlobal(QPoint(200, 30)));
    const bool shown = QTest::qWaitForWindowExposed(menu, 5000);
    const bool saved = shown && menu->grab().save(path);
    // Hidden even if no picture was taken, since an open popup would hold on to the input during
    // the following steps.
    menu->hide();
    return saved ? path : QString();
}

// Carries out the walk and records without judging. A step that later ones cannot do without sets
// failure and returns early; root is the folder that holds app, and shots the one for the
// pictures.
Look lookAtPlugin(const QString &root, const QString &shots)
{
    Look look;
    for (const char *id : {"Tarn.Reparse", "Tarn.ReparseCtx", "Tarn.BuildFile", "Tarn.BuildFileCtx",
                           "Tarn.BuildProduct", "Tarn.BuildProductCtx", "Tarn.BuildSubproduct",
                           "Tarn.BuildSubprojectCtx", "Tarn.FindUsages"}) {
        CommandLook command;
        if (Core::Command *c = Core::ActionManager::command(id)) {
            command.registered = true;
            // toString() gives the portable spelling by default, so the expected "Ctrl+Alt+B" does
            // not depend on the platform or language.
            command.key = c->keySequence().toString();
            command.description = c->description();
            command.text = c->action()->text();
        }
        look.commands.insert(id, command);
    }
    look.states.insert("start", menuStates());
    if (Core::ActionContainer *menu = Core::ActionManager::actionContainer("Tarn.ContextMenu")) {
        for (QAction *action : menu->menu()->actions()) {
            // Translates menu entries back to command ids. An entry that belongs to none of the
            // four ids stays "?", so an unexpected one shows up in the comparison instead of being
            // dropped.
            QString shown = action->isSeparator() ? "-" : "?";
            for (const char *id : {"TextEditor.FollowSymbolUnderCursor", "Tarn.FindUsages",
                                   "TextEditor.AutoIndentSelection",
                                   "TextEditor.UnCommentSelection"}) {
                if (Core::Command *c = Core::ActionManager::command(id); c && c->action() == action)
                    shown = id;
            }
            look.editorMenu << shown;
        }
    }

    // The steps below use the project's active target and build configuration, so there is no
    // point in going on without a kit.
    Kit *kit = TarnProjectTest::defaultKitWithGcc();
    if (!kit) {
        look.failure = "no default kit";
        return look;
    }
    const ProjectExplorerPlugin::OpenProjectResult opened
        = ProjectExplorerPlugin::openProject(root + "/app/TARN");
    auto project = qobject_cast<TarnProject *>(opened.project());
    if (!project) {
        look.failure = "the project did not open: " + opened.errorMessage();
        return look;
    }
    // Receiver of the connection below. The lambda holds references to locals, and the connection
    // ends with this object when the function returns.
    QObject context;
    // Set only around the reparse triggered from the menu. The parse after opening must pass
    // unrecorded: the tree may have no root node yet, and the handler would dereference it.
    bool captureParse = false;
    QObject::connect(project, &TarnProject::projectParsingStarted, &context, [&] {
        if (!captureParse)
            return;
        look.states.insert("parsing", menuStates());
        auto tree = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
        TarnProductNode *app = tree->findProductNode("app");
        look.actionsWhileParsing = app ? actionText(app->supportedActions(app)) : "no app";
    });
    // The project is parsed after openProject() returns, so the nodes and menu states below have
    // to wait for it.
    if (!QTest::qWaitFor([project] { return project->hasRootModule() && !project->isParsing(); },
                         10000)) {
        look.failure = "not parsed: " + tarn::formatMessages(project->tarnProject().getErrors());
        return look;
    }
    // No source file has been opened yet, so the three build entries are still expected to be
    // hidden.
    look.states.insert("parsed", menuStates());

    // The Build menu follows the current editor, so each openEditor() here decides what the states
    // and builds after it refer to.
    Core::EditorManager::openEditor(root + "/app/main.cpp");
    look.states.insert("main.cpp", menuStates());
    look.shots << shootBuildMenu(shots + "/buildmenu-main.png");
    QSignalSpy reparsed(project, &TarnProject::projectParsingDone);
    captureParse = true;
    Core::ActionManager::command("Tarn.Reparse")->action()->trigger();
    captureParse = false;
    // The count is read without running the event loop in between, so "1" shows that the whole
    // parse happened inside trigger(). It is stored as a one-element list to fit the table of
    // buildMenu().
    look.states.insert("reparsed", {QString::number(reparsed.count())});
    // main.cpp is still the current editor here, which makes app the product to build.
    look.queued.insert("product", triggerBuild(project, "Tarn.BuildProduct", look, "building"));
    look.queued.insert("file", triggerBuild(project, "Tarn.BuildFile", look, "building file"));
    Core::EditorManager::openEditor(root + "/app/net/m.cpp");
    look.states.insert("net/m.cpp", menuStates());
    look.shots << shootBuildMenu(shots + "/buildmenu-net.png");
    look.queued.insert("subproject", triggerBuild(project, "Tarn.BuildSubproduct", look,
                                                  "building subproject"));
    // This file lies next to the project folder and belongs to no product, so the build entries
    // have to disappear again.
    Core::EditorManager::openEditor(root + "/outside.cpp");
    look.states.insert("outside.cpp", menuStates());
    Core::EditorManager::openEditor(root + "/app/util/u&v.cpp");
    look.states.insert("util/u&v.cpp", menuStates());

    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *app = rootNode->findProductNode("app");
    if (!app) {
        look.failure = "no app node";
        return look;
    }
    // The editor's file is the tree's current node.
    Core::EditorManager::openEditor(root + "/app/main.cpp");
    Node *mainCpp = SessionManager::nodeForFile(root + "/app/main.cpp");
    TarnProjectNode *net = rootNode->findProjectNode("net");
    if (!mainCpp || !net) {
        look.failure = "no main.cpp or net node";
        return look;
    }
    look.contexts.insert("file", contextStates(mainCpp, project));
    look.contexts.insert("product", contextStates(app, project));
    look.contexts.insert("subproject", contextStates(net, project));
    look.contexts.insert("root", contextStates(rootNode, project));
    {
        // The project of the node selected in the tree, not the startup one.
        contextStates(net, project);
        QSignalSpy parsed(project, &TarnProject::projectParsingDone);
        Core::ActionManager::command("Tarn.ReparseCtx")->action()->trigger();
        QTest::qWaitFor([&parsed] { return !parsed.isEmpty(); }, 10000);
        look.states.insert("reparsed from the tree", {QString::number(parsed.count())});
    }
    // Announces net again, so that the build below does not depend on what the reparse did to the
    // selection.
    contextStates(net, project);
    look.queued.insert("subproject context",
                       triggerBuild(project, "Tarn.BuildSubprojectCtx", look, "building ctx"));
    // util contains libraries and no executable, so there is nothing that the command could build.
    if (TarnProjectNode *util = rootNode->findProjectNode("util")) {
        contextStates(util, project);
        // Has to come before the trigger: the first call installs the handler, and assertions
        // raised earlier would go uncounted.
        const int asserts = softAssertions();
        look.queued.insert("libraries only",
                           triggerBuild(project, "Tarn.BuildSubprojectCtx", look, "no build"));
        look.queued["libraries only"] << QString("%1 soft assertions").arg(softAssertions() - asserts);
    }
    // A node without a project stands for a selection outside any Tarn project.
    look.contexts.insert("other project", contextStates(net, nullptr));

    look.actionsOfProduct = actionText(app->supportedActions(app));
    // Joined without a separator because the result should be empty: a single folder that offers
    // an action is enough to fail treeActions().
    for (FolderNode *folder : app->subFolderNodes())
        look.actionsOfFolder += actionText(folder->supportedActions(folder));
    auto bc = qobject_cast<TarnBuildConfiguration *>(
        project->activeTarget()->activeBuildConfiguration());
    // Starts the build from the step list, without a menu command, so that the product's actions
    // can be asked for while it runs.
    BuildManager::buildList(bc->stepList("ProjectExplorer.BuildSteps.Build"), "Build");
    look.actionsWhileBuilding = BuildManager::isBuilding()
                                    ? actionText(app->supportedActions(app)) : "not building";
    // The adds below are meant to find the project idle, since its product offers no actions
    // during a build.
    waitForBuild();

    const QString tarnFile = root + "/app/TARN";
    // Opened now so that the first add meets an unmodified editor on the very file it changes.
    Core::IEditor *tarnEditor = Core::EditorManager::openEditor(tarnFile);
    look.adds.insert("clean editor", addFiles(project, tarnFile, {root + "/app/added.cpp"}));
    look.adds.insert("empty list", addFiles(project, tarnFile, {}));

    auto tarnDocument = tarnEditor ? qobject_cast<TextEditor::TextDocument *>(tarnEditor->document())
                                   : nullptr;
    if (tarnDocument) {
        // Changes only the text in the editor and not the file, which makes the document modified.
        // The word "unsaved" must never reach the disk, as adding() checks.
        QTextCursor(tarnDocument->document()).insertText("# unsaved\n");
        look.adds.insert("unsaved", addFiles(project, tarnFile, {root + "/app/unsaved.cpp"}));
        // Closed with the change still in it, so the read-only cases do not run into unsaved text.
        Core::EditorManager::closeDocument(tarnDocument, false);
    }

    // Read-only for the unprivileged user: owned by it, the owner's write
    // bit is added; owned by someone else, the edit fails after the box.
    const QString appDir = root + "/app";
    // The hexadecimal digits of QFile::Permissions stand for owner, current user, group and
    // others. 0x7777 therefore lets everyone create files in the folder, including the
    // unprivileged user.
    QFile::setPermissions(appDir, QFile::Permissions(0x7777));
    // Giving a file away needs root. If it fails the case is not recorded, and adding() skips it
    // for the same reason.
    if (::chown(QFile::encodeName(tarnFile).constData(), 65534, 65534) == 0) {
        QFile::setPermissions(tarnFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        look.adds.insert("read-only own", addFiles(project, tarnFile, {appDir + "/own.cpp"}, true));
    }
    // Now the file belongs to root, and 0x7755 takes write access to the folder away from others.
    // The unprivileged user can neither change the file's mode nor replace the file.
    if (::chown(QFile::encodeName(tarnFile).constData(), 0, 0) == 0) {
        QFile::setPermissions(appDir, QFile::Permissions(0x7755));
        QFile::setPermissions(tarnFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        look.adds.insert("read-only other", addFiles(project, tarnFile, {appDir + "/other.cpp"}, true));
        QFile::setPermissions(tarnFile, QFile::ReadOwner | QFile::WriteOwner);
    }

    SessionManager::removeProject(project);
    return look;
}

// Holds the record beyond the run of the program: it is filled from the event loop and read by the
// test functions after the program has ended.
Look &theLook()
{
    static Look look;
    return look;
}

// The box about a project file that cannot be made writable, as the user
// reads it; the file's folder name looks like markup.
QString unwritableFileBox(const QString &root)
{
    const QString folder = root + "/<b>x</b>";
    const QString file = folder + "/TARN";
    // Each setup step must succeed, or the returned text makes the comparison fail with a readable
    // cause.
    if (!QDir().mkpath(folder) || !writeFile(file, "\n")
            || !QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup
                                                | QFile::ReadOther)) {
        return "cannot set up";
    }
    TestLib::DialogAnswerer answerer({"OK"});
    bool writable = false;
    {
        const TestLib::Unprivileged user;
        // Without effective permissions the file would count as writable and prove nothing; the
        // test is skipped on this answer.
        if (!user.isEffective())
            return "privileged";
        writable = TarnProject::makeTarnFileWritable(file);
    }
    if (writable)
        return "writable";
    QStringList shown;
    for (int i = 0; i < answerer.titles.size(); ++i) {
        // Converted with the text format that the box used. Had it treated the text as markup, the
        // tags of "<b>x</b>" would be missing from the result.
        shown << answerer.titles.at(i) + ": "
                        + TestLib::shownPlainText(answerer.texts.at(i),
                                                  answerer.textFormats.at(i)).text;
    }
    return shown.join('\n');
}

} // namespace

// The Tarn plugin in the whole program: its commands, the Build menu
// following the current editor, builds and additions of files.
class tst_TarnProjectManagerPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and calls no other test function if it fails or skips, so the rest
    // can rely on a complete record.
    void initTestCase();
    void commands_data();
    void commands();
    void editorContextMenu();
    void buildMenu_data();
    void buildMenu();
    void queued_data();
    void queued();
    void contextMenus_data();
    void contextMenus();
    void treeActions();
    void adding_data();
    void adding();
    void unwritableFileIsNamedAsItStands();

private:
    // Removes the project, the settings and the pictures when the test object is destroyed.
    QTemporaryDir m_root;
    // The root with symbolic links resolved. The data functions build expected paths from it,
    // which works because they run after initTestCase().
    QString m_path;
};

void tst_TarnProjectManagerPlugin::initTestCase()
{
    // Sends the standard locations to test folders, so that the user's own settings and caches are
    // left alone.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    // The walk runs real builds of executables and libraries, which need a compiler and an
    // archiver.
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/ar"), "ar");
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    QVERIFY(QDir().mkpath(m_root.filePath("shots")));
    // Paths are compared as text, so a temporary folder reached through a link would otherwise
    // differ from the resolved path.
    m_path = QFileInfo(m_root.path()).canonicalFilePath();
    // Reachable by the unprivileged user of the read-only cases.
    QVERIFY(QFile::setPermissions(m_path, QFile::Permissions(0x7755)));
    const QString app = m_path + "/app";
    // The layout serves the cases: app is a product of the root and depends on net.netapp, net
    // mixes an executable with a library, and util has libraries only. Building the subproject net
    // must therefore name net.netapp and neither n nor app.
    QVERIFY(writeFile(app + "/TARN",
                      "submod net\n"
                      "submod util\n"
                      "let app! : Executable {\n"
                      "  .sources += [ ./main.cpp ./src/a.cpp ]\n"
                      "  .deps += [ net.netapp ]\n"
                      "}\n"
                      "let lib* : Library { .sources += ./src/a.cpp }\n"));
    QVERIFY(writeFile(app + "/net/TARN",
                      "let netapp! : Executable { .sources += ./m.cpp }\n"
                      "let n* : Library { .sources += ./n.cpp }\n"));
    QVERIFY(writeFile(app + "/util/TARN",
                      "let u* : Library { .sources += [ ./u.cpp ./u&v.cpp ] }\n"));
    QVERIFY(writeFile(app + "/util/u.cpp", "int u() { return 3; }\n"));
    QVERIFY(writeFile(app + "/util/u&v.cpp", "int uv() { return 4; }\n"));
    QVERIFY(writeFile(app + "/main.cpp", "int main() { return 0; }\n"));
    QVERIFY(writeFile(app + "/src/a.cpp", "int a() { return 1; }\n"));
    QVERIFY(writeFile(app + "/net/m.cpp", "int main() { return 0; }\n"));
    QVERIFY(writeFile(app + "/net/n.cpp", "int n() { return 2; }\n"));
    QVERIFY(writeFile(m_path + "/outside.cpp", "\n"));
    // These exist on disk but are not listed in any TARN file, so each can be added once by its
    // own case.
    for (const char *name : {"added.cpp", "unsaved.cpp", "own.cpp", "other.cpp"})
        QVERIFY(writeFile(app + '/' + name, "\n"));

    const int exitCode = TestLib::runVortaneWith(
        "tst_tarnprojectmanagerplugin", {"-settingspath", m_root.filePath("settings")}, [&] {
            // The walk needs the plugins loaded and the event loop running, so it is put off until
            // start-up is over.
            TestLib::afterStartUp(0, [this] {
                theLook() = lookAtPlugin(m_path, m_root.filePath("shots"));
                theLook().unwritableFileBox = unwritableFileBox(m_path);
                QCoreApplication::exit(0);
            });
            // Ends a run that hangs after 280 seconds with exit code 2, before Qt Test's default
            // limit of five minutes per function would abort the whole test.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    // Printed before the checks, so the paths are also in the log of a failing run.
    for (const QString &shot : qAsConst(theLook().shots))
        qInfo().noquote() << "picture:" << shot;
    QCOMPARE(exitCode, 0);
    QVERIFY2(theLook().failure.isEmpty(), qPrintable(theLook().failure));
    // One picture for main.cpp and one for net/m.cpp; the next line rules out that either of them
    // failed.
    QCOMPARE(theLook().shots.size(), 2);
    QVERIFY(!theLook().shots.contains(QString()));
}

void tst_TarnProjectManagerPlugin::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::newRow("reparse") << "Tarn.Reparse" << "" << "Reparse TARN" << "Reparse TARN";
    QTest::newRow("reparse-ctx") << "Tarn.ReparseCtx" << "" << "Reparse TARN" << "Reparse TARN";
    QTest::newRow("file") << "Tarn.BuildFile" << "Ctrl+Alt+B" << "Build File" << "Build File";
    QTest::newRow("file-ctx") << "Tarn.BuildFileCtx" << "" << "Build" << "Build";
    QTest::newRow("product") << "Tarn.BuildProduct" << "Ctrl+Alt+Shift+B" << "Build Product"
                             << "Build Product";
    QTest::newRow("product-ctx") << "Tarn.BuildProductCtx" << "" << "Build" << "Build";
    // This id ends in "Subproduct", while its context-menu counterpart ends in "SubprojectCtx".
    // The walk uses the same spellings.
    QTest::newRow("subproject") << "Tarn.BuildSubproduct" << "Ctrl+Shift+B" << "Build Subproject"
                                << "Build Subproject";
    QTest::newRow("subproject-ctx") << "Tarn.BuildSubprojectCtx" << "" << "Build" << "Build";
    QTest::newRow("find-usages") << "Tarn.FindUsages" << "Ctrl+Shift+U" << "Find Usages"
                                 << "Find Usages";
}

// As registered, before any project opened.
void tst_TarnProjectManagerPlugin::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QString, description);
    QFETCH(QString, text);
    const CommandLook command = theLook().commands.value(id);
    QVERIFY(command.registered);
    QCOMPARE(command.key, key);
    // A command without a description of its own is listed by its text.
    QCOMPARE(command.description.isEmpty() ? command.text : command.description, description);
    QCOMPARE(command.text, text);
}

// Compares the complete menu, so an added, missing or moved entry fails. The parentheses keep the
// commas of the list from splitting the macro's arguments.
void tst_TarnProjectManagerPlugin::editorContextMenu()
{
    QCOMPARE(theLook().editorMenu,
             (QStringList{"TextEditor.FollowSymbolUnderCursor", "Tarn.FindUsages", "-",
                          "TextEditor.AutoIndentSelection", "TextEditor.UnCommentSelection"}));
}

void tst_TarnProjectManagerPlugin::buildMenu_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("entries");
    const QStringList none = {"Build File|hidden|off", "Build Product|hidden|off",
                              "Build Subproject|hidden|off"};
    QTest::newRow("start") << "start" << (none + QStringList{"reparse off"});
    QTest::newRow("parsed, no editor") << "parsed" << (none + QStringList{"reparse on"});
    // During a parse the entries keep their names and are only disabled, unlike without a fitting
    // editor, when they are hidden.
    QTest::newRow("while parsing") << "parsing"
                                   << QStringList{"Build File \"main.cpp\"|shown|off",
                                                  "Build Product \"app\"|shown|off",
                                                  "Build Subproject|hidden|off", "reparse off"};
    // This row and the next hold a number of finished parses instead of menu lines.
    QTest::newRow("reparse parses at once") << "reparsed" << QStringList{"1"};
    QTest::newRow("reparse from the tree") << "reparsed from the tree" << QStringList{"1"};
    QTest::newRow("root product") << "main.cpp"
                                  << QStringList{"Build File \"main.cpp\"|shown|on",
                                                 "Build Product \"app\"|shown|on",
                                                 "Build Subproject|hidden|off", "reparse on"};
    QTest::newRow("building") << "building"
                              << QStringList{"Build File \"main.cpp\"|shown|off",
                                             "Build Product \"app\"|shown|off",
                                             "Build Subproject|hidden|off", "reparse off"};
    QTest::newRow("subproject") << "net/m.cpp"
                                << QStringList{"Build File \"m.cpp\"|shown|on",
                                               "Build Product \"netapp\"|shown|on",
                                               "Build Subproject \"net\"|shown|on", "reparse on"};
    // Reparse stays enabled although the current file belongs to no project.
    QTest::newRow("no project") << "outside.cpp" << (none + QStringList{"reparse on"});
    // Doubled, so that the menu shows the '&' instead of taking it for a mnemonic.
    QTest::newRow("ampersand in the file name")
        << "util/u&v.cpp" << QStringList{"Build File \"u&&v.cpp\"|shown|on",
                                         "Build Product \"u\"|shown|on",
                                         "Build Subproject \"util\"|shown|on", "reparse on"};
}

void tst_TarnProjectManagerPlugin::buildMenu()
{
    QFETCH(QString, state);
    QFETCH(QStringList, entries);
    // Reports a state that the walk never reached by its name, rather than as an empty list that
    // differs.
    QVERIFY2(theLook().states.contains(state), qPrintable(state));
    QCOMPARE(theLook().states.value(state), entries);
}

void tst_TarnProjectManagerPlugin::queued_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("what");
    QTest::newRow("product") << "product" << QStringList{"app"};
    QTest::newRow("file") << "file" << QStringList{m_path + "/app/main.cpp", "obj", "hpp"};
    // Only the subproject's own executables, not the root's app.
    QTest::newRow("subproject") << "subproject" << QStringList{"net.netapp"};
    QTest::newRow("subproject from the tree") << "subproject context" << QStringList{"net.netapp"};
    QTest::newRow("libraries only") << "libraries only"
                                    << QStringList{"nothing queued", "0 soft assertions"};
}

void tst_TarnProjectManagerPlugin::queued()
{
    QFETCH(QString, request);
    QFETCH(QStringList, what);
    // A request that was never recorded yields an empty list, which no row expects.
    QCOMPARE(theLook().queued.value(request), what);
}

void tst_TarnProjectManagerPlugin::contextMenus_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("entries");
    // The entries are reparse, file, product and subproject. A file also offers its product, hence
    // two enabled "Build" entries; where the file entry does not apply it is disabled, while the
    // other two are hidden.
    QTest::newRow("file") << "file"
                          << QStringList{"Reparse TARN|shown|on", "Build|shown|on",
                                         "Build|shown|on", "Build|hidden|off"};
    QTest::newRow("product") << "product"
                             << QStringList{"Reparse TARN|shown|on", "Build|shown|off",
                                            "Build|shown|on", "Build|hidden|off"};
    QTest::newRow("subproject") << "subproject"
                                << QStringList{"Reparse TARN|shown|on", "Build|shown|off",
                                               "Build|hidden|off", "Build|shown|on"};
    QTest::newRow("root project") << "root"
                                  << QStringList{"Reparse TARN|shown|on", "Build|shown|off",
                                                 "Build|hidden|off", "Build|hidden|off"};
    QTest::newRow("no Tarn project") << "other project"
                                     << QStringList{"Reparse TARN|shown|off", "Build|shown|off",
                                                    "Build|hidden|off", "Build|hidden|off"};
}

void tst_TarnProjectManagerPlugin::contextMenus()
{
    QFETCH(QString, selection);
    QFETCH(QStringList, entries);
    QCOMPARE(theLook().contexts.value(selection), entries);
}

void tst_TarnProjectManagerPlugin::treeActions()
{
    QCOMPARE(theLook().actionsOfProduct, QString("%1,%2").arg(int(AddNewFile)).arg(int(AddExistingFile)));
    QCOMPARE(theLook().actionsOfFolder, QString());
    QCOMPARE(theLook().actionsWhileBuilding, QString());
    QCOMPARE(theLook().actionsWhileParsing, QString());
}

void tst_TarnProjectManagerPlugin::adding_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("allRefused");
    // True when the add has to report files as not added.
    QTest::addColumn<QString>("addedText");
    // Only zero or more than zero is compared, not the exact number of signals.
    QTest::addColumn<int>("treeChanges");
    QTest::addColumn<QStringList>("boxes");
    // Empty means that the pane must have received nothing; otherwise the text only has to occur
    // in it.
    QTest::addColumn<QString>("messages");

    const QString tarn = m_path + "/app/TARN";
    QTest::newRow("clean editor reloads, no question")
        << "clean editor" << true << false << "./added.cpp" << 1 << QStringList() << "";
    QTest::newRow("empty list") << "empty list" << true << false << "" << 0 << QStringList() << "";
    QTest::newRow("unsaved changes")
        << "unsaved" << false << true << "" << 0 << QStringList()
        << "Cannot add files since the TARN file has unsaved changes";
    QTest::newRow("read-only, owner may write")
        << "read-only own" << true << false << "./own.cpp" << 1 << QStringList() << "";
    QTest::newRow("read-only, cannot be changed")
        << "read-only other" << false << true << "" << 0
        << QStringList{QString("Failed!: Could not write project file %1.").arg(tarn)}
        << "cannot open TARN file for writing";
}

void tst_TarnProjectManagerPlugin::adding()
{
    QFETCH(QString, situation);
    QFETCH(bool, result);
    QFETCH(bool, allRefused);
    QFETCH(QString, addedText);
    QFETCH(int, treeChanges);
    QFETCH(QStringList, boxes);
    QFETCH(QString, messages);
    // Must come before the lookup below, since without root the walk may not have recorded these
    // cases at all.
    if (situation.startsWith("read-only") && ::geteuid() != 0)
        QSKIP("The read-only cases change owners, which needs root");
    QVERIFY2(theLook().adds.contains(situation), qPrintable(situation));
    const AddLook add = theLook().adds.value(situation);
    // Printed when a check fails, to show the messages, the refused files and the resulting
    // project file together.
    const QString seen = add.messages + '\n' + add.notAdded.join(' ') + '\n' + add.tarnAfter;
    QVERIFY2(add.result == result, qPrintable(seen));
    QVERIFY2(add.notAdded.isEmpty() == !allRefused, qPrintable(seen));
    if (!addedText.isEmpty()) {
        QVERIFY2(add.tarnAfter.contains(addedText.toUtf8()), add.tarnAfter.constData());
        QVERIFY(add.hasNode);
    }
    // Covers both the line typed into the editor and the refused unsaved.cpp, in every case.
    QVERIFY(!add.tarnAfter.contains("unsaved"));
    QCOMPARE(add.filesAdded > 0, treeChanges > 0);
    QCOMPARE(add.boxes, boxes);
    QVERIFY2(messages.isEmpty() ? add.messages.isEmpty() : add.messages.contains(messages),
             qPrintable(add.messages));
    if (situation == "clean editor")
        QVERIFY(add.editorHasFile);
    if (situation == "read-only own") {
        // The user bits describe whoever asks, so they depend on the account that runs the test
        // and are masked out. What remains must be 0x6044: the 0x4044 set before the add plus the
        // owner's write bit 0x2000, and nothing else.
        const int userBits = int(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(add.permissions & ~userBits,
                 int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
}

void tst_TarnProjectManagerPlugin::unwritableFileIsNamedAsItStands()
{
    if (theLook().unwritableFileBox == "privileged")
        QSKIP("Permissions are not enforced for this user");
    // The folder name has to appear with its tags, exactly as it is on disk.
    QCOMPARE(theLook().unwritableFileBox,
             QString("Failed!: Could not write project file %1/<b>x</b>/TARN.").arg(m_path));
}

// Creates no application object, because the program started in initTestCase() brings its own and
// Qt allows only one at a time.
QTEST_APPLESS_MAIN(tst_TarnProjectManagerPlugin)

#include "tst_tarnprojectmanagerplugin.moc"
