// The base file filter over 100,000 and 1,000,000 paths, typing "m", "ma",
// "mai", "main" one keystroke at a time into the program's own locator field
// (prepare in the GUI thread, match in a pool task, hand the hits to the
// result list, copy the narrowing base back). Reports the median time per
// keystroke from the end of its typing delay until the hits are shown and,
// when fzy is installed, the median time of `fzy -e` for the same text.
// The locator matches file names, so fzy gets the file names alone (given
// whole paths, every one would match "m" through "/home"); the names are
// chosen so that fzy's fuzzy match and the locator's substring match find
// the same hits for these texts, which is checked. fzy is spawned without
// a fork of this large process, as from a shell; it reads its list again
// for each text, which a line of its own reports (a text with no hit).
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
    // No stem holds "m", "a", "i", "n" in this order without holding the
    // typed text itself, so that a fuzzy match finds what a substring finds.
    static const char *const stems[] = {
        "main", "mainwindow", "manager", "model", "map", "mutex", "memory", "menu", "module",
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

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void run(int count, const QString &fzy, const QString &tempPath)
{
    const int rounds = 5;
    std::printf("%d paths (medians of %d rounds):\n", count, rounds);
    TestLib::reportMachineLoad("before");
    const QStringList paths = makePaths(count);
    const QString listFile = tempPath + QLatin1String("/names.txt");
    QFile file(listFile);
    if (file.open(QIODevice::WriteOnly)) {
        for (const QString &path : paths)
            file.write(fileName(path).toUtf8() + '\n');
        file.close();
    }

    const QStringList texts = {"m", "ma", "mai", "main"};
    // The machine may be busy: each keystroke's median over a few rounds,
    // each typing the texts into a filter with a fresh list. fzy takes its
    // turn after each keystroke, so that a change of the load meets both;
    // a spawn copies nothing of this process that could slow the next one.
    QVector<QList<double>> roundTimes(texts.size());
    QVector<QList<double>> roundMatchTimes(texts.size());
    QVector<QList<double>> roundFzyTimes(texts.size());
    QList<double> readTimes;
    QList<int> hits;
    QList<int> fzyHits;
    ListFilter filter;
    LocatorBench::LocatorTyping locator({&filter});
    for (int round = 0; round < rounds; ++round) {
        filter.setPaths(paths);
        hits.clear();
        fzyHits.clear();
        for (int t = 0; t < texts.size(); ++t) {
            roundTimes[t].append(locator.type(texts.at(t)));
            roundMatchTimes[t].append(filter.matchMs);
            hits.append(locator.rowCount());
            if (fzy.isEmpty())
                continue;
            int count = -1;
            roundFzyTimes[t].append(TestLib::fzyMilliseconds(fzy, listFile, texts.at(t), &count));
            fzyHits.append(count);
        }
        if (!fzy.isEmpty())
            readTimes.append(TestLib::fzyMilliseconds(fzy, listFile, QStringLiteral("qqq")));
    }
    double total = 0;
    double totalFzy = 0;
    for (int t = 0; t < texts.size(); ++t) {
        const double ms = TestLib::median(roundTimes.at(t));
        total += ms;
        std::printf("  \"%s\": %8.2f ms (matching %7.2f ms), %7d hits", qPrintable(texts.at(t)),
                    ms, TestLib::median(roundMatchTimes.at(t)), hits.at(t));
        if (!fzy.isEmpty()) {
            const double fzyMs = TestLib::median(roundFzyTimes.at(t));
            totalFzy += fzyMs;
            std::printf("   fzy -e: %8.2f ms, %7d hits   ratio %.2f", fzyMs, fzyHits.at(t),
                        ms / fzyMs);
        }
        std::printf("\n");
    }
    std::printf("  per keystroke: %.2f ms", total / texts.size());
    if (totalFzy > 0)
        std::printf(", fzy %.2f ms, ratio %.2f", totalFzy / texts.size(), total / totalFzy);
    std::printf("\n");
    if (!fzy.isEmpty()) {
        std::printf("  of each fzy run, starting and reading the list (a text with no hit): "
                    "%.2f ms\n",
                    TestLib::median(readTimes));
        if (fzyHits != hits)
            std::printf("  THE HIT COUNTS DIFFER: the figures do not compare\n");
    }
    TestLib::reportMachineLoad("after");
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
