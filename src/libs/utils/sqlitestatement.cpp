#include "sqlitestatement.h"

#include "sqlitedatabase.h"

#include <sqlite3.h>

namespace Utils {

SqliteStatement::SqliteStatement(SqliteDatabase &db, const QByteArray &sql)
    : m_db(db)
{
    // Text without a statement compiles to none.
    if (db.m_db
            && sqlite3_prepare(db.m_db, sql.constData(), sql.size(), &m_stmt, nullptr) == SQLITE_OK
            && m_stmt) {
        return;
    }
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_failed = true;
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

// Once failed, a statement stays failed: the rows after a limit must not
// start again from the first.
int SqliteStatement::step()
{
    if (m_failed)
        return SQLITE_ERROR;
    const int rc = m_db.step(m_stmt, &m_work);
    if (rc == SQLITE_ROW && ++m_rows > m_db.m_rowLimit) {
        m_failed = true;
        return SQLITE_ERROR;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_failed = true;
    return rc;
}

bool SqliteStatement::stepRow()
{
    return step() == SQLITE_ROW;
}

bool SqliteStatement::stepDone()
{
    const int rc = step();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// A value past the byte limit is not copied, and the statement ends.
bool SqliteStatement::takeBytes(int size) const
{
    if (m_failed)
        return false;
    m_bytes += size;
    if (m_bytes <= m_db.m_byteLimit)
        return true;
    m_failed = true;
    return false;
}

qint64 SqliteStatement::columnInt64(int index) const
{
    return m_stmt && !m_failed ? sqlite3_column_int64(m_stmt, index) : 0;
}

QString SqliteStatement::columnText(int index) const
{
    if (!m_stmt)
        return QString();
    // The text first: asking for it may convert the value and change its length.
    const auto text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    if (!takeBytes(size))
        return QString();
    return QString::fromUtf8(text, size);
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    if (!m_stmt)
        return QByteArray();
    const auto data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    if (!takeBytes(size))
        return QByteArray();
    return QByteArray(data, size);
}

} // namespace Utils
