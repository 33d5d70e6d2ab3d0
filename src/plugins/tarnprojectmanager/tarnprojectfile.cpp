/*
 * Passes a file change on to the project's delayed parse; the raw project pointer stays valid
 * because TarnProject keeps these documents as its children.
 */
#include "tarnprojectfile.h"

#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"

namespace TarnProjectManager::Internal {

TarnProjectFile::TarnProjectFile(TarnProject *project, const QString &fileName)
    : ProjectFileDocument(project, Constants::PROJECT_FILE_ID,
                          QLatin1String(Constants::MIME_TYPE), fileName),
      m_project(project)
{
}

void TarnProjectFile::fileChanged()
{
    m_project->delayParsing();
}

} // namespace TarnProjectManager::Internal
