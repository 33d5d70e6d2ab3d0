/*
 * Feeds the welcome screen's project page with two list models, one for sessions and one for
 * recent projects, and carries out what the page asks for. Neither model keeps a copy of its rows:
 * they ask the session manager or the supplied function again on every call, so a change in the
 * data must be followed by a model reset. addProjectWelcomePage wires the page's signals to the
 * code that answers them, and attachHost creates the models. setRecentProjects has to come before
 * attachHost, as the project model copies the function when it is made.
 */
#include "projectwelcomepage.h"

#include "openprojects.h"
#include "projectexplorerplugin.h"
#include "sessiondialog.h"
#include "sessionmanager.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/iwizardfactory.h>
#include <extensionsystem/iplugin.h>
#include <utils/fileutils.h>

#include <QAction>
#include <QFileInfo>

namespace ProjectExplorer {
namespace Internal {

SessionModel::SessionModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(SessionManager::instance(), &SessionManager::sessionLoaded,
            this, &SessionModel::resetSessions);
}

int SessionModel::rowCount(const QModelIndex &parent) const
{
    // A list has no rows below its items, so a valid parent gives 0.
    return parent.isValid() ? 0 : SessionManager::sessions().size();
}

QString SessionModel::nativePath(const QString &path, Utils::OsType osType)
{
    if (osType != Utils::OsTypeWindows)
        return path;
    // replace() changes the string in place, hence the copy. "C:/p/a.pro" becomes "C:\p\a.pro".
    // The system is an argument, so the result does not depend on the host.
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QVariant SessionModel::data(const QModelIndex &index, int role) const
{
    // value() gives an empty string for a row outside the list, so a row that has gone stale ends
    // in the same test as an invalid index.
    const QString name = SessionManager::sessions().value(index.row());
    if (!index.isValid() || name.isEmpty())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case DefaultSessionRole:
        return SessionManager::isDefaultSession(name);
    case LastSessionRole:
        return SessionManager::lastSession() == name;
    case ActiveSessionRole:
        return SessionManager::activeSession() == name;
    case ProjectsPathRole: {
        QStringList paths;
        // ProjectsDisplayRole walks the same list in the same order, so entry n of both roles is
        // the same project.
        for (const QString &path : SessionManager::projectsForSessionName(name))
            paths.append(nativePath(path, Utils::HostOsInfo::hostOs()));
        return paths;
    }
    case ProjectsDisplayRole: {
        QStringList names;
        // Drops the directory: "/p/app/app.pro" shows as "app.pro".
        for (const QString &path : SessionManager::projectsForSessionName(name))
            names.append(QFileInfo(path).fileName());
        return names;
    }
    default:
        return {};
    }
}

// QML delegates read the roles under these names, so a name changed here has to change in the QML
// that uses it too.
QHash<int, QByteArray> SessionModel::roleNames() const
{
    return {{Qt::DisplayRole, "sessionName"},
            {DefaultSessionRole, "defaultSession"},
            {LastSessionRole, "lastSession"},
            {ActiveSessionRole, "activeSession"},
            {ProjectsPathRole, "projectsPath"},
            {ProjectsDisplayRole, "projectsName"}};
}

// The reset is empty on purpose: with no rows stored here, it just makes the views call rowCount
// and data again.
void SessionModel::resetSessions()
{
    beginResetModel();
    endResetModel();
}

QString SessionModel::askForName(const QString &proposal, bool *switchTo) const
{
    SessionNameInputDialog dialog(SessionManager::sessions(), nullptr);
    dialog.setWindowTitle(tr("New session name"));
    dialog.setValue(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString name = dialog.value();
    // The session's own name is in the list too, so renaming a session to what it is called
    // already does nothing. switchTo is written just on success; the callers start it at false.
    if (name.isEmpty() || SessionManager::sessions().contains(name))
        return {};
    *switchTo = dialog.isSwitchToRequested();
    return name;
}

void SessionModel::cloneSession(const QString &session)
{
    bool switchTo = false;
    // For "Work" the dialog proposes "Work (2)".
    const QString name = askForName(session + QLatin1String(" (2)"), &switchTo);
    if (name.isEmpty())
        return;
    // The model reads the session list live, so the list must change between the begin and end
    // calls, where views don't ask for rows.
    beginResetModel();
    SessionManager::cloneSession(session, name);
    endResetModel();
    // Loading waits until the reset is closed: it leads to sessionLoaded, whose slot resetSessions
    // starts a reset of its own, and the two must not nest.
    if (switchTo)
        SessionManager::loadSession(name);
}

void SessionModel::deleteSession(const QString &session)
{
    // Asked before the reset begins, so a refusal leaves the views undisturbed.
    if (!SessionManager::confirmSessionDelete(session))
        return;
    beginResetModel();
    SessionManager::deleteSession(session);
    endResetModel();
}

void SessionModel::renameSession(const QString &session)
{
    bool switchTo = false;
    const QString name = askForName(session, &switchTo);
    if (name.isEmpty())
        return;
    beginResetModel();
    SessionManager::renameSession(session, name);
    endResetModel();
    if (switchTo)
        SessionManager::loadSession(name);
}

bool SessionModel::isDefaultVirgin() const
{
    return SessionManager::isDefaultVirgin();
}

ProjectModel::ProjectModel(const RecentProjects &recentProjects, QObject *parent)
    : QAbstractListModel(parent), m_recentProjects(recentProjects)
{
    // A project opened while the page shows adds a row: views must reread.
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance()) {
        connect(plugin, &ProjectExplorerPlugin::recentProjectsChanged,
                this, &ProjectModel::resetProjects);
    }
}

int ProjectModel::rowCount(const QModelIndex &parent) const
{
    // Calling an empty std::function throws, so a missing source counts as an empty list.
    if (parent.isValid() || !m_recentProjects)
        return 0;
    return m_recentProjects().size();
}

QVariant ProjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_recentProjects)
        return {};
    // One copy of the list serves the range check and the access, so the row cannot fall out of
    // range between the two.
    const QList<QPair<QString, QString>> projects = m_recentProjects();
    if (index.row() < 0 || index.row() >= projects.size())
        return {};
    const QPair<QString, QString> &project = projects.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return project.second;
    case FilePathRole:
    case PrettyFilePathRole:
        return project.first;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectModel::roleNames() const
{
    return {{Qt::DisplayRole, "displayName"},
            {FilePathRole, "filePath"},
            {PrettyFilePathRole, "prettyFilePath"}};
}

void ProjectModel::resetProjects()
{
    beginResetModel();
    endResetModel();
}

ProjectWelcomePage::ProjectWelcomePage(QObject *parent) : Core::IWelcomePage(parent)
{
}

QUrl ProjectWelcomePage::pageLocation() const
{
    const QString resourcePath = Utils::FileUtils::normalizePathName(Core::ICore::resourcePath());
    return QUrl::fromUserInput(resourcePath + QLatin1String("/welcomescreen/develop.qml"));
}

QString ProjectWelcomePage::title() const
{
    return tr("Projects");
}

int ProjectWelcomePage::priority() const
{
    return 20;
}

void ProjectWelcomePage::attachHost(QObject *host)
{
    Q_UNUSED(host)
    createModels();
}

Core::Id ProjectWelcomePage::id() const
{
    return "Develop";
}

// The models are children of the page. The project model takes m_recentProjects as it stands now;
// a function set afterwards does not reach it.
void ProjectWelcomePage::createModels()
{
    m_sessionModel = new SessionModel(this);
    m_projectModel = new ProjectModel(m_recentProjects, this);
}

void ProjectWelcomePage::resetModels()
{
    // Both pointers are null until createModels has run, and a session may be loaded before that.
    if (m_sessionModel)
        m_sessionModel->resetSessions();
    if (m_projectModel)
        m_projectModel->resetProjects();
}

void ProjectWelcomePage::setRecentProjects(const ProjectModel::RecentProjects &recentProjects)
{
    m_recentProjects = recentProjects;
}

void ProjectWelcomePage::newProject()
{
    Core::ICore::showNewItemDialog(
        tr("New Project"),
        Core::IWizardFactory::wizardFactoriesOfKind(Core::IWizardFactory::ProjectWizard));
}

// The same dialog as File > Load Project...
void ProjectWelcomePage::openProject()
{
    // Goes through the registered command, so menu and page share one action; without such a
    // command nothing happens.
    if (Core::Command *command = Core::ActionManager::command("ProjectExplorer.Load"))
        command->action()->trigger();
}

ProjectWelcomePage *addProjectWelcomePage(ExtensionSystem::IPlugin *plugin)
{
    auto page = new ProjectWelcomePage;
    // The page is also the context object, so the connection to the lambda ends with the page.
    QObject::connect(page, &ProjectWelcomePage::manageSessions, page, [] {
        if (Core::Command *command = Core::ActionManager::command("ProjectExplorer.NewSession"))
            command->action()->trigger();
    });
    QObject::connect(page, &ProjectWelcomePage::requestSession, page,
                     [](const QString &session) { SessionManager::loadSession(session); });
    QObject::connect(page, &ProjectWelcomePage::requestProject, page, [](const QString &project) {
        openProjectAndReport(project);
    });
    // The project model does not listen to sessionLoaded itself; this connection gets it reread
    // after a session change.
    QObject::connect(SessionManager::instance(), &SessionManager::sessionLoaded,
                     page, &ProjectWelcomePage::resetModels);
    plugin->addAutoReleasedObject(page);
    return page;
}

} // namespace Internal
} // namespace ProjectExplorer
