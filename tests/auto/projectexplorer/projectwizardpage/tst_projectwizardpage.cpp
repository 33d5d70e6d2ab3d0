/*
 * Checks which project and which version control ProjectWizardPage proposes for new files, and
 * what it does with the choice, using fake projects and version controls in a temporary folder. A
 * typical test makes nodes with project(), puts the top-level ones into the session with
 * addToSession(), then calls buildTree() to feed the page. Results are read back from the page's
 * child widgets, found by object name, and from currentNode(). The folder, plugin manager and
 * session last for the whole run, while the page and the VcsManager are new for every data row.
 * What a test registers is listed in members so that cleanup() can take it out again.
 */
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projectwizardpage.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/sessionnode.h>

#include <testlib/fakeversioncontrol.h>

#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/itemviews.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProjectWizardPage;

namespace {

// A project whose manager answers the page's questions as the test says.
class TargetNode : public ProjectNode
{
public:
    TargetNode(const QString &projectFile, const QList<ProjectAction> &actions)
        : ProjectNode(Utils::FileName::fromString(projectFile)), actions(actions)
    {}

    // The answer is the same whichever node is asked about. An empty list makes the project
    // support nothing, as nothingToChoose() needs.
    QList<ProjectAction> supportedActions(Node *) const override { return actions; }
    FilePlacement addTargetInfo(const QStringList &files, Node *context) const override
    {
        // Each call overwrites the record, so it holds the files of the latest query. The member
        // is mutable because this override is const.
        askedFor = files;
        FilePlacement info = ProjectNode::addTargetInfo(files, context);
        // A negative value keeps the priority ProjectNode worked out; 0 and above replace it. The
        // 0 set in bestNode() therefore reaches the page as a real priority and does not mean
        // "unset".
        if (priority >= 0)
            info.priority = priority;
        return info;
    }
    bool deploysDirectory(const QString &) const override { return deploys; }
    bool acceptsSubProject(const QString &) const override { return accepts; }

    QList<ProjectAction> actions;
    int priority = -1;  // the default one
    bool deploys = false;
    bool accepts = true;
    mutable QStringList askedFor;
};

// Creating a repository fails when the test says so.
class VersionControl : public TestLib::FakeVersionControl
{
public:
    using FakeVersionControl::FakeVersionControl;

    bool vcsCreateRepository(const QString &directory) override
    {
        // Called for its record of the attempt; its own result is dropped. A creation that fails
        // still leaves a "create" entry in calls, which the last row of applyVersionControl_data()
        // expects.
        FakeVersionControl::vcsCreateRepository(directory);
        return createSucceeds;
    }

    bool createSucceeds = true;
};

} // namespace

// QTest::addColumn() and QFETCH need a metatype for the column type, and subProjectTargets_data()
// has a column of this list.
Q_DECLARE_METATYPE(QList<ProjectExplorer::ProjectAction>)

class tst_ProjectWizardPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setFiles_data();
    void setFiles();
    void bestNode_data();
    void bestNode();
    void treeShape();
    void tiesAndPrefixes_data();
    void tiesAndPrefixes();
    void projectGoneMeanwhile_data();
    void projectGoneMeanwhile();
    void nothingToChoose();
    void implicitAdd();
    void subProjectTargets_data();
    void subProjectTargets();
    void versionControls_data();
    void versionControls();
    void previousChoiceKept();
    void applyVersionControl_data();
    void applyVersionControl();

private:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    TargetNode *project(const QString &projectFile,
                        const QList<ProjectAction> &actions = {AddNewFile});
    void addToSession(const QList<ProjectNode *> &projects);
    void buildTree(const QStringList &files, Node *context = nullptr);
    void addVersionControl(const QString &spec);
    QStringList vcsChoices() const;
    QString treeText(const QModelIndex &parent = QModelIndex()) const;

    // Looks a widget up by object name and aborts the run when it is missing, so callers can use
    // the result unchecked. QVERIFY is no choice here: on failure it does a plain return, which a
    // function with a return value can't compile.
    template <typename T>
    T *child(const char *name) const
    {
        T *widget = m_page->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    // The order matters, since members are destroyed from the bottom up: the page goes before the
    // managers, the session before the plugin manager, and the folder last.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<Core::VcsManager> m_vcsManager;
    std::unique_ptr<ProjectWizardPage> m_page;
    // The key is the base name of the project file, so "same/low.pro" is found as "low" and two
    // projects of one test must not share a name. An unknown name gives null, which the tests use
    // to mean "no node".
    QHash<QString, TargetNode *> m_nodes;
    // Holds what was given to the session directly. Sub-projects don't belong here, as they hang
    // below their parents.
    QList<ProjectNode *> m_topLevel;
    // These belong to the test: cleanup() deletes whatever is still in the list.
    QList<VersionControl *> m_versionControls;
};

void tst_ProjectWizardPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    m_session.reset(new SessionManager);
    // Node directories are found on the disk.
    for (const char *dir : {"outer/inner/src", "outer/src", "same", "zero", "other", "plain", "x", "out"})
        QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String(dir)));
}

void tst_ProjectWizardPage::init()
{
    // The manager is made before the page and destroyed after it, so the page has one for its
    // whole life.
    m_vcsManager.reset(new Core::VcsManager);
    m_page.reset(new ProjectWizardPage);
}

void tst_ProjectWizardPage::cleanup()
{
    // The page goes first, so that it is no longer there to react while its nodes and version
    // controls are taken away. Each version control leaves the plugin manager before it is
    // deleted; otherwise the manager would keep a dangling pointer.
    m_page.reset();
    SessionManager::sessionNode()->removeProjectNodes(m_topLevel);
    m_topLevel.clear();
    m_nodes.clear();
    for (VersionControl *vc : qAsConst(m_versionControls))
        ExtensionSystem::PluginManager::removeObject(vc);
    qDeleteAll(m_versionControls);
    m_versionControls.clear();
    m_vcsManager.reset();
}

// The new node is attached to nothing yet: the caller passes it to addToSession() or to a parent's
// addProjectNodes(). By default it supports AddNewFile, the action buildTree() asks for.
TargetNode *tst_ProjectWizardPage::project(const QString &projectFile,
                                           const QList<ProjectAction> &actions)
{
    auto node = new TargetNode(path(projectFile), actions);
    m_nodes.insert(QFileInfo(projectFile).completeBaseName(), node);
    return node;
}

void tst_ProjectWizardPage::addToSession(const QList<ProjectNode *> &projects)
{
    m_topLevel += projects;
    SessionManager::sessionNode()->addProjectNodes(projects);
}

// Takes paths relative to the test folder and puts the page through its three set-up steps: the
// files, the project tree, then the version controls. Projects and version controls a test wants
// considered are registered before this call. A null context means that the wizard was not started
// from a particular node.
void tst_ProjectWizardPage::buildTree(const QStringList &files, Node *context)
{
    QStringList paths;
    for (const QString &file : files)
        paths.append(path(file));
    m_page->setFiles(paths);
    m_page->buildProjectTree(context, paths, Core::IWizardFactory::FileWizard, AddNewFile);
    m_page->initializeVersionControls();
}

// "Name:flags": m manages the test folder, a adds files, c creates repositories.
void tst_ProjectWizardPage::addVersionControl(const QString &spec)
{
    // "Git:ma" gives the name "Git" and the flags "ma". The order of the flags doesn't matter, as
    // each is looked up by its letter.
    const QString name = spec.section(QLatin1Char(':'), 0, 0);
    const QString flags = spec.section(QLatin1Char(':'), 1);
    // Without m the list of managed directories is empty, so the fake manages nothing.
    auto vc = new VersionControl(name, flags.contains(QLatin1Char('m'))
                                               ? QStringList(m_dir.path()) : QStringList());
    if (flags.contains(QLatin1Char('a')))
        vc->supported << Core::IVersionControl::AddOperation;
    if (flags.contains(QLatin1Char('c')))
        vc->supported << Core::IVersionControl::CreateRepositoryOperation;
    // The flag f makes the creation fail. It is separate from c, which makes the fake offer
    // creation at all, so the failing case needs both, as in "A:acf".
    vc->createSucceeds = !flags.contains(QLatin1Char('f'));
    // Every fake refuses b.cpp, so a test provokes a failed add just by including that file.
    vc->failingFiles << path(QLatin1String("b.cpp"));
    m_versionControls.append(vc);
    ExtensionSystem::PluginManager::addObject(vc);
}

QStringList tst_ProjectWizardPage::vcsChoices() const
{
    auto combo = child<QComboBox>("addToVersionControlComboBox");
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices.append(combo->itemText(i));
    return choices;
}

// The candidates as "name*(children)"; a star marks those that can be chosen,
// a plus an expanded parent.
QString tst_ProjectWizardPage::treeText(const QModelIndex &parent) const
{
    auto combo = child<Utils::TreeViewComboBox>("projectComboBox");
    // The cast is needed for isExpanded(), which QAbstractItemView does not have.
    auto view = static_cast<QTreeView *>(combo->view());
    const QAbstractItemModel *model = combo->model();
    QStringList items;
    // Walks one level and calls itself for each entry with children; the default argument, an
    // invalid index, is the root. A "<None>" entry next to an unselectable, expanded "holder" with
    // one selectable child gives "<None>* holder+(leaf*)".
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString text = index.data().toString();
        if (model->flags(index) & Qt::ItemIsSelectable)
            text += QLatin1Char('*');
        if (model->rowCount(index) > 0) {
            text += (view->isExpanded(index) ? QLatin1String("+(") : QLatin1String("("))
                    + treeText(index) + QLatin1Char(')');
        }
        items.append(text);
    }
    return items.join(QLatin1Char(' '));
}

void tst_ProjectWizardPage::setFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one file")
            << QStringList{"outer/a.cpp"} << true
            << QString("Files to be added in<pre>%1:\n\na.cpp\n</pre>").arg(path("outer"));
    // Files in sub-directories come before those directly in the common directory, and each group
    // is in alphabetical order: inner/src/a.h, src/z.h, then a.cpp, b.cpp.
    QTest::newRow("sub-directory files first")
            << QStringList{"b.cpp", "src/z.h", "a.cpp", "inner/src/a.h"} << true
            << QString("Files to be added in<pre>%1:\n\ninner/src/a.h\nsrc/z.h\na.cpp\nb.cpp\n"
                       "</pre>").arg(m_dir.path());
    // The names stay relative here, so there is no directory to show and the heading drops its
    // "in" part. Sorting still applies.
    QTest::newRow("no common directory")
            << QStringList{"b.cpp", "a.cpp"} << false
            << QString("Files to be added:<pre>a.cpp\nb.cpp\n</pre>");
    QTest::newRow("markup in a name is shown as text")
            << QStringList{"a<b>&.cpp"} << true
            << QString("Files to be added in<pre>%1:\n\na&lt;b&gt;&amp;.cpp\n</pre>")
                       .arg(m_dir.path());
}

void tst_ProjectWizardPage::setFiles()
{
    QFETCH(QStringList, files);
    QFETCH(bool, absolute);
    QFETCH(QString, expected);

    if (absolute) {
        for (QString &file : files)
            file = path(file);
    }
    m_page->setFiles(files);
    // The label shows rich text, which is why the row with markup in its name expects escaped
    // characters.
    QCOMPARE(child<QLabel>("filesLabel")->text(), QLatin1String("<qt>") + expected);
}

void tst_ProjectWizardPage::bestNode_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");

    // A file in outer/inner/src lies below both outer and inner; inner's directory is the longer
    // match.
    QTest::newRow("the deepest project wins") << "outer/inner/src" << "" << "inner";
    QTest::newRow("a folder is no target") << "outer/src" << "" << "outer";
    QTest::newRow("same directory: the higher priority") << "same" << "" << "high";
    QTest::newRow("priority 0 is never chosen") << "zero" << "" << "<None>";
    QTest::newRow("outside all projects") << "plain" << "" << "<None>";
    QTest::newRow("the context beats a deeper project") << "outer/inner" << "outer" << "outer";
    QTest::newRow("the context outside the directory") << "outer/inner" << "other" << "other";
    // The directory of child is x, which has nothing to do with outer/src. Being the context still
    // beats outer, although child is weighed first and outer then offers a matching directory.
    QTest::newRow("the context before a longer match") << "outer/src" << "child" << "child";
}

void tst_ProjectWizardPage::bestNode()
{
    QFETCH(QString, directory);
    QFETCH(QString, context);
    QFETCH(QString, expected);

    TargetNode *outer = project("outer/outer.pro");
    // The folder node's directory matches outer/src exactly, better than that of outer itself. The
    // row "a folder is no target" shows that the project is chosen nevertheless.
    outer->addFolderNodes({new FolderNode(Utils::FileName::fromString(path("outer/src")))});
    // Sub-projects are weighed before their parent.
    outer->addProjectNodes({project("outer/inner/inner.pro"), project("x/child.pro")});
    project("same/low.pro");
    project("same/high.pro")->priority = 110;
    project("zero/zero.pro")->priority = 0;
    project("other/other.pro");
    addToSession({outer, m_nodes.value("low"), m_nodes.value("high"), m_nodes.value("zero"),
                  m_nodes.value("other")});

    QSignalSpy changed(m_page.get(), &ProjectWizardPage::projectNodeChanged);
    // An empty context name is not in m_nodes, so it becomes a null context.
    buildTree({directory + "/new.cpp"}, m_nodes.value(context));

    auto combo = child<Utils::TreeViewComboBox>("projectComboBox");
    TargetNode *expectedNode = m_nodes.value(expected);
    // "<None>" is not a node name either. The lookup then gives null, and the literal text is
    // compared in place of a display name.
    QCOMPARE(combo->currentText(), expectedNode ? expectedNode->displayName() : expected);
    QCOMPARE(m_page->currentNode(), static_cast<FolderNode *>(expectedNode));
    QVERIFY(combo->isEnabled());
    // None of these projects deploys its directory, so there is nothing to say about files being
    // added implicitly.
    QVERIFY(child<QLabel>("additionalInfo")->isHidden());
    QCOMPARE(child<QLabel>("projectLabel")->text(), QString("Add to &project:"));
    QVERIFY(!changed.isEmpty());
}

void tst_ProjectWizardPage::projectGoneMeanwhile_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the chosen one") << "outer" << QString();
    QTest::newRow("another one") << "other" << "outer";
    QTest::newRow("the chosen sub-project") << "inner" << QString();
}

// A project re-read while the wizard is open replaces its nodes; the page
// must not hand out one that is gone.
void tst_ProjectWizardPage::projectGoneMeanwhile()
{
    QFETCH(QString, removed);
    QFETCH(QString, expected);

    TargetNode *outer = project("outer/outer.pro");
    outer->addProjectNodes({project("outer/inner/inner.pro")});
    addToSession({outer, project("other/other.pro")});
    buildTree({removed == "inner" ? "outer/inner/new.cpp" : "outer/new.cpp"});
    QCOMPARE(m_page->currentNode(),
             static_cast<FolderNode *>(m_nodes.value(removed == "inner" ? "inner" : "outer")));

    // A sub-project is taken from its parent, because the session holds outer and not inner.
    if (removed == "inner") {
        outer->removeProjectNodes({m_nodes.value("inner")});
    } else {
        ProjectNode *gone = m_nodes.value(removed);
        // The node must leave the list as well, or cleanup() would ask the session to remove it a
        // second time.
        m_topLevel.removeOne(gone);
        SessionManager::sessionNode()->removeProjectNodes({gone});
    }
    // Just the pointers are compared; the removed node is not touched. Without an expected name
    // the lookup gives null, so losing the chosen project must leave no choice, while losing
    // another one changes nothing.
    QCOMPARE(m_page->currentNode(), static_cast<FolderNode *>(m_nodes.value(expected)));
}

void tst_ProjectWizardPage::tiesAndPrefixes_data()
{
    QTest::addColumn<QStringList>("projects");  // "directory/name.pro:priority", in session order
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("higher priority first keeps it")
            << QStringList({"same/high.pro:110", "same/low.pro:100"}) << "same" << "high";
    // The tree keeps the session's order, which is the nodes' addresses.
    QTest::newRow("equal priority: the first")
            << QStringList({"same/low.pro:100", "same/high.pro:100"}) << "same"
            << "<first in tree>";
    // "out" is the beginning of the string "outer" but not a parent directory of it, so comparing
    // plain strings would pick the wrong project.
    QTest::newRow("a name prefix is no ancestor")
            << QStringList({"out/out.pro:100"}) << "outer" << "<None>";
}

void tst_ProjectWizardPage::tiesAndPrefixes()
{
    QFETCH(QStringList, projects);
    QFETCH(QString, directory);
    QFETCH(QString, expected);

    QList<ProjectNode *> nodes;
    // "same/high.pro:110" is split into the project file and the priority 110.
    for (const QString &spec : projects) {
        TargetNode *node = project(spec.section(':', 0, 0));
        node->priority = spec.section(':', 1).toInt();
        nodes << node;
    }
    addToSession(nodes);
    buildTree({directory + "/new.cpp"});
    TargetNode *expectedNode = m_nodes.value(expected);
    if (expected == "<first in tree>") {
        // The expected node can't be named in the data row, so it is the first session project
        // that this row has added.
        for (ProjectNode *node : SessionManager::sessionNode()->projectNodes()) {
            if (nodes.contains(node)) {
                expectedNode = static_cast<TargetNode *>(node);
                break;
            }
        }
        QVERIFY(expectedNode);
    }
    QCOMPARE(child<Utils::TreeViewComboBox>("projectComboBox")->currentText(),
             expectedNode ? expectedNode->displayName() : expected);
    QCOMPARE(m_page->currentNode(), static_cast<FolderNode *>(expectedNode));
}

void tst_ProjectWizardPage::treeShape()
{
    // Supports nothing itself and is listed solely for the sake of leaf, hence the missing star in
    // the expected text.
    TargetNode *holder = project("outer/outer.pro", {});
    holder->setDisplayName("holder");
    TargetNode *leaf = project("outer/inner/inner.pro");
    leaf->setDisplayName("leaf");
    // Neither supports adding files nor has children that do, so it must not show up in the tree.
    TargetNode *empty = project("outer/src/empty.pro", {InheritedFromParent});
    holder->addProjectNodes({leaf, empty});
    addToSession({holder});

    buildTree({"plain/new.cpp"});
    QCOMPARE(treeText(), QString("<None>* holder+(leaf*)"));
    QCOMPARE(m_page->currentNode(), nullptr);
    auto combo = child<Utils::TreeViewComboBox>("projectComboBox");
    // Row 0 is "<None>", which makes row 1 the holder.
    QCOMPARE(combo->model()->index(1, 0).data(Qt::ToolTipRole).toString(), path("outer"));
}

void tst_ProjectWizardPage::nothingToChoose()
{
    addToSession({project("outer/outer.pro", {})});
    // The project's directory matches the file, yet it can't add files. That leaves one entry, and
    // the box is disabled as there is nothing to pick.
    buildTree({"outer/new.cpp"});
    QCOMPARE(treeText(), QString("<None>*"));
    QVERIFY(!child<Utils::TreeViewComboBox>("projectComboBox")->isEnabled());
}

void tst_ProjectWizardPage::implicitAdd()
{
    TargetNode *outer = project("outer/outer.pro");
    outer->deploys = true;
    outer->setDisplayName("deployer");
    outer->addProjectNodes({project("outer/inner/inner.pro")});
    addToSession({outer});

    buildTree({"outer/new.cpp"});
    // The first entry changes its text and stays the current one, so no node is returned. Both
    // projects can still be chosen by hand, but the message names deployer alone, since inner does
    // not deploy the directory.
    QCOMPARE(treeText(), QString("<Implicitly Add>* deployer*+(inner.pro*)"));
    QCOMPARE(m_page->currentNode(), nullptr);
    auto info = child<QLabel>("additionalInfo");
    QVERIFY(!info->isHidden());
    QCOMPARE(info->text(), QString("The files are implicitly added to the projects:\ndeployer\n"));
}

void tst_ProjectWizardPage::subProjectTargets_data()
{
    QTest::addColumn<QList<ProjectAction>>("actions");
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<bool>("chosen");

    const QList<ProjectAction> addSubProject{AddSubProject};
    QTest::newRow("takes sub-projects") << addSubProject << true << true;
    QTest::newRow("refuses this one") << addSubProject << false << false;
    QTest::newRow("takes only files") << QList<ProjectAction>{AddNewFile} << true << false;
    // Inheriting from the parent rules the project out even though AddSubProject is in its list
    // too.
    QTest::newRow("inherits") << QList<ProjectAction>{AddSubProject, InheritedFromParent}
                              << true << false;
}

void tst_ProjectWizardPage::subProjectTargets()
{
    QFETCH(QList<ProjectAction>, actions);
    QFETCH(bool, accepts);
    QFETCH(bool, chosen);

    TargetNode *outer = project("outer/outer.pro", actions);
    outer->accepts = accepts;
    addToSession({outer});

    const QString projectFile = path("outer/inner/inner.pro");
    // The page is told about two files, but the tree is built for the project file alone. The
    // check of askedFor makes sure that main.cpp is not part of the question put to the project.
    m_page->setFiles({projectFile, path("outer/inner/main.cpp")});
    m_page->buildProjectTree(nullptr, {projectFile}, Core::IWizardFactory::ProjectWizard,
                             AddSubProject);
    QCOMPARE(m_page->currentNode(), chosen ? static_cast<FolderNode *>(outer) : nullptr);
    if (chosen)
        QCOMPARE(outer->askedFor, QStringList(projectFile));
    QCOMPARE(child<QLabel>("projectLabel")->text(), QString("Add as a subproject to project:"));
}

void tst_ProjectWizardPage::versionControls_data()
{
    QTest::addColumn<QStringList>("versionControls");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("current");

    QTest::newRow("none: the row is hidden") << QStringList() << QStringList{"<None>"} << 0;
    QTest::newRow("managing and adding: chosen")
            << QStringList{"A:c", "Git:ma"} << QStringList{"<None>", "Git"} << 1;
    // The folder is already managed by Git, so A is not offered for creating a repository. Git
    // can't add files and is not offered either.
    QTest::newRow("managing but not adding") << QStringList{"A:c", "Git:mc"}
                                             << QStringList{"<None>"} << 0;
    // B can add files but can't create a repository, so it is left out. C stays before A, the
    // order of registration, and nothing is preselected.
    QTest::newRow("unmanaged: those that create, in order")
            << QStringList{"C:c", "B:a", "A:ac"} << QStringList{"<None>", "C", "A"} << 0;
}

void tst_ProjectWizardPage::versionControls()
{
    QFETCH(QStringList, versionControls);
    QFETCH(QStringList, choices);
    QFETCH(int, current);

    for (const QString &spec : versionControls)
        addVersionControl(spec);
    buildTree({"a.cpp", "b.cpp"});
    QCOMPARE(vcsChoices(), choices);
    QCOMPARE(child<QComboBox>("addToVersionControlComboBox")->currentIndex(), current);
    // The row depends on whether there are version controls at all, not on the choices. With "A:c"
    // and "Git:mc" the sole choice is "<None>", and the row is still visible.
    const bool shown = !versionControls.isEmpty();
    QCOMPARE(!child<QLabel>("addToVersionControlLabel")->isHidden(), shown);
    QCOMPARE(!child<QComboBox>("addToVersionControlComboBox")->isHidden(), shown);
    QCOMPARE(!child<QPushButton>("vcsManageButton")->isHidden(), shown);
}

void tst_ProjectWizardPage::previousChoiceKept()
{
    addVersionControl("A:c");
    addVersionControl("B:c");
    buildTree({"a.cpp"});
    auto combo = child<QComboBox>("addToVersionControlComboBox");
    QSignalSpy changed(m_page.get(), &ProjectWizardPage::versionControlChanged);
    // Index 0 is "<None>", 1 is A and 2 is B.
    combo->setCurrentIndex(2);
    QCOMPARE(changed.takeLast().value(0).toInt(), 2);

    // Makes the page fill the box again. B must still be selected afterwards, although the user
    // did nothing.
    emit m_vcsManager->configurationChanged(nullptr);
    QCOMPARE(combo->currentText(), QString("B"));

    // Taking B off the list moves its ownership here, so cleanup() won't delete it again. It stays
    // alive until the end of the test, after the page has refreshed its choices without it.
    std::unique_ptr<VersionControl> b(m_versionControls.takeLast());
    ExtensionSystem::PluginManager::removeObject(b.get());
    emit m_vcsManager->configurationChanged(nullptr);
    QCOMPARE(vcsChoices(), QStringList({"<None>", "A"}));
    QCOMPARE(combo->currentIndex(), 0);
}

void tst_ProjectWizardPage::applyVersionControl_data()
{
    QTest::addColumn<QString>("versionControl");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("calls");

    const QString a = path("a.cpp");
    const QString b = path("b.cpp");
    const QString c = path("c.cpp");
    // An empty list of calls also tells the test to leave "<None>" selected, so the version
    // control must stay untouched even though it could do everything.
    QTest::newRow("none chosen") << "A:mac" << QStringList{"c.cpp"} << true << QString()
                                 << QStringList();
    QTest::newRow("managed: every file added")
            << "A:ma" << QStringList{"a.cpp", "c.cpp"} << true << QString()
            << QStringList{"add " + a, "add " + c};
    // b.cpp is refused, and the missing "add" entry for a.cpp shows that the remaining files are
    // not tried.
    QTest::newRow("managed: the first failure stops")
            << "A:ma" << QStringList{"b.cpp", "a.cpp"} << false
            << QString("Failed to add \"%1\" to the version control system.").arg(b)
            << QStringList{"add " + b};
    QTest::newRow("unmanaged: created, then added")
            << "A:ac" << QStringList{"a.cpp"} << true << QString()
            << QStringList{"create " + m_dir.path(), "add " + a};
    QTest::newRow("unmanaged: created without adding")
            << "A:c" << QStringList{"a.cpp"} << true << QString()
            << QStringList{"create " + m_dir.path()};
    // The version control could add files, but without a repository no "add" may follow.
    QTest::newRow("creating fails")
            << "A:acf" << QStringList{"a.cpp"} << false
            << QString("A version control system repository could not be created in \"%1\".")
                       .arg(m_dir.path())
            << QStringList{"create " + m_dir.path()};
}

void tst_ProjectWizardPage::applyVersionControl()
{
    QFETCH(QString, versionControl);
    QFETCH(QStringList, files);
    QFETCH(bool, result);
    QFETCH(QString, error);
    QFETCH(QStringList, calls);

    addVersionControl(versionControl);
    // The common directory of these two files is the test folder itself, the one the rows expect a
    // repository to be created in.
    buildTree({"a.cpp", "other/x.cpp"});
    auto combo = child<QComboBox>("addToVersionControlComboBox");
    QCOMPARE(combo->count(), 2);
    combo->setCurrentIndex(calls.isEmpty() ? 0 : 1);

    QList<Core::GeneratedFile> generated;
    for (const QString &file : files)
        generated.append(Core::GeneratedFile(path(file)));
    QString message;
    QCOMPARE(m_page->applyVersionControl(generated, &message), result);
    QCOMPARE(message, error);
    QCOMPARE(m_versionControls.first()->calls, calls);
}

QTEST_MAIN(tst_ProjectWizardPage)

#include "tst_projectwizardpage.moc"
