/*
 * Registers help files in a help collection and checks the errors reported, the rows left behind,
 * the stored paths, the input files' bytes and the amount of work. init() gives each row a new
 * temporary folder with a freshly built help file, so collections created there start out empty.
 * Many checks go past the handler and read or alter the SQLite files over a second connection,
 * which is closed at the end of its block before the next step uses the file. The files are built
 * with qhelpgenerator, so initTestCase() asks for that tool first.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpcollectionhandler.h>
#include <help/qhelpdbreader.h>
#include <help/qhelpenginecore.h>

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <sqlite3.h>

using Utils::SqliteDatabase;
using Utils::SqliteStatement;

class tst_HelpCollectionHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void errors_data();
    void errors();
    void failedRegistrationLeavesNoRow();
    void filePathRelative_data();
    void filePathRelative();
    void registrationLeavesHelpFileUnchanged();
    void realDocumentation();
    void hostileFiles_data();
    void hostileFiles();
    void manyFiltersRegisterInLinearWork_data();
    void manyFiltersRegisterInLinearWork();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Held by pointer so that init() can swap the folder for a new one; destroying the old
    // QTemporaryDir removes its files.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_qch;
};

// Reads the first column of a query over a connection of its own, so the result shows what is
// really in the file and not what a handler remembers. A file that can't be opened gives an empty
// list, just like a query without rows.
static QStringList column(const QString &file, const QByteArray &sql)
{
    SqliteDatabase db;
    QStringList result;
    if (!db.open(file, true))
        return result;
    SqliteStatement q(db, sql);
    while (q.stepRow())
        result.append(q.columnText(0));
    return result;
}

void tst_HelpCollectionHandler::initTestCase()
{
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
}

void tst_HelpCollectionHandler::init()
{
    // QtTest calls init() before each data row, so what one row registers or damages is gone for
    // the next.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_qch = QchBuilder::build(m_dir->path(), QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!m_qch.isEmpty());
}

void tst_HelpCollectionHandler::errors_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");

    QTest::newRow("twice") << "register-twice" << "Namespace org.example.a already exists.";
    // The rows are created before init() makes the folder for them, so the path isn't known yet;
    // errors() puts it in for %dir%.
    QTest::newRow("missing") << "register-missing" << "Cannot open documentation file %dir%/none.qch.";
    QTest::newRow("text") << "register-text" << "Invalid documentation file '%dir%/text.qch'.";
    QTest::newRow("no-namespace") << "register-unnamed"
        << "Invalid documentation file '%dir%/unnamed.qch'.";
    // The name asked for is x' OR '1'='1, and the message puts its own quotes around it. Pasted
    // into an SQL condition, the name would make it true for all rows.
    QTest::newRow("quote-in-filter") << "remove-filter" << "Unknown filter 'x' OR '1'='1'.";
    QTest::newRow("view") << "register-view" << "Invalid documentation file '%dir%/view.qch'.";
    QTest::newRow("recursive-view") << "register-recursive"
        << "Invalid documentation file '%dir%/recursive.qch'.";
}

// Each action prepares one kind of bad input and ends in a call that must return false, emit
// exactly one error and leave the collection as it was.
void tst_HelpCollectionHandler::errors()
{
    QFETCH(QString, action);
    QFETCH(QString, message);

    QHelpCollectionHandler handler(path(QStringLiteral("c.qhc")));
    QVERIFY(handler.openCollectionFile());
    // A filter that must survive: if the quoted name in "remove-filter" reached the SQL as code,
    // this one would be deleted and the count below would drop to 0.
    QVERIFY(handler.addCustomFilter(QStringLiteral("Real"), {QStringLiteral("real")}));
    QSignalSpy errors(&handler, &QHelpCollectionHandler::error);

    bool ok = true;
    if (action == "register-twice") {
        QVERIFY(handler.registerDocumentation(m_qch));
        ok = handler.registerDocumentation(m_qch);
    } else if (action == "register-missing") {
        ok = handler.registerDocumentation(path(QStringLiteral("none.qch")));
    } else if (action == "register-text") {
        QFile text(path(QStringLiteral("text.qch")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a database at all, just some words\n");
        text.close();
        ok = handler.registerDocumentation(text.fileName());
    } else if (action == "register-unnamed") {
        const QString unnamed = path(QStringLiteral("unnamed.qch"));
        // The file stays a valid database with all its tables; it just has no namespace row any
        // more.
        QVERIFY(QFile::copy(m_qch, unnamed));
        {
            SqliteDatabase db;
            QVERIFY(db.open(unnamed, false));
            QVERIFY(db.exec("DELETE FROM NamespaceTable"));
        }
        ok = handler.registerDocumentation(unnamed);
    } else if (action == "register-view" || action == "register-recursive") {
        const bool recursive = action == "register-recursive";
        const QString changed = path(recursive ? QStringLiteral("recursive.qch")
                                               : QStringLiteral("view.qch"));
        QVERIFY(QFile::copy(m_qch, changed));
        {
            SqliteDatabase db;
            QVERIFY(db.open(changed, false));
            // The recursive view has no end condition, so reading all its rows would never finish;
            // the file has to be refused before that. The other view returns the same rows as the
            // renamed table, so the refusal there must rest on ContentsTable being a view.
            QVERIFY(db.exec(recursive
                            ? "DROP TABLE IndexTable; CREATE VIEW IndexTable AS WITH RECURSIVE "
                              "r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) SELECT x AS Id, "
                              "'k' AS Name, 'k' AS Identifier, 1 AS NamespaceId, "
                              "1 AS FileId, '' AS Anchor FROM r"
                            : "ALTER TABLE ContentsTable RENAME TO Stored; "
                              "CREATE VIEW ContentsTable AS SELECT * FROM Stored"));
        }
        ok = handler.registerDocumentation(changed);
    } else {
        ok = handler.removeCustomFilter(QStringLiteral("x' OR '1'='1"));
    }
    QVERIFY(!ok);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QString(message).replace(QLatin1String("%dir%"), m_dir->path()));
    // Just the first of the two calls in "register-twice" succeeds. It brings one filter of its
    // own, which adds to "Real", so 2 filters are expected there and 1 elsewhere.
    const int registered = action == "register-twice" ? 1 : 0;
    QCOMPARE(handler.customFilters().size(), 1 + registered);
    QCOMPARE(handler.registeredDocumentations().size(), registered);
    QCOMPARE(column(handler.collectionFile(), "SELECT Name FROM NamespaceTable").size(),
             registered);
}

void tst_HelpCollectionHandler::failedRegistrationLeavesNoRow()
{
    const QString collection = path(QStringLiteral("c.qhc"));
    {
        // Creates the tables and closes the collection again, so that the trigger can be added to
        // FolderTable.
        QHelpCollectionHandler creator(collection);
        QVERIFY(creator.openCollectionFile());
    }
    {
        SqliteDatabase db;
        QVERIFY(db.open(collection, false));
        // Makes a registration fail partway. ABORT undoes the one refused statement but keeps
        // earlier ones of the same transaction, so namespace and filter rows vanish only if the
        // registration rolls back as a whole.
        QVERIFY(db.exec("CREATE TRIGGER noFolder BEFORE INSERT ON FolderTable "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }

    QHelpCollectionHandler handler(collection);
    QVERIFY(handler.openCollectionFile());
    QVERIFY(!handler.registerDocumentation(m_qch));
    QVERIFY(column(collection, "SELECT Name FROM NamespaceTable").isEmpty());
    QVERIFY(column(collection, "SELECT Name FROM FilterNameTable").isEmpty());

    {
        SqliteDatabase db;
        QVERIFY(db.open(collection, false));
        // Needs the write lock while the handler still has the collection open, so it would also
        // fail if the refused registration had left its transaction open.
        QVERIFY(db.exec("DROP TRIGGER noFolder"));
    }
    QSignalSpy errors(&handler, &QHelpCollectionHandler::error);
    // The same handler is used again: a failed attempt must not stop a later one, nor make the
    // namespace count as taken.
    QVERIFY(handler.registerDocumentation(m_qch));
    QCOMPARE(errors.size(), 0);
    QCOMPARE(column(collection, "SELECT Name FROM NamespaceTable"),
             QStringList{QStringLiteral("org.example.a")});
    QCOMPARE(handler.customFilters(), QStringList{QStringLiteral("Example 1.0")});
}

void tst_HelpCollectionHandler::filePathRelative_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<bool>("givenRelative"); // to the working folder, the temporary one
    QTest::addColumn<QString>("stored");

    QTest::newRow("same-folder") << "c.qhc" << false << "a.qch";
    // The stored path starts at the collection's folder: from sub/ the help file is one level up,
    // hence "../a.qch".
    QTest::newRow("below") << "sub/c.qhc" << false << "../a.qch";
    QTest::newRow("two-below") << "sub/deeper/c.qhc" << false << "../../a.qch";
    // The bare name a.qch is resolved against the working folder first. Stored as given, it would
    // point to sub/a.qch.
    QTest::newRow("given-relative") << "sub/c.qhc" << true << "../a.qch";
}

void tst_HelpCollectionHandler::filePathRelative()
{
    QFETCH(QString, collection);
    QFETCH(bool, givenRelative);
    QFETCH(QString, stored);

    // The collection's folder has to exist before SQLite can create a file in it. For
    // "same-folder" it does already, and mkpath() still returns true.
    QVERIFY(QDir().mkpath(QFileInfo(path(collection)).absolutePath()));
    QHelpCollectionHandler handler(path(collection));
    QVERIFY(handler.openCollectionFile());
    const QString oldCurrent = QDir::currentPath();
    if (givenRelative)
        QVERIFY(QDir::setCurrent(m_dir->path()));
    const bool registered = handler.registerDocumentation(
                givenRelative ? QFileInfo(m_qch).fileName() : m_qch);
    // Restored before the result is checked, since a failing QVERIFY returns at once and would
    // leave the process in a folder that is about to be deleted.
    QDir::setCurrent(oldCurrent);
    QVERIFY(registered);
    const QList<QHelpCollectionHandler::DocInfo> docs = handler.registeredDocumentations();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs.first().fileName, stored);
    QCOMPARE(docs.first().folderName, QStringLiteral("doc"));
    QCOMPARE(docs.first().namespaceName, QStringLiteral("org.example.a"));
}

// The bytes of every file in the folder, by name.
static QHash<QString, QByteArray> folderChecksums(const QString &dir)
{
    QHash<QString, QByteArray> sums;
    // Hidden files are included, so a journal or other file that SQLite puts beside the database
    // shows up as an additional name, even if it starts with a dot.
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        // A file that can't be opened gets no entry, so losing read access also makes two results
        // differ.
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            sums.insert(info.fileName(), hash.result());
        }
    }
    return sums;
}

// A help file is the user's: registering and using it writes nothing into
// it, nor beside it.
void tst_HelpCollectionHandler::registrationLeavesHelpFileUnchanged()
{
    // The help file gets a folder to itself. The collection is written in the parent folder and
    // would otherwise change the checksums.
    const QString docs = m_dir->filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(docs));
    const QString qch = docs + QStringLiteral("/a.qch");
    QVERIFY(QFile::copy(m_qch, qch));
    const QHash<QString, QByteArray> before = folderChecksums(docs);
    // Makes sure the comparison at the end has something to compare; two empty results would be
    // equal too.
    QCOMPARE(before.size(), 1);

    const QString collection = path(QStringLiteral("c.qhc"));
    {
        QHelpCollectionHandler handler(collection);
        QVERIFY(handler.openCollectionFile());
        QSignalSpy errors(&handler, &QHelpCollectionHandler::error);
        QVERIFY(handler.registerDocumentation(qch));
        QCOMPARE(errors.size(), 0);
    }
    // Opens the collection anew after the handler is gone, so the pages and identifiers are found
    // through what was stored on disk.
    QHelpEngineCore engine(collection);
    QVERIFY(engine.setupData());
    QCOMPARE(engine.registeredDocumentations(), QStringList{QStringLiteral("org.example.a")});
    QVERIFY(engine.fileData(QUrl(QStringLiteral("qthelp://org.example.a/doc/index.html")))
            .contains("hi there"));
    QCOMPARE(engine.linksForIdentifier(QStringLiteral("Say::hi")).size(), 1);
    // Checked while the engine is still open, so a side file that exists only during use would be
    // noticed as well.
    QCOMPARE(folderChecksums(docs), before);
}

// The Qt documentation registers and serves its pages from copies that stay
// as they were.
void tst_HelpCollectionHandler::realDocumentation()
{
    const QFileInfoList files = QDir(QStringLiteral("/usr/share/qt5/doc"))
            .entryInfoList({QStringLiteral("*.qch")}, QDir::Files, QDir::Name);
    VORTANE_REQUIRE_TOOL(!files.isEmpty(), "qtbase5-doc");
    // Copies are used so that permissions can be changed, and they lie apart from the collection
    // for the sake of the checksums.
    const QString docs = m_dir->filePath(QStringLiteral("qt"));
    QVERIFY(QDir().mkpath(docs));
    QStringList copies;
    for (const QFileInfo &file : files) {
        copies << docs + QLatin1Char('/') + file.fileName();
        QVERIFY(QFile::copy(file.filePath(), copies.last()));
        // As installed: nobody may write them.
        QVERIFY(QFile::setPermissions(copies.last(), QFileDevice::ReadOwner));
    }
    const QHash<QString, QByteArray> before = folderChecksums(docs);

    const QString collection = path(QStringLiteral("qt.qhc"));
    QHelpEngineCore engine(collection);
    QVERIFY(engine.setupData());
    // Watches from after the setup on; neither the registrations nor the lookups may cause a
    // warning.
    QSignalSpy warnings(&engine, &QHelpEngineCore::warning);
    for (const QString &copy : qAsConst(copies))
        QVERIFY2(engine.registerDocumentation(copy), qPrintable(engine.error()));
    QCOMPARE(engine.registeredDocumentations().size(), copies.size());

    // Each file's first identifier leads to a page of its own.
    for (const QString &copy : qAsConst(copies)) {
        SqliteDatabase db;
        QVERIFY(db.open(copy, true));
        // Index entries without an identifier can't be looked up through linksForIdentifier(), so
        // they are passed over. A file that has none at all is skipped.
        SqliteStatement q(db, "SELECT Identifier FROM IndexTable WHERE Identifier<>'' LIMIT 1");
        if (!q.stepRow())
            continue;
        const QMultiMap<QString, QUrl> links = engine.linksForIdentifier(q.columnText(0));
        // The message names the file and the identifier, since one loop covers all installed help
        // files.
        QVERIFY2(!links.isEmpty(), qPrintable(copy + QLatin1String(": ") + q.columnText(0)));
        const QUrl found = engine.findFile(links.first());
        QVERIFY2(found.isValid(), qPrintable(links.first().toString()));
        QVERIFY(!engine.fileData(found).isEmpty());
    }
    QCOMPARE(warnings.size(), 0);
    QCOMPARE(folderChecksums(docs), before);
}

void tst_HelpCollectionHandler::hostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// In place of a help file to register, or of the collection: refused with a
// reason before SQLite opens them, which would wait on a FIFO and read a
// device without end; a file that grows is no database.
void tst_HelpCollectionHandler::hostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    // A growing file stays under the limit: it is read, and is no database.
    const bool growing = kind == TestLib::HostileFile::Growing;
    // A growing file starts at 8 << 20, which is 8388608 bytes. The other kinds get one byte more
    // than the limit, the smallest size that has to be refused.
    const auto size = [growing](qint64 limit) { return growing ? qint64(8 << 20) : limit + 1; };
    const QString qch = path(QStringLiteral("hostile.qch"));
    const QString hostileCollection = path(QStringLiteral("hostile.qhc"));
    TestLib::HostileFileMaker helpFile(kind, qch, size(QHelpDBReader::maxFileSize), 4096);
    TestLib::HostileFileMaker collectionFile(
                kind, hostileCollection, size(QHelpCollectionHandler::maxCollectionSize), 4096);
    // Both makers stay in scope until the test ends, so the files are there for both halves of it.
    QVERIFY(helpFile.ok() && collectionFile.ok());

    // The expected reason for the kinds refused before opening: a sparse file is a regular file
    // and fails on its size, the others fail on their type. Growing files are handled by the
    // callers.
    const auto expected = [kind](const QString &file, qint64 limit) {
        const QString native = QDir::toNativeSeparators(file);
        if (kind == TestLib::HostileFile::Sparse) {
            return QStringLiteral("Cannot read %1: it is larger than %2 bytes")
                    .arg(native, QString::number(limit));
        }
        return QStringLiteral("Cannot open %1 for reading: it is not a regular file").arg(native);
    };

    QHelpCollectionHandler handler(path(QStringLiteral("c.qhc")));
    QVERIFY(handler.openCollectionFile());
    QSignalSpy errors(&handler, &QHelpCollectionHandler::error);
    QVERIFY(!handler.registerDocumentation(qch));
    QCOMPARE(errors.size(), 1);
    // takeFirst() also empties the spy. A growing file gets the same message as plain text under a
    // help file's name.
    QCOMPARE(errors.takeFirst().first().toString(),
             growing ? QStringLiteral("Invalid documentation file '%1'.").arg(qch)
                     : expected(qch, QHelpDBReader::maxFileSize));
    QVERIFY(handler.registeredDocumentations().isEmpty());

    // A collection that is no database opens without tables: nothing goes in.
    QHelpCollectionHandler other(hostileCollection);
    QSignalSpy otherErrors(&other, &QHelpCollectionHandler::error);
    // True for the growing file alone. That is why the checks below differ: there the later writes
    // have to fail, while for the other kinds opening itself reports the one error.
    QCOMPARE(other.openCollectionFile(), growing);
    if (growing) {
        QVERIFY(!other.registerDocumentation(m_qch));
        QVERIFY(!other.setCustomValue(QStringLiteral("key"), QStringLiteral("value")));
    } else {
        QCOMPARE(otherErrors.size(), 1);
        QCOMPARE(otherErrors.first().first().toString(),
                 expected(hostileCollection, QHelpCollectionHandler::maxCollectionSize));
    }
}

// The virtual machine steps of every statement that ends while counting,
// on every connection opened meanwhile: a measure of work that does not
// depend on the machine's load.
static qint64 s_steps = 0;

// For a profile event SQLite passes the statement that has ended as the third argument, hence the
// cast; the first and last arguments aren't needed.
static int countSteps(unsigned, void *, void *statement, void *)
{
    s_steps += sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement),
                                   SQLITE_STMTSTATUS_VM_STEP, 0);
    return 0;
}

// Has the form of an extension's entry point, because sqlite3_auto_extension() calls it for each
// new connection. A result other than SQLITE_OK would make opening that connection fail.
static int traceConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, countSteps, nullptr);
    return SQLITE_OK;
}

// The steps a registration of a copy of the help file takes when the file
// defines that many filters, each with an attribute of its own; with the
// filters and attributes already in the collection when "again" is set.
static qint64 registrationSteps(const QString &qch, const QString &dir, int filters, bool again)
{
    // The number is part of the name because both sizes are measured in the same folder, and
    // QFile::copy() doesn't overwrite an existing file. A result of -1 stands for any failed step.
    const QString copy = dir + QStringLiteral("/filters-%1.qch").arg(filters);
    if (!QFile::copy(qch, copy))
        return -1;
    {
        SqliteDatabase db;
        // Yields the numbers 1 to filters as rows, so one statement inserts them all. Written for
        // 1000, it gives attribute1 to attribute1000 and filter1 to filter1000. The last insert
        // pairs them by number: substr('filter7', 7) is '7', which leads to 'attribute7'.
        const QByteArray rows = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r "
                                "WHERE x<" + QByteArray::number(filters) + ") ";
        if (!db.open(copy, false)
                || !db.exec("INSERT INTO FilterAttributeTable (Name) " + rows
                            + "SELECT 'attribute' || x FROM r")
                || !db.exec("INSERT INTO FilterNameTable (Name) " + rows
                            + "SELECT 'filter' || x FROM r")
                || !db.exec("INSERT INTO FilterTable (NameId, FilterAttributeId) "
                            "SELECT n.Id, a.Id FROM FilterNameTable n, FilterAttributeTable a "
                            "WHERE n.Name LIKE 'filter%' AND a.Name = 'attribute' "
                            "|| substr(n.Name, 7)")) {
            return -1;
        }
    }
    // Connections opened from here on are counted.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    // Created after the hook is in place; a connection opened earlier would not be traced.
    QHelpCollectionHandler handler(dir + QStringLiteral("/filters-%1.qhc").arg(filters));
    bool ready = handler.openCollectionFile();
    if (ready && again) {
        // Unregistering takes the namespace away again, without which the measured registration
        // would be refused as a duplicate.
        ready = handler.registerDocumentation(copy)
                && handler.unregisterDocumentation(QStringLiteral("org.example.a"));
    }
    // Leaves out the work of opening the collection and of the preparing round.
    s_steps = 0;
    const bool registered = ready && handler.registerDocumentation(copy);
    // Taken back before any return below, so that connections opened by later rows and tests are
    // not traced by accident.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    // The file's own filter comes on top of the added ones, so 1001 are expected for 1000. Looking
    // at filter7 shows that the pairing of filters and attributes survived too.
    if (!registered || handler.customFilters().size() != filters + 1
            || handler.filterAttributes(QStringLiteral("filter7"))
               != QStringList(QStringLiteral("attribute7"))) {
        return -1;
    }
    return s_steps;
}

void tst_HelpCollectionHandler::manyFiltersRegisterInLinearWork_data()
{
    QTest::addColumn<bool>("again");

    QTest::newRow("new-filters") << false;
    QTest::newRow("filters-known") << true;
}

// A help file comes from outside and may define any number of filters;
// their registration must not take time quadratic in their number.
void tst_HelpCollectionHandler::manyFiltersRegisterInLinearWork()
{
    QFETCH(bool, again);

    const qint64 small = registrationSteps(m_qch, m_dir->path(), 1000, again);
    const qint64 large = registrationSteps(m_qch, m_dir->path(), 4000, again);
    // Catches the -1 of a failed run, which would otherwise make the comparison below meaningless.
    QVERIFY(small > 0 && large > 0);
    // Four times the filters should take about four times the steps, while quadratic work would
    // take about sixteen times as many. The factor 6 leaves room for costs that grow slightly
    // faster than the count, such as deeper index trees.
    QVERIFY2(large < 6 * small, qPrintable(QStringLiteral("%1 steps for 1000 filters, %2 for 4000")
                                           .arg(small).arg(large)));
}

QTEST_GUILESS_MAIN(tst_HelpCollectionHandler)

#include "tst_helpcollectionhandler.moc"
