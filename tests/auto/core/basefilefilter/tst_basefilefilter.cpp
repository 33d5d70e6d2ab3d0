/*
 * Checks how the file filter matches, ranks and reuses earlier results. TestFileFilter wraps a
 * search in the steps it needs: prepare, match, then run the event loop so that the hits are
 * copied back as the base for a narrower search. CountingIterator shows whether a search walked
 * the list or used that base. Further tests compare the parallel matching of plain lists with the
 * one-thread walk, cancel searches midway, and check where entries are placed in memory. Many
 * expected lists depend on the order of the input, because hits of equal rank keep it.
 */
#include <core/locator/basefilefilter.h>

#include <QtTest>

#include <algorithm>
#include <memory>
#include <thread>

using namespace Core;

namespace {

// A list iterator that counts the files it hands out, to see which searches
// walked the whole list.
class CountingIterator : public BaseFileFilter::ListIterator
{
public:
    // The counter belongs to the caller and has to outlive the iterator.
    CountingIterator(const QStringList &paths, int *count)
        : ListIterator(paths), m_count(count)
    {}

    QString next() override
    {
        ++*m_count;
        return ListIterator::next();
    }

private:
    int *m_count;
};

class TestFileFilter : public BaseFileFilter
{
public:
    // Does not reset the counter, so tests set `walked` to 0 themselves before the search they
    // measure.
    void setFiles(const QStringList &paths)
    {
        setFileIterator(new CountingIterator(paths, &walked));
    }

    void refresh(QFutureInterface<void> &) override {}

    // One search as the locator runs it, copy-back included.
    QStringList search(const QString &text)
    {
        prepareSearch(text);
        QFutureInterface<LocatorFilterEntry> future;
        const QList<LocatorFilterEntry> entries = matchesFor(future, text);
        // Delivers the copy-back that the search left in the event queue. Without it the next
        // search would have no new hits to narrow from.
        QCoreApplication::processEvents();
        lastEntries = entries;
        QStringList names;
        for (const LocatorFilterEntry &entry : entries)
            names.append(entry.displayName);
        return names;
    }

    using BaseFileFilter::setFileIterator;

    // Every field of the last search's entries, in order.
    QStringList lastEntryFields() const
    {
        QStringList fields;
        for (const LocatorFilterEntry &entry : lastEntries) {
            fields.append(QStringList({entry.displayName, entry.internalData.toString(),
                                       entry.extraInfo, entry.fileName})
                                  .join(QLatin1Char('|')));
        }
        return fields;
    }

    // Files handed out since the last reset, added up over searches.
    int walked = 0;
    QList<LocatorFilterEntry> lastEntries;
};

// "ma" occurs in the names of the first four. The mixed case, and "main" at the start or inside,
// tell the ranking rules apart.
const QStringList files = {
    "/p/src/xMAINy.cpp",
    "/p/src/domain.h",
    "/p/src/main.cpp",
    "/p/lib/Main.qml",
    "/p/lib/alphabet.txt",
    "/p/docs/readme.md",
};

// Enough paths for a plain list to be matched in parallel stretches: names
// that begin with the text, hold it inside or not at all, in any case, with
// a few in folders whose name matches, so that the ranked order interleaves.
QStringList manyFiles(int count)
{
    static const char *const stems[] = {"main", "Domain", "MAIN", "make", "mail", "remain",
                                        "alpha", "Matrix", "amain", "readme"};
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The running number makes each path unique, which lets a test map a path back to its
        // index. For i = 0 this gives /p/main0/main0.h, for i = 1 /p/src1/Matrix1.cpp.
        paths.append(QStringLiteral("/p/%1%2/%3%4.%5")
                         .arg(i % 7 ? "src" : "main")
                         .arg(i % 13)
                         .arg(QLatin1String(stems[(i * 7 + i / 11) % 10]))
                         .arg(i)
                         .arg(i % 3 ? "cpp" : "h"));
    }
    return paths;
}

} // namespace

class tst_BaseFileFilter : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void sameAsStringMatcher_data();
    void sameAsStringMatcher();
    void entryFields();
    void narrowing_data();
    void narrowing();
    void newListDuringSearch();
    void cancelledSearchKeepsBase();
    void plainListLikeIterator_data();
    void plainListLikeIterator();
    void cancelledParallelSearchGivesAPrefix();
    void extraInfoIsAbsolute_data();
    void extraInfoIsAbsolute();
    void listIteratorMisuse();
    void entryStorage();
};

void tst_BaseFileFilter::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty-all") << "" << QStringList({"xMAINy.cpp", "domain.h", "main.cpp",
                                                     "Main.qml", "alphabet.txt", "readme.md"});
    QTest::newRow("only-wildcards-all") << "*?" << QStringList({"xMAINy.cpp", "domain.h",
                                                               "main.cpp", "Main.qml",
                                                               "alphabet.txt", "readme.md"});
    // Names that begin with the text come first, in any case for a lower-case text. Names that
    // merely hold it follow, and both groups keep the list's order.
    QTest::newRow("lower-any-case-better") << "main" << QStringList({"main.cpp", "Main.qml",
                                                                     "xMAINy.cpp", "domain.h"});
    // A capital makes the ranking case-sensitive but not the matching: main.cpp is still found,
    // only no longer among the better hits.
    QTest::newRow("capital-exact-better") << "Main" << QStringList({"Main.qml", "xMAINy.cpp",
                                                                    "domain.h", "main.cpp"});
    QTest::newRow("outer-wildcards-substring") << "*.cpp" << QStringList({"xMAINy.cpp",
                                                                         "main.cpp"});
    QTest::newRow("inner-wildcard-whole-name") << "a*b" << QStringList({"alphabet.txt"});
    // A separator in the text makes it match against the path rather than the name.
    QTest::newRow("path-mode") << "src/ma" << QStringList({"main.cpp"});
    QTest::newRow("path-mode-directory") << "p/lib" << QStringList({"Main.qml",
                                                                            "alphabet.txt"});
    // The line number is cut off before matching, as no name contains ":42".
    QTest::newRow("line-suffix-cut") << "main.cpp:42" << QStringList({"main.cpp"});
    // Text that looks like a broken pattern finds nothing here.
    QTest::newRow("unclosed-bracket") << "ma[in" << QStringList();
}

void tst_BaseFileFilter::matching()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);

    TestFileFilter filter;
    filter.setFiles(files);
    QCOMPARE(filter.search(text), names);
}

void tst_BaseFileFilter::sameAsStringMatcher_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("one-letter") << "k";
    QTest::newRow("capital") << "K";
    QTest::newRow("long-s") << "sort";
    QTest::newRow("non-ascii-needle") << QString::fromUtf8("är");
    QTest::newRow("after-non-ascii") << "rg";
    QTest::newRow("digits") << "42";
}

// Names with characters that fold to ASCII letters (the Kelvin sign, the long
// s) or have case forms of their own: hits and ranking as QStringMatcher and
// QString::startsWith find them.
void tst_BaseFileFilter::sameAsStringMatcher()
{
    QFETCH(QString, text);

    // Besides the folding characters there is one outside the 16-bit range, which takes two
    // QChars, so positions after it are covered as well.
    const QStringList names = {
        QString::fromUtf8("\u212Aey.txt"), "key.txt", "KEY.h", QString::fromUtf8("\u017Fort.c"),
        "resort.c", QString::fromUtf8("Ärger.h"), QString::fromUtf8("värde.txt"),
        QString::fromUtf8("x\u00e9k42.txt"), QString::fromUtf8("\U0001F600k.txt"),
    };
    QStringList paths;
    for (const QString &name : names)
        paths.append("/p/" + name);
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    // The expected ranking uses the filter's own case rule. For "K" only KEY.h begins with exactly
    // that letter and goes first, while key.txt is still a hit.
    const Qt::CaseSensitivity rankCase = ILocatorFilter::caseSensitivity(text);
    QStringList better;
    QStringList good;
    for (const QString &name : names) {
        if (matcher.indexIn(name) != -1)
            (name.startsWith(text, rankCase) ? better : good).append(name);
    }

    TestFileFilter filter;
    filter.setFiles(paths);
    QCOMPARE(filter.search(text), better + good);
}

void tst_BaseFileFilter::entryFields()
{
    TestFileFilter filter;
    filter.setFiles(files);
    QCOMPARE(filter.search("main.cpp:42:7"), QStringList({"main.cpp"}));
    const LocatorFilterEntry entry = filter.lastEntries.first();
    QCOMPARE(entry.filter, &filter);
    // The line and column stay in the data that opens the file but not in fileName or the shown
    // path.
    QCOMPARE(entry.internalData.toString(), QString("/p/src/main.cpp:42:7"));
    QCOMPARE(entry.fileName, QString("/p/src/main.cpp"));
    QCOMPARE(entry.extraInfo, QDir::toNativeSeparators("/p/src/main.cpp"));
    // Matching itself sets no icon.
    QVERIFY(entry.displayIcon.isNull());
}

void tst_BaseFileFilter::narrowing_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("walkedBySecond");

    // xMAINy.cpp, domain.h, main.cpp and Main.qml hold "ma".
    QTest::newRow("longer-narrows") << "ma" << "mai" << 0;
    // A shorter text can match names that the first search dropped, so the whole list is needed
    // again.
    QTest::newRow("shorter-walks-all") << "ma" << "m" << files.size();
    // The first search looked at names, the second looks at paths, so the earlier hits may lack
    // some that are wanted.
    QTest::newRow("separator-added-walks-all") << "main" << "src/main" << files.size();
    QTest::newRow("case-differs-walks-all") << "ma" << "Mai" << files.size();
}

void tst_BaseFileFilter::narrowing()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, walkedBySecond);

    TestFileFilter filter;
    filter.setFiles(files);
    const QStringList firstNames = filter.search(first);
    // The first search has no base and hands out the whole list.
    QCOMPARE(filter.walked, files.size());
    filter.walked = 0;
    const QStringList secondNames = filter.search(second);
    QCOMPARE(filter.walked, walkedBySecond);

    // Narrowing finds what a full walk finds.
    TestFileFilter fresh;
    fresh.setFiles(files);
    QCOMPARE(secondNames, fresh.search(second));
}

void tst_BaseFileFilter::newListDuringSearch()
{
    TestFileFilter filter;
    filter.setFiles(files);
    filter.search("ma");

    // A list installed between the search and its copy-back wins.
    filter.prepareSearch("mai");
    QFutureInterface<LocatorFilterEntry> future;
    // The hits of "mai" now wait in the event queue, and the new list arrives before they are
    // delivered.
    filter.matchesFor(future, "mai");
    filter.setFiles({"/q/maize.txt", "/q/other.txt"});
    QCoreApplication::processEvents();
    filter.walked = 0;
    // Neither new name holds "main", so any hit would come from the old list. The count of 2 shows
    // that the new one was walked in full.
    QCOMPARE(filter.search("main"), QStringList());
    QCOMPARE(filter.walked, 2);
}

void tst_BaseFileFilter::cancelledSearchKeepsBase()
{
    TestFileFilter filter;
    filter.setFiles(files);
    filter.search("ma");
    filter.prepareSearch("mai");
    QFutureInterface<LocatorFilterEntry> future;
    future.reportStarted();
    future.cancel();
    // Cancelled before it starts, the search finds nothing. If that empty result became the base,
    // the search for "main" below would come back empty too.
    QVERIFY(filter.matchesFor(future, "mai").isEmpty());
    QCoreApplication::processEvents();

    // Still narrows from the hits of "ma".
    filter.walked = 0;
    QCOMPARE(filter.search("main"), QStringList({"main.cpp", "Main.qml", "xMAINy.cpp",
                                                 "domain.h"}));
    QCOMPARE(filter.walked, 0);
}

void tst_BaseFileFilter::plainListLikeIterator_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Adds paths that could upset reading names in place: a dot segment, a double slash, a hidden
    // folder, a relative path and one with no last component.
    const QStringList few = files + QStringList({"/p/./dot/main.c", "/p//twice/Main.h",
                                                 "/p/.hidden/mail.txt", "rel/main.py",
                                                 "/p/src/"});
    QTest::newRow("narrowing") << few << "ma" << "main";
    QTest::newRow("capital") << few << "Ma" << "Main";
    QTest::newRow("wildcard") << few << "m" << "m*n";
    QTest::newRow("path-mode") << few << "main" << "p/src";
    QTest::newRow("line-suffix") << few << "m" << "main:12:3";
    QTest::newRow("everything") << few << "" << "*";

    // Matched in parallel stretches, merged into one ranked list.
    const QStringList many = manyFiles(30000) + few;
    QTest::newRow("many-narrowing") << many << "ma" << "main";
    QTest::newRow("many-capital") << many << "MA" << "MAIN";
    QTest::newRow("many-wildcard") << many << "m" << "m*n?";
    QTest::newRow("many-path-mode") << many << "main" << "main1/";
    QTest::newRow("many-line-suffix") << many << "ai" << "main:12:3";
    QTest::newRow("many-everything") << many << "*" << "";
}

// A plain list is read in place and matched in parallel; an iterator of
// another class through its virtual calls in one thread. Both must give the
// same entries in the same order.
void tst_BaseFileFilter::plainListLikeIterator()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, first);
    QFETCH(QString, second);

    // Names that are not the last component stay the iterator's own.
    QStringList names;
    for (const QString &path : paths)
        names.append(path.endsWith("domain.h") ? QString("domain header") : path.section('/', -1));

    // The override merely forwards. Being another class is what sends the filter through the
    // virtual calls.
    struct OtherListIterator : BaseFileFilter::ListIterator
    {
        using ListIterator::ListIterator;
        QString next() override { return ListIterator::next(); }
    };

    TestFileFilter plain;
    plain.setFileIterator(new BaseFileFilter::ListIterator(paths, names));
    TestFileFilter other;
    other.setFileIterator(new OtherListIterator(paths, names));
    // With names derived from the paths.
    TestFileFilter derived;
    derived.setFileIterator(new BaseFileFilter::ListIterator(paths));
    TestFileFilter counting;
    counting.setFiles(paths);

    // The same filters run both texts, so the second search can build on the first one's hits.
    for (const QString &text : {first, second}) {
        plain.search(text);
        other.search(text);
        // Keeps two empty results from passing as equal.
        QVERIFY(!plain.lastEntries.isEmpty());
        QCOMPARE(plain.lastEntryFields(), other.lastEntryFields());
        derived.search(text);
        counting.search(text);
        QCOMPARE(derived.lastEntryFields(), counting.lastEntryFields());
    }
    // The filter pointer differs between the compared filters, so it is left out of the joined
    // fields and checked here.
    for (const LocatorFilterEntry &entry : plain.lastEntries)
        QCOMPARE(entry.filter, &plain);
}

// Cancelled while the stretches run, a search returns what a walk stopped at
// some file finds: the ranked hits of a prefix of the list, none after it.
void tst_BaseFileFilter::cancelledParallelSearchGivesAPrefix()
{
    const QStringList paths = manyFiles(400000);
    TestFileFilter full;
    full.setFileIterator(new BaseFileFilter::ListIterator(paths));
    full.search("ma");
    // The ranked hits of an undisturbed search, of which a cancelled one may return just a part.
    const QList<LocatorFilterEntry> all = full.lastEntries;
    QHash<QString, int> indexOf;
    for (int i = 0; i < paths.size(); ++i)
        indexOf.insert(paths.at(i), i);

    bool sawPartial = false;
    // In microseconds. How far a search gets depends on the machine, so several delays are tried,
    // from at once to 10 ms.
    for (int delayUs : {0, 200, 1000, 3000, 10000}) {
        TestFileFilter filter;
        filter.setFileIterator(new BaseFileFilter::ListIterator(paths));
        filter.prepareSearch("ma");
        QFutureInterface<LocatorFilterEntry> future;
        future.reportStarted();
        QList<LocatorFilterEntry> entries;
        // A thread of the standard library, whose start and join the thread sanitizer sees.
        std::thread search([&] { entries = filter.matchesFor(future, "ma"); });
        QThread::usleep(ulong(delayUs));
        future.cancel();
        // The other thread writes `entries`, so they may be read only after the join.
        search.join();

        // Ranking mixes list positions, so the furthest hit is the one with the highest index, not
        // the last entry. Up to that index the full result must be matched without gaps and in the
        // same order.
        int last = -1;
        for (const LocatorFilterEntry &entry : qAsConst(entries))
            last = std::max(last, indexOf.value(entry.fileName));
        QStringList expected;
        for (const LocatorFilterEntry &entry : all) {
            if (indexOf.value(entry.fileName) <= last)
                expected.append(entry.fileName);
        }
        QStringList found;
        for (const LocatorFilterEntry &entry : qAsConst(entries))
            found.append(entry.fileName);
        QCOMPARE(found, expected);
        // Some but not all hits: the cancellation really fell inside the walk.
        sawPartial = sawPartial || (found.size() > 0 && found.size() < all.size());
    }
    // Only a warning, because the timing is not under the test's control.
    if (!sawPartial)
        qWarning("No cancellation landed inside the walk; only the edge cases were checked.");
}

void tst_BaseFileFilter::extraInfoIsAbsolute_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << "/p/src/main.cpp";
    QTest::newRow("dot-segment") << "/p/./src/main.cpp";
    QTest::newRow("dot-dot-segment") << "/p/lib/../src/main.cpp";
    QTest::newRow("double-slash") << "/p//src/main.cpp";
    QTest::newRow("hidden-folder") << "/p/.git/main.cpp";
    QTest::newRow("relative") << "src/main.cpp";
}

void tst_BaseFileFilter::extraInfoIsAbsolute()
{
    QFETCH(QString, path);

    TestFileFilter filter;
    filter.setFileIterator(new BaseFileFilter::ListIterator({path}));
    QCOMPARE(filter.search("main"), QStringList({"main.cpp"}));
    // The expected text comes from QFileInfo, so the relative row resolves against whatever the
    // current folder is.
    QCOMPARE(filter.lastEntries.first().extraInfo,
             QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void tst_BaseFileFilter::listIteratorMisuse()
{
    BaseFileFilter::ListIterator iterator(QStringList({"/a/b.txt"}), QStringList({"b.txt"}));
    QVERIFY(iterator.hasNext());
    QCOMPARE(iterator.next(), QString("/a/b.txt"));
    QCOMPARE(iterator.fileName(), QString("b.txt"));
    QVERIFY(!iterator.hasNext());
    // A call past the end has to complain and return an empty string instead of reading outside
    // the list.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"m_pathPosition != "));
    QCOMPARE(iterator.next(), QString());
}

// Entries made on a thread while a storage lives there take its blocks in
// order, then memory of their own; another thread's entries take none.
void tst_BaseFileFilter::entryStorage()
{
    std::vector<void *> blocks;
    for (int i = 0; i < 2; ++i)
        blocks.push_back(::operator new(sizeof(LocatorFilterEntry)));
    // The vector is moved into the storage, so the addresses are copied first for the comparisons.
    const std::vector<void *> given = blocks;
    QList<LocatorFilterEntry> entries;
    std::unique_ptr<LocatorFilterEntry> otherThreads;
    {
        // Lives only in this block, while the entries are checked after it has ended and so must
        // remain usable without it.
        const LocatorFilterEntry::Storage storage(std::move(blocks));
        std::thread other([&] { otherThreads.reset(new LocatorFilterEntry); });
        // Joined before the loop, so the other thread's entry is made while both blocks are still
        // free. If it could take one, the addresses below would shift.
        other.join();
        // Three entries for two blocks: the third has to find memory of its own.
        for (const QString &name : {QString("a"), QString("b"), QString("c")})
            entries.append(LocatorFilterEntry(nullptr, name, name));
    }
    // QList keeps entries of this size in separate allocations, so the address of an element is
    // the block its entry was made in.
    QCOMPARE(static_cast<void *>(&entries[0]), given[0]);
    QCOMPARE(static_cast<void *>(&entries[1]), given[1]);
    QVERIFY(std::find(given.cbegin(), given.cend(), &entries[2]) == given.cend());
    QVERIFY(std::find(given.cbegin(), given.cend(), otherThreads.get()) == given.cend());
    QCOMPARE(entries.at(2).internalData.toString(), QString("c"));
}

// processEvents() needs an application object, but nothing here needs a GUI.
QTEST_GUILESS_MAIN(tst_BaseFileFilter)

#include "tst_basefilefilter.moc"
