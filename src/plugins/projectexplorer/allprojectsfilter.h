#pragma once

#include <core/locator/basefilefilter.h>

#include <QFuture>
#include <QFutureWatcher>
#include <QPair>

namespace ProjectExplorer::Internal {

// The paths in ascending order, each with its last component as its name;
// long lists are sorted and named on the pool threads.
QPair<QStringList, QStringList> sortedPathsAndNames(QStringList paths);

// Locator "a": the files of every open project, a file of two projects twice.
// The sorted list is built in a worker when the projects' files change, so
// a keystroke only waits for it when typed straight after a change.
class AllProjectsFilter : public Core::BaseFileFilter
{
    Q_OBJECT

public:
    AllProjectsFilter();

    void refresh(QFutureInterface<void> &future) override;
    void prepareSearch(const QString &entry) override;

private slots:
    void markFilesAsOutOfDate();

private:
    using PathsAndNames = QPair<QStringList, QStringList>;

    void startBuild();
    void takeBuiltList();

    QFuture<PathsAndNames> m_build;
    QFutureWatcher<PathsAndNames> m_buildWatcher;
    bool m_buildScheduled = false;
    bool m_building = false;
};

} // namespace ProjectExplorer::Internal
