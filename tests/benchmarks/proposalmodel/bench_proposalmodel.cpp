// The generic proposal model over 100,000 identifiers, typing "g", "ge",
// "get", "getA" one keystroke at a time as the popup does: filter the loaded
// items by the prefix, then sort the hits. Reports the median time per
// keystroke and, when fzy is installed, its time for `fzy -e` on the same
// words. Goal: at most 1.6 times fzy's time.
//
//   bench_proposalmodel [word count]

#include <testlib/benchreport.h>

#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace TextEditor;

namespace {

// Camel-case and snake-case names as a large code base offers them, built
// from verbs and nouns so that each keystroke keeps fewer hits.
QStringList makeWords(int count)
{
    static const char *const verbs[] = {
        "get", "set", "is", "has", "make", "create", "remove", "add", "find", "load",
        "save", "update", "apply", "read", "write", "gather", "generate", "goto", "global",
        "geometry", "group", "guard", "take", "open", "close", "show", "hide", "emit",
    };
    static const char *const nouns[] = {
        "Action", "Controller", "Editor", "Document", "Widget", "Item", "Model", "View",
        "Manager", "Settings", "Path", "File", "Buffer", "Token", "Parser", "Range", "Block",
        "Cursor", "Selection", "Proposal", "Assist", "Area", "Attribute", "Address", "Node",
    };
    const int verbCount = int(sizeof(verbs) / sizeof(verbs[0]));
    const int nounCount = int(sizeof(nouns) / sizeof(nouns[0]));
    QStringList words;
    words.reserve(count);
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < count; ++i) {
        QString word = QLatin1String(verbs[next() % verbCount]);
        const int parts = 1 + int(next() % 3);
        const bool snake = next() % 5 == 0;
        for (int p = 0; p < parts; ++p) {
            const QString noun = QLatin1String(nouns[next() % nounCount]);
            word += snake ? QLatin1Char('_') + noun.toLower() : noun;
        }
        word += QString::number(next() % 1000);
        words.append(word);
    }
    return words;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString fzy = QStandardPaths::findExecutable(QLatin1String("fzy"));
    if (fzy.isEmpty())
        std::printf("fzy is not installed: no comparison\n");

    const QStringList words = makeWords(count);
    QTemporaryDir dir;
    const QString listFile = dir.path() + QLatin1String("/words.txt");
    QFile file(listFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(words.join(QLatin1Char('\n')).toUtf8());
        file.close();
    }

    QList<AssistProposalItem *> items;
    items.reserve(words.size());
    for (const QString &word : words) {
        auto item = new AssistProposalItem;
        item->setText(word);
        items.append(item);
    }
    GenericProposalModel model;
    model.loadContent(items);

    const QStringList texts = {"g", "ge", "get", "getA"};
    // The machine may be busy: each keystroke's median over a few rounds.
    const int rounds = 5;
    QVector<QList<double>> roundTimes(texts.size());
    QVector<QList<double>> roundFilterTimes(texts.size());
    QList<int> hits;
    for (int round = 0; round < rounds; ++round) {
        model.reset();
        hits.clear();
        for (int t = 0; t < texts.size(); ++t) {
            QElapsedTimer timer;
            timer.start();
            model.filter(texts.at(t));
            roundFilterTimes[t].append(timer.nsecsElapsed() / 1e6);
            model.sort(texts.at(t));
            roundTimes[t].append(timer.nsecsElapsed() / 1e6);
            hits.append(model.size());
        }
    }

    std::printf("%d words (medians of %d rounds):\n", count, rounds);
    // fzy runs only after the timed keystrokes: starting a process forks this
    // one, and the copy-on-write faults that follow would be timed as ours.
    double total = 0;
    double totalFzy = 0;
    for (int t = 0; t < texts.size(); ++t) {
        const double ms = median(roundTimes.at(t));
        total += ms;
        std::printf("  \"%s\": %8.2f ms (filter %7.2f ms), %7d hits", qPrintable(texts.at(t)), ms,
                    median(roundFilterTimes.at(t)), hits.at(t));
        if (!fzy.isEmpty()) {
            QList<double> fzyTimes;
            for (int round = 0; round < rounds; ++round)
                fzyTimes.append(TestLib::fzyMilliseconds(fzy, listFile, texts.at(t)));
            const double fzyMs = median(fzyTimes);
            totalFzy += fzyMs;
            std::printf("   fzy -e: %8.2f ms   ratio %.2f", fzyMs, ms / fzyMs);
        }
        std::printf("\n");
    }
    std::printf("  per keystroke: %.2f ms", total / texts.size());
    if (totalFzy > 0)
        std::printf(", fzy %.2f ms, ratio %.2f (goal 1.60)", totalFzy / texts.size(),
                    total / totalFzy);
    std::printf("\n");
    return 0;
}
