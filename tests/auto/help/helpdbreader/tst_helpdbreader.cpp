/*
 * Checks what QHelpDBReader returns for lookups, and how it treats damaged data, streams that
 * unpack to too much, and files it must not open. initTestCase() builds one help file and adds
 * rows to it through m_db; the expected counts in the tests rest on those rows. Tests that need
 * other contents change a copy, made by changedCopy() or copyWithIndexData(), so the shared file
 * stays as it was set up. Each test makes its own readers, and these answer queries only after
 * init() has succeeded.
 */
#include <auto/help/qchbuilder.h>
#include <help/qhelpdbreader.h>

#include <QTemporaryDir>
#include <QtTest>

#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <limits>

#include <sys/resource.h>
#include <zlib.h>

using Utils::SqliteDatabase;
using Utils::SqliteStatement;

class tst_HelpDBReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fileLookup_data();
    void fileLookup();
    // Has to stay ahead of unpacking(). Qt Test runs the slots in the order of declaration, and
    // the peak memory of a process never falls, so large buffers used earlier would hide the
    // growth measured here.
    void bombUnpacksInBoundedMemory();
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
    void refusedFiles_data();
    void refusedFiles();
    void hostileFiles_data();
    void hostileFiles();
    void cutQueryGivesNothing();
    void manyAttributes();
    void realDocumentation_data();
    void realDocumentation();

private:
    QString changedCopy(const QString &name, const QByteArray &sql);
    QString copyWithIndexData(const QByteArray &data);
    // Returns the new row's id, or -1 if the statement failed.
    qint64 insert(const QByteArray &sql, const QStringList &values);
    qint64 indexId(const QString &keyword);

    QTemporaryDir m_dir;
    QString m_qch;
    SqliteDatabase m_db;
    // Row of FileDataTable that holds the text of index.html; copyWithIndexData() overwrites that
    // row in its copies.
    qint64 m_indexFileId = 0;
};

// Pasted between single quotes in a query, this would read Name='x' OR '1'='1' and match every
// row. Bound as a value it is an ordinary string that matches nothing.
static const char injection[] = "x' OR '1'='1";

qint64 tst_HelpDBReader::insert(const QByteArray &sql, const QStringList &values)
{
    // Ids are bound as text too. SQLite's column affinity turns "7" into the number 7 when an
    // integer column stores it or is compared with it.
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
    // -1 stands for a keyword that is not in the table.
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
    // The data row was copied first, so dot.html has a file id of its own but the same text as
    // index.html.
    QVERIFY(insert("INSERT INTO FileNameTable (FolderId, Name, FileId, Title) "
                   "VALUES (1, './dot.html', ?, 'Dot')", {QString::number(dotData)}) > 0);
    // With an identifier, the untitled page can be reached both by keyword and by identifier,
    // which emptyTitle() compares.
    QVERIFY(m_db.exec("UPDATE IndexTable SET Identifier='Page::none' WHERE Name='no title'"));

    // A keyword and an attribute with a quote, and an attribute only one keyword carries.
    const QString quoted = QStringLiteral("O'Brien");
    const qint64 quotedAttribute = insert("INSERT INTO FilterAttributeTable (Name) VALUES (?)",
                                          {quoted});
    const qint64 second = insert("INSERT INTO FilterAttributeTable (Name) VALUES ('second')", {});
    QVERIFY(quotedAttribute > 0 && second > 0);
    // The same quoted text serves as keyword, identifier and attribute, so quotedValues() can pass
    // one value to every kind of lookup.
    const qint64 quotedIndex = insert(
        "INSERT INTO IndexTable (Name, Identifier, NamespaceId, FileId, Anchor) "
        "VALUES (?, ?, 1, ?, 'ob')", {quoted, quoted, fileId});
    QVERIFY(quotedIndex > 0);
    QVERIFY(insert("INSERT INTO IndexFilterTable (FilterAttributeId, IndexId) VALUES (?, ?)",
                   {QString::number(quotedAttribute), QString::number(quotedIndex)}) >= 0);
    // index.html gets the quoted attribute as well, so that fileExists() with that filter has a
    // match.
    QVERIFY(insert("INSERT INTO FileFilterTable (FilterAttributeId, FileId) VALUES (?, ?)",
                   {QString::number(quotedAttribute), fileId}) >= 0);
    // This keyword already has "example". With "second" added it is the only one that carries
    // both, which attributesCache() and manyAttributes() rely on.
    QVERIFY(insert("INSERT INTO IndexFilterTable (FilterAttributeId, IndexId) VALUES (?, ?)",
                   {QString::number(second),
                    QString::number(indexId(QStringLiteral("say \"hi\"")))}) >= 0);

    // One name with a single value and one with two values, for metaData() below.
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
    // The two calls differ here: fileData() also finds a name stored with "./", while fileExists()
    // wants the name exactly as stored.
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
    // The folder is part of the lookup, so a stored path under another folder does not exist.
    QVERIFY(!reader.fileExists(QStringLiteral("other"), path));
}

void tst_HelpDBReader::urlOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("anchor") << "a.html#x" << "qthelp://org.example.a/doc/a.html#x";
    QTest::newRow("no-anchor") << "a.html" << "qthelp://org.example.a/doc/a.html";
    // Only the first sign starts the anchor. The second belongs to the anchor's text and is
    // encoded as %23.
    QTest::newRow("second-sign") << "a.html#x#y" << "qthelp://org.example.a/doc/a.html#x%23y";
    // The path is taken as literal text and not as an encoded URL, so its percent sign becomes %25
    // and "%20" turns into "%2520".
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
    // Each lookup runs without a filter and with one, as both must give the same links.
    const QStringList filters[] = {{}, {QStringLiteral("example")}};
    for (const QStringList &filter : filters) {
        QMultiMap<QString, QUrl> byKeyword;
        reader.linksForKeyword(QStringLiteral("no title"), filter, byKeyword);
        // A page without a title is listed as the keyword, " : " and the file name. keys() repeats
        // a key for each of its values, so a list of one also proves that there is just one link.
        QCOMPARE(byKeyword.keys(), QStringList{QStringLiteral("no title : page.html")});
        QCOMPARE(byKeyword.first(), page);

        QMultiMap<QString, QUrl> byId;
        reader.linksForIdentifier(QStringLiteral("Page::none"), filter, byId);
        // The lookup by identifier uses the bare title as the key, which is empty here.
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
    // No filter, one attribute, and the same attribute twice; the repetition must not change the
    // result.
    const QStringList lists[] = {{}, {value}, {value, value}};
    for (const QStringList &attributes : lists) {
        QMultiMap<QString, QUrl> links;
        reader.linksForKeyword(value, attributes, links);
        reader.linksForIdentifier(value, attributes, links);
        // Both lookups add to the same map. For "O'Brien" that is one link by keyword and one by
        // identifier, 2 * 1; for the other value it is 2 * 0.
        QCOMPARE(links.size(), 2 * expected);
    }
    const QStringList asAttribute = {value};
    QCOMPARE(reader.indicesForFilter(asAttribute),
             stored ? QStringList{value} : QStringList());
    QCOMPARE(reader.indexIds(asAttribute).size(), expected);
    QCOMPARE(reader.fileExists(QStringLiteral("doc"), QStringLiteral("index.html"), asAttribute),
             stored);
    QVERIFY(!reader.fileExists(QStringLiteral("doc"), value));
    // The attribute exists but is tied to no contents blob, so the result is empty for both rows.
    QVERIFY(reader.contentsForFilter(asAttribute).isEmpty());
    // Here the value is taken as the name of a filter, and there is no filter of that name.
    QCOMPARE(reader.filterAttributes(value), QStringList());
    QVERIFY(!reader.metaData(value).isValid());
}

// Qt's compressed format with a header that claims the size given.
static QByteArray packed(const QByteArray &text, quint32 claimed)
{
    QByteArray data = qCompress(text);
    // qCompress() puts the unpacked size in four big-endian bytes ahead of the zlib stream. Only
    // these change, so the stream itself still unpacks to the text.
    qToBigEndian(claimed, data.data());
    return data;
}

// Bytes that barely compress, so that a stream can be made as long as needed.
static QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : bytes) {
        // The unsigned product wraps at 32 bits, which is well defined, and the fixed start value
        // gives the same bytes on each run. The top byte is used because the low bits of such a
        // generator repeat after a short period.
        state = state * 1103515245 + 12345;
        byte = char(state >> 24);
    }
    return bytes;
}

void tst_HelpDBReader::unpacking_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("unpacked");
    QTest::addColumn<QString>("refusal");

    const QByteArray text = QByteArray(5000, 'x') + "end";
    QByteArray shortHeader = qCompress(text);
    // The header now claims 1 byte for a text of 5003.
    shortHeader[0] = shortHeader[1] = shortHeader[2] = 0;
    shortHeader[3] = 1;
    QByteArray longHeader = qCompress(text);
    // 5003 is 0x138b, so with this byte set the header claims 0x1138b, or 70539.
    longHeader[1] = 1;
    QByteArray hugeHeader = qCompress(text);
    // The claim is now about two gigabytes. The text must come back all the same, so the header
    // can be no more than a hint.
    hugeHeader[0] = 0x7f;
    QByteArray cutShort = qCompress(text);
    // Takes off the four checksum bytes and two bytes of compressed data, so the stream never
    // reaches its end. The expected result is empty and not the part that could be unpacked.
    cutShort.chop(6);

    QTest::newRow("whole") << qCompress(text) << text << QString();
    QTest::newRow("short-header") << shortHeader << text << QString();
    QTest::newRow("long-header") << longHeader << text << QString();
    QTest::newRow("huge-header") << hugeHeader << text << QString();
    // The length is passed explicitly because the literal starts with zero bytes: 4 for the header
    // and 13 for the text. Damaged data gives an empty result and no message; the messages are for
    // the limits.
    QTest::newRow("not-zlib") << QByteArray("\0\0\0\x10garbage-bytes", 17) << QByteArray()
                              << QString();
    QTest::newRow("header-only") << QByteArray("\0\0\0\x10", 4) << QByteArray() << QString();
    QTest::newRow("cut-short") << cutShort << QByteArray() << QString();

    const QString ratio = QStringLiteral("The file unpacks to more than 100 times its stored size.");
    // Some 4 KB that claim a gigabyte and unpack to 4 MB.
    const QByteArray fourMegabytes(4 << 20, 'x');
    QTest::newRow("bomb") << packed(fourMegabytes, 1u << 30) << QByteArray() << ratio;
    // The same stream with a true header is refused too, so the decision rests on what is unpacked
    // and not on the claim.
    QTest::newRow("bomb-claiming-its-size") << qCompress(fourMegabytes) << QByteArray() << ratio;
    // Past the floor, a stream may unpack to a hundred times its size, not more.
    const QByteArray line = "<p>All work and no play makes a page very large.</p>\n";
    // The line has 53 characters, so this unpacks to 15.9 million bytes from a stream far smaller
    // than a hundredth of that.
    QTest::newRow("ratio-past-floor") << qCompress(line.repeated(300000)) << QByteArray()
                                      << ratio;
    const QByteArray noisy = noise(3 << 20);
    // Three megabytes of noise take about as much room stored as unpacked, so neither the ratio
    // nor the size limit applies.
    QTest::newRow("large-within-ratio") << qCompress(noisy) << noisy << QString();
    // The integer division rounds down, so the text ends at the floor or less than one line below
    // it. Up to there a high ratio is accepted.
    const QByteArray atFloor = line.repeated(int(QHelpDBReader::unpackRatioFloor / line.size()));
    QTest::newRow("floor-whatever-ratio") << qCompress(atFloor) << atFloor << QString();
    // Enough stored bytes for a ratio that would allow more than the limit.
    const QByteArray past = noise(800 << 10)
            + QByteArray(int(QHelpDBReader::maxUnpackedSize), 'x');
    // The noise alone stores about 819200 bytes, and a hundred times that is 81920000, above the
    // limit of 67108864. The ratio would let the stream pass, so it has to be the size limit that
    // stops it.
    QTest::newRow("past-limit") << qCompress(past) << QByteArray()
                                << QStringLiteral("The file unpacks to more than 67108864 bytes.");
}

// A copy of the help file whose index.html holds the data.
QString tst_HelpDBReader::copyWithIndexData(const QByteArray &data)
{
    const QString copy = m_dir.filePath(QStringLiteral("unpack.qch"));
    // QFile::copy() does not overwrite, so the copy made for the row before has to go first.
    QFile::remove(copy);
    if (!QFile::copy(m_qch, copy))
        return QString();
    SqliteDatabase db;
    if (!db.open(copy, false))
        return QString();
    SqliteStatement q(db, "UPDATE FileDataTable SET Data=? WHERE Id=?");
    q.bindBlob(0, data);
    q.bindInt(1, int(m_indexFileId));
    return q.stepDone() ? copy : QString();
}

void tst_HelpDBReader::unpacking()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, unpacked);
    QFETCH(QString, refusal);

    const QString copy = copyWithIndexData(data);
    QVERIFY(!copy.isEmpty());
    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(reader.init());
    // A marker shows whether the reader wrote to the string: it must stay for whole and for
    // damaged data, and give way to the message when a limit is hit.
    QString error = QStringLiteral("<untouched>");
    const QByteArray result = reader.fileData(QStringLiteral("doc"), QStringLiteral("index.html"),
                                              &error);
    // The sizes are compared first, so a wrong length is reported as two numbers before millions
    // of bytes are compared.
    QCOMPARE(result.size(), unpacked.size());
    QCOMPARE(result, unpacked);
    QCOMPARE(error, refusal.isEmpty() ? QStringLiteral("<untouched>") : refusal);
}

// A zlib stream of count times a megabyte of one letter, made by compressing
// the megabyte once: each block ends with a full flush, which makes every
// block the same bytes. The header claims the size given.
static QByteArray repeatedMegabyte(int count, quint32 claimed)
{
    const QByteArray megabyte(1 << 20, 'x');
    // compressBound() reckons with a stream compressed in one go; the spare bytes leave room for
    // what the flush adds.
    QByteArray first(int(compressBound(uLong(megabyte.size()))) + 64, Qt::Uninitialized);
    z_stream stream = {};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(megabyte.constData()));
    stream.avail_in = uInt(megabyte.size());
    stream.next_out = reinterpret_cast<Bytef *>(first.data());
    stream.avail_out = uInt(first.size());
    // A full flush ends on a byte boundary and drops the history, so a block refers to nothing
    // before it and can be appended any number of times.
    const int result = deflate(&stream, Z_FULL_FLUSH);
    first.resize(int(stream.total_out));
    deflateEnd(&stream);
    // The result is of use only if the whole megabyte was consumed; otherwise the blocks would not
    // match the checksum.
    if (result != Z_OK || stream.avail_in != 0)
        return QByteArray();

    QByteArray data(4, Qt::Uninitialized);
    qToBigEndian(claimed, data.data());
    // The header stands once at the front, so it is split from the block that is repeated.
    data += first.left(2); // the zlib header
    const QByteArray block = first.mid(2);
    const uLong blockSum = adler32(adler32(0, nullptr, 0),
                                   reinterpret_cast<const Bytef *>(megabyte.constData()),
                                   uInt(megabyte.size()));
    uLong sum = adler32(0, nullptr, 0);
    for (int i = 0; i < count; ++i) {
        data += block;
        // Combines the checksums of two pieces from the sums and the second piece's length, so
        // that the gigabyte never has to exist in memory.
        sum = adler32_combine(sum, blockSum, megabyte.size());
    }
    // Whole bytes can follow here since the flush left the stream on a byte boundary. The block
    // needs ten bits: one marks it as the last, two give its type and seven end it.
    data += QByteArray("\x03\x00", 2); // the last block: empty, fixed codes
    QByteArray trailer(4, Qt::Uninitialized);
    // The zlib format stores the checksum with the highest byte first.
    qToBigEndian(quint32(sum), trailer.data());
    return data + trailer;
}

static qint64 peakMemory()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is a high-water mark, so the difference of two
    // readings shows only growth past the earlier peak.
    return qint64(usage.ru_maxrss) * 1024;
}

// A megabyte that unpacks to a gigabyte, early while the process is small:
// its memory grows by the limit, not by what the stream holds.
void tst_HelpDBReader::bombUnpacksInBoundedMemory()
{
    // Tries the stream builder on three megabytes with plain qUncompress() first, so that a
    // refusal below cannot come from a malformed stream.
    QCOMPARE(qUncompress(repeatedMegabyte(3, 3u << 20)), QByteArray(3 << 20, 'x'));
    const QString copy = copyWithIndexData(repeatedMegabyte(1024, 1u << 30));
    QVERIFY(!copy.isEmpty());

    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(reader.init());
    // Read after init(), so that the cost of opening the file is not counted.
    const qint64 before = peakMemory();
    QString error;
    QVERIFY(reader.fileData(QStringLiteral("doc"), QStringLiteral("index.html"),
                            &error).isEmpty());
    const qint64 growth = peakMemory() - before;
    // About a megabyte is stored, and a hundred times that is above the size limit, so the size
    // limit is reached first and gives the message.
    QCOMPARE(error, QStringLiteral("The file unpacks to more than 67108864 bytes."));
    // A sanitizer's shadow memory grows with every byte touched.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    QVERIFY2(growth < 2 * QHelpDBReader::maxUnpackedSize,
             qPrintable(QStringLiteral("%1 bytes more at the peak").arg(growth)));
#endif
    // In sanitizer builds the check above is compiled out and the variable would be unused.
    Q_UNUSED(growth)
}

void tst_HelpDBReader::metaData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("once") << "once" << QVariant(QStringLiteral("one"));
    // Two values for one name are ambiguous, so the result is invalid, as for a name that is
    // missing.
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
    // One reader serves the whole test, because each step builds on the cache that the step before
    // it left.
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
    // The help file has one contents blob. It carries "example" but not "second", so the filter
    // with both finds none.
    QCOMPARE(reader.contentsForFilter({}).size(), 1);
    QCOMPARE(reader.contentsForFilter({QStringLiteral("example")}).size(), 1);
    QVERIFY(reader.contentsForFilter(both).isEmpty());

    // With a cache the ids decide, not the attributes.
    const QSet<int> itsIds = {int(indexId(its))};
    // The ids are those of a keyword that lacks "second". That contradicts the attributes on
    // purpose: the counts show which of the two the lookup goes by.
    QVERIFY(reader.createAttributesCache(both, itsIds));
    QCOMPARE(linkCount(its, both), 1);
    QCOMPARE(linkCount(hi, both), 0);

    // The same set again keeps the first ids.
    QVERIFY(reader.createAttributesCache(both, {int(indexId(hi))}));
    QCOMPARE(linkCount(its, both), 1);
    QCOMPARE(linkCount(hi, both), 0);

    // A set that is not a superset replaces them.
    const QStringList other = {QStringLiteral("example"), QStringLiteral("O'Brien")};
    // The two sets share "example", but neither contains the other. The lookups below still pass
    // the old attributes and get the new ids, so the attributes passed are not held against the
    // cached set.
    QVERIFY(reader.createAttributesCache(other, {int(indexId(hi))}));
    QCOMPARE(linkCount(its, both), 0);
    QCOMPARE(linkCount(hi, both), 1);

    // One attribute switches back to the filtered statement.
    QVERIFY(reader.createAttributesCache({QStringLiteral("second")}, itsIds));
    // The ids passed with the single attribute have no effect: the keyword is judged by its real
    // attributes again, and it lacks "second".
    QCOMPARE(linkCount(its, both), 0);
    QCOMPARE(linkCount(hi, both), 1);
    QCOMPARE(linkCount(its, {QStringLiteral("example")}), 1);

    // ...and forgets the set, so the earlier filter again brings its own ids.
    QVERIFY(reader.createAttributesCache(other, itsIds));
    // This set was last cached with the other keyword's id. Had the reader remembered it, the new
    // ids would be ignored and the count would be 0.
    QCOMPARE(linkCount(its, both), 1);
}

void tst_HelpDBReader::closedReaderIsEmpty()
{
    QHelpDBReader missing(m_dir.filePath(QStringLiteral("missing.qch")), QStringLiteral("m"));
    // A file that does not exist makes init() fail without a message, unlike the files in
    // refusedFiles().
    QVERIFY(!missing.init());
    QVERIFY(missing.errorMessage().isEmpty());

    QHelpDBReader notOpened(m_qch, QStringLiteral("test"));
    // One reader failed to open and the other never had init() called. Both must answer each query
    // with an empty result.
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

// A copy of the help file with the statements run on it, or an empty string.
QString tst_HelpDBReader::changedCopy(const QString &name, const QByteArray &sql)
{
    const QString copy = m_dir.filePath(name + QLatin1String(".qch"));
    // Rows use the same name again, and QFile::copy() fails if the target exists.
    QFile::remove(copy);
    if (!QFile::copy(m_qch, copy))
        return QString();
    SqliteDatabase db;
    if (!db.open(copy, false) || !db.exec(sql))
        return QString();
    return copy;
}

void tst_HelpDBReader::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");

    // "%file%" stands for the path, which is known only once the copy is made. arg() replaces just
    // the numbered "%1" and leaves it alone.
    const QString notPlain
            = QStringLiteral("Cannot open database '%file%': '%1' is not a plain table");
    const QString missing = QStringLiteral("Cannot open database '%file%': table '%1' is missing");
    const char *const tables[] = {
        "NamespaceTable", "FolderTable", "FilterAttributeTable", "FilterNameTable", "FilterTable",
        "IndexTable", "IndexFilterTable", "ContentsTable", "ContentsFilterTable", "FileNameTable",
        "FileDataTable", "FileFilterTable", "MetaDataTable"
    };
    for (const char *table : tables) {
        const QByteArray name(table);
        // The view returns the same rows as the table it hides, so only the kind of object tells
        // them apart.
        QTest::addRow("view-%s", table)
                << "ALTER TABLE " + name + " RENAME TO Stored; CREATE VIEW " + name
                   + " AS SELECT * FROM Stored"
                << notPlain.arg(QLatin1String(table));
    }
    QTest::newRow("missing-index") << QByteArray("DROP TABLE IndexTable")
                                   << missing.arg(QLatin1String("IndexTable"));
    QTest::newRow("missing-metadata") << QByteArray("DROP TABLE MetaDataTable")
                                      << missing.arg(QLatin1String("MetaDataTable"));
    // The recursion has no end condition, so a query that needs all rows of this view would never
    // finish.
    QTest::newRow("recursive-view")
            << QByteArray("DROP TABLE IndexTable; CREATE VIEW IndexTable AS WITH RECURSIVE "
                          "r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) SELECT x AS Id, "
                          "'k' AS Name, 'k' AS Identifier, 1 AS NamespaceId, 1 AS FileId, "
                          "'' AS Anchor FROM r")
            << notPlain.arg(QLatin1String("IndexTable"));
    // SQLite ignores case in table names, so a query for ContentsTable would reach this view. The
    // check has to ignore case as well, and its message uses the usual spelling.
    QTest::newRow("other-case-view")
            << QByteArray("DROP TABLE ContentsTable; CREATE VIEW contentstable AS WITH RECURSIVE "
                          "r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) SELECT x AS Id, "
                          "1 AS NamespaceId, zeroblob(1000000) AS Data FROM r")
            << notPlain.arg(QLatin1String("ContentsTable"));
    // This is a real table, but Title is computed when it is read: the hex text of 100 million
    // bytes is 200 million characters per row. Looking only at the kind of object would let it
    // pass.
    QTest::newRow("computed-column")
            << QByteArray("DROP TABLE FileNameTable; CREATE TABLE FileNameTable (FolderId INTEGER, "
                          "Name TEXT, FileId INTEGER, Title TEXT AS (hex(zeroblob(100000000))))")
            << notPlain.arg(QLatin1String("FileNameTable"));
}

// The check happens before any query, which against these files could run
// or grow without end.
void tst_HelpDBReader::refusedFiles()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);

    const QString copy = changedCopy(QStringLiteral("refused"), sql);
    QVERIFY(!copy.isEmpty());
    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(!reader.init());
    QCOMPARE(reader.errorMessage(), message.replace(QLatin1String("%file%"), copy));
    // After a refusal the reader behaves like one that was never opened.
    QVERIFY(reader.namespaceName().isEmpty());
    QVERIFY(reader.indicesForFilter({}).isEmpty());
    QVERIFY(reader.contentsForFilter({}).isEmpty());
}

void tst_HelpDBReader::hostileFiles_data()
{
    TestLib::addHostileFileRows();
}

// Refused before SQLite opens it, which would wait on a FIFO and read a
// device without end; a file that grows is no database.
void tst_HelpDBReader::hostileFiles()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString path = m_dir.filePath(QStringLiteral("hostile.qch"));
    QFile::remove(path);
    // A growing file stays under the limit: it is read, and is no database.
    const bool refused = kind != TestLib::HostileFile::Growing;
    // The refused kinds get a size one byte past the limit, which decides the outcome for the
    // sparse file; the growing file gets 8 megabytes, well below it.
    TestLib::HostileFileMaker maker(kind, path, refused ? QHelpDBReader::maxFileSize + 1 : 8 << 20,
                                    4096);
    QVERIFY(maker.ok());

    const QString native = QDir::toNativeSeparators(path);
    // This message fits the kinds that are no regular files. The sparse and the growing file
    // replace it below.
    QString expected = QStringLiteral("Cannot open %1 for reading: it is not a regular file")
            .arg(native);
    if (kind == TestLib::HostileFile::Sparse)
        expected = QStringLiteral("Cannot read %1: it is larger than 536870912 bytes").arg(native);
    if (!refused)
        expected = QStringLiteral("Cannot open database '%1' 'test'").arg(path);

    QHelpDBReader reader(path, QStringLiteral("test"));
    QVERIFY(!reader.init());
    QCOMPARE(reader.errorMessage(), expected);
    // Tells a file turned away before it was opened from one that was opened and proved to be no
    // database.
    QCOMPARE(reader.fileRefused(), refused);

    // Code with statements of its own: a file that passes opens, as SQLite
    // reads nothing before the first statement, which then fails.
    SqliteDatabase db;
    QString error;
    QCOMPARE(QHelpDBReader::openHelpFile(&db, path, &error), !refused);
    QCOMPARE(error, refused ? expected : QString());
    SqliteStatement q(db, "SELECT Name FROM NamespaceTable");
    // Fails in each row: either the database was never opened, or its first read finds that the
    // file is none.
    QVERIFY(!q.stepRow());
}

// Six hundred thousand filter rows for one contents blob: past the row
// limit the query stops, and a part of its rows is no answer.
void tst_HelpDBReader::cutQueryGivesNothing()
{
    // Joins the existing filter row with the numbers 1 to 600000, which adds that many copies of
    // it.
    const QString copy = changedCopy(
                QStringLiteral("multiplied"),
                "INSERT INTO ContentsFilterTable SELECT b.FilterAttributeId, b.ContentsId "
                "FROM ContentsFilterTable b, (WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL "
                "SELECT x+1 FROM r WHERE x<600000) SELECT x FROM r)");
    QVERIFY(!copy.isEmpty());
    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(reader.init());
    // Without a filter the multiplied table plays no part, so the blob is still found.
    QCOMPARE(reader.contentsForFilter({}).size(), 1);
    QVERIFY(reader.contentsForFilter({QStringLiteral("example")}).isEmpty());
    // The same reader goes on working after the query that was cut off. The three keywords with
    // "example" are "it's", "say "hi"" and "no title".
    QCOMPARE(reader.indicesForFilter({QStringLiteral("example")}).size(), 3);
}

// Each attribute is one term of the query's compound, and SQLite takes at most
// 500 terms in one.
void tst_HelpDBReader::manyAttributes()
{
    // Adds the attributes many1 to many600 and ties each of them to the one keyword that already
    // has "example" and "second".
    const QString copy = changedCopy(
                QStringLiteral("many-attributes"),
                "INSERT INTO FilterAttributeTable (Name) WITH RECURSIVE r(x) AS (SELECT 1 "
                "UNION ALL SELECT x+1 FROM r WHERE x<600) SELECT 'many' || x FROM r; "
                "INSERT INTO IndexFilterTable (FilterAttributeId, IndexId) SELECT c.Id, a.Id "
                "FROM FilterAttributeTable c, IndexTable a "
                "WHERE c.Name LIKE 'many%' AND a.Name='say \"hi\"';");
    QVERIFY(!copy.isEmpty());
    QHelpDBReader reader(copy, QStringLiteral("test"));
    QVERIFY(reader.init());
    const QString hi = QStringLiteral("say \"hi\"");
    QStringList attributes = {QStringLiteral("example"), QStringLiteral("second")};
    for (int i = 1; i <= 600; ++i)
        attributes << QStringLiteral("many%1").arg(i);
    // 602 attributes are more than one compound can hold, yet the answer must be the same as if
    // all were tested at once.
    QCOMPARE(reader.indicesForFilter(attributes), QStringList{hi});
    QCOMPARE(reader.indexIds(attributes).size(), 1);
    QMultiMap<QString, QUrl> links;
    reader.linksForKeyword(hi, attributes, links);
    QCOMPARE(links.size(), 1);
    // One attribute the keyword lacks leaves it out.
    attributes << QStringLiteral("O'Brien");
    QVERIFY(reader.indicesForFilter(attributes).isEmpty());
}

void tst_HelpDBReader::realDocumentation_data()
{
    QTest::addColumn<QString>("fileName");

    const QFileInfoList files = QDir(QStringLiteral("/usr/share/qt5/doc"))
            .entryInfoList({QStringLiteral("*.qch")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    // Without a row QFETCH would have nothing to fetch. The empty name leads to the check for the
    // package instead.
    if (files.isEmpty())
        QTest::newRow("none") << QString();
}

// The Qt documentation reads whole: the limits leave room for files many
// times their size.
void tst_HelpDBReader::realDocumentation()
{
    QFETCH(QString, fileName);
    VORTANE_REQUIRE_TOOL(!fileName.isEmpty(), "qtbase5-doc");

    // The same questions without limits.
    SqliteDatabase db;
    QVERIFY(db.open(fileName, true));
    // The counts from this connection are the yardstick, so no limit may cut them short.
    db.setRowLimit(std::numeric_limits<qint64>::max());
    db.setByteLimit(std::numeric_limits<qint64>::max());
    db.setWorkLimit(std::numeric_limits<qint64>::max());
    // Returns the first column of the first row. A count query always yields a row, so -1 means
    // that it failed.
    const auto number = [&](const QByteArray &sql, const QStringList &values = {}) {
        SqliteStatement q(db, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindText(i, values.at(i));
        return q.stepRow() ? int(q.columnInt64(0)) : -1;
    };

    QHelpDBReader reader(fileName, QStringLiteral("test"));
    QVERIFY2(reader.init(), qPrintable(reader.errorMessage()));
    QVERIFY(!reader.namespaceName().isEmpty());
    // The reader lists each keyword once and leaves out empty names, so the count does the same.
    QCOMPARE(reader.indicesForFilter({}).size(),
             number("SELECT count(DISTINCT Name) FROM IndexTable WHERE Name<>''"));
    QCOMPARE(reader.contentsForFilter({}).size(), number("SELECT count(*) FROM ContentsTable"));

    // The heaviest query: every attribute of the file at once.
    const QStringList attributes = reader.filterAttributes().mid(0, 3);
    QByteArray branches;
    for (int i = 0; i < attributes.size(); ++i) {
        // Each branch has one placeholder, filled in the order of the list. INTERSECT also removes
        // duplicates, so the count is of distinct names, as in the reader's list.
        branches += QByteArray(i ? " INTERSECT " : "")
                + "SELECT a.Name FROM IndexTable a, IndexFilterTable b, FilterAttributeTable c "
                  "WHERE a.Id=b.IndexId AND b.FilterAttributeId=c.Id AND c.Name=? AND a.Name<>''";
    }
    // With no attributes there are no branches, and the count would select from empty parentheses,
    // which is no valid SQL.
    if (!attributes.isEmpty()) {
        QCOMPARE(reader.indicesForFilter(attributes).size(),
                 number("SELECT count(*) FROM (" + branches + ")", attributes));
    }

    // Keyword lookups go without the indexes a registration once wrote into the file.
    const QStringList keywords = reader.indicesForFilter({});
    // Takes a sample spread over the list: 1000 keywords give a step of 25 and 40 lookups. Below
    // 80 the step is 1 and each keyword is looked up.
    for (int i = 0; i < keywords.size(); i += qMax(1, int(keywords.size()) / 40)) {
        QMultiMap<QString, QUrl> links;
        reader.linksForKeyword(keywords.at(i), {}, links);
        QVERIFY2(!links.isEmpty(), qPrintable(keywords.at(i)));
    }

    // Every stored file unpacks within the limits, and as a plain qUncompress would.
    SqliteStatement files(db, "SELECT b.Name, a.Data FROM FileDataTable a, FileNameTable b "
                              "WHERE a.Id=b.FileId");
    const QString folder = reader.virtualFolder();
    int count = 0;
    while (files.stepRow()) {
        const QString name = files.columnText(0);
        QString error;
        const QByteArray data = reader.fileData(folder, name, &error);
        QVERIFY2(error.isEmpty(), qPrintable(name + QLatin1String(": ") + error));
        QCOMPARE(data, qUncompress(files.columnBlob(1)));
        ++count;
    }
    // stepRow() also returns false on an error, so the end of the loop alone does not prove that
    // all rows were read.
    QVERIFY(!files.hasError());
    // Compares with a separate count, so files skipped by the loop would show.
    QCOMPARE(count, number("SELECT count(*) FROM FileDataTable a, FileNameTable b "
                           "WHERE a.Id=b.FileId"));
}

QTEST_GUILESS_MAIN(tst_HelpDBReader)

#include "tst_helpdbreader.moc"
