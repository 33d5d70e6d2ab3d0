#pragma once

#include "projectinfo.h"

#include <cplusplus/cppmodelmanagerbase.h>
#include <cplusplus/snapshot.h>

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QObject>

namespace ProjectExplorer { class Project; }

namespace CppTools {

// The code model's single manager; it holds the current snapshot, which
// indexing replaces while the GUI thread reads copies of it, and what each
// project told it of its parts.
class CppModelManager : public CPlusPlus::CppModelManagerBase
{
    Q_OBJECT

public:
    static CppModelManager *instance();

    // A copy, taken under the snapshot's lock.
    CPlusPlus::Snapshot snapshot() const override;
    void replaceSnapshot(const CPlusPlus::Snapshot &snapshot);

    // Replaces what the project told before. Indexing is not here yet, so
    // the future is always finished.
    QFuture<void> updateProjectInfo(const ProjectInfo &info);
    ProjectInfo projectInfo(ProjectExplorer::Project *project) const;

private:
    CppModelManager() = default;
    void forgetProject(QObject *project);

    mutable QMutex m_snapshotMutex;
    CPlusPlus::Snapshot m_snapshot;

    mutable QMutex m_projectMutex;
    QHash<QObject *, ProjectInfo> m_projectInfos;
};

} // namespace CppTools
