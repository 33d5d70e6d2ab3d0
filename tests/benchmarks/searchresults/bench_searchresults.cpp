// The search results pane under load:
//  - a file search over a tree (default /usr/include) streaming its batches
//    into the pane, each turned into items as the text editor's file searches
//    do it: the time until the last hit is in the model, against
//    `rg --vimgrep -F -L` on the same word when ripgrep is installed (one
//    line per match, as the pane counts them; spawned as from a shell),
//    medians of five runs;
//  - 200,000 hits over 20,000 files: adding them in batches, expanding every
//    file, scrolling from top to bottom, and the memory that 12 kept searches
//    of that size take;
//  - the same hits with the pane's auto-expand on, the files arriving in a
//    shuffled order as a file-system walk gives them.
//
//   bench_searchresults [word [directory]]

#include <core/actionmanager/actionmanager.h>
#include <core/find/findplugin.h>
#include <core/find/findtoolwindow.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <texteditor/basefilefind.h>

#include <testlib/benchreport.h>

#include <utils/filesearch.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace Core;
using namespace Core::Internal;
using TestLib::median;

static long residentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

static SearchResultTreeView *shownTree(SearchResultWindow *window)
{
    QWidget *stack = window->outputWidget(nullptr);
    for (SearchResultTreeView *view : stack->findChildren<SearchResultTreeView *>()) {
        if (view->isVisibleTo(stack))
            return view;
    }
    return nullptr;
}

struct GrepRun
{
    double ms = 0;
    double addMs = 0; // spent in the pane's addResults on the GUI thread
    int hits = 0;
    int batches = 0;
};

static GrepRun grepIntoPane(SearchResultWindow *window, const QString &word, const QString &dir)
{
    GrepRun run;
    QElapsedTimer timer;
    timer.start();
    QPointer<SearchResult> search = window->startNewSearch("Grep", QString(), word);
    QFutureWatcher<Utils::FileSearchResultList> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::resultReadyAt, [&](int index) {
        if (!search)
            return;
        // The hits become items and go in as the text editor's file searches
        // hand them over: the pane takes the temporary list's items over.
        QList<SearchResultItem> items
            = TextEditor::BaseFileFind::searchResultItems(watcher.resultAt(index));
        ++run.batches;
        QElapsedTimer addTimer;
        addTimer.start();
        search->addResults(std::move(items), SearchResult::AppendInOrder);
        run.addMs += addTimer.nsecsElapsed() / 1e6;
    });
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setPendingResultsLimit(1);
    watcher.setFuture(Utils::searchFiles(word, new Utils::SubDirFileIterator({dir}, {"*"}),
                                         QTextDocument::FindCaseSensitively));
    loop.exec();
    if (search)
        search->finishSearch(false);
    run.ms = timer.nsecsElapsed() / 1e6;
    SearchResultTreeView *view = shownTree(window);
    if (view) {
        SearchResultTreeModel *model = view->model();
        for (int i = 0; i < model->rowCount(); ++i)
            run.hits += model->rowCount(model->index(i, 0));
    }
    return run;
}

// The same search with its hits dropped: what the pane adds is the difference.
static double searchAlone(const QString &word, const QString &dir)
{
    QElapsedTimer timer;
    timer.start();
    QFutureWatcher<Utils::FileSearchResultList> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(Utils::searchFiles(word, new Utils::SubDirFileIterator({dir}, {"*"}),
                                         QTextDocument::FindCaseSensitively));
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

// rg on the same files, one output line per match as the pane counts them,
// spawned as from a shell; its output goes to outputFile.
static TestLib::SpawnedRun ripgrep(const QString &word, const QString &dir,
                                   const QString &outputFile)
{
    const QString rg = QStandardPaths::findExecutable("rg");
    if (rg.isEmpty())
        return {};
    // Our file iterator follows symbolic links and reads hidden files: so does rg here.
    return TestLib::spawnedRun(rg, {"--vimgrep", "-F", "-L", "--no-config", "--hidden",
                                    "--no-ignore", word, dir}, outputFile);
}

static QList<QList<SearchResultItem>> syntheticBatches(bool shuffled = false)
{
    // 200,000 hits, 10 per file, delivered in batches of 2,000 hits.
    QVector<int> files(20000);
    std::iota(files.begin(), files.end(), 0);
    if (shuffled) {
        QRandomGenerator random(24);
        std::shuffle(files.begin(), files.end(), random);
    }
    QList<QList<SearchResultItem>> batches;
    QList<SearchResultItem> batch;
    for (const int file : qAsConst(files)) {
        const QStringList path(QString("/work/tree/dir%1/file%2.cpp").arg(file / 100).arg(file));
        for (int line = 1; line <= 10; ++line) {
            SearchResultItem item;
            item.pathParts = path;
            item.lineNumber = line * 7;
            item.lineText = QString("    int value%1 = compute(target, %2);").arg(line).arg(file);
            item.searchTermStart = 24 + QString::number(line).size();
            item.searchTermLength = 6;
            item.useEditorFont = true;
            batch << item;
        }
        if (batch.size() >= 2000)
            batches << std::exchange(batch, {});
    }
    if (!batch.isEmpty())
        batches << batch;
    return batches;
}

static double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("size_t");
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString("/usr/include");

    QTemporaryDir settingsDir;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(settingsDir.filePath("user.ini"), QSettings::IniFormat));
    ActionManager actionManager;
    FindPlugin plugin;
    auto window = new SearchResultWindow(new FindToolWindow(&plugin));
    QWidget *pane = window->outputWidget(nullptr);
    pane->resize(1000, 400);
    pane->show();

    // Warm the file cache for both contenders.
    const QString rgOutput = settingsDir.filePath("rg.out");
    ripgrep(word, dir, rgOutput);
    grepIntoPane(window, word, dir);
    // The machine may be busy: the medians of a few runs of each.
    const int runs = 5;
    TestLib::reportMachineLoad("before the runs");
    std::printf("medians of %d runs\n", runs);
    QList<GrepRun> grepRuns;
    QList<double> rgTimes;
    QList<double> aloneTimes;
    int rgHits = -1;
    for (int i = 0; i < runs; ++i) {
        grepRuns.append(grepIntoPane(window, word, dir));
        const TestLib::SpawnedRun rg = ripgrep(word, dir, rgOutput);
        rgTimes.append(rg.ms);
        rgHits = rg.lines;
        aloneTimes.append(searchAlone(word, dir));
    }
    std::sort(grepRuns.begin(), grepRuns.end(),
              [](const GrepRun &a, const GrepRun &b) { return a.ms < b.ms; });
    const GrepRun run = grepRuns.at(runs / 2);
    const double rgMs = median(rgTimes);
    std::printf("grep \"%s\" in %s: %d hits in %d batches, last hit in the model after %.1f ms\n",
                qPrintable(word), qPrintable(dir), run.hits, run.batches, run.ms);
    std::printf("  the file search alone, hits dropped: %.1f ms; the pane's addResults: %.1f ms\n",
                median(aloneTimes), run.addMs);
    if (rgMs < 0) {
        std::printf("  rg not found: no comparison\n");
    } else {
        std::printf("  rg --vimgrep -F -L: %d hits in %.1f ms; ratio %.2f (goal <= 1.5)%s\n",
                    rgHits, rgMs, rgMs > 0 ? run.ms / rgMs : 0.0,
                    rgHits == run.hits ? "" : "  HIT COUNTS DIFFER");
    }
    window->clearContents();

    const QList<QList<SearchResultItem>> batches = syntheticBatches();
    const auto addSynthetic = [&] {
        SearchResult *result = window->startNewSearch("Synthetic", QString(), "target");
        for (const QList<SearchResultItem> &batch : batches)
            result->addResults(batch, SearchResult::AppendInOrder);
        result->finishSearch(false);
    };
    const long rssBefore = residentKiB();
    QList<double> addTimes;
    for (int search = 0; search < 12; ++search) {
        QElapsedTimer timer;
        timer.start();
        addSynthetic();
        addTimes << msSince(timer);
    }
    const long rssAfter = residentKiB();
    window->clearContents();
    QList<double> expandTimes;
    QList<double> scrollTimes;
    int pages = 0;
    for (int round = 0; round < runs; ++round) {
        addSynthetic();
        SearchResultTreeView *view = shownTree(window);
        QElapsedTimer timer;
        timer.start();
        view->expandAll();
        app.processEvents();
        expandTimes << msSince(timer);
        timer.restart();
        QScrollBar *bar = view->verticalScrollBar();
        pages = 0;
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep() * 50, ++pages) {
            bar->setValue(value);
            view->viewport()->repaint();
        }
        scrollTimes << msSince(timer);
        window->clearContents();
    }
    const double scrollMs = median(scrollTimes);
    std::printf("200,000 hits over 20,000 files: add %.1f ms in %d batches (median of 12), "
                "expand all %.1f ms, %d repaints while scrolling to the end %.1f ms (%.2f ms "
                "each) (medians of %d)\n", median(addTimes), int(batches.size()),
                median(expandTimes), pages, scrollMs, pages ? scrollMs / pages : 0.0, runs);
    std::printf("12 kept searches of 200,000 hits: %ld MiB resident more (%ld MiB in all)\n",
                (rssAfter - rssBefore) / 1024, rssAfter / 1024);

    // The pane's expand toggle, as a former session left it.
    const QList<QList<SearchResultItem>> shuffledBatches = syntheticBatches(true);
    ExtensionSystem::PluginManager::settings()->setValue("SearchResults/ExpandResults", true);
    window->loadExpandSetting();
    QList<double> expandedAddTimes;
    int expanded = 0;
    int files = 0;
    for (int i = 0; i < runs; ++i) {
        window->clearContents();
        SearchResult *result = window->startNewSearch("Expanded", QString(), "target");
        QElapsedTimer timer;
        timer.start();
        for (const QList<SearchResultItem> &batch : shuffledBatches)
            result->addResults(batch, SearchResult::AppendInOrder);
        result->finishSearch(false);
        app.processEvents();
        expandedAddTimes << msSince(timer);
        SearchResultTreeView *view = shownTree(window);
        files = view->model()->rowCount();
        expanded = 0;
        for (int row = 0; row < files; ++row)
            expanded += view->isExpanded(view->model()->index(row, 0));
    }
    std::printf("the same hits auto-expanded, files in shuffled order: add %.1f ms (median of "
                "%d), %d of %d files expanded\n", median(expandedAddTimes), runs, expanded,
                files);
    delete window;
    return 0;
}
