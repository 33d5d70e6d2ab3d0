/*
 * Tests the tree model over the session's projects: how nodes sort, which of them get rows under
 * the two filters, and how the model follows changes in the node tree. Many tests build a
 * SampleTree, which adds a project to the session, and put a FlatModel on the session node. dump()
 * asks for every level and turns the rows into text, which serves both to fill a model and to
 * compare it. A merged change is judged by building a second model afterwards and comparing the
 * two dumps. Session and project tree are made anew for each run of a test function.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionnode.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/dropsupport.h>

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::FlatModel;
using TestLib::FakeProject;

namespace {

Utils::FileName fileName(const QString &path)
{
    return Utils::FileName::fromString(path);
}

// A line of -1 means that none was given. The node has no owner yet; each caller here hands it to
// a folder.
FileNode *file(const QString &path, bool generated = false, int line = -1)
{
    return new FileNode(fileName(path), SourceType, generated, line);
}

FolderNode *folder(const QString &path, const QString &name)
{
    return new FolderNode(fileName(path), FolderNodeType, name);
}

// A folder that asks to stay in the simplified tree, as project kinds' folders do.
class ShownFolder : public FolderNode
{
public:
    ShownFolder(const QString &path, const QString &name)
        : FolderNode(fileName(path), FolderNodeType, name) {}
    // The answer can be flipped while the node is in the tree: SampleTree::setShown() announces
    // that, staleCacheResetsModel() does not.
    bool showInSimpleTree() const override { return shown; }
    bool shown = true;
};

// A folder whose files can be renamed in place.
class RenamableFolder : public FolderNode
{
public:
    // The display name r differs from the last part of the path, so a test can tell which of the
    // two a role returns.
    explicit RenamableFolder(const QString &path) : FolderNode(fileName(path), FolderNodeType, "r") {}
    QList<ProjectAction> supportedActions(Node *) const override { return {Rename}; }
    bool renameFile(const QString &, const QString &) override { return acceptRename; }
    bool acceptRename = true;
};

// A project whose children, sub-projects included, offer renaming.
class RenamableProject : public ProjectNode
{
public:
    explicit RenamableProject(const QString &path) : ProjectNode(fileName(path)) {}
    QList<ProjectAction> supportedActions(Node *) const override { return {Rename}; }
};

// The model's rows as text: "name[child,child]", filling every level.
QString dump(FlatModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString text = index.data().toString();
        // hasChildren() makes the model fill the folder. It has to come before the recursive call,
        // since rowCount() of an unfilled folder is 0 and its children would be missing from the
        // text.
        if (model.hasChildren(index))
            text += QLatin1Char('[') + dump(model, index) + QLatin1Char(']');
        rows.append(text);
    }
    return rows.join(QLatin1Char(','));
}

// Nodes of one kind from a short description: "file:A.cpp@3", "projectfile:x.pro",
// "project:/p.pro", "virtual:/v", "folder:/f".
Node *describedNode(const QString &description)
{
    const QString kind = description.section(QLatin1Char(':'), 0, 0);
    QString rest = description.section(QLatin1Char(':'), 1);
    int line = -1;
    if (rest.contains(QLatin1Char('@'))) {
        line = rest.section(QLatin1Char('@'), 1).toInt();
        rest = rest.section(QLatin1Char('@'), 0, 0);
    }
    // File names are put under /d/, while projects and folders bring their own full path. An
    // unknown kind ends up as a plain folder.
    if (kind == "file")
        return new FileNode(fileName("/d/" + rest), SourceType, false, line);
    if (kind == "projectfile")
        return new FileNode(fileName("/d/" + rest), ProjectFileType, false);
    if (kind == "project")
        return new ProjectNode(fileName(rest));
    if (kind == "virtual")
        return new FolderNode(fileName(rest), VirtualFolderNodeType);
    return new FolderNode(fileName(rest));
}

// Project "p" with a plain folder (hidden in the simplified tree) that holds a
// generated file and a folder that stays shown.
struct SampleTree
{
    SampleTree()
    {
        // The members below are created before this body runs. The tree is put together first and
        // the project added last, so the session gets it complete.
        ProjectNode *root = project->rootProjectNode();
        root->addFileNodes({new FileNode(fileName("/p/p.pro"), ProjectFileType, false),
                            file("/p/README")});
        src->addFileNodes({file("/p/src/b.cpp"), file("/p/src/a.cpp"),
                           file("/p/src/a.moc", true)});
        inc->addFileNodes({file("/p/src/inc/x.h")});
        src->addFolderNodes({inc});
        root->addFolderNodes({src});
        SessionManager::addProject(project);
    }

    // What a project kind does when a folder changes its simplified-tree answer.
    void setShown(bool shown)
    {
        // The order counts: the first signal goes out while the old answer still holds, the second
        // once the new one does. A model can thus look at the tree before and after.
        emit ProjectTree::instance()->aboutToChangeShowInSimpleTree(inc);
        inc->shown = shown;
        emit ProjectTree::instance()->showInSimpleTreeChanged(inc);
    }

    FakeProject *project = new FakeProject("p", {}, "/p/p.pro");
    FolderNode *src = folder("/p/src", "src");
    ShownFolder *inc = new ShownFolder("/p/src/inc", "inc");
};

} // namespace

using TreeChange = std::function<void(SampleTree &)>;
Q_DECLARE_METATYPE(TreeChange)

class tst_FlatModel : public QObject
{
    Q_OBJECT

private slots:
    // init() and cleanup() run around every test function, and around each row of a data-driven
    // one; initTestCase() runs once before them all.
    void initTestCase();
    void init();
    void cleanup();

    void childOrder_data();
    void childOrder();
    void emptySession();
    void unfilledFolderHasNoRowsUntilAsked();
    void filtersShapeTheTree_data();
    void filtersShapeTheTree();
    void lentFileHasShownAncestorAsParent();
    void changesMergeAsFreshModel_data();
    void changesMergeAsFreshModel();
    void sortKeyMoveAnnouncesDestination_data();
    void sortKeyMoveAnnouncesDestination();
    void sortKeyChangeOfHiddenNodeIsIgnored();
    void nodeUpdatedOnlyForRows();
    void staleCacheResetsModel();
    void filterSwitchesReset();
    void startupProjectIsBold();
    void renameRefusesNames_data();
    void renameRefusesNames();
    void onlyFileLikeRowsAreEditable();
    void renameReportsRefusalLater();
    void dragCarriesFilesAndNodes();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
};

void tst_FlatModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy can keep the FileName arguments of renamed() only when the type is registered.
    qRegisterMetaType<Utils::FileName>();
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    m_settings = std::make_unique<QSettings>(m_dir.filePath("user.ini"), QSettings::IniFormat);
    ExtensionSystem::PluginManager::setSettings(m_settings.get());
}

void tst_FlatModel::init()
{
    m_session = std::make_unique<SessionManager>();
    m_tree = std::make_unique<ProjectTree>();
}

void tst_FlatModel::cleanup()
{
    // Projects go while the session and the tree still exist, then the two are dropped in the
    // reverse order of init().
    SessionManager::closeAllProjects();
    m_tree.reset();
    m_session.reset();
}

void tst_FlatModel::childOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("upper-case-first") << "file:A.cpp" << "file:a.cpp";
    // By character code B would come before a, so case is ignored at first.
    QTest::newRow("case-insensitive-before-case") << "file:a.cpp" << "file:B.cpp";
    // Lines compare as numbers: as text, 10 would come before 3.
    QTest::newRow("line-3-before-10") << "file:a.cpp@3" << "file:a.cpp@10";
    // From here to the folder and file pair, the names are in the opposite order, z before a, so
    // only the kind of node can give the expected result.
    QTest::newRow("project-file-before-project") << "projectfile:z.pro" << "project:/a.pro";
    QTest::newRow("project-before-virtual-folder") << "project:/z.pro" << "virtual:/a";
    QTest::newRow("virtual-folder-before-folder") << "virtual:/z" << "folder:/a";
    QTest::newRow("folder-before-file") << "folder:/z" << "file:a.cpp";
    QTest::newRow("folders-by-path") << "folder:/a/b" << "folder:/a/C";
}

void tst_FlatModel::childOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const std::unique_ptr<Node> a(describedNode(first));
    const std::unique_ptr<Node> b(describedNode(second));
    QVERIFY(FlatModel::nodeLessThan(a.get(), b.get()));
    QVERIFY(!FlatModel::nodeLessThan(b.get(), a.get()));

    // Made the other way round, so that the addresses cannot decide.
    const std::unique_ptr<Node> laterSecond(describedNode(second));
    const std::unique_ptr<Node> laterFirst(describedNode(first));
    QVERIFY(FlatModel::nodeLessThan(laterFirst.get(), laterSecond.get()));
    QVERIFY(!FlatModel::nodeLessThan(laterSecond.get(), laterFirst.get()));
}

void tst_FlatModel::emptySession()
{
    FlatModel model(SessionManager::sessionNode());
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex session = model.index(0, 0);
    QCOMPARE(model.nodeAtIndex(session), SessionManager::sessionNode());
    QVERIFY(!model.hasChildren(session));
    QVERIFY(!model.parent(session).isValid());
    QCOMPARE(model.flags(session), Qt::NoItemFlags);
}

void tst_FlatModel::unfilledFolderHasNoRowsUntilAsked()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    const QModelIndex session = model.index(0, 0);
    // The order of these calls matters. Before anyone asks, rowCount() is 0 and canFetchMore()
    // true; hasChildren() then fills the session row as a side effect, after which the project is
    // there and nothing is left to fetch.
    QCOMPARE(model.rowCount(session), 0);
    QVERIFY(model.canFetchMore(session));
    QVERIFY(model.hasChildren(session));
    QVERIFY(!model.canFetchMore(session));
    QCOMPARE(model.rowCount(session), 1);
    QVERIFY(!model.index(1, 0, session).isValid());

    const QModelIndex project = model.index(0, 0, session);
    QVERIFY(model.canFetchMore(project));
    // fetchMore() is the explicit way to the same end. The three rows are p.pro, src and README;
    // what lies in src is not counted here.
    model.fetchMore(project);
    QVERIFY(!model.canFetchMore(project));
    QCOMPARE(model.rowCount(project), 3);
    QVERIFY(!model.index(3, 0, project).isValid());
}

void tst_FlatModel::filtersShapeTheTree_data()
{
    QTest::addColumn<bool>("simplify");
    QTest::addColumn<bool>("hideGenerated");
    QTest::addColumn<QString>("rows");

    // The outer p.pro is the project, the inner one its project file. Project file, folder, then
    // files gives the order, and the generated a.moc has no row.
    QTest::newRow("plain") << false << true << "session[p.pro[p.pro,src[inc[x.h],a.cpp,b.cpp],README]]";
    QTest::newRow("generated-shown")
            << false << false << "session[p.pro[p.pro,src[inc[x.h],a.cpp,a.moc,b.cpp],README]]";
    // src has no row here. Its folder inc and its files move up into the project and are sorted
    // among the project's own children, so a.cpp and b.cpp come before README.
    QTest::newRow("simplified") << true << true << "session[p.pro[p.pro,inc[x.h],a.cpp,b.cpp,README]]";
}

void tst_FlatModel::filtersShapeTheTree()
{
    QFETCH(bool, simplify);
    QFETCH(bool, hideGenerated);
    QFETCH(QString, rows);

    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    model.setProjectFilterEnabled(simplify);
    model.setGeneratedFilesFilterEnabled(hideGenerated);
    QCOMPARE(dump(model), rows);
}

void tst_FlatModel::lentFileHasShownAncestorAsParent()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    model.setProjectFilterEnabled(true);
    // a.cpp lies in src, which has no row in the simplified tree, so its row hangs under the
    // project and parent() must not answer with the real parent folder.
    Node *lent = SessionManager::nodeForFile("/p/src/a.cpp");
    const QModelIndex index = model.indexOfNode(lent);
    QVERIFY(index.isValid());
    QCOMPARE(model.nodeAtIndex(model.parent(index)), tree.project->rootProjectNode());
    QVERIFY(!model.indexOfNode(tree.src).isValid());
}

void tst_FlatModel::changesMergeAsFreshModel_data()
{
    QTest::addColumn<bool>("simplify");
    QTest::addColumn<bool>("hideGenerated");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<TreeChange>("change");

    const QList<QPair<const char *, TreeChange>> changes = {
        {"add-files-between", [](SampleTree &t) {
             t.src->addFileNodes({file("/p/src/a2.cpp"), file("/p/src/c.cpp"),
                                  file("/p/src/0.cpp")});
         }},
        {"add-generated-file", [](SampleTree &t) {
             t.src->addFileNodes({file("/p/src/b.moc", true)});
         }},
        {"remove-files", [](SampleTree &t) {
             t.src->removeFileNodes(t.src->fileNodes());
         }},
        {"add-folder-with-files", [](SampleTree &t) {
             FolderNode *lib = folder("/p/src/lib", "lib");
             lib->addFileNodes({file("/p/src/lib/l.cpp")});
             t.src->addFolderNodes({lib});
         }},
        {"remove-folder", [](SampleTree &t) {
             t.project->rootProjectNode()->removeFolderNodes({t.src});
         }},
        {"rename-file", [](SampleTree &t) {
             t.src->fileNodes().first()->setPath(fileName("/p/src/zz.cpp"));
         }},
        {"add-project", [](SampleTree &) {
             auto other = new FakeProject("o", {}, "/o/o.pro");
             other->rootProjectNode()->addFileNodes({file("/o/o.cpp")});
             SessionManager::addProject(other);
         }},
        {"remove-project", [](SampleTree &t) { SessionManager::removeProject(t.project); }},
        {"rename-then-remove-files", [](SampleTree &t) {
             t.src->fileNodes().first()->setPath(fileName("/p/src/zz.cpp"));
             t.src->removeFileNodes({t.src->fileNodes().first()});
         }},
        {"simple-tree-answer-changes", [](SampleTree &t) { t.setShown(false); }},
        {"simple-tree-answer-returns", [](SampleTree &t) {
             // Once the answer is no, inc loses its row in the simplified tree and x.h moves up.
             // The project changes in that state before the answer goes back.
             t.setShown(false);
             t.project->rootProjectNode()->addFileNodes({file("/p/new.cpp")});
             t.setShown(true);
         }},
        {"simple-tree-answer-returns-after-inner-change", [](SampleTree &t) {
             t.setShown(false);
             // x.h is replaced by y.h while inc has no row in the simplified tree, so children
             // remembered from before would be out of date when the row comes back.
             t.inc->removeFileNodes(t.inc->fileNodes());
             t.inc->addFileNodes({file("/p/src/inc/y.h")});
             t.setShown(true);
         }},
    };
    // Each change gives five rows: simplified or not, times expanded or not, and one more with
    // generated files shown. The tags put this together, as in add-project-simplified-lazy.
    for (const auto &change : changes) {
        for (const bool simplify : {false, true}) {
            for (const bool expanded : {true, false}) {
                QTest::addRow("%s%s%s", change.first, simplify ? "-simplified" : "",
                              expanded ? "" : "-lazy")
                        << simplify << true << expanded << change.second;
            }
        }
        QTest::addRow("%s-generated-shown", change.first) << false << false << true << change.second;
    }
}

// A model that merged a change shows what a model built afterwards shows.
void tst_FlatModel::changesMergeAsFreshModel()
{
    QFETCH(bool, simplify);
    QFETCH(bool, hideGenerated);
    QFETCH(bool, expanded);
    QFETCH(TreeChange, change);

    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    model.setProjectFilterEnabled(simplify);
    model.setGeneratedFilesFilterEnabled(hideGenerated);
    // In this mode the tester turns a model signal that does not fit the rows into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (expanded)
        dump(model);
    // Made after the filters are set, because that can reset the model. No reset may come later: a
    // model that started again would match the fresh one without having merged anything.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    change(tree);

    FlatModel fresh(SessionManager::sessionNode());
    fresh.setProjectFilterEnabled(simplify);
    fresh.setGeneratedFilesFilterEnabled(hideGenerated);
    QCOMPARE(dump(model), dump(fresh));
    QCOMPARE(resets.count(), 0);
}

void tst_FlatModel::sortKeyMoveAnnouncesDestination_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("destination");

    // b is row 1 of a, b, c, d, e. As d2 it goes between d and e, and the destination is counted
    // before b is taken out, as in beginMoveRows(): 4, not 3. As b2 it stays where it is, and -1
    // stands for no move.
    QTest::newRow("down") << "d2" << 4;
    QTest::newRow("up") << "0" << 0;
    QTest::newRow("in-place") << "b2" << -1;
}

void tst_FlatModel::sortKeyMoveAnnouncesDestination()
{
    QFETCH(QString, newName);
    QFETCH(int, destination);

    auto project = new FakeProject("m", {}, "/m/m.pro");
    QList<FileNode *> files;
    for (const char *name : {"a", "b", "c", "d", "e"})
        files.append(file(QLatin1String("/m/") + name));
    project->rootProjectNode()->addFileNodes(files);
    SessionManager::addProject(project);
    FlatModel model(SessionManager::sessionNode());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    dump(model);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsAboutToBeMoved);

    files.at(1)->setPath(fileName("/m/" + newName));

    if (destination < 0) {
        QCOMPARE(moves.count(), 0);
        return;
    }
    QCOMPARE(moves.count(), 1);
    // The arguments of rowsAboutToBeMoved are source parent, first row, last row, destination
    // parent and destination row, so 1, 2 and 4 are the positions to check.
    QCOMPARE(moves.at(0).at(1).toInt(), 1);
    QCOMPARE(moves.at(0).at(2).toInt(), 1);
    QCOMPARE(moves.at(0).at(4).toInt(), destination);
}

void tst_FlatModel::sortKeyChangeOfHiddenNodeIsIgnored()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString before = dump(model);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsAboutToBeMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // a.moc is the one generated file in src. Hidden, it has no row, and the new name 0.moc would
    // bring it to the front of the files if the model took it for a row.
    FileNode *generated = nullptr;
    for (FileNode *node : tree.src->fileNodes()) {
        if (node->isGenerated())
            generated = node;
    }
    generated->setPath(fileName("/p/src/0.moc"));

    QCOMPARE(moves.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(dump(model), before);
}

void tst_FlatModel::nodeUpdatedOnlyForRows()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    dump(model);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    tree.inc->fileNodes().first()->emitNodeUpdated();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(model.nodeAtIndex(changes.at(0).at(0).toModelIndex()), tree.inc->fileNodes().first());

    // In the simplified tree src has no row. The spy is emptied before the update so that only the
    // update counts.
    model.setProjectFilterEnabled(true);
    changes.clear();
    tree.src->emitNodeUpdated();
    QCOMPARE(changes.count(), 0);
}

// A folder that changes its simplified-tree answer without telling anyone
// leaves the cache behind; the next merge starts again from the tree.
void tst_FlatModel::staleCacheResetsModel()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    model.setProjectFilterEnabled(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    dump(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // Set directly, without the two signals of SampleTree::setShown(), so the model still lists
    // inc as a row of the project.
    tree.inc->shown = false;
    // Both messages have to be announced before the change, and the test fails if one of them does
    // not come. The second names inc, which is in the cached list but not in the new one.
    QTest::ignoreMessage(QtWarningMsg,
                         "FlatModel::added, old Node list should be subset of newNode list, "
                         "found files in old list which were not part of new list");
    QTest::ignoreMessage(QtWarningMsg, "/p/src/inc");
    tree.project->rootProjectNode()->addFileNodes({file("/p/new.cpp")});

    QCOMPARE(resets.count(), 1);
    FlatModel fresh(SessionManager::sessionNode());
    fresh.setProjectFilterEnabled(true);
    QCOMPARE(dump(model), dump(fresh));
}

void tst_FlatModel::filterSwitchesReset()
{
    FlatModel model(SessionManager::sessionNode());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // Simplifying is off at the start, so this changes nothing and causes no reset. The generated
    // files filter resets even when it is set to the value it has.
    model.setProjectFilterEnabled(false);
    QCOMPARE(resets.count(), 0);
    model.setGeneratedFilesFilterEnabled(model.isHideGeneratedOn());
    QCOMPARE(resets.count(), 1);
    model.setProjectFilterEnabled(true);
    QCOMPARE(resets.count(), 2);
    QVERIFY(model.isSimplifyTreeOn());
}

void tst_FlatModel::startupProjectIsBold()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    dump(model);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    ProjectNode *root = tree.project->rootProjectNode();

    // The second call names the same project and announces nothing, which leaves a single
    // dataChanged.
    model.setStartupProjectNode(root);
    model.setStartupProjectNode(root);

    QCOMPARE(changes.count(), 1);
    QVERIFY(model.indexOfNode(root).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.indexOfNode(tree.src).data(Qt::FontRole).value<QFont>().bold());
}

void tst_FlatModel::renameRefusesNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("slash") << "sub/x.cpp";
}

void tst_FlatModel::renameRefusesNames()
{
    QFETCH(QString, name);

    auto project = new FakeProject("r", {}, "/r/r.pro");
    auto renamable = new RenamableFolder("/r/d");
    renamable->addFileNodes({file("/r/d/x.cpp")});
    project->rootProjectNode()->addFolderNodes({renamable});
    SessionManager::addProject(project);
    FlatModel model(SessionManager::sessionNode());
    const QModelIndex index = model.indexOfNode(renamable->fileNodes().first());
    QVERIFY(model.flags(index) & Qt::ItemIsEditable);
    QCOMPARE(index.data(Qt::EditRole).toString(), QString("x.cpp"));
    QSignalSpy renamed(&model, &FlatModel::renamed);

    QVERIFY(!model.setData(index, name, Qt::EditRole));
    QCOMPARE(renamed.count(), 0);
}

// A project row is renamed through its project, not in place; the edit text
// is the file name, not the display name.
void tst_FlatModel::onlyFileLikeRowsAreEditable()
{
    auto project = new FakeProject("r", {}, "/r/r.pro");
    // parent offers Rename for its children, sub included, so the missing edit flag comes from sub
    // being a project.
    auto parent = new RenamableProject("/r/parent.pro");
    auto sub = new ProjectNode(fileName("/r/sub/sub.pro"));
    auto renamable = new RenamableFolder("/r/d");
    parent->addProjectNodes({sub});
    project->rootProjectNode()->addProjectNodes({parent});
    project->rootProjectNode()->addFolderNodes({renamable});
    SessionManager::addProject(project);
    FlatModel model(SessionManager::sessionNode());

    const QModelIndex subIndex = model.indexOfNode(sub);
    QVERIFY(subIndex.isValid());
    QVERIFY(!(model.flags(subIndex) & Qt::ItemIsEditable));
    const QModelIndex folderIndex = model.indexOfNode(renamable);
    QVERIFY(model.flags(folderIndex) & Qt::ItemIsEditable);
    QCOMPARE(folderIndex.data(Qt::DisplayRole).toString(), QString("r"));
    QCOMPARE(folderIndex.data(Qt::EditRole).toString(), QString("d"));
}

// The project refuses to follow the rename on disk: the user hears of it
// once the edit is over, and the model still reports the rename.
void tst_FlatModel::renameReportsRefusalLater()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString oldPath = dir.filePath("x.cpp");
    // The rename happens on disk, so a real file has to exist. It is closed first because an open
    // file cannot be renamed on every platform.
    QFile oldFile(oldPath);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    oldFile.close();

    auto project = new FakeProject("r", {}, dir.filePath("r.pro"));
    auto renamable = new RenamableFolder(dir.path());
    renamable->acceptRename = false;
    renamable->addFileNodes({file(oldPath)});
    project->rootProjectNode()->addFolderNodes({renamable});
    SessionManager::addProject(project);
    FlatModel model(SessionManager::sessionNode());
    QSignalSpy renamed(&model, &FlatModel::renamed);
    // Has to exist before the message box does, or nothing would close it.
    TestLib::DialogAnswerer answerer({"OK"});

    // The call succeeds although the project refuses, since the file has its new name. No dialog
    // may open during it: the titles are still empty right after.
    QVERIFY(model.setData(model.indexOfNode(renamable->fileNodes().first()), "y.cpp"));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).value<Utils::FileName>(), fileName(dir.filePath("y.cpp")));
    QVERIFY(QFileInfo::exists(dir.filePath("y.cpp")));
    QVERIFY(answerer.titles.isEmpty());

    // Retrying runs the event loop, and only there does the message box come up and get its
    // answer.
    QTRY_COMPARE(answerer.titles, QStringList("Project Editing Failed"));
    QCOMPARE(answerer.texts.first(),
             QString("The file %1 was renamed to %2, but the project file r.pro could not be "
                     "automatically changed.").arg(QDir::toNativeSeparators(oldPath),
                                                  QDir::toNativeSeparators(dir.filePath("y.cpp"))));
}

void tst_FlatModel::dragCarriesFilesAndNodes()
{
    SampleTree tree;
    FlatModel model(SessionManager::sessionNode());
    Node *x = tree.inc->fileNodes().first();
    const std::unique_ptr<QMimeData> data(
            model.mimeData({model.indexOfNode(x), model.indexOfNode(tree.inc)}));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.get());
    QVERIFY(dropData);
    // A folder adds no file to the drag, only its node: two values, in the order of the indexes,
    // but one file.
    QCOMPARE(dropData->files().size(), 1);
    QCOMPARE(dropData->files().first().filePath, QString("/p/src/inc/x.h"));
    QCOMPARE(dropData->values().size(), 2);
    QCOMPARE(dropData->values().at(1).value<Node *>(), static_cast<Node *>(tree.inc));
    QCOMPARE(model.supportedDragActions(), Qt::MoveAction);
    QCOMPARE(model.mimeTypes(), QStringList("text/uri-list"));
}

// QTEST_MAIN supplies the application object that fonts and message boxes need. The moc output is
// included below because the class with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(tst_FlatModel)

#include "tst_flatmodel.moc"
