#pragma once

#include <projectexplorer/projectnode.h>

#include <QHash>
#include <QSet>

namespace Core { class IDocument; }

namespace GenericProjectManager::Internal {

class GenericProject;

// The root of a generic project's tree: its files in folders that follow
// their directories relative to the project's. A refresh applies only the
// difference to the last file list, one call per folder.
class GenericProjectNode : public ProjectExplorer::ProjectNode
{
public:
    GenericProjectNode(GenericProject *project, Core::IDocument *projectFile);

    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    bool deleteFiles(const QStringList &filePaths) override;
    bool canRenameFile(const QString &filePath, const QString &newFilePath) override;
    bool renameFile(const QString &filePath, const QString &newFilePath) override;
    bool showInSimpleTree() const override;

    // The project's files were read anew; `oldFiles` are those it had before.
    void refresh(const QSet<QString> &oldFiles);

private:
    ProjectExplorer::FolderNode *findFolder(const QStringList &components, int count) const;
    ProjectExplorer::FolderNode *createFolder(const QStringList &components, int count);
    QString folderPath(const QStringList &components, int count) const;

    GenericProject *m_project;
    Core::IDocument *m_projectFile;
    QHash<QString, ProjectExplorer::FolderNode *> m_folders; // by path, during a refresh
};

// The paths by the folder of their directory relative to the base: "" for
// the base itself, "src/gui" below it, "../lib" beside it.
QHash<QString, QStringList> groupFilesByFolder(const QString &baseDirectory,
                                               const QSet<QString> &paths);
// The key's components, empty parts kept; none for the empty key.
QStringList folderComponents(const QString &key);
void pruneEmptyFolders(ProjectExplorer::FolderNode *parent, ProjectExplorer::FolderNode *folder);

} // namespace GenericProjectManager::Internal
