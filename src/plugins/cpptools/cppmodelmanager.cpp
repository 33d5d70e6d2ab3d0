#include "cppmodelmanager.h"

#include <QFutureInterface>
#include <QMutexLocker>

namespace CppTools {

CppModelManager *CppModelManager::instance()
{
    static QMutex mutex;
    static CppModelManager *manager = nullptr;
    QMutexLocker locker(&mutex);
    if (!manager)
        manager = new CppModelManager;
    return manager;
}

CPlusPlus::Snapshot CppModelManager::snapshot() const
{
    QMutexLocker locker(&m_snapshotMutex);
    return m_snapshot;
}

void CppModelManager::replaceSnapshot(const CPlusPlus::Snapshot &snapshot)
{
    QMutexLocker locker(&m_snapshotMutex);
    m_snapshot = snapshot;
}

QFuture<void> CppModelManager::updateProjectInfo(const ProjectInfo &info)
{
    QFutureInterface<void> done;
    done.reportStarted();
    done.reportFinished();
    ProjectExplorer::Project *project = info.project();
    if (!project)
        return done.future();
    bool known = false;
    {
        QMutexLocker locker(&m_projectMutex);
        known = m_projectInfos.contains(project);
        m_projectInfos.insert(project, info);
    }
    if (!known)
        connect(project, &QObject::destroyed, this, &CppModelManager::forgetProject);
    return done.future();
}

ProjectInfo CppModelManager::projectInfo(ProjectExplorer::Project *project) const
{
    QMutexLocker locker(&m_projectMutex);
    return m_projectInfos.value(project);
}

void CppModelManager::forgetProject(QObject *project)
{
    QMutexLocker locker(&m_projectMutex);
    m_projectInfos.remove(project);
}

} // namespace CppTools
