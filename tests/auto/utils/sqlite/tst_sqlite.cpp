#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Utils;

// The library refuses to be configured while it runs.
static bool libraryRuns()
{
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) == SQLITE_MISUSE;
}

class tst_Sqlite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void libraryLifetime();
    void openModes();
    void bindAndRead();
    void nullColumns();
    void badSql();
    void writeToReadOnlyDatabase();
    void databasesOnThreads();

private:
    QString createFilled(const QString &name);

    QTemporaryDir m_dir;
};

void tst_Sqlite::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

QString tst_Sqlite::createFilled(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    SqliteDatabase db;
    if (!db.open(fileName, false)
            || !db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB, n INTEGER);"
                        "INSERT INTO t (name) VALUES ('first');")) {
        qFatal("cannot create test database");
    }
    return fileName;
}

void tst_Sqlite::libraryLifetime()
{
    QVERIFY(!libraryRuns());
    {
        SqliteDatabase first;
        QVERIFY(libraryRuns());
        {
            SqliteDatabase second;
            QVERIFY(libraryRuns());
        }
        QVERIFY(libraryRuns());
    }
    QVERIFY(!libraryRuns());
}

void tst_Sqlite::openModes()
{
    const QString missing = m_dir.filePath(QString::fromUtf8("fehlt-ü.db"));
    SqliteDatabase db;
    QVERIFY(!db.open(missing, true));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!db.exec("SELECT 1;"));

    QVERIFY(db.open(missing, false));
    QVERIFY(QFileInfo::exists(missing));
    QVERIFY(db.exec("CREATE TABLE t (x INTEGER);"));

    SqliteDatabase reader;
    QVERIFY(reader.open(missing, true));
    SqliteStatement count(reader, "SELECT count(*) FROM t");
    QVERIFY(count.stepRow());
    QCOMPARE(count.columnInt64(0), qint64(0));
}

void tst_Sqlite::bindAndRead()
{
    SqliteDatabase db;
    QVERIFY(db.open(createFilled("bind.db"), false));

    const QString text = QString::fromUtf8("Grüße, 世界 \xf0\x9d\x84\x9e");
    const QByteArray blob("\0\x01\xff bytes", 9);
    {
        SqliteStatement insert(db, "INSERT INTO t (name, data, n) VALUES (?, ?, ?)");
        insert.bindText(0, text);
        insert.bindBlob(1, blob);
        insert.bindInt(2, -12);
        QVERIFY(insert.stepDone());
    }
    const qint64 id = db.lastInsertRowId();
    QCOMPARE(id, qint64(2));

    SqliteStatement select(db, "SELECT name, data, n, id FROM t WHERE id = ?");
    select.bindInt(0, int(id));
    QVERIFY(select.stepRow());
    QCOMPARE(select.columnText(0), text);
    QCOMPARE(select.columnBlob(1), blob);
    QCOMPARE(select.columnInt64(2), qint64(-12));
    QCOMPARE(select.columnInt64(3), id);
    QVERIFY(!select.stepRow());

    SqliteStatement all(db, "SELECT name FROM t ORDER BY id");
    QStringList names;
    while (all.stepRow())
        names.append(all.columnText(0));
    QCOMPARE(names, QStringList({"first", text}));
}

void tst_Sqlite::nullColumns()
{
    SqliteDatabase db;
    QVERIFY(db.open(createFilled("null.db"), true));
    SqliteStatement select(db, "SELECT name, data, n FROM t");
    QVERIFY(select.stepRow());
    QCOMPARE(select.columnText(0), QString("first"));
    QVERIFY(select.columnBlob(1).isEmpty());
    QVERIFY(select.columnText(1).isEmpty());
    QCOMPARE(select.columnInt64(2), qint64(0));
}

void tst_Sqlite::badSql()
{
    SqliteDatabase db;
    QVERIFY(db.open(createFilled("bad.db"), false));
    QVERIFY(!db.exec("CREATE TABEL x (y);"));
    QVERIFY(!db.exec("SELECT * FROM missing;"));

    SqliteStatement bad(db, "SELEKT name FROM t WHERE id = ?");
    bad.bindInt(0, 1);
    bad.bindText(1, "x");
    QVERIFY(!bad.stepRow());
    QVERIFY(!bad.stepDone());
    QCOMPARE(bad.columnInt64(0), qint64(0));
    QVERIFY(bad.columnText(0).isEmpty());
    QVERIFY(bad.columnBlob(0).isEmpty());

    SqliteDatabase closed;
    SqliteStatement unprepared(closed, "SELECT 1");
    QVERIFY(!unprepared.stepRow());
    QCOMPARE(closed.lastInsertRowId(), qint64(0));
}

void tst_Sqlite::writeToReadOnlyDatabase()
{
    const QString fileName = createFilled("readonly.db");
    SqliteDatabase db;
    QVERIFY(db.open(fileName, true));
    QVERIFY(!db.exec("INSERT INTO t (name) VALUES ('second');"));
    SqliteStatement insert(db, "INSERT INTO t (name) VALUES (?)");
    insert.bindText(0, "third");
    QVERIFY(!insert.stepDone());

    SqliteStatement count(db, "SELECT count(*) FROM t");
    QVERIFY(count.stepRow());
    QCOMPARE(count.columnInt64(0), qint64(1));
}

void tst_Sqlite::databasesOnThreads()
{
    const QString fileName = createFilled("threads.db");
    std::atomic<int> successes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                SqliteDatabase db;
                if (db.open(fileName, true)) {
                    SqliteStatement select(db, "SELECT name FROM t");
                    if (select.stepRow() && select.columnText(0) == "first")
                        ++successes;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(successes.load(), 8 * 20);
    QVERIFY(!libraryRuns());
}

QTEST_GUILESS_MAIN(tst_Sqlite)

#include "tst_sqlite.moc"
