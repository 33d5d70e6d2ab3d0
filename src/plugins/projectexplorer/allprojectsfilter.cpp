#include "allprojectsfilter.h"

#include "project.h"
#include "projectexplorerplugin.h"
#include "sessionmanager.h"

#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <vector>

namespace ProjectExplorer::Internal {

namespace {

struct Stretch
{
    int begin;
    int middle;
    int end;
    bool inOrder = false;
};

// The list cut into one stretch per pool thread, for lists long enough that
// threads pay.
std::vector<Stretch> stretchesOf(int size)
{
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const int count = std::clamp(size / 16384, 1, threads);
    std::vector<Stretch> stretches;
    for (int i = 0; i < count; ++i) {
        const int begin = int(qint64(size) * i / count);
        stretches.push_back({begin, begin, int(qint64(size) * (i + 1) / count)});
    }
    return stretches;
}

// A single stretch is done on the calling thread: for it the thread engine
// would still start a cascade of pool threads, each finding nothing to do.
template <typename Function>
void forEachStretch(std::vector<Stretch> &stretches, Function function)
{
    if (stretches.size() == 1)
        function(stretches.front());
    else
        QtConcurrent::blockingMap(stretches, function);
}

// Sorts as QStringList::sort does, in parallel: each stretch on its own,
// then neighbours merged pairwise. Project trees often list in order
// already: such a list is only compared, not detached from the project's.
void sortPaths(QStringList &paths)
{
    std::vector<Stretch> stretches = stretchesOf(paths.size());
    const QStringList &constPaths = paths;
    forEachStretch(stretches, [&](Stretch &stretch) {
        // In order, and after the last path of the stretch before.
        const int from = std::max(stretch.begin - 1, 0);
        stretch.inOrder = std::is_sorted(constPaths.cbegin() + from,
                                         constPaths.cbegin() + stretch.end);
    });
    if (std::all_of(stretches.cbegin(), stretches.cend(),
                    [](const Stretch &stretch) { return stretch.inOrder; })) {
        return;
    }

    const auto first = paths.begin();
    forEachStretch(stretches, [&](const Stretch &stretch) {
        std::sort(first + stretch.begin, first + stretch.end);
    });
    while (stretches.size() > 1) {
        std::vector<Stretch> merged;
        for (size_t i = 0; i + 1 < stretches.size(); i += 2)
            merged.push_back({stretches[i].begin, stretches[i + 1].begin, stretches[i + 1].end});
        if (stretches.size() % 2)
            merged.push_back(stretches.back());
        forEachStretch(merged, [&](const Stretch &stretch) {
            const auto middle = first + stretch.middle;
            if (stretch.middle != stretch.begin && *middle < *(middle - 1))
                std::inplace_merge(first + stretch.begin, middle, first + stretch.end);
        });
        stretches.swap(merged);
    }
}

// Each path's last component, made in parallel.
QStringList namesOf(const QStringList &paths)
{
    QStringList names;
    names.reserve(paths.size());
    for (int i = 0; i < paths.size(); ++i)
        names.append(QString());
    std::vector<Stretch> stretches = stretchesOf(paths.size());
    const auto nameAt = names.begin();
    forEachStretch(stretches, [&](const Stretch &stretch) {
        for (int i = stretch.begin; i < stretch.end; ++i) {
            const QString &path = paths.at(i);
            nameAt[i] = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        }
    });
    return names;
}

} // namespace

QPair<QStringList, QStringList> sortedPathsAndNames(QStringList paths)
{
    sortPaths(paths);
    const QStringList names = namesOf(paths);
    return {paths, names};
}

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
    m_build = QtConcurrent::run(&sortedPathsAndNames, paths);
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
