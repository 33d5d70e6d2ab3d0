/*
 * Checks which entries four C++ locator filters give for a text, in what order, and where
 * accepting one leads. Three of the filters share one CppLocatorData, which initTestCase() fills
 * straight from a snippet; the fourth lists the symbols of the current editor's document and is
 * driven through the model manager's snapshot and update signal. Table rows go through filter()
 * and search(), and shown() turns the entries into strings to compare. Hits come as a better list
 * followed by a good one; in the three shared-data filters the length of each list decides whether
 * it is sorted.
 */
#include <cpptools/cppclassesfilter.h>
#include <cpptools/cppcurrentdocumentfilter.h>
#include <cpptools/cppfunctionsfilter.h>
#include <cpptools/cpplocatordata.h>
#include <cpptools/cpplocatorfilter.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/stringtable.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>

#include <testlib/cppsnippet.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/globalsnapshot.h>

#include <QDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace CppTools;
using CppTools::Internal::CppCurrentDocumentFilter;
using CppTools::Internal::CppFunctionsFilter;
using CppTools::Internal::CppLocatorFilter;

namespace {

const char modelSource[] =
    "namespace N { class Beta {}; class alpha {}; }\n"
    "class A { void foo() {} void fooBar() {} void barFoo() {} };\n"
    "void fxo() {}\n"
    "enum E { Enumerator };\n"
    "class Outer { class Inner {}; };\n"
    "void declaredOnly();\n"
    "int variable;\n"
    "class S { signals: void changed(); };\n"
    "class V { int operator[](int) { return 0; } };\n";

// "name|extra" per hit, in the order the filter gives them.
QStringList shown(const QList<Core::LocatorFilterEntry> &entries)
{
    QStringList lines;
    for (const Core::LocatorFilterEntry &entry : entries)
        lines << entry.displayName + QLatin1Char('|') + entry.extraInfo;
    return lines;
}

QList<Core::LocatorFilterEntry> search(Core::ILocatorFilter &filter, const QString &text,
                                       bool canceled = false)
{
    QFutureInterface<Core::LocatorFilterEntry> future;
    future.reportStarted();
    // Cancelling before matchesFor() is called keeps the outcome independent of timing;
    // cancelMidWalk() covers a cancel that arrives while the filter runs.
    if (canceled)
        future.cancel();
    const QList<Core::LocatorFilterEntry> entries = filter.matchesFor(future, text);
    future.reportFinished();
    return entries;
}

// The code model's snapshot holds the snippet's documents, its main one
// announced as updated.
void publish(const TestLib::CppSnippet &snippet)
{
    // The snapshot is replaced before the signal goes out, so whoever reacts to the announcement
    // finds the new document in place. The signal is needed too: a new document in the snapshot
    // alone leaves the current document filter with its old list, as
    // currentDocumentFollowsEditors() shows.
    TestLib::setGlobalSnapshot(snippet.snapshot());
    CppModelManager::instance()->emitDocumentUpdated(snippet.document());
}

} // namespace

class tst_LocatorFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void properties();
    void matching_data();
    void matching();
    void canceledSearchFindsNothing();
    void longListsKeepWalkOrder_data();
    void longListsKeepWalkOrder();
    void cancelMidWalk();
    void classesFilterOutsideSearch();
    void currentDocument_data();
    void currentDocument();
    void currentDocumentFollowsEditors();
    void acceptOpensTheItemsPlace();

private:
    Core::ILocatorFilter &filter(const QString &shortcut);

    // Members are destroyed in reverse order, so the filters go before the data they were given as
    // a raw pointer, and the data before the string table it was built on. Keep that order when
    // adding a member.
    TestLib::FakeEditorEnvironment m_env;
    Internal::StringTable m_strings;
    std::unique_ptr<CppLocatorData> m_data;
    std::unique_ptr<CppLocatorFilter> m_all;
    std::unique_ptr<CppClassesFilter> m_classes;
    std::unique_ptr<CppFunctionsFilter> m_functions;
    std::unique_ptr<CppCurrentDocumentFilter> m_current;
    QString m_modelFile;
    QString m_currentFile;
    QString m_otherFile;
};

void tst_LocatorFilters::initTestCase()
{
    // The environment has to be up first, since the paths below come from its directory. The
    // model's source is handed over as text, so model.cpp gets a path there but is not written to
    // disk.
    QVERIFY(m_env.setUp("text/x-vortane-locatorfilters", "*.lft"));
    m_modelFile = QDir::cleanPath(m_env.dir.filePath("model.cpp"));
    m_data = std::make_unique<CppLocatorData>(m_strings);
    m_data->onDocumentUpdated(TestLib::CppSnippet(modelSource, {}, m_modelFile).document());
    m_all = std::make_unique<CppLocatorFilter>(m_data.get());
    m_classes = std::make_unique<CppClassesFilter>(m_data.get());
    m_functions = std::make_unique<CppFunctionsFilter>(m_data.get());
    m_current = std::make_unique<CppCurrentDocumentFilter>(CppModelManager::instance(),
                                                           m_strings);

    m_currentFile = m_env.writeFile("current.lft");
    m_otherFile = m_env.writeFile("other.lft");
    QVERIFY(!m_currentFile.isEmpty() && !m_otherFile.isEmpty());
}

void tst_LocatorFilters::cleanupTestCase()
{
    Core::EditorManager::closeAllEditors(false);
    // This filter was built on the model manager and follows the editors, so it is destroyed while
    // the environment is still up. The other three were given only m_data and can wait for the
    // test object's destructor.
    m_current.reset();
    m_env.tearDown();
}

Core::ILocatorFilter &tst_LocatorFilters::filter(const QString &shortcut)
{
    if (shortcut == "c")
        return *m_classes;
    if (shortcut == "m")
        return *m_functions;
    if (shortcut == ".")
        return *m_current;
    // There is no branch for ":"; it and any other text get the combined filter, so a new shortcut
    // needs its own branch above.
    return *m_all;
}

void tst_LocatorFilters::properties()
{
    struct Expected { Core::ILocatorFilter *filter; const char *id; QString name; int priority; };
    const QList<Expected> expected{
        {m_all.get(), "Classes and Methods", "C++ Classes, Enums and Functions", 2},
        {m_classes.get(), "Classes", "C++ Classes", 2},
        {m_functions.get(), "Methods", "C++ Functions", 2},
        {m_current.get(), "Methods in current Document", "C++ Symbols in Current Document", 1},
    };
    // Each shortcut belongs to the filter at the same index in the list above, so the two lists
    // have to change together.
    const QStringList shortcuts{":", "c", "m", "."};
    for (int i = 0; i < expected.size(); ++i) {
        const Expected &e = expected.at(i);
        QCOMPARE(e.filter->id(), Core::Id(e.id));
        QCOMPARE(e.filter->displayName(), e.name);
        QCOMPARE(e.filter->shortcutString(), shortcuts.at(i));
        QCOMPARE(int(e.filter->priority()), e.priority);
        QVERIFY(!e.filter->isIncludedByDefault());
    }
}

void tst_LocatorFilters::matching_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");

    // foo() and fooBar() begin with the text and form the better list. barFoo() merely contains it
    // and follows, although it would come first if all three were sorted together.
    QTest::newRow("*foo* is a plain substring")
        << "m" << "*foo*" << QStringList{"foo()|A", "fooBar()|A", "barFoo()|A"};
    // With a wildcard inside the text the four hits sort as one list: barFoo() leads even though
    // it does not begin with f. It matches through its Foo part, as case is ignored.
    QTest::newRow("f*o is a whole-name wildcard")
        << "m" << "f*o" << QStringList{"barFoo()|A", "foo()|A", "fooBar()|A", "fxo()|@"};
    QTest::newRow("? stands for one character") << "m" << "fo?b" << QStringList{"fooBar()|A"};
    QTest::newRow("a character set") << "m" << "[b]a*o" << QStringList{"barFoo()|A"};
    // The [ opens a character set that is never closed, which makes the pattern invalid. "operator
    // []" contains the text literally, so only a filter that gives up on the pattern returns
    // nothing.
    QTest::newRow("an invalid pattern finds nothing, not even a substring")
        << ":" << "operator [" << QStringList();
    QTest::newRow("the operator by a valid text")
        << ":" << "operator" << QStringList{"V::operator []|(int)"};
    // foo() does not begin with a capital F, so no hit is better and all three sort as one list.
    // With a lowercase f, two rows down, foo() and fooBar() move ahead of barFoo().
    QTest::newRow("Foo: prefix case-sensitive, match not")
        << "m" << "Foo" << QStringList{"barFoo()|A", "foo()|A", "fooBar()|A"};
    QTest::newRow("A::f matches scoped names")
        << ":" << "A::f" << QStringList{"A::foo|()", "A::fooBar|()"};
    QTest::newRow("f matches bare names, better first")
        << ":" << "f" << QStringList{"A::foo|()", "A::fooBar|()", "fxo|()", "A::barFoo|()"};
    // An empty text matches every class. Capitals have lower code units than small letters, which
    // puts alpha last instead of next to A.
    QTest::newRow("classes in code-unit order, scope or file")
        << "c" << "" << QStringList{"A|@", "Beta|N", "Inner|Outer", "Outer|@", "S|@", "V|@",
                                    "alpha|N"};
    // E begins with the text and leads; the others have an e somewhere in their bare names. So do
    // Enumerator, variable and declaredOnly, and their absence here is part of the check.
    QTest::newRow("an enum shows its file; enumerators not found")
        << ":" << "E" << QStringList{"E|@", "N::Beta|@", "Outer|@", "Outer::Inner|@",
                                     "S::changed|()", "V::operator []|(int)"};
    QTest::newRow("declared-only functions and variables are not found")
        << ":" << "declaredOnly" << QStringList();
    QTest::newRow("a variable is not found") << ":" << "variable" << QStringList();
    QTest::newRow("a signal's declaration is found")
        << "m" << "changed" << QStringList{"changed()|S"};
    QTest::newRow("the functions filter takes no classes") << "m" << "Beta" << QStringList();
}

void tst_LocatorFilters::matching()
{
    QFETCH(QString, shortcut);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);

    // "@" stands for the file's native path.
    hits.replaceInStrings("@", QDir::toNativeSeparators(m_modelFile));
    const QList<Core::LocatorFilterEntry> entries = search(filter(shortcut), text);
    QCOMPARE(shown(entries), hits);
    for (const Core::LocatorFilterEntry &entry : entries) {
        QCOMPARE(entry.filter, &filter(shortcut));
        // The index item in internalData is what carries the place of a hit; fileName stays empty
        // in these filters' entries.
        QVERIFY(qvariant_cast<IndexItem::Ptr>(entry.internalData));
        QVERIFY(entry.fileName.isEmpty());
    }
}

void tst_LocatorFilters::canceledSearchFindsNothing()
{
    // The same text must find something when it is not cancelled, or the empty result below would
    // prove nothing.
    QVERIFY(!search(*m_all, "f").isEmpty());
    QVERIFY(search(*m_all, "f", true).isEmpty());
}

void tst_LocatorFilters::longListsKeepWalkOrder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("better");
    QTest::addColumn<int>("good");

    // The limit is 1000 hits in one list: 999 are sorted by name, 1000 stay as walked. Better and
    // good hits are counted separately, so one list can be sorted while the other is not.
    QTest::newRow("999 sorted") << 1 << 999 << 0;
    QTest::newRow("1000 in walk order") << 1 << 1000 << 0;
    // Over many files the walk is split in runs; each list is as one walk
    // would make it, whatever its runs.
    QTest::newRow("over files: 1000 better in walk order, 999 good sorted")
        << 40 << 1000 << 999;
    QTest::newRow("over files: 999 better sorted, 1000 good in walk order")
        << 40 << 999 << 1000;
}

void tst_LocatorFilters::longListsKeepWalkOrder()
{
    QFETCH(int, files);
    QFETCH(int, better);
    QFETCH(int, good);

    // Declared in descending order, classes and functions taking turns so
    // that the runs meet their icons in different orders.
    QVector<QByteArray> sources(files);
    int declared = 0;
    const auto declare = [&](const QByteArray &prefix, int count) {
        for (int i = count - 1; i >= 0; --i, ++declared) {
            // Padding to four digits makes text order equal number order, so zz0002 sorts before
            // zz0010. Names with the prefix yzz contain zz without beginning with it, which puts
            // them in the good list.
            const QByteArray name = prefix + QByteArray::number(i).rightJustified(4, '0');
            // The counter runs on across both declare() calls: name n goes to file n % files and
            // is a class when n is a multiple of 3. With 40 files, file 0 gets names 0, 40 and 80,
            // a class and then two functions, while file 1 starts with a function.
            QByteArray &source = sources[declared % files];
            source += declared % 3 ? "void " + name + "() {}\n" : "class " + name + " {};\n";
        }
    };
    declare("zz", better);
    declare("yzz", good);
    CppLocatorData data(m_strings);
    for (int file = 0; file < files; ++file) {
        data.onDocumentUpdated(TestLib::CppSnippet(sources.at(file), {},
                                                   QStringLiteral("/p/long%1.cpp").arg(file))
                                   .document());
    }
    QStringList betterWalk;
    QStringList goodWalk;
    // The expected order is read from the data itself, so the test holds whatever order the files
    // are visited in. Returning Recurse keeps the walk going through all items.
    data.filterAllFiles([&](const IndexItem::Ptr &item) {
        (item->symbolName().startsWith("zz") ? betterWalk : goodWalk) << item->symbolName();
        return IndexItem::Recurse;
    });
    QCOMPARE(betterWalk.size(), better);
    QCOMPARE(goodWalk.size(), good);
    if (better < 1000)
        betterWalk.sort();
    if (good < 1000)
        goodWalk.sort();

    CppLocatorFilter all(&data);
    const QList<Core::LocatorFilterEntry> entries = search(all, "zz");
    QStringList names;
    for (const Core::LocatorFilterEntry &entry : entries) {
        names << entry.displayName;
        const IndexItem::Ptr item = qvariant_cast<IndexItem::Ptr>(entry.internalData);
        QVERIFY(item);
        QCOMPARE(item->symbolName(), entry.displayName);
        // Equal cache keys mean that both icons share the same contents, so a class shown with a
        // function's icon would fail here.
        QCOMPARE(entry.displayIcon.cacheKey(), item->icon().cacheKey());
        QCOMPARE(entry.filter, &all);
    }
    QCOMPARE(names, betterWalk + goodWalk);
}

// A search cancelled at any point gives what one walk stopped somewhere
// gives: the start of the walk's hits, sorted when there are few.
void tst_LocatorFilters::cancelMidWalk()
{
    CppLocatorData data(m_strings);
    for (int file = 0; file < 400; ++file) {
        QByteArray source;
        for (int i = 0; i < 40; ++i)
            source += "void zz" + QByteArray::number(file * 40 + i) + "() {}\n";
        data.onDocumentUpdated(TestLib::CppSnippet(source, {},
                                                   QStringLiteral("/p/cancel%1.cpp").arg(file))
                                   .document());
    }
    CppFunctionsFilter functions(&data);
    const QStringList walk = shown(search(functions, "zz"));
    // This is far above the sorting limit, so walk holds the plain walk order and any start of it
    // can serve as the expectation below.
    QCOMPARE(walk.size(), 16000);

    for (int round = 0; round < 80; ++round) {
        QFutureInterface<Core::LocatorFilterEntry> future;
        future.reportStarted();
        std::atomic<bool> started{false};
        QStringList found;
        // The searching thread alone writes found, and it is read only after join(), so it needs
        // no lock. Both threads use started at the same time, hence the atomic.
        std::thread searcher([&] {
            started = true;
            found = shown(functions.matchesFor(future, "zz"));
        });
        while (!started) {
            std::this_thread::yield();
        }
        // A later point of the walk in each round.
        QElapsedTimer spin;
        spin.start();
        // The delay grows by 5 microseconds a round, from 0 up to 395 in the last one. A sleep
        // could overshoot steps this short, so the loop spins.
        while (spin.nsecsElapsed() < round * 5000) {
        }
        future.cancel();
        searcher.join();
        future.reportFinished();
        // The number of hits tells where the walk stopped, so no timing is assumed: none, some or
        // all 16000 are accepted if they are the first ones. With 300 found, the first 300 of the
        // walk are sorted before the comparison.
        QStringList expected = walk.mid(0, found.size());
        if (expected.size() < 1000)
            expected.sort();
        QCOMPARE(found, expected);
    }
}

// The include quick fix calls the classes filter directly and reads the
// header from each hit's item.
void tst_LocatorFilters::classesFilterOutsideSearch()
{
    // Unlike the futures made in search(), this one is never reported as started, and the filter
    // must still deliver its hits.
    QFutureInterface<Core::LocatorFilterEntry> notStarted;
    const QList<Core::LocatorFilterEntry> entries = m_classes->matchesFor(notStarted, "Beta");
    QCOMPARE(entries.size(), 1);
    const IndexItem::Ptr item = qvariant_cast<IndexItem::Ptr>(entries.first().internalData);
    QVERIFY(item);
    QCOMPARE(item->fileName(), m_modelFile);
    QCOMPARE(item->scopedSymbolName(), QString("N::Beta"));
    QCOMPARE(item->line(), 1);
    QCOMPARE(item->column(), 20);
}

void tst_LocatorFilters::currentDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");

    QTest::newRow("a variable by its declaration") << "int x" << QStringList{"int x|"};
    QTest::newRow("a member function by name and type")
        << "f()" << QStringList{"f()|N::A"};
    QTest::newRow("better first") << "b" << QStringList{"bb()|N::A", "int b|N::A"};
    // Each hit matches through the n of its int. Sorting would give int One, int b, int x, the
    // exact reverse, so this row notices a sorted list.
    QTest::newRow("document order, never sorted")
        << "n" << QStringList{"int x|", "int b|N::A", "int One|E"};
    QTest::newRow("enumerators and declarations too")
        << "One" << QStringList{"int One|E"};
    QTest::newRow("a declared-only function") << "declared" << QStringList{"declared()|"};
}

void tst_LocatorFilters::currentDocument()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);

    // The filter lists the file of the current editor, so the editor is opened first and the
    // snippet carries the same path. In later rows the announcement made by publish() renews the
    // list for that file.
    QVERIFY(Core::EditorManager::openEditor(m_currentFile));
    publish(TestLib::CppSnippet(
        "int x;\n"
        "namespace N { class A { void f() {} int b; void bb(); }; }\n"
        "enum E { One };\n"
        "void declared();\n", {}, m_currentFile));
    QCOMPARE(shown(search(*m_current, text)), hits);
}

void tst_LocatorFilters::currentDocumentFollowsEditors()
{
    Core::IEditor *current = Core::EditorManager::openEditor(m_currentFile);
    QVERIFY(current);
    publish(TestLib::CppSnippet("void first() {}", {}, m_currentFile));
    QCOMPARE(shown(search(*m_current, "first")), QStringList{"first()|"});

    // The same item list serves every key until the document is announced.
    const CPlusPlus::Document::Ptr second
        = TestLib::CppSnippet("void second() {}", {}, m_currentFile).document();
    QVERIFY(CppModelManager::instance()->replaceDocument(second));
    QCOMPARE(shown(search(*m_current, "first")), QStringList{"first()|"});
    // Another file's update keeps it too.
    CppModelManager::instance()->emitDocumentUpdated(
        TestLib::CppSnippet("void third() {}", {}, m_otherFile).document());
    QCOMPARE(shown(search(*m_current, "first")), QStringList{"first()|"});
    CppModelManager::instance()->emitDocumentUpdated(second);
    QCOMPARE(shown(search(*m_current, "second")), QStringList{"second()|"});

    // Another file becomes current, then closes: the current document's list
    // is not touched by that close.
    Core::IEditor *other = Core::EditorManager::openEditor(m_otherFile);
    QVERIFY(other);
    // The filter now looks at other.lft, so the symbol of the file left behind must not show up.
    QVERIFY(search(*m_current, "second").isEmpty());
    Core::EditorManager::activateEditor(current);
    QCOMPARE(shown(search(*m_current, "second")), QStringList{"second()|"});
    Core::EditorManager::closeEditor(other, false);
    QCOMPARE(shown(search(*m_current, "second")), QStringList{"second()|"});

    Core::EditorManager::closeEditor(current, false);
    QVERIFY(search(*m_current, "second").isEmpty());
}

void tst_LocatorFilters::acceptOpensTheItemsPlace()
{
    QVERIFY(Core::EditorManager::openEditor(m_currentFile));
    publish(TestLib::CppSnippet("int a;\nvoid  target() {}\n", {}, m_currentFile));
    const QList<Core::LocatorFilterEntry> entries = search(*m_current, "target");
    QCOMPARE(entries.size(), 1);
    // Moving to another file first gives accept() something to do; with current.lft still in
    // front, the path check could pass without it.
    QVERIFY(Core::EditorManager::openEditor(m_otherFile));

    m_current->accept(entries.first());
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), m_currentFile);
    QCOMPARE(editor->currentLine(), 2);
    // Columns count from 0: "void" and the two spaces after it take 6 characters. With the usual
    // single space the name would be at 5.
    QCOMPARE(editor->currentColumn(), 6);
}

// QTEST_MAIN supplies main(). The moc output has to be included below because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_MAIN(tst_LocatorFilters)

#include "tst_locatorfilters.moc"
