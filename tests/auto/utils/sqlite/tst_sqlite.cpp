/*
 * Exercises SqliteDatabase and SqliteStatement against real files in one temporary folder, from
 * opening and binding up to limits and refused files. A test opens a database, hands it to a
 * statement, steps that statement and reads the columns of the current row. Because stepRow() is
 * false both at the end of the rows and after a failure, tests ask hasError() to tell the two
 * apart. The SQLite library itself is state shared by the whole process: it runs while at least
 * one SqliteDatabase exists, so a database left alive in one test would upset the lifetime checks
 * in another.
 */
#include <testlib/hostilefiles.h>

#include <utils/sqlitedatabase.h>
#include <utils/sqlitestatement.h>

#include <QtTest>

#include <testlib/requiretool.h>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Utils;

// The library refuses to be configured while it runs.
static bool libraryRuns()
{
    // The probe has an effect of its own: on a stopped library the call succeeds and switches
    // memory statistics on for the next start.
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) == SQLITE_MISUSE;
}

// Qt Test runs the private slots in the order declared, initTestCase() first. A slot whose name
// ends in _data supplies the rows for the slot it is named after and is not run as a test.
class tst_Sqlite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void libraryLifetime();
    void openModes();
    void bindAndRead();
    void nullColumns();
    void bindingsAreCopied();
    void badSql();
    void writeToReadOnlyDatabase();
    void databasesOnThreads();
    void limits_data();
    void limits();
    void defaultLimits();
    void realHelpFiles_data();
    void realHelpFiles();
    void hostileFile_data();
    void hostileFile();

private:
    QString createFilled(const QString &name);

    // One folder serves all tests and is removed together with the test object, so files made by
    // one test are still there for the later ones.
    QTemporaryDir m_dir;
};

void tst_Sqlite::initTestCase()
{
    // Sends the standard paths to separate test locations, so the user's own settings and data are
    // not touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// Makes a table with one row, whose id is 1 and whose data and n stay NULL. The name must be new
// within the folder: on a file that already has the table, CREATE TABLE fails and the run aborts.
// The connection ends on return, so the caller can open the file in either mode.
QString tst_Sqlite::createFilled(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    SqliteDatabase db;
    if (!db.open(fileName, false)
            || !db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB, n INTEGER);"
                        "INSERT INTO t (name) VALUES ('first');")) {
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string.
        qFatal("cannot create test database");
    }
    return fileName;
}

// Constructing a database object starts the library, without any open(). The inner scope shows
// that destroying one of two objects leaves it running; it stops with the last.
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
    // The umlaut checks that the file name survives its conversion on the way to the library.
    const QString missing = m_dir.filePath(QString::fromUtf8("fehlt-ü.db"));
    SqliteDatabase db;
    // A read-only open must neither succeed on a missing file nor leave an empty one behind.
    QVERIFY(!db.open(missing, true));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!db.exec("SELECT 1;"));

    // The same object can be opened after a failed attempt.
    QVERIFY(db.open(missing, false));
    QVERIFY(QFileInfo::exists(missing));
    QVERIFY(db.exec("CREATE TABLE t (x INTEGER);"));

    // A link to nothing is refused, not followed to make its target.
    const QString target = m_dir.filePath("made-through-link.db");
    const QString dangling = m_dir.filePath("dangling.db");
    QVERIFY(QFile::link(target, dangling));
    SqliteDatabase linked;
    QString error;
    QVERIFY(!linked.open(dangling, false, &error));
    // The beginning alone is compared, so the reason that follows may vary.
    QVERIFY2(error.startsWith(QString("Cannot open %1 for reading: ").arg(dangling)),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(target));

    // A second connection reads the table while the first is still open. count(*) gives one row
    // even for an empty table, hence the successful step.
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

    // The last character lies outside the 16-bit range: a surrogate pair in QString and four bytes
    // in UTF-8.
    const QString text = QString::fromUtf8("Grüße, 世界 \xf0\x9d\x84\x9e");
    // The length is given because the leading zero byte would otherwise end the string: three
    // escaped bytes and the six of " bytes" make 9.
    const QByteArray blob("\0\x01\xff bytes", 9);
    {
        SqliteStatement insert(db, "INSERT INTO t (name, data, n) VALUES (?, ?, ?)");
        // Placeholders are counted from 0 here, whereas SQLite's own interface counts them from 1.
        insert.bindText(0, text);
        insert.bindBlob(1, blob);
        insert.bindInt(2, -12);
        QVERIFY(insert.stepDone());
    }
    const qint64 id = db.lastInsertRowId();
    // The row from createFilled() took id 1, so this insert gets 2.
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
    // The loop would also end early on a failure, which the list alone might not explain.
    QVERIFY(!all.hasError());
}

// The values bound are the library's own copies: the caller's temporaries
// are gone, and their memory reused, before the statement runs.
void tst_Sqlite::bindingsAreCopied()
{
    SqliteDatabase db;
    QVERIFY(db.open(m_dir.filePath("bindings.db"), false));
    SqliteStatement select(db, "SELECT ?, ?, ?, ?");
    // Each temporary dies at its semicolon, and the next one of equal size may well get the same
    // memory. The differing letters would then expose a binding that merely kept a pointer.
    select.bindText(0, QString(200, 'a'));
    select.bindText(1, QString(200, 'b'));
    select.bindBlob(2, QByteArray(200, 'c'));
    select.bindBlob(3, QByteArray(200, 'd'));
    // A row of a query is done as well.
    QVERIFY(select.stepDone());
    // The row that stepDone() reached stays current, so its columns can still be read until the
    // next step.
    QCOMPARE(select.columnText(0), QString(200, 'a'));
    QCOMPARE(select.columnText(1), QString(200, 'b'));
    QCOMPARE(select.columnBlob(2), QByteArray(200, 'c'));
    QCOMPARE(select.columnBlob(3), QByteArray(200, 'd'));
    // This step moves past the single row; reaching the end counts as done, not as an error.
    QVERIFY(select.stepDone());
    QVERIFY(!select.hasError());
}

// NULL reads as an empty blob, an empty text and 0, so these readers do not distinguish it from a
// stored empty value or zero.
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
    // The first text fails to parse; the second parses but names a table that does not exist.
    QVERIFY(!db.exec("CREATE TABEL x (y);"));
    QVERIFY(!db.exec("SELECT * FROM missing;"));

    // A statement that could not be prepared must bear every later call: bindings, even one past
    // its single placeholder, do nothing harmful, steps fail, and columns read as 0 or empty.
    SqliteStatement bad(db, "SELEKT name FROM t WHERE id = ?");
    bad.bindInt(0, 1);
    bad.bindText(1, "x");
    QVERIFY(!bad.stepRow());
    QVERIFY(!bad.stepDone());
    QVERIFY(bad.hasError());
    QCOMPARE(bad.columnInt64(0), qint64(0));
    QVERIFY(bad.columnText(0).isEmpty());
    QVERIFY(bad.columnBlob(0).isEmpty());

    // This database was never opened, so a statement on it is in error from the start.
    SqliteDatabase closed;
    SqliteStatement unprepared(closed, "SELECT 1");
    QVERIFY(!unprepared.stepRow());
    QVERIFY(unprepared.hasError());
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
    QVERIFY(insert.hasError());

    // The connection still answers queries after the refused writes, and the count of 1 shows that
    // neither insert got through.
    SqliteStatement count(db, "SELECT count(*) FROM t");
    QVERIFY(count.stepRow());
    QCOMPARE(count.columnInt64(0), qint64(1));
}

// Each round makes and destroys a database object, so the library may be started and stopped while
// other threads are doing the same.
void tst_Sqlite::databasesOnThreads()
{
    const QString fileName = createFilled("threads.db");
    // A QVERIFY inside the lambda would merely return from the lambda, so the threads count
    // successes and the main thread checks the sum, 160.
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
    // The threads use locals by reference and must be finished before the sum is read and before
    // those locals go. Destroying an unjoined std::thread would end the process.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(successes.load(), 8 * 20);
    QVERIFY(!libraryRuns());
}

// Counts from 1 to the given end, or without end.
static QByteArray counting(const QByteArray &end, const QByteArray &select)
{
    // With end 10 the recursion step is "SELECT x+1 FROM r WHERE x<10": 9 still yields 10, and 10
    // yields nothing, so r holds 1 to 10. Without an end, only a limit or the caller stops the
    // query.
    QByteArray recursion = "SELECT x+1 FROM r";
    if (!end.isEmpty())
        recursion += " WHERE x<" + end;
    return "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL " + recursion + ") " + select;
}

// Each row tightens one limit and leaves the other two at their defaults, so an error points at
// the limit under test.
void tst_Sqlite::limits_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<qint64>("rowLimit");
    QTest::addColumn<qint64>("byteLimit");
    QTest::addColumn<qint64>("workLimit");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("error");

    const qint64 rowLimit = SqliteDatabase::defaultRowLimit;
    const qint64 byteLimit = SqliteDatabase::defaultByteLimit;
    const qint64 workLimit = SqliteDatabase::defaultWorkLimit;
    // Fifty zero bytes written as hex are 100 characters, so ten rows make exactly 1000 bytes,
    // which is still allowed; the eleventh would make 1100.
    const QByteArray hundredBytes = "SELECT hex(zeroblob(50)) FROM r";
    QTest::newRow("rows-at-limit") << counting("10", "SELECT x FROM r")
                                   << qint64(10) << byteLimit << workLimit << 10 << false;
    QTest::newRow("rows-past-limit") << counting({}, "SELECT x FROM r")
                                     << qint64(10) << byteLimit << workLimit << 10 << true;
    QTest::newRow("bytes-at-limit") << counting("10", hundredBytes)
                                    << rowLimit << qint64(1000) << workLimit << 10 << false;
    QTest::newRow("bytes-past-limit") << counting("11", hundredBytes)
                                      << rowLimit << qint64(1000) << workLimit << 10 << true;
    // Some 18 instructions an iteration: the limit stops it near the 55,000th.
    QTest::newRow("work-without-rows") << counting("10000000", "SELECT x FROM r WHERE x<0")
                                       << rowLimit << byteLimit << qint64(1000000) << 0 << true;
    // A thousand iterations at about 18 instructions stay near 18,000. The one row delivered holds
    // the count 0, whose text "0" is not empty.
    QTest::newRow("work-within-limit") << counting("1000", "SELECT count(*) FROM r WHERE x<0")
                                       << rowLimit << byteLimit << qint64(1000000) << 1 << false;
}

void tst_Sqlite::limits()
{
    QFETCH(QByteArray, sql);
    QFETCH(qint64, rowLimit);
    QFETCH(qint64, byteLimit);
    QFETCH(qint64, workLimit);
    QFETCH(int, rows);
    QFETCH(bool, error);

    SqliteDatabase db;
    QVERIFY(db.open(m_dir.filePath("limits.db"), false));
    db.setRowLimit(rowLimit);
    db.setByteLimit(byteLimit);
    db.setWorkLimit(workLimit);
    SqliteStatement q(db, sql);
    // Stops a little past the expected rows, so that a missing limit fails rather than runs on.
    int delivered = 0;
    while (delivered <= rows && q.stepRow()) {
        // A row whose text comes back empty is not counted, so the total is 10 whether the
        // eleventh row is refused by the step or on reading its column.
        if (!q.columnText(0).isEmpty())
            ++delivered;
    }
    QCOMPARE(delivered, rows);
    QCOMPARE(q.hasError(), error);
    if (error) {
        // The error lasts: stepping again does not resume the query, and the columns read as
        // empty.
        QVERIFY(!q.stepRow());
        QVERIFY(q.columnText(0).isEmpty());
    }

    // The limits count for each statement alone.
    SqliteStatement next(db, "SELECT 1");
    QVERIFY(next.stepRow());
    QCOMPARE(next.columnInt64(0), qint64(1));
    QVERIFY(!next.hasError());
}

// Each statement ends on its own a little past the limit it tests, so that
// a missing limit fails rather than runs on.
void tst_Sqlite::defaultLimits()
{
    SqliteDatabase db;
    QVERIFY(db.open(m_dir.filePath("defaults.db"), false));

    SqliteStatement rows(db, counting({}, "SELECT x FROM r"));
    qint64 delivered = 0;
    while (delivered <= SqliteDatabase::defaultRowLimit && rows.stepRow())
        ++delivered;
    QCOMPARE(delivered, SqliteDatabase::defaultRowLimit);
    QVERIFY(rows.hasError());

    const qint64 megabyte = 1024 * 1024;
    SqliteStatement bytes(db, counting({}, "SELECT zeroblob(1048576) FROM r"));
    qint64 read = 0;
    while (read <= SqliteDatabase::defaultByteLimit && bytes.stepRow())
        read += bytes.columnBlob(0).size();
    // Blobs come in whole megabytes, so the sum stops at the limit rounded down to a megabyte: a
    // limit of 2.5 would give 2.
    QCOMPARE(read, SqliteDatabase::defaultByteLimit / megabyte * megabyte);
    QVERIFY(bytes.hasError());

    // Twenty million iterations take some 360 million instructions.
    const QByteArray loop = counting("20000000", "SELECT count(*) FROM r WHERE x<0");
    SqliteStatement work(db, loop);
    // count(*) has its row only once the whole recursion is done, so running out of work means no
    // row at all.
    QVERIFY(!work.stepRow());
    QVERIFY(work.hasError());
    // exec() is held to the work limit too, and the next exec() starts with a fresh allowance on
    // the same connection.
    QVERIFY(!db.exec(loop));
    QVERIFY(db.exec("CREATE TABLE t (x INTEGER)"));
}

static const char qtDocumentation[] = "/usr/share/qt5/doc";

void tst_Sqlite::realHelpFiles_data()
{
    QTest::addColumn<QString>("fileName");

    const QFileInfoList files = QDir(QLatin1String(qtDocumentation))
            .entryInfoList({QStringLiteral("*.qch")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    // An empty name stands for "no documentation installed" and is what the requirement at the
    // start of the test looks at.
    if (files.isEmpty())
        QTest::newRow("none") << QString();
}

// Every table of the Qt documentation reads whole within the default limits.
void tst_Sqlite::realHelpFiles()
{
    QFETCH(QString, fileName);
    VORTANE_REQUIRE_TOOL(!fileName.isEmpty(), "qtbase5-doc");

    SqliteDatabase db;
    QVERIFY(db.open(fileName, true));
    QStringList tables;
    {
        SqliteStatement q(db, "SELECT name FROM sqlite_master WHERE type='table'");
        while (q.stepRow())
            tables.append(q.columnText(0));
        QVERIFY(!q.hasError());
    }
    // Guards against an empty or incomplete table list, with which the loop below could pass
    // without checking much.
    QVERIFY(tables.contains(QStringLiteral("IndexTable")));
    for (const QString &table : qAsConst(tables)) {
        SqliteStatement count(db, "SELECT count(*) FROM " + table.toUtf8());
        QVERIFY(count.stepRow());
        SqliteStatement all(db, "SELECT * FROM " + table.toUtf8());
        qint64 rows = 0;
        while (all.stepRow()) {
            // The widest table has six columns.
            for (int column = 0; column < 6; ++column)
                all.columnBlob(column);
            ++rows;
        }
        QVERIFY2(!all.hasError(), qPrintable(table));
        // The count statement has stayed on its row while the other one ran, so its column is
        // still readable.
        QCOMPARE(rows, count.columnInt64(0));
    }
}

void tst_Sqlite::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Help files are registered from anywhere. The library opens what it is
// given as it is, and would wait for a FIFO's writer.
void tst_Sqlite::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    // The data tag gives every kind of file a path of its own in the shared folder.
    const QString path = m_dir.filePath(QString("hostile-%1.qch").arg(QTest::currentDataTag()));
    const qint64 limit = SqliteDatabase::maxFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());

    for (const bool readOnly : {true, false}) {
        SqliteDatabase db;
        QString error;
        // A growing file may be opened before or after it passes the limit, so both outcomes are
        // accepted. If this open fails, the one below must fail as well, since the file has only
        // become larger.
        if (kind == TestLib::HostileFile::Growing && db.open(path, readOnly, &error)) {
            // Opened while under the limit: its zeros are no database.
            QVERIFY(!db.exec("SELECT count(*) FROM sqlite_master;"));
            continue;
        }
        QVERIFY(!db.open(path, readOnly, &error));
        // The message for a growing file is left unchecked.
        if (kind != TestLib::HostileFile::Growing)
            QCOMPARE(error, TestLib::hostileFileRefusal(kind, path, limit));
        QVERIFY(!db.exec("SELECT 1;"));
    }
}

QTEST_GUILESS_MAIN(tst_Sqlite)

#include "tst_sqlite.moc"
