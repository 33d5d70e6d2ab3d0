// The base file filter over 100,000 and 1,000,000 paths, typing "m", "ma",
// "mai", "main" one keystroke at a time into the program's own locator field
// (prepare in the GUI thread, match in a pool task, hand the hits to the
// result list, copy the narrowing base back). Reports the time per keystroke
// from the end of its typing delay until the hits are shown and, when fzy is
// installed, its time for `fzy -e` on the same list.
// Goals: at most 16 ms per keystroke at 100,000 paths, 50 ms at 1,000,000.
//
//   bench_locator [path count...]

#include "locatortyping.h"

#include <testlib/benchreport.h>

#include <core/actionmanager/actionmanager.h>
#include <core/locator/basefilefilter.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>

using namespace Core;

namespace {

class ListFilter : public BaseFileFilter
{
public:
    ListFilter()
    {
        setId("Bench files");
        setIncludedByDefault(true);
    }

    void setPaths(const QStringList &paths) { setFileIterator(new ListIterator(paths)); }
    void refresh(QFutureInterface<void> &) override {}

    // Notes the time of the matching alone.
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override
    {
        QElapsedTimer timer;
        timer.start();
        QList<LocatorFilterEntry> entries = BaseFileFilter::matchesFor(future, entry);
        matchMs = timer.nsecsElapsed() / 1e6;
        return entries;
    }

    std::atomic<double> matchMs{0};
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
    LocatorBench::LocatorTyping locator({&filter});
    for (int round = 0; round < rounds; ++round) {
        filter.setPaths(paths);
        hits.clear();
        for (int t = 0; t < texts.size(); ++t) {
            roundTimes[t].append(locator.type(texts.at(t)));
            roundMatchTimes[t].append(filter.matchMs);
            hits.append(locator.rowCount());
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QByteArray(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {100000, 1000000};
    const QString fzy = QStandardPaths::findExecutable(QLatin1String("fzy"));
    if (fzy.isEmpty())
        std::printf("fzy is not installed: no comparison\n");
    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat));
    Core::ActionManager actionManager;
    for (int count : counts)
        run(count, fzy, dir.path());
    return 0;
}
