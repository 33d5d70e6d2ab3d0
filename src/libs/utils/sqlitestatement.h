#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QString>

struct sqlite3_stmt;

namespace Utils {

class SqliteDatabase;

// A prepared statement. Parameter and column indexes start at 0. A statement
// that did not compile, failed or passed a limit of its database steps to
// false and reads as empty.
class ORBELIN_UTILS_EXPORT SqliteStatement
{
    Q_DISABLE_COPY(SqliteStatement)

public:
    SqliteStatement(SqliteDatabase &db, const QByteArray &sql);
    ~SqliteStatement();

    void bindInt(int index, int value);
    void bindText(int index, const QString &value);
    void bindBlob(int index, const QByteArray &value);

    // True when a result row is ready.
    bool stepRow();
    // True when a row is ready or the statement has finished.
    bool stepDone();
    // True once the statement did not compile, failed or passed a limit,
    // and so tells an end from an error.
    bool hasError() const { return m_failed; }

    qint64 columnInt64(int index) const;
    QString columnText(int index) const;
    QByteArray columnBlob(int index) const;

private:
    int step();
    bool takeBytes(int size) const;

    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    qint64 m_rows = 0;
    qint64 m_work = 0;
    // Reading a column may pass the byte limit and so fail the statement.
    mutable qint64 m_bytes = 0;
    mutable bool m_failed = false;
};

} // namespace Utils
