#pragma once

#include <utils/fileutils.h>

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

namespace ProjectExplorer {

class FileNode;
class FolderNode;
class ProjectNode;
class SessionNode;

enum NodeType {
    FileNodeType = 1,
    FolderNodeType,
    VirtualFolderNodeType,
    ProjectNodeType,
    SessionNodeType
};

enum FileType {
    UnknownFileType = 0,
    HeaderType,
    SourceType,
    FormType,
    ResourceType,
    StateChartType, // never produced here; keeps the codes of the stored data
    ProjectFileType
};

// The codes the context menu enables its actions by; a level that hands the
// question to its parent adds InheritedFromParent.
enum ProjectAction {
    InheritedFromParent = 0,
    AddSubProject,
    RemoveSubProject,
    AddNewFile,
    AddExistingFile,
    AddExistingDirectory,
    RemoveFile,
    EraseFile,
    Rename,
    HidePathActions,
    HideFileActions,
    HideFolderActions
};

// A plain entry of the project tree; its parent folder owns it once added.
class Node
{
    Q_DISABLE_COPY(Node)

public:
    virtual ~Node();

    NodeType nodeType() const { return m_nodeType; }
    int line() const { return m_line; }
    ProjectNode *projectNode() const { return m_projectNode; }
    FolderNode *parentFolderNode() const { return m_folderNode; }
    const Utils::FileName &path() const { return m_path; }

    virtual QString displayName() const;
    virtual QString tooltip() const;
    virtual bool isEnabled() const;
    virtual QList<ProjectAction> supportedActions(Node *node) const;

    virtual FileNode *asFileNode() { return nullptr; }
    virtual FolderNode *asFolderNode() { return nullptr; }
    virtual ProjectNode *asProjectNode() { return nullptr; }
    virtual SessionNode *asSessionNode() { return nullptr; }

    void setPath(const Utils::FileName &path);
    void setPathAndLine(const Utils::FileName &path, int line);
    void emitNodeUpdated();

protected:
    Node(NodeType nodeType, const Utils::FileName &path, int line = -1);

    // Runs `change` inside the sort-key announcements, which only a node in
    // a folder makes.
    void changeSortKey(const std::function<void()> &change);

private:
    // Keeps the session's path index in step.
    void storePath(const Utils::FileName &path);

    friend class FolderNode;
    friend class NodePathIndex;
    friend class ProjectNode;

    NodeType m_nodeType;
    int m_line;
    ProjectNode *m_projectNode = nullptr;
    FolderNode *m_folderNode = nullptr;
    Utils::FileName m_path;
    // The path index's key of m_path, computed where the node is made: a
    // parse builds its nodes off the GUI thread.
    uint m_pathKey;
};

} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::Node *)
