#pragma once

#include <projectexplorer/foldernode.h>

namespace ResourceEditor {

class ResourceTopLevelNode;

namespace Internal {

class ResourceFile;

// Every edit of a node loads the file, changes it and writes it at once,
// as a change the document manager expects; a failed write fails the edit.
bool saveResourceFile(ResourceFile &file);
bool addFilesToResource(const Utils::FileName &resourceFile, const QStringList &filePaths,
                        QStringList *notAdded, const QString &prefix, const QString &lang);
// Where the new-file dialog offers to put files; only pictures belong here.
QString placementText(const Utils::FileName &resourceFile, const QString &prefix);
bool isImageList(const QStringList &files);

// One prefix (with its language) of a resource collection file.
class ResourceFolderNode : public ProjectExplorer::FolderNode
{
public:
    ResourceFolderNode(const QString &prefix, const QString &lang, ResourceTopLevelNode *parent);

    QString displayName() const override;
    QList<ProjectExplorer::ProjectAction> supportedActions(Node *node) const override;
    bool addFiles(const QStringList &filePaths, QStringList *notAdded = nullptr) override;
    bool removeFiles(const QStringList &filePaths, QStringList *notRemoved = nullptr) override;
    bool renameFile(const QString &filePath, const QString &newFilePath) override;
    FilePlacement addTargetInfo(const QStringList &files, Node *context) const override;

    QString prefix() const { return m_prefix; }
    QString lang() const { return m_lang; }
    ResourceTopLevelNode *resourceNode() const { return m_topLevelNode; }

    bool renamePrefix(const QString &prefix, const QString &lang);

private:
    // The index of this node's entry in the freshly loaded file; -1 when
    // the file does not load or lacks the entry.
    int loadOwnPrefix(ResourceFile &file) const;

    ResourceTopLevelNode *m_topLevelNode;
    QString m_prefix;
    QString m_lang;
};

} // namespace Internal
} // namespace ResourceEditor
