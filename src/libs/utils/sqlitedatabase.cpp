#include "sqlitedatabase.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <sqlite3.h>

namespace Utils {

// Help providers open databases from their own threads.
static QMutex s_libraryMutex;
static int s_databaseCount = 0;

SqliteDatabase::SqliteDatabase()
{
    QMutexLocker locker(&s_libraryMutex);
    if (s_databaseCount == 0)
        sqlite3_initialize();
    ++s_databaseCount;
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_db);
    QMutexLocker locker(&s_libraryMutex);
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
