/*
 * Gives project files a document that refuses saving, reports no unsaved changes, reloads silently
 * and passes changes on disk to the subclass through fileChanged.
 */
#include "projectfiledocument.h"

#include <utils/fileutils.h>

namespace ProjectExplorer {

ProjectFileDocument::ProjectFileDocument(QObject *parent, Core::Id id, const QString &mimeType,
                                         const QString &fileName)
    : Core::IDocument(parent)
{
    setId(id);
    setMimeType(mimeType);
    setFilePath(Utils::FileName::fromString(fileName));
}

// Refuses without filling in the error string, so a caller has nothing but the return value to go
// by.
bool ProjectFileDocument::save(QString *, const QString &, bool)
{
    return false;
}

QString ProjectFileDocument::defaultPath() const
{
    return QString();
}

QString ProjectFileDocument::suggestedFileName() const
{
    return QString();
}

bool ProjectFileDocument::isModified() const
{
    return false;
}

bool ProjectFileDocument::isSaveAsAllowed() const
{
    return false;
}

Core::IDocument::ReloadBehavior ProjectFileDocument::reloadBehavior(ChangeTrigger,
                                                                    ChangeType) const
{
    return ReloadSilently;
}

// The document holds no text of its own to reload; the work is the subclass's fileChanged. A
// change of permissions skips that call, yet still counts as a successful reload.
bool ProjectFileDocument::reload(QString *, ReloadFlag, ChangeType type)
{
    if (type != PermissionsChanged)
        fileChanged();
    return true;
}

} // namespace ProjectExplorer
