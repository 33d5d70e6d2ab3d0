#pragma once

#include <utils/sqlitedatabase.h>

#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>

// Reads one compressed help file. The file is opened read-only by init() and
// stays open until the reader is destroyed; the reader never changes it.
// init() refuses a file in which a table the queries read is missing or is
// no plain table, and errorMessage() then says which. A query that fails or
// passes a limit of the database gives nothing rather than a part.
class QHelpDBReader : public QObject
{
    Q_OBJECT

public:
    // The largest Qt help file holds some 16 MB.
    static constexpr qint64 maxFileSize = 512 * 1024 * 1024;
    // What one stored file may unpack to: at most maxUnpackedSize, and past
    // unpackRatioFloor at most maxUnpackRatio times its stored size. Pages of
    // the Qt documentation unpack to under half a megabyte and 15 times their size.
    static constexpr qint64 maxUnpackedSize = 64 * 1024 * 1024;
    static constexpr qint64 maxUnpackRatio = 100;
    static constexpr qint64 unpackRatioFloor = 1024 * 1024;

    QHelpDBReader(const QString &dbName, const QString &uniqueId, QObject *parent = nullptr);
    ~QHelpDBReader() override;

    bool init();
    QString errorMessage() const { return m_error; }
    // init() refused the file itself: no regular file, or larger than maxFileSize.
    bool fileRefused() const { return m_fileRefused; }

    // For code that runs statements of its own on a help file: opens it
    // read-only once it is known to be a regular file within maxFileSize.
    static bool openHelpFile(Utils::SqliteDatabase *db, const QString &fileName,
                             QString *errorString);

    QString namespaceName() const;
    QString virtualFolder() const;
    QStringList customFilters() const;
    // An empty name gives every attribute of the file.
    QStringList filterAttributes(const QString &filterName = QString()) const;
    // The attributes of every named filter, read at once.
    QHash<QString, QStringList> filterDefinitions() const;
    QStringList indicesForFilter(const QStringList &filterAttributes) const;
    QSet<int> indexIds(const QStringList &filterAttributes) const;
    // Lets the link queries look up ids the index view already gathered for
    // a filter of two or more attributes instead of joining per attribute.
    bool createAttributesCache(const QStringList &filterAttributes, const QSet<int> &indexIds);
    void linksForKeyword(const QString &keyword, const QStringList &filterAttributes,
                         QMultiMap<QString, QUrl> &linkMap) const;
    void linksForIdentifier(const QString &id, const QStringList &filterAttributes,
                            QMultiMap<QString, QUrl> &linkMap) const;
    QList<QByteArray> contentsForFilter(const QStringList &filterAttributes) const;
    QUrl urlOfPath(const QString &relativePath) const;
    // Empty for a file that is not there, does not unpack, or unpacks past the
    // limits; only the last sets *errorString.
    QByteArray fileData(const QString &virtualFolder, const QString &filePath,
                        QString *errorString = nullptr) const;
    bool fileExists(const QString &virtualFolder, const QString &filePath,
                    const QStringList &filterAttributes = QStringList()) const;
    QVariant metaData(const QString &name) const;

    static QUrl buildQUrl(const QString &ns, const QString &folder, const QString &relFileName,
                          const QString &anchor);
private:
    bool checkTables();
    void linksFor(const char *column, const QString &value, const QStringList &filterAttributes,
                  QMultiMap<QString, QUrl> &linkMap) const;

    bool m_initDone = false;
    bool m_fileRefused = false;
    QString m_dbName;
    QString m_uniqueId;
    QString m_error;
    mutable QString m_namespace;
    QSet<QString> m_viewAttributes;
    bool m_useAttributesCache = false;
    QSet<int> m_indicesCache;
    mutable Utils::SqliteDatabase m_db;
};
