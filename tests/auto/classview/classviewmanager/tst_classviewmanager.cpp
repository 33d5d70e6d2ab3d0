/*
 * Runs the Manager against the code model and the session and checks the trees and requests it
 * emits. The headers are written and indexed once for the whole run, while each test gets its own
 * Manager and adds its own projects. A test shows the pane, waits on signal spies until the
 * expected number of trees has arrived, then turns the last tree into one string with dump() and
 * compares it. The waits run the event loop, which the parser thread's results need to reach the
 * test.
 */
#include <classview/classviewconstants.h>
#include <classview/classviewmanager.h>
#include <classview/classviewsymbollocation.h>
#include <classview/classviewutils.h>

#include <testlib/fakeproject.h>
#include <testlib/followsymbolproject.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/sessionmanager.h>

#include <QFutureInterface>
#include <QSignalSpy>
#include <QStandardItem>
#include <QtTest>

#include <memory>

using namespace ClassView;
using namespace ClassView::Internal;
using ProjectExplorer::SessionManager;
using TestLib::FakeProject;

namespace {

const char oneHeader[] =
        "namespace N {\n"
        "class C\n"
        "{\n"
        "public:\n"
        "    void run(int times);\n"
        "};\n"
        "}\n";

// Repeats N, C and run so that the two files merge into items with two locations each. The extern
// variable and the forward declaration must leave no row: the expected tree for both files ends
// after run.
const char twoHeader[] =
        "namespace N {\n"
        "class C\n"
        "{\n"
        "public:\n"
        "    void run(int times);\n"
        "};\n"
        "}\n"
        "extern int counter;\n"
        "class Later;\n";

// The published rows below an item, fetched level by level the way the
// pane fetches them: "name@locations(children)".
QString dump(Manager *manager, QStandardItem *item)
{
    // The item passed in is not fetched itself, so its rows must exist already; each child is
    // fetched before its rows are counted. For P with both headers the result is
    // "P(N@2(C@2(run@2)))".
    QStringList rows;
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem *child = item->child(row);
        if (manager->canFetchMore(child, true))
            manager->fetchMore(child, true);
        QString text = child->data(Constants::NameRole).toString();
        const int locations = child->data(Constants::LocationsRole).toList().size();
        // Rows without locations, such as projects, get the bare name instead of "@0".
        if (locations)
            text += '@' + QString::number(locations);
        if (child->rowCount())
            text += '(' + dump(manager, child) + ')';
        rows << text;
    }
    return rows.join(',');
}

// Gives a null pointer when nothing was published, so callers wait for a tree before they use the
// result. The spy's stored arguments share ownership and keep earlier trees alive.
QSharedPointer<QStandardItem> lastTree(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QSharedPointer<QStandardItem>()
                         : spy.last().at(0).value<QSharedPointer<QStandardItem>>();
}

} // namespace

// The Class View's manager on a real parser thread, fed by the real code
// model with projects of the session.
class tst_ClassViewManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void idleUntilFirstShown();
    void updatesHeldBackWhileIndexing();
    void projectClosedMidParse();
    void gotoLocationsCycles();

private:
    FakeProject *addProject(const QString &name, const QStringList &names);
    void show();

    // Set up once and shared by the tests, unlike m_manager, which init() and cleanup() replace
    // around each of them.
    TestLib::FollowSymbolProject m_project;
    std::unique_ptr<Manager> m_manager;
};

// Both headers are indexed before any test adds a project, so the snapshot already holds their
// documents when a Manager starts.
void tst_ClassViewManager::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("one.h", oneHeader));
    QVERIFY(m_project.write("two.h", twoHeader));
    QVERIFY(m_project.index({"one.h", "two.h"}));
}

void tst_ClassViewManager::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_ClassViewManager::init()
{
    m_manager = std::make_unique<Manager>();
    QCOMPARE(Manager::instance(), m_manager.get());
}

void tst_ClassViewManager::cleanup()
{
    // Passing false closes the editors without asking about modified files, which would block an
    // unattended run.
    Core::EditorManager::closeAllEditors(false);
    // The manager goes before the projects, so their removal does not reach it.
    m_manager.reset();
    QVERIFY(!Manager::instance());
    SessionManager::removeProjects(SessionManager::projects());
}

// Lists the same files twice, once as the project's file list and once as nodes below its root.
// The session must be given the project last, when its nodes are complete.
FakeProject *tst_ClassViewManager::addProject(const QString &name, const QStringList &names)
{
    QStringList files;
    QList<ProjectExplorer::FileNode *> nodes;
    for (const QString &file : names) {
        files << m_project.path(file);
        nodes << new ProjectExplorer::FileNode(Utils::FileName::fromString(m_project.path(file)),
                                               ProjectExplorer::HeaderType, false);
    }
    auto project = new FakeProject(name, files, m_project.path(name + ".pro"));
    project->rootProjectNode()->addFileNodes(nodes);
    SessionManager::addProject(project);
    return project;
}

// What a pane's show event asks for.
void tst_ClassViewManager::show()
{
    // Invoked by name; the manager was made in this thread, so the call has finished before the
    // tree is requested on the next line.
    QMetaObject::invokeMethod(m_manager.get(), "onWidgetVisibilityIsChanged", Q_ARG(bool, true));
    m_manager->onRequestTreeDataUpdate();
}

void tst_ClassViewManager::idleUntilFirstShown()
{
    QSignalSpy trees(m_manager.get(), &Manager::treeDataUpdate);
    QSignalSpy resets(m_manager.get(), &Manager::requestResetCurrentState);
    addProject("P", {"one.h", "two.h"});
    CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
    emit CppTools::CppModelManager::instance()->documentUpdated(
                snapshot.document(m_project.path("one.h")));
    // A signal that must not come cannot be polled for, so a fixed time passes before the counts
    // are checked.
    QTest::qWait(800);
    QCOMPARE(trees.count(), 0);
    QCOMPARE(resets.count(), 0);

    // The pane's request is there before the reset: the bare projects, then all.
    show();
    QTRY_COMPARE_WITH_TIMEOUT(trees.count(), 2, 10000);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(lastTree(trees)->rowCount(), 1);
    QCOMPARE(dump(m_manager.get(), lastTree(trees).data()),
             QString("P(N@2(C@2(run@2)))"));

    // Hidden and shown again: a new publication, no second reset.
    QMetaObject::invokeMethod(m_manager.get(), "onWidgetVisibilityIsChanged",
                              Q_ARG(bool, false));
    show();
    QTRY_COMPARE_WITH_TIMEOUT(trees.count(), 3, 10000);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(dump(m_manager.get(), lastTree(trees).data()), QString("P(N@2(C@2(run@2)))"));
}

void tst_ClassViewManager::updatesHeldBackWhileIndexing()
{
    addProject("P", {"one.h"});
    // Delivers what adding the project has queued before the spy starts to count.
    QCoreApplication::processEvents();
    QSignalSpy trees(m_manager.get(), &Manager::treeDataUpdate);
    show();
    // Both publications of the first show must be in before the held-back phase starts, or a late
    // one would spoil the count taken further down.
    QTRY_COMPARE_WITH_TIMEOUT(trees.count(), 2, 10000);

    QSignalSpy forwarded(m_manager.get(), &Manager::requestDocumentUpdated);
    QStringList requests;
    // Both signals write to one list because their order matters: the cache has to be cleared
    // before the state is reset. Two spies would give only counts.
    connect(m_manager.get(), &Manager::requestClearCache, this, [&] { requests << "clear"; });
    connect(m_manager.get(), &Manager::requestResetCurrentState, this, [&] { requests << "reset"; });
    const CPlusPlus::Document::Ptr doc = CppTools::CppModelManager::instance()->snapshot()
            .document(m_project.path("one.h"));
    QVERIFY(doc);
    // Runs the event loop after the signal so that a forwarded update would have arrived by the
    // time the count is read.
    auto update = [doc] {
        emit CppTools::CppModelManager::instance()->documentUpdated(doc);
        QCoreApplication::processEvents();
    };

    // A future controlled by hand plays the indexer's part, so the test decides when indexing
    // ends. The task id is what marks it as indexing.
    QFutureInterface<void> indexing;
    indexing.reportStarted();
    Core::ProgressManager::addTask(indexing.future(), "Indexing", "CppTools.Task.Index");
    QCoreApplication::processEvents();
    update();
    QCOMPARE(forwarded.count(), 0);

    // Another kind of task neither pauses nor resumes the updates.
    QSignalSpy finished(Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished);
    QFutureInterface<void> other;
    other.reportStarted();
    Core::ProgressManager::addTask(other.future(), "Other", "ClassViewTest.Task");
    other.reportFinished();
    // Waiting for this signal makes sure the end of the other task has been announced before the
    // next update is tried.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<Core::Id>(), Core::Id("ClassViewTest.Task"));
    update();
    QCOMPARE(forwarded.count(), 0);
    QVERIFY(requests.isEmpty());

    // Taken while indexing still runs, so the one extra tree expected below belongs to the reset.
    const int treesBefore = trees.count();
    indexing.reportFinished();
    QTRY_COMPARE_WITH_TIMEOUT(requests, QStringList({"clear", "reset"}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(trees.count(), treesBefore + 1, 10000);
    update();
    // Three updates were sent in this test but the count is 1: the two sent during indexing are
    // not delivered afterwards, and the reset covers them.
    QCOMPARE(forwarded.count(), 1);
}

void tst_ClassViewManager::projectClosedMidParse()
{
    // Enough files that the reset is still running when the project goes.
    QStringList names;
    // 60 headers with 40 classes each make 2400 classes. Names such as K0_0 and K59_39 never
    // repeat, so none of them merge.
    for (int i = 0; i < 60; ++i) {
        const QString name = QString("many%1.h").arg(i);
        QByteArray text;
        for (int c = 0; c < 40; ++c)
            text += QString("class K%1_%2 { int a; void f(char); };\n").arg(i).arg(c).toUtf8();
        QVERIFY(m_project.write(name, text));
        names << name;
    }
    QVERIFY(m_project.index(names));
    FakeProject *doomed = addProject("Doomed", names);
    addProject("Kept", {"one.h"});
    QSignalSpy trees(m_manager.get(), &Manager::treeDataUpdate);
    show();
    // Follows show() without a turn of the event loop between them. The pointer is not used after
    // this.
    SessionManager::removeProject(doomed);

    // Whatever the parser had in hand, the tree follows the session.
    const auto shown = [&] {
        return trees.isEmpty() ? QString() : dump(m_manager.get(), lastTree(trees).data());
    };
    // Polls the newest tree, so trees published on the way that still hold Doomed do no harm; only
    // the final state counts.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QString("Kept(N@1(C@1(run@1)))"), 20000);
}

void tst_ClassViewManager::gotoLocationsCycles()
{
    const SymbolLocation one(m_project.path("one.h"), 2, 6);
    const SymbolLocation two(m_project.path("two.h"), 2, 6);
    // The last entry is no location and has to be dropped, which is why two remain of three.
    const QVariantList list = {QVariant::fromValue(one), QVariant::fromValue(two), QVariant(3)};
    // The set's own order is the order of the cycle.
    const QList<SymbolLocation> order = variantListToLocations(list).values();
    QCOMPARE(order.size(), 2);

    auto opened = [] {
        Core::IEditor *editor = Core::EditorManager::currentEditor();
        if (!editor)
            return SymbolLocation();
        // The editor counts columns from 1 and SymbolLocation from 0: a cursor on C is in column 7
        // and gives 6. Without an editor a default location is returned, which equals neither
        // header's.
        return SymbolLocation(editor->document()->filePath().toString(), editor->currentLine(),
                              editor->currentColumn() - 1);
    };

    // Has to come first, while no editor is open, to show that an empty list opens nothing.
    m_manager->gotoLocations({});
    QVERIFY(!Core::EditorManager::currentEditor());
    m_manager->gotoLocations(list);
    QCOMPARE(opened(), order.at(0));
    m_manager->gotoLocations(list);
    QCOMPARE(opened(), order.at(1));
    // The cursor is on the last location now, so the cycle wraps round to the first.
    m_manager->gotoLocations(list);
    QCOMPARE(opened(), order.at(0));

    // With the cursor elsewhere the first location opens again.
    Core::EditorManager::openEditorAt(two.fileName(), 5, 4);
    m_manager->gotoLocations(list);
    QCOMPARE(opened(), order.at(0));

    // One location opens every time.
    const QVariantList single = {QVariant::fromValue(two)};
    m_manager->gotoLocations(single);
    m_manager->gotoLocations(single);
    QCOMPARE(opened(), two);
}

QTEST_MAIN(tst_ClassViewManager)

#include "tst_classviewmanager.moc"
