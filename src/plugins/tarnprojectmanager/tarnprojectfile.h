#pragma once

#include <projectexplorer/projectfiledocument.h>

namespace TarnProjectManager::Internal {

class TarnProject;

// A TARN file of an open project; a change on disk schedules a reparse.
class TarnProjectFile : public ProjectExplorer::ProjectFileDocument
{
    Q_OBJECT

public:
    TarnProjectFile(TarnProject *project, const QString &fileName);

protected:
    void fileChanged() override;

private:
    TarnProject *m_project;
};

} // namespace TarnProjectManager::Internal
