/*
 * Keeps the help collection, an SQLite file of registered help files, named filters with their
 * attributes, and settings. openCollectionFile() must succeed first, as it sets m_dbOpened: until
 * then the writing methods report through isDBOpened() and fail, while the const getters quietly
 * return nothing or the given default. Registering a help file reads it through a QHelpDBReader
 * and copies its namespace, folder and filters in one transaction. FilterTable pairs the id of a
 * filter name with the id of an attribute, so both rows must exist before a pair is written.
 */
#include "qhelpcollectionhandler.h"

#include "qhelpdbreader.h"
#include "qhelpenginecore.h"

#include <utils/filereader.h>
#include <utils/sqlitestatement.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using Utils::SqliteStatement;

// The first column of the first row of a query by one name, or -1.
static qint64 idForName(Utils::SqliteDatabase &db, const char *sql, const QString &name)
{
    // Parameters are counted from 0 here, while SQLite's own binding calls count from 1.
    SqliteStatement q(db, sql);
    q.bindText(0, name);
    return q.stepRow() ? q.columnInt64(0) : -1;
}

static bool execForId(Utils::SqliteDatabase &db, const char *sql, qint64 id)
{
    SqliteStatement q(db, sql);
    q.bindInt(0, int(id));
    return q.stepDone();
}

// The path is made absolute at once, so a later change of the working folder does not move the
// folder that help file paths are stored relative to.
QHelpCollectionHandler::QHelpCollectionHandler(const QString &collectionFile, QObject *parent)
    : QObject(parent)
    , m_collectionFile(QFileInfo(collectionFile).absoluteFilePath())
{
}

QHelpCollectionHandler::~QHelpCollectionHandler() = default;

// Creates the tables when NamespaceTable is missing. After a success further calls return at once;
// a failure has gone out through error() before false is returned.
bool QHelpCollectionHandler::openCollectionFile()
{
    if (m_dbOpened)
        return true;
    // A missing collection is created; anything else must be a file to open.
    QString refusal;
    if (QFileInfo::exists(m_collectionFile)
            && !Utils::FileReader::checkRegularFile(m_collectionFile, maxCollectionSize,
                                                    &refusal)) {
        emit error(refusal);
        return false;
    }
    if (!m_db.open(m_collectionFile, false)) {
        emit error(tr("Cannot open collection file: %1").arg(m_collectionFile));
        return false;
    }
    // Writes stay synchronous: a power cut must not corrupt the collection.
    m_db.exec("PRAGMA cache_size=3000");

    bool needsTables = false;
    {
        // The count is 0 in a file just created. The literals join to 'table'AND without a space,
        // which SQLite accepts because the closing quote ends the string.
        SqliteStatement q(m_db, "SELECT COUNT(*) FROM sqlite_master WHERE TYPE='table'"
                                "AND Name='NamespaceTable'");
        needsTables = q.stepRow() && q.columnInt64(0) < 1;
    }
    if (needsTables) {
        // Rows refer to each other by plain integers without foreign keys, so SQLite removes no
        // dependent rows and the methods that delete a namespace or a filter must do it. Each Id
        // column stands for the rowid, which is why inserting NULL there yields a new id.
        static const char *const tables[] = {
            "CREATE TABLE NamespaceTable (Id INTEGER PRIMARY KEY, Name TEXT, FilePath TEXT )",
            "CREATE TABLE FolderTable (Id INTEGER PRIMARY KEY, NamespaceId INTEGER, Name TEXT )",
            "CREATE TABLE FilterAttributeTable (Id INTEGER PRIMARY KEY, Name TEXT )",
            "CREATE TABLE FilterNameTable (Id INTEGER PRIMARY KEY, Name TEXT )",
            "CREATE TABLE FilterTable (NameId INTEGER, FilterAttributeId INTEGER )",
            "CREATE TABLE SettingsTable (Key TEXT PRIMARY KEY, Value BLOB )"
        };
        for (const char *table : tables) {
            if (!m_db.exec(table)) {
                emit error(tr("Cannot create tables in file %1.").arg(m_collectionFile));
                return false;
            }
        }
    }
    // Set as the last step, since the other methods take this flag as leave to use the tables.
    m_dbOpened = true;
    return true;
}

// More than a query: it also emits error(), so the const getters test m_dbOpened themselves.
bool QHelpCollectionHandler::isDBOpened()
{
    if (m_dbOpened)
        return true;
    emit error(tr("The collection file '%1' is not set up yet.").arg(m_collectionFile));
    return false;
}

bool QHelpCollectionHandler::registerDocumentation(const QString &fileName)
{
    if (!isDBOpened())
        return false;
    QHelpDBReader reader(fileName,
                         QHelpEngineCore::uniquifyConnectionName(
                             QLatin1String("QHelpCollectionHandler"), this));
    // A missing file leaves the reader without a message, a refused one sets fileRefused(), and
    // one that fails to open or lacks a table leaves a message without that flag. The three texts
    // below follow these cases.
    if (!reader.init()) {
        // Otherwise a reason from the reader means the file is there but no help file.
        if (reader.fileRefused())
            emit error(reader.errorMessage());
        else if (reader.errorMessage().isEmpty())
            emit error(tr("Cannot open documentation file %1.").arg(fileName));
        else
            emit error(tr("Invalid documentation file '%1'.").arg(fileName));
        return false;
    }
    const QString ns = reader.namespaceName();
    if (ns.isEmpty()) {
        emit error(tr("Invalid documentation file '%1'.").arg(fileName));
        return false;
    }
    // All or nothing: a namespace row left without its folder would be
    // invisible yet block registering the file again.
    if (!m_db.exec("BEGIN"))
        return false;
    // A new table numbers its rows from 1, so a value below 1 is the failure of
    // registerNamespace(). The || then skips the folder row, which would have no namespace to
    // refer to.
    const int nsId = registerNamespace(ns, fileName);
    if (nsId < 1 || !registerVirtualFolder(reader.virtualFolder(), nsId)) {
        m_db.exec("ROLLBACK");
        return false;
    }

    // Attributes are added even when no filter of the file uses them. A filter that cannot be
    // registered is reported and passed over, and the help file still gets registered.
    addFilterAttributes(reader.filterAttributes());
    registerFilters(reader.customFilters(), reader.filterDefinitions());
    if (!m_db.exec("COMMIT")) {
        m_db.exec("ROLLBACK");
        return false;
    }
    // The help file is the user's and is never written: its lookups go
    // without indexes of ours, which the statements' limits keep bounded.
    return true;
}

int QHelpCollectionHandler::registerNamespace(const QString &nspace, const QString &fileName)
{
    {
        // The table has no UNIQUE rule on Name, so this count is what keeps a namespace from being
        // registered twice.
        SqliteStatement q(m_db, "SELECT COUNT(Id) FROM NamespaceTable WHERE Name=?");
        q.bindText(0, nspace);
        if (q.stepRow() && q.columnInt64(0) > 0) {
            emit error(tr("Namespace %1 already exists.").arg(nspace));
            return -1;
        }
    }
    // Stored relative to the collection, so that both can move together. A
    // path relative to the working folder would be kept as it is, and then
    // read against the collection's folder.
    const QString relative = QFileInfo(m_collectionFile).absoluteDir()
            .relativeFilePath(QFileInfo(fileName).absoluteFilePath());
    // With the collection in /data/help, the file /data/docs/a.qch is stored as ../docs/a.qch.
    SqliteStatement q(m_db, "INSERT INTO NamespaceTable VALUES(NULL, ?, ?)");
    q.bindText(0, nspace);
    q.bindText(1, relative);
    if (q.stepDone() && m_db.lastInsertRowId() > 0)
        return int(m_db.lastInsertRowId());
    emit error(tr("Cannot register namespace '%1'.").arg(nspace));
    return -1;
}

bool QHelpCollectionHandler::registerVirtualFolder(const QString &folderName, int namespaceId)
{
    SqliteStatement q(m_db, "INSERT INTO FolderTable VALUES(NULL, ?, ?)");
    q.bindInt(0, namespaceId);
    q.bindText(1, folderName);
    return q.stepDone();
}

// The collection's filter attributes by name.
QHash<QString, qint64> QHelpCollectionHandler::filterAttributeIds() const
{
    QHash<QString, qint64> ids;
    SqliteStatement q(m_db, "SELECT Id, Name FROM FilterAttributeTable");
    while (q.stepRow())
        ids.insert(q.columnText(1), q.columnInt64(0));
    return ids;
}

// Adds the attributes the collection lacks, with their new ids.
void QHelpCollectionHandler::addFilterAttributes(const QStringList &attributes,
                                                 QHash<QString, qint64> *ids)
{
    // The map grows along with the table, so an attribute named twice is added once, and the
    // caller can look up the names it passed afterwards.
    for (const QString &attribute : attributes) {
        if (ids->contains(attribute))
            continue;
        SqliteStatement q(m_db, "INSERT INTO FilterAttributeTable VALUES(NULL, ?)");
        q.bindText(0, attribute);
        q.stepDone();
        ids->insert(attribute, m_db.lastInsertRowId());
    }
}

// What addCustomFilter() does for each filter, for all filters of a help file
// at once: the collection's names and filter rows are read once, where a
// reading per filter made a file with many filters take quadratic time.
void QHelpCollectionHandler::registerFilters(const QStringList &names,
                                             const QHash<QString, QStringList> &definitions)
{
    // Works in three steps: names and attributes get their ids, the pairs of filters already known
    // are dropped, then the new pairs are written. Dropping must come before writing, since the
    // new pairs carry the same filter ids and would be deleted with the old ones.
    QHash<QString, qint64> attributeIds = filterAttributeIds();
    QHash<QString, qint64> filterIds;
    {
        SqliteStatement q(m_db, "SELECT Id, Name FROM FilterNameTable");
        while (q.stepRow()) {
            const QString name = q.columnText(1);
            // Of several rows with one name the first is kept, as idForName() does for
            // addCustomFilter().
            if (!filterIds.contains(name))
                filterIds.insert(name, q.columnInt64(0));
        }
    }

    QSet<QString> seen;
    QSet<qint64> replaced;
    QList<QPair<qint64, QStringList>> registered;
    for (const QString &name : names) {
        // A name listed twice is handled once. Nothing is lost, because the definitions are
        // gathered by name and already hold the attributes of both entries.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        // A filter without attributes has no entry in the definitions and gets an empty list: a
        // known one then loses its old pairs and gains none.
        const QStringList attributes = definitions.value(name);
        addFilterAttributes(attributes, &attributeIds);
        qint64 filterId = filterIds.value(name, -1);
        if (filterId >= 0) {
            replaced.insert(filterId);
        } else {
            SqliteStatement q(m_db, "INSERT INTO FilterNameTable VALUES(NULL, ?)");
            q.bindText(0, name);
            if (q.stepDone())
                filterId = m_db.lastInsertRowId();
        }
        if (filterId < 0) {
            emit error(tr("Cannot register filter %1.").arg(name));
            continue;
        }
        filterIds.insert(name, filterId);
        registered.append({filterId, attributes});
    }

    // The old attributes of known filters go, found in one pass over the rows.
    if (!replaced.isEmpty()) {
        // FilterTable has no index on NameId, so a DELETE by NameId scans the whole table, while
        // one by rowid goes straight to its row: for 100 known filters this means one scan in
        // place of 100. The rowids are collected first, so that the table does not change under
        // the statement reading it.
        QList<qint64> rows;
        bool listed = false;
        {
            SqliteStatement q(m_db, "SELECT rowid, NameId FROM FilterTable");
            while (q.stepRow()) {
                if (replaced.contains(q.columnInt64(1)))
                    rows.append(q.columnInt64(0));
            }
            listed = !q.hasError();
        }
        // A list cut short by an error would leave old pairs behind, hence the slower way by
        // filter id.
        if (listed) {
            for (const qint64 row : qAsConst(rows))
                execForId(m_db, "DELETE FROM FilterTable WHERE rowid=?", row);
        } else {
            for (const qint64 filterId : qAsConst(replaced))
                execForId(m_db, "DELETE FROM FilterTable WHERE NameId=?", filterId);
        }
    }
    // Filter 3 with the attributes 7 and 9 becomes the rows (3, 7) and (3, 9).
    for (const auto &filter : qAsConst(registered)) {
        for (const QString &attribute : filter.second) {
            SqliteStatement q(m_db, "INSERT INTO FilterTable VALUES(?, ?)");
            q.bindInt(0, int(filter.first));
            q.bindInt(1, int(attributeIds.value(attribute)));
            if (!q.stepDone())
                break;
        }
    }
}

// The folder row goes too, as it refers to the namespace by id. Filters and attributes that came
// with the help file stay, since no table records which file brought them.
bool QHelpCollectionHandler::unregisterDocumentation(const QString &namespaceName)
{
    if (!isDBOpened())
        return false;
    const qint64 id = idForName(m_db, "SELECT Id FROM NamespaceTable WHERE Name=?", namespaceName);
    if (id < 0) {
        emit error(tr("The namespace %1 was not registered.").arg(namespaceName));
        return false;
    }
    execForId(m_db, "DELETE FROM NamespaceTable WHERE Id=?", id);
    return execForId(m_db, "DELETE FROM FolderTable WHERE NamespaceId=?", id);
}

// The join leaves out a namespace without a folder row. The file name is given as stored, so the
// caller has to resolve it against the collection's folder.
QList<QHelpCollectionHandler::DocInfo> QHelpCollectionHandler::registeredDocumentations() const
{
    QList<DocInfo> result;
    if (!m_dbOpened)
        return result;
    SqliteStatement q(m_db, "SELECT a.Name, a.FilePath, b.Name FROM NamespaceTable a, "
                            "FolderTable b WHERE a.Id=b.NamespaceId");
    while (q.stepRow()) {
        DocInfo info;
        info.namespaceName = q.columnText(0);
        info.fileName = q.columnText(1);
        info.folderName = q.columnText(2);
        result.append(info);
    }
    return result;
}

QStringList QHelpCollectionHandler::customFilters() const
{
    QStringList result;
    if (!m_dbOpened)
        return result;
    SqliteStatement q(m_db, "SELECT Name FROM FilterNameTable");
    while (q.stepRow())
        result.append(q.columnText(0));
    return result;
}

// An unknown filter and one without attributes both give an empty list.
QStringList QHelpCollectionHandler::filterAttributes(const QString &filterName) const
{
    QStringList result;
    if (!m_dbOpened)
        return result;
    SqliteStatement q(m_db, "SELECT a.Name FROM FilterAttributeTable a, FilterTable b, "
                            "FilterNameTable c WHERE a.Id=b.FilterAttributeId AND b.NameId=c.Id "
                            "AND c.Name=?");
    q.bindText(0, filterName);
    while (q.stepRow())
        result.append(q.columnText(0));
    return result;
}

bool QHelpCollectionHandler::addFilterAttributes(const QStringList &attributes)
{
    if (!isDBOpened())
        return false;
    QSet<QString> known;
    {
        SqliteStatement q(m_db, "SELECT Name FROM FilterAttributeTable");
        while (q.stepRow())
            known.insert(q.columnText(0));
    }
    for (const QString &attribute : attributes) {
        if (known.contains(attribute))
            continue;
        SqliteStatement q(m_db, "INSERT INTO FilterAttributeTable VALUES(NULL, ?)");
        q.bindText(0, attribute);
        q.stepDone();
    }
    return true;
}

// Creates a filter or redefines a known one: the given attributes replace the old ones and are not
// merged with them. A filter that had a and b and is added again with b alone keeps b.
bool QHelpCollectionHandler::addCustomFilter(const QString &filterName,
                                             const QStringList &attributes)
{
    if (!isDBOpened() || filterName.isEmpty())
        return false;

    qint64 filterId = idForName(m_db, "SELECT Id FROM FilterNameTable WHERE Name=?", filterName);

    QHash<QString, qint64> attributeIds = filterAttributeIds();
    addFilterAttributes(attributes, &attributeIds);

    if (filterId < 0) {
        SqliteStatement q(m_db, "INSERT INTO FilterNameTable VALUES(NULL, ?)");
        q.bindText(0, filterName);
        if (q.stepDone())
            filterId = m_db.lastInsertRowId();
    }
    if (filterId < 0) {
        emit error(tr("Cannot register filter %1.").arg(filterName));
        return false;
    }

    execForId(m_db, "DELETE FROM FilterTable WHERE NameId=?", filterId);
    for (const QString &attribute : attributes) {
        SqliteStatement q(m_db, "INSERT INTO FilterTable VALUES(?, ?)");
        q.bindInt(0, int(filterId));
        q.bindInt(1, int(attributeIds.value(attribute)));
        if (!q.stepDone())
            return false;
    }
    return true;
}

// The attributes themselves stay in FilterAttributeTable, because other filters may pair with
// them.
bool QHelpCollectionHandler::removeCustomFilter(const QString &filterName)
{
    if (!isDBOpened() || filterName.isEmpty())
        return false;
    const qint64 filterId = idForName(m_db, "SELECT Id FROM FilterNameTable WHERE Name=?",
                                      filterName);
    if (filterId < 0) {
        emit error(tr("Unknown filter '%1'.").arg(filterName));
        return false;
    }
    execForId(m_db, "DELETE FROM FilterTable WHERE NameId=?", filterId);
    execForId(m_db, "DELETE FROM FilterNameTable WHERE Id=?", filterId);
    return true;
}

// A stored value comes back as a byte array whatever type was set: the number 5 is kept as the
// text "5", and the caller converts it back.
QVariant QHelpCollectionHandler::customValue(const QString &key,
                                             const QVariant &defaultValue) const
{
    if (!m_dbOpened)
        return defaultValue;
    {
        // An aggregate gives a row even when nothing matches, so the count has to tell that the
        // key is absent.
        SqliteStatement q(m_db, "SELECT COUNT(Key) FROM SettingsTable WHERE Key=?");
        q.bindText(0, key);
        if (!q.stepRow() || q.columnInt64(0) == 0)
            return defaultValue;
    }
    SqliteStatement q(m_db, "SELECT Value FROM SettingsTable WHERE Key=?");
    q.bindText(0, key);
    if (!q.stepRow())
        return defaultValue;
    return QVariant(q.columnBlob(0));
}

// Key is the primary key, so inserting a key a second time would fail; a known key is updated
// instead. Mind the order of the placeholders: the value comes first in the UPDATE, the key first
// in the INSERT.
bool QHelpCollectionHandler::setCustomValue(const QString &key, const QVariant &value)
{
    if (!isDBOpened())
        return false;
    bool exists = false;
    {
        SqliteStatement q(m_db, "SELECT Value FROM SettingsTable WHERE Key=?");
        q.bindText(0, key);
        exists = q.stepRow();
    }
    if (exists) {
        SqliteStatement q(m_db, "UPDATE SettingsTable SET Value=? where Key=?");
        q.bindBlob(0, value.toByteArray());
        q.bindText(1, key);
        return q.stepDone();
    }
    SqliteStatement q(m_db, "INSERT INTO SettingsTable VALUES(?, ?)");
    q.bindText(0, key);
    q.bindBlob(1, value.toByteArray());
    return q.stepDone();
}
