#include "sqlitedatabase.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <mutex>

namespace Utils {

// Help providers open databases from their own threads. A standard mutex,
// which the thread sanitizer sees.
static std::mutex s_libraryMutex;
static int s_databaseCount = 0;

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

bool SqliteDatabase::open(const QString &fileName, bool readOnly)
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    const QByteArray name = fileName.toUtf8();
    const int rc = readOnly
            ? sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
            : sqlite3_open(name.constData(), &m_db);
    if (rc == SQLITE_OK)
        return true;
    // The library hands out a connection even when opening fails.
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

bool SqliteDatabase::exec(const QByteArray &sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    if (!m_db)
        return 0;
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace Utils
