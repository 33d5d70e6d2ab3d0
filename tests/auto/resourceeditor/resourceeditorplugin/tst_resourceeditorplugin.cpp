#include <resourceeditor/resourceeditorplugin.h>
#include <resourceeditor/resourceeditorw.h>
#include <resourceeditor/resourcefilenode.h>
#include <resourceeditor/resourcefoldernode.h>
#include <resourceeditor/resourcetoplevelnode.h>

#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>
#include <projectexplorer/projecttree.h>
#include <utils/mimetypes/mimedatabase.h>

#include <testlib/fakeproject.h>
#include <testlib/insidevortane.h>

#include "../resourcetest.h"

#include <QAction>
#include <QTemporaryDir>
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

private:
    Node *node(const QString &kind) const;
    QStringList shownActions() const;

    QTemporaryDir m_dir;
    ResourceEditorPlugin *m_plugin = nullptr;
    std::unique_ptr<TestLib::FakeProject> m_project;
    ResourceTopLevelNode *m_resource = nullptr;
};

void tst_ResourceEditorPlugin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (ExtensionSystem::PluginSpec *spec : ExtensionSystem::PluginManager::plugins()) {
        if (spec->name() == "ResourceEditor")
            m_plugin = qobject_cast<ResourceEditorPlugin *>(spec->plugin());
    }
    QVERIFY(m_plugin);
    QVERIFY(ResourceTest::writeFile(m_dir.filePath("r.qrc"),
                                    "<RCC><qresource prefix=\"/img\"><file>a.png</file>"
                                    "</qresource></RCC>"));
    m_project.reset(new TestLib::FakeProject("p", {}, m_dir.filePath("p.pro")));
    m_project->ownsTree = true;
    ProjectNode *root = m_project->rootProjectNode();
    m_resource = new ResourceTopLevelNode(Utils::FileName::fromString(m_dir.filePath("r.qrc")),
                                          root);
    root->addFolderNodes({m_resource});
    m_resource->update();
    QCOMPARE(m_resource->subFolderNodes().size(), 1);
}

void tst_ResourceEditorPlugin::cleanupTestCase()
{
    Core::EditorManager::closeAllEditors(false);
    m_project.reset();
}

Node *tst_ResourceEditorPlugin::node(const QString &kind) const
{
    if (kind == "top")
        return m_resource;
    if (kind == "project")
        return m_project->rootProjectNode();
    FolderNode *prefix = m_resource->subFolderNodes().value(0);
    return kind == "prefix" ? static_cast<Node *>(prefix) : prefix->fileNodes().value(0);
}

// The plugin's actions that are visible and enabled, by text.
QStringList tst_ResourceEditorPlugin::shownActions() const
{
    QStringList texts;
    for (QAction *action : m_plugin->findChildren<QAction *>()) {
        if (action->isVisible() && action->isEnabled() && !action->text().contains("&"))
            texts << action->text();
    }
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
    const QString refresh("Recheck Existence of Referenced Files");
    // The project node supports neither renaming nor removal of its files.
    QTest::newRow("resource-file") << "top"
                                   << QStringList{"Add Prefix...", "Open in Editor", refresh,
                                                  "Remove Missing Files"};
    QTest::newRow("prefix") << "prefix"
                            << QStringList{"Change Prefix...", refresh, "Remove Prefix..."};
    QTest::newRow("file") << "file"
                          << QStringList{"Copy path \":/img/a.png\"", "Copy url \"qrc:/img/a.png\"",
                                         refresh};
    QTest::newRow("other") << "project" << QStringList{refresh};
}

void tst_ResourceEditorPlugin::contextActions()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    emit ProjectTree::instance()->currentNodeChanged(node(kind), m_project.get());
    QCOMPARE(shownActions(), shown);
}

// Only the current resource editor decides about Undo and Redo.
void tst_ResourceEditorPlugin::undoFollowsCurrentEditor()
{
    auto first = qobject_cast<ResourceEditorW *>(
            Core::EditorManager::openEditor(m_dir.filePath("r.qrc")));
    QVERIFY(first);
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    for (QAction *action : m_plugin->findChildren<QAction *>()) {
        if (action->text() == "&Undo")
            undo = action;
        if (action->text() == "&Redo")
            redo = action;
    }
    QVERIFY(undo && redo);
    m_plugin->onUndoStackChanged(first, false, true);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    ResourceEditorW other(Core::Context("Qt4.ResourceEditor"), m_plugin);
    m_plugin->onUndoStackChanged(&other, true, false);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    m_plugin->onUndoStackChanged(first, true, false);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

int main(int argc, char **argv)
{
    tst_ResourceEditorPlugin test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_resourceeditorplugin.moc"
