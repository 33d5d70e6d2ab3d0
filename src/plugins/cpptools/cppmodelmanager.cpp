#include "cppmodelmanager.h"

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

} // namespace CppTools
