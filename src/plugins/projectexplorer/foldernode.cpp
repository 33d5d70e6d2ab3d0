/*
 * Keeps the children of a folder in the project tree and passes file operations on to the project
 * the folder belongs to. Each batch of children takes the same path: unsuitable nodes are filtered
 * out, the change is announced to ProjectTree, the links, lists and NodePathIndex are updated, and
 * the end is announced. That order lets listeners see the tree both before and after the change.
 * An empty batch after filtering makes no announcement at all.
 */
#include "foldernode.h"

#include "filenode.h"
#include "foldernode_p.h"
#include "nodesvisitor.h"
#include "projectnode.h"
#include "projecttree.h"
#include "sessionmanager_p.h"

#include <core/fileiconprovider.h>

namespace ProjectExplorer {

using namespace Internal;

FolderNode::FolderNode(const Utils::FileName &folderPath, NodeType nodeType,
                       const QString &displayName)
    : Node(nodeType, folderPath),
      m_displayName(displayName.isEmpty() ? folderPath.toUserOutput() : displayName)
{
}

// The two lists own the children, so each is deleted here once. Sub-projects are covered by the
// folder list, and the separate project list must not delete them again.
FolderNode::~FolderNode()
{
    qDeleteAll(m_subFolderNodes);
    qDeleteAll(m_fileNodes);
}

QString FolderNode::displayName() const
{
    return m_displayName;
}

QIcon FolderNode::icon() const
{
    // Looked up once per node; the provider's folder icon is shared anyway.
    if (m_icon.isNull())
        m_icon = Core::FileIconProvider::icon(QFileIconProvider::Folder);
    return m_icon;
}

void FolderNode::setIcon(const QIcon &icon)
{
    m_icon = icon;
}

void FolderNode::setDisplayName(const QString &name)
{
    if (m_displayName == name)
        return;
    // The assignment is handed over as a callback, so that changeSortKey decides when the name
    // changes. Setting it beforehand would alter the sort key before changeSortKey has been told.
    changeSortKey([this, &name] { m_displayName = name; });
}

void FolderNode::accept(NodesVisitor *visitor)
{
    visitor->visitFolderNode(this);
    // Iterating over a copy keeps the loop valid if the visitor changes the child list. The copy
    // does not keep the nodes alive, so a visitor must not delete a folder still to be visited.
    const QList<FolderNode *> subFolders = m_subFolderNodes;
    for (FolderNode *subFolder : subFolders)
        subFolder->accept(visitor);
}

bool FolderNode::addFiles(const QStringList &filePaths, QStringList *notAdded)
{
    // Without a project the call fails and leaves notAdded untouched, so callers cannot rely on
    // that list alone.
    return projectNode() && projectNode()->addFiles(filePaths, notAdded);
}

bool FolderNode::removeFiles(const QStringList &filePaths, QStringList *notRemoved)
{
    return projectNode() && projectNode()->removeFiles(filePaths, notRemoved);
}

bool FolderNode::deleteFiles(const QStringList &filePaths)
{
    return projectNode() && projectNode()->deleteFiles(filePaths);
}

bool FolderNode::canRenameFile(const QString &filePath, const QString &newFilePath)
{
    return projectNode() && projectNode()->canRenameFile(filePath, newFilePath);
}

bool FolderNode::renameFile(const QString &filePath, const QString &newFilePath)
{
    return projectNode() && projectNode()->renameFile(filePath, newFilePath);
}

// The context folder itself gets 120 and any other folder 100, so the folder the user started from
// ranks first.
FolderNode::FilePlacement FolderNode::addTargetInfo(const QStringList &files,
                                                     Node *context) const
{
    Q_UNUSED(files)
    return {displayName(), context == this ? 120 : 100};
}

bool FolderNode::showInSimpleTree() const
{
    return false;
}

void FolderNode::addFileNodes(const QList<FileNode *> &files)
{
    const QList<FileNode *> added
            = nodesToAdd(this, files, "File node has already a parent folder");
    // insertSorted reads the first node of the batch, so an empty batch must not get that far.
    if (added.isEmpty())
        return;
    ProjectTree::emitFilesAboutToBeAdded(this, added);
    for (FileNode *file : added) {
        file->m_folderNode = this;
        file->m_projectNode = projectNode();
    }
    insertSorted(m_fileNodes, added);
    NodePathIndex::attached(this, added);
    ProjectTree::emitFilesAdded(this);
}

void FolderNode::removeFileNodes(const QList<FileNode *> &files)
{
    const QList<FileNode *> removed
            = nodesToRemove(m_fileNodes, files, "File to remove is not part of specified folder!");
    if (removed.isEmpty())
        return;
    ProjectTree::emitFilesAboutToBeRemoved(this, removed);
    // The index gets the nodes while they are still alive and linked to this folder. Deletion
    // comes last, and the closing announcement names only the folder because the node pointers are
    // dangling by then.
    NodePathIndex::detaching(this, removed);
    // Both lists must be in address order, which nodesToRemove ensures for the batch. With
    // children at 10, 20, 30 and 40 and a batch of 20 and 40, one pass keeps 10 and 30.
    eraseSorted(m_fileNodes, removed);
    qDeleteAll(removed);
    ProjectTree::emitFilesRemoved(this);
}

void FolderNode::addFolderNodes(const QList<FolderNode *> &subFolders)
{
    // Sub-projects must also be in the project list; only addProjectNodes keeps both.
    const std::function<bool(FolderNode *)> notAProject = [](FolderNode *folder) {
        if (folder->nodeType() != ProjectNodeType)
            return true;
        qDebug("project nodes have to be added via addProjectNodes");
        ORB_ASSERT(folder->nodeType() != ProjectNodeType, return false);
        return false;
    };
    const QList<FolderNode *> added = nodesToAdd(this, subFolders, nullptr, notAProject);
    if (added.isEmpty())
        return;
    ProjectTree::emitFoldersAboutToBeAdded(this, added);
    for (FolderNode *folder : added) {
        folder->m_folderNode = this;
        folder->m_projectNode = projectNode();
    }
    insertSorted(m_subFolderNodes, added);
    NodePathIndex::attached(this, added);
    ProjectTree::emitFoldersAdded(this);
}

void FolderNode::removeFolderNodes(const QList<FolderNode *> &subFolders)
{
    QList<FolderNode *> candidates;
    for (FolderNode *folder : subFolders) {
        // Deleting one here would leave it dangling in the project list.
        if (folder && folder->nodeType() == ProjectNodeType) {
            qDebug("project nodes have to be removed via removeProjectNodes");
            ORB_ASSERT(folder->nodeType() != ProjectNodeType, continue);
        }
        candidates.append(folder);
    }
    const QList<FolderNode *> removed = nodesToRemove(
            m_subFolderNodes, candidates, "Folder to remove is not part of specified folder!");
    if (removed.isEmpty())
        return;
    ProjectTree::emitFoldersAboutToBeRemoved(this, removed);
    NodePathIndex::detaching(this, removed);
    eraseSorted(m_subFolderNodes, removed);
    qDeleteAll(removed);
    ProjectTree::emitFoldersRemoved(this);
}

void FolderNode::insertProjectNodes(QList<ProjectNode *> &projects,
                                    const QList<ProjectNode *> &nodes, const char *parentMessage)
{
    const QList<ProjectNode *> added = nodesToAdd(this, nodes, parentMessage);
    if (added.isEmpty())
        return;
    // The announcement takes folders, so the list is rebuilt with each project pointer converted
    // to its base class.
    ProjectTree::emitFoldersAboutToBeAdded(this, QList<FolderNode *>(added.cbegin(), added.cend()));
    for (ProjectNode *project : added)
        project->m_folderNode = this;
    insertSorted(m_subFolderNodes, added);
    insertSorted(projects, added);
    NodePathIndex::attached(this, added);
    ProjectTree::emitFoldersAdded(this);
}

void FolderNode::deleteProjectNodes(QList<ProjectNode *> &projects,
                                    const QList<ProjectNode *> &nodes)
{
    // The nodes are looked up in the project list, not in the folder list. A sub-project has to be
    // in both, as insertProjectNodes leaves it.
    const QList<ProjectNode *> removed
            = nodesToRemove(projects, nodes, "Project to remove is not part of specified folder!");
    if (removed.isEmpty())
        return;
    ProjectTree::emitFoldersAboutToBeRemoved(this,
                                             QList<FolderNode *>(removed.cbegin(), removed.cend()));
    NodePathIndex::detaching(this, removed);
    // Both lists drop the nodes before they are deleted, since either one would otherwise keep
    // dangling pointers.
    eraseSorted(projects, removed);
    eraseSorted(m_subFolderNodes, removed);
    qDeleteAll(removed);
    ProjectTree::emitFoldersRemoved(this);
}

} // namespace ProjectExplorer
