#pragma once

#include "utils_global.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QByteArray;
class QString;
QT_END_NAMESPACE

struct sqlite3;
struct sqlite3_stmt;

namespace Utils {

class SqliteStatement;

// A connection to an SQLite database. The library is started with the first
// database object of the process and stopped with the last.
//
// Databases come from outside, and a view or a join can be made to run or
// grow without end: every statement stops with an error once it has
// delivered the row limit, handed out the byte limit in text and blobs or
// executed the work limit in instructions.
class ORBELIN_UTILS_EXPORT SqliteDatabase
{
    Q_DISABLE_COPY(SqliteDatabase)

public:
    // The largest table of the Qt documentation holds some 27,000 rows, its
    // heaviest query takes under a million instructions and no query hands
    // out a megabyte.
    static constexpr qint64 defaultRowLimit = 500000;
    static constexpr qint64 defaultByteLimit = 256 * 1024 * 1024;
    static constexpr qint64 defaultWorkLimit = 100000000;

    SqliteDatabase();
    ~SqliteDatabase();

    // The largest help files hold some hundred megabytes.
    static constexpr qint64 maxFileSize = 1024 * 1024 * 1024;

    // A read-write open creates a missing file. Only a regular file of at
    // most maxFileSize bytes is opened; *errorString says why not.
    bool open(const QString &fileName, bool readOnly, QString *errorString = nullptr);
    // Runs statements without reading results.
    bool exec(const QByteArray &sql);
    qint64 lastInsertRowId() const;

    // Each bounds every statement on its own.
    void setRowLimit(qint64 rows) { m_rowLimit = rows; }
    void setByteLimit(qint64 bytes) { m_byteLimit = bytes; }
    void setWorkLimit(qint64 instructions) { m_workLimit = instructions; }

private:
    friend class SqliteStatement;

    static int progress(void *database);
    // Steps with the work counted on the counter given.
    int step(sqlite3_stmt *statement, qint64 *work);

    sqlite3 *m_db = nullptr;
    qint64 m_rowLimit = defaultRowLimit;
    qint64 m_byteLimit = defaultByteLimit;
    qint64 m_workLimit = defaultWorkLimit;
    qint64 *m_work = nullptr;
};

} // namespace Utils
