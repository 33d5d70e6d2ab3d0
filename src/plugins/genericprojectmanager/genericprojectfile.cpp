#include "genericprojectfile.h"

#include "genericprojectconstants.h"

namespace GenericProjectManager::Internal {

GenericProjectFile::GenericProjectFile(GenericProject *project, const QString &fileName,
                                       GenericProject::RefreshOptions options)
    : Core::IDocument(project),
      m_project(project),
      m_options(options)
{
    setId(Constants::PROJECT_FILE_ID);
    setMimeType(QLatin1String(Constants::PROJECT_MIME_TYPE));
    setFilePath(Utils::FileName::fromString(fileName));
}

bool GenericProjectFile::save(QString *, const QString &, bool)
{
    return false;
}

QString GenericProjectFile::defaultPath() const
{
    return QString();
}

QString GenericProjectFile::suggestedFileName() const
{
    return QString();
}

bool GenericProjectFile::isModified() const
{
    return false;
}

bool GenericProjectFile::isSaveAsAllowed() const
{
    return false;
}

Core::IDocument::ReloadBehavior GenericProjectFile::reloadBehavior(ChangeTrigger,
                                                                   ChangeType) const
{
    return ReloadSilently;
}

// Whatever the flag: the project follows its lists even when the user
// ignores outside changes of documents.
bool GenericProjectFile::reload(QString *, ReloadFlag, ChangeType type)
{
    if (type != PermissionsChanged)
        m_project->refresh(m_options);
    return true;
}

} // namespace GenericProjectManager::Internal
