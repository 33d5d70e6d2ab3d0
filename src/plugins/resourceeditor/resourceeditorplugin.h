/*
 * Declares the plugin, through which editors and the project tree reach the shared actions, and
 * the small dialog its prefix slots use. Editors call onUndoStackChanged() to report their
 * history; in the other direction the plugin finds the current editor through currentEditor().
 */
#pragma once

#include <extensionsystem/iplugin.h>

#include <QDialog>

QT_BEGIN_NAMESPACE
class QAction;
class QLineEdit;
class QMenu;
QT_END_NAMESPACE

namespace ProjectExplorer {
class Node;
class Project;
} // namespace ProjectExplorer

namespace Utils { class ParameterAction; }

namespace ResourceEditor::Internal {

class ResourceEditorW;

// The resource editor's factory and actions, and the project tree's actions
// on resource nodes, enabled as the tree's current node says.
class ResourceEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "ResourceEditor.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // Ignored unless the editor is the current one, so editors may report every change.
    void onUndoStackChanged(ResourceEditorW *editor, bool canUndo, bool canRedo);

private slots:
    void onUndo();
    void onRedo();
    void onRefresh();
    void addPrefixContextMenu();
    void renamePrefixContextMenu();
    void removePrefixContextMenu();
    void renameFileContextMenu();
    void removeFileContextMenu();
    void removeNonExisting();
    void openEditorContextMenu();
    void copyPathContextMenu();
    void copyUrlContextMenu();
    void updateContextActions(ProjectExplorer::Node *node, ProjectExplorer::Project *project);

private:
    // Null if another kind of editor is current.
    ResourceEditorW *currentEditor() const;

    // The actions are children of the plugin and are deleted with it.
    QAction *m_redoAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_addPrefix = nullptr;
    QAction *m_removePrefix = nullptr;
    QAction *m_renamePrefix = nullptr;
    QAction *m_removeNonExisting = nullptr;
    QAction *m_renameResourceFile = nullptr;
    QAction *m_removeResourceFile = nullptr;
    QAction *m_openInEditor = nullptr;
    // Belongs to the folder menu; null if that menu does not exist.
    QMenu *m_openWithMenu = nullptr;
    // These two carry the current file's path in their text.
    Utils::ParameterAction *m_copyPath = nullptr;
    Utils::ParameterAction *m_copyUrl = nullptr;
};

// Asks for a prefix and its language; nothing is checked.
class PrefixLangDialog : public QDialog
{
    Q_OBJECT

public:
    PrefixLangDialog(const QString &title, const QString &prefix, const QString &lang,
                     QWidget *parent);

    // The text as typed, neither trimmed nor completed.
    QString prefix() const;
    QString lang() const;

private:
    // Both line edits are children of the dialog.
    QLineEdit *m_prefixLineEdit;
    QLineEdit *m_langLineEdit;
};

} // namespace ResourceEditor::Internal
