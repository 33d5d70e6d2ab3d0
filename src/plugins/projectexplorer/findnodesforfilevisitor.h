#pragma once

#include "nodesvisitor.h"

#include <utils/fileutils.h>

#include <QList>

namespace ProjectExplorer {

class Node;

// Collects every folder, project and file node of one path.
class FindNodesForFileVisitor : public NodesVisitor
{
public:
    explicit FindNodesForFileVisitor(const Utils::FileName &fileToSearch);

    QList<Node *> nodes() const { return m_nodes; }

    void visitSessionNode(SessionNode *node) override;
    void visitProjectNode(ProjectNode *node) override;
    void visitFolderNode(FolderNode *node) override;

private:
    Utils::FileName m_path;
    QList<Node *> m_nodes;
};

} // namespace ProjectExplorer
