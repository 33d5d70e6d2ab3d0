/*
 * Builds a small Tarn project on disk, opens it in a session and checks the tree of nodes that
 * each parse leaves behind. The private slots run under Qt Test, which calls init and cleanup
 * around each data row, so one row's edits to the fixture don't reach the next. Most tests get
 * their project from openFixture, which hands ownership to the session, and take it out again with
 * removeProject while their local environment still exists. The later tests edit a file or the
 * configuration, parse again and compare node pointers as well as content, since a parse is meant
 * to update nodes in place. The parse must have finished before the tree is read.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnprojectnodes.h>
#include <tarnprojectmanager/tarnprojectmanagerconstants.h>
#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>

#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <resourceeditor/resourcetoplevelnode.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::readFile;
using TarnProjectTest::writeFile;

// The files the product's resource nodes list, sorted.
static QStringList resourceEntries(FolderNode *product)
{
    // Looks just at resource nodes directly below the product and at files directly below their
    // prefixes. A product without such nodes gives an empty list, which hostileResourceFile counts
    // on.
    QStringList names;
    for (FolderNode *folder : product->subFolderNodes()) {
        if (dynamic_cast<ResourceEditor::ResourceTopLevelNode *>(folder)) {
            for (FolderNode *prefix : folder->subFolderNodes()) {
                for (FileNode *file : prefix->fileNodes())
                    names << file->displayName();
            }
        }
    }
    // Sorted so that the comparisons don't depend on the order of the entries in the .qrc file.
    names.sort();
    return names;
}

class tst_TarnProjectNodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileType_data();
    void fileType();
    void displayNameFromPath_data();
    void displayNameFromPath();
    void tree_data();
    void tree();
    void resourceChange();
    void hostileResourceFile_data();
    void hostileResourceFile();
    void announcements();
    void renames();
    void addedThenReverted();

private:
    // Opens the fixture as a project of the session and parses it, beside
    // the GUI thread if asked.
    TarnProject *openFixture(TarnProjectTest::TarnEnvironment &env, bool beside = false);
    // Valid between init and cleanup only, as it reads m_dir. The folder name matters too: the
    // tree test expects the root node to be called "app".
    QString root() const { return m_dir->filePath("app"); }

    // These three are null outside a test. A test that never calls openFixture, such as
    // displayNameFromPath, leaves the session and the tree null throughout.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<ProjectTree> m_tree;
};

void tst_TarnProjectNodes::initTestCase()
{
    // Keeps Qt's standard paths away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // These tests read the tree right after asking for a parse; under the
    // thread sanitizer on a loaded machine the usual inline wait is too short.
    TarnProject::setInlineParseBudget(60000);
}

void tst_TarnProjectNodes::init()
{
    // A new folder for each row, because several tests overwrite TARN or res.qrc.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString app = root();
    // The line breaks count: product nodes show the line of their declaration, so app on the
    // second line gives "TARN:2" and lib on the sixth gives "TARN:6". The sources cover the cases
    // of the tree: beside the Tarn file, one folder down, several folders down with nothing
    // between, and outside the project through "../q". Both products list src/a.cpp, so each needs
    // nodes of its own for it.
    QVERIFY(writeFile(app + "/TARN",
                      "submod net\n"
                      "let app! : Executable {\n"
                      "  .sources += [ ./main.cpp ./src/a.cpp ./res.qrc ./form.ui\n"
                      "                ./a/b/c/f.cpp ../q/common/x.cpp ]\n"
                      "}\n"
                      "let lib* : Library { .sources += ./src/a.cpp }\n"));
    QVERIFY(writeFile(app + "/net/TARN", "let n* : Library { .sources += ./n.cpp }\n"));
    // images/gear.png is never written to disk. The tree lists it all the same, so the entries
    // come from the text of this file.
    QVERIFY(writeFile(app + "/res.qrc", "<RCC><qresource prefix=\"/\">\n"
                                        "  <file>images/gear.png</file>\n"
                                        "  <file>main.cpp</file>\n"
                                        "</qresource></RCC>\n"));
    // No product names src/a.h, yet the tree expects it next to a.cpp under both app and lib.
    for (const char *file : {"app/main.cpp", "app/src/a.cpp", "app/src/a.h", "app/form.ui",
                             "app/a/b/c/f.cpp", "q/common/x.cpp", "app/net/n.cpp"}) {
        QVERIFY(writeFile(m_dir->filePath(file), "\n"));
    }
}

void tst_TarnProjectNodes::cleanup()
{
    // Torn down in the reverse of the order in which openFixture creates them, with the fixture's
    // folder last.
    m_tree.reset();
    m_session.reset();
    m_dir.reset();
}

// Returns null if the project can't be opened or its parse doesn't succeed, so callers check the
// pointer before they use it. The session and the tree must exist before the project is added.
TarnProject *tst_TarnProjectNodes::openFixture(TarnProjectTest::TarnEnvironment &env, bool beside)
{
    m_session = std::make_unique<SessionManager>();
    m_tree = std::make_unique<ProjectTree>();
    TarnProject *project = env.open(root() + "/TARN");
    if (!project)
        return nullptr;
    // The session owns the project from here on; the raw pointer stays usable until removeProject.
    SessionManager::addProject(env.project.release());
    if (!beside)
        return project->parseActiveBuildConfiguration() ? project : nullptr;
    // With no budget the parse can't finish inside the call, so parseActiveBuildConfiguration has
    // to return false and the result arrives by signal. A call that returns true counts as a
    // failure here, as the other thread would then not have been tested.
    const int budget = TarnProject::setInlineParseBudget(0);
    // Set up before the parse starts, so that the signal can't be missed.
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    const bool parsed = !project->parseActiveBuildConfiguration() && done.wait(20000)
                        && done.first().first().toBool();
    // The budget is static and outlives this project. Without putting back the old value, here the
    // one from initTestCase, later tests would read their trees too early.
    TarnProject::setInlineParseBudget(budget);
    return parsed ? project : nullptr;
}

void tst_TarnProjectNodes::fileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::newRow("c++") << "/p/a.cpp" << int(SourceType);
    QTest::newRow("c") << "/p/a.c" << int(SourceType);
    QTest::newRow("objective-c++") << "/p/a.mm" << int(SourceType);
    QTest::newRow("header") << "/p/a.h" << int(HeaderType);
    // The suffix has to match whatever its case.
    QTest::newRow("upper-case-header") << "/p/A.HPP" << int(HeaderType);
    QTest::newRow("resource") << "/p/res.qrc" << int(ResourceType);
    QTest::newRow("form") << "/p/form.ui" << int(FormType);
    QTest::newRow("other") << "/p/notes.txt" << int(UnknownFileType);
    QTest::newRow("no-suffix") << "/p/TARN" << int(UnknownFileType);
    // The dot belongs to the folder, so the file itself has no suffix. Searching the whole path
    // for the last dot would find "d/TARN".
    QTest::newRow("dot-in-folder") << "/p.d/TARN" << int(UnknownFileType);
}

void tst_TarnProjectNodes::fileType()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    // An empty list gives a default product here, which the next check catches.
    const tarn::Product product = project->tarnProject().getProducts(0, false).value(0);
    QVERIFY(product.isValid());
    QCOMPARE(int(TarnNodes::fileType(product, path)), type);
    // Without a valid product even "/p/a.cpp" is of unknown type, so the row's expected type
    // doesn't matter here.
    QCOMPARE(int(TarnNodes::fileType(tarn::Product(), path)), int(UnknownFileType));
    SessionManager::removeProject(project);
}

void tst_TarnProjectNodes::displayNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::newRow("below") << "/p/src" << "/p" << "src";
    QTest::newRow("base-with-slash") << "/p/a/b/c" << "/p/" << "a/b/c";
    // A path that isn't below the base shows its last part first and then where it lies:
    // "/q/common" becomes "common in /q".
    QTest::newRow("outside") << "/q/common" << "/p" << "common in /q";
    // "/pp/src" starts with the characters of "/p" but isn't below it. A plain prefix comparison
    // would take it for a child.
    QTest::newRow("sibling-prefix") << "/pp/src" << "/p" << "src in /pp";
}

void tst_TarnProjectNodes::displayNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, name);
    QCOMPARE(TarnNodes::displayNameFromPath(path, base), name);
}

// One line per node, children sorted by their text: display name, then the
// kind and whether it is enabled.
static void dump(FolderNode *folder, int depth, QStringList &lines)
{
    // Files come first and folders after them, each group sorted by name, so the text is the same
    // whatever order the nodes are kept in.
    QStringList children;
    const QString indent(2 * (depth + 1), ' ');
    for (FileNode *file : folder->fileNodes()) {
        children << indent + file->displayName() + " file" + QString::number(file->fileType())
                        + (file->isEnabled() ? "" : " off");
    }
    // The map keeps one node for each name, so sibling folders in the fixture need different
    // display names to all show up.
    QMap<QString, FolderNode *> folders;
    for (FolderNode *sub : folder->subFolderNodes())
        folders.insert(sub->displayName(), sub);
    children.sort();
    lines += children;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        FolderNode *sub = it.value();
        // The first match wins, so a product is reported as such before its node type is looked
        // at. What is left as a project node is a module.
        const QString kind = dynamic_cast<TarnProductNode *>(sub) ? " product"
                             : dynamic_cast<ResourceEditor::ResourceTopLevelNode *>(sub)
                                 ? " resource"
                             : sub->nodeType() == ProjectNodeType ? " module" : " folder";
        lines << indent + it.key() + kind + (sub->isEnabled() ? "" : " off");
        dump(sub, depth + 1, lines);
    }
}

void tst_TarnProjectNodes::tree_data()
{
    QTest::addColumn<bool>("beside");
    QTest::newRow("parsed-here") << false;
    // The nodes are then built on the parse's thread.
    QTest::newRow("parsed-beside") << true;
}

void tst_TarnProjectNodes::tree()
{
    QFETCH(bool, beside);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env, beside);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    QCOMPARE(rootNode->project(), project);
    QStringList lines{rootNode->displayName()};
    dump(rootNode, 0, lines);
    const QString q = m_dir->filePath("q");
    // The digit after "file" is the value of the node's file type: 1 for a header, 2 for a source,
    // 3 for a form, and 6 for the Tarn file entries. The folders a and a/b hold no files of their
    // own and are folded into "a/b/c". The app product is declared with "!" and is on; lib and n
    // are declared with "*" and are off, along with everything below them.
    const QStringList expected = {
        "app",
        "  TARN file6",
        "  app product",
        "    TARN:2 file6",
        "    form.ui file3",
        "    main.cpp file2",
        "    a/b/c folder",
        "      f.cpp file2",
        QString("    common in %1 folder").arg(q),
        "      x.cpp file2",
        "    res.qrc resource",
        "      / folder",
        "        images/gear.png file0",
        "        main.cpp file0",
        "    src folder",
        "      a.cpp file2",
        "      a.h file1",
        "  lib product off",
        "    TARN:6 file6 off",
        "    src folder off",
        "      a.cpp file2 off",
        "      a.h file1 off",
        "  net module",
        "    TARN file6",
        "    n product off",
        "      TARN:1 file6 off",
        "      n.cpp file2 off",
    };
    // QCOMPARE names just the first line that differs; the whole tree makes a failure readable.
    if (lines != expected)
        qInfo().noquote() << lines.join('\n');
    QCOMPARE(lines, expected);

    // Paths stay absolute through the folders.
    TarnProductNode *app = rootNode->findProductNode("app");
    QVERIFY(app);
    QCOMPARE(app->path().toString(), root() + "/TARN");
    QVERIFY(rootNode->findProjectNode("net"));
    // The root and a product are both called "app", but a search for a module must return neither.
    QVERIFY(!rootNode->findProjectNode("app"));
    QVERIFY(rootNode->supportedActions(rootNode).isEmpty());
    for (FolderNode *folder : app->subFolderNodes()) {
        // The resource node is among these subfolders and is passed over; the check is for plain
        // folders.
        if (dynamic_cast<TarnFolderNode *>(folder))
            QVERIFY(folder->supportedActions(folder).isEmpty());
    }
    SessionManager::removeProject(project);
}

// A resource node follows its file on the next parse, though the product
// declaration is as it was.
void tst_TarnProjectNodes::resourceChange()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *app = rootNode->findProductNode("app");
    QVERIFY(app);
    // Holds the pointer to the product node, so it may be called after a parse only if that node
    // was kept. That is why the pointers are compared before the second use.
    const auto listed = [app] { return resourceEntries(app); };
    QCOMPARE(listed(), QStringList({"images/gear.png", "main.cpp"}));
    QVERIFY(writeFile(root() + "/res.qrc", "<RCC><qresource prefix=\"/\">\n"
                                           "  <file>form.ui</file>\n"
                                           "</qresource></RCC>\n"));
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(rootNode->findProductNode("app"), app);
    QCOMPARE(listed(), QStringList({"form.ui"}));
    SessionManager::removeProject(project);
}

void tst_TarnProjectNodes::hostileResourceFile_data()
{
    TestLib::addHostileFileRows();
}

// The parse that follows a resource file's change is not kept waiting by it,
// nor does it read one too large.
void tst_TarnProjectNodes::hostileResourceFile()
{
    QFETCH(TestLib::HostileFile, kind);

    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    QVERIFY(rootNode->findProductNode("app"));
    // Clears the path, so that the maker can put its own kind of file there.
    QVERIFY(QFile::remove(root() + "/res.qrc"));
    // One byte over the limit is the smallest size that must be refused.
    TestLib::HostileFileMaker maker(kind, root() + "/res.qrc",
                                    TarnProjectManager::Constants::MAX_PROJECT_FILE_SIZE + 1);
    QVERIFY(maker.ok());
    QVERIFY(project->parseActiveBuildConfiguration());
    // Looked up afresh after the parse. The product must still be there, just without resource
    // entries.
    TarnProductNode *app = rootNode->findProductNode("app");
    QVERIFY(app);
    QCOMPARE(resourceEntries(app), QStringList());
    SessionManager::removeProject(project);
}

// An unchanged reparse announces nothing; a product whose active state
// flips announces itself and everything kept below it.
void tst_TarnProjectNodes::announcements()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *app = rootNode->findProductNode("app");
    TarnProductNode *lib = rootNode->findProductNode("lib");
    QVERIFY(app && lib);
    const bool libWasActive = lib->isEnabled();
    // Collects nodes in the order they are announced, with repeats, which the set further down
    // then rules out.
    QList<Node *> updated;
    connect(ProjectTree::instance(), &ProjectTree::nodeUpdated, this,
            [&updated](Node *node) { updated << node; });
    QSignalSpy added(ProjectTree::instance(), &ProjectTree::filesAdded);
    QSignalSpy removed(ProjectTree::instance(), &ProjectTree::foldersRemoved);
    QVERIFY(project->parseActiveBuildConfiguration());
    // Nothing has changed between the two parses, so an announcement here would be a needless
    // update of the views.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(added.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(rootNode->findProductNode("app"), app);

    auto bc = qobject_cast<TarnBuildConfiguration *>(
        project->activeTarget()->activeBuildConfiguration());
    QVERIFY(bc);
    // This is a copy, so the change has no effect until it is handed back to the step.
    QVariantMap config = bc->tarnConfiguration();
    // Picks the product that was off. In the fixture lib starts off, so "lib" becomes the target:
    // lib turns on and app turns off.
    config.insert("tarn.targets", libWasActive ? "app" : "lib");
    bc->tarnStep()->setTarnConfiguration(config);
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(lib->isEnabled(), !libWasActive);
    QCOMPARE(lib->subFolderNodes().value(0)->isEnabled(), !libWasActive);
    // Both products flipped: each with what is kept below it, its own Tarn
    // file entry aside.
    const QSet<Node *> announced(updated.begin(), updated.end());
    // A set drops repeats, so equal sizes mean that no node was announced twice.
    QCOMPARE(announced.size(), updated.size());
    FolderNode *src = lib->subFolderNodes().value(0);
    QVERIFY(src);
    QCOMPARE(announced.contains(lib), true);
    QCOMPARE(announced.contains(src), true);
    QCOMPARE(announced.contains(src->fileNodes().value(0)), true);
    QCOMPARE(announced.contains(app), true);
    // The only file directly below lib is its "TARN:6" entry; a.cpp and a.h sit under src.
    QCOMPARE(announced.contains(lib->fileNodes().value(0)), false);
    // lib accounts for 4: itself, src, a.cpp and a.h. The other 11 are app's: itself, form.ui,
    // main.cpp, three folders with their four files, and res.qrc, with the three nodes inside the
    // resource not counted.
    QCOMPARE(updated.size(), 15);
    SessionManager::removeProject(project);
}

// A module renamed in its Tarn file gets a new node; a product keeps its
// node while its designator stays.
void tst_TarnProjectNodes::renames()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProjectNode *net = rootNode->findProjectNode("net");
    QVERIFY(net);
    // The module's folder stays ./net and only its name changes, so a node matched by folder alone
    // would wrongly survive. The declaration of lib is gone as well, and its node has to go with
    // it.
    QVERIFY(writeFile(root() + "/TARN", "submod net2 = ./net\n"
                                        "let app! : Executable { .sources += ./main.cpp }\n"));
    QVERIFY(project->parseActiveBuildConfiguration());
    QVERIFY(!rootNode->findProjectNode("net"));
    QVERIFY(rootNode->findProjectNode("net2"));
    QVERIFY(!rootNode->findProductNode("lib"));
    QVERIFY(rootNode->findProductNode("app"));
    SessionManager::removeProject(project);
}

// Files added through the tree show before the next parse; a parse that no
// longer lists them takes them away again, though the product then reads as
// it did before the addition.
void tst_TarnProjectNodes::addedThenReverted()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = openFixture(env);
    QVERIFY(project);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *app = rootNode->findProductNode("app");
    QVERIFY(app);
    const QString added = root() + "/added.cpp";
    QVERIFY(writeFile(added, "\n"));
    // Searches only the files directly below the product, which is where added.cpp belongs, as it
    // lies beside the Tarn file like main.cpp.
    const auto listed = [app, &added] {
        for (FileNode *file : app->fileNodes()) {
            if (file->path().toString() == added)
                return true;
        }
        return false;
    };
    // Read before addFiles, so that the exact bytes can be written back later.
    const QByteArray before = readFile(root() + "/TARN");
    QVERIFY(app->addFiles({added}));
    // No parse is asked for in between: the node has to be there as soon as addFiles returns.
    QVERIFY(listed());
    QVERIFY(writeFile(root() + "/TARN", before));
    QVERIFY(project->parseActiveBuildConfiguration());
    QCOMPARE(rootNode->findProductNode("app"), app);
    // added.cpp still exists on disk, so it goes from the tree because the product doesn't list
    // it, not because the file is missing.
    QVERIFY(!listed());
    SessionManager::removeProject(project);
}

// Supplies the application object and with it the event loop that waiting for a parse on another
// thread needs.
QTEST_MAIN(tst_TarnProjectNodes)

#include "tst_tarnprojectnodes.moc"
