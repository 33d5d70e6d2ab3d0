#pragma once

#include "foldernode.h"

namespace ProjectExplorer {

class RunConfiguration;

// The root of one project's tree (or of a sub-project); its sub-projects are
// also in the folder list, which owns them.
class ProjectNode : public FolderNode
{
public:
    explicit ProjectNode(const Utils::FileName &projectFilePath);

    QList<ProjectNode *> subProjectNodes() const { return m_subProjectNodes; }

    bool isEnabled() const override { return true; }
    ProjectNode *asProjectNode() override { return this; }
    void accept(NodesVisitor *visitor) override;

    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    bool deleteFiles(const QStringList &filePaths) override;
    bool canRenameFile(const QString &filePath, const QString &newFilePath) override;
    bool renameFile(const QString &filePath, const QString &newFilePath) override;

    virtual bool addSubProjects(const QStringList &proFilePaths);
    virtual bool removeSubProjects(const QStringList &proFilePaths);
    // Whether the project file accepts the project as a sub-project.
    virtual bool acceptsSubProject(const QString &proFilePath) const;
    // Whether new files in the directory join the project without being added.
    virtual bool deploysDirectory(const QString &directory) const;
    virtual QList<RunConfiguration *> runConfigurations() const;

    void addProjectNodes(const QList<ProjectNode *> &subProjects);
    void removeProjectNodes(const QList<ProjectNode *> &subProjects);

private:
    QList<ProjectNode *> m_subProjectNodes;
};

} // namespace ProjectExplorer
