#pragma once

namespace ProjectExplorer {

class FolderNode;
class ProjectNode;
class SessionNode;

// Walks the folder levels of the tree; files are read from the folder given.
class NodesVisitor
{
public:
    virtual ~NodesVisitor() = default;

    virtual void visitSessionNode(SessionNode *) {}
    virtual void visitProjectNode(ProjectNode *) {}
    virtual void visitFolderNode(FolderNode *) {}
};

} // namespace ProjectExplorer
