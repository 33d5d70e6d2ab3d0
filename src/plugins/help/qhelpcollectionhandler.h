#pragma once

#include <utils/sqlitedatabase.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

// Reads and writes the help collection: the registered help files, the named
// filters with their attributes and a table of settings. Problems go out
// through error(), never to the user directly. A help file is only read.
class QHelpCollectionHandler : public QObject
{
    Q_OBJECT

public:
    // A collection holds a few rows per help file and a few settings.
    static constexpr qint64 maxCollectionSize = 64 * 1024 * 1024;

    struct DocInfo
    {
        QString fileName;
        QString folderName;
        QString namespaceName;
    };

    explicit QHelpCollectionHandler(const QString &collectionFile, QObject *parent = nullptr);
    ~QHelpCollectionHandler() override;

    QString collectionFile() const { return m_collectionFile; }

    bool openCollectionFile();
    bool isDBOpened();

    bool registerDocumentation(const QString &fileName);
    bool unregisterDocumentation(const QString &namespaceName);
    QList<DocInfo> registeredDocumentations() const;

    QStringList customFilters() const;
    bool addCustomFilter(const QString &filterName, const QStringList &attributes);
    bool removeCustomFilter(const QString &filterName);
    QStringList filterAttributes(const QString &filterName) const;
    bool addFilterAttributes(const QStringList &attributes);

    QVariant customValue(const QString &key, const QVariant &defaultValue) const;
    bool setCustomValue(const QString &key, const QVariant &value);

signals:
    void error(const QString &msg);

private:
    int registerNamespace(const QString &nspace, const QString &fileName);
    bool registerVirtualFolder(const QString &folderName, int namespaceId);
    void registerFilters(const QStringList &names, const QHash<QString, QStringList> &definitions);
    QHash<QString, qint64> filterAttributeIds() const;
    void addFilterAttributes(const QStringList &attributes, QHash<QString, qint64> *ids);

    mutable Utils::SqliteDatabase m_db;
    bool m_dbOpened = false;
    QString m_collectionFile;
};
