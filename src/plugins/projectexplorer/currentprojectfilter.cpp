#include "currentprojectfilter.h"

#include "allprojectsfilter.h"
#include "project.h"
#include "projecttree.h"

#include <QTimer>

namespace ProjectExplorer::Internal {

CurrentProjectFilter::CurrentProjectFilter()
{
    setId("Files in current project");
    setDisplayName(tr("Files in Current Project"));
    setShortcutString(QLatin1String("p"));
    setIncludedByDefault(false);

    connect(ProjectTree::instance(), &ProjectTree::currentProjectChanged,
            this, &CurrentProjectFilter::currentProjectChanged);
}

void CurrentProjectFilter::markFilesAsOutOfDate()
{
    setFileIterator(nullptr);
}

void CurrentProjectFilter::prepareSearch(const QString &entry)
{
    if (!fileIterator()) {
        const QPair<QStringList, QStringList> list = sortedPathsAndNames(
            m_project ? m_project->files(Project::AllFiles) : QStringList());
        setFileIterator(new BaseFileFilter::ListIterator(list.first, list.second));
    }
    BaseFileFilter::prepareSearch(entry);
}

void CurrentProjectFilter::currentProjectChanged()
{
    Project *project = ProjectTree::currentProject();
    if (project == m_project)
        return;
    if (m_project)
        disconnect(m_project, &Project::fileListChanged,
                   this, &CurrentProjectFilter::markFilesAsOutOfDate);
    if (project)
        connect(project, &Project::fileListChanged,
                this, &CurrentProjectFilter::markFilesAsOutOfDate);
    m_project = project;
    markFilesAsOutOfDate();
}

void CurrentProjectFilter::refresh(QFutureInterface<void> &future)
{
    Q_UNUSED(future)
    // May run in a worker thread; the project is read on ours.
    QTimer::singleShot(0, this, &CurrentProjectFilter::markFilesAsOutOfDate);
}

} // namespace ProjectExplorer::Internal
