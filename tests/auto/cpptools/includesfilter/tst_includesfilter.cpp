/*
 * Tests the locator filter that lists files reached through #include, and the iterator that walks
 * those includes. The iterator tests turn a small graph of paths into a snapshot and compare the
 * walk with an expected list. The filter tests set the global snapshot first, then open a project
 * whose files seed the walk, and read the result through found(). The filter, the plugin and the
 * session live for the whole run, while cleanup() empties the editors, the projects and the global
 * snapshot that a search depends on.
 */
#include <cpptools/cppincludesfilter.h>
#include <cpptools/cppmodelmanager.h>

#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/sessionmanager.h>

#include <core/editormanager/editormanager.h>

#include <testlib/cppdocument.h>
#include <testlib/cppsnippet.h>
#include <testlib/fakeproject.h>
#include <testlib/filefindenvironment.h>
#include <testlib/globalsnapshot.h>

#include <QtTest>

#include <memory>
#include <thread>

using namespace CppTools;
using CppTools::Internal::CppIncludesFilter;
using CppTools::Internal::CppIncludesIterator;
using CPlusPlus::Snapshot;
using ProjectExplorer::ProjectExplorerPlugin;
using ProjectExplorer::SessionManager;
using TestLib::documentIncluding;

namespace {

// file -> the files it includes; a file missing from the map has no document.
using Graph = QList<QPair<QString, QStringList>>;

Snapshot snapshotOf(const Graph &graph)
{
    Snapshot snapshot;
    for (const auto &file : graph)
        snapshot.insert(documentIncluding(file.first, file.second));
    return snapshot;
}

// Stops at the first path where filePath() disagrees with next() and returns one message in place
// of the list, so the caller's comparison fails and prints the path.
QStringList walk(CppIncludesIterator &iterator)
{
    QStringList paths;
    while (iterator.hasNext()) {
        paths << iterator.next();
        if (iterator.filePath() != paths.last())
            return {"filePath differs at " + paths.last()};
    }
    return paths;
}

} // namespace

// Lets a Graph be a test data column. It has to stand outside the unnamed namespace, and the alias
// keeps the comma of QPair out of the macro's argument.
Q_DECLARE_METATYPE(Graph)

class tst_IncludesFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void properties();
    void iterator_data();
    void iterator();
    void iteratorRestartsAndNamesFiles();
    void unresolvedIncludeIsNotListed();
    void projectsAndOpenDocumentsSeedTheList();
    void fileListChangeRebuilds();
    void refreshRebuildsThroughTheEventLoop();

private:
    QStringList found(const QString &text);
    TestLib::FakeProject *open(const QString &name, const QStringList &files);

    TestLib::FileFindEnvironment m_env;
    std::unique_ptr<ProjectExplorerPlugin> m_plugin;
    std::unique_ptr<SessionManager> m_session;
    // Handed to m_env in the list that the set-up lambda returns; this class never deletes it.
    CppIncludesFilter *m_filter = nullptr;
};

void tst_IncludesFilter::initTestCase()
{
    QString error;
    // The three objects are made inside the callback, so their creation is left to the point where
    // setUp() calls it. The plugin and the session must exist before the connects below, which use
    // both.
    QVERIFY2(m_env.setUp([this] {
                 m_plugin = std::make_unique<ProjectExplorerPlugin>();
                 m_session = std::make_unique<SessionManager>();
                 m_filter = new CppIncludesFilter;
                 return QList<QObject *>{m_filter};
             }, &error),
             qPrintable(error));
    // As the plugin relays them once it is initialised.
    connect(SessionManager::instance(), &SessionManager::projectAdded,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
    connect(SessionManager::instance(), &SessionManager::projectRemoved,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
}

// Projects are closed while the session manager still exists. The session then goes before the
// plugin, the reverse of the order in which they were made.
void tst_IncludesFilter::cleanupTestCase()
{
    SessionManager::closeAllProjects();
    m_env.tearDown();
    m_session.reset();
    m_plugin.reset();
}

void tst_IncludesFilter::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    SessionManager::closeAllProjects();
    TestLib::setGlobalSnapshot(Snapshot());
}

// Runs one search in the order the filter needs: prepareSearch() first, then matchesFor() with the
// same text. The paths are sorted, so an expected list in a test must be in sorted order too.
QStringList tst_IncludesFilter::found(const QString &text)
{
    m_filter->prepareSearch(text);
    QFutureInterface<Core::LocatorFilterEntry> future;
    QStringList paths;
    for (const Core::LocatorFilterEntry &entry : m_filter->matchesFor(future, text))
        paths << entry.internalData.toString();
    paths.sort();
    return paths;
}

// The signal is connected before the project is added, so that a file list change is relayed to
// the plugin from the start. The caller gets the pointer back to change the files later with
// setFiles().
TestLib::FakeProject *tst_IncludesFilter::open(const QString &name, const QStringList &files)
{
    auto project = new TestLib::FakeProject(name, files, m_env.dir.filePath(name + ".pro"));
    connect(project, &ProjectExplorer::Project::fileListChanged,
            m_plugin.get(), &ProjectExplorerPlugin::fileListChanged);
    SessionManager::addProject(project);
    return project;
}

void tst_IncludesFilter::properties()
{
    QCOMPARE(m_filter->id(), Core::Id("All Included C/C++ Files"));
    QCOMPARE(m_filter->displayName(), QString("All Included C/C++ Files"));
    QCOMPARE(m_filter->shortcutString(), QString("a"));
    QVERIFY(m_filter->isIncludedByDefault());
    QCOMPARE(int(m_filter->priority()), 3);
}

void tst_IncludesFilter::iterator_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QStringList>("seeds");
    QTest::addColumn<QStringList>("expected");

    // The walk goes main.cpp, a.h, b.h. The second mention of a.h, by itself, adds nothing, and
    // main.cpp stays out because nothing includes it.
    QTest::newRow("a cycle lists each file once, not the seed")
        << Graph{{"/p/main.cpp", {"/p/a.h"}}, {"/p/a.h", {"/p/b.h", "/p/a.h"}}, {"/p/b.h", {}}}
        << QStringList{"/p/main.cpp"} << QStringList{"/p/a.h", "/p/b.h"};
    // Being a seed does not count as having been listed: a.h still appears, because main.cpp
    // includes it.
    QTest::newRow("a seed that another seed includes is listed")
        << Graph{{"/p/main.cpp", {"/p/a.h"}}, {"/p/a.h", {}}}
        << QStringList{"/p/main.cpp", "/p/a.h"} << QStringList{"/p/a.h"};
    // The first wave is b.h, a.h, in the include order of s.cpp. The second is d.h from b.h and
    // c.h from a.h, in either order, so the expected list gives those two sorted.
    QTest::newRow("waves: a file's includes after the file")
        << Graph{{"/p/s.cpp", {"/p/b.h", "/p/a.h"}}, {"/p/a.h", {"/p/c.h"}},
                 {"/p/b.h", {"/p/d.h"}}}
        << QStringList{"/p/s.cpp"} << QStringList{"/p/b.h", "/p/a.h", "/p/c.h", "/p/d.h"};
    QTest::newRow("a file without a document ends its branch")
        << Graph{{"/p/main.cpp", {"/usr/include/x.h"}}}
        << QStringList{"/p/main.cpp"} << QStringList{"/usr/include/x.h"};
    QTest::newRow("a seed without a document gives nothing")
        << Graph{{"/p/main.cpp", {"/p/a.h"}}} << QStringList{"/p/gone.cpp"} << QStringList();
    QTest::newRow("an empty snapshot gives nothing")
        << Graph{} << QStringList{"/p/main.cpp"} << QStringList();
}

void tst_IncludesFilter::iterator()
{
    QFETCH(Graph, graph);
    QFETCH(QStringList, seeds);
    QFETCH(QStringList, expected);

    CppIncludesIterator iterator(snapshotOf(graph), QSet<QString>(seeds.begin(), seeds.end()));
    QStringList paths = walk(iterator);
    // Past the end, next() must give an empty string and not repeat the last path.
    QVERIFY(iterator.next().isEmpty());
    // A file's own includes come in its include order; which file of a wave
    // is read first is the set's order.
    if (paths.size() > 2) {
        QCOMPARE(paths.mid(0, 2), expected.mid(0, 2));
        // With four paths, the waves row is the one that gets here: its last two sort to c.h, d.h
        // whichever header was read first.
        std::sort(paths.begin() + 2, paths.end());
    }
    QCOMPARE(paths, expected);
}

void tst_IncludesFilter::iteratorRestartsAndNamesFiles()
{
    CppIncludesIterator iterator(
        snapshotOf({{"/p/main.cpp", {"/p/inc/a.h"}}, {"/p/inc/a.h", {"/p/inc/b.h"}}}),
        {"/p/main.cpp"});
    QVERIFY(iterator.hasNext());
    QCOMPARE(iterator.next(), QString("/p/inc/a.h"));
    QCOMPARE(iterator.fileName(), QString("a.h"));
    // One file has already been handed out. A restart must also forget that it was seen, or a.h
    // would be missing from the second walk.
    iterator.toFront();
    QCOMPARE(walk(iterator), (QStringList{"/p/inc/a.h", "/p/inc/b.h"}));
    // After the walk has ended, fileName() still names the last file returned.
    QCOMPARE(iterator.fileName(), QString("b.h"));
}

void tst_IncludesFilter::unresolvedIncludeIsNotListed()
{
    const CPlusPlus::Document::Ptr main = documentIncluding("/p/main.cpp", {"/p/a.h"});
    // The empty second argument is the resolved path: this include was not found on disk, so there
    // is no path to list. The resolved a.h is listed although it has no document.
    main->recordInclude(CPlusPlus::Document::Include("missing.h", QString(), 2,
                                                     CPlusPlus::Client::QuotedInclude));
    Snapshot snapshot;
    snapshot.insert(main);
    CppIncludesIterator iterator(snapshot, {"/p/main.cpp"});
    QCOMPARE(walk(iterator), QStringList{"/p/a.h"});
}

void tst_IncludesFilter::projectsAndOpenDocumentsSeedTheList()
{
    const QString main = m_env.writeFile("main.cpp", "#include \"a.h\"\n");
    const QString loose = m_env.writeFile("loose.txt", "not in any project\n");
    // The two headers are never written to disk. Their paths come from the snapshot's documents,
    // while loose.txt has to be a real file to be opened in an editor.
    const QString a = m_env.dir.filePath("a.h");
    const QString e = m_env.dir.filePath("e.h");
    TestLib::setGlobalSnapshot(snapshotOf({{main, {a}}, {loose, {e}}}));
    open("app", {main});
    QCOMPARE(found(""), QStringList{a});

    // An open document outside the projects adds its includes at the next search.
    QVERIFY(Core::EditorManager::openEditor(loose));
    // No file list signal comes between the two searches, so the search itself has to notice the
    // newly open document.
    QCOMPARE(found(""), (QStringList{a, e}));
    QCOMPARE(found("e.h"), QStringList{e});
}

void tst_IncludesFilter::fileListChangeRebuilds()
{
    const QString main = m_env.dir.filePath("main.cpp");
    const QString other = m_env.dir.filePath("other.cpp");
    const QString a = m_env.dir.filePath("a.h");
    const QString c = m_env.dir.filePath("c.h");
    TestLib::setGlobalSnapshot(snapshotOf({{main, {a}}, {other, {c}}}));
    TestLib::FakeProject *project = open("app", {main});
    QCOMPARE(found(""), QStringList{a});

    // The document of other.cpp was in the snapshot all along. Only the signal sent for this
    // change, relayed to the plugin by open(), can turn the result from a.h to c.h.
    project->setFiles({other});
    QCOMPARE(found(""), QStringList{c});
}

// The locator's refresh runs in a worker thread; the list is rebuilt after
// the GUI thread's event loop ran the queued mark.
void tst_IncludesFilter::refreshRebuildsThroughTheEventLoop()
{
    const QString main = m_env.dir.filePath("main.cpp");
    const QString a = m_env.dir.filePath("a.h");
    const QString b = m_env.dir.filePath("b.h");
    TestLib::setGlobalSnapshot(snapshotOf({{main, {a}}}));
    open("app", {main});
    QCOMPARE(found(""), QStringList{a});

    // Changed without a signal: the list stays as it was.
    TestLib::setGlobalSnapshot(snapshotOf({{main, {b}}}));
    // The list is kept between searches, so the new snapshot alone does not show.
    QCOMPARE(found(""), QStringList{a});

    std::thread refresher([this] {
        QFutureInterface<void> future;
        m_filter->refresh(future);
    });
    // After the join refresh() has returned, so what follows waits only for work left to this
    // thread's event loop.
    refresher.join();
    // The macro runs found() again on each try and handles events in between, which lets the
    // queued mark arrive.
    QTRY_COMPARE_WITH_TIMEOUT(found(""), QStringList{b}, 30000);
}

QTEST_MAIN(tst_IncludesFilter)

#include "tst_includesfilter.moc"
