/*
 * Declares the single object through which tree views, nodes and other code share the current node
 * and project. Views register themselves and report row changes. Code that alters the node tree
 * makes the AboutTo call, then the change, then the matching second call. For files and folders
 * the first call stores what the second one needs, so such a pair must be complete, in order and
 * not nested within another of its kind.
 */
#pragma once

#include <core/context.h>

#include <QList>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QPoint;
QT_END_NAMESPACE

namespace ProjectExplorer {

class FileNode;
class FolderNode;
class Node;
class Project;

namespace Internal { class ProjectTreeWidget; }

// Knows the current node and project, following the focused project tree
// view, else the current editor; and relays every change of the node tree
// below the session node to the views (changes of detached subtrees are
// dropped), keeping the current node valid while nodes go away.
class ProjectTree : public QObject
{
    Q_OBJECT

public:
    explicit ProjectTree(QObject *parent = nullptr);
    ~ProjectTree() override;

    static ProjectTree *instance();

    // The node can be null while a project is current, because the startup project stands in when
    // no node matches the editor's file.
    static Node *currentNode();
    static Project *currentProject();

    // True when the node's parent folders lead to the session manager's
    // session node.
    static bool isInNodeHierarchy(Node *n);

    // The tree keeps plain pointers to its views and does not own them, so a view has to
    // unregister before it is deleted.
    static void registerWidget(Internal::ProjectTreeWidget *widget);
    static void unregisterWidget(Internal::ProjectTreeWidget *widget);
    static void nodeChanged(Internal::ProjectTreeWidget *widget);
    static void showContextMenu(Internal::ProjectTreeWidget *focus, const QPoint &globalPos,
                                Node *node);
    static void highlightProject(Project *project, const QString &message);
    static void collapseAll();
    static void aboutToShutDown();

    static void emitFilesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles);
    static void emitFilesAdded(FolderNode *folder);
    static void emitFilesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles);
    static void emitFilesRemoved(FolderNode *folder);

    static void emitFoldersAboutToBeAdded(FolderNode *parentFolder,
                                          const QList<FolderNode *> &newFolders);
    static void emitFoldersAdded(FolderNode *parentFolder);
    static void emitFoldersAboutToBeRemoved(FolderNode *parentFolder,
                                            const QList<FolderNode *> &staleFolders);
    static void emitFoldersRemoved(FolderNode *parentFolder);

    static void emitNodeSortKeyAboutToChange(Node *node);
    static void emitNodeSortKeyChanged(Node *node);
    static void emitNodeUpdated(Node *node);

signals:
    void currentProjectChanged(ProjectExplorer::Project *project);
    void currentNodeChanged(ProjectExplorer::Node *node, ProjectExplorer::Project *project);
    void nodeUpdated(ProjectExplorer::Node *node);
    void aboutToChangeShowInSimpleTree(ProjectExplorer::FolderNode *);
    void showInSimpleTreeChanged(ProjectExplorer::FolderNode *node);
    void foldersAboutToBeAdded(FolderNode *parentFolder, const QList<FolderNode *> &newFolders);
    void foldersAdded();
    void foldersAboutToBeRemoved(FolderNode *parentFolder, const QList<FolderNode *> &staleFolders);
    void foldersRemoved();
    void filesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles);
    void filesAdded();
    void filesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles);
    void filesRemoved();
    void nodeSortKeyAboutToChange(Node *node);
    void nodeSortKeyChanged();
    void aboutToShowContextMenu(ProjectExplorer::Project *project, ProjectExplorer::Node *node);

private:
    bool hasFocus(Internal::ProjectTreeWidget *widget) const;
    bool anyViewHasKeyboardFocus() const;
    // Pass true when the stored current node may be deleted: it is then no longer dereferenced,
    // only compared as a pointer and replaced.
    void updateFromFocus(bool invalidCurrentNode = false);
    void updateFromProjectTreeWidget(Internal::ProjectTreeWidget *widget);
    void updateFromDocumentManager(bool invalidCurrentNode = false);
    void updateFromNode(Node *node);
    void update(Node *node, Project *project);
    void sessionChanged();
    void updateContext();
    void updateExternalFileWarning();
    void hideContextMenu();
    void filesAddedDone();
    void foldersAddedDone();

    QList<Internal::ProjectTreeWidget *> m_projectTreeWidgets;
    // Not guarded, unlike the project: it stays valid because removals are announced beforehand
    // and the node is replaced after them.
    Node *m_currentNode = nullptr;
    // Guarded: a closed project is deleted right after the session lets it go.
    QPointer<Project> m_currentProject;
    // This list and the next are filled before an addition and emptied after it, so they hold
    // pointers only between the two calls.
    QList<FileNode *> m_filesAdded;
    QList<FolderNode *> m_foldersAdded;
    // These two flags carry the finding that the current node is going away from the call before a
    // removal to the call after it.
    bool m_resetCurrentNodeFolder = false;
    bool m_resetCurrentNodeFile = false;
    // Set while the context menu of a view is open; cleared when the menu has hidden, when none
    // could be shown or when the view unregisters.
    Internal::ProjectTreeWidget *m_focusForContextMenu = nullptr;
    // The contexts last handed to ICore, needed to withdraw them at the next change.
    Core::Context m_lastProjectContext;
    // Stored so that aboutToShutDown() can end the focus tracking alone.
    QMetaObject::Connection m_focusConnection;
};

} // namespace ProjectExplorer
