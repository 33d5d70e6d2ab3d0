#pragma once

#include <projectexplorer/filenode.h>
#include <projectexplorer/projectnode.h>
#include <tarntools/tarnapi.h>

#include <QByteArray>
#include <QSet>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace TarnProjectManager::Internal {

class TarnProject;
class TarnProductNode;
class TarnProjectNode;

namespace TarnNodes {

// What the tree shows of one product, read from the engine that parsed it,
// so that it can be read on the parse's thread and compared on the GUI's.
struct ProductData
{
    tarn::Product product;
    QString designator;
    QString displayName;
    tarn::SourceLoc loc;
    bool active = false;
    bool compiled = false;
    QStringList files;
    QByteArray hash; // of all the above but the handle, and of listed resources
    std::unique_ptr<TarnProductNode> node; // built beside the parse: the tree had none
};

struct ModuleData
{
    tarn::Module module;
    QString name;
    QString fsPath;
    std::vector<ProductData> products;
    std::vector<ModuleData> subs;
    std::unique_ptr<TarnProjectNode> node; // built beside the parse: the tree had none
};

ProductData productData(const tarn::Product &product);
// Nodes are built for the modules and products whose keys are not known;
// without the set nothing is built. Stops early once canceled is set.
ModuleData moduleData(const tarn::Project &project, const tarn::Module &module,
                      const QSet<QString> *known = nullptr,
                      const std::atomic<bool> *canceled = nullptr);

} // namespace TarnNodes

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
    explicit TarnProductNode(const TarnNodes::ProductData &data);

    bool isEnabled() const override;
    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    bool renameFile(const QString &filePath, const QString &newFilePath) override;
    QList<ProjectExplorer::RunConfiguration *> runConfigurations() const override;

    void setProduct(const tarn::Product &product);
    // An unchanged product only takes the new handle.
    void setProductData(const TarnNodes::ProductData &data);
    tarn::Product product() const { return m_product; }
    QString designator() const { return m_designator; }
    // Its files were set up from outside, as an addition does before its
    // parse: the next update sets them up again though the product reads
    // as before.
    void filesChangedOutside() { m_filesAsHashed = false; }

private:
    TarnProjectNode *owningProjectNode() const;

    // What the node shows is kept as the parse that set it saw it: views ask
    // while the next parse runs.
    tarn::Product m_product;
    QString m_designator;
    QByteArray m_hash;
    bool m_filesAsHashed = true; // the files below are what m_hash describes
    bool m_active = false;
};

// One module: its submodules and product declarations, found again by name
// and designator on every update.
class TarnProjectNode : public TarnBaseProjectNode
{
public:
    explicit TarnProjectNode(const Utils::FileName &path);

    virtual TarnProject *project() const;

    void setProject(const tarn::Project &tarnProject, const tarn::Module &module);
    // Takes the nodes the data brings along.
    void setModuleData(const tarn::Project &tarnProject, TarnNodes::ModuleData &data);
    // The keys moduleData() knows this node's modules and products by.
    void collectKeys(QSet<QString> &keys) const;
    std::optional<tarn::Project> tarnProject() const { return m_tarnProject; }
    tarn::Module module() const { return m_module; }

    TarnProductNode *findProductNode(const QString &designator) const;
    TarnProjectNode *findProjectNode(const QString &name) const;

private:
    void collectKeys(QSet<QString> &keys, const QString &prefix) const;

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
    void update(TarnNodes::ModuleData &data);

private:
    TarnProject *m_project;
};

namespace TarnNodes {
// The parts of the tree building that tests check on their own.
// Makes the folder mirror the files, relative to the base directory; kept
// nodes are announced when updateExisting is set.
void setupFiles(ProjectExplorer::FolderNode *root, const tarn::Product &product,
                const QStringList &files, const QString &baseDir, bool updateExisting);
ProjectExplorer::FileType fileType(const tarn::Product &product, const QString &path);
QString displayNameFromPath(const QString &path, const QString &base);
} // namespace TarnNodes

} // namespace TarnProjectManager::Internal
