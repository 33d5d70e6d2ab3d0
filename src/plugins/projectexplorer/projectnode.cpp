/*
 * Supplies the defaults for a project's node in the tree. File and sub-project operations do
 * nothing and report failure, so a project type overrides those it supports. Visitors walk the
 * tree from here through the folder list, and sub-projects are kept in a list of their own
 * besides.
 */
#include "projectnode.h"

#include "nodesvisitor.h"

namespace ProjectExplorer {

ProjectNode::ProjectNode(const Utils::FileName &projectFilePath)
    : FolderNode(projectFilePath, ProjectNodeType, projectFilePath.fileName())
{
    // A project node is its own project.
    m_projectNode = this;
}

void ProjectNode::accept(NodesVisitor *visitor)
{
    visitor->visitProjectNode(this);
    // The node comes before its children. The copied list keeps the loop valid if a visitor
    // changes the folder list on the way.
    const QList<FolderNode *> subFolders = m_subFolderNodes;
    for (FolderNode *subFolder : subFolders)
        subFolder->accept(visitor);
}

// Refuses without filling notAdded, so the return value alone tells of the failure.
bool ProjectNode::addFiles(const QStringList &filePaths, QStringList *notAdded)
{
    Q_UNUSED(filePaths)
    Q_UNUSED(notAdded)
    return false;
}

bool ProjectNode::removeFiles(const QStringList &filePaths, QStringList *notRemoved)
{
    Q_UNUSED(filePaths)
    Q_UNUSED(notRemoved)
    return false;
}

bool ProjectNode::deleteFiles(const QStringList &filePaths)
{
    Q_UNUSED(filePaths)
    return false;
}

// Renaming is allowed by default, but renameFile must be overridden for it to happen.
bool ProjectNode::canRenameFile(const QString &filePath, const QString &newFilePath)
{
    Q_UNUSED(filePath)
    Q_UNUSED(newFilePath)
    return true;
}

bool ProjectNode::renameFile(const QString &filePath, const QString &newFilePath)
{
    Q_UNUSED(filePath)
    Q_UNUSED(newFilePath)
    return false;
}

bool ProjectNode::addSubProjects(const QStringList &proFilePaths)
{
    Q_UNUSED(proFilePaths)
    return false;
}

bool ProjectNode::removeSubProjects(const QStringList &proFilePaths)
{
    Q_UNUSED(proFilePaths)
    return false;
}

bool ProjectNode::acceptsSubProject(const QString &proFilePath) const
{
    Q_UNUSED(proFilePath)
    return false;
}

bool ProjectNode::deploysDirectory(const QString &directory) const
{
    Q_UNUSED(directory)
    return false;
}

QList<RunConfiguration *> ProjectNode::runConfigurations() const
{
    return {};
}

// FolderNode's helper gets this node's sub-project list along with the new nodes, because they
// belong in both lists.
void ProjectNode::addProjectNodes(const QList<ProjectNode *> &subProjects)
{
    FolderNode::insertProjectNodes(m_subProjectNodes, subProjects,
                                   "Project node has already a parent");
}

void ProjectNode::removeProjectNodes(const QList<ProjectNode *> &subProjects)
{
    FolderNode::deleteProjectNodes(m_subProjectNodes, subProjects);
}

} // namespace ProjectExplorer
