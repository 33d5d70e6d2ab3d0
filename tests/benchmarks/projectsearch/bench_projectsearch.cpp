// The project searches under load, each beside the tool that does the same:
//   1. the locator's "a" over a project of 100,000 and of 1,000,000 real
//      paths (from /usr, repeated below other roots to reach the count),
//      typing "a m", "a ma", "a mai", "a main" into the program's own locator
//      field a moment after the project was added (the sorted list is built
//      in the background meanwhile), and "a m" straight after a change of
//      the file list, which waits for the list; each timed from the end of
//      its typing delay until its hits are shown; medians of 5 rounds.
//      Beside it `fzy -e main` on the same list. Goals: 16 ms and 50 ms per
//      keystroke.
//   2. the selectable files model scanning /usr/share to its finished tree,
//      beside `find /usr/share | wc -l`, and the longest pause of the event
//      loop meanwhile, with the progress shown in a label as the dialog does.
//      Goal: at most twice find's time.
//   3. "All Projects" over a project of every file below /usr/include, the
//      search for "namespace" (case ignored, as by default) from the find
//      dialog's request until the results pane holds every hit, beside
//      `rg -F -i --vimgrep namespace` on the same files, one line per hit.
//      Goal: at most 1.5 times ripgrep's time.
// The tools are spawned as from a shell.
// Run by hand: bench_projectsearch [locator] [find] [selectable] (all by default)

#include "../locator/locatortyping.h"

#include <testlib/benchreport.h>
#include <testlib/fakeproject.h>
#include <testlib/filefindenvironment.h>
#include <testlib/panesearch.h>

#include <projectexplorer/allprojectsfilter.h>
#include <projectexplorer/allprojectsfind.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/selectablefilesmodel.h>
#include <projectexplorer/sessionmanager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/filesearch.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;
using TestLib::median;

namespace {

QStringList filesBelow(const QString &root, int limit = -1)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && (limit < 0 || files.size() < limit))
        files.append(it.next());
    return files;
}

// A shell command's time, spawned as from a shell.
double toolMilliseconds(const QString &command)
{
    return TestLib::spawnedMilliseconds(QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), command});
}

void benchLocator(const QStringList &realPaths, int count, double limitMs,
                  const QString &scratch, bool inOrder)
{
    QStringList paths;
    paths.reserve(count);
    for (int copy = 0; paths.size() < count; ++copy) {
        const QString prefix = copy ? QStringLiteral("/copy%1").arg(copy) : QString();
        for (const QString &path : realPaths) {
            if (paths.size() == count)
                break;
            paths.append(prefix + path);
        }
    }
    if (inOrder)
        paths.sort();
    std::printf(" %d paths, %s:\n", count, inOrder ? "listed in order" : "in walking order");
    auto project = new TestLib::FakeProject(QStringLiteral("bench"), paths);
    SessionManager::addProject(project);
    AllProjectsFilter filter;
    LocatorBench::LocatorTyping locator({&filter});
    // The machine may be busy: medians of a few rounds.
    const int rounds = 5;
    {
        // Typed straight after the file list changed: the keystroke waits for the list.
        QList<double> times;
        for (int round = 0; round < rounds; ++round) {
            times.append(locator.type(QStringLiteral("a m"), [] {
                emit ProjectExplorerPlugin::instance()->fileListChanged();
            }));
        }
        std::printf("  \"a m\" straight after the change: %.1f ms\n", median(times));
    }
    // Typed a moment later: the list is built in the background meanwhile.
    emit ProjectExplorerPlugin::instance()->fileListChanged();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < (count > 100000 ? 4000 : 1000)) {
        QApplication::processEvents();
        QThread::msleep(2);
    }

    // Each round types the texts again; "m" after "main" walks the whole list.
    const QStringList texts = {"m", "ma", "mai", "main"};
    QVector<QList<double>> times(texts.size());
    QList<int> hits;
    for (int round = 0; round < rounds; ++round) {
        hits.clear();
        for (int t = 0; t < texts.size(); ++t) {
            times[t].append(locator.type(QStringLiteral("a ") + texts.at(t)));
            hits.append(locator.rowCount());
        }
    }
    double worst = 0;
    double total = 0;
    for (int t = 0; t < texts.size(); ++t) {
        const double ms = median(times.at(t));
        worst = std::max(worst, ms);
        total += ms;
        std::printf("  \"a %s\" over %d paths: %d hits shown in %.1f ms\n",
                    qPrintable(texts.at(t)), count, hits.at(t), ms);
    }
    std::printf("  per keystroke: %.1f ms\n", total / texts.size());
    const QString listFile = scratch + QStringLiteral("/paths.txt");
    QFile list(listFile);
    if (list.open(QIODevice::WriteOnly)) {
        list.write(paths.join(QLatin1Char('\n')).toUtf8());
        list.close();
        const QString fzy = QStandardPaths::findExecutable(QStringLiteral("fzy"));
        if (!fzy.isEmpty()) {
            std::printf("  fzy -e main on the same list: %.1f ms\n",
                        TestLib::fzyMilliseconds(fzy, listFile, QStringLiteral("main")));
        }
    }
    const QByteArray what = QStringLiteral("Locator \"a\", worst keystroke, %1 paths")
                                .arg(count).toUtf8();
    TestLib::reportTime(what.constData(), qint64(worst), qint64(limitMs));
    SessionManager::removeProject(project);
}

// "All Projects" as the find dialog runs it, case ignored as by default,
// from the request until the results pane holds every hit; ripgrep with
// case ignored on the same list of files, one line per match.
void benchAllProjects()
{
    TestLib::FileFindEnvironment environment;
    std::unique_ptr<ProjectExplorerPlugin> plugin;
    std::unique_ptr<SessionManager> session;
    std::unique_ptr<ProjectTree> tree;
    AllProjectsFind *find = nullptr;
    QString error;
    if (!environment.setUp([&] {
            plugin = std::make_unique<ProjectExplorerPlugin>();
            session = std::make_unique<SessionManager>();
            tree = std::make_unique<ProjectTree>();
            find = new AllProjectsFind;
            return QList<QObject *>{find};
        }, &error)) {
        std::printf("  cannot start the plugins: %s\n", qPrintable(error));
        return;
    }
    {
        QSettings settings(environment.dir.filePath(QStringLiteral("scope.ini")),
                           QSettings::IniFormat);
        find->readSettings(&settings);
    }
    const QStringList files = filesBelow(QStringLiteral("/usr/include"));
    auto project = new TestLib::FakeProject(QStringLiteral("include"), files);
    SessionManager::addProject(project);
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    const QStringList rgArguments = QStringList({"--no-config", "-F", "-i", "--vimgrep",
                                                 "namespace"}) + files;

    // The first runs warm the file cache; the machine may be busy: medians of 5.
    TestLib::searchIntoPane(find, QStringLiteral("namespace"), {});
    const QString rgOutput = environment.dir.filePath(QStringLiteral("rg.out"));
    TestLib::spawnedRun(rg, rgArguments, rgOutput);
    TestLib::reportMachineLoad("before the runs");
    QList<double> ours;
    QList<double> theirs;
    int hits = -1;
    int rgHits = -1;
    for (int round = 0; round < 5; ++round) {
        const TestLib::PaneSearch run = TestLib::searchIntoPane(find, QStringLiteral("namespace"),
                                                                {});
        ours << run.ms;
        hits = run.hits;
        if (!rg.isEmpty()) {
            const TestLib::SpawnedRun peer = TestLib::spawnedRun(rg, rgArguments, rgOutput);
            theirs << peer.ms;
            rgHits = peer.lines;
        }
    }
    const double oursMs = median(ours);
    const double rgMs = theirs.isEmpty() ? -1 : median(theirs);
    std::printf("  \"All Projects\" over %d files, \"namespace\" without case, until the pane has"
                " every hit: %d hits in %.1f ms; rg -i %d hits in %.1f ms; ratio %.2f%s"
                " (medians of 5)\n", int(files.size()), hits, oursMs, rgHits, rgMs,
                rgMs > 0 ? oursMs / rgMs : 0.0, hits == rgHits ? "" : "  HIT COUNTS DIFFER");
    if (rgMs > 0) {
        TestLib::reportTime("\"All Projects\" over /usr/include (limit 1.5x ripgrep)",
                            qint64(oursMs), qint64(rgMs * 1.5));
    }
    SessionManager::closeAllProjects();
    environment.tearDown();
}

struct ScanRun
{
    double ms = 0;
    double worstGapMs = 0;
    int progressEvents = 0;
};

ScanRun scanSelectableFiles(const QString &root)
{
    SelectableFilesModel model;
    model.applyFilter(QStringLiteral("*.c; *.cpp; *.h"), QStringLiteral("Makefile*; *.o"));
    QLabel progress;
    ScanRun run;
    QObject::connect(&model, &SelectableFilesModel::parsingProgress, &progress,
                     [&](const QString &file) {
                         ++run.progressEvents;
                         progress.setText(QStringLiteral("Generating file list...\n\n%1")
                                              .arg(file));
                     });
    QEventLoop loop;
    QObject::connect(&model, &SelectableFilesModel::parsingFinished, &loop, &QEventLoop::quit);

    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.worstGapMs = std::max(run.worstGapMs, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });

    QElapsedTimer timer;
    timer.start();
    tick.start();
    ticker.start();
    model.startParsing(root);
    loop.exec();
    run.ms = timer.nsecsElapsed() / 1e6;
    return run;
}

void benchSelectableFiles()
{
    const QString root = QStringLiteral("/usr/share");
    // The first scan warms the file system's caches; medians of 3.
    scanSelectableFiles(root);
    QList<double> times;
    QList<double> gaps;
    QList<double> finds;
    int progressEvents = 0;
    for (int round = 0; round < 3; ++round) {
        const ScanRun run = scanSelectableFiles(root);
        times << run.ms;
        gaps << run.worstGapMs;
        progressEvents = run.progressEvents;
        finds << toolMilliseconds(QStringLiteral("find /usr/share | wc -l"));
    }
    const double ours = median(times);
    const double find = median(finds);
    std::printf("  scan of /usr/share: %.0f ms, %d progress signals handled;"
                " find | wc -l %.0f ms (medians of 3)\n", ours, progressEvents, find);
    TestLib::reportTime("Selectable files, /usr/share to the finished tree (limit 2x find)",
                        qint64(ours), qint64(find * 2));
    TestLib::reportTime("Selectable files, longest event-loop pause during the scan",
                        qint64(median(gaps)), 50);
}

// The locator and the selectable files model need only the managers.
void benchWithManagers(const QStringList &parts)
{
    QTemporaryDir scratch;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(scratch.filePath(QStringLiteral("user.ini")), QSettings::IniFormat));
    // The open documents answer for their encodings.
    Core::ActionManager actionManager;
    Core::DocumentManager documentManager(nullptr);
    Core::EditorManager editorManager(nullptr);
    ProjectExplorerPlugin plugin;
    SessionManager session;
    ProjectTree tree;

    if (parts.contains("locator")) {
        std::printf("Locator \"a\":\n");
        const QStringList realPaths = filesBelow(QStringLiteral("/usr"), 1000000);
        for (bool inOrder : {false, true}) {
            benchLocator(realPaths, 100000, 16, scratch.path(), inOrder);
            benchLocator(realPaths, 1000000, 50, scratch.path(), inOrder);
        }
    }
    if (parts.contains("selectable")) {
        std::printf("Selectable files:\n");
        benchSelectableFiles();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStandardPaths::setTestModeEnabled(true);

    QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty())
        parts = QStringList({"locator", "find", "selectable"});
    TestLib::reportMachineLoad("at the start");
    benchWithManagers(parts);
    // The find runs in the whole Core plugin, for its results pane.
    if (parts.contains("find")) {
        std::printf("Find \"All Projects\":\n");
        benchAllProjects();
    }
    return 0;
}
