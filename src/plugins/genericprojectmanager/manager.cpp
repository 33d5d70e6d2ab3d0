/*
 * Ties the project MIME type to the code that opens such a file. A missing path or a directory
 * yields null and, if errorString is given, a message; otherwise the caller receives a new
 * GenericProject.
 */
#include "manager.h"

#include "genericproject.h"
#include "genericprojectconstants.h"

#include <QFileInfo>

namespace GenericProjectManager::Internal {

QString Manager::mimeType() const
{
    return QLatin1String(Constants::PROJECT_MIME_TYPE);
}

ProjectExplorer::Project *Manager::openProject(const QString &fileName, QString *errorString)
{
    if (!QFileInfo(fileName).isFile()) {
        if (errorString) {
            *errorString = tr("Failed opening project \"%1\": Project is not a file.")
                               .arg(fileName);
        }
        return nullptr;
    }
    return new GenericProject(this, fileName);
}

} // namespace GenericProjectManager::Internal
