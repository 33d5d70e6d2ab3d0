/*
 * Checks how documents become trees of IndexItem and how those trees are kept and searched.
 * SearchSymbols builds a tree from one bound document, and dump() flattens it to text for
 * comparison. CppLocatorData takes documents through onDocumentUpdated(), lets them wait in a
 * queue and builds their trees when enough have gathered or a search comes. A document must have
 * gone through check() by the time its tree is built, or the tree is empty; the queue tests use
 * this to tell when the building happened. Later tests search while updates go on and compare the
 * parallel walk with the single one.
 */
#include <cpptools/cpplocatordata.h>
#include <cpptools/indexitem.h>
#include <cpptools/searchsymbols.h>
#include <cpptools/stringtable.h>

#include <cplusplus/snapshot.h>

#include <testlib/cppsnippet.h>

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace CppTools;
using CPlusPlus::Document;

namespace {

const SymbolSearcher::SymbolTypes allTypes = SymbolSearcher::Classes | SymbolSearcher::Functions
        | SymbolSearcher::Enums | SymbolSearcher::Declarations;

QString typeLetter(IndexItem::ItemType type)
{
    switch (type) {
    case IndexItem::Enum: return QStringLiteral("E");
    case IndexItem::Class: return QStringLiteral("C");
    case IndexItem::Function: return QStringLiteral("F");
    case IndexItem::Declaration: return QStringLiteral("D");
    default: return QStringLiteral("?");
    }
}

// One line per item, indented by depth: kind, scoped name, type in
// brackets when there is one, line:column.
void dump(const IndexItem::Ptr &item, int depth, QStringList *lines)
{
    // The root itself gives no line; its children start at depth 0.
    item->visitAllChildren([&](const IndexItem::Ptr &child) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + typeLetter(child->type())
                + QLatin1Char(' ') + child->scopedSymbolName();
        if (!child->symbolType().isEmpty())
            line += QStringLiteral(" [%1]").arg(child->symbolType());
        line += QStringLiteral(" %1:%2").arg(child->line()).arg(child->column());
        lines->append(line);
        dump(child, depth + 1, lines);
        // Continue keeps visitAllChildren() from entering the children, which the recursive call
        // has just written. With Recurse they would appear a second time, at the wrong depth.
        return IndexItem::Continue;
    });
}

QStringList dump(const IndexItem::Ptr &root)
{
    QStringList lines;
    dump(root, 0, &lines);
    return lines;
}

// Preprocessed but not bound: its tree stays empty until check() runs.
Document::Ptr unchecked(const QString &fileName, const QByteArray &source,
                        unsigned revision = 1)
{
    const Document::Ptr doc = CPlusPlus::Snapshot().preprocessedDocument(source, fileName);
    // The revision has to be set before the document is handed over, as the queue goes by it to
    // decide between replacing an entry and adding one.
    doc->setRevision(revision);
    return doc;
}

Document::Ptr checked(const QString &fileName, const QByteArray &source, unsigned revision = 1)
{
    const Document::Ptr doc = unchecked(fileName, source, revision);
    doc->check();
    return doc;
}

// Names of every item the data walks, sorted.
QStringList allNames(const CppLocatorData &data)
{
    QStringList names;
    data.filterAllFiles([&](const IndexItem::Ptr &item) {
        names.append(item->scopedSymbolName());
        // Recurse brings in nested items too, so a class with one function gives "A" and "A::f".
        return IndexItem::Recurse;
    });
    // Sorting frees the callers from the order in which the files are walked.
    names.sort();
    return names;
}

// One call of onDocumentUpdated() in a data row. The document's source is made from the function
// name, so the name found later tells which revision was indexed.
struct Update
{
    QString fileName;
    unsigned revision;
    QByteArray function;
};

} // namespace

// Needed for a test data column of this type. The macro specializes a Qt template and so has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Update>)

class tst_LocatorData : public QObject
{
    Q_OBJECT

private slots:
    void tree_data();
    void tree();
    void emptyDocumentGivesRoot();
    void sharedStrings();
    void visitAllChildren_data();
    void visitAllChildren();
    void itemTexts_data();
    void itemTexts();

    void pendingQueue_data();
    void pendingQueue();
    void olderRevisionQueuedLaterWins();
    void searchRightAfterOneUpdate();
    void mocFiles_data();
    void mocFiles();
    void removal();
    void searchesBesideUpdates();
    void parallelWalk_data();
    void parallelWalk();

private:
    // Shared by all tests of this object and handed to each SearchSymbols and CppLocatorData, so
    // strings interned by one test may already be there for the next.
    Internal::StringTable m_strings;
};

// The mask is a sum of bits. As the rows show, 2 stands for functions, 4 for enums and 8 for
// declarations, which leaves 1 for classes; 7 is the first three kinds and 15 all four. Lines in
// the expected text count from 1, columns from 0.
void tst_LocatorData::tree_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("expected");

    // "x" and the undefined "g" need the declarations bit and are left out. The column of "f" is
    // 15 because "class A { void " is 15 characters long.
    QTest::newRow("mask 7: class with defined member, data member and declaration")
        << QByteArray("class A { void f() {} int x; void g(); };") << 7
        << QStringList{"C A 1:6", "  F A::f [()] 1:15"};
    // "g" loses its parent item but not its scope: the name still reads N::C::g, although neither
    // N nor C has an item.
    QTest::newRow("mask 2: members of an uncollected class go to the root")
        << QByteArray("namespace N { class C { void f(); void g() {} }; }") << 2
        << QStringList{"F N::C::g [()] 1:39"};
    // A signal has no body in the source, so it counts as a function here even without the
    // declarations bit; "plain" is an ordinary declaration and does not.
    QTest::newRow("mask 2: a signal declaration is kept")
        << QByteArray("class C { signals: void changed(); public: void plain(); };") << 2
        << QStringList{"F C::changed [()] 1:24"};
    // With bit 8 set, "g" is listed without a body and still gets the letter of a function, not of
    // a declaration.
    QTest::newRow("mask 15: declarations and data members")
        << QByteArray("int x; char *p;\nclass A { int y; void g(); };") << 15
        << QStringList{"D x [int] 1:4", "D p [char *] 1:13", "C A 2:6",
                       "  D A::y [int] 2:14", "  F A::g [()] 2:22"};
    // The unnamed types give no items of their own, only a placeholder in the scope of their
    // functions, which therefore hang from the root.
    QTest::newRow("anonymous struct, union and class in a namespace")
        << QByteArray("namespace N {\nstruct { void s() {} } a;\nunion { void u() {} } b;\n"
                      "class { void c() {} } d;\n}") << 7
        << QStringList{"F N::<anonymous struct>::s [()] 2:14",
                       "F N::<anonymous union>::u [()] 3:13",
                       "F N::<anonymous class>::c [()] 4:13"};
    // The enumerator moves up to the root, since an unnamed enum has no item that could hold it.
    QTest::newRow("anonymous enum, mask 15")
        << QByteArray("enum { One };") << 15
        << QStringList{"D <anonymous enum>::One [int] 1:7"};
    QTest::newRow("anonymous namespace")
        << QByteArray("namespace { void f() {} }") << 7
        << QStringList{"F <anonymous namespace>::f [()] 1:17"};
    QTest::newRow("mask 7: an enum without its enumerators")
        << QByteArray("enum E { One, Two };") << 7 << QStringList{"E E 1:5"};
    QTest::newRow("mask 15: enumerators are children of their enum")
        << QByteArray("enum E { One, Two };") << 15
        << QStringList{"E E 1:5", "  D E::One [int] 1:9", "  D E::Two [int] 1:14"};
    QTest::newRow("mask 3: no enum, no enumerators")
        << QByteArray("enum E { One };\nvoid f() {}") << 3
        << QStringList{"F f [()] 2:5"};
    // The template adds no level and no name of its own: X is a child of the root and its scope is
    // just N.
    QTest::newRow("a template's declaration stands in its own scope")
        << QByteArray("namespace N { template <typename T> class X { void f() {} }; }") << 7
        << QStringList{"C N::X 1:42", "  F N::X::f [()] 1:51"};
    // Even with every bit set, neither the argument "a" nor the local "b" becomes an item.
    QTest::newRow("column 5 gives 4; arguments and bodies not entered")
        << QByteArray("\nint foo(int a) { int b = a; return b; }") << 15
        << QStringList{"F foo [(int)] 2:4"};
    QTest::newRow("a macro's expansion gives no item")
        << QByteArray("#define DECLARE(n) void n() {}\nDECLARE(made)\nvoid real() {}") << 7
        << QStringList{"F real [()] 3:5"};
}

void tst_LocatorData::tree()
{
    QFETCH(QByteArray, source);
    QFETCH(int, mask);
    QFETCH(QStringList, expected);

    const TestLib::CppSnippet snippet(source);
    SearchSymbols search(m_strings);
    search.setSymbolsToSearchFor(SymbolSearcher::SymbolTypes(mask));
    const IndexItem::Ptr root = search(snippet.document());
    QVERIFY(root);
    // The root stands for the file: it carries the file name and the type Declaration, whatever
    // the mask is.
    QCOMPARE(root->fileName(), snippet.document()->fileName());
    QCOMPARE(root->type(), IndexItem::Declaration);
    QCOMPARE(dump(root).join(" | "), expected.join(" | "));
}

void tst_LocatorData::emptyDocumentGivesRoot()
{
    const TestLib::CppSnippet snippet("");
    SearchSymbols search(m_strings);
    const IndexItem::Ptr root = search(snippet.document());
    QVERIFY(root);
    QVERIFY(root->symbolName().isEmpty());
    QCOMPARE(root->line(), 0);
    int children = 0;
    root->visitAllChildren([&](const IndexItem::Ptr &) { ++children; return IndexItem::Recurse; });
    QCOMPARE(children, 0);
}

// Items of two documents share one buffer for equal texts.
void tst_LocatorData::sharedStrings()
{
    const TestLib::CppSnippet first("namespace Scope { void name() {} }");
    const TestLib::CppSnippet second("namespace Scope { void name() {} }");
    SearchSymbols search(m_strings);
    IndexItem::Ptr a;
    IndexItem::Ptr b;
    // Break ends the walk at the first item, the function "name" in each document.
    search(first.document())->visitAllChildren([&](const IndexItem::Ptr &item) {
        a = item; return IndexItem::Break;
    });
    search(second.document())->visitAllChildren([&](const IndexItem::Ptr &item) {
        b = item; return IndexItem::Break;
    });
    // Two separate items are required here, or the comparisons below would hold trivially.
    QVERIFY(a && b && a != b);
    // Compares addresses, not text: equal characters in two buffers would fail. constData() is
    // needed because data() could detach a string and give it a buffer of its own.
    QCOMPARE(a->symbolName().constData(), b->symbolName().constData());
    QCOMPARE(a->symbolScope().constData(), b->symbolScope().constData());
    QCOMPARE(a->symbolType().constData(), b->symbolType().constData());
}

void tst_LocatorData::visitAllChildren_data()
{
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("visited");
    QTest::addColumn<int>("result");

    // root: A(a1(a1x), a2), B
    QTest::newRow("break deep stops every level")
        << "a1x" << int(IndexItem::Break) << QStringList{"A", "a1", "a1x"}
        << int(IndexItem::Break);
    QTest::newRow("break at the first child")
        << "A" << int(IndexItem::Break) << QStringList{"A"} << int(IndexItem::Break);
    // The result is Recurse because B, visited last, answered so; the Continue given for A only
    // kept a1 and a2 out.
    QTest::newRow("continue skips the children only")
        << "A" << int(IndexItem::Continue) << QStringList{"A", "B"}
        << int(IndexItem::Recurse);
    // Nothing follows B, so its Continue is handed back as the result of the whole walk.
    QTest::newRow("continue on the last child is the answer")
        << "B" << int(IndexItem::Continue) << QStringList{"A", "a1", "a1x", "a2", "B"}
        << int(IndexItem::Continue);
}

void tst_LocatorData::visitAllChildren()
{
    QFETCH(QString, stopAt);
    QFETCH(int, answer);
    QFETCH(QStringList, visited);
    QFETCH(int, result);

    auto item = [](const QString &name) {
        return IndexItem::create(name, QString(), QString(), IndexItem::Class, "f.h", 1, 0,
                                 QIcon());
    };
    const IndexItem::Ptr root = IndexItem::create("f.h", 2);
    const IndexItem::Ptr a = item("A");
    const IndexItem::Ptr a1 = item("a1");
    a1->addChild(item("a1x"));
    a->addChild(a1);
    a->addChild(item("a2"));
    root->addChild(a);
    root->addChild(item("B"));

    QStringList names;
    const IndexItem::VisitorResult answered = root->visitAllChildren([&](const IndexItem::Ptr &i) {
        names.append(i->symbolName());
        // Only the item named stopAt gets the row's answer, the others get Recurse. The answer
        // travels as an int, which a test data column takes without registering the enum.
        return i->symbolName() == stopAt ? IndexItem::VisitorResult(answer) : IndexItem::Recurse;
    });
    QCOMPARE(names, visited);
    QCOMPARE(int(answered), result);
}

void tst_LocatorData::itemTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("unqualified");
    QTest::addColumn<QString>("unqualifiedScope");

    // No space goes between "*" and the name. With neither a scope nor a qualifier in the name
    // there is nothing to split, so the answer is false and the name becomes the default passed
    // in.
    QTest::newRow("pointer type") << "p" << "char *" << "" << "char *p" << false << "dflt" << "";
    QTest::newRow("plain type") << "x" << "int" << "N" << "int x" << true << "x" << "N";
    QTest::newRow("no type") << "C" << "" << "" << "" << false << "dflt" << "";
    // The qualifier moves from the name to the end of the scope: "C::f" in "N" becomes "f" in
    // "N::C".
    QTest::newRow("qualified name in a scope")
        << "C::f" << "void ()" << "N" << "void () C::f" << true << "f" << "N::C";
    // The "::" inside the angle brackets belongs to a template argument and must not split the
    // name.
    QTest::newRow("explicit specialization")
        << "tf<N::X>" << "void (N::X)" << "N" << "void (N::X) tf<N::X>" << true << "tf<N::X>"
        << "N";
    // Of the two "::" only the one after the closing bracket separates, so the scope ends in the
    // complete "C<A::B>".
    QTest::newRow("member of a specialization")
        << "C<A::B>::f" << "void ()" << "N" << "void () C<A::B>::f" << true << "f"
        << "N::C<A::B>";
    // The "<" is part of the operator's name and opens no argument list; the "::" before it still
    // separates.
    QTest::newRow("operator with a qualified parameter")
        << "C::operator<" << "bool (N::X)" << "N" << "bool (N::X) C::operator<" << true
        << "operator<" << "N::C";
}

void tst_LocatorData::itemTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, scope);
    QFETCH(QString, declaration);
    QFETCH(bool, split);
    QFETCH(QString, unqualified);
    QFETCH(QString, unqualifiedScope);

    const IndexItem::Ptr item = IndexItem::create(name, type, scope, IndexItem::Declaration,
                                                  "/a/b.h", 1, 0, QIcon());
    QCOMPARE(item->representDeclaration(), declaration);
    QString outName;
    QString outScope;
    QCOMPARE(item->unqualifiedNameAndScope("dflt", &outName, &outScope), split);
    QCOMPARE(outName, unqualified);
    QCOMPARE(outScope, unqualifiedScope);
}

// The documents are bound only after the updates: a tree built when an
// update arrived is empty, one built at a later flush is not.
void tst_LocatorData::pendingQueue_data()
{
    QTest::addColumn<QList<Update>>("updates");
    QTest::addColumn<QStringList>("found");

    QList<Update> nine;
    QStringList nineNames;
    // Nine is the largest number of entries that still waits; one more makes the data index them
    // on arrival.
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "f" + QByteArray::number(i);
        nine.append({QStringLiteral("/p/%1.cpp").arg(i), 1, name});
        nineNames.append(QString::fromLatin1(name));
    }
    nineNames.sort();

    QTest::newRow("nine updates wait for the search") << nine << nineNames;
    // The trees are built while the tenth update is handled, before any document is bound. They
    // stay empty although check() runs afterwards, hence no names.
    QTest::newRow("the tenth indexes all ten at once")
        << (QList<Update>(nine) << Update{"/p/9.cpp", 1, "f9"}) << QStringList();

    // Revision 5 takes the place of the queued revision 3, so the queue still holds nine entries
    // after ten updates. They wait for the search, by which time the documents are bound.
    QList<Update> replaced = nine;
    replaced.replace(0, {"/p/0.cpp", 3, "three"});
    replaced.append({"/p/0.cpp", 5, "five"});
    QStringList replacedNames = nineNames;
    replacedNames.replace(0, "five");
    replacedNames.sort();
    QTest::newRow("a newer revision takes the queued place") << replaced << replacedNames;

    // Revision 3 does not replace the queued 5 but becomes a tenth entry. That sets off the
    // indexing of unbound documents, and nothing is found.
    QList<Update> older = nine;
    older.replace(0, {"/p/0.cpp", 5, "five"});
    older.append({"/p/0.cpp", 3, "three"});
    QTest::newRow("an older revision is queued besides") << older << QStringList();
}

void tst_LocatorData::pendingQueue()
{
    QFETCH(QList<Update>, updates);
    QFETCH(QStringList, found);

    CppLocatorData data(m_strings);
    QList<Document::Ptr> documents;
    for (const Update &update : updates) {
        documents.append(unchecked(update.fileName, "void " + update.function + "() {}",
                                   update.revision));
        data.onDocumentUpdated(documents.last());
    }
    // Has to come after the last update and before the search, as the test tells the two moments
    // of building apart by it.
    for (const Document::Ptr &doc : qAsConst(documents))
        doc->check();
    QCOMPARE(allNames(data), found);
}

// Two entries are too few to be indexed on arrival, so both wait for the search. They are taken in
// the order they came, and the tree of revision 3 replaces that of 5: arrival decides, not the
// number.
void tst_LocatorData::olderRevisionQueuedLaterWins()
{
    CppLocatorData data(m_strings);
    data.onDocumentUpdated(checked("/p/a.cpp", "void five() {}", 5));
    data.onDocumentUpdated(checked("/p/a.cpp", "void three() {}", 3));
    QCOMPARE(allNames(data), QStringList{"three"});
}

void tst_LocatorData::searchRightAfterOneUpdate()
{
    CppLocatorData data(m_strings);
    data.onDocumentUpdated(checked("/p/a.cpp", "class A { void f() {} };"));
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments. The search itself makes the single waiting document available.
    QCOMPARE(allNames(data), (QStringList{"A", "A::f"}));
    data.onDocumentUpdated(checked("/p/a.cpp", "class B {};", 2));
    // The new tree replaces the old one as a whole, so neither A nor its function is left.
    QCOMPARE(allNames(data), QStringList{"B"});
}

// Only a name that ends in ".moc" is kept out; "moc" elsewhere in the name or a longer suffix
// makes no difference.
void tst_LocatorData::mocFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("indexed");

    QTest::newRow("x.moc") << "/p/x.moc" << false;
    QTest::newRow("x_moc.cpp") << "/p/x_moc.cpp" << true;
    QTest::newRow("x.moc.h") << "/p/x.moc.h" << true;
    QTest::newRow("x.mocx") << "/p/x.mocx" << true;
}

void tst_LocatorData::mocFiles()
{
    QFETCH(QString, fileName);
    QFETCH(bool, indexed);

    CppLocatorData data(m_strings);
    data.onDocumentUpdated(checked(fileName, "void f() {}"));
    QCOMPARE(allNames(data), indexed ? QStringList{"f"} : QStringList());
}

void tst_LocatorData::removal()
{
    CppLocatorData data(m_strings);
    data.onDocumentUpdated(checked("/p/a.cpp", "void one() {}"));
    data.onDocumentUpdated(checked("/p/b.cpp", "void other() {}"));
    // This search also empties the queue, so from here on a.cpp has a built tree. The next update
    // then leaves a newer document waiting beside it.
    QCOMPARE(allNames(data), (QStringList{"one", "other"}));

    // A tree and a queued newer document of the same file both go.
    data.onDocumentUpdated(checked("/p/a.cpp", "void two() {}", 2));
    data.onAboutToRemoveFiles({"/p/a.cpp"});
    QCOMPARE(allNames(data), QStringList{"other"});

    // An unknown file and an empty list both leave the data as it was.
    data.onAboutToRemoveFiles({"/p/unknown.cpp"});
    data.onAboutToRemoveFiles({});
    QCOMPARE(allNames(data), QStringList{"other"});

    // An older revision arriving late is queued beside the newer one: the
    // removal takes both, or the file comes back at the next flush.
    data.onDocumentUpdated(checked("/p/c.cpp", "void five() {}", 5));
    data.onDocumentUpdated(checked("/p/c.cpp", "void three() {}", 3));
    data.onAboutToRemoveFiles({"/p/c.cpp"});
    QCOMPARE(allNames(data), QStringList{"other"});
}

// Searches in several threads while this one keeps updating and removing:
// every walk sees whole trees only.
void tst_LocatorData::searchesBesideUpdates()
{
    CppLocatorData data(m_strings);
    // Shared between the test's thread and the searchers without a lock, so the flag and the
    // counters have to be atomic.
    std::atomic<bool> done{false};
    std::atomic<int> walks{0};
    std::atomic<int> brokenTrees{0};

    std::vector<std::thread> searchers;
    for (int t = 0; t < 4; ++t) {
        searchers.emplace_back([&] {
            while (!done) {
                data.filterAllFiles([&](const IndexItem::Ptr &item) {
                    // Each class holds exactly its two functions.
                    if (item->type() == IndexItem::Class) {
                        int children = 0;
                        item->visitAllChildren([&](const IndexItem::Ptr &) {
                            ++children;
                            return IndexItem::Recurse;
                        });
                        // The searchers only count failures. QCOMPARE in here would return from
                        // the callback alone and let the test go on, so the check follows after
                        // the join.
                        if (children != 2)
                            ++brokenTrees;
                        // The two functions have been counted already; there is no need to walk
                        // into them again.
                        return IndexItem::Continue;
                    }
                    return IndexItem::Recurse;
                });
                ++walks;
            }
        });
    }

    // Each class name carries its file and revision, as in "C3_60", so the names found at the end
    // show whether the last update of a file arrived.
    for (unsigned revision = 1; revision <= 60; ++revision) {
        for (int file = 0; file < 12; ++file) {
            const QByteArray name = "C" + QByteArray::number(file) + "_"
                    + QByteArray::number(revision);
            data.onDocumentUpdated(checked(QStringLiteral("/p/%1.cpp").arg(file),
                                           "class " + name + " { void a() {} void b() {} };",
                                           revision));
        }
        // 60 is a multiple of ten, so the last round ends with a removal and files 0 and 5 are
        // absent at the end.
        if (revision % 10 == 0)
            data.onAboutToRemoveFiles({"/p/0.cpp", "/p/5.cpp"});
    }
    // Let every searcher walk at least once after the last update.
    const int walksBefore = walks;
    QTRY_VERIFY_WITH_TIMEOUT(walks >= walksBefore + 8, 60000);
    // Must come before the joins, since the searchers loop until they see it.
    done = true;
    for (std::thread &searcher : searchers)
        searcher.join();

    QCOMPARE(brokenTrees.load(), 0);
    const QStringList names = allNames(data);
    // Twelve files less the two removed make ten. The anchors leave out functions such as
    // "C3_60::a" and classes of earlier revisions.
    QCOMPARE(names.filter(QRegularExpression("^C\\d+_60$")).size(), 10);
    QVERIFY(!names.contains("C0_60"));
}

// A breakingRun of -1 means that no run is broken off. 1000 merely stands above the number of runs
// and is cut down to the last one in the test.
void tst_LocatorData::parallelWalk_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("breakingRun");

    QTest::newRow("one file") << 1 << -1;
    QTest::newRow("more files than threads") << 300 << -1;
    QTest::newRow("a break ends its run only") << 300 << 2;
    QTest::newRow("a break in the last run") << 300 << 1000;
}

// The runs, joined in their order, are the single walk; each run's items
// come in walk order, whichever thread walks it.
void tst_LocatorData::parallelWalk()
{
    QFETCH(int, files);
    QFETCH(int, breakingRun);

    CppLocatorData data(m_strings);
    for (int file = 0; file < files; ++file) {
        const QByteArray n = QByteArray::number(file);
        data.onDocumentUpdated(checked(QStringLiteral("/p/%1.cpp").arg(file),
                                       "class C" + n + " { void a" + n + "() {} };\n"
                                       "enum E" + n + " { X };\nvoid f" + n + "() {}"));
    }
    // Used by both kinds of walk so that they choose the same items. Enumerators are skipped,
    // which leaves four names per file: the class, its function, the enum and the free function.
    const auto next = [](const IndexItem::Ptr &item) {
        return item->type() == IndexItem::Enum ? IndexItem::Continue : IndexItem::Recurse;
    };
    QStringList walk;
    data.filterAllFiles([&](const IndexItem::Ptr &item) {
        walk.append(item->scopedSymbolName());
        return next(item);
    });
    QCOMPARE(walk.size(), 4 * files);

    // Each run breaks at its item breakAt, if it has one.
    const auto walkRuns = [&](int breaking, int breakAt) {
        std::vector<QStringList> runs;
        // The first callback receives the number of runs and sizes the vector before items arrive.
        // After that each run writes to its own list only, so the threads need no lock; resizing
        // during the walk would invalidate the references they hold.
        const QVector<IndexItem::Ptr> trees = data.filterAllFilesInParallel(
            [&](int runCount) { runs.resize(size_t(runCount)); },
            [&](int run, const IndexItem::Ptr &item) {
                QStringList &names = runs[size_t(run)];
                // The size of the list is the number of items recorded so far, so breakAt 1 stops
                // at the second item and leaves one name. A breaking value of -1 matches no run.
                if (run == breaking && names.size() == breakAt)
                    return IndexItem::Break;
                names.append(item->scopedSymbolName());
                return next(item);
            });
        return std::make_pair(trees.size(), runs);
    };
    const auto whole = walkRuns(-1, 0);
    // One tree is returned for each file, however the files are spread over the runs.
    QCOMPARE(whole.first, files);
    QStringList joined;
    for (const QStringList &run : whole.second)
        joined.append(run);
    QCOMPARE(joined, walk);
    if (breakingRun < 0)
        return;

    // With fewer runs than the row asks for, the last one is broken off instead: of 8 runs, 1000
    // becomes 7.
    const int breaking = std::min(breakingRun, int(whole.second.size()) - 1);
    const std::vector<QStringList> broken = walkRuns(breaking, 1).second;
    // The comparison run by run relies on both calls dividing the same files in the same way.
    QCOMPARE(broken.size(), whole.second.size());
    for (size_t run = 0; run < broken.size(); ++run) {
        // The broken run keeps just its first name. The others must be complete, including those
        // that come after it.
        if (int(run) == breaking)
            QCOMPARE(broken[run], whole.second[run].mid(0, 1));
        else
            QCOMPARE(broken[run], whole.second[run]);
    }
}

// The items carry a QIcon, a class of Qt's GUI module, so a GUI application object is created
// rather than a plain QCoreApplication.
QTEST_MAIN(tst_LocatorData)

#include "tst_locatordata.moc"
