#pragma once

#include <projectexplorer/filenode.h>
#include <projectexplorer/projectnode.h>
#include <tarntools/tarnapi.h>

#include <optional>

namespace TarnProjectManager::Internal {

class TarnProject;

// The Tarn file of a product, shown with the line of its declaration.
class TarnFileNode : public ProjectExplorer::FileNode
{
public:
    using FileNode::FileNode;

    QString displayName() const override;
};

class TarnFolderNode : public ProjectExplorer::FolderNode
{
public:
    TarnFolderNode(const Utils::FileName &path, const QString &displayName);

    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
};

class TarnBaseProjectNode : public ProjectExplorer::ProjectNode
{
public:
    explicit TarnBaseProjectNode(const Utils::FileName &path);

    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
};

class TarnProjectNode;

// One product declaration with its sources in folders relative to the
// directory of its Tarn file.
class TarnProductNode : public TarnBaseProjectNode
{
public:
    explicit TarnProductNode(const tarn::Product &product);

    bool isEnabled() const override;
    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    bool renameFile(const QString &filePath, const QString &newFilePath) override;
    QList<ProjectExplorer::RunConfiguration *> runConfigurations() const override;

    void setProduct(const tarn::Product &product);
    tarn::Product product() const { return m_product; }
    QString designator() const { return m_designator; }

private:
    TarnProjectNode *owningProjectNode() const;

    // A handle reads the engine's current model, so what identified the
    // product in the parse before is kept as it was then.
    tarn::Product m_product;
    QString m_designator;
    bool m_wasActive = false;
};

// One module: its submodules and product declarations, found again by name
// and designator on every update.
class TarnProjectNode : public TarnBaseProjectNode
{
public:
    explicit TarnProjectNode(const Utils::FileName &path);

    virtual TarnProject *project() const;

    void setProject(const tarn::Project &tarnProject, const tarn::Module &module);
    std::optional<tarn::Project> tarnProject() const { return m_tarnProject; }
    tarn::Module module() const { return m_module; }

    TarnProductNode *findProductNode(const QString &designator) const;
    TarnProjectNode *findProjectNode(const QString &name) const;

private:
    tarn::Module m_module;
    QString m_moduleName; // as the parse that set the module named it
    std::optional<tarn::Project> m_tarnProject;
};

// The root of a Tarn project's tree, rebuilt from the model after every parse.
class TarnRootProjectNode : public TarnProjectNode
{
public:
    explicit TarnRootProjectNode(TarnProject *project);

    TarnProject *project() const override { return m_project; }
    void update();

private:
    TarnProject *m_project;
};

// The parts of the tree building that tests check on their own.
namespace TarnNodes {
// Makes the folder mirror the files, relative to the base directory; kept
// nodes are announced when updateExisting is set.
void setupFiles(ProjectExplorer::FolderNode *root, const tarn::Product &product,
                const QStringList &files, const QString &baseDir, bool updateExisting);
ProjectExplorer::FileType fileType(const tarn::Product &product, const QString &path);
QString displayNameFromPath(const QString &path, const QString &base);
} // namespace TarnNodes

} // namespace TarnProjectManager::Internal
