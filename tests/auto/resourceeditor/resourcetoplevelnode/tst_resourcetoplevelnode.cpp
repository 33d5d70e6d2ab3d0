/*
 * Checks the project tree node of a .qrc file against real files in a temporary directory. For
 * each test row init() makes a new fake project; addNode() then writes the collection, hangs a
 * node for it below the project's root and calls update(). Results are read in two ways: dump()
 * renders the nodes in memory, while listed() parses the file on disk again. The two differ right
 * after an edit, because the node writes the file at once but its tree waits for the document
 * manager, which initTestCase() sets up together with an active window.
 */
#include <resourceeditor/resourcefilenode.h>
#include <resourceeditor/resourcefoldernode.h>
#include <resourceeditor/resourcetoplevelnode.h>
#include <resourceeditor/qrceditor/resourcefile.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projectnode.h>

#include <testlib/fakeproject.h>
#include <testlib/unwritablefile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using ResourceEditor::ResourceTopLevelNode;
using ResourceEditor::Internal::ResourceFile;
using ResourceEditor::Internal::ResourceFileNode;
using ResourceEditor::Internal::ResourceFolderNode;

namespace {

// An empty array counts as success and leaves a file of zero bytes, as write() then returns 0,
// which equals the size.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closing first flushes the data, so no late write can stamp the file anew after its time is
    // set. ReadWrite reopens it without truncating.
    file.close();
    // Coarse file times: a later write must not carry the same stamp.
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                               QFileDevice::FileModificationTime);
}

// Takes the list by value, so the sort reorders a copy and leaves the node's own list as it was.
template<typename T>
QList<T *> sortedByName(QList<T *> nodes)
{
    std::sort(nodes.begin(), nodes.end(),
              [](T *a, T *b) { return a->displayName() < b->displayName(); });
    return nodes;
}

// "prefix" lines, then "  file resourcePath" lines below each.
QStringList dump(ResourceTopLevelNode *node)
{
    QStringList lines;
    // Sorting makes the output independent of the order in which nodes were added: "../y.png"
    // comes before "img/x.png" because '.' sorts before 'i', whatever the file says.
    for (FolderNode *folder : sortedByName(node->subFolderNodes())) {
        lines << folder->displayName();
        for (FileNode *file : sortedByName(folder->fileNodes())) {
            // The cast is unchecked and relies on the files below a prefix being resource file
            // nodes, the type that offers qrcPath().
            lines << "  " + file->displayName() + ' '
                             + static_cast<ResourceFileNode *>(file)->qrcPath();
        }
    }
    return lines;
}

// Renders the collection on disk in its own order, through a ResourceFile that knows nothing of
// the nodes. A language follows the prefix after a space, so what the tree calls "/x (de)" reads
// "/x de" here, and files are cut down to their names without directories.
QStringList listed(const QString &path)
{
    ResourceFile file(path);
    // A failed load becomes a single line with the error text, so that a comparison shows the
    // reason and not just an empty list.
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return {"<" + file.errorMessage() + ">"};
    QStringList lines;
    for (int i = 0; i < file.prefixCount(); ++i) {
        lines << file.prefix(i) + (file.lang(i).isEmpty() ? "" : " " + file.lang(i));
        for (int j = 0; j < file.fileCount(i); ++j)
            lines << "  " + QFileInfo(file.file(i, j)).fileName();
    }
    return lines;
}

} // namespace

// Members are destroyed in reverse order of declaration. The project therefore goes before the
// managers, and the temporary directory goes last, after everything that refers to files in it.
class tst_ResourceTopLevelNode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tree_data();
    void tree();
    void keptNodes();
    void actions();
    void addTargetInfo_data();
    void addTargetInfo();
    void edits_data();
    void edits();
    void failedEdits();
    void watcher();

private:
    // Returns null if the file cannot be written, so callers wrap it in QVERIFY.
    ResourceTopLevelNode *addNode(const QByteArray &contents);
    FolderNode *prefixNode(const QString &displayName) const;

    QTemporaryDir m_dir;
    QString m_path;
    QWidget m_window;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::DocumentManager> m_documentManager;
    std::unique_ptr<Core::EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeProject> m_project;
    // Plain pointer to a node that hangs in the project's tree; this class never deletes it, and
    // cleanup() clears it once the project is gone.
    ResourceTopLevelNode *m_node = nullptr;
};

void tst_ResourceTopLevelNode::initTestCase()
{
    // Test mode redirects the standard paths. It has to be on before the managers are built, or
    // they could pick up the user's own locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // The settings live in an ini file inside the temporary directory and so stay apart from the
    // user's.
    ExtensionSystem::PluginManager::setSettings(
            new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new Core::DocumentManager(nullptr));
    m_editorManager.reset(new Core::EditorManager(nullptr));
    // The document manager looks at changed files only while a window is active.
    m_window.show();
    m_window.activateWindow();
    // Without an active window watcher() would run into its timeout of 20 seconds; waiting here
    // makes the run fail early and at the cause.
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

// Runs before each data row, not just once per test function. The project is new each time, while
// m_dir and the files in it last for the whole run.
void tst_ResourceTopLevelNode::init()
{
    QDir(m_dir.path()).mkpath("p/img");
    m_path = m_dir.filePath("p/r.qrc");
    m_project.reset(new TestLib::FakeProject("p", {}, m_dir.filePath("p/p.pro")));
    m_project->ownsTree = true;
}

void tst_ResourceTopLevelNode::cleanup()
{
    m_project.reset();
    m_node = nullptr;
}

// Passing QByteArray() and QByteArray("") differ: the first is null and skips the write, the
// second is empty but not null and is written as a file of zero bytes.
ResourceTopLevelNode *tst_ResourceTopLevelNode::addNode(const QByteArray &contents)
{
    if (!contents.isNull() && !writeFile(m_path, contents))
        return nullptr;
    ProjectNode *root = m_project->rootProjectNode();
    m_node = new ResourceTopLevelNode(Utils::FileName::fromString(m_path), root);
    root->addFolderNodes({m_node});
    // The node joins the tree without contents being read by this function; update() is what
    // brings in the prefixes and files. Tests that rewrite the file themselves call it again for
    // the same reason.
    m_node->update();
    return m_node;
}

// Looks up by display name, which includes the language, so "/" and "/ (de)" are different nodes.
// Needs a node from addNode() first, and returns null for a name that is not there.
FolderNode *tst_ResourceTopLevelNode::prefixNode(const QString &displayName) const
{
    for (FolderNode *folder : m_node->subFolderNodes()) {
        if (folder->displayName() == displayName)
            return folder;
    }
    return nullptr;
}

void tst_ResourceTopLevelNode::tree_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("expected");
    // A qresource without a prefix and one with "/" are the same prefix and end up as one node,
    // and the second a.png adds nothing.
    QTest::newRow("repeated-prefix-and-file")
        << QByteArray("<RCC><qresource><file>a.png</file><file>a.png</file></qresource>"
                      "<qresource prefix=\"/\"><file>img/b.png</file></qresource></RCC>")
        << QStringList{"/", "  a.png /a.png", "  img/b.png /img/b.png"};
    // Three rules of the resource path: the doubled slash in "sub//b.png" collapses to give
    // /sub/b.png, "images" gains its leading slash, and "../y.png" is resolved against the prefix,
    // so /images/../y.png becomes /y.png. The display name remains the path from the file, not the
    // alias.
    QTest::newRow("aliases")
        << QByteArray("<RCC><qresource><file alias=\"sub//b.png\">b.png</file></qresource>"
                      "<qresource prefix=\"images\"><file alias=\"a.png\">img/x.png</file>"
                      "<file>../y.png</file></qresource></RCC>")
        << QStringList{"/", "  b.png /sub/b.png", "/images", "  ../y.png /y.png",
                       "  img/x.png /images/a.png"};
    // Prefixes match on path and language together, so the same path in German and without a
    // language gives two nodes, each with its own a.png.
    QTest::newRow("languages")
        << QByteArray("<RCC><qresource lang=\"de\"><file>a.png</file></qresource>"
                      "<qresource><file>a.png</file></qresource></RCC>")
        << QStringList{"/", "  a.png /a.png", "/ (de)", "  a.png /a.png"};
    QTest::newRow("other-elements-skipped")
        << QByteArray("<RCC><other><file>no.png</file></other>"
                      "<qresource><note/><file>yes.png</file></qresource></RCC>")
        << QStringList{"/", "  yes.png /yes.png"};
    // The entry for a.png is complete before the text breaks off, yet the tree stays empty: a
    // collection that fails to parse contributes nothing.
    QTest::newRow("broken") << QByteArray("<RCC><qresource><file>a.png</file><file>b.png</fil")
                            << QStringList();
    QTest::newRow("not-a-collection") << QByteArray("<html><file>a.png</file></html>")
                                      << QStringList();
    QTest::newRow("empty") << QByteArray("") << QStringList();
    QTest::newRow("missing") << QByteArray() << QStringList();
}

// Also checks, on each tree, the properties that do not depend on the row. Rows that expect no
// nodes skip the loop and test just the top node.
void tst_ResourceTopLevelNode::tree()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, expected);
    QVERIFY(addNode(contents));
    QCOMPARE(dump(m_node), expected);
    // The project node's path is its project file, which holds nothing.
    QCOMPARE(m_node->displayName(), QDir::toNativeSeparators(m_path));
    QVERIFY(m_node->showInSimpleTree());
    for (FolderNode *folder : m_node->subFolderNodes()) {
        QVERIFY(!folder->showInSimpleTree());
        // The folder's path is made up from the .qrc path and the prefix, so it names no real
        // directory on disk.
        QCOMPARE(folder->path().toString(),
                 m_path + '/' + static_cast<ResourceFolderNode *>(folder)->prefix());
        for (FileNode *file : folder->fileNodes())
            QVERIFY(QDir::isAbsolutePath(file->path().toString()));
    }
}

// Kept nodes stay, so that views keep selection and expansion; a kept file
// does not learn its new alias.
void tst_ResourceTopLevelNode::keptNodes()
{
    QVERIFY(addNode("<RCC><qresource><file>a.png</file><file>b.png</file></qresource>"
                    "<qresource prefix=\"/x\"><file>c.png</file></qresource></RCC>"));
    FolderNode *root = prefixNode("/");
    QVERIFY(root);
    // Sorted, the files are a.png and b.png, so index 1 is b.png. value() gives null for a short
    // list where operator[] would assert.
    FileNode *b = sortedByName(root->fileNodes()).value(1);

    QVERIFY(writeFile(m_path, "<RCC><qresource><file alias=\"z\">b.png</file>"
                              "<file>d.png</file></qresource></RCC>"));
    m_node->update();
    // The rewrite drops a.png and /x, adds d.png and gives b.png the alias "z". The line for b.png
    // still reads /b.png because its node was kept; a node made anew would read /z.
    QCOMPARE(dump(m_node), QStringList({"/", "  b.png /b.png", "  d.png /d.png"}));
    // Compares pointers: an equal node created afresh would pass the dump above but fail here.
    QCOMPARE(prefixNode("/"), root);
    QVERIFY(root->fileNodes().contains(b));

    // With a plain folder as parent the name is relative to that folder's path, hence "p/r.qrc"
    // and not the full path. The folder is declared first so that it outlives the node that points
    // to it.
    FolderNode folder(Utils::FileName::fromString(m_dir.path()));
    const ResourceTopLevelNode below(Utils::FileName::fromString(m_path), &folder);
    QCOMPARE(below.displayName(), QDir::toNativeSeparators("p/r.qrc"));
}

// The lists are compared in order, so a reordering in supportedActions() fails here even if the
// same actions are offered.
void tst_ResourceTopLevelNode::actions()
{
    QVERIFY(addNode("<RCC><qresource><file>a.png</file></qresource>"
                    "<qresource lang=\"de\"><file>a.png</file></qresource></RCC>"));
    const QList<ProjectAction> own = {AddNewFile, AddExistingFile, AddExistingDirectory,
                                      RemoveFile, Rename, HidePathActions};
    // The top node offers no RemoveFile, unlike the prefixes and files below it.
    QCOMPARE(m_node->supportedActions(m_node),
             QList<ProjectAction>({AddNewFile, AddExistingFile, AddExistingDirectory,
                                   HidePathActions, Rename}));
    FolderNode *root = prefixNode("/");
    FolderNode *german = prefixNode("/ (de)");
    QVERIFY(root && german);
    QVERIFY(m_node->supportedActions(root).isEmpty());
    // InheritedFromParent shows up on the "/" prefix without a language and on its file, but not
    // on the German prefix or its file.
    QCOMPARE(root->supportedActions(root), own + QList<ProjectAction>{InheritedFromParent});
    QCOMPARE(german->supportedActions(m_node), own);
    FileNode *file = german->fileNodes().value(0);
    QVERIFY(file);
    QCOMPARE(file->supportedActions(file),
             QList<ProjectAction>({AddNewFile, AddExistingFile, AddExistingDirectory, RemoveFile,
                                   Rename}));
    QCOMPARE(root->fileNodes().value(0)->supportedActions(file),
             QList<ProjectAction>({AddNewFile, AddExistingFile, AddExistingDirectory, RemoveFile,
                                   Rename, InheritedFromParent}));
}

void tst_ResourceTopLevelNode::addTargetInfo_data()
{
    QTest::addColumn<QString>("node");     // top, "/" or "/x"
    QTest::addColumn<QString>("context");  // top, "/", "/x", project or other
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("priority");
    // The top node adds to "/", so "/" as context scores 120 just like the node itself, while /x
    // scores 110 like a foreign folder. The project as context scores highest, at 150.
    QTest::newRow("top-self") << "top" << "top" << "a.png" << "r.qrc Prefix: /" << 120;
    QTest::newRow("top-project") << "top" << "project" << "a.png" << "r.qrc Prefix: /" << 150;
    QTest::newRow("top-other") << "top" << "other" << "a.png" << "r.qrc Prefix: /" << 110;
    QTest::newRow("top-root-prefix") << "top" << "/" << "a.png" << "r.qrc Prefix: /" << 120;
    QTest::newRow("top-other-prefix") << "top" << "/x" << "a.png" << "r.qrc Prefix: /" << 110;
    QTest::newRow("prefix-self") << "/x" << "/x" << "a.png" << "r.qrc Prefix: /x" << 120;
    QTest::newRow("prefix-other") << "/x" << "top" << "a.png" << "r.qrc Prefix: /x" << 105;
    // Files that are not images, and an empty list, give -1. The text is filled in all the same
    // and is still compared.
    QTest::newRow("top-no-image") << "top" << "top" << "a.cpp" << "r.qrc Prefix: /" << -1;
    QTest::newRow("prefix-no-image") << "/" << "/" << "a.txt" << "r.qrc Prefix: /" << -1;
    QTest::newRow("prefix-no-files") << "/" << "/" << "" << "r.qrc Prefix: /" << -1;
}

void tst_ResourceTopLevelNode::addTargetInfo()
{
    QFETCH(QString, node);
    QFETCH(QString, context);
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, priority);
    QVERIFY(addNode("<RCC><qresource><file>a.png</file></qresource>"
                    "<qresource prefix=\"/x\"><file>a.png</file></qresource></RCC>"));
    ProjectNode *project = m_project->rootProjectNode();
    FolderNode other(Utils::FileName::fromString(m_dir.path()));
    // Turns the names used in the rows into nodes. Whatever is not one of the three fixed words is
    // taken as a prefix, and an unknown prefix comes back as null and stops the test below.
    const auto pick = [&](const QString &name) -> FolderNode * {
        if (name == "top")
            return m_node;
        if (name == "project")
            return project;
        if (name == "other")
            return &other;
        return prefixNode(name);
    };
    FolderNode *asked = pick(node);
    QVERIFY(asked && pick(context));
    // An empty name has to become an empty list; joined to the directory it would be a list
    // holding the path "p/".
    const QStringList files = file.isEmpty() ? QStringList()
                                             : QStringList(m_dir.filePath("p/" + file));
    const FolderNode::FilePlacement placement = asked->addTargetInfo(files, pick(context));
    QCOMPARE(placement.displayName, text);
    QCOMPARE(placement.priority, priority);
}

// Each edit writes the file at once and leaves the tree to the watcher.
void tst_ResourceTopLevelNode::edits_data()
{
    // A row's edit is a verb, a target and its arguments, separated by single spaces, with "-" for
    // no language. All rows start from a.png and b.png in "/" and a.png in /x with language de.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("notDone");
    QTest::addColumn<QStringList>("expected");
    // Partial success still returns true: a.png is already in "/" and is reported as not done,
    // while c.png is added.
    QTest::newRow("add-to-top") << "add top a.png c.png" << true << QStringList{"a.png"}
                                << QStringList{"/", "  a.png", "  b.png", "  c.png", "/x de",
                                               "  a.png"};
    QTest::newRow("add-to-prefix") << "add /x c.png" << true << QStringList()
                                   << QStringList{"/", "  a.png", "  b.png", "/x de", "  a.png",
                                                  "  c.png"};
    QTest::newRow("remove") << "remove / b.png c.png" << true << QStringList{"c.png"}
                            << QStringList{"/", "  a.png", "/x de", "  a.png"};
    QTest::newRow("rename") << "rename / b.png d.png" << true << QStringList()
                            << QStringList{"/", "  a.png", "  d.png", "/x de", "  a.png"};
    QTest::newRow("rename-unlisted") << "rename / c.png d.png" << false << QStringList()
                                     << QStringList{"/", "  a.png", "  b.png", "/x de",
                                                    "  a.png"};
    // The new prefix is normalized: "y/" gains a leading slash and loses the trailing one.
    QTest::newRow("add-prefix") << "addPrefix y/ fr" << true << QStringList()
                                << QStringList{"/", "  a.png", "  b.png", "/x de", "  a.png",
                                               "/y fr"};
    // Normalizing comes before the duplicate check, so "/x/" with de meets the existing /x with
    // de.
    QTest::newRow("add-existing-prefix") << "addPrefix /x/ de" << false << QStringList()
                                         << QStringList{"/", "  a.png", "  b.png", "/x de",
                                                        "  a.png"};
    QTest::newRow("remove-prefix") << "removePrefix /x de" << true << QStringList()
                                   << QStringList{"/", "  a.png", "  b.png"};
    // /x exists only with language de, so asking for it without a language matches nothing.
    QTest::newRow("remove-unknown-prefix") << "removePrefix /x -" << false << QStringList()
                                           << QStringList{"/", "  a.png", "  b.png", "/x de",
                                                          "  a.png"};
    QTest::newRow("rename-prefix") << "renamePrefix /x z -" << true << QStringList()
                                   << QStringList{"/", "  a.png", "  b.png", "/z", "  a.png"};
    // The target "/" without a language is already there, so the rename is refused and the file
    // keeps both prefixes.
    QTest::newRow("rename-prefix-taken") << "renamePrefix /x / -" << false << QStringList()
                                         << QStringList{"/", "  a.png", "  b.png", "/x de",
                                                        "  a.png"};
    QTest::newRow("remove-missing") << "removeMissing" << true << QStringList()
                                    << QStringList{"/", "  a.png", "/x de", "  a.png"};
}

void tst_ResourceTopLevelNode::edits()
{
    QFETCH(QString, edit);
    QFETCH(bool, result);
    QFETCH(QStringList, notDone);
    QFETCH(QStringList, expected);
    // a.png has to exist for "removeMissing", which then drops b.png alone and keeps a.png under
    // both prefixes.
    QVERIFY(writeFile(m_dir.filePath("p/a.png"), "a"));
    QVERIFY(addNode("<RCC><qresource><file>a.png</file><file>b.png</file></qresource>"
                    "<qresource prefix=\"/x\" lang=\"de\"><file>a.png</file></qresource></RCC>"));
    const QStringList tree = dump(m_node);
    const QStringList words = edit.split(' ');
    const auto path = [this](const QString &name) { return m_dir.filePath("p/" + name); };
    const auto lang = [](const QString &word) { return word == "-" ? QString() : word; };
    // Maps the short "/x" of the rows to the display name with its language. value() is used
    // because words may hold a single entry.
    const auto folder = [this, &words]() {
        const QString name = words.value(1) == "/x" ? QString("/x (de)") : words.value(1);
        return static_cast<ResourceFolderNode *>(prefixNode(name));
    };
    // For verbs that take no files the list holds meaningless paths, which their branches do not
    // use.
    QStringList paths;
    for (const QString &word : words.mid(2))
        paths << path(word);
    QStringList notDoneList;
    bool done = false;
    if (words[0] == "add") {
        // The cast gives both branches of the conditional one type; the two node classes do not
        // convert to each other.
        FolderNode *target = words[1] == "top" ? static_cast<FolderNode *>(m_node) : folder();
        done = target->addFiles(paths, &notDoneList);
    } else if (words[0] == "remove") {
        done = folder()->removeFiles(paths, &notDoneList);
    } else if (words[0] == "rename") {
        done = folder()->renameFile(paths[0], paths[1]);
    } else if (words[0] == "addPrefix") {
        done = m_node->addPrefix(words[1], lang(words[2]));
    } else if (words[0] == "removePrefix") {
        done = m_node->removePrefix(words[1], lang(words[2]));
    } else if (words[0] == "renamePrefix") {
        done = folder()->renamePrefix(words[2], lang(words[3]));
    } else if (words[0] == "removeMissing") {
        done = m_node->removeNonExistingFiles();
    }
    QCOMPARE(done, result);
    QStringList notDoneNames;
    for (const QString &name : qAsConst(notDoneList))
        notDoneNames << QFileInfo(name).fileName();
    QCOMPARE(notDoneNames, notDone);
    QCOMPARE(listed(m_path), expected);
    // Nothing between the edit and this line runs the event loop, so the watcher has had no chance
    // to refresh the tree.
    QCOMPARE(dump(m_node), tree);
}

// A file that does not read is never written; one that cannot be written
// fails the edit.
void tst_ResourceTopLevelNode::failedEdits()
{
    const QByteArray broken("<RCC><qresource><file>a.png</file>");
    QVERIFY(addNode(broken));
    QStringList notAdded;
    QVERIFY(!m_node->addFiles({m_dir.filePath("p/b.png")}, &notAdded));
    // When the collection cannot be read, the whole request comes back as not added, by full path.
    QCOMPARE(notAdded, QStringList(m_dir.filePath("p/b.png")));
    QVERIFY(!m_node->addPrefix("/y", QString()));
    QVERIFY(!m_node->removeNonExistingFiles());
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, since an edit that wrote back what it had managed to parse would
    // lose the user's text.
    QCOMPARE(file.readAll(), broken);
    file.close();

    QVERIFY(writeFile(m_path, "<RCC><qresource><file>a.png</file></qresource></RCC>"));
    m_node->update();
    FolderNode *root = prefixNode("/");
    QVERIFY(root);
    // Lives until the end of the function, so the folder is held unwritable for the three edits
    // below.
    TestLib::UnwritableFile folder(m_dir.filePath("p"));
    // Where the folder can still be written the edits would succeed, so the rest is skipped; the
    // checks on the broken file have run by then.
    if (!folder.holds())
        QSKIP("the folder stays writable here");
    QVERIFY(!m_node->addPrefix("/y", QString()));
    QVERIFY(!root->addFiles({m_dir.filePath("p/b.png")}));
    QVERIFY(!root->renameFile(m_dir.filePath("p/a.png"), m_dir.filePath("p/b.png")));
}

// Changes on disk, by another process or by the nodes themselves, arrive
// through the document manager's watcher.
void tst_ResourceTopLevelNode::watcher()
{
    QVERIFY(addNode("<RCC><qresource><file>a.png</file></qresource></RCC>"));
    // A separate process writes the file, so the change does not pass through the node or the
    // document manager. Of the two percent signs arg() replaces only %1; "%s" is no place marker
    // and reaches printf. The earlier time given by writeFile() ensures that this write changes
    // the stamp.
    QVERIFY(QProcess::execute("sh", {"-c", QString("printf '%s' '<RCC><qresource><file>a.png"
                                                   "</file><file>b.png</file></qresource>"
                                                   "</RCC>' > '%1'").arg(m_path)})
            == 0);
    // QTRY keeps the event loop running while it waits, which the watcher needs to deliver its
    // notice. It ends as soon as the trees match, at the latest after 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(dump(m_node), QStringList({"/", "  a.png /a.png", "  b.png /b.png"}),
                              20000);

    // The node's own edit takes the same road: addPrefix() changes the file, and the empty prefix
    // appears in the tree once the change is noticed.
    QVERIFY(m_node->addPrefix("/new", "de"));
    QTRY_COMPARE_WITH_TIMEOUT(dump(m_node), QStringList({"/", "  a.png /a.png", "  b.png /b.png",
                                                         "/new (de)"}),
                              20000);
}

// Creates the application object before the test object, which matters here because m_window is a
// QWidget and cannot be built without one.
QTEST_MAIN(tst_ResourceTopLevelNode)

#include "tst_resourcetoplevelnode.moc"
