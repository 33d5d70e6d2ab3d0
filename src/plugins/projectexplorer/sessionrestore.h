#pragma once

#include <QString>
#include <QStringList>

namespace ProjectExplorer {

class ProjectExplorerPlugin;

namespace Internal {

// "-lastsession" among the plugin's own options, else the first argument that
// names a session, else the last session when it is restored by default;
// a null string when none was chosen.
QString chooseStartupSession(const QStringList &pluginArguments, const QStringList &arguments,
                             const QStringList &sessions, const QString &lastSession,
                             bool autoRestoreLastSession);

// The command-line arguments left to open once *session is restored: the
// session's own name goes, a directory becomes its first project file (or the
// session named like it, when none was chosen, or nothing), and "+line" or
// ":line" joins the file name before it.
QStringList startupFiles(QStringList arguments, QString *session, const QStringList &sessions,
                         const QStringList &projectFilePatterns);

// Session choice when the core is about to open, saving on request, and the
// session manager's command and menu.
void setUpSessionRestore(ProjectExplorerPlugin *plugin);
// When the core is about to open: which session to restore.
void chooseStartupSession();
// When it has opened: loads the chosen session and returns the command-line
// arguments left to open.
QStringList restoreSession();
QStringList restoreSession(const QString &chosenSession, const QStringList &arguments);
// The projects' and session's files and the project explorer's settings.
void savePersistentSettings();
void showSessionManager();
// From now on nothing is saved here, and leaving a mode saves nothing.
void sessionRestoreAboutToShutdown();

} // namespace Internal
} // namespace ProjectExplorer
