// The whole-model C++ locator filter over a large generated index, typed
// key by key, beside fzy on the same names.
//
//   bench_cpplocator [items...]     (default: 100000 1000000)
//
// Per size: the time of each keystroke's search (median and p95 over five
// rounds of every key), the hits, the resident memory the index takes per
// 100k items, and fzy -e on a file of the same scoped names when fzy is on
// the PATH.

#include <cpptools/cpplocatordata.h>
#include <cpptools/cpplocatorfilter.h>
#include <cpptools/stringtable.h>

#include <cplusplus/snapshot.h>

#include <testlib/benchreport.h>

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace CppTools;

namespace {

const char *const words[] = {
    "set", "get", "value", "widget", "model", "item", "index", "data", "update", "render",
    "file", "path", "name", "text", "size", "count", "layout", "view", "editor", "buffer",
    "node", "tree", "list", "map", "parse", "token", "scope", "symbol", "cursor", "line",
    "column", "range", "find", "replace", "open", "close", "read", "write", "state", "event"};
const int wordCount = int(sizeof(words) / sizeof(words[0]));

// Expects a word that starts with a lower-case ASCII letter, as those in the table do: "set"
// becomes "Set". The first character is changed in the byte array's own copy, not in the literal.
QByteArray capitalized(const char *word)
{
    QByteArray text(word);
    text[0] = char(text.at(0) - 'a' + 'A');
    return text;
}

// Ten classes of nine inline functions: 100 items per file.
QByteArray generatedFile(int fileIndex, QRandomGenerator &random)
{
    // The namespaces repeat after 97 files, so files 0 and 97 both add to ns0. Within a file the
    // class names cannot collide, as each ends in its own digit.
    QByteArray text = "namespace ns" + QByteArray::number(fileIndex % 97) + " {\n";
    for (int c = 0; c < 10; ++c) {
        text += "class " + capitalized(words[random.bounded(wordCount)])
                + capitalized(words[random.bounded(wordCount)]) + QByteArray::number(c)
                + " {\npublic:\n";
        for (int m = 0; m < 9; ++m) {
            text += "    void " + QByteArray(words[random.bounded(wordCount)])
                    + capitalized(words[random.bounded(wordCount)])
                    + capitalized(words[random.bounded(wordCount)]) + "() {}\n";
        }
        text += "};\n";
    }
    return text + "}\n";
}

// The texts the filter sees while the query is typed: "upd" gives "u", "up" and "upd". The short
// ones match most and are part of the p95.
QStringList keystrokes(const QString &query)
{
    QStringList texts;
    for (int i = 1; i <= query.size(); ++i)
        texts << query.left(i);
    return texts;
}

struct Figures
{
    std::vector<double> ms;
    int lastHits = 0;
};

void runSize(int items, Internal::StringTable &strings, const QString &fzy,
             const QTemporaryDir &dir)
{
    // Sizes are rounded down to whole files of 100 items: 250 gives 2 files and is reported as
    // 200. An argument that is no number arrives as 0 and gives an empty index.
    const int files = items / 100;
    std::printf("\n== %d items (%d files)\n", files * 100, files);

    // Hands freed heap pages back to the system before the resident size is read. Otherwise memory
    // freed by an earlier size could be reused and hide the growth of this index. The same is done
    // before the second reading, to drop what parsing left behind.
    malloc_trim(0);
    const qint64 before = TestLib::residentMemoryKiB();
    auto data = std::make_unique<CppLocatorData>(strings);
    // The fixed seed makes the names the same in each run, and a larger size begins with the very
    // files of a smaller one.
    QRandomGenerator random(4711);
    QElapsedTimer indexing;
    indexing.start();
    for (int i = 0; i < files; ++i) {
        // Parsed from memory, so the path need not exist; it only has to differ from file to file.
        // The local pointer to the document is dropped after each turn, and the second memory
        // reading sees just what the index keeps.
        const CPlusPlus::Document::Ptr doc = CPlusPlus::Snapshot().preprocessedDocument(
            generatedFile(i, random), QStringLiteral("/bench/src/file%1.cpp").arg(i));
        doc->check(CPlusPlus::Document::CheckWithoutBodies);
        doc->setRevision(1);
        data->onDocumentUpdated(doc);
    }
    int indexed = 0;
    data->filterAllFiles([&](const IndexItem::Ptr &) { ++indexed; return IndexItem::Recurse; });
    std::printf("parsed and indexed in %lld ms: %d items\n",
                static_cast<long long>(indexing.elapsed()), indexed);
    malloc_trim(0);
    const qint64 after = TestLib::residentMemoryKiB();
    // The growth is scaled to 100,000 items: 30,000 KiB for 200,000 items prints 15,000. qMax
    // keeps an empty index from dividing by 0.
    std::printf("resident memory of the index: %lld KiB, %.0f KiB per 100k items\n",
                static_cast<long long>(after - before),
                double(after - before) * 100000.0 / double(qMax(indexed, 1)));

    // Works on the index through a plain pointer, so it must not outlive data; being declared
    // later, it is destroyed first.
    Internal::CppLocatorFilter filter(data.get());
    const QStringList queries{QStringLiteral("updateLayout"), QStringLiteral("upd*lay")};
    const double limit = items <= 100000 ? 16 : 50;
    for (const QString &query : queries) {
        std::printf("-- typing \"%s\" (limit p95 %.0f ms)\n", qPrintable(query), limit);
        std::vector<double> all;
        for (const QString &text : keystrokes(query)) {
            Figures figures;
            for (int round = 0; round < 5; ++round) {
                // Each search gets its own future, marked as started before and finished after it,
                // so no state passes from one round to the next. Preparing and matching are timed
                // together, as both happen on a key press.
                QFutureInterface<Core::LocatorFilterEntry> future;
                future.reportStarted();
                QElapsedTimer timer;
                timer.start();
                filter.prepareSearch(text);
                const QList<Core::LocatorFilterEntry> hits = filter.matchesFor(future, text);
                figures.ms.push_back(timer.nsecsElapsed() / 1e6);
                figures.lastHits = hits.size();
                future.reportFinished();
            }
            // The limit is judged over all keys of a query together: the 12 keys of "updateLayout"
            // in five rounds make 60 values. A miss is only printed and does not reach the exit
            // code.
            all.insert(all.end(), figures.ms.begin(), figures.ms.end());
            std::printf("  %-14s %8d hits  median %7.2f ms  max %7.2f ms\n", qPrintable(text),
                        figures.lastHits, TestLib::median(figures.ms),
                        *std::max_element(figures.ms.begin(), figures.ms.end()));
        }
        const double p95 = TestLib::percentile(all, 0.95);
        std::printf("  p95 per key %.2f ms%s\n", p95, p95 <= limit ? "" : "  TOO SLOW");
    }

    if (fzy.isEmpty()) {
        std::printf("fzy not found: no comparison\n");
        return;
    }
    const QString listFile = dir.filePath(QStringLiteral("names%1.txt").arg(items));
    {
        // The inner block closes the file, and so writes out its buffer, before fzy reads it. It
        // holds one scoped name per line.
        QFile list(listFile);
        if (!list.open(QIODevice::WriteOnly))
            return;
        data->filterAllFiles([&](const IndexItem::Ptr &item) {
            list.write(item->scopedSymbolName().toUtf8() + '\n');
            return IndexItem::Recurse;
        });
    }
    for (const QString &query : queries) {
        std::printf("-- fzy -e, typing \"%s\" (process start included)\n", qPrintable(query));
        std::vector<double> all;
        for (const QString &text : keystrokes(query)) {
            std::vector<double> ms;
            int hits = -1;
            for (int round = 0; round < 3; ++round)
                ms.push_back(TestLib::fzyMilliseconds(fzy, listFile, text, &hits));
            all.insert(all.end(), ms.begin(), ms.end());
            std::printf("  %-14s %8d hits  median %7.2f ms\n", qPrintable(text), hits,
                        TestLib::median(ms));
        }
        std::printf("  fzy p95 per key %.2f ms\n", TestLib::percentile(all, 0.95));
    }
    QFile::remove(listFile);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QGuiApplication is constructed, so the variable has to be set
    // before that. A value from the environment is kept; without one the benchmark needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {100000, 1000000};

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString fzy = QStandardPaths::findExecutable(QStringLiteral("fzy"));
    // Shared by all sizes and declared outside the loop, so it outlives each index built on it.
    Internal::StringTable strings;

    TestLib::reportMachineLoad("before");
    for (int items : qAsConst(sizes))
        runSize(items, strings, fzy, dir);
    TestLib::reportMachineLoad("after");
    return 0;
}
