#pragma once

#include <projectexplorer/projectnode.h>

namespace TarnProjectManager::Internal {

class TarnProject;

// The root of a Tarn project's tree: the TARN file's directory.
class TarnRootProjectNode : public ProjectExplorer::ProjectNode
{
public:
    explicit TarnRootProjectNode(TarnProject *project);

    TarnProject *project() const { return m_project; }

private:
    TarnProject *m_project;
};

} // namespace TarnProjectManager::Internal
