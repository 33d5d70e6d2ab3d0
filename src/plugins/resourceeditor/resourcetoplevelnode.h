#pragma once

#include <projectexplorer/foldernode.h>

namespace ResourceEditor {

namespace Internal { class ResourceFileWatcher; }

// A resource collection file in a project's tree: one folder per prefix and
// language, one file node per listed file. It rebuilds itself whenever the
// file changes on disk; its edits write the file at once and leave the tree
// to that rebuild.
class ResourceTopLevelNode : public ProjectExplorer::FolderNode
{
public:
    // `parent` is where the project manager puts the node; it only names it.
    ResourceTopLevelNode(const Utils::FileName &filePath, ProjectExplorer::FolderNode *parent);
    ~ResourceTopLevelNode() override;

    // Needs the node to hang in a project's tree already.
    void update();

    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    FilePlacement addTargetInfo(const QStringList &files, Node *context) const override;
    bool showInSimpleTree() const override;

    bool addPrefix(const QString &prefix, const QString &lang);
    bool removePrefix(const QString &prefix, const QString &lang);
    bool removeNonExistingFiles();

private:
    Internal::ResourceFileWatcher *m_document;
};

} // namespace ResourceEditor
