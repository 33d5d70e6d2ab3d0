/*
 * Tests the help engine without its models: registering help files, set-up and its signals,
 * lookups by URL and identifier, filters and custom values. Before each test, init() builds one
 * help file in a new temporary folder, but leaves it to the test to register it, through an engine
 * or with QchBuilder. Many tests rely on the set-up being put off until a query needs it, so the
 * order of registering, querying and reading error() matters in them. Tests of what a collection
 * stores close one engine and open a second on the same file.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpenginecore.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

class tst_HelpEngineCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void collectionErrors_data();
    void collectionErrors();
    void querySetsUpAgainAfterRegistering();
    void helpUrls_data();
    void helpUrls();
    void relativeFileResolvesAgainstCollection();
    void changedFileLeftOut();
    void brokenFileHeldByNoSetup();
    void currentFilterFromCollection_data();
    void currentFilterFromCollection();
    void currentFilterBeforeSetup_data();
    void currentFilterBeforeSetup();
    void customValues();
    void filterReplacesAttributes();
    void connectionNames();

private:
    // One folder below the help file, so that a path relative to the collection differs from one
    // relative to the temporary folder.
    QString collection() const { return m_dir->filePath(QStringLiteral("sub/collection.qhc")); }

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_qch;
};

void tst_HelpEngineCore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
}

void tst_HelpEngineCore::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The tests expect a collection file in a folder that does not exist to fail to open, so "sub"
    // has to be there first.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sub"))));
    m_qch = QchBuilder::build(m_dir->path(), QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!m_qch.isEmpty());
}

// Qt Test asks for the rows before it calls init(), so the folder is not known here. The texts
// carry %dir% and %collection%, which collectionErrors() replaces.
void tst_HelpEngineCore::collectionErrors_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<QString>("error");

    QTest::newRow("before-setup") << "register" << false
        << "The collection file '%collection%' is not set up yet.";
    QTest::newRow("twice") << "register-twice" << true << "Namespace org.example.a already exists.";
    QTest::newRow("missing-file") << "register-missing" << true
        << "Cannot open documentation file %dir%/missing.qch.";
    QTest::newRow("not-a-help-file") << "register-text" << true
        << "Invalid documentation file '%dir%/text.qch'.";
    QTest::newRow("unknown-namespace") << "unregister" << true
        << "The namespace org.example.none was not registered.";
    QTest::newRow("unknown-filter") << "remove-filter" << true << "Unknown filter 'Nope'.";
}

void tst_HelpEngineCore::collectionErrors()
{
    QFETCH(QString, action);
    QFETCH(bool, setUp);
    QFETCH(QString, error);

    QHelpEngineCore engine(collection());
    if (setUp)
        QVERIFY(engine.setupData());

    // Starts as true, so a row whose action matches no branch below fails at the check of ok.
    bool ok = true;
    if (action == "register") {
        ok = engine.registerDocumentation(m_qch);
    } else if (action == "register-twice") {
        // The first registration has to work, or the second would not fail because of the
        // duplicate.
        QVERIFY(engine.registerDocumentation(m_qch));
        ok = engine.registerDocumentation(m_qch);
    } else if (action == "register-missing") {
        ok = engine.registerDocumentation(m_dir->filePath(QStringLiteral("missing.qch")));
    } else if (action == "register-text") {
        // The file exists and can be read but is no database, which gives another error than a
        // file that is not there.
        const QString text = m_dir->filePath(QStringLiteral("text.qch"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database\n");
        file.close();
        ok = engine.registerDocumentation(text);
    } else if (action == "unregister") {
        ok = engine.unregisterDocumentation(QStringLiteral("org.example.none"));
    } else if (action == "remove-filter") {
        ok = engine.removeCustomFilter(QStringLiteral("Nope"));
    }
    QVERIFY(!ok);
    error.replace(QLatin1String("%collection%"), collection());
    error.replace(QLatin1String("%dir%"), m_dir->path());
    // Has to be compared before any query, as the next one clears the text.
    QCOMPARE(engine.error(), error);
    // The next query sets up again, which clears the error.
    QCOMPARE(engine.registeredDocumentations(),
             action == "register-twice" ? QStringList("org.example.a") : QStringList());
    QCOMPARE(engine.error(), QString());
}

void tst_HelpEngineCore::querySetsUpAgainAfterRegistering()
{
    QStringList events; // outlives the engine, which signals once more when destroyed
    QHelpEngineCore engine(collection());
    QVERIFY(engine.setupData());
    connect(&engine, &QHelpEngineCore::setupStarted, [&] { events << "started"; });
    connect(&engine, &QHelpEngineCore::readersAboutToBeInvalidated, [&] { events << "invalidated"; });
    connect(&engine, &QHelpEngineCore::setupFinished, [&] { events << "finished"; });

    QVERIFY(engine.registerDocumentation(m_qch));
    // Registering alone signals nothing; the set-up waits for the next query.
    QCOMPARE(events, QStringList());
    QCOMPARE(engine.registeredDocumentations(), QStringList("org.example.a"));
    // A single query runs one whole set-up, and readers are announced as invalid between its start
    // and its end.
    QCOMPARE(events, (QStringList{"started", "invalidated", "finished"}));
    QCOMPARE(engine.linksForIdentifier(QStringLiteral("Say::hi")).size(), 1);
}

void tst_HelpEngineCore::helpUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("own-namespace") << "qthelp://org.example.a/doc/index.html"
        << "qthelp://org.example.a/doc/index.html" << QByteArray("hi there");
    // The namespace in the URL is not registered, but a registered one has the same virtual folder
    // "doc" and the page, so the URL found names org.example.a instead.
    QTest::newRow("same-folder-other-namespace") << "qthelp://org.example.gone/doc/page.html"
        << "qthelp://org.example.a/doc/page.html" << QByteArray("plain page");
    QTest::newRow("missing-page") << "qthelp://org.example.a/doc/none.html" << "" << QByteArray();
    // The path has no virtual folder: "index.html" stands where "doc" is expected, so nothing is
    // found although the page exists.
    QTest::newRow("three-slashes") << "qthelp://org.example.a/index.html" << "" << QByteArray();
    // Differs from the first row only in its scheme, which is enough to find nothing.
    QTest::newRow("file-scheme") << "file://org.example.a/doc/index.html" << "" << QByteArray();
}

void tst_HelpEngineCore::helpUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, found);
    QFETCH(QByteArray, content);

    QHelpEngineCore engine(collection());
    QVERIFY(engine.setupData());
    QVERIFY(engine.registerDocumentation(m_qch));

    // An empty text in the row makes an empty QUrl, which is what findFile() gives for a page it
    // does not find.
    QCOMPARE(engine.findFile(QUrl(url)), QUrl(found));
    const QByteArray data = engine.fileData(QUrl(url));
    // A page is searched for a piece of its text, as the markup around it is not part of the row.
    // Every array contains an empty one, so a missing page needs the exact comparison.
    if (content.isEmpty())
        QCOMPARE(data, QByteArray());
    else
        QVERIFY2(data.contains(content), data.constData());
}

void tst_HelpEngineCore::relativeFileResolvesAgainstCollection()
{
    {
        // This engine is gone before the next one opens, which therefore has to take the path from
        // the collection file.
        QHelpEngineCore engine(collection());
        QVERIFY(engine.setupData());
        QVERIFY(engine.registerDocumentation(m_qch));
    }
    // Another working folder must not change where the stored relative path points.
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir->filePath(QStringLiteral("sub")));
    QHelpEngineCore engine(collection());
    const QString fileName = engine.documentationFileName(QStringLiteral("org.example.a"));
    // Put back before the comparison: a failing QCOMPARE leaves the function at once, and later
    // tests would run in a folder that is about to be deleted.
    QDir::setCurrent(oldCurrent);
    QCOMPARE(fileName, m_qch);
}

// A registered file whose index became a view without end is left out at
// the set-up, before any of its queries runs.
void tst_HelpEngineCore::changedFileLeftOut()
{
    QVERIFY(QchBuilder::registerFiles(collection(), {m_qch}));
    {
        // The block ends the test's own use of the database before the engine opens the file.
        Utils::SqliteDatabase db;
        QVERIFY(db.open(m_qch, false));
        // The view counts x = 1, 2, 3 and so on without a limit, and each row has the identifier
        // "Say::hi". A lookup of that identifier that read the view to its end would never return.
        QVERIFY(db.exec("DROP TABLE IndexTable; CREATE VIEW IndexTable AS WITH RECURSIVE "
                        "r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) SELECT x AS Id, "
                        "'k' AS Name, 'Say::hi' AS Identifier, 1 AS NamespaceId, "
                        "1 AS FileId, '' AS Anchor FROM r"));
    }

    QHelpEngineCore engine(collection());
    QSignalSpy warnings(&engine, &QHelpEngineCore::warning);
    QVERIFY(engine.setupData());
    const QString fileName = engine.documentationFileName(QStringLiteral("org.example.a"));
    // The file stays registered under its name; only its content is left out.
    QCOMPARE(fileName, m_qch);
    // One set-up gives one warning, and asking for the file name causes no further set-up.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().first().toString(),
             QStringLiteral("Cannot open documentation file %1: Cannot open database '%1': "
                            "'IndexTable' is not a plain table.").arg(fileName));
    // Has to return with nothing instead of running into the endless view.
    QVERIFY(engine.linksForIdentifier(QStringLiteral("Say::hi")).isEmpty());
    // These static functions get the path rather than an engine, so they have to refuse the file
    // on their own.
    QVERIFY(QHelpEngineCore::namespaceName(m_qch).isEmpty());
    QVERIFY(!QHelpEngineCore::metaData(m_qch, QStringLiteral("CreationDate")).isValid());
}

// Counts the entries in /proc/self/fd, one for each open handle of this process. The handle used
// to list the folder may be among them, so only the difference between two counts means anything.
// QDir::System is needed because handles of sockets and pipes are links without a real target,
// which QDir otherwise leaves out.
static int openFileCount()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System
                                                            | QDir::NoDotAndDotDot).size();
}

// Each set-up opens the registered files anew; one it refuses must not stay
// open behind it, or set-ups in a session run out of file handles.
void tst_HelpEngineCore::brokenFileHeldByNoSetup()
{
    if (!QDir(QStringLiteral("/proc/self/fd")).exists())
        QSKIP("needs /proc/self/fd");
    QVERIFY(QchBuilder::registerFiles(collection(), {m_qch}));
    {
        Utils::SqliteDatabase db;
        QVERIFY(db.open(m_qch, false));
        // The file is still a valid database, so it can be opened before the set-up finds that it
        // is no usable help file.
        QVERIFY(db.exec("DROP TABLE MetaDataTable"));
    }
    QHelpEngineCore engine(collection());
    QSignalSpy warnings(&engine, &QHelpEngineCore::warning);
    QVERIFY(engine.setupData());
    // Taken after the first set-up, so handles the engine rightly keeps are part of the count.
    // With one handle left behind each time, the 20 set-ups below would add 20.
    const int before = openFileCount();
    for (int i = 0; i < 20; ++i)
        QVERIFY(engine.setupData());
    // 1 warning from the first set-up and 20 from the loop, so the file was really tried again
    // each time.
    QCOMPARE(warnings.size(), 21);
    QCOMPARE(openFileCount(), before);
}

void tst_HelpEngineCore::currentFilterFromCollection_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("current");

    QTest::newRow("known") << "Example 1.0" << "Example 1.0";
    // A stored name that is not among the filters gives an empty current filter instead of the
    // unknown name.
    QTest::newRow("no-longer-a-filter") << "Gone" << "";
}

void tst_HelpEngineCore::currentFilterFromCollection()
{
    QFETCH(QString, stored);
    QFETCH(QString, current);
    {
        QHelpEngineCore engine(collection());
        QVERIFY(engine.setupData());
        QVERIFY(engine.registerDocumentation(m_qch));
        // Writes the value under the key from which the second engine takes its filter.
        QVERIFY(engine.setCustomValue(QStringLiteral("CurrentFilter"), stored));
    }
    QHelpEngineCore engine(collection());
    // No setupData() before it: the query sets the engine up and so reads the stored filter.
    QCOMPARE(engine.currentFilter(), current);

    // Without saving, a new current filter stays in this engine.
    QSignalSpy changed(&engine, &QHelpEngineCore::currentFilterChanged);
    engine.setAutoSaveFilter(false);
    engine.setCurrentFilter(QStringLiteral("Unfiltered"));
    // The same name again is no change, so the count stays at 1.
    engine.setCurrentFilter(QStringLiteral("Unfiltered"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(engine.customValue(QStringLiteral("CurrentFilter")).toString(), stored);
}

void tst_HelpEngineCore::currentFilterBeforeSetup_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QStringList>("eventsWhenSet"); // of the engine's set-up
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("error");

    // Only remembered: the set-up to come is the one for it.
    QTest::newRow("collection-opens") << "sub/collection.qhc" << QStringList() << 1 << "";
    // With a collection that cannot be opened, naming a filter already runs a set-up. It fails, so
    // the name is not taken and no change is signalled.
    QTest::newRow("cannot-open") << "no/such/folder/c.qhc"
        << QStringList{"started", "invalidated", "finished"} << 0
        << "Cannot open collection file: %dir%/no/such/folder/c.qhc";
}

// With auto-save off, as the help manager and the help plugin name their
// filter before the first set-up.
void tst_HelpEngineCore::currentFilterBeforeSetup()
{
    QFETCH(QString, collection);
    QFETCH(QStringList, eventsWhenSet);
    QFETCH(int, changes);
    QFETCH(QString, error);

    QStringList events; // outlives the engine, which signals once more when destroyed
    QHelpEngineCore engine(m_dir->filePath(collection));
    // Comes before the filter is named, so that the name is not meant for the collection file.
    engine.setAutoSaveFilter(false);
    connect(&engine, &QHelpEngineCore::setupStarted, [&] { events << "started"; });
    connect(&engine, &QHelpEngineCore::readersAboutToBeInvalidated, [&] { events << "invalidated"; });
    connect(&engine, &QHelpEngineCore::setupFinished, [&] { events << "finished"; });
    QSignalSpy changed(&engine, &QHelpEngineCore::currentFilterChanged);

    engine.setCurrentFilter(QStringLiteral("Unfiltered"));
    QCOMPARE(events, eventsWhenSet);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(engine.error(), QString(error).replace(QLatin1String("%dir%"), m_dir->path()));

    // Drops what naming the filter has signalled, so the next comparison sees this one set-up
    // only.
    events.clear();
    // One change stands for the row whose collection opens, none for the row whose collection does
    // not.
    QCOMPARE(engine.setupData(), changes == 1);
    // A failing set-up sends the same three signals as a working one.
    QCOMPARE(events, (QStringList{"started", "invalidated", "finished"}));
    QCOMPARE(engine.currentFilter(), changes == 1 ? QStringLiteral("Unfiltered") : QString());
    // The set-up takes over the remembered filter without signalling the change a second time.
    QCOMPARE(changed.count(), changes);
}

void tst_HelpEngineCore::customValues()
{
    QHelpEngineCore engine(collection());
    // Before a working set-up there is nothing, not even the default.
    engine.setCollectionFile(m_dir->filePath(QStringLiteral("no/such/folder/c.qhc")));
    QCOMPARE(engine.customValue(QStringLiteral("Key"), 5), QVariant());

    // The same engine can be moved to another collection file, and works after a new set-up.
    engine.setCollectionFile(collection());
    QVERIFY(engine.setupData());
    QCOMPARE(engine.customValue(QStringLiteral("Key"), 5), QVariant(5));
    QVERIFY(engine.setCustomValue(QStringLiteral("Key"), 1));
    // The number 1 is read back as the bytes "1", not as an int; toInt() turns them into a number
    // again.
    QCOMPARE(engine.customValue(QStringLiteral("Key")), QVariant(QByteArray("1")));
    QCOMPARE(engine.customValue(QStringLiteral("Key")).toInt(), 1);
    QVERIFY(engine.setCustomValue(QStringLiteral("Key"), QString()));
    // A stored empty value still counts as present, so the default 5 is not used.
    QCOMPARE(engine.customValue(QStringLiteral("Key"), 5), QVariant(QByteArray()));
}

void tst_HelpEngineCore::filterReplacesAttributes()
{
    QHelpEngineCore engine(collection());
    QVERIFY(engine.setupData());
    QVERIFY(engine.registerDocumentation(m_qch));
    QCOMPARE(engine.filterAttributes(QStringLiteral("Example 1.0")), QStringList("example"));

    // The quote in "it's" would end an SQL text early if the attribute were pasted into a
    // statement.
    QVERIFY(engine.addCustomFilter(QStringLiteral("Mine"), {"it's", "example"}));
    // Adding a filter under a name in use replaces its attributes: only "new" is left, not a mix
    // of three.
    QVERIFY(engine.addCustomFilter(QStringLiteral("Mine"), {"new"}));
    QCOMPARE(engine.filterAttributes(QStringLiteral("Mine")), QStringList("new"));

    // Filters a help file brought stay after it is gone.
    QVERIFY(engine.unregisterDocumentation(QStringLiteral("org.example.a")));
    QVERIFY(engine.removeCustomFilter(QStringLiteral("Mine")));
    QCOMPARE(engine.customFilters(), QStringList("Example 1.0"));
}

void tst_HelpEngineCore::connectionNames()
{
    // Only its address is used, as the part of the name that tells one object from another.
    const int marker = 0;
    const QString first = QHelpEngineCore::uniquifyConnectionName(QStringLiteral("%2 name"), &marker);
    // arg() replaces the lowest place marker, here %1, and leaves the "%2" of the name alone. The
    // name under test has to keep it too, and the counter for it has to start at 1.
    QCOMPARE(first, QStringLiteral("%2 name-%1-1").arg(quintptr(&marker)));
    QString last;
    // The counter has 16 bits: these calls draw the numbers 2 to 65535, and 65536 then wraps round
    // to 0.
    for (int i = 2; i <= 65536; ++i)
        last = QHelpEngineCore::uniquifyConnectionName(QStringLiteral("%2 name"), &marker);
    QVERIFY2(last.endsWith(QLatin1String("-0")), qPrintable(last));
}

QTEST_GUILESS_MAIN(tst_HelpEngineCore)

#include "tst_helpenginecore.moc"
