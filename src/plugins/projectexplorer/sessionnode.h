#pragma once

#include "foldernode.h"

namespace ProjectExplorer {

// The root of the project tree, held by the session manager.
class SessionNode : public FolderNode
{
public:
    SessionNode();

    QList<ProjectNode *> projectNodes() const { return m_projectNodes; }

    bool isEnabled() const override { return true; }
    QList<ProjectAction> supportedActions(Node *node) const override;
    SessionNode *asSessionNode() override { return this; }
    void accept(NodesVisitor *visitor) override;
    bool showInSimpleTree() const override { return true; }

    void addProjectNodes(const QList<ProjectNode *> &projectNodes);
    void removeProjectNodes(const QList<ProjectNode *> &projectNodes);
    void projectDisplayNameChanged(Node *node);

private:
    QList<ProjectNode *> m_projectNodes;
};

} // namespace ProjectExplorer
