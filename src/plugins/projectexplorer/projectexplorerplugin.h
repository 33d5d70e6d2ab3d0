#pragma once

#include <core/id.h>
#include <extensionsystem/iplugin.h>

#include <QStringList>

namespace ProjectExplorer {

class Node;
class Project;
class RunControl;

namespace Internal { class ProjectExplorerSettings; }

class ProjectExplorerPluginPrivate;

class ProjectExplorerPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "ProjectExplorer.json")

public:
    ProjectExplorerPlugin();
    ~ProjectExplorerPlugin() override;

    static ProjectExplorerPlugin *instance();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    ShutdownMode aboutToShutdown() override;

    class OpenProjectResult
    {
    public:
        OpenProjectResult(const QList<Project *> &opened, const QList<Project *> &alreadyOpen,
                          const QString &errorMessage)
            : m_openedProjects(opened), m_alreadyOpen(alreadyOpen), m_errorMessage(errorMessage)
        {
        }

        explicit operator bool() const
        {
            return m_errorMessage.isEmpty() && m_alreadyOpen.isEmpty();
        }

        Project *project() const { return m_openedProjects.value(0); }
        QList<Project *> projects() const { return m_openedProjects; }
        QList<Project *> alreadyOpen() const { return m_alreadyOpen; }
        QString errorMessage() const { return m_errorMessage; }

    private:
        QList<Project *> m_openedProjects;
        QList<Project *> m_alreadyOpen;
        QString m_errorMessage;
    };

    static OpenProjectResult openProjects(const QStringList &fileNames);
    // Also puts the project into the recent list and makes it the startup project.
    static OpenProjectResult openProject(const QString &fileName);
    static void showOpenProjectFailure(const OpenProjectResult &result);

    // Renames on disk and in the project; problems are reported from the event loop.
    static void renameNodeFile(Node *node, const QString &newFilePath);
    // Starts editing the current item of the focused project tree, else of
    // the first one in the main window.
    static void startRenaming();
    // The first file name pattern of each project manager's MIME type.
    static QStringList projectFilePatterns();
    // Closes the project unless its modified document is kept.
    static void unloadProject(Project *project);

    static Internal::ProjectExplorerSettings projectExplorerSettings();
    // Emits settingsChanged() when the record differs.
    static void updateProjectExplorerSettings(const Internal::ProjectExplorerSettings &pes);

    // False when the user cancelled saving; also used before other plugins' builds.
    static bool saveModifiedFiles();
    // "Clean", "Deploy", else "Build".
    static QString stepDisplayName(Core::Id stepId);

    // The reason is written only when asked for.
    static bool checkRunnable(Project *project, Core::Id runMode, QString *whyNot = nullptr);
    static void runStartupProject(Core::Id runMode, bool forceSkipDeploy = false);
    // Gives the run control an Application Output tab, which owns it, and starts it.
    static void startRunControl(RunControl *runControl, Core::Id runMode);
    // A null message shows "Unknown error", an empty one nothing.
    static void showRunErrorMessage(const QString &message);

signals:
    void runControlStarted(ProjectExplorer::RunControl *rc);
    void runControlFinished(ProjectExplorer::RunControl *rc);
    void aboutToExecuteProject(ProjectExplorer::Project *project, Core::Id runMode);
    void updateRunActions();
    void recentProjectsChanged();
    void settingsChanged();
    // Some open project's file list changed, or a project came or went.
    void fileListChanged();

private slots:
    void restoreSession();
    void restoreSession2();
};

} // namespace ProjectExplorer
