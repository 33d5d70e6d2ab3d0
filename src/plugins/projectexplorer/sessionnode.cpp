#include "sessionnode.h"

#include "nodesvisitor.h"
#include "projectnode.h"
#include "projecttree.h"

namespace ProjectExplorer {

SessionNode::SessionNode()
    : FolderNode(Utils::FileName::fromString(QLatin1String("session")), SessionNodeType)
{
}

QList<ProjectAction> SessionNode::supportedActions(Node *node) const
{
    Q_UNUSED(node)
    return {};
}

void SessionNode::accept(NodesVisitor *visitor)
{
    visitor->visitSessionNode(this);
    const QList<ProjectNode *> projects = m_projectNodes;
    for (ProjectNode *project : projects)
        project->accept(visitor);
}

void SessionNode::addProjectNodes(const QList<ProjectNode *> &projectNodes)
{
    FolderNode::insertProjectNodes(m_projectNodes, projectNodes,
                                   "Project node has already a parent folder");
}

void SessionNode::removeProjectNodes(const QList<ProjectNode *> &projectNodes)
{
    FolderNode::deleteProjectNodes(m_projectNodes, projectNodes);
}

void SessionNode::projectDisplayNameChanged(Node *node)
{
    ProjectTree::emitNodeSortKeyAboutToChange(node);
    ProjectTree::emitNodeSortKeyChanged(node);
}

} // namespace ProjectExplorer
