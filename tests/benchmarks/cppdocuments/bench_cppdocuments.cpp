// Documents and snapshots, run by hand:
//   bench_cppdocuments [runs]
// - the fast preprocessor on one edit of a 2,000-line file that includes
//   <QtWidgets>, against a snapshot that holds the macros of every header
//   that include reaches (limit 20 ms);
// - the include table of 3,000 documents built (limit 200 ms), and its
//   build time and memory at 20,000.
// Medians of the runs, with the machine's load before and after.

#include "corpusclient.h"

#include <cplusplus/dependencytable.h>
#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <testlib/benchreport.h>
#include <testlib/cppdocument.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

using namespace CPlusPlus;

namespace {

const char qtRoot[] = "/usr/include/x86_64-linux-gnu/qt5";

// Keeps the macros each file defines, in order, as the code model's
// documents would hold them.
class MacroCollector : public CorpusSupport::CorpusClient
{
public:
    using CorpusClient::CorpusClient;

    void macroRecorded(const Macro &macro) override
    {
        if (!macros.contains(macro.fileName()))
            files.append(macro.fileName());
        macros[macro.fileName()].append(macro);
    }

    QStringList files;
    QHash<QString, QList<Macro>> macros;
};

QByteArray editedSource(int lines, int edit)
{
    QByteArray text = "#include <QtWidgets>\n\nclass Window : public QWidget\n{\n    Q_OBJECT\n};\n";
    for (int i = 0; text.count('\n') < lines; ++i) {
        text += "int f" + QByteArray::number(i) + "(QWidget *w)\n{\n"
                "    Q_ASSERT(w);\n"
                "    if (QT_VERSION >= QT_VERSION_CHECK(5, 15, 0))\n"
                "        qDebug() << w->width() << Q_FUNC_INFO;\n"
                "    return w->height() + " + QByteArray::number(i == edit ? 1 : 0) + ";\n}\n";
    }
    return text;
}

// n files, each including up to eight later ones within a window of 300,
// as sources include headers that include lower headers.
Snapshot syntheticSnapshot(const QString &dir, int n)
{
    std::mt19937 random(7);
    Snapshot snapshot;
    for (int i = 0; i < n; ++i) {
        const QString name = dir + QStringLiteral("/f%1.h").arg(i);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        QStringList includes;
        for (int k = 0; k < 8 && i + 1 < n; ++k) {
            const int target = i + 1 + int(random() % unsigned(std::min(300, n - i - 1)));
            includes << dir + QStringLiteral("/f%1.h").arg(target);
        }
        snapshot.insert(TestLib::documentIncluding(name, includes));
    }
    return snapshot;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TestLib::reportMachineLoad("before");

    // The snapshot: one document per header with the macros it defines, and
    // the edited file's previous version including them all.
    QStringList arguments{QStringLiteral("-fPIC"), QStringLiteral("-I"), QLatin1String(qtRoot)};
    for (const char *module : {"QtWidgets", "QtGui", "QtCore"})
        arguments << QStringLiteral("-I") << QLatin1String(qtRoot) + '/' + QLatin1String(module);
    const CorpusSupport::GccConfiguration configuration = CorpusSupport::probeGcc(arguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(configuration.error));
        return 1;
    }
    const QString fileName = QStringLiteral("/work/widgets.cpp");
    MacroCollector collector(configuration);
    collector.preprocess(fileName, "#include <QtWidgets>\n");
    Snapshot snapshot;
    const Document::Ptr previous = Document::create(fileName);
    int macroCount = 0;
    for (const QString &file : collector.files) {
        const Document::Ptr doc = Document::create(file);
        for (const Macro &macro : collector.macros.value(file))
            doc->recordMacro(macro);
        macroCount += collector.macros.value(file).size();
        snapshot.insert(doc);
        if (!file.startsWith('<'))
            previous->recordInclude(Document::Include(file, file, 1, Client::AngleInclude));
    }
    snapshot.insert(previous);
    std::printf("snapshot of %d documents with %d macros\n", snapshot.size(), macroCount);

    int edit = 0;
    QByteArray source = editedSource(2000, 0);
    int uses = 0;
    const double fastMs = TestLib::median(TestLib::timedRuns(runs, [&] {
        source = editedSource(2000, ++edit);
        const Document::Ptr doc = snapshot.preprocessedDocument(source, fileName);
        uses = doc->macroUses().size();
    }));
    std::printf("%-60s %9.2f ms  (limit 20 ms)%s\n",
                "fast preprocessor, one edit of 2,000 lines with <QtWidgets>", fastMs,
                fastMs <= 20 ? "" : "  TOO SLOW");
    std::printf("%d lines, %lld bytes, %d macro uses\n", int(source.count('\n')),
                static_cast<long long>(source.size()), uses);

    // The include table.
    for (int n : {3000, 20000}) {
        QTemporaryDir dir;
        const Snapshot documents = syntheticSnapshot(dir.path(), n);
        int dependents = 0;
        const qint64 before = TestLib::residentMemoryKiB();
        std::vector<double> ms;
        DependencyTable kept;
        for (int i = 0; i < (n > 3000 ? std::min(runs, 3) : runs); ++i) {
            Snapshot copy = documents;
            QElapsedTimer timer;
            timer.start();
            copy.ensureDependencyTable();
            ms.push_back(timer.nsecsElapsed() / 1e6);
            dependents = copy.filesDependingOn(dir.path() + QStringLiteral("/f%1.h").arg(n - 1)).size();
            if (i == 0)
                kept = copy.dependencyTable();
        }
        const double tableMs = TestLib::median(ms);
        std::printf("%-60s %9.1f ms%s\n",
                    qPrintable(QStringLiteral("include table of %1 documents").arg(n)), tableMs,
                    n == 3000 ? (tableMs <= 200 ? "  (limit 200 ms)" : "  (limit 200 ms)  TOO SLOW") : "");
        std::printf("  %d files depend on the last; resident memory of one table about %lld KiB "
                    "(bit rows alone %lld KiB)\n",
                    dependents, static_cast<long long>(TestLib::residentMemoryKiB() - before),
                    static_cast<long long>(qint64(n) * n / 8 / 1024));
    }

    TestLib::reportMachineLoad("after");
    return 0;
}
