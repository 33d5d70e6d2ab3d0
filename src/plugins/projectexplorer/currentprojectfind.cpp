#include "currentprojectfind.h"

#include "project.h"
#include "projecttree.h"
#include "sessionmanager.h"

#include <core/find/searchresultwindow.h>
#include <core/idocument.h>

#include <utils/filesearch.h>
#include <utils/orbassert.h>

#include <QSettings>

namespace ProjectExplorer::Internal {

namespace {

// Closed projects and projects without a document match nothing.
Project *openProjectOfFile(const QString &projectFile)
{
    for (Project *project : SessionManager::projects()) {
        if (project->document() && project->projectFilePath().toString() == projectFile)
            return project;
    }
    return nullptr;
}

} // namespace

CurrentProjectFind::CurrentProjectFind()
{
    connect(ProjectTree::instance(), &ProjectTree::currentProjectChanged,
            this, &CurrentProjectFind::handleProjectChanged);
}

QString CurrentProjectFind::id() const
{
    return QLatin1String("Current Project");
}

QString CurrentProjectFind::displayName() const
{
    const Project *p = ProjectTree::currentProject();
    if (!p)
        return tr("Current Project");
    return tr("Project \"%1\"").arg(p->displayName());
}

bool CurrentProjectFind::isEnabled() const
{
    return ProjectTree::currentProject() && BaseFileFind::isEnabled();
}

QVariant CurrentProjectFind::additionalParameters() const
{
    const Project *project = ProjectTree::currentProject();
    if (project && project->document())
        return QVariant(project->projectFilePath().toString());
    return QVariant();
}

Utils::FileIterator *CurrentProjectFind::files(const QStringList &nameFilters,
                                               const QVariant &additionalParameters) const
{
    ORB_ASSERT(additionalParameters.isValid(), return new Utils::FileListIterator);
    if (Project *project = openProjectOfFile(additionalParameters.toString()))
        return filesForProjects(nameFilters, {project});
    return new Utils::FileListIterator;
}

void CurrentProjectFind::handleProjectChanged()
{
    emit enabledChanged(isEnabled());
    emit displayNameChanged();
}

void CurrentProjectFind::recheckEnabled()
{
    auto search = qobject_cast<Core::SearchResult *>(sender());
    if (!search)
        return;
    const QString projectFile = getAdditionalParameters(search).toString();
    search->setSearchAgainEnabled(openProjectOfFile(projectFile) != nullptr);
}

QString CurrentProjectFind::label() const
{
    const Project *p = ProjectTree::currentProject();
    ORB_ASSERT(p, return QString());
    return tr("Project \"%1\":").arg(p->displayName());
}

void CurrentProjectFind::writeSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("CurrentProjectFind"));
    writeCommonSettings(settings);
    settings->endGroup();
}

void CurrentProjectFind::readSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("CurrentProjectFind"));
    readCommonSettings(settings, QLatin1String("*"));
    settings->endGroup();
}

} // namespace ProjectExplorer::Internal
