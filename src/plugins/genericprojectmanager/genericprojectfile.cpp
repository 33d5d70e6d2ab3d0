/*
 * Links a file on disk to its project: the base document gets the file's name and type, and a
 * change becomes a refresh limited to the options stored at construction.
 */
#include "genericprojectfile.h"

#include "genericprojectconstants.h"

namespace GenericProjectManager::Internal {

GenericProjectFile::GenericProjectFile(GenericProject *project, const QString &fileName,
                                       GenericProject::RefreshOptions options)
    : ProjectFileDocument(project, Constants::PROJECT_FILE_ID,
                          QLatin1String(Constants::PROJECT_MIME_TYPE), fileName),
      m_project(project),
      m_options(options)
{
}

void GenericProjectFile::fileChanged()
{
    m_project->refresh(m_options);
}

} // namespace GenericProjectManager::Internal
