#pragma once

#include "utils_global.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QByteArray;
class QString;
QT_END_NAMESPACE

struct sqlite3;

namespace Utils {

class SqliteStatement;

// A connection to an SQLite database. The library is started with the first
// database object of the process and stopped with the last.
class ORBELIN_UTILS_EXPORT SqliteDatabase
{
    Q_DISABLE_COPY(SqliteDatabase)

public:
    SqliteDatabase();
    ~SqliteDatabase();

    // A read-write open creates a missing file.
    bool open(const QString &fileName, bool readOnly);
    // Runs statements without reading results.
    bool exec(const QByteArray &sql);
    qint64 lastInsertRowId() const;

private:
    friend class SqliteStatement;

    sqlite3 *m_db = nullptr;
};

} // namespace Utils
