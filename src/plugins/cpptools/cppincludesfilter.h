#pragma once

#include <core/locator/basefilefilter.h>
#include <cplusplus/snapshot.h>

#include <QSet>
#include <QStringList>

namespace CppTools {
namespace Internal {

// Hands out the files the seeds include, directly or not, each once, one
// wave of includes at a time. Walks its own snapshot copy: no lock needed.
class CppIncludesIterator : public Core::BaseFileFilter::Iterator
{
public:
    CppIncludesIterator(const CPlusPlus::Snapshot &snapshot, const QSet<QString> &seedPaths);

    void toFront() override;
    bool hasNext() const override;
    QString next() override;
    QString filePath() const override;
    QString fileName() const override;

private:
    void fetchMore();

    CPlusPlus::Snapshot m_snapshot;
    QSet<QString> m_paths;
    QSet<QString> m_queuedPaths;
    QSet<QString> m_allResultPaths;
    QStringList m_resultQueue;
    QString m_currentPath;
};

// Every file the projects' files and the open documents include, directly
// or not; rebuilt at the next search after anything that may change it.
class CppIncludesFilter : public Core::BaseFileFilter
{
    Q_OBJECT

public:
    CppIncludesFilter();

    void prepareSearch(const QString &entry) override;
    void refresh(QFutureInterface<void> &future) override;

public slots:
    void markOutdated();

private:
    bool m_needsUpdate = true;
};

} // namespace Internal
} // namespace CppTools
