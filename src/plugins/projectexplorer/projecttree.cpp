#include "projecttree.h"

#include "foldernode.h"
#include "sessionmanager.h"
#include "sessionnode.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

static ProjectTree *s_instance = nullptr;

ProjectTree::ProjectTree(QObject *parent)
    : QObject(parent)
{
    ORB_CHECK(!s_instance);
    s_instance = this;
}

ProjectTree::~ProjectTree()
{
    if (s_instance == this)
        s_instance = nullptr;
}

ProjectTree *ProjectTree::instance()
{
    return s_instance;
}

Node *ProjectTree::currentNode()
{
    return s_instance ? s_instance->m_currentNode : nullptr;
}

Project *ProjectTree::currentProject()
{
    return s_instance ? s_instance->m_currentProject : nullptr;
}

bool ProjectTree::isInNodeHierarchy(Node *n)
{
    const SessionNode *root = SessionManager::sessionNode();
    if (!root)
        return false;
    for (const Node *node = n; node; node = node->parentFolderNode()) {
        if (node == root)
            return true;
    }
    return false;
}

// Nothing is announced without a tree to hold the node, or for a detached subtree.
static ProjectTree *announcerFor(Node *node)
{
    return s_instance && ProjectTree::isInNodeHierarchy(node) ? s_instance : nullptr;
}

void ProjectTree::emitFilesAboutToBeAdded(FolderNode *folder, const QList<FileNode *> &newFiles)
{
    if (ProjectTree *tree = announcerFor(folder))
        emit tree->filesAboutToBeAdded(folder, newFiles);
}

void ProjectTree::emitFilesAdded(FolderNode *folder)
{
    if (ProjectTree *tree = announcerFor(folder))
        emit tree->filesAdded();
}

void ProjectTree::emitFilesAboutToBeRemoved(FolderNode *folder, const QList<FileNode *> &staleFiles)
{
    if (ProjectTree *tree = announcerFor(folder))
        emit tree->filesAboutToBeRemoved(folder, staleFiles);
}

void ProjectTree::emitFilesRemoved(FolderNode *folder)
{
    if (ProjectTree *tree = announcerFor(folder))
        emit tree->filesRemoved();
}

void ProjectTree::emitFoldersAboutToBeAdded(FolderNode *parentFolder,
                                            const QList<FolderNode *> &newFolders)
{
    if (ProjectTree *tree = announcerFor(parentFolder))
        emit tree->foldersAboutToBeAdded(parentFolder, newFolders);
}

void ProjectTree::emitFoldersAdded(FolderNode *parentFolder)
{
    if (ProjectTree *tree = announcerFor(parentFolder))
        emit tree->foldersAdded();
}

void ProjectTree::emitFoldersAboutToBeRemoved(FolderNode *parentFolder,
                                              const QList<FolderNode *> &staleFolders)
{
    if (ProjectTree *tree = announcerFor(parentFolder))
        emit tree->foldersAboutToBeRemoved(parentFolder, staleFolders);
}

void ProjectTree::emitFoldersRemoved(FolderNode *parentFolder)
{
    if (ProjectTree *tree = announcerFor(parentFolder))
        emit tree->foldersRemoved();
}

void ProjectTree::emitNodeSortKeyAboutToChange(Node *node)
{
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeSortKeyAboutToChange(node);
}

void ProjectTree::emitNodeSortKeyChanged(Node *node)
{
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeSortKeyChanged();
}

void ProjectTree::emitNodeUpdated(Node *node)
{
    if (ProjectTree *tree = announcerFor(node))
        emit tree->nodeUpdated(node);
}

} // namespace ProjectExplorer
