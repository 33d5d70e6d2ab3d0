/*
 * Checks which MIME type is found for a file by its name, its content or both, and how definitions
 * are added, changed and reloaded. initTestCase() installs one definition file as the system's and
 * adds a second as a plugin's; the type names expected in the tables come from these. The
 * definitions live in a store shared by the MimeDatabase objects, so a change made through a
 * static function shows in objects created earlier and in later tests. For that reason
 * settingsReplacements() ends with a rebuild that restores the type it altered. The last test runs
 * queries on several threads while the store is rebuilt.
 */
#include "../mimetestsupport/mimetestsupport.h"

#include <utils/mimetypes/mimedatabase.h>

#include <testlib/fifowatchdog.h>

#include <QtConcurrent>
#include <QtTest>

#include <atomic>

#include <sys/stat.h>

using namespace Utils;
using namespace Utils::Internal;

// Lets the match mode be stored in a QVariant, which the data tables need for their column of this
// type.
Q_DECLARE_METATYPE(Utils::MimeDatabase::MatchMode)

class tst_MimeDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void byFileAndContent_data();
    void byFileAndContent();
    void matchModes_data();
    void matchModes();
    void directories();
    void fifos_data();
    void fifos();
    void mimeTypeForName();
    void allFiltersString();
    void addMimeTypesAfterQuery();
    void settingsReplacements();
    void rebuildDuringQueries();

private:
    QString writeFile(const QString &path, const QByteArray &contents);

    // Holds the definitions, sample files and FIFOs of the whole run, and removes them when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_MimeDatabase::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // This and the copy below come before the first query, so that the rows are judged by the
    // test's own definitions.
    MimeTest::useDataFolders(m_dir, {"system"});
    QVERIFY(QDir().mkpath(m_dir.filePath("system/mime/packages")));
    QVERIFY(QFile::copy(QString(DATA_DIR) + "/shared.xml",
                        m_dir.filePath("system/mime/packages/freedesktop.org.xml")));
    const QString plugin = QString(DATA_DIR) + "/plugin.xml";
    // Checked by hand because addMimeTypes() reports nothing back here; a missing file would show
    // up merely as puzzling failures in later rows.
    QVERIFY(QFile::exists(plugin));
    MimeDatabase::addMimeTypes(plugin);
}

QString tst_MimeDatabase::writeFile(const QString &path, const QByteArray &contents)
{
    return MimeTest::writeFile(m_dir.filePath(path), contents);
}

// The length is given because the text contains zero bytes, at which a plain C string would end.
// The literal is split after \x7f since the E would otherwise be read as another hex digit.
static const QByteArray elf("\x7f" "ELF\x02\x01\x01\0\0\0", 10);

void tst_MimeDatabase::byFileAndContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    // The content is that of a program, yet the name matches a single type and settles the matter.
    // With MatchContent the same pair gives application/x-executable, as matchModes_data() shows.
    QTest::newRow("one-glob-decides-without-content") << "program.c" << elf << "text/x-csrc";
    QTest::newRow("plugin-definition-wins") << "program.shared-c" << elf << "application/x-executable";
    QTest::newRow("high-weight-decides-alone") << "f.hw" << QByteArray("text") << "application/x-high";
    // Same bytes as in the next row, so it is the name alone that separates the two answers.
    QTest::newRow("tar-gz-beats-gz") << "a.tar.gz" << QByteArray("\x1f\x8b\x08\0", 4)
                                     << "application/x-compressed-tar";
    QTest::newRow("gz") << "a.gz" << QByteArray("\x1f\x8b\x08\0", 4) << "application/gzip";
    QTest::newRow("case-sensitive-C") << "FILE.C" << QByteArray("int") << "text/x-c++src";
    QTest::newRow("case-sensitive-c") << "FILE.c" << QByteArray("int") << "text/x-csrc";
    // Several types claim this suffix. By name alone the answer is text/x-tc-alpha, as
    // matchModes_data() expects, so here it is the text content that changes the choice.
    QTest::newRow("text-picks-first-in-glob-order") << "x.tc" << QByteArray("text")
                                                    << "text/x-tc-zulu";
    QTest::newRow("binary-picks-alphabetically-first") << "x.bin2" << QByteArray("\0\1\2", 3)
                                                       << "application/x-bin-alpha";
    // Same name as the row above, but the content is text and none of the candidates fits text, so
    // the general text type wins over the suffix.
    QTest::newRow("text-content-beats-unrelated-candidates") << "x.bin2" << QByteArray("text")
                                                             << "text/plain";
    QTest::newRow("magic-picks-a-candidate") << "x.pick" << QByteArray("PICK2\0", 6)
                                             << "application/x-pick-two";
    QTest::newRow("content-type-beats-its-child") << "x.family" << QByteArray("FAMILY")
                                                  << "application/x-family-parent";
    // The content matches a type that the name does not suggest. It is still preferred to the
    // candidates for "*.pick".
    QTest::newRow("magic-outside-candidates") << "x.pick" << QByteArray("OTHER!")
                                              << "application/x-magic-other";
    QTest::newRow("magic-without-name") << "program" << elf << "application/x-executable";
    QTest::newRow("text-without-name") << "README" << QByteArray("Read me\r\n\tplease")
                                       << "text/plain";
    QTest::newRow("zero-byte-is-binary") << "blob" << QByteArray("ab\0cd", 5)
                                         << "application/octet-stream";
    // The byte order mark is checked before the search for control bytes. Without it the zero
    // bytes and \x01 in this content would make it binary, as in the row above.
    QTest::newRow("utf16-mark-is-text") << "utf16" << QByteArray("\xff\xfe\x01\0\x02\0", 6)
                                        << "text/plain";
    QTest::newRow("utf16-big-endian-mark") << "utf16be" << QByteArray("\xfe\xff\0\x01", 4)
                                           << "text/plain";
    QTest::newRow("empty-file-is-text") << "empty" << QByteArray() << "text/plain";
    // Only the first 32 bytes are examined for control characters. At index 32 the byte is just
    // out of reach and the file counts as text; at index 31, in the next row, it is the last one
    // seen.
    QTest::newRow("control-byte-at-32") << "late" << QByteArray(32, 'a') + '\x01' << "text/plain";
    QTest::newRow("control-byte-at-31") << "early" << QByteArray(31, 'a') + '\x01'
                                        << "application/octet-stream";
    // 0x1f is the highest control character below the blank. Tab, carriage return and line feed
    // are allowed, as the README row shows.
    QTest::newRow("unit-separator-is-binary") << "separated" << QByteArray("a\x1f" "b")
                                              << "application/octet-stream";
    QTest::newRow("high-bytes-are-text") << "latin1" << QByteArray("\x80\xe4\xff") << "text/plain";
}

void tst_MimeDatabase::byFileAndContent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

    // The row name becomes a folder, so rows that use the same file name, such as the two for
    // x.bin2, do not overwrite each other's files.
    const QString path = writeFile(QString("content/%1/%2").arg(QTest::currentDataTag(), fileName),
                                   contents);
    MimeDatabase db;
    QCOMPARE(db.mimeTypeForFile(path).name(), expected);
    QCOMPARE(db.mimeTypeForFile(QFileInfo(path)).name(), expected);
}

void tst_MimeDatabase::matchModes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents"); // a null array: no file
    QTest::addColumn<MimeDatabase::MatchMode>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("content-ignores-name") << "program.c" << elf << MimeDatabase::MatchContent
                                          << "application/x-executable";
    // The name would give text/x-csrc, but in this mode it is not consulted: a file that cannot be
    // read gets the default type.
    QTest::newRow("content-unreadable") << "missing.c" << QByteArray() << MimeDatabase::MatchContent
                                        << "application/octet-stream";
    QTest::newRow("extension-ignores-content") << "program.tc" << elf
                                               << MimeDatabase::MatchExtension << "text/x-tc-alpha";
    QTest::newRow("extension-no-match") << "program" << elf << MimeDatabase::MatchExtension
                                        << "application/octet-stream";
    QTest::newRow("extension-missing-file") << "missing.c" << QByteArray()
                                            << MimeDatabase::MatchExtension << "text/x-csrc";
    QTest::newRow("default-missing-one-match") << "missing.c" << QByteArray()
                                               << MimeDatabase::MatchDefault << "text/x-csrc";
    // There is no content to choose between the two candidates, so the result is the same as for
    // MatchExtension.
    QTest::newRow("default-missing-two-matches") << "missing.tc" << QByteArray()
                                                 << MimeDatabase::MatchDefault << "text/x-tc-alpha";
    QTest::newRow("default-missing-no-match") << "missing" << QByteArray()
                                              << MimeDatabase::MatchDefault
                                              << "application/octet-stream";
}

void tst_MimeDatabase::matchModes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(MimeDatabase::MatchMode, mode);
    QFETCH(QString, expected);

    const QString relative = QString("modes/%1/%2").arg(QTest::currentDataTag(), fileName);
    // Tests for null and not for empty, so that a row could still ask for an existing file of zero
    // length.
    const QString path = contents.isNull() ? m_dir.filePath(relative) : writeFile(relative, contents);
    MimeDatabase db;
    QCOMPARE(db.mimeTypeForFile(path, mode).name(), expected);
    QCOMPARE(db.mimeTypeForFile(QFileInfo(path), mode).name(), expected);
}

void tst_MimeDatabase::fifos_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<MimeDatabase::MatchMode>("mode");
    QTest::addColumn<QString>("expected");

    // The expected types are those that matchModes_data() lists for missing files with the same
    // suffix and mode.
    QTest::newRow("default-no-match") << "pipe" << MimeDatabase::MatchDefault
                                      << "application/octet-stream";
    QTest::newRow("default-two-matches") << "pipe.tc" << MimeDatabase::MatchDefault
                                         << "text/x-tc-alpha";
    QTest::newRow("content") << "pipe.c" << MimeDatabase::MatchContent
                             << "application/octet-stream";
}

// A FIFO's content is never read: it reads as a file that cannot be opened,
// where opening it would wait for a writer.
void tst_MimeDatabase::fifos()
{
    QFETCH(QString, fileName);
    QFETCH(MimeDatabase::MatchMode, mode);
    QFETCH(QString, expected);

    const QString folder = m_dir.filePath(QString("fifos/%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + '/' + fileName;
    // mkfifo() fails if the path exists, which is why each row has its own folder. encodeName()
    // turns the path into the bytes that the system call expects.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    MimeDatabase db;
    QString name;
    {
        // The watchdog covers just this query. The name is kept outside the block, so the
        // comparison runs after the watchdog is gone.
        TestLib::FifoWatchdog watchdog(path);
        name = db.mimeTypeForFile(QFileInfo(path), mode).name();
    }
    QCOMPARE(name, expected);
}

void tst_MimeDatabase::directories()
{
    MimeDatabase db;
    // The trailing slash alone decides; the folder need not exist.
    QCOMPARE(db.mimeTypeForFile(m_dir.filePath("nowhere/"), MimeDatabase::MatchExtension).name(),
             QString("inode/directory"));

    // The folder's name ends like a C source file, so a look at the name alone would give
    // text/x-csrc. That makes the checks below show whether the file system was asked.
    const QString folder = m_dir.filePath("folders/project.c");
    QVERIFY(QDir().mkpath(folder));
    for (const auto mode : {MimeDatabase::MatchDefault, MimeDatabase::MatchExtension,
                            MimeDatabase::MatchContent}) {
        // A QFileInfo can tell that it is a folder and a trailing slash says so in the text, hence
        // the same answer in all three modes, even by extension.
        QCOMPARE(db.mimeTypeForFile(QFileInfo(folder), mode).name(), QString("inode/directory"));
        QCOMPARE(db.mimeTypeForFile(folder + '/', mode).name(), QString("inode/directory"));
    }
    QCOMPARE(db.mimeTypeForFile(folder).name(), QString("inode/directory"));
    QCOMPARE(db.mimeTypeForFile(folder, MimeDatabase::MatchContent).name(),
             QString("inode/directory"));
    // By name only the file system is not asked.
    QCOMPARE(db.mimeTypeForFile(folder, MimeDatabase::MatchExtension).name(),
             QString("text/x-csrc"));
}

void tst_MimeDatabase::mimeTypeForName()
{
    MimeDatabase db;
    // An alias leads to the type itself, so the returned object carries the main name and not the
    // one asked for.
    QCOMPARE(db.mimeTypeForName("text/x-c").name(), QString("text/x-csrc"));
    QCOMPARE(db.mimeTypeForName("text/x-csrc").name(), QString("text/x-csrc"));
    QVERIFY(!db.mimeTypeForName("text/x-undeclared").isValid());
    QVERIFY(!db.mimeTypeForName(QString()).isValid());
}

void tst_MimeDatabase::allFiltersString()
{
    QString allFiles;
    const QString filters = MimeDatabase::allFiltersString(&allFiles);
    QCOMPARE(allFiles, QString("All Files (*)"));

    // Builds the expected list independently from allMimeTypes(). A set is used because different
    // types can have the same filter text, which must be listed once, as the check for "Duplicate
    // (*.dup)" confirms.
    QSet<QString> expected;
    for (const MimeType &type : MimeDatabase().allMimeTypes()) {
        // Types without a pattern have nothing to filter by, so they are left out; that is why
        // "Binary data" must not appear.
        if (!type.globPatterns().isEmpty())
            expected.insert(type.filterString());
    }
    QStringList sorted(expected.cbegin(), expected.cend());
    sorted.sort();
    QCOMPARE(filters, "All Files (*);;" + sorted.join(";;"));
    QCOMPARE(filters.count("Duplicate (*.dup)"), 1);
    QVERIFY(filters.contains(";;C source code (*.c);;"));
    // In this filter the type's name stands where the C source filter has its comment.
    QVERIFY(filters.contains(";;text/x-tc-alpha (*.tc);;"));
    QVERIFY(!filters.contains("Binary data"));
    QCOMPARE(MimeDatabase::allFiltersString(), filters);
}

void tst_MimeDatabase::addMimeTypesAfterQuery()
{
    MimeDatabase db;
    // This first query makes the store load its definitions. The same object must afterwards see
    // the type added below, so the earlier miss may not stick. The file need not exist, as only
    // its name is matched.
    QCOMPARE(db.mimeTypeForFile("x.late", MimeDatabase::MatchExtension).name(),
             QString("application/octet-stream"));
    MimeDatabase::addMimeTypes(writeFile("late.xml", "<mime-type type=\"application/x-late\">"
                                                     "<glob pattern=\"*.late\"/></mime-type>"));
    QCOMPARE(db.mimeTypeForFile("x.late", MimeDatabase::MatchExtension).name(),
             QString("application/x-late"));
}

void tst_MimeDatabase::settingsReplacements()
{
    MimeDatabase db;
    const MimeType settings = db.mimeTypeForName("application/x-settings");
    const QString settingsFile = writeFile("settings/data", "SET1");
    const QString otherFile = writeFile("settings/other", "OTHER!");

    // The type object fetched earlier reports the new pattern at once. Matching ignores case here,
    // so "*.SET2" accepts x.set2, and the list replaces the old one, so x.set is no longer
    // recognized.
    MimeDatabase::setGlobPatternsForMimeType(settings, {"*.SET2"});
    QCOMPARE(settings.globPatterns(), QStringList{"*.SET2"});
    QCOMPARE(db.mimeTypeForFile("x.set2", MimeDatabase::MatchExtension).name(),
             QString("application/x-settings"));
    QCOMPARE(db.mimeTypeForFile("x.set", MimeDatabase::MatchExtension).name(),
             QString("application/octet-stream"));

    // The keys of the map are the priorities of the rules: here one rule at 50 with one nested
    // rule. A type without magic, such as text/x-csrc, gives an empty map.
    const QMap<int, QList<MimeMagicRule>> rules = MimeDatabase::magicRulesForMimeType(settings);
    QCOMPARE(rules.keys(), QList<int>{50});
    QCOMPARE(rules.value(50).size(), 1);
    QCOMPARE(rules.value(50).first().m_subMatches.size(), 1);
    QCOMPARE(MimeDatabase::magicRulesForMimeType(db.mimeTypeForName("text/x-csrc")).size(), 0);

    // Both offsets are 0, so the text has to stand at the very start of the file.
    const MimeMagicRule other(MimeMagicRule::String, "OTHER!", 0, 0);
    MimeDatabase::setMagicRulesForMimeType(settings, {{70, {other}}});
    // This content otherwise belongs to application/x-magic-other. The new rule takes it over,
    // while the former content "SET1" has lost its rule and counts as plain text.
    QCOMPARE(db.mimeTypeForFile(otherFile, MimeDatabase::MatchContent).name(),
             QString("application/x-settings"));
    QCOMPARE(db.mimeTypeForFile(settingsFile, MimeDatabase::MatchContent).name(),
             QString("text/plain"));

    // The next rebuild reads the definitions again.
    MimeDatabase::addMimeTypes(writeFile("settings/rebuild.xml", "<mime-info/>"));
    // The empty definition file adds no type but causes the rebuild, which drops both
    // replacements. The checks below cover the pattern, the old rule and the borrowed content, so
    // later tests find the type as it was defined.
    QCOMPARE(db.mimeTypeForFile("x.set", MimeDatabase::MatchExtension).name(),
             QString("application/x-settings"));
    QCOMPARE(db.mimeTypeForFile(settingsFile, MimeDatabase::MatchContent).name(),
             QString("application/x-settings"));
    QCOMPARE(db.mimeTypeForFile(otherFile, MimeDatabase::MatchContent).name(),
             QString("application/x-magic-other"));
}

// Queries and type operations on several threads while the store is rebuilt
// again and again: the answers stay the same and nothing crashes.
void tst_MimeDatabase::rebuildDuringQueries()
{
    const QString program = writeFile("threads/program.bin2", elf);
    const QString rebuild = writeFile("threads/rebuild.xml", "<mime-info/>");
    std::atomic<bool> stop{false};
    std::atomic<int> queries{0};

    // Returns an empty string on success, otherwise the name of the check that failed. QCOMPARE
    // leaves its function without a value, so it cannot be used in here; the results are compared
    // on the main thread.
    const auto query = [&]() -> QString {
        MimeDatabase db;
        while (!stop) {
            if (db.mimeTypeForFile("x.c", MimeDatabase::MatchExtension).name() != "text/x-csrc")
                return "by name";
            if (db.mimeTypeForFile(program).name() != "application/x-executable")
                return "by content";
            // The type is fetched once and used in several steps, and a rebuild may happen between
            // any two of them. Its data must remain usable and unchanged throughout.
            const MimeType source = db.mimeTypeForName("text/x-c");
            if (source.name() != "text/x-csrc" || source.comment() != "C source code")
                return "by alias";
            if (source.globPatterns() != QStringList{"*.c"} || !source.matchesName("text/x-c"))
                return "patterns";
            if (!source.inherits("text/plain") || source.parentMimeTypes() != QStringList{"text/plain"})
                return "parents";
            MimeType header = db.mimeTypeForName("text/x-c++src");
            // This is a write: the workers change the same type while others read and the store is
            // rebuilt. The suffix set here must still come first for this object.
            header.setPreferredSuffix("cpp");
            if (header.suffixes().first() != "cpp")
                return "preferred suffix";
            if (!MimeDatabase::allFiltersString().startsWith("All Files (*);;"))
                return "filters";
            ++queries;
        }
        return QString();
    };

    QList<QFuture<QString>> workers;
    // Declared after everything the lambda refers to, so it is destroyed first. Its destructor
    // waits for the threads, so an early return from a failed comparison leaves no worker with
    // dangling references.
    QThreadPool pool;
    // One thread for each worker. With fewer, the loops already running would keep the rest
    // waiting until stop is set.
    pool.setMaxThreadCount(4);
    for (int i = 0; i < 4; ++i)
        workers.append(QtConcurrent::run(&pool, query));
    // Forty rebuilds with a pause of 2 ms give the workers at least 80 ms to run queries in
    // between.
    for (int i = 0; i < 40; ++i) {
        MimeDatabase::addMimeTypes(rebuild);
        QThread::msleep(2);
    }
    // Must come before result(), which waits for a worker to finish; the loops do not end by
    // themselves unless a check fails.
    stop = true;
    for (QFuture<QString> &worker : workers)
        QCOMPARE(worker.result(), QString());
    // Guards against an empty success: workers that never completed a round would return an empty
    // string too.
    QVERIFY(queries > 0);
}

QTEST_GUILESS_MAIN(tst_MimeDatabase)

#include "tst_mimedatabase.moc"
