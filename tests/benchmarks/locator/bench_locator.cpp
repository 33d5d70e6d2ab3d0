// The base file filter over 100,000 and 1,000,000 paths, typing "m", "ma",
// "mai", "main" one keystroke at a time as the locator runs them: prepare in
// the GUI thread, match in a pool task, hand the hits over, copy the
// narrowing base back. Reports the time per keystroke until the hits are
// shown and, when fzy is installed, its time for `fzy -e` on the same list.
// Goals: at most 16 ms per keystroke at 100,000 paths, 50 ms at 1,000,000.
//
//   bench_locator [path count...]

#include <testlib/benchreport.h>

#include <core/locator/basefilefilter.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QRunnable>

#include <algorithm>
#include <cstdio>

using namespace Core;

namespace {

class ListFilter : public BaseFileFilter
{
public:
    void setPaths(const QStringList &paths) { setFileIterator(new ListIterator(paths)); }
    void refresh(QFutureInterface<void> &) override {}
};

// A tree of the shape of a large source checkout: nested folders, a few
// dozen name stems with suffixes, so that each keystroke keeps fewer hits.
QStringList makePaths(int count)
{
    static const char *const stems[] = {
        "main", "mainwindow", "manager", "model", "map", "matrix", "memory", "menu", "message",
        "widget", "parser", "lexer", "token", "buffer", "string", "file", "path", "view",
        "document", "editor", "plugin", "option", "setting", "thread", "process", "socket",
        "image", "icon", "style", "theme", "layout", "action", "command", "domain", "item",
    };
    static const char *const suffixes[] = {".cpp", ".h", ".c", ".py", ".txt", ".json"};
    static const char *const folders[] = {"src", "lib", "tests", "tools", "docs", "plugins",
                                          "core", "gui", "net", "util", "third_party"};
    const int stemCount = int(sizeof(stems) / sizeof(stems[0]));
    QStringList paths;
    paths.reserve(count);
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < count; ++i) {
        QString path = QStringLiteral("/home/user/checkout");
        const int depth = 2 + int(next() % 4);
        for (int d = 0; d < depth; ++d)
            path += QLatin1Char('/') + QLatin1String(folders[next() % 11]) + QString::number(next() % 20);
        path += QLatin1Char('/') + QLatin1String(stems[next() % stemCount])
                + QString::number(next() % 100) + QLatin1String(suffixes[next() % 6]);
        paths.append(path);
    }
    return paths;
}

class MatchTask : public QRunnable
{
public:
    // matchMs receives the time in matchesFor before the future finishes.
    MatchTask(ListFilter *filter, const QString &text, double *matchMs)
        : m_filter(filter), m_text(text), m_matchMs(matchMs)
    {
        m_future.reportStarted();
    }
    QFuture<LocatorFilterEntry> future() { return m_future.future(); }
    void run() override
    {
        QElapsedTimer timer;
        timer.start();
        QList<LocatorFilterEntry> entries = m_filter->matchesFor(m_future, m_text);
        *m_matchMs = timer.nsecsElapsed() / 1e6;
        // As the locator's search task hands a filter's hits over: moved.
        QVector<LocatorFilterEntry> batch;
        batch.reserve(entries.size());
        for (LocatorFilterEntry &entry : entries)
            batch.append(std::move(entry));
        entries.clear();
        if (!batch.isEmpty())
            m_future.reportResults(batch);
        m_future.reportFinished();
    }

private:
    QFutureInterface<LocatorFilterEntry> m_future;
    ListFilter *m_filter;
    QString m_text;
    double *m_matchMs;
};

void run(int count, const QString &fzy, const QString &tempPath)
{
    std::printf("%d paths (medians of 5 rounds):\n", count);
    const QStringList paths = makePaths(count);
    const QString listFile = tempPath + QLatin1String("/paths.txt");
    QFile file(listFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(paths.join(QLatin1Char('\n')).toUtf8());
        file.close();
    }

    const QStringList texts = {"m", "ma", "mai", "main"};
    // The machine may be busy: each keystroke's median over a few rounds,
    // each typing the texts into a filter with a fresh list.
    const int rounds = 5;
    QVector<QList<double>> roundTimes(texts.size());
    QVector<QList<double>> roundMatchTimes(texts.size());
    QList<int> hits;
    ListFilter filter;
    for (int round = 0; round < rounds; ++round) {
        filter.setPaths(paths);
        hits.clear();
        for (int t = 0; t < texts.size(); ++t) {
            const QString &text = texts.at(t);
            QElapsedTimer timer;
            timer.start();
            filter.prepareSearch(text);
            double matchMs = 0;
            auto task = new MatchTask(&filter, text, &matchMs);
            QFutureWatcher<LocatorFilterEntry> watcher;
            QList<LocatorFilterEntry> shown;
            QObject::connect(&watcher, &QFutureWatcherBase::resultsReadyAt,
                             [&](int first, int end) {
                                 for (int i = first; i < end; ++i)
                                     shown.append(watcher.resultAt(i));
                             });
            watcher.setFuture(task->future());
            QThreadPool::globalInstance()->start(task);
            while (!watcher.isFinished() || watcher.future().resultCount() > shown.size())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();
            roundTimes[t].append(timer.nsecsElapsed() / 1e6);
            roundMatchTimes[t].append(matchMs);
            hits.append(shown.size());
        }
    }
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    double total = 0;
    QList<double> times;
    QList<double> matchTimes;
    for (int t = 0; t < texts.size(); ++t) {
        times.append(median(roundTimes.at(t)));
        matchTimes.append(median(roundMatchTimes.at(t)));
        total += times.last();
    }
    // fzy runs only after the timed keystrokes: starting a process forks this
    // one, and the copy-on-write faults that follow would be timed as ours.
    double totalFzy = 0;
    for (int i = 0; i < texts.size(); ++i) {
        std::printf("  \"%s\": %8.2f ms (matching %7.2f ms), %7d hits",
                    qPrintable(texts.at(i)), times.at(i), matchTimes.at(i), hits.at(i));
        if (!fzy.isEmpty()) {
            const double fzyMs = TestLib::fzyMilliseconds(fzy, listFile, texts.at(i));
            totalFzy += fzyMs;
            std::printf("   fzy -e: %8.2f ms   ratio %.2f", fzyMs, times.at(i) / fzyMs);
        }
        std::printf("\n");
    }
    std::printf("  per keystroke: %.2f ms", total / 4);
    if (totalFzy > 0)
        std::printf(", fzy %.2f ms, ratio %.2f", totalFzy / 4, total / totalFzy);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QByteArray(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {100000, 1000000};
    const QString fzy = QStandardPaths::findExecutable(QLatin1String("fzy"));
    if (fzy.isEmpty())
        std::printf("fzy is not installed: no comparison\n");
    QTemporaryDir dir;
    for (int count : counts)
        run(count, fzy, dir.path());
    return 0;
}
