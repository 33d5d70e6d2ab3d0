#pragma once

#include "qhelpproviderthread.h"

#include <QAbstractItemModel>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

class QHelpContentModelPrivate;
class QHelpDBReader;
class QHelpEngineCorePrivate;

// One entry of a table of contents. The invisible root has no parent, no
// reader and an empty title and link.
class QHelpContentItem
{
    Q_DISABLE_COPY(QHelpContentItem)

public:
    QHelpContentItem(const QString &title, const QString &link, QHelpDBReader *reader,
                     QHelpContentItem *parent = nullptr);
    ~QHelpContentItem();

    QHelpContentItem *child(int row) const;
    int childCount() const;
    int childPosition(QHelpContentItem *child) const;
    QString title() const;
    QHelpContentItem *parent() const;
    // Empty for the root, which belongs to no documentation file.
    QUrl url() const;

    void appendChild(QHelpContentItem *item);

private:
    QList<QHelpContentItem *> m_children;
    QHelpContentItem *m_parent = nullptr;
    QString m_title;
    QString m_link;
    QHelpDBReader *m_reader = nullptr;
};

// Builds a new tree of the documentation files' contents on a thread of its
// own and queues it for the model.
class QHelpContentProvider : public QHelpProviderThread
{
    Q_OBJECT

public:
    explicit QHelpContentProvider(QHelpEngineCorePrivate *helpEngine);
    ~QHelpContentProvider() override;

    void collectContents(const QString &customFilterName);
    void stopCollecting();
    // The oldest finished tree, now the caller's; null when none is queued.
    QHelpContentItem *rootItem();

    // Appends the entries of one contents blob (depth, link, title records
    // up to the first empty title) to the root's tree.
    static void appendContents(QHelpContentItem *root, const QByteArray &contents,
                               QHelpDBReader *reader);

signals:
    void finishedSuccessFully();

private:
    void run() override;

    QHelpEngineCorePrivate *m_helpEngine;
    QStringList m_filterAttributes;
    QQueue<QHelpContentItem *> m_rootItems;
};

// The contents of all documentation files the current filter admits, as one
// tree; rebuilt in the background, the old tree shown until the new one is there.
class QHelpContentModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QHelpContentModel(QHelpEngineCorePrivate *helpEngine);
    ~QHelpContentModel() override;

    void createContents(const QString &customFilterName);
    QHelpContentItem *contentItemAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void contentsCreationStarted();
    void contentsCreated();

public slots:
    void insertContents();
    void invalidateContents(bool onShutDown = false);

private:
    QHelpContentModelPrivate *d;
};
