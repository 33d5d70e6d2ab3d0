/*
 * Checks the text search over files on disk or held as open documents, the folder walk that feeds
 * it, and the two functions that build replacement text. A test hands a list or folder iterator to
 * searchFiles() or searchFilesRegExp(), which report through a future of result lists; collect()
 * waits for that future and joins the lists in order. Some tables carry no expected hits: a
 * plainer method supplies them, such as a line-by-line search, a directory listing or the same
 * text passed as an open document. initTestCase() has to run first, because it writes the tree and
 * records the walk order that later tests compare with. The tests share one temporary folder, so a
 * new file name must not clash with one another test counts on.
 */
#include <testlib/hostilefiles.h>

#include <utils/filesearch.h>
#include <utils/filesearch_p.h>

#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <numeric>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Utils;

// Table columns hold their values as QVariant, so addColumn() and QFETCH need the type declared to
// the meta-type system. The macro has to stand outside any namespace and before the first use of
// the type.
Q_DECLARE_METATYPE(QTextDocument::FindFlags)

namespace {

struct Match
{
    int lineNumber;
    int start;
    int length;
    // Empty for plain searches. For a regular expression entry 0 is the whole match and the groups
    // follow: "([a-z])(\\d+)" on "a12" gives "a12", "a", "12".
    QStringList captured;

    // QCOMPARE on two Matches lists goes through this operator for their elements. A field added
    // to the struct has to be added here as well, or a difference in it goes unnoticed.
    bool operator==(const Match &other) const
    {
        return lineNumber == other.lineNumber && start == other.start
                && length == other.length && captured == other.captured;
    }
};

using Matches = QList<Match>;

// Must not exist on disk: a hit reported for this path can then come from nowhere but the text
// passed in as an open document.
const char contentsPath[] = "/nonexistent/open-document.txt";

// Tree of 10 folders, each with 9 subfolders of 22 files and 2 files of its own.
const int topDirs = 10;
// Keep this at 10 or less. The folders are named s0 to s9 without padding, and s10 would sort
// before s2, so the recorded walk order would no longer be the order by name.
const int subDirs = 9;
// File names are padded to two digits, so up to 100 files sort by name as they do by number. The
// same limit holds for topDirs.
const int filesPerSubDir = 22;
// 10 * (9 * 22 + 2) = 2000. The expected counts in treeSearch_data() are computed from this, so
// they follow a change of the tree's shape.
const int treeFileCount = topDirs * (subDirs * filesPerSubDir + 2);

} // namespace

// A specialisation has to be in the namespace of its template. These macros open Qt's own
// namespace if Qt was built with one.
QT_BEGIN_NAMESPACE
namespace QTest {
// Makes a failed comparison print the hit that differs. Qt Test releases the text with delete[],
// which fits what qstrdup() allocates. The captured texts are filled in last, so a percent sign
// followed by a digit inside them is not taken for a place marker.
template<>
char *toString(const Match &match)
{
    return qstrdup(QString::fromLatin1("line %1 at %2 length %3 [%4]")
                   .arg(match.lineNumber).arg(match.start).arg(match.length)
                   .arg(match.captured.join(QLatin1Char('|'))).toLocal8Bit());
}
} // namespace QTest
QT_END_NAMESPACE

Q_DECLARE_METATYPE(Match)
Q_DECLARE_METATYPE(Matches)

class tst_FileSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test calls the slot with the "_data" suffix first to build a table, then runs the slot
    // without the suffix once per row. The two names must stay in step, or the test runs without
    // its table.
    void lineMatching_data();
    void lineMatching();
    void longLineIsClipped();
    void openDocumentWinsOverDisk();
    void fileEncoding();
    void pipeIsSkipped();
    void hostileFileIsSkipped_data();
    void hostileFileIsSkipped();
    void sameAsLineByLine_data();
    void sameAsLineByLine();
    void diskSameAsOpenDocument_data();
    void diskSameAsOpenDocument();

    void walkOrder();
    void walkProgressShares();
    void walkSameAsListing_data();
    void walkSameAsListing();

    void treeSearch_data();
    void treeSearch();
    void batchesKeepFileOrder();
    void resultsComeInBatches();
    void bigFilesAmongSmallOnes();
    void finalProgressText();
    void cancel();

    void expandRegExpReplacement_data();
    void expandRegExpReplacement();
    void matchCaseReplacement_data();
    void matchCaseReplacement();

private:
    static Matches searchText(const QString &text, const QString &term,
                              QTextDocument::FindFlags flags, bool regExp);
    static QString write(const QString &path, const QByteArray &contents);

    // Shared by the tests and removed with its contents when the test object is destroyed. Files
    // stay in it from one test to the next, and write() replaces an existing file of the same
    // name.
    QTemporaryDir m_dir;
    // Root of the generated tree. It is a folder of its own inside m_dir, so files that other
    // tests put into m_dir do not change the counts of the tree.
    QString m_tree;
    // Full paths in the order the walk has to deliver them. treeSearch() looks up the file of a
    // hit here, and resultsComeInBatches() uses the list itself as its input.
    QStringList m_treeWalkOrder;
};

// A result of the future is itself a list, one batch of hits. Appending the batches by index keeps
// the order in which they were reported, which is what the order checks rely on. The call blocks
// without running an event loop, so a test that needs watcher signals has to wait for them before
// coming here.
static FileSearchResultList collect(QFuture<FileSearchResultList> future)
{
    future.waitForFinished();
    FileSearchResultList all;
    for (int i = 0; i < future.resultCount(); ++i)
        all << future.resultAt(i);
    return all;
}

// Creates missing folders, replaces an existing file and returns the path, or a null string if the
// file cannot be opened or takes fewer bytes than given. The file is closed when the function
// returns, so the data is written out before the caller starts a search.
QString tst_FileSearch::write(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

// File number i holds "needle" on line 2 when i % 3 == 0, and "needles and
// NEEDLE" on line 3 when i % 4 == 0.
static QByteArray treeFileContents(int i)
{
    QByteArray contents = "file " + QByteArray::number(i) + '\n';
    contents += i % 3 == 0 ? "find the needle here\n" : "nothing here\n";
    if (i % 4 == 0)
        contents += "needles and NEEDLE\n";
    return contents;
}

// Runs before the other tests; if it fails, Qt Test does not run them. Files are numbered in walk
// order and not in name order, so the number that decides a file's contents is also its index in
// m_treeWalkOrder.
void tst_FileSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tree = m_dir.filePath(QLatin1String("tree"));
    // The walk gives a folder's subfolders first, then its own files, each
    // folder's files in descending name order.
    int fileNumber = 0;
    for (int d = 0; d < topDirs; ++d) {
        const QString top = m_tree + QString::fromLatin1("/d%1").arg(d, 2, 10, QLatin1Char('0'));
        for (int s = 0; s < subDirs; ++s) {
            const QString sub = top + QString::fromLatin1("/s%1").arg(s);
            // Counting down writes the files as the walk meets them: file 0 is d00/s0/f21.txt and
            // file 21 is d00/s0/f00.txt. The nine subfolders use up numbers 0 to 197, so d00/B.txt
            // is 198 and d00/a.txt is 199.
            for (int f = filesPerSubDir - 1; f >= 0; --f) {
                const QString path = sub + QString::fromLatin1("/f%1.txt").arg(f, 2, 10,
                                                                             QLatin1Char('0'));
                QVERIFY(!write(path, treeFileContents(fileNumber++)).isEmpty());
                m_treeWalkOrder << path;
            }
        }
        // Descending order without regard to case puts B before a. By character code the
        // lower-case letter is the greater one and would come first, so this pair exposes a walk
        // that sorts by case.
        for (const char *name : {"B.txt", "a.txt"}) {
            const QString path = top + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(!write(path, treeFileContents(fileNumber++)).isEmpty());
            m_treeWalkOrder << path;
        }
    }
    QCOMPARE(m_treeWalkOrder.size(), treeFileCount);
}

// Runs a search over a single open document, so rows can give their text directly and no file or
// encoding plays a part. The term is read as a regular expression or as plain text depending on
// regExp.
Matches tst_FileSearch::searchText(const QString &text, const QString &term,
                                   QTextDocument::FindFlags flags, bool regExp)
{
    QMap<QString, QString> contents;
    contents.insert(QLatin1String(contentsPath), text);
    // The iterator goes to the search and is not deleted here. Both lists have one entry, as a
    // file's encoding is found at the same position as its path.
    auto files = new FileListIterator(QStringList(QLatin1String(contentsPath)),
                                      QList<QTextCodec *>() << nullptr);
    const FileSearchResultList results = collect(
                regExp ? searchFilesRegExp(term, files, flags, contents)
                       : searchFiles(term, files, flags, contents));
    Matches matches;
    for (const FileSearchResult &result : results) {
        // A warning, because QVERIFY and QCOMPARE leave the function with a plain return and so
        // cannot be used where a value is returned.
        if (result.fileName != QLatin1String(contentsPath))
            qWarning("Unexpected file %s", qPrintable(result.fileName));
        matches.append({result.lineNumber, result.matchStart, result.matchLength,
                        result.capturedTexts});
    }
    return matches;
}

void tst_FileSearch::lineMatching_data()
{
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QTextDocument::FindFlags>("flags");
    QTest::addColumn<Matches>("expected");

    // No flags means that case is ignored and hits inside longer words count.
    const QTextDocument::FindFlags none;
    const QTextDocument::FindFlags words = QTextDocument::FindWholeWords;
    const QTextDocument::FindFlags sensitive = QTextDocument::FindCaseSensitively;

    const QTextDocument::FindFlags wordsSensitive = words | sensitive;
    const QString latinSmall = QString::fromUtf8("\u00e9foo foo");
    const QString euroSign = QString::fromUtf8("\u20acfoo");
    const QString sharpS = QString::fromUtf8("stra\u00dfe STRASSE");

    // Hits do not overlap. After the hit at 0 the search goes on at 2, where one "a" is left, so
    // the "aa" at 1 is not reported.
    QTest::newRow("plain-overlapping") << false << "aaa" << "aa" << none
                                       << Matches{{1, 0, 2, {}}};
    QTest::newRow("plain-several-lines") << false << "x ab\nab ab\r\nno\nab" << "ab" << none
                                         << Matches{{1, 2, 2, {}}, {2, 0, 2, {}},
                                                    {2, 3, 2, {}}, {4, 0, 2, {}}};
    QTest::newRow("plain-ignoring-case") << false << "foo FOO fOo" << "Foo" << none
                                         << Matches{{1, 0, 3, {}}, {1, 4, 3, {}},
                                                    {1, 8, 3, {}}};
    QTest::newRow("plain-case-sensitive") << false << "foo FOO Foo" << "Foo" << sensitive
                                          << Matches{{1, 8, 3, {}}};
    QTest::newRow("plain-one-character") << false << "abca" << "A" << none
                                         << Matches{{1, 0, 1, {}}, {1, 3, 1, {}}};
    QTest::newRow("plain-term-longer-than-line") << false << "ab" << "abc" << none
                                                 << Matches{};
    QTest::newRow("plain-words-dash") << false << "foo-bar" << "foo" << words
                                      << Matches{{1, 0, 3, {}}};
    QTest::newRow("plain-words-parentheses") << false << "(foo)" << "foo" << words
                                             << Matches{{1, 1, 3, {}}};
    QTest::newRow("plain-words-underscore") << false << "foo_bar" << "foo" << words
                                            << Matches{};
    QTest::newRow("plain-words-longer-word") << false << "foobar barfoo" << "foo" << words
                                             << Matches{};
    QTest::newRow("plain-words-line-end") << false << "x foo" << "foo" << words
                                          << Matches{{1, 2, 3, {}}};
    QTest::newRow("plain-words-digit") << false << "foo1 2foo" << "foo" << words << Matches{};
    // The accented letter in front of the first "foo" is a letter, so that "foo" is not a whole
    // word; the second, at column 5, is. In the next row the euro sign is no letter and leaves the
    // word whole.
    QTest::newRow("plain-words-non-ascii-letter") << false << latinSmall << "foo" << words
                                                  << Matches{{1, 5, 3, {}}};
    QTest::newRow("plain-words-non-ascii-symbol") << false << euroSign << "foo" << words
                                                  << Matches{{1, 1, 3, {}}};
    // A rejected candidate must not end the line: "foo" at 0 fails because of the "x" after it,
    // and the one at 5 still has to be found.
    QTest::newRow("plain-words-second-candidate") << false << "foox foo" << "foo"
                                                  << wordsSensitive << Matches{{1, 5, 3, {}}};
    // The sharp s becomes "SS" in upper case, two characters for one. Comparing upper-cased texts
    // would shift columns and also hit the "SS" of the second word; a single hit of length 1 at
    // column 4 is expected.
    QTest::newRow("plain-case-changes-length") << false << sharpS << QString(sharpS.at(4))
                                               << none << Matches{{1, 4, 1, {}}};

    // An empty match is reported once and ends its line, which keeps the matching from standing
    // still. "abc" gives one empty hit at 0. "xxb" gives "xx" at 0, then an empty hit at 2, and
    // nothing after it.
    QTest::newRow("regexp-empty-match-ends-line") << true << "abc\nxxb" << "x*" << none
                                                  << Matches{{1, 0, 0, {""}}, {2, 0, 2, {"xx"}},
                                                             {2, 2, 0, {""}}};
    QTest::newRow("regexp-captures") << true << "a12 b3" << "([a-z])(\\d+)" << none
                                     << Matches{{1, 0, 3, {"a12", "a", "12"}},
                                                {1, 4, 2, {"b3", "b", "3"}}};
    QTest::newRow("regexp-ignoring-case") << true << "Foo foo" << "f(o+)" << none
                                          << Matches{{1, 0, 3, {"Foo", "oo"}},
                                                     {1, 4, 3, {"foo", "oo"}}};
    QTest::newRow("regexp-case-sensitive") << true << "Foo foo" << "f(o+)" << sensitive
                                           << Matches{{1, 4, 3, {"foo", "oo"}}};
    // The same word rule as for plain terms, applied to the match: "foo" at 0 runs on into "bar",
    // the one at 11 is followed by an underscore, so the one at 7 remains.
    QTest::newRow("regexp-whole-words") << true << "foobar foo foo_x" << "fo+" << words
                                        << Matches{{1, 7, 3, {"foo"}}};
    // A pattern that does not compile has to give a finished future without hits, or collect()
    // would not return an empty list.
    QTest::newRow("regexp-invalid") << true << "a(b" << "(" << none << Matches{};
    // Each line is matched on its own, anchors and look-behinds included.
    QTest::newRow("regexp-anchors-per-line") << true << "ab\nba\r\nb" << "^b|a$" << none
                                             << Matches{{2, 0, 1, {"b"}}, {2, 1, 1, {"a"}},
                                                        {3, 0, 1, {"b"}}};
    QTest::newRow("regexp-look-behind-in-line") << true << "xa\nb" << "(?<=a)b" << none
                                                << Matches{};
}

void tst_FileSearch::lineMatching()
{
    QFETCH(bool, regExp);
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(QTextDocument::FindFlags, flags);
    QFETCH(Matches, expected);
    QCOMPARE(searchText(text, term, flags, regExp), expected);
}

// The text kept for a hit is cut at 400 characters and marked with an ellipsis, while matchStart
// goes on counting in the uncut line. Here the hit starts at 450, past the end of the 401
// characters kept, so users of a result cannot assume that the hit lies inside lineText.
void tst_FileSearch::longLineIsClipped()
{
    const QString line = QString(450, QLatin1Char('x')) + QLatin1String("needle")
            + QString(44, QLatin1Char('y'));
    QCOMPARE(line.size(), 500);
    const QString path = write(m_dir.filePath(QLatin1String("long.txt")),
                               line.toLatin1() + "\nshort needle\n");
    const FileSearchResultList results = collect(
                searchFiles(QLatin1String("needle"), new FileListIterator({path}, {nullptr}),
                            QTextDocument::FindFlags()));
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).matchStart, 450);
    QCOMPARE(results.at(0).lineText, line.left(400) + QChar(0x2026));
    QCOMPARE(results.at(1).lineText, QLatin1String("short needle"));
    QCOMPARE(results.at(1).fileName, path);
}

void tst_FileSearch::openDocumentWinsOverDisk()
{
    const QString path = write(m_dir.filePath(QLatin1String("open.txt")), "needle on disk\n");
    QMap<QString, QString> contents;
    contents.insert(path, QLatin1String("edited\nnot saved: needle"));
    const FileSearchResultList results = collect(
                searchFiles(QLatin1String("needle"), new FileListIterator({path}, {nullptr}),
                            QTextDocument::FindFlags(), contents));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).lineNumber, 2);
    QCOMPARE(results.at(0).lineText, QLatin1String("not saved: needle"));
}

// The encoding of a file decides whether a term that is not ASCII can be found, and columns refer
// to the decoded text and not to its bytes.
void tst_FileSearch::fileEncoding()
{
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    QVERIFY(latin1);
    const QString path = write(m_dir.filePath(QLatin1String("latin1.txt")), "caf\xe9 au lait\n");
    // A path that cannot be opened must be passed over without a result and without ending the
    // search. Standing first, it also shows that encodings stay paired by position: the second
    // file has to get the second codec.
    const QString missing = m_dir.filePath(QLatin1String("missing.txt"));
    const FileSearchResultList results = collect(
                searchFiles(QString::fromUtf8("café"),
                            new FileListIterator({missing, path}, {nullptr, latin1}),
                            QTextDocument::FindFlags()));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).lineText, QString::fromUtf8("café au lait"));
    // An ASCII term next to a byte that is not ASCII.
    QCOMPARE(collect(searchFiles(QLatin1String("caf"), new FileListIterator({path}, {latin1}),
                                 QTextDocument::FindFlags())).size(), 1);

    // Columns count UTF-16 units: "ä" is one, the emoji two.
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QString multiByte = write(m_dir.filePath(QLatin1String("utf8.txt")),
                                    "x\n\xc3\xa4\xf0\x9f\x98\x80 needle");
    // Run for both kinds of search, as either could convert byte positions to columns in its own
    // way. A new iterator is made for each round, since a search uses one up.
    for (bool regExp : {false, true}) {
        auto files = new FileListIterator({multiByte}, {utf8});
        const FileSearchResultList hits = collect(
                    regExp ? searchFilesRegExp(QLatin1String("ne+dle"), files, {})
                           : searchFiles(QLatin1String("needle"), files, {}));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).lineNumber, 2);
        QCOMPARE(hits.at(0).matchStart, 4);
        QCOMPARE(hits.at(0).lineText, QString::fromUtf8("\u00e4\U0001F600 needle"));
    }
}

void tst_FileSearch::pipeIsSkipped()
{
#ifdef Q_OS_UNIX
    // Opening a pipe for reading waits for a writer; the search must not.
    const QString pipe = m_dir.filePath(QLatin1String("pipe"));
    // The pipe comes first in the file list, so a search that blocks on it would not get to the
    // ordinary file after it.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = write(m_dir.filePath(QLatin1String("after-pipe.txt")), "needle\n");
    QFuture<FileSearchResultList> future = searchFiles(
                QLatin1String("needle"), new FileListIterator({pipe, path}, {nullptr, nullptr}),
                QTextDocument::FindFlags());
    // Waiting through a watcher allows a time limit. Calling collect() at once would hang the test
    // for good if the search were stuck on the pipe.
    QFutureWatcher<FileSearchResultList> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    if (!finished.wait(5000)) {
        // Lets the blocked search go on, so that the test ends.
        QFile writer(pipe);
        // Opening the other end releases a reader that is waiting in its own open. Without this
        // the worker thread would stay blocked after the failure has been reported.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.close();
        QFAIL("The search waits for the pipe");
    }
    const FileSearchResultList results = collect(future);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).fileName, path);
#else
    QSKIP("Pipes in the file system are a Unix thing");
#endif
}

void tst_FileSearch::hostileFileIsSkipped_data()
{
    // The rows bring the kind of file to make in a column named "kind", and their tags become part
    // of the file names below.
    TestLib::addHostileFileRows();
}

// A folder searched holds whatever a repository put there; every searching
// thread would hold a file past the limit whole.
void tst_FileSearch::hostileFileIsSkipped()
{
    QFETCH(TestLib::HostileFile, kind);
    // The row's tag in the name gives each row files of its own, so what one row leaves in m_dir
    // does not get in the way of the next.
    const QString hostilePath = m_dir.filePath(QString("hostile-%1.txt")
                                                   .arg(QTest::currentDataTag()));
    const qint64 limit = Internal::maxSearchedFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, hostilePath, limit);
    QVERIFY(hostile->ok());
    if (kind == TestLib::HostileFile::Sparse || kind == TestLib::HostileFile::Growing) {
        // A hit at the start shows whether the file was read at all.
        QFile head(hostilePath);
        // ReadWrite keeps the present size and contents and overwrites the first seven bytes.
        // WriteOnly would truncate the file, and it would no longer be past the limit.
        QVERIFY(head.open(QIODevice::ReadWrite));
        QCOMPARE(head.write("needle\n"), qint64(7));
    }
    const QString path = write(m_dir.filePath(QString("after-hostile-%1.txt")
                                                  .arg(QTest::currentDataTag())), "needle\n");

    const FileSearchResultList results = collect(searchFiles(
            QLatin1String("needle"), new FileListIterator({hostilePath, path}, {nullptr, nullptr}),
            QTextDocument::FindFlags()));
    // The ordinary file is listed last and results keep the file order, so its hit has to be the
    // last one. Whatever comes before it belongs to the hostile file and is counted below.
    QVERIFY(!results.isEmpty());
    QCOMPARE(results.last().fileName, path);
    const int hostileHits = int(results.size()) - 1;
    // Read before it passed the limit, the growing file may have its hit.
    QCOMPARE(hostileHits, kind == TestLib::HostileFile::Growing ? qMin(hostileHits, 1) : 0);
}

// The search as it reads: QTextStream lines, every position tried in turn.
static FileSearchResultList searchLineByLine(const QString &path, const QString &term,
                                             QTextDocument::FindFlags flags)
{
    FileSearchResultList results;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return results;
    QTextStream stream(&file);
    const Qt::CaseSensitivity cs = (flags & QTextDocument::FindCaseSensitively)
            ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The rule for whole words: letters and digits of any script and the underscore belong to a
    // word. A hit counts when neither neighbour does, and the start or end of the line is as good
    // as a character outside a word.
    const auto isWord = [](QChar c) { return c == QLatin1Char('_') || c.isLetterOrNumber(); };
    QString line;
    // readLineInto() removes LF or CRLF, but a CR in the middle of a line stays part of it. That
    // settles which terms containing "\r" can have a hit.
    for (int lineNumber = 1; stream.readLineInto(&line); ++lineNumber) {
        // The condition keeps the comparison inside the line, also when the line is shorter than
        // the term. The term must not be empty, because p moves on by its length after a hit.
        for (int p = 0; p + term.size() <= line.size(); ) {
            const bool found = QStringView(line).mid(p, term.size()).compare(term, cs) == 0
                    && (!(flags & QTextDocument::FindWholeWords)
                        || ((p == 0 || !isWord(line.at(p - 1)))
                            && (p + term.size() == line.size()
                                || !isWord(line.at(p + term.size())))));
            if (!found) {
                ++p;
                continue;
            }
            // The same cut as in the search: 400 characters stay as they are, 401 become 400 and
            // an ellipsis.
            const QString text = line.size() > 400 ? line.left(400) + QChar(0x2026) : line;
            results << FileSearchResult(path, lineNumber, text, p, term.size(), {});
            // Going on behind the hit keeps hits from overlapping. After a miss p moves by one, so
            // in "aaab" the term "aab" is still found at 1.
            p += term.size();
        }
    }
    return results;
}

// The search scans whole texts and splits lines only around hits.
void tst_FileSearch::sameAsLineByLine_data()
{
    // The rows have no column for expected hits; searchLineByLine() works them out from the same
    // file and flags.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QTextDocument::FindFlags>("flags");

    const QTextDocument::FindFlags none;
    const QTextDocument::FindFlags sensitive = QTextDocument::FindCaseSensitively;
    const QTextDocument::FindFlags words = QTextDocument::FindWholeWords;
    // Gives 600 lines, a CRLF line followed by an LF line of 0 to 299 letters "s". With whole
    // words, "size_t" is a hit at the start of each CRLF line, and the one inside "ssize_t" is a
    // near miss.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += "size_t n" + QByteArray::number(i) + "; ssize_t m;\r\n" + QByteArray(i, 's') + '\n';

    QTest::newRow("crlf") << QByteArray("ab\r\nab\r\n\r\nxab") << "ab" << none;
    QTest::newRow("term-across-crlf") << QByteArray("ab\r\ncd") << "b\r" << none;
    QTest::newRow("lone-cr-kept") << QByteArray("ab\rcd\n") << "b\rc" << none;
    QTest::newRow("trailing-cr") << QByteArray("x ab\r") << "ab\r" << none;
    QTest::newRow("term-across-lf") << QByteArray("ab\ncd") << "b\nc" << none;
    QTest::newRow("no-final-line-break") << QByteArray("\n\nab") << "ab" << sensitive;
    QTest::newRow("words-at-line-edges") << QByteArray("ab\nab_\nxab\n(ab)") << "ab" << words;
    QTest::newRow("ignoring-case-shifts") << QByteArray("xSiZe_T SIZE_t size_T") << "size_t"
                                          << none;
    QTest::newRow("repeated-prefix") << QByteArray("aaab aab aaaab") << "aab" << sensitive;
    QTest::newRow("many-lines") << many << "size_t" << (sensitive | words);
    // The literals are split because a hex escape takes in as many hex digits as follow: written
    // in one piece, the "a" and "b" after \xbf would become part of the escape.
    QTest::newRow("utf8-bom-and-invalid") << QByteArray("\xef\xbb\xbf" "ab \xe2\x82 ab\n\xc3" "ab\xe2")
                                          << "ab" << none;
    QTest::newRow("non-ascii") << QByteArray("Stra\xc3\x9f" "e stra\xc3\x9f" "e") << "STRA"
                               << none;
    // The undecoded bytes are looked at first; these must still be decoded.
    QTest::newRow("utf16-bom") << QByteArray("\xff\xfe" "a\0b\0\n\0a\0B\0", 12) << "ab" << none;
    // The invalid byte still takes up a character in the decoded text, so the first "size_t" stays
    // broken. The hit is the second one, at column 8.
    QTest::newRow("split-by-invalid-byte") << QByteArray("si\xffze_t size_t") << "size_t"
                                           << sensitive;
    // The lead bytes announce more bytes than follow. The "s" after them must not be swallowed as
    // a continuation, or both hits would be lost.
    QTest::newRow("after-invalid-lead-byte") << QByteArray("\xe2size_t \xf0\x9fSIZE_T") << "size_t"
                                             << none;
    QTest::newRow("absent") << QByteArray("sizet size_") << "size_t" << none;
}

void tst_FileSearch::sameAsLineByLine()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, term);
    QFETCH(QTextDocument::FindFlags, flags);
    // The rows reuse one file name; write() truncates the file, so nothing of the previous row
    // remains.
    const QString path = write(m_dir.filePath(QLatin1String("lines.txt")), contents);
    QVERIFY(!path.isEmpty());
    const FileSearchResultList expected = searchLineByLine(path, term, flags);
    const FileSearchResultList results = collect(
                searchFiles(term, new FileListIterator({path}, {nullptr}), flags));
    // Comparing the sizes first makes the index valid for both lists in the loop, as QCOMPARE
    // leaves the function on a difference.
    QCOMPARE(results.size(), expected.size());
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(results.at(i).lineNumber, expected.at(i).lineNumber);
        QCOMPARE(results.at(i).matchStart, expected.at(i).matchStart);
        QCOMPARE(results.at(i).lineText, expected.at(i).lineText);
    }
}

// Files on disk are searched in their bytes where that is safe, and only the
// lines with a hit are decoded; the results must be those of the decoded text.
void tst_FileSearch::diskSameAsOpenDocument_data()
{
    // A row says how the bytes are to be read and what to look for. The expected hits come from
    // searching the decoded text as an open document, so a new row needs no hand-counted columns.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QTextDocument::FindFlags>("flags");

    const QTextDocument::FindFlags none;
    const QTextDocument::FindFlags sensitive = QTextDocument::FindCaseSensitively;
    const QTextDocument::FindFlags words = QTextDocument::FindWholeWords;
    const QByteArray multiByte = "\xc3\xa4\xf0\x9f\x98\x80 static x STATIC\n\xc3\xa4static\n";
    const QByteArray crlf = "a static\r\nstatic\r\n\r\nx static\r";
    // 450 characters in 900 bytes: the cut at 400 has to count characters, and a cut by bytes
    // would keep just 200 of them.
    QByteArray longLine;
    for (int i = 0; i < 450; ++i)
        longLine += "\xc3\xa4";
    longLine += " static\n";
    // Starts with the little-endian byte order mark, followed by the low byte of each unit and
    // then the high one. The rows using it name UTF-8 as their codec, so the mark has to win over
    // the encoding given.
    QByteArray utf16 = "\xff\xfe";
    // The second byte is wrapped in a QByteArray because adding two char values would give a
    // number and not two bytes.
    for (QChar c : QString::fromUtf8("\u00e4 static\r\nstatic"))
        utf16 += char(c.unicode() & 0xff) + QByteArray(1, char(c.unicode() >> 8));

    QTest::newRow("multi-byte-columns") << multiByte << QByteArray("UTF-8") << false
                                        << "static" << none;
    QTest::newRow("latin1") << QByteArray("caf\xe9 static\n\xe9static\xe9") << QByteArray("ISO-8859-1")
                            << false << "static" << none;
    QTest::newRow("utf16-bom") << utf16 << QByteArray("UTF-8") << false << "static" << none;
    QTest::newRow("crlf") << crlf << QByteArray("UTF-8") << false << "static" << none;
    QTest::newRow("hit-at-end-without-line-break") << QByteArray("x\nfoo static")
                                                   << QByteArray("UTF-8") << false << "static"
                                                   << sensitive;
    // Truncated sequences stand right before a line break and at the end of the file. If decoding
    // a sequence took in the LF, the line numbers after it would be off by one.
    QTest::newRow("invalid-before-line-break")
            << QByteArray("\xe2\x82\nstatic \xf0\x9f\x98\nstatic\xe2") << QByteArray("UTF-8")
            << false << "static" << none;
    QTest::newRow("bom-at-start-and-inside") << QByteArray("\xef\xbb\xbfstatic\n\xef\xbb\xbfstatic")
                                             << QByteArray("UTF-8") << false << "static" << none;
    // The "ä" is a letter and the euro sign is not, so the first two candidates fail and the
    // others, at columns 17 and 26, are hits. Looking at the neighbouring byte alone cannot tell
    // the two signs apart.
    QTest::newRow("words-next-to-non-ascii")
            << QByteArray("\xc3\xa4static static\xc3\xa4 (static) \xe2\x82\xacstatic")
            << QByteArray("UTF-8") << false << "static" << words;
    QTest::newRow("long-multi-byte-line") << longLine << QByteArray("UTF-8") << false
                                          << "static" << none;
    QTest::newRow("ascii-words-and-case")
            << QByteArray("STATIC static_ xstatic (Static) sTaTiC\nstatic\r\n")
            << QByteArray("UTF-8") << false << "static" << words;
    QTest::newRow("ascii-case-sensitive") << QByteArray("STATIC static Static\n")
                                          << QByteArray("UTF-8") << false << "Static" << sensitive;
    // 400 characters are kept whole, 401 are clipped.
    QTest::newRow("long-ascii-lines")
            << QByteArray(394, 'x') + "static\n" + QByteArray(395, 'x') + "static\n"
               + QByteArray(398, 'x') + " static " + QByteArray(500, 'y') + "static\n"
            << QByteArray("UTF-8") << false << "static" << none;
    // The first candidate differs from the term in its last letter alone. Hits follow at columns 9
    // and 18, the second being the start of "qux::zapp", which counts without whole words.
    QTest::newRow("rare-bytes-tested-first") << QByteArray("qux::zaq QUX::ZAP qux::zapp\n")
                                             << QByteArray("UTF-8") << false << "qux::zap"
                                             << none;
    // Over 512 KiB a file is searched in pieces cut at line breaks.
    QByteArray big = "\xef\xbb\xbfstatic\n";
    // Mixes lines with two hits, lines with none and, after each thousandth line, one of 70000
    // letters with a hit far beyond the cut. Wherever a piece ends, line numbers and columns have
    // to carry on as if the file were whole.
    for (int i = 0; big.size() < 1300 * 1024; ++i) {
        big += i % 7 == 0 ? "\xc3\xa4 static STATIC\r\n" : "no hit on this line\n";
        if (i % 1000 == 0)
            big += QByteArray(70000, 'x') + " static\n";
    }
    // Ends the file with a hit that has no line break after it, so the last piece must be searched
    // to its very end.
    big += "static";
    QTest::newRow("big-file") << big << QByteArray("UTF-8") << false << "static" << none;
    QTest::newRow("big-file-words") << big << QByteArray("UTF-8") << false << "static" << words;

    QTest::newRow("regexp-multi-byte-columns") << multiByte << QByteArray("UTF-8") << true
                                               << "s[t]atic\\b" << none;
    QTest::newRow("regexp-latin1") << QByteArray("caf\xe9 static\n\xe9static\xe9")
                                   << QByteArray("ISO-8859-1") << true << "\\bstatic" << none;
    QTest::newRow("regexp-utf16-bom") << utf16 << QByteArray("UTF-8") << true << "static$"
                                      << none;
    QTest::newRow("regexp-crlf-line-end") << crlf << QByteArray("UTF-8") << true << "static$"
                                          << none;
    QTest::newRow("regexp-hit-at-end") << QByteArray("x\nfoo static") << QByteArray("UTF-8")
                                       << true << "o (st)atic" << none;
    QTest::newRow("regexp-invalid-before-line-break")
            << QByteArray("\xe2\x82\nstatic \xf0\x9f\x98\nstatic\xe2") << QByteArray("UTF-8")
            << true << "^static" << none;
    QTest::newRow("regexp-bom-inside") << QByteArray("\xef\xbb\xbfstatic\n\xef\xbb\xbfstatic")
                                       << QByteArray("UTF-8") << true << ".static" << none;
    // Without case "s" and "k" match the long s and the Kelvin sign.
    QTest::newRow("regexp-long-s-and-kelvin") << QByteArray("\xc5\xbftatic \xe2\x84\xaa" "ey")
                                              << QByteArray("UTF-8") << true << "static|key"
                                              << none;
    QTest::newRow("regexp-long-s") << QByteArray("\xc5\xbftatic") << QByteArray("UTF-8") << true
                                   << "static" << none;
    QTest::newRow("regexp-kelvin") << QByteArray("\xe2\x84\xaa" "ey") << QByteArray("UTF-8") << true
                                   << "(?:x)?key" << none;
    QTest::newRow("regexp-optional") << QByteArray("ac\nabc abbc") << QByteArray("UTF-8") << true
                                     << "ab?c" << sensitive;
    // The braces are a count: the hit is "aab" at column 3, and the literal "a{2}b" in the text is
    // none.
    QTest::newRow("regexp-count") << QByteArray("ab aab a{2}b") << QByteArray("UTF-8") << true
                                  << "a{2}b" << sensitive;
    // The escape stands for the letter "A", so the hit is at column 0 and the digits "41" in the
    // text are not one. The next row does the same for the form with braces.
    QTest::newRow("regexp-hex-escape") << QByteArray("A 41") << QByteArray("UTF-8") << true
                                       << "\\x41" << sensitive;
    QTest::newRow("regexp-hex-escape-braces") << QByteArray("A 41") << QByteArray("UTF-8") << true
                                              << "\\x{41}" << sensitive;
    QTest::newRow("regexp-posix-class") << QByteArray("xtatic tatic") << QByteArray("UTF-8")
                                        << true << "[[:alpha:]]tatic" << none;
    // The option inside the pattern switches case off although the flags ask for case to be
    // respected, so "STATIC" is a hit.
    QTest::newRow("regexp-inline-option") << QByteArray("STATIC") << QByteArray("UTF-8") << true
                                          << "(?i)static" << sensitive;
    QTest::newRow("regexp-quoted") << QByteArray("a.b axb") << QByteArray("UTF-8") << true
                                   << "\\Qa.b\\E" << sensitive;
    QTest::newRow("regexp-escaped-dot") << QByteArray("st.at stxat") << QByteArray("UTF-8") << true
                                        << "st\\.at" << sensitive;
    // A closing bracket right after the opening one is a member of the class, and so is the final
    // hyphen. Both "a]b" and "a-b" are hits; ending the class at the first bracket would lose
    // them.
    QTest::newRow("regexp-class-with-bracket") << QByteArray("a]b a-b") << QByteArray("UTF-8")
                                               << true << "a[]-]b" << sensitive;
    QTest::newRow("regexp-several-in-a-line") << QByteArray("static staticx static\nxstatic\n")
                                              << QByteArray("UTF-8") << true << "(st)atic\\b"
                                              << none;
    // The first candidate follows a letter and the second precedes an underscore, which leaves the
    // hit at column 16.
    QTest::newRow("regexp-whole-words") << QByteArray("\xc3\xa4static static_ static")
                                        << QByteArray("UTF-8") << true << "st.tic" << words;
}

// Searches the same path twice with the same codec and flags, first with the decoded text in the
// map of open documents, then with an empty map so that the bytes on disk are used. All the fields
// checked in the loop have to agree.
void tst_FileSearch::diskSameAsOpenDocument()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, codec);
    QFETCH(bool, regExp);
    QFETCH(QString, term);
    QFETCH(QTextDocument::FindFlags, flags);
    QTextCodec *encoding = QTextCodec::codecForName(codec);
    QVERIFY(encoding);
    const QString path = write(m_dir.filePath(QLatin1String("bytes.txt")), contents);
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // QTextStream detects a UTF-16 or UTF-32 byte order mark by itself, even with a codec set. The
    // open text is thus decoded properly for the UTF-16 rows too.
    QTextStream stream(&file);
    stream.setCodec(encoding);
    QMap<QString, QString> open;
    open.insert(path, stream.readAll());

    const auto search = [&](const QMap<QString, QString> &contents) {
        auto files = new FileListIterator({path}, {encoding});
        return collect(regExp ? searchFilesRegExp(term, files, flags, contents)
                              : searchFiles(term, files, flags, contents));
    };
    const FileSearchResultList expected = search(open);
    const FileSearchResultList results = search({});
    QCOMPARE(results.size(), expected.size());
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(results.at(i).lineNumber, expected.at(i).lineNumber);
        QCOMPARE(results.at(i).matchStart, expected.at(i).matchStart);
        QCOMPARE(results.at(i).matchLength, expected.at(i).matchLength);
        QCOMPARE(results.at(i).lineText, expected.at(i).lineText);
        QCOMPARE(results.at(i).capturedTexts, expected.at(i).capturedTexts);
    }
}

// Takes the iterator to its end. The checks for full progress that follow a call depend on that.
static QStringList walk(FileIterator *files)
{
    QStringList paths;
    for (const FileIterator::Item &item : *files)
        paths << item.filePath;
    return paths;
}

// Checks order, hidden entries, name filter and links on a small tree. Names are compared without
// regard to case: subfolder "b" comes before "C", and among the files, in descending order,
// "z.txt" comes before "Y.txt".
void tst_FileSearch::walkOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList names = {"a/b/2.txt", "a/b/1.txt", "a/C/x.txt", "a/C/.hidden.txt",
                               "a/C/skip.doc", "a/z.txt", "a/Y.txt", "a/.h/in-hidden.txt"};
    for (const QString &name : names)
        QVERIFY(!write(dir.filePath(name), "x").isEmpty());
    QVERIFY(QDir().mkpath(dir.filePath(QLatin1String("a/empty"))));
    // A link back to a parent would make the walk endless.
    QVERIFY(QFile::link(dir.filePath(QLatin1String("a")), dir.filePath(QLatin1String("a/b/up"))));

    // The walk starts from a relative path, and its results must stay relative too. No check that
    // could leave the function stands between setting the folder and restoring it, so other tests
    // do not inherit a current folder that is about to be removed.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    SubDirFileIterator files({QLatin1String("a")}, {"*.txt"});
    const QStringList paths = walk(&files);
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(paths, QStringList({"a/.h/in-hidden.txt", "a/b/2.txt", "a/b/1.txt", "a/C/x.txt",
                                 "a/C/.hidden.txt", "a/z.txt", "a/Y.txt"}));
    QCOMPARE(files.currentProgress(), 1000);
}

void tst_FileSearch::walkProgressShares()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!write(dir.filePath(QLatin1String("only/f.txt")), "x").isEmpty());
    const QString only = dir.filePath(QLatin1String("only"));

    // The 1000 steps are split evenly among the folders given, here 500 each. The empty entry's
    // share is not added when the first file comes out, but when the walk reaches its end.
    SubDirFileIterator files({QString(), only}, {"*"});
    QCOMPARE(files.maxProgress(), 1000);
    QCOMPARE(files.currentProgress(), 0);
    FileIterator::const_iterator it = files.begin();
    QCOMPARE(it->filePath, only + QLatin1String("/f.txt"));
    QCOMPARE(files.currentProgress(), 500);
    ++it;
    QVERIFY(it == files.end());
    QCOMPARE(files.currentProgress(), 1000);

    // Walked first, the empty entry still adds nothing before the walk ends.
    SubDirFileIterator emptyLast({only, QString()}, {"*"});
    it = emptyLast.begin();
    QCOMPARE(emptyLast.currentProgress(), 500);
    ++it;
    QVERIFY(it == emptyLast.end());
    QCOMPARE(emptyLast.currentProgress(), 1000);

    // A folder's own files carry the share it kept beside its subfolders.
    QVERIFY(!write(dir.filePath(QLatin1String("top/sub/f.txt")), "x").isEmpty());
    QVERIFY(!write(dir.filePath(QLatin1String("top/g.txt")), "x").isEmpty());
    const QString top = dir.filePath(QLatin1String("top"));
    // "top" shares its 1000 steps between its one subfolder and its own files, 500 each. The file
    // in "sub" completes the first half, and g.txt the second.
    SubDirFileIterator nested({top}, {"*"});
    it = nested.begin();
    QCOMPARE(it->filePath, top + QLatin1String("/sub/f.txt"));
    QCOMPARE(nested.currentProgress(), 500);
    ++it;
    QCOMPARE(it->filePath, top + QLatin1String("/g.txt"));
    QCOMPARE(nested.currentProgress(), 1000);
    ++it;
    QVERIFY(it == nested.end());

    // A folder that vanished still counts its share.
    SubDirFileIterator gone({dir.filePath(QLatin1String("gone")), only, only}, {"*"});
    // Three folders get a third of 1000 each, rounded when read: 333 after the first file and 667
    // after the second. The share of the missing folder comes in at the end, so the total is still
    // 1000.
    it = gone.begin();
    QCOMPARE(gone.currentProgress(), 333);
    ++it;
    QCOMPARE(gone.currentProgress(), 667);
    ++it;
    QCOMPARE(gone.currentProgress(), 1000);
    QVERIFY(it == gone.end());

    // For a plain list progress counts files, and the paths need not exist, since the iterator
    // does not open them here.
    FileListIterator list({"x", "y"}, {nullptr, nullptr});
    QCOMPARE(walk(&list), QStringList({"x", "y"}));
    QCOMPARE(list.currentProgress(), list.maxProgress());
    // Progress never goes back when an earlier file is asked for again.
    QCOMPARE(list.begin()->filePath, QString("x"));
    QCOMPARE(list.currentProgress(), list.maxProgress());
}

// The walk as two QDir listings per folder give it: subfolders first, in
// ascending order, then the folder's own files in descending order.
static void listingWalk(const QString &directory, const QStringList &patterns,
                        QStringList *paths)
{
    // A plain reference for the walk: it recurses into the subfolders before it lists the files,
    // and builds paths from the folder as given, so files behind a link appear under the link's
    // name and not under its target.
    const QDir dir(directory);
    const QDir::SortFlags sorting = QDir::Name | QDir::IgnoreCase;
    const QFileInfoList subDirs = dir.entryInfoList(QDir::Dirs | QDir::Hidden
                                                    | QDir::NoDotAndDotDot, sorting);
    const QString canonical = dir.canonicalPath();
    for (const QFileInfo &subDir : subDirs) {
        const QString target = subDir.canonicalFilePath();
        // Skips a link that leads to this folder or one above it, which would recurse without end:
        // root/m/up points to root, and ".../root/m/" starts with ".../root/". Links elsewhere are
        // followed. The added slashes keep ".../ab" from counting as being inside ".../a".
        if (subDir.isSymLink() && (canonical + QLatin1Char('/')).startsWith(target + QLatin1Char('/')))
            continue;
        listingWalk(directory + QLatin1Char('/') + subDir.fileName(), patterns, paths);
    }
    // QDir matches the patterns without regard to case and sorts upwards, so the list is read
    // backwards. Names that differ in case alone, such as Same.txt and same.txt, tie in this
    // sorting, and the walk has to order them as this listing does.
    const QStringList files = dir.entryList(patterns, QDir::Files | QDir::Hidden, sorting);
    for (int i = files.size() - 1; i >= 0; --i)
        paths->append(directory + QLatin1Char('/') + files.at(i));
}

void tst_FileSearch::walkSameAsListing_data()
{
    QTest::addColumn<QStringList>("patterns");

    QTest::newRow("no-patterns") << QStringList();
    QTest::newRow("star") << QStringList({"*"});
    QTest::newRow("suffix") << QStringList({"*.txt"});
    QTest::newRow("suffix-upper-case") << QStringList({"*.TXT", "*.h"});
    QTest::newRow("plain-name") << QStringList({"same.TXT"});
    // A pattern has to fit the whole name: "txt" selects the file of that name and not those that
    // end in ".txt".
    QTest::newRow("name-without-star") << QStringList({"txt"});
    QTest::newRow("character-class") << QStringList({"*.[ch]"});
    QTest::newRow("negated-class") << QStringList({"[!a]*", "[^b]*"});
    QTest::newRow("question-mark") << QStringList({"?.txt"});
    // A star and a single backslash, meant for the file "back\". The backslash has to match
    // itself, as it does in a directory listing.
    QTest::newRow("backslash") << QStringList({"*\\"});
    QTest::newRow("regexp-characters") << QStringList({"*(1).txt", "*+$.h"});
    QTest::newRow("case-mapped-letters") << QStringList({"*k", "*I", "*.S"});
    QTest::newRow("empty-pattern") << QStringList({QString()});
}

void tst_FileSearch::walkSameAsListing()
{
    QFETCH(QStringList, patterns);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Holds names that are equal but for case, hidden entries, characters that are special in
    // regular expressions, and letters with unusual case mappings. On a file system that ignores
    // case, some of them fall together into one file, and the listing then has fewer names too.
    const QStringList names = {
        "root/B.txt", "root/a.txt", "root/Same.txt", "root/same.txt", "root/SAME.TXT",
        "root/.hidden.txt", "root/x.h", "root/Y.C", "root/z.cpp", "root/copy (1).txt",
        "root/odd+$.h", "root/back\\", "root/1.txt", "root/txt", "root/kelvin.\u212A",
        "root/dotted.\u0130", "root/long.\u017F", "root/\u00e9t\u00e9.txt", "root/\u00c9T\u00c9.TXT",
        "root/Sub/b.txt", "root/sub2/A.H", "root/.hiddendir/in.txt", "root/m/n/o/deep.txt",
        "elsewhere/linked.txt"};
    for (const QString &name : names)
        QVERIFY(!write(dir.filePath(name), "x").isEmpty());
    for (const char *empty : {"root/empty", "root/m/Empty2"})
        QVERIFY(QDir().mkpath(dir.filePath(QLatin1String(empty))));
    const auto link = [&dir](const char *target, const char *name) {
        return QFile::link(dir.filePath(QLatin1String(target)), dir.filePath(QLatin1String(name)));
    };
    // One link to a folder outside the root, one to a file, one to nothing and one back to the
    // root. How each is treated is settled by listingWalk().
    QVERIFY(link("elsewhere", "root/Link-dir"));
    QVERIFY(link("elsewhere/linked.txt", "root/link-file.txt"));
    QVERIFY(link("nowhere.txt", "root/broken.txt"));
    QVERIFY(link("root", "root/m/up"));

    const QString root = dir.filePath(QLatin1String("root"));
    QStringList expected;
    listingWalk(root, patterns, &expected);
    SubDirFileIterator files({root}, patterns);
    QCOMPARE(walk(&files), expected);
}

void tst_FileSearch::treeSearch_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QTextDocument::FindFlags>("flags");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<int>("expectedCount");

    const int everyThird = (treeFileCount + 2) / 3;
    const int everyFourth = (treeFileCount + 3) / 4;
    const QTextDocument::FindFlags words = QTextDocument::FindWholeWords;
    const QTextDocument::FindFlags sensitive = QTextDocument::FindCaseSensitively;

    QTest::newRow("plain") << "needle" << QTextDocument::FindFlags() << false
                           << everyThird + 2 * everyFourth;
    QTest::newRow("plain-case-sensitive") << "needle" << sensitive << false
                                          << everyThird + everyFourth;
    QTest::newRow("whole-words") << "needle" << words << false << everyThird + everyFourth;
    QTest::newRow("whole-words-case-sensitive") << "needle" << (words | sensitive) << false
                                                << everyThird;
    QTest::newRow("regexp") << "ne+dle(s)?" << QTextDocument::FindFlags() << true
                            << everyThird + 2 * everyFourth;
    QTest::newRow("regexp-whole-words") << "ne+dles" << words << true << everyFourth;
}

void tst_FileSearch::treeSearch()
{
    QFETCH(QString, term);
    QFETCH(QTextDocument::FindFlags, flags);
    QFETCH(bool, regExp);
    QFETCH(int, expectedCount);

    auto files = new SubDirFileIterator({m_tree}, {"*.txt"});
    QFutureWatcher<FileSearchResultList> watcher;
    QList<int> progress;
    // Connected before setFuture(), so that no progress value is missed.
    connect(&watcher, &QFutureWatcherBase::progressValueChanged,
            [&progress](int value) { progress << value; });
    watcher.setFuture(regExp ? searchFilesRegExp(term, files, flags)
                             : searchFiles(term, files, flags));
    // The watcher delivers its signals through the event loop of this thread, which does not run
    // before wait(). The spy can therefore be made after setFuture() without missing the end.
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    QVERIFY(finished.wait(30000));

    const FileSearchResultList results = collect(watcher.future());
    QCOMPARE(results.size(), expectedCount);
    // Walk order across batches, line order within a file.
    int lastFile = 0;
    int lastLine = 0;
    for (const FileSearchResult &result : results) {
        // The lookup starts at the file of the previous hit. A file that comes too late is not
        // found from there, gives -1 and fails the next check, so this one call tests both that
        // the file is known and that the order is right.
        const int file = m_treeWalkOrder.indexOf(result.fileName, lastFile);
        QVERIFY2(file >= 0, qPrintable(result.fileName));
        if (file != lastFile)
            lastLine = 0;
        QVERIFY(result.lineNumber >= lastLine);
        lastFile = file;
        lastLine = result.lineNumber;
        if (regExp) {
            // Entry 0 of the captured texts has to be the text at the reported position, which
            // ties the captures to the columns.
            QCOMPARE(result.capturedTexts.value(0).size(), result.matchLength);
            QCOMPARE(result.capturedTexts.value(0).toLower(),
                     result.lineText.mid(result.matchStart, result.matchLength).toLower());
        }
    }
    if (regExp && term.contains(QLatin1Char('('))) {
        // Makes sure that the group is reported where it took part in the match. The checks in the
        // loop look at the whole match alone and would pass without any groups.
        QVERIFY(std::any_of(results.begin(), results.end(), [](const FileSearchResult &r) {
            return r.capturedTexts == QStringList({"needles", "s"});
        }));
    }

    QCOMPARE(watcher.progressMinimum(), 0);
    QCOMPARE(watcher.progressMaximum(), 1000);
    QCOMPARE(watcher.progressValue(), 1000);
    // Files may be finished out of order by several threads, but the progress shown must not go
    // back.
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QCOMPARE(watcher.progressText(), QString::fromLatin1("%1: %2 occurrences found in %3 files.")
             .arg(term).arg(expectedCount).arg(treeFileCount));
}

void tst_FileSearch::resultsComeInBatches()
{
    // Pausing after each batch lets the progress timer run out, so that the
    // following files arrive in batches of their own.
    QFutureWatcher<FileSearchResultList> watcher;
    QList<int> batchSizes;
    connect(&watcher, &QFutureWatcherBase::resultReadyAt, [&](int index) {
        batchSizes << watcher.resultAt(index).size();
        // Pauses after the first and the second batch, then lets the search run through. Without
        // the size limit each further batch would cost another 60 ms.
        if (batchSizes.size() < 3 && !watcher.isFinished()) {
            watcher.pause();
            QTimer::singleShot(60, &watcher, &QFutureWatcherBase::resume);
        }
    });
    // The tree's files three times, 6000 in all, so that enough work is left after the first
    // pause. For a list the progress range is the number of files, as checked at the end, and not
    // 1000.
    const QStringList files = m_treeWalkOrder + m_treeWalkOrder + m_treeWalkOrder;
    watcher.setFuture(searchFiles(QLatin1String("needle"), new FileListIterator(files, {}),
                                  QTextDocument::FindFlags()));
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    QVERIFY(finished.wait(30000));

    QVERIFY2(batchSizes.size() >= 2, qPrintable(QString::number(batchSizes.size())));
    // The batches seen through the signal have to add up to the results in the future, so none was
    // skipped or announced twice.
    QCOMPARE(std::accumulate(batchSizes.begin(), batchSizes.end(), 0),
             collect(watcher.future()).size());
    QCOMPARE(watcher.progressMaximum(), files.size());
    QCOMPARE(watcher.progressValue(), files.size());
}

// The pieces of the big files are searched by the workers that would take
// the next files, and the hits of all files are moved from list to list on
// their way to the batches: they must come out as from the open documents,
// which are searched whole, in the order of the files.
void tst_FileSearch::bigFilesAmongSmallOnes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every fifth line has two hits, which makes 12679 such lines in just over 1300 KiB, or 25358
    // hits.
    QByteArray big;
    for (int i = 0; big.size() < 1300 * 1024; ++i)
        big += i % 5 == 0 ? "a needle, another NEEDLE\n" : "no hit on this line\n";
    QStringList paths;
    QMap<QString, QString> open;
    // Files 7, 37, 67 and 97 are the big ones, with small files before, between and after them.
    // The number and the last "needle" stand on a final line without a line break, so the end of
    // each big file has a hit of its own.
    for (int i = 0; i < 120; ++i) {
        const QByteArray contents = i % 30 == 7 ? big + QByteArray::number(i) + " needle"
                                                : treeFileContents(i);
        const QString path = write(dir.filePath(QString::fromLatin1("f%1.txt").arg(i)), contents);
        QVERIFY(!path.isEmpty());
        paths << path;
        open.insert(path, QString::fromLatin1(contents));
    }
    const FileSearchResultList expected = collect(
            searchFiles("needle", new FileListIterator(paths, {}), {}, open));
    const FileSearchResultList results = collect(
            searchFiles("needle", new FileListIterator(paths, {}), {}));
    // Guards against two lists that agree because both are too short: the four big files alone
    // have over 100000 hits.
    QVERIFY(expected.size() > 4 * 13000);
    QCOMPARE(results.size(), expected.size());
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(results.at(i).fileName, expected.at(i).fileName);
        QCOMPARE(results.at(i).lineNumber, expected.at(i).lineNumber);
        QCOMPARE(results.at(i).matchStart, expected.at(i).matchStart);
        QCOMPARE(results.at(i).lineText, expected.at(i).lineText);
    }
}

void tst_FileSearch::finalProgressText()
{
    // The last file is handed out, and the progress at its top, before the
    // first file is counted; the final counts must still reach the future.
    QMap<QString, QString> contents;
    // These paths are looked up in the map of open texts, so nothing has to exist on disk.
    contents.insert(QLatin1String("/first"), QLatin1String("a needle"));
    contents.insert(QLatin1String("/second"), QLatin1String("needle\nneedle"));
    QFuture<FileSearchResultList> future = searchFiles(
                QLatin1String("needle"), new FileListIterator({"/first", "/second"}, {}),
                QTextDocument::FindFlags(), contents);
    QCOMPARE(collect(future).size(), 3);
    // The value and the text are read from the future after it has finished, with no watcher
    // involved: what counts is the state left behind, not a signal on the way.
    QCOMPARE(future.progressValue(), 2);
    QCOMPARE(future.progressText(), QLatin1String("needle: 3 occurrences found in 2 files."));

    // The term is the user's text: a "%2" in it is not the count of files.
    contents.insert(QLatin1String("/third"), QLatin1String("100%2 off"));
    QFuture<FileSearchResultList> percent = searchFiles(
                QLatin1String("100%2"), new FileListIterator({"/third"}, {}),
                QTextDocument::FindFlags(), contents);
    QCOMPARE(collect(percent).size(), 1);
    QCOMPARE(percent.progressText(), QLatin1String("100%2: 1 occurrences found in 1 files."));
}

// Each file holds more hits than the one before, so a batch that has
// already gathered files is joined to a longer one.
void tst_FileSearch::batchesKeepFileOrder()
{
    QStringList paths;
    QMap<QString, QString> contents;
    FileSearchResultList expected;
    for (int file = 0; file < 60; ++file) {
        const QString path = m_dir.filePath(QString("open/%1.txt").arg(file));
        paths << path;
        QString text;
        // File number n has n + 1 hits, one per line, so 60 files make 60 * 61 / 2 = 1830 results.
        // The line break after the last "needle" must not add a hit or a line.
        for (int line = 1; line <= file + 1; ++line) {
            text += QLatin1String("needle\n");
            FileSearchResult result;
            result.fileName = path;
            result.lineNumber = line;
            result.lineText = QLatin1String("needle");
            result.matchStart = 0;
            result.matchLength = 6;
            expected << result;
        }
        contents.insert(path, text);
    }
    // A vector of pointers made with just a size is filled with null, which gives one null codec
    // per path.
    const QList<QTextCodec *> encodings = QVector<QTextCodec *>(paths.size()).toList();
    QCOMPARE(collect(searchFiles(QLatin1String("needle"), new FileListIterator(paths, encodings),
                                 QTextDocument::FindFlags(), contents)),
             expected);
}

void tst_FileSearch::cancel()
{
    // The tree three times over, so that the search is still running when
    // the cancellation arrives.
    const QStringList trees = {m_tree, m_tree, m_tree};
    // An uncancelled run over the same folders supplies the full list: three times 1667, or 5001
    // hits.
    const FileSearchResultList all = collect(
                searchFiles(QLatin1String("needle"), new SubDirFileIterator(trees, {"*"}),
                            QTextDocument::FindFlags()));

    QFutureWatcher<FileSearchResultList> watcher;
    // Cancels on the first batch announced, so at least one batch is in the future by then.
    connect(&watcher, &QFutureWatcherBase::resultReadyAt, &watcher,
            &QFutureWatcherBase::cancel);
    watcher.setFuture(searchFiles(QLatin1String("needle"), new SubDirFileIterator(trees, {"*"}),
                                  QTextDocument::FindFlags()));
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    QVERIFY(finished.wait(30000));

    QVERIFY(watcher.isCanceled());
    // What was reported before the cancellation stays, in order.
    const FileSearchResultList kept = collect(watcher.future());
    QVERIFY(!kept.isEmpty());
    // If the search had completed before the cancellation took effect, the sizes would be equal
    // and the test would prove nothing about cancelling.
    QVERIFY(kept.size() < all.size());
    // What is kept has to be the beginning of the full list without gaps, whichever thread
    // finished first.
    QCOMPARE(kept, all.mid(0, kept.size()));
}

void tst_FileSearch::expandRegExpReplacement_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("captured");
    QTest::addColumn<QString>("expected");

    // Entry 0 is the whole match "ab" and entry 1 the first group, so "&" and "\0" both stand for
    // "ab" and "\1" for "a".
    const QStringList abA = {"ab", "a"};
    QTest::newRow("group-and-match") << "\\1-&" << abA << "a-ab";
    // A reference to a group that does not exist stays in the text as written, backslash included.
    QTest::newRow("missing-group") << "\\2" << abA << "\\2";
    QTest::newRow("whole-match-by-number") << "[\\0]" << abA << "[ab]";
    // The C++ literal is \\\&\t\n once read: an escaped backslash, an escaped "&" that is not
    // replaced by the match, a tab and a line break.
    QTest::newRow("escapes") << "\\\\\\&\\t\\n" << abA << "\\&\t\n";
    // A backslash before an unknown letter is kept together with the letter, and so is one at the
    // very end, where no character follows.
    QTest::newRow("unknown-escape") << "\\x\\" << abA << "\\x\\";
    QTest::newRow("nine-groups") << "\\9\\1" << QStringList({"m", "1", "2", "3", "4", "5",
                                                             "6", "7", "8", "9"}) << "91";
    // Without captured texts "&" becomes nothing, while "\1" is a missing group and stays.
    QTest::newRow("no-captures") << "&\\1" << QStringList() << "\\1";
}

void tst_FileSearch::expandRegExpReplacement()
{
    QFETCH(QString, replacement);
    QFETCH(QStringList, captured);
    QFETCH(QString, expected);
    QCOMPARE(Utils::expandRegExpReplacement(replacement, captured), expected);
}

void tst_FileSearch::matchCaseReplacement_data()
{
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    // The case pattern of the text found is carried over to the replacement: first letter upper,
    // all upper, all lower, or all upper but the first. A mixture such as "fOo" fits none of
    // these, so the replacement keeps its own case.
    QTest::newRow("capitalised") << "Foo" << "bar" << "Bar";
    QTest::newRow("upper") << "FOO" << "bar" << "BAR";
    QTest::newRow("mixed") << "fOo" << "bar" << "bar";
    // Letters common to both at the start keep the case found: "FooBa" is taken over and the
    // remaining "z" follows the lower-case "r". Judged as a whole, "FooBar" would be a mixture and
    // the capital F would be lost.
    QTest::newRow("common-prefix") << "FooBar" << "fooBaz" << "FooBaz";
    QTest::newRow("lower") << "foo" << "BaR" << "bar";
    QTest::newRow("upper-but-first") << "fOO" << "bar" << "bAR";
    // "M" at the start and "_SIZE" at the end are common to both. What is left, "AX" against "in",
    // is all upper case and gives "IN".
    QTest::newRow("common-suffix") << "MAX_SIZE" << "min_size" << "MIN_SIZE";
    // A single upper-case letter could mean capitalised or all upper case. It is taken as
    // capitalised, so "yz" becomes "Yz" and not "YZ".
    QTest::newRow("one-upper-letter") << "X" << "yz" << "Yz";
    QTest::newRow("empty-found") << "" << "Bar" << "Bar";
    QTest::newRow("empty-replacement") << "Foo" << "" << "";
    QTest::newRow("replacement-is-prefix") << "Foobar" << "foo" << "Foo";
    QTest::newRow("same-letters") << "Foo" << "foo" << "Foo";
    // The three common letters keep their mixed case. Nothing of the text found is left to set the
    // case of the "D", so it stays as given.
    QTest::newRow("same-letters-longer") << "fOo" << "FOOD" << "fOoD";
    // A first letter outside the basic plane.
    QTest::newRow("capitalised-supplementary")
            << QString::fromUtf8("\xf0\x90\x90\x80" "bc") << "xyz" << "Xyz";
    QTest::newRow("upper-but-first-supplementary")
            << QString::fromUtf8("\xf0\x90\x90\xa8" "BC") << "xyz" << "xYZ";
    QTest::newRow("supplementary-replacement")
            << "Foo" << QString::fromUtf8("\xf0\x90\x90\xa8" "ar")
            << QString::fromUtf8("\xf0\x90\x90\x80" "ar");
    // The two first letters are the upper and lower case of one letter and share the high
    // surrogate, differing in the low one. Comparing single UTF-16 units would end the common part
    // inside the pair; compared as whole characters they match, and "y" then follows "X".
    QTest::newRow("differing-low-halves")
            << QString::fromUtf8("\xf0\x90\x90\x80" "X")
            << QString::fromUtf8("\xf0\x90\x90\xa8" "y")
            << QString::fromUtf8("\xf0\x90\x90\x80" "Y");
}

void tst_FileSearch::matchCaseReplacement()
{
    QFETCH(QString, found);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(Utils::matchCaseReplacement(found, replacement), expected);
}

// A test without a user interface still needs an application object and its event loop, because
// the watchers deliver their signals through it.
QTEST_GUILESS_MAIN(tst_FileSearch)

#include "tst_filesearch.moc"
