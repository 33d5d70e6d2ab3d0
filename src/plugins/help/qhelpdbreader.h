#pragma once

#include <utils/sqlitedatabase.h>

#include <QMultiMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

// Reads one compressed help file. The file is opened read-only by init() and
// stays open until the reader is destroyed; the reader never changes it.
class QHelpDBReader : public QObject
{
    Q_OBJECT

public:
    QHelpDBReader(const QString &dbName, const QString &uniqueId, QObject *parent = nullptr);
    ~QHelpDBReader() override;

    bool init();
    QString errorMessage() const { return m_error; }

    QString namespaceName() const;
    QString virtualFolder() const;
    QStringList customFilters() const;
    // An empty name gives every attribute of the file.
    QStringList filterAttributes(const QString &filterName = QString()) const;
    void linksForIdentifier(const QString &id, const QStringList &filterAttributes,
                            QMultiMap<QString, QUrl> &linkMap) const;
    QUrl urlOfPath(const QString &relativePath) const;
    QByteArray fileData(const QString &virtualFolder, const QString &filePath) const;
    bool fileExists(const QString &virtualFolder, const QString &filePath,
                    const QStringList &filterAttributes = QStringList()) const;
    QVariant metaData(const QString &name) const;

    static QUrl buildQUrl(const QString &ns, const QString &folder, const QString &relFileName,
                          const QString &anchor);
    // Doubles single quotes so that the value stays one SQL string literal.
    static QString quote(const QString &string);

private:
    bool m_initDone = false;
    QString m_dbName;
    QString m_uniqueId;
    QString m_error;
    mutable QString m_namespace;
    mutable Utils::SqliteDatabase m_db;
};
