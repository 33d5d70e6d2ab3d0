#include "allprojectsfilter.h"

#include "project.h"
#include "projectexplorerplugin.h"
#include "sessionmanager.h"

#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace ProjectExplorer::Internal {

AllProjectsFilter::AllProjectsFilter()
{
    setId("Files in any project");
    setDisplayName(tr("Files in Any Project"));
    setShortcutString(QLatin1String("a"));
    setIncludedByDefault(true);

    connect(ProjectExplorerPlugin::instance(), &ProjectExplorerPlugin::fileListChanged,
            this, &AllProjectsFilter::markFilesAsOutOfDate);
    connect(&m_buildWatcher, &QFutureWatcherBase::finished,
            this, &AllProjectsFilter::takeBuiltList);
    // The base starts with an empty list; projects may be open already.
    markFilesAsOutOfDate();
}

void AllProjectsFilter::markFilesAsOutOfDate()
{
    setFileIterator(nullptr);
    // A build still running reads an old state; its result is dropped.
    m_building = false;
    m_build = {};
    // A burst of changes builds once, from the last state.
    if (!m_buildScheduled) {
        m_buildScheduled = true;
        QTimer::singleShot(0, this, [this] {
            if (m_buildScheduled)
                startBuild();
        });
    }
}

void AllProjectsFilter::startBuild()
{
    m_buildScheduled = false;
    m_building = true;
    QStringList paths;
    for (const Project *project : SessionManager::projects())
        paths.append(project->files(Project::AllFiles));
    m_build = QtConcurrent::run([paths]() mutable {
        // Project trees often list in order already; a check costs far less than a sort.
        if (!std::is_sorted(paths.cbegin(), paths.cend()))
            paths.sort();
        QStringList names;
        names.reserve(paths.size());
        for (const QString &path : qAsConst(paths))
            names.append(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        return PathsAndNames(paths, names);
    });
    m_buildWatcher.setFuture(m_build);
}

void AllProjectsFilter::takeBuiltList()
{
    if (!m_building || !m_build.isFinished())
        return;
    m_building = false;
    const PathsAndNames built = m_build.result();
    m_build = {};
    setFileIterator(new BaseFileFilter::ListIterator(built.first, built.second));
}

void AllProjectsFilter::prepareSearch(const QString &entry)
{
    if (!fileIterator()) {
        if (!m_building)
            startBuild();
        m_build.waitForFinished();
        takeBuiltList();
    }
    BaseFileFilter::prepareSearch(entry);
}

void AllProjectsFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
    // May run in a worker thread; the projects are read on ours.
    QTimer::singleShot(0, this, &AllProjectsFilter::markFilesAsOutOfDate);
}

} // namespace ProjectExplorer::Internal
