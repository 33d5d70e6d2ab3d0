#pragma once

#include "node.h"

#include <QIcon>
#include <QStringList>

namespace ProjectExplorer {

class NodesVisitor;

// Owns its child folders and files, each list kept in ascending address order
// so that many removals are one pass.
class FolderNode : public Node
{
public:
    explicit FolderNode(const Utils::FileName &folderPath, NodeType nodeType = FolderNodeType,
                        const QString &displayName = QString());
    ~FolderNode() override;

    QString displayName() const override;
    QIcon icon() const;
    void setIcon(const QIcon &icon);
    void setDisplayName(const QString &name);

    QList<FileNode *> fileNodes() const { return m_fileNodes; }
    QList<FolderNode *> subFolderNodes() const { return m_subFolderNodes; }

    FolderNode *asFolderNode() override { return this; }

    virtual void accept(NodesVisitor *visitor);

    virtual bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr);
    virtual bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr);
    virtual bool deleteFiles(const QStringList &filePaths);
    virtual bool canRenameFile(const QString &filePath, const QString &newFilePath);
    virtual bool renameFile(const QString &filePath, const QString &newFilePath);

    // Where the new-file wizard offers to put new files, best priority first.
    struct FilePlacement
    {
        QString displayName;
        int priority = 0;
    };

    virtual FilePlacement addTargetInfo(const QStringList &files, Node *context) const;
    virtual bool showInSimpleTree() const;

    void addFileNodes(const QList<FileNode *> &files);
    void removeFileNodes(const QList<FileNode *> &files);
    void addFolderNodes(const QList<FolderNode *> &subFolders);
    void removeFolderNodes(const QList<FolderNode *> &subFolders);

protected:
    // Sub-projects are in two lists: the folders, which own them, and `projects`.
    void insertProjectNodes(QList<ProjectNode *> &projects, const QList<ProjectNode *> &nodes,
                            const char *parentMessage);
    void deleteProjectNodes(QList<ProjectNode *> &projects, const QList<ProjectNode *> &nodes);

    QList<FolderNode *> m_subFolderNodes;
    QList<FileNode *> m_fileNodes;

private:
    QString m_displayName;
    mutable QIcon m_icon;
};

} // namespace ProjectExplorer
