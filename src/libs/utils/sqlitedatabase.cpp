#include "sqlitedatabase.h"

#include "filereader.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <mutex>

namespace Utils {

// Help providers open databases from their own threads. A standard mutex,
// which the thread sanitizer sees.
static std::mutex s_libraryMutex;
static int s_databaseCount = 0;

// The library reports progress every so many instructions, so the work of a
// statement is known to within as many.
static const int progressInterval = 1000;

SqliteDatabase::SqliteDatabase()
{
    std::lock_guard<std::mutex> locker(s_libraryMutex);
    if (s_databaseCount == 0)
        sqlite3_initialize();
    ++s_databaseCount;
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_db);
    std::lock_guard<std::mutex> locker(s_libraryMutex);
    if (--s_databaseCount == 0)
        sqlite3_shutdown();
}

bool SqliteDatabase::open(const QString &fileName, bool readOnly, QString *errorString)
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // The library opens the file as it is: a FIFO would keep it waiting for a
    // writer. A missing file is the library's to report (or, read-write, to make).
    if (QFileInfo(fileName).isSymLink() || QFileInfo::exists(fileName)) {
        if (!FileReader::checkRegularFile(fileName, maxFileSize, errorString))
            return false;
    }
    const QByteArray name = fileName.toUtf8();
    const int rc = readOnly
            ? sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
            : sqlite3_open(name.constData(), &m_db);
    if (rc == SQLITE_OK) {
        sqlite3_progress_handler(m_db, progressInterval, &SqliteDatabase::progress, this);
        return true;
    }
    if (errorString) {
        *errorString = QString::fromLatin1("%1: %2").arg(QDir::toNativeSeparators(fileName),
                                                         QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    // The library hands out a connection even when opening fails.
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

// A non-zero answer interrupts the running statement. Outside a step, while
// a statement is prepared, the library only reads the schema.
int SqliteDatabase::progress(void *database)
{
    auto db = static_cast<SqliteDatabase *>(database);
    if (!db->m_work)
        return 0;
    *db->m_work += progressInterval;
    return *db->m_work > db->m_workLimit ? 1 : 0;
}

int SqliteDatabase::step(sqlite3_stmt *statement, qint64 *work)
{
    m_work = work;
    const int rc = sqlite3_step(statement);
    m_work = nullptr;
    return rc;
}

// The statements of one call share one work limit.
bool SqliteDatabase::exec(const QByteArray &sql)
{
    if (!m_db)
        return false;
    qint64 work = 0;
    m_work = &work;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    m_work = nullptr;
    return rc == SQLITE_OK;
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    if (!m_db)
        return 0;
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace Utils
