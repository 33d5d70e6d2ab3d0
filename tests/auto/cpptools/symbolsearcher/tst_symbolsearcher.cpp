/*
 * Runs BuiltinSymbolSearcher over a snapshot of three small sources and checks which symbols it
 * reports, how a hit is shown and how progress, canceling and pausing behave. initTestCase()
 * writes and parses the sources once; the tests share that snapshot and only read it. Most of them
 * build a searcher with parameters() and hand it to run(), which searches on the calling thread
 * and copies hits and progress off the future. The batch and pause tests drive a future of their
 * own, because they look at the search while it reports or waits. The last test loads the same
 * documents into the code model and gets its searcher from there.
 */
#include <cpptools/builtinsymbolsearcher.h>
#include <cpptools/cppindexingsupport.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsourceprocessor.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/indexitem.h>

#include <testlib/goldenfile.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

using namespace CppTools;
using CppTools::Internal::BuiltinSymbolSearcher;
using CPlusPlus::Snapshot;

namespace {

const SymbolSearcher::SymbolTypes allTypes = SymbolSearcher::Classes | SymbolSearcher::Functions
        | SymbolSearcher::Enums | SymbolSearcher::Declarations;

SymbolSearcher::Parameters parameters(const QString &text,
                                      Core::FindFlags flags = Core::FindFlags(),
                                      SymbolSearcher::SymbolTypes types = allTypes)
{
    SymbolSearcher::Parameters parameters;
    parameters.text = text;
    parameters.flags = flags;
    parameters.types = types;
    return parameters;
}

// What a hit shows: its path joined by "/", a colon and its text.
QStringList shown(const QList<Core::SearchResultItem> &items)
{
    // An item without a path, such as a global variable, gives a line that starts with the colon.
    // Sorting makes the result independent of the order in which documents are visited, so
    // expected lists must be sorted too.
    QStringList lines;
    for (const Core::SearchResultItem &item : items)
        lines << item.pathParts.join(QLatin1Char('/')) + QLatin1Char(':') + item.lineText;
    lines.sort();
    return lines;
}

struct Search
{
    QList<Core::SearchResultItem> results;
    // No test expects -1, so a value that run() failed to copy would show up as a mismatch.
    int progressMinimum = -1;
    int progressMaximum = -1;
    int progressValue = -1;
};

// Runs a search here on a future that is canceled or paused first when asked.
Search run(SymbolSearcher &searcher, bool cancelFirst = false)
{
    // The search reports into this object, and the results are read from the same shared state
    // afterwards.
    QFutureInterface<Core::SearchResultItem> future;
    future.reportStarted();
    if (cancelFirst)
        future.cancel();
    searcher.runSearch(future);
    // results() waits for a future to finish, so this must come before the results are read;
    // otherwise the call would block this thread for good.
    future.reportFinished();

    Search search;
    search.results = future.future().results();
    search.progressMinimum = future.progressMinimum();
    search.progressMaximum = future.progressMaximum();
    search.progressValue = future.progressValue();
    return search;
}

} // namespace

class tst_SymbolSearcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void matching_data();
    void matching();
    void resultItems_data();
    void resultItems();
    void userDataCarriesTheIndexItem();
    void fileSetRestrictsHitsNotProgress();
    void oneBatchPerDocument();
    void canceled_data();
    void canceled();
    void pausedSearch_data();
    void pausedSearch();
    void emptySnapshot();
    void indexingSupportSearchesTheModel();

private:
    QString write(const QString &name, const QByteArray &text);
    Snapshot parse(const QStringList &files);

    QTemporaryDir m_dir;
    std::unique_ptr<Internal::CppToolsPlugin> m_plugin;
    QString m_names;
    QString m_shapes;
    QString m_other;
    // Holds one document per source, which is why the tests expect a progress maximum of 3.
    Snapshot m_snapshot;
};

void tst_SymbolSearcher::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plugin = std::make_unique<Internal::CppToolsPlugin>();

    // The names hold "foo" as the whole name in another case, at the start and at the end. axb is
    // there for the pattern "a.b".
    m_names = write("names.cpp",
        "class Foo {};\n"
        "void foobar() {}\n"
        "void myfoo() {}\n"
        "struct axb {};\n");
    m_shapes = write("shapes.cpp",
        "namespace Geo {\n"
        "class Shape {\n"
        "public:\n"
        "    int area(int scale) const { return scale; }\n"
        "    char *label;\n"
        "};\n"
        "enum Corner { TopCorner };\n"
        "}\n"
        "int shapeCount;\n"
        "namespace { struct Hidden { void shapeless() {} }; }\n"
        "namespace Geo { struct Plane { void shapeUp(); }; }\n"
        "void Geo::Plane::shapeUp() {}\n");
    m_other = write("other.cpp",
        "class FooOther {};\n");
    m_snapshot = parse({m_names, m_shapes, m_other});
    QCOMPARE(m_snapshot.size(), 3);
}

void tst_SymbolSearcher::cleanupTestCase()
{
    // The documents are released while the plugin still exists.
    m_snapshot = Snapshot();
    m_plugin.reset();
}

QString tst_SymbolSearcher::write(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(name);
    return TestLib::writeGoldenFile(path, text) ? path : QString();
}

Snapshot tst_SymbolSearcher::parse(const QStringList &files)
{
    // One processor runs over all files, starting from an empty snapshot, so the snapshot it
    // returns collects them all.
    Internal::CppSourceProcessor processor(Snapshot(), {});
    for (const QString &file : files)
        processor.run(file);
    return processor.snapshot();
}

void tst_SymbolSearcher::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Core::FindFlags>("flags");
    QTest::addColumn<QStringList>("names");

    // In expected lists capitals sort before small letters: "FooOther" comes before "foobar".
    const QStringList all{"Foo", "FooOther", "foobar", "myfoo"};
    QTest::newRow("no flags") << "foo" << Core::FindFlags() << all;
    // Letters touch the match in foobar, myfoo and FooOther, so just Foo is left. Its capital does
    // not matter without the case flag.
    QTest::newRow("whole words") << "foo" << Core::FindFlags(Core::FindWholeWords)
                                 << QStringList{"Foo"};
    QTest::newRow("case-sensitive") << "foo" << Core::FindFlags(Core::FindCaseSensitive)
                                    << QStringList{"foobar", "myfoo"};
    QTest::newRow("case-sensitive whole words")
            << "Foo" << Core::FindFlags(Core::FindCaseSensitive | Core::FindWholeWords)
            << QStringList{"Foo"};
    QTest::newRow("regexp flag with plain text") << "foo"
            << Core::FindFlags(Core::FindRegularExpression) << all;
    QTest::newRow("dot taken literally") << "a.b" << Core::FindFlags() << QStringList();
    QTest::newRow("dot as a regexp") << "a.b" << Core::FindFlags(Core::FindRegularExpression)
                                     << QStringList{"axb"};
    // The pattern is anchored to the symbol name, so myfoo drops out.
    QTest::newRow("regexp anchors") << "^foo" << Core::FindFlags(Core::FindRegularExpression)
                                    << QStringList{"Foo", "FooOther", "foobar"};
    QTest::newRow("regexp whole words") << "f.o"
            << Core::FindFlags(Core::FindRegularExpression | Core::FindWholeWords)
            << QStringList{"Foo"};
    // A pattern that does not compile gives no hits, yet matching() still expects the progress to
    // run to 3.
    QTest::newRow("invalid regexp") << "foo(" << Core::FindFlags(Core::FindRegularExpression)
                                    << QStringList();
    QTest::newRow("brackets taken literally") << "foo(" << Core::FindFlags() << QStringList();
}

void tst_SymbolSearcher::matching()
{
    QFETCH(QString, text);
    QFETCH(Core::FindFlags, flags);
    QFETCH(QStringList, names);

    // The empty file set stands for no restriction: hits come from every document.
    BuiltinSymbolSearcher searcher(m_snapshot, parameters(text, flags), {});
    const Search search = run(searcher);

    QStringList found;
    for (const Core::SearchResultItem &item : search.results)
        found << item.userData.value<IndexItem::Ptr>()->symbolName();
    found.sort();
    QCOMPARE(found, names);
    // Checked for rows without hits too, since progress counts documents and not matches.
    QCOMPARE(search.progressMinimum, 0);
    QCOMPARE(search.progressMaximum, 3);
    QCOMPARE(search.progressValue, 3);
}

void tst_SymbolSearcher::resultItems_data()
{
    QTest::addColumn<QString>("text");
    // The kinds travel as int and become SymbolTypes again in resultItems().
    QTest::addColumn<int>("types");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("class: plain name under its namespace")
            << "^Shape$" << int(SymbolSearcher::Classes) << QStringList{"Geo:Shape"};
    // The signature shows the parameter's type without its name, and the class is part of the
    // path.
    QTest::newRow("function: name and signature")
            << "area" << int(allTypes) << QStringList{"Geo/Shape:area(int) const"};
    // shapeCount has no enclosing scope, so its path is empty and nothing stands before the colon.
    QTest::newRow("declaration: type and name")
            << "label|shapeCount" << int(allTypes)
            << QStringList{":int shapeCount", "Geo/Shape:char *label"};
    QTest::newRow("declarations left out")
            << "label|shapeCount" << int(SymbolSearcher::Classes | SymbolSearcher::Functions)
            << QStringList();
    // The enumerator is listed one level below its enum and with type int. It comes first because
    // "/" sorts before ":".
    QTest::newRow("enum and its enumerator")
            << "Corner" << int(allTypes) << QStringList{"Geo/Corner:int TopCorner", "Geo:Corner"};
    QTest::newRow("anonymous namespace")
            << "shapeless" << int(allTypes)
            << QStringList{"<anonymous namespace>/Hidden:shapeless()"};
    // The definition stands at global level, so the path Geo/Plane has to come from its qualified
    // name. The declaration inside Plane gives no second hit here, because Functions alone is
    // asked for.
    QTest::newRow("function defined out of its class")
            << "shapeUp" << int(SymbolSearcher::Functions)
            << QStringList{"Geo/Plane:shapeUp()"};
}

void tst_SymbolSearcher::resultItems()
{
    QFETCH(QString, text);
    QFETCH(int, types);
    QFETCH(QStringList, shown);

    BuiltinSymbolSearcher searcher(m_snapshot,
                                   parameters(text,
                                              Core::FindRegularExpression | Core::FindCaseSensitive,
                                              SymbolSearcher::SymbolTypes(types)),
                                   {});
    const Search search = run(searcher);

    // The fetched variable hides the helper function, hence the leading "::".
    QCOMPARE(::shown(search.results), shown);
    for (const Core::SearchResultItem &item : search.results) {
        // A global symbol must have an empty list and an unnamed scope a placeholder, not a part
        // that is an empty string.
        QVERIFY(!item.pathParts.contains(QString()));
        // The item marks no match within its text and carries no line number; the position is
        // found in the index item instead.
        QCOMPARE(item.searchTermStart, -1);
        QCOMPARE(item.searchTermLength, 0);
        QCOMPARE(item.lineNumber, -1);
        QVERIFY(!item.icon.isNull());
        // Equal cache keys mean that both are the same icon, not merely two that look alike.
        QCOMPARE(item.icon.cacheKey(),
                 item.userData.value<IndexItem::Ptr>()->icon().cacheKey());
    }
}

void tst_SymbolSearcher::userDataCarriesTheIndexItem()
{
    BuiltinSymbolSearcher searcher(m_snapshot, parameters("area"), {});
    const Search search = run(searcher);
    QCOMPARE(search.results.size(), 1);

    const QVariant userData = search.results.first().userData;
    // value() below gives a null pointer for a variant of another type, so the registered type
    // name is checked first.
    QCOMPARE(userData.typeName(), "CppTools::IndexItem::Ptr");
    const IndexItem::Ptr item = userData.value<IndexItem::Ptr>();
    QVERIFY(item);
    QCOMPARE(item->fileName(), m_shapes);
    // Lines count from 1 and columns from 0: four spaces and "int " put area at column 8.
    QCOMPARE(item->line(), 4);
    QCOMPARE(item->column(), 8);
    QCOMPARE(item->type(), IndexItem::Function);
    QCOMPARE(item->symbolScope(), QString("Geo::Shape"));
}

void tst_SymbolSearcher::fileSetRestrictsHitsNotProgress()
{
    BuiltinSymbolSearcher searcher(m_snapshot, parameters("foo"), {m_other});
    const Search search = run(searcher);

    QCOMPARE(shown(search.results), QStringList{":FooOther"});
    // The two documents outside the file set give no hits but still count as steps.
    QCOMPARE(search.progressMaximum, 3);
    QCOMPARE(search.progressValue, 3);
}

void tst_SymbolSearcher::oneBatchPerDocument()
{
    // Seven names contain an "o": Foo, foobar and myfoo, then Corner, TopCorner and shapeCount,
    // then FooOther.
    BuiltinSymbolSearcher searcher(m_snapshot, parameters("o"), {});

    QFutureInterface<Core::SearchResultItem> future;
    QFutureWatcher<Core::SearchResultItem> watcher;
    QList<int> batchSizes;
    int reported = 0;
    // The range is half open, so end - begin is the size of the batch. The connection is made
    // before setFuture() so that no batch is missed.
    connect(&watcher, &QFutureWatcherBase::resultsReadyAt, this, [&](int begin, int end) {
        batchSizes << end - begin;
        reported += end - begin;
    });
    watcher.setFuture(future.future());
    future.reportStarted();
    searcher.runSearch(future);
    future.reportFinished();

    const int total = future.future().resultCount();
    // The search ran on this thread, so the watcher gets its events only when the event loop runs
    // here.
    QTRY_COMPARE_WITH_TIMEOUT(reported, total, 60000);
    // names.cpp, shapes.cpp and other.cpp have hits, more than one in two.
    QCOMPARE(batchSizes.size(), 3);
    QVERIFY(total > 4);
}

void tst_SymbolSearcher::canceled_data()
{
    QTest::addColumn<QSet<QString>>("fileNames");
    QTest::newRow("every file") << QSet<QString>();
    QTest::newRow("one file") << QSet<QString>{m_names};
}

void tst_SymbolSearcher::canceled()
{
    QFETCH(QSet<QString>, fileNames);
    BuiltinSymbolSearcher searcher(m_snapshot, parameters("foo"), fileNames);
    const Search search = run(searcher, true);

    QVERIFY(search.results.isEmpty());
    // The range is set even on a canceled future, while the value stays at 0 because no document
    // is passed.
    QCOMPARE(search.progressMaximum, 3);
    QCOMPARE(search.progressValue, 0);
}

void tst_SymbolSearcher::pausedSearch_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("progress");
    // The four hits are Foo, foobar, myfoo and FooOther, from three documents.
    QTest::newRow("resumed") << false << 4 << 3;
    QTest::newRow("canceled") << true << 0 << 0;
}

// Paused before the start, the search waits at its first document; resumed
// it goes on, canceled it stops there.
void tst_SymbolSearcher::pausedSearch()
{
    QFETCH(bool, cancel);
    QFETCH(int, hits);
    QFETCH(int, progress);

    BuiltinSymbolSearcher searcher(m_snapshot, parameters("foo"), {});

    QFutureInterface<Core::SearchResultItem> future;
    future.reportStarted();
    // Pausing before the thread starts makes sure that the worker cannot pass its first document.
    future.setPaused(true);
    std::thread worker([&] { searcher.runSearch(future); });
    // The maximum turns 3 once the worker has set its range, so from here on the search is known
    // to be running.
    QTRY_COMPARE_WITH_TIMEOUT(future.progressMaximum(), 3, 60000);
    if (cancel)
        future.cancel();
    else
        future.setPaused(false);
    // The worker uses the searcher and the future by reference, so it must end before the results
    // are read and both go out of scope.
    worker.join();
    future.reportFinished();
    QCOMPARE(future.future().resultCount(), hits);
    QCOMPARE(future.progressValue(), progress);
}

void tst_SymbolSearcher::emptySnapshot()
{
    BuiltinSymbolSearcher searcher(Snapshot(), parameters("foo"), {});
    const Search search = run(searcher);

    QVERIFY(search.results.isEmpty());
    QCOMPARE(search.progressMinimum, 0);
    // Without documents the range is 0 to 0, so the search ends with its value already at the
    // maximum.
    QCOMPARE(search.progressMaximum, 0);
    QCOMPARE(search.progressValue, 0);
}

// The find filter asks the back end for its searcher: it must see what the
// code model holds now.
void tst_SymbolSearcher::indexingSupportSearchesTheModel()
{
    CppModelManager *manager = CppModelManager::instance();
    // The model now holds all three documents, so the missing FooOther below is due to the file
    // set.
    for (const CPlusPlus::Document::Ptr &document : m_snapshot)
        QVERIFY(manager->replaceDocument(document));

    // The caller owns the new searcher.
    const std::unique_ptr<SymbolSearcher> searcher(
            manager->indexingSupport()->createSymbolSearcher(parameters("foo"), {m_names}));
    QVERIFY(searcher);
    const Search search = run(*searcher);

    QStringList found;
    for (const Core::SearchResultItem &item : search.results)
        found << item.userData.value<IndexItem::Ptr>()->symbolName();
    found.sort();
    // The extra parentheses keep the preprocessor from splitting the list at its commas.
    QCOMPARE(found, (QStringList{"Foo", "foobar", "myfoo"}));
    // Takes the documents out again, so the model is left without them.
    manager->removeFilesFromSnapshot({m_names, m_shapes, m_other});
}

// Creates the application object whose event loop oneBatchPerDocument() needs for its watcher.
QTEST_GUILESS_MAIN(tst_SymbolSearcher)

#include "tst_symbolsearcher.moc"
