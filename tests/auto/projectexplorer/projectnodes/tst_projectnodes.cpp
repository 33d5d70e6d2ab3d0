/*
 * Checks that the project tree keeps its child lists sorted by node address, announces changes
 * through ProjectTree signals and deletes the nodes it removes. Every node a test makes is a
 * Tracked one, which enters itself in a global table on creation and leaves it on destruction, so
 * the table shows what is alive and what has been deleted. Signals are written to a log as text,
 * and the tree is dumped as text too, so the expectations read as plain strings that do not depend
 * on addresses. init() builds the same small tree for each test and clears the log last; cleanup()
 * deletes everything and fails if a node is left over.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/findnodesforfilevisitor.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionnode.h>

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <random>

using namespace ProjectExplorer;

namespace {

// Names of the nodes a test made and that are still alive.
QHash<const Node *, QString> s_names;

// Wraps a node class so that its instances can be found and named by the tests. An entry is
// removed before the base destructor runs, so a folder leaves the table before the children it
// deletes.
template <typename Base>
class Tracked : public Base
{
public:
    template <typename... Args>
    explicit Tracked(const QString &name, Args &&... args) : Base(std::forward<Args>(args)...)
    {
        // The key is the address as a Node *, the same one for a file, a folder or a project, so
        // one table serves all node types.
        s_names.insert(this, name);
    }
    ~Tracked() override { s_names.remove(this); }
};

// Nodes of the same name get the same path, whatever their type: a file "A" and a folder "A" are
// both /work/A. findNodesForFile() builds on that.
Utils::FileName path(const QString &name)
{
    return Utils::FileName::fromString(QLatin1String("/work/") + name);
}

// Like the two functions below, returns a node without a parent. It belongs to the caller until it
// is added to a tree; cleanup() deletes those that were not.
FileNode *file(const QString &name)
{
    return new Tracked<FileNode>(name, path(name), SourceType, false);
}

FolderNode *folder(const QString &name)
{
    return new Tracked<FolderNode>(name, path(name));
}

ProjectNode *project(const QString &name)
{
    // A project's path is that of a file inside its directory, so project("P") has the path
    // /work/P/TARN and shows the name TARN.
    return new Tracked<ProjectNode>(name, path(name + QLatin1String("/TARN")));
}

QString nameOf(const Node *node)
{
    // The session node is not a Tracked one, so it has no entry in the table and gets a fixed name
    // here.
    if (node == SessionManager::sessionNode())
        return QLatin1String("session");
    // Looks up the address without following it, so it may be called for a node that has been
    // deleted; the answer is then "?".
    return s_names.value(node, QLatin1String("?"));
}

template <typename T>
QString names(const QList<T *> &nodes)
{
    QStringList result;
    for (const T *node : nodes)
        result.append(nameOf(node));
    return result.join(QLatin1Char(' '));
}

template <typename T>
QSet<T *> asSet(const QList<T *> &nodes)
{
    // Duplicates collapse in a set, so the tests that use this compare the list sizes as well.
    return QSet<T *>(nodes.cbegin(), nodes.cend());
}

template <typename T>
bool inAddressOrder(const QList<T *> &nodes)
{
    // Searches for a neighbouring pair that is not strictly ascending, so the same node twice in a
    // row counts as disorder too. Lists with no or one element have no such pair and pass.
    // std::less is used because a plain < on unrelated pointers has no guaranteed order.
    return std::adjacent_find(nodes.cbegin(), nodes.cend(), [](const T *a, const T *b) {
        return !std::less<const T *>()(a, b);
    }) == nodes.cend();
}

// Children by name, so that the text does not depend on where nodes were allocated.
QString dump(FolderNode *node)
{
    // Sub-projects are among the sub-folders, so they need no loop of their own. Folders and
    // projects are written with brackets even when empty and files without: a project P with
    // folder A holding a1 gives "P(A(a1))".
    QStringList children;
    for (FolderNode *sub : node->subFolderNodes())
        children.append(dump(sub));
    for (FileNode *f : node->fileNodes())
        children.append(nameOf(f));
    children.sort();
    return nameOf(node) + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString detachedNames()
{
    QStringList result;
    // Goes through the nodes that are alive and keeps those without a parent. A node deleted by
    // mistake would therefore be missing here, and one that was wrongly attached would be too.
    // After init() the result is "X Y x", as capitals sort before small letters.
    for (auto it = s_names.cbegin(); it != s_names.cend(); ++it) {
        if (!it.key()->parentFolderNode())
            result.append(it.value());
    }
    result.sort();
    return result.join(QLatin1Char(' '));
}

// Walks the whole tree below the node. Each list has to be in address order, and each child has to
// point back to the folder that lists it.
void checkTreeOrder(FolderNode *node)
{
    QVERIFY2(inAddressOrder(node->fileNodes()), qPrintable(nameOf(node)));
    QVERIFY2(inAddressOrder(node->subFolderNodes()), qPrintable(nameOf(node)));
    // A project keeps its sub-projects in a second list beside the sub-folders, which has to be in
    // order as well.
    if (ProjectNode *p = node->asProjectNode())
        QVERIFY2(inAddressOrder(p->subProjectNodes()), qPrintable(nameOf(node)));
    for (FolderNode *sub : node->subFolderNodes()) {
        QCOMPARE(sub->parentFolderNode(), node);
        checkTreeOrder(sub);
    }
    for (FileNode *f : node->fileNodes())
        QCOMPARE(f->parentFolderNode(), node);
}

} // namespace

class tst_ProjectNodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scriptedChangesKeepAddressOrder_data();
    void scriptedChangesKeepAddressOrder();
    void removalsAreAnnouncedInAddressOrder_data();
    void removalsAreAnnouncedInAddressOrder();
    void detachedSubtreeIsAnnouncedOnlyWhenAttached();
    void callerErrorsSkipTheirNodes_data();
    void callerErrorsSkipTheirNodes();
    void enabledAndActions_data();
    void enabledAndActions();
    void findNodesForFile();
    void nodeFieldsAndPathIndex();

private:
    SessionNode *session() const { return SessionManager::sessionNode(); }

    // One entry per signal since the last clear(), in the order received.
    QStringList m_log;
    ProjectNode *m_p = nullptr;
};

void tst_ProjectNodes::initTestCase()
{
    // Both objects are children of the test object and live through all tests, so the connections
    // below are made once and log for every test.
    new SessionManager(this);
    auto tree = new ProjectTree(this);
    QVERIFY(session());

    // Makes the slot for signals that carry a parent and a list, giving entries such as
    // "filesAboutToBeAdded(B: x)". The list type is left open so that one lambda serves files and
    // folders. The names are looked up while the signal is handled, when nodes about to be removed
    // still exist. Capturing the bare pointer is fine because the arguments are string literals.
    const auto listed = [this](const char *signal) {
        return [this, signal](FolderNode *f, const auto &l) {
            m_log << signal + ("(" + nameOf(f) + ": " + names(l) + ")");
        };
    };
    // For the closing signal of a pair, which is logged by its name alone.
    const auto plain = [this](const char *signal) { return [this, signal] { m_log << signal; }; };
    const auto single = [this](const char *signal) {
        return [this, signal](Node *n) { m_log << signal + ("(" + nameOf(n) + ")"); };
    };
    connect(tree, &ProjectTree::filesAboutToBeAdded, this, listed("filesAboutToBeAdded"));
    connect(tree, &ProjectTree::filesAdded, this, plain("filesAdded"));
    connect(tree, &ProjectTree::filesAboutToBeRemoved, this, listed("filesAboutToBeRemoved"));
    connect(tree, &ProjectTree::filesRemoved, this, plain("filesRemoved"));
    connect(tree, &ProjectTree::foldersAboutToBeAdded, this, listed("foldersAboutToBeAdded"));
    connect(tree, &ProjectTree::foldersAdded, this, plain("foldersAdded"));
    connect(tree, &ProjectTree::foldersAboutToBeRemoved, this, listed("foldersAboutToBeRemoved"));
    connect(tree, &ProjectTree::foldersRemoved, this, plain("foldersRemoved"));
    connect(tree, &ProjectTree::nodeSortKeyAboutToChange, this, single("nodeSortKeyAboutToChange"));
    connect(tree, &ProjectTree::nodeSortKeyChanged, this, plain("nodeSortKeyChanged"));
    connect(tree, &ProjectTree::nodeUpdated, this, single("nodeUpdated"));
}

// session - P(A(a1) B() S()), with x, X and Y detached.
void tst_ProjectNodes::init()
{
    // P is filled first and attached to the session afterwards.
    m_p = project("P");
    FolderNode *a = folder("A");
    m_p->addFolderNodes({a, folder("B")});
    a->addFileNodes({file("a1")});
    m_p->addProjectNodes({project("S")});
    session()->addProjectNodes({m_p});
    // The returned pointers are dropped on purpose: the table knows these three nodes, and
    // detached() finds them by name.
    file("x");
    folder("X");
    project("Y");
    // Attaching P was logged; each test starts with an empty log.
    m_log.clear();
}

void tst_ProjectNodes::cleanup()
{
    // The session deletes the trees of its projects. What remains in the table are nodes that were
    // not attached to it.
    session()->removeProjectNodes(session()->projectNodes());
    // Only roots: a folder deletes its own children.
    const QList<const Node *> left = s_names.keys();
    for (const Node *node : left) {
        // The loop runs over a copy of the keys, since deleting a node changes the table. A node
        // in the copy may already have been deleted along with its parent, so the table is asked
        // before the pointer is followed.
        if (s_names.contains(node) && !node->parentFolderNode())
            delete node;
    }
    // Fails if a node was removed from its parent without being deleted and is still referring to
    // a parent.
    QVERIFY(s_names.isEmpty());
}

// Looks at direct sub-folders, sub-projects included, but not at files. Gives nullptr if none has
// the name.
static FolderNode *child(FolderNode *parent, const QString &name)
{
    for (FolderNode *sub : parent->subFolderNodes()) {
        if (nameOf(sub) == name)
            return sub;
    }
    return nullptr;
}

// Finds a tracked node by name, whether or not it has a parent. The cast is unchecked, so T must
// be the type the node was made with or a base of it, and the name must be unique, as the table
// has no fixed order.
template <typename T>
static T *detached(const QString &name)
{
    for (auto it = s_names.cbegin(); it != s_names.cend(); ++it) {
        if (it.value() == name)
            return static_cast<T *>(const_cast<Node *>(it.key()));
    }
    return nullptr;
}

// The rows differ in the order in which nodes are passed to the tree, while the resulting order
// has to be the same.
void tst_ProjectNodes::scriptedChangesKeepAddressOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("ascending") << "ascending";
    QTest::newRow("descending") << "descending";
    QTest::newRow("shuffled") << "shuffled";
}

void tst_ProjectNodes::scriptedChangesKeepAddressOrder()
{
    QFETCH(QString, order);
    // A fixed seed keeps the shuffling the same from run to run; the addresses being shuffled may
    // still differ.
    std::mt19937 random(34);
    // Works on a copy, and sorts it before anything else so that each arrangement starts from a
    // known order rather than from the order of allocation.
    const auto arranged = [&](auto nodes) {
        std::sort(nodes.begin(), nodes.end(), std::less<>());
        if (order == "descending")
            std::reverse(nodes.begin(), nodes.end());
        else if (order == "shuffled")
            std::shuffle(nodes.begin(), nodes.end(), random);
        return nodes;
    };

    FolderNode *b = child(m_p, "B");
    QSet<FileNode *> files;
    QSet<FolderNode *> folders;
    // S from init() is a sub-project of P already, so the expected set starts with it.
    QSet<ProjectNode *> projects = {m_p->subProjectNodes().first()};
    // Files go from 12 to 8 in the first round, as indexes 0, 3, 6 and 9 are removed. The second
    // round starts with 20, removes seven from index 1 on and leaves 13. The lists thus grow over
    // the rounds, and new nodes have to be merged between old ones.
    for (int round = 0; round < 4; ++round) {
        QList<FileNode *> newFiles;
        QList<FolderNode *> newFolders;
        QList<ProjectNode *> newProjects;
        for (int i = 0; i < 12; ++i)
            newFiles << file(QString("f%1.%2").arg(round).arg(i));
        for (int i = 0; i < 4; ++i) {
            newFolders << folder(QString("F%1.%2").arg(round).arg(i));
            newProjects << project(QString("S%1.%2").arg(round).arg(i));
        }
        // Two calls per round, so that the second one meets a list that already has entries, even
        // in the first round.
        b->addFileNodes(arranged(newFiles.mid(0, 6)));
        b->addFileNodes(arranged(newFiles.mid(6)));
        b->addFolderNodes(arranged(newFolders));
        m_p->addProjectNodes(arranged(newProjects));
        files += asSet(newFiles);
        folders += asSet(newFolders);
        projects += asSet(newProjects);

        // Every third file, folder and sub-project goes again.
        QList<FileNode *> staleFiles;
        const QList<FileNode *> allFiles = b->fileNodes();
        // The starting index changes with the round (0, 1, 2, 0), so the first entry of the list
        // is not removed each time.
        for (int i = round % 3; i < allFiles.size(); i += 3)
            staleFiles << allFiles.at(i);
        QList<FolderNode *> staleFolders;
        const QList<FolderNode *> allFolders = b->subFolderNodes();
        for (int i = round % 3; i < allFolders.size(); i += 3)
            staleFolders << allFolders.at(i);
        QList<ProjectNode *> staleProjects;
        const QList<ProjectNode *> allProjects = m_p->subProjectNodes();
        for (int i = round % 3; i < allProjects.size(); i += 3)
            staleProjects << allProjects.at(i);
        // The expected sets must lose these nodes in the same round: once deleted, their addresses
        // may be given to nodes made in a later one.
        for (FileNode *f : qAsConst(staleFiles))
            files.remove(f);
        for (FolderNode *f : qAsConst(staleFolders))
            folders.remove(f);
        for (ProjectNode *p : qAsConst(staleProjects))
            projects.remove(p);
        b->removeFileNodes(arranged(staleFiles));
        b->removeFolderNodes(arranged(staleFolders));
        m_p->removeProjectNodes(arranged(staleProjects));

        checkTreeOrder(session());
        // The size is compared as well as the set, since a node listed twice would vanish in the
        // set.
        QCOMPARE(b->fileNodes().size(), files.size());
        QCOMPARE(asSet(b->fileNodes()), files);
        QCOMPARE(b->subFolderNodes().size(), folders.size());
        QCOMPARE(asSet(b->subFolderNodes()), folders);
        QCOMPARE(m_p->subProjectNodes().size(), projects.size());
        QCOMPARE(asSet(m_p->subProjectNodes()), projects);
        // Sub-projects are folders too: A, B and the sub-projects.
        QCOMPARE(m_p->subFolderNodes().size(), projects.size() + 2);
    }
}

// One row for each of the four ways of removing nodes. Sub-projects and session projects are
// announced with the folder signals.
void tst_ProjectNodes::removalsAreAnnouncedInAddressOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("files") << "files";
    QTest::newRow("folders") << "folders";
    QTest::newRow("sub-projects") << "sub-projects";
    QTest::newRow("session-projects") << "session-projects";
}

void tst_ProjectNodes::removalsAreAnnouncedInAddressOrder()
{
    QFETCH(QString, kind);
    FolderNode *b = child(m_p, "B");
    QList<Node *> nodes;
    std::function<void(QList<Node *>)> remove;
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("n%1").arg(i);
        if (kind == "files") {
            FileNode *n = file(name);
            // Nodes are added one call at a time, in the order of allocation; the order expected
            // later is that of their addresses.
            b->addFileNodes({n});
            nodes << n;
        } else if (kind == "folders") {
            FolderNode *n = folder(name);
            b->addFolderNodes({n});
            nodes << n;
        } else {
            ProjectNode *n = project(name);
            if (kind == "sub-projects")
                m_p->addProjectNodes({n});
            else
                session()->addProjectNodes({n});
            nodes << n;
        }
    }
    std::sort(nodes.begin(), nodes.end(), std::less<>());
    // The names have to be taken now, because after the removal the nodes are gone from the table
    // and would read "?".
    const QString ascending = names(nodes);
    QList<Node *> descending = nodes;
    std::reverse(descending.begin(), descending.end());

    // Drops what the adding has logged, so the log holds the removal alone.
    m_log.clear();
    // These two start with the values for plain folders; the other branches replace what differs
    // for them.
    FolderNode *parent = b;
    QString removed = "foldersRemoved";
    if (kind == "files") {
        QList<FileNode *> l;
        // The caller passes the nodes in descending order, the reverse of what the signal has to
        // report.
        for (Node *n : descending)
            l << n->asFileNode();
        b->removeFileNodes(l);
        removed = "filesRemoved";
    } else if (kind == "folders") {
        QList<FolderNode *> l;
        for (Node *n : descending)
            l << n->asFolderNode();
        b->removeFolderNodes(l);
    } else {
        QList<ProjectNode *> l;
        for (Node *n : descending)
            l << n->asProjectNode();
        if (kind == "sub-projects") {
            parent = m_p;
            m_p->removeProjectNodes(l);
        } else {
            parent = session();
            session()->removeProjectNodes(l);
        }
    }
    const QString aboutTo = kind == "files" ? "filesAboutToBeRemoved" : "foldersAboutToBeRemoved";
    const QString announced = aboutTo + "(" + nameOf(parent) + ": " + ascending + ")";
    // Two entries in all: the six nodes are announced together in one pair of signals, not one
    // pair per node.
    QCOMPARE(m_log, QStringList({announced, removed}));
    // The tree is back to what init() built, so the six nodes and nothing else have gone.
    QCOMPARE(dump(session()), QString("session(P(A(a1) B() S()))"));
}

void tst_ProjectNodes::detachedSubtreeIsAnnouncedOnlyWhenAttached()
{
    // Q has no parent while it is filled, so none of the steps up to the first check may be
    // logged, not even the renaming.
    ProjectNode *q = project("Q");
    FolderNode *src = folder("src");
    q->addFolderNodes({src});
    src->addFileNodes({file("main.cpp"), file("util.cpp")});
    q->addProjectNodes({project("lib")});
    src->setDisplayName("sources");
    // An empty list is accepted and changes nothing.
    q->removeFileNodes({});
    QCOMPARE(m_log, QStringList());
    QCOMPARE(src->displayName(), QString("sources"));

    session()->addProjectNodes({q});
    // Attaching announces Q alone; its folders, files and sub-project come with it without signals
    // of their own.
    QCOMPARE(m_log, QStringList({"foldersAboutToBeAdded(session: Q)", "foldersAdded"}));

    m_log.clear();
    src->addFileNodes({file("new.cpp")});
    src->setDisplayName("src");
    // Setting the name it already has is not a change: the log below holds one set of renaming
    // signals, not two.
    src->setDisplayName("src");
    QCOMPARE(m_log, QStringList({"filesAboutToBeAdded(src: new.cpp)", "filesAdded",
                                 "nodeSortKeyAboutToChange(src)", "nodeSortKeyChanged",
                                 "nodeUpdated(src)"}));
}

// Each row passes one or two nodes, most often a wrong one beside a good one. The good one has to
// be handled as usual, and the wrong one has to stay where it was and stay alive.
void tst_ProjectNodes::callerErrorsSkipTheirNodes_data()
{
    QTest::addColumn<QString>("message"); // "-": no caller error
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("detached");

    const QString untouched = "session(P(A(a1) B() S()))";
    QTest::newRow("file-with-parent")
            << "File node has already a parent folder"
            << QStringList({"filesAboutToBeAdded(B: x)", "filesAdded"})
            << "session(P(A(a1) B(x) S()))" << "X Y";
    // The first mention of x gives it a parent, so the second one meets the same error as a file
    // that belongs elsewhere.
    QTest::newRow("file-twice-in-one-call")
            << "File node has already a parent folder"
            << QStringList({"filesAboutToBeAdded(B: x)", "filesAdded"})
            << "session(P(A(a1) B(x) S()))" << "X Y";
    // An empty message stands for an error that is reported by the soft assertion alone, without a
    // text before it.
    QTest::newRow("folder-with-parent")
            << "" << QStringList({"foldersAboutToBeAdded(B: X)", "foldersAdded"})
            << "session(P(A(a1) B(X()) S()))" << "Y x";
    QTest::newRow("project-as-folder")
            << "project nodes have to be added via addProjectNodes" << QStringList()
            << untouched << "X Y x";
    QTest::newRow("sub-project-with-parent")
            << "Project node has already a parent"
            << QStringList({"foldersAboutToBeAdded(P: Y)", "foldersAdded"})
            << "session(P(A(a1) B() S() Y()))" << "X x";
    QTest::newRow("session-project-with-parent")
            << "Project node has already a parent folder" << QStringList()
            << untouched << "X Y x";
    // a1 is removed and deleted, so it is missing from both the tree and the detached nodes, while
    // x is still among the latter.
    QTest::newRow("remove-file-not-a-child")
            << "File to remove is not part of specified folder!"
            << QStringList({"filesAboutToBeRemoved(A: a1)", "filesRemoved"})
            << "session(P(A() B() S()))" << "X Y x";
    QTest::newRow("remove-folder-not-a-child")
            << "Folder to remove is not part of specified folder!"
            << QStringList({"foldersAboutToBeRemoved(P: B)", "foldersRemoved"})
            << "session(P(A(a1) S()))" << "X Y x";
    QTest::newRow("remove-project-as-folder")
            << "project nodes have to be removed via removeProjectNodes" << QStringList()
            << untouched << "X Y x";
    // S is a project in the tree but a child of P, and the session gives up direct children only.
    QTest::newRow("remove-project-not-a-child")
            << "Project to remove is not part of specified folder!" << QStringList()
            << untouched << "X Y x";
    // Not an error: the node is deleted once.
    QTest::newRow("remove-same-file-twice")
            << "-" << QStringList({"filesAboutToBeRemoved(A: a1)", "filesRemoved"})
            << "session(P(A() B() S()))" << "X Y x";
}

void tst_ProjectNodes::callerErrorsSkipTheirNodes()
{
    QFETCH(QString, message);
    QFETCH(QStringList, log);
    QFETCH(QString, tree);
    QFETCH(QString, detached);

    FolderNode *a = child(m_p, "A");
    FolderNode *b = child(m_p, "B");
    auto s = static_cast<ProjectNode *>(child(m_p, "S"));
    FileNode *a1 = a->fileNodes().first();
    // The leading :: is needed because the local variable "detached" hides the function of that
    // name.
    auto x = ::detached<FileNode>("x");
    auto bigX = ::detached<FolderNode>("X");
    auto y = ::detached<ProjectNode>("Y");

    // Each expected message has to be announced before the call that causes it. Qt Test fails the
    // row if an announced message does not come, so this checks that the error is reported as well
    // as tolerating it.
    if (message != "-") {
        if (!message.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: "));
    }

    // The calls are chosen by row name, because the nodes they need are made by init() and cannot
    // be part of the data table.
    const QByteArray row = QTest::currentDataTag();
    if (row == "file-with-parent")
        b->addFileNodes({a1, x});
    else if (row == "file-twice-in-one-call")
        b->addFileNodes({x, x});
    else if (row == "folder-with-parent")
        b->addFolderNodes({a, bigX});
    else if (row == "project-as-folder")
        b->addFolderNodes({y});
    else if (row == "sub-project-with-parent")
        m_p->addProjectNodes({s, y});
    else if (row == "session-project-with-parent")
        session()->addProjectNodes({s});
    else if (row == "remove-file-not-a-child")
        a->removeFileNodes({a1, x});
    else if (row == "remove-folder-not-a-child")
        m_p->removeFolderNodes({b, bigX});
    else if (row == "remove-project-as-folder")
        m_p->removeFolderNodes({s});
    else if (row == "remove-project-not-a-child")
        session()->removeProjectNodes({s});
    else if (row == "remove-same-file-twice")
        a->removeFileNodes({a1, a1});

    QCOMPARE(m_log, log);
    QCOMPARE(dump(session()), tree);
    QCOMPARE(detachedNames(), detached);
    checkTreeOrder(session());
    // Sub-projects are kept in two lists, and the dump reads the folder one. Counting S and Y in
    // the expected text checks that the project list agrees: 2 in the row that adds Y and 1 in the
    // others.
    QCOMPARE(m_p->subProjectNodes().size(), tree.count("S()") + tree.count("Y()"));
}

void tst_ProjectNodes::enabledAndActions_data()
{
    QTest::addColumn<QString>("node");
    // The actions are kept as plain integers so that the lists can be stored in the table and
    // compared directly.
    QTest::addColumn<QList<int>>("actions");

    const int inherited = InheritedFromParent;
    QTest::newRow("detached-file") << "x" << QList<int>();
    QTest::newRow("detached-folder") << "X" << QList<int>();
    // The three entries match the three nodes between the file and the session: a1, A and P. Nodes
    // without a parent, and the session itself, report none.
    QTest::newRow("file-below-project") << "a1" << QList<int>({inherited, inherited, inherited});
    QTest::newRow("session") << "session" << QList<int>();
}

void tst_ProjectNodes::enabledAndActions()
{
    QFETCH(QString, node);
    QFETCH(QList<int>, actions);
    // The detached nodes are looked up as plain Node, which fits both the file x and the folder X.
    Node *n = node == "session" ? session() : node == "a1" ? child(m_p, "A")->fileNodes().first()
                                                           : ::detached<Node>(node);
    QVERIFY(n);
    // Nodes are enabled by default, even without a parent to ask.
    QVERIFY(n->isEnabled());
    QList<int> codes;
    for (ProjectAction action : n->supportedActions(n))
        codes << action;
    QCOMPARE(codes, actions);
}

void tst_ProjectNodes::findNodesForFile()
{
    // A path that is a folder of P, a file in that folder and a file of S.
    FolderNode *a = child(m_p, "A");
    // Has the path of the folder it is put into, so one path stands for a folder and for a file at
    // once.
    FileNode *inA = file("A");
    a->addFileNodes({inA});
    auto s = static_cast<ProjectNode *>(child(m_p, "S"));
    FolderNode *inner = folder("inner");
    s->addFolderNodes({inner});
    FileNode *deep = file("A");
    inner->addFileNodes({deep});

    FindNodesForFileVisitor visitor(path("A"));
    session()->accept(&visitor);
    const QList<Node *> found = visitor.nodes();
    // The count is checked beside the set, so that a node reported twice does not go unnoticed.
    QCOMPARE(found.size(), 3);
    QCOMPARE(asSet(found), QSet<Node *>({a, inA, deep}));
    // A folder is reported before the files in it. The place of the third node is left open, as it
    // depends on addresses.
    QVERIFY(found.indexOf(a) < found.indexOf(inA));
}

// A project manager's node that answers for the nodes below it.
class DisabledProjectNode : public Tracked<ProjectNode>
{
public:
    // Plain path() would mean the member function of the node here, so the helper is called with a
    // leading ::.
    DisabledProjectNode()
        : Tracked<ProjectNode>(QLatin1String("D"), ::path(QLatin1String("D/TARN")))
    {}
    bool isEnabled() const override { return false; }
};

void tst_ProjectNodes::nodeFieldsAndPathIndex()
{
    FolderNode *a = child(m_p, "A");
    FileNode *a1 = a->fileNodes().first();
    auto s = static_cast<ProjectNode *>(child(m_p, "S"));
    // Each type has its own default name: a file shows its file name, a folder its full path with
    // native separators, a project the last part of its path.
    QCOMPARE(a1->displayName(), QString("a1"));
    QCOMPARE(a->displayName(), QDir::toNativeSeparators(QString("/work/A")));
    QCOMPARE(m_p->displayName(), QString("TARN"));
    // A project is its own project node; folders and files give the nearest project above them.
    QCOMPARE(m_p->projectNode(), m_p);
    QCOMPARE(s->projectNode(), s);
    QCOMPARE(a->projectNode(), m_p);
    QCOMPARE(a1->projectNode(), m_p);
    QVERIFY(a->canRenameFile("/work/a1", "/work/a2"));
    // The folder rates itself higher when it is asked about itself (120) than when asked about its
    // parent P (100).
    QCOMPARE(a->addTargetInfo({}, a).priority, 120);
    QCOMPARE(a->addTargetInfo({}, m_p).priority, 100);

    auto d = new DisabledProjectNode;
    FolderNode *inD = folder("inD");
    d->addFolderNodes({inD});
    FileNode *dFile = file("dFile");
    inD->addFileNodes({dFile});
    // The file is two levels below the disabled project, so the answer has to pass through the
    // folder inD, which does not disable anything itself.
    QVERIFY(!dFile->isEnabled());
    QVERIFY(a1->isEnabled());
    // The node was not attached to a tree, so it may be deleted directly; its folder and file go
    // with it.
    delete d;

    // The same path with another line is a change; the same path alone is not.
    a1->setPath(a1->path());
    QCOMPARE(m_log, QStringList());
    a1->setPathAndLine(a1->path(), 7);
    QCOMPARE(a1->line(), 7);
    QCOMPARE(m_log, QStringList({"nodeSortKeyAboutToChange(a1)", "nodeSortKeyChanged",
                                 "nodeUpdated(a1)"}));

    // The session finds nodes by their new path, and not once they are gone.
    a1->setPath(path("renamed"));
    // Looks for the file by its new path, which shows that the session's index follows a renaming;
    // the next line shows that the old entry is gone.
    QCOMPARE(SessionManager::nodesForFile(path("renamed").toString()), QList<Node *>({a1}));
    QVERIFY(SessionManager::nodesForFile(path("a1").toString()).isEmpty());
    // Removes the folder, not the file, so the index has to drop files below a removed folder too.
    // Both a and a1 are deleted by this call and must not be used after it.
    m_p->removeFolderNodes({a});
    QVERIFY(SessionManager::nodesForFile(path("renamed").toString()).isEmpty());

    m_log.clear();
    session()->projectDisplayNameChanged(m_p);
    // A project's new name can move it in a sorted view, so the pair about the sort key is sent;
    // unlike a new path or line, it comes without nodeUpdated.
    QCOMPARE(m_log, QStringList({"nodeSortKeyAboutToChange(P)", "nodeSortKeyChanged"}));
}

// The tree and its signals need no widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_ProjectNodes)

#include "tst_projectnodes.moc"
