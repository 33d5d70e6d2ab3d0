/*
 * Drives the tree operations that add, remove, delete and rename files, and the lookup of a node's
 * path and folder, against a fake project whose answers each test sets. The operations open modal
 * dialogs that block the caller, so a test builds a timer-driven or scripted answerer first and
 * only then makes the call. Afterwards it compares three records: the calls the project and the
 * version control noted, the dialogs that appeared, and what is left on disk. Each test gets a new
 * project, a new version control manager and an empty src folder.
 */
#include <projectexplorer/filenode.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttreefileoperations.h>
#include <projectexplorer/projecttreesetup.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeversioncontrol.h>

#include <core/removefiledialog.h>
#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

Utils::FileName fileName(const QString &path)
{
    return Utils::FileName::fromString(path);
}

// A project whose answers the test sets: it refuses the files listed and
// records what it was asked.
class FakeProjectNode : public ProjectNode
{
public:
    using ProjectNode::ProjectNode;

    // Returns false as soon as one path is refused, yet only the refused paths go into notAdded.
    // With a, b and c passed and b refused, the result is false and notAdded is {b}, so a caller
    // has to work out a and c as added from the list, not from the return value.
    bool addFiles(const QStringList &filePaths, QStringList *notAdded) override
    {
        QStringList refused;
        for (const QString &path : filePaths) {
            if (refusedFiles.contains(path))
                refused << path;
        }
        if (notAdded)
            *notAdded = refused;
        return refused.isEmpty();
    }
    // Notes the call before answering, so a refused removal shows up in calls as well. The file on
    // disk is left alone and the second list is not filled.
    bool removeFiles(const QStringList &filePaths, QStringList *) override
    {
        calls << QLatin1String("remove ") + filePaths.join(QLatin1Char(','));
        return acceptsRemove;
    }
    // Only records the request. The file on disk is not touched, so a file that disappears in a
    // test was deleted by something other than this node.
    bool deleteFiles(const QStringList &filePaths) override
    {
        calls << QLatin1String("delete ") + filePaths.join(QLatin1Char(','));
        return true;
    }
    bool removeSubProjects(const QStringList &proFilePaths) override
    {
        calls << QLatin1String("remove sub-project ") + proFilePaths.join(QLatin1Char(','));
        return true;
    }
    // Does not write to calls, so an empty calls list after a rename means that renameFile was
    // never reached.
    bool canRenameFile(const QString &, const QString &) override { return acceptsRename; }
    bool renameFile(const QString &from, const QString &to) override
    {
        calls << QLatin1String("rename ") + from + QLatin1String(" to ") + to;
        // Two flags are needed because canRenameFile looks at acceptsRename alone. With
        // acceptsRename true and failsRename true the check passes and the rename itself then
        // returns false.
        return acceptsRename && !failsRename;
    }

    QStringList refusedFiles;
    bool acceptsRemove = true;
    bool acceptsRename = true;
    bool failsRename = false; // accepts it first, then fails
    QStringList calls;
};

// True only if the file could be opened and some bytes were written. The QFile closes at the end
// of the function, so the content is on disk when the caller goes on.
bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("int x;\n") > 0;
}

// Accepts the remove-file dialog with its delete option set as asked, and
// every later box, noting their titles.
class RemoveFileAnswerer : public QObject
{
public:
    explicit RemoveFileAnswerer(bool deleteFile)
    {
        // A dialog run modally blocks the code that opened it but keeps an event loop going, so a
        // timer can still reach it. The answerer therefore has to exist before the operation
        // starts.
        connect(&timer, &QTimer::timeout, this, [this, deleteFile] {
            auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The timer fires every 5 ms and may meet the same dialog again before it has closed.
            // The property marks the dialog itself, so it is answered and noted once, while a
            // following dialog starts unmarked.
            if (!dialog || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            if (qobject_cast<Core::RemoveFileDialog *>(dialog)) {
                for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
                    // The box is found by part of its text, so a change to that label would leave
                    // the option at its default and the rows of removeFile would no longer test
                    // what they say.
                    if (box->text().contains(QLatin1String("Delete file")))
                        box->setChecked(deleteFile);
                }
            } else {
                // The remove-file dialog is left out of this list, so an empty list means that no
                // warning followed it.
                laterTitles << dialog->windowTitle();
            }
            dialog->accept();
        });
        timer.start(5);
    }
    QStringList laterTitles;
    QTimer timer;
};

} // namespace

class tst_TreeFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addFilesOffersOnlyAcceptedOnesToVersionControl();
    void removeFile_data();
    void removeFile();
    void deleteFileAlreadyGoneShowsNoError();
    void deleteFile_data();
    void deleteFile();
    void removeSubproject_data();
    void removeSubproject();
    void refusedRename_data();
    void refusedRename();
    void failedRename_data();
    void failedRename();
    void nodeLocation_data();
    void nodeLocation();
    void nodeLocationStripsMissingSuffix();

private:
    QString path(const QString &name) const { return m_env.dir.filePath(name); }
    FileNode *addFileNode(const QString &name);

    // Set up once and shared by all tests; path() resolves every name below its directory. The two
    // pointers after it are replaced for each test.
    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<Core::VcsManager> m_vcsManager;
    std::unique_ptr<FakeProjectNode> m_project;
};

void tst_TreeFileOperations::initTestCase()
{
    QVERIFY(m_env.setUp(QLatin1String("text/x-treeops"), QLatin1String("*.treeops")));
}

void tst_TreeFileOperations::init()
{
    // cleanup() removes this folder with everything in it, so it has to be made again for each
    // test.
    QDir(m_env.dir.path()).mkpath(QLatin1String("src"));
    // A fresh manager forgets the version controls it found for a folder.
    m_vcsManager.reset(new Core::VcsManager);
    // The project file is not written to disk. Only its path matters here, and its last part,
    // app.pro, is the name that the expected messages contain.
    m_project.reset(new FakeProjectNode(fileName(path("src/app.pro"))));
}

void tst_TreeFileOperations::cleanup()
{
    m_project.reset();
    m_vcsManager.reset();
    QDir(path("src")).removeRecursively();
}

// Puts a node into the project without creating the file. A test that needs the file on disk calls
// writeFile() as well, and the tests of missing files rely on not doing so.
FileNode *tst_TreeFileOperations::addFileNode(const QString &name)
{
    auto node = new FileNode(fileName(path(name)), SourceType, false);
    m_project->addFileNodes({node});
    return node;
}

void tst_TreeFileOperations::addFilesOffersOnlyAcceptedOnesToVersionControl()
{
    const QStringList files = {path("src/a.cpp"), path("src/b.cpp"), path("src/c.cpp")};
    for (const QString &file : files)
        QVERIFY(writeFile(file));
    // Only b.cpp is refused. The project then reports failure for the whole call, but a.cpp and
    // c.cpp still have to reach the version control.
    m_project->refusedFiles = QStringList(files.at(1));
    TestLib::FakeVersionControl vc(QLatin1String("Fake"),
                                   {QFileInfo(m_env.dir.path()).absoluteFilePath()});
    // Adding has to be declared as supported for the version control to be offered the new files.
    vc.supported << Core::IVersionControl::AddOperation;
    ExtensionSystem::PluginManager::addObject(&vc);

    // The answers are given in the order the boxes appear: OK closes the warning about b.cpp, Yes
    // agrees to add the other two to version control.
    TestLib::DialogAnswerer answerer({QLatin1String("OK"), QLatin1String("Yes")});
    addFilesToFolder(m_project.get(), files);
    // vc lives on the stack and a failing QCOMPARE returns from the function at once. Taking it
    // out before the first comparison ensures that no pointer to a dead object stays registered.
    ExtensionSystem::PluginManager::removeObject(&vc);

    QCOMPARE(answerer.titles.size(), 2);
    QCOMPARE(answerer.titles.first(), QLatin1String("Adding Files to Project Failed"));
    QCOMPARE(answerer.texts.first(),
             QLatin1String("Could not add following files to project app.pro:\n")
                     + QDir::toNativeSeparators(files.at(1)));
    // File names are never taken for markup.
    QCOMPARE(answerer.textFormats.first(), Qt::PlainText);
    // One call for each accepted file, in the order given; b.cpp must not appear.
    QCOMPARE(vc.calls, QStringList({QLatin1String("add ") + files.at(0),
                                    QLatin1String("add ") + files.at(2)}));
}

void tst_TreeFileOperations::removeFile_data()
{
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<bool>("staysOnDisk");
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    QTest::newRow("accepted, kept on disk") << true << false << true << none;
    QTest::newRow("accepted, deleted") << true << true << false << none;
    // The tick alone must not delete anything: when the project refuses the removal, the file
    // stays and a warning follows.
    QTest::newRow("refused although delete ticked")
            << false << true << true << QStringList({QLatin1String("Removing File Failed")});
}

void tst_TreeFileOperations::removeFile()
{
    QFETCH(bool, accepts);
    QFETCH(bool, deleteFile);
    QFETCH(bool, staysOnDisk);
    QFETCH(QStringList, warnings);

    const QString file = path("src/main.cpp");
    QVERIFY(writeFile(file));
    FileNode *node = addFileNode("src/main.cpp");
    m_project->acceptsRemove = accepts;

    RemoveFileAnswerer answerer(deleteFile);
    removeFileFromProject(node);

    // The project is asked exactly once in every row, including the one where it refuses.
    QCOMPARE(m_project->calls, QStringList({QLatin1String("remove ") + file}));
    QCOMPARE(QFile::exists(file), staysOnDisk);
    QCOMPARE(answerer.laterTitles, warnings);
}

void tst_TreeFileOperations::deleteFileAlreadyGoneShowsNoError()
{
    // The node names a file that was never written, which stands for one deleted behind the
    // program's back.
    FileNode *node = addFileNode("src/gone.cpp");
    TestLib::DialogAnswerer answerer({QLatin1String("Yes")});
    deleteFileFromDisk(node);
    QCOMPARE(answerer.titles, QStringList({QLatin1String("Delete File")}));
    QCOMPARE(answerer.textFormats, QList<Qt::TextFormat>({Qt::PlainText}));
    // A missing file does not end the operation early: the project is still told, so that its
    // entry can go too.
    QCOMPARE(m_project->calls, QStringList({QLatin1String("delete ") + path("src/gone.cpp")}));
}

void tst_TreeFileOperations::deleteFile_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("no") << "No" << false;
    QTest::newRow("yes") << "Yes" << true;
}

// The question guards everything; a version control managing the file deletes it first.
void tst_TreeFileOperations::deleteFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);

    const QString file = path("src/main.cpp");
    QVERIFY(writeFile(file));
    FileNode *node = addFileNode("src/main.cpp");
    TestLib::FakeVersionControl vc(QLatin1String("Fake"),
                                   {QFileInfo(m_env.dir.path()).absoluteFilePath()});
    // Registered for this one call only and removed before the comparisons, since those can leave
    // the function early.
    ExtensionSystem::PluginManager::addObject(&vc);
    TestLib::DialogAnswerer answerer({answer});
    deleteFileFromDisk(node);
    ExtensionSystem::PluginManager::removeObject(&vc);

    QCOMPARE(answerer.titles, QStringList({QLatin1String("Delete File")}));
    QCOMPARE(QFile::exists(file), !deleted);
    // One list serves for both the project and the version control because both fakes note a
    // deletion as "delete " plus the path. After "No" both lists must be empty, so neither was
    // asked.
    const QStringList expectedCalls = deleted ? QStringList(QLatin1String("delete ") + file)
                                              : QStringList();
    QCOMPARE(m_project->calls, expectedCalls);
    QCOMPARE(vc.calls, expectedCalls);
}

void tst_TreeFileOperations::removeSubproject_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_TreeFileOperations::removeSubproject()
{
    QFETCH(bool, accept);

    // The file sits two levels down: m_project holds subProject, which holds the file. Removing
    // the sub-project of the file must therefore be asked of m_project, the parent, and not of
    // subProject.
    auto subProject = new FakeProjectNode(fileName(path("src/lib/lib.pro")));
    m_project->addProjectNodes({subProject});
    auto file = new FileNode(fileName(path("src/lib/lib.cpp")), SourceType, false);
    subProject->addFileNodes({file});

    // Starts as true so that the later check fails if the dialog never appears and the lambda
    // never gets to set it.
    bool deleteOptionShown = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto dialog = qobject_cast<Core::RemoveFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is closed, so it is answered once. From here on nothing would
        // close another dialog.
        timer.stop();
        // isVisibleTo() tells whether the box itself is hidden inside the dialog, whatever the
        // state of the dialog on the screen.
        deleteOptionShown = dialog->findChild<QCheckBox *>("deleteFileCheckBox")->isVisibleTo(dialog);
        accept ? dialog->accept() : dialog->reject();
    });
    timer.start(5);
    removeSubprojectOfNode(file);

    QVERIFY(!deleteOptionShown);
    QCOMPARE(m_project->calls, accept ? QStringList(QLatin1String("remove sub-project ")
                                                    + path("src/lib/lib.pro"))
                                      : QStringList());
    QVERIFY(subProject->calls.isEmpty());
    // Without a parent project there is nothing to remove from.
    removeSubprojectOfNode(addFileNode("src/top.cpp"));
    // The count is unchanged from the check above: still 1 after accepting and 0 after cancelling,
    // so the file directly under the top project led to no request.
    QCOMPARE(m_project->calls.size(), accept ? 1 : 0);
}

void tst_TreeFileOperations::refusedRename_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("renamed");

    QTest::newRow("No leaves everything") << QString("No") << false;
    QTest::newRow("Yes renames on disk only") << QString("Yes") << true;
}

void tst_TreeFileOperations::refusedRename()
{
    QFETCH(QString, answer);
    QFETCH(bool, renamed);

    const QString oldPath = path("src/old.cpp");
    const QString newPath = path("src/new.cpp");
    QVERIFY(writeFile(oldPath));
    FileNode *node = addFileNode("src/old.cpp");
    // Makes canRenameFile() say no, so the refusal is known before anything has changed on disk.
    m_project->acceptsRename = false;

    TestLib::DialogAnswerer answerer({answer});
    renameNodeFile(node, newPath);
    // The question comes from the event loop, after the call returned.
    QVERIFY(answerer.titles.isEmpty());
    // Runs the event loop until the question has been shown and answered, or the time runs out.
    QTRY_COMPARE(answerer.titles, QStringList({QLatin1String("Project Editing Failed")}));
    // Both paths go into a single arg() call, which replaces the two markers in one pass. With two
    // chained calls, a "%2" inside the first path would be replaced too.
    QCOMPARE(answerer.texts.first(),
             QString("The project file app.pro cannot be automatically changed.\n\n"
                     "Rename %1 to %2 anyway?")
                     .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(newPath)));
    QCOMPARE(answerer.textFormats.first(), Qt::PlainText);
    QCOMPARE(QFile::exists(newPath), renamed);
    QCOMPARE(QFile::exists(oldPath), !renamed);
    // Even after "Yes" the project is not asked to rename, since it has already said that it
    // cannot.
    QVERIFY(m_project->calls.isEmpty());
}

void tst_TreeFileOperations::failedRename_data()
{
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // %1 the old path, %2 the new one

    // The old file is not written in this row, so the rename fails on disk even though the project
    // would allow it.
    QTest::newRow("disk") << false << "Cannot Rename File"
                          << "The file %1 could not be renamed %2.";
    // Here the file exists and is renamed, after which failsRename makes the project's own rename
    // return false. The warning has to say that the disk has already changed.
    QTest::newRow("project file") << true << "Project Editing Failed"
                                  << "The file %1 was renamed to %2, but the project file app.pro "
                                     "could not be automatically changed.";
}

// The warnings show the names as they stand, markup and all.
void tst_TreeFileOperations::failedRename()
{
    QFETCH(bool, onDisk);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString oldPath = path("src/<img src=x><b>old.cpp");
    const QString newPath = path("src/<b>new.cpp");
    FileNode *node = addFileNode("src/<img src=x><b>old.cpp");
    if (onDisk)
        QVERIFY(writeFile(oldPath));
    m_project->failsRename = true;

    TestLib::DialogAnswerer answerer({QStringLiteral("OK")});
    renameNodeFile(node, newPath);
    QTRY_COMPARE(answerer.titles, QStringList{title});
    QCOMPARE(answerer.texts.first(),
             text.arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(newPath)));
    QCOMPARE(answerer.textFormats.first(), Qt::PlainText);
    // The new file exists in the "project file" row as well: the rename on disk is not undone when
    // the project fails.
    QCOMPARE(QFile::exists(newPath), onDisk);
}

void tst_TreeFileOperations::nodeLocation_data()
{
    // All paths are relative to src. The first column lists folders made on disk, the second the
    // nodes put below the virtual folder; the two differ on purpose in some rows.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("subFolders");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("holdsFile");

    QTest::newRow("common parent exists")
            << QStringList({"tree/a/x", "tree/a/y"}) << QStringList({"tree/a/x", "tree/a/y"})
            << QString("tree/a") << false;
    // The sub-folders meet in tree/a/b, but only tree was created, so the search has to climb two
    // levels.
    QTest::newRow("common parent missing: deepest existing one")
            << QStringList({"tree"}) << QStringList({"tree/a/b/x", "tree/a/b/y"})
            << QString("tree") << false;
    // As plain text the two paths share "tree/a", which even exists as a folder. Comparing whole
    // path parts gives "tree" instead.
    QTest::newRow("names sharing a prefix")
            << QStringList({"tree/a", "tree/ab", "tree/ac"}) << QStringList({"tree/ab", "tree/ac"})
            << QString("tree") << false;
    // The same sub-folders as in the first row, but a file directly in the virtual folder makes
    // its own path win over tree/a.
    QTest::newRow("holds a file: its own path")
            << QStringList({"virtual", "tree/a/x", "tree/a/y"})
            << QStringList({"tree/a/x", "tree/a/y"}) << QString("virtual") << true;
}

// For a virtual folder the terminal opens where its sub-folders meet.
void tst_TreeFileOperations::nodeLocation()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, subFolders);
    QFETCH(QString, expected);
    QFETCH(bool, holdsFile);

    QDir root(path("src"));
    for (const QString &dir : existing)
        QVERIFY(root.mkpath(dir));
    // The folder src/virtual exists on disk only in the row that creates it; in the others this
    // path leads nowhere.
    auto virtualFolder = new FolderNode(fileName(root.filePath("virtual")),
                                        VirtualFolderNodeType, QLatin1String("Virtual"));
    m_project->addFolderNodes({virtualFolder});
    QList<FolderNode *> folders;
    for (const QString &dir : subFolders)
        folders << new FolderNode(fileName(root.filePath(dir)));
    virtualFolder->addFolderNodes(folders);
    if (holdsFile) {
        virtualFolder->addFileNodes(
                {new FileNode(fileName(root.filePath("virtual/v.cpp")), SourceType, false)});
    }

    QCOMPARE(nodeDirectory(virtualFolder), root.filePath(expected));
}

// Some nodes add a suffix to a real path; the location is what exists of it.
void tst_TreeFileOperations::nodeLocationStripsMissingSuffix()
{
    const QString file = path("src/main.cpp");
    QVERIFY(writeFile(file));
    // main.cpp is a file, so nothing can exist below it. Dropping "Form" gives the path of the
    // node, and the folder of that file gives its directory.
    FileNode *node = addFileNode("src/main.cpp/Form");
    QCOMPARE(nodePath(node), file);
    QCOMPARE(nodeDirectory(node), path("src"));

    // Two missing parts, so stripping has to repeat until something exists: first "Part", then
    // "Form".
    FileNode *deeper = addFileNode("src/main.cpp/Form/Part");
    QCOMPARE(nodePath(deeper), file);
    // A folder that exists is its own directory.
    auto folder = new FolderNode(fileName(path("src")));
    m_project->addFolderNodes({folder});
    QCOMPARE(nodeDirectory(folder), path("src"));
}

// With Qt Widgets in use this macro creates a QApplication, which the modal dialogs need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_TreeFileOperations)

#include "tst_treefileoperations.moc"
