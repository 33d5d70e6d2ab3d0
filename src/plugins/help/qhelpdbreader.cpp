/*
 * Reads one help file, an SQLite database, for its filters, keywords, contents and packed pages.
 * init() must succeed first: it checks the file and its tables and sets m_initDone, without which
 * the queries return empty results. Queries under a filter go through forEachRow(), which demands
 * that a row match all given attributes, and results gathered before an error are dropped so that
 * no caller takes a part for the whole. For repeated keyword lookups, indexIds() and
 * createAttributesCache() can work out the matching index entries beforehand, and linksFor() then
 * tests ids in place of joining the filter tables.
 */
#include "qhelpdbreader.h"

#include <utils/boundedinflate.h>
#include <utils/filereader.h>
#include <utils/sqlitestatement.h>

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <functional>


using Utils::SqliteStatement;

// Opens nothing yet: a reader can be made for a file that does not exist, and init() tells.
QHelpDBReader::QHelpDBReader(const QString &dbName, const QString &uniqueId, QObject *parent)
    : QObject(parent)
    , m_dbName(dbName)
    , m_uniqueId(uniqueId)
{
}

QHelpDBReader::~QHelpDBReader() = default;

// The tables the queries read. A view, or a column computed as it is read,
// could run or grow without end, so each must be a plain table.
static const char *const readTables[] = {
    "NamespaceTable", "FolderTable", "FilterAttributeTable", "FilterNameTable", "FilterTable",
    "IndexTable", "IndexFilterTable", "ContentsTable", "ContentsFilterTable", "FileNameTable",
    "FileDataTable", "FileFilterTable", "MetaDataTable"
};

// May be called again after a success, at no cost. A missing file returns false without setting
// m_error, by which registerDocumentation() tells it from a file that is there but unfit.
bool QHelpDBReader::init()
{
    if (m_initDone)
        return true;
    if (!QFile::exists(m_dbName))
        return false;
    // SQLite would wait on a FIFO and read a device without end.
    if (!Utils::FileReader::checkRegularFile(m_dbName, maxFileSize, &m_error)) {
        m_fileRefused = true;
        return false;
    }
    // checkTables() runs on an opened database only and mostly leaves a message of its own; the
    // general one fills in where none was set.
    if (!m_db.open(m_dbName, true) || !checkTables()) {
        if (m_error.isEmpty())
            m_error = tr("Cannot open database '%1' '%2'").arg(m_dbName, m_uniqueId);
        return false;
    }
    m_initDone = true;
    return true;
}

// Opens a database of the caller's under the same file check and size limit as init(). The text
// for a failed opening is written only if errorString is given.
bool QHelpDBReader::openHelpFile(Utils::SqliteDatabase *db, const QString &fileName,
                                 QString *errorString)
{
    if (!Utils::FileReader::checkRegularFile(fileName, maxFileSize, errorString))
        return false;
    if (db->open(fileName, true))
        return true;
    if (errorString)
        *errorString = tr("Cannot open database '%1'").arg(fileName);
    return false;
}

// Names compare without ASCII case, as the library resolves them.
bool QHelpDBReader::checkTables()
{
    // Maps each name in lower case to whether an entry of that name is a plain table. Entries
    // sharing a name are joined by OR, starting from false.
    QHash<QString, bool> plain;
    {
        // A view fails on its type. A virtual table does have the type 'table', but its statement
        // starts with CREATE VIRTUAL TABLE and so fails the LIKE.
        SqliteStatement q(m_db, "SELECT lower(name), type='table' AND sql LIKE 'CREATE TABLE %' "
                                "FROM sqlite_master");
        while (q.stepRow())
            plain[q.columnText(0)] |= q.columnInt64(1) != 0;
        if (q.hasError())
            return false;
    }
    // Each table must be present, even one the caller will not query, so that no later statement
    // fails for want of it.
    for (const char *table : readTables) {
        const QString name = QString::fromLatin1(table);
        const auto found = plain.constFind(name.toLower());
        if (found == plain.constEnd()) {
            m_error = tr("Cannot open database '%1': table '%2' is missing").arg(m_dbName, name);
            return false;
        }
        // Without computed columns the library knows no such pragma and gives no rows.
        bool computed = false;
        if (found.value()) {
            SqliteStatement columns(m_db, QByteArray("PRAGMA table_xinfo(") + table + ')');
            while (!computed && columns.stepRow())
                computed = columns.columnInt64(6) != 0;
            computed = computed || columns.hasError();
        }
        if (!found.value() || computed) {
            m_error = tr("Cannot open database '%1': '%2' is not a plain table")
                    .arg(m_dbName, name);
            return false;
        }
    }
    return true;
}

using RowHandler = std::function<void(SqliteStatement &)>;

// Runs the statement once per attribute, the branches joined by INTERSECT;
// without attributes the statement runs alone. Each branch binds the leading
// values and then its attribute, so no value ever becomes statement text.
// False when the statement failed or passed a limit: its rows are then a part.
static bool forEachRow(Utils::SqliteDatabase &db, const QByteArray &statement,
                       const QStringList &leading, const QStringList &attributes,
                       const RowHandler &handleRow)
{
    // SQLite refuses a compound of more than 500 terms: past that the
    // branches are grouped, each group a compound of its own.
    const int group = 250;
    // INTERSECT keeps rows that are equal in all columns and found in each branch, so a row
    // survives if it carries every attribute. It also drops duplicates, which a statement run
    // alone keeps.
    QByteArray sql;
    if (attributes.size() <= group) {
        sql = statement;
        for (int i = 1; i < attributes.size(); ++i)
            sql += " INTERSECT " + statement;
    } else {
        // 600 attributes make three groups of 250, 250 and 100 branches, joined by two more
        // INTERSECTs. SQLite takes no bare parentheses around a part of a compound, hence the
        // SELECT * FROM.
        for (int first = 0; first < attributes.size(); first += group) {
            if (first)
                sql += " INTERSECT ";
            sql += "SELECT * FROM (" + statement;
            for (int i = first + 1; i < qMin(first + group, int(attributes.size())); ++i)
                sql += " INTERSECT " + statement;
            sql += ')';
        }
    }
    SqliteStatement q(db, sql);
    // Placeholders are numbered in the order of the text, which grouping does not change. With the
    // leading value v and the attributes a and b the slots are v, a, v, b.
    int index = 0;
    const int branches = attributes.isEmpty() ? 1 : int(attributes.size());
    for (int branch = 0; branch < branches; ++branch) {
        for (const QString &value : leading)
            q.bindText(index++, value);
        if (!attributes.isEmpty())
            q.bindText(index++, attributes.at(branch));
    }
    // The handler has seen some rows by the time an error shows, so callers gather into a
    // container of their own and use it only when this returns true.
    while (q.stepRow())
        handleRow(q);
    return !q.hasError();
}

// Kept after the first successful read, as fileData() needs it for each page. Before init()
// nothing is remembered, so a later call can still find the name.
QString QHelpDBReader::namespaceName() const
{
    if (!m_namespace.isEmpty() || !m_initDone)
        return m_namespace;
    SqliteStatement q(m_db, "SELECT Name FROM NamespaceTable");
    if (q.stepRow())
        m_namespace = q.columnText(0);
    return m_namespace;
}

// Only the folder with id 1 counts; this is the one the collection stores for the file.
QString QHelpDBReader::virtualFolder() const
{
    if (!m_initDone)
        return QString();
    SqliteStatement q(m_db, "SELECT Name FROM FolderTable WHERE Id=1");
    return q.stepRow() ? q.columnText(0) : QString();
}

// An empty list may mean an error as well as a file without filters.
QStringList QHelpDBReader::customFilters() const
{
    QStringList result;
    if (!m_initDone)
        return result;
    SqliteStatement q(m_db, "SELECT Name FROM FilterNameTable");
    while (q.stepRow())
        result.append(q.columnText(0));
    return q.hasError() ? QStringList() : result;
}

// An empty filter name asks for all attributes of the file, not for those of a nameless filter.
QStringList QHelpDBReader::filterAttributes(const QString &filterName) const
{
    QStringList result;
    if (!m_initDone)
        return result;
    if (filterName.isEmpty()) {
        SqliteStatement q(m_db, "SELECT Name FROM FilterAttributeTable");
        while (q.stepRow())
            result.append(q.columnText(0));
        return q.hasError() ? QStringList() : result;
    }
    SqliteStatement q(m_db, "SELECT a.Name FROM FilterAttributeTable a, FilterTable b, "
                            "FilterNameTable c WHERE c.Name=? AND c.Id=b.NameId "
                            "AND b.FilterAttributeId=a.Id");
    q.bindText(0, filterName);
    while (q.stepRow())
        result.append(q.columnText(0));
    return q.hasError() ? QStringList() : result;
}

// One query for all filters: one per filter takes time quadratic in the
// filters a file defines.
QHash<QString, QStringList> QHelpDBReader::filterDefinitions() const
{
    QHash<QString, QStringList> result;
    if (!m_initDone)
        return result;
    // The joins leave out filters without attributes, so such a name has no key in the result.
    // Filters sharing a name have their attributes gathered under one key.
    SqliteStatement q(m_db, "SELECT c.Name, a.Name FROM FilterNameTable c, FilterTable b, "
                            "FilterAttributeTable a WHERE c.Id=b.NameId "
                            "AND b.FilterAttributeId=a.Id");
    while (q.stepRow())
        result[q.columnText(0)].append(q.columnText(1));
    return q.hasError() ? QHash<QString, QStringList>() : result;
}

void QHelpDBReader::linksForKeyword(const QString &keyword, const QStringList &filterAttributes,
                                    QMultiMap<QString, QUrl> &linkMap) const
{
    linksFor("Name", keyword, filterAttributes, linkMap);
}

void QHelpDBReader::linksForIdentifier(const QString &id, const QStringList &filterAttributes,
                                       QMultiMap<QString, QUrl> &linkMap) const
{
    linksFor("Identifier", id, filterAttributes, linkMap);
}

// The column name becomes part of the statement and must be one of the two literals passed above;
// the value looked up is bound.
void QHelpDBReader::linksFor(const char *column, const QString &value,
                             const QStringList &filterAttributes,
                             QMultiMap<QString, QUrl> &linkMap) const
{
    if (!m_initDone)
        return;
    const QByteArray match = QByteArray(" AND a.") + column + "=?";
    // Only keywords get a made-up title; identifiers keep theirs as stored.
    const bool byKeyword = qstrcmp(column, "Name") == 0;
    // Found links join the map only when the whole query went through.
    QMultiMap<QString, QUrl> found;
    // The filter's work is already done in m_indicesCache, so one query without attributes is
    // enough and rows are picked by index id, the sixth column. The attributes passed in are not
    // compared with the cached ones: createAttributesCache() must have been given the same filter
    // before.
    if (!filterAttributes.isEmpty() && m_useAttributesCache) {
        const QByteArray statement = "SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor, a.Id "
                "FROM IndexTable a, FileNameTable d, FolderTable e, NamespaceTable f WHERE "
                "a.FileId=d.FileId AND d.FolderId=e.Id AND a.NamespaceId=f.Id" + match;
        const bool complete = forEachRow(m_db, statement, {value}, {}, [&](SqliteStatement &q) {
            if (m_indicesCache.contains(int(q.columnInt64(5)))) {
                found.insert(q.columnText(0), buildQUrl(q.columnText(1), q.columnText(2),
                                                        q.columnText(3), q.columnText(4)));
            }
        });
        if (complete)
            linkMap.unite(found);
        return;
    }
    const QByteArray statement = filterAttributes.isEmpty()
            ? "SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor FROM IndexTable a, "
              "FileNameTable d, FolderTable e, NamespaceTable f WHERE "
              "a.FileId=d.FileId AND d.FolderId=e.Id AND a.NamespaceId=f.Id" + match
            : "SELECT d.Title, f.Name, e.Name, d.Name, a.Anchor FROM IndexTable a, "
              "IndexFilterTable b, FilterAttributeTable c, FileNameTable d, FolderTable e, "
              "NamespaceTable f WHERE a.FileId=d.FileId AND d.FolderId=e.Id AND "
              "a.NamespaceId=f.Id AND b.IndexId=a.Id AND b.FilterAttributeId=c.Id"
              + match + " AND c.Name=?";
    // For the keyword "open" in file.html, an entry without a title is listed as "open :
    // file.html", which keeps such entries of different pages apart.
    const bool complete = forEachRow(m_db, statement, {value}, filterAttributes,
                                     [&](SqliteStatement &q) {
        QString title = q.columnText(0);
        if (title.isEmpty() && byKeyword)
            title = value + QLatin1String(" : ") + q.columnText(3);
        found.insert(title, buildQUrl(q.columnText(1), q.columnText(2), q.columnText(3),
                                      q.columnText(4)));
    });
    if (complete)
        linkMap.unite(found);
}

QStringList QHelpDBReader::indicesForFilter(const QStringList &filterAttributes) const
{
    QStringList result;
    if (!m_initDone)
        return result;
    // DISTINCT matters for a branch that runs alone, with one attribute or none, where no
    // INTERSECT removes repeated names.
    const QByteArray statement = filterAttributes.isEmpty()
            ? "SELECT DISTINCT Name FROM IndexTable"
            : "SELECT DISTINCT a.Name FROM IndexTable a, IndexFilterTable b, "
              "FilterAttributeTable c WHERE a.Id=b.IndexId AND b.FilterAttributeId=c.Id "
              "AND c.Name=?";
    const bool complete = forEachRow(m_db, statement, {}, filterAttributes,
                                     [&](SqliteStatement &q) {
        const QString name = q.columnText(0);
        if (!name.isEmpty())
            result.append(name);
    });
    return complete ? result : QStringList();
}

// Meant as input for createAttributesCache(). No attributes give an empty set, not the ids of all
// entries, and so does an error.
QSet<int> QHelpDBReader::indexIds(const QStringList &filterAttributes) const
{
    QSet<int> ids;
    if (!m_initDone || filterAttributes.isEmpty())
        return ids;
    const bool complete = forEachRow(m_db, "SELECT a.IndexId FROM IndexFilterTable a, "
                                           "FilterAttributeTable b WHERE "
                                           "a.FilterAttributeId=b.Id AND b.Name=?",
                                     {}, filterAttributes, [&](SqliteStatement &q) {
        ids.insert(int(q.columnInt64(0)));
    });
    return complete ? ids : QSet<int>();
}

bool QHelpDBReader::createAttributesCache(const QStringList &filterAttributes,
                                          const QSet<int> &indexIds)
{
    // Off until the end of the method. With fewer than two attributes the plain query has nothing
    // to intersect and goes without the cache; clearing the attributes makes the next larger
    // filter store fresh ids.
    m_useAttributesCache = false;
    if (filterAttributes.size() < 2) {
        m_viewAttributes.clear();
        return true;
    }
    // Taken before the removal, which could otherwise not be told from nothing having been cached.
    // If a and b were cached and the new filter is a and d, b is left over and the ids are
    // replaced.
    const bool wasEmpty = m_viewAttributes.isEmpty();
    for (const QString &attribute : filterAttributes)
        m_viewAttributes.remove(attribute);
    // A narrower filter than the cached one keeps the ids; anything else replaces them.
    if (!m_viewAttributes.isEmpty() || wasEmpty) {
        m_viewAttributes.clear();
        m_indicesCache = indexIds;
    }
    for (const QString &attribute : filterAttributes)
        m_viewAttributes.insert(attribute);
    m_useAttributesCache = true;
    return true;
}

// Each blob holds a table of contents of its own, which QHelpContentProvider::appendContents()
// takes apart.
QList<QByteArray> QHelpDBReader::contentsForFilter(const QStringList &filterAttributes) const
{
    QList<QByteArray> result;
    if (!m_initDone)
        return result;
    const QByteArray statement = filterAttributes.isEmpty()
            ? "SELECT Data from ContentsTable"
            : "SELECT a.Data FROM ContentsTable a, ContentsFilterTable b, "
              "FilterAttributeTable c WHERE a.Id=b.ContentsId AND b.FilterAttributeId=c.Id "
              "AND c.Name=?";
    const bool complete = forEachRow(m_db, statement, {}, filterAttributes,
                                     [&](SqliteStatement &q) {
        result.append(q.columnBlob(0));
    });
    return complete ? result : QList<QByteArray>();
}

// The namespace becomes the authority, the folder and file the path. DecodedMode takes the path
// literally, so a percent sign in a file name is not read as the start of an escape.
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
    // Split at the first '#': "a.html#top" gives the path "a.html" and the anchor "top". Without
    // one the anchor stays null, and buildQUrl() sets no fragment.
    const int hash = relativePath.indexOf(QLatin1Char('#'));
    const QString path = hash < 0 ? relativePath : relativePath.left(hash);
    const QString anchor = hash < 0 ? QString() : relativePath.mid(hash + 1);
    return buildQUrl(q.columnText(0), q.columnText(1), path, anchor);
}

// Qt's compressed format: a 4-byte big-endian size, then one zlib stream.
// The size is only a claim; inflating stops at the first byte past the limit.
static QByteArray unpack(const QByteArray &data, QString *errorString)
{
    // No more than the size header, so there is nothing to inflate; the result is empty and no
    // error is set.
    if (data.size() <= 4)
        return QByteArray();
    // The allowance grows with the stored size, but the floor keeps small pages that pack very
    // well from being refused, and maxUnpackedSize caps it for large ones.
    const qint64 byRatio = qMax(QHelpDBReader::unpackRatioFloor,
                                qint64(data.size()) * QHelpDBReader::maxUnpackRatio);
    const qint64 limit = qMin(QHelpDBReader::maxUnpackedSize, byRatio);
    bool tooLarge = false;
    const QByteArray out = Utils::boundedInflate(data.constData() + 4, data.size() - 4,
                                                 qFromBigEndian<quint32>(data.constData()),
                                                 limit, &tooLarge);
    // Names whichever of the two bounds was the lower one and so took effect.
    if (tooLarge && errorString) {
        *errorString = byRatio < QHelpDBReader::maxUnpackedSize
                ? QHelpDBReader::tr("The file unpacks to more than %1 times its stored size.")
                      .arg(QHelpDBReader::maxUnpackRatio)
                : QHelpDBReader::tr("The file unpacks to more than %1 bytes.").arg(limit);
    }
    return out;
}

// Returns the unpacked page, or nothing if it is not found or too large; errorString is written in
// the latter case only. Folder and namespace must match too, not just the file name.
QByteArray QHelpDBReader::fileData(const QString &virtualFolder, const QString &filePath,
                                   QString *errorString) const
{
    if (!m_initDone || virtualFolder.isEmpty() || filePath.isEmpty())
        return QByteArray();
    const QString ns = namespaceName();
    // A file may be stored with a leading "./", so asking for "index.html" also finds
    // "./index.html".
    SqliteStatement q(m_db, "SELECT a.Data FROM FileDataTable a, FileNameTable b, FolderTable c, "
                            "NamespaceTable d WHERE a.Id=b.FileId AND (b.Name=? OR b.Name=?) "
                            "AND b.FolderId=c.Id AND c.Name=? AND c.NamespaceId=d.Id "
                            "AND d.Name=?");
    q.bindText(0, filePath);
    q.bindText(1, QLatin1String("./") + filePath);
    q.bindText(2, virtualFolder);
    q.bindText(3, ns);
    return q.stepRow() ? unpack(q.columnBlob(0), errorString) : QByteArray();
}

bool QHelpDBReader::fileExists(const QString &virtualFolder, const QString &filePath,
                               const QStringList &filterAttributes) const
{
    if (!m_initDone || virtualFolder.isEmpty() || filePath.isEmpty())
        return false;
    // Each branch gives a single count. If a file has the first attribute but not the second, the
    // counts 1 and 0 have no common row, so nothing is handled and found stays false; 1 and 1
    // leave one row with 1.
    const QByteArray statement = filterAttributes.isEmpty()
            ? "SELECT COUNT(a.Name) FROM FileNameTable a, FolderTable b WHERE "
              "a.FolderId=b.Id AND b.Name=? AND a.Name=?"
            : "SELECT COUNT(a.Name) FROM FileNameTable a, FolderTable b, FileFilterTable c, "
              "FilterAttributeTable d WHERE a.FolderId=b.Id AND b.Name=? AND a.Name=? "
              "AND a.FileId=c.FileId AND c.FilterAttributeId=d.Id AND d.Name=?";
    bool found = false;
    bool first = true;
    const bool complete = forEachRow(m_db, statement, {virtualFolder, filePath},
                                     filterAttributes, [&](SqliteStatement &q) {
        if (first)
            found = q.columnInt64(0) != 0;
        first = false;
    });
    return complete && found;
}

QVariant QHelpDBReader::metaData(const QString &name) const
{
    if (!m_initDone)
        return QVariant();
    // SQLite allows the bare Value next to the count and takes it from one of the matching rows,
    // so it is used only when the count is 1. A name that is absent or has two values gives an
    // invalid QVariant.
    SqliteStatement q(m_db, "SELECT COUNT(Value), Value FROM MetaDataTable WHERE Name=?");
    q.bindText(0, name);
    if (q.stepRow() && q.columnInt64(0) == 1)
        return QVariant(q.columnText(1));
    return QVariant();
}
