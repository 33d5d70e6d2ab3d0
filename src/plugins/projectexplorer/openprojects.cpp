// Opening project files into the session.

#include "projectexplorerplugin.h"

#include "iprojectmanager.h"
#include "project.h"
#include "projecttree.h"
#include "sessionmanager.h"

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace ProjectExplorer {

static Project *openProjectForPath(const QString &filePath)
{
    const QList<Project *> projects = SessionManager::projects();
    for (Project *project : projects) {
        if (project->projectFilePath().toString() == filePath)
            return project;
    }
    return nullptr;
}

ProjectExplorerPlugin::OpenProjectResult
ProjectExplorerPlugin::openProjects(const QStringList &fileNames)
{
    const QList<IProjectManager *> managers
            = ExtensionSystem::PluginManager::objectsOfType<IProjectManager>();

    QList<Project *> openedProjects;
    QList<Project *> alreadyOpen;
    QString errorText;
    const auto appendError = [&errorText](const QString &message) {
        if (!errorText.isEmpty())
            errorText.append(QLatin1Char('\n'));
        errorText.append(message);
    };

    for (const QString &fileName : fileNames) {
        ORB_ASSERT(!fileName.isEmpty(), continue);
        const QString filePath = QFileInfo(fileName).absoluteFilePath();
        if (Project *project = openProjectForPath(filePath)) {
            alreadyOpen.append(project);
            SessionManager::advanceSessionLoadProgress();
            continue;
        }

        const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(fileName);
        IProjectManager *manager = nullptr;
        if (mimeType.isValid()) {
            for (IProjectManager *candidate : managers) {
                if (mimeType.matchesName(candidate->mimeType())) {
                    manager = candidate;
                    break;
                }
            }
        }
        if (!mimeType.isValid()) {
            appendError(tr("Failed opening project \"%1\": Unknown project type.")
                        .arg(QDir::toNativeSeparators(fileName)));
        } else if (!manager) {
            appendError(tr("Failed opening project \"%1\": No plugin can open project type \"%2\".")
                        .arg(QDir::toNativeSeparators(fileName), mimeType.name()));
        } else {
            QString managerError;
            if (Project *project = manager->openProject(filePath, &managerError)) {
                QString restoreError;
                const Project::RestoreResult restored = project->restoreSettings(&restoreError);
                if (restored == Project::Ok) {
                    if (ProjectExplorerPlugin *plugin = instance()) {
                        connect(project, &Project::fileListChanged,
                                plugin, &ProjectExplorerPlugin::fileListChanged);
                    }
                    SessionManager::addProject(project);
                    openedProjects.append(project);
                } else {
                    if (restored == Project::Error && !restoreError.isEmpty())
                        appendError(restoreError);
                    delete project;
                }
            }
            if (!managerError.isEmpty())
                appendError(managerError);
        }
        if (fileNames.size() > 1)
            SessionManager::advanceSessionLoadProgress();
    }
    return OpenProjectResult(openedProjects, alreadyOpen, errorText);
}

void ProjectExplorerPlugin::showOpenProjectFailure(const OpenProjectResult &result)
{
    if (result)
        return;
    if (!result.errorMessage().isEmpty()) {
        QMessageBox::critical(Core::ICore::mainWindow(), tr("Failed to Open Project"),
                              result.errorMessage());
        return;
    }
    ProjectTree::highlightProject(result.alreadyOpen().first(),
                                  tr("<h3>Project already open</h3>"));
}

} // namespace ProjectExplorer
