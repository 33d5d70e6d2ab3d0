/*
 * Keeps one in-memory list of recently used projects for the process, together with the directory
 * of the file added last. Settings fill the list through readRecentProjects and take it back
 * through writeRecentProjects, as two parallel string lists matched by index. Additions go to the
 * front and are announced by a plugin signal, whereas clearing resets the welcome pages directly.
 * Reading replaces the entries without a signal.
 */
#include "recentprojects.h"

#include "openprojects.h"
#include "projectexplorerplugin.h"
#include "projectwelcomepage.h"

#include <extensionsystem/pluginmanager.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace ProjectExplorer::Internal {

namespace {

const char fileNamesKey[] = "ProjectExplorer/RecentProjects/FileNames";
const char displayNamesKey[] = "ProjectExplorer/RecentProjects/DisplayNames";
const char formerFilesKey[] = "ProjectExplorer/RecentProjects/Files";
const int maxRecentProjects = 26;

struct RecentProjectList
{
    QList<RecentProject> entries;
    QString lastOpenDirectory;
};

// Built on first use; callers get a reference and so change the one shared list.
RecentProjectList &recent()
{
    static RecentProjectList list;
    return list;
}

} // namespace

void reloadWelcomePage()
{
    const QList<ProjectWelcomePage *> pages
            = ExtensionSystem::PluginManager::objectsOfType<ProjectWelcomePage>();
    for (ProjectWelcomePage *page : pages)
        page->resetModels();
}

QList<RecentProject> recentProjects()
{
    return recent().entries;
}

void addToRecentProjects(const QString &fileName, const QString &displayName)
{
    if (fileName.isEmpty())
        return;
    const QString nativeName = QDir::toNativeSeparators(fileName);
    QList<RecentProject> &entries = recent().entries;
    // Runs backwards so that removeAt shifts only entries already checked. The match is an exact
    // comparison of native names; the display name plays no part.
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i).first == nativeName)
            entries.removeAt(i);
    }
    // With 26 entries, a new file pushes out the oldest, giving 25 and then 26 again. A file
    // already listed was taken out above, so re-adding it costs no other entry.
    if (entries.size() >= maxRecentProjects)
        entries.removeLast();
    entries.prepend(qMakePair(nativeName, displayName));
    recent().lastOpenDirectory = QFileInfo(nativeName).absolutePath();
    if (ProjectExplorerPlugin *plugin = ProjectExplorerPlugin::instance())
        emit plugin->recentProjectsChanged();
}

void clearRecentProjectList()
{
    recent().entries.clear();
    reloadWelcomePage();
}

void openRecentProject(const QString &fileName)
{
    if (!fileName.isEmpty())
        openProjectAndReport(fileName);
}

QString lastOpenDirectory()
{
    return recent().lastOpenDirectory;
}

void readRecentProjects(QSettings *settings)
{
    const QStringList fileNames = settings->value(QLatin1String(fileNamesKey)).toStringList();
    const QStringList displayNames
            = settings->value(QLatin1String(displayNamesKey)).toStringList();
    QList<RecentProject> entries;
    if (fileNames.size() == displayNames.size()) {
        for (int i = 0; i < fileNames.size(); ++i) {
            // Files gone from disk are skipped, so the next write leaves them out of the settings
            // too.
            if (QFileInfo(fileNames.at(i)).isFile())
                entries.append(qMakePair(fileNames.at(i), displayNames.at(i)));
        }
    }
    recent().entries = entries;
}

void writeRecentProjects(QSettings *settings)
{
    QStringList fileNames;
    QStringList displayNames;
    for (const RecentProject &entry : recent().entries) {
        fileNames.append(entry.first);
        displayNames.append(entry.second);
    }
    settings->remove(QLatin1String(formerFilesKey));
    settings->setValue(QLatin1String(fileNamesKey), fileNames);
    settings->setValue(QLatin1String(displayNamesKey), displayNames);
}

} // namespace ProjectExplorer::Internal
