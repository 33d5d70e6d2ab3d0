/*
 * Compares the path of a visited folder, and of the files directly in it, with the one searched
 * for. Session and project nodes take the same route through visitFolderNode(), and matches gather
 * in m_nodes in visiting order.
 */
#include "findnodesforfilevisitor.h"

#include "filenode.h"
#include "projectnode.h"
#include "sessionnode.h"

namespace ProjectExplorer {

FindNodesForFileVisitor::FindNodesForFileVisitor(const Utils::FileName &fileToSearch)
    : m_path(fileToSearch)
{
}

void FindNodesForFileVisitor::visitSessionNode(SessionNode *node)
{
    visitFolderNode(node);
}

void FindNodesForFileVisitor::visitProjectNode(ProjectNode *node)
{
    visitFolderNode(node);
}

void FindNodesForFileVisitor::visitFolderNode(FolderNode *node)
{
    if (node->path() == m_path)
        m_nodes.append(node);
    const QList<FileNode *> files = node->fileNodes();
    for (FileNode *file : files) {
        if (file->path() == m_path)
            m_nodes.append(file);
    }
}

} // namespace ProjectExplorer
