#pragma once

#include "qhelpproviderthread.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QStringListModel>
#include <QUrl>

class QHelpDBReader;
class QHelpEngineCorePrivate;
class QHelpIndexModelPrivate;

// Collects the keywords of every documentation file under a filter on a
// thread of its own: each keyword once, sorted ignoring case.
class QHelpIndexProvider : public QHelpProviderThread
{
    Q_OBJECT

public:
    explicit QHelpIndexProvider(QHelpEngineCorePrivate *helpEngine);
    ~QHelpIndexProvider() override;

    void collectIndices(const QString &customFilterName);
    // Ends a run and forgets its readers: they may be deleted next.
    void stopCollecting();

    QStringList indices() const;
    QList<QHelpDBReader *> activeReaders() const;
    QSet<int> indexIds(QHelpDBReader *reader) const;

    // True once for the newest run when it ran to its end; an aborted or an
    // outdated run yields false and leaves the lists alone.
    bool takeCompletedRun();

private:
    void run() override;

    QHelpEngineCorePrivate *m_helpEngine;
    QStringList m_indices;
    QList<QHelpDBReader *> m_activeReaders;
    QHash<QHelpDBReader *, QSet<int>> m_indexIdMap;
    QStringList m_attributes;
    quint64 m_startedRun = 0;
    quint64 m_completedRun = 0;
};

// The keywords of all documentation files the current filter admits, one per
// row; rebuilt in the background, the old list shown until the new one is there.
class QHelpIndexModel : public QStringListModel
{
    Q_OBJECT

public:
    explicit QHelpIndexModel(QHelpEngineCorePrivate *helpEngine);
    ~QHelpIndexModel() override;

    void createIndex(const QString &customFilterName);
    // Title to page; a title may come more than once.
    QMultiMap<QString, QUrl> linksForKeyword(const QString &keyword) const;

signals:
    void indexCreationStarted();
    void indexCreated();

public slots:
    void insertIndices();
    void invalidateIndex(bool onShutDown = false);

private:
    QHelpIndexModelPrivate *d;
};
