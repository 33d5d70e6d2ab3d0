/*
 * Runs the session manager through its static interface and compares the results with small
 * hand-built sessions of fake projects. init() creates a fresh SessionManager for each test
 * function and data row, and cleanup() closes the projects before destroying it, so state doesn't
 * pass from one row to the next. Most tests open projects through open() or openWithTargets(),
 * change something, then check return values, signal counts or the private depMap. The node tests
 * build trees with the helpers at the top and compare the session's node lookup with a full tree
 * walk. The cascade tests need real targets and kits, so they use temporary folders and close
 * their projects themselves.
 */
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/findnodesforfilevisitor.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionmanager_p.h>
#include <projectexplorer/sessionnode.h>
#include <projectexplorer/target.h>

#include <testlib/fakeproject.h>

#include <utils/hostosinfo.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using TestLib::FakeProject;

namespace {

// Turns projects into display names in the given order, so an ordering test can compare against
// plain string lists and a mismatch prints readable names instead of pointers.
QStringList names(const QList<Project *> &projects)
{
    QStringList result;
    for (const Project *project : projects)
        result.append(project->displayName());
    return result;
}

// Smallest concrete build configuration with a chosen display name. The name matters because the
// cascade test expects a configuration in another project to be matched by it.
class NamedBuildConfiguration : public BuildConfiguration
{
public:
    NamedBuildConfiguration(Target *target, const QString &name)
        : BuildConfiguration(target, "Test.BuildConfiguration")
    {
        setDisplayName(name);
    }

    NamedWidget *createConfigWidget() override { return nullptr; }
    BuildType buildType() const override { return Unknown; }
};

// Builds the project file path that serves as a depMap key: "A" becomes "/A.pro". The tests that
// read or write depMap directly depend on this matching the path of the project opened under that
// name.
QString path(const QString &name)
{
    return QLatin1Char('/') + name + ".pro";
}

Utils::FileName fileName(const QString &name)
{
    return Utils::FileName::fromString(name);
}

// Creates a folder that already holds the given files but has no parent yet. The caller attaches
// it with addFolderNodes(), so a whole subtree can be built before the session sees it.
FolderNode *folder(const QString &name, const QList<FileNode *> &files = {})
{
    auto node = new FolderNode(fileName(name));
    node->addFileNodes(files);
    return node;
}

FileNode *file(const QString &name)
{
    return new FileNode(fileName(name), SourceType, false);
}

// Two projects whose paths repeat within a folder, across folders and across
// the projects, so that the order of the nodes of one path matters.
struct SharedPathsTree
{
    // Fills both projects with the same shape of tree and only then opens them, so the session has
    // to pick up nodes that existed before the projects were added.
    SharedPathsTree()
    {
        for (FakeProject *project : {a, b}) {
            // One folder holds "/src/x.c" twice and also a file whose path equals the folder's
            // own, "/src". A lookup of "/src" therefore has both a folder and a file to return for
            // each project.
            FolderNode *src = folder("/src", {file("/src/x.c"), file("/src/x.c"), file("/src/y.c"),
                                              file("/src")});
            FolderNode *sub = folder("/src/sub", {file("/src/x.c")});
            src->addFolderNodes({sub});
            project->rootProjectNode()->addFolderNodes({src});
            srcOf.insert(project, src);
            subOf.insert(project, sub);
        }
        // Opening A before B fixes the order in which nodes of the two projects are expected for a
        // shared path.
        SessionManager::addProjects({a, b});
    }

    // The struct has no destructor, so the projects outlive it and remain with the session until a
    // script removes them or cleanup() closes them.
    FakeProject *a = new FakeProject("A");
    FakeProject *b = new FakeProject("B");
    // Raw pointers to the folders of each project, so that a script can reach them directly. They
    // aren't updated when a script removes a folder or project, so use them only while the node is
    // still in place.
    QHash<Project *, FolderNode *> srcOf;
    QHash<Project *, FolderNode *> subOf;
};

} // namespace

using TreeScript = std::function<void(SharedPathsTree &)>;
// Lets QTest store a script in a data column and fetch it back with QFETCH.
Q_DECLARE_METATYPE(TreeScript)

using Dependencies = QList<QPair<QString, QString>>;
// The alias is needed here as well as handy: the comma inside QPair<QString, QString> would split
// the macro argument in two.
Q_DECLARE_METATYPE(Dependencies)

class tst_SessionManager : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs initTestCase() once, but init() and cleanup() around every test function and
    // every data row. A slot ending in _data supplies the rows for the slot of the same name
    // without the suffix.
    void initTestCase();
    void init();
    void cleanup();

    void projectOrder_data();
    void projectOrder();
    void projectOrderOfOneProject_data();
    void projectOrderOfOneProject();
    void cyclicMapEnds_data();
    void cyclicMapEnds();
    void addDependency();
    void removingProjectPrunesDependencies();
    void addProjectsSignalsNewOnesOnly();
    void removedStartupProjectFallsBackToEarliest();
    void projectForFile();
    void windowTitleAddition_data();
    void windowTitleAddition();
    void nodeForFilePrefersFileNode();
    void nodesForFileFollowTheTree_data();
    void nodesForFileFollowTheTree();
    void setValue();
    void cascadeActiveTarget();
    void cascadeActiveBuildConfiguration_data();
    void cascadeActiveBuildConfiguration();

private:
    // Opens projects of the given names in that order.
    QMap<QString, Project *> open(const QStringList &projectNames);

    // Replaced in init() and reset in cleanup(). The tests reach the session through static
    // functions, so it must exist before they call them.
    std::unique_ptr<SessionManager> m_session;
};

void tst_SessionManager::initTestCase()
{
    // Sends standard locations to test directories, so that running the tests doesn't touch the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy can record a Project pointer argument only if the type is known to the
    // meta-object system.
    qRegisterMetaType<Project *>();
}

void tst_SessionManager::init()
{
    m_session = std::make_unique<SessionManager>();
}

void tst_SessionManager::cleanup()
{
    // Undoes the override set by the "case-insensitive" row, which would otherwise change path
    // comparison in later rows.
    Utils::HostOsInfo::unsetOverrideFileNameCaseSensitivity();
    // A failed check returns from the test function at once, but cleanup() still runs, so projects
    // are closed here while the session still exists.
    SessionManager::closeAllProjects();
    m_session.reset();
}

// The returned map is kept const by its callers, so projects["A"] reads without inserting; a
// misspelt name would yield a null pointer. Names should be unique, since a repeated one would
// overwrite its map entry while both projects were opened.
QMap<QString, Project *> tst_SessionManager::open(const QStringList &projectNames)
{
    QMap<QString, Project *> projects;
    QList<Project *> list;
    for (const QString &name : projectNames) {
        auto project = new FakeProject(name);
        projects.insert(name, project);
        list.append(project);
    }
    SessionManager::addProjects(list);
    return projects;
}

void tst_SessionManager::projectOrder_data()
{
    QTest::addColumn<Dependencies>("dependencies");
    QTest::addColumn<QStringList>("order");

    // Without dependencies the expected order is the reverse of opening: A, B, C opened gives C,
    // B, A.
    QTest::newRow("none") << Dependencies() << QStringList{"C", "B", "A"};
    QTest::newRow("chain") << Dependencies{{"A", "B"}, {"B", "C"}} << QStringList{"C", "B", "A"};
    // C has to wait for A, so the reverse order becomes B, A, C. In the next row A depends on C,
    // which already precedes it in reverse order, so nothing moves.
    QTest::newRow("c-on-a") << Dependencies{{"C", "A"}} << QStringList{"B", "A", "C"};
    QTest::newRow("a-on-c") << Dependencies{{"A", "C"}} << QStringList{"C", "B", "A"};
}

void tst_SessionManager::projectOrder()
{
    QFETCH(Dependencies, dependencies);
    QFETCH(QStringList, order);

    const auto projects = open({"A", "B", "C"});
    for (const auto &dependency : dependencies)
        QVERIFY(SessionManager::addDependency(projects[dependency.first], projects[dependency.second]));
    QCOMPARE(names(SessionManager::projectOrder()), order);
}

void tst_SessionManager::projectOrderOfOneProject_data()
{
    QTest::addColumn<Dependencies>("dependencies");
    QTest::addColumn<QStringList>("order");

    // Only the project and what it depends on may appear: X, Y and Z are open too, yet the result
    // is just A.
    QTest::newRow("alone") << Dependencies() << QStringList{"A"};
    // Dependencies are followed in the order they were added, each preceded by its own: A leads to
    // X, X needs Z first, giving Z, X, then Y, and A last.
    QTest::newRow("depth-first") << Dependencies{{"A", "X"}, {"A", "Y"}, {"X", "Z"}}
                                 << QStringList{"Z", "X", "Y", "A"};
    // Z is reached through both X and Y but must be listed once, at its first place, before X.
    QTest::newRow("shared-dependency-once")
            << Dependencies{{"A", "X"}, {"A", "Y"}, {"X", "Z"}, {"Y", "Z"}}
            << QStringList{"Z", "X", "Y", "A"};
}

void tst_SessionManager::projectOrderOfOneProject()
{
    QFETCH(Dependencies, dependencies);
    QFETCH(QStringList, order);

    const auto projects = open({"A", "X", "Y", "Z"});
    for (const auto &dependency : dependencies)
        QVERIFY(SessionManager::addDependency(projects[dependency.first], projects[dependency.second]));
    QCOMPARE(names(SessionManager::projectOrder(projects["A"])), order);
}

// Cycles cannot be made through addDependency, only by a hand-edited session
// file, whose map is put in place here.
void tst_SessionManager::cyclicMapEnds_data()
{
    QTest::addColumn<Dependencies>("dependencies");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("orderOfA");

    // A project that depends on itself is ordered as if it had no dependency.
    QTest::newRow("self") << Dependencies{{"A", "A"}}
                          << QStringList{"C", "B", "A"} << QStringList{"A"};
    // C is free and comes first. A and B block each other and follow in opening order, while the
    // order for A alone still puts its dependency B before it.
    QTest::newRow("two") << Dependencies{{"A", "B"}, {"B", "A"}}
                         << QStringList{"C", "A", "B"} << QStringList{"B", "A"};
    QTest::newRow("three") << Dependencies{{"A", "B"}, {"B", "C"}, {"C", "A"}}
                           << QStringList{"A", "B", "C"} << QStringList{"C", "B", "A"};
    // A isn't part of the cycle but waits for it, so no project is free to go first and all three
    // come out in opening order.
    QTest::newRow("depends-on-cycle")
            << Dependencies{{"A", "B"}, {"B", "C"}, {"C", "B"}}
            << QStringList{"A", "B", "C"} << QStringList{"C", "B", "A"};
    // "/Gone.pro" belongs to no open project. It must neither hold A back nor show up in the
    // result.
    QTest::newRow("unknown-path") << Dependencies{{"A", "Gone"}}
                                  << QStringList{"C", "B", "A"} << QStringList{"A"};
}

void tst_SessionManager::cyclicMapEnds()
{
    QFETCH(Dependencies, dependencies);
    QFETCH(QStringList, order);
    QFETCH(QStringList, orderOfA);

    const auto projects = open({"A", "B", "C"});
    // Writing to the map directly skips the cycle check in addDependency(), which would refuse
    // most of these rows.
    for (const auto &dependency : dependencies)
        SessionManagerPrivate::instance()->depMap[path(dependency.first)].append(path(dependency.second));
    // Both forms of projectOrder() have to return at all: a walk that kept following the cycle
    // would hang here.
    QCOMPARE(names(SessionManager::projectOrder()), order);
    QCOMPARE(names(SessionManager::projectOrder(projects["A"])), orderOfA);
}

void tst_SessionManager::addDependency()
{
    const auto projects = open({"A", "B", "C"});
    Project *a = projects["A"];
    Project *b = projects["B"];
    Project *c = projects["C"];
    QSignalSpy changed(SessionManager::instance(), &SessionManager::dependencyChanged);

    QVERIFY(SessionManager::addDependency(a, b));
    QVERIFY(SessionManager::addDependency(b, c));
    QVERIFY(!SessionManager::addDependency(a, a));
    // With A on B and B on C in place, B on A would close a cycle directly and C on A would close
    // one through B, so both are refused, as is A on itself.
    QVERIFY(!SessionManager::addDependency(b, a));
    QVERIFY(!SessionManager::addDependency(c, a));
    // Only the two accepted calls have signalled; the three refused ones stay silent.
    QCOMPARE(changed.count(), 2);

    // Repeating a known dependency succeeds and signals again, but the list for A still holds B
    // just once.
    QVERIFY(SessionManager::addDependency(a, b));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(SessionManagerPrivate::instance()->depMap.value(path("A")), QStringList{path("B")});
    QVERIFY(SessionManager::hasDependency(a, b));
    // hasDependency() answers for direct dependencies only: A reaches C through B, and that
    // doesn't count.
    QVERIFY(!SessionManager::hasDependency(a, c));

    // Removing a dependency that was never there still emits the signal, hence the count of 4.
    SessionManager::removeDependency(c, a);
    QCOMPARE(changed.count(), 4);
    SessionManager::removeDependency(a, b);
    QCOMPARE(changed.count(), 5);
    QVERIFY(!SessionManager::hasDependency(a, b));
    // When the last dependency of A goes, its key goes too, rather than staying with an empty
    // list.
    QVERIFY(!SessionManagerPrivate::instance()->depMap.contains(path("A")));
}

void tst_SessionManager::removingProjectPrunesDependencies()
{
    const auto projects = open({"A", "B", "C"});
    QVERIFY(SessionManager::addDependency(projects["A"], projects["B"]));
    QVERIFY(SessionManager::addDependency(projects["C"], projects["A"]));
    QVERIFY(SessionManager::addDependency(projects["C"], projects["B"]));

    SessionManager::removeProject(projects["B"]);

    // B has to vanish both as a key and as a value. A's list becomes empty, so A's entry
    // disappears, and C's list shrinks from A and B to A. Comparing the whole map also catches
    // leftover empty entries.
    QMap<QString, QStringList> expected;
    expected.insert(path("C"), {path("A")});
    QCOMPARE(SessionManagerPrivate::instance()->depMap, expected);
}

void tst_SessionManager::addProjectsSignalsNewOnesOnly()
{
    const auto projects = open({"A"});
    QVERIFY(!SessionManager::isDefaultVirgin());
    auto b = new FakeProject("B");
    QSignalSpy added(SessionManager::instance(), &SessionManager::projectAdded);
    QSignalSpy single(SessionManager::instance(), &SessionManager::singleProjectAdded);

    // A is already open, so only B counts as new. singleProjectAdded is expected because one
    // project was really added, although the list held two.
    SessionManager::addProjects({projects["A"], b});
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<Project *>(), b);
    QCOMPARE(single.count(), 1);
    QCOMPARE(names(SessionManager::projects()), (QStringList{"A", "B"}));
    QCOMPARE(SessionManager::sessionNode()->projectNodes().size(), 2);

    // With nothing new in the list, neither signal may fire again.
    SessionManager::addProjects({projects["A"], b});
    QCOMPARE(added.count(), 1);
    QCOMPARE(single.count(), 1);
}

void tst_SessionManager::removedStartupProjectFallsBackToEarliest()
{
    const auto projects = open({"A", "B", "C"});
    SessionManager::setStartupProject(projects["B"]);
    // The spy starts after setStartupProject(), so that first change isn't counted.
    QSignalSpy startup(SessionManager::instance(), &SessionManager::startupProjectChanged);

    SessionManager::removeProject(projects["B"]);
    QCOMPARE(startup.count(), 2);
    // The startup project is cleared before the replacement is announced, so receivers see null
    // first and then A, the earliest opened project left.
    QCOMPARE(startup.at(0).at(0).value<Project *>(), nullptr);
    QCOMPARE(startup.at(1).at(0).value<Project *>(), projects["A"]);
    QCOMPARE(SessionManager::startupProject(), projects["A"]);

    startup.clear();
    // C isn't the startup project, so its removal leaves the startup project alone and emits
    // nothing.
    SessionManager::removeProject(projects["C"]);
    QCOMPARE(startup.count(), 0);
    SessionManager::removeProject(projects["A"]);
    // No project is left to take over, so there is one signal instead of two.
    QCOMPARE(startup.count(), 1);
    QCOMPARE(SessionManager::startupProject(), nullptr);
    QVERIFY(SessionManager::sessionNode()->projectNodes().isEmpty());
}

void tst_SessionManager::projectForFile()
{
    auto a = new FakeProject("A", {"/src/shared.c", "/src/a.c"});
    auto b = new FakeProject("B", {"/src/shared.c", "/src/b.c"});
    SessionManager::addProjects({a, b});
    const auto file = [](const char *name) { return Utils::FileName::fromString(name); };

    // Both projects list this file; the one opened first wins.
    QCOMPARE(SessionManager::projectForFile(file("/src/shared.c")), a);
    QCOMPARE(SessionManager::projectForFile(file("/src/b.c")), b);
    QCOMPARE(SessionManager::projectForFile(file("/src/none.c")), nullptr);
    // Three lookups, including one that found nothing, may ask A for its files only once, so the
    // answer has to be kept between calls.
    QCOMPARE(a->filesCalls, 1);

    // New files in B must replace what was remembered for B, so that b.c is no longer found,
    // without asking A again.
    b->setFiles({"/src/b2.c"});
    QCOMPARE(SessionManager::projectForFile(file("/src/b2.c")), b);
    QCOMPARE(SessionManager::projectForFile(file("/src/b.c")), nullptr);
    QCOMPARE(a->filesCalls, 1);

    // Now both projects have b2.c. A wins although it got the file later, because the order of the
    // projects decides and not the time of the change.
    a->setFiles({"/src/b2.c"});
    QCOMPARE(SessionManager::projectForFile(file("/src/b2.c")), a);
    // Once A is gone the same path must lead to B, not to the removed project.
    SessionManager::removeProject(a);
    QCOMPARE(SessionManager::projectForFile(file("/src/b2.c")), b);
}

void tst_SessionManager::windowTitleAddition_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("projects");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("expected");
    // A session with its own name shows that name whatever the file: "work" stays although
    // "/src/a.c" belongs to A. In the default session the project of the file supplies the text,
    // so "/src/b.c" gives B.
    QTest::newRow("named-session") << "work" << QStringList{"A"} << "/src/a.c" << "work";
    QTest::newRow("unnamed-session") << "" << QStringList{"A"} << "/src/a.c" << "Untitled";
    QTest::newRow("default-file-of-second") << "default" << QStringList{"A", "B"} << "/src/b.c"
                                            << "B";
    QTest::newRow("default-file-of-none") << "default" << QStringList{"A"} << "/elsewhere.c"
                                          << "";
    QTest::newRow("default-no-file-one-project") << "default" << QStringList{"A"} << "" << "A";
    QTest::newRow("default-no-file-two-projects") << "default" << QStringList{"A", "B"} << ""
                                                  << "";
}

void tst_SessionManager::windowTitleAddition()
{
    QFETCH(QString, session);
    QFETCH(QStringList, projects);
    QFETCH(QString, filePath);
    QFETCH(QString, expected);
    QList<Project *> opened;
    // Each project gets one file named after it in lower case: A has "/src/a.c", B has "/src/b.c".
    for (const QString &name : projects)
        opened.append(new FakeProject(name, {"/src/" + name.toLower() + ".c"}));
    SessionManager::addProjects(opened);
    SessionManagerPrivate::instance()->sessionName = session;
    const QString addition = SessionManagerPrivate::instance()->windowTitleAddition(filePath);
    // The name is put back before the comparison, since a failing QCOMPARE returns at once and
    // would leave the row's session name set during cleanup().
    SessionManagerPrivate::instance()->sessionName = "default";
    QCOMPARE(addition, expected);
}

void tst_SessionManager::nodeForFilePrefersFileNode()
{
    auto a = new FakeProject("A");
    auto folder = new FolderNode(Utils::FileName::fromString("/src/x"));
    auto file = new FileNode(Utils::FileName::fromString("/src/x"), SourceType, false);
    folder->addFileNodes({file});
    a->rootProjectNode()->addFolderNodes({folder});
    SessionManager::addProject(a);

    // The folder comes before the file it contains, yet nodeForFile() must pick the file, so
    // taking the first match wouldn't do.
    QCOMPARE(SessionManager::nodesForFile("/src/x"), (QList<Node *>{folder, file}));
    QCOMPARE(SessionManager::nodeForFile("/src/x"), file);
    QCOMPARE(SessionManager::nodeForFile("/src/y"), nullptr);
    QCOMPARE(SessionManager::projectForNode(file), a);
    QCOMPARE(SessionManager::projectForNode(folder), a);
    QCOMPARE(SessionManager::projectForNode(a->rootProjectNode()), a);
}

void tst_SessionManager::nodesForFileFollowTheTree_data()
{
    QTest::addColumn<TreeScript>("script");

    QTest::newRow("as-opened") << TreeScript([](SharedPathsTree &) {});
    QTest::newRow("files-added") << TreeScript([](SharedPathsTree &t) {
        t.srcOf[t.a]->addFileNodes({file("/src/x.c"), file("/src/new.c"), file("/src/x.c")});
        t.subOf[t.b]->addFileNodes({file("/src/new.c")});
    });
    QTest::newRow("files-removed") << TreeScript([](SharedPathsTree &t) {
        // The list is copied before the removal, so both positions refer to the folder as it was.
        // Removing a later entry and then an earlier one in a single call checks that the result
        // doesn't depend on their order.
        const QList<FileNode *> files = t.srcOf[t.a]->fileNodes();
        t.srcOf[t.a]->removeFileNodes({files.at(3), files.at(0)});
    });
    QTest::newRow("folder-removed") << TreeScript([](SharedPathsTree &t) {
        // Taking out the folder must also drop the "/src/x.c" below it from lookups.
        t.srcOf[t.a]->removeFolderNodes({t.subOf[t.a]});
    });
    QTest::newRow("subtree-changed-detached-then-added") << TreeScript([](SharedPathsTree &t) {
        FileNode *moved = file("/elsewhere.c");
        FolderNode *sub = folder("/src/sub", {file("/src/x.c")});
        FolderNode *top = folder("/src", {moved, file("/src/y.c")});
        top->addFolderNodes({sub});
        // Both paths change while the subtree has no project above it. Once attached, the nodes
        // must be found under their new paths, and "/elsewhere.c" must find nothing.
        moved->setPath(fileName("/src/x.c"));
        sub->setPath(fileName("/src/new.c"));
        t.b->rootProjectNode()->addFolderNodes({top});
    });
    QTest::newRow("paths-changed") << TreeScript([](SharedPathsTree &t) {
        const QList<FileNode *> files = t.srcOf[t.a]->fileNodes();
        files.at(0)->setPath(fileName("/src/y.c"));
        files.at(1)->setPathAndLine(fileName("/src/new.c"), 3);
        // The second call changes only the line number, so the node must still be found exactly
        // once under "/src/new.c".
        files.at(1)->setPathAndLine(fileName("/src/new.c"), 4);
        t.subOf[t.b]->setPath(fileName("/src/x.c"));
        // Folders and files swap into paths already used by other nodes, so entries from different
        // depths of the tree must still come out in tree order.
        t.srcOf[t.b]->setPath(fileName("/src/sub"));
        t.subOf[t.b]->fileNodes().first()->setPath(fileName("/src"));
    });
    QTest::newRow("sub-projects") << TreeScript([](SharedPathsTree &t) {
        // The project node has the same path as several files, so one lookup mixes node kinds. Its
        // sibling is added and removed again together with its own "/src/y.c".
        auto kept = new ProjectNode(fileName("/src/x.c"));
        kept->addFolderNodes({folder("/src/sub", {file("/src/x.c")})});
        auto dropped = new ProjectNode(fileName("/src/x.c"));
        dropped->addFileNodes({file("/src/y.c")});
        t.a->rootProjectNode()->addProjectNodes({kept, dropped});
        t.a->rootProjectNode()->removeProjectNodes({dropped});
    });
    QTest::newRow("project-removed") << TreeScript([](SharedPathsTree &t) {
        SessionManager::removeProject(t.a);
    });
    QTest::newRow("project-reopened") << TreeScript([](SharedPathsTree &t) {
        SessionManager::removeProject(t.a);
        // The reopened project has the same name but now stands after B, so its nodes must follow
        // those of B.
        auto again = new FakeProject("A");
        again->rootProjectNode()->addFolderNodes({folder("/src", {file("/src/x.c")})});
        SessionManager::addProject(again);
    });
    // A walk of the session node reads its files but visits only its projects.
    QTest::newRow("nodes-on-session-node") << TreeScript([](SharedPathsTree &) {
        SessionManager::sessionNode()->addFolderNodes({folder("/src", {file("/src/x.c")})});
        SessionManager::sessionNode()->addFileNodes({file("/src/x.c")});
    });
    QTest::newRow("case-insensitive") << TreeScript([](SharedPathsTree &t) {
        // The override is set after the projects are open, so paths stored under the earlier rule
        // must also be found without regard to case.
        Utils::HostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseInsensitive);
        // U+212A is the Kelvin sign, which folds to a plain k. The lookup of "/src/k.c" therefore
        // shows whether the index folds characters beyond ASCII just as the path comparison does.
        t.srcOf[t.b]->addFileNodes({file("/SRC/X.C"), file(QString::fromUtf8("/src/\u212a.c"))});
    });
}

// The session's index must give what a walk of the whole tree gives.
void tst_SessionManager::nodesForFileFollowTheTree()
{
    QFETCH(TreeScript, script);
    SharedPathsTree tree;
    script(tree);

    const QStringList paths = {"/src", "/src/x.c", "/src/y.c", "/src/sub", "/src/new.c",
                               "/src/X.c", "/src/k.c", "/A.pro", "/elsewhere.c", "session"};
    for (const QString &path : paths) {
        // A new visitor for each path gives the reference result. The comparison is on node
        // pointers and covers their order, so the right nodes in the wrong order fail too.
        FindNodesForFileVisitor walk(fileName(path));
        SessionManager::sessionNode()->accept(&walk);
        QVERIFY2(SessionManager::nodesForFile(path) == walk.nodes(), qPrintable(path));
    }
    // Guards against a row passing merely because both sides found nothing.
    QVERIFY(!SessionManager::nodesForFile("/src/x.c").isEmpty());
}

void tst_SessionManager::setValue()
{
    QVERIFY(SessionManager::isDefaultVirgin());
    QCOMPARE(SessionManager::value("Key"), QVariant());
    SessionManager::setValue("Key", 1);
    QCOMPARE(SessionManager::value("Key"), QVariant(1));
    // Storing a value doesn't end the untouched state of the default session, whereas turning on
    // cascading does.
    QVERIFY(SessionManager::isDefaultVirgin());
    SessionManager::setCascadeSetActive(true);
    QVERIFY(!SessionManager::isDefaultVirgin());
}

// Projects with targets save a ".user" file when closed: they live in a
// temporary folder. Each kit name lists the build configurations of its target.
static Project *openWithTargets(const QTemporaryDir &dir, const QString &name,
                                const QList<QPair<Kit *, QStringList>> &targets)
{
    auto project = new FakeProject(name, {}, dir.filePath(name + ".pro"));
    for (const auto &kitAndNames : targets) {
        // Build configurations are added before the target joins the project, and the project is
        // opened last, so the session receives it complete. The tests rely on the first target and
        // the first configuration added being the active ones.
        auto target = new Target(project, kitAndNames.first);
        for (const QString &bcName : kitAndNames.second)
            target->addBuildConfiguration(new NamedBuildConfiguration(target, bcName));
        project->addTarget(target);
    }
    SessionManager::addProject(project);
    return project;
}

void tst_SessionManager::cascadeActiveTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Kit desktop;
    Kit device;
    Project *a = openWithTargets(dir, "A", {{&desktop, {}}, {&device, {}}});
    Project *b = openWithTargets(dir, "B", {{&desktop, {}}, {&device, {}}});
    Project *c = openWithTargets(dir, "C", {{&desktop, {}}});

    // Asking for a cascade isn't enough while the session's switch is off: A moves to the device
    // kit and B stays on desktop.
    SessionManager::setActiveTarget(a, a->targets().at(1), SetActive::Cascade);
    QCOMPARE(a->activeTarget()->kit(), &device);
    QCOMPARE(b->activeTarget()->kit(), &desktop);

    SessionManager::setCascadeSetActive(true);
    // The reverse case has the switch on but no cascade requested. It also moves A back to
    // desktop, so that the next call is a real change.
    SessionManager::setActiveTarget(a, a->targets().at(0), SetActive::NoCascade);
    QCOMPARE(b->activeTarget()->kit(), &desktop);
    SessionManager::setActiveTarget(a, a->targets().at(1), SetActive::Cascade);
    QCOMPARE(b->activeTarget()->kit(), &device);
    // C has no target for the device kit, so it keeps the one it has.
    QCOMPARE(c->activeTarget()->kit(), &desktop);
    // The projects must be closed here: the kits and the temporary folder are locals that are gone
    // by the time cleanup() runs, while the targets refer to those kits and closing writes into
    // that folder.
    SessionManager::closeAllProjects();
}

void tst_SessionManager::cascadeActiveBuildConfiguration_data()
{
    QTest::addColumn<bool>("cascadeSwitch");
    QTest::addColumn<bool>("cascade");
    QTest::addColumn<QString>("activeOfB");

    // B follows only when the session's switch and the call's argument both ask for it; either one
    // alone leaves B on "Release".
    QTest::newRow("switch-off") << false << true << "Release";
    QTest::newRow("no-cascade") << true << false << "Release";
    QTest::newRow("cascade") << true << true << "Debug";
}

// B follows by the exact display name on the same kit; C has another kit,
// D only a name that differs in case.
void tst_SessionManager::cascadeActiveBuildConfiguration()
{
    QFETCH(bool, cascadeSwitch);
    QFETCH(bool, cascade);
    QFETCH(QString, activeOfB);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Kit desktop;
    Kit device;
    Project *a = openWithTargets(dir, "A", {{&desktop, {"Release", "Debug"}}});
    Project *b = openWithTargets(dir, "B", {{&desktop, {"Release", "Debug"}}});
    Project *c = openWithTargets(dir, "C", {{&device, {"Release", "Debug"}}});
    Project *d = openWithTargets(dir, "D", {{&desktop, {"Release", "debug"}}});
    SessionManager::setCascadeSetActive(cascadeSwitch);

    Target *target = a->activeTarget();
    // Position 1 is "Debug" in A. A itself must switch in all three rows, whatever happens to the
    // other projects.
    SessionManager::setActiveBuildConfiguration(target, target->buildConfigurations().at(1),
                                                cascade ? SetActive::Cascade
                                                        : SetActive::NoCascade);
    QCOMPARE(target->activeBuildConfiguration()->displayName(), QString("Debug"));
    QCOMPARE(b->activeTarget()->activeBuildConfiguration()->displayName(), activeOfB);
    QCOMPARE(c->activeTarget()->activeBuildConfiguration()->displayName(), QString("Release"));
    QCOMPARE(d->activeTarget()->activeBuildConfiguration()->displayName(), QString("Release"));
    // Closed before the kits and the folder go out of scope, as in the target test.
    SessionManager::closeAllProjects();
}

// Supplies main() with an application object. The include after it brings in the meta-object code,
// needed because the test class is declared in a source file rather than a header.
QTEST_MAIN(tst_SessionManager)

#include "tst_sessionmanager.moc"
