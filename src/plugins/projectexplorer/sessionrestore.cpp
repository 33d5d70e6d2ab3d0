// The session and files restored at start-up, and what is saved on request.

#include "sessionrestore.h"

#include "actionstates.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "projectexplorersettings.h"
#include "recentprojects.h"
#include "sessiondialog.h"
#include "sessionmanager.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>

#include <utils/orbassert.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace ProjectExplorer::Internal {

namespace {

const char startupSessionKey[] = "ProjectExplorer/StartupSession";

struct RestoreState
{
    QString sessionToRestoreAtStartup;  // null: none chosen
    bool shuttingDown = false;
    QMetaObject::Connection modeConnection;
};

RestoreState &state()
{
    static RestoreState restoreState;
    return restoreState;
}

bool isLineSuffix(const QString &argument)
{
    return argument.startsWith(QLatin1Char('+')) || argument.startsWith(QLatin1Char(':'));
}

void onCurrentModeChanged(Core::IMode *mode, Core::IMode *oldMode)
{
    if (oldMode && oldMode->id() == Core::Id("Project"))
        Core::ICore::saveSettings();
    if (mode && mode->id() == Core::Id("Welcome"))
        reloadWelcomePage();
}

} // namespace

QString chooseStartupSession(const QStringList &pluginArguments, const QStringList &arguments,
                             const QStringList &sessions, const QString &lastSession,
                             bool autoRestoreLastSession)
{
    if (pluginArguments.contains(QLatin1String("-lastsession")) && !lastSession.isNull())
        return lastSession;
    for (const QString &argument : arguments) {
        if (sessions.contains(argument))
            return argument;
    }
    if (autoRestoreLastSession)
        return lastSession;
    return QString();
}

QStringList startupFiles(QStringList arguments, QString *session, const QStringList &sessions,
                         const QStringList &projectFilePatterns)
{
    if (!session->isEmpty())
        arguments.removeOne(*session);
    for (int i = 0; i < arguments.size(); ) {
        const QString argument = arguments.at(i);
        const QFileInfo info(argument);
        if (info.isDir()) {
            const QString dirName = QFileInfo(QDir::cleanPath(info.absoluteFilePath())).fileName();
            if (session->isEmpty() && sessions.contains(dirName)) {
                *session = dirName;
                arguments.removeAt(i);
                continue;
            }
            // Without patterns the listing would take every file.
            const QFileInfoList projectFiles = projectFilePatterns.isEmpty()
                    ? QFileInfoList()
                    : QDir(argument).entryInfoList(projectFilePatterns, QDir::Files,
                                                   QDir::Unsorted);
            if (!projectFiles.isEmpty()) {
                arguments[i] = projectFiles.first().absoluteFilePath();
                ++i;
                continue;
            }
            qWarning("Skipping directory '%s' passed on to command line.",
                     qPrintable(QDir::toNativeSeparators(argument)));
            arguments.removeAt(i);
            continue;
        }
        if (i > 0 && isLineSuffix(argument)) {
            // "file +45" and "file :23" name a line of the file before. Taken
            // first: removing from the list may move the entry before it.
            const QString line = arguments.takeAt(i);
            arguments[i - 1].append(line);
            continue;
        }
        ++i;
    }
    return arguments;
}

void chooseStartupSession()
{
    ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance();
    ExtensionSystem::PluginSpec *spec = plugin ? plugin->pluginSpec() : nullptr;
    const QString chosen = chooseStartupSession(
            spec ? spec->arguments() : QStringList(), ExtensionSystem::PluginManager::arguments(),
            SessionManager::sessions(), SessionManager::lastSession(),
            ProjectExplorerPlugin::projectExplorerSettings().autoRestoreLastSession);
    state().sessionToRestoreAtStartup = chosen;
    if (!chosen.isNull())
        Core::ModeManager::activateMode("Edit");
}

QStringList restoreSession()
{
    return restoreSession(state().sessionToRestoreAtStartup,
                          ExtensionSystem::PluginManager::arguments());
}

QStringList restoreSession(const QString &chosenSession, const QStringList &arguments)
{
    QString session = chosenSession;
    // The patterns need the whole MIME database; most starts name no folder.
    const bool namesDirectory = std::any_of(arguments.cbegin(), arguments.cend(),
                                            [](const QString &a) { return QFileInfo(a).isDir(); });
    const QStringList files = startupFiles(arguments, &session, SessionManager::sessions(),
                                           namesDirectory
                                                   ? ProjectExplorerPlugin::projectFilePatterns()
                                                   : QStringList());
    if (!session.isEmpty())
        SessionManager::loadSession(session);
    if (!state().modeConnection && Core::ModeManager::instance()) {
        state().modeConnection = QObject::connect(Core::ModeManager::instance(),
                                                  &Core::ModeManager::currentModeChanged,
                                                  &onCurrentModeChanged);
    }
    updateActionStates();
    return files;
}

void savePersistentSettings()
{
    if (state().shuttingDown)
        return;
    if (!SessionManager::loadingSession()) {
        for (Project *project : SessionManager::projects())
            project->saveSettings();
        if (!SessionManager::isDefaultVirgin())
            SessionManager::save();
    }
    QSettings *settings = Core::ICore::settings();
    settings->setValue(QLatin1String(startupSessionKey), SessionManager::activeSession());
    writeRecentProjects(settings);
    writeProjectExplorerSettings(ProjectExplorerPlugin::projectExplorerSettings(), settings);
}

void showSessionManager()
{
    if (!SessionManager::isDefaultVirgin())
        SessionManager::save();
    ProjectExplorerSettings settings = ProjectExplorerPlugin::projectExplorerSettings();
    SessionDialog dialog(Core::ICore::mainWindow());
    dialog.setAutoLoadSession(settings.autoRestoreLastSession);
    dialog.exec();

    settings.autoRestoreLastSession = dialog.autoLoadSession();
    {
        // A choice made in this dialog is no change of the settings page's record.
        const QSignalBlocker blocker(ProjectExplorerPlugin::instance());
        ProjectExplorerPlugin::updateProjectExplorerSettings(settings);
    }
    updateActionStates();
    Core::IMode *mode = Core::ModeManager::currentMode();
    if (mode && mode->id() == Core::Id("Welcome"))
        reloadWelcomePage();
}

void setUpSessionRestore(ProjectExplorerPlugin *plugin)
{
    Core::ICore *core = Core::ICore::instance();
    QObject::connect(core, &Core::ICore::coreAboutToOpen, plugin,
                     [] { chooseStartupSession(); });
    QObject::connect(core, &Core::ICore::saveSettingsRequested, plugin, &savePersistentSettings);
    Core::Command *command = Core::ActionManager::command(Core::Id("ProjectExplorer.NewSession"));
    ORB_ASSERT(command && command->action(), return);
    QObject::connect(command->action(), &QAction::triggered, plugin, &showSessionManager);
}

void sessionRestoreAboutToShutdown()
{
    QObject::disconnect(state().modeConnection);
    state().modeConnection = QMetaObject::Connection();
    state().shuttingDown = true;
}

} // namespace ProjectExplorer::Internal
