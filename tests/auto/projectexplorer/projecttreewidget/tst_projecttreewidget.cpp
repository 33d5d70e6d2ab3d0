/*
 * Tests the project tree widget against a real session that holds one small fake project. The init
 * step builds the session, the project tree and the project anew for each test, and cleanup takes
 * them down in the opposite order. Tests then create their own widget, drive it through selection,
 * syncing, session changes or model signals, and read the result back from its current node or its
 * tree view. Nodes are mostly looked up by path through the session, so the project must be in the
 * session before a test asks for one.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <utils/tooltip.h>

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProjectTreeWidget;
using TestLib::FakeProject;

// Lets a list of nodes travel in a QVariant, as queued signals and test data need; the plain
// pointer type is registered at run time in initTestCase.
Q_DECLARE_METATYPE(QList<ProjectExplorer::Node *>)

class tst_ProjectTreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void collapsedAncestorCount();
    void bestVisibleNode_data();
    void bestVisibleNode();
    void syncFollowsOnlyWhenOn();
    void syncButtonFollowsEveryCall();
    void currentRowIsLeftAlone();
    void startupProjectIsBold();
    void addedProjectBecomesCurrent();
    void showMessageShowsATip();
    void renamedNodeBecomesCurrentWhenItAppears_data();
    void renamedNodeBecomesCurrentWhenItAppears();
    void storedEntry_data();
    void storedEntry();

private:
    // Finds a file of project "p" by its path below "proj", so "y.vwidget" and "src/x.vwidget"
    // both work. The folder itself is reached through m_src instead.
    Node *node(const QString &name) const
    {
        return SessionManager::nodeForFile(m_env.dir.filePath("proj/" + name));
    }

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
    // Borrowed pointer into the project's node tree; init sets it again for each test, and it must
    // not be used once the projects are closed.
    FolderNode *m_src = nullptr;
};

void tst_ProjectTreeWidget::initTestCase()
{
    // Has to come before the environment is set up, so that standard paths asked for from then on
    // point to the test locations and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<Node *>();
    QVERIFY(m_env.setUp("text/x-vwidget", "*.vwidget"));
}

void tst_ProjectTreeWidget::cleanupTestCase()
{
    m_env.tearDown();
}

// Project "p": y and z at its root, x in the folder "src".
void tst_ProjectTreeWidget::init()
{
    // The session manager is created before the project tree and outlives it in cleanup.
    m_session = std::make_unique<SessionManager>();
    m_tree = std::make_unique<ProjectTree>();
    const QString dir = m_env.dir.filePath("proj");
    auto file = [&dir](const QString &name) {
        return new FileNode(Utils::FileName::fromString(dir + '/' + name), SourceType, false);
    };
    auto project = new FakeProject("p", {}, dir + "/p.pro");
    m_src = new FolderNode(Utils::FileName::fromString(dir + "/src"), FolderNodeType, "src");
    m_src->addFileNodes({file("src/x.vwidget")});
    project->rootProjectNode()->addFileNodes({file("y.vwidget"), file("z.vwidget")});
    project->rootProjectNode()->addFolderNodes({m_src});
    // The nodes are in place before the project joins the session, so whoever hears of the new
    // project finds its files already there.
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);
}

void tst_ProjectTreeWidget::cleanup()
{
    // Editors go first, then the projects, then the tree and the session that served them. The
    // false argument closes the editors without asking about changes, which would block an
    // unattended run.
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
    m_tree.reset();
    m_session.reset();
    // Settings outlive the widgets, so they are emptied here to keep what one test stored from
    // steering the next.
    Core::ICore::settings()->clear();
}

// A file counts itself; each collapsed folder above it counts once.
void tst_ProjectTreeWidget::collapsedAncestorCount()
{
    // No tree widget exists yet, so there is no view in which a folder could be collapsed and the
    // count is 0.
    QCOMPARE(ProjectTreeWidget::collapsedAncestorCount(node("src/x.vwidget")), 0);
    ProjectTreeWidget widget;
    // The file gives 1 and the collapsed "src" gives 1, which makes 2. The project's own row adds
    // nothing because it is expanded, which is also why y, directly below it, counts just 1.
    QCOMPARE(ProjectTreeWidget::collapsedAncestorCount(node("src/x.vwidget")), 2);
    QCOMPARE(ProjectTreeWidget::collapsedAncestorCount(node("y.vwidget")), 1);
    widget.treeView()->expand(widget.model()->indexOfNode(m_src));
    // With "src" expanded only the file itself is left to count, so 2 drops to 1.
    QCOMPARE(ProjectTreeWidget::collapsedAncestorCount(node("src/x.vwidget")), 1);
}

void tst_ProjectTreeWidget::bestVisibleNode_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("best");

    QTest::newRow("empty") << QStringList() << QString();
    // The folder stands first in the list, yet the file wins: order alone does not decide between
    // a file and the folder that holds it.
    QTest::newRow("file before its folder") << QStringList{"src", "src/x.vwidget"}
                                            << "src/x.vwidget";
    // With "src" collapsed x counts 2 and y counts 1, so y wins although it comes second.
    QTest::newRow("fewer collapsed rows") << QStringList{"src/x.vwidget", "y.vwidget"}
                                          << "y.vwidget";
    // Both files count 1. This row and its reverse together show that the place in the list breaks
    // the tie, not the name.
    QTest::newRow("tie keeps the first") << QStringList{"y.vwidget", "z.vwidget"} << "y.vwidget";
    QTest::newRow("tie keeps the first, reversed") << QStringList{"z.vwidget", "y.vwidget"}
                                                   << "z.vwidget";
}

void tst_ProjectTreeWidget::bestVisibleNode()
{
    QFETCH(QStringList, names);
    QFETCH(QString, best);
    ProjectTreeWidget widget;
    QList<Node *> nodes;
    for (const QString &name : names) {
        Node *n = name == "src" ? m_src : node(name);
        QVERIFY(n);
        nodes << n;
    }
    // An empty name stands for "no node", so the empty list is expected to give a null pointer and
    // not some default row.
    QCOMPARE(ProjectTreeWidget::bestVisibleNode(nodes), best.isEmpty() ? nullptr : node(best));
}

void tst_ProjectTreeWidget::syncFollowsOnlyWhenOn()
{
    ProjectTreeWidget widget;
    Node *y = node("y.vwidget");
    Node *z = node("z.vwidget");
    widget.selectNode(y);
    // From here sync must be ignored, while y stays current from the explicit selection above.
    // Switching it on again and repeating the same call shows that the switch alone made the
    // difference.
    widget.setAutoSynchronization(false);
    widget.sync(z);
    QCOMPARE(widget.currentNode(), y);
    widget.setAutoSynchronization(true);
    widget.sync(z);
    QCOMPARE(widget.currentNode(), z);
}

// The button shows the switch even when the switch did not change.
void tst_ProjectTreeWidget::syncButtonFollowsEveryCall()
{
    ProjectTreeWidget widget;
    QVERIFY(widget.isAutoSynchronizing());
    // Changes the button by itself, so that the following call passes a value the widget started
    // with and still has to bring the button back to checked.
    widget.syncButton()->setChecked(false);
    widget.setAutoSynchronization(true);
    QVERIFY(widget.syncButton()->isChecked());
    // A click goes the other way, from the button to the switch, and both must end up off.
    widget.syncButton()->click();
    QVERIFY(!widget.isAutoSynchronizing());
    QVERIFY(!widget.syncButton()->isChecked());
}

// Selecting the current node again does not select its row anew.
void tst_ProjectTreeWidget::currentRowIsLeftAlone()
{
    ProjectTreeWidget widget;
    widget.setAutoSynchronization(false);
    widget.selectNode(node("y.vwidget"));
    // Clearing the selection leaves the current index in place and serves as a marker: making the
    // row current anew would select it again, and the last check would see that.
    widget.treeView()->clearSelection();
    widget.selectNode(node("y.vwidget"));
    QCOMPARE(widget.currentNode(), node("y.vwidget"));
    QVERIFY(!widget.treeView()->selectionModel()->hasSelection());
}

void tst_ProjectTreeWidget::startupProjectIsBold()
{
    ProjectTreeWidget widget;
    const QModelIndex project
        = widget.model()->indexOfNode(SessionManager::startupProject()->rootProjectNode());
    QVERIFY(project.data(Qt::FontRole).value<QFont>().bold());
}

void tst_ProjectTreeWidget::addedProjectBecomesCurrent()
{
    ProjectTreeWidget widget;
    // With syncing off, following an editor cannot be what moves the current row; the added
    // project has to do it.
    widget.setAutoSynchronization(false);
    auto project = new FakeProject("q", {}, m_env.dir.filePath("q.pro"));
    SessionManager::addProject(project);
    // QCOMPARE wants the same type on both sides, hence the cast from the project node to its
    // base.
    QCOMPARE(widget.currentNode(), static_cast<Node *>(project->rootProjectNode()));
    QVERIFY(widget.treeView()->isExpanded(widget.model()->indexOfNode(project->rootProjectNode())));
}

void tst_ProjectTreeWidget::showMessageShowsATip()
{
    ProjectTreeWidget widget;
    widget.resize(300, 300);
    widget.show();
    // The tip object is shared by the whole program, so the spy starts only now and counts what
    // showMessage causes.
    QSignalSpy shown(Utils::ToolTip::instance(), &Utils::ToolTip::shown);
    widget.showMessage(node("z.vwidget"), "hello");
    QCOMPARE(widget.currentNode(), node("z.vwidget"));
    QCOMPARE(shown.count(), 1);
    // Takes the shared tip down again so that it does not linger into the next test.
    Utils::ToolTip::hide();
}

void tst_ProjectTreeWidget::renamedNodeBecomesCurrentWhenItAppears_data()
{
    QTest::addColumn<bool>("editMeanwhile");
    QTest::newRow("node appears") << false;
    QTest::newRow("another edit started meanwhile") << true;
}

// The project re-reads its files after a rename: the new node comes later.
void tst_ProjectTreeWidget::renamedNodeBecomesCurrentWhenItAppears()
{
    QFETCH(bool, editMeanwhile);
    ProjectTreeWidget widget;
    widget.setAutoSynchronization(false);
    auto project = new FakeProject("q", {}, m_env.dir.filePath("q.pro"));
    SessionManager::addProject(project);
    Node *root = project->rootProjectNode();
    QCOMPARE(widget.currentNode(), root);
    const auto renamed = Utils::FileName::fromString(m_env.dir.filePath("renamed.vwidget"));

    // Only the model's announcement is sent; no file is renamed on disk. That lets the test choose
    // the moment at which the new node appears.
    emit widget.model()->renamed(Utils::FileName::fromString(m_env.dir.filePath("old.vwidget")),
                                 renamed);
    // No node has the new path yet, so the widget can only remember it and leave the current row
    // alone.
    QCOMPARE(widget.currentNode(), root);
    // Starting another edit ends the wait, so the node added next must not pull the current row
    // away from what the user is doing.
    if (editMeanwhile)
        widget.editCurrentItem();
    project->rootProjectNode()->addFileNodes({new FileNode(renamed, SourceType, false)});

    Node *current = widget.currentNode();
    QVERIFY(current);
    // Row by row: without an edit the added node is current; with one the root still is.
    QCOMPARE(current->path(), editMeanwhile ? root->path() : renamed);

    // Only once: a later row of that path leaves the current row alone.
    widget.selectNode(root);
    // Removing the node and adding one with the same path makes that path appear a second time,
    // which would catch a remembered name that was never dropped.
    project->rootProjectNode()->removeFileNodes({project->rootProjectNode()->fileNodes().first()});
    project->rootProjectNode()->addFileNodes({new FileNode(renamed, SourceType, false)});
    QCOMPARE(widget.currentNode(), root);
}

void tst_ProjectTreeWidget::storedEntry_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("string list") << QVariant(QStringList{"/p/a", "a"}) << "/p/a" << "a";
    QTest::newRow("variant list") << QVariant(QVariantList{"/p/a", "a"}) << "/p/a" << "a";
    QTest::newRow("three strings") << QVariant(QStringList{"/p/a", "a", "b"}) << "" << "";
    QTest::newRow("one string") << QVariant(QStringList{"/p/a"}) << "" << "";
    // Two entries, but one is a number. QVariant could turn 3 into "3", so this row pins down that
    // the entries must be strings already and not merely convertible.
    QTest::newRow("a number inside") << QVariant(QVariantList{"/p/a", 3}) << "" << "";
    QTest::newRow("a plain string") << QVariant(QString("/p/a")) << "" << "";
}

// The stored form is the path, then the display name; anything else reads as empty.
void tst_ProjectTreeWidget::storedEntry()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, path);
    QFETCH(QString, displayName);
    const Internal::ExpansionEntry entry = Internal::ExpansionEntry::fromVariant(stored);
    QCOMPARE(entry.path, path);
    QCOMPARE(entry.displayName, displayName);
    // Rejected input reads as an empty entry, which has no stored form to compare with; the way
    // back is checked for accepted input only.
    if (!path.isEmpty())
        QCOMPARE(entry.toVariant().toStringList(), QStringList({path, displayName}));
}

QTEST_MAIN(tst_ProjectTreeWidget)

#include "tst_projecttreewidget.moc"
