#include "qhelpdbreader.h"

#include <utils/sqlitestatement.h>

#include <QFile>

#include <functional>

using Utils::SqliteStatement;

QHelpDBReader::QHelpDBReader(const QString &dbName, const QString &uniqueId, QObject *parent)
    : QObject(parent)
    , m_dbName(dbName)
    , m_uniqueId(uniqueId)
{
}

QHelpDBReader::~QHelpDBReader() = default;

bool QHelpDBReader::init()
{
    if (m_initDone)
        return true;
    if (!QFile::exists(m_dbName))
        return false;
    if (!m_db.open(m_dbName, true)) {
        m_error = tr("Cannot open database '%1' '%2'").arg(m_dbName, m_uniqueId);
        return false;
    }
    m_initDone = true;
    return true;
}

QString QHelpDBReader::quote(const QString &string)
{
    QString s = string;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

// One statement per attribute, joined by INTERSECT. Every placeholder of a
// statement is filled in one pass, so text inside a value is never taken for one.
static QString intersected(const QStringList &attributes,
                           const std::function<QString(const QString &)> &statementFor)
{
    QString result;
    for (const QString &attribute : attributes) {
        if (!result.isEmpty())
            result += QLatin1String(" INTERSECT ");
        result += statementFor(QHelpDBReader::quote(attribute));
    }
    return result;
}

QString QHelpDBReader::namespaceName() const
{
    if (!m_namespace.isEmpty() || !m_initDone)
        return m_namespace;
    SqliteStatement q(m_db, "SELECT Name FROM NamespaceTable");
    if (q.stepRow())
        m_namespace = q.columnText(0);
    return m_namespace;
}

QString QHelpDBReader::virtualFolder() const
{
    if (!m_initDone)
        return QString();
    SqliteStatement q(m_db, "SELECT Name FROM FolderTable WHERE Id=1");
    return q.stepRow() ? q.columnText(0) : QString();
}

QStringList QHelpDBReader::customFilters() const
{
    QStringList result;
    if (!m_initDone)
        return result;
    SqliteStatement q(m_db, "SELECT Name FROM FilterNameTable");
    while (q.stepRow())
        result.append(q.columnText(0));
    return result;
}

QStringList QHelpDBReader::filterAttributes(const QString &filterName) const
{
    QStringList result;
    if (!m_initDone)
        return result;
    if (filterName.isEmpty()) {
        SqliteStatement q(m_db, "SELECT Name FROM FilterAttributeTable");
        while (q.stepRow())
            result.append(q.columnText(0));
        return result;
    }
    SqliteStatement q(m_db, "SELECT a.Name FROM FilterAttributeTable a, FilterTable b, "
                            "FilterNameTable c WHERE c.Name=? AND c.Id=b.NameId "
                            "AND b.FilterAttributeId=a.Id");
    q.bindText(0, filterName);
    while (q.stepRow())
        result.append(q.columnText(0));
    return result;
}

void QHelpDBReader::linksForIdentifier(const QString &id, const QStringList &filterAttributes,
                                       QMultiMap<QString, QUrl> &linkMap) const
{
    if (!m_initDone)
        return;
    QString sql;
    if (filterAttributes.isEmpty()) {
        sql = QLatin1String("SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor FROM IndexTable a, "
                            "FileNameTable d, FolderTable e, NamespaceTable f WHERE "
                            "a.FileId=d.FileId AND d.FolderId=e.Id AND a.NamespaceId=f.Id "
                            "AND a.Identifier='%1'").arg(quote(id));
    } else {
        const QString statement = QLatin1String(
                    "SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor FROM IndexTable a, "
                    "IndexFilterTable b, FilterAttributeTable c, FileNameTable d, FolderTable e, "
                    "NamespaceTable f WHERE a.FileId=d.FileId AND d.FolderId=e.Id AND "
                    "a.NamespaceId=f.Id AND b.IndexId=a.Id AND b.FilterAttributeId=c.Id AND "
                    "a.Identifier='%1' AND c.Name='%2'");
        const QString quotedId = quote(id);
        sql = intersected(filterAttributes, [&](const QString &attribute) {
            return statement.arg(quotedId, attribute);
        });
    }
    SqliteStatement q(m_db, sql.toUtf8());
    while (q.stepRow()) {
        linkMap.insert(q.columnText(0), buildQUrl(q.columnText(1), q.columnText(2),
                                                  q.columnText(3), q.columnText(4)));
    }
}

QUrl QHelpDBReader::buildQUrl(const QString &ns, const QString &folder,
                              const QString &relFileName, const QString &anchor)
{
    QUrl url;
    url.setScheme(QLatin1String("qthelp"));
    url.setAuthority(ns);
    url.setPath(QLatin1Char('/') + folder + QLatin1Char('/') + relFileName, QUrl::DecodedMode);
    if (!anchor.isNull())
        url.setFragment(anchor);
    return url;
}

QUrl QHelpDBReader::urlOfPath(const QString &relativePath) const
{
    if (!m_initDone)
        return QUrl();
    SqliteStatement q(m_db, "SELECT a.Name, b.Name FROM NamespaceTable a, FolderTable b "
                            "WHERE a.id=b.NamespaceId and a.Id=1");
    if (!q.stepRow())
        return QUrl();
    const int hash = relativePath.indexOf(QLatin1Char('#'));
    const QString path = hash < 0 ? relativePath : relativePath.left(hash);
    const QString anchor = hash < 0 ? QString() : relativePath.mid(hash + 1);
    return buildQUrl(q.columnText(0), q.columnText(1), path, anchor);
}

// Qt's compressed format: a 4-byte big-endian size, then one zlib stream.
static QByteArray unpack(const QByteArray &data)
{
    if (data.size() <= 4)
        return QByteArray();
    return qUncompress(data);
}

QByteArray QHelpDBReader::fileData(const QString &virtualFolder, const QString &filePath) const
{
    if (!m_initDone || virtualFolder.isEmpty() || filePath.isEmpty())
        return QByteArray();
    const QString ns = namespaceName();
    SqliteStatement q(m_db, "SELECT a.Data FROM FileDataTable a, FileNameTable b, FolderTable c, "
                            "NamespaceTable d WHERE a.Id=b.FileId AND (b.Name=? OR b.Name=?) "
                            "AND b.FolderId=c.Id AND c.Name=? AND c.NamespaceId=d.Id "
                            "AND d.Name=?");
    q.bindText(0, filePath);
    q.bindText(1, QLatin1String("./") + filePath);
    q.bindText(2, virtualFolder);
    q.bindText(3, ns);
    return q.stepRow() ? unpack(q.columnBlob(0)) : QByteArray();
}

bool QHelpDBReader::fileExists(const QString &virtualFolder, const QString &filePath,
                               const QStringList &filterAttributes) const
{
    if (!m_initDone || virtualFolder.isEmpty() || filePath.isEmpty())
        return false;
    QString sql;
    if (filterAttributes.isEmpty()) {
        sql = QLatin1String("SELECT COUNT(a.Name) FROM FileNameTable a, FolderTable b WHERE "
                            "a.FolderId=b.Id AND b.Name='%1' AND a.Name='%2'")
                .arg(quote(virtualFolder), quote(filePath));
    } else {
        const QString statement = QLatin1String(
                    "SELECT COUNT(a.Name) FROM FileNameTable a, FolderTable b, "
                    "FileFilterTable c, FilterAttributeTable d WHERE a.FolderId=b.Id AND "
                    "b.Name='%1' AND a.Name='%2' AND a.FileId=c.FileId AND "
                    "c.FilterAttributeId=d.Id AND d.Name='%3'");
        const QString folder = quote(virtualFolder);
        const QString path = quote(filePath);
        sql = intersected(filterAttributes, [&](const QString &attribute) {
            return statement.arg(folder, path, attribute);
        });
    }
    SqliteStatement q(m_db, sql.toUtf8());
    return q.stepRow() && q.columnInt64(0) != 0;
}

QVariant QHelpDBReader::metaData(const QString &name) const
{
    if (!m_initDone)
        return QVariant();
    SqliteStatement q(m_db, "SELECT COUNT(Value), Value FROM MetaDataTable WHERE Name=?");
    q.bindText(0, name);
    if (q.stepRow() && q.columnInt64(0) == 1)
        return QVariant(q.columnText(1));
    return QVariant();
}
