#include "tarnprojectnodes.h"

#include "tarnproject.h"

namespace TarnProjectManager::Internal {

TarnRootProjectNode::TarnRootProjectNode(TarnProject *project)
    : ProjectExplorer::ProjectNode(project->projectFilePath()), m_project(project)
{
    setDisplayName(project->displayName());
}

} // namespace TarnProjectManager::Internal
