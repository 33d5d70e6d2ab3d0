// Opening generated Tarn projects on a g++ kit: 500 and 2,000 products of 50
// sources each, and one product of 20,000 sources in one folder. For each,
// the longest gap of a 10 ms heartbeat on the GUI thread during the first
// parse, the time until the tree is populated, and the same two for an
// unchanged reparse.
//
//   bench_tarnproject [products]  (default: both sizes and the one folder)

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnprojectnodes.h>
#include <testlib/benchreport.h>

#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace TarnProjectManager::Internal;

// `products` products of `sources` sources each, every product in a folder of
// its own below the root, or all sources in the root's one folder.
static bool writeProject(const QString &root, int products, int sources, bool oneFolder)
{
    QByteArray tarn;
    for (int p = 0; p < products; ++p) {
        const QByteArray name = "p" + QByteArray::number(p);
        const QByteArray folder = oneFolder ? QByteArray("src") : name;
        if (!QDir().mkpath(root + '/' + QString::fromUtf8(folder)))
            return false;
        tarn += "let " + name + "! : Library {\n  .sources += [";
        for (int s = 0; s < sources; ++s) {
            const QByteArray file = folder + "/" + name + "_" + QByteArray::number(s) + ".cpp";
            tarn += " ./" + file;
            QFile touch(root + '/' + QString::fromUtf8(file));
            if (!touch.open(QIODevice::WriteOnly))
                return false;
        }
        tarn += " ]\n}\n";
    }
    return TarnProjectTest::writeFile(root + "/TARN", tarn);
}

static int countFiles(ProjectExplorer::FolderNode *folder)
{
    int count = folder->fileNodes().size();
    for (ProjectExplorer::FolderNode *sub : folder->subFolderNodes())
        count += countFiles(sub);
    return count;
}

static bool measure(const char *label, int products, int sources, bool oneFolder)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("app");
    if (!writeProject(root, products, sources, oneFolder))
        return false;
    TarnProjectTest::TarnEnvironment env(dir.filePath("env"));
    // In a session, as in the program: its tree indexes the nodes by path.
    ProjectExplorer::SessionManager session;
    ProjectExplorer::ProjectTree tree;
    TarnProject *project = env.open(root + "/TARN");
    if (!project)
        return false;
    ProjectExplorer::SessionManager::addProject(env.project.release());

    // The longest heartbeat gap and the time from the request to the end
    // of one parse.
    const auto parseOnce = [project](qint64 *longestGap, qint64 *doneMs) {
        QElapsedTimer clock;
        qint64 last = 0;
        *longestGap = 0;
        QTimer heartbeat;
        heartbeat.setInterval(10);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            *longestGap = qMax(*longestGap, now - last);
            last = now;
        });
        bool done = false;
        qint64 requested = 0;
        const QMetaObject::Connection connection = QObject::connect(
            project, &TarnProject::projectParsingDone, [&](bool success) {
                *doneMs = clock.elapsed() - requested;
                done = success;
            });
        clock.start();
        heartbeat.start();
        QTimer::singleShot(50, [&] {
            requested = clock.elapsed();
            project->parseActiveBuildConfiguration();
        });
        while (!done && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QObject::disconnect(connection);
        return done;
    };
    qint64 openGap = 0;
    qint64 openMs = 0;
    qint64 againGap = 0;
    qint64 againMs = 0;
    if (!parseOnce(&openGap, &openMs) || !parseOnce(&againGap, &againMs))
        return false;
    const int files = countFiles(project->rootProjectNode());

    std::printf("%s: %d products, %d files in the tree\n", label, products, files);
    TestLib::reportTime("  longest heartbeat gap while opening", openGap, 50);
    // 1 s per 50,000 files.
    const qint64 treeLimit = qMax<qint64>(1, files / 50);
    TestLib::reportTime("  tree populated after the request", openMs, treeLimit);
    TestLib::reportTime("  longest heartbeat gap, unchanged reparse", againGap, 50);
    TestLib::reportTime("  unchanged reparse done after the request", againMs, treeLimit);
    std::fflush(stdout);
    ProjectExplorer::SessionManager::removeProject(project);
    return true;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int only = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    bool ok = true;
    if (!only || only == 500)
        ok = measure("500 products", 500, 50, false) && ok;
    if (!only || only == 2000)
        ok = measure("2,000 products", 2000, 50, false) && ok;
    if (!only)
        ok = measure("one folder", 1, 20000, true) && ok;
    return ok ? 0 : 1;
}
