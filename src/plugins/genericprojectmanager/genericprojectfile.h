#pragma once

#include "genericproject.h"

#include <projectexplorer/projectfiledocument.h>

namespace GenericProjectManager::Internal {

// One of the four files of a generic project; a change on disk refreshes
// the project with the options given for that file.
class GenericProjectFile : public ProjectExplorer::ProjectFileDocument
{
    Q_OBJECT

public:
    GenericProjectFile(GenericProject *project, const QString &fileName,
                       GenericProject::RefreshOptions options);

protected:
    void fileChanged() override;

private:
    GenericProject *m_project;
    GenericProject::RefreshOptions m_options;
};

} // namespace GenericProjectManager::Internal
