// The session under load: 20 projects of 50,000 files each (100 folders of
// 500 files) are configured (tree built, project added to the session), then
// the current editor switches between 200 files of all projects; each switch
// asks the session for the file's project and nodes, as following the current
// document does. A warm switch should stay under 16 ms, one frame.
// Run by hand: bench_projects

#include <testlib/fakeproject.h>

#include <projectexplorer/filenode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

using namespace ProjectExplorer;

// makeProject() builds each project's tree, the session takes the finished project, and the
// lookups then ask for paths that filePath() computes again by the same formula. Each answer is
// checked as well as timed. The exit code is 0 if no lookup went wrong and the slowest warm switch
// kept within limitMs; the cold one is printed but not judged.
static const int projectCount = 20;
static const int foldersPerProject = 100;
static const int filesPerFolder = 500;
static const int editorCount = 200;
static const double limitMs = 16.0;

// Tree and lookups share this pattern, so a change here keeps them in step; the folder paths in
// makeProject() repeat its directory part and must follow.
static QString filePath(int project, int folder, int file)
{
    return QString::fromLatin1("/work/p%1/dir%2/file%3.cpp").arg(project).arg(folder).arg(file);
}

// Every path goes in twice, in the flat file list and as a node. The tree is complete before the
// caller adds the project to the session.
static TestLib::FakeProject *makeProject(int p)
{
    QStringList files;
    files.reserve(foldersPerProject * filesPerFolder);
    QList<FolderNode *> folders;
    for (int d = 0; d < foldersPerProject; ++d) {
        auto folder = new FolderNode(Utils::FileName::fromString(
                QString::fromLatin1("/work/p%1/dir%2").arg(p).arg(d)));
        QList<FileNode *> fileNodes;
        for (int f = 0; f < filesPerFolder; ++f) {
            const QString path = filePath(p, d, f);
            files.append(path);
            fileNodes.append(new FileNode(Utils::FileName::fromString(path), SourceType, false));
        }
        folder->addFileNodes(fileNodes);
        folders.append(folder);
    }
    auto project = new TestLib::FakeProject(QString::fromLatin1("p%1").arg(p), files,
                                            QString::fromLatin1("/work/p%1/p%1.pro").arg(p));
    project->rootProjectNode()->addFolderNodes(folders);
    return project;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto session = std::make_unique<SessionManager>();
    auto tree = std::make_unique<ProjectTree>();

    // Building the nodes counts towards the configure time, not just adding the projects.
    QElapsedTimer clock;
    clock.start();
    for (int p = 0; p < projectCount; ++p)
        SessionManager::addProject(makeProject(p));
    const qint64 configureMs = clock.elapsed();

    // Spread over all projects, folders and files.
    std::vector<double> switches;
    double projectLookupMs = 0;
    int misses = 0;
    for (int e = 0; e < editorCount; ++e) {
        const int p = e % projectCount;
        // Since 101 shares no factor with 500, the 200 file numbers all differ. Editor 21 asks for
        // project 1, folder 777 % 100 = 77 and file 2121 % 500 = 121.
        const QString path = filePath(p, (e * 37) % foldersPerProject, (e * 101) % filesPerFolder);
        clock.restart();
        Project *project = SessionManager::projectForFile(Utils::FileName::fromString(path));
        projectLookupMs += clock.nsecsElapsed() / 1e6;
        const QList<Node *> nodes = SessionManager::nodesForFile(path);
        // The clock still runs from before projectForFile(), so this is the sum of both lookups;
        // the report subtracts projectLookupMs to get the share of nodesForFile().
        switches.push_back(clock.nsecsElapsed() / 1e6);
        // The null test comes first because displayName() needs a project. Each file was added as
        // one node, so any other count is a miss.
        if (!project || project->displayName() != QString::fromLatin1("p%1").arg(p)
                || nodes.size() != 1) {
            ++misses;
        }
    }

    const double cold = switches.front();
    // Leaves 199 values, so index 99 is the exact middle.
    std::vector<double> warm(switches.begin() + 1, switches.end());
    std::sort(warm.begin(), warm.end());
    const double median = warm[warm.size() / 2];
    const double worst = warm.back();

    std::printf("configuring %d projects of %d files: %lld ms\n", projectCount,
                foldersPerProject * filesPerFolder, configureMs);
    std::printf("first switch (file lists cached): %.2f ms\n", cold);
    std::printf("warm switches over %d editors: median %.2f ms, worst %.2f ms (limit %.0f ms)\n",
                editorCount, median, worst, limitMs);
    std::printf("of all switches, projectForFile took %.1f ms, nodesForFile %.1f ms\n",
                projectLookupMs, std::accumulate(switches.begin(), switches.end(), 0.0)
                                         - projectLookupMs);
    if (misses)
        std::printf("FAIL: %d switches found the wrong project or nodes\n", misses);

    clock.restart();
    SessionManager::closeAllProjects();
    std::printf("closing all projects: %lld ms\n", clock.elapsed());
    // Torn down in reverse order of creation, while the application object still exists.
    tree.reset();
    session.reset();
    return misses == 0 && worst <= limitMs ? 0 : 1;
}
