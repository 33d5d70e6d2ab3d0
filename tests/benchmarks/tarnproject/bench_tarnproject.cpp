// Opening generated Tarn projects on a g++ kit: 500 and 2,000 products of 50
// sources each, and one product of 20,000 sources in one folder. For each,
// the longest gap of a 10 ms heartbeat on the GUI thread during the first
// parse (which runs there, tree and watched files included), the tree's
// share of it, and an unchanged reparse of the tree alone.
//
//   bench_tarnproject [products]  (default: both sizes and the one folder)

#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnprojectnodes.h>
#include <testlib/benchreport.h>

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
    TarnProject *project = env.open(root + "/TARN");
    if (!project)
        return false;

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = qMax(longestGap, now - last);
        last = now;
    });
    qint64 treeMs = 0;
    QElapsedTimer treeClock;
    QObject::connect(project, &TarnProject::projectParsingStarted, [&] { treeClock.start(); });
    QObject::connect(project, &TarnProject::projectParsingDone, [&] { treeMs = treeClock.elapsed(); });
    clock.start();
    heartbeat.start();
    bool parsed = false;
    QTimer::singleShot(50, [&] { parsed = project->parseActiveBuildConfiguration(); });
    while (!parsed && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    heartbeat.stop();
    if (!parsed)
        return false;

    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    QElapsedTimer again;
    again.start();
    rootNode->update();
    const qint64 unchangedMs = again.elapsed();
    const int files = countFiles(rootNode);

    std::printf("%s: %d products, %d files in the tree\n", label, products, files);
    TestLib::reportTime("  longest heartbeat gap while opening", longestGap, 50);
    // 1 s per 50,000 files.
    TestLib::reportTime("  tree and watched files after the engine", treeMs,
                        qMax<qint64>(1, files / 50));
    TestLib::reportTime("  unchanged tree update", unchangedMs, qMax<qint64>(1, files / 50));
    std::fflush(stdout);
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
