#pragma once

#include <QList>
#include <QObject>

namespace ProjectExplorer {

class FileNode;
class FolderNode;
class Node;
class Project;

// Relays every change of the node tree below the session node to the views;
// changes of detached subtrees are dropped.
class ProjectTree : public QObject
{
    Q_OBJECT

public:
    explicit ProjectTree(QObject *parent = nullptr);
    ~ProjectTree() override;

    static ProjectTree *instance();

    static Node *currentNode();
    static Project *currentProject();

    // True when the node's parent folders lead to the session manager's
    // session node.
    static bool isInNodeHierarchy(Node *n);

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
    Node *m_currentNode = nullptr;
    Project *m_currentProject = nullptr;
};

} // namespace ProjectExplorer
