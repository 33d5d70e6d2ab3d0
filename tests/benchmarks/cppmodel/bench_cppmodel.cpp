// The code model's background index of a source tree (by default the
// project's own src/) on the real GCC kit and Debian's Qt headers: wall time,
// MB/s and peak memory of the indexing process, then the re-index after a
// widely included header changed. Beside it clangd's background index of the
// same files from the CMake build's compile_commands.json, driven over its
// language server protocol until its indexing progress ends, and `ctags -R`
// as the lower anchor. Goal: at most 0.25 times clangd's time and peak
// memory. Medians of the runs; the machine load is printed before and after.
//
//   cppmodel-bench index [tree [runs [clangd-runs]]]

#include <testlib/benchreport.h>
#include <testlib/lspclient.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using TestLib::median;

namespace {

// Starts each indexer as a child process over a source tree and prints their figures side by side.
// main settles the tree and the run counts, then index() takes the measurements in turn: ownRun
// starts the code model's tool and parses what it prints, ctags is timed by the test library, and
// clangdRun holds a protocol conversation with clangd. A run's time starts at -1 and stays
// negative if the run did not complete, which is how index() tells failure. The code model's
// medians are held until the end, where they are divided by clangd's.
const char touchedHeader[] = "/src/libs/utils/fileutils.h";

// The sum is the basis of every "(tree)" rate, so those rates compare the tools on equal bytes
// whatever each one really reads.
qint64 treeBytes(const QString &tree)
{
    static const QStringList suffixes = {"c", "cc", "cpp", "cxx", "h", "hpp"};
    qint64 bytes = 0;
    QDirIterator it(tree, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // suffix() is the text after the last dot and the comparison is case-sensitive: "a.cpp"
        // counts, "a.cpp.in" and "A.H" do not.
        if (suffixes.contains(QFileInfo(file).suffix()))
            bytes += QFileInfo(file).size();
    }
    return bytes;
}

// Figures from one run of the tool. A field whose line is absent from the output keeps its initial
// value.
struct OwnRun
{
    double ms = -1;
    double reindexMs = -1;
    int reindexFiles = 0;
    qint64 peakKiB = -1;
    qint64 residentKiB = -1;
    int documents = 0;
    qint64 bytesRead = 0;
    int unresolved = 0;
};

// The times are the tool's own figures, read from its output, not measured here. An early return
// leaves ms at -1.
OwnRun ownRun(const QString &tree)
{
    const QString root = QStringLiteral(VORTANE_SOURCE_DIR);
    QProcess tool;
    // Errors go straight to the terminal, so standard output holds only the lines parsed below.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(VORTANE_BINARY_DIR) + "/tests/bin/cppmodel-index",
               {"--qt", "-I", root + "/src/libs", "-I", root + "/src/plugins", "-I", root + "/src",
                "-I", "/usr/include/lua5.1", "--touch", root + touchedHeader, tree});
    OwnRun run;
    // This is also false when the tool could not be started. After a timeout the QProcess
    // destructor kills the tool.
    if (!tool.waitForFinished(30 * 60 * 1000) || tool.exitCode() != 0)
        return run;
    // A line "ms 1234.5" sets ms to 1234.5. value() returns an empty array for an absent field, so
    // the empty piece after the last newline matches no key. "unresolved" differs from the other
    // keys: its lines are counted, so three of them give 3.
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QByteArray key = fields.value(0);
        const QByteArray value = fields.value(1);
        if (key == "ms")
            run.ms = value.toDouble();
        else if (key == "reindex-ms")
            run.reindexMs = value.toDouble();
        else if (key == "reindex-files")
            run.reindexFiles = value.toInt();
        else if (key == "peak-kib")
            run.peakKiB = value.toLongLong();
        else if (key == "resident-kib")
            run.residentKiB = value.toLongLong();
        else if (key == "documents")
            run.documents = value.toInt();
        else if (key == "bytes")
            run.bytesRead = value.toLongLong();
        else if (key == "unresolved")
            ++run.unresolved;
    }
    return run;
}

// The build's compile commands of the tree's files, where clangd keeps its
// index beside them.
bool writeCompileCommands(const QString &tree, const QString &folder, int *entries)
{
    QFile in(QStringLiteral(VORTANE_BINARY_DIR) + "/compile_commands.json");
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QJsonArray kept;
    for (const QJsonValue &entry : QJsonDocument::fromJson(in.readAll()).array()) {
        // The added slash keeps sibling folders out: for /p/src, /p/src/a.cpp is kept and
        // /p/src2/a.cpp is not.
        if (entry.toObject().value("file").toString().startsWith(tree + '/'))
            kept.append(entry);
    }
    *entries = kept.size();
    QFile out(folder + "/compile_commands.json");
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    return true;
}

using TestLib::LspClient;

// The process must still be running, because its /proc entry goes away with it. The result is -1
// if the entry cannot be read or lacks the line.
qint64 processPeakKiB(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // VmHWM is the peak resident size. From "VmHWM:   123456 kB", mid(6) drops the key,
        // trimming drops the padding, and the first field gives 123456.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct ClangdRun
{
    double ms = -1;
    qint64 peakKiB = -1;
    int shards = 0; // files in its index, to see that it went through them all
    int entries = 0;
};

// From the start of clangd until its background indexing reports its end.
ClangdRun clangdRun(const QString &clangd, const QString &tree, const QString &anyFile)
{
    ClangdRun run;
    // A new folder for each run means clangd finds no index shards from an earlier run and has to
    // build them all.
    QTemporaryDir cdb(QDir::tempPath() + "/cppmodel-bench-XXXXXX");
    int entries = 0;
    // Zero entries end the run here, since clangd would have nothing from the tree to index and
    // the loop below waits for indexing to end.
    if (!writeCompileCommands(tree, cdb.path(), &entries) || entries == 0) {
        std::printf("no compile commands for %s in the build\n", qPrintable(tree));
        return run;
    }
    run.entries = entries;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(clangd, {"--background-index", "--log=error",
                           "--compile-commands-dir=" + cdb.path()});
    if (!process.waitForStarted())
        return run;
    LspClient lsp(&process);
    const QString rootUri = "file://" + tree;
    // A server may create progress reports only for a client that declares workDoneProgress, and
    // the loop below depends on those reports.
    lsp.send({{"id", 1}, {"method", "initialize"},
              {"params", QJsonObject{{"processId", int(QCoreApplication::applicationPid())},
                                     {"rootUri", rootUri},
                                     {"capabilities", QJsonObject{{"window", QJsonObject{
                                          {"workDoneProgress", true}}}}}}}});
    lsp.send({{"method", "initialized"}, {"params", QJsonObject()}});
    QFile file(anyFile);
    file.open(QIODevice::ReadOnly);
    // Opening a file makes clangd load the compile commands, which sets off the background index.
    lsp.send({{"method", "textDocument/didOpen"},
              {"params", QJsonObject{{"textDocument", QJsonObject{
                  {"uri", "file://" + anyFile}, {"languageId", "cpp"}, {"version", 1},
                  {"text", QString::fromUtf8(file.readAll())}}}}}});

    bool begun = false;
    for (;;) {
        // The limit applies to each message, not to the whole run. An empty object leaves the loop
        // with ms still at -1.
        const QJsonObject message = lsp.next(60 * 60 * 1000);
        if (message.isEmpty())
            break;
        const QString method = message.value("method").toString();
        if (method == "window/workDoneProgress/create") {
            // This is a request from the server, so it is answered under its own id; a default
            // QJsonValue is the null result.
            lsp.send({{"id", message.value("id")}, {"result", QJsonValue()}});
            continue;
        }
        if (method != "$/progress")
            continue;
        const QJsonObject params = message.value("params").toObject();
        if (params.value("token").toString() != "backgroundIndexProgress")
            continue;
        const QString kind = params.value("value").toObject().value("kind").toString();
        if (kind == "begin")
            begun = true;
        if (kind == "end" && begun) {
            run.ms = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    // Peak memory has to be read before the shutdown below.
    run.peakKiB = processPeakKiB(process.processId());
    // Headers get shards too, so this can exceed the number of compile commands.
    run.shards = QDir(cdb.path() + "/.cache/clangd/index").entryList(QDir::Files).size();
    lsp.shutdown(2);
    return run;
}

// A failed run of the code model ends the benchmark with 1. A missing ctags or clangd, or a missed
// goal, is only printed.
int index(const QString &tree, int runs, int clangdRuns)
{
    const double mb = treeBytes(tree) / 1e6;
    std::printf("tree %s: %.1f MB of C and C++ files\n", qPrintable(tree), mb);
    TestLib::reportMachineLoad("before");

    std::vector<double> ms, reindexMs, peak, resident;
    // Documents, bytes read, unresolved includes and re-indexed files are printed from the last
    // run, not as medians.
    OwnRun last;
    for (int i = 0; i < runs; ++i) {
        last = ownRun(tree);
        if (last.ms < 0) {
            std::printf("cppmodel-index failed\n");
            return 1;
        }
        ms.push_back(last.ms);
        reindexMs.push_back(last.reindexMs);
        peak.push_back(last.peakKiB);
        resident.push_back(last.residentKiB);
    }
    const double ownMs = median(ms);
    const double ownPeak = median(peak);
    std::printf("code model: %d documents, %.1f MB read, %d unresolved includes\n",
                last.documents, last.bytesRead / 1e6, last.unresolved);
    std::printf("  index          %8.0f ms  %6.1f MB/s (tree)  %6.1f MB/s (read)  VmHWM %6.0f MB\n",
                ownMs, mb / (ownMs / 1000), last.bytesRead / 1e6 / (ownMs / 1000),
                ownPeak / 1024);
    std::printf("  resident once indexed %6.0f MB (%.1f MB per MB read)\n",
                median(resident) / 1024, median(resident) / 1024 / (last.bytesRead / 1e6));
    std::printf("  re-index after touching %s (%d files): %.0f ms\n", touchedHeader,
                last.reindexFiles, median(reindexMs));

    const QString ctags = QStandardPaths::findExecutable("ctags");
    if (ctags.isEmpty()) {
        std::printf("ctags: not installed (universal-ctags)\n");
    } else {
        QTemporaryDir dir;
        // The tags file goes to a temporary folder, so ctags writes nothing into the measured
        // tree.
        const std::vector<double> ctagsMs = TestLib::timedRuns(runs, [&] {
            TestLib::spawnedMilliseconds(ctags, {"-R", "-f", dir.path() + "/tags", tree});
        });
        const double m = median(ctagsMs);
        std::printf("ctags -R       %8.0f ms  %6.1f MB/s (tree)\n", m, mb / (m / 1000));
    }

    const QString clangd = QStandardPaths::findExecutable("clangd");
    if (clangd.isEmpty() || clangdRuns <= 0) {
        std::printf("clangd: not installed or not asked for\n");
    } else {
        const QString anyFile = QStringLiteral(VORTANE_SOURCE_DIR) + "/src/app/main.cpp";
        std::vector<double> clangdMs, clangdPeak;
        for (int i = 0; i < clangdRuns; ++i) {
            const ClangdRun run = clangdRun(clangd, tree, anyFile);
            // A failed run stops the series, but the runs completed before it still count in the
            // medians.
            if (run.ms < 0) {
                std::printf("clangd: its background index did not finish\n");
                break;
            }
            std::printf("clangd run %d: %.0f ms, %d index shards for %d compile commands\n", i + 1,
                        run.ms, run.shards, run.entries);
            clangdMs.push_back(run.ms);
            clangdPeak.push_back(run.peakKiB);
        }
        if (!clangdMs.empty()) {
            const double m = median(clangdMs);
            const double p = median(clangdPeak);
            std::printf("clangd background index %8.0f ms  %6.1f MB/s (tree)  VmHWM %6.0f MB"
                        "  (%d run%s)\n", m, mb / (m / 1000), p / 1024, int(clangdMs.size()),
                        clangdMs.size() == 1 ? "" : "s");
            // Both ratios must meet the goal: 2000 ms against 10000 ms gives 0.200, yet a peak
            // ratio of 0.300 still prints MISSED.
            std::printf("code model / clangd: time %.3f, peak memory %.3f (goal: at most 0.25)%s\n",
                        ownMs / m, ownPeak / p,
                        ownMs / m <= 0.25 && ownPeak / p <= 0.25 ? "" : "  MISSED");
        }
    }
    TestLib::reportMachineLoad("after");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) != "index") {
        std::fprintf(stderr, "usage: cppmodel-bench index [tree [runs [clangd-runs]]]\n");
        return 2;
    }
    // The tree must be absolute and without a trailing slash, because it is matched against the
    // paths in the compile commands and put into a file URI. "src/" given in /p becomes /p/src.
    const QString tree = QDir::cleanPath(QFileInfo(
            arguments.value(1, QStringLiteral(VORTANE_SOURCE_DIR) + "/src")).absoluteFilePath());
    const int runs = arguments.value(2, "3").toInt();
    // 0 skips clangd, and so does text that is not a number, for which toInt() returns 0.
    const int clangdRuns = arguments.value(3, "1").toInt();
    return index(tree, runs, clangdRuns);
}
