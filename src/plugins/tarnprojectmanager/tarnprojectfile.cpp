#include "tarnprojectfile.h"

#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"

namespace TarnProjectManager::Internal {

TarnProjectFile::TarnProjectFile(TarnProject *project, const QString &fileName)
    : Core::IDocument(project),
      m_project(project)
{
    setId(Constants::PROJECT_FILE_ID);
    setMimeType(QLatin1String(Constants::MIME_TYPE));
    setFilePath(Utils::FileName::fromString(fileName));
}

bool TarnProjectFile::save(QString *, const QString &, bool)
{
    return false;
}

QString TarnProjectFile::defaultPath() const
{
    return QString();
}

QString TarnProjectFile::suggestedFileName() const
{
    return QString();
}

bool TarnProjectFile::isModified() const
{
    return false;
}

bool TarnProjectFile::isSaveAsAllowed() const
{
    return false;
}

Core::IDocument::ReloadBehavior TarnProjectFile::reloadBehavior(ChangeTrigger, ChangeType) const
{
    return ReloadSilently;
}

// Whatever the flag: the project must follow its files even when the user
// ignores outside changes of documents.
bool TarnProjectFile::reload(QString *, ReloadFlag, ChangeType type)
{
    if (type != PermissionsChanged)
        m_project->delayParsing();
    return true;
}

} // namespace TarnProjectManager::Internal
