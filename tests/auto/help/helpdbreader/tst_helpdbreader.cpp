#include <auto/help/qchbuilder.h>
#include <help/qhelpdbreader.h>

#include <QTemporaryDir>
#include <QtTest>

#include <testlib/requiretool.h>

using Utils::SqliteDatabase;
using Utils::SqliteStatement;

class tst_HelpDBReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fileLookup_data();
    void fileLookup();
    void urlOfPath_data();
    void urlOfPath();
    void emptyTitle();
    void quotedValues_data();
    void quotedValues();
    void unpacking_data();
    void unpacking();
    void metaData_data();
    void metaData();
    void attributesCache();
    void closedReaderIsEmpty();

private:
    qint64 insert(const QByteArray &sql, const QStringList &values);
    qint64 indexId(const QString &keyword);

    QTemporaryDir m_dir;
    QString m_qch;
    SqliteDatabase m_db;
    qint64 m_indexFileId = 0;
};

static const char injection[] = "x' OR '1'='1";

qint64 tst_HelpDBReader::insert(const QByteArray &sql, const QStringList &values)
{
    SqliteStatement q(m_db, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindText(i, values.at(i));
    if (!q.stepDone())
        return -1;
    return m_db.lastInsertRowId();
}

qint64 tst_HelpDBReader::indexId(const QString &keyword)
{
    SqliteStatement q(m_db, "SELECT Id FROM IndexTable WHERE Name=?");
    q.bindText(0, keyword);
    return q.stepRow() ? q.columnInt64(0) : -1;
}

void tst_HelpDBReader::initTestCase()
{
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QVERIFY(m_dir.isValid());
    m_qch = QchBuilder::build(m_dir.path(), QStringLiteral("a"), QStringLiteral("org.example.a"));
    QVERIFY(!m_qch.isEmpty());
    QVERIFY(m_db.open(m_qch, false));

    SqliteStatement file(m_db, "SELECT FileId FROM FileNameTable WHERE Name='index.html'");
    QVERIFY(file.stepRow());
    m_indexFileId = file.columnInt64(0);
    const QString fileId = QString::number(m_indexFileId);

    // "dot.html" is stored with the prefix the generator may write.
    const qint64 dotData = insert("INSERT INTO FileDataTable (Data) "
                                  "SELECT Data FROM FileDataTable WHERE Id=?", {fileId});
    QVERIFY(dotData > 0);
    QVERIFY(insert("INSERT INTO FileNameTable (FolderId, Name, FileId, Title) "
                   "VALUES (1, './dot.html', ?, 'Dot')", {QString::number(dotData)}) > 0);
    QVERIFY(m_db.exec("UPDATE IndexTable SET Identifier='Page::none' WHERE Name='no title'"));

    // A keyword and an attribute with a quote, and an attribute only one keyword carries.
    const QString quoted = QStringLiteral("O'Brien");
    const qint64 quotedAttribute = insert("INSERT INTO FilterAttributeTable (Name) VALUES (?)",
                                          {quoted});
    const qint64 second = insert("INSERT INTO FilterAttributeTable (Name) VALUES ('second')", {});
    QVERIFY(quotedAttribute > 0 && second > 0);
    const qint64 quotedIndex = insert(
        "INSERT INTO IndexTable (Name, Identifier, NamespaceId, FileId, Anchor) "
        "VALUES (?, ?, 1, ?, 'ob')", {quoted, quoted, fileId});
    QVERIFY(quotedIndex > 0);
    QVERIFY(insert("INSERT INTO IndexFilterTable (FilterAttributeId, IndexId) VALUES (?, ?)",
                   {QString::number(quotedAttribute), QString::number(quotedIndex)}) >= 0);
    QVERIFY(insert("INSERT INTO FileFilterTable (FilterAttributeId, FileId) VALUES (?, ?)",
                   {QString::number(quotedAttribute), fileId}) >= 0);
    QVERIFY(insert("INSERT INTO IndexFilterTable (FilterAttributeId, IndexId) VALUES (?, ?)",
                   {QString::number(second),
                    QString::number(indexId(QStringLiteral("say \"hi\"")))}) >= 0);

    QVERIFY(m_db.exec("INSERT INTO MetaDataTable VALUES ('once', 'one')"));
    QVERIFY(m_db.exec("INSERT INTO MetaDataTable VALUES ('twice', 'one')"));
    QVERIFY(m_db.exec("INSERT INTO MetaDataTable VALUES ('twice', 'two')"));
}

void tst_HelpDBReader::fileLookup_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<bool>("exists");

    QTest::newRow("plain") << "index.html" << true << true;
    QTest::newRow("stored-with-dot") << "dot.html" << true << false;
    QTest::newRow("asked-with-dot") << "./dot.html" << true << true;
    QTest::newRow("missing") << "none.html" << false << false;
}

void tst_HelpDBReader::fileLookup()
{
    QFETCH(QString, path);
    QFETCH(bool, hasData);
    QFETCH(bool, exists);

    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    QCOMPARE(reader.fileData(QStringLiteral("doc"), path).contains("hi there"), hasData);
    QCOMPARE(reader.fileExists(QStringLiteral("doc"), path), exists);
    QVERIFY(!reader.fileExists(QStringLiteral("other"), path));
}

void tst_HelpDBReader::urlOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("anchor") << "a.html#x" << "qthelp://org.example.a/doc/a.html#x";
    QTest::newRow("no-anchor") << "a.html" << "qthelp://org.example.a/doc/a.html";
    QTest::newRow("second-sign") << "a.html#x#y" << "qthelp://org.example.a/doc/a.html#x%23y";
    QTest::newRow("percent-literal") << "a%20b.html" << "qthelp://org.example.a/doc/a%2520b.html";
}

void tst_HelpDBReader::urlOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, url);

    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QUrl result = reader.urlOfPath(path);
    QCOMPARE(result.toString(QUrl::FullyEncoded), url);
    QCOMPARE(result.hasFragment(), path.contains(QLatin1Char('#')));
}

void tst_HelpDBReader::emptyTitle()
{
    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QUrl page(QStringLiteral("qthelp://org.example.a/doc/page.html"));
    const QStringList filters[] = {{}, {QStringLiteral("example")}};
    for (const QStringList &filter : filters) {
        QMultiMap<QString, QUrl> byKeyword;
        reader.linksForKeyword(QStringLiteral("no title"), filter, byKeyword);
        QCOMPARE(byKeyword.keys(), QStringList{QStringLiteral("no title : page.html")});
        QCOMPARE(byKeyword.first(), page);

        QMultiMap<QString, QUrl> byId;
        reader.linksForIdentifier(QStringLiteral("Page::none"), filter, byId);
        QCOMPARE(byId.keys(), QStringList{QString()});
        QCOMPARE(byId.first(), page);
    }
}

void tst_HelpDBReader::quotedValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stored");

    QTest::newRow("quote") << "O'Brien" << true;
    QTest::newRow("injection") << injection << false;
}

void tst_HelpDBReader::quotedValues()
{
    QFETCH(QString, value);
    QFETCH(bool, stored);

    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    const int expected = stored ? 1 : 0;
    const QStringList lists[] = {{}, {value}, {value, value}};
    for (const QStringList &attributes : lists) {
        QMultiMap<QString, QUrl> links;
        reader.linksForKeyword(value, attributes, links);
        reader.linksForIdentifier(value, attributes, links);
        QCOMPARE(links.size(), 2 * expected);
    }
    const QStringList asAttribute = {value};
    QCOMPARE(reader.indicesForFilter(asAttribute),
             stored ? QStringList{value} : QStringList());
    QCOMPARE(reader.indexIds(asAttribute).size(), expected);
    QCOMPARE(reader.fileExists(QStringLiteral("doc"), QStringLiteral("index.html"), asAttribute),
             stored);
    QVERIFY(!reader.fileExists(QStringLiteral("doc"), value));
    QVERIFY(reader.contentsForFilter(asAttribute).isEmpty());
    QCOMPARE(reader.filterAttributes(value), QStringList());
    QVERIFY(!reader.metaData(value).isValid());
}

void tst_HelpDBReader::unpacking_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("unpacked");

    const QByteArray text = QByteArray(5000, 'x') + "end";
    QByteArray shortHeader = qCompress(text);
    shortHeader[0] = shortHeader[1] = shortHeader[2] = 0;
    shortHeader[3] = 1;
    QByteArray longHeader = qCompress(text);
    longHeader[1] = 1;
    QByteArray hugeHeader = qCompress(text);
    hugeHeader[0] = 0x7f;

    QTest::newRow("whole") << qCompress(text) << text;
    QTest::newRow("short-header") << shortHeader << text;
    QTest::newRow("long-header") << longHeader << text;
    QTest::newRow("huge-header") << hugeHeader << text;
    QTest::newRow("not-zlib") << QByteArray("\0\0\0\x10garbage-bytes", 17) << QByteArray();
    QTest::newRow("header-only") << QByteArray("\0\0\0\x10", 4) << QByteArray();
}

void tst_HelpDBReader::unpacking()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, unpacked);

    const QString copy = m_dir.filePath(QStringLiteral("unpack.qch"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_qch, copy));
    {
        SqliteDatabase db;
        QVERIFY(db.open(copy, false));
        SqliteStatement q(db, "UPDATE FileDataTable SET Data=? WHERE Id=?");
        q.bindBlob(0, data);
        q.bindInt(1, int(m_indexFileId));
        QVERIFY(q.stepDone());
    }
    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QByteArray result = reader.fileData(QStringLiteral("doc"), QStringLiteral("index.html"));
    QCOMPARE(result.size(), unpacked.size());
    QCOMPARE(result, unpacked);
}

void tst_HelpDBReader::metaData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("once") << "once" << QVariant(QStringLiteral("one"));
    QTest::newRow("twice") << "twice" << QVariant();
    QTest::newRow("missing") << "missing" << QVariant();
}

void tst_HelpDBReader::metaData()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);

    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QVariant result = reader.metaData(name);
    QCOMPARE(result.isValid(), value.isValid());
    QCOMPARE(result, value);
}

void tst_HelpDBReader::attributesCache()
{
    QHelpDBReader reader(m_qch, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QString its = QStringLiteral("it's");
    const QString hi = QStringLiteral("say \"hi\"");
    const QStringList both = {QStringLiteral("example"), QStringLiteral("second")};
    const auto linkCount = [&](const QString &keyword, const QStringList &attributes) {
        QMultiMap<QString, QUrl> links;
        reader.linksForKeyword(keyword, attributes, links);
        return links.size();
    };

    // The filtered join admits only the keyword that carries both attributes.
    QCOMPARE(reader.indicesForFilter(both), QStringList{hi});
    QCOMPARE(reader.indexIds(both), QSet<int>{int(indexId(hi))});
    QCOMPARE(linkCount(its, both), 0);
    QCOMPARE(reader.contentsForFilter({}).size(), 1);
    QCOMPARE(reader.contentsForFilter({QStringLiteral("example")}).size(), 1);
    QVERIFY(reader.contentsForFilter(both).isEmpty());

    // With a cache the ids decide, not the attributes.
    const QSet<int> itsIds = {int(indexId(its))};
    QVERIFY(reader.createAttributesCache(both, itsIds));
    QCOMPARE(linkCount(its, both), 1);
    QCOMPARE(linkCount(hi, both), 0);

    // The same set again keeps the first ids.
    QVERIFY(reader.createAttributesCache(both, {int(indexId(hi))}));
    QCOMPARE(linkCount(its, both), 1);
    QCOMPARE(linkCount(hi, both), 0);

    // A set that is not a superset replaces them.
    const QStringList other = {QStringLiteral("example"), QStringLiteral("O'Brien")};
    QVERIFY(reader.createAttributesCache(other, {int(indexId(hi))}));
    QCOMPARE(linkCount(its, both), 0);
    QCOMPARE(linkCount(hi, both), 1);

    // One attribute switches back to the filtered statement.
    QVERIFY(reader.createAttributesCache({QStringLiteral("second")}, itsIds));
    QCOMPARE(linkCount(its, both), 0);
    QCOMPARE(linkCount(hi, both), 1);
    QCOMPARE(linkCount(its, {QStringLiteral("example")}), 1);

    // ...and forgets the set, so the earlier filter again brings its own ids.
    QVERIFY(reader.createAttributesCache(other, itsIds));
    QCOMPARE(linkCount(its, both), 1);
}

void tst_HelpDBReader::closedReaderIsEmpty()
{
    QHelpDBReader missing(m_dir.filePath(QStringLiteral("missing.qch")), QStringLiteral("m"));
    QVERIFY(!missing.init());
    QVERIFY(missing.errorMessage().isEmpty());

    QHelpDBReader notOpened(m_qch, QStringLiteral("test"));
    for (QHelpDBReader *reader : {&missing, &notOpened}) {
        const QStringList attributes = {QStringLiteral("example")};
        QMultiMap<QString, QUrl> links;
        reader->linksForKeyword(QStringLiteral("it's"), {}, links);
        reader->linksForIdentifier(QStringLiteral("Say::hi"), attributes, links);
        QVERIFY(links.isEmpty());
        QVERIFY(reader->namespaceName().isEmpty());
        QVERIFY(reader->virtualFolder().isEmpty());
        QVERIFY(reader->customFilters().isEmpty());
        QVERIFY(reader->filterAttributes().isEmpty());
        QVERIFY(reader->indicesForFilter({}).isEmpty());
        QVERIFY(reader->indexIds(attributes).isEmpty());
        QVERIFY(reader->contentsForFilter({}).isEmpty());
        QVERIFY(reader->urlOfPath(QStringLiteral("index.html")).isEmpty());
        QVERIFY(reader->fileData(QStringLiteral("doc"), QStringLiteral("index.html")).isEmpty());
        QVERIFY(!reader->fileExists(QStringLiteral("doc"), QStringLiteral("index.html")));
        QVERIFY(!reader->metaData(QStringLiteral("once")).isValid());
    }
}

QTEST_GUILESS_MAIN(tst_HelpDBReader)

#include "tst_helpdbreader.moc"
