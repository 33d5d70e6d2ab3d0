// The C++ front end on real and generated text, run by hand:
//   bench_cppfrontend [runs] [preprocess] [parse] [model]
// (every part when none is named).
// preprocess:
// - the lexer alone, and a translation unit's tokenizing, in MB/s over the
//   `g++ -E -P` text of `#include <QtWidgets>` (goal: the lexer at 100 MB/s);
// - preprocessing that file, its includes served by nested runs, beside
//   `g++ -E` of it spawned alone (goal: no slower);
// - every Qt header preprocessed by one client on this one thread;
// - 10 000 and 100 000 expansions, whose cost must grow linearly;
// - the peak resident memory after each step.
// parse:
// - preprocessing and parsing `#include <QtWidgets>`, each file it reaches
//   a document of its own, beside `g++ -fsyntax-only` of it spawned alone
//   (goal: at most a quarter of its time);
// - the parse alone in MB/s, the text held in memory;
// - every Qt header a unit of its own, parsed on 1, 4 and 15 threads, and
//   the resident memory while all their trees are held (budget: about 20
//   bytes per byte of preprocessed text) and after they are released;
// - a generated 10 MB file: what the parse's caches add to the resident
//   memory while it runs.
// model:
// - a small C++17 program on the standard library (<vector>, <map>,
//   <string>, <memory>, <algorithm>...): preprocessed and parsed here, and
//   read in full by the code model as the program reads a project file
//   (the cppmodel-index driver: include resolution, documents, binding),
//   both beside `g++ -std=gnu++17 -fsyntax-only` of it (the driver and
//   g++ spawned in turn), whole process against whole process (goal: at
//   most 0.4 of its time). The driver's
//   own figure of its indexing, without its start and the tool chain's
//   probe, is printed beside.
// Medians of the runs, with the machine's load at each step. The exit
// status is 1 only when a parse or the driver fails (or nothing can be
// measured).

#include "corpusclient.h"

#include <cplusplus/control.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/memorypool.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/benchreport.h>
#include <testlib/diagnosticrecorder.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <malloc.h>

using namespace CPlusPlus;

namespace {

using CorpusSupport::qtRoot;
using Document = std::pair<QString, QByteArray>;

void reportRate(const char *what, double ms, qint64 bytes)
{
    std::printf("%-52s %9.1f ms  %8.1f MB/s\n", what, ms, bytes / 1e6 / (ms / 1e3));
}

void reportMemory(const char *after)
{
    std::printf("%-52s %9lld KiB\n", qPrintable(QStringLiteral("VmHWM after %1").arg(after)),
                static_cast<long long>(TestLib::peakMemoryKiB()));
}

// The resident memory now, in KiB; trimmed first, when asked, so that what
// the allocator keeps free is not counted.
qint64 residentKiB(bool trimmed = false)
{
    if (trimmed)
        malloc_trim(0);
    return TestLib::statusMemoryKiB("VmRSS:");
}

// Starts VmHWM again from the resident memory of now.
void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

double perByte(qint64 kib, qint64 bytes)
{
    return bytes > 0 ? kib * 1024.0 / bytes : -1;
}

// The allocator's bytes in use over all threads' arenas, in KiB: unlike the
// resident memory, not hidden by free memory that earlier steps left behind.
qint64 heapKiB()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

// A use of a function-like macro per line, each expanding to 9 tokens.
QByteArray expansions(int count)
{
    QByteArray text = "#define F(a, b) ((a) + (b) * 2)\n#define G F(x, y)\n";
    text.reserve(text.size() + count * 12);
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "F(i, j);\n" : "G;\n";
    return text;
}

// One document parsed as the corpus driver parses it: C++11, Qt and
// Objective-C off. Holds what the tree needs.
class ParsedDocument
{
public:
    ParsedDocument(const QString &path, const QByteArray &text)
    {
        const QByteArray name = QFile::encodeName(path);
        m_control.setDiagnosticClient(&m_diagnostics);
        m_unit = std::make_unique<TranslationUnit>(
            &m_control, m_control.stringLiteral(name.constData(), unsigned(name.size())));
        LanguageFeatures features;
        features.cxx11 = true;
        m_unit->setLanguageFeatures(features);
        m_unit->setSource(text.constData(), std::size_t(text.size()));
    }

    void tokenize() { m_unit->tokenize(); }
    // False when the parse failed (no tree), not for errors in the text.
    bool parse() { return m_unit->parse() && m_unit->ast(); }
    TranslationUnit &unit() { return *m_unit; }
    int diagnosticCount() const { return m_diagnostics.messages.size(); }
    // The blocks of the tree's pool and the token table, in bytes.
    qint64 poolBytes() const
    {
        return m_unit->memoryPool()
                   ? qint64(m_unit->memoryPool()->blockCount() + 1) * MemoryPool::BLOCK_SIZE
                   : 0;
    }
    qint64 tokenBytes() const { return qint64(m_unit->tokenCount()) * qint64(sizeof(Token)); }

private:
    Control m_control;
    TestLib::DiagnosticRecorder m_diagnostics;
    std::unique_ptr<TranslationUnit> m_unit;
};

// The work of count items over the given number of threads, each taking
// the next index until none is left.
void forEachIndex(int threads, int count, const std::function<void(int)> &work)
{
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

// The text of `g++ -E -P` of the file, empty (and said) when it fails.
QByteArray compilerText(const QStringList &arguments, const QString &file)
{
    QProcess gcc;
    gcc.start(CorpusSupport::gccProgram(),
              QStringList{"-std=c++11", "-E", "-P"} + arguments + QStringList{file});
    if (gcc.waitForFinished(120000) && gcc.exitStatus() == QProcess::NormalExit
        && gcc.exitCode() == 0) {
        return gcc.readAllStandardOutput();
    }
    std::fprintf(stderr, "g++ -E -P failed: %s\n", gcc.readAllStandardError().constData());
    return QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// About bytes of C++ in the forms of everyday code: namespaces, class
// templates with members, enums, functions with loops, branches, switches,
// lambdas, casts and nested template arguments, closed by ">>" or "> >".
// g++ accepts it (in minutes and gigabytes at 10 MB: not a peer to run here).
QByteArray generatedSource(qint64 bytes, bool shiftClosers)
{
    const QByteArray closer = shiftClosers ? ">>" : "> >";
    const QByteArray closer3 = shiftClosers ? ">>>" : "> > >";
    QByteArray text = "#include <map>\n#include <string>\n#include <vector>\n\n";
    for (int i = 0; i < 16; ++i)
        text += "struct Tag" + QByteArray::number(i) + " { int tag() const { return "
                + QByteArray::number(i) + "; } };\n";
    std::mt19937 random(62);
    for (int i = 0; text.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray k = QByteArray::number(int(random() % 97));
        const QByteArray tag = QByteArray::number(i % 16);
        text += "\nnamespace ns" + n + " {\n"
                "template<typename T, int N = " + k + ">\n"
                "class Box : public Tag" + tag + " {\n"
                "public:\n"
                "    Box() : m_value(), m_count(N) {}\n"
                "    explicit Box(const T &value) : m_value(value), m_count(N * 2) {}\n"
                "    virtual ~Box() {}\n"
                "    const T &value() const { return m_value; }\n"
                "    void setValue(const T &value)\n"
                "    {\n"
                "        if (!(value == m_value)) {\n"
                "            m_value = value;\n"
                "            ++m_count;\n"
                "        }\n"
                "    }\n"
                "    template<typename F> int apply(F f) const { return f(m_value) + m_count; }\n"
                "    static int limit() { return N << 2; }\n"
                "private:\n"
                "    T m_value;\n"
                "    int m_count;\n"
                "    std::map<int, std::vector<T" + closer + " m_history;\n"
                "};\n\n"
                "struct Point { int x, y; double weight[4]; Point *next; };\n"
                "enum class Kind { First, Second = " + k + ", Third };\n\n"
                "int compute(const std::vector<int> &values, int bias)\n"
                "{\n"
                "    int total = bias;\n"
                "    for (int k = 0; k < int(values.size()); ++k) {\n"
                "        if (values[k] % 3 == 0 && k > " + k + ")\n"
                "            total += values[k] * 2 - (k >> 1);\n"
                "        else if (values[k] < 0)\n"
                "            total -= -values[k];\n"
                "        else {\n"
                "            switch (k & 3) {\n"
                "            case 0: total ^= k; break;\n"
                "            case 1: total |= 1; break;\n"
                "            default: ++total;\n"
                "            }\n"
                "        }\n"
                "    }\n"
                "    auto scale = [bias, &total](int v) -> int { return v * bias + total; };\n"
                "    Box<int> box(total);\n"
                "    box.setValue(scale(total) % 1000);\n"
                "    const char *name = \"compute" + n + "\";\n"
                "    double ratio = static_cast<double>(total) / (bias ? bias : 1);\n"
                "    while (ratio > 1.5 && total > 0) {\n"
                "        ratio /= 2.0;\n"
                "        total = total - 1;\n"
                "    }\n"
                "    Point p = {total, bias, {1.0, 2.0, 3.0, 4.0}, nullptr};\n"
                "    std::vector<std::pair<std::string, Box<double" + closer3 + " named;\n"
                "    named.push_back(std::make_pair(std::string(name), Box<double>(ratio)));\n"
                "    return int(sizeof(Point)) + p.x * p.y + box.apply([](int v) { return v + 1; })\n"
                "           + (name[0] == 'c' ? 1 : 0) + int(ratio) + Box<char>::limit()\n"
                "           + int(named.size()) + box.tag();\n"
                "}\n"
                "} // namespace ns" + n + "\n";
    }
    return text;
}

bool preprocessFigures(int runs, const QString &unitFile, const QByteArray &unitSource,
                       const CorpusSupport::GccConfiguration &configuration,
                       const QStringList &arguments, const QStringList &headers)
{
    TestLib::reportMachineLoad("at the lexer");
    // The lexer over plain text.
    const QByteArray plain = compilerText(arguments, unitFile);
    if (plain.isEmpty())
        return false;
    std::printf("text of #include <QtWidgets>: %lld bytes\n", static_cast<long long>(plain.size()));

    unsigned tokens = 0;
    const double lexMs = TestLib::median(TestLib::timedRuns(runs, [&] {
        Lexer lexer(plain.constData(), plain.constData() + plain.size());
        Token token;
        tokens = 0;
        for (lexer.scan(&token); token.kind != T_EOF_SYMBOL; lexer.scan(&token))
            ++tokens;
    }));
    reportRate("lexer alone (goal 100 MB/s)", lexMs, plain.size());
    const double unitMs = TestLib::median(TestLib::timedRuns(runs, [&] {
        Control control;
        TranslationUnit unit(&control, control.stringLiteral("widgets.cpp", 11));
        unit.setSource(plain.constData(), std::size_t(plain.size()));
        unit.tokenize();
    }));
    reportRate("translation unit tokenize, interning", unitMs, plain.size());
    std::printf("%u tokens\n", tokens);
    reportMemory("lexing");

    // Preprocessing beside the compiler.
    TestLib::reportMachineLoad("at preprocessing");
    qint64 outputBytes = 0;
    qint64 inputBytes = 0;
    int nestedRuns = 0;
    QStringList missing;
    const std::vector<double> ours = TestLib::timedRuns(runs, [&] {
        CorpusSupport::CorpusClient client(configuration);
        outputBytes = client.preprocess(unitFile, unitSource).size();
        inputBytes = client.bytesRead;
        nestedRuns = client.nestedRuns;
        missing = client.missingIncludes;
    });
    std::vector<double> theirs;
    for (int i = 0; i < runs; ++i) {
        theirs.push_back(TestLib::spawnedMilliseconds(
            QStringLiteral("/usr/bin/g++"),
            QStringList{"-std=c++11", "-E"} + arguments + QStringList{unitFile}));
    }
    const double oursMs = TestLib::median(ours);
    const double theirsMs = TestLib::median(theirs);
    reportRate("preprocess #include <QtWidgets>, nested runs", oursMs, inputBytes);
    std::printf("%-52s %9.1f ms\n", "g++ -E of the same, spawned alone", theirsMs);
    std::printf("ratio %.2f (goal <= 1.0); %d nested runs, %lld bytes read, %lld written, "
                "%d includes not found\n",
                theirsMs > 0 ? oursMs / theirsMs : -1.0, nestedRuns,
                static_cast<long long>(inputBytes), static_cast<long long>(outputBytes),
                int(missing.size()));
    for (const QString &name : missing)
        std::printf("  not found: %s\n", qPrintable(name));
    reportMemory("preprocessing");

    // Every Qt header, one client, this thread.
    TestLib::reportMachineLoad("at all Qt headers");
    qint64 headerBytes = 0;
    int headersMissing = 0;
    const double allMs = TestLib::median(TestLib::timedRuns(std::min(runs, 3), [&] {
        CorpusSupport::CorpusClient client(configuration);
        headerBytes = 0;
        for (const QString &path : headers) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray source = file.readAll();
            headerBytes += source.size();
            client.preprocess(path, source);
        }
        headerBytes += client.bytesRead;
        headersMissing = client.missingIncludes.size();
    }));
    reportRate(qPrintable(QStringLiteral("all %1 Qt headers, one core").arg(headers.size())),
               allMs, headerBytes);
    std::printf("%d includes not found (headers of other platforms)\n", headersMissing);
    reportMemory("all Qt headers");

    // Expansions: linear in their number.
    TestLib::reportMachineLoad("at expansions");
    double expansionMs[2] = {0, 0};
    const int counts[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        const QByteArray source = expansions(counts[i]);
        expansionMs[i] = TestLib::median(TestLib::timedRuns(runs, [&] {
            Environment environment;
            Preprocessor preprocessor(nullptr, &environment);
            preprocessor.run(QStringLiteral("expansions.cpp"), source);
        }));
        std::printf("%-52s %9.1f ms\n",
                    qPrintable(QStringLiteral("%1 expansions").arg(counts[i])), expansionMs[i]);
    }
    std::printf("100k / 10k: %.1f (linear: 10)\n",
                expansionMs[0] > 0 ? expansionMs[1] / expansionMs[0] : -1.0);
    reportMemory("expansions");
    return true;
}

// Counts the documents' failed parses into *failures.
void parseAll(const std::vector<Document> &documents, int *failures, int *diagnostics = nullptr)
{
    for (const Document &document : documents) {
        ParsedDocument parsed(document.first, document.second);
        if (!parsed.parse())
            ++*failures;
        if (diagnostics)
            *diagnostics += parsed.diagnosticCount();
    }
}

qint64 textBytes(const std::vector<Document> &documents)
{
    qint64 bytes = 0;
    for (const Document &document : documents)
        bytes += document.second.size();
    return bytes;
}

// Answers the number of failed parses.
int parseFigures(int runs, const QString &unitFile, const QByteArray &unitSource,
                 const CorpusSupport::GccConfiguration &configuration,
                 const QStringList &arguments, const QStringList &headers,
                 const QString &tempDir)
{
    int failures = 0;

    // #include <QtWidgets>, every file it reaches parsed, beside the compiler.
    TestLib::reportMachineLoad("at preprocess + parse");
    std::vector<Document> documents;
    int diagnostics = 0;
    std::vector<double> ppMs;
    std::vector<double> parseMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        documents.clear();
        CorpusSupport::CorpusClient client(configuration);
        client.nestedTexts = &documents;
        QByteArray text = client.preprocess(unitFile, unitSource);
        documents.emplace_back(unitFile, std::move(text));
        ppMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        int runFailures = 0;
        diagnostics = 0;
        parseAll(documents, &runFailures, &diagnostics);
        parseMs.push_back(timer.nsecsElapsed() / 1e6);
        failures = std::max(failures, runFailures);
    }
    std::vector<double> totalMs;
    for (int run = 0; run < runs; ++run)
        totalMs.push_back(ppMs[size_t(run)] + parseMs[size_t(run)]);
    const qint64 bytes = textBytes(documents);
    std::printf("#include <QtWidgets>: %d documents, %lld bytes of preprocessed text, "
                "%d diagnostics, %d failed parses\n",
                int(documents.size()), static_cast<long long>(bytes), diagnostics, failures);
    const double oursMs = TestLib::median(totalMs);
    std::printf("%-52s %9.1f ms\n", "  preprocess (nested runs)", TestLib::median(ppMs));
    reportRate("  tokenize + parse of every document", TestLib::median(parseMs), bytes);
    std::printf("%-52s %9.1f ms\n", "preprocess + parse, one thread", oursMs);
    for (const char *standard : {"-std=c++17", "-std=c++11"}) {
        std::vector<double> theirs;
        for (int i = 0; i < runs; ++i) {
            theirs.push_back(TestLib::spawnedMilliseconds(
                QStringLiteral("/usr/bin/g++"),
                QStringList{standard, "-fsyntax-only"} + arguments + QStringList{unitFile}));
        }
        const double theirsMs = TestLib::median(theirs);
        std::printf("%-52s %9.1f ms  ratio %.2f (goal <= 0.25)\n",
                    qPrintable(QStringLiteral("g++ %1 -fsyntax-only, spawned alone").arg(standard)),
                    theirsMs, theirsMs > 0 ? oursMs / theirsMs : -1.0);
    }

    // The parse alone, the text in memory.
    TestLib::reportMachineLoad("at the parse alone");
    std::vector<double> aloneMs;
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        for (const Document &document : documents) {
            ParsedDocument parsed(document.first, document.second);
            parsed.tokenize();
            QElapsedTimer timer;
            timer.start();
            if (!parsed.parse())
                ++failures;
            ms += timer.nsecsElapsed() / 1e6;
        }
        aloneMs.push_back(ms);
    }
    reportRate("parse() alone, tokens ready, every document", TestLib::median(aloneMs), bytes);

    // The compiler's own text of the same, one unit.
    const QByteArray plain = compilerText(arguments, unitFile);
    if (!plain.isEmpty()) {
        std::vector<double> wholeMs;
        aloneMs.clear();
        int plainDiagnostics = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            ParsedDocument parsed(unitFile, plain);
            parsed.tokenize();
            const qint64 tokenized = timer.nsecsElapsed();
            if (!parsed.parse())
                ++failures;
            wholeMs.push_back(timer.nsecsElapsed() / 1e6);
            aloneMs.push_back((timer.nsecsElapsed() - tokenized) / 1e6);
            plainDiagnostics = parsed.diagnosticCount();
        }
        std::printf("g++ -E -P text as one unit: %lld bytes, %d diagnostics\n",
                    static_cast<long long>(plain.size()), plainDiagnostics);
        reportRate("  tokenize + parse", TestLib::median(wholeMs), plain.size());
        reportRate("  parse() alone", TestLib::median(aloneMs), plain.size());
    }
    documents.clear();

    // Every Qt header a unit of its own, as the corpus driver preprocesses it.
    TestLib::reportMachineLoad("at the Qt tree");
    std::vector<Document> units(size_t(headers.size()));
    QElapsedTimer ppTimer;
    ppTimer.start();
    forEachIndex(QThread::idealThreadCount(), headers.size(), [&](int i) {
        const QString &path = headers.at(i);
        QFile file(path);
        units[size_t(i)].first = path;
        if (file.open(QIODevice::ReadOnly)) {
            CorpusSupport::CorpusClient client(configuration);
            units[size_t(i)].second = client.preprocess(path, file.readAll());
        }
    });
    const qint64 treeBytes = textBytes(units);
    std::printf("Qt tree: %d headers, %lld bytes preprocessed alone on %d threads in %.0f ms\n",
                headers.size(), static_cast<long long>(treeBytes), QThread::idealThreadCount(),
                ppTimer.nsecsElapsed() / 1e6);
    std::printf("%-8s %9s %8s %10s %10s %10s %13s %13s\n", "threads", "wall ms", "speedup",
                "heap B/B", "RSS B/B", "peak B/B", "heap left KiB", "RSS left KiB");
    double oneThreadMs = -1;
    qint64 heldRss = 0, heldPeak = 0, releasedRss = 0, poolBytes = 0, tokenBytes = 0;
    for (int threads : {1, 4, 15}) {
        std::vector<double> wallMs;
        qint64 heap = 0, rss = 0, peak = 0, heapLeft = 0, rssLeft = 0;
        for (int run = 0; run < runs; ++run) {
            std::vector<std::unique_ptr<ParsedDocument>> trees(units.size());
            std::atomic<int> treeFailures{0};
            const qint64 heapBefore = heapKiB();
            const qint64 rssBefore = residentKiB(true);
            resetPeakMemory();
            QElapsedTimer timer;
            timer.start();
            forEachIndex(threads, int(units.size()), [&](int i) {
                trees[size_t(i)] = std::make_unique<ParsedDocument>(units[size_t(i)].first,
                                                                    units[size_t(i)].second);
                if (!trees[size_t(i)]->parse())
                    ++treeFailures;
            });
            wallMs.push_back(timer.nsecsElapsed() / 1e6);
            failures += treeFailures;
            if (treeFailures)
                std::printf("%d headers failed to parse\n", int(treeFailures));
            poolBytes = tokenBytes = 0;
            for (const std::unique_ptr<ParsedDocument> &tree : trees) {
                poolBytes += tree->poolBytes();
                tokenBytes += tree->tokenBytes();
            }
            heldRss = residentKiB();
            heldPeak = TestLib::peakMemoryKiB();
            heap = heapKiB() - heapBefore;
            rss = heldRss - rssBefore;
            peak = heldPeak - rssBefore;
            trees.clear();
            heapLeft = heapKiB() - heapBefore;
            releasedRss = residentKiB(true);
            rssLeft = releasedRss - rssBefore;
        }
        const double ms = TestLib::median(wallMs);
        if (threads == 1)
            oneThreadMs = ms;
        std::printf("%-8d %9.1f %8.2f %10.1f %10.1f %10.1f %13lld %13lld\n", threads, ms,
                    ms > 0 ? oneThreadMs / ms : -1.0, perByte(heap, treeBytes),
                    perByte(rss, treeBytes), perByte(peak, treeBytes),
                    static_cast<long long>(heapLeft), static_cast<long long>(rssLeft));
    }
    std::printf("(memory of each last run above the memory before it, per byte of preprocessed "
                "text; budget about 20 B)\n"
                "of it tree pools %.1f B/B, token tables %.1f B/B\n"
                "VmRSS %lld KiB and VmHWM %lld KiB with the trees held, VmRSS %lld KiB after "
                "their release\n",
                perByte(poolBytes / 1024, treeBytes), perByte(tokenBytes / 1024, treeBytes),
                static_cast<long long>(heldRss), static_cast<long long>(heldPeak),
                static_cast<long long>(releasedRss));
    units.clear();

    // A generated 10 MB file: the caches' part of the memory.
    TestLib::reportMachineLoad("at the generated file");
    const QByteArray generated = generatedSource(10 * 1000 * 1000, false);
    const QString generatedFile = tempDir + QLatin1String("/generated.cpp");
    if (!writeFile(generatedFile, generated))
        return failures + 1;
    CorpusSupport::CorpusClient client(configuration);
    const QByteArray generatedText = client.preprocess(generatedFile, generated);
    std::vector<double> tokenizeMs, generatedMs;
    qint64 tokenHeap = 0, treeHeap = 0, releasedHeap = 0; // above the start
    qint64 peak = 0, parsedRss = 0;                       // above the resident memory before
    poolBytes = tokenBytes = 0;
    int generatedDiagnostics = 0;
    for (int run = 0; run < runs; ++run) {
        const qint64 startHeap = heapKiB();
        auto document = std::make_unique<ParsedDocument>(generatedFile, generatedText);
        QElapsedTimer timer;
        timer.start();
        document->tokenize();
        tokenizeMs.push_back(timer.nsecsElapsed() / 1e6);
        tokenHeap = heapKiB() - startHeap;
        const qint64 rssBefore = residentKiB(true);
        resetPeakMemory();
        timer.restart();
        if (!document->parse())
            ++failures;
        generatedMs.push_back(timer.nsecsElapsed() / 1e6);
        peak = TestLib::peakMemoryKiB() - rssBefore;
        parsedRss = residentKiB(true) - rssBefore;
        treeHeap = heapKiB() - startHeap - tokenHeap;
        poolBytes = document->poolBytes();
        tokenBytes = document->tokenBytes();
        generatedDiagnostics = document->diagnosticCount();
        document->unit().releaseAst();
        releasedHeap = heapKiB() - startHeap;
        document.reset();
    }
    std::printf("generated file: %lld bytes, %lld after preprocessing, %d diagnostics\n",
                static_cast<long long>(generated.size()),
                static_cast<long long>(generatedText.size()), generatedDiagnostics);
    reportRate("  tokenize", TestLib::median(tokenizeMs), generatedText.size());
    reportRate("  parse() alone", TestLib::median(generatedMs), generatedText.size());
    std::printf("  heap KiB: tokens %lld, the parse's tree %lld (pool %lld, token table %lld), "
                "left after releaseAst %lld\n",
                static_cast<long long>(tokenHeap), static_cast<long long>(treeHeap),
                static_cast<long long>(poolBytes / 1024), static_cast<long long>(tokenBytes / 1024),
                static_cast<long long>(releasedHeap));
    // Freed cache nodes between the pool's blocks stay resident after the
    // parse: the peak less the tree is the better measure of the caches.
    std::printf("  resident KiB over the parse: peak +%lld, after it +%lld; the caches and memo "
                "tables at their peak about %lld KiB (%.1f B per byte)\n",
                static_cast<long long>(peak), static_cast<long long>(parsedRss),
                static_cast<long long>(peak - treeHeap),
                perByte(peak - treeHeap, generatedText.size()));
    // A ">>" that closes two template argument lists must cost no more than
    // "> >": both columns grow with the text alone.
    std::printf("%-12s %14s %14s\n", "text bytes", "\"> >\" ms", "\">>\" ms");
    for (qint64 size : {250000, 500000, 1000000, 10000000}) {
        double ms[2] = {0, 0};
        for (bool shiftClosers : {false, true}) {
            const QByteArray text = client.preprocess(generatedFile,
                                                      generatedSource(size, shiftClosers));
            QElapsedTimer timer;
            timer.start();
            ParsedDocument document(generatedFile, text);
            if (!document.parse())
                ++failures;
            ms[shiftClosers] = timer.nsecsElapsed() / 1e6;
        }
        std::printf("%-12lld %14.1f %14.1f\n", static_cast<long long>(size), ms[0], ms[1]);
    }
    QFile::remove(generatedFile);
    return failures;
}

// A small program of everyday C++17 on the standard library.
const char standardLibraryUnit[] = R"(#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct Item
{
    std::string name;
    int weight = 0;
};

int main()
{
    std::vector<std::unique_ptr<Item>> items;
    std::map<std::string, int> counts;
    for (int i = 0; i < 10; ++i) {
        auto item = std::make_unique<Item>();
        item->name = "item" + std::to_string(i % 3);
        item->weight = i;
        ++counts[item->name];
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a->weight > b->weight; });
    std::ostringstream out;
    for (const auto &[name, count] : counts)
        out << name << ' ' << count << '\n';
    std::cout << out.str();
    return 0;
}
)";

// The value of a "key value" line of the driver's output, or -1.
double driverFigure(const QString &outputFile, const QByteArray &key)
{
    QFile output(outputFile);
    if (!output.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : output.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields.first() == key)
            return fields.last().toDouble();
    }
    return -1;
}

// Answers the number of failed parses and failed driver runs.
int modelFigures(int runs, const QString &tempDir)
{
    const QString unitFile = tempDir + QLatin1String("/stdunit.cpp");
    if (!writeFile(unitFile, standardLibraryUnit))
        return 1;
    int failures = 0;

    TestLib::reportMachineLoad("at the standard library unit");
    // g++ and the driver take turns, so that a change of the machine's load
    // weighs on both alike.
    const QString driver = QCoreApplication::applicationDirPath()
                           + QLatin1String("/../bin/cppmodel-index");
    const QString outputFile = tempDir + QLatin1String("/cppmodel-index.out");
    std::vector<double> theirs, wholeMs, indexMs;
    int documents = -1;
    bool driverFailed = false;
    for (int run = 0; run < runs; ++run) {
        theirs.push_back(TestLib::spawnedMilliseconds(
            QStringLiteral("/usr/bin/g++"),
            QStringList{"-std=gnu++17", "-fsyntax-only", unitFile}));
        if (driverFailed)
            continue;
        const double ms = TestLib::spawnedMilliseconds(driver, {unitFile}, QString(), QString(),
                                                       outputFile);
        if (ms < 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(driver));
            ++failures;
            driverFailed = true;
            continue;
        }
        wholeMs.push_back(ms);
        indexMs.push_back(driverFigure(outputFile, "ms"));
        documents = int(driverFigure(outputFile, "documents"));
    }
    QFile::remove(outputFile);
    const double theirsMs = TestLib::median(theirs);
    std::printf("%-52s %9.1f ms\n", "g++ -std=gnu++17 -fsyntax-only, spawned alone", theirsMs);
    const auto ratio = [theirsMs](double ms) { return theirsMs > 0 ? ms / theirsMs : -1.0; };

    // Preprocessing and parsing here, every file a document of its own.
    const CorpusSupport::GccConfiguration configuration
        = CorpusSupport::probeGcc(QStringList(), QStringLiteral("-std=gnu++17"));
    if (configuration.error.isEmpty()) {
        std::vector<double> ms;
        int documents = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            std::vector<Document> texts;
            CorpusSupport::CorpusClient client(configuration);
            client.nestedTexts = &texts;
            QByteArray text = client.preprocess(unitFile, standardLibraryUnit);
            texts.emplace_back(unitFile, std::move(text));
            parseAll(texts, &failures);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            documents = int(texts.size());
        }
        std::printf("%-52s %9.1f ms  ratio %.2f\n",
                    qPrintable(QStringLiteral("  preprocess + parse, %1 documents").arg(documents)),
                    TestLib::median(ms), ratio(TestLib::median(ms)));
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(configuration.error));
        ++failures;
    }

    // The code model's full reading, in the driver's own process, measured
    // above beside g++.
    QFile::remove(unitFile);
    if (!wholeMs.empty()) {
        std::printf("%-52s %9.1f ms  ratio %.2f (goal <= 0.4)\n",
                    qPrintable(QStringLiteral("  code model, whole process, %1 documents")
                                   .arg(documents)),
                    TestLib::median(wholeMs), ratio(TestLib::median(wholeMs)));
        std::printf("%-52s %9.1f ms  ratio %.2f\n", "  of it the indexing, as the driver counts it",
                    TestLib::median(indexMs), ratio(TestLib::median(indexMs)));
    }
    return failures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList options = app.arguments().mid(1);
    int runs = 5;
    bool preprocessPart = options.contains(QLatin1String("preprocess"));
    bool parsePart = options.contains(QLatin1String("parse"));
    bool modelPart = options.contains(QLatin1String("model"));
    if (!preprocessPart && !parsePart && !modelPart)
        preprocessPart = parsePart = modelPart = true;
    for (const QString &option : options) {
        if (option.toInt() > 0)
            runs = option.toInt();
    }
    TestLib::reportMachineLoad("before");

    QTemporaryDir dir;
    const QString unitFile = dir.filePath(QStringLiteral("widgets.cpp"));
    const QByteArray unitSource = "#include <QtWidgets>\n";
    if (!writeFile(unitFile, unitSource))
        return 1;
    const QStringList arguments = CorpusSupport::qtArguments();
    const CorpusSupport::GccConfiguration configuration = CorpusSupport::probeGcc(arguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(configuration.error));
        return 1;
    }
    const QStringList headers = CorpusSupport::filesBelow(QLatin1String(qtRoot));

    if (preprocessPart
        && !preprocessFigures(runs, unitFile, unitSource, configuration, arguments, headers)) {
        return 1;
    }
    int failures = 0;
    if (parsePart) {
        failures = parseFigures(runs, unitFile, unitSource, configuration, arguments, headers,
                                dir.path());
    }
    if (modelPart)
        failures += modelFigures(runs, dir.path());
    TestLib::reportMachineLoad("after");
    if (failures)
        std::printf("%d failed parses or driver runs\n", failures);
    return failures ? 1 : 0;
}
