// The C++ front end on real and generated text, run by hand:
//   bench_cppfrontend [runs]
// - the lexer alone, and a translation unit's tokenizing, in MB/s over the
//   `g++ -E -P` text of `#include <QtWidgets>` (goal: the lexer at 100 MB/s);
// - preprocessing that file, its includes served by nested runs, beside
//   `g++ -E` of it spawned alone (goal: no slower);
// - every Qt header preprocessed by one client on this one thread;
// - 10 000 and 100 000 expansions, whose cost must grow linearly;
// - the peak resident memory after each step.
// Medians of the runs, with the machine's load before and after.

#include "corpusclient.h"

#include <cplusplus/control.h>
#include <cplusplus/lexer.h>
#include <cplusplus/literals.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace CPlusPlus;

namespace {

const char qtRoot[] = "/usr/include/x86_64-linux-gnu/qt5";

QStringList qtArguments()
{
    QStringList arguments{QStringLiteral("-fPIC"), QStringLiteral("-I"), QLatin1String(qtRoot)};
    for (const char *module : {"QtWidgets", "QtGui", "QtCore"})
        arguments << QStringLiteral("-I") << QLatin1String(qtRoot) + '/' + QLatin1String(module);
    return arguments;
}

void reportRate(const char *what, double ms, qint64 bytes)
{
    std::printf("%-52s %9.1f ms  %8.1f MB/s\n", what, ms, bytes / 1e6 / (ms / 1e3));
}

void reportMemory(const char *after)
{
    std::printf("%-52s %9lld KiB\n", qPrintable(QStringLiteral("VmHWM after %1").arg(after)),
                static_cast<long long>(TestLib::peakMemoryKiB()));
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TestLib::reportMachineLoad("before");

    QTemporaryDir dir;
    const QString unitFile = dir.filePath(QStringLiteral("widgets.cpp"));
    {
        QFile file(unitFile);
        if (!file.open(QIODevice::WriteOnly) || file.write("#include <QtWidgets>\n") <= 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(unitFile));
            return 1;
        }
    }
    const QStringList arguments = qtArguments();

    // The lexer over plain text.
    QProcess gcc;
    gcc.start(QStringLiteral("g++"), QStringList{"-std=c++11", "-E", "-P"} + arguments
                                         + QStringList{unitFile});
    if (!gcc.waitForFinished(120000) || gcc.exitCode() != 0) {
        std::fprintf(stderr, "g++ -E -P failed: %s\n", gcc.readAllStandardError().constData());
        return 1;
    }
    const QByteArray plain = gcc.readAllStandardOutput();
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
    const CorpusSupport::GccConfiguration configuration = CorpusSupport::probeGcc(arguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(configuration.error));
        return 1;
    }
    qint64 outputBytes = 0;
    qint64 inputBytes = 0;
    int nestedRuns = 0;
    QStringList missing;
    const std::vector<double> ours = TestLib::timedRuns(runs, [&] {
        CorpusSupport::CorpusClient client(configuration);
        outputBytes = client.preprocess(unitFile, "#include <QtWidgets>\n").size();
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
    QStringList headers;
    QDirIterator it(QLatin1String(qtRoot), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        headers << it.next();
    headers.sort();
    const CorpusSupport::GccConfiguration allQt = CorpusSupport::probeGcc(
        QStringList{"-fPIC", "-I", QLatin1String(qtRoot)});
    qint64 headerBytes = 0;
    int headersMissing = 0;
    const double allMs = TestLib::median(TestLib::timedRuns(std::min(runs, 3), [&] {
        CorpusSupport::CorpusClient client(allQt);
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

    TestLib::reportMachineLoad("after");
    return 0;
}
