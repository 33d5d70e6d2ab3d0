/*
 * Checks that ProjectExplorerPlugin::startRenaming() acts on the Projects view that has the focus.
 * A fake project with one file in one folder is shown in a tree widget beside a line edit, and the
 * file's item is made current. With the focus in the line edit the call must open no editor; with
 * the focus in the tree it must open one holding the file name.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>

#include <QLineEdit>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

namespace {

// Its files may be renamed in place.
class RenamingFolder : public FolderNode
{
public:
    using FolderNode::FolderNode;
    // Offers Rename for whichever node is asked about and no other action.
    QList<ProjectAction> supportedActions(Node *) const override { return {Rename}; }
};

} // namespace

// Other plugins start renaming for their own nodes, from wherever the focus is.
class tst_StartRenaming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editsFocusedTree();

private:
    TestLib::FakeEditorEnvironment m_env;
};

void tst_StartRenaming::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vrename", "*.vrename"));
}

void tst_StartRenaming::cleanupTestCase()
{
    m_env.tearDown();
}

// The focused Projects view edits its current item; with the focus in
// another widget and no main window to search, nothing starts.
void tst_StartRenaming::editsFocusedTree()
{
    SessionManager session;
    ProjectTree tree;
    const QString dir = m_env.dir.path();
    auto project = new TestLib::FakeProject("p", {}, dir + "/p.pro");
    auto folder = new RenamingFolder(Utils::FileName::fromString(dir + "/src"), FolderNodeType,
                                     "src");
    auto file = new FileNode(Utils::FileName::fromString(dir + "/src/a.cpp"), SourceType, false);
    folder->addFileNodes({file});
    project->rootProjectNode()->addFolderNodes({folder});
    SessionManager::addProject(project);

    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto treeWidget = new Internal::ProjectTreeWidget;
    auto edit = new QLineEdit;
    layout->addWidget(treeWidget);
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTreeView *view = treeWidget->treeView();
    const QModelIndex index = treeWidget->model()->indexOfNode(file);
    QVERIFY(index.isValid());
    // The current item decides what gets edited, so it is set before either call.
    view->setCurrentIndex(index);

    edit->setFocus();
    // Focus arrives through the event loop, so the test polls for it before it starts renaming.
    QTRY_VERIFY(edit->hasFocus());
    ProjectExplorerPlugin::startRenaming();
    // Searches below the view only, so the line edit beside it cannot be mistaken for an item
    // editor.
    QVERIFY(!view->findChild<QLineEdit *>());

    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    ProjectExplorerPlugin::startRenaming();
    // The item's in-place editor.
    auto editor = view->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("a.cpp"));

    // Closes the project while the session, the tree and the window still exist; they leave scope
    // afterwards.
    SessionManager::closeAllProjects();
}

QTEST_MAIN(tst_StartRenaming)

#include "tst_startrenaming.moc"
