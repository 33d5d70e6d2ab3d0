// The Projects side bar under load: a project of every file below
// /usr/include and /usr/share (one folder node per directory) is attached to
// the session while a Projects view shows it, and its root is expanded; that
// should take at most 1 s per 50,000 files. Then, with a folder of 10,000
// files expanded in the view, one file is added to it, 1,000 of its files are
// removed at once (the best of seven rounds each), and the focus moves into
// the view and out again; each should stay under 16 ms, one frame.
// Run by hand: bench_projecttree

#include <testlib/benchreport.h>
#include <testlib/fakeproject.h>

#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <climits>
#include <memory>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProjectTreeWidget;

static Utils::FileName fileName(const QString &path)
{
    return Utils::FileName::fromString(path);
}

// One folder node per directory below the roots, each with its files.
static QList<FolderNode *> folderTree(const QStringList &roots, int *fileCount)
{
    QList<FolderNode *> tops;
    QHash<QString, FolderNode *> folders;
    QHash<FolderNode *, QList<FileNode *>> files;
    QHash<FolderNode *, QList<FolderNode *>> subFolders;
    for (const QString &root : roots) {
        auto top = new FolderNode(fileName(root));
        folders.insert(root, top);
        tops.append(top);
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            FolderNode *parent = folders.value(info.path());
            if (!parent)
                continue;
            if (info.isDir() && !info.isSymLink()) {
                auto folder = new FolderNode(fileName(path), FolderNodeType, info.fileName());
                folders.insert(path, folder);
                subFolders[parent].append(folder);
            } else {
                files[parent].append(new FileNode(fileName(path), SourceType, false));
                ++*fileCount;
            }
        }
    }
    // Children first: a detached subtree announces nothing.
    QList<FolderNode *> all = folders.values();
    std::sort(all.begin(), all.end(), [](FolderNode *a, FolderNode *b) {
        return a->path().toString().size() > b->path().toString().size();
    });
    for (FolderNode *folder : all) {
        folder->addFileNodes(files.value(folder));
        folder->addFolderNodes(subFolders.value(folder));
    }
    return tops;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    QSettings settings(dir.filePath("user.ini"), QSettings::IniFormat);
    ExtensionSystem::PluginManager::setSettings(&settings);
    auto session = std::make_unique<SessionManager>();
    auto tree = std::make_unique<ProjectTree>();

    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto view = new ProjectTreeWidget;
    auto edit = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();

    int fileCount = 0;
    const QList<FolderNode *> tops = folderTree({"/usr/include", "/usr/share"}, &fileCount);
    auto project = new TestLib::FakeProject("usr", {}, "/usr/usr.pro");
    QElapsedTimer clock;
    clock.start();
    project->rootProjectNode()->addFolderNodes(tops);
    SessionManager::addProject(project);
    const QModelIndex root = view->model()->indexOfNode(project->rootProjectNode());
    view->treeView()->expand(root);
    for (FolderNode *top : tops)
        view->treeView()->expand(view->model()->indexOfNode(top));
    QApplication::processEvents();
    const qint64 attachMs = clock.elapsed();
    std::printf("%d files\n", fileCount);
    TestLib::reportTime("attach and first expand", attachMs,
                        qMax<qint64>(1000, 1000 * qint64(fileCount) / 50000));

    auto big = new FolderNode(fileName("/big"), FolderNodeType, "big");
    QList<FileNode *> bigFiles;
    for (int i = 0; i < 10000; ++i)
        bigFiles.append(new FileNode(fileName(QString("/big/file%1.cpp").arg(i)), SourceType, false));
    big->addFileNodes(bigFiles);
    project->rootProjectNode()->addFolderNodes({big});
    view->treeView()->expand(view->model()->indexOfNode(big));
    QApplication::processEvents();

    // The best of a few rounds: the machine may be busy with other work.
    const int rounds = 7;
    qint64 childListMs = LLONG_MAX;
    qint64 addMs = LLONG_MAX;
    qint64 removeMs = LLONG_MAX;
    for (int round = 0; round < rounds; ++round) {
        clock.restart();
        view->model()->childNodes(big);
        childListMs = qMin(childListMs, clock.elapsed());

        auto added = new FileNode(fileName(QString("/big/file5000-%1.cpp").arg(round)),
                                  SourceType, false);
        clock.restart();
        big->addFileNodes({added});
        QApplication::processEvents();
        addMs = qMin(addMs, clock.elapsed());

        const QList<FileNode *> stale = bigFiles.mid(2000, 1000);
        clock.restart();
        big->removeFileNodes(stale);
        QApplication::processEvents();
        removeMs = qMin(removeMs, clock.elapsed());

        QList<FileNode *> again;
        for (int i = 0; i < 1000; ++i) {
            again.append(new FileNode(fileName(QString("/big/again%1-%2.cpp").arg(round).arg(i)),
                                      SourceType, false));
        }
        bigFiles = bigFiles.mid(0, 2000) + again + bigFiles.mid(3000);
        big->addFileNodes(again);
        QApplication::processEvents();
    }
    TestLib::reportTime("child list of a folder of 10,000", childListMs, 16);
    TestLib::reportTime("one file added to a folder of 10,000", addMs, 16);
    TestLib::reportTime("1,000 files removed from it", removeMs, 16);

    view->treeView()->setCurrentIndex(view->model()->indexOfNode(bigFiles.at(100)));
    clock.restart();
    view->setFocus();
    QApplication::processEvents();
    edit->setFocus();
    QApplication::processEvents();
    TestLib::reportTime("focus into the view and out", clock.elapsed(), 16);

    SessionManager::closeAllProjects();
    return 0;
}
