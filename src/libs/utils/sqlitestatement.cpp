#include "sqlitestatement.h"

#include "sqlitedatabase.h"

#include <sqlite3.h>

namespace Utils {

SqliteStatement::SqliteStatement(SqliteDatabase &db, const QByteArray &sql)
{
    if (!db.m_db)
        return;
    if (sqlite3_prepare(db.m_db, sql.constData(), sql.size(), &m_stmt, nullptr) != SQLITE_OK)
        m_stmt = nullptr;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

// The library counts parameters from 1.
void SqliteStatement::bindInt(int index, int value)
{
    if (!m_stmt)
        return;
    sqlite3_bind_int(m_stmt, index + 1, value);
}

void SqliteStatement::bindText(int index, const QString &value)
{
    if (!m_stmt)
        return;
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_stmt, index + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    if (!m_stmt)
        return;
    sqlite3_bind_blob(m_stmt, index + 1, value.constData(), value.size(), SQLITE_TRANSIENT);
}

bool SqliteStatement::stepRow()
{
    return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW;
}

bool SqliteStatement::stepDone()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

qint64 SqliteStatement::columnInt64(int index) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, index) : 0;
}

QString SqliteStatement::columnText(int index) const
{
    if (!m_stmt)
        return QString();
    // The text first: asking for it may convert the value and change its length.
    const auto text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    return QString::fromUtf8(text, size);
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    if (!m_stmt)
        return QByteArray();
    const auto data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    return QByteArray(data, size);
}

} // namespace Utils
