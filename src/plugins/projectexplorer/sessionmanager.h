#pragma once

#include <utils/fileutils.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Core {
class IEditor;
class IMode;
} // namespace Core

namespace ProjectExplorer {

class BuildConfiguration;
class DeployConfiguration;
class Node;
class Project;
class SessionNode;
class Target;

class SessionManagerPrivate;

enum class SetActive { Cascade, NoCascade };

// The open projects, their dependencies, the startup project and the values
// stored in the session; all operations act on the single instance.
class SessionManager : public QObject
{
    Q_OBJECT

public:
    explicit SessionManager(QObject *parent = nullptr);
    ~SessionManager() override;

    static SessionManager *instance();

    static QList<Project *> projects();
    static bool hasProjects();
    static void addProject(Project *project);
    static void addProjects(const QList<Project *> &projects);
    static void removeProject(Project *project);
    static void removeProjects(QList<Project *> projects);
    static void closeAllProjects();

    static Project *startupProject();
    static void setStartupProject(Project *project);

    static bool addDependency(Project *project, Project *depProject);
    static void removeDependency(Project *project, Project *depProject);
    static bool hasDependency(const Project *project, const Project *depProject);
    static QList<Project *> projectOrder(Project *project = nullptr);

    static Project *projectForFile(const Utils::FileName &fileName);
    static Project *projectForNode(Node *node);
    static QList<Node *> nodesForFile(const QString &fileName);
    static Node *nodeForFile(const QString &fileName);
    static SessionNode *sessionNode();

    static void setValue(const QString &name, const QVariant &value);
    static QVariant value(const QString &name);

    // Session files: "<name>.qws" in the user resource folder. Every
    // operation taking a name refuses, touching no file, one that cannot
    // name a file of its own (see isValidSessionName).
    static QStringList sessions();
    static Utils::FileName sessionNameToFileName(const QString &session);
    static QString lastSession();
    static bool isValidSessionName(const QString &session);
    static bool createSession(const QString &session);
    static bool cloneSession(const QString &name, const QString &cloneName);
    static bool renameSession(const QString &name, const QString &newName);
    static bool deleteSession(const QString &session);
    static bool confirmSessionDelete(const QString &session);
    static bool save();
    static bool loadSession(const QString &session);
    static QStringList projectsForSessionName(const QString &session);
    static void advanceSessionLoadProgress();

    static QString activeSession();
    static bool isDefaultSession(const QString &name);
    static bool isDefaultVirgin();
    static bool loadingSession();

    static bool isCascadeSetActive();
    static void setCascadeSetActive(bool cascade);

    static void setActiveTarget(Project *project, Target *target, SetActive cascade);
    static void setActiveBuildConfiguration(Target *target, BuildConfiguration *bc,
                                            SetActive cascade);
    static void setActiveDeployConfiguration(Target *target, DeployConfiguration *dc,
                                             SetActive cascade);

signals:
    void projectAdded(ProjectExplorer::Project *project);
    void singleProjectAdded(ProjectExplorer::Project *project);
    void aboutToRemoveProject(ProjectExplorer::Project *project);
    void projectDisplayNameChanged(ProjectExplorer::Project *project);
    void projectRemoved(ProjectExplorer::Project *project);
    void startupProjectChanged(ProjectExplorer::Project *project);
    void aboutToUnloadSession(QString sessionName);
    void aboutToLoadSession(QString sessionName);
    void sessionLoaded(QString sessionName);
    void aboutToSaveSession();
    void dependencyChanged(ProjectExplorer::Project *a, ProjectExplorer::Project *b);

private slots:
    void saveActiveMode(Core::IMode *mode);
    void clearProjectFileCache();
    void configureEditor(Core::IEditor *editor, QString fileName);
    void markSessionFileDirty(bool makeDefaultVirginDirty);
    void markSessionFileDirty();

private:
    void handleProjectDisplayNameChanged();
    static void configureEditors(Project *project);
};

} // namespace ProjectExplorer
