/*
 * Tests the class view's parser from outside: C++ snippets become documents in a snapshot,
 * projects are described as plain values, and the trees the parser publishes are recorded, printed
 * as text lines and compared. Most tests keep the parser in their own thread, where a tree reaches
 * the recorder within the publishing call; two put it on a worker thread and reach its slots
 * through queued calls. A published tree is filled level by level by asking the parser again, so
 * printing one also exercises the parser's lookup by key. Projects in the session and the global
 * snapshot are cleared after each test function.
 */
#include <classview/classviewconstants.h>
#include <classview/classviewparser.h>
#include <classview/classviewutils.h>

#include <cplusplus/icons.h>
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/cppsnippet.h>
#include <testlib/fakeproject.h>
#include <testlib/globalsnapshot.h>
#include <utils/orderedmapreduce.h>

#include <QStandardItemModel>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace ClassView::Internal;
using namespace ClassView::Constants;
using CPlusPlus::Document;
using ProjectExplorer::SessionManager;

namespace {

using Tree = QSharedPointer<QStandardItem>;

// The table is indexed by the icon kind itself, so its order has to follow the enumeration in
// CPlusPlus::Icons: kind 0 prints "class", kind 10 "namespace". ProjectIconKind is tested before
// the range check. A kind outside the table prints as its number, so an unexpected value shows up
// in a failed comparison instead of reading past the array.
QString kindName(int kind)
{
    static const char *const names[] = {
        "class", "struct", "enum", "enumerator", "func", "func-protected", "func-private",
        "func-static", "func-protected-static", "func-private-static", "namespace", "var",
        "var-protected", "var-private", "var-static", "var-protected-static",
        "var-private-static", "signal", "slot", "slot-protected", "slot-private", "keyword",
        "macro", "unknown"};
    if (kind == ProjectIconKind)
        return "project";
    if (kind >= 0 && kind <= CPlusPlus::Icons::Unknown)
        return names[kind];
    return QString::number(kind);
}

QString locationsText(const QStandardItem *item)
{
    QStringList texts;
    for (const SymbolLocation &l : variantListToLocations(item->data(LocationsRole).toList()))
        texts << QString("%1:%2:%3").arg(l.fileName()).arg(l.line()).arg(l.column());
    // The locations come out of a set, whose order is unspecified, so they are sorted to make the
    // line comparable. The order is that of text, not of numbers: "/p/a.h:10:1" comes before
    // "/p/a.h:2:6".
    texts.sort();
    return texts.isEmpty() ? QString() : " @" + texts.join(',');
}

// Fetches a published tree level by level, as the pane does, and prints it.
void fetchAll(const Parser &parser, QStandardItem *item, int depth, QStringList *lines)
{
    // The second argument is true because the topmost parent here is the published tree's own
    // root, which stands for no row; rows taken over into a model are passed with false. An item
    // that has its rows answers no, so printing the same tree twice does not double them.
    if (parser.canFetchMore(item, true))
        parser.fetchMore(item, true);
    for (int i = 0; i < item->rowCount(); ++i) {
        QStandardItem *row = item->child(i);
        const SymbolKey key = symbolKeyFromItem(row);
        // One arg() call with several texts replaces its markers at once; in chained calls, a
        // percent sign and digit inside a symbol's name or type would be taken for a marker.
        lines->append(QString(depth * 2, ' ')
                      + QString("%1 [%2] %3%4").arg(key.name(), key.type(),
                                                    kindName(key.iconKind()), locationsText(row)));
        fetchAll(parser, row, depth + 1, lines);
    }
}

// A null tree, which the recorder returns before the first publication, gives an empty list and so
// a failed comparison rather than a crash. Rows fetched here stay in the tree for later calls.
QStringList shown(const Parser &parser, const Tree &tree)
{
    QStringList lines;
    if (tree)
        fetchAll(parser, tree.data(), 0, &lines);
    return lines;
}

// The parser tells a newer document from a known one by its revision. A test that sends the same
// file again has to raise it, say from 1 to 2, for the new text to be used.
Document::Ptr document(const QString &fileName, const QByteArray &text, unsigned revision = 1)
{
    const Document::Ptr doc = TestLib::CppSnippet(text, {}, fileName).document();
    doc->setRevision(revision);
    return doc;
}

CPlusPlus::Snapshot snapshotOf(const QList<Document::Ptr> &documents)
{
    CPlusPlus::Snapshot snapshot;
    for (const Document::Ptr &doc : documents)
        snapshot.insert(doc);
    return snapshot;
}

// The path is made from the name alone, also for a sub-project: "lib" below "p" gets /lib/lib.pro.
// Since trees are cached by path, the nodes of one test should have different names.
Parser::ProjectNodeInfo node(const QString &name, const QStringList &files,
                             const QVector<Parser::ProjectNodeInfo> &subProjects = {})
{
    Parser::ProjectNodeInfo info;
    info.displayName = name;
    info.path = "/" + name + "/" + name + ".pro";
    info.files = files;
    info.subProjects = subProjects;
    return info;
}

// Fills two file lists: rootNode keeps each node's own files, while files gathers those of the
// root and its sub-projects at every depth. For p with /p/top.cpp and a sub-project holding
// /p/lib/lib.cpp, files has both and rootNode.files just the first.
Parser::ProjectInfo project(const Parser::ProjectNodeInfo &root)
{
    Parser::ProjectInfo info;
    info.displayName = root.displayName;
    info.hasDocument = true;
    info.filePath = root.path;
    info.hasRootNode = true;
    info.rootNode = root;
    // A std::function, because a lambda held in an auto variable can't call itself by name. The
    // capture by reference lets the body use collect once it has been assigned.
    std::function<void(const Parser::ProjectNodeInfo &)> collect = [&](const Parser::ProjectNodeInfo &n) {
        info.files += n.files;
        for (const Parser::ProjectNodeInfo &sub : n.subProjects)
            collect(sub);
    };
    collect(root);
    return info;
}

// Records the trees a parser publishes, in the receiving (GUI) thread.
class TreeRecorder : public QObject
{
public:
    explicit TreeRecorder(Parser *parser)
    {
        // With the recorder as context object the lambda runs in the recorder's thread: directly
        // when the parser lives there too, through that thread's event loop when it lives on a
        // worker. The list needs no lock of its own for this reason, but a worker's trees arrive
        // only while events are processed.
        connect(parser, &Parser::treeDataUpdate, this, [this](const Tree &tree) {
            Utils::Internal::passThroughPool();
            trees.append(tree);
        });
    }

    // Long enough for a sanitizer's first report, which stops a thread for
    // seconds while it reads the debug information.
    bool waitFor(int count, int timeoutMs = 60000)
    {
        // Runs the event loop while it waits, which trees queued from a worker need. More trees
        // than asked for also count as success, so tests that care compare the exact number
        // afterwards.
        return QTest::qWaitFor([&] { return trees.size() >= count; }, timeoutMs);
    }

    Tree last() const { return trees.isEmpty() ? Tree() : trees.last(); }

    // Keeps the older trees too, so that a test can count publications and go back to an earlier
    // tree.
    QList<Tree> trees;
};

// A parser on a worker thread of its own, as the manager runs it.
class ParserThread
{
public:
    ParserThread()
    {
        // Moving works because the parser has no parent. From here on the tests reach its slots
        // through invokeMethod, which queues the call on the worker.
        parser->moveToThread(&thread);
        // The parser has to be deleted in its own thread. Deferred deletes are still carried out
        // as a thread finishes, so the destructor needs no delete.
        QObject::connect(&thread, &QThread::finished, parser, &QObject::deleteLater);
        // Qt's queue and its wait for the thread's end hide the hand-offs
        // from the thread sanitizer; the hand-off lock shows them.
        QObject::connect(&thread, &QThread::finished, parser,
                         [] { Utils::Internal::passThroughPool(); }, Qt::DirectConnection);
        thread.start();
    }
    ~ParserThread()
    {
        Utils::Internal::passThroughPool();
        // The thread has to end before the member is destroyed, since destroying a running QThread
        // aborts the program. The wait also covers the parser's deletion.
        thread.quit();
        thread.wait();
        Utils::Internal::passThroughPool();
    }

    QThread thread;
    Parser *parser = new Parser;
};

// Beside the symbols that must show, the text holds declarations that must not: an extern
// variable, a forward class, using lines, an empty namespace and one whose whole content is
// skipped. In the expected rows, lines count from 1 and columns from 0, so N in the first line is
// at 1:10.
const QByteArray headerText =
        "namespace N {\n"
        "class C\n"
        "{\n"
        "public:\n"
        "    void f(int);\n"
        "    static int count;\n"
        "};\n"
        "}\n"
        "extern int external;\n"
        "class Forward;\n"
        "int freeFunction(char);\n"
        "using namespace N;\n"
        "using N::C;\n"
        "namespace Empty {}\n"
        "namespace OnlySkipped { extern int hidden; class Fwd; }\n";

const QByteArray sourceText =
        "namespace N {\n"
        "class C\n"
        "{\n"
        "public:\n"
        "    void f(int);\n"
        "    static int count;\n"
        "};\n"
        "}\n"
        "int N::C::count = 0;\n"
        "void N::C::f(int) { int local = 0; struct Local {}; }\n"
        "struct S { friend class N::C; friend void friendFunction(); int m; };\n"
        "enum E { One, Two };\n"
        "template <class T> class X { public: void f(T); };\n"
        "template <typename U> U g(U u);\n"
        "template <class V> class Later;\n";

} // namespace

class tst_ClassViewParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void symbols();
    void subProjects();
    void flatModePublishesOnlyOnChange();
    void cachesFollowRevisionsAndFileLists();
    void removeFiles();
    void staleItemsFindNothing();
    void projectSnapshotFromTheSession();
    void throttledPublicationOnItsThread();
    void guiQueriesDuringRebuilds();
    void deepMemberType_data();
    void deepMemberType();

private:
    // The static SessionManager calls in the tests and in cleanup() work on this one object, which
    // is kept for the whole run.
    std::unique_ptr<SessionManager> m_session;
};

void tst_ClassViewParser::initTestCase()
{
    CppTools::CppModelManager::instance();
    // A queued call copies its arguments by the registered names of their types, as resetData on
    // the worker needs for its Snapshot.
    qRegisterMetaType<CPlusPlus::Snapshot>("CPlusPlus::Snapshot");
    m_session = std::make_unique<SessionManager>();
}

// Runs after each test function and each data row, also after a failed one, so projects and
// documents left by one test can't reach the next.
void tst_ClassViewParser::cleanup()
{
    SessionManager::closeAllProjects();
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
}

void tst_ClassViewParser::symbols()
{
    const Document::Ptr header = document("/p/a.h", headerText);
    const Document::Ptr source = document("/p/b.cpp", sourceText);
    Parser parser;
    TreeRecorder recorder(&parser);
    parser.resetData(snapshotOf({header, source}), {project(node("p", {"/p/a.h", "/p/b.cpp"}))});
    QVERIFY(recorder.waitFor(1));

    // Rows are ordered by kind before name: namespace, then enumerations and structs together,
    // classes, functions. Hence S comes before X, and inside C the function f before the variable
    // count. A symbol found in both files is one row with both places.
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project",
        "  N [N] namespace @/p/a.h:1:10,/p/b.cpp:1:10",
        "    C [C] class @/p/a.h:2:6,/p/b.cpp:2:6",
        "      f [(int)] func @/p/a.h:5:9,/p/b.cpp:5:9",
        "      count [int] var-static @/p/a.h:6:15,/p/b.cpp:6:15",
        "  E [E] enum @/p/b.cpp:12:5",
        "    One [int] enumerator @/p/b.cpp:12:9",
        "    Two [int] enumerator @/p/b.cpp:12:14",
        "  S [S] struct @/p/b.cpp:11:7",
        "    m [int] var @/p/b.cpp:11:64",
        "  X [X] class @/p/b.cpp:13:25",
        "    f [(T)] func @/p/b.cpp:13:42",
        "  freeFunction [(char)] func @/p/a.h:11:4",
        "  g [(U)] func @/p/b.cpp:14:24",
    }));
}

void tst_ClassViewParser::subProjects()
{
    const Document::Ptr top = document("/p/top.cpp", "class Top {};\n");
    const Document::Ptr lib = document("/p/lib/lib.cpp", "namespace L { void g(); }\nclass Top {};\n");
    const Document::Ptr empty = document("/p/empty/e.cpp", "extern int nothing;\n");
    const Document::Ptr other = document("/q/q.cpp", "class Top {};\n");

    // "empty" has just an extern variable to offer and "emptier" no files at all, so neither may
    // appear. The top-level project "none" stays although it has nothing below it.
    const Parser::ProjectNodeInfo p = node("p", {"/p/top.cpp"}, {
        node("lib", {"/p/lib/lib.cpp"}),
        node("empty", {"/p/empty/e.cpp"}, {node("emptier", {})}),
    });
    const Parser::Projects projects{project(p), project(node("q", {"/q/q.cpp"})),
                                    project(node("none", {}))};

    Parser parser;
    TreeRecorder recorder(&parser);
    parser.resetData(snapshotOf({top, lib, empty, other}), projects);
    QVERIFY(recorder.waitFor(1));
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "none [/none/none.pro] project",
        "p [/p/p.pro] project",
        "  lib [/lib/lib.pro] project",
        "    L [L] namespace @/p/lib/lib.cpp:1:10",
        "      g [()] func @/p/lib/lib.cpp:1:19",
        "    Top [Top] class @/p/lib/lib.cpp:2:6",
        "  Top [Top] class @/p/top.cpp:1:6",
        "q [/q/q.pro] project",
        "  Top [Top] class @/q/q.cpp:1:6",
    }));

    // In flat mode lib's rows move up into p, and the two Top classes of p and lib become one row
    // with both locations. The Top of q stays apart because it belongs to another project.
    parser.setFlatMode(true, projects);
    QVERIFY(recorder.waitFor(2));
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "none [/none/none.pro] project",
        "p [/p/p.pro] project",
        "  L [L] namespace @/p/lib/lib.cpp:1:10",
        "    g [()] func @/p/lib/lib.cpp:1:19",
        "  Top [Top] class @/p/lib/lib.cpp:2:6,/p/top.cpp:1:6",
        "q [/q/q.pro] project",
        "  Top [Top] class @/q/q.cpp:1:6",
    }));

    // Back to the hierarchy: the flat tree cached under the root's path is
    // not taken for the root's own files.
    parser.setFlatMode(false, projects);
    QVERIFY(recorder.waitFor(3));
    // The first tree still holds the rows fetched when it was printed, so it prints as it did
    // then, whatever the parser holds now.
    QCOMPARE(shown(parser, recorder.last()), shown(parser, recorder.trees.first()));
}

void tst_ClassViewParser::flatModePublishesOnlyOnChange()
{
    Parser parser;
    TreeRecorder recorder(&parser);
    const Parser::Projects projects{project(node("p", {}))};
    // false is the initial mode, so this is no change and nothing is published. The switch to true
    // below publishes within the call: the count is compared without a wait.
    parser.setFlatMode(false, projects);
    QCOMPARE(recorder.trees.size(), 0);
    parser.setFlatMode(true, projects);
    QCOMPARE(recorder.trees.size(), 1);
    QCOMPARE(shown(parser, recorder.last()), QStringList({"p [/p/p.pro] project"}));
    parser.setFlatMode(true, projects);
    QCOMPARE(recorder.trees.size(), 1);
}

void tst_ClassViewParser::cachesFollowRevisionsAndFileLists()
{
    const Document::Ptr a = document("/p/a.cpp", "class A {};\n", 1);
    const Document::Ptr b = document("/p/b.cpp", "class B {};\n", 1);
    const Document::Ptr c = document("/p/c.cpp", "class C {};\n", 1);
    Parser::Projects projects{project(node("p", {"/p/a.cpp", "/p/b.cpp"}))};

    Parser parser;
    TreeRecorder recorder(&parser);
    // c.cpp is in the snapshot and in the file list but in no project, so it gives no row until
    // the project names it below.
    parser.resetData(snapshotOf({a, b, c}), projects);
    parser.setFileList({"/p/a.cpp", "/p/b.cpp", "/p/c.cpp"});
    QVERIFY(recorder.waitFor(1));
    const QStringList before = shown(parser, recorder.last());
    QCOMPARE(before, QStringList({"p [/p/p.pro] project", "  A [A] class @/p/a.cpp:1:6",
                                  "  B [B] class @/p/b.cpp:1:6"}));

    // Same revision: the project's tree is taken from the cache.
    parser.parseDocument(document("/p/a.cpp", "class Changed {};\n", 1));
    // requestCurrentState publishes within the call. No event loop runs between these steps, so a
    // timer can't publish in between.
    parser.requestCurrentState(projects);
    QCOMPARE(shown(parser, recorder.last()), before);

    // A new revision rebuilds the project's tree at the next publication.
    parser.parseDocument(document("/p/a.cpp", "class A2 {};\n", 2));
    parser.requestCurrentState(projects);
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project", "  A2 [A2] class @/p/a.cpp:1:6", "  B [B] class @/p/b.cpp:1:6"}));

    // A file joins as another leaves, the revisions adding up as before:
    // the file list tells.
    projects = {project(node("p", {"/p/a.cpp", "/p/c.cpp"}))};
    // a.cpp is at revision 2, b.cpp and c.cpp are at 1: the sum is 3 before and after the swap, so
    // a cache that looked at the sum alone would still show B.
    parser.requestCurrentState(projects);
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project", "  A2 [A2] class @/p/a.cpp:1:6", "  C [C] class @/p/c.cpp:1:6"}));

    // A file that leaves the project leaves the tree.
    projects = {project(node("p", {"/p/a.cpp"}))};
    parser.requestCurrentState(projects);
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project", "  A2 [A2] class @/p/a.cpp:1:6"}));
}

void tst_ClassViewParser::removeFiles()
{
    const Document::Ptr a = document("/p/a.cpp", "class A {};\n");
    const Document::Ptr b = document("/p/b.cpp", "class B {};\n");
    const Parser::Projects projects{project(node("p", {"/p/a.cpp", "/p/b.cpp"}))};

    Parser parser;
    TreeRecorder recorder(&parser);
    QSignalSpy removed(&parser, &Parser::filesAreRemoved);
    parser.resetData(snapshotOf({a, b}), projects);
    QVERIFY(recorder.waitFor(1));

    parser.removeFiles({});
    QCOMPARE(removed.count(), 0);
    parser.removeFiles({"/p/b.cpp"});
    QCOMPARE(removed.count(), 1);
    // Removing a file publishes nothing here; the signal tells that it went, and the tree follows
    // with the next publication.
    QCOMPARE(recorder.trees.size(), 1);

    // projects still names b.cpp, so its row is missing because the parser dropped the file, not
    // because the project did.
    parser.requestCurrentState(projects);
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project", "  A [A] class @/p/a.cpp:1:6"}));

    // The removed file is ignored until the next reset.
    parser.parseDocument(document("/p/b.cpp", "class B2 {};\n", 2));
    // The wait runs the event loop, which a publication scheduled for the ignored document would
    // need to arrive; it would make the count 3.
    QTest::qWait(600);
    QCOMPARE(recorder.trees.size(), 2);
    parser.requestCurrentState(projects);
    // Two lines, the project and A: a forced publication does not pick up the refused text either.
    QCOMPARE(shown(parser, recorder.last()).size(), 2);
}

void tst_ClassViewParser::staleItemsFindNothing()
{
    const Parser::Projects projects{project(node("p", {"/p/a.cpp"}))};
    Parser parser;
    TreeRecorder recorder(&parser);
    parser.resetData(snapshotOf({document("/p/a.cpp", "namespace N { class C { void f(); }; }\n")}),
                     projects);
    QVERIFY(recorder.waitFor(1));

    // The pane's model: its top-level rows report no parent.
    QStandardItemModel model;
    // A published tree comes with its project rows in place, so the model gets p here. The deeper
    // levels are then fetched into the model's own items.
    syncItemChildren(model.invisibleRootItem(), recorder.last().data());
    QStandardItem *p = model.item(0);
    QVERIFY(parser.hasChildren(p));
    // Passed with false because Qt reports a null parent for a model's top-level row: going up
    // from p or below ends at p, with no root item to leave out.
    QVERIFY(parser.canFetchMore(p, false));
    parser.fetchMore(p, false);
    QCOMPARE(p->rowCount(), 1);
    QVERIFY(!parser.canFetchMore(p, false));
    QStandardItem *n = p->child(0);
    QVERIFY(parser.hasChildren(n));
    parser.fetchMore(n, false);
    QStandardItem *c = n->child(0);
    QCOMPARE(c->data(NameRole).toString(), QString("C"));

    // A new tree without N: the old items find nothing.
    parser.parseDocument(document("/p/a.cpp", "class Other {};\n", 2));
    // The model isn't synchronized with the new tree, so n and c are live items whose keys the
    // parser no longer knows. A lookup that fails has to answer no and leave the item as it is.
    parser.requestCurrentState(projects);
    QVERIFY(!parser.hasChildren(c));
    QVERIFY(!parser.canFetchMore(c, false));
    parser.fetchMore(c, false);
    QCOMPARE(c->rowCount(), 0);
    QVERIFY(!parser.hasChildren(n));
    QVERIFY(!parser.hasChildren(nullptr));
    QVERIFY(!parser.canFetchMore(nullptr, false));
    // Keys, not items, lead the way: the old project item finds the new project.
    QVERIFY(parser.hasChildren(p));
}

void tst_ClassViewParser::projectSnapshotFromTheSession()
{
    using namespace ProjectExplorer;
    using Utils::FileName;
    auto fake = new TestLib::FakeProject("p", {"/p/a.cpp", "/p/src/b.cpp", "/p/sub/s.cpp"},
                                         "/p/p.pro");
    ProjectNode *root = fake->rootProjectNode();
    root->addFileNodes({new FileNode(FileName::fromString("/p/a.cpp"), SourceType, false),
                        new FileNode(FileName::fromString("/p/moc_a.cpp"), SourceType, true)});
    auto src = new FolderNode(FileName::fromString("/p/src"));
    auto virtualFolder = new FolderNode(FileName::fromString("/p/headers"), VirtualFolderNodeType);
    root->addFolderNodes({src, virtualFolder});
    src->addFileNodes({new FileNode(FileName::fromString("/p/src/b.cpp"), SourceType, false)});
    // b.h lies in /p/src but hangs below the virtual folder: it counts for the root through its
    // place in the node tree, not its path. The fake project's own list lacks it, so the checks
    // below tell rootNode.files, taken from the nodes, from info.files, taken from the project.
    virtualFolder->addFileNodes({new FileNode(FileName::fromString("/p/src/b.h"), HeaderType, false)});
    auto sub = new ProjectNode(FileName::fromString("/p/sub/sub.pro"));
    root->addProjectNodes({sub});
    sub->addFileNodes({new FileNode(FileName::fromString("/p/sub/s.cpp"), SourceType, false)});
    SessionManager::addProject(fake);

    const Parser::Projects projects = Parser::currentProjects();
    QCOMPARE(projects.size(), 1);
    const Parser::ProjectInfo &info = projects.first();
    QCOMPARE(info.displayName, QString("p"));
    QVERIFY(info.hasDocument);
    QCOMPARE(info.filePath, QString("/p/p.pro"));
    QCOMPARE(info.files, fake->files(Project::ExcludeGeneratedFiles));
    QVERIFY(info.hasRootNode);
    QCOMPARE(info.rootNode.path, QString("/p/p.pro"));
    // Sorted because the order in which the nodes are walked is not what is tested.
    QStringList rootFiles = info.rootNode.files;
    rootFiles.sort();
    // Generated files and the sub-project's files are not the root's.
    QCOMPARE(rootFiles, QStringList({"/p/a.cpp", "/p/src/b.cpp", "/p/src/b.h"}));
    QVERIFY(!info.rootNode.icon.isNull());
    QCOMPARE(info.rootNode.subProjects.size(), 1);
    QCOMPARE(info.rootNode.subProjects.first().path, QString("/p/sub/sub.pro"));
    QCOMPARE(info.rootNode.subProjects.first().files, QStringList("/p/sub/s.cpp"));

    // The real code model's snapshot.
    TestLib::setGlobalSnapshot(snapshotOf({document("/p/a.cpp", "class A {};\n"),
                                           document("/p/sub/s.cpp", "class S {};\n"),
                                           document("/elsewhere.cpp", "class X {};\n")}));
    Parser parser;
    TreeRecorder recorder(&parser);
    // The project names files without a document in the snapshot, such as /p/src/b.cpp, and the
    // snapshot has /elsewhere.cpp, which no project names. Both are passed over without a row.
    parser.resetDataToCurrentState(projects);
    QVERIFY(recorder.waitFor(1));
    QCOMPARE(shown(parser, recorder.last()), QStringList({
        "p [/p/p.pro] project",
        "  sub.pro [/p/sub/sub.pro] project",
        "    S [S] class @/p/sub/s.cpp:1:6",
        "  A [A] class @/p/a.cpp:1:6",
    }));
    // Equal cache keys mean that the row carries the very icon taken with the project data, not
    // another one of the same looks.
    QCOMPARE(recorder.last()->child(0)->data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             info.rootNode.icon.cacheKey());
}

void tst_ClassViewParser::throttledPublicationOnItsThread()
{
    ParserThread worker;
    Parser *parser = worker.parser;
    // Declared after the worker and so destroyed before it: the recorder is disconnected by the
    // time the parser's thread shuts down.
    TreeRecorder recorder(parser);

    const Document::Ptr a = document("/p/a.cpp", "class A {};\n");
    // Nothing is parsed before the first reset: the file is no project's yet.
    Utils::Internal::passThroughPool();
    QMetaObject::invokeMethod(parser, "parseDocument", Q_ARG(CPlusPlus::Document::Ptr, a));
    // The call above is just queued when invokeMethod returns. The wait gives the worker time to
    // run it and lets this thread receive a tree, if there were one.
    QTest::qWait(700);
    QCOMPARE(recorder.trees.size(), 0);

    // The project closes while the parser works from its snapshot.
    auto fake = new TestLib::FakeProject("p", {"/p/a.cpp"});
    fake->rootProjectNode()->addFileNodes(
            {new ProjectExplorer::FileNode(Utils::FileName::fromString("/p/a.cpp"),
                                           ProjectExplorer::SourceType, false)});
    SessionManager::addProject(fake);
    // Has to be taken while the project is still in the session. The parser gets this copy as its
    // argument, so removeProject() below may overlap with its work.
    const Parser::Projects projects = Parser::currentProjects();
    const CPlusPlus::Snapshot snapshot = snapshotOf({a});
    Utils::Internal::passThroughPool();
    // Q_ARG passes the type as text that must match the slot's parameter, so it is spelled in full
    // although its namespace is imported.
    QMetaObject::invokeMethod(parser, "resetData", Q_ARG(CPlusPlus::Snapshot, snapshot),
                              Q_ARG(ClassView::Internal::Parser::Projects, projects));
    SessionManager::removeProject(fake);
    QVERIFY(recorder.waitFor(1));
    QCOMPARE(recorder.last()->rowCount(), 1);
    QCOMPARE(recorder.last()->child(0)->data(NameRole).toString(), QString("p"));

    // Ten updates queued at once, well within the delay: one publication,
    // with the last of them.
    QList<Document::Ptr> updates;
    // Revisions 2 to 11, all above the first document's 1. They are built before the first one is
    // posted, so that parsing the snippets doesn't stretch the burst.
    for (unsigned revision = 2; revision < 12; ++revision) {
        updates << document("/p/a.cpp", "class A" + QByteArray::number(revision) + " {};\n",
                            revision);
    }
    for (const Document::Ptr &update : qAsConst(updates)) {
        Utils::Internal::passThroughPool();
        QMetaObject::invokeMethod(parser, "parseDocument", Q_ARG(CPlusPlus::Document::Ptr, update));
    }
    QVERIFY(recorder.waitFor(2));
    // /p.pro is the path the fake project has when it is given none; node() would have made
    // /p/p.pro.
    QCOMPARE(shown(*parser, recorder.last()), QStringList({
        "p [/p.pro] project", "  A11 [A11] class @/p/a.cpp:1:6"}));
    // Nothing of the burst is left for a later publication.
    QTest::qWait(2 * PUBLISH_DELAY_MS);
    QCOMPARE(recorder.trees.size(), 2);

    // Updates that keep coming do not put the publication off: each one
    // leaves the running timer alone.
    // Bounded only for a timer that would be restarted by each of them.
    unsigned revision = 12;
    // A new document about every eighth of the delay: a timer restarted by each would be pushed
    // back again and again. In that case the bound of 1200 rounds, some 150 delays, ends the loop
    // and the count below fails.
    while (recorder.trees.size() < 3 && revision < 12 + 1200) {
        const Document::Ptr update = document(
                "/p/a.cpp", "class B" + QByteArray::number(revision) + " {};\n", revision);
        ++revision;
        Utils::Internal::passThroughPool();
        QMetaObject::invokeMethod(parser, "parseDocument", Q_ARG(CPlusPlus::Document::Ptr, update));
        QTest::qWait(PUBLISH_DELAY_MS / 8);
    }
    QCOMPARE(recorder.trees.size(), 3);
    // The last update is published with that publication or the next one.
    const QString last = QString("B%1").arg(revision - 1);
    // revision was raised after its document was made, so the last class is named after revision -
    // 1. The single arg() replaces both %1 in the row. The macro processes events between its
    // tries, so a further publication can arrive.
    QTRY_COMPARE_WITH_TIMEOUT(shown(*parser, recorder.last()), QStringList({
        "p [/p.pro] project", QString("  %1 [%1] class @/p/a.cpp:1:6").arg(last)}), 60000);
}

// The GUI thread's queries read the published tree while the parser
// thread rebuilds it; run under the thread sanitizer too.
void tst_ClassViewParser::guiQueriesDuringRebuilds()
{
    QList<Document::Ptr> documents;
    QStringList files;
    // Each file adds one class with two members to the same namespace, so a rebuild has to merge
    // 40 documents below one N.
    for (int i = 0; i < 40; ++i) {
        const QString name = QString("/p/f%1.cpp").arg(i);
        files << name;
        documents << document(name, "namespace N { class C" + QByteArray::number(i)
                                    + " { void f(); int m; }; }\n");
    }
    const Parser::Projects projects{project(node("p", files))};

    ParserThread worker;
    Parser *parser = worker.parser;
    TreeRecorder recorder(parser);
    const CPlusPlus::Snapshot snapshot = snapshotOf(documents);
    Utils::Internal::passThroughPool();
    QMetaObject::invokeMethod(parser, "resetData", Q_ARG(CPlusPlus::Snapshot, snapshot),
                              Q_ARG(ClassView::Internal::Parser::Projects, projects));
    QVERIFY(recorder.waitFor(1));

    QStandardItemModel model;
    for (int round = 0; round < 30; ++round) {
        // Rounds 0 to 29 replace f0 to f29 with revisions 2 to 31. The class D is the same in
        // each, so the number of its locations tells how many updates have arrived.
        const Document::Ptr update = document(files.at(round % 40),
                                              "namespace N { class D { int n; }; }\n",
                                              unsigned(round + 2));
        // The lock goes after the arguments are made: that is the hand-off.
        Utils::Internal::passThroughPool();
        QMetaObject::invokeMethod(parser, "parseDocument", Q_ARG(CPlusPlus::Document::Ptr, update));
        Utils::Internal::passThroughPool();
        QMetaObject::invokeMethod(parser, "requestCurrentState",
                                  Q_ARG(ClassView::Internal::Parser::Projects, projects));
        // The latest tree received may be older than the one the parser holds by now, so a key may
        // not be found; the row is then left unfilled.
        const Tree tree = recorder.last();
        QStandardItem *p = tree->child(0);
        if (parser->canFetchMore(p, true))
            parser->fetchMore(p, true);
        for (int i = 0; i < p->rowCount(); ++i) {
            QStandardItem *n = p->child(i);
            if (parser->canFetchMore(n, true))
                parser->fetchMore(n, true);
        }
        // The pane's path: a model whose top-level rows have no parent.
        syncItemChildren(model.invisibleRootItem(), tree.data());
        QStandardItem *top = model.item(0);
        if (parser->hasChildren(top) && parser->canFetchMore(top, false))
            parser->fetchMore(top, false);
        // Trees queued by the parser's thread are delivered here, between the rounds, so
        // recorder.last() does not change within one.
        QCoreApplication::processEvents();
    }
    QVERIFY(model.item(0)->rowCount() > 0);
    // The newest tree holds every update: f0 to f29 now declare D.
    auto locationsOfD = [&] {
        // D is at depth two, hence the four spaces, and 30 locations are parted by 29 commas.
        for (const QString &line : shown(*parser, recorder.last())) {
            if (line.startsWith("    D [D] class @"))
                return line.count(',') + 1;
        }
        return 0;
    };
    QTRY_COMPARE_WITH_TIMEOUT(locationsOfD(), 30, 60000);
    // The project and N, then D with its member n, then the ten untouched classes C30 to C39 with
    // f and m: 2 + 2 + 10 * 3 = 34 lines.
    QCOMPARE(shown(*parser, recorder.last()).size(), 2 + 2 + 10 * 3);
}

void tst_ClassViewParser::deepMemberType_data()
{
    // The member is head, link repeated many times, and tail: "int ", "*" and "m;" give "int
    // ***m;" for three links.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("pointer-chain") << QByteArray("int ") << QByteArray("*") << QByteArray("m;");
    QTest::newRow("array-chain") << QByteArray("int m") << QByteArray("[1]") << QByteArray(";");
    QTest::newRow("qualified-name-chain") << QByteArray("") << QByteArray("N::")
                                          << QByteArray("T m;");
}

// A member whose type nests too deeply to print shows with the outer part of
// its type and an elision, the class after it as usual.
void tst_ClassViewParser::deepMemberType()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, tail);
    int typeLengths[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Two depths a factor of four apart, so that the growth of the printed text can be checked
        // as well as its content.
        const int count = i ? 120000 : 30000;
        const Document::Ptr header = document(
            "/p/a.h", "struct S { " + head + link.repeated(count) + tail + " };\nstruct After {};\n");
        Parser parser;
        TreeRecorder recorder(&parser);
        parser.resetData(snapshotOf({header}), {project(node("p", {"/p/a.h"}))});
        QVERIFY(recorder.waitFor(1));
        const QStringList lines = shown(parser, recorder.last());
        // Four lines: the project, After, S and m. The message is cut because a row may hold a
        // very long type.
        QVERIFY2(lines.size() == 4, qPrintable(lines.join('\n').left(400)));
        QCOMPARE(lines.at(1), QStringLiteral("  After [After] struct @/p/a.h:2:7"));
        QCOMPARE(lines.at(2), QStringLiteral("  S [S] struct @/p/a.h:1:7"));
        QVERIFY2(lines.at(3).startsWith("    m [") && lines.at(3).contains(QChar(0x2026)),
                 qPrintable(lines.at(3).left(80)));
        typeLengths[i] = lines.at(3).size();
    }
    // Four times the depth may give about four times the text, with a little to spare; growth with
    // the square of the depth would give 16 times.
    QVERIFY2(typeLengths[1] <= 4.5 * typeLengths[0],
             qPrintable(QString("%1 %2").arg(typeLengths[0]).arg(typeLengths[1])));
}

// The class is declared in this .cpp file, so the code moc makes for it has to be included here,
// after the declaration.
QTEST_MAIN(tst_ClassViewParser)

#include "tst_classviewparser.moc"
