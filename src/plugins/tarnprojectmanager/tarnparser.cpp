/*
 * Remembers the directory of the build and rewrites the file of each issue passing through to an
 * absolute path.
 */
#include "tarnparser.h"

#include <utils/fileutils.h>

namespace TarnProjectManager::Internal {

TarnParser::TarnParser()
{
    setObjectName(QLatin1String("TarnParser"));
}

void TarnParser::setWorkingDirectory(const QString &workingDirectory)
{
    // Kept here for taskAdded and also handed to the base class, which does its own part with it.
    m_workingDirectory = QDir(workingDirectory);
    IOutputParser::setWorkingDirectory(workingDirectory);
}

void TarnParser::taskAdded(const ProjectExplorer::Task &task, int linkedOutputLines, int skipLines)
{
    ProjectExplorer::Task editable(task);
    if (!editable.file.isEmpty()) {
        // With the directory /b, src/a.cpp becomes /b/src/a.cpp; a path that is already absolute
        // keeps its place.
        const QString filePath = m_workingDirectory.absoluteFilePath(editable.file.toString());
        editable.file = Utils::FileName::fromUserInput(filePath);
    }
    IOutputParser::taskAdded(editable, linkedOutputLines, skipLines);
}

} // namespace TarnProjectManager::Internal
