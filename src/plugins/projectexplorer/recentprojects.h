#pragma once

#include <QList>
#include <QPair>
#include <QString>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace ProjectExplorer::Internal {

// (file name with native separators, display name), newest first.
using RecentProject = QPair<QString, QString>;

QList<RecentProject> recentProjects();
// Puts the file at the front, once; keeps at most 26 entries.
void addToRecentProjects(const QString &fileName, const QString &displayName);
// Empties the list and has the welcome page read it again.
void clearRecentProjectList();
// Has the welcome page read the recent projects and sessions again.
void reloadWelcomePage();
// Opens the project and tells the user when that failed; the entry stays.
void openRecentProject(const QString &fileName);
// The directory of the file last put into the list.
QString lastOpenDirectory();

// Only lists of equal length are taken, and of them the files that exist.
void readRecentProjects(QSettings *settings);
void writeRecentProjects(QSettings *settings);

} // namespace ProjectExplorer::Internal
