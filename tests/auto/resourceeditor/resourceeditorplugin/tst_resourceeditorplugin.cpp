/*
 * Checks the resource editor plugin while it runs inside the full program: which context menu
 * actions show for a project tree node, whose history Undo and Redo follow, and what happens when
 * a prefix node vanishes under an open dialog. initTestCase finds the plugin and builds a project
 * around r.qrc, which later tests share. The tests change the current node or editor, or trigger
 * an action, and then read the state of the plugin's QAction children or the file on disk. The
 * undo tests leave their editors open until cleanupTestCase closes them.
 */
#include <resourceeditor/qrceditor/qrceditor.h>
#include <resourceeditor/resourceeditorplugin.h>
#include <resourceeditor/resourceeditorw.h>
#include <resourceeditor/resourcefilenode.h>
#include <resourceeditor/resourcefoldernode.h>
#include <resourceeditor/resourcetoplevelnode.h>

#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <testlib/fakeproject.h>
#include <testlib/insidevortane.h>

#include "../resourcetest.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ResourceEditor;
using namespace ResourceEditor::Internal;

class tst_ResourceEditorPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mimeType();
    void contextActions_data();
    void contextActions();
    void undoFollowsCurrentEditor();
    void undoFollowsSwitchToEditor();
    void prefixGoneWhileAsking_data();
    void prefixGoneWhileAsking();

private:
    Node *node(const QString &kind) const;
    QStringList shownActions() const;
    QAction *pluginAction(const QString &text) const;

    QTemporaryDir m_dir;
    // Looked up in initTestCase and never deleted here.
    ResourceEditorPlugin *m_plugin = nullptr;
    std::unique_ptr<TestLib::FakeProject> m_project;
    // Handed to the root node of m_project in initTestCase; nothing here deletes it, and it is not
    // used after m_project is reset.
    ResourceTopLevelNode *m_resource = nullptr;
};

void tst_ResourceEditorPlugin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (ExtensionSystem::PluginSpec *spec : ExtensionSystem::PluginManager::plugins()) {
        // The cast gives null when the plugin has no instance or one of another class, so the
        // QVERIFY after the loop covers that as well as a plugin that is not listed.
        if (spec->name() == "ResourceEditor")
            m_plugin = qobject_cast<ResourceEditorPlugin *>(spec->plugin());
    }
    QVERIFY(m_plugin);
    QVERIFY(ResourceTest::writeFile(m_dir.filePath("r.qrc"),
                                    "<RCC><qresource prefix=\"/img\"><file>a.png</file>"
                                    "</qresource></RCC>"));
    m_project.reset(new TestLib::FakeProject("p", {}, m_dir.filePath("p.pro")));
    // This project is never added to the session, unlike the one in prefixGoneWhileAsking, which
    // leaves this flag at its default.
    m_project->ownsTree = true;
    ProjectNode *root = m_project->rootProjectNode();
    m_resource = new ResourceTopLevelNode(Utils::FileName::fromString(m_dir.filePath("r.qrc")),
                                          root);
    root->addFolderNodes({m_resource});
    // Fills the node from r.qrc. Its one qresource element becomes the one sub folder that node()
    // later takes with value(0).
    m_resource->update();
    QCOMPARE(m_resource->subFolderNodes().size(), 1);
}

void tst_ResourceEditorPlugin::cleanupTestCase()
{
    // The undo tests do not close what they open, so the editors go first and the project after
    // them.
    Core::EditorManager::closeAllEditors(false);
    m_project.reset();
}

// Turns the "kind" column of contextActions into a node. Any kind other than "top", "project" and
// "prefix" gives the first file of the first prefix, which is a.png: it is named in r.qrc but
// never written to disk.
Node *tst_ResourceEditorPlugin::node(const QString &kind) const
{
    if (kind == "top")
        return m_resource;
    if (kind == "project")
        return m_project->rootProjectNode();
    FolderNode *prefix = m_resource->subFolderNodes().value(0);
    // Both branches of the conditional need one type, and a folder node pointer and a file node
    // pointer do not convert to each other; hence the cast to their common base.
    return kind == "prefix" ? static_cast<Node *>(prefix) : prefix->fileNodes().value(0);
}

// The plugin's actions that are visible and enabled, by text.
QStringList tst_ResourceEditorPlugin::shownActions() const
{
    QStringList texts;
    for (QAction *action : m_plugin->findChildren<QAction *>()) {
        // Texts with a mnemonic are left out. That drops "&Undo" and "&Redo", whose state depends
        // on the current editor and not on the node.
        if (action->isVisible() && action->isEnabled() && !action->text().contains("&"))
            texts << action->text();
    }
    // Sorting makes the result independent of the order of the child objects, so the lists in
    // contextActions_data have to be in sorted order too.
    texts.sort();
    return texts;
}

void tst_ResourceEditorPlugin::mimeType()
{
    QCOMPARE(Utils::MimeDatabase().mimeTypeForFile(m_dir.filePath("r.qrc")).name(),
             QString("application/vnd.qt.xml.resource"));
}

void tst_ResourceEditorPlugin::contextActions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");
    // Expected for each of the four nodes, even the project node, which has nothing to do with
    // resources.
    const QString refresh("Recheck Existence of Referenced Files");
    // The project node supports neither renaming nor removal of its files.
    QTest::newRow("resource-file") << "top"
                                   << QStringList{"Add Prefix...", "Open in Editor", refresh,
                                                  "Remove Missing Files"};
    QTest::newRow("prefix") << "prefix"
                            << QStringList{"Change Prefix...", refresh, "Remove Prefix..."};
    // The copied names join prefix and entry: "/img" and "a.png" give ":/img/a.png" as a path and
    // "qrc:/img/a.png" as a URL.
    QTest::newRow("file") << "file"
                          << QStringList{"Copy path \":/img/a.png\"", "Copy url \"qrc:/img/a.png\"",
                                         refresh};
    QTest::newRow("other") << "project" << QStringList{refresh};
}

void tst_ResourceEditorPlugin::contextActions()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    // The signal is emitted by hand, so neither a tree widget nor focus is needed. The actions are
    // read right afterwards, so the plugin must have updated them before emit returns.
    emit ProjectTree::instance()->currentNodeChanged(node(kind), m_project.get());
    QCOMPARE(shownActions(), shown);
}


// Compares the whole text, mnemonic included, and gives null when nothing matches; callers check
// for that.
QAction *tst_ResourceEditorPlugin::pluginAction(const QString &text) const
{
    for (QAction *action : m_plugin->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Only the current resource editor decides about Undo and Redo.
void tst_ResourceEditorPlugin::undoFollowsCurrentEditor()
{
    auto first = qobject_cast<ResourceEditorW *>(
            Core::EditorManager::openEditor(m_dir.filePath("r.qrc")));
    QVERIFY(first);
    QAction *undo = pluginAction("&Undo");
    QAction *redo = pluginAction("&Redo");
    QVERIFY(undo && redo);
    // The two flags say whether the editor can undo and can redo. The editor just opened is the
    // current one, so its report counts.
    m_plugin->onUndoStackChanged(first, false, true);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // Never opened through the editor manager, so it is not the current editor. Its report is the
    // opposite of the one before and would flip both actions if it were heeded.
    ResourceEditorW other(Core::Context("Qt4.ResourceEditor"), m_plugin);
    m_plugin->onUndoStackChanged(&other, true, false);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // The same flags as the ignored report, now from the current editor: they take effect, so it
    // was the sender that made the difference.
    m_plugin->onUndoStackChanged(first, true, false);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

// Each resource editor has a history of its own: switching to one shows
// whether it can undo, not what the previous one could.
void tst_ResourceEditorPlugin::undoFollowsSwitchToEditor()
{
    QVERIFY(ResourceTest::writeFile(m_dir.filePath("s.qrc"), "<RCC/>"));
    QVERIFY(ResourceTest::writeFile(m_dir.filePath("t.qrc"), "<RCC/>"));
    auto first = qobject_cast<ResourceEditorW *>(
            Core::EditorManager::openEditor(m_dir.filePath("s.qrc")));
    auto second = qobject_cast<ResourceEditorW *>(
            Core::EditorManager::openEditor(m_dir.filePath("t.qrc")));
    QVERIFY(first && second);
    QAction *undo = pluginAction("&Undo");
    QAction *redo = pluginAction("&Redo");
    QVERIFY(undo && redo);
    QCOMPARE(Core::EditorManager::currentEditor(), second);
    // An empty command is enough: the history can now undo, and the action has to follow without a
    // direct call to onUndoStackChanged.
    second->resourceEditor()->commandHistory()->push(new QUndoCommand);
    QVERIFY(undo->isEnabled());

    // Nothing was ever pushed on this editor's history, so both actions go off although the other
    // editor can still undo.
    Core::EditorManager::activateEditor(first);
    QCOMPARE(Core::EditorManager::currentEditor(), first);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    Core::EditorManager::activateEditor(second);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // Moves the one command to the redo side, so that the last switch can show that Redo does not
    // carry over either.
    second->resourceEditor()->onUndo();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    Core::EditorManager::activateEditor(first);
    QVERIFY(!redo->isEnabled());
}

// The prefix node goes while its dialog or question is open (the file
// changed on disk): the answer must not reach the node that is no more.
void tst_ResourceEditorPlugin::prefixGoneWhileAsking_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("change") << "Change Prefix...";
    QTest::newRow("remove") << "Remove Prefix...";
}

// Makes a prefix the current node, triggers the action and answers its dialog from a timer, after
// the file and the tree have changed underneath. The file must keep the bytes written in between.
void tst_ResourceEditorPlugin::prefixGoneWhileAsking()
{
    QFETCH(QString, action);

    const QString qrc = m_dir.filePath("u.qrc");
    QVERIFY(ResourceTest::writeFile(qrc, "<RCC><qresource prefix=\"/gone\"/></RCC>"));
    // The session owns the project and its tree from here on.
    auto project = new TestLib::FakeProject("q", {}, m_dir.filePath("q.pro"));
    ProjectNode *root = project->rootProjectNode();
    auto top = new ResourceTopLevelNode(Utils::FileName::fromString(qrc), root);
    root->addFolderNodes({top});
    top->update();
    SessionManager::addProject(project);

    // Here the current node comes from a real tree widget with focus in an active window;
    // contextActions merely emits the signal.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto tree = new ProjectExplorer::Internal::ProjectTreeWidget;
    layout->addWidget(tree);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    // Valid until top->update() runs in the timer; it must not be used after the trigger.
    FolderNode *prefix = top->subFolderNodes().value(0);
    QVERIFY(prefix);
    tree->treeView()->setCurrentIndex(tree->model()->indexOfNode(prefix));
    QTRY_COMPARE(ProjectTree::currentNode(), static_cast<Node *>(prefix));

    QAction *trigger = nullptr;
    for (QAction *candidate : m_plugin->findChildren<QAction *>()) {
        if (candidate->text() == action)
            trigger = candidate;
    }
    QVERIFY(trigger && trigger->isEnabled());
    const QByteArray changed("<RCC><qresource prefix=\"/other\"/></RCC>");
    // Without this flag the test would also pass if no dialog came up, because the file would hold
    // the expected bytes anyway.
    bool answered = false;
    // The dialog blocks inside trigger(), so its own event loop runs this. The captured locals are
    // still alive then, as the test function has not gone on.
    QTimer::singleShot(0, [&] {
        // The order matters: the new file first, then the update that replaces "/gone" by
        // "/other", and the answer last, while the dialog is still open.
        ResourceTest::writeFile(qrc, changed);
        top->update();
        QWidget *modal = QApplication::activeModalWidget();
        if (auto dialog = qobject_cast<PrefixLangDialog *>(modal)) {
            dialog->findChild<QLineEdit *>()->setText("/renamed");
            answered = true;
            dialog->accept();
        } else if (auto box = qobject_cast<QMessageBox *>(modal)) {
            answered = true;
            box->button(QMessageBox::Yes)->click();
        }
    });
    trigger->trigger();
    QVERIFY(answered);
    // An answer that reached the tree would show here, as "/renamed" for the change or as a lost
    // "/other" for the removal.
    QCOMPARE(ResourceTest::readFile(qrc), changed);
    SessionManager::removeProject(project);
}

// Used in place of a QTEST macro because the tests need the program with its plugins loaded.
int main(int argc, char **argv)
{
    tst_ResourceEditorPlugin test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_resourceeditorplugin.moc"
