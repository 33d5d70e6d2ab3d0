// Symbol search and the string table under load. First the code model
// indexes a file including <QtWidgets> on the real GCC kit, and the built-in
// searcher looks for "Widget" over that snapshot (goal: at most 1 s). Then a
// string table with 10^6 strings no one else holds collects, and an insert
// arrives halfway through (goal: under 1 ms). Medians of the runs; the
// machine load is printed before and after.
//
//   bench_cppsymbolsearch [runs]

#include <cppmodelindex/cppmodelindexrun.h>

#include <core/progressmanager/progressmanager_p.h>
#include <cpptools/builtinsymbolsearcher.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/stringtable.h>

#include <testlib/benchreport.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <thread>

using TestLib::median;

namespace {

// The last report's label spells out 10^6 by hand, so a change here must be made there too.
const int tableSize = 1000000;

// Answers an empty snapshot when the source can't be written or the wait for the index fails; main
// takes an empty one as failure and exits with 1.
CPlusPlus::Snapshot indexedQtSnapshot(const QString &folder)
{
    const QString source = folder + QLatin1String("/widgets.cpp");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write("#include <QtWidgets>\n") < 0)
        return CPlusPlus::Snapshot();
    // Closing flushes the buffered line to disk, so the indexer, which gets only the path, reads
    // the whole file.
    file.close();

    CppModelIndex::Options options;
    CppModelIndex::addQt(&options);
    CppModelIndex::Run run(options, {source});
    // Started after the run is set up, so the printed time covers only start() and the wait.
    QElapsedTimer timer;
    timer.start();
    if (!CppModelIndex::waitFor(run.start(), 600000))
        return CPlusPlus::Snapshot();
    std::printf("indexed <QtWidgets> in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return CppTools::CppModelManager::instance()->snapshot();
}

int searchHits(const CPlusPlus::Snapshot &snapshot)
{
    CppTools::SymbolSearcher::Parameters parameters;
    parameters.text = QStringLiteral("Widget");
    parameters.types = CppTools::SymbolSearcher::Classes | CppTools::SymbolSearcher::Functions
            | CppTools::SymbolSearcher::Enums | CppTools::SymbolSearcher::Declarations;
    CppTools::Internal::BuiltinSymbolSearcher searcher(snapshot, parameters, {});
    // The search runs directly on this thread, so the started and finished reports are made by
    // hand around it. The hits are the results it leaves in the future.
    QFutureInterface<Core::SearchResultItem> future;
    future.reportStarted();
    searcher.runSearch(future);
    future.reportFinished();
    return future.future().resultCount();
}

void fill(CppTools::Internal::StringTable &table)
{
    for (int i = 0; i < tableSize; ++i)
        table.insert(QLatin1String("symbol_") + QString::number(i));
}

// An undisturbed collection gives the time scale for placing the insert in the later runs. The
// wait also keeps the local table alive until the pool's work is done, and the time is taken
// before the table is destroyed.
double fullCollectionMs()
{
    CppTools::Internal::StringTable table;
    fill(table);
    QElapsedTimer timer;
    timer.start();
    table.startGC();
    QThreadPool::globalInstance()->waitForDone();
    return timer.nsecsElapsed() / 1e6;
}

// Each figure stays -1 until it is measured.
struct InterruptedCollection
{
    double insertMs = -1;
    double collectionMs = -1;
};

// The insert comes from another thread halfway through a full collection,
// which then ends.
InterruptedCollection interruptedCollection(CppTools::Internal::StringTable &table,
                                            double fullMs)
{
    InterruptedCollection result;
    QElapsedTimer collection;
    collection.start();
    std::thread inserter([&] {
        // Half of fullMs in microseconds: 80 ms gives 80 * 500 = 40000 us, or 40 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(qint64(fullMs * 500)));
        // Made before the timer starts, so that only the insert is timed.
        const QString text = QStringLiteral("inserted during the collection");
        QElapsedTimer timer;
        timer.start();
        table.insert(text);
        result.insertMs = timer.nsecsElapsed() / 1e6;
    });
    table.startGC();
    QThreadPool::globalInstance()->waitForDone();
    result.collectionMs = collection.nsecsElapsed() / 1e6;
    // The thread writes into result by reference, so it must end before the return. Joining after
    // collectionMs is taken keeps a late inserter out of that figure.
    inserter.join();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede QApplication, which picks its platform plugin when constructed. A value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Core::Internal::ProgressManagerPrivate progressManager;
    CppTools::Internal::CppToolsPlugin plugin;
    // Without an argument there are 7 runs; "0" or text that atoi reads as 0 gives 1, so the
    // medians and the maximum below have at least one value.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 7;

    TestLib::reportMachineLoad("before");

    QTemporaryDir folder;
    const CPlusPlus::Snapshot snapshot = indexedQtSnapshot(folder.path());
    if (snapshot.isEmpty()) {
        std::fprintf(stderr, "bench_cppsymbolsearch: indexing failed\n");
        return 1;
    }
    int hits = 0;
    const std::vector<double> searchMs = TestLib::timedRuns(runs, [&] { hits = searchHits(snapshot); });
    std::printf("search \"Widget\": %d documents, %d hits\n", snapshot.size(), hits);
    // Adding 0.5 before the truncating cast rounds to the nearest millisecond: 412.6 becomes 413.
    TestLib::reportTime("symbol search \"Widget\" over <QtWidgets> (median)",
                        qint64(median(searchMs) + 0.5), 1000);

    // Measured once; this single figure sets the insert's delay in every run below.
    const double fullMs = fullCollectionMs();
    std::printf("full collection of %d strings: %.1f ms\n", tableSize, fullMs);
    // One table serves all runs; each refill happens before the collection's timer starts and
    // isn't counted.
    CppTools::Internal::StringTable table;
    std::vector<double> insertMs;
    std::vector<double> collectionMs;
    for (int i = 0; i < runs; ++i) {
        // What the last run collected comes back.
        fill(table);
        const InterruptedCollection run = interruptedCollection(table, fullMs);
        insertMs.push_back(run.insertMs);
        collectionMs.push_back(run.collectionMs);
    }
    std::printf("interrupted collections ended after %.1f ms (median), insert max %.3f ms\n",
                median(collectionMs), *std::max_element(insertMs.begin(), insertMs.end()));
    // A median of exactly 1 ms already counts as too slow. The verdict is only printed; the exit
    // status stays 0.
    std::printf("%-60s %9.3f ms  (limit 1 ms)%s\n",
                "insert during a collection of 10^6 strings (median)", median(insertMs),
                median(insertMs) < 1 ? "" : "  TOO SLOW");

    TestLib::reportMachineLoad("after");
    return 0;
}
