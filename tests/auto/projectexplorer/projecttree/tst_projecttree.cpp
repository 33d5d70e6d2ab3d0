/*
 * Runs QtTest cases on the project tree: how the current node follows editors and views, which
 * context menu a node gets, and how views keep settings and expanded rows. Each test starts with a
 * new SessionManager and ProjectTree from init() and usually fills them through openProject(),
 * whose nodes point at files that initTestCase() wrote to a temporary directory. Tests then open
 * editors, move the focus, change the node tree or emit session signals by hand, and read the
 * result from static getters, signal spies or a widget's model and view. cleanup() closes editors
 * and projects while both objects still exist, so little state passes from one test to the next.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/iprojectmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreesetup.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/projecttreewidgetfactory.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionnode.h>

#include <testlib/contextmenu.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/infobar.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::FlatModel;
using ProjectExplorer::Internal::ProjectTreeWidget;
using ProjectExplorer::Internal::ProjectTreeWidgetFactory;
using TestLib::FakeProject;

namespace {

Utils::FileName fileName(const QString &path)
{
    return Utils::FileName::fromString(path);
}

// With the default of -1 the node carries no particular line. openProject() passes 2 for y.vfake,
// and activationOpensEditorAtLine() expects the editor to open there.
FileNode *file(const QString &path, int line = -1)
{
    return new FileNode(fileName(path), SourceType, false, line);
}

// A window holding a Projects view and a line edit to take the focus from it.
struct Window
{
    // The member initialisers have already made both children when this body runs. Adding them to
    // the layout reparents them to the window, which then deletes them, so they need no cleanup of
    // their own.
    Window()
    {
        auto layout = new QVBoxLayout(&window);
        layout->addWidget(tree);
        layout->addWidget(edit);
        window.show();
        // Keyboard focus reaches widgets in the active window, and activation may come later than
        // this call. Tests therefore still wait with qWaitForWindowActive() before they move the
        // focus.
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    ProjectTreeWidget *tree = new ProjectTreeWidget;
    QLineEdit *edit = new QLineEdit;
};

// A project kind of the test's MIME type; it opens nothing.
class VfakeProjectManager : public IProjectManager
{
public:
    // This is the type that m_env registers for "*.vfake", which is why pluginWiring() expects
    // that pattern once this manager is in the pool.
    QString mimeType() const override { return QLatin1String("text/x-vfake"); }
    Project *openProject(const QString &, QString *) override { return nullptr; }
};

// The manager below and the XML written by initTestCase() both use this constant; the two must
// agree for "*.vtree" files to lead to TreeProjectManager.
const char kTreeProjectMimeType[] = "application/x-vortane-treetest";

// Opens a "*.vtree" file as a project of its folder's "src/x.vfake" in "src".
class TreeProjectManager : public IProjectManager
{
public:
    QString mimeType() const override { return QLatin1String(kTreeProjectMimeType); }
    // Builds everything from the path and never reads the file's content: "proj/p.vtree" gives a
    // project named "p" with "proj/src/x.vfake" in it. Each call makes new node objects, which
    // expansionSurvivesSessionReload() depends on.
    Project *openProject(const QString &projectFile, QString *) override
    {
        const QString dir = QFileInfo(projectFile).absolutePath();
        auto project = new FakeProject(QFileInfo(projectFile).completeBaseName(), {}, projectFile);
        auto src = new FolderNode(fileName(dir + "/src"), FolderNodeType, "src");
        src->addFileNodes({file(dir + "/src/x.vfake")});
        project->rootProjectNode()->addFolderNodes({src});
        return project;
    }
};

} // namespace

// QtTest calls initTestCase() and cleanupTestCase() once, and init() and cleanup() around each
// test, for data-driven tests around each row. A slot ending in "_data" supplies the rows for the
// slot of the same name without the ending.
class tst_ProjectTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void currentNodeFollowsEditor();
    void currentNodeFollowsFocusedView();
    void removedCurrentNodeReResolves();
    void attachedProjectOfOpenFileBecomesCurrent();
    void externalFileWarning_data();
    void externalFileWarning();
    void contextMenuOfEmptySpaceIsSession();
    void contextMenuFollowsNodeKind_data();
    void contextMenuFollowsNodeKind();
    void addedCopyKeepsCurrentNode_data();
    void addedCopyKeepsCurrentNode();
    void currentCopyStaysWhenFocusGoesToEditor();
    void contextMenuActsOnClickedRow();

    void restoredSettingsDefaults();
    void positionsKeepOwnSettings();
    void syncWithoutEditorClearsSelection();
    void activationOpensEditorAtLine();
    void expansionSurvivesReload();
    void expansionSurvivesSessionReload();
    void expansionWithoutRootWaitsForRows();
    void loadingSessionDoesNotExpandProjects();
    void collapsedAncestorsCountPerView();
    void factoryMakesView();
    void insertedRowsWidenCachedWidth();
    void pluginWiring();

private:
    // Project "p" in the folder "proj": x.vfake in "src" and y.vfake beside it.
    FakeProject *openProject(bool attach = true);
    QString path(const QString &name) const { return m_projectDir + QLatin1Char('/') + name; }

    TestLib::FakeEditorEnvironment m_env;
    // Stays in the plugin manager's object pool for the whole run, as it is added in
    // initTestCase() and removed in cleanupTestCase().
    TreeProjectManager m_treeProjects;
    QString m_projectDir;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
    // The "src" folder made by the latest openProject() call. A test that closes its project must
    // call openProject() again before it uses this pointer.
    FolderNode *m_src = nullptr;
};

void tst_ProjectTree::initTestCase()
{
    // Sends the standard paths to test locations, so that the run does not touch the user's own
    // settings and data. It has to come before anything looks such a path up.
    QStandardPaths::setTestModeEnabled(true);
    // Signal spies store arguments as QVariant, so both pointer types must be known to the
    // meta-type system before the context menu tests read them back.
    qRegisterMetaType<Project *>();
    qRegisterMetaType<Node *>();
    QVERIFY(m_env.setUp("text/x-vfake", "*.vfake"));
    // The project directory is one level below the temporary directory, which leaves room for
    // "outside.vfake" beside it as a file that lies outside the project.
    m_projectDir = m_env.dir.filePath("proj");
    QVERIFY(QDir().mkpath(m_projectDir + "/src"));
    QVERIFY(!TestLib::writeEditorFile(QDir(m_projectDir + "/src"), "x.vfake").isEmpty());
    QVERIFY(!TestLib::writeEditorFile(QDir(m_projectDir), "y.vfake").isEmpty());
    // On disk inside the project directory, but openProject() makes no node for it. The
    // "inside-not-in-tree" row needs just this case.
    QVERIFY(!TestLib::writeEditorFile(QDir(m_projectDir), "z.vfake").isEmpty());
    QVERIFY(!TestLib::writeEditorFile(QDir(m_env.dir.path()), "outside.vfake").isEmpty());
    QVERIFY(!TestLib::writeEditorFile(QDir(m_projectDir), "p.vtree").isEmpty());
    const QString types = m_env.dir.filePath("treetypes.xml");
    QFile typesFile(types);
    QVERIFY(typesFile.open(QIODevice::WriteOnly));
    typesFile.write(QByteArray("<?xml version=\"1.0\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                               "  <mime-type type=\"") + kTreeProjectMimeType + "\">\n"
                    "    <comment>Tree test project</comment>\n"
                    "    <glob pattern=\"*.vtree\"/>\n"
                    "  </mime-type>\n"
                    "</mime-info>\n");
    // Closing flushes the buffered text; the MIME database is given the file's name and must find
    // the complete XML there.
    typesFile.close();
    Utils::MimeDatabase::addMimeTypes(types);
    ExtensionSystem::PluginManager::addObject(&m_treeProjects);
}

void tst_ProjectTree::cleanupTestCase()
{
    // The pool was given a plain pointer to a member of this object, so the member is taken out
    // before the object goes away.
    ExtensionSystem::PluginManager::removeObject(&m_treeProjects);
    m_env.tearDown();
}

void tst_ProjectTree::init()
{
    // The session manager is made first and dropped last, so the tree does not outlive it.
    m_session = std::make_unique<SessionManager>();
    m_tree = std::make_unique<ProjectTree>();
}

void tst_ProjectTree::cleanup()
{
    // Closing goes through static functions that work on the current session, so editors and
    // projects go before the two objects are reset.
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
    m_tree.reset();
    m_session.reset();
    // Values saved by one test would otherwise be read by a later restoreSettings() call;
    // restoredSettingsDefaults() needs empty settings.
    Core::ICore::settings()->clear();
}

// The project file "p.pro" is just a path here and is never written to disk. With attach false the
// project enters the session with y.vfake alone, and m_src belongs to no project until the test
// adds it.
FakeProject *tst_ProjectTree::openProject(bool attach)
{
    auto project = new FakeProject("p", {}, path("p.pro"));
    m_src = new FolderNode(fileName(path("src")), FolderNodeType, "src");
    m_src->addFileNodes({file(path("src/x.vfake"))});
    project->rootProjectNode()->addFileNodes({file(path("y.vfake"), 2)});
    if (attach)
        project->rootProjectNode()->addFolderNodes({m_src});
    SessionManager::addProject(project);
    // The first project becomes the startup project and a later one leaves that choice alone.
    if (!SessionManager::startupProject())
        SessionManager::setStartupProject(project);
    return project;
}

// One update changes both the node and the project (from the startup project).
void tst_ProjectTree::currentNodeFollowsEditor()
{
    openProject();
    auto project = new FakeProject("q", {}, m_env.dir.filePath("q.pro"));
    project->rootProjectNode()->addFileNodes({file(m_env.dir.filePath("outside.vfake"))});
    SessionManager::addProject(project);
    // With no editor open, the current project is the startup project. Project "q" is not, so the
    // change checked below must come from the opened file.
    QCOMPARE(ProjectTree::currentProject(), SessionManager::startupProject());
    QVERIFY(project != SessionManager::startupProject());
    QStringList order;
    // Declared after the list so that it is destroyed first, which cuts both connections. The
    // lambdas write to the list by reference and use the node unchecked, so they must not run when
    // cleanup() closes the editor.
    QObject guard;
    connect(m_tree.get(), &ProjectTree::currentNodeChanged, &guard,
            [&order](Node *node) { order << QLatin1String("node:") + node->path().fileName(); });
    connect(m_tree.get(), &ProjectTree::currentProjectChanged, &guard,
            [&order](Project *p) { order << QLatin1String("project:") + p->displayName(); });

    QVERIFY(Core::EditorManager::openEditor(m_env.dir.filePath("outside.vfake")));

    QCOMPARE(ProjectTree::currentNode(),
             SessionManager::nodeForFile(m_env.dir.filePath("outside.vfake")));
    QCOMPARE(ProjectTree::currentProject(), project);
    // Comparing the whole list checks the order and also that each signal came once, with no state
    // in between announced.
    QCOMPARE(order, QStringList({"node:outside.vfake", "project:q"}));
}

void tst_ProjectTree::currentNodeFollowsFocusedView()
{
    openProject();
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    Node *y = SessionManager::nodeForFile(path("y.vfake"));

    window.tree->setFocus();
    // Focus changes arrive through the event loop, so the check is retried until they do. The row
    // is chosen after that, when the focused view decides the current node.
    QTRY_VERIFY(window.tree->hasFocus());
    window.tree->treeView()->setCurrentIndex(window.tree->model()->indexOfNode(y));
    QCOMPARE(ProjectTree::currentNode(), y);

    // The line edit is neither a tree nor an editor. Once the view has lost the focus, the current
    // node is again that of the file in the open editor.
    window.edit->setFocus();
    QTRY_COMPARE(ProjectTree::currentNode(), SessionManager::nodeForFile(path("src/x.vfake")));
}

// The stale node is never kept, even when the editor still shows its file.
void tst_ProjectTree::removedCurrentNodeReResolves()
{
    FakeProject *project = openProject();
    auto copy = new FolderNode(fileName(path("copy")), FolderNodeType, "copy");
    copy->addFileNodes({file(path("src/x.vfake"))});
    project->rootProjectNode()->addFolderNodes({copy});
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    Node *first = ProjectTree::currentNode();
    QVERIFY(first);
    // Two nodes stand for the same path and the test does not assume which one was picked. It
    // removes the folder that holds the current node and expects the node in the other folder.
    FolderNode *holder = first->parentFolderNode();
    FolderNode *other = holder == copy ? m_src : copy;

    project->rootProjectNode()->removeFolderNodes({holder});

    QCOMPARE(ProjectTree::currentNode(), other->fileNodes().first());

    // Now no node is left for the open file, so the current node becomes null, while the project
    // is still the one in the session.
    other->removeFileNodes(other->fileNodes());
    QCOMPARE(ProjectTree::currentNode(), nullptr);
    QCOMPARE(ProjectTree::currentProject(), project);
}

void tst_ProjectTree::attachedProjectOfOpenFileBecomesCurrent()
{
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    QCOMPARE(ProjectTree::currentNode(), nullptr);
    // The project knows y.vfake but has no node for the open x.vfake yet, so adding it to the
    // session must not give a current node.
    FakeProject *project = openProject(false);
    QCOMPARE(ProjectTree::currentNode(), nullptr);

    project->rootProjectNode()->addFolderNodes({m_src});

    QCOMPARE(ProjectTree::currentNode(), m_src->fileNodes().first());
    QCOMPARE(ProjectTree::currentProject(), project);
    // "p.pro" and the closed x.vfake lie in different directories, so the next check shows that
    // the project's directory is used and not "src".
    Core::EditorManager::closeAllEditors(false);
    QCOMPARE(Core::DocumentManager::fileDialogInitialDirectory(), m_projectDir);
}

void tst_ProjectTree::externalFileWarning_data()
{
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("warned");

    // File names are relative to the temporary directory, not to the project directory.
    QTest::newRow("outside") << true << "outside.vfake" << true;
    QTest::newRow("inside") << true << "proj/y.vfake" << false;
    // The file has no node but lies below the project directory, and no warning is expected: the
    // location decides, not membership of the tree.
    QTest::newRow("inside-not-in-tree") << true << "proj/z.vfake" << false;
    // Without a project there is no directory to be outside of, so the same file that warns in the
    // first row must not warn here.
    QTest::newRow("no-project") << false << "outside.vfake" << false;
}

void tst_ProjectTree::externalFileWarning()
{
    QFETCH(bool, withProject);
    QFETCH(QString, file);
    QFETCH(bool, warned);

    if (withProject)
        openProject();
    Core::IEditor *editor = Core::EditorManager::openEditor(m_env.dir.filePath(file));
    QVERIFY(editor);
    // The cast relies on the fake environment having made the editor, which holds for the
    // "*.vfake" files used in the rows.
    auto document = static_cast<TestLib::FakeDocument *>(editor->document());
    Core::InfoBar *infoBar = document->infoBar();

    // The warning is tied to the modified state: it may appear when the document becomes modified
    // and must be gone once it no longer is.
    document->setModified(true);
    QCOMPARE(infoBar->containsInfo("ExternalFile"), warned);
    if (warned) {
        QCOMPARE(infoBar->entries().first().infoText(),
                 QString("<b>Warning:</b> This file is outside the project directory."));
    }
    document->setModified(false);
    QVERIFY(!infoBar->containsInfo("ExternalFile"));
}

void tst_ProjectTree::contextMenuOfEmptySpaceIsSession()
{
    openProject();
    QSignalSpy announced(m_tree.get(), &ProjectTree::aboutToShowContextMenu);

    ProjectTree::showContextMenu(nullptr, QPoint(), nullptr);

    QCOMPARE(announced.count(), 1);
    // A null node stands for the empty space of a view. It is announced as the session node, which
    // belongs to no single project, hence the null project.
    QCOMPARE(announced.at(0).at(0).value<Project *>(), nullptr);
    QCOMPARE(announced.at(0).at(1).value<Node *>(), SessionManager::sessionNode());
}

void tst_ProjectTree::contextMenuFollowsNodeKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("menuId");

    QTest::newRow("project") << "project" << "Project.Menu.Project";
    QTest::newRow("sub-project") << "sub-project" << "Project.Menu.SubProject";
    QTest::newRow("folder") << "folder" << "Project.Menu.Folder";
    QTest::newRow("file") << "file" << "Project.Menu.File";
}

void tst_ProjectTree::contextMenuFollowsNodeKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, menuId);

    FakeProject *project = openProject();
    auto sub = new ProjectNode(fileName(path("sub/sub.pro")));
    project->rootProjectNode()->addProjectNodes({sub});
    // The nodes are made anew for each data row, so the rows name a kind as text and this table
    // turns it into the node of the current run.
    const QHash<QString, Node *> nodes = {
        {"project", project->rootProjectNode()}, {"sub-project", sub}, {"folder", m_src},
        {"file", m_src->fileNodes().first()}};
    QList<QMenu *> menus;
    QList<std::shared_ptr<QAction>> entries;
    // Each menu gets one entry whose text is the menu's own id, so that a visible menu can be told
    // by its first action. The shared pointers own the actions; the menus just refer to them.
    for (const char *id : {"Project.Menu.Project", "Project.Menu.SubProject",
                           "Project.Menu.Folder", "Project.Menu.File"}) {
        QMenu *menu = Core::ActionManager::createMenu(id)->menu();
        entries.append(std::make_shared<QAction>(QString::fromLatin1(id)));
        menu->addAction(entries.last().get());
        menus.append(menu);
    }
    QSignalSpy announced(m_tree.get(), &ProjectTree::aboutToShowContextMenu);

    ProjectTree::showContextMenu(nullptr, QPoint(), nodes.value(kind));

    // Menus are hidden and emptied before the comparisons, because a failed QCOMPARE leaves the
    // function at once. Clearing also matters for the next row, which reads the first action of
    // each menu.
    QStringList shown;
    for (QMenu *menu : qAsConst(menus)) {
        if (menu->isVisible())
            shown.append(menu->actions().first()->text());
        menu->hide();
        menu->clear();
    }
    // A list with one id proves both that the right menu opened and that none of the other three
    // did.
    QCOMPARE(shown, QStringList(menuId));
    QCOMPARE(announced.count(), 1);
    // The sub-project's node is announced with "p" as well, since the project is the one that
    // holds the node, not the nested node itself.
    QCOMPARE(announced.at(0).at(0).value<Project *>(), project);
    QCOMPARE(announced.at(0).at(1).value<Node *>(), nodes.value(kind));
}

void tst_ProjectTree::addedCopyKeepsCurrentNode_data()
{
    QTest::addColumn<bool>("asFolder");

    // The copy can arrive as a file added to an existing folder or inside a newly added folder;
    // both ways must leave the current node alone.
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

// A second node for the file in the editor does not take over from the first.
void tst_ProjectTree::addedCopyKeepsCurrentNode()
{
    QFETCH(bool, asFolder);

    FakeProject *project = openProject();
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    Node *current = ProjectTree::currentNode();
    QCOMPARE(current, m_src->fileNodes().first());

    if (asFolder) {
        auto copy = new FolderNode(fileName(path("copy")), FolderNodeType, "copy");
        copy->addFileNodes({file(path("src/x.vfake"))});
        project->rootProjectNode()->addFolderNodes({copy});
    } else {
        project->rootProjectNode()->addFileNodes({file(path("src/x.vfake"))});
    }

    // Makes sure the lookup does find both nodes. Otherwise the current node could stay the same
    // merely because the copy was not seen.
    QCOMPARE(SessionManager::nodesForFile(path("src/x.vfake")).size(), 2);
    QCOMPARE(ProjectTree::currentNode(), current);
}

// The view chose one of two nodes of the editor's file: when the focus moves
// to the editor, that node stays current.
void tst_ProjectTree::currentCopyStaysWhenFocusGoesToEditor()
{
    FakeProject *project = openProject();
    auto copy = new FolderNode(fileName(path("copy")), FolderNodeType, "copy");
    copy->addFileNodes({file(path("src/x.vfake"))});
    project->rootProjectNode()->addFolderNodes({copy});
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    // With every row expanded, neither copy is hidden below a collapsed folder when the tree picks
    // its node.
    window.tree->treeView()->expandAll();
    Node *best = ProjectTreeWidget::nodeForFile(fileName(path("src/x.vfake")));
    QVERIFY(best);
    // The test selects the node that the tree would not pick by itself. If the focus change
    // resolved the file again, the current node would visibly switch to the other one.
    Node *other = best == copy->fileNodes().first() ? m_src->fileNodes().first()
                                                    : copy->fileNodes().first();

    window.tree->setFocus();
    QTRY_VERIFY(window.tree->hasFocus());
    window.tree->treeView()->setCurrentIndex(window.tree->model()->indexOfNode(other));
    QCOMPARE(ProjectTree::currentNode(), other);
    window.edit->setFocus();
    // Waiting for the focus is essential: the current node already has the expected value, so
    // retrying the comparison alone would pass before the focus had moved.
    QTRY_VERIFY(window.edit->hasFocus());

    QCOMPARE(ProjectTree::currentNode(), other);
}

// A right click on a row that is not selected, the view unfocused: as in a
// file manager the row becomes current and selected, and the menu's entries,
// which follow the current node, are built for it and act on it.
void tst_ProjectTree::contextMenuActsOnClickedRow()
{
    openProject();
    QVERIFY(Core::EditorManager::openEditor(path("src/x.vfake")));
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.window));
    window.edit->setFocus();
    QTRY_VERIFY(window.edit->hasFocus());
    Node *x = SessionManager::nodeForFile(path("src/x.vfake"));
    Node *y = SessionManager::nodeForFile(path("y.vfake"));
    QCOMPARE(ProjectTree::currentNode(), x);
    Internal::ProjectTreeView *view = window.tree->treeView();
    const QModelIndex yIndex = window.tree->model()->indexOfNode(y);
    QVERIFY(view->currentIndex() != yIndex);

    // Stands for a menu entry that depends on the current node. It lives on the stack and is taken
    // out of the menu before the checks, which may leave the function early.
    QAction entry;
    const auto follow = [&entry](Node *node) {
        entry.setText(node ? "Act on " + node->path().fileName() : QString("Act"));
    };
    // The signal reports changes, so the text for the present node, x.vfake, is set by hand. "Act
    // on y.vfake" can then appear only if the click changes the current node.
    follow(ProjectTree::currentNode());
    QObject guard;
    connect(m_tree.get(), &ProjectTree::currentNodeChanged, &guard, follow);
    // Filled while the action is being triggered, so it holds the node that a real entry would
    // have acted on at that moment.
    Node *actedOn = nullptr;
    connect(&entry, &QAction::triggered, &guard, [&actedOn] {
        actedOn = ProjectTree::currentNode();
    });
    QMenu *menu = Core::ActionManager::createMenu("Project.Menu.File")->menu();
    menu->addAction(&entry);

    // The tree's menu pops up without a loop of its own: it is waited for.
    const QPoint pos = view->visualRect(yIndex).center();
    // Rows are laid out in viewport coordinates, as visualRect() returns them, so the event goes
    // to the viewport and not to the view.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view->viewport(), &event);
    QTRY_VERIFY(menu->isVisible());
    // The texts are read while the menu is open, which shows what a user would see and not what
    // the entry became later.
    const QStringList entries = TestLib::entries(menu);
    menu->setActiveAction(&entry);
    QTest::keyClick(menu, Qt::Key_Return);
    menu->removeAction(&entry);

    QVERIFY2(entries.contains("Act on y.vfake"), qPrintable(entries.join(", ")));
    QCOMPARE(actedOn, y);
    QCOMPARE(view->currentIndex(), yIndex);
    QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList({yIndex}));
}

void tst_ProjectTree::restoredSettingsDefaults()
{
    ProjectTreeWidget widget;
    // A new widget synchronizes, yet restoring from empty settings turns that off below. The other
    // two options are first set against their expected defaults, so all three checks need a real
    // change.
    QVERIFY(widget.isAutoSynchronizing());
    widget.simplifyTreeAction()->setChecked(true);
    widget.hideGeneratedFilesAction()->setChecked(false);

    ProjectTreeWidgetFactory().restoreSettings(0, &widget);

    QVERIFY(!widget.model()->isSimplifyTreeOn());
    QVERIFY(!widget.simplifyTreeAction()->isChecked());
    QVERIFY(widget.model()->isHideGeneratedOn());
    QVERIFY(widget.hideGeneratedFilesAction()->isChecked());
    QVERIFY(!widget.isAutoSynchronizing());
    QVERIFY(!widget.syncButton()->isChecked());
}

void tst_ProjectTree::positionsKeepOwnSettings()
{
    ProjectTreeWidgetFactory factory;
    {
        // Both widgets are gone before the values are read, so what is checked can come from the
        // settings alone. The first differs from a new widget in the project filter; the second in
        // the other two options, as toggling turns its synchronization from on to off.
        ProjectTreeWidget first;
        ProjectTreeWidget second;
        first.simplifyTreeAction()->setChecked(true);
        second.hideGeneratedFilesAction()->setChecked(false);
        second.toggleAutoSynchronization();
        factory.saveSettings(0, &first);
        factory.saveSettings(1, &second);
    }
    QSettings *settings = Core::ICore::settings();
    QCOMPARE(settings->value("ProjectTreeWidget.0.ProjectFilter").toBool(), true);
    QCOMPARE(settings->value("ProjectTreeWidget.0.GeneratedFilter").toBool(), true);
    QCOMPARE(settings->value("ProjectTreeWidget.0.SyncWithEditor").toBool(), true);
    QCOMPARE(settings->value("ProjectTreeWidget.1.ProjectFilter").toBool(), false);
    QCOMPARE(settings->value("ProjectTreeWidget.1.GeneratedFilter").toBool(), false);
    QCOMPARE(settings->value("ProjectTreeWidget.1.SyncWithEditor").toBool(), false);

    ProjectTreeWidget restored;
    factory.restoreSettings(1, &restored);
    QVERIFY(!restored.model()->isSimplifyTreeOn());
    QVERIFY(!restored.model()->isHideGeneratedOn());
    QVERIFY(!restored.isAutoSynchronizing());
}

// The cached width is widened from the inserted rows alone; it must come
// out as a full walk over the rows would.
void tst_ProjectTree::insertedRowsWidenCachedWidth()
{
    // A plain item model is enough here, as the width is a matter for the view. It is declared
    // before both views and so outlives them.
    QStandardItemModel model;
    auto folder = new QStandardItem("folder");
    folder->appendRow(new QStandardItem("a.cpp"));
    auto closed = new QStandardItem("closed");
    closed->appendRow(new QStandardItem("b.cpp"));
    model.appendRow(folder);
    model.appendRow(closed);
    Internal::ProjectTreeView view;
    view.setModel(&model);
    view.expand(folder->index());
    // This first request gives the view a width to keep, which the later insertions then have to
    // leave alone or widen.
    const int narrow = view.sizeHintForColumn(0);

    // The 80-character row goes into the collapsed folder, so it is not shown and must not count.
    // The 40-character row that follows goes into the expanded one and must widen the column.
    closed->appendRow(new QStandardItem(QString(80, QLatin1Char('c')) + ".cpp"));
    QCOMPARE(view.sizeHintForColumn(0), narrow);
    folder->appendRow(new QStandardItem(QString(40, QLatin1Char('w')) + ".cpp"));
    const int wide = view.sizeHintForColumn(0);
    QVERIFY(wide > narrow);
    // A second view with the same rows expanded has no earlier width to build on, so its result
    // serves as the reference.
    Internal::ProjectTreeView fresh;
    fresh.setModel(&model);
    fresh.expand(folder->index());
    QCOMPARE(wide, fresh.sizeHintForColumn(0));
}

void tst_ProjectTree::syncWithoutEditorClearsSelection()
{
    openProject();
    ProjectTreeWidget widget;
    // Switched off first, so that the row chosen next stays selected and switching on again is a
    // real change. With no editor open there is nothing to synchronize to.
    widget.setAutoSynchronization(false);
    Node *y = SessionManager::nodeForFile(path("y.vfake"));
    widget.treeView()->setCurrentIndex(widget.model()->indexOfNode(y));
    QVERIFY(widget.treeView()->selectionModel()->hasSelection());

    widget.setAutoSynchronization(true);

    QVERIFY(!widget.treeView()->selectionModel()->hasSelection());
}

void tst_ProjectTree::activationOpensEditorAtLine()
{
    openProject();
    ProjectTreeWidget widget;
    Node *y = SessionManager::nodeForFile(path("y.vfake"));

    // Emitting the signal directly spares the test a shown window and a double click.
    emit widget.treeView()->activated(widget.model()->indexOfNode(y));

    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath(), fileName(path("y.vfake")));
    QCOMPARE(editor->currentLine(), 2);

    // Activating a folder must open nothing, so the editor from before is still the current one.
    emit widget.treeView()->activated(widget.model()->indexOfNode(m_src));
    QCOMPARE(Core::EditorManager::currentEditor(), editor);
}

// The rows come back by path and name, on node objects made anew.
void tst_ProjectTree::expansionSurvivesReload()
{
    openProject();
    ProjectTreeWidget widget;
    widget.treeView()->expand(widget.model()->indexOfNode(m_src));
    emit SessionManager::instance()->aboutToSaveSession();
    const QVariantList saved = SessionManager::value("ProjectTree.ExpandData").toList();
    // Each entry is a pair of path and name, with parents before their children. The session and
    // project rows are there although the test expanded just "src".
    QCOMPARE(saved, QVariantList({QStringList({"session", "session"}),
                                  QStringList({path("p.pro"), "p.pro"}),
                                  QStringList({path("src"), "src"})}));

    SessionManager::closeAllProjects();
    // Announces a load, during which added projects are not expanded on their own;
    // loadingSessionDoesNotExpandProjects() checks that rule by itself.
    emit SessionManager::instance()->aboutToLoadSession("again");
    openProject();
    QVERIFY(!widget.treeView()->isExpanded(widget.model()->indexOfNode(m_src)));
    // No session file is read here, so the saved list is put back by hand before sessionLoaded,
    // the signal after which the rows are expected to be expanded.
    SessionManager::setValue("ProjectTree.ExpandData", saved);
    emit SessionManager::instance()->sessionLoaded("again");

    QVERIFY(widget.treeView()->isExpanded(widget.model()->indexOfNode(m_src)));
}

// The session file keeps the expanded rows; the projects come back from
// their files as new node objects.
void tst_ProjectTree::expansionSurvivesSessionReload()
{
    // Sessions are really written to disk in this test. Clearing the directory first also covers
    // an earlier run that failed before it reached the removal at the end.
    QDir(Core::ICore::userResourcePath()).removeRecursively();
    QVERIFY(QDir().mkpath(Core::ICore::userResourcePath()));
    QVERIFY(SessionManager::createSession("tree"));
    QVERIFY(SessionManager::loadSession("tree"));
    ProjectTreeWidget widget;
    const ProjectExplorerPlugin::OpenProjectResult result
            = ProjectExplorerPlugin::openProjects({path("p.vtree")});
    QVERIFY2(result, qPrintable(result.errorMessage()));
    // The node is looked up again on each call, because loading a session replaces the node
    // objects; a pointer or index kept across a load would be stale.
    const auto srcIndex = [&widget, this] {
        return widget.model()->indexOfNode(SessionManager::nodeForFile(path("src")));
    };
    QVERIFY(srcIndex().isValid());
    QVERIFY(!widget.treeView()->isExpanded(srcIndex()));
    widget.treeView()->expand(srcIndex());
    QVERIFY(SessionManager::save());

    QVERIFY(SessionManager::createSession("other"));
    QVERIFY(SessionManager::loadSession("other"));
    // The new session has no project, so the path leads to no node and the index is invalid. This
    // shows that the rows found later were really made again.
    QVERIFY(!srcIndex().isValid());
    QVERIFY(SessionManager::loadSession("tree"));

    QVERIFY(srcIndex().isValid());
    QVERIFY(widget.treeView()->isExpanded(srcIndex()));
    QDir(Core::ICore::userResourcePath()).removeRecursively();
}

void tst_ProjectTree::expansionWithoutRootWaitsForRows()
{
    FakeProject *project = openProject(false);
    ProjectTreeWidget widget;
    // The list names "src" but neither the session nor the project above it, and its last entry
    // lacks the name. Such an entry must not stop the valid one from being applied.
    SessionManager::setValue("ProjectTree.ExpandData",
                             QVariantList({QStringList({path("src"), "src"}),
                                           QStringList({"malformed"})}));
    emit SessionManager::instance()->sessionLoaded("s");
    emit SessionManager::instance()->singleProjectAdded(project);

    project->rootProjectNode()->addFolderNodes({m_src});
    QVERIFY(!widget.treeView()->isExpanded(widget.model()->indexOfNode(m_src)));
    // While "src" has no children in the view it stays collapsed. Once a row appears below it, the
    // remembered expansion is expected to take effect.
    m_src->addFolderNodes({new FolderNode(fileName(path("src/sub")))});

    QVERIFY(widget.treeView()->isExpanded(widget.model()->indexOfNode(m_src)));
}

void tst_ProjectTree::loadingSessionDoesNotExpandProjects()
{
    ProjectTreeWidget widget;
    emit SessionManager::instance()->aboutToLoadSession("s");
    FakeProject *loaded = openProject();
    const QModelIndex root = widget.model()->indexOfNode(loaded->rootProjectNode());
    QVERIFY(!widget.treeView()->isExpanded(root));

    // The end of the load brings back the usual behaviour: a project added from now on has its
    // root row expanded.
    emit SessionManager::instance()->sessionLoaded("s");
    auto later = new FakeProject("q", {}, m_env.dir.filePath("q/q.pro"));
    SessionManager::addProject(later);
    QVERIFY(widget.treeView()->isExpanded(widget.model()->indexOfNode(later->rootProjectNode())));
}

// Each view answers with its own rows: one that shows everything expanded
// adds only the file itself.
void tst_ProjectTree::collapsedAncestorsCountPerView()
{
    openProject();
    ProjectTreeWidget first;
    ProjectTreeWidget second;
    second.treeView()->expand(second.model()->indexOfNode(m_src));
    Node *x = SessionManager::nodeForFile(path("src/x.vfake"));

    // The first view adds 2, for x.vfake and the collapsed "src"; the second has "src" expanded
    // and adds 1 for the file. Together that makes 3.
    QCOMPARE(ProjectTreeWidget::collapsedAncestorCount(x), 3);
}

void tst_ProjectTree::factoryMakesView()
{
    ProjectTreeWidgetFactory factory;
    QCOMPARE(factory.displayName(), QString("Projects"));
    QCOMPARE(factory.id(), Core::Id("Projects"));
    QCOMPARE(factory.priority(), 100);
    QCOMPARE(factory.activationSequence(), QKeySequence("Alt+X"));

    const Core::NavigationView view = factory.createWidget();
    // The caller owns the widget that the factory returns, and the smart pointer deletes it even
    // when a check fails.
    std::unique_ptr<QWidget> widget(view.widget);
    auto tree = qobject_cast<ProjectTreeWidget *>(view.widget);
    QVERIFY(tree);
    QCOMPARE(view.toolButtons.size(), 2);
    QToolButton *filter = view.toolButtons.first();
    QCOMPARE(filter->toolTip(), QString("Filter Tree"));
    QCOMPARE(filter->menu()->actions(),
             QList<QAction *>({tree->simplifyTreeAction(), tree->hideGeneratedFilesAction()}));
    QCOMPARE(view.toolButtons.at(1), tree->syncButton());
    QCOMPARE(tree->syncButton()->toolTip(), QString("Synchronize with Editor"));
    // The filter button is deleted by hand, while the other one is the tree's own synchronize
    // button and is left to the tree.
    delete filter;
}

// The plugin's share: the Projects view in the pool, the five tree menus with
// "Collapse All" for the view whose menu is open, the project file patterns
// and fileListChanged for every project of the session.
void tst_ProjectTree::pluginWiring()
{
    ProjectExplorerPlugin plugin;
    Internal::setUpProjectTree(&plugin);
    QCOMPARE(ExtensionSystem::PluginManager::objectsOfType<ProjectTreeWidgetFactory>().size(), 1);
    for (const char *id : {"Project.Menu.Session", "Project.Menu.Project", "Project.Menu.SubProject",
                           "Project.Menu.Folder", "Project.Menu.File"}) {
        Core::ActionContainer *container = Core::ActionManager::actionContainer(id);
        QVERIFY2(container && container->menu(), id);
        QVERIFY(container->insertLocation("Project.Group.Tree") == nullptr);
    }
    Core::Command *collapse = Core::ActionManager::command("ProjectExplorer.CollapseAll");
    QVERIFY(collapse);
    QCOMPARE(collapse->action()->text(), QString("Collapse All"));

    VfakeProjectManager manager;
    ExtensionSystem::PluginManager::addObject(&manager);
    // The patterns follow the order in which the managers were added: the one from initTestCase()
    // comes first, the local one second.
    QCOMPARE(ProjectExplorerPlugin::projectFilePatterns(), QStringList({"*.vtree", "*.vfake"}));
    // The manager is a local object, so it must leave the pool before the function ends.
    ExtensionSystem::PluginManager::removeObject(&manager);

    QSignalSpy fileLists(&plugin, &ProjectExplorerPlugin::fileListChanged);
    FakeProject *project = openProject();
    // The plugin is expected to report once for each step: 1 after the project is added, 2 after
    // its files change and 3 after it is removed.
    QCOMPARE(fileLists.count(), 1);
    project->setFiles({path("y.vfake")});
    QCOMPARE(fileLists.count(), 2);

    ProjectTreeWidget widget;
    QModelIndex srcIndex = widget.model()->indexOfNode(m_src);
    widget.treeView()->expand(srcIndex);
    // Passing the widget tells the tree which view the menu belongs to. "Collapse All" is
    // triggered while that menu is still open, so that it reaches this view.
    ProjectTree::showContextMenu(&widget, QPoint(), m_src);
    QMenu *menu = Core::ActionManager::actionContainer("Project.Menu.Folder")->menu();
    QTRY_VERIFY(menu->isVisible());
    // Without a main window no context is active: the plugin's own action.
    QAction *collapseAll = plugin.findChild<QAction *>();
    QVERIFY(collapseAll);
    collapseAll->trigger();
    QVERIFY(!widget.treeView()->isExpanded(srcIndex));
    menu->hide();

    SessionManager::removeProject(project);
    QCOMPARE(fileLists.count(), 3);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_ProjectTree)

#include "tst_projecttree.moc"
