#pragma once

#include <cplusplus/snapshot.h>

#include <QMutex>
#include <QObject>

namespace CppTools {

// The code model's single manager; it holds the current snapshot, which
// indexing replaces while the GUI thread reads copies of it.
class CppModelManager : public QObject
{
    Q_OBJECT

public:
    static CppModelManager *instance();

    CPlusPlus::Snapshot snapshot() const;
    void replaceSnapshot(const CPlusPlus::Snapshot &snapshot);

private:
    CppModelManager() = default;

    mutable QMutex m_snapshotMutex;
    CPlusPlus::Snapshot m_snapshot;
};

} // namespace CppTools
